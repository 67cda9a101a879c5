// CDDDlgSuccessorSel: the choice of a new ruler among the candidates, one button per candidate.
#pragma once

#include <string>
#include <vector>

#include "DataStructures/UIntMap.h"
#include "Engine/DDDialog.h"
#include "MainCode/Persons/PersonList.h"

class CCampaignData;

constexpr int DIALOG_ID_SUCCESSOR_SELECTION = 14;

class CDDDlgSuccessorSel : public CDDDialog {
public:
    static constexpr int TITLE_TEXT_ID = 0;
    // Candidate n (1-based) is the button with id n; the cancel button closes without a choice.
    static constexpr int CANCEL_BUTTON_ID = 100;
    static constexpr int CANDIDATE_SET_ID = 0;
    static constexpr int CANCEL_SET_ID = 1;
    static constexpr int FIRST_ROW_Y = 80;
    static constexpr int ROW_HEIGHT = 40;

    // The names are the candidates' display names, in the list's order; the maps (person id ->
    // child count, married mark) are kept for the rows' details.
    CDDDlgSuccessorSel(const CPersonList& candidates, CCampaignData* pCampaign,
                       const std::vector<std::u16string>& names,
                       const char* pszTitleKey, const char* pszBackgroundPath, const CUIntMap& childCounts,
                       const CUIntMap& marriedMarks);

    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    int GetCandidateCount() const { return m_nCandidateCount; }

    // The candidate chosen (1-based), 0 while none.
    int m_nChosenOption = 0;
    bool m_bChoiceMade = false;
    // Set by the opener to know the dialog again when it closes.
    int m_nTextID = 0;

private:
    CPersonList m_candidates;
    CCampaignData* m_pCampaign;
    CUIntMap m_childCounts;
    CUIntMap m_marriedMarks;
    int m_nCandidateCount = 0;
};

// CDDDlgSuccessorSel: the choice of a new ruler among the late ruler's children: a message with one option
// per child, each beside a panel with the child's portrait, stars, age, marriage and number of children; a
// right press on a portrait opens the child's sheet.
#pragma once

#include <vector>

#include "DataStructures/UIntMap.h"
#include "MainCode/Dialogs/BoxTexts.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"
#include "MainCode/Persons/PersonList.h"

class CCampaignData;
class CTextBlock;

class CDDDlgSuccessorSel : public CDDDlgMessageWithOptions {
public:
    static constexpr int JOB_SET_ID = 50007;
    static constexpr int STAR_SET_ID = 50006;
    static constexpr int CHILD_SET_ID = 50005;
    static constexpr int STATUS_SET_ID = 50008;
    // A child's ids: his person id plus these (sprites: portrait, stars, child icon; texts: values, labels).
    static constexpr int PORTRAIT_OFFSET = 25;
    static constexpr int STARS_OFFSET = 50026;
    static constexpr int CHILD_ICON_OFFSET = 100027;
    static constexpr int PORTRAIT_SET_OFFSET = 200000;
    static constexpr int AGE_VALUE_OFFSET = 50046;
    static constexpr int AGE_LABEL_OFFSET = 100047;
    static constexpr int MARRIED_VALUE_OFFSET = 150048;
    static constexpr int MARRIED_LABEL_OFFSET = 200049;
    static constexpr int CHILDREN_VALUE_OFFSET = 250050;
    static constexpr int CHILDREN_LABEL_OFFSET = 300051;
    // Person ids above this would run into the next range of ids: their panels are left out (logged).
    static constexpr int MAX_PERSON_ID = 50000;
    static constexpr const char* SHEET_BACKGROUND = "images\\cmn\\dlgPersonalInfo_bkgnd.bmp";

    // The option texts are the children's names, in the list's order; the maps give each child's
    // number of children and whether he is married (person id -> count, mark).
    CDDDlgSuccessorSel(const CPersonList& children, CCampaignData* pCampaign,
                       const std::vector<const CTextBlock*>& optionTexts, const char* pszMessageKey,
                       const char* pszBackgroundPath, const CUIntMap& childCounts, const CUIntMap& marriedMarks);

    // The child's id for the offset: -1 beyond the range of person ids.
    static int PanelID(int nPersonId, int nOffset);
    // The child whose portrait the sprite id is: -1 for any other id.
    static int PersonOfPortrait(int nSpriteID);
    // "...Mini.bmp" for a portrait path ("" for a path too short to hold an extension).
    static std::string MiniPortraitPath(const std::string& path);
    const CBoxKeys& GetKeys() const { return m_Keys; }

    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    CCampaignData* m_pCampaign;

private:
    // Where the panel of the child of the option (from 0) starts: his portrait's top left, in the dialog.
    CPt2i PanelPlace(int nOption) const;
    void AddPanel(CPerson& child, const CPt2i& pt, const CUIntMap& childCounts, const CUIntMap& marriedMarks);

    CPersonList m_children;
    CBoxKeys m_Keys;
};

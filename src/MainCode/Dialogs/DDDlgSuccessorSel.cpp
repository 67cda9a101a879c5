// CDDDlgSuccessorSel: the choice of a new ruler among the candidates, one button per candidate.
#include "MainCode/Dialogs/DDDlgSuccessorSel.h"

#include <algorithm>

#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/FrontEnd.h"
#include "Platform/MessageCodes.h"

namespace {
// The small OK and the "no" button pictures.
constexpr int FILEID_CANDIDATE_BUTTON = 215;
constexpr int FILEID_CANCEL_BUTTON = 216;
constexpr int FONT_ROW = 0;
} // namespace

CDDDlgSuccessorSel::CDDDlgSuccessorSel(const CPersonList& candidates, CCampaignData* pCampaign,
                                       const std::vector<std::u16string>& names, const char* pszTitleKey,
                                       const char* pszBackgroundPath, const CUIntMap& childCounts,
                                       const CUIntMap& marriedMarks)
    : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_SUCCESSOR_SELECTION, false),
      m_candidates(candidates), m_pCampaign(pCampaign), m_childCounts(childCounts), m_marriedMarks(marriedMarks)
{
    NewText(TITLE_TEXT_ID, FRONTEND_GetTextBlock(pszTitleKey), CPt2i(50, 40));
    CDDImageSet* pSet = NewImageSet(FILE_GetFileName(FILEID_CANDIDATE_BUTTON).c_str(), CANDIDATE_SET_ID, 1, 2, true);
    const size_t nCount = std::min(names.size(), candidates.size());
    for (size_t i = 0; i < nCount && pSet; ++i) {
        const int nID = static_cast<int>(i) + 1;
        const int y = FIRST_ROW_Y + static_cast<int>(i) * ROW_HEIGHT;
        NewSprite2(pSet, nID, 50, y, 3);
        NewText(nID, FONT_ROW, names[i].c_str(), CPt2i(130, y));
        m_nCandidateCount = nID;
    }
    NewSprite3(FILE_GetFileName(FILEID_CANCEL_BUTTON).c_str(), CANCEL_SET_ID, CANCEL_BUTTON_ID, 1, 2, 505, 273, 3,
               true);
}

MSG_RESULT CDDDlgSuccessorSel::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                     MSG_LPARAM lParam, bool& bPassOn)
{
    if (nMessage == MSG_LBUTTONDOWN || nMessage == MSG_LBUTTONUP) {
        const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
        CDDSprite* pHit = GetSpriteAtPoint(pt, true);
        const int nID = pHit ? pHit->GetID() : 0;
        const bool bCandidate = nID >= 1 && nID <= m_nCandidateCount;
        if (bCandidate || nID == CANCEL_BUTTON_ID) {
            pHit->SetCol(nMessage == MSG_LBUTTONDOWN ? 1 : 0);
            if (nMessage == MSG_LBUTTONUP) {
                m_bChoiceMade = bCandidate;
                m_nChosenOption = bCandidate ? nID : 0;
                SetClosing(true);
            }
        }
    }
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}

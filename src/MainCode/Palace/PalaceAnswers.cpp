// The answers of the palace's child dialogs: each page is offered the closing child in turn; the answers
// that belong to no single page (the warning before a general is posted, the rebellion messages, the ends of a
// drag) are the frame's. The personnel sheet's closing forgets the portrait it was opened from.
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Palace/PalaceBoxes.h"
#include "MainCode/Palace/PalaceGovernor.h"
#include "MainCode/Palace/PalaceNinja.h"
#include "System/Log.h"

namespace palace_answers {

// The rebellion messages: the palace closes with them and the map shows the state after the rebellion.
bool IsRebellionMessage(int nTag)
{
    return nTag == 2916 || nTag == 2948 || (nTag >= 3004 && nTag <= 3007);
}

} // namespace palace_answers

using namespace palace_answers;

int CDDDlgPalace::HandleDialogClosing(CDDDialog* pChild)
{
    if (pChild) {
        bool bTaken = false;
        for (int nPage : PAGE_ORDER)
            if (CPalacePage* pPage = GetPage(nPage); pPage && !bTaken) bTaken = pPage->OnAnswer(*pChild);
        // The warnings no page took (the general's posting).
        if (auto* pWarning = dynamic_cast<CPalaceWarningBox*>(pChild); pWarning && !bTaken) {
            CCampaignData* pCampaign = GetCampaign();
            if (pWarning->m_bAnswerYes && pCampaign) {
                CPalaceBoxes boxes(*this);
                PALACE_AnswerWarning(*pCampaign, boxes, pWarning->m_Warning);
                RebuildListsAndShow(true);
            }
        }
        // A ruler made governor of a city takes the capital there.
        if (CCampaignData* pCampaign = GetCampaign(); pCampaign && m_pPlayerNation)
            m_pPlayerCapital = pCampaign->m_CastleList.FindCapital(m_pPlayerNation);
        switch (pChild->GetDialogID()) {
        case 2:
            if (const auto* pConfirm = dynamic_cast<const CDDDlgConfirm*>(pChild)) EndDrag(!pConfirm->m_bAnswerYes);
            break;
        case 3:
            if (const auto* pBox = dynamic_cast<const CDDDlgClickableImage*>(pChild);
                pBox && IsRebellionMessage(pBox->m_nIdentifier))
                SetClosing(true);
            break;
        case 13:
            if (const auto* pOptions = dynamic_cast<const CDDDlgMessageWithOptions*>(pChild);
                pOptions && !pOptions->m_bOk &&
                (PALACE_IsNinjaCityTag(pOptions->m_nQuestionTag) || PALACE_IsNinjaArmyTag(pOptions->m_nQuestionTag)))
                EndDrag(false);
            break;
        case 37:
            m_pClickedPersonSprite = nullptr;
            break;
        default:
            break;
        }
    }
    LOG_Write(LOG_LEVEL_ERROR, "Exiting CDDDlgPalace::HandleDialogClosing\n");
    return CDDDialog::HandleDialogClosing(pChild);
}

// CDDModeWrld: the answer to a visitor at court: a guest of the capital, or turned away and perhaps furious.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <memory>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DlgNonVendorVisitor.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

// Carries out the player's answer when a visitor's dialog closes, then opens a second dialog with
// the reaction. A yes to anyone but an alchemist makes the visitor a guest of the capital if it
// holds 250 gold; otherwise a dialog about the missing gold appears and nothing changes. A no
// turns the visitor away and may end his life, so he is looked up by id again before the reaction
// is shown.
constexpr int ALCHEMIST = 64;
constexpr int PAYING_GUEST = 0x2000;
constexpr int GUEST_GOLD = 250;
constexpr int JOB_GUEST = 8;
constexpr const char* BACKGROUND = "images\\wrld\\dlgEventWithOptions_bkgndGuestConversation.bmp";
constexpr const char* VISITOR_OUTCOME_BUBBLE = "images\\wrld\\dlgEventWithOptions_DialogRight.bmp";
constexpr const char* NOT_ENOUGH_GOLD_BACKGROUND = "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp";
constexpr const char* KEY_GUEST = "LOCALTEXT_VRS_VISITORDLG_REACTION_ACCEPTED_AS_GUEST";
constexpr const char* KEY_FURIOUS = "LOCALTEXT_VRS_VISITORDLG_REACTION_TURNED_AWAY_FURIOUS";
constexpr const char* KEY_TURNED_AWAY = "LOCALTEXT_VRS_VISITORDLG_REACTION_TURNED_AWAY";
constexpr const char* KEY_NOT_ENOUGH_GOLD = "LOCALTEXT_VRS_EVENTS_GENERAL_ANSWER_SPECIAL_ITEM_MERCHANT_NOT_ENOUGH_GOLD";

} // namespace

void CDDModeWrld::HandleVisitorClosing(const CDlgNonVendorVisitor& dialog)
{
    LOG_Write(100, "handling nonvendor visitor dlg..\n");
    if (!m_pCampaignData) return;
    CPerson* pVisitor = m_pCampaignData->m_PersonList.FindById(dialog.m_nVisitorId);
    if (!pVisitor) {
        LOG_Write(100, "CDDModeWrld::HandleDialogClosing - visitor %d no longer exists, passed over\n",
                  dialog.m_nVisitorId);
        return;
    }
    const char* pszKey = nullptr;
    if (dialog.m_bAnswerYes) {
        LOG_Write(100, "answer was yes..\n");
        // The alchemist is matched by the whole value, while PAYING_GUEST below is tested as a
        // single bit. For an alchemist pszKey stays null, and the background's path takes its
        // place in the last argument at the end.
        if (pVisitor->m_nNinjaSpeciality != ALCHEMIST) {
            LOG_Write(100, "handling non-alchemist..\n");
            CNation* pPlayer = m_pCampaignData->m_NationList.FindByID(GetPlayerNationID());
            CCastle* pCapital = pPlayer ? pPlayer->GetCapital() : nullptr;
            // The gold must be there for each such guest, though only a PAYING_GUEST is charged:
            // 249 is refused, while 250 passes and leaves 0 after payment. A missing capital ends
            // here too.
            if (!pCapital || pCapital->m_Resource.m_nGold < GUEST_GOLD) {
                ShowEventDialog(std::make_unique<CDDDlgClickableImage>(CPt2i(213, 171), NOT_ENOUGH_GOLD_BACKGROUND,
                                                                       KEY_NOT_ENOUGH_GOLD, CPt2i(50, 50), false),
                                KEY_NOT_ENOUGH_GOLD);
                return;
            }
            pVisitor->SetJobFlag(JOB_GUEST);
            if (CCastle* pHome = pVisitor->GetCastle())
                pHome->SendPersonTo(pVisitor, pCapital, CPt2i(-1000, -1000), true);
            pszKey = KEY_GUEST;
            LOG_Write(100, "done handling non-alchemist..\n");
            if (pVisitor->m_nNinjaSpeciality & PAYING_GUEST) pCapital->m_Resource.m_nGold -= GUEST_GOLD;
        }
    } else {
        LOG_Write(100, "answer was no..\n");
        // An even chance, drawn from the main stream and not the effects one.
        const bool bFurious = MATH_RandInt(0, 1, RAND_STREAM_MAIN) == 0;
        pszKey = bFurious ? KEY_FURIOUS : KEY_TURNED_AWAY;
        if (bFurious) pVisitor->Die(0, -1, true);
    }
    LOG_Write(100, "popping up visitor reaction dlg...\n");
    // Die may have taken the visitor off the list, so the earlier pointer is not used again;
    // pShown may be null.
    CPerson* pShown = m_pCampaignData->m_PersonList.FindById(dialog.m_nVisitorId);
    ShowEventDialog(std::make_unique<CDDDlgClickableImage>(BACKGROUND, VISITOR_OUTCOME_BUBBLE, CPt2i(213, 171), CPt2i(128, 40),
                                                           CPt2i(57, 40), CPt2i(163, 40), pszKey, pShown),
                    pszKey ? pszKey : BACKGROUND);
}

// CDDModeWrld: the month-end event check, event dialogs shown at once or queued, and the routes of the answers.
#include <cstdio>
#include <memory>
#include <utility>

#include "Engine/DDDialog.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DDDlgBattleReport.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"
#include "MainCode/Dialogs/DDDlgWrldCommandBttle.h"
#include "MainCode/Dialogs/DlgAssassinationRequest.h"
#include "MainCode/Dialogs/DDDlgCapturedCity.h"
#include "MainCode/Dialogs/DlgConfirmDevAbility.h"
#include "MainCode/Dialogs/DlgConfirmTacticAbility.h"
#include "MainCode/Dialogs/DlgEventWithOptions.h"
#include "MainCode/Dialogs/DlgNonVendorVisitor.h"
#include "MainCode/Dialogs/DlgPlunderQuestion.h"
#include "MainCode/Dialogs/DlgConfirmRaiseMaxInventory.h"
#include "MainCode/Dialogs/DlgConfirmSpecialItem.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/WorldMap/WrldDialogSink.h"
#include "System/Log.h"

namespace {

// Event categories: whose handlers answer a question.
constexpr int EVENT_CATEGORY_GENERAL = 1;
// The categories are 1, 2, 4 and 8, but the answer handlers compare the whole value. A combination
// such as 3 would match no case and be ignored.
constexpr int EVENT_CATEGORY_KESRITH_CLAN = 2;
constexpr int EVENT_CATEGORY_VORSAN_CLAN = 4;
constexpr int EVENT_CATEGORY_DUVANE_CLAN = 8;
// The options box of a hidden map spot's question.
constexpr int HIDDEN_SPOT_MESSAGE_ID = 68;
// The palace and its treaties dialog: their closing redraws the territory.
constexpr int DIALOG_ID_PALACE = 22;
constexpr int DIALOG_ID_TREATIES = 52;
// The least gold the capital must hold for the visitor to be shown: with 249 he is dropped, with
// 250 he appears.
constexpr int VISITOR_GOLD = 250;
// The text element of the visitor's dialog in which RefreshVisitorGold rewrites the sum.
constexpr int VISITOR_GOLD_TEXT_ID = 8;

} // namespace

// Runs the general checks and the map spots, then the checks of the player's own clan if it has
// any, and the rebellions last. Dialogs raised on the way show up in that order, as the first
// takes the screen and later ones are queued behind it.
void CDDModeWrld::CheckForEvents()
{
    LOG_Write(LOG_LEVEL_ERROR, "Entering CDDModeWrld::CheckForEvents()\n");
    CheckForGeneralEvents();
    CheckHiddenMapSpots();
    // Without campaign data the id is -1, which matches no clan; the other checks are still
    // called.
    const int nPlayerId = m_pCampaignData ? m_pCampaignData->m_nPlayerNationID : -1;
    if (nPlayerId == 9)
        CheckForKesrithClanEvents();
    else if (nPlayerId == 12)
        CheckForVorsanClanEvents();
    else if (nPlayerId == 22)
        CheckForDuvaneClanEvents();
    CheckForRebellions();
    LOG_Write(LOG_LEVEL_ERROR, "Exiting CDDModeWrld::CheckForEvents()\n");
}

// Gives -1 without local texts, so callers must be ready for an index that names no text.
int CDDModeWrld::GetEventTextIndex(const char* pszKey)
{
    const CLocalTextManager* pTexts = GAME_GetTextManager();
    return pTexts ? pTexts->GetTextIndex(pszKey) : -1;
}

// Takes over the dialog. If another one is open it goes to the end of the queue, otherwise it
// becomes the open one at once, so a second dialog never replaces the first.
void CDDModeWrld::ShowEventDialog(std::unique_ptr<CDDDialog> pDialog, const char* pszKey)
{
    if (!pDialog) return;
    if (GetOpenDialog()) {
        QueueEventDialog(std::move(pDialog), pszKey);
        return;
    }
    // The sink has to be told before the move, because pDialog is empty afterwards. The last
    // argument is false for a dialog shown now and true for a queued one.
    if (m_pDialogSink) m_pDialogSink->OnDialogRaised(*pDialog, pszKey, false);
    // Without a scene there is nothing to draw on, so the dialog is held in m_pHeadlessDialog,
    // where GetOpenDialog and CloseOpenDialog treat it as open.
    if (GetScene())
        NewDialog(std::move(pDialog));
    else
        m_pHeadlessDialog = std::move(pDialog);
}

// Appends without looking whether a dialog is open, so the dialog waits until ShowNextQueuedDialog
// takes it out, even if the screen is free.
void CDDModeWrld::QueueEventDialog(std::unique_ptr<CDDDialog> pDialog, const char* pszKey)
{
    if (!pDialog) return;
    if (m_pDialogSink) m_pDialogSink->OnDialogRaised(*pDialog, pszKey, true);
    m_MessageQueue.push_back(std::move(pDialog));
}

// True means that an entry was taken off the queue, not that a dialog is now open, since the entry
// may have been discarded. False means that nothing changed: a dialog is still open or the queue
// is empty.
bool CDDModeWrld::ShowNextQueuedDialog()
{
    if (GetOpenDialog() || m_MessageQueue.empty()) return false;
    std::unique_ptr<CDDDialog> pDialog = std::move(m_MessageQueue.front());
    m_MessageQueue.pop_front();
    // In quiet mode the dialog is destroyed unseen, one per call, and no closing handler runs for
    // it.
    if (m_bQuietMode || !pDialog) return true;
    // The capital's gold may have changed while the dialog waited, so it is read again just before
    // showing.
    if (!RefreshVisitorGold(*pDialog)) return true;
    UpdateInfluenceMap();
    // The sink is not told again here; QueueEventDialog already reported this dialog.
    if (GetScene())
        NewDialog(std::move(pDialog));
    else
        m_pHeadlessDialog = std::move(pDialog);
    return true;
}

// Returns false only if the dialog must not be shown any more. Dialogs of other classes, and
// visitors with a negative m_nGold, pass unchanged. A visitor queued at 900 shows 400 if the
// capital now holds 400, and is dropped if it holds 200.
bool CDDModeWrld::RefreshVisitorGold(CDDDialog& dialog) const
{
    auto* pVisitor = dynamic_cast<CDlgNonVendorVisitor*>(&dialog);
    if (!pVisitor || pVisitor->m_nGold < 0 || !m_pCampaignData) return true;
    const CNation* pPlayer = m_pCampaignData->m_NationList.FindByID(m_pCampaignData->m_nPlayerNationID);
    const CCastle* pCapital = pPlayer ? pPlayer->GetCapital() : nullptr;
    // A missing player clan or capital counts as no gold, which drops the visitor.
    const int nGold = pCapital ? pCapital->m_Resource.m_nGold : 0;
    if (nGold < VISITOR_GOLD) {
        LOG_Write(100, "CDDModeWrld: the visitor asking for gold is not shown, the capital holds %d\n", nGold);
        return false;
    }
    // The field and the displayed text are changed together, so that the dialog does not show one
    // sum and hold another.
    pVisitor->m_nGold = nGold;
    if (CTextBlock* pText = dialog.GetText(VISITOR_GOLD_TEXT_ID)) {
        // Sixteen characters are enough for a 32-bit int: at most eleven with the sign, plus the
        // terminator.
        char szGold[16];
        std::snprintf(szGold, sizeof szGold, "%d", nGold);
        pText->SetText(szGold);
    }
    return true;
}

// The mode's own step comes first, so the base class works on the state that step leaves behind.
HRESULT CDDModeWrld::SpecificAction()
{
    RunFrameStep();
    return CDDMode::SpecificAction();
}

// The headless dialog goes first; without one the base class's dialog is returned, which may be
// null. Ownership stays with the mode.
CDDDialog* CDDModeWrld::GetOpenDialog() const
{
    return m_pHeadlessDialog ? m_pHeadlessDialog.get() : GetDialog();
}

void CDDModeWrld::CloseOpenDialog()
{
    if (!m_pHeadlessDialog) {
        CloseDialog();
        return;
    }
    // The dialog is moved out before its handlers run. The headless slot is then free, so a
    // handler can raise a follow-up dialog there without destroying the one being closed, which
    // lives until the end of this method.
    std::unique_ptr<CDDDialog> pClosing = std::move(m_pHeadlessDialog);
    HandleDialogClosing(pClosing.get());
}

// Does not take ownership: the dialog must stay alive until the handlers return. The result is 0
// in every case.
int CDDModeWrld::HandleDialogClosing(CDDDialog* pDialog)
{
    if (!pDialog) return 0;
    const int nType = pDialog->GetDialogID();
    LOG_Write(100, "Entering CDDModeWrld::HandleDialogClosing: dialog type %d\n", nType);
    DispatchDialogClosing(*pDialog);
    LOG_Write(100, "updating refresh person list ...\n");
    // Cleared after the handlers, so entries they add while handling the answer are removed as
    // well.
    if (m_pCampaignData && !m_pCampaignData->m_ChangedPersons.empty()) m_pCampaignData->m_ChangedPersons.Clear(false);
    LOG_Write(100, "done.\n");
    LOG_Write(100, "Exiting CDDModeWrld::HandleDialogClosing: dialog type %d\n", nType);
    return 0;
}

// By the dialog's type, and its class where one type has several (the yes/no questions).
void CDDModeWrld::DispatchDialogClosing(CDDDialog& dialog)
{
    switch (dialog.GetDialogID()) {
    case DIALOG_ID_CONFIRM:
        // Several classes share this type, so the dialog is passed on whole and told apart there.
        HandleQuestionClosing(dialog);
        break;
    case DIALOG_ID_CLICKABLE_IMAGE:
        // The type number alone does not prove the class. Here and in most cases below the cast is
        // checked, and a dialog of another class is closed without any effect.
        if (const auto* pBox = dynamic_cast<const CDDDlgClickableImage*>(&dialog)) HandleMessageBoxClosing(*pBox);
        break;
    case DIALOG_ID_COMMAND_BATTLE:
        if (const auto* pCommand = dynamic_cast<const CDDDlgWrldCommandBttle*>(&dialog))
            HandleBattleCommandClosing(*pCommand);
        break;
    case DIALOG_ID_BATTLE_REPORT:
        if (const auto* pReport = dynamic_cast<const CDDDlgBattleReport*>(&dialog)) HandleBattleReportClosing(*pReport);
        break;
    case DIALOG_ID_MESSAGE_WITH_OPTIONS:
        // Only the box with the map spot's message id has a consequence here. Closing it without
        // OK is passed on as option -1, so it cannot be mistaken for a real choice.
        if (const auto* pBox = dynamic_cast<const CDDDlgMessageWithOptions*>(&dialog);
            pBox && pBox->m_nMessageId == HIDDEN_SPOT_MESSAGE_ID)
            HandleHiddenSpotAnswer(pBox->m_nSecondInt, pBox->m_bOk ? pBox->m_nChosenOption : -1,
                                   pBox->m_nEventCategory);
        break;
    case DIALOG_ID_EVENT_WITH_OPTIONS:
        if (const auto* pBox = dynamic_cast<const CDlgEventWithOptions*>(&dialog)) HandleEventOptionsClosing(*pBox);
        break;
    case DIALOG_ID_PALACE:
        // A dialog with the palace's type but another class still gets the territory redrawn,
        // unlike the other cases, where a failed cast does nothing.
        if (const auto* pPalace = dynamic_cast<const CDDDlgPalace*>(&dialog))
            HandlePalaceClosing(*pPalace);
        else
            UpdateInfluenceMap();
        break;
    case DIALOG_ID_TREATIES:
        UpdateInfluenceMap();
        break;
    case DIALOG_ID_PLUNDER_QUESTION:
        if (const auto* pQuestion = dynamic_cast<const CDlgPlunderQuestion*>(&dialog)) HandlePlunderClosing(*pQuestion);
        break;
    case DIALOG_ID_VISITOR:
        if (const auto* pVisitor = dynamic_cast<const CDlgNonVendorVisitor*>(&dialog)) HandleVisitorClosing(*pVisitor);
        break;
    case DIALOG_ID_ASSASSINATION_REQUEST:
        if (const auto* pRequest = dynamic_cast<const CDlgAssassinationRequest*>(&dialog))
            HandleAssassinationClosing(*pRequest);
        break;
    case DIALOG_ID_CAPTURED_CITY:
        if (const auto* pQuestion = dynamic_cast<const CDDDlgCapturedCity*>(&dialog))
            HandleCapturedCityClosing(*pQuestion);
        break;
    case DIALOG_ID_CONFIRM_TACTIC_ABILITY:
        if (const auto* pOffer = dynamic_cast<const CDlgConfirmTacticAbility*>(&dialog)) HandleFearRequestClosing(*pOffer);
        break;
    case DIALOG_ID_CONFIRM_DEV_ABILITY:
        if (const auto* pOffer = dynamic_cast<const CDlgConfirmDevAbility*>(&dialog))
            HandleDevelopmentOfferClosing(*pOffer);
        break;
    case DIALOG_ID_CONFIRM_SPECIAL_ITEM:
        if (const auto* pOffer = dynamic_cast<const CDlgConfirmSpecialItem*>(&dialog)) HandleMerchantClosing(*pOffer);
        break;
    case DIALOG_ID_CONFIRM_RAISE_MAX_INVENTORY:
        if (const auto* pOffer = dynamic_cast<const CDlgConfirmRaiseMaxInventory*>(&dialog)) HandleStoreRaiseClosing(*pOffer);
        break;
    default:
        // Other dialog types need no follow-up; HandleDialogClosing still logs them and clears the
        // changed persons.
        break;
    }
}

// Passes a yes to the handler of the question's category. A new category needs a case here and in
// the matching method for no, or one of its answers is silently dropped.
void CDDModeWrld::HandleEventDlgConfirmClosingAnwerWasYes(CDDDlgConfirm* pBox)
{
    LOG_Write(LOG_LEVEL_ERROR, "Entering CDDModeWrld::HandleEventDlgConfirmClosingAnwerWasYes()\n");
    // A null box is read as category 0, which has no case, so the handlers are not called with
    // null from here.
    switch (pBox ? pBox->m_nEventCategory : 0) {
    case EVENT_CATEGORY_GENERAL:
        HandleEventDlgConfirmClosingGeneralAnwerWasYes(pBox);
        break;
    case EVENT_CATEGORY_VORSAN_CLAN:
        HandleEventDlgConfirmClosingVorsanClanAnwerWasYes(pBox);
        break;
    case EVENT_CATEGORY_KESRITH_CLAN:
        HandleEventDlgConfirmClosingKesrithClanAnwerWasYes(pBox);
        break;
    case EVENT_CATEGORY_DUVANE_CLAN:
        HandleEventDlgConfirmClosingDuvaneClanAnwerWasYes(pBox);
        break;
    default:
        break;
    }
    LOG_Write(LOG_LEVEL_ERROR, "Exiting CDDModeWrld::HandleEventDlgConfirmClosingAnwerWasYes()\n");
}

// The counterpart for no, with the same categories and the same treatment of a null box. A refusal
// has its own handlers because it can have consequences too.
void CDDModeWrld::HandleEventDlgConfirmClosingAnwerWasNo(CDDDlgConfirm* pBox)
{
    LOG_Write(LOG_LEVEL_ERROR, "Entering CDDModeWrld::HandleEventDlgConfirmClosingAnwerWasNo()\n");
    switch (pBox ? pBox->m_nEventCategory : 0) {
    case EVENT_CATEGORY_GENERAL:
        HandleEventDlgConfirmClosingGeneralAnwerWasNo(pBox);
        break;
    case EVENT_CATEGORY_VORSAN_CLAN:
        HandleEventDlgConfirmClosingVorsanClanAnwerWasNo(pBox);
        break;
    case EVENT_CATEGORY_KESRITH_CLAN:
        HandleEventDlgConfirmClosingKesrithClanAnwerWasNo(pBox);
        break;
    case EVENT_CATEGORY_DUVANE_CLAN:
        HandleEventDlgConfirmClosingDuvaneClanAnwerWasNo(pBox);
        break;
    default:
        break;
    }
    LOG_Write(LOG_LEVEL_ERROR, "Exiting CDDModeWrld::HandleEventDlgConfirmClosingAnwerWasNo()\n");
}

// CDDModeWrld: the month-end event check, event dialogs shown at once or queued, and the routes of the answers.
#include <memory>
#include <utility>

#include "Engine/DDDialog.h"
#include "Engine/LocalTextManager.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Dialogs/DDDlgBattleReport.h"
#include "MainCode/Dialogs/DDDlgWrldCommandBttle.h"
#include "MainCode/Dialogs/DlgNonVendorVisitor.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldDialogSink.h"
#include "System/Log.h"

namespace {

// Event categories: whose handlers answer a question.
constexpr int EVENT_CATEGORY_GENERAL = 1;
constexpr int EVENT_CATEGORY_KESRITH_CLAN = 2;
constexpr int EVENT_CATEGORY_VORSAN_CLAN = 4;
constexpr int EVENT_CATEGORY_DUVANE_CLAN = 8;
// The options box of a hidden map spot's question.
constexpr int HIDDEN_SPOT_MESSAGE_ID = 68;

} // namespace

void CDDModeWrld::CheckForEvents()
{
    LOG_Write(LOG_LEVEL_ERROR, "Entering CDDModeWrld::CheckForEvents()\n");
    CheckForGeneralEvents();
    CheckHiddenMapSpots();
    const int nPlayerId = m_pCampaignData ? m_pCampaignData->m_nPlayerNationID : -1;
    if (nPlayerId == 9)
        CheckForKesrithClanEvents();
    else if (nPlayerId == 12)
        CheckForVorsanClanEvents();
    else if (nPlayerId == 22)
        CheckForDuvaneClanEvents();
    LOG_Write(LOG_LEVEL_ERROR, "Exiting CDDModeWrld::CheckForEvents()\n");
}

int CDDModeWrld::GetEventTextIndex(const char* pszKey)
{
    const CLocalTextManager* pTexts = GAME_GetTextManager();
    return pTexts ? pTexts->GetTextIndex(pszKey) : -1;
}

void CDDModeWrld::ShowEventDialog(std::unique_ptr<CDDDialog> pDialog, const char* pszKey)
{
    if (!pDialog) return;
    if (GetOpenDialog()) {
        QueueEventDialog(std::move(pDialog), pszKey);
        return;
    }
    if (m_pDialogSink) m_pDialogSink->OnDialogRaised(*pDialog, pszKey, false);
    if (GetScene())
        NewDialog(std::move(pDialog));
    else
        m_pHeadlessDialog = std::move(pDialog);
}

void CDDModeWrld::QueueEventDialog(std::unique_ptr<CDDDialog> pDialog, const char* pszKey)
{
    if (!pDialog) return;
    if (m_pDialogSink) m_pDialogSink->OnDialogRaised(*pDialog, pszKey, true);
    m_MessageQueue.push_back(std::move(pDialog));
}

bool CDDModeWrld::ShowNextQueuedDialog()
{
    if (GetOpenDialog() || m_MessageQueue.empty()) return false;
    std::unique_ptr<CDDDialog> pDialog = std::move(m_MessageQueue.front());
    m_MessageQueue.pop_front();
    if (m_bQuietMode || !pDialog) return true;
    UpdateInfluenceMap();
    if (GetScene())
        NewDialog(std::move(pDialog));
    else
        m_pHeadlessDialog = std::move(pDialog);
    return true;
}

HRESULT CDDModeWrld::SpecificAction()
{
    RunFrameStep();
    return CDDMode::SpecificAction();
}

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
    std::unique_ptr<CDDDialog> pClosing = std::move(m_pHeadlessDialog);
    HandleDialogClosing(pClosing.get());
}

int CDDModeWrld::HandleDialogClosing(CDDDialog* pDialog)
{
    if (!pDialog) return 0;
    if (pDialog->GetDialogID() == DIALOG_ID_CONFIRM) {
        auto* pBox = dynamic_cast<CDDDlgConfirm*>(pDialog);
        if (pBox && pBox->m_bEventFlag) {
            if (pBox->m_bAnswerYes)
                HandleEventDlgConfirmClosingAnwerWasYes(pBox);
            else
                HandleEventDlgConfirmClosingAnwerWasNo(pBox);
        }
    }
    if (pDialog->GetDialogID() == DIALOG_ID_COMMAND_BATTLE) {
        if (const auto* pCommand = dynamic_cast<const CDDDlgWrldCommandBttle*>(pDialog))
            HandleBattleCommandClosing(*pCommand);
    }
    if (pDialog->GetDialogID() == DIALOG_ID_BATTLE_REPORT) {
        if (const auto* pReport = dynamic_cast<const CDDDlgBattleReport*>(pDialog)) HandleBattleReportClosing(*pReport);
    }
    if (pDialog->GetDialogID() == DIALOG_ID_VISITOR) {
        if (const auto* pVisitor = dynamic_cast<const CDlgNonVendorVisitor*>(pDialog)) HandleVisitorClosing(*pVisitor);
    }
    if (pDialog->GetDialogID() == DIALOG_ID_MESSAGE_WITH_OPTIONS) {
        auto* pBox = dynamic_cast<CDDDlgMessageWithOptions*>(pDialog);
        if (pBox && pBox->m_nMessageId == HIDDEN_SPOT_MESSAGE_ID)
            HandleHiddenSpotAnswer(pBox->m_nSecondInt, pBox->m_bOk ? pBox->m_nChosenOption : -1,
                                   pBox->m_nEventCategory);
    }
    return 0;
}

void CDDModeWrld::HandleEventDlgConfirmClosingAnwerWasYes(CDDDlgConfirm* pBox)
{
    LOG_Write(LOG_LEVEL_ERROR, "Entering CDDModeWrld::HandleEventDlgConfirmClosingAnwerWasYes()\n");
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

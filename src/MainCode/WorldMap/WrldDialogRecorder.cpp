// CWrldDialogRecorder: notes the event dialogs raised and closes them with a given answer.
#include "MainCode/WorldMap/WrldDialogRecorder.h"

#include "Engine/DDDialog.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgConfirmTreaty.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"
#include "MainCode/Dialogs/DlgAssassinationRequest.h"
#include "MainCode/Dialogs/DDDlgCapturedCity.h"
#include "MainCode/Dialogs/DlgConfirmDevAbility.h"
#include "MainCode/Dialogs/DlgConfirmNationJoinPlayer.h"
#include "MainCode/Dialogs/DlgConfirmTacticAbility.h"
#include "MainCode/Dialogs/DlgEventWithOptions.h"
#include "MainCode/Dialogs/DlgMarriageProposal.h"
#include "MainCode/Dialogs/DlgNonVendorVisitor.h"
#include "MainCode/Dialogs/DlgPlunderQuestion.h"
#include "MainCode/Dialogs/DlgConfirmRaiseMaxInventory.h"
#include "MainCode/Dialogs/DlgConfirmSpecialItem.h"
#include "MainCode/WorldMap/DDModeWrld.h"

namespace {

// A chain of answers that keeps raising dialogs is cut here.
constexpr int MAX_DIALOGS_CLOSED = 10000;

// The world map's questions that keep their answer in a yes byte of their own.
template <typename TDialog>
bool SetYes(CDDDialog& dialog, bool bYes)
{
    // The result tells whether the type matched, not which answer was set, so the chain in
    // SetAnswer stops at the first type that fits.
    auto* pDialog = dynamic_cast<TDialog*>(&dialog);
    if (pDialog) pDialog->m_bAnswerYes = bYes ? 1 : 0;
    return pDialog != nullptr;
}

// And those answered with an option.
template <typename TDialog>
bool SetOption(CDDDialog& dialog, int nOption)
{
    auto* pDialog = dynamic_cast<TDialog*>(&dialog);
    if (!pDialog) return false;
    pDialog->m_nChosenOption = nOption;
    // An option of 0 or less is stored as well, but the dialog then counts as unanswered.
    pDialog->m_bAnswered = nOption > 0 ? 1 : 0;
    return true;
}

// Tries the known dialog types in turn: option boxes take nOption and ignore bYes, questions do
// the reverse. A dialog of any other type is left as it is.
void SetAnswer(CDDDialog& dialog, bool bYes, int nOption)
{
    if (auto* pOptions = dynamic_cast<CDDDlgMessageWithOptions*>(&dialog)) {
        pOptions->m_nChosenOption = nOption;
        // This box keeps its answered mark in m_bOk, so it cannot go through SetOption.
        pOptions->m_bOk = nOption > 0 ? 1 : 0;
        return;
    }
    if (SetOption<CDlgEventWithOptions>(dialog, nOption))
        return;
    (void)(SetYes<CDDDlgConfirm>(dialog, bYes) || SetYes<CDDDlgConfirmTreaty>(dialog, bYes) ||
        SetYes<CDlgConfirmNationJoinPlayer>(dialog, bYes) || SetYes<CDlgMarriageProposal>(dialog, bYes) ||
        SetYes<CDlgNonVendorVisitor>(dialog, bYes) || SetYes<CDlgAssassinationRequest>(dialog, bYes) ||
        SetYes<CDlgPlunderQuestion>(dialog, bYes) || SetYes<CDlgConfirmTacticAbility>(dialog, bYes) ||
        SetYes<CDlgConfirmDevAbility>(dialog, bYes) || SetYes<CDlgConfirmSpecialItem>(dialog, bYes) ||
        SetYes<CDlgConfirmRaiseMaxInventory>(dialog, bYes));
}

} // namespace

void CWrldDialogRecorder::OnDialogRaised(const CDDDialog& dialog, const char* pszKey, bool bQueued)
{
    // The values are copied, so the record stays usable after the dialog has been closed. A null
    // key is stored as an empty string.
    SRaised raised;
    raised.m_strKey = pszKey ? pszKey : "";
    raised.m_nDialogId = dialog.GetDialogID();
    raised.m_nEventCategory = dialog.m_nEventCategory;
    raised.m_bEventFlag = dialog.m_bEventFlag;
    raised.m_bQueued = bQueued;
    m_Raised.push_back(raised);
}

int CWrldDialogRecorder::AnswerAll(CDDModeWrld& mode, bool bYes, int nOption)
{
    int nClosed = 0;
    while (nClosed < MAX_DIALOGS_CLOSED) {
        // The queue is asked only when nothing is open. Because this is tested afresh each round,
        // dialogs raised by an answer are met in a later one.
        if (!mode.GetOpenDialog() && !mode.ShowNextQueuedDialog()) break;
        CDDDialog* pOpen = mode.GetOpenDialog();
        if (!pOpen) continue;
        // The answer has to be in the dialog before it is closed, so that the closing can act on
        // it.
        SetAnswer(*pOpen, bYes, nOption);
        mode.CloseOpenDialog();
        ++nClosed;
    }
    return nClosed;
}

std::string CWrldDialogRecorder::JoinKeys() const
{
    if (m_Raised.empty()) return "-";
    std::string keys;
    for (const SRaised& raised : m_Raised) {
        // An empty key is written as "?", so after the first entry the string is never empty and
        // no comma is lost: keys A, empty and B give "A,?,B".
        if (!keys.empty()) keys += ',';
        keys += raised.m_strKey.empty() ? "?" : raised.m_strKey;
    }
    return keys;
}

// CWrldDialogRecorder: notes the event dialogs raised and closes them with a given answer.
#include "MainCode/WorldMap/WrldDialogRecorder.h"

#include "Engine/DDDialog.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"
#include "MainCode/WorldMap/DDModeWrld.h"

namespace {

// A chain of answers that keeps raising dialogs is cut here.
constexpr int MAX_DIALOGS_CLOSED = 10000;

void SetAnswer(CDDDialog& dialog, bool bYes, int nOption)
{
    if (auto* pConfirm = dynamic_cast<CDDDlgConfirm*>(&dialog)) {
        pConfirm->m_bAnswerYes = bYes ? 1 : 0;
    } else if (auto* pOptions = dynamic_cast<CDDDlgMessageWithOptions*>(&dialog)) {
        pOptions->m_nChosenOption = nOption;
        pOptions->m_bOk = nOption > 0 ? 1 : 0;
    }
}

} // namespace

void CWrldDialogRecorder::OnDialogRaised(const CDDDialog& dialog, const char* pszKey, bool bQueued)
{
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
        if (!mode.GetOpenDialog() && !mode.ShowNextQueuedDialog()) break;
        CDDDialog* pOpen = mode.GetOpenDialog();
        if (!pOpen) continue;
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
        if (!keys.empty()) keys += ',';
        keys += raised.m_strKey.empty() ? "?" : raised.m_strKey;
    }
    return keys;
}

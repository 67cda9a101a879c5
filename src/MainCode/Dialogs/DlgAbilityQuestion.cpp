// CDlgAbilityQuestion: the buttons and keys of the ability and purchase questions.
#include "MainCode/Dialogs/DlgAbilityQuestion.h"

#include "Engine/DDCmb.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "Platform/MessageCodes.h"

// Provides the shared base for questions answered by two buttons or by the keyboard. A derived box
// passes its button ids here and then calls AddButtons, and the handler finds the buttons again by
// those ids. Mouse and keys both end in Answer, which stores the result and marks the box as
// closing.
CDlgAbilityQuestion::CDlgAbilityQuestion(const char* pszBackgroundPath, int nDialogID, int nOkID, int nCancelID)
    : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, nDialogID, false), m_nOkID(nOkID), m_nCancelID(nCancelID)
{
}

void CDlgAbilityQuestion::AddButtons(const char* pszOkPath, const char* pszCancelPath, const CPt2i& ptOk,
                                     const CPt2i& ptCancel)
{
    NewCmb3(pszOkPath, m_nOkID, m_nOkID, ptOk.x, ptOk.y, 1, true);
    NewCmb3(pszCancelPath, m_nCancelID, m_nCancelID, ptCancel.x, ptCancel.y, 1, true);
}

// The byte starts at 0, so a box closed without an answer reads as a no.
void CDlgAbilityQuestion::Answer(bool bYes)
{
    m_bAnswerYes = bYes ? 1 : 0;
    SetClosing(true);
}

MSG_RESULT CDlgAbilityQuestion::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                      MSG_LPARAM lParam, bool& bPassOn)
{
    bPassOn = false;
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    if (nMessage == MSG_CHAR) {
        if (wParam == 'Y' || wParam == 'y') Answer(true);
        if (wParam == 'N' || wParam == 'n') Answer(false);
    } else if (nMessage == MSG_LBUTTONDOWN) {
        CDDSprite* pHit = GetSpriteAtPoint(pt, false);
        // Id and button flag are both checked before the cast, since the sprite hit may be
        // something other than a button.
        if (pHit && (pHit->GetID() == m_nOkID || pHit->GetID() == m_nCancelID) && pHit->HasFlags(RENDER_FLAG_BUTTON))
            static_cast<CDDCmb*>(pHit)->SetPressed(true);
    } else if (nMessage == MSG_LBUTTONUP) {
        for (const int nID : {m_nOkID, m_nCancelID}) {
            CDDSprite* pSprite = GetSprite(nID);
            // Skips a missing button as well as one in its normal cell.
            if (!DLG_IsHighlightedButton(pSprite)) continue;
            auto* pButton = static_cast<CDDCmb*>(pSprite);
            // Raised before the point is tested, so a release elsewhere leaves no button pressed.
            pButton->SetPressed(false);
            if (pButton->ContainsPoint(pt, false)) {
                Answer(nID == m_nOkID);
                // One release gives at most one answer.
                break;
            }
        }
    }
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}

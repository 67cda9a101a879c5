// CDDDlgSaveTaticForm: the question whether to save the formation the player has arranged.
#include "MainCode/Dialogs/DDDlgSaveTaticForm.h"

#include "Engine/DDCmb.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/FrontEnd.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

// Asks a yes or no question and keeps the answer in m_bAnswerYes. The constructor runs Init, which
// places the background, the question and two buttons; SpecificHandleMessage then turns a key or a
// click into a call of Answer, which stores the result and starts closing. A click takes two
// messages: the press lights a button, and the release answers if that button is lit and still
// under the pointer.
CDDDlgSaveTaticForm::CDDDlgSaveTaticForm(const CPt2i& pos) : CDDDialog(pos, DIALOG_ID_SAVE_FORMATION, false)
{
    CDDDlgSaveTaticForm::Init();
}

void CDDDlgSaveTaticForm::Init()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDDlgSaveTaticForm::Init\n");
    NewBackground(FILE_GetFileName(FILEID_BACKGROUND).c_str());
    NewText(QUESTION_TEXT_ID, FRONTEND_GetTextBlock("LOCALTEXT_VRS_TCTC_SAVE_TACTIC_FORM_QUESTION"), CPt2i(50, 50));
    // Taken from the dialog's own base layer, so the buttons keep their distance from it wherever
    // the dialog is stacked.
    const int nLayer = GetBaseLayer() + BUTTON_LAYER_OFFSET;
    // The pictures are those of the yes and no buttons of CDDDlgConfirm.
    m_pOkButton = NewCmb3(FILE_GetFileName(CDDDlgConfirm::FILEID_YES).c_str(), 0, OK_BUTTON_ID, 453, 308, nLayer, true);
    m_pCancelButton =
        NewCmb3(FILE_GetFileName(CDDDlgConfirm::FILEID_NO).c_str(), 1, CANCEL_BUTTON_ID, 533, 308, nLayer, true);
}

void CDDDlgSaveTaticForm::Answer(bool bYes)
{
    m_bAnswerYes = bYes ? 1 : 0;
    SetClosing(true);
}

MSG_RESULT CDDDlgSaveTaticForm::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                      MSG_LPARAM lParam, bool& bPassOn)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDDlgSaveTaticForm::HandleMessage\n");
    bPassOn = false;
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    // Keys are told apart first, since lParam holds a pointer position only for the mouse
    // messages.
    if (nMessage == MSG_CHAR) {
        if (wParam == 'Y' || wParam == 'y') Answer(true);
        // N answers no and closes, as every other question does.
        if (wParam == 'N' || wParam == 'n') Answer(false);
    } else if (nMessage == MSG_LBUTTONDOWN) {
        DLG_HighlightWhenOn(m_pOkButton, pt);
        DLG_HighlightWhenOn(m_pCancelButton, pt);
    } else if (nMessage == MSG_LBUTTONUP) {
        if (DLG_IsHighlightedButton(m_pOkButton) && DLG_IsOnButton(m_pOkButton, pt))
            Answer(true);
        else if (DLG_IsHighlightedButton(m_pCancelButton) && DLG_IsOnButton(m_pCancelButton, pt))
            Answer(false);
        // Both buttons go back to normal wherever the release fell, but after the tests that need
        // the highlight.
        DLG_ShowNormal(m_pOkButton);
        DLG_ShowNormal(m_pCancelButton);
    }
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}

// CDDDlgConfirm: a question with a picture, one text and OK and cancel buttons, answered by a click or Y and N.
#include "MainCode/Dialogs/DDDlgConfirm.h"

#include "Engine/DDCmb.h"
#include "Engine/DDPushCmb.h"
#include "Engine/DDScene.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/FrontEnd.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

// Asks a question and turns a button click or a typed Y or N into answer flags that the opener can
// read. Both constructors store their points, paths and options first and then call an Init, which
// makes the background, the question and, through BuildButtons, the buttons chosen by the flags.
// The handler marks a button as pressed on mouse down and settles the matter on mouse up, where
// Answer records the button and marks the dialog as closing. Button ids tie these steps together,
// because the sprite's id is also the answer.
CDDDlgConfirm::CDDDlgConfirm(const CPt2i& pos, const char* pszBackgroundPath, const char* pszOkPath,
                             const char* pszCancelPath, const CPt2i& ptText, const CPt2i& ptOk, const CPt2i& ptCancel,
                             int nTextIndex, int nOkLabel, int nOkLabelHighlighted, int nCancelLabel,
                             int nCancelLabelHighlighted, int nButtonFlags, bool bTextLabelButtons)
    : CDDDialog(pos, DIALOG_ID_CONFIRM, false), m_strBackgroundPath(pszBackgroundPath ? pszBackgroundPath : ""),
      m_strOkButtonPath(pszOkPath ? pszOkPath : ""), m_strCancelButtonPath(pszCancelPath ? pszCancelPath : ""),
      m_ptText(ptText), m_ptOkButton(ptOk), m_ptCancelButton(ptCancel), m_nTextIndex(nTextIndex),
      m_nOkLabel(nOkLabel), m_nOkLabelHighlighted(nOkLabelHighlighted), m_nCancelLabel(nCancelLabel),
      m_nCancelLabelHighlighted(nCancelLabelHighlighted), m_nButtonFlags(nButtonFlags),
      m_bTextLabelButtons(bTextLabelButtons ? 1 : 0)
{
    CDDDlgConfirm::Init();
}

CDDDlgConfirm::CDDDlgConfirm(const CPt2i& pos, const char* pszBackgroundPath, const char* pszOkPath,
                             const char* pszCancelPath, const CPt2i& ptText, const CPt2i& ptOk, const CPt2i& ptCancel,
                             const char* pszQuestionKey, bool bCoversParents, int nButtonFlags, bool bTextLabelButtons)
    : CDDDialog(pos, DIALOG_ID_CONFIRM, bCoversParents), m_strOkButtonPath(pszOkPath ? pszOkPath : ""),
      m_strCancelButtonPath(pszCancelPath ? pszCancelPath : ""), m_ptText(ptText), m_ptOkButton(ptOk),
      m_ptCancelButton(ptCancel), m_nButtonFlags(nButtonFlags), m_bTextLabelButtons(bTextLabelButtons ? 1 : 0)
{
    // This Init also fills m_strBackgroundPath. The text index and the four label indices keep
    // their default of -1, so ordinary buttons built this way carry no labels.
    Init(pszBackgroundPath, pszQuestionKey);
}

std::unique_ptr<CDDDlgConfirm> CDDDlgConfirm::NewSystemQuestion(int nTextIndex)
{
    // The four -1 values leave the yes and no pictures without text labels, and the final false
    // selects ordinary buttons instead of push buttons.
    auto pConfirm = std::make_unique<CDDDlgConfirm>(
        CPt2i(213, 171), FILE_GetFileName(FILEID_BACKGROUND).c_str(), FILE_GetFileName(FILEID_YES).c_str(),
        FILE_GetFileName(FILEID_NO).c_str(), CPt2i(50, 50), CPt2i(430, 273), CPt2i(505, 273), nTextIndex, -1, -1, -1,
        -1, BUTTON_FLAG_OK | BUTTON_FLAG_CANCEL, false);
    pConfirm->m_nQuestionTag = nTextIndex;
    return pConfirm;
}

void CDDDlgConfirm::Init()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDDlgConfirm::Init\n");
    NewBackground(m_strBackgroundPath.c_str());
    if (m_nTextIndex != -1) NewText(QUESTION_TEXT_ID, DLG_GetTextBlock(m_nTextIndex), m_ptText);
    BuildButtons();
}

void CDDDlgConfirm::Init(const char* pszBackgroundPath, const char* pszQuestionKey)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDDlgConfirm::Init\n");
    m_strBackgroundPath = pszBackgroundPath ? pszBackgroundPath : "";
    NewBackground(m_strBackgroundPath.c_str());
    // The layer is set only if the text was made. The version that takes a text index leaves the
    // layer as NewText gave it.
    if (CTextBlock* pText = NewText(QUESTION_TEXT_ID, FRONTEND_GetTextBlock(pszQuestionKey), m_ptText))
        pText->SetLayer(QUESTION_LAYER);
    BuildButtons();
}

// The flags are separate bits, so 3 asks for both buttons and 0 for none. The last two numbers are
// label ids, 0 and 1 for OK and 2 and 3 for cancel, which keeps the labels of the two buttons
// apart.
void CDDDlgConfirm::BuildButtons()
{
    if (m_nButtonFlags & BUTTON_FLAG_OK)
        BuildButton(OK_BUTTON_ID, m_strOkButtonPath, m_ptOkButton, "LOCALTEXT_ZN_BUTTON_LABEL_CONFIRM_OK", m_nOkLabel,
                    m_nOkLabelHighlighted, 0, 1);
    if (m_nButtonFlags & BUTTON_FLAG_CANCEL)
        BuildButton(CANCEL_BUTTON_ID, m_strCancelButtonPath, m_ptCancelButton, "LOCALTEXT_ZN_BUTTON_LABEL_CANCEL",
                    m_nCancelLabel, m_nCancelLabelHighlighted, 2, 3);
}

void CDDDlgConfirm::BuildButton(int nID, const std::string& path, const CPt2i& pt, const char* pszPushLabelKey,
                                int nLabel, int nLabelHighlighted, int nLabelID, int nLabelHighlightedID)
{
    // The layer grows with the height at which the button stands: at y 273 with a base layer of
    // 100 it is 373, and a push button's label goes to 374.
    const int nLayer = pt.y + GetBaseLayer();
    if (m_bTextLabelButtons) {
        CDDPushCmb* pButton = NewPushCmb3(path.c_str(), nID, nID, pt.x, pt.y, nLayer, true);
        if (!pButton) return;
        auto pLabel = FRONTEND_MakeLabel(pszPushLabelKey, nLabelID, CPt2i(0, 3));
        pLabel->SetLayer(nLayer + 1);
        // A push button takes a single label, found by its key; the label indices are not used on
        // this path. The move hands the label over, so pLabel must not be used afterwards.
        pButton->SetLabels(std::move(pLabel), nullptr);
        return;
    }
    CDDCmb* pButton = NewCmb3(path.c_str(), nID, nID, pt.x, pt.y, nLayer, true);
    if (!pButton) return;
    auto pNormal = nLabel != -1 ? DLG_MakeLabel(nLabel, nLabelID, CPt2i(5, 5)) : nullptr;
    auto pHighlighted = nLabelHighlighted != -1 ? DLG_MakeLabel(nLabelHighlighted, nLabelHighlightedID, CPt2i(5, 5))
                                                : nullptr;
    // Either label may be missing, but the call is skipped when both are.
    if (pNormal || pHighlighted) pButton->SetLabels(std::move(pNormal), std::move(pHighlighted));
}

void CDDDlgConfirm::Answer(int nButtonID)
{
    // All four flags are written anew, so at most one is set. Button 3 sets only m_bAnswerButton3,
    // while cancel, id 1, has no flag and leaves all four at 0.
    m_bAnswerYes = nButtonID == OK_BUTTON_ID;
    m_bAnswerButton2 = nButtonID == 2;
    m_bAnswerButton3 = nButtonID == 3;
    m_bAnswerButton4 = nButtonID == 4;
    SetClosing(true);
}

MSG_RESULT CDDDlgConfirm::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                MSG_LPARAM lParam, bool& bPassOn)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDDlgConfirm::HandleMessage\n");
    bPassOn = false;
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    // The keys answer whether or not the matching button was built, as the button flags are not
    // looked at here.
    if (nMessage == MSG_CHAR) {
        if (wParam == 'Y' || wParam == 'y') Answer(OK_BUTTON_ID);
        if (wParam == 'N' || wParam == 'n') Answer(CANCEL_BUTTON_ID);
    } else if (nMessage == MSG_LBUTTONDOWN) {
        CDDSprite* pHit = GetSpriteAtPoint(pt, false);
        // The cast is unchecked, so the flag test has to come first: the sprite under the mouse
        // may also be a picture that is no button.
        if (pHit && pHit->HasFlags(RENDER_FLAG_BUTTON)) static_cast<CDDCmb*>(pHit)->SetPressed(true);
    } else if (nMessage == MSG_LBUTTONUP) {
        // Runs through ids 0 to 4 so that the extra buttons of derived dialogs are answered here
        // too.
        for (int nID = OK_BUTTON_ID; nID <= LAST_ANSWER_BUTTON_ID; ++nID) {
            CDDSprite* pSprite = GetSprite(nID);
            if (!DLG_IsHighlightedButton(pSprite)) continue;
            auto* pButton = static_cast<CDDCmb*>(pSprite);
            // The button is released before the hit test, so letting go of the mouse away from it
            // undoes the press without giving an answer.
            pButton->SetPressed(false);
            if (pButton->ContainsPoint(pt, false)) {
                Answer(nID);
                // One release gives at most one answer; a later button cannot overwrite the flags.
                break;
            }
        }
    }
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}

// CDDDlgUserInput: one line of text typed into the owner's buffer, with a prompt, a blinking caret, OK and cancel.
#include "MainCode/Dialogs/DDDlgUserInput.h"

#include <cstring>

#include "Engine/DDCmb.h"
#include "Engine/TextBlock.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/FrontEnd.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

namespace {
// Edits a string directly in the caller's buffer and shows as much of its tail as the field has
// room for. Key presses change the buffer through TypeCharacter and Backspace, after which
// ShowText redraws the part from m_nFirstShown on and puts the caret behind it. The scroll methods
// move m_nFirstShown until the end of the text fits the limit. Closing sets m_bOk, and cancelling
// with the button empties the buffer.
constexpr char CHAR_BACKSPACE = 8;
constexpr char CHAR_LINE_FEED = 10;
constexpr char CHAR_ENTER = 13;
} // namespace

// A null buffer or a size below 1 leaves both members empty, and typing is then refused. The
// initialiser of m_szBuffer reads m_nBufferSize, so the class must declare the size first.
CDDDlgUserInput::CDDDlgUserInput(const CPt2i& pos, const CPt2i& ptOk, const CPt2i& ptCancel, const CPt2i& ptPrompt,
                                 const CPt2i& ptField, char* pszBuffer, int nBufferSize, const char* pszPromptKey,
                                 const char* pszBackgroundPath, const char* pszFieldPath)
    : CDDDialog(pos, DIALOG_ID_USER_INPUT, false), m_nBufferSize(pszBuffer && nBufferSize > 0 ? nBufferSize : 0),
      m_szBuffer(m_nBufferSize > 0 ? pszBuffer : nullptr)
{
    // An initial text longer than the buffer allows is cut there, so the text is always terminated.
    if (m_szBuffer) m_szBuffer[m_nBufferSize - 1] = 0;
    m_nCaretTime = Now();
    Init(ptPrompt, ptOk, ptCancel, ptField, pszPromptKey, pszBackgroundPath, pszFieldPath);
}

void CDDDlgUserInput::Init(const CPt2i& ptPrompt, const CPt2i& ptOk, const CPt2i& ptCancel, const CPt2i& ptField,
                           const char* pszPromptKey, const char* pszBackgroundPath, const char* pszFieldPath)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDDlgUserInput::Init\n");
    NewBackground(pszBackgroundPath);
    m_pOkButton = NewCmb3(FILE_GetFileName(CDDDlgConfirm::FILEID_YES).c_str(), 0, OK_BUTTON_ID, ptOk.x, ptOk.y,
                          TEXT_LAYER, true);
    m_pCancelButton = NewCmb3(FILE_GetFileName(CDDDlgConfirm::FILEID_NO).c_str(), 1, CANCEL_BUTTON_ID, ptCancel.x,
                              ptCancel.y, TEXT_LAYER, true);
    NewText(PROMPT_TEXT_ID, FRONTEND_GetTextBlock(pszPromptKey), ptPrompt);
    if (CTextBlock* pInput = NewText(INPUT_TEXT_ID, INPUT_FONT, u"", CPt2i(ptField.x + 5, ptField.y + 1)))
        pInput->SetLayer(TEXT_LAYER);
    if (CDDSprite* pField = NewSprite3(pszFieldPath, 2, FIELD_SPRITE_ID, 1, 2, ptField.x, ptField.y, 1, false))
        pField->SetCol(1);
    if (CTextBlock* pCaret = NewText(CARET_TEXT_ID, INPUT_FONT, u"_", CPt2i(ptField.x + 5, ptField.y + 1)))
        pCaret->SetLayer(TEXT_LAYER);
    // Comes last because it looks up the input text, the field sprite and the caret by id. An
    // initial text that ends exactly on the limit is left unscrolled.
    ScrollUntilItFits(false);
}

size_t CDDDlgUserInput::Length() const
{
    return m_szBuffer ? std::strlen(m_szBuffer) : 0;
}

int CDDDlgUserInput::Limit() const
{
    const CDDSprite* pField = GetSprite(FIELD_SPRITE_ID);
    return pField ? pField->GetX() + pField->GetWidth() - FIELD_RIGHT_MARGIN : 0;
}

// Returns the x where the shown text ends, which the scroll methods compare with Limit. The first
// shown index is pulled back to the length first, as a deletion may have left it beyond the
// terminator.
int CDDDlgUserInput::ShowText()
{
    CTextBlock* pInput = GetText(INPUT_TEXT_ID);
    if (!pInput) return 0;
    const size_t nLength = Length();
    if (m_nFirstShown > nLength) m_nFirstShown = nLength;
    pInput->SetText(m_szBuffer ? m_szBuffer + m_nFirstShown : "");
    // An empty field draws no text, only the caret.
    if (pInput->GetTextLength() > 0)
        pInput->RemoveFlags(RENDER_FLAG_HIDDEN);
    else
        pInput->AddFlags(RENDER_FLAG_HIDDEN);
    const int nEnd = pInput->GetX() + DLG_TextWidth(pInput->GetFont(), pInput->GetText());
    if (CTextBlock* pCaret = GetText(CARET_TEXT_ID)) pCaret->SetPosition(nEnd, pInput->GetY());
    return nEnd;
}

// Drops characters from the left of the view, not from the buffer, and stops at the latest when
// nothing is left to show.
void CDDDlgUserInput::ScrollUntilItFits(bool bAlsoWhenEqual)
{
    const int nLimit = Limit();
    int nEnd = ShowText();
    while ((nEnd > nLimit || (bAlsoWhenEqual && nEnd == nLimit)) && m_nFirstShown < Length()) {
        ++m_nFirstShown;
        nEnd = ShowText();
    }
}

void CDDDlgUserInput::Backspace()
{
    const size_t nLength = Length();
    if (nLength == 0) return;
    m_szBuffer[nLength - 1] = 0;
    ScrollUntilItFits(true);
    ScrollBackWhileItFits();
}

// Reveals hidden characters one by one after a deletion. The step that reaches the limit is
// undone, matching the strict fit that Backspace asks of ScrollUntilItFits.
void CDDDlgUserInput::ScrollBackWhileItFits()
{
    const int nLimit = Limit();
    while (m_nFirstShown > 0) {
        --m_nFirstShown;
        if (ShowText() >= nLimit) {
            ++m_nFirstShown;
            ShowText();
            return;
        }
    }
}

void CDDDlgUserInput::TypeCharacter(char c)
{
    const size_t nLength = Length();
    // One place is kept for the terminator: a buffer of 8 takes 7 characters.
    if (!m_szBuffer || nLength + 1 >= size_t(m_nBufferSize) || std::strchr(REFUSED_CHARACTERS, c)) return;
    m_szBuffer[nLength] = c;
    m_szBuffer[nLength + 1] = 0;
    // The character is tried out first and removed again if the text now ends past the limit.
    // Ending exactly on the limit is accepted, and the view scrolls on.
    if (ShowText() > Limit()) {
        m_szBuffer[nLength] = 0;
        ShowText();
        return;
    }
    ScrollUntilItFits(true);
}

void CDDDlgUserInput::Close(bool bOk)
{
    m_bOk = bOk ? 1 : 0;
    SetClosing(true);
}

void CDDDlgUserInput::SpecificAction()
{
    // The timer restarts after each toggle, so the caret stays shown or hidden for just over
    // CARET_BLINK_TIME.
    if (Now() - m_nCaretTime > CARET_BLINK_TIME) {
        if (CTextBlock* pCaret = GetText(CARET_TEXT_ID)) {
            if (pCaret->IsHidden())
                pCaret->RemoveFlags(RENDER_FLAG_HIDDEN);
            else
                pCaret->AddFlags(RENDER_FLAG_HIDDEN);
        }
        m_nCaretTime = Now();
    }
    CDDDialog::SpecificAction();
}

MSG_RESULT CDDDlgUserInput::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                  MSG_LPARAM lParam, bool& bPassOn)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDDlgUserInput DDDlgOptions::HandleMessage\n");
    bPassOn = false;
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    CTextBlock* pCaret = GetText(CARET_TEXT_ID);
    if (nMessage == MSG_CHAR) {
        if (wParam == MSG_WPARAM(CHAR_BACKSPACE)) {
            Backspace();
        } else if (wParam == MSG_WPARAM(CHAR_ENTER) || wParam == MSG_WPARAM(CHAR_LINE_FEED)) {
            if (pCaret) pCaret->AddFlags(RENDER_FLAG_HIDDEN);
            // Enter on an empty field only hides the caret; the dialog stays open.
            if (Length() > 0) Close(true);
        } else if (wParam >= 32 && wParam <= 126) {
            TypeCharacter(static_cast<char>(wParam));
        }
    } else if (nMessage == MSG_LBUTTONDOWN) {
        if (pCaret) pCaret->RemoveFlags(RENDER_FLAG_HIDDEN);
        DLG_HighlightWhenOn(m_pOkButton, pt);
        DLG_HighlightWhenOn(m_pCancelButton, pt);
    } else if (nMessage == MSG_LBUTTONUP) {
        // A click counts only if the button was pressed and released on: the press highlights it,
        // and the release needs both the highlight and the position.
        if (DLG_IsHighlightedButton(m_pOkButton) && DLG_IsOnButton(m_pOkButton, pt)) {
            Close(true);
        } else if (DLG_IsHighlightedButton(m_pCancelButton) && DLG_IsOnButton(m_pCancelButton, pt)) {
            // Cancelling also discards the text the owner passed in, since it lives in the same
            // buffer.
            if (m_szBuffer) m_szBuffer[0] = 0;
            Close(false);
        }
        DLG_ShowNormal(m_pOkButton);
        DLG_ShowNormal(m_pCancelButton);
    }
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}

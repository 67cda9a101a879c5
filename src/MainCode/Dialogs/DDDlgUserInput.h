// CDDDlgTextEntry: the one-line text entry the campaign dialogs open over themselves.
#pragma once

#include <string>

#include "MainCode/Shell/DDMode.h"
#include "Engine/DDDialog.h"

class CDDDlgTextEntry : public CDDDialog {
public:
    static constexpr int OK_BUTTON_ID = 1;
    static constexpr int CANCEL_BUTTON_ID = 2;
    static constexpr int ENTRY_BAR_ID = 3;
    static constexpr int PROMPT_TEXT_ID = 0;
    static constexpr const char* ENTRY_BAR_PICTURE = "images\\cmn\\dlgUserInput_EntryBar.bmp";

    // The campaign dialogs' layout: the dialog at (213, 171), OK at (430, 273), cancel at (505, 273),
    // the prompt at (50, 50) and the entry field at (50, 80). The text starts as the initial one and
    // holds at most nBufferSize - 1 characters, so that it fits the opener's buffer with its zero.
    CDDDlgTextEntry(const char* pszInitial, int nBufferSize, int nPromptTextIndex);

    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    // The entered Windows-1252 text.
    const std::string& GetEnteredText() const { return m_text; }

    // Which question this is, set by the opener and read back when the dialog closes.
    int m_nQuestion;
    // Non-zero for OK.
    uint8_t m_bAnswer = 0;

private:
    void TypeCharacter(char16_t c);
    void ShowText();
    void Close(bool bOk);

    std::string m_text;
    size_t m_nMaxLength;
};

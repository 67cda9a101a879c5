// CDDDlgUserInput: one line of text typed into the owner's buffer, with a prompt, a blinking caret, OK and cancel.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/DDDialog.h"
#include "MainCode/Shell/DDMode.h"

class CDDCmb;

constexpr int DIALOG_ID_USER_INPUT = DIALOG_ID_TEXT_ENTRY;

class CDDDlgUserInput : public CDDDialog {
public:
    static constexpr int OK_BUTTON_ID = 0;
    static constexpr int CANCEL_BUTTON_ID = 1;
    static constexpr int FIELD_SPRITE_ID = 2;
    static constexpr int PROMPT_TEXT_ID = 0;
    static constexpr int INPUT_TEXT_ID = 1;
    static constexpr int CARET_TEXT_ID = 2;
    static constexpr int INPUT_FONT = 0;
    static constexpr int TEXT_LAYER = 2000;
    static constexpr uint32_t CARET_BLINK_TIME = 499;
    // The input text must end this many pixels left of the field's right edge.
    static constexpr int FIELD_RIGHT_MARGIN = 10;
    static constexpr const char* ENTRY_BAR_PICTURE = "images\\cmn\\dlgUserInput_EntryBar.bmp";
    // Characters that cannot stand in a file name.
    static constexpr const char* REFUSED_CHARACTERS = "\"*/:<>?\\|";

    // The buffer holds the initial text and receives the result; it must outlive the dialog. The
    // text never holds more than nBufferSize - 1 characters.
    CDDDlgUserInput(const CPt2i& pos, const CPt2i& ptOk, const CPt2i& ptCancel, const CPt2i& ptPrompt,
                    const CPt2i& ptField, char* pszBuffer, int nBufferSize, const char* pszPromptKey,
                    const char* pszBackgroundPath, const char* pszFieldPath);

    void Init(const CPt2i& ptPrompt, const CPt2i& ptOk, const CPt2i& ptCancel, const CPt2i& ptField,
              const char* pszPromptKey, const char* pszBackgroundPath, const char* pszFieldPath);
    void SpecificAction() override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    // The index of the first character shown in the field.
    size_t GetFirstShown() const { return m_nFirstShown; }

    // Set by the owner to know the question again when it closes.
    int m_nQuestionTag = -1;
    uint8_t m_bOk = 0;
    CDDCmb* m_pOkButton = nullptr;
    CDDCmb* m_pCancelButton = nullptr;
    int m_nBufferSize = 0;
    char* m_szBuffer = nullptr;
    uint32_t m_nCaretTime = 0;

private:
    void TypeCharacter(char c);
    void Backspace();
    void Close(bool bOk);
    // Shows the buffer from the first shown character and moves the caret to its end; returns the
    // x where the shown text ends.
    int ShowText();
    // Shows later characters until the text ends left of the limit.
    void ScrollUntilItFits(bool bAlsoWhenEqual);
    // After a deletion, brings back the characters scrolled out at the left while the text still ends
    // left of the limit, so that the field never stands blank or short while the buffer holds more.
    void ScrollBackWhileItFits();
    int Limit() const;
    size_t Length() const;

    size_t m_nFirstShown = 0;
};

// CDDDlgMessageWithOptions: a message over a row of option buttons; it closes on the option chosen.
#pragma once

#include <string>
#include <vector>

#include "Engine/DDDialog.h"
#include "Math/Pt2i.h"

constexpr int DIALOG_ID_MESSAGE_WITH_OPTIONS = 13;

class CDDDlgMessageWithOptions : public CDDDialog {
public:
    static constexpr int MESSAGE_TEXT_ID = 0;
    // Option n (1-based) is the button with id n.
    static constexpr int BUTTON_SET_ID = 0;
    static constexpr int BUTTON_LAYER = 3;

    // The message key's text at the message position; one button (picture of two cells, labelled
    // with its option's text) per option at the matching option position.
    CDDDlgMessageWithOptions(const CPt2i& pos, const char* pszMessageKey, const std::vector<std::string>& optionKeys,
                             const char* pszBackgroundPath, const CPt2i& ptMessage,
                             const std::vector<CPt2i>& optionPositions, const char* pszButtonPath);

    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    // The first text item: the message.
    CTextBlock* GetFirstTextItem() const { return GetText(MESSAGE_TEXT_ID); }
    int GetOptionCount() const { return m_nOptionCount; }

    // The option chosen (1-based), 0 while none.
    int m_nChosenOption = 0;
    // Set by the opener to know the dialog again when it closes.
    int m_nTextID = 0;

private:
    int m_nOptionCount = 0;
};

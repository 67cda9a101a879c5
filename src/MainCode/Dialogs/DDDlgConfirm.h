// CDDDlgConfirm: the yes/no confirmation the system menus open over themselves.
#pragma once

#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_CONFIRM = 2;

class CDDDlgConfirm : public CDDDialog {
public:
    static constexpr int YES_BUTTON_ID = 1;
    static constexpr int NO_BUTTON_ID = 2;
    static constexpr int QUESTION_TEXT_ID = 0;
    // The file ids of the background and the two buttons' pictures.
    static constexpr int FILEID_BACKGROUND = 3723;
    static constexpr int FILEID_YES = 215;
    static constexpr int FILEID_NO = 216;

    // The system menus' layout: the dialog at (213, 171), the question at (50, 50), yes at (430, 273)
    // and no at (505, 273), with the question's text index.
    explicit CDDDlgConfirm(int nQuestionTextIndex);

    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    // Which question this is, set by the opener and read back when the dialog closes.
    int m_nQuestion;
    // Non-zero for yes.
    uint8_t m_bAnswer = 0;
};

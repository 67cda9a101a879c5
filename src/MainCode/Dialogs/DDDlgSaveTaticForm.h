// CDDDlgSaveTaticForm: the question whether to save the formation the player has arranged.
#pragma once

#include <cstdint>

#include "Engine/DDDialog.h"

// Declares a yes or no dialog that builds itself on construction and leaves its result in a public
// field for whoever opened it.
class CDDCmb;

constexpr int DIALOG_ID_SAVE_FORMATION = 1;

class CDDDlgSaveTaticForm : public CDDDialog {
public:
    static constexpr int OK_BUTTON_ID = 0;
    static constexpr int CANCEL_BUTTON_ID = 1;
    static constexpr int QUESTION_TEXT_ID = 4;
    static constexpr int FILEID_BACKGROUND = 3723;
    static constexpr int BUTTON_LAYER_OFFSET = 50;

    explicit CDDDlgSaveTaticForm(const CPt2i& pos);

    void Init() override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    // Stays 0 until yes is chosen, so a dialog closed in some other way reads as no.
    uint8_t m_bAnswerYes = 0;
    CDDCmb* m_pOkButton = nullptr;
    CDDCmb* m_pCancelButton = nullptr;

private:
    void Answer(bool bYes);
};

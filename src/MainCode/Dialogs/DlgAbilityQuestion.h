// CDlgAbilityQuestion: what the world map's questions about an ability or a purchase share: an OK and a
// Cancel button of their own ids and one answer byte. Y or y answers yes, N or n no, each closing the box;
// a release over the pressed button answers by it, a release elsewhere only raises the button again.
#pragma once

#include <cstdint>

#include "Engine/DDDialog.h"
#include "MainCode/Dialogs/EventBoxKit.h"

class CDlgAbilityQuestion : public CDDDialog {
public:
    static constexpr const char* OK_PICTURE = "images\\wrld\\wrld_btn_ok_small.BMP";
    static constexpr const char* CANCEL_PICTURE = "images\\wrld\\wrld_btn_cancel_small.BMP";

    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    int GetOkButtonID() const { return m_nOkID; }
    int GetCancelButtonID() const { return m_nCancelID; }

    // The answer: OK (or Y).
    uint8_t m_bAnswerYes = 0;
    CDlgShownKeys m_ShownKeys;

protected:
    CDlgAbilityQuestion(const char* pszBackgroundPath, int nDialogID, int nOkID, int nCancelID);
    // The two buttons at the points, one layer above the box.
    void AddButtons(const char* pszOkPath, const char* pszCancelPath, const CPt2i& ptOk, const CPt2i& ptCancel);

private:
    void Answer(bool bYes);

    int m_nOkID;
    int m_nCancelID;
};

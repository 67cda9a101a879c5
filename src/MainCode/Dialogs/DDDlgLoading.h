// CDDDlgLoading: the full-screen loading picture with a caption and progress bars of 100 slots.
#pragma once

#include <string>

#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_LOADING = 24;

class CDDDlgLoading : public CDDDialog {
public:
    static constexpr int CAPTION_TEXT_ID = 0;
    static constexpr int SLOT_SET_ID = 1;
    static constexpr int ICON_SET_ID = 20;
    static constexpr int ICON_ID = 507;
    static constexpr int FIRST_SLOT_ID = 6;
    static constexpr int SLOTS_PER_ROW = 100;
    // Row r has the sprites 6 + 100 r to 105 + 100 r: a sixth row would take the icon's id.
    static constexpr int MAX_ROWS = 5;
    static constexpr int TOP_LAYER = 0x7FFF;

    // The point and the two last words are not used.
    CDDDlgLoading(const CPt2i& pt, int nRows, const char16_t* pszCaption, const CPt2i& ptCaption, int nUnused1,
                  int nUnused2);

    void Init(int nRows, const char16_t* pszCaption, const CPt2i& ptCaption);
    // Shows the first slots of the row (slots once shown stay shown); the icon background follows
    // the percentage. A row that does not exist is logged and shows nothing.
    void SetProgress(int nRow, int nPercent);
    int GetRowCount() const { return m_nRows; }
    static int SlotID(int nRow, int nSlot) { return FIRST_SLOT_ID + SLOTS_PER_ROW * nRow + nSlot; }

    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

private:
    int m_nRows = 0;
};

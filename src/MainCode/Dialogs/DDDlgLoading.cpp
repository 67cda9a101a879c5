// CDDDlgLoading: the full-screen loading picture with a caption and progress bars of 100 slots.
#include "MainCode/Dialogs/DDDlgLoading.h"

#include <algorithm>

#include "Engine/DDImageSet.h"
#include "Engine/TextBlock.h"
#include "MainCode/Shell/FrontEnd.h"
#include "System/Log.h"

// Builds the loading screen once and then lets its owner push progress into it. The constructor
// hands over to Init, which lays down the background, an icon picture at alpha zero, the caption
// and the hidden slot sprites. SetProgress later reveals slots by id and raises the icon's alpha.
// The two meet in m_nRows: Init sets it to the rows it builds, and SetProgress refuses a row
// outside it.
CDDDlgLoading::CDDDlgLoading(const CPt2i&, int nRows, const char16_t* pszCaption, const CPt2i& ptCaption, int, int)
    : CDDDialog(CPt2i(0, 0), DIALOG_ID_LOADING, true)
{
    Init(nRows, pszCaption, ptCaption);
}

void CDDDlgLoading::Init(int nRows, const char16_t* pszCaption, const CPt2i& ptCaption)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDDlgLoading::Init\n");
    NewBackground("images\\cmn\\dlgloading_bkgnd.jpg");
    if (CDDSprite* pIcon = NewSprite3("images\\cmn\\dlgloading_icon_bkgnd.jpg", ICON_SET_ID, ICON_ID, 1, 1, 0, 0,
                                      32766, false)) {
        pIcon->SetDisabled(true);
        pIcon->SetAlphaFactor(0.0f);
    }
    CTextBlock caption;
    // Copied so that SetText changes this local block and not the one the lookup returned; without
    // a found block the caption keeps a default block's format.
    if (const CTextBlock* pFont = FRONTEND_GetTextBlock("LOCALTEXT_VRS_BTTL_LOADING")) caption.CopyFrom(*pFont);
    caption.SetText(pszCaption ? pszCaption : u"");
    if (CTextBlock* pCaption = NewText(CAPTION_TEXT_ID, &caption, ptCaption)) pCaption->SetLayer(TOP_LAYER);
    if (nRows > MAX_ROWS || nRows < 0)
        LOG_Write(LOG_LEVEL_ERROR, "CDDDlgLoading: %d rows asked, %d built\n", nRows, std::clamp(nRows, 0, MAX_ROWS));
    m_nRows = std::clamp(nRows, 0, MAX_ROWS);
    CDDImageSet* pSet =
        m_nRows > 0 ? NewImageSet("images\\cmn\\dlgLoading_icon_redSlot.bmp", SLOT_SET_ID, 1, 1, false) : nullptr;
    // Slots lie side by side: with a cell width of 3, slot 10 starts 30 to the right of slot 0.
    const int nSlotWidth = pSet ? pSet->GetCellWidth() : 0;
    for (int r = 0; r < m_nRows; ++r) {
        for (int i = 0; i < SLOTS_PER_ROW; ++i) {
            // Every row lies on the same line.
            CDDSprite* pSlot =
                NewSprite2(pSet, SlotID(r, i), ptCaption.x - 118 + i * nSlotWidth, ptCaption.y + 40, TOP_LAYER);
            if (pSlot) pSlot->SetVisible(false);
        }
    }
}

void CDDDlgLoading::SetProgress(int nRow, int nPercent)
{
    if (nRow < 0 || nRow >= m_nRows) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDDlgLoading::SetProgress - row %d does not exist (%d rows)\n", nRow, m_nRows);
        return;
    }
    // 42 percent reveals slots 0 to 41 and sets the icon's alpha to 0.42; a negative value reveals
    // none.
    const int nSlots = std::clamp(nPercent > 100 ? 99 : nPercent, 0, SLOTS_PER_ROW);
    for (int i = 0; i < nSlots; ++i)
        if (CDDSprite* pSlot = GetSprite(SlotID(nRow, i))) pSlot->SetVisible(true);
    if (CDDSprite* pIcon = GetSprite(ICON_ID)) pIcon->SetAlphaFactor(float(nPercent) * 0.01f);
}

MSG_RESULT CDDDlgLoading::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                MSG_LPARAM lParam, bool& bPassOn)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDDlgLoading::HandleMessage\n");
    bPassOn = false;
    return CDDDialog::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}

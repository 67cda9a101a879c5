// Helpers of the campaign dialogs: text blocks by index, labels, button states and hits, table rows.
#include "MainCode/Dialogs/DialogKit.h"

#include "Engine/DDCmb.h"
#include "Engine/DDDialog.h"
#include "Engine/DDScene.h"
#include "Engine/LocalTextManager.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "MainCode/Shell/GameDefs.h"

// Gives the campaign dialogs small shared helpers for texts, buttons and table rows. The button
// helpers accept a null sprite, so callers can pass a lookup result straight in.
// CDlgTableRows::Place hides the old rows through ShowRow and then shows the new ones, so a row
// that stays is hidden and shown again.
const CTextBlock* DLG_GetTextBlock(int nTextIndex)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    return pTexts ? pTexts->GetTextBlock(nTextIndex) : nullptr;
}

std::unique_ptr<CTextBlock> DLG_MakeLabel(int nTextIndex, int nID, const CPt2i& pos)
{
    return CDDScene::MakeTextBlock(nID, DLG_GetTextBlock(nTextIndex), pos);
}

// Any cell but the normal one counts, so hover and pressed are not told apart.
bool DLG_IsHighlightedButton(const CDDSprite* pSprite)
{
    return pSprite && pSprite->HasFlags(RENDER_FLAG_BUTTON) && pSprite->GetCol() != BUTTON_COLUMN_NORMAL;
}

bool DLG_IsOnButton(const CDDSprite* pSprite, const CPt2i& pt)
{
    return pSprite && pSprite->ContainsPoint(pt, false);
}

void DLG_HighlightWhenOn(CDDCmb* pButton, const CPt2i& pt)
{
    if (pButton) pButton->SetHover(DLG_IsOnButton(pButton, pt));
}

void DLG_ShowNormal(CDDCmb* pButton)
{
    if (pButton) pButton->SetHover(false);
}

int DLG_TextWidth(int nFont, const char16_t* pszText)
{
    const CGameFont* pFont = g_FontManager.GetFont(nFont);
    CSize2i size;
    return pFont && pszText ? pFont->MeasureText(size, pszText, 1).width : 0;
}

void CDlgTableRows::ShowRow(CDDDialog& dialog, int nKey, int nRow, bool bShown) const
{
    const SRowIds ids = m_rowIdsOf(nKey);
    CDDSprite* pRow = dialog.GetSprite(ids.nSprite);
    // Without its sprite a row has no height to place it by, so its texts are left as they are.
    if (!pRow) return;
    // With the dialog at 171, a table top of 60 and rows 20 high, row 3 lands at 291.
    const int y = dialog.GetRect().top + m_nTop + nRow * pRow->GetHeight();
    if (bShown) pRow->SetY(y);
    pRow->SetVisible(bShown);
    for (int i = 0; i < ids.nTexts && i < MAX_TEXTS; ++i) {
        CTextBlock* pText = dialog.GetText(ids.texts[static_cast<size_t>(i)]);
        if (!pText) continue;
        // Only a shown row is moved; when hiding, Place passes row 0 merely as a filler.
        if (bShown) {
            pText->SetPosition(pText->GetX(), y);
            pText->RemoveFlags(RENDER_FLAG_HIDDEN);
        } else {
            pText->AddFlags(RENDER_FLAG_HIDDEN);
        }
    }
}

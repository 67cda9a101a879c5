// Helpers of the campaign dialogs: text blocks by index, labels, button states and hits, table rows.
#pragma once

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <vector>

class CDDDialog;
class CDDSprite;
class CDDCmb;
class CTextBlock;
class CPt2i;

// The local-text block of a text index (block 0 for an index outside the blocks; null without texts).
const CTextBlock* DLG_GetTextBlock(int nTextIndex);
// A copy of the text index's block with the id at the position.
std::unique_ptr<CTextBlock> DLG_MakeLabel(int nTextIndex, int nID, const CPt2i& pos);
// The sprite is a button showing its highlighted (or pressed) cell.
bool DLG_IsHighlightedButton(const CDDSprite* pSprite);
// The button is shown and the point lies on one of its opaque pixels.
bool DLG_IsOnButton(const CDDSprite* pSprite, const CPt2i& pt);
// Shows a hover button highlighted when the point lies on it, else normal; nothing for a null one.
void DLG_HighlightWhenOn(CDDCmb* pButton, const CPt2i& pt);
// Shows a hover button normal; nothing for a null one.
void DLG_ShowNormal(CDDCmb* pButton);
// The width of the text in the font (its widest line); 0 when the font cannot be had.
int DLG_TextWidth(int nFont, const char16_t* pszText);

// The rows of a scrolling dialog table. A row is a sprite (its slot or frame, carrying its pictures) and
// text blocks on its line, all named by the row's key. At most the visible count is shown, from the
// owner's first row on, one row sprite's height apart from the table's top.
class CDlgTableRows {
public:
    static constexpr int MAX_TEXTS = 8;
    // The ids of a key's row.
    struct SRowIds {
        int nSprite = -1;
        std::array<int, MAX_TEXTS> texts{};
        int nTexts = 0;
    };
    using RowIdsOf = SRowIds (*)(int nKey);

    CDlgTableRows(int nVisible, RowIdsOf rowIdsOf) : m_nVisible(nVisible), m_rowIdsOf(rowIdsOf) {}

    // The first row's top, relative to the dialog.
    void SetTop(int nTop) { m_nTop = nTop; }
    // A row just built: it stands shown until the next placing.
    void AddShown(int nKey) { m_shown.push_back(nKey); }
    // 0..max(0, count - visible).
    int ClampFirstRow(int nFirstRow, int nCount) const
    {
        return std::clamp(nFirstRow, 0, std::max(nCount - m_nVisible, 0));
    }
    // Hides the rows shown, clamps the first row and shows the rows of the keys from it. Only the rows
    // shown before and after are touched, however long the list is.
    template <class It, class KeyOf>
    void Place(CDDDialog& dialog, int& nFirstRow, It first, int nCount, KeyOf keyOf)
    {
        for (int nKey : m_shown) ShowRow(dialog, nKey, 0, false);
        m_shown.clear();
        nFirstRow = ClampFirstRow(nFirstRow, nCount);
        std::advance(first, std::min(nFirstRow, nCount));
        for (int nRow = 0; nRow < m_nVisible && nFirstRow + nRow < nCount; ++nRow, ++first) {
            const int nKey = keyOf(*first);
            ShowRow(dialog, nKey, nRow, true);
            m_shown.push_back(nKey);
        }
    }

private:
    // Shows the key's row in table row nRow, or hides it.
    void ShowRow(CDDDialog& dialog, int nKey, int nRow, bool bShown) const;

    int m_nVisible;
    RowIdsOf m_rowIdsOf;
    int m_nTop = 0;
    std::vector<int> m_shown;
};

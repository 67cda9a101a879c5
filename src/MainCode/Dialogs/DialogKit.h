// Helpers of the campaign dialogs: text blocks by index, labels, button states and hits.
#pragma once

#include <memory>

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

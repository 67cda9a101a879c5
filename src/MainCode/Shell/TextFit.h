// Text fitting: the wrapped size of a text block and shortening its text with dots until it fits.
#pragma once

#include "Math/Size2i.h"

class CTextBlock;

// Wraps the block's text with its font to nMaxWidth (the block's own width when nMaxWidth is
// negative), stores the wrapped text in the block and returns its size (widest line, line height
// times lines). A block whose font cannot be loaded is left alone and measures (0, 0).
CSize2i GAME_GetTextSize(CTextBlock& block, int nMaxWidth);

// Shortens the block's text one character at a time until its wrapped size fits nMaxWidth (the
// block's own width when negative) and nMaxHeight (-1: any height), then makes its last nDots
// characters points (only the last one when fewer remain). A text that fits nowhere ends empty.
void GAME_FitTextWithEllipsis(CTextBlock& block, int nMaxWidth, int nMaxHeight, int nDots);

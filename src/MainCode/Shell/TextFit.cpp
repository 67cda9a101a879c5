// Text fitting over the bitmap fonts: wrapping, measuring and shortening with dots.
#include "MainCode/Shell/TextFit.h"

#include <algorithm>
#include <string>

#include "Engine/TextBlock.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"

namespace {

int EffectiveWidth(const CTextBlock& block, int nMaxWidth) { return nMaxWidth < 0 ? block.GetWidth() : nMaxWidth; }

bool Fits(const CSize2i& size, int nMaxWidth, int nMaxHeight)
{
    return size.width <= nMaxWidth && (nMaxHeight == -1 || size.height <= nMaxHeight);
}

} // namespace

CSize2i GAME_GetTextSize(CTextBlock& block, int nMaxWidth)
{
    CSize2i size;
    const CGameFont* pFont = g_FontManager.GetFont(block.GetFont());
    if (!pFont) return size;
    if (!block.GetText()) return pFont->MeasureText(size, u"", 1);
    // The wrap is sized for every break it can insert, so no text is cut.
    const std::u16string wrapped = pFont->WrapText(block.GetText(), EffectiveWidth(block, nMaxWidth));
    block.SetText(wrapped.c_str());
    return pFont->MeasureText(size, wrapped.c_str(), 1);
}

void GAME_FitTextWithEllipsis(CTextBlock& block, int nMaxWidth, int nMaxHeight, int nDots)
{
    // A negative width stands for the block's own width, in the test as in the wrap.
    const int nWidth = EffectiveWidth(block, nMaxWidth);
    if (Fits(GAME_GetTextSize(block, nWidth), nWidth, nMaxHeight)) return;
    std::u16string text = block.GetText() ? block.GetText() : u"";
    bool bFits = false;
    while (!text.empty() && !bFits) {
        text.pop_back();
        block.SetText(text.c_str());
        bFits = Fits(GAME_GetTextSize(block, nWidth), nWidth, nMaxHeight);
    }
    if (text.empty()) return;
    const size_t nDotCount = static_cast<size_t>(std::max(nDots, 0));
    const size_t nPoints = text.size() < nDotCount ? 1 : nDotCount;
    std::fill(text.end() - static_cast<std::ptrdiff_t>(nPoints), text.end(), u'.');
    block.SetText(text.c_str());
}

// CRenderer: text blocks glyph by glyph, and the line, rectangle and polygon shapes.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Engine/DDLine.h"
#include "Engine/DDPolygon.h"
#include "Engine/DDRectangle.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "Engine/Renderer.h"
#include "Engine/TextBlock.h"
#include "Engine/TextLog.h"

namespace {

// Lines reaching further off the screen than this are clipped before they are walked pixel by pixel.
constexpr int64_t LINE_WALK_LIMIT = 8192;

// Liang-Barsky: the part of the segment inside [0, w) x [0, h); false when none is.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double w, double h)
{
    // t0 and t1 bound the part still kept, as fractions of the way from start to end. With w =
    // 640, a level line from x -10000 to 10000 gets t0 = 10000/20000 = 0.5 and t1 = 10639/20000 =
    // 0.53195, so it becomes 0 to 639.
    double t0 = 0.0, t1 = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0, w - 1 - x0, y0, h - 1 - y0};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so there is nothing to divide by and only the
        // sign of q tells whether it is inside. A single point takes this branch four times.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    // Both new ends are measured from the old start, so x0 and y0 may be overwritten only after x1
    // and y1 are worked out.
    const double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = nx0;
    y0 = ny0;
    return true;
}

// A product truncated toward zero and kept inside the int range.
int TruncProduct(double v)
{
    // Only NaN differs from itself. The clamp would let it through, and casting it to int is
    // undefined.
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

// Folds the ends into one value that stands for the line in the measuring pass. The ends count in
// order, and different lines can in principle share a value. Going through uint32_t keeps a
// negative y from spreading its sign over the x half.
uint64_t PackLine(int x0, int y0, int x1, int y1)
{
    uint64_t h = uint64_t(uint32_t(x0)) << 32 | uint32_t(y0);
    h = (h ^ (uint64_t(uint32_t(x1)) << 32 | uint32_t(y1))) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

bool RendererTextIsLineEnd(char16_t ch)
{
    return ch == u'\n' || ch == u'\r';
}

} // namespace

// Returns an advance even when nothing is drawn, so DrawTextLines can add the result to x without
// a test, also for a font without a picture.
int CRenderer::DrawGlyph(const CGameFont* pFont, int x, int y, char16_t ch)
{
    const CRect glyph = pFont->GetGlyphRect(ch);
    const CMyImage* pPicture = pFont->GetPicture();
    CRect src = glyph;
    if (pPicture && !pPicture->IsEmpty() && ClipToScreen(x, y, src, false)) {
        const int nStyle = pPicture->GetFormat() == IMAGE_FORMAT_BGRA32 ? DRAW_STYLE_PIXEL_ALPHA : DRAW_STYLE_COLOUR_KEY;
        BltIBuf(x, y, pPicture, src, nStyle, 1.0f);
    }
    // The full advance, so that a glyph cut at the screen's edge does not shift the rest of the line.
    return glyph.GetWidth();
}

HRESULT CRenderer::DrawTextBlock(CTextBlock* pBlock)
{
    const CGameFont* pFont = pBlock->GetFont() >= 0 ? g_FontManager.GetFont(pBlock->GetFont()) : nullptr;
    if (!pFont) return S_FALSE;
    // Only a text that starts on the screen is seen.
    // (A composition in parts records it once, when it measures.)
    if (pBlock->GetX() < m_nWidth && pBlock->GetY() < m_nHeight && (!m_bComposing || m_ePass == EPass::Measure))
        CTextLog::Drawn(*pBlock);
    // The buffer is a member reused from block to block. It gets one element more than the longest
    // wrapped text, and that element is held back from the length given to WrapText, as room for
    // the zero DrawTextLines stops at.
    const int nLength = pBlock->GetTextLength();
    // Room for every line break the wrap can insert.
    m_wrapBuffer.resize(size_t(CGameFont::GetWrapLength(nLength)) + 1);
    pFont->WrapText(pBlock->GetText() ? pBlock->GetText() : u"", m_wrapBuffer.data(),
                    int(m_wrapBuffer.size()) - 1, pBlock->GetWidth());
    return DrawTextLines(pFont, pBlock, m_wrapBuffer.data());
}

// Takes each line twice: once to add up its width, which the alignment needs before the first
// glyph is placed, and once to draw it. A carriage return has no width and is not drawn.
HRESULT CRenderer::DrawTextLines(const CGameFont* pFont, const CTextBlock* pBlock, const char16_t* pszText)
{
    const int nAlignment = pBlock->GetAlignment();
    const int nLineHeight = int(std::min<unsigned>(pFont->GetLineHeight(), 1u << 16));
    int y = pBlock->GetY();
    const char16_t* p = pszText;
    while (*p) {
        const char16_t* pEnd = p;
        int nLineWidth = 0;
        // This sum has to agree with the advances DrawGlyph returns, or centred and right-aligned
        // lines end up off their place.
        for (; *pEnd && *pEnd != u'\n'; ++pEnd)
            if (*pEnd != u'\r') nLineWidth += pFont->GetGlyph(*pEnd).nWidth;
        int x = pBlock->GetX();
        // In a block 200 wide, a line of 80 moves right by 60 when centred and by 120 when
        // right-aligned. With width 0 the offsets are -40 and -80, so the block's x becomes the
        // line's middle or its right end.
        if (nAlignment == TEXT_ALIGN_CENTRE) x += (pBlock->GetWidth() - nLineWidth) / 2;
        if (nAlignment == TEXT_ALIGN_RIGHT) x += pBlock->GetWidth() - nLineWidth;
        for (; p != pEnd; ++p)
            if (!RendererTextIsLineEnd(*p)) x += DrawGlyph(pFont, x, y, *p);
        // The terminating zero must not be stepped over; a line break is. An empty line draws
        // nothing but still moves y, so in "a\n\nb" the b lands two line heights below the a.
        if (!*p) break;
        ++p;
        y += nLineHeight;
    }
    return S_OK;
}

// The line, rectangle and polygon shapes all end here, so the measuring pass and the drawing pass
// see the same ends after the same clipping.
void CRenderer::DrawClippedLine(int x0, int y0, int x1, int y1, uint32_t nColour)
{
    CMyImage* pBuffer = m_pImageBuffer.get();
    if (!pBuffer) return;
    const int64_t w = pBuffer->GetWidth(), h = pBuffer->GetHeight();
    const auto far = [](int64_t v, int64_t nSize) { return v < -LINE_WALK_LIMIT || v > nSize + LINE_WALK_LIMIT; };
    // Clipping rounds the new ends and can tilt the line slightly, so lines within the limit keep
    // their exact ends. For a width of 640, x from -8192 to 8832 counts as near.
    if (far(x0, w) || far(x1, w) || far(y0, h) || far(y1, h)) {
        double fx0 = x0, fy0 = y0, fx1 = x1, fy1 = y1;
        if (!ClipSegment(fx0, fy0, fx1, fy1, double(w), double(h))) return;
        x0 = int(std::lround(fx0));
        y0 = int(std::lround(fy0));
        x1 = int(std::lround(fx1));
        y1 = int(std::lround(fy1));
    }
    if (m_ePass == EPass::Measure) {
        // The right and bottom of the box are exclusive, hence the + 1: a line of a single point
        // still covers one pixel.
        const CRect box(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1);
        MeasureDrawing(box.GetIntersection(CRect(0, 0, int(w), int(h))), 0x11E, PackLine(x0, y0, x1, y1), nColour);
        return;
    }
    if (m_bComposing)
        pBuffer->DrawLine(x0, y0, x1, y1, nColour, m_clip);
    else
        pBuffer->DrawLine(x0, y0, x1, y1, nColour);
}

HRESULT CRenderer::DrawLineObject(const CDDLine* pLine)
{
    const CPt2i& a = pLine->GetStart();
    const CPt2i& b = pLine->GetEnd();
    DrawClippedLine(a.x, a.y, b.x, b.y, pLine->GetColour());
    return S_OK;
}

// The right and bottom edges lie on those coordinates themselves: left 10 and right 20 put the
// upright lines at x 10 and x 20.
HRESULT CRenderer::DrawRectObject(const CDDRectangle* pRect)
{
    const CRect& r = pRect->GetRectangle();
    const uint32_t c = pRect->GetColour();
    DrawClippedLine(r.left, r.top, r.right, r.top, c);
    DrawClippedLine(r.right, r.top, r.right, r.bottom, c);
    DrawClippedLine(r.right, r.bottom, r.left, r.bottom, c);
    DrawClippedLine(r.left, r.bottom, r.left, r.top, c);
    return S_OK;
}

HRESULT CRenderer::DrawPolygonObject(const CDDPolygon* pPolygon)
{
    const CPt2iArray& points = pPolygon->GetPoints();
    const int nCount = points.GetCount();
    if (nCount < 2) return S_OK;
    // The modulo joins the last point to the first: three points give 0-1, 1-2 and 2-0. Two points
    // give the same line in both directions.
    for (int i = 0; i < nCount; ++i) {
        const CPt2i a = points.GetPoint(i), b = points.GetPoint((i + 1) % nCount);
        DrawClippedLine(a.x, a.y, b.x, b.y, pPolygon->GetColour());
    }
    return S_OK;
}

HRESULT CRenderer::DrawLineObjectZoomed(const CDDLine* pLine, const CRect& view, double dZoom)
{
    // Subtracting in double keeps far apart coordinates from overflowing. With view.left 100 and
    // zoom 1.5, x 103 gives 4.5 and becomes 4, and x 97 gives -4.5 and becomes -4.
    const auto zoomed = [&](const CPt2i& p) {
        return CPt2i(TruncProduct((double(p.x) - view.left) * dZoom), TruncProduct((double(p.y) - view.top) * dZoom));
    };
    const CPt2i a = zoomed(pLine->GetStart()), b = zoomed(pLine->GetEnd());
    DrawClippedLine(a.x, a.y, b.x, b.y, pLine->GetColour());
    return S_OK;
}

HRESULT CRenderer::DrawRectObjectZoomed(const CDDRectangle* pRect, const CRect& view, double dZoom)
{
    const CRect& r = pRect->GetRectangle();
    const int nLeft = TruncProduct((double(r.left) - view.left) * dZoom);
    const int nTop = TruncProduct((double(r.top) - view.top) * dZoom);
    // The width is scaled by itself and added to the finished left edge, so rectangles of equal
    // size stay equal wherever they lie. From 1 to 4 at zoom 1.5 with the view at 0, left is 1,
    // the width 4 and right 5, where scaling the right edge directly would give 6.
    const int nRight = TruncProduct(double(nLeft) + TruncProduct((double(r.right) - r.left) * dZoom));
    const int nBottom = TruncProduct(double(nTop) + TruncProduct((double(r.bottom) - r.top) * dZoom));
    const uint32_t c = pRect->GetColour();
    DrawClippedLine(nLeft, nTop, nRight, nTop, c);
    DrawClippedLine(nRight, nTop, nRight, nBottom, c);
    DrawClippedLine(nRight, nBottom, nLeft, nBottom, c);
    DrawClippedLine(nLeft, nBottom, nLeft, nTop, c);
    return S_OK;
}

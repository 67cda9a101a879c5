// CDDRectangle: the one-pixel outline of a rectangle, drawn in a 32-bit colour.
#include "Engine/DDRectangle.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

// |b - a| kept inside the int range.
int DDRectangleSpan(int a, int b)
{
    return static_cast<int>(std::min<int64_t>(std::llabs(int64_t(b) - a), INT_MAX));
}

} // namespace

CDDRectangle::CDDRectangle()
{
    AddFlags(RENDER_FLAG_RECTANGLE);
}

void CDDRectangle::Set(const CRect& rect, uint32_t nColour, int nLayer)
{
    m_nColour = nColour;
    SetRect(rect);
    SetLayer(nLayer == -1 ? rect.top : nLayer);
}

void CDDRectangle::SetRect(const CRect& rect)
{
    m_rect = rect;
    SetPosition(rect.left, rect.top);
    SetWidth(DDRectangleSpan(rect.left, rect.right));
    SetHeight(DDRectangleSpan(rect.bottom, rect.top));
}

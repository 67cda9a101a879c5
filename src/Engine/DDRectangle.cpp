// CDDRectangle: the one-pixel outline of a rectangle, drawn in a 32-bit colour.
#include "DDRectangle.h"

#include <cstdlib>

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
    SetWidth(std::abs(rect.right - rect.left));
    SetHeight(std::abs(rect.top - rect.bottom));
}

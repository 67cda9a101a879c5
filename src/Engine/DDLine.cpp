// CDDLine: a one-pixel line between two points, drawn in a 32-bit colour.
#include "DDLine.h"

#include <algorithm>
#include <cstdlib>

CDDLine::CDDLine()
{
    AddFlags(RENDER_FLAG_LINE);
}

void CDDLine::Set(const CPt2i& from, const CPt2i& to, uint32_t nColour, int nLayer)
{
    m_ptStart = from;
    m_ptEnd = to;
    m_nColour = nColour;
    SetPosition(std::min(from.x, to.x), std::min(from.y, to.y));
    SetWidth(std::abs(to.x - from.x));
    SetHeight(std::abs(to.y - from.y));
    SetLayer(nLayer == -1 ? from.y : nLayer);
}

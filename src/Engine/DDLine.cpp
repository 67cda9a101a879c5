// CDDLine: a one-pixel line between two points, drawn in a 32-bit colour.
#include "Engine/DDLine.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

// |b - a| kept inside the int range.
int Span(int a, int b)
{
    return static_cast<int>(std::min<int64_t>(std::llabs(int64_t(b) - a), INT_MAX));
}

} // namespace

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
    SetWidth(Span(from.x, to.x));
    SetHeight(Span(from.y, to.y));
    SetLayer(nLayer == -1 ? from.y : nLayer);
}

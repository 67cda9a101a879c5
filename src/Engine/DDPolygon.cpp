// CDDPolygon: the closed one-pixel outline through a list of points, drawn in a 32-bit colour.
#include "Engine/DDPolygon.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "Math/Pt2iList.h"

// Stores a list of points and derives position, size and default layer from their bounds.
CDDPolygon::CDDPolygon()
{
    AddFlags(RENDER_FLAG_POLYGON);
}

void CDDPolygon::Set(const CPt2iList& points, uint32_t nColour, int nLayer)
{
    m_nColour = nColour;
    m_points.Set(points);
    int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
    if (!points.empty()) {
        // The box starts from a real point; starting from 0 would stretch points at x 50 to 80
        // back to left 0.
        const CPt2i first = points.Front();
        nLeft = nRight = first.x;
        nTop = nBottom = first.y;
    }
    for (const CPt2i& pt : points) {
        nLeft = std::min(nLeft, pt.x);
        nRight = std::max(nRight, pt.x);
        nTop = std::min(nTop, pt.y);
        nBottom = std::max(nBottom, pt.y);
    }
    SetPosition(nLeft, nTop);
    // Subtracted in 64 bits because far-apart points could overflow int.
    SetWidth(static_cast<int>(std::min<int64_t>(int64_t(nRight) - nLeft, INT_MAX)));
    SetHeight(static_cast<int>(std::min<int64_t>(int64_t(nBottom) - nTop, INT_MAX)));
    SetLayer(nLayer == -1 ? nTop : nLayer);
}

// CBattlefield's area geometry: the split of a rectangle into left wing, centre and right wing by a facing.
#include "MainCode/Battlefield/Battlefield.h"

#include <cstdlib>

#include "Math/Orientation.h"

namespace {

// Three strips across x from the left edge, each next one starting one after the previous one and as
// wide as the previous one's right minus left.
void CutColumns(const CRect& rect, CRect (&strips)[3])
{
    // Integer division drops the remainder, and the strips stay inside the rectangle. With left 0
    // and right 300, w is 100 and the strips run 0..100, 101..200 and 201..299, so column 300
    // belongs to none.
    const int w = std::abs(rect.right - rect.left) / 3;
    strips[0] = CRect(rect.left, rect.top, rect.left + w, rect.bottom);
    for (int k = 1; k < 3; ++k) {
        const CRect& prev = strips[k - 1];
        strips[k] = CRect(prev.right + 1, rect.top, prev.right + (prev.right - prev.left), rect.bottom);
    }
}

// The same cut down y from the top edge: top 0 and bottom 90 give 0..30, 31..60 and 61..89.
void CutRows(const CRect& rect, CRect (&strips)[3])
{
    const int h = std::abs(rect.bottom - rect.top) / 3;
    strips[0] = CRect(rect.left, rect.top, rect.right, rect.top + h);
    for (int k = 1; k < 3; ++k) {
        const CRect& prev = strips[k - 1];
        strips[k] = CRect(rect.left, prev.bottom + 1, rect.right, prev.bottom + (prev.bottom - prev.top));
    }
}

} // namespace

// Even sectors take three parallel strips, odd ones three of the four quadrants around the middle.
void CBattlefield::SplitRectByFacing(const CRect& rect, const COrientation& facing, CRect& left, CRect& centre,
                                     CRect& right)
{
    const int nSector = facing.GetCompass8();
    if (nSector % 2 == 0) {
        CRect strips[3];
        if (nSector == 0 || nSector == 4)
            CutColumns(rect, strips);
        else
            CutRows(rect, strips);
        // The strips are cut in ascending x or y, which is left to right for sectors 0 and 2.
        // Sectors 4 and 6 face the opposite way, so the outer two swap; the centre stays
        // strips[1].
        const bool bReversed = nSector == 4 || nSector == 6;
        left = strips[bReversed ? 2 : 0];
        centre = strips[1];
        right = strips[bReversed ? 0 : 2];
        return;
    }
    // The shift rounds down for negative sums too: -3 gives -2, where / 2 would give -1.
    const CPt2i middle((rect.left + rect.right) >> 1, (rect.top + rect.bottom) >> 1);
    // This quadrant includes the middle column and row, so its neighbours start one further on to
    // avoid overlap.
    const CRect northWest(rect.left, rect.top, middle.x, middle.y);
    switch (nSector) {
    case 1:
        left = northWest;
        centre = CRect(northWest.right + 1, northWest.top, rect.right, northWest.bottom);
        right = CRect(northWest.right + 1, northWest.bottom + 1, rect.right, rect.bottom);
        break;
    case 3: {
        // Here the middle column and row go to this quadrant instead, so the two wings stop one
        // short of it.
        const CRect southEast(middle.x, middle.y, rect.right, rect.bottom);
        centre = southEast;
        left = CRect(southEast.left, rect.top, rect.right, southEast.top - 1);
        right = CRect(rect.left, southEast.top, southEast.left - 1, rect.bottom);
        break;
    }
    case 5:
        right = northWest;
        centre = CRect(rect.left, northWest.bottom + 1, northWest.right, rect.bottom);
        left = CRect(northWest.right + 1, northWest.bottom + 1, rect.right, rect.bottom);
        break;
    // Sector 7, the remaining odd one.
    default:
        centre = northWest;
        left = CRect(rect.left, northWest.bottom + 1, northWest.right, rect.bottom);
        right = CRect(northWest.right + 1, rect.top, rect.right, northWest.bottom);
        break;
    }
}

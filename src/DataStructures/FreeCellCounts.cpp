// CFreeCellCounts: the free cells of a path map's rectangles from sums built over its cost grid.
#include "DataStructures/FreeCellCounts.h"

#include <cstddef>

#include "DataStructures/PathMapInformation.h"

// Answers how many free cells a rectangle holds from four look-ups in a table of running sums.
// Count picks the strict or the passable table and has Build refill it when the map or its cost
// grid stamp differs from those recorded. Count changes these tables, and two maps asked in turn
// cause a rebuild at each switch.
int CFreeCellCounts::Count(const CPathMapInformation& map, bool bStrict, int x0, int y0, int x1, int y1)
{
    STable& table = m_tables[bStrict ? 1 : 0];
    if (table.pMap != &map || table.nStamp != map.GetCostGridStamp()) Build(map, bStrict, table);
    if (table.sums.empty()) return 0;
    const size_t nStride = static_cast<size_t>(map.GetRows()) + 1;
    const auto At = [&](int x, int y) { return table.sums[static_cast<size_t>(x) * nStride + static_cast<size_t>(y)]; };
    // Takes the strips left of and above the rectangle off the large sum and adds back their
    // shared corner, subtracted twice. On an all-free grid, columns 1..2 of row 1 give 6 - 2 - 3 +
    // 1 = 2.
    return At(x1 + 1, y1 + 1) - At(x0, y1 + 1) - At(x1 + 1, y0) + At(x0, y0);
}

void CFreeCellCounts::Build(const CPathMapInformation& map, bool bStrict, STable& table)
{
    table.pMap = &map;
    // Recorded even when there is no grid, so Count does not call Build again until the stamp
    // changes.
    table.nStamp = map.GetCostGridStamp();
    table.sums.clear();
    const uint8_t* pGrid = map.GetCostGrid();
    if (!pGrid) return;
    const size_t nColumns = static_cast<size_t>(map.GetColumns());
    const size_t nRows = static_cast<size_t>(map.GetRows());
    const size_t nStride = nRows + 1;
    // The extra row and column stay zero, which lets Count take rectangles starting at 0 without a
    // special case.
    table.sums.assign((nColumns + 1) * nStride, 0);
    for (size_t x = 0; x < nColumns; ++x) {
        const uint8_t* pColumn = pGrid + x * nRows;
        const int32_t* pLeft = table.sums.data() + x * nStride;
        int32_t* pOut = table.sums.data() + (x + 1) * nStride;
        int32_t nColumnSum = 0;
        for (size_t y = 0; y < nRows; ++y) {
            const uint8_t nByte = pColumn[y];
            const bool bFree = bStrict ? (nByte == 1 || nByte == 250 || nByte == 251)
                                       : CPathMapInformation::IsPassableByte(nByte);
            nColumnSum += bFree ? 1 : 0;
            // If column 0 is free, blocked, free, its sums are 1, 1, 2; an all-free column 1 then
            // gets 1 + 1, 1 + 2, 2 + 3 = 2, 3, 5.
            pOut[y + 1] = pLeft[y + 1] + nColumnSum;
        }
    }
}

// CFreeCellCounts: how many free cells of a path map lie in a rectangle of cells, answered in constant time.
#pragma once

#include <cstdint>
#include <vector>

class CPathMapInformation;

// Sums over the cost grid's rectangles from its origin, one table for strict cells (bytes 1, 250 and 251) and
// one for passable cells (any byte but 252 and 255). A table is built at its first count after the grid changed,
// so a map that stays as it is pays for it once; the counts are for one caller at a time.
class CFreeCellCounts {
public:
    // Free cells of the map's grid in columns x0..x1 and rows y0..y1 (both included, all inside the grid);
    // 0 without a cost grid.
    int Count(const CPathMapInformation& map, bool bStrict, int x0, int y0, int x1, int y1);

private:
    struct STable {
        const CPathMapInformation* pMap = nullptr;
        uint64_t nStamp = 0;
        // (rows + 1) sums per column boundary: element x * (rows + 1) + y counts columns < x and rows < y.
        std::vector<int32_t> sums;
    };

    static void Build(const CPathMapInformation& map, bool bStrict, STable& table);

    STable m_tables[2];
};

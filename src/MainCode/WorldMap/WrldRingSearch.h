// CWrldRingSearch: the nearest accepted cell of a grid in square rings around a cell, for many cells at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Math/Pt2i.h"

// Rings of radius r = 1, 2, ... around (x, y) are walked in one order: for j = -r .. r - 1 the four
// cells (x + j, y - r), (x + r, y + j), (x - j, y + r), (x - r, y - j); cells outside the grid are
// skipped and the first accepted cell of the smallest ring wins. A cell with no accepted cell at all
// finds nothing.
class CWrldRingSearch {
public:
    // The accepted cells, row by row (cell (x, y) is entry x + nColumns * y, non-zero when accepted).
    // Computes every cell's ring: the chessboard distance to its nearest accepted cell.
    void Init(int nColumns, int nRows, const std::vector<uint8_t>& accepted);

    // The search from the cell: true and the found cell, or false when no cell is accepted.
    // Only the one ring that holds the nearest accepted cells is walked.
    bool Find(const CPt2i& cell, CPt2i& found) const;
    // The same search walking every ring from 1 outwards, as written above.
    bool FindPlain(const CPt2i& cell, CPt2i& found) const;

    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }

private:
    bool IsAccepted(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < m_nColumns && y < m_nRows &&
               m_accepted[static_cast<size_t>(x) + static_cast<size_t>(m_nColumns) * y] != 0;
    }
    bool SearchRing(const CPt2i& cell, int r, CPt2i& found) const;

    int m_nColumns = 0;
    int m_nRows = 0;
    std::vector<uint8_t> m_accepted;
    std::vector<int32_t> m_distance;  // row by row; INT32_MAX where nothing is accepted
};

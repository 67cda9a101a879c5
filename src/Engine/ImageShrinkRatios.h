// CImageShrinkRatios: the margins of every cell of a packed sprite sheet, in 1/4096 of the cell size.
#pragma once

#include <cstddef>
#include <vector>

class CImageShrinkRatios {
public:
    CImageShrinkRatios(int nRows, int nColumns);
    virtual ~CImageShrinkRatios() = default;

    size_t Index(int nRow, int nColumn) const { return size_t(nRow) * size_t(m_nColumns) + size_t(nColumn); }

    int m_nRows = 0;
    int m_nColumns = 0;
    // Per cell, row by row: left and right in 1/4096 of the full cell's width, top and bottom of its height.
    std::vector<int> m_left;
    std::vector<int> m_top;
    std::vector<int> m_right;
    std::vector<int> m_bottom;
};

// CWrldTerrainMapInfo: one terrain byte per cell of the world map (filled by the world map, not stored).
#pragma once

#include <cstdint>
#include <vector>

#include "Math/Pt2i.h"
#include "Math/Rect.h"
#include "Math/Size2i.h"

class CWrldTerrainMapInfo {
public:
    // Columns = world width / cell width, rows likewise, every byte 0. The grid must be empty.
    void Allocate(int nWorldWidth, int nWorldHeight, int nCellWidth, int nCellHeight);
    // Frees the cells; the counts, cell size and bounds stay.
    void Free();
    // Every byte 0.
    void Clear();
    bool IsAllocated() const { return !m_Cells.empty(); }
    // 0 for a cell outside the grid.
    uint8_t GetTerrain(const CPt2i& cell) const;
    // A cell outside the bounds is first moved to the nearest cell inside them.
    void SetTerrain(const CPt2i& cell, uint8_t nCode);
    CPt2i WorldToCell(const CPt2i& point) const;

    const CSize2i& GetCellCount() const { return m_CellCount; }
    const CSize2i& GetCellSize() const { return m_CellSize; }
    const CRect& GetBounds() const { return m_Bounds; }

private:
    CSize2i m_CellCount;
    std::vector<uint8_t> m_Cells; // column by column: cell (x, y) is byte y of column x
    CSize2i m_CellSize;
    CRect m_Bounds;
};

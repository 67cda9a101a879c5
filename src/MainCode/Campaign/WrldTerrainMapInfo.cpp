// CWrldTerrainMapInfo: one terrain byte per cell of the world map (filled by the world map, not stored).
#include "MainCode/Campaign/WrldTerrainMapInfo.h"

#include <algorithm>

// Keeps the terrain bytes in one flat array. Allocate fixes the sizes and has to come first:
// without cells, reads give 0 and writes do nothing. It also does nothing while cells exist, so a
// new size needs Free before it.
void CWrldTerrainMapInfo::Allocate(int nWorldWidth, int nWorldHeight, int nCellWidth, int nCellHeight)
{
    if (IsAllocated() || nCellWidth <= 0 || nCellHeight <= 0 || nWorldWidth <= 0 || nWorldHeight <= 0) return;
    m_CellSize = CSize2i(nCellWidth, nCellHeight);
    // Division drops a partial cell at the edge: a width of 1000 with cells of 64 gives 15
    // columns, covering 960.
    m_CellCount = CSize2i(nWorldWidth / nCellWidth, nWorldHeight / nCellHeight);
    m_Bounds = CRect(0, 0, m_CellCount.width - 1, m_CellCount.height - 1);
    m_Cells.assign(static_cast<size_t>(m_CellCount.width) * static_cast<size_t>(m_CellCount.height), 0);
}

void CWrldTerrainMapInfo::Free()
{
    m_Cells.clear();
    m_Cells.shrink_to_fit();
}

void CWrldTerrainMapInfo::Clear()
{
    std::fill(m_Cells.begin(), m_Cells.end(), 0);
}

uint8_t CWrldTerrainMapInfo::GetTerrain(const CPt2i& cell) const
{
    if (!IsAllocated() || cell.x < 0 || cell.y < 0 || cell.x >= m_CellCount.width || cell.y >= m_CellCount.height)
        return 0;
    // With 10 rows, cell (2, 3) is byte 2 * 10 + 3 = 23.
    return m_Cells[static_cast<size_t>(cell.x) * static_cast<size_t>(m_CellCount.height) + static_cast<size_t>(cell.y)];
}

void CWrldTerrainMapInfo::SetTerrain(const CPt2i& cell, uint8_t nCode)
{
    if (!IsAllocated()) return;
    // Existing cells mean both counts are at least 1, which std::clamp needs for a valid range.
    const int x = std::clamp(cell.x, 0, m_CellCount.width - 1);
    const int y = std::clamp(cell.y, 0, m_CellCount.height - 1);
    m_Cells[static_cast<size_t>(x) * static_cast<size_t>(m_CellCount.height) + static_cast<size_t>(y)] = nCode;
}

CPt2i CWrldTerrainMapInfo::WorldToCell(const CPt2i& point) const
{
    if (m_CellSize.width <= 0 || m_CellSize.height <= 0) return CPt2i();
    // Division truncates towards zero, so -5 with cells of 64 gives 0, and the result is not
    // limited to the grid.
    return CPt2i(point.x / m_CellSize.width, point.y / m_CellSize.height);
}

// CPathMapInformation: a map's grid of cells with one cost byte each, and the data that speeds up paths.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "DataStructures/Graph.h"
#include "DataStructures/NearbyVertexTable.h"
#include "DataStructures/UIntMap.h"
#include "Math/Pt2i.h"
#include "Math/Rect.h"
#include "Math/RectList.h"
#include "Math/Size2i.h"

class CFile;
class CPt2iList;

// The cost of a diagonal step relative to a straight one.
extern const double g_dDiagonalFactor;

// Cells are stored column by column: the byte of cell (x, y) is element y of column x. A cell index
// (cell links, flood results, nearby vertices) is x + columns * y.
class CPathMapInformation {
public:
    static constexpr uint8_t CELL_BLOCKED = 252;
    static constexpr uint8_t CELL_BLOCKED_HARD = 255;
    static constexpr uint8_t CELL_UNSET = 253;
    // Limits of what a map may be: enough for every battlefield and the world map.
    static constexpr int64_t MAX_CELLS = int64_t(1) << 24;
    static constexpr int MAX_CELL_SIZE = 1 << 16;

    // Two 16-bit values per cell, -1 when unset.
    struct CLinkPair {
        int16_t nFirst = -1;
        int16_t nSecond = -1;
    };

    CPathMapInformation();
    virtual ~CPathMapInformation();
    CPathMapInformation(const CPathMapInformation&) = delete;
    CPathMapInformation& operator=(const CPathMapInformation&) = delete;

    // Columns = world width / cell width, rows likewise; every cell CELL_UNSET. False (and the map
    // cleared) when a size is not positive or the grid would exceed MAX_CELLS.
    bool Init(int nWorldWidth, int nWorldHeight, int nCellWidth, int nCellHeight, uint8_t nUniformSteps,
              bool bNoClamping, int nKeptValue);
    void Clear();
    // Reads versions 1 to 5. Any fault (unknown version, sizes out of range, bounds outside the grid,
    // a count the bytes left cannot hold, a record cut short) is logged and leaves the map cleared.
    bool Read(CFile& file);
    // Writes the newest version, every part the map holds. False when the map has no grid (a reader
    // would reject the record) or a write failed.
    bool Write(CFile& file) const;
    // The free bands alone, from a file of their own (added to those held).
    bool ReadFreeBands(CFile& file);

    CPt2i WorldToCell(const CPt2i& position) const;
    // The centre of the cell.
    CPt2i CellToWorld(const CPt2i& cell) const;
    CPt2i CellIndexToWorld(int nIndex) const;
    int GetCellIndex(const CPt2i& cell) const { return cell.x + m_GridSize.width * cell.y; }

    // A cell inside the bounds (all four edges included) is tested as itself; one outside is not
    // passable with no clamping, else the nearest cell inside is tested.
    bool IsCellPassable(const CPt2i& cell) const;
    bool IsCellPassable(const CPt2i& cell, bool bClearOnly) const;
    bool IsWorldPosPassable(const CPt2i& position) const;
    // Bytes 1, 250 and 251.
    bool IsCellClear(const CPt2i& cell) const;
    // Cells outside: ignored with no clamping, else the nearest cell inside is set.
    void SetCell(const CPt2i& cell, uint8_t nValue);
    // The byte of a cell of the grid; CELL_BLOCKED_HARD outside the grid or without one.
    uint8_t GetCell(const CPt2i& cell) const;

    double GetStepCost(const CPt2i& a, const CPt2i& b) const;
    // Sum of the step costs between the cells of consecutive world positions.
    double GetPathCost(const CPt2iList& positions) const;
    // True when one free band holds both cells, or every cell of the straight line is passable.
    bool IsLineFree(const CPt2i& a, const CPt2i& b, bool bUnused) const;
    // With bWorld the ends are world positions.
    bool IsLineBlocked(const CPt2i& a, const CPt2i& b, bool bWorld) const;
    // Counts the neighbours that are not passable and stores the last of them in out.
    int CountBlockedNeighbours(int x, int y, CPt2i& out) const;
    void SetCellLink(const CPt2i& a, const CPt2i& b);
    // Adds the open bands of value-1 rows at the top and bottom of the map to the free bands.
    void ComputeFreeBands();
    // Prepares the high-traffic table and writes "HighTrafficProgressData.txt".
    void InitHighTrafficDB();

    // Inside the bounds, edges included (the bounds always lie within the grid).
    bool IsInside(const CPt2i& cell) const { return m_Bounds.ContainsInclusive(cell); }
    bool HasCostGrid() const { return !m_costGrid.empty(); }
    // The cost grid, column by column, or null.
    const uint8_t* GetCostGrid() const { return m_costGrid.empty() ? nullptr : m_costGrid.data(); }
    // Changes with every write to the cost grid; no two grids of any maps share one (0: never written).
    uint64_t GetCostGridStamp() const { return m_nCostGridStamp; }
    int GetColumns() const { return m_GridSize.width; }
    int GetRows() const { return m_GridSize.height; }
    const CSize2i& GetGridSize() const { return m_GridSize; }
    const CSize2i& GetCellSize() const { return m_CellSize; }
    const CRect& GetBounds() const { return m_Bounds; }
    uint8_t GetUniformSteps() const { return m_nUniformSteps; }
    bool IsNoClamping() const { return m_bNoClamping; }
    int GetKeptValue() const { return m_nKeptValue; }
    const std::vector<CLinkPair>& GetLinkGrid(int n) const { return m_linkGrids[n & 1]; }
    const CRectList& GetFreeBands() const { return m_FreeBands; }
    CRectList& GetRectList(int n) { return n == 0 ? m_FreeBands : (n == 1 ? m_SecondRects : m_ThirdRects); }
    CUIntMap& GetCellLinks() { return m_CellLinks; }
    std::map<int, int>& GetIntMap() { return m_IntMap; }
    CNearbyVertexTable& GetNearbyVertices() { return m_NearbyVertices; }
    const CNearbyVertexTable& GetNearbyVertices() const { return m_NearbyVertices; }
    CGraph& GetGraph() { return m_Graph; }
    const CGraph& GetGraph() const { return m_Graph; }
    // The high-traffic table: list k of cell (x, y), or null with nCount 0 when there is none.
    const int16_t* GetHighTrafficList(int x, int y, int k, int& nCount) const;
    bool HasHighTrafficTable() const { return m_bHighTraffic; }

    // The cost of a step between two neighbouring cells inside the grid, from their bytes.
    static double StepCostFromBytes(uint8_t nUniformSteps, bool bDiagonal, uint8_t nByteA, uint8_t nByteB)
    {
        if (nUniformSteps == 1) return bDiagonal ? 3.0 : 2.0;
        const double dCost = (nByteA + nByteB) >> 1;
        return bDiagonal ? dCost * g_dDiagonalFactor : dCost;
    }
    static bool IsPassableByte(uint8_t nByte) { return nByte != CELL_BLOCKED && nByte != CELL_BLOCKED_HARD; }

private:
    // The lists of one cell of the high-traffic table, one per row k.
    struct CTrafficCell {
        std::vector<uint32_t> offsets;  // list k is values[offsets[k] .. offsets[k + 1])
        std::vector<int16_t> values;
    };

    void ResetValues();
    bool SetSizes(const CSize2i& cellSize, const CSize2i& gridSize);
    // The cell to test for a cell given by a caller: itself, its clamped cell, or false when none.
    bool ResolveCell(const CPt2i& cell, CPt2i& resolved) const;
    size_t GridOffset(const CPt2i& cell) const
    {
        return static_cast<size_t>(cell.x) * static_cast<size_t>(m_GridSize.height) + static_cast<size_t>(cell.y);
    }
    bool ReadHeader(CFile& file, int32_t& nVersion);
    bool ReadBody(CFile& file, int nVersion);
    bool ReadFlag(CFile& file, bool& bPresent, const char* pszWhat);
    bool ReadCostGrid(CFile& file);
    bool ReadLinkGrid(CFile& file, std::vector<CLinkPair>& grid);
    bool ReadNearbyVertices(CFile& file);
    bool ReadHighTraffic(CFile& file, bool bFlags);
    bool ReadTrafficCell(CFile& file, CTrafficCell& cell);
    void WriteHighTraffic(CFile& file) const;
    bool IsTracedLineFree(const CPt2i& a, const CPt2i& b) const;
    // Marks the cost grid as written.
    void StampCostGrid();

    CSize2i m_CellSize;
    CSize2i m_GridSize;  // columns, rows
    std::vector<uint8_t> m_costGrid;
    uint64_t m_nCostGridStamp = 0;
    std::vector<CLinkPair> m_linkGrids[2];
    CRectList m_FreeBands;
    CRectList m_SecondRects;
    CRectList m_ThirdRects;
    // Present cells of the high-traffic table by cell index x + columns * y.
    std::map<uint32_t, CTrafficCell> m_highTraffic;
    bool m_bHighTraffic = false;
    uint8_t m_nUniformSteps = 0;
    bool m_bNoClamping = false;
    CUIntMap m_CellLinks;
    std::map<int, int> m_IntMap;
    CNearbyVertexTable m_NearbyVertices;
    CGraph m_Graph;
    int m_nKeptValue = 0;
    CRect m_Bounds;
    // Kept for the battle and world map code that uses them: eight set to -1, three to 0.
    int m_anUnsetIds[8];
    int m_anCounters[3];
};

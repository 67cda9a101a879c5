// CPathFinder: the cost flood that finds the cheapest cost and predecessor of every cell within reach.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "DataStructures/UIntMap.h"
#include "DataStructures/PathFinder.h"
#include "DataStructures/PathMapInformation.h"
#include "System/Log.h"

namespace {
enum : uint8_t { FLOOD_UNSEEN = 0, FLOOD_OPEN = 1, FLOOD_CLOSED = 2 };
// The packed value: predecessor index in the upper 18 bits, integer cost in the lower 14.
constexpr int COST_BITS = 14;
constexpr uint32_t MAX_PACKED_PREDECESSOR = 0x3ffff;
constexpr int MAX_PACKED_COST = 0x3fff;
// An improvement must beat the cost held by more than this.
constexpr double COST_EPSILON = 0.001;
}  // namespace

void CPathFinder::ComputeCosts(const CPt2i& startPosition, double dMaxCost, CUIntMap& out,
                               const CPathMapInformation& map)
{
    CPt2i start = map.WorldToCell(startPosition);
    if (!map.IsInside(start)) {
        if (map.IsNoClamping()) return;
        start = map.GetBounds().ClampPoint(start);
    }
    m_pMap = &map;
    PrepareFlood(map);
    FloodFrom((start.x + 1) + m_nFloodWidth * (start.y + 1), dMaxCost);
    WriteFloodResults(start, dMaxCost, out);
    m_pMap = nullptr;
}

// A row-major copy of the bytes inside the bounds, so that neighbours need no bounds test.
void CPathFinder::PrepareFlood(const CPathMapInformation& map)
{
    const int nColumns = map.GetColumns();
    const int nRows = map.GetRows();
    m_nFloodWidth = nColumns + 2;
    const size_t nCells = static_cast<size_t>(m_nFloodWidth) * static_cast<size_t>(nRows + 2);
    m_floodBytes.assign(nCells, CPathMapInformation::CELL_BLOCKED_HARD);
    if (m_floodCells.size() < nCells) {
        m_floodCells.resize(nCells, CFloodCell{0.0, 0, FLOOD_UNSEEN});
        m_floodOpen.Resize(static_cast<int>(nCells));
    }
    const uint8_t* pGrid = map.GetCostGrid();
    if (!pGrid) return;
    const CRect& bounds = map.GetBounds();
    for (int y = bounds.top; y <= bounds.bottom; ++y) {
        uint8_t* pRow = &m_floodBytes[static_cast<size_t>(y + 1) * m_nFloodWidth + 1];
        for (int x = bounds.left; x <= bounds.right; ++x) pRow[x] = pGrid[static_cast<size_t>(x) * nRows + y];
    }
}

// Records are taken in ascending cell index (not by cost); a cell found cheaper after it was closed
// is opened again.
void CPathFinder::FloodFrom(int nStart, double dMaxCost)
{
    const int w = m_nFloodWidth;
    const int anDeltas[8] = {-w, -w + 1, 1, w + 1, w, w - 1, -1, -w - 1};
    const uint8_t nUniform = m_pMap->GetUniformSteps();
    const uint8_t* pBytes = m_floodBytes.data();
    CFloodCell* pCells = m_floodCells.data();
    m_floodReached.clear();
    m_floodReached.push_back(nStart);
    pCells[nStart] = CFloodCell{0.0, nStart, FLOOD_OPEN};
    m_floodOpen.Insert(nStart);
    for (int nIndex = m_floodOpen.TakeSmallest(); nIndex >= 0; nIndex = m_floodOpen.TakeSmallest()) {
        CFloodCell& record = pCells[nIndex];
        record.nState = FLOOD_CLOSED;
        const uint8_t nByteHere = pBytes[nIndex];
        for (int d = 0; d < 8; ++d) {
            const int nNext = nIndex + anDeltas[d];
            const uint8_t nByte = pBytes[nNext];
            if (!CPathMapInformation::IsPassableByte(nByte)) continue;
            const double dCost = CPathMapInformation::StepCostFromBytes(nUniform, d & 1, nByteHere, nByte) + record.dCost;
            if (dCost > dMaxCost) continue;
            CFloodCell& neighbour = pCells[nNext];
            if (neighbour.nState == FLOOD_UNSEEN) {
                neighbour = CFloodCell{dCost, nIndex, FLOOD_OPEN};
                m_floodReached.push_back(nNext);
                m_floodOpen.Insert(nNext);
                continue;
            }
            if (!(dCost + COST_EPSILON < neighbour.dCost)) continue;
            if (nNext == record.nPredecessor) {
                LOG_Write(LOG_LEVEL_ERROR, neighbour.nState == FLOOD_OPEN
                                               ? "Warning:Pathfinder creating a 2 node cycle during openlist processing\n"
                                               : "Warning:Pathfinder creating a 2 node cycle doing closedlist update\n");
            }
            neighbour.dCost = dCost;
            neighbour.nPredecessor = nIndex;
            if (neighbour.nState == FLOOD_CLOSED) {
                neighbour.nState = FLOOD_OPEN;
                m_floodOpen.Insert(nNext);
            }
        }
    }
}

// Writes the reached cells in ascending index and leaves the flood state clean for the next flood.
// A packed cost beyond 14 bits is held at the largest one (it must not spill into the predecessor
// bits), and a predecessor beyond 18 bits cannot be packed, so that cell is left out.
void CPathFinder::WriteFloodResults(const CPt2i& startCell, double dMaxCost, CUIntMap& out)
{
    const int nColumns = m_pMap->GetColumns();
    const int w = m_nFloodWidth;
    auto cellIndex = [nColumns, w](int nPadded) { return (nPadded % w - 1) + nColumns * (nPadded / w - 1); };
    const bool bPacked = dMaxCost != DBL_MAX;
    std::sort(m_floodReached.begin(), m_floodReached.end());
    for (int nPadded : m_floodReached) {
        CFloodCell& record = m_floodCells[nPadded];
        record.nState = FLOOD_UNSEEN;
        const int nIndex = cellIndex(nPadded);
        const double dCost = record.dCost;
        if (!bPacked) {
            out.Set(static_cast<uint32_t>(nIndex), static_cast<int32_t>(std::min(std::ceil(dCost), double(INT_MAX))));
            continue;
        }
        const uint32_t nPredecessor = static_cast<uint32_t>(cellIndex(record.nPredecessor));
        int nCost = static_cast<int>(std::min(dCost, double(INT_MAX)));
        if (nPredecessor > MAX_PACKED_PREDECESSOR) {
            LOG_Write(LOG_LEVEL_ERROR, "Warning::Overflow in pathfinder data.  ");
            LOG_Write(LOG_LEVEL_ERROR, "Predecessor with index %u found (max allowed is %u).  ", nPredecessor,
                      MAX_PACKED_PREDECESSOR);
            LOG_Write(LOG_LEVEL_ERROR, "Reduce grid size (either shrink playable area or increase size of each cell)\n");
            continue;
        }
        if (nCost > MAX_PACKED_COST) {
            LOG_Write(LOG_LEVEL_ERROR, "Warning::Overflow in pathfinder cost. ");
            LOG_Write(LOG_LEVEL_ERROR, "Path from (%d,%d) to (%d, %d) cost %d, which is > allowed max of %d", startCell.x,
                      startCell.y, nIndex % nColumns, nIndex / nColumns, nCost, MAX_PACKED_COST);
            LOG_Write(LOG_LEVEL_ERROR, "Reduce cost of travel in world (add more roads/plains, take out mountains)\n");
            nCost = MAX_PACKED_COST;
        }
        out.Set(static_cast<uint32_t>(nIndex), static_cast<int32_t>((nPredecessor << COST_BITS) | static_cast<uint32_t>(nCost)));
    }
}

// CPathFinder: the A* search over grid cells and the route query between world positions.
#include "PathFinder.h"

#include <algorithm>
#include <cstdlib>

#include "Math/Orientation.h"
#include "Math/Pt2iList.h"
#include "PathMapInformation.h"
#include "Platform/Clock.h"
#include "System/Log.h"

namespace {
constexpr int NEIGHBOUR_OFFSETS[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// The direction of travel into a node, 0..7 clockwise from north.
int GetTravelDirection(const CPathNode& node)
{
    return MATH_GetOrientation(node.m_pParent->m_Cell, node.m_Cell).GetCompass8();
}
}  // namespace

CPathFinder::CPathFinder(int nIterationLimit) : m_nIterationLimit(nIterationLimit)
{
    LOG_Write(LOG_LEVEL_ERROR, "Entering CPathFinder::CPathFinder\n");
}

CPathFinder::~CPathFinder() = default;

CPt2i CPathFinder::GetNeighbourOffset(int nDirection)
{
    if (nDirection < 0 || nDirection > 7) return CPt2i();
    return CPt2i(NEIGHBOUR_OFFSETS[nDirection][0], NEIGHBOUR_OFFSETS[nDirection][1]);
}

double CPathFinder::GetHeuristic(const CPt2i& a, const CPt2i& b)
{
    const int nDx = std::abs(a.x - b.x);
    const int nDy = std::abs(a.y - b.y);
    const int nMin = std::min(nDx, nDy);
    const int nMax = std::max(nDx, nDy);
    return 3.0 * nMin + 2.0 * (nMax - nMin);
}

void CPathFinder::Reset()
{
    m_nodes.clear();
    m_open.Clear();
    m_updateStack.clear();
    if (++m_nStamp == 0) {
        std::fill(m_cellStamps.begin(), m_cellStamps.end(), 0u);
        m_nStamp = 1;
    }
}

void CPathFinder::PrepareSearch(const CPathMapInformation& map)
{
    const int nRows = map.GetRows();
    const size_t nCells = static_cast<size_t>(map.GetColumns()) * static_cast<size_t>(nRows);
    if (m_cellNodes.size() < nCells) {
        m_cellNodes.resize(nCells, -1);
        m_cellStamps.resize(nCells, 0u);
    }
    Reset();
    // One node per cell at most, so the store never moves during a search and parent links hold.
    m_nodes.reserve(nCells);
    m_open.Reserve(static_cast<int>(nCells));
    m_nSequence = 0;
    for (int d = 0; d < 8; ++d) m_anNeighbourOffsets[d] = NEIGHBOUR_OFFSETS[d][0] * nRows + NEIGHBOUR_OFFSETS[d][1];
}

int CPathFinder::NewNode(const CPt2i& cell, int nOffset, CPathNode* pParent, double dG, const CPt2i& target)
{
    const int nIndex = static_cast<int>(m_nodes.size());
    CPathNode& node = m_nodes.emplace_back();
    node.m_Cell = cell;
    node.m_nOffset = nOffset;
    node.m_pParent = pParent;
    node.m_dG = dG;
    node.m_dH = GetHeuristic(cell, target);
    node.m_dF = dG + node.m_dH;
    m_cellNodes[nOffset] = nIndex;
    m_cellStamps[nOffset] = m_nStamp;
    m_open.Push(nIndex, Key{node.m_dF, m_nSequence++});
    return nIndex;
}

double CPathFinder::StepCost(const CPathNode& from, int nToOffset, bool bDiagonal) const
{
    const uint8_t nUniform = m_pMap->GetUniformSteps();
    if (nUniform == 1) return bDiagonal ? 3.0 : 2.0;
    const uint8_t* pGrid = m_pMap->GetCostGrid();
    return CPathMapInformation::StepCostFromBytes(nUniform, bDiagonal, pGrid[from.m_nOffset], pGrid[nToOffset]);
}

const CPathNode* CPathFinder::FindPath(const CPt2i& start, const CPt2i& target, int nMaxIterations, int* pnIterations,
                                       const CPathMapInformation& map)
{
    // Searches stay inside the map's bounds; with clamping, ends outside are moved in first.
    auto resolve = [&map](CPt2i& cell) {
        if (map.IsInside(cell)) return true;
        if (map.IsNoClamping()) return false;
        cell = map.GetBounds().ClampPoint(cell);
        return true;
    };
    CPt2i from = start;
    CPt2i to = target;
    int nIterations = 0;
    const CPathNode* pResult = nullptr;
    Reset();
    if (map.HasCostGrid() && resolve(from) && resolve(to)) {
        m_pMap = &map;
        PrepareSearch(map);
        NewNode(from, from.x * map.GetRows() + from.y, nullptr, 0.0, to);
        while (!m_open.IsEmpty()) {
            const int nNode = m_open.Pop();
            CPathNode& node = m_nodes[nNode];
            node.m_bClosed = true;
            ++nIterations;
            if (node.m_Cell == to) {
                pResult = &node;
                break;
            }
            if (nIterations > nMaxIterations) break;
            Expand(nNode, to);
        }
        m_pMap = nullptr;
    }
    m_nTotalIterations += nIterations;
    if (pnIterations) *pnIterations = nIterations;
    return pResult;
}

// Straight neighbours count when passable; a diagonal when passable and one of the two straight
// cells beside it is passable.
void CPathFinder::Expand(int nNode, const CPt2i& target)
{
    const CPathNode& node = m_nodes[nNode];
    const CRect& bounds = m_pMap->GetBounds();
    const uint8_t* pGrid = m_pMap->GetCostGrid();
    const CPt2i cell = node.m_Cell;
    const bool bInterior = cell.x > bounds.left && cell.x < bounds.right && cell.y > bounds.top && cell.y < bounds.bottom;
    bool abPassable[8];
    for (int d = 0; d < 8; ++d) {
        const bool bInside = bInterior || bounds.ContainsInclusive(CPt2i(cell.x + NEIGHBOUR_OFFSETS[d][0],
                                                                         cell.y + NEIGHBOUR_OFFSETS[d][1]));
        abPassable[d] = bInside && CPathMapInformation::IsPassableByte(pGrid[node.m_nOffset + m_anNeighbourOffsets[d]]);
    }
    for (int d = 0; d < 8; ++d) {
        if (!abPassable[d]) continue;
        if ((d & 1) && !abPassable[d - 1] && !abPassable[(d + 1) & 7]) continue;
        Link(nNode, d, target);
    }
}

void CPathFinder::Link(int nNode, int nDirection, const CPt2i& target)
{
    CPathNode& node = m_nodes[nNode];
    const int nOffset = node.m_nOffset + m_anNeighbourOffsets[nDirection];
    const double dG = node.m_dG + StepCost(node, nOffset, nDirection & 1);
    int nOther = FindNode(nOffset);
    if (nOther >= 0) {
        CPathNode& other = m_nodes[nOther];
        if (dG < other.m_dG) {
            other.m_pParent = &node;
            other.m_dG = dG;
            other.m_dF = dG + other.m_dH;
            if (other.m_bClosed) {
                Propagate(nOther);
            } else {
                m_open.Lower(nOther, Key{other.m_dF, m_nSequence++});
            }
        }
    } else {
        const CPt2i cell(node.m_Cell.x + NEIGHBOUR_OFFSETS[nDirection][0], node.m_Cell.y + NEIGHBOUR_OFFSETS[nDirection][1]);
        nOther = NewNode(cell, nOffset, &node, dG, target);
    }
    node.m_anChildren[node.m_nChildCount++] = nOther;
}

// A closed node found cheaper passes the saving on to the nodes it linked, and they to theirs.
void CPathFinder::Propagate(int nNode)
{
    m_updateStack.clear();
    m_updateStack.push_back(nNode);
    while (!m_updateStack.empty()) {
        CPathNode& node = m_nodes[m_updateStack.back()];
        m_updateStack.pop_back();
        for (int i = 0; i < node.m_nChildCount; ++i) {
            const int nChild = node.m_anChildren[i];
            CPathNode& child = m_nodes[nChild];
            const bool bDiagonal = child.m_Cell.x != node.m_Cell.x && child.m_Cell.y != node.m_Cell.y;
            const double dG = node.m_dG + StepCost(node, child.m_nOffset, bDiagonal);
            if (!(dG < child.m_dG)) continue;
            child.m_dG = dG;
            child.m_pParent = &node;
            child.m_dF = dG + child.m_dH;
            if (!child.m_bClosed) m_open.Lower(nChild, Key{child.m_dF, m_nSequence++});
            m_updateStack.push_back(nChild);
        }
    }
}

bool CPathFinder::FindRoute(const CPt2i& startPosition, const CPt2i& endPosition, CPt2iList& out, int nMaxIterations,
                            bool bTurnsOnly, const CPathMapInformation& map)
{
    const uint32_t nStart = PLAT_GetTickCount();
    ++m_nQueryCount;
    bool bFound = false;
    if (map.IsWorldPosPassable(startPosition) && map.IsWorldPosPassable(endPosition) && nMaxIterations > 0) {
        const CPathNode* pTarget =
            FindPath(map.WorldToCell(startPosition), map.WorldToCell(endPosition), nMaxIterations, nullptr, map);
        if (pTarget) {
            m_pMap = &map;
            AppendRoute(*pTarget, endPosition, bTurnsOnly, out);
            m_pMap = nullptr;
            bFound = true;
        }
        Reset();
    }
    const int nElapsed = static_cast<int>(PLAT_GetTickCount() - nStart);
    m_nLongestQuery = std::max(m_nLongestQuery, nElapsed);
    m_nTotalQueryTime += nElapsed;
    return bFound;
}

// The route goes after what the list held: the cells from the start side (the start's own cell
// left out, the target's replaced by the exact end position), then the end position.
void CPathFinder::AppendRoute(const CPathNode& targetNode, const CPt2i& endPosition, bool bTurnsOnly,
                              CPt2iList& out) const
{
    std::vector<CPt2i> cellsBackwards;
    int nLastDirection = targetNode.m_pParent ? GetTravelDirection(targetNode) : -1;
    for (const CPathNode* pNode = targetNode.m_pParent; pNode && pNode->m_pParent; pNode = pNode->m_pParent) {
        if (bTurnsOnly) {
            const int nDirection = GetTravelDirection(*pNode);
            if (nDirection == nLastDirection) continue;
            nLastDirection = nDirection;
        }
        cellsBackwards.push_back(m_pMap->CellToWorld(pNode->m_Cell));
    }
    for (auto it = cellsBackwards.rbegin(); it != cellsBackwards.rend(); ++it) out.push_back(*it);
    out.push_back(endPosition);
}

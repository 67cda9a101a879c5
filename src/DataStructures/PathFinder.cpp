// CPathFinder: the A* search over grid cells and the route query between world positions.
#include "DataStructures/PathFinder.h"

#include <algorithm>
#include <bit>

#include "Math/Orientation.h"
#include "Math/Pt2iList.h"
#include "DataStructures/PathMapInformation.h"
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

void CPathFinder::Reset()
{
    m_nodes.clear();
    m_open.Clear();
    m_updateStack.clear();
    if (++m_nStamp == 0) {
        for (CCellSlot& slot : m_cellSlots) slot.nStamp = 0;
        m_nStamp = 1;
    }
}

void CPathFinder::PrepareSearch(const CPathMapInformation& map)
{
    const int nRows = map.GetRows();
    const size_t nCells = static_cast<size_t>(map.GetColumns()) * static_cast<size_t>(nRows);
    if (m_cellSlots.size() < nCells) m_cellSlots.resize(nCells, CCellSlot{0, -1, 0.0});
    Reset();
    // One node per cell at most, so the store never moves during a search and parent links hold.
    m_nodes.reserve(nCells);
    m_open.Reserve(static_cast<int>(nCells));
    m_nSequence = 0;
    m_pGrid = map.GetCostGrid();
    m_nUniformSteps = map.GetUniformSteps();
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
    m_cellSlots[nOffset] = CCellSlot{m_nStamp, nIndex, dG};
    m_open.Push(Key{node.m_dF, m_nSequence++, nIndex});
    return nIndex;
}

double CPathFinder::StepCost(const CPathNode& from, int nToOffset, bool bDiagonal) const
{
    return CPathMapInformation::StepCostFromBytes(m_nUniformSteps, bDiagonal, m_pGrid[from.m_nOffset], m_pGrid[nToOffset]);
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
// cells beside it is passable. Bit d of the result stands for direction d.
unsigned CPathFinder::GetSuccessors(const CPathNode& node) const
{
    const CRect& bounds = m_pMap->GetBounds();
    const CPt2i cell = node.m_Cell;
    const uint8_t* pCell = m_pGrid + node.m_nOffset;
    unsigned nPassable = 0;
    if (cell.x > bounds.left && cell.x < bounds.right && cell.y > bounds.top && cell.y < bounds.bottom) {
        for (int d = 0; d < 8; ++d)
            nPassable |= static_cast<unsigned>(CPathMapInformation::IsPassableByte(pCell[m_anNeighbourOffsets[d]])) << d;
    } else {
        for (int d = 0; d < 8; ++d) {
            const CPt2i next(cell.x + NEIGHBOUR_OFFSETS[d][0], cell.y + NEIGHBOUR_OFFSETS[d][1]);
            if (bounds.ContainsInclusive(next) && CPathMapInformation::IsPassableByte(pCell[m_anNeighbourOffsets[d]]))
                nPassable |= 1u << d;
        }
    }
    // Diagonal d (odd) needs d - 1 or d + 1: shifted down by one, the straight neighbours on either
    // side of each diagonal line up with it (bit 8 stands in for bit 0).
    const unsigned nStraight = nPassable & 0x55u;
    const unsigned nBeside = (nStraight << 1) | (nStraight >> 1) | (nStraight << 7);
    return nStraight | (nPassable & 0xAAu & nBeside);
}

// Successors are linked in direction order, clockwise from north.
void CPathFinder::Expand(int nNode, const CPt2i& target)
{
    for (unsigned nSuccessors = GetSuccessors(m_nodes[nNode]); nSuccessors; nSuccessors &= nSuccessors - 1)
        Link(nNode, std::countr_zero(nSuccessors), target);
}

void CPathFinder::Link(int nNode, int nDirection, const CPt2i& target)
{
    CPathNode& node = m_nodes[nNode];
    const int nOffset = node.m_nOffset + m_anNeighbourOffsets[nDirection];
    const double dG = node.m_dG + StepCost(node, nOffset, nDirection & 1);
    CCellSlot& slot = m_cellSlots[nOffset];
    if (slot.nStamp != m_nStamp) {
        const CPt2i cell(node.m_Cell.x + NEIGHBOUR_OFFSETS[nDirection][0], node.m_Cell.y + NEIGHBOUR_OFFSETS[nDirection][1]);
        NewNode(cell, nOffset, &node, dG, target);
        return;
    }
    if (!(dG < slot.dG)) return;
    const int nOther = slot.nNode;
    CPathNode& other = m_nodes[nOther];
    other.m_pParent = &node;
    SetCost(other, dG);
    if (other.m_bClosed) {
        Propagate(nOther);
    } else {
        m_open.Lower(Key{other.m_dF, m_nSequence++, nOther});
    }
}

// A closed node found cheaper passes the saving on to the nodes it linked when it was expanded (the
// nodes of its successor cells), and they to theirs. Open nodes have linked none yet; the closed
// ones have all been expanded (the one being expanded now is never found cheaper, as step costs
// are not negative).
void CPathFinder::Propagate(int nNode)
{
    m_updateStack.clear();
    m_updateStack.push_back(nNode);
    while (!m_updateStack.empty()) {
        CPathNode& node = m_nodes[m_updateStack.back()];
        m_updateStack.pop_back();
        if (!node.m_bClosed) continue;
        for (unsigned nSuccessors = GetSuccessors(node); nSuccessors; nSuccessors &= nSuccessors - 1) {
            const int d = std::countr_zero(nSuccessors);
            const int nChild = m_cellSlots[node.m_nOffset + m_anNeighbourOffsets[d]].nNode;
            CPathNode& child = m_nodes[nChild];
            const double dG = node.m_dG + StepCost(node, child.m_nOffset, d & 1);
            if (!(dG < child.m_dG)) continue;
            child.m_pParent = &node;
            SetCost(child, dG);
            if (!child.m_bClosed) m_open.Lower(Key{child.m_dF, m_nSequence++, nChild});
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

// CPathFinder: A* routes over the cells of a CPathMapInformation, route queries and the cost flood.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "DataStructures/IndexBitSet.h"
#include "DataStructures/IndexedHeap.h"
#include "DataStructures/PathNode.h"

class CPathMapInformation;
class CPt2iList;
class CUIntMap;

class CPathFinder {
public:
    explicit CPathFinder(int nIterationLimit);
    virtual ~CPathFinder();
    CPathFinder(const CPathFinder&) = delete;
    CPathFinder& operator=(const CPathFinder&) = delete;

    // Offsets of the eight neighbours, clockwise from north (0, -1); (0, 0) for any other value.
    static CPt2i GetNeighbourOffset(int nDirection);
    // h = 3 x min(dx, dy) + 2 x (max(dx, dy) - min(dx, dy)).
    static double GetHeuristic(const CPt2i& a, const CPt2i& b)
    {
        const int nDx = a.x > b.x ? a.x - b.x : b.x - a.x;
        const int nDy = a.y > b.y ? a.y - b.y : b.y - a.y;
        const int nMin = nDx < nDy ? nDx : nDy;
        const int nMax = nDx < nDy ? nDy : nDx;
        return 3.0 * nMin + 2.0 * (nMax - nMin);
    }

    // Frees the nodes of the last search.
    void Reset();
    // A* from cell to cell. On success returns the target's node, whose parent links lead back to
    // the start; the nodes live until Reset or the next search. Null when there is no route within
    // nMaxIterations. The iterations made are added to the total and stored through pnIterations.
    const CPathNode* FindPath(const CPt2i& start, const CPt2i& target, int nMaxIterations, int* pnIterations,
                              const CPathMapInformation& map);
    // Route between two world positions: appends the centres of the route's cells (without the
    // start's) and then the exact end position; with bTurnsOnly only the cells where the direction
    // changes. False (list unchanged) when an end is not passable or there is no route.
    bool FindRoute(const CPt2i& startPosition, const CPt2i& endPosition, CPt2iList& out, int nMaxIterations,
                   bool bTurnsOnly, const CPathMapInformation& map);
    // Cost flood from a world position: for every cell reached within dMaxCost, its index maps to
    // (predecessor index << 14) | integer cost, or with dMaxCost = DBL_MAX to the cost rounded up.
    void ComputeCosts(const CPt2i& startPosition, double dMaxCost, CUIntMap& out, const CPathMapInformation& map);

    int GetLongestQuery() const { return m_nLongestQuery; }
    int GetQueryCount() const { return m_nQueryCount; }
    int GetTotalQueryTime() const { return m_nTotalQueryTime; }
    int GetTotalIterations() const { return m_nTotalIterations; }
    int GetIterationLimit() const { return m_nIterationLimit; }

private:
    // Total first; among equal totals the node that entered (or was improved) last comes first.
    // Totals are never negative, so their bit patterns order as the numbers do and compare as ints.
    struct Key {
        uint64_t nTotalBits;
        uint32_t nSequence;
        int32_t nItem;  // the node
        Key(double dF, uint32_t nSeq, int nNode)
            : nTotalBits(std::bit_cast<uint64_t>(dF)), nSequence(nSeq), nItem(nNode) {}
        bool operator<(const Key& o) const
        {
            return nTotalBits < o.nTotalBits || (nTotalBits == o.nTotalBits && nSequence > o.nSequence);
        }
    };
    // The node of a cell, valid while its stamp is the current search's, with a copy of the node's
    // cost so far: most neighbours looked at are not improved, and this spares reading their node.
    struct CCellSlot {
        uint32_t nStamp;
        int32_t nNode;
        double dG;
    };

    void PrepareSearch(const CPathMapInformation& map);
    int NewNode(const CPt2i& cell, int nOffset, CPathNode* pParent, double dG, const CPt2i& target);
    unsigned GetSuccessors(const CPathNode& node) const;
    void Expand(int nNode, const CPt2i& target);
    void Link(int nNode, int nDirection, const CPt2i& target);
    void Propagate(int nNode);
    double StepCost(const CPathNode& from, int nToOffset, bool bDiagonal) const;
    void SetCost(CPathNode& node, double dG)
    {
        node.m_dG = dG;
        node.m_dF = dG + node.m_dH;
        m_cellSlots[node.m_nOffset].dG = dG;
    }
    void AppendRoute(const CPathNode& targetNode, const CPt2i& endPosition, bool bTurnsOnly, CPt2iList& out) const;
    void PrepareFlood(const CPathMapInformation& map);
    void FloodFrom(int nStart, double dMaxCost);
    void WriteFloodResults(const CPt2i& startCell, double dMaxCost, CUIntMap& out);

    int m_nLongestQuery = 0;
    int m_nQueryCount = 0;
    int m_nTotalQueryTime = 0;
    int m_nTotalIterations = 0;
    int m_nIterationLimit = 0;
    // The map of the search under way, null between searches.
    const CPathMapInformation* m_pMap = nullptr;

    // Search state, kept between searches so that a search allocates nothing once warmed up.
    std::vector<CPathNode> m_nodes;
    std::vector<CCellSlot> m_cellSlots;  // by grid offset
    uint32_t m_nStamp = 0;
    CIndexedHeap<Key> m_open;
    uint32_t m_nSequence = 0;
    std::vector<int32_t> m_updateStack;
    int m_anNeighbourOffsets[8] = {};  // grid offsets of the neighbours on the current map
    // The current map's cost grid and step rule, taken once per search.
    const uint8_t* m_pGrid = nullptr;
    uint8_t m_nUniformSteps = 0;

    // Cost flood state over the map with a border of blocked cells: cell (x, y) is at
    // (x + 1) + (columns + 2) * (y + 1), which keeps the order of the cell indices x + columns * y.
    int m_nFloodWidth = 0;
    std::vector<uint8_t> m_floodBytes;  // cost bytes; the border and cells outside the bounds blocked
    struct CFloodCell {
        double dCost;
        int32_t nPredecessor;
        uint8_t nState;
    };
    std::vector<CFloodCell> m_floodCells;
    std::vector<int32_t> m_floodReached;
    CIndexBitSet m_floodOpen;
};

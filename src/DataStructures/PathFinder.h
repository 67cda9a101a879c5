// CPathFinder: A* routes over the cells of a CPathMapInformation, route queries and the cost flood.
#pragma once

#include <cstdint>
#include <vector>

#include "IndexBitSet.h"
#include "IndexedHeap.h"
#include "PathNode.h"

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
    static double GetHeuristic(const CPt2i& a, const CPt2i& b);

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
    struct Key {
        double dF;
        uint32_t nSequence;
        bool operator<(const Key& o) const { return dF < o.dF || (dF == o.dF && nSequence > o.nSequence); }
    };
    struct CFloodCell {
        double dCost;
        int32_t nPredecessor;
        uint8_t nState;
    };

    void PrepareSearch(const CPathMapInformation& map);
    int NewNode(const CPt2i& cell, int nOffset, CPathNode* pParent, double dG, const CPt2i& target);
    void Expand(int nNode, const CPt2i& target);
    void Link(int nNode, int nDirection, const CPt2i& target);
    void Propagate(int nNode);
    double StepCost(const CPathNode& from, int nToOffset, bool bDiagonal) const;
    int FindNode(int nOffset) const
    {
        return m_cellStamps[nOffset] == m_nStamp ? m_cellNodes[nOffset] : -1;
    }
    void AppendRoute(const CPathNode& targetNode, const CPt2i& endPosition, bool bTurnsOnly, CPt2iList& out) const;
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
    std::vector<int32_t> m_cellNodes;    // node of a cell (by grid offset), valid when its stamp is current
    std::vector<uint32_t> m_cellStamps;
    uint32_t m_nStamp = 0;
    CIndexedHeap<Key> m_open;
    uint32_t m_nSequence = 0;
    std::vector<int32_t> m_updateStack;
    int m_anNeighbourOffsets[8] = {};  // grid offsets of the neighbours on the current map

    // Cost flood state, by cell index x + columns * y.
    std::vector<CFloodCell> m_floodCells;
    std::vector<int32_t> m_floodReached;
    CIndexBitSet m_floodOpen;
};

// CGraphSearch: a flat copy of a CGraph's vertices and edges, and the two shortest-path searches.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "DataStructures/GraphEdgeList.h"
#include "DataStructures/IndexedHeap.h"
#include "Math/Pt2i.h"

// The graph keeps its vertices in ordered maps by id; the searches run over dense indices (the ids'
// ascending order) with flat arrays and an indexed heap, and the buffers are kept between searches.
class CGraphSearch {
public:
    void Build(const std::map<int, std::unique_ptr<CGraphEdgeList>>& edgeLists,
               const std::map<int, CPt2i>& positions);

    // Dijkstra: on success the ids of the path, from first and to last. Equal distances leave the
    // open set in the order they entered it.
    bool FindDijkstra(int nFromId, int nToId, std::vector<int>& pathIds);
    // Search guided by 3 x the rounded straight distance to the target. Equal totals leave the open
    // set in the order the vertices first entered it.
    bool FindEstimateGuided(int nFromId, int nToId, std::vector<int>& pathIds);

private:
    // Distance or total first, then the order of entry.
    struct Key {
        double dValue;
        uint32_t nSequence;
        int32_t nItem;  // the vertex
        bool operator<(const Key& o) const
        {
            return dValue < o.dValue || (dValue == o.dValue && nSequence < o.nSequence);
        }
    };
    enum : uint8_t { UNSEEN = 0, OPEN = 1, CLOSED = 2 };

    int FindIndex(int nId) const;
    void StartSearch(int nFrom);
    void BuildPath(int nFrom, int nTo, std::vector<int>& pathIds) const;

    // The snapshot.
    std::vector<int> m_ids;  // ascending
    std::vector<CPt2i> m_positions;
    std::vector<int> m_edgeStart;  // edges of vertex v: m_edgeStart[v] .. m_edgeStart[v + 1] - 1
    std::vector<int> m_edgeTo;
    std::vector<double> m_edgeCost;

    // Search state, reused.
    std::vector<double> m_cost;  // distance (Dijkstra) or cost so far
    std::vector<int> m_predecessor;
    std::vector<uint8_t> m_state;
    CIndexedHeap<Key> m_heap;
};

// CGraphSearch: Dijkstra and the estimate-guided search over a flat copy of a graph.
#include "DataStructures/GraphSearch.h"

#include <algorithm>
#include <cfloat>

#include "Math/MathUtil.h"

// Copies a graph into flat arrays and finds paths over them by vertex index instead of id. Build
// must run first and again after the graph changes, because the searches see only this copy. Both
// searches share the cost, predecessor, state and heap buffers, so one object can run one search
// at a time. Each turns ids into indices, expands vertices in heap order and, on reaching the
// target, has BuildPath turn the predecessors back into ids.
void CGraphSearch::Build(const std::map<int, std::unique_ptr<CGraphEdgeList>>& edgeLists,
                         const std::map<int, CPt2i>& positions)
{
    m_ids.clear();
    m_positions.clear();
    for (const auto& [nId, pos] : positions) {
        m_ids.push_back(nId);
        m_positions.push_back(pos);
    }
    // Each vertex adds the end of its edges, which is also the start of the next vertex's.
    // Vertices with 2, 0 and 1 edges give 0, 2, 2, 3.
    m_edgeStart.assign(1, 0);
    m_edgeTo.clear();
    m_edgeCost.clear();
    for (int nId : m_ids) {
        const auto it = edgeLists.find(nId);
        if (it != edgeLists.end()) {
            for (const auto& pEdge : *it->second) {
                const int nTo = FindIndex(pEdge->m_nTo);
                // An edge to an id without a position has no index and is left out.
                if (nTo < 0) continue;
                m_edgeTo.push_back(nTo);
                m_edgeCost.push_back(pEdge->GetCost());
            }
        }
        m_edgeStart.push_back(static_cast<int>(m_edgeTo.size()));
    }
    const size_t nCount = m_ids.size();
    m_cost.resize(nCount);
    m_predecessor.resize(nCount);
    m_state.resize(nCount);
    m_heap.Clear();
    m_heap.Reserve(static_cast<int>(nCount));
}

// The binary search relies on m_ids being ascending, which Build gets from the key order of the
// positions map.
int CGraphSearch::FindIndex(int nId) const
{
    const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), nId);
    if (it == m_ids.end() || *it != nId) return -1;
    return static_cast<int>(it - m_ids.begin());
}

void CGraphSearch::StartSearch(int nFrom)
{
    std::fill(m_predecessor.begin(), m_predecessor.end(), -1);
    std::fill(m_state.begin(), m_state.end(), UNSEEN);
    m_heap.Clear();
    m_state[nFrom] = OPEN;
    m_cost[nFrom] = 0.0;
}

// Walks the predecessors back from the target, then reverses the ids. When both ends are the same
// vertex the path is that single id.
void CGraphSearch::BuildPath(int nFrom, int nTo, std::vector<int>& pathIds) const
{
    pathIds.clear();
    for (int v = nTo; v != nFrom; v = m_predecessor[v]) pathIds.push_back(m_ids[v]);
    pathIds.push_back(m_ids[nFrom]);
    std::reverse(pathIds.begin(), pathIds.end());
}

bool CGraphSearch::FindDijkstra(int nFromId, int nToId, std::vector<int>& pathIds)
{
    const int nFrom = FindIndex(nFromId);
    const int nTo = FindIndex(nToId);
    if (nFrom < 0 || nTo < 0) return false;
    // The fill must come before StartSearch, which sets the start's cost to 0. DBL_MAX stands for
    // a vertex not yet reached.
    std::fill(m_cost.begin(), m_cost.end(), DBL_MAX);
    StartSearch(nFrom);
    uint32_t nSequence = 0;
    m_heap.Push(Key{0.0, nSequence++, nFrom});
    while (!m_heap.IsEmpty()) {
        const int u = m_heap.Pop();
        m_state[u] = CLOSED;
        if (u == nTo) {
            BuildPath(nFrom, nTo, pathIds);
            return true;
        }
        for (int e = m_edgeStart[u]; e < m_edgeStart[u + 1]; ++e) {
            const int v = m_edgeTo[e];
            // Closed vertices are not reopened, so the result is a shortest path only if no edge
            // cost is negative.
            if (m_state[v] == CLOSED) continue;
            const double dNew = m_edgeCost[e] + m_cost[u];
            // On an equal distance the predecessor found first is kept.
            if (m_cost[v] <= dNew) continue;
            m_predecessor[v] = u;
            m_cost[v] = dNew;
            // An improved vertex goes behind the open vertices of equal distance.
            if (m_state[v] == OPEN) {
                m_heap.Lower(Key{dNew, nSequence++, v});
            } else {
                m_state[v] = OPEN;
                m_heap.Push(Key{dNew, nSequence++, v});
            }
        }
    }
    return false;
}

bool CGraphSearch::FindEstimateGuided(int nFromId, int nToId, std::vector<int>& pathIds)
{
    const int nFrom = FindIndex(nFromId);
    const int nTo = FindIndex(nToId);
    if (nFrom < 0 || nTo < 0) return false;
    std::fill(m_cost.begin(), m_cost.end(), 0.0);
    StartSearch(nFrom);
    const CPt2i target = m_positions[nTo];
    const double dCount = static_cast<double>(m_ids.size());
    // A double holds the cube where an int would overflow: 2000 vertices already give 8000000000.
    const double dMaxIterations = dCount * dCount * dCount;
    uint32_t nSequence = 0;
    m_heap.Push(Key{0.0, nSequence++, nFrom});
    double dIterations = 0.0;
    while (!m_heap.IsEmpty() && dIterations <= dMaxIterations) {
        dIterations += 1.0;
        const int u = m_heap.Pop();
        m_state[u] = CLOSED;
        if (u == nTo) {
            BuildPath(nFrom, nTo, pathIds);
            return true;
        }
        for (int e = m_edgeStart[u]; e < m_edgeStart[u + 1]; ++e) {
            const int v = m_edgeTo[e];
            if (m_state[v] == CLOSED) continue;
            const double dG = m_edgeCost[e] + m_cost[u];
            // Costs start at 0 in this search, so the state is tested first. Comparing the cost
            // alone would skip unseen vertices, since 0 <= dG holds for any non-negative dG.
            if (m_state[v] == OPEN && m_cost[v] <= dG) continue;
            m_predecessor[v] = u;
            m_cost[v] = dG;
            const CPt2i& pos = m_positions[v];
            // A vertex 10 units from the target adds 30 to its total. Where edges cost less than 3
            // per unit the estimate can exceed the real remaining cost, and the path found need
            // not be the cheapest.
            const double dH = 3.0 * MATH_Round(MATH_GetDistance(pos.x, pos.y, target.x, target.y));
            const double dF = dG + dH;
            // A vertex already open keeps its place among equal totals: the place it first took.
            if (m_state[v] == OPEN) {
                // The estimate for v is the same each time, so a smaller dG cannot raise the
                // total, as Lower requires.
                m_heap.Lower(Key{dF, m_heap.GetEntry(v).nSequence, v});
            } else {
                m_state[v] = OPEN;
                m_heap.Push(Key{dF, nSequence++, v});
            }
        }
    }
    return false;
}

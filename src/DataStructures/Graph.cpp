// CGraph: vertices, edges, queries, the table join and the graph record.
#include "DataStructures/Graph.h"

#include <cfloat>
#include <climits>
#include <cstdint>

#include "Math/IntList.h"
#include "Math/MathUtil.h"
#include "Math/Pt2iList.h"
#include "System/File.h"
#include "System/Log.h"
#include "System/Profiler.h"

namespace {
// Keeps vertices with positions and outgoing edge lists in two maps that share the same ids, and
// finds paths between them. The searches run on a flat copy in m_search, which GetSearch rebuilds
// when m_bSearchValid is false, so code that changes vertices or edges has to clear that flag.
// GetPath can also join two vertices through the precomputed table, whose row and column are the
// vertex id minus 1. FindVertexPath and GetPath share m_pathIds and m_search, so one graph serves
// one search at a time. Read accepts three record versions and checks all references before it
// reports success.
constexpr int32_t GRAPH_VERSION = 3;
constexpr int32_t GRAPH_VERSION_NO_TABLE = 2;
constexpr int32_t GRAPH_VERSION_NO_IDS = 1;
// Id, x, y and an empty edge list (version and count); version 1 has no id.
constexpr unsigned VERTEX_RECORD_BYTES = 4 + 4 + 4 + 4 + 4;
constexpr unsigned VERTEX_RECORD_BYTES_NO_ID = 4 + 4 + 4 + 4;

int64_t SquaredDistance(const CPt2i& a, const CPt2i& b)
{
    const int64_t dx = static_cast<int64_t>(a.x) - b.x;
    const int64_t dy = static_cast<int64_t>(a.y) - b.y;
    return dx * dx + dy * dy;
}

// Stops the profiler timer of GetPath on every way out.
class CGetPathTimer {
public:
    CGetPathTimer() { PROFILER_StartTimer("CGraph::GetPath", 0); }
    ~CGetPathTimer() { PROFILER_StopTimer("CGraph::GetPath"); }
    // A copy would stop the same timer a second time when destroyed.
    CGetPathTimer(const CGetPathTimer&) = delete;
    CGetPathTimer& operator=(const CGetPathTimer&) = delete;
};
}  // namespace

void CGraph::Clear()
{
    m_edgeLists.clear();
    m_positions.clear();
    m_preComputedPath.Clear();
    // m_search still holds the old graph; the cleared flag keeps it from being used before a
    // rebuild.
    m_bSearchValid = false;
}

bool CGraph::AddVertex(int nId, const CPt2i& position)
{
    if (IsVertex(nId)) return false;
    m_positions[nId] = position;
    // Every vertex gets a list, even without edges, because SetEdge and Write fetch it with at(),
    // which throws for a missing id.
    m_edgeLists[nId] = std::make_unique<CGraphEdgeList>();
    m_bSearchValid = false;
    return true;
}

int CGraph::AddVertex(const CPt2i& position)
{
    int nId = 1;
    if (!m_positions.empty()) {
        const int nLargest = m_positions.rbegin()->first;
        // Checked before the addition, as INT_MAX + 1 would overflow.
        if (nLargest == INT_MAX) return -1;
        nId = nLargest + 1;
    }
    AddVertex(nId, position);
    return nId;
}

void CGraph::RemoveVertex(int nId)
{
    // The vertex's own list is passed over because it is erased whole below.
    for (auto& [nOther, pList] : m_edgeLists)
        if (nOther != nId) pList->RemoveEdgesTouching(nId);
    m_edgeLists.erase(nId);
    m_positions.erase(nId);
    m_bSearchValid = false;
}

// The caller must have checked that nFrom is a vertex and must clear m_bSearchValid afterwards, as
// AddEdge does.
void CGraph::SetEdge(int nFrom, int nTo, double dFirst, double dSecond)
{
    CGraphEdgeList& list = *m_edgeLists.at(nFrom);
    // Taking out an existing edge keeps one edge per ordered pair; its object is reused with the
    // new values and goes to the end of the list.
    CGraphEdgeList::EdgePtr pEdge = list.RemoveEdge(nFrom, nTo);
    if (!pEdge) pEdge = std::make_unique<CGraphEdge>();
    *pEdge = CGraphEdge(nFrom, nTo, dFirst, dSecond);
    list.Append(std::move(pEdge));
}

void CGraph::AddEdge(int nFrom, int nTo, double dFirst, double dSecond, bool bBothWays)
{
    if (!IsVertex(nFrom) || !IsVertex(nTo)) return;
    SetEdge(nFrom, nTo, dFirst, dSecond);
    if (bBothWays) SetEdge(nTo, nFrom, dFirst, dSecond);
    m_bSearchValid = false;
}

// The list stays owned by the graph, and the pointer dies with the vertex, as in RemoveVertex,
// Clear or Read.
const CGraphEdgeList* CGraph::GetEdgeList(int nId) const
{
    const auto it = m_edgeLists.find(nId);
    return it == m_edgeLists.end() ? nullptr : it->second.get();
}

CPt2i CGraph::GetVertexPosition(int nId) const
{
    const auto it = m_positions.find(nId);
    return it == m_positions.end() ? PT2I_NONE : it->second;
}

int CGraph::FindVertexAt(const CPt2i& position) const
{
    for (const auto& [nId, pos] : m_positions)
        if (pos == position) return nId;
    return -1;
}

// Keeps a short list sorted by distance while it walks all vertices in ascending id order,
// dropping the farthest entry when the list grows past the limit.
int CGraph::GetNearestVertices(int nMaxCount, const CPt2i& position, CIntList& out) const
{
    struct Entry {
        int nId;
        int64_t nDistance;
    };
    std::vector<Entry> entries;
    for (int nId : out) entries.push_back({nId, SquaredDistance(GetVertexPosition(nId), position)});
    const size_t nMax = nMaxCount > 0 ? static_cast<size_t>(nMaxCount) : 0;
    for (const auto& [nId, pos] : m_positions) {
        const int64_t nDistance = SquaredDistance(pos, position);
        // The walk stops at the first entry that is not nearer, so a vertex goes in front of its
        // equals. With a limit of 2 and ids 1, 2, 3 at squared distances 9, 4, 4 the list becomes
        // 1, then 2 1, then 3 2 1, cut to 3 2.
        auto it = entries.begin();
        while (it != entries.end() && it->nDistance < nDistance) ++it;
        if (it != entries.end()) {
            entries.insert(it, {nId, nDistance});
            if (entries.size() > nMax) entries.pop_back();
        } else if (entries.size() < nMax) {
            entries.push_back({nId, nDistance});
        }
    }
    out.clear();
    for (const Entry& entry : entries) out.push_back(entry.nId);
    return static_cast<int>(out.size());
}

// Adds the costs of the edges between successive ids. A step without an edge adds nothing, except
// in a path of just two ids, which then costs the rounded distance between their positions.
double CGraph::GetPathCost(const CIntList& path) const
{
    if (path.empty()) return 0.0;
    const std::vector<int> ids(path.begin(), path.end());
    const int nLast = ids.back();
    double dTotal = 0.0;
    for (int nId : ids) {
        if (nId == nLast) continue;
        // The successor is looked up by id rather than by place, so the sum relies on ids that do
        // not repeat in the path.
        const int nNext = path.GetNext(nId);
        const CGraphEdgeList* pList = GetEdgeList(nId);
        const CGraphEdge* pEdge = pList ? pList->FindEdgeTo(nNext) : nullptr;
        if (pEdge) {
            dTotal += pEdge->GetCost();
        } else if (ids.size() == 2) {
            const CPt2i a = GetVertexPosition(nId);
            const CPt2i b = GetVertexPosition(nNext);
            dTotal = MATH_Round(MATH_GetDistance(a.x, a.y, b.x, b.y));
        }
    }
    return dTotal;
}

// Several edits in a row cost a single rebuild, made at the next search.
CGraphSearch& CGraph::GetSearch()
{
    if (!m_bSearchValid) {
        m_search.Build(m_edgeLists, m_positions);
        m_bSearchValid = true;
    }
    return m_search;
}

bool CGraph::FindPathIds(int nFrom, int nTo, int nMode, std::vector<int>& pathIds)
{
    if (!IsVertex(nFrom) || !IsVertex(nTo)) return false;
    if (nMode == MODE_DIJKSTRA) return GetSearch().FindDijkstra(nFrom, nTo, pathIds);
    if (nMode == MODE_ESTIMATE) return GetSearch().FindEstimateGuided(nFrom, nTo, pathIds);
    // MODE_TABLE ends here too, so FindVertexPath finds nothing in that mode; GetPath handles it
    // before calling.
    return false;
}

bool CGraph::FindVertexPath(int nFrom, int nTo, CIntList& path, int nMode)
{
    if (!FindPathIds(nFrom, nTo, nMode, m_pathIds)) return false;
    // Putting the ids in front from last to first keeps their order: 1, 5, 3 goes in as 3, 5, 1
    // and reads 1, 5, 3.
    for (auto it = m_pathIds.rbegin(); it != m_pathIds.rend(); ++it) path.push_front(*it);
    return true;
}

// The path from -> i, the table's path i .. j, then j -> to, over the cheapest pair (i, j) of
// from's edges and to's neighbours. A pair counts only when the table knows a path for it and j
// has an edge to `to`, whose cost is the one added.
bool CGraph::JoinThroughTable(int nFrom, int nTo, std::vector<int>& pathIds) const
{
    const CGraphEdgeList* pFromEdges = GetEdgeList(nFrom);
    const CGraphEdgeList* pToEdges = GetEdgeList(nTo);
    if (!pFromEdges || !pToEdges || pFromEdges->empty() || pToEdges->empty()) return false;
    double dBest = DBL_MAX;
    int nBestRow = -1;
    int nBestColumn = -1;
    for (const auto& pFirst : *pFromEdges) {
        const int i = pFirst->m_nTo;
        // A direct edge wins at once, whatever it costs and whatever pairs were compared before
        // it.
        if (i == nTo) {
            pathIds = {nFrom, nTo};
            return true;
        }
        // These are the edges leaving nTo, so they only suggest neighbours; the edge back from j
        // to nTo is looked up below.
        for (const auto& pNeighbour : *pToEdges) {
            const int j = pNeighbour->m_nTo;
            // Skipping nFrom keeps the route from returning to its start. IsInside has to come
            // before the table look-ups, since ids may lie beyond the table's size.
            if (j == nFrom || !m_preComputedPath.IsInside(i - 1, j - 1)) continue;
            if (m_preComputedPath.GetPath(i - 1, j - 1).empty()) continue;
            const CGraphEdgeList* pLastEdges = GetEdgeList(j);
            const CGraphEdge* pLast = pLastEdges ? pLastEdges->FindEdgeTo(nTo) : nullptr;
            if (!pLast) continue;
            // With a first edge of 3, a table path of 10 and a last edge of 4 the pair costs 17.
            // The strict comparison below keeps the earlier of equal pairs.
            const double dCost = pLast->GetCost() + m_preComputedPath.GetCost(i - 1, j - 1) + pFirst->GetCost();
            if (dCost < dBest) {
                dBest = dCost;
                nBestRow = i - 1;
                nBestColumn = j - 1;
            }
        }
    }
    // Still -1 when no pair qualified, which makes GetPath fall back to the search.
    if (nBestRow < 0) return false;
    const CIntList& middle = m_preComputedPath.GetPath(nBestRow, nBestColumn);
    pathIds.assign(1, nFrom);
    pathIds.insert(pathIds.end(), middle.begin(), middle.end());
    pathIds.push_back(nTo);
    return true;
}

bool CGraph::GetPath(int nFrom, int nTo, CPt2iList& out, int nMode)
{
    // Declared ahead of the first return so that its destructor stops the timer on each of them.
    CGetPathTimer timer;
    if (!IsVertex(nFrom) || !IsVertex(nTo)) return false;
    bool bFound = false;
    if (nMode == MODE_TABLE) {
        // The search runs only if the join fails, and then fills the same id buffer.
        bFound = JoinThroughTable(nFrom, nTo, m_pathIds) || FindPathIds(nFrom, nTo, MODE_ESTIMATE, m_pathIds);
    } else {
        bFound = FindPathIds(nFrom, nTo, nMode, m_pathIds);
    }
    if (!bFound) return false;
    for (int nId : m_pathIds) out.push_back(GetVertexPosition(nId));
    return true;
}

bool CGraph::Write(CFile& file) const
{
    file.WriteValue(GRAPH_VERSION);
    file.WriteValue(static_cast<int32_t>(m_positions.size()));
    // The map's ascending order fixes the order of the records; Read does not depend on it.
    for (const auto& [nId, pos] : m_positions) {
        file.WriteValue(static_cast<int32_t>(nId));
        file.WriteValue(pos.x);
        file.WriteValue(pos.y);
        m_edgeLists.at(nId)->Write(file);
    }
    m_preComputedPath.Write(file);
    return true;
}

bool CGraph::Read(CFile& file)
{
    Clear();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Graph: record cut short before its version\n");
        return false;
    }
    if (nVersion < GRAPH_VERSION_NO_IDS || nVersion > GRAPH_VERSION) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Graph: unknown version %d\n", nVersion);
        file.SetFailed();
        return false;
    }
    bool bOk = ReadVertices(file, nVersion);
    // Older versions carry no table, so theirs stays as Clear left it.
    if (bOk && nVersion == GRAPH_VERSION) bOk = m_preComputedPath.Read(file) && file.Ok();
    // Has to wait until all vertices are in, because an edge may lead to a vertex stored later in
    // the record.
    bOk = bOk && CheckReferences();
    if (!bOk) {
        // A repeated id or a bad reference is no read error to the file itself, so the failure is
        // marked here, and Clear drops the vertices already taken in.
        file.SetFailed();
        Clear();
    }
    return bOk;
}

bool CGraph::ReadVertices(CFile& file, int nVersion)
{
    const bool bIds = nVersion >= GRAPH_VERSION_NO_TABLE;
    int nCount = 0;
    if (!file.ReadCount(nCount, bIds ? VERTEX_RECORD_BYTES : VERTEX_RECORD_BYTES_NO_ID)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Graph: bad vertex count\n");
        return false;
    }
    for (int i = 0; i < nCount; ++i) {
        // Version 1 stores no ids, so its vertices are numbered by their place in the record, from
        // 0.
        int32_t nId = i;
        CPt2i pos;
        if (bIds) file.ReadValue(nId);
        file.ReadValue(pos.x);
        file.ReadValue(pos.y);
        auto pList = std::make_unique<CGraphEdgeList>();
        if (!file.Ok() || !pList->Read(file)) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Graph: vertex %d of %d unreadable\n", i, nCount);
            return false;
        }
        // Without this check a repeated id would silently replace the earlier vertex and its
        // edges.
        if (IsVertex(nId)) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Graph: vertex id %d appears twice\n", nId);
            return false;
        }
        m_positions[nId] = pos;
        m_edgeLists[nId] = std::move(pList);
    }
    return true;
}

// Every edge must leave its own vertex and reach a vertex; every table path must name vertices.
bool CGraph::CheckReferences() const
{
    for (const auto& [nId, pList] : m_edgeLists) {
        for (const auto& pEdge : *pList) {
            // The searches and Write take an edge to belong to the list it stands in, so its
            // stored start must agree with the vertex id.
            if (pEdge->m_nFrom != nId || !IsVertex(pEdge->m_nTo)) {
                LOG_Write(LOG_LEVEL_BAD_INPUT, "Graph: edge %d -> %d stored with vertex %d names no vertex\n",
                          pEdge->m_nFrom, pEdge->m_nTo, nId);
                return false;
            }
        }
    }
    const int nSize = m_preComputedPath.GetSize();
    for (int i = 0; i < nSize; ++i) {
        for (int j = 0; j < nSize; ++j) {
            // An empty path means that the table knows no route for the pair, and it passes.
            for (int nId : m_preComputedPath.GetPath(i, j)) {
                if (!IsVertex(nId)) {
                    LOG_Write(LOG_LEVEL_BAD_INPUT, "Graph: table path (%d, %d) names vertex %d, which is not in the graph\n",
                              i, j, nId);
                    return false;
                }
            }
        }
    }
    return true;
}

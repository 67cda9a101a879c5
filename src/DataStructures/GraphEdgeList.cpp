// CGraphEdgeList: the edge list of one vertex and its record.
#include "DataStructures/GraphEdgeList.h"

#include "System/File.h"
#include "System/Log.h"

namespace {
// Searches, trims and stores the edges of one list, which owns them through unique_ptr. Lookups
// scan from the front, so among edges with the same ends the one appended first is found. The
// record nests whole edge records, each with its own version, after the list's version and count.
constexpr int32_t EDGE_LIST_VERSION = 1;
// Version, from, to and two doubles.
constexpr unsigned EDGE_RECORD_BYTES = 4 + 4 + 4 + 8 + 8;
}

CGraphEdgeList::EdgePtr CGraphEdgeList::RemoveEdge(int nFrom, int nTo)
{
    for (auto it = m_edges.begin(); it != m_edges.end(); ++it) {
        if ((*it)->m_nFrom == nFrom && (*it)->m_nTo == nTo) {
            // The edge is moved out before erase, which would otherwise delete it. The erase
            // invalidates the iterator, so the loop must end here.
            EdgePtr pEdge = std::move(*it);
            m_edges.erase(it);
            return pEdge;
        }
    }
    return nullptr;
}

void CGraphEdgeList::RemoveEdgesTouching(int nId)
{
    std::erase_if(m_edges, [nId](const EdgePtr& pEdge) { return pEdge->m_nFrom == nId || pEdge->m_nTo == nId; });
}

const CGraphEdge* CGraphEdgeList::FindEdgeTo(int nTo) const
{
    // With parallel edges to nTo the earliest appended is returned, even when a later one costs
    // less.
    for (const EdgePtr& pEdge : m_edges)
        if (pEdge->m_nTo == nTo) return pEdge.get();
    return nullptr;
}

bool CGraphEdgeList::Write(CFile& file) const
{
    file.WriteValue(EDGE_LIST_VERSION);
    file.WriteValue(static_cast<int32_t>(m_edges.size()));
    for (const EdgePtr& pEdge : m_edges) pEdge->Write(file);
    return true;
}

bool CGraphEdgeList::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Graph edge list: record cut short before its version\n");
        return false;
    }
    if (nVersion != EDGE_LIST_VERSION) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Graph edge list: unknown version %d\n", nVersion);
        file.SetFailed();
        return false;
    }
    int nCount = 0;
    if (!file.ReadCount(nCount, EDGE_RECORD_BYTES)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Graph edge list: bad edge count\n");
        return false;
    }
    // Edges gather in a local vector, so a failed read frees them and leaves m_edges alone.
    std::vector<EdgePtr> edges;
    edges.reserve(nCount);
    for (int i = 0; i < nCount; ++i) {
        auto pEdge = std::make_unique<CGraphEdge>();
        if (!pEdge->Read(file)) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Graph edge list: edge %d of %d unreadable\n", i, nCount);
            return false;
        }
        edges.push_back(std::move(pEdge));
    }
    m_edges = std::move(edges);
    return true;
}

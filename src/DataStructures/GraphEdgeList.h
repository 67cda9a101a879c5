// CGraphEdgeList: the owned edges leaving one vertex of a CGraph, in insertion order.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "DataStructures/GraphEdge.h"

class CFile;

class CGraphEdgeList {
public:
    using EdgePtr = std::unique_ptr<CGraphEdge>;

    CGraphEdgeList() = default;
    CGraphEdgeList(const CGraphEdgeList&) = delete;
    CGraphEdgeList& operator=(const CGraphEdgeList&) = delete;

    size_t size() const { return m_edges.size(); }
    bool empty() const { return m_edges.empty(); }
    auto begin() const { return m_edges.begin(); }
    auto end() const { return m_edges.end(); }

    // Deletes every edge.
    void Clear() { m_edges.clear(); }
    void Append(EdgePtr pEdge) { m_edges.push_back(std::move(pEdge)); }
    // Takes the first edge with this from and to out of the list; null when there is none.
    EdgePtr RemoveEdge(int nFrom, int nTo);
    // Deletes every edge whose from or to is the id.
    void RemoveEdgesTouching(int nId);
    // The first edge leading to nTo, or null.
    const CGraphEdge* FindEdgeTo(int nTo) const;

    // Version-1 record: version, count, the edges in list order.
    bool Write(CFile& file) const;
    // Replaces the list with the stored edges. False (logged) on another version, a bad count or a
    // broken edge; the list is then unchanged.
    bool Read(CFile& file);

private:
    std::vector<EdgePtr> m_edges;
};

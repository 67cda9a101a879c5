// CGraph: a directed, weighted graph of vertices placed on the map, with its shortest-path searches.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "DataStructures/GraphEdgeList.h"
#include "DataStructures/GraphPreComputedPath.h"
#include "DataStructures/GraphSearch.h"
#include "Math/Pt2i.h"

class CFile;
class CIntList;
class CPt2iList;

class CGraph {
public:
    // Search modes of FindVertexPath and GetPath.
    static constexpr int MODE_DIJKSTRA = 1;
    static constexpr int MODE_ESTIMATE = 2;
    // GetPath only: joins the two end vertices through the precomputed table.
    static constexpr int MODE_TABLE = 3;

    CGraph() = default;
    ~CGraph() = default;
    CGraph(const CGraph&) = delete;
    CGraph& operator=(const CGraph&) = delete;

    void Clear();

    // False (graph unchanged) when the id is already a vertex.
    bool AddVertex(int nId, const CPt2i& position);
    // The largest id + 1, or 1 in an empty graph; -1 when no id is left.
    int AddVertex(const CPt2i& position);
    // Removes the vertex, its edges and every edge of other vertices that leads to it.
    void RemoveVertex(int nId);
    // Sets the edge from -> to (one per ordered pair; it moves to the end of from's list), and with
    // bBothWays to -> from with the same values. Both ends must be vertices, else nothing happens.
    void AddEdge(int nFrom, int nTo, double dFirst, double dSecond, bool bBothWays);

    int GetVertexCount() const { return static_cast<int>(m_positions.size()); }
    bool IsVertex(int nId) const { return m_positions.count(nId) != 0; }
    const std::map<int, CPt2i>& GetPositions() const { return m_positions; }
    // The edges leaving a vertex, or null for an id that is not a vertex.
    const CGraphEdgeList* GetEdgeList(int nId) const;
    // (-1000, -1000) for an id that is not a vertex.
    CPt2i GetVertexPosition(int nId) const;
    // The first vertex in ascending id order at exactly this position, or -1.
    int FindVertexAt(const CPt2i& position) const;
    // Puts the ids of the nMaxCount vertices nearest to the position into the list, nearest first (of
    // equal distances the larger id first); returns the list's size.
    int GetNearestVertices(int nMaxCount, const CPt2i& position, CIntList& out) const;
    double GetPathCost(const CIntList& path) const;

    // Mode 1 (Dijkstra) or 2 (estimate-guided). On success the path's ids, from first and to last,
    // go in front of what the list held.
    bool FindVertexPath(int nFrom, int nTo, CIntList& path, int nMode);
    // Mode 3 joins through the precomputed table and falls back to mode 2; other modes are
    // FindVertexPath. On success the positions of the path's vertices are appended to the list.
    bool GetPath(int nFrom, int nTo, CPt2iList& out, int nMode);

    CGraphPreComputedPath& GetPreComputedPath() { return m_preComputedPath; }
    const CGraphPreComputedPath& GetPreComputedPath() const { return m_preComputedPath; }

    // Version 3: vertices in ascending id order with their edge lists, then the precomputed table.
    bool Write(CFile& file) const;
    // Reads versions 1 to 3. A graph whose counts, ids or edges do not hold together is a failed
    // read (logged) and leaves the graph empty.
    bool Read(CFile& file);

private:
    bool FindPathIds(int nFrom, int nTo, int nMode, std::vector<int>& pathIds);
    bool JoinThroughTable(int nFrom, int nTo, std::vector<int>& pathIds) const;
    void SetEdge(int nFrom, int nTo, double dFirst, double dSecond);
    bool ReadVertices(CFile& file, int nVersion);
    bool CheckReferences() const;
    CGraphSearch& GetSearch();

    std::map<int, std::unique_ptr<CGraphEdgeList>> m_edgeLists;
    std::map<int, CPt2i> m_positions;
    CGraphPreComputedPath m_preComputedPath;

    // Flat copy of the vertices and edges for the searches, rebuilt after a change.
    CGraphSearch m_search;
    bool m_bSearchValid = false;
    std::vector<int> m_pathIds;
};

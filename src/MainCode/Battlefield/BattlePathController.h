// CBattlePathController: the battlefield's node graph over its path map, with the node tables that speed up line tests and routes.
#pragma once

#include <cstdint>
#include <vector>

#include "DataStructures/Graph.h"
#include "DataStructures/PathMapInformation.h"
#include "Math/IntList.h"
#include "Math/Pt2iList.h"
#include "Math/Rect.h"
#include "Math/Size2i.h"

class CFile;

// Works in path-map cells. Nodes stand one cell beyond the convex corners of obstacles; an edge joins
// every two nodes that see each other. Node ids run from 1; the tables index a node by id - 1 and
// hold 9-bit ids, so at most MAX_NODES stored nodes exist and NO_NODE stands for none in them.
class CBattlePathController : public CPathMapInformation {
public:
    static constexpr int NO_NODE = 511;
    static constexpr int MAX_NODES = 510;
    static constexpr int DATA_VERSION = 6;
    static constexpr int TABLE_FILE_VERSION = 1;
    // The side of the square window of the vicinity table and of the route searches.
    static constexpr int WINDOW_SIZE = 100;
    // Lines spanning more columns than this are "far": the LineIsFree table answers them.
    static constexpr int FAR_COLUMNS = 10;
    // Path modes: tables allowed, tables forbidden.
    static constexpr int MODE_TABLES = 4;
    static constexpr int MODE_NO_TABLES = 3;

    // A run-length coded per-node table. Entry i belongs to node id i + 1 and holds one run column
    // per table column (the grid's columns; WINDOW_SIZE for the vicinity table); an absent entry has
    // no columns. The runs of a column cover its rows in order.
    template <typename TRun>
    struct TNodeTable {
        using Column = std::vector<TRun>;
        using Entry = std::vector<Column>;
        bool bPresent = false;
        std::vector<Entry> entries;

        void Clear()
        {
            bPresent = false;
            entries.clear();
        }
    };
    // Bit 0 free, bits 1 to 15 length.
    using LineIsFreeTable = TNodeTable<uint16_t>;
    // Bits 0 to 9 node id, bits 10 to 19 length.
    using NodeFindingTable = TNodeTable<uint32_t>;
    // The stored 4 bytes: bits 0 to 8 node id, bits 16 to 23 length.
    using VicinityTable = TNodeTable<uint32_t>;

    CBattlePathController();
    ~CBattlePathController() override;

    // Drops the tables and the temporary nodes, empties the graph, the path map, the link lists and
    // the entry points.
    void Clear();

    // The controller record; false on a bad or cut record (logged), which leaves the controller empty.
    bool Read(CFile& file);
    // Data version 6 with the tables embedded (an absent one as a single 0).
    bool Write(CFile& file) const;
    // One table, from a companion file (bSeparateFile) or embedded in the record as its data version
    // says. A bad table is logged and left absent; false for a table that was bad, cut short or of an
    // unknown file version. The file's failure mark is set only when it was cut short or broken
    // beyond the table (an embedding record then cannot go on).
    bool ReadNodeFindingTable(CFile& file, bool bSeparateFile);
    bool ReadLineIsFreeTable(CFile& file, bool bSeparateFile);
    bool ReadVicinityTable(CFile& file, bool bSeparateFile);
    // The companion form (file version 1) or the embedded form of data version 6.
    bool WriteNodeFindingTable(CFile& file, bool bSeparateFile) const;
    bool WriteLineIsFreeTable(CFile& file, bool bSeparateFile) const;
    bool WriteVicinityTable(CFile& file, bool bSeparateFile) const;
    bool HasNodeFindingTable() const { return m_NodeFinding.bPresent; }
    bool HasLineIsFreeTable() const { return m_LineIsFree.bPresent; }
    bool HasVicinityTable() const { return m_Vicinity.bPresent; }

    // Rebuilds the graph from the path map's corners, with the link pairs of the two world-point
    // lists when both hold points; with bBuildTables also the LineIsFree table, the graph's
    // precomputed paths and the vicinity table.
    void BuildNodes(bool bBuildTables, CPt2iList* pFirstLinkPoints, CPt2iList* pSecondLinkPoints);
    void BuildLineIsFreeTable();
    void BuildVicinityTable();

    // Adds a node on the cell (a world point with bWorld) joined to every node that sees it. A
    // temporary node lives until RemoveTemporaryNodes. Returns the id, or -1 when a stored node would
    // exceed MAX_NODES. *pbIsolated tells whether no edge was added.
    int AddNode(const CPt2i& point, bool bWorld, bool bTemporary, bool* pbIsolated = nullptr);
    void RemoveTemporaryNodes();
    bool IsTemporaryNode(int nNode) const { return m_TemporaryNodes.Contains(nNode); }

    // The line test between two cells. The node arguments are a request too: -1 in both skips the
    // node look-up; otherwise each receives the node standing on its cell (-1 when none).
    bool IsLineFree(const CPt2i& a, const CPt2i& b, int& nNodeA, int& nNodeB) const;
    // The path map's own cell line test, without the tables.
    using CPathMapInformation::IsLineFree;
    bool IsLineFree(const CPt2i& a, const CPt2i& b) const;
    bool IsLineFreeFromNode(int nNode, const CPt2i& cell) const;
    bool IsLineBlocked(const CPt2i& a, const CPt2i& b, bool bWorld) const;
    // A size x size square of cells around the cell, moved inside the grid.
    CRect GetWindow(const CPt2i& cell, int nSize) const;
    CRect GetBounds() const { return CPathMapInformation::GetBounds(); }

    // Table look-ups: the stored value for the node and cell, or -1 without a table, an entry or a
    // cell inside it. A node-finding or vicinity value of NO_NODE means no route.
    int LookUpLineIsFree(int nNode, const CPt2i& cell) const;
    int LookUpNodeFinding(int nNode, const CPt2i& cell) const;
    int LookUpVicinity(int nNode, const CPt2i& cell) const;

    // The positions of a route from the node to the cell through the node tables, then the cell.
    bool GetNodeRouteToCell(int nStartNode, const CPt2i& cell, CPt2iList& out);
    // A path between two points (cells, or world points with bWorld) in mode MODE_TABLES or
    // MODE_NO_TABLES; out is replaced. False when no route was found or an end had to be added as a
    // node that sees none; out then holds only the legs to and from the entry points used.
    bool GetPath(const CPt2i& from, const CPt2i& to, bool bWorld, CPt2iList& out, int nMode);
    // A coordinate that asks GetNearestNodePosition for every node.
    static constexpr int ALL_NODES = -100000;
    // Every node's position when a coordinate is ALL_NODES, else the nearest node's (not on the point).
    bool GetNearestNodePosition(CPt2iList& out, const CPt2i& point) const;
    void GetNodePairPath(int nFromNode, int nToNode, CIntList& out);

    int GetDataVersion() const { return m_nDataVersion; }
    CGraph& GetGraph() { return m_Graph; }
    const CGraph& GetGraph() const { return m_Graph; }
    CIntList& GetFirstLinkNodes() { return m_FirstLinkNodes; }
    CIntList& GetSecondLinkNodes() { return m_SecondLinkNodes; }
    const CIntList& GetFirstLinkNodes() const { return m_FirstLinkNodes; }
    const CIntList& GetSecondLinkNodes() const { return m_SecondLinkNodes; }
    CPt2iList& GetEntryPoints() { return m_EntryPoints; }
    const CPt2iList& GetEntryPoints() const { return m_EntryPoints; }
    int GetTableNodeCount() const { return m_nTableNodeCount; }
    const CSize2i& GetTableGridSize() const { return m_TableGridSize; }

private:
    struct CTableLayout;

    bool ReadRecordBody(CFile& file, int nVersion);
    bool CheckNodeIds() const;
    void FixLinkLists();
    void ResetTables();
    bool IsInGrid(const CPt2i& cell) const;
    // The data version as the readers use it: unknown values count as 1.
    int GetKnownVersion() const;
    void AddLinkNodes(CPt2iList& firstPoints, CPt2iList& secondPoints);
    void AddCornerNodes();
    void BuildPreComputedPaths();
    int FindRouteNode(int nNode, const CPt2i& cell) const;

    template <typename TRun>
    bool ReadTable(CFile& file, bool bSeparateFile, TNodeTable<TRun>& table, const CTableLayout& layout);
    template <typename TRun>
    bool ReadTableBody(CFile& file, TNodeTable<TRun>& table, const CTableLayout& layout);
    template <typename TRun>
    bool ReadEntry(CFile& file, typename TNodeTable<TRun>::Entry& entry, int nIndex, const CTableLayout& layout,
                   bool& bBad);
    template <typename TRun>
    bool WriteTable(CFile& file, bool bSeparateFile, const TNodeTable<TRun>& table) const;
    bool ReadLineIsFreeTableBody(CFile& file);
    bool IsStoredNodeValue(int nValue) const;
    template <typename TRun>
    int LookUp(const TNodeTable<TRun>& table, const CTableLayout& layout, int nNode, const CPt2i& tableCell) const;
    CTableLayout GetLineIsFreeLayout() const;
    CTableLayout GetNodeFindingLayout() const;
    CTableLayout GetVicinityLayout() const;

    VicinityTable m_Vicinity;
    LineIsFreeTable m_LineIsFree;
    NodeFindingTable m_NodeFinding;
    int32_t m_nDataVersion = 0;
    CGraph m_Graph;
    CIntList m_FirstLinkNodes;
    CIntList m_SecondLinkNodes;
    CPt2iList m_EntryPoints;
    CIntList m_TemporaryNodes;
    int32_t m_nTableNodeCount = -1;
    CSize2i m_TableGridSize;
};

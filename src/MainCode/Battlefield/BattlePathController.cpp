// CBattlePathController: nodes, line tests, the window, the graph build and the controller record.
#include "MainCode/Battlefield/BattlePathController.h"

#include <cstdlib>
#include <iterator>

#include "Math/MathUtil.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
// The edge cost between two cells: their distance to the nearest integer.
double CellDistance(const CPt2i& a, const CPt2i& b)
{
    // A diagonal step costs 1 (1.41 rounded), and a line from (0,0) to (2,2) costs 3 (2.83
    // rounded).
    return MATH_Round(MATH_GetDistance(a.x, a.y, b.x, b.y));
}
}  // namespace

// A new controller has no graph and no tables. Either Read or BuildNodes fills it, and both empty
// the old state first, so the object can be used again for another battlefield.
CBattlePathController::CBattlePathController() = default;

CBattlePathController::~CBattlePathController()
{
    Clear();
}

// The node count of -1 marks that no graph has been matched with tables. The precomputed paths
// belong to the graph and are not touched here.
void CBattlePathController::ResetTables()
{
    m_Vicinity.Clear();
    m_LineIsFree.Clear();
    m_NodeFinding.Clear();
    m_nTableNodeCount = -1;
    m_TableGridSize = CSize2i();
}

void CBattlePathController::Clear()
{
    ResetTables();
    // Must come before the graph is cleared, because it takes each temporary vertex out of the
    // graph by its id.
    RemoveTemporaryNodes();
    m_Graph.Clear();
    CPathMapInformation::Clear();
    for (int n = 0; n < 3; ++n) GetRectList(n).clear();
    // A controller read or built again must not keep the pairs and entries of the last battlefield.
    m_FirstLinkNodes.clear();
    m_SecondLinkNodes.clear();
    m_EntryPoints.clear();
}

bool CBattlePathController::IsInGrid(const CPt2i& cell) const
{
    return cell.x >= 0 && cell.x < GetColumns() && cell.y >= 0 && cell.y < GetRows();
}

// ---- Nodes ----

int CBattlePathController::AddNode(const CPt2i& point, bool bWorld, bool bTemporary, bool* pbIsolated)
{
    const CPt2i cell = bWorld ? WorldToCell(point) : point;
    // Set before the early returns, so that a node that could not be added counts as isolated too.
    if (pbIsolated) *pbIsolated = true;
    // The next id is one above the highest in use, so gaps are not filled: after ids 1, 2 and 5
    // comes 6. Temporary nodes skip the limit below, since they are never given a table entry.
    const int nId = m_Graph.GetPositions().empty() ? 1 : m_Graph.GetPositions().rbegin()->first + 1;
    if (!bTemporary && nId > MAX_NODES) {
        LOG_Write(LOG_LEVEL_WARNING, "CBattlePathController::AddNode: node at (%d,%d) not added, the graph holds %d nodes\n",
                  cell.x, cell.y, MAX_NODES);
        return -1;
    }
    if (m_Graph.AddVertex(cell) != nId) return -1;
    if (bTemporary) m_TemporaryNodes.push_back(nId);
    bool bIsolated = true;
    for (const auto& [nOther, position] : m_Graph.GetPositions()) {
        // A node on the same cell gets no edge to the new one. The two-argument line test asks for
        // no node look-up, so the edges come from the path map alone and do not depend on the
        // tables.
        if (nOther == nId || position == cell || !IsLineFree(position, cell)) continue;
        m_Graph.AddEdge(nId, nOther, CellDistance(position, cell), 0.0, true);
        bIsolated = false;
    }
    if (pbIsolated) *pbIsolated = bIsolated;
    return nId;
}

void CBattlePathController::RemoveTemporaryNodes()
{
    while (!m_TemporaryNodes.empty()) {
        // The id is copied because remove destroys the list element it came from.
        const int nId = m_TemporaryNodes.front();
        m_TemporaryNodes.remove(nId);
        m_Graph.RemoveVertex(nId);
    }
}

// ---- Line tests ----

bool CBattlePathController::IsLineFree(const CPt2i& a, const CPt2i& b) const
{
    int nNodeA = -1;
    int nNodeB = -1;
    return IsLineFree(a, b, nNodeA, nNodeB);
}

bool CBattlePathController::IsLineFree(const CPt2i& a, const CPt2i& b, int& nNodeA, int& nNodeB) const
{
    // Only columns count: (0,0) to (5,90) is not far, (0,0) to (11,0) is. The 64-bit subtraction
    // keeps extreme coordinates from overflowing.
    const bool bFar = std::abs(int64_t(a.x) - b.x) > FAR_COLUMNS;
    if (IsInGrid(a) && IsInGrid(b)) {
        // The look-up needs both arguments to differ from -1, which is why GetPath passes 0 in
        // both. If a cell lies outside the grid the arguments keep the values they came with, and
        // 0 then still reads as no node.
        if (nNodeA != -1 && nNodeB != -1) {
            nNodeA = m_Graph.FindVertexAt(a);
            nNodeB = m_Graph.FindVertexAt(b);
        }
        if (bFar) {
            if (nNodeA == NO_NODE) nNodeA = -1;
            if (nNodeB == NO_NODE) nNodeB = -1;
            if (HasLineIsFreeTable()) {
                // A stored node at either end is enough, since a line is taken to be free both
                // ways. Temporary nodes are passed over because the table was built without them.
                if (nNodeA > 0 && !IsTemporaryNode(nNodeA)) return IsLineFreeFromNode(nNodeA, b);
                if (nNodeB > 0 && !IsTemporaryNode(nNodeB)) return IsLineFreeFromNode(nNodeB, a);
            }
        }
    }
    return CPathMapInformation::IsLineFree(a, b, false);
}

bool CBattlePathController::IsLineFreeFromNode(int nNode, const CPt2i& cell) const
{
    // False here also covers a node or table that does not exist, so it does not prove that the
    // line is blocked.
    if (nNode == NO_NODE || !HasLineIsFreeTable() || !m_Graph.IsVertex(nNode)) return false;
    const CPt2i position = m_Graph.GetVertexPosition(nNode);
    if (IsTemporaryNode(nNode)) return CPathMapInformation::IsLineFree(position, cell, false);
    if (!IsInGrid(cell)) return false;
    const int nBit = LookUpLineIsFree(nNode, cell);
    // A node without an entry is answered by the line itself.
    if (nBit < 0) return CPathMapInformation::IsLineFree(position, cell, false);
    return nBit == 1;
}

bool CBattlePathController::IsLineBlocked(const CPt2i& a, const CPt2i& b, bool bWorld) const
{
    if (bWorld) return !IsLineFree(WorldToCell(a), WorldToCell(b));
    return !IsLineFree(a, b);
}

CRect CBattlePathController::GetWindow(const CPt2i& cell, int nSize) const
{
    // Both corners are inclusive, hence the size minus 1. With 300 columns and a size of 100, a
    // cell at x = 290 gives columns 200 to 299. In a grid narrower than the window, the window
    // sticks out on one side but still covers every column; rows work the same way.
    CRect window(0, 0, nSize - 1, nSize - 1);
    window.CenterOn(cell);
    if (window.left < 0) {
        window.left = 0;
        window.right = nSize - 1;
    } else if (window.right > GetColumns() - 1) {
        window.left = GetColumns() - nSize;
        window.right = GetColumns() - 1;
    }
    if (window.top < 0) {
        window.top = 0;
        window.bottom = nSize - 1;
    } else if (window.bottom > GetRows() - 1) {
        window.top = GetRows() - nSize;
        window.bottom = GetRows() - 1;
    }
    return window;
}

// ---- The graph build ----

void CBattlePathController::BuildNodes(bool bBuildTables, CPt2iList* pFirstLinkPoints, CPt2iList* pSecondLinkPoints)
{
    // Tables of the old graph would name nodes that no longer stand where they did.
    ResetTables();
    RemoveTemporaryNodes();
    m_Graph.Clear();
    m_FirstLinkNodes.clear();
    m_SecondLinkNodes.clear();
    InitHighTrafficDB();
    // Link nodes are added before the corner nodes, so they take the lowest ids and are not the
    // ones left out when a map has more corners than MAX_NODES allows.
    if (pFirstLinkPoints && pSecondLinkPoints && !pFirstLinkPoints->empty() && !pSecondLinkPoints->empty())
        AddLinkNodes(*pFirstLinkPoints, *pSecondLinkPoints);
    AddCornerNodes();
    if (!bBuildTables) return;
    BuildLineIsFreeTable();
    BuildPreComputedPaths();
    // These two values tell which graph and grid the tables fit. Without tables the method has
    // returned above, and they keep the values that ResetTables gave them.
    m_nTableNodeCount = m_Graph.GetVertexCount();
    m_TableGridSize = GetGridSize();
    BuildVicinityTable();
}

void CBattlePathController::AddLinkNodes(CPt2iList& firstPoints, CPt2iList& secondPoints)
{
    // The result is stored even when it is -1, so that the k-th id keeps belonging to the k-th
    // point in the loop below.
    for (const CPt2i& point : firstPoints) m_FirstLinkNodes.push_back(AddNode(point, true, false));
    for (const CPt2i& point : secondPoints) m_SecondLinkNodes.push_back(AddNode(point, true, false));
    auto itFirstPoint = firstPoints.begin();
    auto itSecondPoint = secondPoints.begin();
    auto itFirstId = m_FirstLinkNodes.begin();
    auto itSecondId = m_SecondLinkNodes.begin();
    // Pairs are matched by position and end with the shorter list; surplus points still have their
    // nodes, but no link edge.
    for (; itFirstPoint != firstPoints.end() && itSecondPoint != secondPoints.end();
         ++itFirstPoint, ++itSecondPoint, ++itFirstId, ++itSecondId) {
        const double dCost = CellDistance(WorldToCell(*itFirstPoint), WorldToCell(*itSecondPoint));
        // This edge is added without a line test, so a link can join two places that do not see
        // each other.
        m_Graph.AddEdge(*itFirstId, *itSecondId, dCost, 0.0, true);
    }
}

// A passable cell with exactly one blocked neighbour gets a node on the far side of it, diagonally.
void CBattlePathController::AddCornerNodes()
{
    for (int x = 0; x < GetColumns(); ++x) {
        for (int y = 0; y < GetRows(); ++y) {
            CPt2i blocked;
            if (!IsCellPassable(CPt2i(x, y)) || CountBlockedNeighbours(x, y, blocked) != 1) continue;
            // For cell (10,10) with (11,11) blocked the node stands on (9,9). An equal coordinate
            // counts as not smaller, so with (11,10) blocked it stands on (9,11).
            const CPt2i node(x < blocked.x ? x - 1 : x + 1, y < blocked.y ? y - 1 : y + 1);
            // A node beyond the grid is skipped, but a failed AddNode ends the whole scan: once
            // the limit is reached, each later cell would fail and log again.
            if (IsInGrid(node) && AddNode(node, false, false) < 0) return;
        }
    }
}

// Both directions of a pair are worked out separately, so the work grows with the square of the
// node count: 510 nodes make 260100 pairs.
void CBattlePathController::BuildPreComputedPaths()
{
    CGraphPreComputedPath& table = m_Graph.GetPreComputedPath();
    table.Init(m_Graph.GetVertexCount());
    for (const auto& [nFrom, fromPosition] : m_Graph.GetPositions()) {
        for (const auto& [nTo, toPosition] : m_Graph.GetPositions()) {
            // The table has as many rows as there are nodes, while ids can have gaps: with ids 1,
            // 2 and 5 the size is 3, and id 5 (index 4) falls outside.
            if (!table.IsInside(nFrom - 1, nTo - 1)) continue;
            CIntList& path = table.GetPath(nFrom - 1, nTo - 1);
            path.clear();
            if (nFrom == nTo) {
                path.push_back(nFrom);
                table.SetCost(nFrom - 1, nTo - 1, 0.0);
                continue;
            }
            GetNodePairPath(nFrom, nTo, path);
            table.SetCost(nFrom - 1, nTo - 1, m_Graph.GetPathCost(path));
        }
    }
}

// ---- The controller record ----

int CBattlePathController::GetKnownVersion() const
{
    // A stored version of 7 or -1 is read as 1, the layout without link lists, entry points or
    // tables.
    return m_nDataVersion >= 0 && m_nDataVersion <= DATA_VERSION ? m_nDataVersion : 1;
}

bool CBattlePathController::Read(CFile& file)
{
    Clear();
    bool bOk = file.ReadValue(m_nDataVersion);
    if (bOk) bOk = ReadRecordBody(file, GetKnownVersion()) && file.Ok();
    if (!bOk) {
        // The version is logged before it is set to 0 below. The file is marked as failed so that
        // a reader around this record stops too, and the second Clear drops the parts already
        // read.
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Path controller: record of data version %d unreadable in \"%s\"\n",
                  m_nDataVersion, file.GetPath().c_str());
        file.SetFailed();
        Clear();
        m_nDataVersion = 0;
        return false;
    }
    FixLinkLists();
    m_nTableNodeCount = m_Graph.GetVertexCount();
    m_TableGridSize = GetGridSize();
    return true;
}

// The parts are read in the order in which Write puts them. Version 1 ends after the temporary
// nodes, the other versions add the link lists, 3 and up the three tables, and 6 the entry points
// before those tables. Version 0 has just the line table, in its bare form.
bool CBattlePathController::ReadRecordBody(CFile& file, int nVersion)
{
    if (!CPathMapInformation::Read(file) || !m_Graph.Read(file) || !CheckNodeIds()) return false;
    if (!m_TemporaryNodes.Read(file)) return false;
    if (nVersion != 1 && (!m_FirstLinkNodes.Read(file) || !m_SecondLinkNodes.Read(file))) return false;
    if (nVersion == 6 && !m_EntryPoints.Read(file)) return false;
    if (nVersion == 0) ReadLineIsFreeTableBody(file);
    if (nVersion >= 3) {
        // The results are ignored on purpose: a bad table is merely left absent, and only the
        // file's failure mark makes the record fail.
        ReadNodeFindingTable(file, false);
        ReadLineIsFreeTable(file, false);
        ReadVicinityTable(file, false);
    }
    return file.Ok();
}

// Stored nodes index tables with 9-bit ids.
bool CBattlePathController::CheckNodeIds() const
{
    const auto& positions = m_Graph.GetPositions();
    // The positions are sorted by id, so checking the first and the last covers all of them.
    if (positions.size() > size_t(MAX_NODES) || (!positions.empty() && positions.rbegin()->first > MAX_NODES) ||
        (!positions.empty() && positions.begin()->first < 0)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Path controller: graph of %zu nodes has ids outside 0 to %d\n", positions.size(),
                  MAX_NODES);
        return false;
    }
    return true;
}

// Duplicates go first, then the second list is cut to the length of the first.
void CBattlePathController::FixLinkLists()
{
    // For example {1,2,2} and {4,5,6} become {1,2} and {4,5}. The first list may stay the longer
    // one; JoinThroughLinks passes over an entry without a partner.
    m_FirstLinkNodes.RemoveDuplicates();
    m_SecondLinkNodes.RemoveDuplicates();
    while (m_SecondLinkNodes.size() > m_FirstLinkNodes.size()) m_SecondLinkNodes.erase(std::prev(m_SecondLinkNodes.end()));
}

bool CBattlePathController::Write(CFile& file) const
{
    file.WriteValue(int32_t(DATA_VERSION));
    bool bOk = CPathMapInformation::Write(file);
    // The call stands before bOk so that it runs even after an earlier failure, and so on below.
    // The order must match ReadRecordBody, and the current version is written whatever version was
    // read.
    bOk = m_Graph.Write(file) && bOk;
    m_TemporaryNodes.Write(file);
    m_FirstLinkNodes.Write(file);
    m_SecondLinkNodes.Write(file);
    m_EntryPoints.Write(file);
    bOk = WriteNodeFindingTable(file, false) && bOk;
    bOk = WriteLineIsFreeTable(file, false) && bOk;
    bOk = WriteVicinityTable(file, false) && bOk;
    return bOk && file.Ok();
}

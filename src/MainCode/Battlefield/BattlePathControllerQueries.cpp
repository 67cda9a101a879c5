// CBattlePathController: routes through the node tables, paths between points and node positions.
#include "MainCode/Battlefield/BattlePathController.h"

#include <cfloat>
#include <iterator>

#include "Math/MathUtil.h"
#include "System/Profiler.h"

namespace {
// Finds routes over the node graph and looks up node positions. GetPath is the main entry: it
// turns both ends into cells, leads an end outside the bounds through an entry point, tries the
// straight line, then the tables, then a search from temporary nodes, and last the link pairs.
// GetNodeRouteToCell does the table step with the help of FindRouteNode, while GetNodePairPath
// supplies the paths stored in the graph's table. Temporary nodes change the shared graph, so
// GetPath takes them out again before it returns.
constexpr int NEAREST_START = 1000000;

// Stops the profiler timer on every way out.
class CRouteTimer {
public:
    CRouteTimer() { PROFILER_StartTimer("CGraph::GetPath", 1); }
    ~CRouteTimer() { PROFILER_StopTimer("CGraph::GetPath"); }
    CRouteTimer(const CRouteTimer&) = delete;
    CRouteTimer& operator=(const CRouteTimer&) = delete;
};
}  // namespace

void CBattlePathController::GetNodePairPath(int nFromNode, int nToNode, CIntList& out)
{
    const CPt2i from = m_Graph.GetVertexPosition(nFromNode);
    const CPt2i to = m_Graph.GetVertexPosition(nToNode);
    // The line is tested on the path map directly, so this works while the tables are still being
    // built. The two-node path is given whether or not the graph has an edge between the nodes.
    if (CPathMapInformation::IsLineFree(from, to, false)) {
        out.clear();
        out.push_back(nFromNode);
        out.push_back(nToNode);
        return;
    }
    m_Graph.FindVertexPath(nFromNode, nToNode, out, CGraph::MODE_DIJKSTRA);
}

// The node that a route from nNode towards the cell heads for, or -1 when the tables do not tell.
int CBattlePathController::FindRouteNode(int nNode, const CPt2i& cell) const
{
    int nValue = -1;
    // The vicinity table is asked only when the node-finding table is absent, not when a look-up
    // in that one fails.
    if (HasNodeFindingTable())
        nValue = IsInGrid(cell) ? LookUpNodeFinding(nNode, cell) : -1;
    else if (HasVicinityTable())
        nValue = LookUpVicinity(nNode, cell);
    return nValue == NO_NODE ? -1 : nValue;
}

bool CBattlePathController::GetNodeRouteToCell(int nStartNode, const CPt2i& cell, CPt2iList& out)
{
    CRouteTimer timer;
    const CGraphEdgeList* pEdges = nStartNode == NO_NODE ? nullptr : m_Graph.GetEdgeList(nStartNode);
    if (!pEdges) return false;
    const CGraphPreComputedPath& table = m_Graph.GetPreComputedPath();
    double dBest = DBL_MAX;
    int nVia = -1;
    int nFinal = -1;
    bool bDirect = false;
    // Each neighbour n of the start names the node v from which the cell is reached. The cheapest
    // edge cost plus stored cost from n to v wins: 12 + 30 = 42 loses to 20 + 15 = 35. The last
    // leg from v to the cell is not counted.
    for (const auto& pEdge : *pEdges) {
        const int n = pEdge->m_nTo;
        const int v = FindRouteNode(n, cell);
        if (v < 0) continue;
        // The neighbour itself leads to the cell, so it is taken at once without comparing costs,
        // even if a costlier candidate was noted before.
        if (v == n) {
            nFinal = v;
            bDirect = true;
            break;
        }
        // A pair the table holds no path for cannot be followed.
        if (!table.IsInside(n - 1, v - 1) || table.GetPath(n - 1, v - 1).empty()) continue;
        const double dCost = pEdge->GetCost() + table.GetCost(n - 1, v - 1);
        if (dCost < dBest) {
            dBest = dCost;
            nVia = n;
            nFinal = v;
        }
    }
    // Nothing has been added to out up to here, so a failure leaves it as it was.
    if (nFinal < 0) return false;
    out.push_back(m_Graph.GetVertexPosition(nStartNode));
    if (bDirect) {
        out.push_back(m_Graph.GetVertexPosition(nFinal));
    } else {
        // The stored path starts with nVia itself, so that node is not added separately.
        for (int nId : table.GetPath(nVia - 1, nFinal - 1)) out.push_back(m_Graph.GetVertexPosition(nId));
    }
    out.push_back(cell);
    return true;
}

// Joins a route through the link pairs: a route to the k-th node of one list, then from the k-th
// node of the other list. The shortest candidate so far stays in out; true when the last pair tried
// gave a route.
namespace {
bool JoinThroughLinks(CGraph& graph, int nFrom, int nTo, const CIntList& nearLinks, const CIntList& farLinks,
                      CPt2iList& out)
{
    bool bLastRouted = false;
    int k = 0;
    for (const int nNear : nearLinks) {
        // Counted up before its use, because GetAt numbers the entries from 1.
        ++k;
        bLastRouted = false;
        CPt2iList first;
        int nFar = -1;
        if (!graph.GetPath(nFrom, nNear, first, CGraph::MODE_TABLE) || !farLinks.GetAt(k, nFar)) continue;
        CPt2iList second;
        if (!graph.GetPath(nFar, nTo, second, CGraph::MODE_TABLE)) continue;
        bLastRouted = true;
        // The far node follows the near one directly; the step across the link is not searched
        // for.
        first.Append(second);
        // A route left in out by an earlier call competes as well, so the second call in GetPath
        // can only replace it with a shorter one.
        if (out.empty() || first.GetPathLength() < out.GetPathLength()) out = first;
    }
    return bLastRouted;
}
}  // namespace

bool CBattlePathController::GetPath(const CPt2i& fromPoint, const CPt2i& toPoint, bool bWorld, CPt2iList& out,
                                    int nMode)
{
    CPt2i from = bWorld ? WorldToCell(fromPoint) : fromPoint;
    CPt2i to = bWorld ? WorldToCell(toPoint) : toPoint;
    CPt2iList prefix;
    CPt2iList suffix;
    CPt2iList found;
    bool bFromIsolated = false;
    bool bToIsolated = false;
    const CRect bounds = GetBounds();
    const bool bFromOutside = !bounds.ContainsInclusive(from);
    const bool bToOutside = !bounds.ContainsInclusive(to);
    // With both ends outside, the answer is the straight segment, and neither obstacles nor entry
    // points are looked at.
    if (bFromOutside && bToOutside) {
        found.push_back(from);
        found.push_back(to);
    } else {
        if (bFromOutside && !m_EntryPoints.empty()) {
            const CPt2i entry = m_EntryPoints.GetNearest(from);
            prefix.push_back(from);
            prefix.push_back(entry);
            // From here on the search starts at the entry point; the leg from the real start waits
            // in prefix.
            from = entry;
        } else if (bToOutside && !m_EntryPoints.empty()) {
            const CPt2i entry = m_EntryPoints.GetNearest(to);
            suffix.push_back(entry);
            suffix.push_back(to);
            to = entry;
        }
        // Zero, unlike -1, asks IsLineFree to look up the nodes standing on both cells.
        int nFromNode = 0;
        int nToNode = 0;
        if (IsLineFree(from, to, nFromNode, nToNode)) {
            found.push_back(from);
            found.push_back(to);
        } else {
            // The tables are used only for targets near the start. In a large grid, a start at
            // (150,150) has a window of about 100 to 199 each way, so a target at (260,150) is
            // searched for without them.
            if (!GetWindow(from, WINDOW_SIZE).ContainsInclusive(to)) nMode = MODE_NO_TABLES;
            bool bNoFallback = false;
            bool bFound = false;
            const bool bTable = HasNodeFindingTable() || HasVicinityTable();
            if (nFromNode > 0 && nToNode > 0) {
                bFound = m_Graph.GetPath(nFromNode, nToNode, found, CGraph::MODE_TABLE);
            } else if (nMode == MODE_TABLES && bTable) {
                if (nFromNode > 0) {
                    bFound = GetNodeRouteToCell(nFromNode, to, found);
                } else if (nToNode > 0) {
                    // The tables lead from a node to a cell, so the route is found backwards from
                    // the target's node and then turned round.
                    bFound = GetNodeRouteToCell(nToNode, from, found);
                    found.Reverse();
                } else {
                    const int nA = AddNode(from, false, true, &bFromIsolated);
                    bFound = GetNodeRouteToCell(nA, to, found);
                    if (!bFound) {
                        // The second node is added only once the first has failed, as each
                        // temporary node costs a line test against every other node.
                        const int nB = AddNode(to, false, true, &bToIsolated);
                        bFound = m_Graph.GetPath(nA, nB, found, CGraph::MODE_TABLE);
                        // Both ends were already in the graph for this search, so the block below
                        // would only repeat it. The link pairs are not tried in this case either.
                        bNoFallback = !bFound;
                    }
                }
            }
            // Clears the nodes of the table attempt, so that the fallback does not add a second
            // node on the same cell.
            RemoveTemporaryNodes();
            if (!bFound && !bNoFallback) {
                const int nA = AddNode(from, false, true, &bFromIsolated);
                const int nB = AddNode(to, false, true, &bToIsolated);
                if (!m_Graph.GetPath(nA, nB, found, CGraph::MODE_TABLE)) {
                    found.clear();
                    const bool bHadPair = !m_FirstLinkNodes.empty();
                    const bool bLastRouted = JoinThroughLinks(m_Graph, nA, nB, m_FirstLinkNodes, m_SecondLinkNodes, found);
                    // The links are tried in the other direction when the first has no pairs or
                    // its last pair gave no route.
                    if (!bHadPair || !bLastRouted)
                        JoinThroughLinks(m_Graph, nA, nB, m_SecondLinkNodes, m_FirstLinkNodes, found);
                }
                RemoveTemporaryNodes();
            }
        }
    }
    // Ends that see nodes on either side of a closed wall give no route: that is no success either.
    const bool bRouted = !found.empty();
    // Success was judged on the middle part alone, since a prefix or suffix would make out
    // non-empty even without a route.
    out.clear();
    out.Append(prefix);
    out.Append(found);
    out.Append(suffix);
    out.SetReferencePoint(CPt2i(0, 0));
    if (bWorld) {
        // Converting cells back does not restore the exact positions, so the first and last points
        // are then replaced by the ones the caller gave.
        for (CPt2i& point : out) point = CellToWorld(point);
        if (!out.empty()) {
            *out.begin() = fromPoint;
            *std::prev(out.end()) = toPoint;
        }
    }
    return bRouted && !bFromIsolated && !bToIsolated;
}

bool CBattlePathController::GetNearestNodePosition(CPt2iList& out, const CPt2i& point) const
{
    if (point.x == ALL_NODES || point.y == ALL_NODES) {
        // Positions are appended to what out already holds, and the answer is true even for an
        // empty graph.
        for (const auto& [nId, position] : m_Graph.GetPositions()) out.push_back(position);
        return true;
    }
    // Nodes at this distance or farther are never chosen.
    int nBest = NEAREST_START;
    const CPt2i* pBest = nullptr;
    for (const auto& [nId, position] : m_Graph.GetPositions()) {
        if (position == point) continue;
        const int nDistance = MATH_Round(MATH_GetDistance(position.x, position.y, point.x, point.y));
        // Rounded distances are compared and the first of equals stays: at 4.2 and 3.9 both count
        // as 4, and the node with the lower id wins.
        if (nDistance < nBest) {
            nBest = nDistance;
            pBest = &position;
        }
    }
    if (!pBest) return false;
    out.push_back(*pBest);
    return true;
}

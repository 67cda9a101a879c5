// Tests of CBattlePathController: the corner-node build, node adding, line tests, windows, routes and paths.
#include "MainCode/Battlefield/BattlePathController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <vector>

#include "Common/ByteBuilder.h"
#include "Platform/TempFolder.h"
#include "System/File.h"

namespace {
// A cell value that blocks movement; the clear cells in these maps hold 1.
constexpr uint8_t WALL = 252;

// Columns x rows cells of 10 x 10 world units, all clear, with the listed cells blocked.
void MakeMap(CBattlePathController& controller, int nColumns, int nRows, std::initializer_list<CPt2i> blocked = {})
{
    // A failed assertion ends only this helper. After Init each cell is set to 1 and then the
    // blocked ones to WALL; the other way round, the clearing would wipe out the walls.
    ASSERT_TRUE(controller.Init(nColumns * 10, nRows * 10, 10, 10, 1, true, 0));
    for (int x = 0; x < nColumns; ++x)
        for (int y = 0; y < nRows; ++y) controller.SetCell(CPt2i(x, y), 1);
    for (const CPt2i& cell : blocked) controller.SetCell(cell, WALL);
}

// Both ends are included: rows 0 to 15 are 16 cells, which leaves rows 16 to 19 of a 20-row map
// open.
void BlockColumn(CBattlePathController& controller, int x, int nTop, int nBottom)
{
    for (int y = nTop; y <= nBottom; ++y) controller.SetCell(CPt2i(x, y), WALL);
}

std::vector<CPt2i> Points(const CPt2iList& list)
{
    return std::vector<CPt2i>(list.begin(), list.end());
}

// Positions come out in the order of their node ids, so with ids running from 1 without gaps,
// element i is node i + 1.
std::vector<CPt2i> NodePositions(const CBattlePathController& controller)
{
    std::vector<CPt2i> positions;
    for (const auto& [nId, position] : controller.GetGraph().GetPositions()) positions.push_back(position);
    return positions;
}

// Looks in one direction, from nFrom to nTo. Null stands both for a node without an edge list and
// for a list without that edge.
const CGraphEdge* FindEdge(const CBattlePathController& controller, int nFrom, int nTo)
{
    const CGraphEdgeList* pList = controller.GetGraph().GetEdgeList(nFrom);
    return pList ? pList->FindEdgeTo(nTo) : nullptr;
}

// Every leg of a cell path is a free line.
void ExpectLegsFree(const CBattlePathController& controller, const CPt2iList& path)
{
    // The cast below reaches the base class's line test, which looks at the map. The controller's
    // own version may answer from a LineIsFree table, and a table must not vouch for a path
    // checked here.
    const std::vector<CPt2i> points = Points(path);
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_TRUE(static_cast<const CPathMapInformation&>(controller).IsLineFree(points[i - 1], points[i], false))
            << "leg " << i << " from (" << points[i - 1].x << "," << points[i - 1].y << ")";
}

// A companion LineIsFree table: every node's entry gives each column the same runs.
Bytes LineIsFreeFile(int nNodes, int nColumns, const std::vector<uint16_t>& runs)
{
    // File version 1 and the table's present flag come first, then one entry per node in id order.
    CByteBuilder bytes;
    bytes.Int(1).Byte(1);
    for (int i = 0; i < nNodes; ++i) {
        bytes.Byte(1);
        for (int x = 0; x < nColumns; ++x) {
            bytes.Short(static_cast<int16_t>(runs.size()));
            for (uint16_t nRun : runs) bytes.Value(nRun);
        }
    }
    return bytes;
}

// The lowest bit holds the answer and the length sits above it: FreeRun(true, 4) is 9 and
// FreeRun(false, 6) is 12.
uint16_t FreeRun(bool bFree, int nLength)
{
    return static_cast<uint16_t>((nLength << 1) | (bFree ? 1 : 0));
}

// The member pointer picks which table is read, so the node-finding and LineIsFree tests share
// this. The graph must be in place first, as the entries are matched to its nodes.
bool ReadTable(CBattlePathController& controller, const Bytes& bytes,
               bool (CBattlePathController::*read)(CFile&, bool))
{
    CFile file;
    file.OpenMemory(bytes.data(), bytes.size());
    return (controller.*read)(file, true);
}

// Each test gets its own fixture and so its own folder. Tests that build must use it, and the
// progress log test depends on it to find its file by a bare name.
class BattlePathControllerTest : public ::testing::Test {
protected:
    // The builds write their progress files into the current folder.
    void SetUp() override { m_folder.EnterFolder(); }
    CTempFolder m_folder;
};
}  // namespace

// ---- The graph build ----

TEST_F(BattlePathControllerTest, CornerNodesStandDiagonallyBeyondEachBlockedCellAndSeeEachOther)
{
    CBattlePathController controller;
    MakeMap(controller, 12, 12, {CPt2i(5, 5)});
    controller.BuildNodes(false, nullptr, nullptr);
    // Column by column; a blocked cell straight beside pushes the node to the + side on that axis.
    const std::vector<CPt2i> expected = {CPt2i(3, 3), CPt2i(3, 6), CPt2i(3, 7), CPt2i(6, 3),
                                         CPt2i(6, 7), CPt2i(7, 3), CPt2i(7, 6), CPt2i(7, 7)};
    EXPECT_EQ(NodePositions(controller), expected);
    // Ids follow the order of the list above, so node 1 is (3, 3), node 4 is (6, 3) and node 8 is
    // (7, 7). The edge costs the distance in cells, 6 - 3 = 3.
    const CGraphEdge* pEdge = FindEdge(controller, 1, 4);  // (3,3) - (6,3)
    ASSERT_NE(pEdge, nullptr);
    EXPECT_EQ(pEdge->m_dFirst, 3.0);
    EXPECT_EQ(pEdge->m_dSecond, 0.0);
    ASSERT_NE(FindEdge(controller, 4, 1), nullptr);
    EXPECT_EQ(FindEdge(controller, 1, 8), nullptr);  // the diagonal through the blocked cell
    // With false as its first argument BuildNodes makes the graph only; -1 is the node count while
    // no tables go with it.
    EXPECT_EQ(controller.GetTableNodeCount(), -1);
    EXPECT_FALSE(controller.HasLineIsFreeTable());
}

// Link points are given in world units and turned into cells, 15 / 10 giving 1. They are added
// before the corner search, so they take ids 1 and 2, and the eight corner nodes of the blocked
// cell bring the total to 10.
TEST_F(BattlePathControllerTest, LinkPointsBecomeJoinedNodesBeforeTheCorners)
{
    CBattlePathController controller;
    MakeMap(controller, 12, 12, {CPt2i(5, 5)});
    CPt2iList first;
    CPt2iList second;
    first.push_back(CPt2i(15, 15));    // cell (1, 1)
    second.push_back(CPt2i(105, 105));  // cell (10, 10): the line between passes the blocked cell
    controller.BuildNodes(false, &first, &second);
    EXPECT_EQ(std::vector<int>(controller.GetFirstLinkNodes().begin(), controller.GetFirstLinkNodes().end()),
              std::vector<int>{1});
    EXPECT_EQ(std::vector<int>(controller.GetSecondLinkNodes().begin(), controller.GetSecondLinkNodes().end()),
              std::vector<int>{2});
    // The pair is joined although the blocked cell (5, 5) lies on the line between its ends. An
    // ordinary edge needs a free line.
    const CGraphEdge* pLink = FindEdge(controller, 1, 2);
    ASSERT_NE(pLink, nullptr);
    // Nine columns and nine rows apart: the root of 81 + 81 is 12.73.
    EXPECT_EQ(pLink->m_dFirst, 13.0);  // 12.73 to the nearest integer
    EXPECT_EQ(controller.GetGraph().GetVertexCount(), 10);
}

TEST_F(BattlePathControllerTest, StoredNodesStopAt510WhileTemporaryOnesMayGoBeyond)
{
    // Blocks four cells apart: eight corner nodes each, 648 in all.
    CBattlePathController controller;
    MakeMap(controller, 38, 38);
    // Nine by nine blocks at columns and rows 2, 6, up to 34: 81 blocks with eight nodes each
    // would give 648, so the build must stop at its limit.
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) controller.SetCell(CPt2i(4 * i + 2, 4 * j + 2), WALL);
    controller.BuildNodes(false, nullptr, nullptr);
    EXPECT_EQ(controller.GetGraph().GetVertexCount(), CBattlePathController::MAX_NODES);
    EXPECT_EQ(controller.GetGraph().GetPositions().rbegin()->first, CBattlePathController::MAX_NODES);
    // On a full graph a stored node is refused with -1, while a temporary one takes the next id,
    // 511. Path queries need this, since they add their two ends to the graph for a while.
    EXPECT_EQ(controller.AddNode(CPt2i(0, 0), false, false), -1);
    EXPECT_EQ(controller.AddNode(CPt2i(0, 0), false, true), 511);
    controller.RemoveTemporaryNodes();
    EXPECT_EQ(controller.GetGraph().GetVertexCount(), CBattlePathController::MAX_NODES);
}

// ---- Nodes ----

TEST_F(BattlePathControllerTest, AddNodeJoinsVisibleNodesAndTemporaryNodesGo)
{
    CBattlePathController controller;
    MakeMap(controller, 20, 10);
    BlockColumn(controller, 10, 0, 9);  // a wall from top to bottom
    bool bIsolated = false;
    // The third argument makes a node temporary and the second marks the point as world units. The
    // first node has nothing to join, so it is isolated but still gets an id.
    EXPECT_EQ(controller.AddNode(CPt2i(25, 25), true, false, &bIsolated), 1);  // world point: cell (2, 2)
    EXPECT_TRUE(bIsolated);
    EXPECT_EQ(controller.AddNode(CPt2i(5, 6), false, false, &bIsolated), 2);
    EXPECT_FALSE(bIsolated);
    ASSERT_NE(FindEdge(controller, 2, 1), nullptr);
    // Three columns and four rows apart, which makes exactly 5.
    EXPECT_EQ(FindEdge(controller, 2, 1)->m_dFirst, 5.0);  // distance 5 between (2, 2) and (5, 6)
    EXPECT_EQ(controller.AddNode(CPt2i(15, 2), false, true, &bIsolated), 3);
    EXPECT_TRUE(bIsolated);  // behind the wall
    // Two nodes may share a cell. Node 4 is not isolated, because it sees node 2, even though it
    // gets no edge to node 1 beneath it.
    EXPECT_EQ(controller.AddNode(CPt2i(2, 2), false, true, &bIsolated), 4);
    EXPECT_FALSE(bIsolated);
    EXPECT_EQ(FindEdge(controller, 4, 1), nullptr);  // same cell as node 1: no edge to it
    EXPECT_NE(FindEdge(controller, 4, 2), nullptr);
    EXPECT_TRUE(controller.IsTemporaryNode(4));
    // Nodes 3 and 4 go with their temporary mark; the stored nodes 1 and 2 keep their ids and
    // positions.
    controller.RemoveTemporaryNodes();
    EXPECT_EQ(NodePositions(controller), (std::vector<CPt2i>{CPt2i(2, 2), CPt2i(5, 6)}));
    EXPECT_FALSE(controller.IsTemporaryNode(4));
}

// ---- Line tests and windows ----

TEST_F(BattlePathControllerTest, FarLinesFromStoredNodesAreAnsweredByTheLineIsFreeTable)
{
    // The table read here contradicts the open map on purpose: wherever the two differ, the result
    // shows which of them was asked.
    CBattlePathController controller;
    MakeMap(controller, 20, 10);
    controller.AddNode(CPt2i(0, 0), false, false);
    // Every column: rows 0 to 3 free, 4 to 9 blocked, although the map is open.
    ASSERT_TRUE(ReadTable(controller, LineIsFreeFile(1, 20, {FreeRun(true, 4), FreeRun(false, 6)}),
                          &CBattlePathController::ReadLineIsFreeTable));
    ASSERT_TRUE(controller.HasLineIsFreeTable());
    struct Case {
        CPt2i a;
        CPt2i b;
        bool bFree;
    };
    const Case cases[] = {
        {CPt2i(0, 0), CPt2i(15, 3), true},   // last row of the free run
        {CPt2i(0, 0), CPt2i(15, 4), false},  // first row of the blocked run belongs to it
        {CPt2i(15, 4), CPt2i(0, 0), false},  // the node at the second end answers too
        {CPt2i(0, 0), CPt2i(10, 9), true},   // ten columns apart: not far, the map answers
        {CPt2i(1, 0), CPt2i(15, 9), true},   // no node on either end
    };
    for (const Case& test : cases) {
        int nNodeA = 0;
        int nNodeB = 0;
        EXPECT_EQ(controller.IsLineFree(test.a, test.b, nNodeA, nNodeB), test.bFree)
            << test.b.x << "," << test.b.y;
    }
    // The two references are outputs: the id of the node standing on each end, or -1 where there
    // is none.
    int nNodeA = 0;
    int nNodeB = 0;
    controller.IsLineFree(CPt2i(0, 0), CPt2i(15, 4), nNodeA, nNodeB);
    EXPECT_EQ(nNodeA, 1);
    EXPECT_EQ(nNodeB, -1);
    EXPECT_TRUE(controller.IsLineFree(CPt2i(0, 0), CPt2i(15, 4)));  // -1, -1: no look-up
    // These world points are cells (0, 0) and (15, 4), which the table calls blocked. The map
    // answers here, so the line is not blocked.
    EXPECT_FALSE(controller.IsLineBlocked(CPt2i(5, 5), CPt2i(155, 45), true));

    // Asked by node id, the entry is used directly. A cell outside the grid, such as column 20 of
    // 20, and the id NO_NODE both give false.
    EXPECT_FALSE(controller.IsLineFreeFromNode(1, CPt2i(15, 4)));
    EXPECT_TRUE(controller.IsLineFreeFromNode(1, CPt2i(15, 3)));
    EXPECT_FALSE(controller.IsLineFreeFromNode(1, CPt2i(20, 3)));  // outside the grid
    EXPECT_FALSE(controller.IsLineFreeFromNode(CBattlePathController::NO_NODE, CPt2i(15, 3)));
    // The table has one entry, for node 1. The temporary node has none, so its line is tested on
    // the map, where row 9 is open.
    const int nTemporary = controller.AddNode(CPt2i(0, 9), false, true);
    EXPECT_TRUE(controller.IsLineFreeFromNode(nTemporary, CPt2i(15, 9)));  // no entry: the map answers
}

TEST_F(BattlePathControllerTest, WindowIsCentredAndMovedInsideTheGrid)
{
    CBattlePathController controller;
    MakeMap(controller, 200, 150);
    struct Case {
        CPt2i cell;
        CRect window;
    };
    // The window starts 49 cells before the centre and its last cell is included: 100 - 49 = 51
    // and 51 + 99 = 150. For (195, 149) that would be columns 146 to 245, so it moves back to 100
    // to 199. The last case fits exactly and is not moved.
    const Case cases[] = {
        {CPt2i(100, 75), CRect(51, 26, 150, 125)},
        {CPt2i(10, 5), CRect(0, 0, 99, 99)},
        {CPt2i(195, 149), CRect(100, 50, 199, 149)},
        {CPt2i(49, 99), CRect(0, 50, 99, 149)},
    };
    for (const Case& test : cases) EXPECT_EQ(controller.GetWindow(test.cell, 100), test.window) << test.cell.x;
}

// ---- Paths ----

TEST_F(BattlePathControllerTest, PathsThatNeedNoSearch)
{
    CBattlePathController controller;
    MakeMap(controller, 30, 20);
    BlockColumn(controller, 15, 0, 15);
    controller.BuildNodes(false, nullptr, nullptr);
    const int nNodes = controller.GetGraph().GetVertexCount();
    CPt2iList out;
    // Both ends outside the bounds.
    ASSERT_TRUE(controller.GetPath(CPt2i(-50, 3), CPt2i(400, 900), false, out, CBattlePathController::MODE_TABLES));
    // With both ends outside and no entry points set, the path is just the two points, whatever
    // stands between them.
    EXPECT_EQ(Points(out), (std::vector<CPt2i>{CPt2i(-50, 3), CPt2i(400, 900)}));
    // A free line, in world units: the caller's own two points.
    ASSERT_TRUE(controller.GetPath(CPt2i(12, 17), CPt2i(93, 44), true, out, CBattlePathController::MODE_TABLES));
    // Cells (1, 1) and (9, 4) lie on the same side of the wall. The points are returned as given,
    // not moved to cell centres such as (15, 15).
    EXPECT_EQ(Points(out), (std::vector<CPt2i>{CPt2i(12, 17), CPt2i(93, 44)}));
    EXPECT_EQ(out.GetReferencePoint(), CPt2i(0, 0));
    EXPECT_EQ(controller.GetGraph().GetVertexCount(), nNodes);
}

// The wall covers rows 0 to 15, so a path along row 5 has to go round through rows 16 to 19. The
// node count is compared afterwards because the query puts temporary nodes at both ends.
TEST_F(BattlePathControllerTest, PathAroundAWallFollowsNodesAndLeavesNoTemporaryNode)
{
    CBattlePathController controller;
    MakeMap(controller, 30, 20);
    BlockColumn(controller, 15, 0, 15);
    controller.BuildNodes(false, nullptr, nullptr);
    const int nNodes = controller.GetGraph().GetVertexCount();
    // BuildNodes(false) leaves no tables, so MODE_TABLES has to find its way without them and must
    // succeed just as MODE_NO_TABLES does.
    for (int nMode : {CBattlePathController::MODE_TABLES, CBattlePathController::MODE_NO_TABLES}) {
        CPt2iList out;
        ASSERT_TRUE(controller.GetPath(CPt2i(5, 5), CPt2i(25, 5), false, out, nMode));
        const std::vector<CPt2i> points = Points(out);
        ASSERT_GE(points.size(), 3u);
        EXPECT_EQ(points.front(), CPt2i(5, 5));
        EXPECT_EQ(points.back(), CPt2i(25, 5));
        ExpectLegsFree(controller, out);
        EXPECT_EQ(controller.GetGraph().GetVertexCount(), nNodes);
    }
    // World points: cell centres in between, the caller's points at the ends.
    CPt2iList out;
    ASSERT_TRUE(controller.GetPath(CPt2i(51, 52), CPt2i(251, 53), true, out, CBattlePathController::MODE_TABLES));
    EXPECT_EQ(*out.begin(), CPt2i(51, 52));
    EXPECT_EQ(*std::prev(out.end()), CPt2i(251, 53));
    // A cell centre is the cell's column times 10 plus 5, so a node in between leaves a remainder
    // of 5.
    EXPECT_EQ(std::next(out.begin())->x % 10, 5);
}

TEST_F(BattlePathControllerTest, AnEndThatSeesNoNodeFailsThePath)
{
    CBattlePathController controller;
    MakeMap(controller, 30, 20);
    // A closed box around (25, 5).
    BlockColumn(controller, 23, 3, 7);
    BlockColumn(controller, 27, 3, 7);
    // Closes the top and bottom of the box between the two columns. What remains inside is cells
    // (24, 4) to (26, 6), with no node that (25, 5) could join.
    for (int x = 23; x <= 27; ++x) {
        controller.SetCell(CPt2i(x, 3), WALL);
        controller.SetCell(CPt2i(x, 7), WALL);
    }
    controller.BuildNodes(false, nullptr, nullptr);
    CPt2iList out;
    EXPECT_FALSE(controller.GetPath(CPt2i(5, 5), CPt2i(25, 5), false, out, CBattlePathController::MODE_TABLES));
    // The same start reaches a cell outside the box, so the failure above comes from the enclosed
    // end and not from the start or the graph.
    EXPECT_TRUE(controller.GetPath(CPt2i(5, 5), CPt2i(20, 15), false, out, CBattlePathController::MODE_TABLES));
}

// Unlike the closed box, both ends see a node here, (5, 5) and (25, 5), but no edge crosses the
// full-height wall, so the failure comes from the route search.
TEST_F(BattlePathControllerTest, EndsSeeingNodesOnEitherSideOfAClosedWallGiveNoPath)
{
    CBattlePathController controller;
    MakeMap(controller, 30, 20);
    BlockColumn(controller, 15, 0, 19);
    controller.AddNode(CPt2i(5, 5), false, false);
    controller.AddNode(CPt2i(25, 5), false, false);
    controller.GetEntryPoints().push_back(CPt2i(29, 10));
    CPt2iList out;
    EXPECT_FALSE(controller.GetPath(CPt2i(3, 3), CPt2i(27, 3), false, out, CBattlePathController::MODE_TABLES));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(controller.GetPath(CPt2i(3, 3), CPt2i(40, 3), false, out, CBattlePathController::MODE_TABLES));
    // On failure the list may still hold points: the leg from the entry point to the outside end
    // is there although the inner part failed. Callers must go by the return value, not by whether
    // the list is empty.
    EXPECT_EQ(Points(out), (std::vector<CPt2i>{CPt2i(29, 10), CPt2i(40, 3)}));
    EXPECT_EQ(controller.GetGraph().GetVertexCount(), 2);
}

TEST_F(BattlePathControllerTest, LinkPairsJoinRegionsThatNoLineJoins)
{
    CBattlePathController controller;
    MakeMap(controller, 30, 20);
    BlockColumn(controller, 15, 0, 19);  // the map split in two
    CPt2iList first;
    CPt2iList second;
    first.push_back(CPt2i(135, 95));   // cell (13, 9)
    second.push_back(CPt2i(175, 95));  // cell (17, 9)
    // BuildNodes joins the pair across the wall, so the route needs no table and no special
    // handling of links.
    controller.BuildNodes(false, &first, &second);
    const std::vector<CPt2i> across = {CPt2i(3, 3), CPt2i(13, 9), CPt2i(17, 9), CPt2i(25, 3)};
    CPt2iList out;
    ASSERT_TRUE(controller.GetPath(CPt2i(3, 3), CPt2i(25, 3), false, out, CBattlePathController::MODE_NO_TABLES));
    EXPECT_EQ(Points(out), across);

    // Pairs without an edge between them (as a stored record may hold): joined at query time, in
    // either direction, the second list taking over when the first gives no route.
    CBattlePathController unjoined;
    MakeMap(unjoined, 30, 20);
    BlockColumn(unjoined, 15, 0, 19);
    // AddNode joins nodes that see each other, so these two, on either side of the wall, stay
    // without an edge. The link lists are then the one thing that connects them, by equal position
    // in each list.
    unjoined.GetFirstLinkNodes().push_back(unjoined.AddNode(CPt2i(13, 9), false, false));
    unjoined.GetSecondLinkNodes().push_back(unjoined.AddNode(CPt2i(17, 9), false, false));
    ASSERT_TRUE(unjoined.GetPath(CPt2i(3, 3), CPt2i(25, 3), false, out, CBattlePathController::MODE_TABLES));
    EXPECT_EQ(Points(out), across);
    // Going back, the start sees the node of the second list, and the result must be the same
    // route in reverse.
    ASSERT_TRUE(unjoined.GetPath(CPt2i(25, 3), CPt2i(3, 3), false, out, CBattlePathController::MODE_TABLES));
    EXPECT_EQ(Points(out), std::vector<CPt2i>(across.rbegin(), across.rend()));
    EXPECT_EQ(unjoined.GetGraph().GetVertexCount(), 2);
}

// A path with one end outside is made of two legs, one between the outside point and an entry
// point and one inside the grid. The entry point ends one leg and starts the other, so it appears
// twice.
TEST_F(BattlePathControllerTest, EntryPointsRouteAPointOutsideTheBounds)
{
    CBattlePathController controller;
    MakeMap(controller, 30, 20);
    controller.GetEntryPoints().push_back(CPt2i(0, 10));
    controller.GetEntryPoints().push_back(CPt2i(29, 10));
    CPt2iList out;
    ASSERT_TRUE(controller.GetPath(CPt2i(40, 12), CPt2i(5, 5), false, out, CBattlePathController::MODE_TABLES));
    // The entry point used is the closer one: (29, 10) is about 11 cells from (40, 12), while (0,
    // 10) is about 40 away.
    EXPECT_EQ(Points(out), (std::vector<CPt2i>{CPt2i(40, 12), CPt2i(29, 10), CPt2i(29, 10), CPt2i(5, 5)}));
    ASSERT_TRUE(controller.GetPath(CPt2i(5, 5), CPt2i(-8, 9), false, out, CBattlePathController::MODE_TABLES));
    EXPECT_EQ(Points(out), (std::vector<CPt2i>{CPt2i(5, 5), CPt2i(0, 10), CPt2i(0, 10), CPt2i(-8, 9)}));
}

TEST_F(BattlePathControllerTest, TablesBuiltWithTheGraphGiveTheSamePathsAsTheSearch)
{
    CBattlePathController controller;
    MakeMap(controller, 100, 100);
    BlockColumn(controller, 50, 10, 89);
    // With true the build also makes the LineIsFree and vicinity tables and the precomputed paths,
    // but not the node-finding table, as the checks below show.
    controller.BuildNodes(true, nullptr, nullptr);
    ASSERT_TRUE(controller.HasLineIsFreeTable());
    ASSERT_TRUE(controller.HasVicinityTable());
    EXPECT_FALSE(controller.HasNodeFindingTable());
    EXPECT_EQ(controller.GetTableNodeCount(), controller.GetGraph().GetVertexCount());
    EXPECT_EQ(controller.GetTableGridSize(), CSize2i(100, 100));
    EXPECT_TRUE(controller.GetGraph().GetPreComputedPath().IsPresent());
    // The table agrees with the map wherever it is asked.
    for (const auto& [nNode, position] : controller.GetGraph().GetPositions())
        for (const CPt2i cell : {CPt2i(0, 0), CPt2i(99, 50), CPt2i(30, 31), CPt2i(60, 95)})
            EXPECT_EQ(controller.IsLineFreeFromNode(nNode, cell),
                      static_cast<const CPathMapInformation&>(controller).IsLineFree(position, cell, false));
    // Each pair lies on either side of the wall in column 50, rows 10 to 89, and its straight line
    // is blocked: from (30, 20) to (70, 50) it crosses that column at row 35. No query can end
    // early with a direct line.
    const CPt2i ends[][2] = {{CPt2i(30, 20), CPt2i(70, 50)}, {CPt2i(30, 35), CPt2i(60, 12)}, {CPt2i(5, 50), CPt2i(95, 50)}};
    for (const auto& pair : ends) {
        for (int nMode : {CBattlePathController::MODE_TABLES, CBattlePathController::MODE_NO_TABLES}) {
            CPt2iList out;
            ASSERT_TRUE(controller.GetPath(pair[0], pair[1], false, out, nMode));
            EXPECT_EQ(*out.begin(), pair[0]);
            EXPECT_EQ(*std::prev(out.end()), pair[1]);
            // A table route heads for the node the table names and goes on from there.
            if (nMode == CBattlePathController::MODE_NO_TABLES) ExpectLegsFree(controller, out);
        }
    }
}

// Nodes 2 and 3 both see node 1, and the edge to node 3 is much shorter, 1 against about 13.5. The
// route still goes through node 2, because its edge comes first and it sees the cell.
TEST_F(BattlePathControllerTest, RouteTakesTheFirstNeighbourThatSeesTheCell)
{
    CBattlePathController controller;
    MakeMap(controller, 20, 10);
    controller.AddNode(CPt2i(0, 0), false, false);   // 1: start
    controller.AddNode(CPt2i(10, 9), false, false);  // 2: first edge of node 1, far
    controller.AddNode(CPt2i(1, 0), false, false);   // 3: a cheaper edge
    // Node-finding entries: node 2 sees every cell itself; node 3 heads for node 2.
    CByteBuilder bytes;
    bytes.Int(1).Byte(1);
    for (int nNode = 1; nNode <= 3; ++nNode) {
        bytes.Byte(1);
        // One run covers all 10 rows of a column. Node 1 gets 511, no route, so its own entry
        // cannot settle the matter and its neighbours have to be tried.
        for (int x = 0; x < 20; ++x) bytes.Short(1).UInt((10u << 10) | (nNode == 1 ? 511u : 2u));
    }
    ASSERT_TRUE(ReadTable(controller, bytes, &CBattlePathController::ReadNodeFindingTable));
    CPt2iList out;
    ASSERT_TRUE(controller.GetNodeRouteToCell(1, CPt2i(15, 5), out));
    EXPECT_EQ(Points(out), (std::vector<CPt2i>{CPt2i(0, 0), CPt2i(10, 9), CPt2i(15, 5)}));
    out.clear();
    // An id that is NO_NODE or not in the graph fails before anything is added to the list.
    EXPECT_FALSE(controller.GetNodeRouteToCell(CBattlePathController::NO_NODE, CPt2i(15, 5), out));
    EXPECT_FALSE(controller.GetNodeRouteToCell(7, CPt2i(15, 5), out));
    EXPECT_TRUE(out.empty());
}

TEST_F(BattlePathControllerTest, NearestNodePosition)
{
    CBattlePathController controller;
    MakeMap(controller, 20, 10);
    CPt2iList out;
    EXPECT_FALSE(controller.GetNearestNodePosition(out, CPt2i(3, 3)));
    // A coordinate of -100000 asks for a list of the nodes instead of the nearest one. That
    // succeeds even on an empty graph, adding nothing, while the ordinary question above fails
    // there.
    EXPECT_TRUE(controller.GetNearestNodePosition(out, CPt2i(-100000, -100000)));
    EXPECT_TRUE(out.empty());
    controller.AddNode(CPt2i(3, 3), false, false);
    controller.AddNode(CPt2i(6, 3), false, false);
    controller.AddNode(CPt2i(0, 3), false, false);
    // Nodes (6, 3) and (0, 3) are both 3 cells away, and the one with the lower id wins.
    ASSERT_TRUE(controller.GetNearestNodePosition(out, CPt2i(3, 3)));  // its own node skipped; first of equals
    EXPECT_EQ(Points(out), std::vector<CPt2i>{CPt2i(6, 3)});
    out.clear();
    ASSERT_TRUE(controller.GetNearestNodePosition(out, CPt2i(5, -100000)));
    // The nodes come in id order, not by distance or position.
    EXPECT_EQ(Points(out), (std::vector<CPt2i>{CPt2i(3, 3), CPt2i(6, 3), CPt2i(0, 3)}));
}

TEST_F(BattlePathControllerTest, LineIsFreeBuildWritesItsProgressLog)
{
    CBattlePathController controller;
    MakeMap(controller, 2, 2, {CPt2i(1, 0)});
    controller.AddNode(CPt2i(0, 0), false, false);
    controller.BuildLineIsFreeTable();
    EXPECT_EQ(controller.LookUpLineIsFree(1, CPt2i(1, 1)), 1);
    // Opened by its bare name, since the build writes into the current folder, and in binary so
    // that line ends are compared as they were written.
    std::ifstream log("NodeLineIsFreeProgressData.txt", std::ios::binary);
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str(),
              "/+\n//\n.....................\n.#\n..\n.....................\n"
              "Starting [1] at (0,0):\nLine [0] -- 1(2)\nLine [1] -- 0(1) 1(1)\n"
              "\nFinished [1] in 0 seconds\n"
              "0 HighTrafficData structs were created, taking 0 bytes (2 bytes per struct)\n\n"
              "\n-----\nFinished initialized nodes for LineIsFree DB:\nTotal time: 0 seconds\nTotal memory used: 0 bytes"
              "\n-----\n");
}

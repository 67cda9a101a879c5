// Tests of CGraph: editing, Dijkstra and the estimate-guided search, the table join, queries, records.
#include "DataStructures/Graph.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <tuple>
#include <random>
#include <vector>

#include "Math/IntList.h"
#include "Math/Pt2iList.h"
#include "PathTestBytes.h"

namespace {
// Copies the list into a vector, so that a test can compare it with a literal sequence in one
// check.
std::vector<int> Ids(const CIntList& list)
{
    return std::vector<int>(list.begin(), list.end());
}

std::vector<CPt2i> Points(const CPt2iList& list)
{
    return std::vector<CPt2i>(list.begin(), list.end());
}

// Vertices 1..n on a row, 10 units apart.
void AddRow(CGraph& graph, int nCount)
{
    // Ids start at 1, so vertex 3 lies at (30, 0). The table tests recognise vertices in a result
    // by these distinct positions.
    for (int i = 1; i <= nCount; ++i) graph.AddVertex(i, CPt2i(10 * i, 0));
}

// Lists the outgoing edges in their stored order, so comparisons check the order as well as the
// values. The vertex must exist, because the edge list pointer is dereferenced without a test.
std::vector<std::pair<int, double>> EdgesOf(const CGraph& graph, int nId)
{
    std::vector<std::pair<int, double>> edges;
    for (const auto& pEdge : *graph.GetEdgeList(nId)) edges.emplace_back(pEdge->m_nTo, pEdge->GetCost());
    return edges;
}

// Adds up the edge costs along a path. Each neighbouring pair of ids must be joined by an edge in
// that direction, since the found edge is used directly. An empty or one-vertex path gives 0.
double SumOfEdges(const CGraph& graph, const std::vector<int>& ids)
{
    double dTotal = 0.0;
    // Writing i + 1 < size() instead of i < size() - 1 keeps an empty path from wrapping the
    // unsigned size around.
    for (size_t i = 0; i + 1 < ids.size(); ++i) dTotal += graph.GetEdgeList(ids[i])->FindEdgeTo(ids[i + 1])->GetCost();
    return dTotal;
}
}  // namespace

TEST(GraphEdit, AddEdgeKeepsOneEdgePerPairWithTheLastValuesAtTheEnd)
{
    CGraph graph;
    AddRow(graph, 3);
    graph.AddEdge(1, 2, 1.0, 2.0, false);
    graph.AddEdge(1, 3, 4.0, 0.0, false);
    // The pair 1 -> 2 exists already. Its old cost of 1 + 2 = 3 gives way to 5 + 0.5 = 5.5, and
    // the edge moves behind 1 -> 3.
    graph.AddEdge(1, 2, 5.0, 0.5, false);
    EXPECT_EQ(EdgesOf(graph, 1), (std::vector<std::pair<int, double>>{{3, 4.0}, {2, 5.5}}));
    EXPECT_TRUE(EdgesOf(graph, 2).empty());

    // The last argument asks for both directions, so vertices 2 and 3 each get an edge of cost 1.5
    // + 1 = 2.5.
    graph.AddEdge(2, 3, 1.5, 1.0, true);
    EXPECT_EQ(EdgesOf(graph, 2), (std::vector<std::pair<int, double>>{{3, 2.5}}));
    EXPECT_EQ(EdgesOf(graph, 3), (std::vector<std::pair<int, double>>{{2, 2.5}}));

    graph.AddEdge(1, 99, 1.0, 0.0, false);  // not a vertex: nothing happens
    EXPECT_EQ(graph.GetEdgeList(1)->size(), 2u);
}

TEST(GraphEdit, NewIdsFollowTheLargestAndRemovalTakesIncomingEdges)
{
    CGraph graph;
    EXPECT_EQ(graph.AddVertex(CPt2i(0, 0)), 1);
    graph.AddVertex(2, CPt2i(1, 0));
    graph.AddVertex(7, CPt2i(2, 0));
    // A taken id is refused and the vertex keeps its first position.
    EXPECT_FALSE(graph.AddVertex(7, CPt2i(9, 9)));
    EXPECT_EQ(graph.GetVertexPosition(7), CPt2i(2, 0));
    // The new id is the largest one plus 1, here 7 + 1 = 8. The unused ids 3 to 6 are not filled
    // in.
    EXPECT_EQ(graph.AddVertex(CPt2i(3, 0)), 8);

    graph.AddEdge(1, 7, 1.0, 0.0, true);
    // This edge runs only towards 7, so vertex 7 has no edge of its own leading back to 2. Removal
    // still has to find and drop it, while 2 -> 1 stays.
    graph.AddEdge(2, 7, 1.0, 0.0, false);
    graph.AddEdge(2, 1, 1.0, 0.0, false);
    graph.RemoveVertex(7);
    EXPECT_FALSE(graph.IsVertex(7));
    EXPECT_EQ(graph.GetEdgeList(7), nullptr);
    EXPECT_TRUE(EdgesOf(graph, 1).empty());
    EXPECT_EQ(EdgesOf(graph, 2), (std::vector<std::pair<int, double>>{{1, 1.0}}));
    // An id that is not a vertex gives the position (-1000, -1000).
    EXPECT_EQ(graph.GetVertexPosition(7), CPt2i(-1000, -1000));
}

TEST(GraphQuery, FindVertexAtAndNearestVertices)
{
    CGraph graph;
    graph.AddVertex(4, CPt2i(10, 0));
    graph.AddVertex(2, CPt2i(3, 0));
    graph.AddVertex(9, CPt2i(-3, 0));
    graph.AddVertex(1, CPt2i(10, 0));
    // Vertices 1 and 4 share this point. The smaller id is returned although 4 was added first.
    EXPECT_EQ(graph.FindVertexAt(CPt2i(10, 0)), 1);
    EXPECT_EQ(graph.FindVertexAt(CPt2i(5, 5)), -1);

    CIntList nearest;
    // Five are asked for but only four exist, and the return value is the number delivered.
    EXPECT_EQ(graph.GetNearestVertices(5, CPt2i(0, 0), nearest), 4);
    // Equal distances: the vertex considered later (larger id) stands first.
    EXPECT_EQ(Ids(nearest), (std::vector<int>{9, 2, 4, 1}));
    CIntList two;
    // Seen from x = 9, vertices 1 and 4 are both 1 away and vertex 2 is 6 away. The limit of two
    // cuts off the rest, and the tie again puts the larger id first.
    EXPECT_EQ(graph.GetNearestVertices(2, CPt2i(9, 0), two), 2);
    EXPECT_EQ(Ids(two), (std::vector<int>{4, 1}));
}

TEST(GraphQuery, PathCostUsesEdgesAndTheStraightDistanceForALonePair)
{
    CGraph graph;
    graph.AddVertex(1, CPt2i(0, 0));
    graph.AddVertex(2, CPt2i(3, 4));
    graph.AddVertex(3, CPt2i(4, 5));
    // The only edge. Its cost of 2 + 0.25 counts wherever a path steps from 2 to 3.
    graph.AddEdge(2, 3, 2.0, 0.25, false);
    CIntList pair;
    pair.push_back(1);
    pair.push_back(3);
    EXPECT_EQ(graph.GetPathCost(pair), 6.0);  // sqrt(41) = 6.4 rounded
    CIntList edge;
    edge.push_back(2);
    edge.push_back(3);
    EXPECT_EQ(graph.GetPathCost(edge), 2.25);
    // With three vertices the straight distance is no longer used for a step without an edge,
    // unlike the lone pair above.
    CIntList three;
    for (int n : {1, 2, 3}) three.push_back(n);
    EXPECT_EQ(graph.GetPathCost(three), 2.25);  // 1 -> 2 has no edge and adds nothing
}

TEST(GraphDijkstra, FindsTheCheapestPathAndPutsItInFront)
{
    CGraph graph;
    AddRow(graph, 4);
    // The direct edge costs 5, while the detour over 3 costs 1 + 1 = 2 and has to win despite its
    // extra step.
    graph.AddEdge(1, 2, 5.0, 0.0, false);
    graph.AddEdge(1, 3, 1.0, 0.0, false);
    graph.AddEdge(3, 2, 1.0, 0.0, false);
    CIntList path;
    // 42 is not a vertex. It only marks the earlier content of the list, which must end up behind
    // the new path.
    path.push_back(42);
    EXPECT_TRUE(graph.FindVertexPath(1, 2, path, CGraph::MODE_DIJKSTRA));
    EXPECT_EQ(Ids(path), (std::vector<int>{1, 3, 2, 42}));

    CIntList self;
    // Start and goal are the same, so the path is that single vertex and no edge is needed.
    EXPECT_TRUE(graph.FindVertexPath(3, 3, self, CGraph::MODE_DIJKSTRA));
    EXPECT_EQ(Ids(self), (std::vector<int>{3}));

    CIntList none;
    none.push_back(7);
    // The edges run one way only, so nothing leads from 2 back to 1. The next calls fail because
    // vertex 4 has no edges, 99 is not a vertex and 7 is not a mode. All of them must leave the
    // list as it was.
    EXPECT_FALSE(graph.FindVertexPath(2, 1, none, CGraph::MODE_DIJKSTRA));
    EXPECT_FALSE(graph.FindVertexPath(1, 4, none, CGraph::MODE_ESTIMATE));
    EXPECT_FALSE(graph.FindVertexPath(1, 99, none, CGraph::MODE_DIJKSTRA));
    EXPECT_FALSE(graph.FindVertexPath(1, 2, none, 7));
    EXPECT_EQ(Ids(none), (std::vector<int>{7}));
}

// Equal distances leave the open set in arrival order; the estimate-guided search keeps the place
// a vertex first took, even after it was improved.
TEST(GraphSearchTies, TieOrderOfBothModes)
{
    for (bool bReverse : {false, true}) {
        CGraph graph;
        // All vertices share one point, so the distances between them are 0 and only edge costs
        // and arrival order can decide.
        for (int nId = 1; nId <= 4; ++nId) graph.AddVertex(nId, CPt2i(0, 0));
        // Swapping the order in which the two equal edges are added changes which of 2 and 3
        // enters the open set first, and so which of them the path goes through.
        graph.AddEdge(1, bReverse ? 3 : 2, 1.0, 0.0, false);
        graph.AddEdge(1, bReverse ? 2 : 3, 1.0, 0.0, false);
        graph.AddEdge(2, 4, 1.0, 0.0, false);
        graph.AddEdge(3, 4, 1.0, 0.0, false);
        for (int nMode : {CGraph::MODE_DIJKSTRA, CGraph::MODE_ESTIMATE}) {
            CIntList path;
            ASSERT_TRUE(graph.FindVertexPath(1, 4, path, nMode));
            EXPECT_EQ(Ids(path), (std::vector<int>{1, bReverse ? 3 : 2, 4})) << "mode " << nMode;
        }
    }

    CGraph graph;
    for (int nId = 1; nId <= 5; ++nId) graph.AddVertex(nId, CPt2i(0, 0));
    graph.AddEdge(1, 2, 5.0, 0.0, false);
    graph.AddEdge(1, 3, 2.0, 0.0, false);
    graph.AddEdge(1, 5, 1.0, 0.0, false);
    graph.AddEdge(5, 2, 1.0, 0.0, false);  // vertex 2 improved to 2 while open, ahead of 3
    graph.AddEdge(2, 4, 1.0, 0.0, false);
    graph.AddEdge(3, 4, 1.0, 0.0, false);
    CIntList path;
    // Routes 1, 5, 2, 4 and 1, 3, 4 both cost 3. Vertices 2 and 3 wait with equal cost 2, but 2
    // entered first at cost 5, so it is taken first and reaches 4 before 3 does.
    ASSERT_TRUE(graph.FindVertexPath(1, 4, path, CGraph::MODE_ESTIMATE));
    EXPECT_EQ(Ids(path), (std::vector<int>{1, 5, 2, 4}));
}

TEST(GraphDijkstra, CostsMatchAllPairsShortestPathsOnRandomGraphs)
{
    // A fixed seed gives the same sequence of random numbers in each run.
    std::mt19937 random(1234);
    for (int nGraph = 0; nGraph < 20; ++nGraph) {
        const int nCount = 12;
        CGraph graph;
        for (int nId = 1; nId <= nCount; ++nId) graph.AddVertex(nId, CPt2i(random() % 100, random() % 100));
        // Both indexes are vertex ids, so row and column 0 stay unused. DBL_MAX marks a pair
        // without a path.
        std::vector<std::vector<double>> best(nCount + 1, std::vector<double>(nCount + 1, DBL_MAX));
        for (int e = 0; e < 30; ++e) {
            const int a = 1 + random() % nCount;
            const int b = 1 + random() % nCount;
            // Costs are whole numbers from 1 to 20, so their sums are exact in a double and can be
            // compared for equality below.
            const double dCost = 1 + random() % 20;
            graph.AddEdge(a, b, dCost, 0.0, false);
            if (a != b) best[a][b] = dCost;  // the last call for a pair wins, as in the graph
        }
        // Done after the edges are drawn. Staying at a vertex costs 0, which matches the
        // one-vertex path found when i equals j.
        for (int v = 1; v <= nCount; ++v) best[v][v] = 0.0;
        // Floyd-Warshall: after round k, best[i][j] is the cheapest cost using only vertices 1 to
        // k in between. That is why k has to be the outermost loop. The DBL_MAX tests keep
        // unreachable pairs out of the sums.
        for (int k = 1; k <= nCount; ++k)
            for (int i = 1; i <= nCount; ++i)
                for (int j = 1; j <= nCount; ++j)
                    if (best[i][k] < DBL_MAX && best[k][j] < DBL_MAX) best[i][j] = std::min(best[i][j], best[i][k] + best[k][j]);
        for (int i = 1; i <= nCount; ++i) {
            for (int j = 1; j <= nCount; ++j) {
                CIntList path;
                const bool bFound = graph.FindVertexPath(i, j, path, CGraph::MODE_DIJKSTRA);
                ASSERT_EQ(bFound, best[i][j] < DBL_MAX) << i << " -> " << j;
                CIntList guided;
                // The estimate-guided search must agree on whether a path exists.
                ASSERT_EQ(graph.FindVertexPath(i, j, guided, CGraph::MODE_ESTIMATE), bFound);
                if (!bFound) continue;
                EXPECT_EQ(SumOfEdges(graph, Ids(path)), best[i][j]);
                EXPECT_EQ(Ids(path).front(), i);
                EXPECT_EQ(Ids(path).back(), j);
                // Only a lower bound is required here, because the guided search may return a
                // dearer path than the optimum.
                EXPECT_GE(SumOfEdges(graph, Ids(guided)), best[i][j]);
            }
        }
    }
}

// Fixture for the searches that enter and leave the stored table over edges. Setup adds no edges,
// so each test decides which vertices can reach the table and which can be reached from it.
class GraphTableJoin : public ::testing::Test {
protected:
    // Vertices 1..6 on a row; the table (N = 6) knows 2 -> 3 -> 4 for the pair (2, 4).
    void SetUp() override
    {
        AddRow(m_graph, 6);
        m_graph.GetPreComputedPath().Init(6);
        SetTablePath(2, 4, {2, 3, 4}, 2.0);
    }
    // Takes vertex ids, which start at 1 here, while the table counts from 0, so the pair (2, 4)
    // is stored at (1, 3). The ids are appended, so a second call for the same pair would lengthen
    // its path.
    void SetTablePath(int i, int j, const std::vector<int>& ids, double dCost)
    {
        CGraphPreComputedPath& table = m_graph.GetPreComputedPath();
        table.SetCost(i - 1, j - 1, dCost);
        for (int nId : ids) table.GetPath(i - 1, j - 1).push_back(nId);
    }
    // Turns the expected ids into points, since GetPath delivers positions instead of ids.
    std::vector<CPt2i> Positions(const std::vector<int>& ids) const
    {
        std::vector<CPt2i> points;
        for (int nId : ids) points.push_back(m_graph.GetVertexPosition(nId));
        return points;
    }
    CGraph m_graph;
};

TEST_F(GraphTableJoin, DirectEdgeWinsWhateverTheTableHolds)
{
    // The direct edge is taken even at a cost of 50.
    m_graph.AddEdge(1, 6, 50.0, 0.0, false);
    m_graph.AddEdge(6, 4, 1.0, 0.0, true);
    CPt2iList out;
    // Earlier content of the output stays in front and the new points go behind it, the reverse of
    // what FindVertexPath does with its list.
    out.push_back(CPt2i(-1, -1));
    ASSERT_TRUE(m_graph.GetPath(1, 6, out, CGraph::MODE_TABLE));
    EXPECT_EQ(Points(out), (std::vector<CPt2i>{CPt2i(-1, -1), CPt2i(10, 0), CPt2i(60, 0)}));
}

TEST_F(GraphTableJoin, JoinsThroughTheCheapestPair)
{
    // This pair is cheaper inside the table, 1 against 2, but costs 4 to enter. Comparing only the
    // table costs would pick the wrong route.
    SetTablePath(5, 4, {5, 4}, 1.0);
    m_graph.AddEdge(1, 2, 1.0, 0.0, true);
    m_graph.AddEdge(1, 5, 4.0, 0.0, true);
    m_graph.AddEdge(6, 4, 1.0, 0.0, true);
    CPt2iList out;
    ASSERT_TRUE(m_graph.GetPath(1, 6, out, CGraph::MODE_TABLE));
    EXPECT_EQ(Points(out), Positions({1, 2, 3, 4, 6}));  // 1 + 2 + 1 beats 4 + 1 + 1
}

// An edge from `to` back to `from` neither discards the pair found nor makes a direct path.
TEST_F(GraphTableJoin, EdgeBackToFromKeepsTheBestPair)
{
    m_graph.AddEdge(1, 2, 1.0, 0.0, false);
    // The two-way edge supplies the step 4 -> 6 that the join needs to leave the table.
    m_graph.AddEdge(6, 4, 1.0, 0.0, true);
    m_graph.AddEdge(6, 1, 1.0, 0.0, false);
    CPt2iList out;
    ASSERT_TRUE(m_graph.GetPath(1, 6, out, CGraph::MODE_TABLE));
    EXPECT_EQ(Points(out), Positions({1, 2, 3, 4, 6}));
}

// The last step is j -> to, so its cost is that edge's, and a j without it is no candidate.
TEST_F(GraphTableJoin, LastStepCostsTheEdgeIntoTo)
{
    SetTablePath(2, 5, {2, 5}, 2.0);
    m_graph.AddEdge(1, 2, 1.0, 0.0, false);
    // Edges out of 6 carry the opposite costs of the edges into it. With the costs into 6, leaving
    // from 4 gives 1 + 2 + 100 = 103 and from 5 gives 1 + 2 + 1 = 4. Using the reverse edges would
    // swap the two totals and choose vertex 4.
    m_graph.AddEdge(6, 4, 1.0, 0.0, false);
    m_graph.AddEdge(4, 6, 100.0, 0.0, false);
    m_graph.AddEdge(6, 5, 100.0, 0.0, false);
    m_graph.AddEdge(5, 6, 1.0, 0.0, false);
    CPt2iList out;
    ASSERT_TRUE(m_graph.GetPath(1, 6, out, CGraph::MODE_TABLE));
    EXPECT_EQ(Points(out), Positions({1, 2, 5, 6}));
}

TEST_F(GraphTableJoin, FallsBackToTheSearchWithoutAUsablePair)
{
    // The pair (2, 5) has no table path, so the search finds the route over the edges.
    m_graph.AddEdge(1, 2, 1.0, 0.0, true);
    m_graph.AddEdge(2, 5, 1.0, 0.0, true);
    m_graph.AddEdge(6, 5, 1.0, 0.0, true);
    CPt2iList out;
    ASSERT_TRUE(m_graph.GetPath(1, 6, out, CGraph::MODE_TABLE));
    EXPECT_EQ(Points(out), Positions({1, 2, 5, 6}));

    CPt2iList none;
    // Vertex 3 has no edges, so neither the table nor the search can reach it, and 77 is not a
    // vertex. Both failures must add nothing to the output.
    EXPECT_FALSE(m_graph.GetPath(1, 3, none, CGraph::MODE_TABLE));
    EXPECT_FALSE(m_graph.GetPath(1, 77, none, CGraph::MODE_TABLE));
    EXPECT_TRUE(none.empty());

    CPt2iList dijkstra;
    ASSERT_TRUE(m_graph.GetPath(1, 6, dijkstra, CGraph::MODE_DIJKSTRA));
    EXPECT_EQ(Points(dijkstra), Positions({1, 2, 5, 6}));
}

// ---- Records ----

namespace {
// Fills the caller's graph and returns the same object, so that the call can stand inside a write.
// Vertices are added out of id order, one edge is two-way, and the 3 x 3 table holds one path,
// from vertex 1 to vertex 3, at (0, 2).
CGraph& SampleGraph(CGraph& graph)
{
    graph.AddVertex(1, CPt2i(5, 6));
    graph.AddVertex(3, CPt2i(-7, 8));
    graph.AddVertex(2, CPt2i(0, 100));
    graph.AddEdge(1, 3, 1.5, 0.25, true);
    graph.AddEdge(2, 1, 4.0, 0.0, false);
    graph.GetPreComputedPath().Init(3);
    // Equals the cost of the edge 1 -> 3, 1.5 + 0.25.
    graph.GetPreComputedPath().SetCost(0, 2, 1.75);
    graph.GetPreComputedPath().GetPath(0, 2).push_back(1);
    graph.GetPreComputedPath().GetPath(0, 2).push_back(3);
    return graph;
}

// Builds one vertex's stored edge list: list version 1, the number of edges, then for each edge
// its version, both ids and two costs. The second cost is 0, so the total equals the given value.
PathByteBuilder EdgeListBytes(std::vector<std::tuple<int, int, double>> edges)
{
    PathByteBuilder bytes;
    bytes.Int(1).Int(static_cast<int32_t>(edges.size()));
    for (const auto& [nFrom, nTo, dCost] : edges) bytes.Int(1).Int(nFrom).Int(nTo).Double(dCost).Double(0.0);
    return bytes;
}
}  // namespace

TEST(GraphRecord, RoundTripKeepsVerticesEdgesAndTable)
{
    CGraph graph;
    const PathBytes bytes = WritePathRecord(SampleGraph(graph));
    CGraph copy;
    ASSERT_TRUE(ReadPathRecord(copy, bytes));
    // Writing the copy again compares the whole content at once. The checks after it pin down
    // single values, such as the edge 3 -> 1 that came from the two-way call.
    EXPECT_EQ(WritePathRecord(copy), bytes);
    EXPECT_EQ(copy.GetVertexPosition(3), CPt2i(-7, 8));
    EXPECT_EQ(EdgesOf(copy, 3), (std::vector<std::pair<int, double>>{{1, 1.75}}));
    EXPECT_EQ(Ids(copy.GetPreComputedPath().GetPath(0, 2)), (std::vector<int>{1, 3}));
    EXPECT_EQ(copy.GetPreComputedPath().GetCost(0, 2), 1.75);
}

TEST(GraphRecord, TableWithoutRowsIsStoredAsAbsent)
{
    CGraphPreComputedPath table;
    // Table version 2, size 0 and a present flag of 0, with no cells after it.
    EXPECT_EQ(WritePathRecord(table), PathByteBuilder().Int(2).Int(0).Byte(0).Get());
    CGraphPreComputedPath copy;
    // The target starts with a 2 x 2 table, so reading the absent one has to remove it.
    copy.Init(2);
    ASSERT_TRUE(ReadPathRecord(copy, WritePathRecord(table)));
    EXPECT_FALSE(copy.IsPresent());
}

TEST(GraphRecord, OlderVersionsRead)
{
    // Version 1: no ids (0, 1, 2 in file order), no table.
    const PathBytes v1 = PathByteBuilder()
                             .Int(1).Int(3)
                             .Int(10).Int(20).Append(EdgeListBytes({{0, 2, 3.0}}).Get())
                             .Int(30).Int(40).Append(EdgeListBytes({}).Get())
                             .Int(50).Int(60).Append(EdgeListBytes({{2, 0, 1.0}}).Get())
                             .Get();
    CGraph graph;
    // Each vertex is stored only as x, y and its edge list. The third one therefore gets id 2, the
    // id its own edge to 0 already uses.
    ASSERT_TRUE(ReadPathRecord(graph, v1));
    EXPECT_EQ(graph.GetVertexCount(), 3);
    EXPECT_EQ(graph.GetVertexPosition(0), CPt2i(10, 20));
    EXPECT_EQ(graph.GetVertexPosition(2), CPt2i(50, 60));
    EXPECT_EQ(EdgesOf(graph, 0), (std::vector<std::pair<int, double>>{{2, 3.0}}));

    // Version 2: ids, no table.
    const PathBytes v2 = PathByteBuilder()
                             .Int(2).Int(2)
                             .Int(9).Int(1).Int(2).Append(EdgeListBytes({{9, 4, 2.0}}).Get())
                             .Int(4).Int(3).Int(4).Append(EdgeListBytes({}).Get())
                             .Get();
    // Read into the graph that still holds the version 1 data. Id 0 must be gone afterwards, so a
    // read replaces the old vertices.
    ASSERT_TRUE(ReadPathRecord(graph, v2));
    EXPECT_EQ(graph.GetVertexCount(), 2);
    EXPECT_FALSE(graph.IsVertex(0));
    EXPECT_EQ(EdgesOf(graph, 9), (std::vector<std::pair<int, double>>{{4, 2.0}}));

    // Version 3 holding a version-1 table (no present flag).
    const PathBytes v3 = PathByteBuilder()
                             .Int(3).Int(1)
                             .Int(1).Int(0).Int(0).Append(EdgeListBytes({}).Get())
                             .Int(1).Int(1).Double(0.5).IntList({1})
                             .Get();
    // The table part is version 1, size 1, then the cost and path of its single cell. A reader
    // expecting the flag byte of version 2 would take it from the cost.
    ASSERT_TRUE(ReadPathRecord(graph, v3));
    EXPECT_EQ(graph.GetPreComputedPath().GetSize(), 1);
    EXPECT_EQ(Ids(graph.GetPreComputedPath().GetPath(0, 0)), (std::vector<int>{1}));
}

TEST(GraphRecord, BrokenRecordsFailAndLeaveTheGraphEmpty)
{
    CGraph sample;
    const PathBytes good = WritePathRecord(SampleGraph(sample));
    // Version 3, one vertex, id 1 at (0, 0), stopping just before its edge list. The cases append
    // an edge list and table data, so a bad value can be placed in either part.
    const PathBytes oneVertex = PathByteBuilder().Int(3).Int(1).Int(1).Int(0).Int(0).Get();
    struct Case {
        const char* pszName;
        PathBytes bytes;
    };
    PathBytes badCount = good;
    badCount[4] = 0x7f;  // vertex count far beyond the bytes
    // Some cases are well formed in length and fail only on meaning: ids 5 and 8 are named
    // although vertex 1 is the only one, or an edge in the list of vertex 1 claims to start at 2.
    // A table size of 40000 claims 1.6 billion cells with none stored.
    const Case cases[] = {
        {"truncated", CutShort(good, 5)},
        {"corrupted vertex count", badCount},
        {"unknown version", PathByteBuilder().Int(4).Int(0).Get()},
        {"N x N table from 12 bytes",
         PathByteBuilder().Append(oneVertex).Append(EdgeListBytes({}).Get()).Int(2).Int(40000).Byte(1).Get()},
        {"negative table size",
         PathByteBuilder().Append(oneVertex).Append(EdgeListBytes({}).Get()).Int(2).Int(-3).Byte(1).Get()},
        {"bad table flag", PathByteBuilder().Append(oneVertex).Append(EdgeListBytes({}).Get()).Int(2).Int(0).Byte(7).Get()},
        {"edge to a missing vertex",
         PathByteBuilder().Append(oneVertex).Append(EdgeListBytes({{1, 5, 1.0}}).Get()).Int(2).Int(0).Byte(0).Get()},
        {"edge stored with another vertex",
         PathByteBuilder().Append(oneVertex).Append(EdgeListBytes({{2, 1, 1.0}}).Get()).Int(2).Int(0).Byte(0).Get()},
        {"table path naming a missing vertex",
         PathByteBuilder().Append(oneVertex).Append(EdgeListBytes({}).Get()).Int(2).Int(1).Byte(1).Double(0.0).IntList({8}).Get()},
        {"vertex id twice",
         PathByteBuilder().Int(2).Int(2).Int(1).Int(0).Int(0).Append(EdgeListBytes({}).Get())
             .Int(1).Int(0).Int(0).Append(EdgeListBytes({}).Get()).Get()},
        {"edge of unknown version", PathByteBuilder().Append(oneVertex).Int(1).Int(1).Int(2).Int(1).Int(1).Double(0).Double(0).Get()},
        {"cost not a number",
         PathByteBuilder().Append(oneVertex).Append(EdgeListBytes({{1, 1, std::numeric_limits<double>::quiet_NaN()}}).Get())
             .Int(2).Int(0).Byte(0).Get()},
    };
    for (const Case& test : cases) {
        CGraph graph;
        // The graph starts with vertices and a table, so the checks below show that a failed read
        // clears both.
        SampleGraph(graph);
        // Starts as true, so a false afterwards can only come from the read.
        bool bFileOk = true;
        EXPECT_FALSE(ReadPathRecord(graph, test.bytes, &bFileOk)) << test.pszName;
        EXPECT_FALSE(bFileOk) << test.pszName;
        EXPECT_EQ(graph.GetVertexCount(), 0) << test.pszName;
        EXPECT_FALSE(graph.GetPreComputedPath().IsPresent()) << test.pszName;
    }
}

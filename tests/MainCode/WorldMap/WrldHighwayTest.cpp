// Tests of the highway graphs and nearest-vertex tables: edges within the radius, the table's winners
// against a plain search over every vertex, the cache files, broken caches and refused maps.
#include "MainCode/WorldMap/WrldGeography.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "Common/ByteBuilder.h"
#include "Common/FileBytes.h"
#include "DataStructures/Graph.h"
#include "Math/IntList.h"
#include "WorldMapFixture.h"

namespace {

using namespace WorldMapFixture;

// Builds highway graphs from small bitmaps and compares the edges, the vertex chosen for each cell
// and the written files with values worked out by hand or by a plain search. Setup makes a fresh
// grid and an empty bitmap, the test then adds walls and vertex pixels, and Run builds from them,
// so this order must be kept. The files stay in the test's folder between runs and are read in
// place of the bitmap, which is why some tests delete them and others rely on them.
const char* const GRAPH = "highway.gph";
const char* const TABLE = "highway.tbl";
const char* const RESULT = "result.bmp";

class WrldHighwayTest : public CLogFolderTest {
protected:
    WrldHighwayTest() : CLogFolderTest(0) {}

    // A grid of plain cells (2 each) with the blocked cells given, and an empty highway bitmap of
    // nWidth x nHeight pixels over a map nMapWidth wide.
    void Setup(int nColumns, int nRows, int nWidth, int nHeight, int nMapWidth)
    {
        InitGrid(m_grid, nColumns, nRows);
        for (int x = 0; x < nColumns; ++x)
            for (int y = 0; y < nRows; ++y) m_grid.SetCell(CPt2i(x, y), 2);
        // Height comes before width here, and the third argument is the bytes of a row, three for
        // each pixel.
        m_highway.Create(nHeight, nWidth, nWidth * 3, IMAGE_FORMAT_BGR24);
        m_nMapWidth = nMapWidth;
        m_nMapHeight = nRows * CELL;
    }
    bool Run()
    {
        return m_geography.InitHighwayGraph(m_grid, true, m_nMapWidth, m_nMapHeight, m_highway, GRAPH, TABLE, RESULT);
    }
    std::vector<std::pair<int, double>> Edges(int nId) const
    {
        std::vector<std::pair<int, double>> edges;
        // The list keeps the graph's own order, so comparing it checks the order of the edges as
        // well as their targets and costs.
        for (const auto& pEdge : *m_grid.GetGraph().GetEdgeList(nId)) edges.emplace_back(pEdge->m_nTo, pEdge->m_dFirst);
        return edges;
    }
    Bytes FileBytes(const char* pszName) const { return TEST_ReadFileBytes(m_dir / pszName); }
    void WriteBytes(const char* pszName, const Bytes& bytes) const { TEST_WriteFileBytes(m_dir / pszName, bytes); }
    // The id of the vertex the table gives the cell, or -1 when it has none.
    int Entry(int x, int y) const { return m_grid.GetNearbyVertices().GetVertex(m_grid.GetCellIndex(CPt2i(x, y))); }

    CPathMapInformation m_grid;
    CMyImage m_highway;
    CWrldGeography m_geography;
    int m_nMapWidth = 0;
    int m_nMapHeight = 0;
};

TEST_F(WrldHighwayTest, VerticesJoinWithinTheRadiusOnly)
{
    struct Case {
        int nSecondX;
        size_t nEdges;
    };
    // The limit of 1000 units is exclusive. Both second vertices lie in column 66 (999 / 15 and
    // 1000 / 15, rounded down), so only the straight distance tells the two cases apart.
    for (const Case& c : {Case{999, 1}, Case{1000, 0}}) {
        // Files left by the case before would be read instead of the new bitmap.
        std::filesystem::remove(m_dir / GRAPH);
        std::filesystem::remove(m_dir / TABLE);
        // One pixel per map unit: the vertices lie c.nSecondX units apart on the top row of cells.
        Setup(67, 2, 1005, 1, 1005);
        m_highway.SetPixel(0, 0, PLAIN);
        m_highway.SetPixel(c.nSecondX, 0, PLAIN);
        ASSERT_TRUE(Run());
        ASSERT_EQ(m_grid.GetGraph().GetVertexCount(), 2);
        EXPECT_EQ(m_grid.GetGraph().GetVertexPosition(1), CPt2i(c.nSecondX, 0));
        EXPECT_EQ(Edges(0).size(), c.nEdges) << c.nSecondX;
        EXPECT_EQ(Edges(1).size(), c.nEdges) << c.nSecondX;
        if (c.nEdges) {
            // 66 straight steps of cost 2, in each direction.
            EXPECT_EQ(Edges(0)[0], std::make_pair(1, 132.0));
            EXPECT_EQ(Edges(1)[0], std::make_pair(0, 132.0));
        }
    }
    // The graph file as written for the 999-unit pair (the second case's file was removed first, so
    // build it again).
    std::filesystem::remove(m_dir / GRAPH);
    std::filesystem::remove(m_dir / TABLE);
    Setup(67, 2, 1005, 1, 1005);
    m_highway.SetPixel(0, 0, PLAIN);
    m_highway.SetPixel(999, 0, PLAIN);
    ASSERT_TRUE(Run());
    // After the leading 3 comes the vertex count, then each vertex with its id and position,
    // followed by its outgoing edge. The pair is therefore stored twice, as 0 to 1 and as 1 to 0,
    // each at cost 132.
    const Bytes expected = CByteBuilder()
                               .Ints({3, 2, 0, 0, 0, 1, 1, 1, 0, 1})
                               .Double(132.0)
                               .Double(0.0)
                               .Ints({1, 999, 0, 1, 1, 1, 1, 0})
                               .Double(132.0)
                               .Double(0.0)
                               .Ints({2, 0})
                               .Byte(0)
                               .Get();
    EXPECT_EQ(FileBytes(GRAPH), expected);
}

TEST_F(WrldHighwayTest, EachCellTakesTheCheapestOfItsFiveNearestVertices)
{
    // A long map of three radius buckets with random walls; scale 15, so a pixel is a cell.
    const int nColumns = 150;
    const int nRows = 8;
    // The map is 150 * 15 = 2250 units long, so some pairs of vertices lie within the radius of
    // 1000 and others beyond it.
    Setup(nColumns, nRows, nColumns, nRows, nColumns * CELL);
    // The fixed seed gives the same walls and vertices on every run; changing the order of the
    // draws below changes the map.
    std::mt19937 random(7);
    for (int x = 0; x < nColumns; ++x)
        for (int y = 0; y < nRows; ++y)
            if (random() % 5 == 0) m_grid.SetCell(CPt2i(x, y), 255);
    // The vertices stand nine columns, or 135 units, apart. A cell in the middle has more than
    // five of them within 1000 units, so the limit of five nearest really decides there.
    for (int x = 3; x < nColumns; x += 9) m_highway.SetPixel(x, static_cast<int>(random() % nRows), PLAIN);
    ASSERT_TRUE(Run());
    const CGraph& graph = m_grid.GetGraph();
    CPathFinder finder(CWrldGeography::PATHFINDER_LIMIT);
    // Gives the cost of the path between two map points, or false when no path joins them; dCost
    // is then left as it was.
    auto cost = [&](const CPt2i& from, const CPt2i& to, double& dCost) {
        const CPathNode* pNode =
            finder.FindPath(m_grid.WorldToCell(from), m_grid.WorldToCell(to), 500, nullptr, m_grid);
        if (!pNode) return false;
        std::vector<CPt2i> cells;
        // The nodes lead from the target back to the start, so the sum below runs from the end of
        // the list to take each step in walking direction.
        for (; pNode; pNode = pNode->m_pParent) cells.push_back(pNode->m_Cell);
        dCost = 0.0;
        for (size_t n = cells.size() - 1; n > 0; --n) dCost += m_grid.GetStepCost(cells[n], cells[n - 1]);
        return true;
    };
    // Edges: every pair closer than 1000 units that a path joins, in ascending target order.
    for (const auto& [i, from] : graph.GetPositions()) {
        std::vector<std::pair<int, double>> expected;
        for (const auto& [j, to] : graph.GetPositions()) {
            const int64_t dx = from.x - to.x;
            const int64_t dy = from.y - to.y;
            double dCost = 0.0;
            // The path search comes last because it is the costly test and the one that sets
            // dCost.
            if (j != i && dx * dx + dy * dy < 1000 * 1000 && cost(from, to, dCost)) expected.emplace_back(j, dCost);
        }
        EXPECT_EQ(Edges(i), expected) << "vertex " << i;
    }
    int nJoined = 0;
    for (int y = 0; y < nRows; ++y)
        for (int x = 0; x < nColumns; ++x) {
            // A blocked cell keeps -1, as does a cell from which no candidate can be reached.
            int nBest = -1;
            if (m_grid.IsCellPassable(CPt2i(x, y))) {
                const CPt2i centre = m_grid.CellToWorld(CPt2i(x, y));
                CIntList nearest;
                // The five are picked by distance before any path is searched. One that is too far
                // or unreachable is dropped, and no sixth vertex takes its place.
                graph.GetNearestVertices(5, centre, nearest);
                double dBest = 1e300;
                for (const int nId : nearest) {
                    const CPt2i pos = graph.GetVertexPosition(nId);
                    const int64_t dx = pos.x - centre.x;
                    const int64_t dy = pos.y - centre.y;
                    double dCost = 0.0;
                    // The strict comparison keeps the earlier candidate when two cost the same.
                    if (dx * dx + dy * dy < 1000 * 1000 && cost(centre, pos, dCost) && dCost < dBest) {
                        dBest = dCost;
                        nBest = nId;
                    }
                }
            }
            nJoined += nBest >= 0;
            ASSERT_EQ(Entry(x, y), nBest) << x << "," << y;
        }
    // Guards against a map so walled in that nearly every entry is -1: more than 600 of the 1200
    // cells must have a vertex.
    EXPECT_GT(nJoined, nColumns * nRows / 2);
}

TEST_F(WrldHighwayTest, EqualCostsKeepTheFirstCandidateAndAnIslandIsDetached)
{
    // Vertices at cells (1, 0) and (5, 0); cell (3, 0) lies between them at equal distance and cost,
    // so the candidate with the larger id comes first and stays. Cells 8 and 9 are an island.
    Setup(10, 1, 10, 1, 10 * CELL);
    // With a single row there is no way round this wall, which cuts off cells 8 and 9.
    m_grid.SetCell(CPt2i(7, 0), 255);
    m_highway.SetPixel(1, 0, PLAIN);
    m_highway.SetPixel(5, 0, PLAIN);
    ASSERT_TRUE(Run());
    // At 2 a step, cell 2 pays 2 to vertex 0 and 6 to vertex 1 and takes 0. Cell 3 pays 4 to
    // either and takes 1, the first candidate. The wall and the two cells behind it have no
    // vertex.
    const int anExpected[10] = {0, 0, 0, 1, 1, 1, 1, -1, -1, -1};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(Entry(x, 0), anExpected[x]) << x;
    EXPECT_TRUE(m_geography.HadDetachedCells());
    EXPECT_NE(LogText().find("found a detached map pos: (8,0)"), std::string::npos);
    CMyImage result;
    // LoadBmp returns 0 on success. The picture tells a blocked cell, a joined one and a detached
    // one apart by colour.
    ASSERT_EQ(result.LoadBmp(RESULT), 0);
    EXPECT_EQ(result.GetPixelColour(7, 0), 29u);
    EXPECT_EQ(result.GetPixelColour(3, 0), 156u);
    EXPECT_EQ(result.GetPixelColour(8, 0), 9u);
    // The table file: version 2, the flag, the count and the entries.
    CByteBuilder table;
    table.Int(2).Byte(1).Int(10);
    // Entries are 16 bits wide and signed, so -1 is stored as it is.
    for (const int n : anExpected) table.Short(static_cast<int16_t>(n));
    EXPECT_EQ(FileBytes(TABLE), table.Get());
}

TEST_F(WrldHighwayTest, CachesAreReadAgainAndBrokenOnesRebuilt)
{
    Setup(10, 1, 10, 1, 10 * CELL);
    m_highway.SetPixel(1, 0, PLAIN);
    m_highway.SetPixel(5, 0, PLAIN);
    ASSERT_TRUE(Run());
    // These bytes are the reference that each rebuilt file must match below.
    const Bytes graphBytes = FileBytes(GRAPH);
    const Bytes tableBytes = FileBytes(TABLE);

    // With both files present the bitmap is not looked at.
    Setup(10, 1, 10, 1, 10 * CELL);
    // Setup has blanked the bitmap again, so the two vertices can only come from the graph file.
    ASSERT_TRUE(Run());
    EXPECT_EQ(m_grid.GetGraph().GetVertexCount(), 2);
    EXPECT_EQ(Entry(4, 0), 1);

    // A version-1 table has no flag byte.
    CByteBuilder oldTable;
    oldTable.Int(1).Int(10);
    for (int x = 0; x < 10; ++x) oldTable.Short(static_cast<int16_t>(x < 3 ? 0 : 1));
    WriteBytes(TABLE, oldTable);
    Setup(10, 1, 10, 1, 10 * CELL);
    ASSERT_TRUE(Run());
    EXPECT_EQ(Entry(9, 0), 1);
    // An old table that is accepted stays as it was and is not rewritten as version 2.
    EXPECT_EQ(FileBytes(TABLE), oldTable.Get());

    struct Case {
        const char* pszName;
        const char* pszFile;
        Bytes bytes;
    };
    // Each case spoils one thing. The first table names vertex 2 where only 0 and 1 exist, and the
    // second has 9 entries for 10 cells. The vertex at x = 150 lies just past a map 10 * 15 = 150
    // units wide, and the one with the gap starts its ids at 1.
    const Case cases[] = {
        {"table entry past the vertices", TABLE, CByteBuilder().Int(2).Byte(1).Int(10).Zeros(18).Short(2)},
        {"table of another grid", TABLE, CByteBuilder().Int(2).Byte(1).Int(9).Zeros(18)},
        {"table cut short", TABLE, Bytes(tableBytes.begin(), tableBytes.end() - 3)},
        {"table without entries", TABLE, CByteBuilder().Int(2).Byte(0)},
        {"graph cut short", GRAPH, Bytes(graphBytes.begin(), graphBytes.end() - 5)},
        {"vertex outside the map", GRAPH, CByteBuilder().Ints({3, 1, 0, 150, 0, 1, 0, 2, 0}).Byte(0)},
        {"vertex ids with a gap", GRAPH, CByteBuilder().Ints({3, 1, 1, 15, 0, 1, 0, 2, 0}).Byte(0)},
        {"negative edge cost", GRAPH,
         CByteBuilder().Ints({3, 2, 0, 15, 0, 1, 1, 1, 0, 1}).Double(-1.0).Double(0.0)
             .Ints({1, 75, 0, 1, 0, 2, 0}).Byte(0)},
    };
    for (const Case& c : cases) {
        // Both good files are put back first, so that only the file named by the case is broken.
        WriteBytes(GRAPH, graphBytes);
        WriteBytes(TABLE, tableBytes);
        WriteBytes(c.pszFile, c.bytes);
        Setup(10, 1, 10, 1, 10 * CELL);
        // The rebuild reads the bitmap, so the vertices must be painted again after Setup.
        m_highway.SetPixel(1, 0, PLAIN);
        m_highway.SetPixel(5, 0, PLAIN);
        ASSERT_TRUE(Run()) << c.pszName;
        EXPECT_EQ(FileBytes(GRAPH), graphBytes) << c.pszName;
        EXPECT_EQ(FileBytes(TABLE), tableBytes) << c.pszName;
        EXPECT_EQ(Entry(2, 0), 0) << c.pszName;
    }
    EXPECT_NE(LogText().find("is built again"), std::string::npos);
}

TEST_F(WrldHighwayTest, MoreVerticesThanTheTableCanNameRefuseTheMap)
{
    // A vertex on every pixel makes 182 * 182 = 33124, more than the 32767 a signed 16-bit entry
    // can reach; 181 * 181 = 32761 would still fit.
    Setup(182, 182, 182, 182, 182 * CELL);
    for (int y = 0; y < 182; ++y)
        for (int x = 0; x < 182; ++x) m_highway.SetPixel(x, y, PLAIN);
    EXPECT_FALSE(Run());
    EXPECT_EQ(m_grid.GetGraph().GetVertexCount(), 0);
    // A refused map leaves no file behind that a later run could read as its cache.
    EXPECT_FALSE(std::filesystem::exists(m_dir / GRAPH));
    EXPECT_FALSE(std::filesystem::exists(m_dir / TABLE));
}

} // namespace

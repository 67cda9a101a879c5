// Tests of world army paths: through the reach map, one cell path, the highway graph, the straightened
// start, the supply path to the home point, and harbours given to their nearest castles.
#include "MainCode/WorldMap/WrldGeography.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "Math/Pt2iList.h"
#include "WorldMapFixture.h"

namespace {

using namespace WorldMapFixture;

CPt2i Centre(int x, int y) { return CPt2i(x * CELL + CELL / 2, y * CELL + CELL / 2); }

std::vector<CPt2i> Points(const CPt2iList& list) { return std::vector<CPt2i>(list.begin(), list.end()); }

class WrldArmyPathTest : public CLogFolderTest {
protected:
    // A grid of plain cells; the cells marked '#' are blocked.
    void Setup(const std::vector<std::string>& rows)
    {
        InitGrid(m_grid, static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
        for (int y = 0; y < m_grid.GetRows(); ++y)
            for (int x = 0; x < m_grid.GetColumns(); ++x) m_grid.SetCell(CPt2i(x, y), rows[y][x] == '#' ? 255 : 2);
        m_army.m_pGrid = &m_grid;
    }
    void PlaceArmy(int x, int y)
    {
        m_army.m_Position = Centre(x, y);
        m_geography.FloodReach(m_army, m_grid);
    }
    // Every point a neighbour of the one before, starting next to the army.
    bool IsUnbroken(const CPt2iList& path) const
    {
        CPt2i previous = m_grid.WorldToCell(m_army.m_Position);
        for (const CPt2i& point : path) {
            const CPt2i cell = m_grid.WorldToCell(point);
            if (std::abs(cell.x - previous.x) > 1 || std::abs(cell.y - previous.y) > 1 || cell == previous)
                return false;
            previous = cell;
        }
        return true;
    }

    CPathMapInformation m_grid;
    CWorldArmy m_army;
    CWrldGeography m_geography;
};

TEST_F(WrldArmyPathTest, ATargetInReachEndsAtTheExactPointWithoutTheArmysCell)
{
    Setup({"..........", "..........", ".........."});
    PlaceArmy(1, 1);
    struct Case {
        CPt2i target;
        std::vector<CPt2i> expected;
    };
    const Case cases[] = {
        {{20, 17}, {{20, 17}}},  // the army's own cell: the target alone
        {{64, 20}, {Centre(2, 1), Centre(3, 1), {64, 20}}},
    };
    for (const Case& c : cases) {
        m_army.m_Path.push_back(CPt2i(1, 1));
        ASSERT_TRUE(m_geography.FindArmyPath(m_army, c.target, false));
        EXPECT_EQ(Points(m_army.m_Path), c.expected);
        EXPECT_TRUE(m_army.m_PointsA.empty());
    }
    // Kept as the preview, the planned path stays.
    ASSERT_TRUE(m_geography.FindArmyPath(m_army, CPt2i(64, 20), true));
    EXPECT_EQ(m_army.m_PointsA.size(), 3u);
    EXPECT_EQ(m_army.m_Path.size(), 3u);
}

TEST_F(WrldArmyPathTest, StraighteningReplacesTheStartByTheReachChain)
{
    Setup({"..........", "..........", ".........."});
    PlaceArmy(1, 2);
    // A three-point path whose last point is in reach becomes the reach chain and that point.
    for (const CPt2i& cell : {CPt2i(5, 0), CPt2i(5, 1), CPt2i(4, 2)})
        m_army.m_PointsA.push_back(Centre(cell.x, cell.y));
    m_geography.StraightenPathStart(m_army);
    EXPECT_EQ(Points(m_army.m_PointsA), (std::vector<CPt2i>{Centre(2, 2), Centre(3, 2), Centre(4, 2)}));
    // No point in reach: unchanged. Two points: unchanged.
    for (const std::vector<CPt2i>& path : {std::vector<CPt2i>{Centre(9, 0), Centre(9, 1), Centre(9, 2)},
                                           std::vector<CPt2i>{Centre(5, 0), Centre(4, 2)}}) {
        m_army.m_PointsA.clear();
        for (const CPt2i& point : path) m_army.m_PointsA.push_back(point);
        m_geography.StraightenPathStart(m_army);
        EXPECT_EQ(Points(m_army.m_PointsA), path);
    }
}

TEST_F(WrldArmyPathTest, BeyondReachOneCellPathThenStraightened)
{
    Setup({"..........",
           "..######..",
           ".........."});
    PlaceArmy(0, 1);
    ASSERT_TRUE(m_geography.FindArmyPath(m_army, Centre(9, 1), false));
    EXPECT_TRUE(IsUnbroken(m_army.m_Path));
    EXPECT_EQ(m_army.m_Path.size(), 9u);
    EXPECT_EQ(Points(m_army.m_Path).back(), Centre(9, 1));
}

TEST_F(WrldArmyPathTest, FarTargetsGoOverTheHighwayGraph)
{
    // A corridor longer than one cell search can walk, with a highway vertex every 50 cells.
    const int nLength = 700;
    Setup({std::string(nLength, '.')});
    CMyImage highway;
    highway.Create(1, nLength, nLength * 3, IMAGE_FORMAT_BGR24);
    for (int x = 25; x < nLength; x += 50) highway.SetPixel(x, 0, PLAIN);
    ASSERT_TRUE(m_geography.InitHighwayGraph(m_grid, true, nLength * CELL, CELL, highway, "h.gph", "h.tbl", "r.bmp"));
    PlaceArmy(5, 0);
    m_army.m_ptDestination = Centre(690, 0);
    CPathFinder finder(CWrldGeography::PATHFINDER_LIMIT);
    ASSERT_EQ(finder.FindPath(CPt2i(5, 0), CPt2i(690, 0), CWrldGeography::PATHFINDER_LIMIT, nullptr, m_grid), nullptr);
    ASSERT_TRUE(m_geography.ReplanArmyPath(m_army));
    EXPECT_TRUE(IsUnbroken(m_army.m_Path));
    EXPECT_EQ(m_army.m_Path.size(), 685u);
    EXPECT_EQ(Points(m_army.m_Path).back(), Centre(690, 0));

    // A target on a cell that is not passable and that no vertex serves: no path, the plan stays.
    m_grid.SetCell(CPt2i(699, 0), 255);
    m_grid.GetNearbyVertices().SetVertex(699, -1);
    m_army.m_ptDestination = Centre(699, 0);
    const std::vector<CPt2i> planned = Points(m_army.m_Path);
    EXPECT_FALSE(m_geography.FindArmyPath(m_army, m_army.m_ptDestination, false));
    EXPECT_EQ(Points(m_army.m_Path), planned);
}

TEST_F(WrldArmyPathTest, SupplyPathLeadsHomeAndEndsAtTheArmy)
{
    Setup({"..........", "..........", ".........."});
    CCastle castle;
    castle.m_Position = Centre(4, 1);
    m_army.m_pBaseCastle = &castle;
    PlaceArmy(1, 1);
    m_army.m_PointsA.push_back(CPt2i(7, 7));
    ASSERT_TRUE(m_geography.ComputeSupplyPath(m_army));
    EXPECT_EQ(Points(m_army.m_PointsB), (std::vector<CPt2i>{Centre(2, 1), Centre(3, 1), Centre(4, 1), Centre(1, 1)}));
    EXPECT_EQ(Points(m_army.m_PointsA), std::vector<CPt2i>{CPt2i(7, 7)});

    // A fleet's home is its castle's harbour; without one the supply path is the army alone.
    m_army.m_nKind = CWorldArmy::KIND_FLEET;
    castle.m_nPortSiteId = 3;
    EXPECT_FALSE(m_geography.ComputeSupplyPath(m_army));
    EXPECT_EQ(Points(m_army.m_PointsB), std::vector<CPt2i>{Centre(1, 1)});
}

TEST_F(WrldArmyPathTest, HarboursInColumnOrderAndTheLaterOneKeepsTheCastle)
{
    Setup({"....", "....", "...."});
    CWrldInfluenceMap map;
    map.Init(&m_grid, nullptr, nullptr);
    map.SetCellCode(CPt2i(3, 0), 50);
    map.SetCellCode(CPt2i(1, 2), 52);
    map.SetCellCode(CPt2i(1, 0), 43);  // a coast cell: a record, but no castle
    map.SetCellCode(CPt2i(2, 1), 51);
    CCastle near;
    CCastle far;
    near.m_nId = 7;
    near.m_Position = Centre(2, 2);
    far.m_nId = 9;
    far.m_Position = Centre(30, 30);
    CCastleList castles;
    castles.Add(&near);
    castles.Add(&far);
    m_geography.BuildHarbours(map, m_grid);
    m_geography.AssignHarbours(castles);
    const std::vector<CWrldSite>& harbours = m_geography.GetHarbours();
    ASSERT_EQ(harbours.size(), 4u);
    const CPt2i expectedCells[] = {{1, 0}, {1, 2}, {2, 1}, {3, 0}};
    const int anCastles[] = {-1, 7, 7, 7};
    for (size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(harbours[n].m_nId, static_cast<int>(n));
        EXPECT_EQ(harbours[n].m_Position, Centre(expectedCells[n].x, expectedCells[n].y));
        EXPECT_EQ(harbours[n].m_nCastleId, anCastles[n]);
    }
    EXPECT_EQ(near.m_nPortSiteId, 3);
    EXPECT_EQ(far.m_nPortSiteId, -1);
}

} // namespace

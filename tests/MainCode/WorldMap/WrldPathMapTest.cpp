// Tests of the world path grids, mountain waypoints with their cache file, nearest open cells and cell codes.
#include "MainCode/WorldMap/WrldGeography.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Common/ByteBuilder.h"
#include "Common/FileBytes.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "Math/Pt2iList.h"
#include "System/File.h"
#include "WorldMapFixture.h"

namespace {

using namespace WorldMapFixture;

const char* const WAYPOINTS = "waypoints.lst";

class WrldPathMapTest : public CLogFolderTest {
protected:
    WrldPathMapTest() : CLogFolderTest(0) {}

    void Build(const std::vector<std::string>& rows)
    {
        Draw(m_image, rows, PathLegend());
        InitGrid(m_land, static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
        InitGrid(m_sea, static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
        m_geography.InitPathfinder(m_image, m_land, m_sea, WAYPOINTS);
    }
    int Link(const CPt2i& cell)
    {
        int32_t nTarget = -1;
        return m_land.GetCellLinks().Lookup(static_cast<uint32_t>(m_land.GetCellIndex(cell)), nTarget) ? nTarget : -1;
    }
    Bytes FileBytes(const char* pszName) const { return TEST_ReadFileBytes(m_dir / pszName); }
    void WriteBytes(const char* pszName, const Bytes& bytes) const { TEST_WriteFileBytes(m_dir / pszName, bytes); }

    CMyImage m_image;
    CPathMapInformation m_land;
    CPathMapInformation m_sea;
    CWrldGeography m_geography;
};

TEST_F(WrldPathMapTest, EveryColourGivesItsLandAndSeaCost)
{
    Build({"~=#.fMSrbh?"});
    const int anLand[] = {2, 2, 255, 2, 4, 9, 8, 1, 3, 9, 1};
    const int anSea[] = {1, 255, 255, 255, 255, 255, 255, 255, 255, 3, 255};
    for (int x = 0; x < 11; ++x) {
        EXPECT_EQ(m_land.GetCell(CPt2i(x, 0)), anLand[x]) << "column " << x;
        EXPECT_EQ(m_sea.GetCell(CPt2i(x, 0)), anSea[x]) << "column " << x;
    }
    EXPECT_NE(LogText().find("undefined color found in color map at pixel (10, 0)"), std::string::npos);
}

TEST_F(WrldPathMapTest, MountainsGetWaypointsThatTheCacheFileKeeps)
{
    Build({"....",
           ".MM~",
           "#MMS"});
    // (1, 1): ring 1 starts at (0, 0); (2, 2): the snow and mountains around it are not targets, the
    // sea at (3, 1) is the first acceptable cell of ring 1.
    EXPECT_EQ(Link(CPt2i(1, 1)), m_land.GetCellIndex(CPt2i(0, 0)));
    EXPECT_EQ(Link(CPt2i(2, 1)), m_land.GetCellIndex(CPt2i(1, 0)));
    EXPECT_EQ(Link(CPt2i(1, 2)), m_land.GetCellIndex(CPt2i(0, 1)));
    EXPECT_EQ(Link(CPt2i(2, 2)), m_land.GetCellIndex(CPt2i(3, 1)));
    EXPECT_EQ(Link(CPt2i(3, 2)), m_land.GetCellIndex(CPt2i(3, 1)));
    const Bytes expected = CByteBuilder()
                               .Ints({1, 0, 0, 5, 1, 1, 2, 1, 1, 2, 2, 2, 3, 2})
                               .Ints({1, 0, 0, 5, 0, 0, 1, 0, 0, 1, 3, 1, 3, 1})
                               .Get();
    EXPECT_EQ(FileBytes(WAYPOINTS), expected);

    // The file wins over the bitmap: a mountain painted over keeps its waypoint.
    Build({"....",
           "..M~",
           "#MMS"});
    EXPECT_EQ(Link(CPt2i(1, 1)), m_land.GetCellIndex(CPt2i(0, 0)));
    EXPECT_EQ(FileBytes(WAYPOINTS), expected);
}

TEST_F(WrldPathMapTest, AWaypointsFileThatDoesNotFitIsSearchedAgainAndRewritten)
{
    // Ring 1 of (1, 0) reaches (2, 0) first: the cells above and below lie outside the grid.
    const Bytes good = CByteBuilder().Ints({1, 0, 0, 1, 1, 0}).Ints({1, 0, 0, 1, 2, 0}).Get();
    const Bytes cases[] = {
        CByteBuilder().Ints({1, 0, 0, 1, 1, 0}).Ints({1, 0, 0, 2, 0, 0, 2, 0}).Get(),  // unequal lengths
        CByteBuilder().Ints({1, 0, 0, 1, 1, 0}).Ints({1, 0, 0, 1, 9, 0}).Get(),        // outside the grid
        CByteBuilder().Ints({1, 0, 0, 1, 1, 0}).Ints({1, 0, 0, 1}).Get(),              // cut short
        CByteBuilder().Ints({2, 0, 0, 1, 1, 0}).Ints({1, 0, 0, 1, 0, 0}).Get(),        // unknown version
        CByteBuilder().Ints({1, 0, 0, 0x7fffffff}).Get(),                               // huge count
    };
    for (const Bytes& bytes : cases) {
        WriteBytes(WAYPOINTS, bytes);
        Build({".M."});
        EXPECT_EQ(Link(CPt2i(1, 0)), 2);
        EXPECT_EQ(FileBytes(WAYPOINTS), good);
    }
    EXPECT_NE(LogText().find("do not fit the map"), std::string::npos);
}

TEST_F(WrldPathMapTest, BlackCellsMapToTheirNearestOpenCell)
{
    Build({"###.",
           "####",
           ".###"});
    const CUIntMap& nearest = m_geography.GetNearestOpenCellMap();
    EXPECT_EQ(nearest.GetCount(), 10);
    int32_t nCell = -1;
    ASSERT_TRUE(nearest.Lookup(static_cast<uint32_t>(m_land.GetCellIndex(CPt2i(1, 1))), nCell));
    EXPECT_EQ(nCell, m_land.GetCellIndex(CPt2i(0, 2)));  // ring 1: the corner below left
    ASSERT_TRUE(nearest.Lookup(static_cast<uint32_t>(m_land.GetCellIndex(CPt2i(2, 1))), nCell));
    EXPECT_EQ(nCell, m_land.GetCellIndex(CPt2i(3, 0)));
    ASSERT_TRUE(nearest.Lookup(static_cast<uint32_t>(m_land.GetCellIndex(CPt2i(0, 0))), nCell));
    EXPECT_EQ(nCell, m_land.GetCellIndex(CPt2i(0, 2)));

    // A land grid with no open cell at all gives no entries rather than searching for ever.
    Build({"###", "###"});
    EXPECT_EQ(m_geography.GetNearestOpenCellMap().GetCount(), 0);
}

TEST_F(WrldPathMapTest, CellCodesByThirdsAndRoadsTaggedWithTheirRegion)
{
    Draw(m_image,
         {"..~..",
          ".rfrb",
          "~.~~~",
          "MS?h.",
          "f.f.f",
          "=#.Mb"},
         PathLegend());
    InitGrid(m_land, 5, 6);
    CWrldInfluenceMap map;
    map.Init(&m_land, nullptr, nullptr);
    m_geography.InitInfMapTerrainTypes(m_image, map);
    const int anExpected[6][5] = {
        {0, 0, 55, 0, 0},
        {0, 14, 4, 14, 28},
        {55, 1, 55, 55, 55},
        {9, 1, 1, 51, 1},
        {6, 2, 6, 2, 6},
        {59, 54, 2, 10, 30},  // the plain of the bottom third above the light-blue cell: 28 + 2
    };
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(map.GetCellCode(CPt2i(x, y)), anExpected[y][x]) << x << "," << y;
    EXPECT_NE(LogText().find("undefined color found in color map at pixel (1, 3)"), std::string::npos);
    EXPECT_NE(LogText().find("undefined color found in color map at pixel (2, 3)"), std::string::npos);
}

TEST_F(WrldPathMapTest, ARoadTakesTheRowAboveFirstAndLightBlueAmongSeaKeepsItsCode)
{
    struct Case {
        std::vector<std::string> rows;
        CPt2i cell;
        int nExpected;
    };
    const Case cases[] = {
        {{"#.#", "#r#", "#f#"}, {1, 1}, 14},            // plain above before forest below
        {{"~~~~", "~b~~", "####"}, {1, 1}, 29},          // only sea and black on every band
        {{"~~~~~~~~", "~~~~~~b~", "f#######"}, {6, 1}, 28 + 6},  // the bands widen until they meet forest
    };
    for (const Case& c : cases) {
        Draw(m_image, c.rows, PathLegend());
        InitGrid(m_land, static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size()));
        CWrldInfluenceMap map;
        map.Init(&m_land, nullptr, nullptr);
        m_geography.InitInfMapTerrainTypes(m_image, map);
        EXPECT_EQ(map.GetCellCode(c.cell), c.nExpected) << c.rows[1];
    }
}

} // namespace

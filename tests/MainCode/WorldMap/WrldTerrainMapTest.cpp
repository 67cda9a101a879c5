// Tests of the terrain grid: the season's picture by month, each season's colours, and pictures of other sizes.
#include "MainCode/WorldMap/WrldGeography.h"

#include <gtest/gtest.h>

#include "MainCode/Campaign/WrldTerrainMapInfo.h"
#include "WorldMapFixture.h"

namespace {

using namespace WorldMapFixture;

class WrldTerrainMapTest : public CLogFolderTest {
protected:
    WrldTerrainMapTest() : CLogFolderTest(0)
    {
        const std::vector<std::pair<char, uint32_t>> legend = {
            {'#', Rgb(0, 0, 0)},       {'1', Rgb(28, 238, 63)}, {'2', Rgb(226, 28, 238)},
            {'3', Rgb(239, 195, 42)},  {'4', Rgb(149, 184, 22)}, {'5', Rgb(179, 87, 73)},
            {'6', Rgb(222, 155, 0)},   {'?', Rgb(9, 9, 9)}};
        Draw(m_summer, {"#123", "4?21"}, legend);
        Draw(m_winter, {"#456", "1?54", "666"}, legend);
        m_terrain.Allocate(4 * CELL, 2 * CELL, CELL, CELL);
    }
    std::vector<int> Row(int y) const
    {
        std::vector<int> row;
        for (int x = 0; x < 4; ++x) row.push_back(m_terrain.GetTerrain(CPt2i(x, y)));
        return row;
    }

    CMyImage m_summer;
    CMyImage m_winter;
    CWrldTerrainMapInfo m_terrain;
};

TEST_F(WrldTerrainMapTest, TheSeasonsPictureByMonthWithItsOwnColoursOnly)
{
    struct Case {
        int nMonth;
        std::vector<int> top;
        std::vector<int> bottom;
    };
    const std::vector<int> summerTop = {0, 1, 2, 3};
    const std::vector<int> summerBottom = {0, 0, 2, 1};
    // The winter picture's third row lies below the grid and is dropped, not drawn onto its edge.
    const std::vector<int> winterTop = {0, 4, 5, 6};
    const std::vector<int> winterBottom = {0, 0, 5, 4};
    const Case cases[] = {{0, winterTop, winterBottom},  {2, winterTop, winterBottom}, {3, summerTop, summerBottom},
                          {11, summerTop, summerBottom}, {-1, summerTop, summerBottom}, {12, summerTop, summerBottom}};
    for (const Case& c : cases) {
        m_terrain.SetTerrain(CPt2i(0, 0), 7);
        EXPECT_EQ(CWrldGeography::InitTerrainMapData(m_terrain, m_summer, m_winter, c.nMonth), 0);
        EXPECT_EQ(Row(0), c.top) << "month " << c.nMonth;
        EXPECT_EQ(Row(1), c.bottom) << "month " << c.nMonth;
    }
    // A winter colour in the summer picture, a summer one in the winter picture, an unknown one.
    const std::string log = LogText();
    EXPECT_NE(log.find("InitTerrainMapData() - undefined color found in color map at pixel (0, 1)"), std::string::npos);
    EXPECT_NE(log.find("InitTerrainMapData() - undefined color found in color map at pixel (1, 1)"), std::string::npos);
}

TEST_F(WrldTerrainMapTest, AMissingPictureLeavesEveryCellZero)
{
    m_terrain.SetTerrain(CPt2i(2, 1), 3);
    CMyImage empty;
    CWrldGeography::InitTerrainMapData(m_terrain, empty, empty, 5);
    for (int y = 0; y < 2; ++y) EXPECT_EQ(Row(y), std::vector<int>(4, 0));
}

} // namespace

// Tests of the move-cost tables: flooded costs, trade paths, unreached cells, the partition, and the cache files.
#include "MainCode/WorldMap/WrldGeography.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Common/ByteBuilder.h"
#include "Common/FileBytes.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "WorldMapFixture.h"

namespace {

using namespace WorldMapFixture;

CPt2i Centre(int x) { return CPt2i(x * CELL + CELL / 2, CELL / 2); }

// An island cell, a black cell, and two castles at cells 2 and 6 of one row of plain cells.
class WrldMoveCostTest : public CLogFolderTest {
protected:
    WrldMoveCostTest() : CLogFolderTest(0)
    {
        m_first.m_nId = 1;
        m_first.m_Position = Centre(2);
        m_second.m_nId = 2;
        m_second.m_Position = Centre(6);
        m_castles.Add(&m_first);
        m_castles.Add(&m_second);
    }
    void Run(uint8_t nPlainCost = 2)
    {
        InitGrid(m_land, 7, 1);
        for (int x = 0; x < 7; ++x) m_land.SetCell(CPt2i(x, 0), x == 1 ? 255 : nPlainCost);
        m_map.Init(&m_land, nullptr, &m_castles);
        m_geography.BuildNearestOpenCells(m_land);
        ASSERT_TRUE(m_geography.InitMoveCostTables(m_map, m_land, "mc%d.tbl", "img%d.bmp", 500));
    }
    std::vector<int> Costs(int nCity) const
    {
        std::vector<int> costs;
        for (int c = 0; c < 7; ++c) costs.push_back(m_map.GetMoveCostByIndex(nCity, c));
        return costs;
    }
    Bytes FileBytes(const char* pszName) const { return TEST_ReadFileBytes(m_dir / pszName); }
    void WriteBytes(const char* pszName, const Bytes& bytes) const { TEST_WriteFileBytes(m_dir / pszName, bytes); }

    CCastle m_first;
    CCastle m_second;
    CCastleList m_castles;
    CPathMapInformation m_land;
    CWrldInfluenceMap m_map;
    CWrldGeography m_geography;
};

TEST_F(WrldMoveCostTest, FloodedCostsTradePathsAndThePartition)
{
    Run();
    // Cell 0 is reached by neither city and has no open cell mapped: the octagonal distance. The black
    // cell 1 takes the cost of its nearest open cell 2.
    EXPECT_EQ(Costs(0), (std::vector<int>{30, 0, 0, 2, 4, 6, 8}));
    EXPECT_EQ(Costs(1), (std::vector<int>{90, 8, 8, 6, 4, 2, 0}));
    const int anOwner[7] = {0, 0, 0, 0, 0, 1, 1};  // cell 4 is a tie: the lower city
    for (int c = 0; c < 7; ++c) EXPECT_EQ(m_map.GetNearestCityIndex(c), anOwner[c]) << c;
    ASSERT_EQ(m_map.GetRouteLength(0, 1), 5);
    EXPECT_EQ(m_map.GetRoutePoint(0, 1, 0), Centre(6));
    EXPECT_EQ(m_map.GetRoutePoint(0, 1, 4), Centre(2));
    EXPECT_EQ(m_map.GetRouteLength(0, 0), 1);
    EXPECT_EQ(m_map.GetRouteLength(1, 1), 1);
    EXPECT_NE(LogText().find("Warning: Non occupied point found in pathfinder with no cost defined"),
              std::string::npos);
    for (const char* pszFile : {"mc0.tbl", "mc1.tbl", "mc2.tbl", "img0.bmp", "img1.bmp"})
        EXPECT_TRUE(std::filesystem::exists(m_dir / pszFile)) << pszFile;
    CMyImage image;
    ASSERT_EQ(image.LoadBmp("img1.bmp"), 0);
    EXPECT_EQ(image.GetPixelColour(6, 0), 0x0000FFu);          // the castle's cell in red
    EXPECT_EQ(image.GetPixelColour(0, 0), (90u * 255 / 1500) << 8);
}

TEST_F(WrldMoveCostTest, CacheFilesAreReadAndBrokenOnesBuiltAgain)
{
    Run();
    const Bytes master = FileBytes("mc0.tbl");
    const Bytes firstCity = FileBytes("mc1.tbl");
    // The master file wins over a changed grid.
    Run(3);
    EXPECT_EQ(Costs(0)[6], 8);
    // A broken master file is built again from the city files.
    WriteBytes("mc0.tbl", Bytes(master.begin(), master.end() - 6));
    Run(3);
    EXPECT_EQ(Costs(0)[6], 8);
    EXPECT_EQ(FileBytes("mc0.tbl"), master);
    // Without the master file a broken city file is flooded again over the grid as it now is.
    std::filesystem::remove(m_dir / "mc0.tbl");
    WriteBytes("mc1.tbl", Bytes(firstCity.begin(), firstCity.begin() + 9));
    Run(3);
    EXPECT_EQ(Costs(0)[6], 12);
    EXPECT_EQ(Costs(1)[2], 8);
    EXPECT_NE(LogText().find("built again"), std::string::npos);
}

TEST_F(WrldMoveCostTest, AnOlderMasterFileWithoutTradePathsIsRead)
{
    CByteBuilder bytes;
    bytes.Int(3).Int(2);
    for (int nCity = 0; nCity < 2; ++nCity) {
        bytes.Int(2);
        for (int c = 0; c < 7; ++c) bytes.Value(static_cast<uint16_t>(10 * nCity + c));
    }
    WriteBytes("mc0.tbl", bytes);
    Run();
    EXPECT_EQ(Costs(1), (std::vector<int>{10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(m_map.GetRouteLength(0, 1), 0);
    EXPECT_EQ(m_map.GetNearestCityIndex(3), 0);
}

} // namespace

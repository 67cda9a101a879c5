// Tests of the demo world on the map: castles inland, the port castle's harbour, every army routed; an army
// raised before the map (the opening battle's) on its grid; the clans' purple only in the pictures the map
// recolours; what the map shows a player: a painted background that agrees with the grid, castles and soldiers
// drawn as figures, the small portraits whole in the cells the map cuts them into, the city's view in its status
// frame, the bottom panels closing every gap, a word on every button.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Common/DemoDataFolder.h"
#include "DataStructures/PathMapInformation.h"
#include "Graphics/Image.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldClanColors.h"
#include "MainCode/WorldMap/WrldEngagement.h"
#include "MainCode/WorldMap/WrldGeography.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

class DemoWorldTest : public CDemoDataFolderTest<> {
protected:
    void TearDown() override
    {
        LOG_Close();
        CDemoDataFolderTest<>::TearDown();
    }
    static CMyImage Load(const std::string& path)
    {
        CMyImage picture;
        EXPECT_TRUE(SUCCEEDED(picture.LoadBmp(FILE_MapFileName(path).c_str()))) << path;
        return picture;
    }
    // The colours of the cell (column nColumn of nColumns, the picture's one row), black (the key) left out.
    static std::set<uint32_t> CellColours(const CMyImage& picture, int nColumns, int nColumn)
    {
        std::set<uint32_t> colours;
        const int nWidth = picture.GetWidth() / nColumns;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = nColumn * nWidth; x < (nColumn + 1) * nWidth; ++x)
                if (picture.GetPixelColour(x, y) != 0) colours.insert(picture.GetPixelColour(x, y));
        return colours;
    }
    static int CountColour(const CMyImage& picture, int x0, int x1, uint32_t nColour)
    {
        int n = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = x0; x < x1; ++x) n += picture.GetPixelColour(x, y) == nColour;
        return n;
    }
    // Pixels as light as the buttons' lettering (no face of a button comes near it).
    static int CountLight(const CMyImage& picture, int x0, int x1)
    {
        int n = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t c = picture.GetPixelColour(x, y);
                n += (c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xB0 && ((c >> 16) & 0xFF) > 0x90;
            }
        return n;
    }
};

TEST_F(DemoWorldTest, CampaignZeroStandsOnTheMapWithItsHarbourFleetAndRoutes)
{
    auto pStart = std::make_unique<CWrldModeStartInfo>();
    pStart->m_nType = WRLD_START_FROM_FILE;
    pStart->m_pPair = std::make_unique<std::pair<int, int>>(1, CDDModeWrld::FILEID_MASTER_LIST);
    CDDModeWrld mode(std::make_unique<CModeTransition>(std::move(pStart)));
    ASSERT_TRUE(mode.InitData());
    CCampaignData& campaign = *mode.GetCampaignData();
    EXPECT_EQ(campaign.m_nCampaignID, 1);
    EXPECT_TRUE(CWrldClanColors::CheckCastleCells(campaign.m_CastleList, campaign.m_LandPathMap,
                                                  campaign.m_InfluenceMap));
    const CCastle* pPort = campaign.m_CastleList.FindByID(2);
    ASSERT_NE(pPort, nullptr);
    const CWrldSite* pHarbour = mode.GetGeography().FindHarbour(pPort->m_nPortSiteId);
    ASSERT_NE(pHarbour, nullptr);
    EXPECT_EQ(pHarbour->m_nCastleId, 2);
    int nFleets = 0;
    for (CWorldArmy* pArmy : campaign.m_ArmyList) {
        EXPECT_TRUE(mode.GetGeography().ReplanArmyPath(*pArmy)) << pArmy->m_nId;
        EXPECT_FALSE(pArmy->m_Path.empty()) << pArmy->m_nId;
        if (pArmy->m_nKind != CWorldArmy::KIND_FLEET) continue;
        ++nFleets;
        EXPECT_LT(campaign.m_SeaPathMap.GetCell(campaign.m_SeaPathMap.WorldToCell(pArmy->m_ptTarget)),
                  CPathMapInformation::CELL_BLOCKED_HARD);
    }
    EXPECT_EQ(nFleets, 2) << "the port's fleet and an enemy fleet off its harbour";
}

// The opening battle raises its armies before any map has built its grids; the new campaign's map puts them on
// the land grid and in their cells, so that they move and meet enemies like every other army.
TEST_F(DemoWorldTest, AnArmyRaisedBeforeTheMapMovesAndMeetsEnemiesOnIt)
{
    CCampaignDataList list;
    ASSERT_TRUE(list.ReadFile(FILE_MapFileName(FILE_GetFileName(CDDModeWrld::FILEID_MASTER_LIST)).c_str(), nullptr));
    CCampaignData* pRead = list.FindByID(0);
    ASSERT_NE(pRead, nullptr);
    list.Remove(0, false);
    CCastle* pCapital = pRead->m_NationList.FindByID(22)->GetCapital();
    CWorldArmy* pArmy = pCapital->RaiseArmy(0, 5, 4, 16, false, 0, false, -1, 0, false);
    ASSERT_NE(pArmy, nullptr);
    ASSERT_EQ(pArmy->m_pGrid, nullptr) << "raised before the map";
    auto pStart = std::make_unique<CWrldModeStartInfo>();
    pStart->m_nType = WRLD_START_NEW;
    pStart->m_Campaigns.push_back(std::unique_ptr<CCampaignData>(pRead));
    CDDModeWrld mode(std::make_unique<CModeTransition>(std::move(pStart)));
    ASSERT_TRUE(mode.InitData());
    CCampaignData& campaign = *mode.GetCampaignData();
    ASSERT_EQ(pArmy->m_pGrid, &campaign.m_LandPathMap);
    CWorldArmyList here;
    ASSERT_TRUE(campaign.GetArmiesInCell(pArmy->GetCellIndex(), here));
    EXPECT_TRUE(here.Contains(pArmy));
    EXPECT_TRUE(mode.GetGeography().FindArmyPath(*pArmy, pArmy->GetPosition() + CPt2i(80, 0), false));
    EXPECT_FALSE(pArmy->m_Path.empty());
}

// A picture the map draws as it is (portrait marks, flags, clouds, city icons) must not show the purple
// that only the recoloured army pictures carry.
TEST_F(DemoWorldTest, OnlyThePicturesTheMapRecoloursCarryTheClanPurple)
{
    const std::string recoloured = "images\\wrld\\ColoredNationImages\\";
    std::set<std::string> seen;
    // The colour plates, the territory sheet and the harbours hold a cell per clan colour, purple's among them.
    const auto isPerColour = [](int nId) { return nId == 2406 || nId == 2739 || (nId >= 2407 && nId < 2407 + 18); };
    CDDModeWrld::ListImageSets([&](const std::string& path, int nId, int, int) {
        if (path.empty() || isPerColour(nId) || !seen.insert(path).second) return;
        CMyImage picture;
        ASSERT_TRUE(SUCCEEDED(picture.LoadBmp(path.c_str()))) << path;
        int nPurple = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
                nPurple += picture.GetPixelColour(x, y) == static_cast<uint32_t>(CWrldClanColors::SOURCE_PURPLE);
        EXPECT_EQ(nPurple > 0, path.rfind(recoloured, 0) == 0) << path << ": " << nPurple << " purple pixels";
    });
    EXPECT_GT(seen.size(), 100u);
}

// The map the player looks at agrees with the grid the armies walk on: water where the grid is sea, green where
// it is open land, and a painted picture, not the grid's flat colours blown up.
TEST_F(DemoWorldTest, TheBackgroundShowsTheGridsSeaAndLandAsAPaintedMap)
{
    CMyImage grid, background;
    ASSERT_TRUE(SUCCEEDED(grid.LoadBmp(FILE_MapFileName("data\\wrld\\CampaignLong\\wrld_data_BigLandPathmap15.bmp").c_str())));
    ASSERT_TRUE(SUCCEEDED(background.LoadBmp(FILE_MapFileName(CDDModeWrld::BACKGROUND_FILE).c_str())));
    constexpr int CELL = 15;
    ASSERT_EQ(background.GetWidth(), grid.GetWidth() * CELL);
    ASSERT_EQ(background.GetHeight(), grid.GetHeight() * CELL);
    const auto red = [](uint32_t c) { return static_cast<int>(c & 0xFF); };
    const auto green = [](uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); };
    const auto blue = [](uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); };
    int nSea = 0, nPlain = 0;
    std::set<uint32_t> colours;
    for (int cy = 0; cy < grid.GetHeight(); cy += 3)
        for (int cx = 0; cx < grid.GetWidth(); cx += 3) {
            const SWrldPathColour* pRow = CWrldGeography::FindPathColour(grid.GetPixelColour(cx, cy));
            const uint32_t nPainted = background.GetPixelColour(cx * CELL + CELL / 2, cy * CELL + CELL / 2);
            colours.insert(nPainted);
            if (!pRow || nPainted == grid.GetPixelColour(cx, cy))
                ADD_FAILURE() << "cell " << cx << ", " << cy << " in the grid's own colour";
            if (!pRow) continue;
            const bool bSea = pRow->nColour != 0 && red(pRow->nColour) == 0;
            const bool bPlain = pRow->nLandCost == 2 && !bSea;
            nSea += bSea;
            nPlain += bPlain;
            if (bSea) {
                EXPECT_TRUE(blue(nPainted) > green(nPainted) && blue(nPainted) > red(nPainted)) << "sea cell " << cx << ", " << cy;
            } else if (bPlain) {
                EXPECT_TRUE(green(nPainted) > red(nPainted) && green(nPainted) > blue(nPainted)) << "land cell " << cx << ", " << cy;
            }
        }
    EXPECT_GT(nSea, 100);
    EXPECT_GT(nPlain, 1000);
    EXPECT_GT(colours.size(), 200u) << "the painted map has the grid's few colours only";
}

// The painted background is the same picture however it is painted (one thread or several, whatever the order of
// the rows): every pixel hashed (FNV-1a) and pinned.
TEST_F(DemoWorldTest, ThePaintedBackgroundIsTheSamePictureToThePixel)
{
    CMyImage background;
    ASSERT_TRUE(SUCCEEDED(background.LoadBmp(FILE_MapFileName(CDDModeWrld::BACKGROUND_FILE).c_str())));
    uint32_t nHash = 2166136261u;
    for (int y = 0; y < background.GetHeight(); ++y)
        for (int x = 0; x < background.GetWidth(); ++x) nHash = (nHash ^ background.GetPixelColour(x, y)) * 16777619u;
    EXPECT_EQ(nHash, 0xdf58d01eu) << std::hex << nHash;
}

// A castle of every size and a soldier of every heading: a figure of several colours on the see-through key.
TEST_F(DemoWorldTest, CastlesAndSoldiersAreFiguresOnTheColourKey)
{
    const struct {
        const char* pszPath;
        int nColumns;
    } figures[] = {{"images\\wrld\\wrld_icon_city_himeji.BMP", 5},
                   {"images\\wrld\\wrld_icon_city_Japan.bmp", 5},
                   {"images\\wrld\\ColoredNationImages\\wrld_icon_ArmySymbolJapan.bmp", 2},
                   {"images\\wrld\\ColoredNationImages\\wrld_icon_ImperialArmySymbolRome.bmp", 2}};
    for (const auto& figure : figures) {
        const CMyImage picture = Load(figure.pszPath);
        for (int c = 0; c < figure.nColumns; ++c) {
            EXPECT_GE(CellColours(picture, figure.nColumns, c).size(), 4u) << figure.pszPath << " cell " << c;
            EXPECT_GT(CountColour(picture, c * picture.GetWidth() / figure.nColumns,
                                  (c + 1) * picture.GetWidth() / figure.nColumns, 0),
                      picture.GetWidth() * picture.GetHeight() / figure.nColumns / 4)
                << figure.pszPath << " cell " << c << ": little of the key around the figure";
        }
    }
    // The soldier wears the purple the map turns into his clan's colour.
    const CMyImage soldier = Load("images\\wrld\\ColoredNationImages\\wrld_icon_ArmySymbolJapan.bmp");
    EXPECT_GT(CountColour(soldier, 0, soldier.GetWidth(), static_cast<uint32_t>(CWrldClanColors::SOURCE_PURPLE)), 0);
}

// Every city the map loads an icon for stands as a castle that reads at the map's zoom: five cells, each
// at least 40 pixels wide, growing with the size; the cell's middle (where the city is clicked) is castle and its
// top left the key; the cities' castles are not one picture stamped 37 times.
TEST_F(DemoWorldTest, EveryCityIconIsACastleOfFiveSizesThatReadsOnTheMap)
{
    constexpr int CITY_ICONS = 37;   // the cities' own and the one any other city takes (set 3)
    std::set<std::vector<uint32_t>> pictures;
    int nIcons = 0;
    CDDModeWrld::ListImageSets([&](const std::string& path, int nId, int nRows, int nColumns) {
        if (nId < 3 || nId > 3 + CITY_ICONS || path.rfind("images\\wrld\\wrld_icon_city_", 0) != 0) return;
        ++nIcons;
        ASSERT_EQ(nRows, 1) << path;
        ASSERT_EQ(nColumns, 5) << path;
        const CMyImage picture = Load(path);
        const int nCell = picture.GetWidth() / nColumns;
        ASSERT_EQ(nCell * nColumns, picture.GetWidth()) << path;
        EXPECT_GE(nCell, 40) << path;
        EXPECT_EQ(picture.GetPixelColour(0, 0), 0u) << path << ": the key is not black at the top left";
        int nLast = 0;
        std::vector<uint32_t> all;
        for (int c = 0; c < nColumns; ++c) {
            const int nFigure = picture.GetHeight() * nCell - CountColour(picture, c * nCell, (c + 1) * nCell, 0);
            EXPECT_GE(nFigure, 500) << path << " cell " << c << ": too small to read";
            EXPECT_GT(nFigure, nLast) << path << " cell " << c << " is no bigger than the one before";
            EXPECT_GE(CellColours(picture, nColumns, c).size(), 12u) << path << " cell " << c << ": not shaded";
            EXPECT_NE(picture.GetPixelColour(c * nCell + nCell / 2, picture.GetHeight() / 2), 0u) << path << " cell " << c;
            nLast = nFigure;
        }
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x) all.push_back(picture.GetPixelColour(x, y));
        pictures.insert(all);
    });
    EXPECT_EQ(nIcons, CITY_ICONS + 1);
    EXPECT_GE(pictures.size(), 10u) << "the cities' castles look stamped";
}

// The reward box's medal and the page arrows are drawn things, not framed squares of one colour: each cell keys
// its corners out, is opaque in the middle (where it is taken or pressed) and shaded; the arrows point apart.
// A harbour's mark is a small figure in its clan's colour with the coast showing round it: a coast of harbour
// cells beside a city leaves the city's name readable.
TEST_F(DemoWorldTest, HarbourMarksLetTheCoastShowThrough)
{
    constexpr int COLUMNS = 19;
    const CMyImage picture = Load(FILE_GetFileName(2955));
    ASSERT_EQ(picture.GetWidth() % COLUMNS, 0);
    const int nWidth = picture.GetWidth() / COLUMNS;
    for (int c = 0; c < COLUMNS; ++c) {
        EXPECT_GT(CountColour(picture, c * nWidth, (c + 1) * nWidth, 0), nWidth * picture.GetHeight() * 2 / 3) << c;
        EXPECT_EQ(CellColours(picture, COLUMNS, c).size(), 1u) << c;
    }
}

TEST_F(DemoWorldTest, TheRewardMedalAndThePageArrowsAreDrawnShapes)
{
    const struct {
        const char* pszPath;
        int nCells;
    } pictures[] = {{"images\\wrld\\wrld_icon_civilReward.bmp", 1},
                    {"images\\wrld\\dlgPalace_btn_nextarrow.bmp", 2},
                    {"images\\wrld\\dlgPalace_btn_prevarrow.bmp", 2}};
    std::vector<std::vector<uint32_t>> cells;
    for (const auto& picture : pictures) {
        const CMyImage image = Load(picture.pszPath);
        const int nCell = image.GetWidth() / picture.nCells, nHeight = image.GetHeight();
        const uint32_t nKey = image.GetPixelColour(0, 0);
        for (int c = 0; c < picture.nCells; ++c) {
            const int x0 = c * nCell;
            const std::pair<int, int> corners[] = {
                {x0, 0}, {x0 + nCell - 1, 0}, {x0, nHeight - 1}, {x0 + nCell - 1, nHeight - 1}};
            for (const auto& [x, y] : corners)
                EXPECT_EQ(image.GetPixelColour(x, y), nKey) << picture.pszPath << " cell " << c << " at " << x << "," << y;
            EXPECT_NE(image.GetPixelColour(x0 + nCell / 2, nHeight / 2 + 2), nKey) << picture.pszPath << " cell " << c;
            std::set<uint32_t> colours;
            std::vector<uint32_t> pixels;
            for (int y = 0; y < nHeight; ++y)
                for (int x = x0; x < x0 + nCell; ++x) {
                    colours.insert(image.GetPixelColour(x, y));
                    pixels.push_back(image.GetPixelColour(x, y));
                }
            EXPECT_GE(colours.size(), 6u) << picture.pszPath << " cell " << c << ": a square of one colour";
            cells.push_back(pixels);
        }
    }
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_NE(cells[1], cells[2]) << "the next arrow's pressed cell looks as the one at rest";
    EXPECT_NE(cells[1], cells[3]) << "the next and previous arrows are one picture";
}

// The movement range's markers are the territory sheet's cells drawn small: round dots the map shows round (the
// cell's corners see-through, its middle whole) in the cell's own colour, which the territory overlay copies.
TEST_F(DemoWorldTest, TheRangeMarkersAreRoundDotsTheMapShowsRound)
{
    const CMyImage sheet = Load(FILE_GetFileName(2876));
    ASSERT_EQ(sheet.GetFormat(), IMAGE_FORMAT_BGRA32);
    const int nCell = sheet.GetWidth() / 18;
    ASSERT_EQ(nCell * 16, sheet.GetHeight());
    const auto alpha = [&sheet](int x, int y) { return sheet.GetRow(y)[x * 4 + 3]; };
    for (int nColumn : {0, 2, 9}) {   // threat, defence, safe
        const int x0 = nColumn * nCell, y0 = 0, m = nCell / 2;
        EXPECT_EQ(alpha(x0 + m, y0 + m), 255) << "column " << nColumn;
        const int x1 = x0 + nCell - 1, y1 = y0 + nCell - 1;
        for (const std::pair<int, int>& corner : {std::pair(x0, y0), std::pair(x1, y0), std::pair(x0, y1), std::pair(x1, y1)})
            EXPECT_EQ(alpha(corner.first, corner.second), 0) << "column " << nColumn << " at (" << corner.first << ", "
                                                             << corner.second << ")";
        EXPECT_EQ(sheet.GetPixelColour(x0 + 1, y0 + 1) & 0xFFFFFF, sheet.GetPixelColour(x0 + m, y0 + m) & 0xFFFFFF)
            << "column " << nColumn << ": the overlay would show the dot";
    }
}

// The map cuts a small portrait into two cells: the first holds the whole head, skin on both sides of its middle.
TEST_F(DemoWorldTest, SmallPortraitsHoldAWholeHeadInTheirFirstCell)
{
    for (int n = 0; n < 8; ++n) {
        const std::string path = FILE_GetFileName(FILEID_FIRST_MINI_PORTRAIT + n);
        const CMyImage picture = Load(path);
        const int nCell = picture.GetWidth() / 2;
        const uint32_t nSkin = 0x0096BEE1;   // the demo faces' colour
        EXPECT_GT(CountColour(picture, 0, nCell / 2, nSkin), 0) << path;
        EXPECT_GT(CountColour(picture, nCell / 2, nCell, nSkin), 0) << path;
    }
}

// The city's status frame shows a view of the city where the figures leave room (its top left), and the
// minimap's frame reaches the status frame at x = 410: the strip between them is drawn every frame.
TEST_F(DemoWorldTest, TheBottomPanelsShowTheCityAndLeaveNoGap)
{
    for (const char* pszPath : {"images\\wrld\\wrld_icon_CityStatusAreaFrame_Genetic1.BMP",
                                "images\\wrld\\wrld_icon_CityStatusAreaFrame_Odawara.BMP"}) {
        const CMyImage frame = Load(pszPath);
        std::set<uint32_t> colours;
        for (int y = 10; y < 98; ++y)
            for (int x = 12; x < 140; ++x) colours.insert(frame.GetPixelColour(x, y));
        EXPECT_GT(colours.size(), 6u) << pszPath;
    }
    EXPECT_GE(Load("images\\wrld\\CampaignLong\\wrld_icon_MiniMapFrame.bmp").GetWidth(), 410);
}

// Each button of the map's bottom panels carries its word or sign in light lettering.
TEST_F(DemoWorldTest, EveryButtonOfTheBottomPanelsCarriesAWord)
{
    const char* const buttons[] = {
        "images\\wrld\\wrld_btn_ZoomMax.bmp",           "images\\wrld\\wrld_btn_ZoomIn.bmp",
        "images\\wrld\\wrld_btn_ZoomNorm.bmp",          "images\\wrld\\wrld_btn_ZoomOut.bmp",
        "images\\wrld\\wrld_btn_ZoomMin.bmp",           "images\\wrld\\wrld_btn_MiniMap_ShowInfluence.bmp",
        "images\\wrld\\wrld_btn_MiniMap_ShowTreaty.bmp", "Images\\wrld\\wrld_btn_MiniMap_ShowGovernment.bmp",
        "Images\\wrld\\wrld_btn_MiniMap_ShowArmy.bmp",  "Images\\wrld\\wrld_btn_MiniMap_ShowSupply.bmp",
        "Images\\wrld\\wrld_btn_MiniMap_ShowNinja.bmp", "images\\wrld\\wrld_btn_NextTurn.bmp",
        "images\\wrld\\wrld_btn_Palace.bmp",            "images\\wrld\\wrld_btn_ArmyMenuMove.bmp",
        "images\\wrld\\wrld_btn_ArmyMenuHold.bmp",      "images\\wrld\\wrld_btn_ArmyMenuReturnHome.bmp",
        "images\\wrld\\wrld_btn_ArmyMenuDisband.bmp",   "images\\wrld\\wrld_btn_ArmyMenuMoveArea.bmp",
        "images\\wrld\\wrld_btn_ArmyMenuAttackArea.bmp", "images\\wrld\\wrld_btn_ArmyMenuShowSupply.bmp",
        "images\\wrld\\wrld_btn_ArmyMenuShowPath.bmp",  "images\\wrld\\wrld_btn_ArmyMenuRefill.bmp",
        "images\\wrld\\wrld_btn_MultipleArmiesCycle.bmp", "images\\wrld\\wrld_btn_MultipleArmiesCycleBack.bmp",
        "images\\wrld\\wrld_btn_City_Management.bmp",   "images\\wrld\\wrld_btn_Army_Management.bmp",
    };
    for (const char* pszPath : buttons) {
        const CMyImage picture = Load(pszPath);
        for (int c = 0; c < 2; ++c)
            EXPECT_GE(CountLight(picture, c * picture.GetWidth() / 2, (c + 1) * picture.GetWidth() / 2), 4)
                << pszPath << " cell " << c;
    }
}

// The top box has a picture for the season and no text for it: each picture names its season in light letters
// on the dark plate along its foot.
TEST_F(DemoWorldTest, EachSeasonPictureNamesItsSeason)
{
    for (const char* pszPath : {"images\\wrld\\wrld_icon_winter_snow.bmp", "images\\wrld\\wrld_icon_spring_sakura.bmp",
                                "images\\wrld\\wrld_icon_summer_fireworks.bmp", "images\\wrld\\wrld_icon_fall_leaves.bmp"}) {
        const CMyImage picture = Load(pszPath);
        int nLight = 0, nDark = 0;
        for (int y = picture.GetHeight() - 14; y < picture.GetHeight() - 1; ++y)
            for (int x = 1; x < picture.GetWidth() - 1; ++x) {
                const uint32_t c = picture.GetPixelColour(x, y);
                nLight += (c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xB0 && ((c >> 16) & 0xFF) > 0x90;
                nDark += std::max({c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}) < 0x60;
            }
        EXPECT_GE(nLight, 30) << pszPath << ": the season's word";
        EXPECT_GE(nDark, nLight) << pszPath << ": the plate under the word";
    }
}

} // namespace

// The world map picks a field by the season (and a castle's field by the castle): every name it can pick is in
// the demo data but the default one, so that a battle the player chooses to fight is fought on a field, not settled
// on the map.
TEST_F(DemoWorldTest, EveryFieldTheWorldMapPicksLoads)
{
    std::set<std::string> names;
    for (int nCastle = 0; nCastle < 40; ++nCastle) names.insert(CWrldEngagement::GetBattleTerrainName(nCastle, 5));
    MATH_SeedRandom(RAND_STREAM_MAIN, 7);
    for (int n = 0; n < 3000; ++n) {
        names.insert(CWrldEngagement::GetBattleTerrainName(CWrldEngagement::FIELD_BATTLE, 1));
        names.insert(CWrldEngagement::GetBattleTerrainName(CWrldEngagement::FIELD_BATTLE, 7));
    }
    // The default field is left out of the demo data: the two-player game lists the fields by file name, and it
    // would head that list. An engagement on it is settled on the map.
    EXPECT_EQ(names.erase("bttl_data_TerrainDataDefault"), 1u);
    EXPECT_GE(names.size(), 44u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        CBattlefield field;
        ASSERT_TRUE(field.Init(name.c_str()));
        EXPECT_EQ(field.IsCastleBattlefield(), name.find("_Castle") != std::string::npos);
        EXPECT_GT(field.GetBattlefieldInfo().m_PathController.GetGraph().GetVertexCount(), 0);
    }
}

// Tests of the world map mode: its start record, the campaign and geography at the start, stats folder, image sets.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "Common/FileBytes.h"
#include "DataStructures/ColorConversion.h"
#include "DataStructures/ColorConversionDB.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignFixture.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Shell/FileDefs.h"
#include "Math/RandStream.h"
#include "Platform/PathResolver.h"
#include "System/File.h"
#include "WorldMapFixture.h"

namespace {

using namespace WorldMapFixture;

const char* const WRLD_MASTER_LIST = "data\\wrld\\wrld_data_CampaignStartMasterList.ste";
// Cells of this picture drive both path maps and the harbour list, so the counts that tests expect
// follow from what SetUp paints.
const char* const PATH_MAP = "data\\wrld\\CampaignLong\\wrld_data_BigLandPathmap15.bmp";

// Packs a start record the way a calling mode hands it over. Passing a null campaign leaves the
// record's campaign list empty, which the failure cases rely on.
std::unique_ptr<CModeTransition> StartWith(int nKind, int nCampaignId, std::unique_ptr<CCampaignData> pCampaign)
{
    auto pStart = std::make_unique<CWrldModeStartInfo>();
    pStart->m_nType = nKind;
    pStart->m_nValue = nCampaignId;
    // Only a start from file carries this pair of campaign id and file id. An id of -1 asks for
    // the whole list, so the first campaign in it gets run.
    if (nKind == WRLD_START_FROM_FILE)
        pStart->m_pPair = std::make_unique<std::pair<int, int>>(nCampaignId, CDDModeWrld::FILEID_MASTER_LIST);
    if (pCampaign) pStart->m_Campaigns.push_back(std::move(pCampaign));
    return std::make_unique<CModeTransition>(std::move(pStart));
}

// The caller owns the result: StartWith moves it into the start record, while WriteMasterList
// releases it into a list.
std::unique_ptr<CCampaignData> SmallWrldCampaign(int nId)
{
    auto pCampaign = std::make_unique<CCampaignData>(nId);
    FillSmallCampaign(*pCampaign);
    return pCampaign;
}

// A folder with the world's path map (plain land, a sea with harbour cells in its top row) and a
// master list of the small campaigns 4 and 7.
class DDModeWrldTest : public CLogFolderTest {
protected:
    DDModeWrldTest() : CLogFolderTest(0) {}

    // The base class goes first because the files written here need its folder. Every test then
    // begins with the same path map and master list, and may damage or remove them freely.
    void SetUp() override
    {
        CLogFolderTest::SetUp();
        CMyImage pathMap;
        // Create takes rows before columns, then the bytes per row, so this is 345 cells wide and
        // 205 high at three bytes each. SetPixel takes x first.
        pathMap.Create(205, 345, 345 * 3, IMAGE_FORMAT_BGR24);
        for (int y = 0; y < 205; ++y)
            for (int x = 0; x < 345; ++x) {
                // The sea is a square of 40 by 40 cells, from 100 to 139 both ways. In its top row
                // the cells x = 100 to 103 are harbours, which gives the four harbours that the
                // geography tests count.
                const bool bSea = x >= 100 && x < 140 && y >= 100 && y < 140;
                pathMap.SetPixel(x, y, !bSea ? PLAIN : (y == 100 && x < 104 ? HARBOUR : SEA));
            }
        // Save does not get to choose the folder, so it has to exist beforehand.
        ASSERT_TRUE(PLAT_CreateFoldersFor(PATH_MAP));
        ASSERT_GE(pathMap.Save(FILE_MapFileName(PATH_MAP).c_str()), 0);
        WriteMasterList({4, 7});
    }

    // Returns void because the ASSERT macros leave the function with a plain return. The order of
    // the ids is the order in the file, so 4 is the campaign a whole-list read comes to first.
    static void WriteMasterList(std::initializer_list<int> ids)
    {
        CCampaignDataList list;
        for (int nId : ids) list.Add(SmallWrldCampaign(nId).release());
        ASSERT_TRUE(list.WriteFile(FILE_MapFileName(WRLD_MASTER_LIST).c_str()));
    }
};

TEST_F(DDModeWrldTest, ConstructionTakesTheStartRecordOutOfTheHandOver)
{
    auto pTransition = StartWith(WRLD_START_CONTINUE, 4, SmallWrldCampaign(4));
    CDDModeWrld mode(std::move(pTransition));
    EXPECT_EQ(mode.GetModeID(), MODE_WORLD_MAP);
    EXPECT_EQ(mode.GetStartInfo().m_nType, WRLD_START_CONTINUE);
    EXPECT_EQ(mode.GetStartInfo().m_Campaigns.size(), 1u);
    // Either the transition is gone or its payload is; in both cases the mode alone holds the
    // start record now.
    EXPECT_TRUE(!mode.GetTransition() || !mode.GetTransition()->GetPayload());
    // Never started: released without scene or campaign.
    mode.Release();
    EXPECT_EQ(mode.GetCampaignData(), nullptr);
}

TEST_F(DDModeWrldTest, ABattleResultHandedOverIsCopiedWithTheCampaign)
{
    // Built by hand because StartWith has no way to attach a battle result.
    auto pStart = std::make_unique<CWrldModeStartInfo>();
    pStart->m_nType = WRLD_START_RETURN;
    pStart->m_pBattleResult = std::make_unique<CWrldBattleResult>();
    pStart->m_pBattleResult->m_bFlag = 1;
    pStart->m_pBattleResult->m_ListA.push_back(300);
    pStart->m_Campaigns.push_back(SmallWrldCampaign(4));
    CDDModeWrld mode(std::make_unique<CModeTransition>(std::move(pStart)));
    const CWrldBattleResult* pResult = mode.GetStartInfo().m_pBattleResult.get();
    ASSERT_NE(pResult, nullptr);
    EXPECT_EQ(pResult->m_bFlag, 1);
    EXPECT_EQ(pResult->m_ListA.front(), 300);
    EXPECT_EQ(mode.GetStartInfo().m_Campaigns.size(), 1u);
}

// Walks through three outcomes of Init: failure without a background, a successful call that only
// leads back to the main menu, and a full start. The background is written after the first, so the
// order of the steps matters.
TEST_F(DDModeWrldTest, StartUpLoadsDataAndImageSetsOrGoesBackToTheMainMenu)
{
    CDDModeWrld blind(StartWith(WRLD_START_CONTINUE, 4, SmallWrldCampaign(4)));
    EXPECT_EQ(blind.Init(), E_FAIL) << "no background: nothing else is built";
    EXPECT_EQ(blind.GetCampaignData(), nullptr);
    CMyImage background;
    background.Create(300, 400, 400 * 3, IMAGE_FORMAT_BGR24);
    ASSERT_TRUE(PLAT_CreateFoldersFor(CDDModeWrld::BACKGROUND_FILE));
    ASSERT_GE(background.Save(FILE_MapFileName(CDDModeWrld::BACKGROUND_FILE).c_str()), 0);

    // Kind 5 is no known start and brings no campaign. Init still reports S_OK, so a caller has to
    // look at IsFinished and the transition to notice that the map will not run.
    CDDModeWrld none(StartWith(5, 4, nullptr));
    EXPECT_EQ(none.Init(), S_OK);
    EXPECT_TRUE(none.IsFinished());
    ASSERT_NE(none.GetTransition(), nullptr);
    EXPECT_EQ(none.GetTransition()->GetNextMode(), MODE_MAIN_MENU);

    CDDModeWrld back(StartWith(WRLD_START_CONTINUE, 4, SmallWrldCampaign(4)));
    EXPECT_EQ(back.Init(), S_OK);
    EXPECT_FALSE(back.IsFinished());
    ASSERT_NE(back.GetScene(), nullptr);
    EXPECT_NE(back.GetScene()->GetImageSet(2406), nullptr);
    // The loading text is shown only while the data loads and must be gone from the scene once
    // Init returns.
    EXPECT_EQ(back.GetScene()->GetText(CDDModeWrld::LOADING_TEXT_ID), nullptr);
    EXPECT_EQ(back.GetMapWidth(), 400) << "the map's size is the background's";
    EXPECT_EQ(back.GetMapHeight(), 300);
}

// Reads the list once on its own to count the random draws that takes, then starts the mode from
// the same seed. Equal counts show that building the geography uses no draws, so the random
// sequence after a start depends on the reader alone.
TEST_F(DDModeWrldTest, FileStartReadsTheCampaignAndBuildsTheGeographyWithTheReadersDrawsOnly)
{
    for (int nWanted : {-1, 7}) {
        MATH_SeedRandom(RAND_STREAM_MAIN, 99);
        {
            CCampaignDataList plain;
            const std::set<int> wanted = {nWanted};
            // A null filter reads every campaign, while a set reads just the ids in it. This
            // mirrors what the mode does with -1 and 7, so both reads draw equally often.
            ASSERT_TRUE(plain.ReadFile(FILE_MapFileName(WRLD_MASTER_LIST).c_str(), nWanted == -1 ? nullptr : &wanted));
        }
        const int nReadDraws = MATH_GetRandomDrawCount();
        // Seeding again also restarts the draw count; otherwise the draws of the plain read would
        // be added to those of the mode.
        MATH_SeedRandom(RAND_STREAM_MAIN, 99);
        CDDModeWrld mode(StartWith(WRLD_START_FROM_FILE, nWanted, nullptr));
        ASSERT_TRUE(mode.InitData()) << nWanted;
        CCampaignData* pCampaign = mode.GetCampaignData();
        ASSERT_NE(pCampaign, nullptr);
        EXPECT_EQ(pCampaign->m_nCampaignID, nWanted == -1 ? 4 : 7);
        // -1 reads the whole list, an id its campaign alone; the geography draws nothing.
        EXPECT_EQ(MATH_GetRandomDrawCount(), nReadDraws) << nWanted;
        EXPECT_GT(nReadDraws, 0);
        // Cell (0, 0) is plain land and (120, 120) lies inside the painted sea, so one sample
        // checks each path map.
        EXPECT_EQ(pCampaign->m_LandPathMap.GetCell(CPt2i(0, 0)), 2);
        EXPECT_EQ(pCampaign->m_SeaPathMap.GetCell(CPt2i(120, 120)), 1);
        EXPECT_EQ(mode.GetGeography().GetHarbours().size(), 4u);
        EXPECT_TRUE(std::filesystem::exists(m_dir / "data/wrld/CampaignLong/wrld_data_MountainWaypoints.lst"));
        EXPECT_TRUE(std::filesystem::is_directory(m_dir / "stats"));
        for (const CCastle* pCastle : pCampaign->m_CastleList) {
            EXPECT_EQ(pCastle->m_pWorldGrid, &pCampaign->m_LandPathMap);
            // Clan 9 is the player's in the small campaign. Its castles stay without this bit, and
            // the castles of the other clans get it.
            EXPECT_EQ((pCastle->m_nPolicyFlags & 0x100000) != 0, pCastle->GetNationID() != 9) << pCastle->m_nId;
        }
        for (const CWorldArmy* pArmy : pCampaign->m_ArmyList) EXPECT_GT(pArmy->m_ReachMap.GetCount(), 1);
        // InitData loads no background, so the width is the default of the world and not that of a
        // picture.
        EXPECT_EQ(mode.GetMapWidth(), CCampaignData::WORLD_WIDTH);
        // Removed so that the second pass has to write the file anew instead of finding the one
        // from the first.
        std::filesystem::remove(m_dir / "data/wrld/CampaignLong/wrld_data_MountainWaypoints.lst");
    }
}

TEST_F(DDModeWrldTest, NoCampaignFailsTheStartWithALogLine)
{
    TEST_WriteFileBytes(m_dir / "data/wrld/wrld_data_CampaignStartMasterList.ste", Bytes{201, 0, 0, 0, 9});
    struct Case {
        int nKind;
        int nCampaignId;
        bool bCampaign;
        const char* pszLine;
    };
    // The kinds 0 and 5 do carry a campaign, so the kind alone makes them fail. The return start
    // has a valid kind but nothing to run.
    const Case cases[] = {
        {WRLD_START_FROM_FILE, -1, false, "could not be read"},  // broken file
        {WRLD_START_FROM_FILE, 12, false, "could not be read"},
        {WRLD_START_RETURN, 4, false, "hands over no campaign"},
        {0, 4, true, "unknown start kind 0"},
        {5, 4, true, "unknown start kind 5"},
    };
    for (const Case& c : cases) {
        CDDModeWrld mode(StartWith(c.nKind, c.nCampaignId, c.bCampaign ? SmallWrldCampaign(4) : nullptr));
        EXPECT_FALSE(mode.InitData()) << c.nKind;
        EXPECT_EQ(mode.GetCampaignData(), nullptr);
        EXPECT_NE(LogText().find(c.pszLine), std::string::npos) << c.pszLine;
    }
    std::filesystem::remove(m_dir / "data/wrld/wrld_data_CampaignStartMasterList.ste");
    CDDModeWrld missing(StartWith(WRLD_START_FROM_FILE, -1, nullptr));
    EXPECT_FALSE(missing.InitData());
}

// A continued campaign writes no waypoint file, finds no harbours and leaves clan 9 under computer
// control. A new one builds the geography and takes the player's clan, and only that one of the
// two checked, out of computer control.
TEST_F(DDModeWrldTest, ReturningCampaignKeepsItsGeographyAndNewOneMarksThePlayersClan)
{
    CDDModeWrld back(StartWith(WRLD_START_CONTINUE, 4, SmallWrldCampaign(4)));
    ASSERT_TRUE(back.InitData());
    EXPECT_FALSE(std::filesystem::exists(m_dir / "data/wrld/CampaignLong/wrld_data_MountainWaypoints.lst"));
    EXPECT_TRUE(back.GetGeography().GetHarbours().empty());
    EXPECT_TRUE(back.GetCampaignData()->m_NationList.FindByID(9)->IsComputerControlled());

    CDDModeWrld fresh(StartWith(WRLD_START_NEW, 4, SmallWrldCampaign(4)));
    ASSERT_TRUE(fresh.InitData());
    EXPECT_FALSE(fresh.GetCampaignData()->m_NationList.FindByID(9)->IsComputerControlled());
    EXPECT_TRUE(fresh.GetCampaignData()->m_NationList.FindByID(3)->IsComputerControlled());
    EXPECT_EQ(fresh.GetGeography().GetHarbours().size(), 4u);
}

TEST_F(DDModeWrldTest, StatsFolderLosesOnlyTheMonthTables)
{
    // The first call has no folder to clear and creates it.
    CDDModeWrld::ClearStatsFolder();
    ASSERT_TRUE(std::filesystem::is_directory(m_dir / "stats"));
    for (const char* pszName : {"results_wrld_cities_month3.xls", "RESULTS_wrld_cities_month12.XLS", "notes.txt"})
        TEST_WriteFileBytes(m_dir / "stats" / pszName, Bytes{1});
    // The files were written behind the path resolver's back, so what it remembers of the folder
    // is dropped before the second call looks for them. The upper-case name shows that matching
    // ignores case.
    PLAT_ForgetFolders();
    CDDModeWrld::ClearStatsFolder();
    EXPECT_FALSE(std::filesystem::exists(m_dir / "stats/results_wrld_cities_month3.xls"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "stats/RESULTS_wrld_cities_month12.XLS"));
    EXPECT_TRUE(std::filesystem::exists(m_dir / "stats/notes.txt"));
}

TEST_F(DDModeWrldTest, ClanColourLookupsOfTheRunningCampaign)
{
    CDDModeWrld mode(StartWith(WRLD_START_CONTINUE, 4, SmallWrldCampaign(4)));
    // Before InitData there is no campaign to look in, so even a clan that exists later gets
    // white, just like the unknown clan 77 below.
    EXPECT_EQ(mode.GetClanColorIndex(9), CWrldClanColors::COLOUR_WHITE);
    ASSERT_TRUE(mode.InitData());
    EXPECT_EQ(mode.GetClanColorIndex(3), 1);
    EXPECT_EQ(mode.GetClanColorIndex(9), 4);
    EXPECT_EQ(mode.GetClanColorIndex(77), CWrldClanColors::COLOUR_WHITE);
    EXPECT_EQ(mode.LookupClanColor(77), 0);
    EXPECT_EQ(mode.GetPlayerNationID(), 9);
}

TEST_F(DDModeWrldTest, ImageSetsHaveTheirIdsCellsAndClanColours)
{
    // A purple army symbol of 2 x 9 cells of 4 pixels, and a table that makes the purple red.
    CMyImage symbol;
    // 36 rows and 8 columns of pixels, cut into cells of 4 by 4, give the 9 rows and 2 columns
    // expected of the image set.
    symbol.Create(36, 8, 8 * 3, IMAGE_FORMAT_BGR24);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 8; ++x) symbol.SetPixel(x, y, x == 0 && y == 0 ? 0 : CWrldClanColors::SOURCE_PURPLE);
    const char* const pszSymbol = "images\\wrld\\ColoredNationImages\\wrld_icon_ArmySymbolJapan.bmp";
    ASSERT_TRUE(PLAT_CreateFoldersFor(pszSymbol));
    ASSERT_GE(symbol.Save(FILE_MapFileName(pszSymbol).c_str()), 0);
    CColorConversionDB table;
    CColorConversion entry;
    // The entry is filed under the name of colour 17, so only that colour's copy of the symbol is
    // converted.
    entry.Set("Purple", GAME_GetColourName(17), {CWrldClanColors::SOURCE_PURPLE}, {0x0000FF});
    table.Add(entry);
    ASSERT_TRUE(PLAT_CreateFoldersFor(COLORCONV_FILE_NAME));
    {
        CFile file;
        ASSERT_TRUE(file.Open(COLORCONV_FILE_NAME, "wb") && table.Write(file) && file.Close());
    }
    auto pCampaign = SmallWrldCampaign(4);
    pCampaign->m_NationList.FindByID(3)->m_nFlagNumber = -1;
    CDDModeWrld mode(StartWith(WRLD_START_CONTINUE, 4, std::move(pCampaign)));
    CDDScrollScene scene;
    // Stands in for the scene that Init would build, so InitData and LoadImageSets can run without
    // a background.
    mode.SetWorkScene(&scene);
    ASSERT_TRUE(mode.InitData());
    mode.LoadImageSets();
    EXPECT_EQ(scene.GetText(CDDModeWrld::LOADING_TEXT_ID), nullptr);
    // The symbol's sets are numbered by colour from 203 on: 203 + 17 = 220 is the converted copy,
    // and 220 - 17 = 203 is colour 0, which has no table entry and stays purple.
    const CDDImageSet* pJapan17 = scene.GetImageSet(220);
    ASSERT_NE(pJapan17, nullptr);
    EXPECT_EQ(pJapan17->GetRows(), 9);
    EXPECT_EQ(pJapan17->GetColumns(), 2);
    EXPECT_EQ(pJapan17->GetImage()->GetPixelColour(3, 3), 0x0000FFu);
    EXPECT_EQ(scene.GetImageSet(220 - 17)->GetImage()->GetPixelColour(3, 3),
              static_cast<uint32_t>(CWrldClanColors::SOURCE_PURPLE));
    for (int nId : {76, 1212, 1356, 4, 40, 2406, 2739, 152987 + 62, 2407 + 17, 2426 + 3, 2675 + 9})
        EXPECT_NE(scene.GetImageSet(nId), nullptr) << nId;
    EXPECT_EQ(scene.GetImageSet(2406)->GetRows(), 16);
    EXPECT_EQ(scene.GetImageSet(2406)->GetColumns(), 18);
    EXPECT_EQ(CDDModeWrld::GetCityIconFile(25), "images\\wrld\\wrld_icon_city_edo.BMP");
    // An index of -1 and one of 38 both fall back to the same icon file.
    EXPECT_EQ(CDDModeWrld::GetCityIconFile(-1), CDDModeWrld::GetCityIconFile(38));

    // The flag sprite follows its clan's new flag.
    CDDSprite* pFlag = scene.NewSprite1(2426 + 3, 5000, 0, 0, 1);
    ASSERT_NE(pFlag, nullptr);
    CNation* pClan = mode.GetCampaignData()->m_NationList.FindByID(3);
    pClan->m_nFlagNumber = 7;
    // The set keeps its id, 2426 plus the clan id, but its image is loaded anew. A sprite already
    // showing the flag must end up on the set the scene now holds, not on the replaced one.
    mode.ReloadClanFlagImageSets(*pClan);
    EXPECT_EQ(pFlag->GetImageSet(), scene.GetImageSet(2426 + 3));
    EXPECT_NE(LogText().find("cmn_btn_NationFlag007.bmp"), std::string::npos);
    EXPECT_NE(LogText().find("cmn_btn_NationFlag000.bmp"), std::string::npos);
}

} // namespace

// The engagement briefing on the demo campaign (the demo data folder named by TORVASK_DEMO_DATA,
// written by makedemodata): the opening battle of each starting campaign, its clans, map, sides and
// directions, and its determinism; a battlefield file that cannot be read sends the player back to
// the main menu with a box naming it. Skipped without the variable.
#include <gtest/gtest.h>

#include "Common/DemoDataFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "MainCode/BattleSetup/EngagementData.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Shell/BriefingStartInfo.h"
#include "MainCode/Shell/DDModeDebriefMenuVRS.h"
#include "MainCode/Shell/DDModeMission.h"
#include "MainCode/Shell/GameDefs.h"
#include "Math/Orientation.h"
#include "Math/RandStream.h"
#include "Platform/MessageBox.h"
#include "Platform/PathResolver.h"

namespace {

// Builds the engagement briefing for a starting campaign and checks the battle record it hands on.
// Each test goes through Build, which fixes the seconds, loads the campaign, seeds the main random
// stream, constructs the mode and takes the next mode and the engagement out of its transition.
// The fixture puts FixedSeconds in place of the clock, so campaign number, seed and seconds
// together decide the result. The last test damages a battlefield file in the demo folder and
// writes it back before it ends.
int s_nSeconds = 0;
int FixedSeconds() { return s_nSeconds; }

// What Build takes out of a finished briefing; pEngagement stays null when the briefing leads back
// to the main menu.
struct SBuilt {
    std::unique_ptr<CEngagementData> pEngagement;
    int nNextMode = -1;
    bool bPlayerFirst = false;
};

class DemoEngagementBriefingTest : public CDemoDataFolderTest<> {
protected:
    void SetUp() override
    {
        CDemoDataFolderTest::SetUp();
        // A skip in the base SetUp returns only from that call, so without this check the rest
        // would still run.
        if (IsSkipped()) return;
        CDDModeDebriefMenuVRS::SetSecondsFunction(FixedSeconds);
    }
    void TearDown() override
    {
        // The hook is static and would outlast the fixture, so it is cleared here.
        CDDModeDebriefMenuVRS::SetSecondsFunction(nullptr);
        CDemoDataFolderTest::TearDown();
    }

    static std::unique_ptr<CCampaignData> LoadStartingCampaign(int nCampaignNumber)
    {
        const std::string path = std::string(GAME_GetDataPrefix()) + CDDModeMission::MASTER_LIST_PATH;
        // Only campaign 0 is read from the master list; the campaign number is set on it
        // afterwards as its start choice.
        const std::set<int> wanted = {0};
        CCampaignDataList list;
        if (!list.ReadFile(path.c_str(), &wanted) || !list.FindByID(0)) return nullptr;
        std::unique_ptr<CCampaignData> pCampaign(list.FindByID(0));
        // The list must give up its entry without deleting it: pCampaign owns the campaign now,
        // and the list is destroyed on return.
        list.Remove(0, false);
        pCampaign->m_nStartChoice = nCampaignNumber;
        return pCampaign;
    }

    // The briefing made for the starting campaign after the main stream was seeded with nSeed.
    static SBuilt Build(int nCampaignNumber, uint32_t nSeed, int nSeconds)
    {
        s_nSeconds = nSeconds;
        auto pStart = std::make_unique<CBriefingStartInfo>();
        pStart->m_pCampaign = LoadStartingCampaign(nCampaignNumber);
        EXPECT_NE(pStart->m_pCampaign, nullptr);
        // Seconds and seed must both be set before the mode is made, because its constructor
        // already does the whole briefing: the transition is read straight after it.
        MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
        CDDModeDebriefMenuVRS mode(std::make_unique<CModeTransition>(std::move(pStart)));
        SBuilt built;
        built.nNextMode = mode.GetTransition()->GetNextMode();
        // Moves the engagement out of the transition, which is gone once mode is destroyed at the
        // end of this call.
        built.pEngagement = mode.GetTransition()->TakePayload<CEngagementData>();
        built.bPlayerFirst = mode.IsPlayerFirst();
        return built;
    }

    static int PlayerSide(const CEngagementData& engagement)
    {
        // Relies on one side being human: if side 0 is not, side 1 is taken to be.
        return engagement.m_SidePlayers.GetAt(0)->IsHuman() ? 0 : 1;
    }
};

TEST_F(DemoEngagementBriefingTest, EachStartingCampaignHandsItsBattleToTheDeployment)
{
    struct SCase {
        int nCampaignNumber;
        int nPlayerClan;
    };
    for (const SCase& c : {SCase{1, 12}, SCase{2, 9}, SCase{3, 22}, SCase{7, 12}}) {
        for (uint32_t nSeed = 1; nSeed <= 6; ++nSeed) {
            SCOPED_TRACE(testing::Message() << "campaign " << c.nCampaignNumber << " seed " << nSeed);
            SBuilt built = Build(c.nCampaignNumber, nSeed, 17);
            ASSERT_EQ(built.nNextMode, MODE_DEPLOYMENT);
            ASSERT_NE(built.pEngagement, nullptr);
            const CEngagementData& e = *built.pEngagement;
            EXPECT_EQ(e.m_nNumArmies, 2);
            EXPECT_EQ(e.m_nEngagementKind, CEngagementData::KIND_BRIEFING);
            ASSERT_NE(e.m_pCampaign, nullptr);
            ASSERT_NE(e.m_pBattlefield, nullptr);
            EXPECT_EQ(e.m_pCampaign->m_nPlayerNationID, c.nPlayerClan);
            const int nPlayerSide = PlayerSide(e);
            // With the player first his army holds side 0; otherwise side 0 is the computer's.
            EXPECT_EQ(nPlayerSide, built.bPlayerFirst ? 0 : 1);
            EXPECT_FALSE(e.m_SidePlayers.GetAt(1 - nPlayerSide)->IsHuman());
            EXPECT_EQ(e.m_nNationIDs[nPlayerSide], c.nPlayerClan);
            const int nEnemy = e.m_nNationIDs[1 - nPlayerSide];
            EXPECT_NE(nEnemy, c.nPlayerClan);
            // Campaign 3 has a fixed opening: whatever the seed, the enemy is clan 12 and the map
            // is the river.
            if (c.nCampaignNumber == 3) {
                EXPECT_EQ(nEnemy, 12);
                EXPECT_EQ(e.m_strBattlefieldName.GetText(), "bttl_data_TerrainData_VRS_River1");
            }
            // The enemy whose army was raised is the enemy whose capital was prepared.
            const CCastle* pEnemyCapital = e.m_pCampaign->m_NationList.FindByID(nEnemy)->GetCapital();
            EXPECT_EQ(*pEnemyCapital->m_Resource.GetMaxInventoryOfKind(1), CDDModeDebriefMenuVRS::STORE_CAP);
            for (int nSide = 0; nSide < 2; ++nSide) {
                EXPECT_NE(e.m_nLordIDs[nSide], -1);
                EXPECT_EQ(e.m_SidePlayers.GetAt(nSide)->m_nSideIndex, nSide);
                // Both sides carry player id 1, the computer's too, so the id does not tell them
                // apart; IsHuman does.
                EXPECT_EQ(e.m_SidePlayers.GetAt(nSide)->m_nPlayerId, 1);
                EXPECT_EQ(e.m_SidePlayers.GetAt(nSide)->GetRelation(nSide), CPlayer::RELATION_ALLY);
                EXPECT_EQ(e.m_SidePlayers.GetAt(nSide)->GetRelation(1 - nSide), CPlayer::RELATION_ENEMY);
                EXPECT_EQ(e.m_SidePlayers.GetAt(nSide)->GetRelation(2), CPlayer::RELATION_NONE);
            }
            EXPECT_EQ(e.m_StrengthBefore.GetCount(), 2);
            EXPECT_EQ(e.m_TroopsBefore.GetCount(), 2);
            for (const auto& [nArmy, nStrength] : e.m_StrengthBefore) EXPECT_GT(nStrength, 0) << "army " << nArmy;
            // Side 1 deploys at a compass edge, side 0 at the opposite one, each facing the other.
            const int nEdge = e.m_nDeployDirs[1];
            ASSERT_TRUE(nEdge == 0 || nEdge == 2 || nEdge == 4 || nEdge == 6) << nEdge;
            // Directions run from 0 to 7 around the compass, so the opposite edge lies 4 further,
            // modulo 8: edge 6 is answered by edge 2.
            EXPECT_EQ(e.m_nDeployDirs[0], (nEdge + 4) % 8);
            // Sixteen sectors cover the same circle, so a direction is doubled, and 8, half a
            // turn, is added to look back across the field: edge 2 gives sector 12. Edge 4 gives
            // 16 and edge 6 gives 20, so the number passed in can go beyond 15.
            for (int nSide = 0; nSide < 2; ++nSide)
                EXPECT_EQ(e.m_Facings[nSide].GetAngle(),
                          ORIENT_GetSector16(2 * e.m_nDeployDirs[nSide] + 8).GetAngle());
            // The record owns the campaign and the battlefield until a mode takes them over.
            std::unique_ptr<CEngagementData> pEngagement = std::move(built.pEngagement);
        }
    }
}

TEST_F(DemoEngagementBriefingTest, TheCampaignNumberSetsThePlayersCapitalStores)
{
    SBuilt built = Build(2, 5, 30);
    ASSERT_NE(built.pEngagement, nullptr);
    const CCastle* pCapital = built.pEngagement->m_pCampaign->m_NationList.FindByID(9)->GetCapital();
    for (int nKind = 0; nKind <= 4; ++nKind)
        EXPECT_EQ(*pCapital->m_Resource.GetMaxInventoryOfKind(nKind), CDDModeDebriefMenuVRS::STORE_CAP) << nKind;
    // The briefing raises how much may be held, not what is held: the stock of this kind is still
    // 0.
    EXPECT_EQ(*pCapital->m_Resource.GetInventoryOfKind(3), 0);
}

TEST_F(DemoEngagementBriefingTest, TheSameSecondsPickTheSameMapAndEdgeWhateverCameBefore)
{
    for (int nSeconds : {0, 13, 59}) {
        // Campaign and seed differ between the two builds and only the seconds agree, so whatever
        // matches below must come from the seconds.
        SBuilt first = Build(1, 101, nSeconds);
        SBuilt second = Build(2, 9999, nSeconds);
        ASSERT_NE(first.pEngagement, nullptr);
        ASSERT_NE(second.pEngagement, nullptr);
        EXPECT_EQ(first.pEngagement->m_strBattlefieldName.GetText(), second.pEngagement->m_strBattlefieldName.GetText());
        EXPECT_EQ(first.pEngagement->m_nDeployDirs[1], second.pEngagement->m_nDeployDirs[1]);
        EXPECT_EQ(first.pEngagement->m_nTerrainID, second.pEngagement->m_nTerrainID);
    }
}

TEST_F(DemoEngagementBriefingTest, AfterTheBriefingTheCounterHoldsOnlyTheMapAndEdgeDraws)
{
    // The seconds reseed the stream: draw 1 picks the map (1 + v1 x 5 / 32768), and a map without an
    // edge of its own draws 1 + v2 x 100 / 32768: below 50 side 1 takes edge 4, else 0.
    struct SCase {
        int nSeconds;
        const char* pszMap;
        int nEdge;
        int nDraws;
    };
    // The divisions drop the fraction. At 13 seconds 4950 x 5 / 32768 is 0, so map 1, and 4458 x
    // 100 / 32768 is 13, so 14, which is below 50: edge 4. At 10 seconds 23972 x 5 / 32768 is 3,
    // so map 4, whose own edge makes the second draw unnecessary.
    const SCase aCases[] = {
        {13, "bttl_data_TerrainData_VRS_Plain11_b", 4, 2}, // v1 4950 -> 1, v2 4458 -> 14
        {17, "bttl_data_TerrainData_VRS_Plain11_b", 0, 2}, // v1 1432 -> 1, v2 18433 -> 57
        {10, "bttl_data_TerrainData_VRS_Hill4_b", 4, 1},   // v1 23972 -> 4, the hill's own edge
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << "seconds " << c.nSeconds);
        SBuilt built = Build(1, 500, c.nSeconds);
        ASSERT_NE(built.pEngagement, nullptr);
        EXPECT_EQ(built.pEngagement->m_strBattlefieldName.GetText(), c.pszMap);
        EXPECT_EQ(built.pEngagement->m_nDeployDirs[1], c.nEdge);
        // The count starts again with the reseeding, so draws made earlier under seed 500 do not
        // show in it.
        EXPECT_EQ(MATH_GetRandomDrawCount(), c.nDraws);
    }
}

TEST_F(DemoEngagementBriefingTest, TheSameSeedAndSecondsBuildTheSameBattle)
{
    SBuilt first = Build(1, 4242, 21);
    SBuilt second = Build(1, 4242, 21);
    ASSERT_NE(first.pEngagement, nullptr);
    ASSERT_NE(second.pEngagement, nullptr);
    for (int nSide = 0; nSide < 2; ++nSide) {
        EXPECT_EQ(first.pEngagement->m_nNationIDs[nSide], second.pEngagement->m_nNationIDs[nSide]);
        EXPECT_EQ(first.pEngagement->m_nLordIDs[nSide], second.pEngagement->m_nLordIDs[nSide]);
    }
    EXPECT_EQ(first.pEngagement->m_StrengthBefore.GetCount(), second.pEngagement->m_StrengthBefore.GetCount());
    auto a = first.pEngagement->m_StrengthBefore.begin();
    // Entries are compared in order, army and strength together, so both battles must also list
    // their armies alike.
    for (const auto& entry : second.pEngagement->m_StrengthBefore) EXPECT_EQ(entry, *a++);
}

TEST_F(DemoEngagementBriefingTest, ARiverMapWithoutAnEdgeOfItsOwnDrawsSouthOrNorth)
{
    // The river map of campaign 3 names no deployment edge: side 1 gets 4 or 0, both over 30 draws.
    std::set<int> edges;
    // The seconds stay at 0 and only the seed changes, so both edges can turn up only if this
    // map's edge follows the main seed, unlike the maps that the seconds pick.
    for (uint32_t nSeed = 1; nSeed <= 30; ++nSeed) {
        SBuilt built = Build(3, nSeed, 0);
        ASSERT_NE(built.pEngagement, nullptr);
        edges.insert(built.pEngagement->m_nDeployDirs[1]);
    }
    EXPECT_EQ(edges, (std::set<int>{0, 4}));
}

TEST_F(DemoEngagementBriefingTest, AnUnreadableBattlefieldSendsThePlayerBackToTheMainMenuWithABox)
{
    // Seconds 13 pick the plain map for campaign 1 (as above).
    const char* const pszMap = "bttl_data_TerrainData_VRS_Plain11_b";
    const std::string path = PLAT_ResolvePath(CBattlefield::GetFilePath(pszMap).c_str());
    std::string bytes;
    {
        // The inner block closes the file before it is removed and rewritten below.
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // With more than 64 bytes, both the cut to 16 and the cut to half really shorten the file.
    ASSERT_GT(bytes.size(), 64u);
    struct SCase {
        const char* pszWhat;
        long long nKeep; // bytes kept; -1 removes the file
    };
    const SCase aCases[] = {{"missing", -1}, {"empty", 0}, {"cut after its header", 16},
                            {"cut in half", (long long)bytes.size() / 2}};
    // With boxes off the text goes to the error stream, where it can be captured, and no box waits
    // for a click.
    PLAT_EnableMessageBoxes(false);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        // Each round starts without the file; -1 leaves it so, while 0 creates an empty one.
        std::filesystem::remove(path);
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the briefing reads them.
        if (c.nKeep >= 0) std::ofstream(path, std::ios::binary).write(bytes.data(), c.nKeep);
        // The file was removed or made again without the path resolver's knowledge, so what it
        // remembers of the folder is dropped before the next lookup.
        PLAT_ForgetFolders();
        testing::internal::CaptureStderr();
        SBuilt built = Build(1, 500, 13);
        // The whole captured text is compared, so this one message must appear and nothing else.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("Torvask - Error: The campaign cannot start: its battlefield \"") + pszMap +
                      "\" could not be read. Back to the main menu.\n");
        EXPECT_EQ(built.nNextMode, MODE_MAIN_MENU);
        EXPECT_EQ(built.pEngagement, nullptr);
    }
    PLAT_EnableMessageBoxes(true);
    // The full bytes go back because the demo folder outlives this test; the build that follows
    // shows that the same seed and seconds reach the deployment again.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    PLAT_ForgetFolders();
    SBuilt built = Build(1, 500, 13);
    EXPECT_EQ(built.nNextMode, MODE_DEPLOYMENT);
    EXPECT_NE(built.pEngagement, nullptr);
}

} // namespace

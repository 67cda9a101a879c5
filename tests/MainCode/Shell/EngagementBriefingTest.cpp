// The engagement briefing without a battle to build: no campaign handed in, or a campaign without the
// clans the battle needs, ends in the main menu with a log line and no hand-over.
#include <gtest/gtest.h>

#include "Common/LogFolderTest.h"

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Shell/BriefingStartInfo.h"
#include "MainCode/Shell/DDModeDebriefMenuVRS.h"
#include "Math/RandStream.h"
#include "Platform/MessageBox.h"

namespace {

int s_nSeconds = 0;
int FixedSeconds() { return s_nSeconds; }

class EngagementBriefingTest : public CLogFolderTest {
protected:
    EngagementBriefingTest() : CLogFolderTest(0) { PLAT_EnableMessageBoxes(false); }
    ~EngagementBriefingTest() override { PLAT_EnableMessageBoxes(true); }
    bool LogContains(const char* pszText) const
    {
        LOG_Close();
        return LogText().find(pszText) != std::string::npos;
    }

    // A campaign that holds only the player's clan 12 with its capital.
    static std::unique_ptr<CCampaignData> LoneClanCampaign(int nCampaignNumber)
    {
        auto pCampaign = std::make_unique<CCampaignData>(0);
        CNation* pClan = pCampaign->CreateNewNation(12);
        auto* pCastle = new CCastle();
        pCastle->m_nId = 1;
        pCastle->m_pCampaign = pCampaign.get();
        pCastle->m_pNation = pClan;
        pCastle->m_nNationId = 12;
        pClan->m_Castles.Add(pCastle);
        pClan->m_nCapitalId = 1;
        pCampaign->m_CastleList.Add(pCastle);
        pCampaign->m_nStartChoice = nCampaignNumber;
        return pCampaign;
    }

    static int NextModeFor(std::unique_ptr<CBriefingStartInfo> pStart, bool& bHandedOver)
    {
        auto pTransition = pStart ? std::make_unique<CModeTransition>(std::move(pStart)) : nullptr;
        CDDModeDebriefMenuVRS mode(std::move(pTransition));
        bHandedOver = mode.GetTransition()->GetPayload() != nullptr;
        return mode.GetTransition()->GetNextMode();
    }
};

} // namespace

TEST_F(EngagementBriefingTest, WithoutAStartingCampaignTheMainMenuFollows)
{
    bool bHandedOver = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(NextModeFor(nullptr, bHandedOver), MODE_MAIN_MENU);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Torvask - Error: The campaign cannot start: no starting campaign was handed to the engagement "
              "briefing. Back to the main menu.\n");
    EXPECT_FALSE(bHandedOver);
    EXPECT_TRUE(LogContains("Error: invalid prevmodedata passed in"));
    EXPECT_TRUE(LogContains("no starting campaign was handed in"));
}

TEST_F(EngagementBriefingTest, AnEnemyClanMissingFromTheCampaignEndsInTheMainMenu)
{
    // Campaign 3 fights clan 12 with clan 22, which this campaign lacks; the others draw an enemy
    // among 24 clans, none of which exists beside the player's.
    for (int nCampaignNumber : {1, 3}) {
        auto pStart = std::make_unique<CBriefingStartInfo>();
        pStart->m_pCampaign = LoneClanCampaign(nCampaignNumber);
        bool bHandedOver = true;
        testing::internal::CaptureStderr();
        EXPECT_EQ(NextModeFor(std::move(pStart), bHandedOver), MODE_MAIN_MENU) << nCampaignNumber;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Torvask - Error: The campaign cannot start: a clan of its opening battle or its capital is "
                  "missing. Back to the main menu.\n");
        EXPECT_FALSE(bHandedOver);
    }
    EXPECT_TRUE(LogContains("does not exist in the campaign"));
    EXPECT_TRUE(LogContains("no engagement could be built: back to the main menu"));
}

TEST_F(EngagementBriefingTest, TheFirstDrawPutsThePlayerFirstAndTheSecondPicksTheEnemyOnce)
{
    // Draw 1 is RandInt(0, 1) = v1 x 2 / 32768, draw 2 the enemy RandInt(0, 23) = v2 x 24 / 32768,
    // the player's clan 12 turned into 0. The enemy is drawn once whether the player's side is
    // chosen through him or not; his missing capital then ends the briefing.
    struct SCase {
        uint32_t nSeed;
        bool bPlayerFirst;
        const char* pszEnemyLine;
    };
    const SCase aCases[] = {
        {3, false, "the enemy clan 13 does not exist"}, // v1 13745 -> 0, v2 18674 -> 13
        {59, true, "the enemy clan 0 does not exist"},  // v1 30027 -> 1, v2 17711 -> 12, the player's
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.nSeed);
        auto pStart = std::make_unique<CBriefingStartInfo>();
        pStart->m_pCampaign = LoneClanCampaign(1);
        MATH_SeedRandom(RAND_STREAM_MAIN, c.nSeed);
        CDDModeDebriefMenuVRS mode(std::make_unique<CModeTransition>(std::move(pStart)));
        EXPECT_EQ(mode.IsPlayerFirst(), c.bPlayerFirst);
        EXPECT_EQ(MATH_GetRandomDrawCount(), 2);
        EXPECT_TRUE(LogContains(c.pszEnemyLine));
    }
}

TEST_F(EngagementBriefingTest, TheMapIsOneOfFiveDrawnAfterSeedingWithTheSeconds)
{
    // The seconds seed the stream, then RandInt(1, 5) = 1 + v x 5 / 32768 of its first value v;
    // seconds 0 start the stream as 1 does.
    struct SCase {
        int nSeconds;
        const char* pszMap;
    };
    const SCase aCases[] = {
        {9, "bttl_data_TerrainData_VRS_Plain7_b"},       // v 8468 -> 2
        {0, "bttl_data_TerrainData_VRS_Plain1_Winter"},  // v 15504 -> 3
        {1, "bttl_data_TerrainData_VRS_Plain1_Winter"},  // v 15504 -> 3
        {10, "bttl_data_TerrainData_VRS_Hill4_b"},       // v 23972 -> 4
        {2, "bttl_data_TerrainData_VRS_CastleMimowa"},   // v 31008 -> 5
        {13, "bttl_data_TerrainData_VRS_Plain11_b"},     // v 4950 -> 1
    };
    CDDModeDebriefMenuVRS::SetSecondsFunction(FixedSeconds);
    CDDModeDebriefMenuVRS mode(nullptr);
    for (const SCase& c : aCases) {
        s_nSeconds = c.nSeconds;
        MATH_SeedRandom(RAND_STREAM_MAIN, 777);
        MATH_RandInt(0, 9, RAND_STREAM_MAIN);
        EXPECT_STREQ(mode.GetTerrainName(1), c.pszMap) << c.nSeconds;
        EXPECT_EQ(MATH_GetRandomDrawCount(), 1) << "the seeding clears the counter";
    }
    // Campaign 3 fights on the river without a draw or a seeding.
    EXPECT_STREQ(mode.GetTerrainName(3), "bttl_data_TerrainData_VRS_River1");
    EXPECT_EQ(MATH_GetRandomDrawCount(), 1);
    CDDModeDebriefMenuVRS::SetSecondsFunction(nullptr);
}

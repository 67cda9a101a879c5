// The battle mode's replay files: a recorded battle written at the hand-over and played back the same way,
// refused replays that start no battle, and the replay loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Common/FileBytes.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/BattleSetup/BattleResultInfo.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/SmallField.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Shell/GameDefs.h"
#include "Math/RandStream.h"
#include "Platform/TempFolder.h"
#include "MainCode/Battle3D/TerrainObjectDBFile.h"

namespace {

int64_t ReplayFixedSeconds()
{
    return 4242;
}

struct SReplayFolder {
    CTempFolder folder;

    // The folder is the current one, with the terrain object database the start reads.
    SReplayFolder()
    {
        CDDModeBattle3D::SetSecondsClock(ReplayFixedSeconds);
        EXPECT_TRUE(TEST_WriteTerrainObjectDB(folder));
        folder.EnterFolder();
    }
    ~SReplayFolder() { CDDModeBattle3D::SetSecondsClock(nullptr); }

    // A mode over the small field for the description, reading and writing replays in the folder.
    std::unique_ptr<CDDModeBattle3D> MakeMode(std::unique_ptr<CBattleInfo> pInfo) const
    {
        auto pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::move(pInfo)));
        auto pField = std::make_unique<CBattlefield>();
        EXPECT_TRUE(TEST_InitSmallField(*pField, [](int, int) { return 1; }));
        pMode->AdoptBattlefield(std::move(pField));
        pMode->SetReplayFolder(folder.Path() + "/");
        return pMode;
    }

    static std::unique_ptr<CBattleInfo> PlayBack(const char* pszName, bool bLoop)
    {
        auto pInfo = std::make_unique<CBattleInfo>();
        std::snprintf(pInfo->m_szReplayName, sizeof pInfo->m_szReplayName, "%s", pszName);
        pInfo->m_bPlayReplay = true;
        pInfo->m_bReplayLoop = bLoop;
        return pInfo;
    }
};

} // namespace

TEST(DDModeBattle3DReplayTest, ARecordedBattleIsWrittenAtTheHandOverAndPlaysBackWithTheSameDraws)
{
    SReplayFolder replays;
    auto pInfo = std::make_unique<CBattleInfo>();
    std::snprintf(pInfo->m_szReplayName, sizeof pInfo->m_szReplayName, "demo");
    pInfo->m_bRecordReplay = true;
    pInfo->m_nWeather = CDDModeBattle3D::WEATHER_RANDOM;
    pInfo->m_strBattlefieldName = "field";
    pInfo->m_pCampaign = new CCampaignData(-1);
    pInfo->m_pCampaign->m_CampaignMonth = CDate(1550, 4);
    // Fought with the formation database consulted (the computer's armies in AI mode 0).
    const uint32_t nFlagsBefore = GAME_GetFlags();
    GAME_SetFlags(nFlagsBefore | GAME_FLAG_CONSULT_DATABASE);
    auto pRecorded = replays.MakeMode(std::move(pInfo));
    ASSERT_EQ(pRecorded->Init(), S_OK);
    EXPECT_EQ(pRecorded->m_ReplayData.m_nBattleFlags, static_cast<int32_t>(GAME_FLAG_CONSULT_DATABASE));
    const int nWeatherKind = pRecorded->GetWeatherKind();
    const int nStartDraws = MATH_GetRandomDrawCount();
    EXPECT_EQ(pRecorded->m_ReplayData.m_nReplaySeed, 4242);
    pRecorded->m_ReplayData.AddOrder(COrderInformation(1, 2, 90, new COrder(16, CPt2i(700, 800), 3, COrientation())));
    ASSERT_TRUE(pRecorded->SetNextMode(MODE_AFTER_BATTLE));
    EXPECT_EQ(pRecorded->GetTransition()->GetNextMode(), MODE_AFTER_BATTLE);
    std::unique_ptr<CBattleResultInfo> pResult = pRecorded->GetTransition()->TakePayload<CBattleResultInfo>();
    ASSERT_NE(pResult, nullptr);
    // The campaign went with the result, whose taker deletes it.
    ASSERT_NE(pResult->m_pCampaign, nullptr);
    EXPECT_EQ(pRecorded->m_BattleInfo.m_pCampaign, nullptr);
    delete pResult->m_pCampaign;
    pRecorded.reset();

    const std::string path = replays.folder / "demo.rpd";
    const Bytes written = TEST_ReadFileBytes(path);
    ASSERT_FALSE(written.empty());
    MATH_SeedRandom(RAND_STREAM_MAIN, 1);
    // Played back where no deployment set the flags: the battle's own come back with it.
    GAME_SetFlags(nFlagsBefore & ~(GAME_FLAG_CONSULT_DATABASE | GAME_FLAG_RECORD_DATABASE));
    auto pPlayed = replays.MakeMode(SReplayFolder::PlayBack("demo", false));
    ASSERT_EQ(pPlayed->Init(), S_OK);
    EXPECT_EQ(GAME_GetFlags() & (GAME_FLAG_CONSULT_DATABASE | GAME_FLAG_RECORD_DATABASE), GAME_FLAG_CONSULT_DATABASE);
    GAME_SetFlags(nFlagsBefore);
    EXPECT_FALSE(pPlayed->IsFinished());
    EXPECT_EQ(pPlayed->GetWeatherKind(), nWeatherKind);
    EXPECT_EQ(pPlayed->m_BattleInfo.m_nWeather, CDDModeBattle3D::WEATHER_RANDOM);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nStartDraws);
    EXPECT_TRUE(pPlayed->m_BattleInfo.m_bPlayReplay);
    EXPECT_FALSE(pPlayed->m_BattleInfo.m_bRecordReplay);
    EXPECT_EQ(pPlayed->m_BattleInfo.m_nGameKind, 0);
    EXPECT_FALSE(pPlayed->IsEscapeAllowed());
    ASSERT_EQ(pPlayed->m_DispatchedOrders.GetCount(), 1);
    EXPECT_EQ(pPlayed->m_DispatchedOrders.GetFirst()->m_nStartFrame, 90);
    ASSERT_NE(pPlayed->m_BattleInfo.m_pCampaign, nullptr);
    EXPECT_EQ(pPlayed->m_BattleInfo.m_pCampaign->m_CampaignMonth.GetMonth(), 4);
    // Playing back never writes the replay again.
    ASSERT_TRUE(pPlayed->SetNextMode(MODE_MAIN_MENU));
    EXPECT_EQ(pPlayed->GetTransition()->GetNextMode(), MODE_MAIN_MENU);
    EXPECT_EQ(TEST_ReadFileBytes(path), written);
}

// A two-player battle is fought without a campaign, so without a season: a random weather on a ground with
// seasons stays clear. Its replay holds the generals in an empty campaign, whose date must not bring winter.
TEST(DDModeBattle3DReplayTest, ATwoPlayerBattlePlaysBackItsWeather)
{
    SReplayFolder replays;
    // Seed 4242's first draw falls within winter's fog or worse: a January date would change the weather.
    MATH_SeedRandom(RAND_STREAM_MAIN, 4242);
    ASSERT_NE(CDDModeBattle3D::ChooseWeatherKind(MATH_RandInt(1, 100, RAND_STREAM_MAIN), 0, 2), 0);
    const auto run = [&replays](std::unique_ptr<CBattleInfo> pInfo) {
        auto pMode = replays.MakeMode(std::move(pInfo));
        pMode->GetBattlefield()->GetBattlefieldInfo().m_nGroundKind = 2;
        EXPECT_EQ(pMode->Init(), S_OK);
        return pMode;
    };
    auto pInfo = std::make_unique<CBattleInfo>();
    std::snprintf(pInfo->m_szReplayName, sizeof pInfo->m_szReplayName, "nocampaign");
    pInfo->m_bRecordReplay = true;
    pInfo->m_nWeather = CDDModeBattle3D::WEATHER_RANDOM;
    pInfo->m_strBattlefieldName = "field";
    pInfo->m_nGameKind = CDDModeBattle3D::GAME_KIND_TWO_PLAYERS;
    auto pRecorded = run(std::move(pInfo));
    EXPECT_EQ(pRecorded->GetWeatherKind(), 0);
    ASSERT_TRUE(pRecorded->SetNextMode(MODE_MAIN_MENU));
    pRecorded.reset();

    auto pPlayed = run(SReplayFolder::PlayBack("nocampaign", false));
    ASSERT_NE(pPlayed->m_BattleInfo.m_pCampaign, nullptr);
    EXPECT_EQ(pPlayed->GetWeatherKind(), 0);
}

TEST(DDModeBattle3DReplayTest, AReplayThatCannotBePlayedStartsNoBattleAndGoesToTheMainMenu)
{
    SReplayFolder replays;
    replays.folder.MakeFile("broken.rpd", std::string("\x01\x00\x00\x00\x05", 5));
    for (const char* pszName : {"broken", "missing", "../broken", ""}) {
        SCOPED_TRACE(pszName);
        MATH_SeedRandom(RAND_STREAM_MAIN, 3);
        // In the loop too: the loop would only meet the broken replay again.
        auto pMode = replays.MakeMode(SReplayFolder::PlayBack(pszName, true));
        EXPECT_EQ(pMode->Init(), S_OK);
        EXPECT_TRUE(pMode->IsFinished());
        EXPECT_EQ(pMode->GetTransition()->GetNextMode(), MODE_MAIN_MENU);
        EXPECT_EQ(pMode->GetWeatherKind(), -1);
        EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
    }
}

TEST(DDModeBattle3DReplayTest, TheReplayLoopPicksAReplayOfTheFolderOrEndsInTheMainMenu)
{
    SReplayFolder replays;
    {
        MATH_SeedRandom(RAND_STREAM_MAIN, 3);
        auto pMode = replays.MakeMode(SReplayFolder::PlayBack("gone", true));
        ASSERT_TRUE(pMode->SetNextMode(MODE_MAIN_MENU));
        EXPECT_EQ(pMode->GetTransition()->GetNextMode(), MODE_MAIN_MENU);
        EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
    }
    for (const char* pszFile : {"first.rpd", "second.RPD", "notes.txt", ".rpd"}) replays.folder.MakeFile(pszFile);
    MATH_SeedRandom(RAND_STREAM_MAIN, 3);
    auto pMode = replays.MakeMode(SReplayFolder::PlayBack("first", true));
    ASSERT_TRUE(pMode->SetNextMode(MODE_AFTER_BATTLE));
    EXPECT_EQ(pMode->GetTransition()->GetNextMode(), MODE_BATTLE3D);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 1);
    std::unique_ptr<CBattleInfo> pNext = pMode->GetTransition()->TakePayload<CBattleInfo>();
    ASSERT_NE(pNext, nullptr);
    EXPECT_TRUE(std::string(pNext->m_szReplayName) == "first" || std::string(pNext->m_szReplayName) == "second");
    EXPECT_TRUE(pNext->m_bPlayReplay);
    EXPECT_TRUE(pNext->m_bReplayLoop);
    EXPECT_FALSE(pNext->m_bRecordReplay);
}

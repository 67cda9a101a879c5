// The after-battle mode: the road on by the engagement's kind, the world map's battle result, reward stars,
// promotions, the battle tally, the items of the fallen, the battle's persons file and the captains' release.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "Common/LogFolderTest.h"
#include "MainCode/BattleSetup/DDModeAfbtVRS.h"
#include "MainCode/BattleSetup/EngagementData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Multiplayer/MultiSetupPlayerProfile.h"
#include "MainCode/Units/DivisionBattleResults.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/Shell/DebugPrint.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/WrldModeStartInfo.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/RandStream.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// A mode made from a battle result as the battle mode hands it over.
std::unique_ptr<CDDModeAfbtVRS> MakeMode(std::unique_ptr<CBattleResultInfo> pResult)
{
    auto pTransition = std::make_unique<CModeTransition>(std::move(pResult));
    // Constructing the mode already does work: it counts the battle for the listed generals and
    // notes it in the campaign, so tests can check both without a further call.
    return std::make_unique<CDDModeAfbtVRS>(std::move(pTransition));
}

// The campaign travels as a plain pointer. One passed here must come from new, because the mode's
// Release deletes it unless Continue has handed it to the world map. Tests whose campaign lives on
// the stack pass null and list its persons themselves.
std::unique_ptr<CBattleResultInfo> MakeResult(int nKind, CCampaignData* pCampaign)
{
    auto pResult = std::make_unique<CBattleResultInfo>();
    pResult->m_nEngagementKind = nKind;
    pResult->m_pCampaign = pCampaign;
    return pResult;
}

using CAfterBattleFileTest = CLogFolderTest;

} // namespace

TEST(DDModeAfbtTest, OkLeadsOnByTheEngagementKindAndHandsTheCampaignOnlyToTheWorldMap)
{
    struct SCase {
        int nKind;
        int nNextMode;
        int nStartType; // -1: no payload
        bool bVictory;
        bool bWorldDebug;
    };
    const SCase cases[] = {
        {CEngagementData::KIND_MAIN_MENU, MODE_MAIN_MENU, -1, true, false},
        {CEngagementData::KIND_CAMPAIGN, MODE_WORLD_MAP, WRLD_START_RETURN, false, true},
        {CEngagementData::KIND_CAMPAIGN, MODE_WORLD_MAP, WRLD_START_RETURN, true, false},
        {CEngagementData::KIND_MULTIPLAYER, MODE_MULTI_CONNECT, -1, true, true},
        // The opening battle of a new campaign: the world map starts that campaign, which comes along.
        {CEngagementData::KIND_BRIEFING, MODE_WORLD_MAP, WRLD_START_NEW, true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nKind << " won " << c.bVictory << " debug " << c.bWorldDebug);
        auto* pCampaign = new CCampaignData;
        pCampaign->m_nCampaignID = 3;
        // The battle's mission index, which the mode is expected to copy to m_nExtraValue1; that
        // field still reads -1 when nothing was noted.
        pCampaign->m_nExtraValue2 = 4;
        // Starts as the opposite of the outcome, so a flag that was not written cannot pass for a
        // noted one.
        pCampaign->m_bExtraFlag = c.bVictory ? 0 : 1;
        auto pResult = MakeResult(c.nKind, pCampaign);
        pResult->m_bVictory = c.bVictory;
        GAME_SetDebugPrint(GAME_DEBUG_PRINT_WORLD, c.bWorldDebug);
        // A marker level: it must survive where no world map follows, and be replaced where one
        // does.
        g_nLogThreshold = 50;
        auto pMode = MakeMode(std::move(pResult));
        // Every kind but the two-player battle notes the battle in its campaign: won or lost, and the
        // battle's mission index as the current one.
        const bool bNoted = c.nKind != CEngagementData::KIND_MULTIPLAYER;
        EXPECT_EQ(pCampaign->m_bExtraFlag, bNoted ? c.bVictory : !c.bVictory);
        EXPECT_EQ(pCampaign->m_nExtraValue1, bNoted ? 4 : -1);
        ASSERT_TRUE(pMode->Continue());
        // The way on is chosen once; a second call is refused and must not disturb the transition
        // checked below.
        EXPECT_FALSE(pMode->Continue());
        EXPECT_EQ(pMode->GetTransition()->GetNextMode(), c.nNextMode);
        // The cast gives null both for no payload and for one of another type, which is why the
        // branch without a start type checks the payload itself.
        auto* pStart = dynamic_cast<CWrldModeStartInfo*>(pMode->GetTransition()->GetPayload());
        if (c.nStartType == -1) {
            EXPECT_EQ(pMode->GetTransition()->GetPayload(), nullptr);
            // Kept until the release, which deletes it (the sanitizer's leak check watches).
            EXPECT_NE(pMode->GetCampaign(), nullptr);
            EXPECT_EQ(g_nLogThreshold, 50);
        } else {
            ASSERT_NE(pStart, nullptr);
            EXPECT_EQ(pStart->m_nType, c.nStartType);
            ASSERT_EQ(pStart->m_Campaigns.size(), 1u);
            // The same object, not a copy: ownership has passed to the start info, and the mode's
            // own pointer is null afterwards.
            EXPECT_EQ(pStart->m_Campaigns.front().get(), pCampaign);
            // The battle result goes along only when the player returns to a running campaign; a
            // new campaign gets its ID, 3, in m_nValue instead.
            EXPECT_EQ(pStart->m_pBattleResult != nullptr, c.nStartType == WRLD_START_RETURN);
            if (c.nStartType == WRLD_START_NEW) {
                EXPECT_EQ(pStart->m_nValue, 3);
            }
            EXPECT_EQ(pMode->GetCampaign(), nullptr);
            // The world map logs its trace lines only under its debug switch.
            EXPECT_EQ(g_nLogThreshold, c.bWorldDebug ? LOG_LEVEL_TRACE : 101);
        }
        pMode->Release();
    }
    // The debug switch and the log threshold are global, so both are put back for the tests that
    // follow.
    GAME_SetDebugPrint(GAME_DEBUG_PRINT_WORLD, false);
    g_nLogThreshold = 101;
}

TEST(DDModeAfbtTest, TheWorldMapsResultHoldsEveryValueAndEachCommanderOnce)
{
    auto pResult = MakeResult(CEngagementData::KIND_CAMPAIGN, nullptr);
    pResult->m_StrengthBefore.Set(5, 1200);
    pResult->m_TroopsBefore.Set(5, 800);
    pResult->m_nLocalCommanderID = 17;
    pResult->m_bVictory = true;
    pResult->m_nPersonListFileID = 3732;
    pResult->m_bCastleEngagement = 1;
    pResult->m_nCastleRef = 4;
    pResult->m_nCastleID = 12;
    pResult->m_nEngagementExtra = 9;
    // -1 marks an empty place. Among the allies 21 occurs twice and 17 is the local commander
    // again, so with him the list comes out as 17, 21; the enemies 33, -1, 34, 33 become 33, 34.
    const int anAllies[4] = {21, 17, 21, -1};
    const int anEnemies[4] = {33, -1, 34, 33};
    for (int k = 0; k < 4; ++k) {
        pResult->m_nAllyCommanderIDs[k] = anAllies[k];
        pResult->m_nEnemyCommanderIDs[k] = anEnemies[k];
    }
    auto pMode = MakeMode(std::move(pResult));
    CWrldBattleResult world;
    pMode->FillWorldResult(world);
    int32_t nValue = 0;
    EXPECT_TRUE(world.m_MapA.Lookup(5, nValue) && nValue == 1200);
    EXPECT_TRUE(world.m_MapB.Lookup(5, nValue) && nValue == 800);
    EXPECT_EQ(world.m_nValueA, 17);
    EXPECT_EQ(world.m_bFlag, 1);
    EXPECT_EQ(world.m_nValueB, 3732);
    EXPECT_EQ(world.m_nValueC, 1);
    EXPECT_EQ(world.m_nValueD, 4);
    EXPECT_EQ(world.m_nValueE, 12);
    EXPECT_EQ(world.m_nValueF, 9);
    EXPECT_EQ(std::vector<int>(world.m_ListA.begin(), world.m_ListA.end()), (std::vector<int>{17, 21}));
    EXPECT_EQ(std::vector<int>(world.m_ListB.begin(), world.m_ListB.end()), (std::vector<int>{33, 34}));
}

TEST(DDModeAfbtTest, RewardStarsComeFromEachFullFiveThousandPointsUpToFive)
{
    // Whole steps count: 14999 / 5000 gives 2 stars. A negative score gives none, and 30000 would
    // give 6 but is held at 5.
    const int anCases[][2] = {{-6000, 0}, {0, 0}, {4999, 0}, {5000, 1}, {14999, 2}, {30000, 5}, {1000000, 5}};
    for (const auto& c : anCases) EXPECT_EQ(CDDModeAfbt::CountRewardStars(c[0]), c[1]) << c[0];
}

TEST(DDModeAfbtTest, AUnitPictureCarriesTheCrossOfMostOfItsUnits)
{
    // Units counted killed first, then missing, then back: {first, end, killed, missing, cross}.
    const int anCases[][5] = {{0, 1, 1, 0, 1},  {1, 2, 1, 1, 2},  {2, 3, 1, 1, 0},  {0, 10, 0, 5, 2},
                              {0, 10, 4, 0, 0}, {0, 10, 3, 3, 1}, {10, 20, 12, 3, 2}, {20, 30, 12, 3, 0}};
    // Killed and missing are weighed together against those back, and half is enough for a cross.
    // Of units 0 to 9 with 3 killed and 3 missing, 6 are lost against 4 back, and the tie gives
    // the cross of the killed, 1. For units 10 to 19 with 12 killed and 3 missing, 2 are killed, 3
    // missing and 5 back, so the cross is 2, that of the missing.
    for (const auto& c : anCases)
        EXPECT_EQ(CDDModeAfbtVRS::UnitIconCross(c[0], c[1], c[2], c[3]), c[4]) << c[0] << "-" << c[1] << " " << c[2] << "/" << c[3];
}

TEST(DDModeAfbtTest, APromotionRaisesTheTitleRankOnceAndStopsAtTheHighest)
{
    CCampaignData campaign;
    CPerson* pGeneral = campaign.CreateNewPerson(1);
    // One below the highest rank, so the first promotion succeeds and the second has nowhere to
    // go.
    pGeneral->m_Reward.SetTitleRank(4);
    const int nPopularity = pGeneral->m_nPopularity;
    EXPECT_TRUE(CDDModeAfbt::Promote(*pGeneral));
    EXPECT_EQ(pGeneral->m_Reward.GetTitleRank(), 5);
    EXPECT_EQ(pGeneral->m_nPopularity, nPopularity + 500);
    EXPECT_FALSE(CDDModeAfbt::Promote(*pGeneral));
    EXPECT_EQ(pGeneral->m_Reward.GetTitleRank(), 5);
}

TEST(DDModeAfbtTest, EveryGeneralCountsTheBattleForHisSide)
{
    CCampaignData campaign;
    CPerson* pLocal = campaign.CreateNewPerson(1);
    CPerson* pAlly = campaign.CreateNewPerson(2);
    CPerson* pEnemy = campaign.CreateNewPerson(3);
    CPerson* pLastEnemy = campaign.CreateNewPerson(4);
    // The persons outlive the loop, so their tallies add up over a won and a lost battle: one of
    // each for everybody, with the enemies' outcomes the reverse of the local side's.
    for (bool bVictory : {true, false}) {
        auto pResult = MakeResult(CEngagementData::KIND_MAIN_MENU, nullptr);
        pResult->m_bVictory = bVictory;
        pResult->m_LocalGenerals.Add(pLocal);
        // The last ally and enemy places are filled as well as the first enemy one, so a loop that
        // ends too early leaves a general without his count.
        pResult->m_AllyGenerals[3].Add(pAlly);
        pResult->m_EnemyGenerals[0].Add(pEnemy);
        pResult->m_EnemyGenerals[3].Add(pLastEnemy);
        // The mode is destroyed at once; the counting under test has happened by the end of its
        // constructor.
        MakeMode(std::move(pResult));
    }
    for (const CPerson* p : {pLocal, pAlly}) {
        EXPECT_EQ(p->m_Reward.GetBattlesWon(), 1);
        EXPECT_EQ(p->m_Reward.GetBattlesLost(), 1);
    }
    for (const CPerson* p : {pEnemy, pLastEnemy}) {
        EXPECT_EQ(p->m_Reward.GetBattlesWon(), 1);
        EXPECT_EQ(p->m_Reward.GetBattlesLost(), 1);
    }
}

TEST(DDModeAfbtTest, TheReleaseFreesTheCaptainsOfEveryArmyAndLeavesNoTallyPointingToThem)
{
    auto pResult = MakeResult(CEngagementData::KIND_MAIN_MENU, nullptr);
    // The armies the release once forgot: the last allied and hostile ones.
    CArmyBattleResults* apArmies[] = {&pResult->m_LocalResult, &pResult->m_AllyResults[3], &pResult->m_EnemyResults[2]};
    for (CArmyBattleResults* pArmy : apArmies) {
        auto pDivision = std::make_unique<CDivisionBattleResults>();
        // Starts at 1, so battalion 0 stays empty in these divisions and the release must cope
        // with a missing battalion.
        for (int j = 1; j < CDivisionBattleResults::BATTALION_COUNT; ++j) {
            pResult->m_Captains.push_back(std::make_unique<CPerson>(true));
            pDivision->m_pBattalions[j] = std::make_unique<CBattleResults>();
            // The result owns the captain through m_Captains; the battalion's tally only points to
            // him. Freeing the captains without clearing this pointer would leave it dangling.
            pDivision->m_pBattalions[j]->m_pLeader = pResult->m_Captains.back().get();
        }
        pArmy->m_pDivisions[7] = std::move(pDivision);
    }
    auto pMode = MakeMode(std::move(pResult));
    // Three armies with three led battalions each.
    EXPECT_EQ(pMode->GetResult().m_Captains.size(), 9u);
    pMode->Release();
    EXPECT_TRUE(pMode->GetResult().m_Captains.empty());
    // The result stays readable after the release; only the captains and the pointers to them are
    // gone.
    const CBattleResultInfo& result = pMode->GetResult();
    for (const CArmyBattleResults* pArmy : {&result.m_LocalResult, &result.m_AllyResults[3], &result.m_EnemyResults[2]})
        for (int j = 1; j < CDivisionBattleResults::BATTALION_COUNT; ++j)
            EXPECT_EQ(pArmy->m_pDivisions[7]->m_pBattalions[j]->m_pLeader, nullptr);
}

TEST(DDModeAfbtTest, TheItemsOfTheFallenBecomeSpoilsOnlyWhenTheFieldWasHeld)
{
    struct SCase {
        int nHostileItems;
        bool bFieldHeld;
        size_t nSpoils;
        int nDraws;
    };
    // Five picks among six candidates draw once each (no repeats are possible: each pick leaves).
    const SCase cases[] = {{3, true, 3, 0}, {6, true, 5, 5}, {6, false, 0, 0}};
    for (const SCase& c : cases) {
        // Number of items and outcome in one figure: 61 is six hostile items with the field held,
        // 60 the same without it.
        SCOPED_TRACE(c.nHostileItems * 10 + c.bFieldHeld);
        auto* pCampaign = new CCampaignData;
        CPerson* pLocal = pCampaign->CreateNewPerson(1);
        pLocal->m_nNationId = 5;
        CPerson* pEnemy = pCampaign->CreateNewPerson(2);
        pEnemy->m_nNationId = 8;
        CPerson* pFallenEnemy = pCampaign->CreateNewPerson(3);
        pFallenEnemy->m_nNationId = 8;
        // Items become spoils through their owner's death, so persons 3 and 4 are fallen while
        // person 2 stays alive as the counter-example.
        pFallenEnemy->m_bAlive = 0;
        CPerson* pFallenOwn = pCampaign->CreateNewPerson(4);
        pFallenOwn->m_nNationId = 5;
        pFallenOwn->m_bAlive = 0;
        for (int n = 0; n < c.nHostileItems + 2; ++n) {
            auto* pItem = new CSpecialItem;
            pItem->m_nId = 100 + n;
            // The last two: an own item of the fallen, and an item of a living enemy.
            pItem->m_nPersonId = n < c.nHostileItems ? 3 : n == c.nHostileItems ? 4 : 2;
            pItem->m_nNationId = n == c.nHostileItems ? 5 : 8;
            // Every item starts with a castle, so that losing person, nation and castle together
            // can be told from losing the owner alone.
            pItem->m_nCastleId = 40;
            pCampaign->m_SpecialItemList.Add(pItem);
        }
        auto pResult = MakeResult(CEngagementData::KIND_MULTIPLAYER, pCampaign);
        pResult->m_nLocalCommanderID = 1;
        pResult->m_nEnemyCommanderIDs[0] = 2;
        // This flag of the local army's result is what tells the mode that the field was held.
        pResult->m_LocalResult.m_nFlag = c.bFieldHeld ? 1 : 0;
        auto pMode = MakeMode(std::move(pResult));
        // Seeded for a repeatable choice; the draws are then counted as a difference, because the
        // counter does not have to start at 0.
        MATH_SeedRandom(RAND_STREAM_MAIN, 11);
        const int nDraws = MATH_GetRandomDrawCount();
        pMode->DistributeFallenItems();
        // Three candidates fit into the five places, so all are taken without a draw. Six
        // candidates need a choice, which costs one draw for each of the five picks.
        EXPECT_EQ(MATH_GetRandomDrawCount() - nDraws, c.nDraws);
        EXPECT_EQ(pMode->GetSpoils().size(), c.nSpoils);
        for (CSpecialItem* pItem : pCampaign->m_SpecialItemList) {
            const bool bOwnFallen = pItem->m_nId == 100 + c.nHostileItems;
            const bool bLivingEnemy = pItem->m_nId == 101 + c.nHostileItems;
            const bool bOwnerless = pItem->m_nPersonId == -1 && pItem->m_nNationId == -1 && pItem->m_nCastleId == -1;
            // The own fallen general's item loses its owner in every case, the living enemy's in
            // none. The fallen enemies' items lose theirs only when the field was not held; when
            // it was, even the sixth one, which was not picked, keeps its entries.
            EXPECT_EQ(bOwnerless, bOwnFallen || (!bLivingEnemy && !c.bFieldHeld)) << pItem->m_nId;
        }
        pMode->Release();
    }
}

TEST_F(CAfterBattleFileTest, TheBattlesPersonsAreWrittenWholeOrAFailureIsReported)
{
    CCampaignData campaign;
    CPerson* pLocal = campaign.CreateNewPerson(1);
    CPerson* pEnemy = campaign.CreateNewPerson(2);
    CPerson* pUnlisted = campaign.CreateNewPerson(3);
    auto pResult = MakeResult(CEngagementData::KIND_CAMPAIGN, nullptr);
    pResult->m_nPersonListFileID = 3732;
    pResult->m_LocalGenerals.Add(pLocal);
    // Only the first hostile side gets a commander ID; the second one keeps the default, which
    // counts as having no commander.
    pResult->m_nEnemyCommanderIDs[0] = 2;
    pResult->m_EnemyGenerals[0].Add(pEnemy);
    // A side without a commander is not written.
    pResult->m_EnemyGenerals[1].Add(pUnlisted);
    auto pMode = MakeMode(std::move(pResult));
    // No folder to write into: reported, nothing left behind.
    EXPECT_FALSE(pMode->WriteBattlePersons());
    EXPECT_FALSE(std::filesystem::exists("data"));
    // With the folder in place the same mode can write, so the failed attempt before must not have
    // spoiled its state.
    std::filesystem::create_directories("data/cmn");
    ASSERT_TRUE(pMode->WriteBattlePersons());
    CFile file;
    ASSERT_TRUE(file.Open("data\\cmn\\cmn_data_MultiplayerBattle.per", "rb"));
    CPersonList read;
    ASSERT_TRUE(read.Read(file, false));
    ASSERT_EQ(read.size(), 2u);
    std::vector<int> ids;
    for (const CPerson* pPerson : read) ids.push_back(pPerson->m_nId);
    // The order matters too: the local generals are written before the hostile ones.
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));
    read.Clear(true);
}

TEST(DDModeAfbtTest, DivisionsStandInOneRowUnderTheCommanderAndASecondRowTakesTheRest)
{
    struct SCase {
        int n;
        int c;
        CPt2i at;
    };
    const SCase cases[] = {
        {0, 1, CPt2i(480, 52)},   {1, 2, CPt2i(480, 225)},  {1, 3, CPt2i(441, 225)},
        {1, 12, CPt2i(95, 225)},  {11, 12, CPt2i(865, 225)}, {11, 16, CPt2i(865, 225)},
        {12, 16, CPt2i(364, 395)}, {15, 16, CPt2i(595, 395)},
    };
    // c counts all divisions with the commander, who stands alone at the top as n = 0. The others
    // are centred on x = 480 at steps of 77, up to 11 in a row: two of them start at 480 - 38.5,
    // cut to 441, and eleven run from 95 to 865. With c = 16 the remaining four go to the second
    // row, from 364 to 595.
    for (const SCase& c : cases) {
        const CPt2i at = CDDModeAfbtVRS::GetDivisionPortraitPosition(c.n, c.c);
        EXPECT_EQ(at.x, c.at.x) << c.n << " of " << c.c;
        EXPECT_EQ(at.y, c.at.y) << c.n << " of " << c.c;
    }
}

TEST_F(CAfterBattleFileTest, ATwoPlayerBattleUpdatesTheProfileWithTheLivingGeneralsTheScoreAndTheOutcome)
{
    CCampaignData campaign;
    CPerson* pAlive = campaign.CreateNewPerson(1);
    CPerson* pFallen = campaign.CreateNewPerson(2);
    CPerson* pWithoutResult = campaign.CreateNewPerson(3);
    pFallen->m_bAlive = 0;
    const char* pszPath = "profile.spp";
    {
        // The profile of the last battle: one general, a win.
        CMultiSetupPlayerProfile before;
        before.m_nWins = 1;
        before.m_nClan = 12;
        before.m_Army.Add(campaign.CreateNewPerson(9));
        ASSERT_TRUE(before.Save(pszPath));
        // Person 9 was made by the campaign, so the profile lets go of him before it ends.
        before.m_Army.Clear(false);
    }
    // The second round starts from the profile the first one saved: the loss makes it 1 win and 1
    // loss, the win then 2 and 1.
    for (const bool bVictory : {false, true}) {
        auto pResult = MakeResult(CEngagementData::KIND_MULTIPLAYER, nullptr);
        pResult->m_bVictory = bVictory;
        // The negative score of the lost battle must give a bonus of 0, not a debt.
        pResult->m_LocalResult.m_nScore = bVictory ? 7000 : -300;
        for (CPerson* pPerson : {pAlive, pFallen, pWithoutResult}) pResult->m_LocalGenerals.Add(pPerson);
        for (int n : {0, 1, 2}) pResult->m_nLocalDivGeneralIDs[n] = n + 1;
        // Division 2 gets no result, so its general is left out although he is alive. The general
        // of division 1 has a result but has fallen, which leaves person 1 alone.
        for (int n : {0, 1}) pResult->m_LocalResult.m_pDivisions[n] = std::make_unique<CDivisionBattleResults>();
        auto pMode = MakeMode(std::move(pResult));
        // The profile has to be created before it is updated; creating it reads the saved values,
        // which is how the clan 12 and the earlier wins carry over.
        pMode->CreatePlayerProfile(pszPath);
        ASSERT_NE(pMode->GetPlayerProfile(), nullptr);
        ASSERT_TRUE(pMode->UpdatePlayerProfile(pszPath));
        CMultiSetupPlayerProfile after;
        ASSERT_TRUE(after.Load(pszPath));
        // The army is replaced, not extended: person 9 of the earlier profile is gone, and the
        // second round does not add person 1 again.
        ASSERT_EQ(after.m_Army.size(), 1u);
        EXPECT_EQ((*after.m_Army.begin())->m_nId, 1);
        // A copy: the battle's persons stay the campaign's.
        EXPECT_NE(*after.m_Army.begin(), pAlive);
        EXPECT_EQ(after.m_nBonusGold, bVictory ? 7000 : 0);
        EXPECT_EQ(after.m_bBonusPending, 1);
        EXPECT_EQ(after.m_nWins, bVictory ? 2 : 1);
        EXPECT_EQ(after.m_nLosses, 1);
        EXPECT_EQ(after.m_nClan, 12);
        pMode->Release();
    }
}

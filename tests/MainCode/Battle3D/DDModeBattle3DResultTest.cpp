// The result record the battle mode hands to the after-battle mode: the local side's view of every army.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/BattleSetup/BattleResultInfo.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/SmallField.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Multiplayer/MultiPlayerInfo.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/DebugPrint.h"
#include "System/Log.h"
#include "MainCode/Units/Division.h"

namespace {

// Builds a battle that is ready to be handed over without ever calling Init: the constructor gives
// the mode a description and a small field, AddArmy fills the field, and HandOver ends the battle
// and takes the record. The members' order matters, because the mode is destroyed before the
// persons its divisions point to.
struct SFinishedBattle {
    std::vector<std::unique_ptr<CPerson>> commanders;
    std::unique_ptr<CDDModeBattle3D> pMode;
    // Shared as a raw pointer with the battle description. After HandOver the record carries it,
    // so each test deletes it through the record and this copy must not be used after that.
    CCampaignData* pCampaign = new CCampaignData(-1);

    SFinishedBattle()
    {
        auto pInfo = std::make_unique<CBattleInfo>();
        pInfo->m_nGameKind = 1;
        pInfo->m_nValue5 = -1;
        // Distinct values, so that a mix-up shows: 12, 4 and 9 are looked for in the record's
        // castle ID, castle reference and engagement extra.
        pInfo->m_nValues8To11[0] = 1;
        pInfo->m_nValues8To11[1] = 12;
        pInfo->m_nValues8To11[2] = 4;
        pInfo->m_nValues8To11[3] = 9;
        // The two maps share key 5 but differ in value, so finding 1200 in the record's strength
        // before the battle proves it came from this one.
        pInfo->m_MapA.Set(5, 1200);
        pInfo->m_MapB.Set(5, 800);
        pInfo->m_pCampaign = pCampaign;
        pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::move(pInfo)));
        auto pField = std::make_unique<CBattlefield>();
        EXPECT_TRUE(TEST_InitSmallField(*pField, [](int, int) { return 1; }));
        pMode->AdoptBattlefield(std::move(pField));
    }

    // An army in the slot with divisions of the numbers, each led by person slot x 100 + number, and the
    // relations it holds to the four slots.
    void AddArmy(int nSlot, std::vector<int> numbers, std::vector<int> relations, bool bDefeated = false)
    {
        auto pArmy = std::make_unique<CArmy>(nSlot);
        pArmy->m_bDefeated = bDefeated;
        // Reads four entries whatever the vector's size, so callers must pass one relation for
        // every slot, their own included.
        for (int k = 0; k < 4; ++k) pArmy->m_anRelations[k] = relations[static_cast<size_t>(k)];
        for (int nNumber : numbers) {
            commanders.push_back(std::make_unique<CPerson>(true));
            commanders.back()->m_nId = nSlot * 100 + nNumber;
            auto pDivision = std::make_unique<CDivision>();
            pDivision->m_nNumber = nNumber;
            // The division only points to its commander. The vector holds the persons by
            // unique_ptr, so its growth never moves them.
            pDivision->m_pCommander = commanders.back().get();
            pArmy->AddDivision(std::move(pDivision));
        }
        pMode->GetBattlefield()->AddArmy(std::move(pArmy));
        // Adds just the last division's commander to the side, which is why the record lists one
        // general per army. The number list must not be empty.
        pMode->m_BattleInfo.m_Sides[nSlot].m_Persons.Add(commanders.back().get());
    }

    // Setting the next mode builds the record as the transition's payload, and taking it moves
    // ownership to the caller, so call this once per battle.
    std::unique_ptr<CBattleResultInfo> HandOver()
    {
        EXPECT_TRUE(pMode->SetNextMode(MODE_AFTER_BATTLE));
        return pMode->GetTransition()->TakePayload<CBattleResultInfo>();
    }
};

} // namespace

TEST(DDModeBattle3DResultTest, TheRecordPacksAlliesAndEnemiesInArmyOrderAndKeepsNoDivision)
{
    SFinishedBattle battle;
    battle.pMode->m_nLocalArmySlot = 2;
    battle.AddArmy(1, {0, 3}, {3, 0, 3, 1});
    battle.AddArmy(3, {0}, {1, 3, 1, 0});
    // Seen from slot 2, relation 1 makes slot 0 an ally and relation 3 makes slots 1 and 3
    // enemies.
    battle.AddArmy(2, {0, 24, 7}, {1, 3, 0, 3});
    battle.AddArmy(0, {0, 5}, {0, 3, 1, 3});
    std::unique_ptr<CBattleResultInfo> pResult = battle.HandOver();
    ASSERT_NE(pResult, nullptr);
    CBattleResultInfo& result = *pResult;
    // The mode goes before the checks, so the record has to stand without the armies and divisions
    // the mode owned.
    battle.pMode.reset();

    EXPECT_TRUE(result.m_bVictory);
    EXPECT_EQ(result.m_nEngagementKind, 1);
    EXPECT_EQ(result.m_nPersonListFileID, -1);
    EXPECT_EQ(result.m_nLocalCommanderID, 200);
    // General IDs are indexed by division number, not by position: division 24 of slot 2 gives 2 x
    // 100 + 24 = 224. Numbers without a division hold -1.
    EXPECT_EQ(result.m_nLocalDivGeneralIDs[24], 224);
    EXPECT_EQ(result.m_nLocalDivGeneralIDs[7], 207);
    EXPECT_EQ(result.m_nLocalDivGeneralIDs[1], -1);
    EXPECT_EQ(result.m_LocalDivs.size(), 3u);
    EXPECT_EQ(result.m_LocalResult.m_nDivisionCount, 3);
    ASSERT_EQ(result.m_LocalGenerals.size(), 1u);
    // Slot 1 is the first enemy in the field's order, slot 3 the second; slot 0 the only ally.
    EXPECT_EQ(result.m_nEnemyCommanderIDs[0], 100);
    EXPECT_EQ(result.m_nEnemyDivGeneralIDs[0][3], 103);
    EXPECT_EQ(result.m_EnemyDivs[0].size(), 2u);
    EXPECT_EQ(result.m_EnemyResults[0].m_nDivisionCount, 2);
    EXPECT_EQ(result.m_nEnemyCommanderIDs[1], 300);
    EXPECT_EQ(result.m_nEnemyCommanderIDs[2], -1);
    // Here 0 is a real person, slot 0 x 100 + division 0, while an unused place holds -1.
    EXPECT_EQ(result.m_nAllyCommanderIDs[0], 0);
    EXPECT_EQ(result.m_nAllyDivGeneralIDs[0][5], 5);
    EXPECT_EQ(result.m_AllyGenerals[0].size(), 1u);
    EXPECT_EQ(result.m_nAllyCommanderIDs[1], -1);
    EXPECT_EQ(result.m_bCastleEngagement, 1);
    EXPECT_EQ(result.m_nCastleID, 12);
    EXPECT_EQ(result.m_nCastleRef, 4);
    EXPECT_EQ(result.m_nEngagementExtra, 9);
    int32_t nValue = 0;
    EXPECT_TRUE(result.m_StrengthBefore.Lookup(5, nValue));
    EXPECT_EQ(nValue, 1200);
    // The campaign passed to the record; the mode, gone, did not delete it.
    ASSERT_NE(result.m_pCampaign, nullptr);
    // Both pointers name the same campaign, so this comparison has to come before the delete.
    EXPECT_EQ(result.m_pCampaign->m_CampaignMonth.GetMonth(), battle.pCampaign->m_CampaignMonth.GetMonth());
    delete result.m_pCampaign;
}

TEST(DDModeBattle3DResultTest, WithoutALocalArmyTheRecordSeesTheBattleFromSlotZero)
{
    SFinishedBattle battle;
    battle.AddArmy(1, {0}, {3, 0, 0, 0});
    // The local slot is left unset and the defeated army is slot 0's, so a lost battle with
    // commander 0 shows whose view was taken, although slot 1 was added first.
    battle.AddArmy(0, {0, 2}, {0, 3, 0, 0}, true);
    std::unique_ptr<CBattleResultInfo> pResult = battle.HandOver();
    ASSERT_NE(pResult, nullptr);
    EXPECT_FALSE(pResult->m_bVictory);
    EXPECT_EQ(pResult->m_nLocalCommanderID, 0);
    EXPECT_EQ(pResult->m_nEnemyCommanderIDs[0], 100);
    EXPECT_EQ(pResult->m_LocalResult.m_nRouted, 1);
    delete pResult->m_pCampaign;
}

// After the battle the log keeps trace lines only while the battle's debug switch is on; a battle between two
// players leaves its description's player lists empty.
TEST(DDModeBattle3DResultTest, TheHandOverSetsTheLogByTheBattlesDebugSwitchAndForgetsTheNetworkPlayers)
{
    const int nThresholdBefore = g_nLogThreshold;
    for (const bool bDebug : {false, true}) {
        SCOPED_TRACE(bDebug ? "debug on" : "debug off");
        GAME_SetDebugPrint(GAME_DEBUG_PRINT_BATTLE, bDebug);
        // A starting value that differs from both expected results, 25 and 101, so the hand-over
        // itself must have changed it.
        g_nLogThreshold = 75;
        SFinishedBattle battle;
        battle.pMode->m_BattleInfo.m_nGameKind = 2;
        // A reference into the mode's own description, still valid after HandOver because the mode
        // lives until the end of the round.
        CMultiPlayerInfoList& players = battle.pMode->m_BattleInfo.m_Players;
        for (int nId : {11, 22}) {
            auto pPlayer = std::make_shared<CMultiPlayerInfo>();
            pPlayer->m_nPlayerId = nId;
            players.m_ConnectedPlayers.InsertSorted(pPlayer);
        }
        players.m_ComputerPlayers.InsertSorted(std::make_shared<CMultiPlayerInfo>());
        battle.pMode->m_nLocalArmySlot = 0;
        battle.AddArmy(0, {0}, {0, 3, 0, 0});
        battle.AddArmy(1, {0}, {3, 0, 0, 0});
        std::unique_ptr<CBattleResultInfo> pResult = battle.HandOver();
        ASSERT_NE(pResult, nullptr);
        EXPECT_EQ(g_nLogThreshold, bDebug ? 25 : 101);
        EXPECT_EQ(players.m_ConnectedPlayers.GetCount(), 0);
        EXPECT_EQ(players.m_ComputerPlayers.GetCount(), 0);
        delete pResult->m_pCampaign;
    }
    // The switch and the threshold outlive the battle, so they are put back for the tests that
    // follow.
    GAME_SetDebugPrint(GAME_DEBUG_PRINT_BATTLE, false);
    g_nLogThreshold = nThresholdBefore;
}

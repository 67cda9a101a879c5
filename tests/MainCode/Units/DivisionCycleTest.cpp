// Tests of the division cycle: its frame slot, rout and rally by the army's budgets, withdrawal bounds.
#include <gtest/gtest.h>

#include "DivisionFixture.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/BattleState.h"
#include "MainCode/Units/battalion.h"
#include "MainCode/Units/Unit.h"

TEST(DivisionCycleTest, DivisionsDecideInTheirSlotOfTwelveAndKeepTheirPlaceWithoutAnAction)
{
    SDivisionWorld world;
    CDivision& four = world.AddDivision(0, 4, 80, 0, CPt2i(1000, 1000));
    CDivision& five = world.AddDivision(0, 5, 80, 0, CPt2i(1000, 500));
    std::vector<int> frames;
    for (int f = 0; f < 27; ++f) {
        const int nBefore = five.m_nCycleCounter;
        four.Action(f);
        five.Action(f);
        if (five.m_nCycleCounter != nBefore) frames.push_back(f);
        EXPECT_EQ(five.m_nCycleCounter, four.m_nCycleCounter);
    }
    EXPECT_EQ(frames, (std::vector<int>{2, 14, 26}));
    EXPECT_EQ(five.GetPosition(), CPt2i(1000, 500)) << "no action: the position stays";
}

TEST(DivisionCycleTest, ABrokenDivisionRalliesOnlyOnABudgetElseRetreats)
{
    const int anBudgets[] = {0, 1};
    for (int nBudget : anBudgets) {
        SDivisionWorld world;
        CDivision& division = world.AddDivision(0, 1, 80, 0, CPt2i(1000, 1000));
        CArmy& army = *world.armies[0];
        army.m_bHuman = army.m_bLocalHuman = true;
        army.m_nRallyBudget = nBudget;
        division.m_pCommander->m_nTraitFlags |= 0x10;
        uint32_t uSeed = 1;
        for (;; ++uSeed) {
            MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
            if (MATH_RandInt(0, 300, RAND_STREAM_MAIN) > 0 && MATH_RandInt(0, 1000, RAND_STREAM_MAIN) > 0 &&
                MATH_RandInt(1, 100, RAND_STREAM_MAIN) <= 30)
                break;
        }
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        division.m_nMorale = 0;
        division.m_nHitPoints = 0;
        division.m_pCommander->m_nSteadiness = 100;
        division.CheckSituation();
        if (nBudget > 0) {
            EXPECT_EQ(army.m_PopupMessages.size(), 1u);
            EXPECT_EQ(army.m_PopupMessages[0]->m_nType, 15);
            EXPECT_EQ(army.m_nRallyBudget, 0);
            EXPECT_TRUE(division.m_bSpecialOrderUsed);
            EXPECT_NE(division.GetOrderType(), 256);
        } else {
            EXPECT_TRUE(army.m_PopupMessages.empty());
            EXPECT_EQ(division.GetOrderType(), 256) << "no budget: the division retreats";
            EXPECT_TRUE(division.m_bHandsOff);
        }
    }
}

TEST(DivisionCycleTest, AFreshDivisionWithoutEnemiesDrawsNothing)
{
    SDivisionWorld world;
    CDivision& division = world.AddDivision(0, 1, 80, 0, CPt2i(1000, 1000));
    division.m_nMorale = 1500;
    const int nBefore = MATH_GetRandomDrawCount();
    division.CheckSituation();
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore);
}

TEST(DivisionCycleTest, AWithdrawalWestStaysClearOfTheFieldEdge)
{
    SDivisionWorld world;
    CDivision& division = world.AddDivision(1, 1, 80, 0, CPt2i(1800, 1000));
    division.Withdraw(false, 3.0);
    EXPECT_EQ(division.GetOrderType(), 16);
    EXPECT_LE(division.m_CurrentOrder.m_ptTarget.x, 2000 - 450);
    EXPECT_TRUE(division.m_bHandsOff);
}

TEST(DivisionCycleTest, TheBattleChecksumCoversDivisionsAndBattalions)
{
    SDivisionWorld world;
    CDivision& division = world.AddDivision(0, 1, 80, 0, CPt2i(1000, 1000));
    world.field.AddArmy(std::move(world.armies[0]));
    const uint32_t uFirst = BATTLE_GetStateChecksum(world.field);
    EXPECT_EQ(BATTLE_GetStateChecksum(world.field), uFirst);
    EXPECT_NE(uFirst, BATTLE_GetStateChecksum(world.field.GetUnits()));
    division.m_Action.m_nType = 512;
    const uint32_t uAction = BATTLE_GetStateChecksum(world.field);
    EXPECT_NE(uAction, uFirst);
    (*division.m_Battalions.begin())->m_nFlags ^= 0x10;
    EXPECT_NE(BATTLE_GetStateChecksum(world.field), uAction);
}

namespace {

struct SSkirmish {
    uint32_t uChecksum = 0;
    int nDraws = 0;
    CPt2i position;
    int nLegs = 0;
};

// Two armies of two divisions each 1200 apart: side 0 attacks, side 1 defends; division, sensing, battalion
// and unit passes for the frames.
SSkirmish RunSkirmish(int nFrames)
{
    SDivisionWorld world;
    CDivision& attacker = world.AddDivision(0, 1, 80, 0, CPt2i(400, 800));
    world.AddDivision(0, 2, 60, 2, CPt2i(400, 1200));
    CDivision& defender = world.AddDivision(1, 1, 80, 0, CPt2i(1600, 800));
    world.AddDivision(1, 2, 40, 1, CPt2i(1600, 1200));
    CArmy* apArmies[2] = {world.armies[0].get(), world.armies[1].get()};
    for (auto& pArmy : world.armies) world.field.AddArmy(std::move(pArmy));
    MATH_SeedRandom(RAND_STREAM_MAIN, 77);
    const int nStart = MATH_GetRandomDrawCount();
    SSkirmish result;
    for (int f = 1; f <= nFrames; ++f) {
        B3D_SetFrameCounter(f);
        if (f == 1) {
            apArmies[0]->GiveOrderToDivision(attacker, new COrder(2, defender.GetPosition(), 8, attacker.GetFacing()),
                                             true, true, false);
            apArmies[1]->GiveOrderToDivision(defender, new COrder(512, defender.GetPosition(), 8, defender.GetFacing()),
                                             true, true, false);
            result.nLegs = attacker.m_PendingLegs.GetCount();
        }
        for (CArmy* pArmy : apArmies) pArmy->UpdateIntelligence(f == 1 ? -1 : (f / 12) % 3);
        world.field.GetDivisions().ActionAll();
        for (CBattalion* pBattalion : world.field.GetBattalions()) pBattalion->Action();
        for (CUnit* pUnit : world.field.GetUnits()) pUnit->Action();
    }
    result.uChecksum = BATTLE_GetStateChecksum(world.field);
    result.nDraws = MATH_GetRandomDrawCount() - nStart;
    result.position = attacker.GetPosition();
    return result;
}

} // namespace

TEST(DivisionCycleTest, TwoSidesStepTheSameWayTwice)
{
    const SSkirmish first = RunSkirmish(240);
    const SSkirmish second = RunSkirmish(240);
    EXPECT_EQ(first.uChecksum, second.uChecksum);
    EXPECT_EQ(first.nDraws, second.nDraws);
    EXPECT_GT(first.nLegs, 0);
    EXPECT_GT(first.position.x, 400) << "the attacker moves towards the defender";
}

TEST(DivisionCycleTest, RegroupPointsLieBehindTheArmyInsideTheField)
{
    SDivisionWorld world;
    CDivision& east = world.AddDivision(0, 1, 20, 0, CPt2i(1000, 1000));
    CDivision& west = world.AddDivision(1, 1, 20, 0, CPt2i(1800, 600));
    CPt2i point;
    ASSERT_TRUE(east.FindRegroupPoint(point));
    EXPECT_EQ(point, CPt2i(200, 1000)) << "no enemies: the second offset back";
    ASSERT_TRUE(west.FindRegroupPoint(point));
    EXPECT_EQ(point.y, 600);
    EXPECT_LE(point.x, 1900) << "clamped inside the field";
    EXPECT_GT(point.x, 1800);
}

TEST(DivisionCycleTest, SurroundingsMoveMoraleOnlyWhileTheFirstLeaderStands)
{
    double adMorale[2] = {};
    for (int nRouted = 0; nRouted < 2; ++nRouted) {
        SDivisionWorld world;
        CDivision& division = world.AddDivision(0, 1, 40, 0, CPt2i(1000, 1000));
        division.m_ptPosition = CPt2i(1000, 1000);
        CBattalion& first = *division.m_Battalions.FindByNumber(0, false, true);
        first.m_Units.GetAt(0)->m_bRouted = nRouted == 1;
        CUnit& unit = *first.m_Units.GetAt(2);
        unit.m_dMorale = 1500;
        division.UpdateStatus();
        adMorale[nRouted] = unit.m_dMorale;
    }
    EXPECT_NE(adMorale[0], 1500.0);
    EXPECT_EQ(adMorale[1], 1500.0);
}

TEST(DivisionCycleTest, AHoldingDivisionLowersItsCommandersBattleCounterToZero)
{
    struct SCase {
        bool bRouted;
        bool bCommanderDead;
        int nStart;
        int nAfter;
    };
    for (const SCase& c : {SCase{false, false, 50, 30}, SCase{false, false, 15, 0}, SCase{true, false, 50, 50},
                           SCase{false, true, 50, 50}}) {
        SDivisionWorld world;
        CDivision& division = world.AddDivision(0, 1, 40, 0, CPt2i(1000, 1000));
        CPerson& commander = *division.m_pCommander;
        commander.m_nBirthYear = 0;
        commander.m_nBirthYear = commander.GetAge(PERSON_CURRENT_YEAR) - 30; // thirty this year
        commander.m_bAlive = c.bCommanderDead ? 0 : 1;
        division.m_bRouted = c.bRouted;
        commander.AdjustBattleCounter(c.nStart);
        division.UpdateStatus();
        EXPECT_EQ(commander.GetBattleCounter(), c.nAfter) << "routed " << c.bRouted << " dead " << c.bCommanderDead;
        division.ComputeBattalionStats(1.0, 0.0);
        EXPECT_EQ(commander.GetBattleCounter(), 0) << "a battle starts from 0";
    }
}

TEST(DivisionCycleTest, SelectingADivisionSelectsEveryUnitOfItsBattalions)
{
    SDivisionWorld world;
    CDivision& division = world.AddDivision(0, 1, 40, 0, CPt2i(1000, 1000));
    for (const bool bOn : {true, false}) {
        division.Select(bOn);
        for (const CBattalion* pBattalion : division.m_Battalions)
            for (const CUnit* pUnit : pBattalion->m_Units) EXPECT_EQ(pUnit->m_bSelected, bOn);
    }
}

// Tests of the battle start (clan bonus, starting strength, no general) and of the side's battle result.
#include <gtest/gtest.h>

#include <cmath>

#include "MainCode/Units/ArmyBattleResults.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/DivisionFixture.h"

namespace {

// Two armies of one division each: the west with nWest troops, the east with nEast.
struct SResultWorld : SDivisionWorld {
    CDivision* pWest = nullptr;
    CDivision* pEast = nullptr;

    // Each army's general is the commander of its only division, so a test without a general has
    // to clear m_pGeneral itself.
    SResultWorld(int nWest, int nEast)
    {
        pWest = &AddDivision(0, 0, nWest, 0, CPt2i(500, 1000));
        pEast = &AddDivision(1, 0, nEast, 0, CPt2i(1500, 1000));
        armies[0]->m_pGeneral = pWest->m_pCommander;
        armies[1]->m_pGeneral = pEast->m_pCommander;
    }

    CArmy& West() { return *armies[0]; }
};

} // namespace

TEST(ArmyResultTest, ClanBonusOfTheGeneralsClan)
{
    SResultWorld world(20, 20);
    CArmy& army = world.West();
    CBattalion& battalion = *world.pWest->m_Battalions.FindByNumber(0, false, true);
    CUnit& unit = *battalion.m_Units.GetAt(1);
    // The factor 0.5 multiplies morale by 0.5 / 3 + 1: 1800 becomes 2100, while 2900 would become
    // about 3383 and is held at the cap of 3000.
    unit.m_dMorale = 1800.0;
    battalion.m_Units.GetAt(2)->m_dMorale = 2900.0;
    battalion.m_dLeadershipFactor = 0.3;
    // Read before the bonus, which overwrites the unit's attack; the expected value drops the
    // fraction, as the cast to int does.
    const int nAttack = unit.m_nAttack;
    army.m_pGeneral->m_nNationId = 22;
    army.ApplyClanBonus(true);
    EXPECT_DOUBLE_EQ(unit.m_dMorale, 1800.0 * (0.5 / 3.0 + 1.0));
    EXPECT_DOUBLE_EQ(battalion.m_Units.GetAt(2)->m_dMorale, 3000.0);
    EXPECT_DOUBLE_EQ(battalion.m_dLeadershipFactor, 0.4);
    EXPECT_DOUBLE_EQ(army.m_dClanMoraleFactor, 0.5);
    // Light infantry of clan 22 gains a fifth in attack.
    EXPECT_EQ(unit.m_nAttack, static_cast<int>(nAttack * 1.2));

    SResultWorld nine(20, 20);
    CBattalion& light = *nine.pWest->m_Battalions.FindByNumber(0, false, true);
    // Above 0.4 this time: clan 9 lowers the leadership factor to the same 0.4 to which clan 22
    // raised it from 0.3.
    light.m_dLeadershipFactor = 0.8;
    const int nNineAttack = light.m_Units.GetAt(1)->m_nAttack;
    const double dMorale = light.m_Units.GetAt(1)->m_dMorale;
    nine.West().m_pGeneral->m_nNationId = 9;
    nine.West().ApplyClanBonus(true);
    EXPECT_DOUBLE_EQ(light.m_dLeadershipFactor, 0.4);
    EXPECT_EQ(light.m_Units.GetAt(1)->m_nAttack, static_cast<int>(nNineAttack * 1.2));
    // A clan factor of 0 makes the multiplier 0 / 3 + 1 = 1, so morale keeps its value.
    EXPECT_DOUBLE_EQ(light.m_Units.GetAt(1)->m_dMorale, dMorale);
    EXPECT_DOUBLE_EQ(nine.West().m_dClanMoraleFactor, 0.0);

    // Without a general nothing changes, not even the clan factor.
    SResultWorld none(20, 20);
    none.West().m_pGeneral = nullptr;
    none.pWest->m_Battalions.FindByNumber(0, false, true)->m_dLeadershipFactor = 0.8;
    none.West().ApplyClanBonus(true);
    EXPECT_DOUBLE_EQ(none.pWest->m_Battalions.FindByNumber(0, false, true)->m_dLeadershipFactor, 0.8);
    EXPECT_DOUBLE_EQ(none.West().m_dClanMoraleFactor, 1.0);
}

TEST(ArmyResultTest, PrepareForBattleCountsTheStartingUnitsEvenWithoutAGeneral)
{
    SResultWorld world(30, 20);
    // Only the west loses its general, yet its starting strength must still be counted, and with
    // 30 troops against 20 it must be the greater.
    world.West().m_pGeneral = nullptr;
    world.West().PrepareForBattle(0.75);
    world.armies[1]->PrepareForBattle(0.75);
    EXPECT_EQ(world.West().m_nTotalStrength, world.pWest->CountUnits(true, true));
    EXPECT_GT(world.West().m_nTotalStrength, world.armies[1]->m_nTotalStrength);
    for (CBattalion* pBattalion : world.pWest->m_Battalions)
        for (CUnit* pUnit : pBattalion->m_Units) {
            EXPECT_GE(pUnit->m_dMorale, 1500.0);
            EXPECT_LE(pUnit->m_dMorale, 3000.0);
        }
}

TEST(ArmyResultTest, ScoreFactorFollowsTheStrengthRatio)
{
    // The angle is 9 degrees times the ratio, so 1.0 gives (0.156 + 1) / 2 = 0.578 and 10 reaches
    // 90 degrees, where the factor is 1.
    EXPECT_NEAR(CArmy::GetResultFactor(1.0), (std::sin(9.0 * M_PI / 180.0) + 1.0) / 2.0, 1e-12);
    EXPECT_NEAR(CArmy::GetResultFactor(1.0), 0.578, 0.001);
    EXPECT_DOUBLE_EQ(CArmy::GetResultFactor(10.0), 1.0);
    EXPECT_DOUBLE_EQ(CArmy::GetResultFactor(50.0), 1.0);
    // The ratio counts as at least 0.1: 0.9 degrees gives 0.508, while 0.01 taken as it is would
    // give about 0.501.
    EXPECT_NEAR(CArmy::GetResultFactor(0.01), 0.508, 0.001);
}

TEST(ArmyResultTest, ScoreBonusByFrameAndOutcome)
{
    const struct {
        bool bActive;
        int nFrame;
        int nEnemyFallen;
        int nBonus;
    } cases[] = {
        {true, 8640, 0, 6 * 20}, {true, 8641, 0, 2 * 20},
        // Beaten quickly, a = 39 units and r = 41 / 21: the limits r x (a div 10 ... 6) are 5, 7, 7, 9, 11;
        // a negative bonus counts 1.25 times.
        {false, 8640, 0, -8750}, {false, 8641, 0, 0}, {false, 100, 5, -6250}, {false, 100, 7, -2500},
        {false, 100, 9, -1250}, {false, 100, 11, 0},
    };
    // For a beaten army the fallen enemies are compared with the limits in turn, and reaching a
    // limit leads to the next, milder step. Five fallen are no longer below 5, so the bonus is
    // -5000 x 1.25 = -6250; seven pass both limits of 7 at once and give -2000 x 1.25 = -2500.
    for (const auto& c : cases) {
        SResultWorld world(39, 20);
        // Set by hand, as PrepareForBattle is not called here; they give r = (40 + 1) / (20 + 1).
        world.West().m_nTotalStrength = 40;
        world.armies[1]->m_nTotalStrength = 20;
        world.West().m_bActive = c.bActive;
        world.West().m_bDefeated = !c.bActive;
        int nFallen = 0;
        for (CBattalion* pBattalion : world.pEast->m_Battalions)
            for (CUnit* pUnit : pBattalion->m_Units)
                if (nFallen < c.nEnemyFallen) {
                    pUnit->m_bAlive = pUnit->m_bActive = false;
                    ++nFallen;
                }
        // The frame counter is not part of the world, so each case must set it before the result
        // is filled: 8640 is the last frame that counts as quick.
        B3D_SetFrameCounter(c.nFrame);
        CArmyBattleResults result;
        // The limits in the table are worked out from a = 39 and hold only for this count.
        ASSERT_EQ(world.West().CountFriendlyUnits(false, false), 39);
        world.West().FillBattleResult(result);
        EXPECT_EQ(result.m_nBonus, c.nBonus) << c.bActive << " " << c.nFrame << " " << c.nEnemyFallen;
        EXPECT_EQ(result.m_nFlag, c.bActive ? 1 : 0);
        EXPECT_EQ(result.m_nRouted, c.bActive ? 0 : 1);
        EXPECT_EQ(result.m_nDivisionCount, 1);
        EXPECT_NE(result.m_pDivisions[0], nullptr);
    }
}

TEST(ArmyResultTest, FinalScoreMovesTheCommandersAbilities)
{
    SResultWorld world(40, 20);
    // Equal starting strengths make the ratio 1.0, the value passed to GetResultFactor below.
    world.West().m_nTotalStrength = 20;
    world.armies[1]->m_nTotalStrength = 20;
    world.pWest->m_bRouted = true;
    CPerson& commander = *world.pWest->m_pCommander;
    commander.m_Abilities.m_nTraining = 50;
    B3D_SetFrameCounter(100);
    CArmyBattleResults result;
    // Filling the result also changes the commander's abilities, so the training value must be set
    // before this call.
    world.West().FillBattleResult(result);
    // Active with equal strengths: bonus 6 x 20 units, factor (sin 9 degrees + 1) / 2.
    EXPECT_EQ(result.m_nFlag, 0);
    EXPECT_EQ(result.m_pDivisions[0]->m_nRouted, 1);
    // The division's own score is read back from the result, not fixed here. If it were 0, 120 x
    // 0.578 = 69.4 would be cut to 69, and training would gain 69 / 25 = 2 in whole numbers.
    const int nScore =
        static_cast<int>(std::trunc((result.m_pDivisions[0]->m_nScore + 120) * CArmy::GetResultFactor(1.0)));
    EXPECT_EQ(result.m_nScore, nScore);
    EXPECT_EQ(commander.m_Abilities.m_nTraining, 50 + nScore / 25);
}

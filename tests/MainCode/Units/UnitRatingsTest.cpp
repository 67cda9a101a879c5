// Tests of the combat ratings, the missile elevation tables, the frame step of the billboard and the searches.
#include <gtest/gtest.h>

#include <chrono>

#include "MainCode/Units/MissileTables.h"
#include "MainCode/Units/UnitFixture.h"

// Checks ratings, missile tables, animation steps and target searches on units added with no
// battlefield, so the results come from the units' own fields and the lists passed in. Each test
// resets the clock first, which also brings the random draw count back to zero; two tests then
// check how many draws the calls made. The missile speeds and their tables are shared by the whole
// process: adding shooters registers speeds, building fills the tables, and freeing drops both.
TEST(UnitRatings, ElevationTablesHoldRowsOnlyForSpeedsInUseAndRefuseWhatLiesOutside)
{
    TEST_ResetBattleClock();
    // Speeds left by another test would spoil the count of 2 below, so the shared state is emptied
    // before the shooters are added.
    UNIT_FreeMissileTables();
    SUnitForce force;
    CBattalion& battalion = force.AddBattalion(3);
    CUnit& archer = force.AddUnit(battalion, nullptr, CPt2i(0, 0), 6);
    force.AddUnit(battalion, nullptr, CPt2i(0, 0), 9);
    EXPECT_EQ(UNIT_GetMissileSpeedCount(), 2);
    // The build time is only recorded as a test property; no limit is asserted, so a slow machine
    // cannot fail the test.
    const auto start = std::chrono::steady_clock::now();
    UNIT_BuildMissileTables();
    const double dMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("ElevationTableBuildMs", std::to_string(dMs));

    EXPECT_EQ(archer.GetMissileElevation(CPt2i(0, 0), nullptr, false), UNIT_NO_ELEVATION);
    const int nNear = archer.GetMissileElevation(CPt2i(100, 0), nullptr, false);
    EXPECT_GE(nNear, -45);
    EXPECT_LE(nNear, 44);
    // The chosen elevation reaches just beyond the distance.
    const int nRange = UNIT_ComputeProjectileRange(nNear, 90, 0);
    // For a distance of 100 this accepts ranges from 103 to 253: the missile must carry at least 3
    // past the point.
    EXPECT_GE(nRange - 100 - 3, 0);
    EXPECT_LT(nRange - 100 - 3, 151);
    EXPECT_EQ(archer.GetMissileElevation(CPt2i(1000, 0), nullptr, false), UNIT_NO_ELEVATION);
    EXPECT_EQ(UNIT_GetMissileElevation(135, 0, 100), UNIT_NO_ELEVATION);
    // The same point is accepted with 200 and refused with 50, so the second argument alone
    // decides here.
    EXPECT_TRUE(archer.CanShootAt(CPt2i(100, 0), 200));
    EXPECT_FALSE(archer.CanShootAt(CPt2i(100, 0), 50));
    EXPECT_EQ(archer.GetMissileFlightTicks(CPt2i(350, 0)), 7);
    UNIT_FreeMissileTables();
    EXPECT_EQ(UNIT_GetMissileSpeedCount(), 0);
}

TEST(UnitRatings, ChancesStayWithinTheirBounds)
{
    TEST_ResetBattleClock();
    SUnitForce force;
    CBattalion& battalion = force.AddBattalion(0);
    CUnit& leader = force.AddUnit(battalion, nullptr, CPt2i(), 3);
    CUnit& soldier = force.AddUnit(battalion, nullptr, CPt2i(), 4);
    SUnitForce enemy(1);
    CUnit& archer = enemy.AddUnit(enemy.AddBattalion(3), nullptr, CPt2i(), 6);
    for (double dPressure : {0.0001, 0.5, 1.0}) {
        soldier.m_dPressure = leader.m_dPressure = dPressure;
        for (const CUnit* pUnit : {&leader, &soldier}) {
            const int nChance = pUnit->GetMeleeHitChance(&archer);
            EXPECT_GE(nChance, 1);
            EXPECT_LE(nChance, 95);
        }
    }
    // The loop left the leader at pressure 1.0, so this compares a soldier at almost no pressure
    // with a leader at full pressure.
    soldier.m_dPressure = 0.0001;
    EXPECT_LE(soldier.GetMeleeHitChance(nullptr), leader.GetMeleeHitChance(nullptr));
    soldier.m_dGuard = soldier.m_dGuardMax * 0.7;
    const int nLowGuard = soldier.GetMissileProtection();
    // The sum is 1.0 + 3.6 times the morale factor, cut to a whole number: a factor of 1 would
    // give 4.
    EXPECT_EQ(nLowGuard, static_cast<int>(0.2 * 5 + 0.7 * 5 * soldier.m_dMoraleFactor + 0.1 * soldier.m_dMoraleFactor));
    EXPECT_GE(soldier.GetLeaderSkillFactor(0.5, -1), 0.5);
    // The result is held between 0.001 and 1.0, however large the factor and even for a factor of
    // 0. The 0.0001 above got below that floor only because the field was written directly.
    soldier.ScalePressure(1e9);
    EXPECT_DOUBLE_EQ(soldier.m_dPressure, 1.0);
    soldier.ScalePressure(0.0);
    EXPECT_DOUBLE_EQ(soldier.m_dPressure, 0.001);
}

TEST(UnitAnimation, ARangeLoopsWithRarePausesAndOneDrawPerStep)
{
    TEST_ResetBattleClock(11);
    SUnitForce force;
    CUnit& unit = force.AddUnit(force.AddBattalion(0), nullptr, CPt2i(), 4);
    unit.m_nAnimFrame = 0;
    int nPauses = 0;
    int nPrevious = -1;
    for (int i = 0; i < 1000; ++i) {
        unit.AdvanceAnimFrame(1, 10);
        ASSERT_GE(unit.m_nAnimFrame, 1);
        ASSERT_LE(unit.m_nAnimFrame, 10);
        // A repeated frame is a pause. Otherwise the frame must be the next one, with 10 followed
        // by 1; the first step has no predecessor to compare with.
        if (unit.m_nAnimFrame == nPrevious) {
            ++nPauses;
        } else if (nPrevious != -1) {
            EXPECT_EQ(unit.m_nAnimFrame, nPrevious == 10 ? 1 : nPrevious + 1);
        }
        nPrevious = unit.m_nAnimFrame;
    }
    EXPECT_GT(nPauses, 5);
    EXPECT_LT(nPauses, 60);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 1000);
    // A range whose first frame lies above its last does not loop: the frame goes to the last one,
    // 12, and stays there.
    unit.AdvanceAnimFrame(20, 12);
    EXPECT_EQ(unit.m_nAnimFrame, 12);
    unit.AdvanceAnimFrame(20, 12);
    EXPECT_EQ(unit.m_nAnimFrame, 12);
}

TEST(UnitSearch, FootSoldiersFindNoMissileTargetsAndEmptyListsChangeNothing)
{
    TEST_ResetBattleClock();
    SUnitForce force;
    CUnit& soldier = force.AddUnit(force.AddBattalion(0), nullptr, CPt2i(), 4);
    SUnitForce enemy(1);
    CUnit& other = enemy.AddUnit(enemy.AddBattalion(0), nullptr, CPt2i(20, 0), 4);
    CUnitList list;
    list.Add(&other);
    EXPECT_EQ(soldier.FindMissileTarget(list), nullptr);
    EXPECT_EQ(soldier.ChooseTargetInRect(CRect(-100, -100, 100, 100), CUnitList(), true), nullptr);
    EXPECT_EQ(soldier.ChooseTargetInRect(CRect(-100, -100, 100, 100), list, true), &other);
    // Only the successful search counts as a choice; the missile search and the empty list left
    // the counter alone.
    EXPECT_EQ(other.m_nChosenCount, 1);
    // The other is its battalion's leader: one draw of 1..3.
    EXPECT_EQ(MATH_GetRandomDrawCount(), 1);
    // Nothing to bump into: nothing is damaged, nothing breaks.
    EXPECT_FALSE(soldier.HandleNearbyStructures());
}

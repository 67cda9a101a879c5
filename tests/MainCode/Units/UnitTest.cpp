// Tests of the unit record: statistics by type and civilisation, identity, targets, counters, morale and death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "MainCode/Persons/Person.h"
#include "MainCode/Units/MissileTables.h"
#include "MainCode/Units/UnitFixture.h"
#include "Math/RandStream.h"

namespace {

// Adds a unit to the force's first battalion, creating that battalion on the first call. Later
// calls join the same one, so nBattalionKind counts only while the force is still empty. The unit
// gets a null battlefield, and all figures share the point (100, 100), so a test that needs
// distances must move one of them.
CUnit& Figure(SUnitForce& force, int nType, int nBattalionKind = 0)
{
    CBattalion& battalion = force.battalions.empty() ? force.AddBattalion(nBattalionKind) : *force.battalions[0];
    return force.AddUnit(battalion, nullptr, CPt2i(100, 100), nType);
}

} // namespace

TEST(Unit, StatisticsFollowTheTypeTableForEveryCivilisationOfASide)
{
    struct SRow {
        int nType, nEngage, nAttack, nMissileSpeed, nDefence, nHitPoints;
        double dMorale, dBaseSpeed, dToughMoving;
    };
    // Types 6 and 9 differ in these columns only by missile speed, 90 against 270, so a mix-up of
    // the two shows in that column alone.
    const SRow rows[] = {
        {0, 66, 140, 135, 190, 500, 3500, 6.12, 1.0},  {3, 47, 112, 135, 160, 250, 3250, 3.4, 0.9},
        {4, 79, 42, 135, 80, 200, 2250, 3.4, 0.06},    {6, 38, 35, 90, 2, 200, 1500, 3.4, 0.05},
        {7, 66, 105, 135, 120, 240, 3000, 6.12, 0.8},  {9, 38, 35, 270, 2, 200, 1500, 3.4, 0.05},
    };
    TEST_ResetBattleClock();
    // The campaign's clans field every civilisation: a side of civilisation 1 or 7 fights with the same
    // figures as one of 6 or 9 (with none, its figures never came to blows).
    for (const int nCivilization : {1, 3, 6, 7, 9})
    for (const SRow& row : rows) {
        // Both loops run the same expectations, so a failure would not tell which pair it came
        // from without this trace.
        SCOPED_TRACE(testing::Message() << "civilisation " << nCivilization << " type " << row.nType);
        // A fresh force for each pair makes the unit the first of its battalion every time, so no
        // earlier figure can affect its statistics.
        SUnitForce force(0, nCivilization);
        const CUnit& unit = Figure(force, row.nType);
        EXPECT_EQ(unit.m_nEngageRange, row.nEngage);
        EXPECT_EQ(unit.m_nAttack, row.nAttack);
        EXPECT_EQ(unit.m_nMissileSpeed, row.nMissileSpeed);
        EXPECT_EQ(unit.m_nDefence, row.nDefence);
        EXPECT_EQ(unit.m_nHitPoints, row.nHitPoints);
        EXPECT_EQ(unit.m_nMaxHitPoints, row.nHitPoints);
        EXPECT_DOUBLE_EQ(unit.m_dMorale, row.dMorale);
        EXPECT_NEAR(unit.m_dBaseSpeed, row.dBaseSpeed, 1e-9);
        EXPECT_NEAR(unit.m_dToughMoving, row.dToughMoving, 1e-9);
        // A new unit starts with its guard full. The test of the counters uses the same maximum as
        // its measure.
        EXPECT_DOUBLE_EQ(unit.m_dGuard, unit.m_dGuardMax);
    }
    // The rows above hold three different missile speeds, 90, 135 and 270, which agrees with the
    // count expected here.
    EXPECT_EQ(UNIT_GetMissileSpeedCount(), 3);
}

TEST(Unit, UnknownCivilisationsAndTypeEightGetHarmlessValuesRatherThanNone)
{
    TEST_ResetBattleClock();
    // Civilisation 10 is outside the five of the test above. Its figures must still have hit
    // points and be able to move, although they strike with an attack of 0.
    SUnitForce other(0, 10);
    const CUnit& plain = Figure(other, 5);
    EXPECT_EQ(plain.m_nHitPoints, 200);
    EXPECT_EQ(plain.m_nAttack, 0);
    EXPECT_GT(plain.m_dBaseSpeed, 0.0);
    EXPECT_DOUBLE_EQ(plain.m_dToughFighting, 1.0);
    // A zero divisor in the skill calculation would leave an infinity or a NaN here, and either
    // would spread into whatever is computed from the factor.
    EXPECT_TRUE(std::isfinite(plain.m_dSkillFactor));

    SUnitForce six;
    const CUnit& bystander = Figure(six, 8);
    EXPECT_EQ(bystander.m_nAttack, 0);
    EXPECT_EQ(bystander.m_nMissileSpeed, 135);
    // Having no hit points is what makes a unit count as dying, as the death test shows with 0, so
    // type 8 needs a positive figure to stay on its feet.
    EXPECT_GT(bystander.m_nHitPoints, 0);
    EXPECT_FALSE(bystander.IsDying());
    EXPECT_DOUBLE_EQ(bystander.m_dToughStanding, 1.0);
}

TEST(Unit, IdentityAndAttackPriority)
{
    TEST_ResetBattleClock();
    // The general here is of type 0, while the test of the fallen general has one of type 3, so
    // the rank does not hang on a single unit type.
    SUnitForce general(0, 6, 0);
    CUnit& marshal = Figure(general, 0);
    EXPECT_TRUE(marshal.IsArmyGeneral());
    EXPECT_EQ(marshal.GetAttackPriority(), 100);
    // Only the flag changes and the hit points stay as they were, so the flag alone is enough to
    // take the priority from 100 to 0.
    marshal.m_bAlive = false;
    EXPECT_EQ(marshal.GetAttackPriority(), 0);

    SUnitForce force;
    force.AddBattalion(0);
    // The captain goes into the second battalion, so he is a battalion leader without being the
    // first unit of the force.
    CBattalion& second = force.AddBattalion(0);
    CUnit& captain = force.AddUnit(second, nullptr, CPt2i(), 3);
    EXPECT_TRUE(captain.IsBattalionLeader());
    EXPECT_EQ(captain.GetAttackPriority(), 30);
    // Few hit points make a leader a more urgent target: at 49 his priority doubles from 30 to 60.
    captain.m_nHitPoints = 49;
    EXPECT_EQ(captain.GetAttackPriority(), 60);
    EXPECT_EQ(force.AddUnit(*force.battalions[0], nullptr, CPt2i(), 1).GetAttackPriority(), 70);
}

TEST(Unit, TargetsHaveRoomForFiveAndNoTargetOnlyLeaves)
{
    TEST_ResetBattleClock();
    SUnitForce force;
    CUnit& target = Figure(force, 4);
    std::vector<CUnit*> attackers;
    for (int i = 0; i < 6; ++i) attackers.push_back(&force.AddUnit(*force.battalions[0], nullptr, CPt2i(), 4));
    // Each accepted claim takes one of the five places in the target's m_FirstAttackers, which
    // leaves none for the sixth unit.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(attackers[i]->m_Action.SetTarget(attackers[i], &target, true, true));
    EXPECT_FALSE(attackers[5]->m_Action.SetTarget(attackers[5], &target, true, true));
    // A refused claim must not touch the tick, so it still holds -1000, as in a unit that has not
    // taken a target.
    EXPECT_EQ(attackers[5]->m_Action.m_nTargetTick, -1000);

    B3D_SetFrameCounter(40);
    // The list is full and this attacker is one of the five. With the last argument true it is
    // refused even so; with false it takes the same target again, the tick moves to 40 and the
    // list stays at five, so no attacker is entered twice.
    EXPECT_FALSE(attackers[0]->m_Action.SetTarget(attackers[0], &target, true, true));
    EXPECT_TRUE(attackers[0]->m_Action.SetTarget(attackers[0], &target, true, false));
    EXPECT_EQ(attackers[0]->m_Action.m_nTargetTick, 40);
    EXPECT_EQ(target.m_FirstAttackers.GetSize(), 5);
    // Taking a null target is how a unit lets go: its place on the old target is freed, from five
    // to four, and its own pointer is cleared.
    EXPECT_TRUE(attackers[0]->m_Action.SetTarget(attackers[0], nullptr, false, false));
    EXPECT_EQ(target.m_FirstAttackers.GetSize(), 4);
    EXPECT_EQ(attackers[0]->m_Action.m_pTarget, nullptr);
    // A unit without a target releasing none joins nothing.
    EXPECT_TRUE(attackers[5]->m_Action.SetTarget(attackers[5], nullptr, true, false));
}

TEST(Unit, CountersRunDownAndTheGuardRecovers)
{
    TEST_ResetBattleClock();
    SUnitForce force;
    CUnit& unit = Figure(force, 5);
    unit.m_nMeleeCooldown = 3;
    unit.m_nReactTicks = 1;
    unit.m_nRecoverTicks = -1;
    unit.m_nRecentDamage = 2;
    // Each update gives back half of the maximum, up to the maximum: 0.2 becomes 0.7, and the next
    // step, which would reach 1.2, stops at 1.0.
    unit.m_dGuard = unit.m_dGuardMax * 0.2;
    unit.UpdateCounters();
    // The cooldown falls by two an update, 3 to 1 to -1, so an odd start passes over zero. Code
    // that waits for it to end cannot test for exactly 0.
    EXPECT_EQ(unit.m_nMeleeCooldown, 1);
    EXPECT_EQ(unit.m_nReactTicks, 0);
    // A counter already at -1 is at rest and must not run further down.
    EXPECT_EQ(unit.m_nRecoverTicks, -1);
    EXPECT_EQ(unit.m_nRecentDamage, 0);
    EXPECT_DOUBLE_EQ(unit.m_dGuard, unit.m_dGuardMax * 0.7);
    unit.UpdateCounters();
    EXPECT_EQ(unit.m_nMeleeCooldown, -1);
    EXPECT_DOUBLE_EQ(unit.m_dGuard, unit.m_dGuardMax);
}

TEST(Unit, TroopKindTables)
{
    // Plain equality is enough for these floats, because small whole numbers are held exactly.
    EXPECT_EQ(UNITS_GetMatchupFactor(2, 7), 3.0f);
    EXPECT_EQ(UNITS_GetMatchupFactor(2, 6), 1.0f);
    EXPECT_EQ(UNITS_GetMatchupFactor(1, 1), 2.0f);
    EXPECT_EQ(UNITS_GetTypeWeight(5), 1.0f);
    EXPECT_EQ(UNITS_GetTypeWeight(8), 200.0f);
    EXPECT_EQ(UNITS_GetDefaultPersonFactor(), 1.0f);
}

TEST(UnitMorale, ChangesAreScaledAndKeptWithinRange)
{
    TEST_ResetBattleClock();
    SUnitForce force;
    CUnit& unit = Figure(force, 4);
    // Even with this factor at 0.5, the gain of 100 below arrives in full, from 1000 to 1100.
    force.battalions[0]->m_dLeadershipFactor = 0.5;
    unit.m_dMorale = 1000;
    unit.ChangeMorale(0);
    EXPECT_DOUBLE_EQ(unit.m_dMorale, 1000);
    unit.ChangeMorale(100);
    EXPECT_DOUBLE_EQ(unit.m_dMorale, 1100);
    // The change is far larger than the range, so whatever scaling applies the result should land
    // on the limit: 0 at the bottom and, two lines on, 3000 at the top.
    unit.ChangeMorale(-100000);
    EXPECT_DOUBLE_EQ(unit.m_dMorale, 0);
    unit.ChangeMorale(100000);
    EXPECT_DOUBLE_EQ(unit.m_dMorale, 3000);
    // None of these changes may use up a random number, since an extra draw would shift the
    // sequence that later draws receive.
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
}

TEST(UnitMorale, ALossIsCountedOnceWhateverFollows)
{
    TEST_ResetBattleClock();
    SUnitForce force;
    CBattalion& battalion = force.AddBattalion(0);
    CUnit& leader = force.AddUnit(battalion, nullptr, CPt2i(), 3);
    CUnit& soldier = force.AddUnit(battalion, nullptr, CPt2i(), 4);
    CUnit& other = force.AddUnit(battalion, nullptr, CPt2i(), 4);
    // The second call must find the unit already counted. Otherwise the battalion would lose two
    // units for one man and the indices would close up twice.
    soldier.CountAsLost();
    soldier.CountAsLost();
    EXPECT_EQ(battalion.m_nLostCount, 1);
    EXPECT_EQ(battalion.m_nUnitsInPlay, 2);
    // The leader has index 0 and the soldier had 1, so the unit behind them moves from 2 to 1 and
    // the numbering keeps no gap.
    EXPECT_EQ(other.m_nIndex, 1);
    EXPECT_EQ(soldier.m_nRecoverTicks, -1);
    // The lost unit leaves the field: still one loss.
    soldier.LeaveBattlefield();
    EXPECT_EQ(battalion.m_nLostCount, 1);
    EXPECT_EQ(soldier.GetPosition(), PT2I_NONE);
    leader.CountAsLost();
    // This is the battalion's figure once both the soldier and the leader have been counted.
    EXPECT_DOUBLE_EQ(battalion.m_dMoraleChange, -150);
}

TEST(UnitMorale, DeathPlaysOutOnceAndARemovedCorpseStaysDead)
{
    TEST_ResetBattleClock(3);
    SUnitForce force;
    CUnit& unit = Figure(force, 4);
    CBattalion& battalion = *force.battalions[0];
    unit.m_nHitPoints = 0;
    ASSERT_TRUE(unit.IsDying());
    unit.Die();
    EXPECT_FALSE(unit.m_bAlive);
    // The first call to Die takes exactly one draw. The facing is then a whole multiple of 45
    // degrees, compared as an integer because % does not work on doubles.
    EXPECT_EQ(MATH_GetRandomDrawCount(), 1);
    EXPECT_EQ(static_cast<int>(unit.m_Facing.GetAngle()) % 45, 0);
    // Die has to be called again after each frame, because it carries the death on from where the
    // animation stands and clears m_bActive at the end. The limit of 40 rounds stops the test from
    // hanging if that never happens.
    for (int i = 0; i < 40 && unit.m_bActive; ++i) {
        unit.AdvanceAnimFrame(unit.m_Action.m_nAnimFirst, unit.m_Action.m_nAnimLast);
        unit.Die();
    }
    EXPECT_FALSE(unit.m_bActive);
    EXPECT_EQ(battalion.m_nLostCount, 1);
    // The corpse has already left play, so new hit points no longer bring it back.
    unit.m_nHitPoints = 50;
    unit.Die();
    EXPECT_FALSE(unit.m_bAlive);
    EXPECT_EQ(battalion.m_nLostCount, 1);

    SUnitForce again;
    CUnit& revived = Figure(again, 4);
    // Here the hit points return after a single call to Die, while the death is still playing, and
    // the next call makes the unit alive again. Set against the case above, the end of the
    // animation is what makes death final.
    revived.m_nHitPoints = -10;
    revived.Die();
    revived.m_nHitPoints = 20;
    revived.Die();
    EXPECT_TRUE(revived.m_bAlive);
}

TEST(UnitMorale, AUnitKilledWhileClimbingFallsAtHalfItsSpeed)
{
    TEST_ResetBattleClock(9);
    SUnitForce force;
    CUnit& unit = Figure(force, 5);
    unit.m_nStructureFlags = UNIT_CLIMBING;
    unit.m_nHitPoints = -1;
    unit.Die();
    // The comparison is with the whole value, so the climbing flag must be gone and not merely
    // joined by the falling one.
    EXPECT_EQ(unit.m_nStructureFlags, UNIT_FALLING);
    EXPECT_NEAR(unit.GetSpeed(), unit.m_dBaseSpeed * 0.5, 1e-9);
    // Pair k of the ranges lies at 2k and 2k + 1, so 20 is the first frame of pair 10, the fall.
    EXPECT_EQ(unit.m_Action.m_nAnimFirst, unit.m_nAnimRanges[20]);
    // Death on the climb takes two draws, against one for a unit that dies on the ground.
    EXPECT_EQ(MATH_GetRandomDrawCount(), 2);
}

TEST(UnitList, InsertsByKeyAfterEqualsAndKillsWithOneDrawPerUnit)
{
    TEST_ResetBattleClock(4);
    SUnitForce force;
    CUnitList list;
    std::vector<CUnit*> units;
    // Keys 5, 3, 5 must give the order second, first, third: the 3 goes to the front, and the
    // later 5 goes behind the equal one already there.
    for (int nKey : {5, 3, 5}) {
        units.push_back(&Figure(force, 4));
        units.back()->m_nSortKey = nKey;
        list.InsertByKey(units.back());
    }
    EXPECT_EQ(list.GetAt(0), units[1]);
    EXPECT_EQ(list.GetAt(1), units[0]);
    EXPECT_EQ(list.GetAt(2), units[2]);

    // A certain kill needs no dice, so 100 draws nothing. At 50 there is one draw for each of the
    // three units, although all of them are already at -10.
    list.KillWithChance(100);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
    for (CUnit* pUnit : units) EXPECT_EQ(pUnit->m_nHitPoints, -10);
    list.KillWithChance(50);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 3);
}

TEST(UnitList, CountsAveragesAndTargetsFilterAsAsked)
{
    TEST_ResetBattleClock();
    SUnitForce force;
    CUnitList list;
    // An empty list has nothing to divide by, so the average must come back as 0.
    EXPECT_EQ(list.GetAverageHitPoints(), 0);
    EXPECT_EQ(list.GetStrength(true, true), 0);
    CUnit& alive = Figure(force, 4);
    CUnit& dead = Figure(force, 4);
    CUnit& lost = Figure(force, 4);
    dead.m_bAlive = false;
    lost.m_bRouted = true;
    lost.m_nHitPoints = 10;
    for (CUnit* pUnit : {&alive, &dead, &lost}) list.Add(pUnit);
    // Each of the two flags filters out one more of the three units: 3, then 2, then only the one
    // that is both alive and not routed. As the last argument, -1 lets all three of type 4 through
    // and 2 none of them.
    EXPECT_EQ(list.Count(false, false, -1), 3);
    EXPECT_EQ(list.Count(false, true, -1), 2);
    EXPECT_EQ(list.Count(true, true, -1), 1);
    EXPECT_EQ(list.Count(false, false, 2), 0);
    // The routed unit with 10 hit points is left out. Counted in, it would pull the average of
    // 200, 200 and 10 down to about 136.
    EXPECT_EQ(list.GetAverageHitPoints(), 200);

    SUnitForce general(1, 6, 0);
    CUnit& marshal = Figure(general, 0);
    marshal.SetPosition(CVector2D(50, 0), false, true);
    CUnitList targets;
    targets.Add(&marshal);
    targets.Add(&alive);
    // The marshal is 10 from the search point and the other unit about 108, both inside the radius
    // of 1000. Three attackers are enough for the search to pass over the nearer one, although
    // SetTarget above finds room for five.
    for (int i = 0; i < 3; ++i) marshal.m_FirstAttackers.Add(&dead);
    EXPECT_EQ(targets.FindNearestFreeTarget(CPt2i(60, 0), 1000, 1, false, CRect()), &alive);
    marshal.m_FirstAttackers.Clear();
    EXPECT_EQ(targets.FindNearestFreeTarget(CPt2i(60, 0), 1000, 1, false, CRect()), &marshal);
}

namespace {

// An army of five divisions, each with one battalion of a leader and a soldier; the leaders of all but the
// last division lost.
struct SLastStandArmy {
    SUnitForce force;
    // leaders[d] and soldiers[d] belong to the same division d, counted from 0.
    std::vector<CUnit*> leaders;
    std::vector<CUnit*> soldiers;
    SLastStandArmy()
    {
        for (int d = 0; d < 5; ++d) {
            // The first division comes with the force. Each later one is handed over to the army,
            // and pDivision is pointed at it before AddBattalion, so that the new battalion lands
            // there. Numbers start at 1, so index 4 is division 5.
            if (d > 0) {
                auto pNew = std::make_unique<CDivision>();
                pNew->m_nNumber = d + 1;
                force.pDivision = &force.pArmy->AddDivision(std::move(pNew));
            }
            CBattalion& battalion = force.AddBattalion(0);
            leaders.push_back(&force.AddUnit(battalion, nullptr, CPt2i(), 3));
            soldiers.push_back(&force.AddUnit(battalion, nullptr, CPt2i(), 4));
        }
        // Setting the flag directly skips CountAsLost, so the check for a last stand does not run
        // while the army is still being built.
        for (int d = 0; d < 4; ++d) leaders[d]->m_bRouted = true;
        force.pArmy->m_bEngaged = true;
    }
};

} // namespace

TEST(UnitMorale, TheLastLedDivisionMakesItsStandOnceLeadersMayFall)
{
    TEST_ResetBattleClock();
    const struct {
        const char* pszCase;
        // A plain function pointer is enough because the lambdas capture nothing. Each one spoils
        // a single condition of an army that would otherwise make its stand.
        void (*change)(SLastStandArmy&);
        bool bLastStand;
    } cases[] = {
        {"one led division of five standing", [](SLastStandArmy&) {}, true},
        {"not engaged", [](SLastStandArmy& a) { a.force.pArmy->m_bEngaged = false; }, false},
        {"leaders already may fall", [](SLastStandArmy& a) { a.force.pArmy->m_bLeadersMayFall = true; }, false},
        {"two led divisions", [](SLastStandArmy& a) { a.leaders[0]->m_bRouted = false; }, false},
        {"only three standing",
         [](SLastStandArmy& a) {
             // With divisions 0 and 1 routed, 2, 3 and 4 remain. Three are too few for the stand,
             // while the first case shows that five are enough.
             a.force.pArmy->GetDivisions()[0]->m_bRouted = true;
             a.force.pArmy->GetDivisions()[1]->m_bRouted = true;
         },
         false},
        {"the led division frozen",
         [](SLastStandArmy& a) { a.force.pArmy->GetDivisions()[4]->m_nSpecialState = 2; }, false},
    };
    for (const auto& c : cases) {
        SLastStandArmy army;
        c.change(army);
        // The loss of a soldier in the only division that still has its leader is what sets off
        // the check; the leader himself stays unhurt.
        army.soldiers[4]->CountAsLost();
        EXPECT_EQ(army.force.battalions[4]->m_bLastStand, c.bLastStand) << c.pszCase;
        EXPECT_EQ(army.force.pArmy->m_bLastStandCalled, c.bLastStand) << c.pszCase;
        // The third case starts with this flag already set, so it ends true without a stand. The
        // test finds that case by its place in the table, so cases[2] must follow if the order
        // changes.
        EXPECT_EQ(army.force.pArmy->m_bLeadersMayFall, c.bLastStand || &c == &cases[2]) << c.pszCase;
    }
}

TEST(UnitMorale, AFallenGeneralIsNotedOnceWithHisCommanderAndASoldierNever)
{
    TEST_ResetBattleClock();
    // Declared before the force so that it is destroyed after it: the division keeps a bare
    // pointer to this person.
    CPerson commander(false);
    SUnitForce general(0, 6, 0);
    general.pDivision->m_pCommander = &commander;
    CUnit& leader = Figure(general, 3);
    CUnit& soldier = Figure(general, 4);
    // The soldier serves in the same division under the same commander, so the count can stay at 0
    // only because he is not the general.
    soldier.m_nHitPoints = -10;
    soldier.Die();
    EXPECT_EQ(commander.GetBattleFalls(), 0);
    ASSERT_TRUE(leader.IsArmyGeneral());
    leader.m_nHitPoints = -10;
    // Die is called again while the body is still on the field, and the repeated calls must not
    // note the fall again.
    for (int i = 0; i < 5; ++i) leader.Die();
    EXPECT_EQ(commander.GetBattleFalls(), 1);
}

TEST(UnitAnimation, EachTypeHasItsRowInTheCommonLayout)
{
    TEST_ResetBattleClock();
    SUnitForce force;
    const struct {
        int nType;
        int nShotFirst, nShotLast, nLastFrame;
    } cases[] = {
        {0, 23, 28, 40}, {7, 23, 28, 40}, {3, 25, 30, 44}, {5, 25, 30, 44},
        {6, 45, 56, 56}, {8, 23, 28, 34}, {9, 45, 60, 60},
    };
    for (const auto& c : cases) {
        const CUnit& unit = Figure(force, c.nType);
        const uint8_t* r = unit.m_nAnimRanges;
        EXPECT_EQ(r[14], c.nShotFirst) << c.nType;
        EXPECT_EQ(r[15], c.nShotLast) << c.nType;
        // For types 6 and 9 the shot ends on the last frame of all, 56 and 60; the other types
        // listed have further frames after it.
        EXPECT_EQ(*std::max_element(r, r + 2 * CUnit::ANIM_PAIRS), c.nLastFrame) << c.nType;
        // The back step plays the walk backwards; dying and falling share their frames; the idle pair is still.
        EXPECT_EQ(r[4], r[1]) << c.nType;
        EXPECT_EQ(r[5], r[0]) << c.nType;
        EXPECT_EQ(r[18], r[20]) << c.nType;
        EXPECT_EQ(r[16], r[17]) << c.nType;
    }
    CUnit& other = Figure(force, 4);
    // Type 12 has no row, so InitAnimRanges must leave the array as it is. The 77 is above the
    // last frame of every row listed, so it cannot have been written from one of them.
    other.m_nUnitType = 12;
    other.m_nAnimRanges[0] = 77;
    other.InitAnimRanges();
    EXPECT_EQ(other.m_nAnimRanges[0], 77);
}

// The army's sector count reads the position, life, army, attack, defence and the two factors of every unit on
// the field; they must stay in one cache line of the unit, or the count waits on several per unit.
TEST(Unit, TheFieldsOfTheSectorCountShareOneCacheLine)
{
    const auto pUnit = std::make_unique<CUnit>(0, CPt2i(100, 100), COrientation(), 3);
    // Two addresses lie in the same 64-byte line exactly when this quotient is equal: offsets 0
    // and 63 from a line's start share it, and 64 begins the next.
    const auto Line = [](const void* p) { return reinterpret_cast<uintptr_t>(p) / 64; };
    const uintptr_t nLine = Line(&pUnit->m_ptPosition);
    const struct {
        const void* p;
        size_t nSize;
    } fields[] = {{&pUnit->m_ptPosition, sizeof(CPt2i)},      {&pUnit->m_bAlive, sizeof(bool)},
                  {&pUnit->m_pArmy, sizeof(CArmy*)},          {&pUnit->m_nAttack, sizeof(int)},
                  {&pUnit->m_nDefence, sizeof(int)},          {&pUnit->m_dMoraleFactor, sizeof(double)},
                  {&pUnit->m_dSkillFactor, sizeof(double)}};
    for (const auto& field : fields) {
        EXPECT_EQ(Line(field.p), nLine);
        // The last byte is checked as well as the first, because an 8-byte field starting at
        // offset 60 would run on into the following line.
        EXPECT_EQ(Line(static_cast<const char*>(field.p) + field.nSize - 1), nLine);
    }
}

TEST(Unit, TheFieldsOfEveryUnitsStepLieInTheSevenLinesAfterThePosition)
{
    const auto pUnit = std::make_unique<CUnit>(0, CPt2i(100, 100), COrientation(), 3);
    const auto Line = [](const void* p) { return reinterpret_cast<uintptr_t>(p) / 64; };
    // The line with the position belongs to the sector count above, so the step's fields start one
    // line later and may fill lines nFirst to nFirst + 6, which is 448 bytes.
    const uintptr_t nFirst = Line(&pUnit->m_ptPosition) + 1;
    const CUnit& u = *pUnit;
    // A field added to the step's work should be listed here too. The macro takes address, size
    // and name from the one word, so a failure names the field that has moved out.
    const struct {
        const void* p;
        size_t nSize;
        const char* pszName;
    } fields[] = {
#define UNIT_FIELD(name) {&u.name, sizeof(u.name), #name}
        UNIT_FIELD(m_nStructureFlags), UNIT_FIELD(m_nHitPoints),     UNIT_FIELD(m_nIndex),
        UNIT_FIELD(m_bActNow),         UNIT_FIELD(m_bCloseToEnemies), UNIT_FIELD(m_bAltitudeDirty),
        UNIT_FIELD(m_pDivision),       UNIT_FIELD(m_pBattlefield),   UNIT_FIELD(m_pSound),
        UNIT_FIELD(m_nMeleeCooldown),  UNIT_FIELD(m_nReactTicks),    UNIT_FIELD(m_nBusyTicks),
        UNIT_FIELD(m_nBurn),           UNIT_FIELD(m_nBackOffTicks),  UNIT_FIELD(m_nRecoverTicks),
        UNIT_FIELD(m_nRecentDamage),   UNIT_FIELD(m_dGuard),         UNIT_FIELD(m_dGuardMax),
        UNIT_FIELD(m_ptLastPosition),  UNIT_FIELD(m_nMomentum),      UNIT_FIELD(m_nSpeed),
        UNIT_FIELD(m_nFatigue),        UNIT_FIELD(m_vPosition),      UNIT_FIELD(m_vPrevPosition),
        UNIT_FIELD(m_vHeading),        UNIT_FIELD(m_vVelocity),      UNIT_FIELD(m_dSpeed),
        UNIT_FIELD(m_dHeight),         UNIT_FIELD(m_dLastAltitude),  UNIT_FIELD(m_pLadder),
        UNIT_FIELD(m_Facing),          UNIT_FIELD(m_ArrivalFacing),  UNIT_FIELD(m_nMeleeReach),
        UNIT_FIELD(m_nBlockedValue),   UNIT_FIELD(m_nAnimFrame),     UNIT_FIELD(m_nAnimRanges),
        UNIT_FIELD(m_Action),          UNIT_FIELD(m_rcFootprint),    UNIT_FIELD(m_rcFootprintWide),
        UNIT_FIELD(m_rcRegistered),    UNIT_FIELD(m_nRegisteredIndex),
#undef UNIT_FIELD
    };
    for (const auto& field : fields) {
        // Unlike the fields above, these may span several lines. It is enough to test both ends,
        // since the bytes between them are contiguous.
        EXPECT_GE(Line(field.p), nFirst) << field.pszName;
        EXPECT_LT(Line(static_cast<const char*>(field.p) + field.nSize - 1), nFirst + 7) << field.pszName;
    }
}

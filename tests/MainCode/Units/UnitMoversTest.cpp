// Tests of the movement behaviours: run, march and walk toward the action point, and the hold with its missile
// branch (shoot, run from a near enemy) and its branches near enemies.
#include <gtest/gtest.h>

#include "MainCode/Units/MissileTables.h"
#include "MainCode/Units/UnitFixture.h"
#include "Math/MathUtil.h"

namespace {

// A unit of army 0 at (1000, 1000) on the open small field, its action point 600 to the north, and an enemy
// of army 1 that its battalion sees in its far front zone.
struct SMoverScene {
    CBattlefield field;
    SUnitForce own{0};
    SUnitForce enemy{1};
    CBattalion* pBattalion = nullptr;
    CUnit* pUnit = nullptr;
    CUnit* pEnemy = nullptr;

    SMoverScene(int nUnitType, const CPt2i& enemyAt)
    {
        TEST_ResetBattleClock(3);
        TEST_InitSmallField(field, [](int, int) { return 1; });
        pBattalion = &own.AddBattalion(nUnitType == 6 ? 3 : 0);
        pUnit = &own.AddUnit(*pBattalion, &field, CPt2i(1000, 1000), nUnitType);
        pEnemy = &enemy.AddUnit(enemy.AddBattalion(0), &field, enemyAt, 4);
        for (CUnit* p : {pUnit, pEnemy}) {
            p->SetPosition(CVector2D(p->GetPosition()), true, true);
            p->m_bNeedsOrder = false;
            p->m_dMorale = 2000.0;
        }
        pBattalion->m_ZoneUnits[3][1].Add(pEnemy);
        pUnit->m_Action.m_nType = 0;
        pUnit->m_Action.m_ptPosition = CPt2i(1000, 400);
    }
};

} // namespace

TEST(UnitMovers, RunMarchAndWalkMoveOnWithTheirRangeModeAndFacingAndTakeTheNextOrderOnArrival)
{
    struct SCase {
        int nBehaviour;
        int nMode;
        bool bReverse;
        bool bTiring;
    };
    const SCase cases[] = {{4, 4, false, true}, {6, 1, true, true}, {12, 0, false, false}};
    for (const SCase& c : cases) {
        SMoverScene scene(4, CPt2i(1900, 1900));
        CUnit& unit = *scene.pUnit;
        unit.m_Action.m_nType = c.nBehaviour;
        const double dMorale = unit.m_dMorale;
        if (c.nBehaviour == 4) unit.BHVR_Run();
        else if (c.nBehaviour == 6) unit.BHVR_March();
        else unit.BHVR_Walk();
        EXPECT_EQ(unit.m_Action.m_nMode, c.nMode) << c.nBehaviour;
        EXPECT_EQ(unit.m_Action.m_bReverse, c.bReverse) << c.nBehaviour;
        EXPECT_EQ(unit.m_Action.m_ptAim, CPt2i(1000, 400)) << c.nBehaviour;
        EXPECT_EQ(unit.m_dMorale < dMorale, c.bTiring) << c.nBehaviour;

        // At the point and facing its arrival facing, the unit takes the next order of its queue.
        unit.m_Action.m_ptPosition = unit.GetPosition();
        unit.m_ArrivalFacing = unit.m_Facing;
        unit.m_OrderQueue.PushBack(new COrder(3, CPt2i(500, 500), -1, COrientation()));
        unit.BHVR_Walk();
        EXPECT_EQ(unit.m_Action.m_nType, 3) << c.nBehaviour;
        EXPECT_EQ(unit.m_Action.m_ptPosition, CPt2i(500, 500)) << c.nBehaviour;
    }
}

TEST(UnitMovers, AnArcherHoldingShootsAtAnEnemyAheadRunsFromANearOneAndOtherwiseWalksOn)
{
    struct SCase {
        CPt2i enemyAt;
        bool bHoldFire;
        int nType;
        bool bTargets;
    };
    const SCase cases[] = {
        {CPt2i(1000, 700), false, 8, true},    // ahead, out of reach of its close-in range: shoot
        {CPt2i(1000, 980), false, 4, false},   // within twice the engage range: run from it
        {CPt2i(1000, 1300), false, 0, false},  // behind it, outside the arc toward the action point
        {CPt2i(1000, 700), true, 0, false},    // the battalion holds its fire
    };
    for (const SCase& c : cases) {
        SMoverScene scene(6, c.enemyAt);
        UNIT_BuildMissileTables();
        CUnit& unit = *scene.pUnit;
        scene.pBattalion->m_bHoldFire = c.bHoldFire;
        unit.BHVR_Hold();
        EXPECT_EQ(unit.m_Action.m_nType, c.nType) << c.enemyAt.y;
        EXPECT_EQ(unit.m_Action.m_pTarget == scene.pEnemy, c.bTargets) << c.enemyAt.y;
        EXPECT_EQ(unit.m_bActNow, c.nType != 0) << c.enemyAt.y;
        if (c.nType == 4) {
            EXPECT_GT(unit.m_Action.m_ptPosition.y, unit.GetPosition().y) << "away from the enemy";
            EXPECT_EQ(MATH_GetPointDistance(unit.m_Action.m_ptPosition, unit.GetPosition()), 34);
        }
        if (c.nType == 0) { EXPECT_EQ(unit.m_Action.m_ptAim, CPt2i(1000, 400)) << c.enemyAt.y; }
    }
    UNIT_FreeMissileTables();
}

TEST(UnitMovers, AFootSoldierHoldingNearEnemiesClosesInUnlessHoldingThenBacksOffOnlyUnderBlows)
{
    struct SCase {
        bool bClose;
        bool bHoldFire;
        int nRecentDamage;
        int nType;
        bool bReverse;
        int nBackOffTicks;
    };
    // Facing away from the action point, two fit enemies behind it: backing off needs recent damage.
    const SCase cases[] = {
        {false, false, 0, 0, false, 0}, {true, false, 0, 1, false, 0}, {true, true, 5, 0, true, 0},
        {true, true, 0, 0, false, 80},
    };
    for (const SCase& c : cases) {
        SMoverScene scene(4, CPt2i(1000, 1025));
        CUnit& unit = *scene.pUnit;
        CUnit& second = scene.enemy.AddUnit(*scene.enemy.battalions.front(), &scene.field, CPt2i(1010, 1025), 4);
        second.SetPosition(CVector2D(second.GetPosition()), true, true);
        unit.SetFacingAngle(180.0f);
        unit.m_bCloseToEnemies = c.bClose;
        scene.pBattalion->m_bHoldFire = c.bHoldFire;
        unit.m_nRecentDamage = c.nRecentDamage;
        unit.BHVR_Hold();
        EXPECT_EQ(unit.m_Action.m_nType, c.nType) << c.bClose << c.bHoldFire << c.nRecentDamage;
        EXPECT_EQ(unit.m_Action.m_bReverse, c.bReverse) << c.bClose << c.bHoldFire << c.nRecentDamage;
        EXPECT_EQ(unit.m_nBackOffTicks, c.nBackOffTicks) << c.bClose << c.bHoldFire << c.nRecentDamage;
        EXPECT_EQ(unit.m_bActNow, c.nType == 1) << c.bClose << c.bHoldFire << c.nRecentDamage;
    }
}

TEST(UnitMovers, AUnitHoldingAtItsPointTakesHoldOfAFreeLadderThereWhenToldTo)
{
    SMoverScene scene(4, CPt2i(1900, 1900));
    CUnit& unit = *scene.pUnit;
    unit.m_Action.m_ptPosition = unit.GetPosition();
    unit.m_ArrivalFacing = unit.m_Facing;
    unit.m_nStructureFlags |= UNIT_TAKES_LADDER;
    unit.m_OrderQueue.PushBack(new COrder(3, CPt2i(500, 500), -1, COrientation()));
    unit.BHVR_Hold();
    // No ladder stands there: the bit is cleared and the next order taken.
    EXPECT_EQ(unit.m_nStructureFlags & UNIT_TAKES_LADDER, 0);
    EXPECT_EQ(unit.m_Action.m_nType, 3);
}

TEST(UnitMovers, ARunOrMarchAtItsLastTargetStandsInsteadOfPayingMoraleEveryFrame)
{
    for (const int nBehaviour : {4, 6, 12}) {
        SMoverScene scene(4, CPt2i(1900, 1900));
        CUnit& unit = *scene.pUnit;
        unit.m_Order = COrder(nBehaviour, unit.GetPosition(), -1, COrientation());
        unit.m_Action.m_nType = nBehaviour;
        unit.m_Action.m_ptPosition = unit.GetPosition();
        unit.m_ArrivalFacing = unit.m_Facing;
        if (nBehaviour == 6) unit.BHVR_March();
        else if (nBehaviour == 4) unit.BHVR_Run();
        else unit.BHVR_Walk();
        EXPECT_EQ(unit.m_Action.m_nType, nBehaviour == 12 ? 12 : 0) << nBehaviour;
    }
}

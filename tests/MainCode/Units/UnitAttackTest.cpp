// Tests of the attack behaviours that close in: the distances of closing in, and the advance's and attack
// move's turn to hand-to-hand fighting.
#include <gtest/gtest.h>

#include "MainCode/Units/MissileTables.h"
#include "MainCode/Units/UnitFixture.h"

namespace {

// A soldier of army 0 at (1000, 1000) closing in (behaviour 1) with an engage range of 30, and an enemy of
// army 1, on the open small field.
struct SAttackScene {
    CBattlefield field;
    SUnitForce own{0};
    SUnitForce enemy{1};
    CUnit* pUnit = nullptr;
    CUnit* pEnemy = nullptr;

    explicit SAttackScene(const CPt2i& enemyAt, int nType = 4)
    {
        TEST_ResetBattleClock(9);
        TEST_InitSmallField(field, [](int, int) { return 1; });
        pUnit = &own.AddUnit(own.AddBattalion(0), &field, CPt2i(1000, 1000), nType);
        pEnemy = &enemy.AddUnit(enemy.AddBattalion(0), &field, enemyAt, 4);
        for (CUnit* pPlaced : {pUnit, pEnemy}) pPlaced->SetPosition(CVector2D(pPlaced->GetPosition()), true, true);
        pUnit->m_nEngageRange = 30;
        pUnit->m_bHoldFormation = false;
        pUnit->m_Action.m_nType = 1;
        pUnit->m_Action.m_ptPosition = CPt2i(1000, 600);
    }
};

} // namespace

TEST(UnitAttack, ClosingInFightsWithinTheEngageRangeStepsBackTooCloseSeeksAPlaceOrDropsTheTarget)
{
    struct SCase {
        int nDistance;
        int nBehaviour;
        bool bKeepsTarget;
        bool bBeside;
    };
    // Engage range 30, pursuit range 50: melee beyond 20, a step back at 20 or less, a place beside below 80.
    const SCase cases[] = {{25, 7, true, false}, {15, 1, true, false}, {35, 1, true, true}, {80, 1, false, false}};
    for (const SCase& c : cases) {
        SAttackScene scene(CPt2i(1000 + c.nDistance, 1000));
        CUnit& unit = *scene.pUnit;
        ASSERT_TRUE(unit.m_Action.SetTarget(&unit, scene.pEnemy, true, false));
        unit.BHVR_Engage();
        EXPECT_EQ(unit.m_Action.m_nType, c.nBehaviour) << c.nDistance;
        EXPECT_EQ(unit.m_Action.m_pTarget == scene.pEnemy, c.bKeepsTarget) << c.nDistance;
        if (c.bBeside) {
            EXPECT_NE(unit.m_Action.m_ptAim, scene.pEnemy->GetPosition());
            EXPECT_EQ(unit.m_Action.m_nMode, 1);
        }
    }
}

TEST(UnitAttack, AnAdvancingUnitFightsAnEnemyWithinReachOnItsWayAndWalksOnWithoutOne)
{
    SAttackScene scene(CPt2i(1000, 975));
    CUnit& unit = *scene.pUnit;
    unit.m_Action.m_nType = 13;
    unit.m_Order.SetTarget(CPt2i(1000, 600));
    unit.m_bCloseToEnemies = true;
    unit.BHVR_Advance();
    EXPECT_EQ(unit.m_Action.m_nType, 7);
    EXPECT_EQ(unit.m_Action.m_pTarget, scene.pEnemy);
    EXPECT_TRUE(unit.m_bActNow);

    SAttackScene behind(CPt2i(1000, 1025));
    CUnit& other = *behind.pUnit;
    other.m_Action.m_nType = 13;
    other.m_Order.SetTarget(CPt2i(1000, 600));
    other.m_bCloseToEnemies = true;
    other.BHVR_Advance();
    EXPECT_EQ(other.m_Action.m_nType, 13);
    EXPECT_EQ(other.m_Action.m_ptAim, CPt2i(1000, 600));
    EXPECT_EQ(other.m_Action.m_nMode, 1);
}

TEST(UnitAttack, AnAttackMoveAtItsPointClosesInOnAnEnemyAheadAndFightsOneAtItsSideRidersCloseInOnBoth)
{
    struct SCase {
        const char* pName;
        int nType;
        CPt2i enemyAt; // the unit stands at its point (1000, 1000) facing north, engage range 30
        bool bCloseToEnemies;
        int nBehaviour;
        bool bToEnemy; // the action point becomes the enemy's position
    };
    const SCase cases[] = {
        {"foot, enemy ahead", 4, CPt2i(1000, 940), true, 1, true},
        {"foot, enemy at its side within reach", 4, CPt2i(1025, 1000), true, 7, false},
        {"foot, enemy at its side beyond reach", 4, CPt2i(1060, 1000), true, 3, false},
        {"rider, enemy at its side within reach", 0, CPt2i(1025, 1000), true, 1, true},
        {"rider, enemy ahead", 0, CPt2i(1000, 940), true, 1, true},
        {"foot, no enemies near", 4, CPt2i(1000, 940), false, 3, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pName);
        SAttackScene scene(c.enemyAt, c.nType);
        CUnit& unit = *scene.pUnit;
        unit.m_Action.m_nType = 3;
        unit.m_Action.m_ptPosition = unit.GetPosition();
        unit.m_ArrivalFacing = COrientation(360, 180);
        unit.m_bCloseToEnemies = c.bCloseToEnemies;
        unit.BHVR_AttackMove();
        EXPECT_EQ(unit.m_Action.m_nType, c.nBehaviour);
        EXPECT_EQ(unit.m_Action.m_ptPosition == scene.pEnemy->GetPosition(), c.bToEnemy);
        EXPECT_EQ(unit.m_bActNow, c.nBehaviour != 3);
        if (c.nBehaviour == 3) EXPECT_EQ(unit.m_Action.m_nAnimFirst, unit.m_nAnimRanges[c.bCloseToEnemies ? 2 : 0]);
    }
}

TEST(UnitAttack, AnArcherAtItsSkirmishPointShootsAtTheNearestEnemyItsBattalionSeesOrRunsFromOneTooClose)
{
    struct SCase {
        const char* pName;
        CPt2i enemyAt;
        bool bFarZone;     // the enemy is in the battalion's far front zone
        bool bAround;      // the enemy is among those its slow pass gathered around it
        bool bAtPoint;     // the archer stands at its action point
        int nType;
    };
    const SCase cases[] = {
        {"far zone", CPt2i(1000, 700), true, false, true, 8},
        {"gathered around", CPt2i(1000, 700), false, true, true, 8},
        {"in both lists", CPt2i(1000, 700), true, true, true, 8},
        {"too close", CPt2i(1000, 975), true, false, true, 4},
        {"unseen", CPt2i(1000, 700), false, false, true, 11},
        {"away from its point", CPt2i(1000, 700), true, false, false, 0},
    };
    for (const SCase& c : cases) {
        CBattlefield field;
        SUnitForce own{0};
        SUnitForce enemy{1};
        TEST_ResetBattleClock(9);
        TEST_InitSmallField(field, [](int, int) { return 1; });
        CBattalion& battalion = own.AddBattalion(3);
        CUnit& archer = own.AddUnit(battalion, &field, CPt2i(1000, 1000), 6);
        CUnit& foe = enemy.AddUnit(enemy.AddBattalion(0), &field, c.enemyAt, 4);
        for (CUnit* p : {&archer, &foe}) {
            p->SetPosition(CVector2D(p->GetPosition()), true, true);
            p->m_bNeedsOrder = false;
            p->m_dMorale = 2000.0;
        }
        UNIT_BuildMissileTables();
        if (c.bFarZone) battalion.m_ZoneUnits[3][1].Add(&foe);
        if (c.bAround) battalion.m_NearEnemies.Add(&foe);
        archer.m_nEngageRange = 30;
        archer.m_Action.m_nType = 11;
        archer.m_Action.m_ptPosition = c.bAtPoint ? archer.GetPosition() : CPt2i(1000, 1400);
        archer.m_ArrivalFacing = archer.m_Facing;
        // The unit step's dispatch, as the unit pass of every battle frame runs it.
        archer.RunBehaviour();
        EXPECT_EQ(archer.m_Action.m_nType, c.nType) << c.pName;
        EXPECT_EQ(archer.m_Action.m_pTarget == &foe, c.nType == 8) << c.pName;
        if (c.nType == 8 || c.nType == 4) { EXPECT_TRUE(archer.m_bActNow) << c.pName; }
        if (c.nType == 8) { EXPECT_EQ(foe.m_SecondAttackers.GetSize() + foe.m_FirstAttackers.GetSize(), 1) << c.pName; }
        UNIT_FreeMissileTables();
    }
}

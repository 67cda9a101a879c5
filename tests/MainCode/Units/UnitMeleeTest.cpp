// Tests of hand-to-hand fighting: the blow at a structure and at a unit, its damage against routers, the
// exchange that must face its target, the melee behaviour and the attack on an enemy flag.
#include <gtest/gtest.h>

#include <memory>

#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/CombatScene.h"

namespace {

// A standing flag of the enemy army with 1000 hit points, known to the own army.
CFlag& PlantEnemyFlag(SCombatScene& scene, const CPt2i& at, std::unique_ptr<CFlag>& pOwner)
{
    // The caller keeps the flag alive through pOwner, as the army is given a bare pointer.
    pOwner = std::make_unique<CFlag>(500, 2, at, scene.enemy.pArmy.get());
    pOwner->m_nHitPoints = 1000;
    scene.enemy.pArmy->m_pFlag[0] = pOwner.get();
    scene.own.pArmy->m_apArmies[1] = scene.enemy.pArmy.get();
    return *pOwner;
}

} // namespace

TEST(UnitMelee, ABlowAtAStructureDealsATwentiethOfTheAttackAtLeastTwo)
{
    // The division drops the remainder: 30 / 20 gives 1 and 14 / 20 gives 0, and both are raised
    // to 2.
    for (const auto& [nAttack, nDamage] : {std::pair{200, 10}, {30, 2}, {14, 2}, {1000, 50}}) {
        SCombatScene scene(4, 4);
        std::unique_ptr<CFlag> pFlag;
        CFlag& flag = PlantEnemyFlag(scene, CPt2i(1000, 990), pFlag);
        scene.pUnit->m_nAttack = nAttack;
        EXPECT_TRUE(scene.pUnit->MeleeStrike(&flag));
        EXPECT_EQ(flag.m_nHitPoints, 1000 - nDamage) << nAttack;
        // A structure is struck without any draw, whereas a blow at a unit draws for the hit and
        // then for the block.
        EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
    }
}

TEST(UnitMelee, ABlowHitsAFifthOfTheAttackAndFiveTimesThatOnARoutingSoldier)
{
    // Worked through: 200 / 5 is 40, and five times that on a routing soldier is 200. For 1000 the
    // fifth is 200, cut to 127, and the cut comes before the factor, so a router loses 127 * 5 =
    // 635. A routing leader takes the plain 40, unless its battalion has a commander: then the
    // loss doubles to 80 and a third draw is made.
    struct SCase {
        int nAttack;
        bool bLeader;
        bool bRouting;
        bool bCommander;
        int nLoss;
        int nDraws;
    };
    // A fifth of the attack, at most 127, before a router's factor; the block draw comes last.
    const SCase cases[] = {{200, false, false, false, 40, 2}, {200, false, true, false, 200, 2},
                           {1000, false, true, false, 635, 2}, {1000, false, false, false, 127, 2},
                           {200, true, true, true, 80, 3},     {200, true, true, false, 40, 2},
                           {30, false, false, false, 6, 2}};
    for (const SCase& c : cases) {
        SCombatScene scene(4, 4);
        // The scene's own enemy unit serves as the leader, while an ordinary soldier has to be
        // added to its battalion.
        CUnit& target = c.bLeader ? *scene.pEnemy : scene.AddEnemySoldier(CPt2i(1000, 985), 4);
        TEST_MakePlainTarget(target, 1000);
        // Action type 5 is what marks a unit as routing.
        if (c.bRouting) target.m_Action.m_nType = 5;
        const auto pCommander = std::make_unique<CPerson>(false);
        if (c.bCommander) scene.pEnemyBattalion->m_pCommander = pCommander.get();
        CUnit& striker = *scene.pUnit;
        striker.m_nAttack = c.nAttack;
        // Seeds the generator so that the first draw from 1 to 100 is 1, which makes the blow
        // land; the miss test below asks for 100 instead.
        TEST_SeedFor([] { return TEST_Draw(1, 100) == 1; });
        EXPECT_TRUE(striker.MeleeStrike(&target));
        EXPECT_EQ(target.m_nHitPoints, 1000 - c.nLoss) << c.nAttack << " " << c.bLeader << " " << c.bRouting;
        EXPECT_EQ(MATH_GetRandomDrawCount(), c.nDraws);
        // The blow puts striker and target alike on the same cooldown.
        EXPECT_EQ(striker.m_nMeleeCooldown, 16);
        EXPECT_EQ(target.m_nMeleeCooldown, 16);
        EXPECT_TRUE(striker.m_bActNow);
    }
}

TEST(UnitMelee, AMissedBlowDealsNothingAndAUnitOnALadderOrFallingCannotStrike)
{
    SCombatScene scene(4, 4);
    CUnit& target = scene.AddEnemySoldier(CPt2i(1000, 985), 4);
    TEST_MakePlainTarget(target, 1000);
    TEST_SeedFor([] { return TEST_Draw(1, 100) == 100; });
    EXPECT_FALSE(scene.pUnit->MeleeStrike(&target));
    EXPECT_EQ(target.m_nHitPoints, 1000);
    // A miss ends after the hit draw, so the block draw is not made.
    EXPECT_EQ(MATH_GetRandomDrawCount(), 1);
    // Each flag alone is enough to refuse a blow, an exchange and a shot.
    for (int nFlag : {UNIT_CLIMBING, UNIT_FALLING}) {
        scene.pUnit->m_nStructureFlags = nFlag;
        EXPECT_FALSE(scene.pUnit->MeleeStrike(&target));
        EXPECT_FALSE(scene.pUnit->MeleeExchange());
        EXPECT_FALSE(scene.pUnit->AimAndFire(target.GetPosition()));
    }
}

TEST(UnitMelee, AnExchangeTurnsToItsTargetFirstAndStrikesOnceItFacesIt)
{
    SCombatScene scene(4, 4, CPt2i(1000, 980));
    CUnit& unit = *scene.pUnit;
    CUnit& target = *scene.pEnemy;
    TEST_MakePlainTarget(target, 1000);
    ASSERT_TRUE(unit.m_Action.SetTarget(&unit, &target, true, false));
    // The target lies north, at angle 0, so the unit starts with its back to it. The exchange
    // still returns true, but it only sets the facing to turn to and holds the animation on one
    // frame: no cooldown and no draw.
    unit.SetFacingAngle(180.0f);
    EXPECT_TRUE(unit.MeleeExchange());
    EXPECT_EQ(unit.m_ArrivalFacing.GetAngle(), 0.0f);
    EXPECT_EQ(unit.m_Action.m_nAnimFirst, unit.m_Action.m_nAnimLast);
    EXPECT_EQ(unit.m_nMeleeCooldown, 0);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0);

    // Now that the unit faces its target, the same call strikes, which shows in the cooldown and
    // in 8 points of fatigue.
    unit.SetFacingAngle(0.0f);
    EXPECT_TRUE(unit.MeleeExchange());
    EXPECT_EQ(unit.m_nMeleeCooldown, 16);
    EXPECT_TRUE(unit.m_Action.m_bFlagA);
    EXPECT_EQ(unit.m_nFatigue, 8);

    // With the target's hit points below zero the exchange reports false and the unit falls back
    // to action type 1.
    target.m_nHitPoints = -1;
    EXPECT_FALSE(unit.MeleeExchange());
    EXPECT_EQ(unit.m_Action.m_nType, 1);
}

TEST(UnitMelee, ARiderStrikesOnlyATargetAtItsSideAndWheelsToBringOneThere)
{
    // Facing 45 is not close enough to side-on to strike. The three riders that cannot strike are
    // all told to turn to 90, while those already side-on at 90 or 270 keep their facing.
    struct SCase {
        float fFacing;
        bool bStrikes;
    };
    // The target lies north of the rider: at its left side when it faces east, its right when it faces west.
    const SCase cases[] = {{90.0f, true}, {270.0f, true}, {0.0f, false}, {180.0f, false}, {45.0f, false}};
    for (const SCase& c : cases) {
        SCombatScene scene(1, 4, CPt2i(1000, 980));
        CUnit& rider = *scene.pUnit;
        TEST_MakePlainTarget(*scene.pEnemy, 1000);
        ASSERT_TRUE(rider.m_Action.SetTarget(&rider, scene.pEnemy, true, false));
        rider.SetFacingAngle(c.fFacing);
        EXPECT_TRUE(rider.MeleeExchange());
        // MeleeExchange returns true whether the rider strikes or wheels, so the cooldown is what
        // tells the two apart.
        EXPECT_EQ(rider.m_nMeleeCooldown == 16, c.bStrikes) << c.fFacing;
        EXPECT_EQ(rider.m_ArrivalFacing.GetAngle(), c.bStrikes ? c.fFacing : 90.0f) << c.fFacing;
    }
}

TEST(UnitMelee, TheMeleeBehaviourSendsShootersToTheirSkirmishAndFightsOnWhileTheTargetStands)
{
    SCombatScene archers(6, 4);
    // Unit type 6 shoots, so the melee action 7 is swapped for 11 and the unit is told to act at
    // once.
    archers.pUnit->m_Action.m_nType = 7;
    archers.pUnit->BHVR_Melee();
    EXPECT_EQ(archers.pUnit->m_Action.m_nType, 11);
    EXPECT_TRUE(archers.pUnit->m_bActNow);

    SCombatScene scene(4, 4, CPt2i(1000, 980));
    CUnit& unit = *scene.pUnit;
    TEST_MakePlainTarget(*scene.pEnemy, 1000);
    unit.m_Action.m_nType = 7;
    ASSERT_TRUE(unit.m_Action.SetTarget(&unit, scene.pEnemy, true, false));
    unit.m_Action.m_nTargetTick = unit.GetBattleTick();
    unit.BHVR_Melee();
    // The action stays 7 after the blow, so the fight goes on while the target stands.
    EXPECT_EQ(unit.m_Action.m_nType, 7);
    EXPECT_EQ(unit.m_nMeleeCooldown, 16);
}

TEST(UnitMelee, AUnitWalksToAnEnemyFlagBeyondFiftyAndStrikesItWhenCloseAndFacingIt)
{
    for (const auto& [nDistance, bStrikes] : {std::pair{60, false}, {50, true}}) {
        // The scene's enemy is placed far off, so that the flag is the only target near the unit.
        SCombatScene scene(4, 4, CPt2i(1800, 1800));
        std::unique_ptr<CFlag> pFlag;
        CFlag& flag = PlantEnemyFlag(scene, CPt2i(1000, 1000 - nDistance), pFlag);
        CUnit& unit = *scene.pUnit;
        unit.SetFacingAngle(0.0f);
        unit.m_nAttack = 200;
        unit.m_Action.m_nType = 14;
        unit.m_Action.m_ptPosition = flag.GetPosition();
        unit.BHVR_AttackFlag();
        // The limit includes 50 itself: there the blow lands for 200 / 20 = 10, while at 60 the
        // flag stays whole.
        EXPECT_EQ(flag.m_nHitPoints, bStrikes ? 990 : 1000) << nDistance;
        // Walking makes the flag the unit's aim; striking leaves the aim elsewhere.
        EXPECT_EQ(unit.m_Action.m_ptAim == flag.GetPosition(), !bStrikes) << nDistance;
        EXPECT_EQ(unit.m_nFatigue, bStrikes ? 4 : 0);
    }
    // Without an enemy flag the unit takes its next order.
    SCombatScene none(4, 4);
    none.pUnit->m_Action.m_nType = 14;
    // The queued order's type and target must both turn up in the action, which shows that the
    // order was really taken from the queue.
    none.pUnit->m_OrderQueue.PushBack(new COrder(12, CPt2i(500, 500), -1, COrientation()));
    none.pUnit->BHVR_AttackFlag();
    EXPECT_EQ(none.pUnit->m_Action.m_nType, 12);
    EXPECT_EQ(none.pUnit->m_Action.m_ptPosition, CPt2i(500, 500));
}

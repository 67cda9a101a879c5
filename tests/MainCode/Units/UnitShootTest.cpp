// Tests of the charge and of shooting: the charge spent by fatigue or blocking, the charge's blow, the launch
// of a projectile and its flight from the next frame, the shooter that keeps clear of close enemies, the bounded
// search for a place to step to, and the counter-charge of units shot at.
#include <gtest/gtest.h>

#include <memory>

#include "MainCode/Battlefield/Projectile.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/CombatScene.h"
#include "MainCode/Units/MissileTables.h"

// Runs the charge and shoot behaviours one call at a time and checks the action they leave, the
// damage and the number of random draws. Where an outcome hangs on chance, a seed is searched for
// whose draws, replayed in the order the behaviour makes them, meet a condition; seeding also
// restarts the draw count. A shot needs the shooter's missile speed registered before the tables
// are built, and a target set on the action. The new projectile stays with its shooter until the
// field takes it over.
TEST(UnitCharge, AChargeIsSpentByFatigueAboveTheDrawOrByBeingBlockedAndShootersSkirmishInstead)
{
    struct SCase {
        int nFatigue;
        int nBlocked;
        int nKind;
        bool bNeedsDraw10000;
        int nBehaviour;
    };
    // The charge ends when fatigue exceeds a draw from 7000 to 10000. Fatigue 7000 can never
    // exceed it, while 10000 does unless the draw is 10000 itself. Being blocked 6 times also ends
    // it, 5 times does not.
    const SCase cases[] = {{7000, 0, 0, false, 2}, {10000, 0, 0, false, 1}, {10000, 0, 0, true, 2},
                           {0, 6, 0, false, 1},    {0, 5, 0, false, 2},     {0, 0, 3, false, 11}};
    for (const SCase& c : cases) {
        SCombatScene scene(4, 4, CPt2i(1000, 960), 1, c.nKind);
        CUnit& unit = *scene.pUnit;
        unit.m_Action.m_nType = 2;
        unit.m_Action.m_ptPosition = CPt2i(1000, 500);
        unit.m_nFatigue = c.nFatigue;
        unit.m_nBlockedCount = static_cast<int8_t>(c.nBlocked);
        TEST_SeedFor([&] { return (TEST_Draw(7000, 10000) == 10000) == c.bNeedsDraw10000; });
        unit.BHVR_Charge();
        EXPECT_EQ(unit.m_Action.m_nType, c.nBehaviour) << c.nFatigue << " " << c.nBlocked << " " << c.nKind;
        // A unit of kind 3 changes to behaviour 11 before the fatigue draw is made.
        EXPECT_EQ(MATH_GetRandomDrawCount(), c.nKind == 3 ? 0 : 1);
    }
}

TEST(UnitCharge, AChargeAheadStrikesTheEnemyInFrontWithoutABlockAndRunsOn)
{
    SCombatScene scene(1, 4, CPt2i(1000, 970));
    CUnit& rider = *scene.pUnit;
    CUnit& target = *scene.pEnemy;
    TEST_MakePlainTarget(target, 1000);
    scene.own.pDivision->m_nType = 1;
    rider.SetFacingAngle(0.0f);
    rider.m_nEngageRange = 20;
    rider.m_nMomentum = 100;
    rider.m_bCloseToEnemies = true;
    rider.m_Action.m_nType = 2;
    rider.m_Action.m_ptPosition = CPt2i(1000, 500);
    int nDamage = 0;
    // Taken before the charge, because the blow spends momentum and the same call afterwards would
    // start from other values.
    const int nChance = rider.GetChargeImpact(&target, &nDamage);
    ASSERT_GT(nChance, 0);
    // The first condition is true for every draw; it is there to use up the fatigue draw, so that
    // the second one is the draw the blow is decided by.
    TEST_SeedFor([&] { return TEST_Draw(7000, 10000) >= 0 && TEST_Draw(0, 100) < nChance; });
    rider.BHVR_Charge();
    EXPECT_EQ(target.m_nHitPoints, 1000 - nDamage);
    // The blow costs 24 of the 100 momentum, and the charge goes on with the rest.
    EXPECT_EQ(rider.m_nMomentum, 76);
    EXPECT_EQ(rider.m_Action.m_nType, 2);
    // One draw for fatigue and one for the blow; a block by the target would have shown as a
    // further draw.
    EXPECT_EQ(MATH_GetRandomDrawCount(), 2);
}

TEST(UnitCharge, ABraveCommandersFigureTakesTheLessOfAChargeWhereHeavyFootAndShootersTakeItDoubled)
{
    // A rider at momentum 40 charges head on a target that cannot brace and stands still: a blow of 32, cut by
    // the bravery of the target's battalion commander when the target is its leading figure.
    struct SCase {
        bool bCommander;
        int nBravery; // as the person record holds it, in or out of the score's range
        bool bLeader;
        int nTargetType;
        int nImpact;
    };
    // Bravery is held to 0 to 100 and taken off as a percentage: 25 leaves 24 of 32, 250 counts as
    // 100 and leaves 0, and -40 counts as 0. The last two targets are not the leading figure, so
    // the commander's 25 is ignored and 32 is doubled to 64.
    const SCase cases[] = {{false, 0, true, 3, 32},  {true, 0, true, 3, 32},    {true, 25, true, 3, 24},
                           {true, 100, true, 3, 0},  {true, 250, true, 3, 0},   {true, -40, true, 3, 32},
                           {true, 25, false, 5, 64}, {true, 25, false, 6, 64}};
    for (const SCase& c : cases) {
        // Declared before the scene so that it outlives the battalion that points to it.
        CPerson commander(true);
        commander.m_nSpareScore[0] = c.nBravery;
        SCombatScene scene(7, 3);
        if (c.bCommander) scene.pEnemyBattalion->m_pCommander = &commander;
        // The scene's own enemy is the leading figure, being the first of its battalion; a soldier
        // added later is not.
        CUnit& target = c.bLeader ? *scene.pEnemy : scene.AddEnemySoldier(CPt2i(1010, 960), c.nTargetType);
        scene.pUnit->SetFacingAngle(0.0f);
        scene.pUnit->m_nMomentum = 40;
        target.m_nMomentum = 0;
        ASSERT_FALSE(target.CanBraceAgainstCharge());
        EXPECT_EQ(scene.pUnit->GetChargeImpact(&target, nullptr), c.nImpact) << c.nBravery << " " << c.nTargetType;
    }
}

namespace {

// An archer of army 0 whose battalion sees the enemy in its far front zone.
struct SShootScene : SCombatScene {
    explicit SShootScene(const CPt2i& enemyAt) : SCombatScene(6, 4, enemyAt)
    {
        pOwnBattalion->m_ZoneUnits[3][1].Add(pEnemy);
        // A fixed engage range gives the distance tests a known threshold: 30 + 15 = 45.
        pUnit->m_nEngageRange = 30;
        pUnit->m_Action.m_nType = 8;
    }
};

} // namespace

TEST(UnitShoot, AShooterRunsFromAnEnemyWithinItsEngageRangeAndFifteen)
{
    // The two distances lie on either side of 45. The runner's point is 34 from where it stands,
    // straight away from the enemy to the north.
    for (const auto& [nDistance, bRuns] : {std::pair{44, true}, {46, false}}) {
        SShootScene scene(CPt2i(1000, 1000 - nDistance));
        scene.pUnit->BHVR_Shoot();
        EXPECT_EQ(scene.pUnit->m_Action.m_nType == 4, bRuns) << nDistance;
        if (bRuns) { EXPECT_EQ(scene.pUnit->m_Action.m_ptPosition, CPt2i(1000, 1034)); }
    }
}

TEST(UnitShoot, AShotWaitsOnTheFieldUntilTheFrameEndsAndOnlyOneWaitsPerShooter)
{
    SShootScene scene(CPt2i(1000, 800));
    CUnit& archer = *scene.pUnit;
    UNIT_AddMissileSpeed(archer.m_nMissileSpeed);
    UNIT_BuildMissileTables();
    ASSERT_TRUE(archer.m_Action.SetTarget(&archer, scene.pEnemy, false, false));
    // Seeding here restarts the draw count, so that the count read below covers the shot alone.
    MATH_SeedRandom(RAND_STREAM_MAIN, 4);
    archer.BHVR_Shoot();
    ASSERT_NE(archer.m_pNewMissile, nullptr);
    const CProjectile& shot = *archer.m_pNewMissile;
    EXPECT_EQ(shot.GetShooter(), &archer);
    EXPECT_EQ(shot.m_nValue, 1);
    EXPECT_EQ(shot.m_nDamage, archer.m_nMissileAttack);
    // The enemy is due north, so the step must point up the field with little sideways scatter: a
    // step of 50 north allows at most 12 to the side.
    EXPECT_LE(std::abs(shot.GetStep().x), std::abs(shot.GetStep().y) / 5 + 2);
    EXPECT_LT(shot.GetStep().y, 0);
    // The field lists the shooter at once, but its own projectile list stays empty until the
    // takeover.
    EXPECT_EQ(scene.field.GetShootingUnits().GetSize(), 1);
    EXPECT_EQ(scene.field.GetProjectiles().size(), 0u);
    const int nDraws = MATH_GetRandomDrawCount();
    EXPECT_GE(nDraws, 2);
    EXPECT_LE(nDraws, 3);

    // Firing again while a shot waits still reports success, yet adds neither a second entry for
    // the shooter nor a second projectile, as the counts after the takeover show.
    EXPECT_TRUE(archer.AimAndFire(scene.pEnemy->GetPosition()));
    EXPECT_EQ(scene.field.GetShootingUnits().GetSize(), 1);
    scene.field.TakeOverNewMissiles();
    EXPECT_EQ(archer.m_pNewMissile, nullptr);
    EXPECT_EQ(scene.field.GetShootingUnits().GetSize(), 0);
    EXPECT_EQ(scene.field.GetProjectiles().size(), 1u);
    // The enemy is a foot soldier, for whom a launch is refused.
    EXPECT_FALSE(scene.pEnemy->LaunchMissile(archer.GetPosition()));
}

TEST(UnitShoot, AShooterThatCannotShootStepsToAPassablePointOrHoldsAfterFiveHundredTries)
{
    for (const bool bOpen : {true, false}) {
        SShootScene scene(CPt2i(1000, 800));
        if (!bOpen) TEST_InitSmallField(scene.field, [](int, int) { return 0xFF; });
        CUnit& archer = *scene.pUnit;
        ASSERT_TRUE(archer.m_Action.SetTarget(&archer, scene.pEnemy, false, false));
        // With the target set and the tables built, this bit is what keeps the archer from
        // shooting.
        archer.m_nStructureFlags |= UNIT_FALLING;
        UNIT_AddMissileSpeed(archer.m_nMissileSpeed);
        UNIT_BuildMissileTables();
        MATH_SeedRandom(RAND_STREAM_MAIN, 8);
        archer.BHVR_Shoot();
        EXPECT_EQ(archer.m_Action.m_nType, bOpen ? 12 : 0);
        // A try takes two draws. On open ground the first try succeeds; on blocked ground 500
        // tries make 1000 draws before the unit holds.
        EXPECT_EQ(MATH_GetRandomDrawCount(), bOpen ? 2 : 1000);
        if (bOpen) { EXPECT_LE(MATH_GetPointDistance(archer.m_Action.m_ptPosition, archer.GetPosition()), 29); }
    }
}

TEST(UnitShoot, AShotSoldierAndOneComradeChargeTheShooterWhenTheirDrawsBeatTheReaction)
{
    SCombatScene scene(6, 4, CPt2i(1000, 900));
    CUnit& shooter = *scene.pUnit;
    CUnit& shot = scene.AddEnemySoldier(CPt2i(1000, 900), 4);
    CUnit& comrade = scene.AddEnemySoldier(CPt2i(1020, 900), 4);
    CUnit& third = scene.AddEnemySoldier(CPt2i(1040, 900), 4);
    // The three soldiers are prepared alike, so the one that stays behind does so because of the
    // limit on who joins, not its own state.
    for (CUnit* p : {&shot, &comrade, &third}) {
        p->m_Action.m_nType = 1;
        p->m_bHoldFormation = false;
        p->m_Order.SetTarget(shooter.GetPosition());
    }
    // Reaction chance 50: the shot soldier's draw and the comrade's draw both above it.
    TEST_SeedFor([] { return TEST_Draw(1, 100) > 50 && TEST_Draw(1, 100) > 50; });
    shot.ReactToMissile(&shooter);
    for (CUnit* p : {&shot, &comrade}) {
        EXPECT_EQ(p->m_Action.m_nType, 2);
        EXPECT_EQ(p->m_Action.m_ptPosition, shooter.GetPosition());
    }
    // One comrade at most joins the soldier that was shot: the third keeps its action and no draw
    // is made for it.
    EXPECT_EQ(third.m_Action.m_nType, 1);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 2);
}

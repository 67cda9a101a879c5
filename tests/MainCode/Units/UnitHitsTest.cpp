// Tests of the damage units take: the direction of a blow, a leader's escape, the credit of a kill, the
// penetration chance of a missile and what it does to a leader.
#include <gtest/gtest.h>

#include <memory>

#include "MainCode/Battlefield/Projectile.h"
#include "MainCode/Campaign/Player.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/CombatScene.h"

namespace {

constexpr int SURVIVAL_BIT = 0x100;

std::unique_ptr<CPerson> Commander(bool bSurvivor)
{
    auto pPerson = std::make_unique<CPerson>(false);
    pPerson->m_nSpecialAbilities2 = bSurvivor ? SURVIVAL_BIT : 0;
    return pPerson;
}

std::unique_ptr<CProjectile> Arrow(CUnit& shooter, int nKind, int nDamage)
{
    return std::make_unique<CProjectile>(nKind, 0.0, 90, 10, nDamage, CPt2i(0, -100), shooter.GetPosition(),
                                         &shooter, nullptr);
}

} // namespace

TEST(UnitHits, ABlowIsDividedByTheToughnessOfItsDirectionAndOnlyTheBlockDraws)
{
    struct SCase {
        float fAttackerFacing;
        bool bNoBlock;
        int nLoss;
        int nDraws;
    };
    // The target faces north; toughness 2 from behind, 4 face to face, 8 from a flank; a blow of 80.
    const SCase cases[] = {{0.0f, true, 40, 0},   {315.0f, true, 40, 0}, {292.5f, true, 10, 0},
                           {90.0f, true, 10, 0},  {112.5f, true, 10, 0}, {135.0f, true, 20, 0},
                           {180.0f, true, 20, 0}, {202.5f, true, 20, 0}, {225.0f, true, 10, 0},
                           {0.0f, false, 40, 1}};
    for (const SCase& c : cases) {
        SCombatScene scene(4, 4);
        CUnit& target = *scene.pEnemy;
        TEST_MakePlainTarget(target, 500);
        target.SetFacingAngle(0.0f);
        target.m_dToughStanding = 2.0;
        target.m_dToughFighting = 4.0;
        target.m_dToughMoving = 8.0;
        scene.pUnit->SetFacingAngle(c.fAttackerFacing);
        MATH_SeedRandom(RAND_STREAM_MAIN, 5);
        EXPECT_TRUE(target.TakeHit(80.0, scene.pUnit, c.bNoBlock));
        EXPECT_EQ(target.m_nHitPoints, 500 - c.nLoss) << c.fAttackerFacing;
        EXPECT_EQ(target.m_nRecentDamage, c.nLoss) << c.fAttackerFacing;
        EXPECT_EQ(MATH_GetRandomDrawCount(), c.nDraws) << c.fAttackerFacing;
        EXPECT_EQ(target.m_nFatigue, 4);
    }
}

TEST(UnitHits, ARearBlowIsNeverBlockedAndCostsMoraleFromBehind)
{
    for (uint32_t uSeed = 1; uSeed <= 20; ++uSeed) {
        SCombatScene scene(4, 4);
        CUnit& target = *scene.pEnemy;
        TEST_MakePlainTarget(target, 500);
        target.m_dGuard = target.m_dGuardMax = 1000.0;
        target.SetFacingAngle(0.0f);
        scene.pUnit->SetFacingAngle(0.0f);
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        target.TakeHit(30.0, scene.pUnit, false);
        EXPECT_EQ(target.m_nHitPoints, 470) << uSeed;
        EXPECT_LT(target.m_dMorale, 2000.0 - 10.0);
    }
}

TEST(UnitHits, AFallingLeaderSurvivesByHisCommandersSurvivalUnlessLeadersMayFall)
{
    struct SCase {
        int nDivision;
        int nCommander; // 0 none, 1 without the ability, 2 with it
        bool bLeadersMayFall;
        bool bSurvives;
    };
    const SCase cases[] = {{0, 2, false, true}, {0, 2, true, true},   {1, 2, false, true},
                           {1, 2, true, false}, {0, 1, false, false}, {0, 0, false, false}};
    for (const SCase& c : cases) {
        SCombatScene scene(4, 4, CPt2i(1000, 960), c.nDivision);
        CUnit& leader = *scene.pEnemy;
        TEST_MakePlainTarget(leader, 5);
        const std::unique_ptr<CPerson> pCommander = Commander(c.nCommander == 2);
        if (c.nCommander != 0) scene.pEnemyBattalion->m_pCommander = pCommander.get();
        scene.enemy.pArmy->m_bLeadersMayFall = c.bLeadersMayFall;
        MATH_SeedRandom(RAND_STREAM_MAIN, 11);
        leader.TakeHit(8.0, scene.pUnit, true);
        EXPECT_EQ(leader.m_nHitPoints, c.bSurvives ? 1 : -3) << c.nDivision << " " << c.nCommander;
        EXPECT_EQ(leader.m_bKillCredited, !c.bSurvives);
        EXPECT_EQ(MATH_GetRandomDrawCount(), 1);
    }
}

TEST(UnitHits, AKillIsCreditedOnceWithTalliesRewardsThePopupAndTheFallenCommandersRecord)
{
    SCombatScene scene(4, 4, CPt2i(1000, 960), 0);
    CUnit& general = *scene.pEnemy;
    CUnit& killer = *scene.pUnit;
    TEST_MakePlainTarget(general, 5);
    const std::unique_ptr<CPerson> pOwnCommander = Commander(false);
    const std::unique_ptr<CPerson> pEnemyCommander = Commander(false);
    scene.own.pDivision->m_pCommander = pOwnCommander.get();
    scene.enemy.pDivision->m_pCommander = pEnemyCommander.get();
    scene.own.pArmy->m_Player.m_nControllerKind = CPlayer::CONTROLLER_HUMAN;
    scene.own.pArmy->m_Player.m_nPlayerId = PLAYER_GetLocalPlayerId();
    const double dMorale = killer.m_dMorale = 1000.0;
    general.TakeHit(50.0, &killer, true);
    general.TakeHit(50.0, &killer, true);

    const CReward& tally = scene.pOwnBattalion->m_Reward;
    EXPECT_EQ(tally.GetDeed(10), 1);
    EXPECT_EQ(tally.GetDeed(13), 1);
    EXPECT_EQ(tally.GetDeed(1), 1);
    EXPECT_EQ(scene.own.pArmy->m_Reward.GetDeed(1), 1);
    EXPECT_EQ(scene.pEnemyBattalion->m_Reward.GetDeed(11), 1);
    EXPECT_EQ(killer.m_nKills, 1);
    EXPECT_GT(killer.m_dMorale, dMorale + 400.0);
    EXPECT_EQ(scene.own.pArmy->m_PopupMessages.size(), 1u);
    // Without a campaign the record stays empty, but it is kept.
    EXPECT_EQ(pOwnCommander->m_HistoryRecords.size(), 1u);
}

TEST(UnitHits, AMissilePenetratesByTheShootersSkillAgainstTheTargetsProtection)
{
    struct SCase {
        double dSkill;
        int nTargetType;
        bool bSameBattalion;
        int nChance;
    };
    // Protection at morale factor 1: type 3 54, type 7 22, type 0 67.
    const SCase cases[] = {{1.0, 3, false, 46}, {0.5, 3, false, 21}, {0.5, 7, false, 48},
                           {2.0, 7, false, 95}, {0.0, 0, false, 5},  {2.0, 4, true, 0}};
    for (const SCase& c : cases) {
        for (int nTry = 0; nTry < 40; ++nTry) {
            SCombatScene scene(6, c.nTargetType);
            CUnit* pTarget = &scene.AddEnemySoldier(CPt2i(1000, 960), c.nTargetType);
            if (c.bSameBattalion) {
                pTarget = &scene.own.AddUnit(*scene.pOwnBattalion, &scene.field, CPt2i(1000, 960), 4);
                pTarget->m_dMoraleFactor = 1.0;
            }
            TEST_MakePlainTarget(*pTarget, 1000);
            pTarget->m_dGuard = pTarget->m_dGuardMax = 10.0;
            scene.pUnit->m_dSkillFactor = c.dSkill;
            const auto pArrow = Arrow(*scene.pUnit, 1, 30);
            MATH_SeedRandom(RAND_STREAM_MAIN, 100 + nTry);
            const int r = TEST_Draw(0, 100);
            MATH_SeedRandom(RAND_STREAM_MAIN, 100 + nTry);
            pTarget->MissileHit(30, pArrow.get());
            EXPECT_EQ(pTarget->m_nHitPoints, c.nChance > 0 && r <= c.nChance ? 970 : 1000) << c.dSkill << " " << c.nTargetType;
            EXPECT_EQ(MATH_GetRandomDrawCount(), 1);
        }
    }
}

TEST(UnitHits, AMissileSparesALeaderByHisAttackAndMayLetHimEscapeUnlessItIsABullet)
{
    struct SCase {
        bool bLeader;
        int nDamage;
        int nLoss;
    };
    const SCase cases[] = {{true, 100, 79}, {true, 200, 200}, {true, 126, 99}, {false, 100, 100}};
    for (const SCase& c : cases) {
        SCombatScene scene(6, 4);
        CUnit& target = c.bLeader ? *scene.pEnemy : scene.AddEnemySoldier(CPt2i(1000, 960), 4);
        TEST_MakePlainTarget(target, 1000);
        target.m_nAttack = 27;
        const auto pArrow = Arrow(*scene.pUnit, 1, c.nDamage);
        TEST_SeedFor([] { return TEST_Draw(0, 100) == 0; });
        target.MissileHit(c.nDamage, pArrow.get());
        EXPECT_EQ(target.m_nHitPoints, 1000 - c.nLoss) << c.nDamage;
        EXPECT_EQ(scene.pEnemyBattalion->m_nMissileHits, 1);
        EXPECT_EQ(scene.pEnemyBattalion->m_pLastShooterBattalion, scene.pOwnBattalion);
    }
    for (int nKind : {1, 2}) {
        SCombatScene scene(6, 4);
        CUnit& leader = *scene.pEnemy;
        TEST_MakePlainTarget(leader, 50);
        const std::unique_ptr<CPerson> pCommander = Commander(true);
        scene.pEnemyBattalion->m_pCommander = pCommander.get();
        const auto pShot = Arrow(*scene.pUnit, nKind, 200);
        TEST_SeedFor([] { return TEST_Draw(0, 100) == 0 && TEST_Draw(-500, 100) < 99; });
        leader.MissileHit(200, pShot.get());
        EXPECT_EQ(leader.m_nHitPoints, nKind == 1 ? 1 : -150) << nKind;
        EXPECT_EQ(MATH_GetRandomDrawCount(), 2);
        EXPECT_EQ(scene.pOwnBattalion->m_Reward.GetDeed(10), nKind == 1 ? 0 : 1);
    }
}

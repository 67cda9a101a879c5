// Two sides on the small open field for the combat tests: a unit of army 0 and one of army 1 in battalions of
// their own, the battle clock reset; and seeds that make the main stream's next draws fall where a test needs.
#pragma once

#include <cstdint>

#include "MainCode/Units/UnitFixture.h"
#include "Math/MathUtil.h"

struct SCombatScene {
    CBattlefield field;
    SUnitForce own;
    SUnitForce enemy;
    CBattalion* pOwnBattalion = nullptr;
    CBattalion* pEnemyBattalion = nullptr;
    CUnit* pUnit = nullptr;
    CUnit* pEnemy = nullptr;

    // The enemy's division number chooses its rank: 0 makes its first unit the army general.
    SCombatScene(int nOwnType, int nEnemyType, const CPt2i& enemyAt = CPt2i(1000, 960), int nEnemyDivision = 1,
                 int nOwnKind = 0)
        : own(0), enemy(1, 6, nEnemyDivision)
    {
        TEST_ResetBattleClock(3);
        TEST_InitSmallField(field, [](int, int) { return 1; });
        pOwnBattalion = &own.AddBattalion(nOwnKind);
        pEnemyBattalion = &enemy.AddBattalion(0);
        pUnit = &own.AddUnit(*pOwnBattalion, &field, CPt2i(1000, 1000), nOwnType);
        pEnemy = &enemy.AddUnit(*pEnemyBattalion, &field, enemyAt, nEnemyType, COrientation(360, 180));
        for (CUnit* p : {pUnit, pEnemy}) {
            p->SetPosition(CVector2D(p->GetPosition()), true, true);
            p->m_dMoraleFactor = 1.0;
            p->m_dSkillFactor = 1.0;
            p->m_dMorale = 2000.0;
        }
    }

    // A second unit of the enemy's battalion (not its leader) at the point.
    CUnit& AddEnemySoldier(const CPt2i& at, int nType)
    {
        CUnit& unit = enemy.AddUnit(*pEnemyBattalion, &field, at, nType, COrientation(360, 180));
        unit.SetPosition(CVector2D(unit.GetPosition()), true, true);
        unit.m_dMoraleFactor = 1.0;
        unit.m_dSkillFactor = 1.0;
        unit.m_dMorale = 2000.0;
        return unit;
    }
};

// A target that takes blows undivided and unguarded, and does not react to them (it is falling).
inline void TEST_MakePlainTarget(CUnit& unit, int nHitPoints)
{
    unit.m_nHitPoints = nHitPoints;
    unit.m_dToughFighting = unit.m_dToughStanding = unit.m_dToughMoving = 1.0;
    unit.m_dGuard = unit.m_dGuardMax = 0.0;
    unit.m_nStructureFlags |= UNIT_FALLING;
}

// Seeds the main stream with the first seed from 1 for which the draws made by accept() satisfy it, and
// returns that seed; the stream starts afresh from it.
template <typename Accept>
uint32_t TEST_SeedFor(Accept accept)
{
    for (uint32_t uSeed = 1; uSeed < 100000; ++uSeed) {
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        if (!accept()) continue;
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        return uSeed;
    }
    return 0;
}

inline int TEST_Draw(int nLo, int nHi)
{
    return MATH_RandInt(nLo, nHi, RAND_STREAM_MAIN);
}

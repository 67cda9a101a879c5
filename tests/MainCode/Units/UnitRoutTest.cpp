// Tests of the rout: the check's chance by effective morale and hit points with the objective-ratio divisor,
// the flee point with its widening draws, the trapped router and the router that leaves the field.
#include <gtest/gtest.h>

#include "MainCode/Units/UnitFixture.h"

namespace {

// The first seed whose first main-stream draw in [lo, hi] is the value, or 0.
uint32_t SeedForFirstDraw(int nLo, int nHi, int nValue)
{
    for (uint32_t uSeed = 1; uSeed < 4000000; ++uSeed) {
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        if (MATH_RandInt(nLo, nHi, RAND_STREAM_MAIN) == nValue) return uSeed;
    }
    return 0;
}

// A foot soldier of a computer army (leader factor 0.5: its rout limit is 1000) at (1000, 1000) on the small
// field, whose cells all carry the byte; a comrade beside it in its neighbourhood.
struct SRoutScene {
    CBattlefield field;
    SUnitForce own{0};
    CUnit* pUnit = nullptr;
    CUnit* pComrade = nullptr;

    explicit SRoutScene(int nCellByte = 1)
    {
        TEST_ResetBattleClock();
        TEST_InitSmallField(field, [nCellByte](int, int) { return nCellByte; });
        CBattalion& battalion = own.AddBattalion(0);
        pUnit = &own.AddUnit(battalion, &field, CPt2i(1000, 1000), 4);
        pComrade = &own.AddUnit(battalion, &field, CPt2i(1015, 1000), 4);
        for (CUnit* p : {pUnit, pComrade}) {
            p->SetPosition(CVector2D(p->GetPosition()), true, true);
            p->m_bNeedsOrder = false;
            p->m_dMorale = 2000.0;
        }
        pUnit->m_NearbyFriends.Add(pComrade);
    }

    bool Routs() const { return pUnit->m_Action.m_nType == 5; }
};

} // namespace

TEST(UnitRout, TheCheckRoutsBelowTheChanceOfItsMoraleBandOrItsLastHitPoint)
{
    struct SCase {
        int nEffective;
        int nHitPoints;
        double dObjectiveRatio;
        int nChance;
    };
    // Out of 10001 draws from 0 to 10000; the limit is 1000 here.
    const SCase cases[] = {
        {50, 100, 0.5, 1000},  {51, 100, 0.5, 750},   {200, 100, 0.5, 750}, {201, 100, 0.5, 500},
        {400, 100, 0.5, 500},  {401, 100, 0.5, 250},  {600, 100, 0.5, 250}, {601, 100, 0.5, 100},
        {800, 100, 0.5, 100},  {801, 100, 0.5, 50},   {1000, 100, 0.5, 50}, {150, 100, 1.0, 750},
        {150, 100, 2.0, 53},   {150, 1, 2.0, 1000},   {2000, 1, 0.5, 1000},
    };
    for (const SCase& c : cases) {
        for (const int nDraw : {c.nChance - 1, c.nChance}) {
            const uint32_t uSeed = SeedForFirstDraw(0, 10000, nDraw);
            ASSERT_NE(uSeed, 0u) << nDraw;
            SRoutScene scene;
            CUnit& unit = *scene.pUnit;
            unit.m_pArmy->m_dObjectiveForceRatio = c.dObjectiveRatio;
            unit.m_nHitPoints = c.nHitPoints;
            unit.m_dMorale = c.nEffective;
            const double dComrade = scene.pComrade->m_dMorale;
            MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
            unit.CheckRout();
            const bool bRouts = nDraw < c.nChance;
            EXPECT_EQ(scene.Routs(), bRouts) << "effective " << c.nEffective << " draw " << nDraw;
            EXPECT_EQ(scene.pComrade->m_dMorale < dComrade, bRouts) << "effective " << c.nEffective;
            // One draw for the check, one more for the flee direction on open ground.
            EXPECT_EQ(MATH_GetRandomDrawCount(), bRouts ? 2 : 1) << "effective " << c.nEffective;
        }
    }
}

TEST(UnitRout, AUnitAboveItsLimitWithHitPointsToSpareIsNotDrawnFor)
{
    SRoutScene scene;
    CUnit& unit = *scene.pUnit;
    for (const int nEffective : {1001, 2000}) {
        unit.m_dMorale = nEffective;
        TEST_ResetBattleClock();
        unit.CheckRout();
        EXPECT_EQ(MATH_GetRandomDrawCount(), 0) << nEffective;
        EXPECT_FALSE(scene.Routs()) << nEffective;
    }
    unit.m_Action.m_nType = 5;
    unit.m_dMorale = 10.0;
    unit.CheckRout();
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0) << "a router is not checked again";
}

TEST(UnitRout, TheFleePointLiesBehindTheArmyAndWidensItsDrawsOnlyOverImpassableGround)
{
    SRoutScene open;
    open.pUnit->m_pArmy->m_Facing.SetAngle(0.0f);
    open.pUnit->StartRout();
    EXPECT_EQ(MATH_GetRandomDrawCount(), 1);
    EXPECT_EQ(open.pUnit->m_Action.m_nType, 5);
    EXPECT_FALSE(open.pUnit->m_bHoldFormation);
    EXPECT_EQ(open.pUnit->m_Order.m_nType, 5);
    // An army facing north flees south, to the field's southern edge.
    EXPECT_GT(open.pUnit->m_Order.m_ptTarget.y, 1900);

    // Nothing passable anywhere: the first draw and twelve wider ones, the last point kept.
    SRoutScene walled(255);
    walled.pUnit->StartRout();
    EXPECT_EQ(MATH_GetRandomDrawCount(), 13);
    EXPECT_EQ(walled.pUnit->m_Order.m_nType, 5);
}

TEST(UnitRout, ATrappedRouterDiesOrPicksANewFleePointOnALowDraw)
{
    struct SCase {
        int nBlocked;
        int nDraw;
        bool bDies;
        bool bNewPoint;
    };
    const SCase cases[] = {{101, 4, true, false}, {100, 4, false, true}, {101, 5, false, false}};
    for (const SCase& c : cases) {
        const uint32_t uSeed = SeedForFirstDraw(1, 100, c.nDraw);
        ASSERT_NE(uSeed, 0u);
        SRoutScene scene;
        CUnit& unit = *scene.pUnit;
        unit.m_Action.m_nType = 5;
        unit.m_Action.m_ptPosition = CPt2i(1000, 1900);
        unit.m_ptLastPosition = unit.GetPosition();
        unit.m_nBlockedCount = static_cast<int8_t>(c.nBlocked);
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        unit.BHVR_Rout();
        EXPECT_EQ(unit.m_nHitPoints == 0, c.bDies) << c.nBlocked << " " << c.nDraw;
        EXPECT_EQ(MATH_GetRandomDrawCount(), c.bNewPoint ? 2 : 1) << c.nBlocked << " " << c.nDraw;
        EXPECT_TRUE(unit.m_bRouted) << "counted lost";
    }
}

TEST(UnitRout, ARouterLeavesTheFieldOnceItsRectangleReachesElevenPastAnEdge)
{
    for (const auto& [nX, bLeaves] : {std::pair{-8, true}, {-7, false}}) {
        SRoutScene scene;
        CUnit& unit = *scene.pUnit;
        unit.SetPosition(CVector2D(CPt2i(nX, 1000)), true, true);
        unit.m_Action.m_nType = 5;
        unit.m_Action.m_ptPosition = CPt2i(-500, 1000);
        unit.m_ptLastPosition = CPt2i(nX + 5, 1000);
        unit.BHVR_Rout();
        EXPECT_EQ(!unit.m_bActive, bLeaves) << nX;
        EXPECT_EQ(MATH_GetRandomDrawCount(), 0) << nX;
    }
}

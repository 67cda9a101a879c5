// Tests of the unit's per-tick step: which ticks run the behaviour and the twenty-tick update, momentum, the
// trail of recent positions and the neighbourhood that scales the pressure.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "MainCode/Units/UnitFixture.h"

namespace {

// A foot soldier of army 0 at (1000, 1000) on the open small field, registered in the cells, sure of itself
// (no rout draw) and with no order to take.
struct SStepScene {
    CBattlefield field;
    SUnitForce own{0};
    SUnitForce enemy{1};
    CBattalion* pBattalion = nullptr;
    CUnit* pUnit = nullptr;

    explicit SStepScene(int nType = 4)
    {
        TEST_ResetBattleClock(5);
        TEST_InitSmallField(field, [](int, int) { return 1; });
        pBattalion = &own.AddBattalion(0);
        pUnit = &Place(own, CPt2i(1000, 1000), nType);
    }

    CUnit& Place(SUnitForce& force, const CPt2i& at, int nType)
    {
        CBattalion& battalion = force.battalions.empty() ? force.AddBattalion(0) : *force.battalions.front();
        CUnit& unit = force.AddUnit(battalion, &field, at, nType);
        unit.SetPosition(CVector2D(at), true, true);
        unit.m_bNeedsOrder = false;
        unit.m_dMorale = 3000.0;
        return unit;
    }

    // Sets the action going toward a point far to the north.
    void WalkNorth(int nActionType)
    {
        pUnit->m_Action.m_nType = nActionType;
        pUnit->m_Action.m_ptPosition = CPt2i(1000, 200);
        pUnit->m_Action.m_bStarted = false;
        // As StartNextOrder leaves it: the move is free to begin at once.
        pUnit->m_nBlockedValue = 1000;
    }
};

} // namespace

TEST(UnitStep, TheBehaviourRunsInTheSlotNearEnemiesEveryFifthTickAndAtOnceWhenAskedRoutingOrDead)
{
    struct SCase {
        int nIndex;
        int nTick;
        bool bClose;
        bool bActNow;
        int nType;
        bool bDead;
        bool bActs;
        bool bUpdates;
    };
    const SCase cases[] = {
        {3, 43, false, false, 12, false, true, true},
        {3, 48, false, false, 12, false, false, false},
        {3, 48, true, false, 12, false, true, false},
        {3, 44, true, false, 12, false, false, false},
        {3, 48, false, true, 12, false, true, false},
        {3, 44, false, false, 5, false, true, false},
        {3, 44, false, false, 12, true, true, false},
        // Indices past twenty share the slots rather than never getting the update.
        {23, 43, false, false, 12, false, true, true},
        {23, 48, true, false, 12, false, true, false},
    };
    for (const SCase& c : cases) {
        SStepScene scene;
        CUnit& unit = *scene.pUnit;
        unit.m_nIndex = c.nIndex;
        scene.WalkNorth(c.nType);
        unit.m_bCloseToEnemies = c.bClose;
        unit.m_bActNow = c.bActNow;
        unit.m_Action.m_nCounter = 7;
        if (c.bDead) unit.m_nHitPoints = 0;
        B3D_SetFrameCounter(c.nTick);
        unit.Action();
        const bool bActed = c.bDead ? !unit.m_bAlive : (c.nType == 5 ? unit.m_bRouted : unit.m_Action.m_bStarted);
        EXPECT_EQ(bActed, c.bActs) << "index " << c.nIndex << " tick " << c.nTick << " type " << c.nType;
        EXPECT_EQ(unit.m_Action.m_nCounter == 0, c.bUpdates) << "index " << c.nIndex << " tick " << c.nTick;
        if (c.bActs) { EXPECT_FALSE(unit.m_bActNow) << "index " << c.nIndex << " tick " << c.nTick; }
    }
}

TEST(UnitStep, AUnitOffTheFieldOrOfAFrozenDivisionDoesNothing)
{
    for (const bool bFrozen : {false, true}) {
        SStepScene scene;
        CUnit& unit = *scene.pUnit;
        scene.WalkNorth(12);
        unit.m_nBusyTicks = 5;
        if (bFrozen) scene.own.pDivision->m_nSpecialState = 2;
        else unit.m_bActive = false;
        B3D_SetFrameCounter(20);
        unit.m_nIndex = 0;
        unit.Action();
        EXPECT_EQ(unit.m_nBusyTicks, 5) << bFrozen;
        EXPECT_FALSE(unit.m_Action.m_bStarted) << bFrozen;
        EXPECT_EQ(unit.GetPosition(), CPt2i(1000, 1000)) << bFrozen;
    }
}

TEST(UnitStep, MomentumGrowsToTheCapOfTheBehaviourAndFadesWhenTheUnitStops)
{
    struct SCase {
        int nUnitType;
        int nActionType;
        std::vector<int> first;
    };
    // Moving 30 a tick: a charge of riders (types 0, 1, 2, 7) up to 100, of others up to 60; any other
    // behaviour up to 10. Above 10 the momentum loses 2 before the step adds the speed.
    const SCase cases[] = {
        {7, 2, {30, 58, 86, 100, 100}}, {4, 2, {30, 58, 60, 60, 60}}, {7, 12, {10, 10, 10, 10, 10}},
        {4, 6, {10, 10, 10, 10, 10}}};
    for (const SCase& c : cases) {
        SStepScene scene(c.nUnitType);
        CUnit& unit = *scene.pUnit;
        unit.m_nIndex = 0;
        scene.WalkNorth(c.nActionType);
        unit.m_Action.m_bStarted = true;
        std::vector<int> momentum;
        for (int nTick = 1; nTick <= 5; ++nTick) {
            unit.m_dSpeed = 30.0;
            B3D_SetFrameCounter(nTick);
            unit.Action();
            momentum.push_back(unit.m_nMomentum);
        }
        EXPECT_EQ(momentum, c.first) << "type " << c.nUnitType << " action " << c.nActionType;
    }

    SStepScene scene(7);
    CUnit& unit = *scene.pUnit;
    unit.m_nIndex = 0;
    unit.m_nMomentum = 100;
    std::vector<int> fading;
    for (int nTick = 1; nTick <= 4; ++nTick) {
        B3D_SetFrameCounter(nTick);
        unit.Action();
        fading.push_back(unit.m_nMomentum);
    }
    EXPECT_EQ(fading, (std::vector<int>{73, 53, 38, 27}));
}

TEST(UnitStep, TheTrailKeepsTheLastTenPointsAtLeastThirtyApart)
{
    SStepScene scene;
    CUnit& unit = *scene.pUnit;
    for (int k = 0; k < 12; ++k) {
        unit.SetPosition(CVector2D(CPt2i(1000, 1000 - 40 * k)), false, true);
        unit.RecordTrail();
    }
    ASSERT_EQ(unit.m_PathTrail.size(), 10u);
    EXPECT_EQ(unit.m_PathTrail.Front(), CPt2i(1000, 920));
    for (const auto& [nStep, bAdded] : {std::pair{29, false}, {30, true}}) {
        const CPt2i last = *std::prev(unit.m_PathTrail.end());
        unit.SetPosition(CVector2D(CPt2i(last.x + nStep, last.y)), false, true);
        unit.RecordTrail();
        EXPECT_EQ(*std::prev(unit.m_PathTrail.end()) == unit.GetPosition(), bAdded) << nStep;
        EXPECT_EQ(unit.m_PathTrail.size(), 10u) << nStep;
    }
}

TEST(UnitStep, TheNeighbourhoodCountsEachUnitOnceAndScalesThePressureByTheOdds)
{
    struct SCase {
        int nEnemies;
        double dPressure;
    };
    // Own units counted with the unit itself: 1; odds enemies / 2 in whole numbers.
    const SCase cases[] = {{0, 0.001}, {2, 0.5}, {5, 0.5 * (2 / 30.0 + 1.0)}};
    for (const SCase& c : cases) {
        SStepScene scene;
        CUnit& unit = *scene.pUnit;
        // The enemies stand across the cell border at x = 1000 (cells are 100 wide), each in two cells.
        for (int i = 0; i < c.nEnemies; ++i) scene.Place(scene.enemy, CPt2i(1000, 980 + 8 * i), 4);
        unit.m_dPressure = 0.5;
        unit.m_nIndex = 0;
        B3D_SetFrameCounter(20);
        unit.UpdateEveryTwentyTicks();
        EXPECT_EQ(unit.m_NearbyEnemies.GetSize(), c.nEnemies) << c.nEnemies;
        EXPECT_EQ(unit.m_NearbyFriends.GetSize(), 1) << c.nEnemies;
        EXPECT_DOUBLE_EQ(unit.m_dPressure, c.dPressure) << c.nEnemies;
    }
}

TEST(UnitStep, AUnitThatNeverHadAnOrderStaysWhereItIsAtItsUpdate)
{
    SStepScene scene;
    CUnit& unit = *scene.pUnit;
    unit.m_nIndex = 0;
    unit.m_bNeedsOrder = true;
    for (int nTick = 20; nTick <= 60; ++nTick) {
        B3D_SetFrameCounter(nTick);
        unit.Action();
    }
    EXPECT_EQ(unit.GetPosition(), CPt2i(1000, 1000));
    EXPECT_TRUE(unit.m_OrderQueue.IsEmpty());
    EXPECT_EQ(unit.m_nPathFailures, 0);
}

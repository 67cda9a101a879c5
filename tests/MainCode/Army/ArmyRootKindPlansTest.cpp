// Tests of the root-kind plans: the ring places and the wheel's crossing rule in every facing, the slot attack,
// the target ring and the flank wheel on a small field, their groups, refills, gates and draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FormationWorld.h"
#include "Math/MathUtil.h"

namespace {

// Army 0 facing the angle with its grid laid, formation 1's slot n 100 x n - 500 across the front, and line
// divisions 0 to 10 standing at their slots; the enemy divisions a test places stand in sectors of army 0's grid.
struct SRootPlanWorld : SFormationWorld {
    explicit SRootPlanWorld(float fFacing, const CPt2i& origin = CPt2i(900, 1000))
    {
        army().m_Facing.SetAngle(fFacing);
        army().InitSectors();
        army().m_ptOrigin = origin;
        army().m_nAITick = 8;
        army().m_nTemperament = 2;
        for (int n = 0; n < CArmyFormation::SLOT_COUNT; ++n)
            army().m_pFormation->SetSlotPosition(n, CPt2i(0, 100 * n - 500));
        for (int n = 0; n <= 10; ++n) Line(n, army().GetSlotPoint(n));
    }
    // An enemy division in sector (band b, column c) of army 0's grid.
    CDivision& Enemy(int nNumber, int b, int c)
    {
        return AddDivision(1, nNumber, 20, 1, army().GetSectorRect(b, b, c, c).GetCenter());
    }
    CDivision& Own(int n) { return *army().GetDivisionById(n); }
    // Orders keep their targets 200 inside the field.
    static CPt2i OnField(const CPt2i& p) { return CPt2i(Clamp(p.x), Clamp(p.y)); }
    static int Clamp(int n) { return n < 0 ? 200 : std::min(n, 1800); }
    // Each of divisions 0 to 10 as "-" (no order), "M" (a march: type 128, held 100), "A<type>" (an attack from a
    // point: held 50) or "C<type>" (closing on a division: held 100), joined by spaces.
    std::string Orders()
    {
        std::string s;
        for (int n = 0; n <= 10; ++n) {
            const CDivision& d = Own(n);
            const int nType = d.m_CurrentOrder.m_nType;
            if (!s.empty()) s += ' ';
            if (nType == -1) s += "-";
            else if (d.m_nArmyHoldOff == 50) s += "A" + std::to_string(nType);
            else if (nType == 128) s += "M";
            else s += "C" + std::to_string(nType);
        }
        return s;
    }
};

// Sectors of army 0's grid: the centre strip, the low flank and the high flank, in the enemy's half.
constexpr int CENTRE_BAND = 2;
constexpr int LOW_BAND = 0;
constexpr int HIGH_BAND = 5;
constexpr int FAR_COLUMN = 9;

} // namespace

TEST(ArmyRootKindPlans, TheRingsFivePlacesTurnWithTheFacingAndExistOnlyForTheAttackSituations)
{
    const CPt2i P(5000, 4000);
    const struct {
        int nSituation, q;
        CPt2i places[5];
    } cases[] = {
        {4, 0, {{5000, 4000}, {5250, 4350}, {4750, 4350}, {4850, 4200}, {5150, 4200}}},
        {4, 1, {{5000, 4000}, {4650, 4250}, {4650, 3750}, {4800, 3850}, {4800, 4150}}},
        {64, 2, {{5000, 4000}, {4750, 3650}, {5250, 3650}, {5150, 3800}, {4850, 3800}}},
        {256, 3, {{5000, 4000}, {5350, 3750}, {5350, 4250}, {5200, 4150}, {5200, 3850}}},
        {128, 1, {{5000, 4000}, {4650, 4250}, {4650, 3750}, {4800, 3850}, {4800, 4150}}},
        {512, 0, {{5000, 4000}, {5400, 4350}, {4850, 4350}, {4850, 4200}, {5150, 4200}}},
        {512, 1, {{5000, 4000}, {4650, 4400}, {4650, 3850}, {4800, 3850}, {4800, 4150}}},
        {512, 2, {{5000, 4000}, {4600, 3650}, {5150, 3650}, {5150, 3800}, {4850, 3800}}},
        {512, 3, {{5000, 4000}, {5350, 3600}, {5350, 4150}, {5200, 4150}, {5200, 3850}}},
    };
    for (const auto& c : cases) {
        CPt2i places[5];
        ASSERT_TRUE(CArmy::GetRingPlaces(c.nSituation, c.q, P, places)) << c.nSituation << " " << c.q;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(places[i], c.places[i]) << c.nSituation << " q " << c.q << " #" << i;
    }
    for (int nSituation : {1, 2, 8, 16, 32, 1024, 2048, 4096}) {
        CPt2i places[5] = {};
        EXPECT_FALSE(CArmy::GetRingPlaces(nSituation, 0, P, places)) << nSituation;
        EXPECT_EQ(places[0], CPt2i(0, 0));
    }
    CPt2i places[5];
    EXPECT_FALSE(CArmy::GetRingPlaces(4, 4, P, places));
}

TEST(ArmyRootKindPlans, TheWheelMarchesADivisionBeyondTheLineAndShortOfTheTargetsDepthToTheCrossing)
{
    const struct {
        int nSituation, q;
        CPt2i P, at;
        int nAnswer;
        CPt2i Q;
    } cases[] = {
        // North: beyond x 5000 (6000 for 256) and more than 250 behind the target's y.
        {64, 0, {3000, 2000}, {6000, 2500}, CArmy::WHEEL_MARCH, {6000, 2000}},
        {64, 0, {3000, 2000}, {4000, 2500}, CArmy::WHEEL_CLOSE, {}},
        {64, 0, {3000, 2000}, {6000, 2250}, CArmy::WHEEL_CLOSE, {}},
        {64, 0, {3000, 2000}, {6000, 2251}, CArmy::WHEEL_MARCH, {6000, 2000}},
        {256, 0, {3000, 2000}, {6000, 2500}, CArmy::WHEEL_CLOSE, {}},
        {256, 0, {3000, 2000}, {6500, 2500}, CArmy::WHEEL_MARCH, {7000, 2000}},
        {128, 0, {3000, 2000}, {4999, 2500}, CArmy::WHEEL_MARCH, {4000, 2000}},
        {512, 0, {3000, 2000}, {4000, 2500}, CArmy::WHEEL_CLOSE, {}},
        // East: across y, behind in x.
        {128, 1, {5000, 7000}, {4000, 3000}, CArmy::WHEEL_MARCH, {5000, 6000}},
        {128, 1, {5000, 7000}, {4750, 3000}, CArmy::WHEEL_CLOSE, {}},
        {64, 1, {5000, 7000}, {4000, 5001}, CArmy::WHEEL_MARCH, {5000, 4000}},
        {64, 1, {5000, 7000}, {4000, 5000}, CArmy::WHEEL_CLOSE, {}},
        {512, 1, {5000, 7000}, {4000, 3999}, CArmy::WHEEL_MARCH, {5000, 5000}},
        // South: behind means a smaller y.
        {64, 2, {3000, 2000}, {4999, 1749}, CArmy::WHEEL_MARCH, {4000, 2000}},
        {64, 2, {3000, 2000}, {4999, 1750}, CArmy::WHEEL_CLOSE, {}},
        {512, 2, {3000, 2000}, {4001, 1000}, CArmy::WHEEL_MARCH, {5000, 2000}},
        {256, 2, {3000, 2000}, {6000, 1000}, CArmy::WHEEL_CLOSE, {}},
        // West: behind means a greater x.
        {256, 3, {3000, 2000}, {3251, 5999}, CArmy::WHEEL_MARCH, {3000, 7000}},
        {256, 3, {3000, 2000}, {3251, 6000}, CArmy::WHEEL_CLOSE, {}},
        {128, 3, {3000, 2000}, {3251, 5001}, CArmy::WHEEL_MARCH, {3000, 4000}},
        {128, 3, {3000, 2000}, {3250, 5001}, CArmy::WHEEL_CLOSE, {}},
    };
    for (const auto& c : cases) {
        CPt2i Q(-1, -1);
        EXPECT_EQ(CArmy::GetWheelCrossing(c.nSituation, c.q, c.P, c.at, Q), c.nAnswer)
            << c.nSituation << " q " << c.q << " at " << c.at.x << "," << c.at.y;
        if (c.nAnswer == CArmy::WHEEL_MARCH) {
            EXPECT_EQ(Q, c.Q) << c.nSituation << " q " << c.q;
        }
    }
    CPt2i Q;
    for (int nSituation : {1, 2, 4, 1024, 2048, 4096})
        EXPECT_EQ(CArmy::GetWheelCrossing(nSituation, 0, CPt2i(0, 0), CPt2i(9000, 9000), Q), CArmy::WHEEL_NO_RULE);
}

TEST(ArmyRootKindPlans, TheOrderTypesOfTheFreshAttackAndTheClass)
{
    SRootPlanWorld world(90.0f);
    CDivision& d = world.Own(1);
    const CPt2i at = d.GetPosition();
    const struct {
        int nClass, nFatigue, nAway, nLimit, nFresh, nByClass;
    } cases[] = {{1, 0, 301, 300, 1, 1},   {1, 0, 300, 300, 2, 1},  {1, 0, 0, -1, 1, 1}, {2, 5999, 201, 200, 1, 1},
                 {1, 6000, 900, 200, 2, 1}, {3, 0, 900, -1, 2, 2},  {0, 0, 900, 200, 1, 1}};
    for (const auto& c : cases) {
        d.m_nClass = c.nClass;
        d.m_nFatigue = c.nFatigue;
        EXPECT_EQ(CArmy::GetFreshAttackType(d, at + CPt2i(c.nAway, 0), c.nLimit), c.nFresh)
            << c.nClass << " " << c.nFatigue << " " << c.nAway;
        EXPECT_EQ(CArmy::GetClassAttackType(d), c.nByClass) << c.nClass;
    }
}

TEST(ArmyRootKindPlans, TheSlotAttackPlanClosesOnTheSituationsTargetOrAttacksFromTheSlotsByItsTable)
{
    // Enemies: none, one in the low flank (also the high-flank target by the pickers' fallback), or one in each
    // of the centre strip, the low flank and the high flank.
    enum { NONE, LOW_ONLY, ALL };
    const struct {
        int nSituation, nEnemies, nRouted;
        const char* pszOrders;
        int nCloseOn;
    } cases[] = {
        {4, LOW_ONLY, -1, "- A2 A2 A2 A2 A2 A2 - A512 A512 A512", -1},
        {4, ALL, -1, "- C2 C2 C2 A2 A2 A2 - A512 A512 A512", 3},
        {256, ALL, -1, "- C2 C2 A2 A2 C2 A2 - A512 C2 A512", 4},
        {64, ALL, 5, "- C2 C2 A2 A2 - A2 - A512 C2 A512", 4},
        {128, NONE, -1, "- A2 A512 A2 A2 A512 A2 - A512 A128 A512", -1},
        {512, ALL, -1, "- A2 A512 C2 C2 A512 C2 - A512 A128 A512", 5},
        {2048, ALL, -1, "- A2 A2 A2 A2 A2 A2 - A2 A2 A2", -1},
        {16, ALL, -1, "- A2 A2 A2 A2 A2 A2 - A2 A2 A2", -1},
        {1, ALL, -1, "- - - - - - - - - - -", -1},
    };
    for (const auto& c : cases) {
        SRootPlanWorld world(90.0f);
        if (c.nEnemies == ALL) world.Enemy(3, CENTRE_BAND, FAR_COLUMN);
        if (c.nEnemies != NONE) world.Enemy(4, LOW_BAND, FAR_COLUMN);
        if (c.nEnemies == ALL) world.Enemy(5, HIGH_BAND, FAR_COLUMN);
        if (c.nRouted >= 0) world.Own(c.nRouted).m_bRouted = true;
        world.army().m_nSituation = c.nSituation;
        EXPECT_EQ(SFormationWorld::Draws([&] { world.army().RunSlotAttackPlan(); }), 0) << c.nSituation;
        EXPECT_EQ(world.Orders(), c.pszOrders) << c.nSituation;
        const CDivision* pTarget = c.nCloseOn >= 0 ? world.armies[1]->GetDivisionById(c.nCloseOn) : nullptr;
        for (int n = 1; n <= 10 && pTarget != nullptr; ++n) {
            if (world.Own(n).m_nArmyHoldOff == 100) {
                EXPECT_EQ(world.Own(n).m_CurrentOrder.m_ptTarget, SRootPlanWorld::OnField(pTarget->GetPosition()))
                    << c.nSituation << " " << n;
            }
        }
    }
}

TEST(ArmyRootKindPlans, TheSlotAttackPlanOrdersOnlyOnEveryFourthTickAndLeavesThePlanInAGeneralAttack)
{
    SRootPlanWorld world(90.0f);
    world.Enemy(3, CENTRE_BAND, FAR_COLUMN);
    world.army().m_nSituation = 4;
    world.army().m_nAITick = 9;
    world.army().RunSlotAttackPlan();
    EXPECT_EQ(world.Orders(), "- - - - - - - - - - -");
    world.army().m_nSituation = 2;
    world.army().RunSlotAttackPlan();
    EXPECT_EQ(world.army().m_nAIMode, 1);
}

TEST(ArmyRootKindPlans, TheRingPlacesFiveMainDivisionsByTheirSlotsAndTheSideGroupsAttackFromTheirSlots)
{
    // Facing east, slot n stands at x 1400 - 100 n on the line y 1000 with division n on it; the centre target
    // at x 1599 or 1600 puts division 1 299 or 300 from it (the fresh limit of 300) and division 8 999 or 1000
    // (the march from 1000). Groups B and C are in ascending x: 9 before 5, 10 before 6.
    const struct {
        int x;
        const char* pszOrders;
    } cases[] = {{1599, "- C2 C1 C1 C1 A128 A512 - C1 A128 A128"}, {1600, "- C2 C1 C1 C1 A128 A512 - M A128 A128"}};
    for (const auto& c : cases) {
        SRootPlanWorld world(90.0f);
        const CDivision& T = world.AddDivision(1, 3, 20, 1, CPt2i(c.x, 1000));
        world.army().m_nSituation = 4;
        ASSERT_EQ(world.army().FindRootPlanTargets().pCentre, &T);
        const int nDraws = SFormationWorld::Draws([&] { world.army().RunTargetRingPlan(); });
        EXPECT_EQ(world.Orders(), c.pszOrders) << c.x;
        EXPECT_EQ(nDraws, c.x == 1600 ? 2 : 0) << "a march scatters x, then y";
        CPt2i places[5];
        ASSERT_TRUE(CArmy::GetRingPlaces(4, 1, T.GetPosition(), places));
        if (c.x == 1600) {
            const CPt2i to = world.Own(8).m_CurrentOrder.m_ptTarget;
            EXPECT_LE(MATH_GetPointDistance(to, places[4]), 71) << "placement 5's place, scattered";
        }
        EXPECT_EQ(world.Own(1).m_CurrentOrder.m_ptTarget, T.GetPosition());
        for (int n = 0; n < 4; ++n) EXPECT_EQ(world.army().m_RootPlanGroups[n].GetCount(), 0) << "groups emptied";
    }
}

TEST(ArmyRootKindPlans, TheRingsSixthDivisionClosesWithinTheDistanceOf450ElseTakesTheLastPlace)
{
    // Division 3 is not active, so no placement picks it and it is the first left in the main group; the target
    // at x 1549 or 1550 puts it 449 or 450 away.
    for (int x : {1549, 1550}) {
        SRootPlanWorld world(90.0f);
        world.AddDivision(1, 3, 20, 1, CPt2i(x, 1000));
        world.Own(3).m_bActive = false;
        world.army().m_nSituation = 4;
        world.army().RunTargetRingPlan();
        EXPECT_EQ(world.Orders().substr(8, 2), x == 1549 ? "C1" : "M ") << x;
    }
}

TEST(ArmyRootKindPlans, TheRingAndTheWheelRefillAThinMainGroupFromTheNamedSideGroups)
{
    const struct {
        bool bRing;
        int nSituation, nBand;
        int anRouted[4];
        const char* pszOrders;
    } cases[] = {
        // Ring 64: 8 leaves group A and 6 group C; 4 (group A) gets no order, 10 attacks as group C's first.
        {true, 64, LOW_BAND, {2, 5, 9, 3}, "- C1 - - - - C1 - C1 - A128"},
        // Ring 512: 6 leaves group C, 5 group B; 9 is group B's first, 10 group C's.
        {true, 512, HIGH_BAND, {1, 4, 8, 2}, "- - - C1 - C1 C1 - - A128 A128"},
        // Wheel 512: 4 leaves group A and 5 group B, which both close now.
        {false, 512, HIGH_BAND, {6, 10, 8, -1}, "- A128 A128 C1 C1 C1 - - - A128 -"},
    };
    for (const auto& c : cases) {
        SRootPlanWorld world(90.0f);
        world.Enemy(3, c.nBand, 5);
        for (int n : c.anRouted)
            if (n >= 0) world.Own(n).m_bRouted = true;
        world.army().m_nSituation = c.nSituation;
        if (c.bRing) world.army().RunTargetRingPlan();
        else world.army().RunFlankWheelPlan();
        EXPECT_EQ(world.Orders(), c.pszOrders) << c.bRing << " " << c.nSituation;
    }
}

TEST(ArmyRootKindPlans, TheWheelInTheCentreMarchesFrom500AndClosesBelowIt)
{
    // The centre target at x 1800 or 1799 puts division 1, the main group's first facing east, 500 or 499 away;
    // divisions 4 and 8 stand farther and march. Groups C and B (ascending x) attack from slots 3, 6, 10 and 2,
    // 5, 9 with type 128.
    for (int x : {1800, 1799}) {
        SRootPlanWorld world(90.0f);
        world.AddDivision(1, 3, 20, 1, CPt2i(x, 1000));
        world.army().m_nSituation = 4;
        const int nDraws = SFormationWorld::Draws([&] { world.army().RunFlankWheelPlan(); });
        EXPECT_EQ(world.Orders(), x == 1800 ? "- M A128 A128 M A128 A128 - M A128 A128"
                                            : "- C1 A128 A128 M A128 A128 - M A128 A128");
        EXPECT_EQ(nDraws, x == 1800 ? 6 : 4);
        EXPECT_LE(MATH_GetPointDistance(world.Own(4).m_CurrentOrder.m_ptTarget, CPt2i(x, 1000)), 71);
    }
}

TEST(ArmyRootKindPlans, TheWheelsGroupAJoinsTheAttackOnceAMainDivisionClosesOnTheFlankTarget)
{
    // Facing east on the high flank (128): a main division (3, 6, 10) more than 250 short of the target's x
    // marches to the crossing place, one within 250 closes; group A in ascending x is 8, 4, 1.
    const struct {
        int nShort;
        const char* pszOrders;
    } cases[] = {
        {251, "- A2 A128 M A128 A128 M - A128 A128 M"},
        {250, "- C1 A128 C1 C1 A128 M - A128 A128 M"},
    };
    for (const auto& c : cases) {
        SRootPlanWorld world(90.0f);
        const CDivision& T = world.Enemy(3, HIGH_BAND, FAR_COLUMN);
        world.Own(3).m_ptPosition = CPt2i(T.GetPosition().x - c.nShort, 1000);
        world.army().m_nSituation = 128;
        world.army().RunFlankWheelPlan();
        EXPECT_EQ(world.Orders(), c.pszOrders) << c.nShort;
        EXPECT_LE(MATH_GetPointDistance(world.Own(10).m_CurrentOrder.m_ptTarget, CPt2i(T.GetPosition().x, 1800)), 71)
            << "the crossing place (x, 6000) kept on the field";
    }
}

TEST(ArmyRootKindPlans, TheRingAndTheWheelOrderNothingInTheHoldSituationsAndWithoutATargetAndEngageIn4096)
{
    for (bool bRing : {true, false}) {
        for (int nSituation : {1, 1024, 2048, 8, 64}) {
            SRootPlanWorld world(90.0f);
            if (nSituation != 64) world.Enemy(3, CENTRE_BAND, 5);
            world.army().m_nSituation = nSituation;
            const int nDraws = SFormationWorld::Draws([&] {
                if (bRing) world.army().RunTargetRingPlan();
                else world.army().RunFlankWheelPlan();
            });
            EXPECT_EQ(world.Orders(), "- - - - - - - - - - -") << bRing << " " << nSituation;
            EXPECT_EQ(nDraws, 0);
            EXPECT_EQ(world.army().m_nAIMode, 2);
        }
        SRootPlanWorld world(90.0f);
        world.army().m_nSituation = 2;
        if (bRing) world.army().RunTargetRingPlan();
        else world.army().RunFlankWheelPlan();
        EXPECT_EQ(world.army().m_nAIMode, 1) << "a general attack leaves the plan";
        // Engaging what is near orders division 7 too, which the plans themselves never name.
        SRootPlanWorld near(90.0f);
        near.Enemy(3, CENTRE_BAND, 5);
        near.army().m_nSituation = 4096;
        if (bRing) near.army().RunTargetRingPlan();
        else near.army().RunFlankWheelPlan();
        EXPECT_NE(near.Own(7).m_CurrentOrder.m_nType, -1) << bRing;
    }
}

TEST(ArmyRootKindPlans, OffTheFourthTickOnlyTheMarchesAreGiven)
{
    SRootPlanWorld world(90.0f);
    world.AddDivision(1, 3, 20, 1, CPt2i(1600, 1000));
    world.army().m_nSituation = 4;
    world.army().m_nAITick = 9;
    world.army().RunTargetRingPlan();
    EXPECT_EQ(world.Orders(), "- - - - - - - - M - -");
}

TEST(ArmyRootKindPlans, TheWheelsSideGroupsAttackFromTheirSlotsMovedByTheSituationsOffsetFacingEastOrWest)
{
    // The first division of group C or B (ascending x, ties in reverse insert order) attacks from slot 3 or 2 plus
    // the offset (-150, -150) in situations 4, 256 and 512 and (-100, -100) in 64 and 128, turned to the facing
    // (none facing north or south), 100 along the facing turned by 45 degrees clockwise (C) or anticlockwise (B).
    const struct {
        float fFacing;
        int nSituation, nBand, nDivision, nSlot;
        CPt2i offset, step;
    } cases[] = {
        {90.0f, 4, CENTRE_BAND, 10, 3, {-150, -150}, {71, 71}},  {90.0f, 64, LOW_BAND, 10, 3, {-100, -100}, {71, 71}},
        {90.0f, 256, LOW_BAND, 10, 3, {-150, -150}, {71, 71}},   {90.0f, 128, HIGH_BAND, 9, 2, {-100, -100}, {71, -71}},
        {90.0f, 512, HIGH_BAND, 9, 2, {-150, -150}, {71, -71}},  {270.0f, 4, CENTRE_BAND, 3, 3, {150, 150}, {-71, -71}},
        {270.0f, 128, HIGH_BAND, 2, 2, {100, 100}, {-71, 71}},   {0.0f, 4, CENTRE_BAND, 10, 3, {0, 0}, {71, -71}},
        {180.0f, 512, HIGH_BAND, 9, 2, {0, 0}, {71, 71}},
    };
    for (const auto& c : cases) {
        SRootPlanWorld world(c.fFacing);
        world.Enemy(3, c.nBand, 11);
        world.army().m_nSituation = c.nSituation;
        world.army().RunFlankWheelPlan();
        EXPECT_EQ(world.Own(c.nDivision).m_CurrentOrder.m_ptTarget,
                  world.army().GetSlotPoint(c.nSlot) + c.offset + c.step)
            << c.fFacing << " " << c.nSituation;
    }
}

// Tests of the battle-plan routine's run: the force group's gathering and top-up, the close test, the attack on the
// target with and without the range check, the slot step's plain cases and each situation's whole run.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "FormationWorld.h"
#include "MainCode/Units/DivList.h"

namespace {

constexpr int PLAN_FULL = CArmy::FORMATION_PLAN_FULL;
constexpr int PLAN_RANGE = CArmy::FORMATION_PLAN_RANGE_CHECK;

// Army 0 facing east with formation 2 (slot n stored at (20 x n, 0)), its grid laid, on AI tick 8.
struct SPlanWorld : SFormationWorld {
    SPlanWorld()
    {
        army().m_pFormation = list.FindById(2);
        army().m_nAITick = 8;
        army().InitSectors();
    }
    CDivList& Group() { return army().m_FormationPlanLists[CArmy::FORMATION_PLAN_FORCE]; }
    std::vector<int> GroupNumbers()
    {
        std::vector<int> numbers;
        for (const CDivision* p : Group()) numbers.push_back(p->m_nNumber);
        return numbers;
    }
    static CPt2i Target(const CDivision& division) { return division.m_CurrentOrder.m_ptTarget; }
};

} // namespace

TEST(ArmyFormationPlan, GatheringPutsTheFarthestFirstAndKeepsEqualDistancesInGatheringOrder)
{
    const struct {
        int nSituation;
        std::vector<CPt2i> at;
        int nRouted;
        std::vector<int> expected;
    } cases[] = {
        // The target stands at (1500, 1000); numbers 1 to 10 at the points given (number n at index n - 1).
        {128, {{}, {}, {600, 1000}, {}, {}, {500, 1000}, {}, {}, {}, {300, 1000}}, 6, {10, 3}},
        {128, {{}, {}, {200, 1000}, {}, {}, {500, 1000}, {}, {}, {}, {300, 1000}}, 0, {3, 10, 6}},
        {64, {{}, {1000, 1000}, {}, {}, {1500, 500}, {}, {}, {}, {1500, 1500}, {}}, 0, {2, 5, 9}},
        {64, {{}, {1000, 1000}, {}, {}, {1500, 500}, {}, {}, {}, {1400, 1000}, {}}, 5, {2, 9}},
    };
    for (const auto& c : cases) {
        SPlanWorld world;
        CDivision& target = world.AddDivision(1, 1, 20, 1, CPt2i(1500, 1000));
        for (int n = 1; n <= 10; ++n) {
            CPt2i at = c.at[n - 1];
            if (at == CPt2i(0, 0)) at = CPt2i(100 + 10 * n, 100);
            world.Line(n, at).m_bRouted = n == c.nRouted;
        }
        const int anNumbers[3][3] = {{3, 6, 10}, {2, 5, 9}};
        world.army().GatherFormationPlanGroup(&target, anNumbers[c.nSituation == 128 ? 0 : 1], 3);
        EXPECT_EQ(world.GroupNumbers(), c.expected) << c.nSituation;
    }
}

TEST(ArmyFormationPlan, GatheringOrdersDivisions50000ApartWithoutOverflow)
{
    SPlanWorld world;
    CDivision& target = world.AddDivision(1, 1, 20, 1, CPt2i(0, 0));
    world.Line(3, CPt2i(50000, 0));
    world.Line(6, CPt2i(30000, 40000));
    world.Line(10, CPt2i(-60000, 1));
    const int anNumbers[] = {3, 6, 10};
    world.army().GatherFormationPlanGroup(&target, anNumbers, 3);
    EXPECT_EQ(world.GroupNumbers(), (std::vector<int>{10, 3, 6}));
}

TEST(ArmyFormationPlan, TheEntryChoosesItsTargetAndGroupBySituation)
{
    const struct {
        int nSituation;
        bool bTarget;
        int nGroup;
    } cases[] = {{4, true, 5}, {64, true, 3}, {128, true, 3}, {256, true, 5}, {512, true, 5},
                 {1024, true, 0}, {2048, true, 0}, {4096, false, 0}, {8, false, 0}, {1, false, 0}};
    for (const auto& c : cases) {
        SPlanWorld world;
        world.AddDivision(1, 1, 20, 1, CPt2i(800, 1000));
        for (int n = 0; n <= 11; ++n) world.Line(n, CPt2i(200 + 40 * n, 300 + 100 * n));
        world.army().m_nSituation = c.nSituation;
        CRect rect = world.army().m_rcZone[8];
        EXPECT_EQ(world.army().ChooseFormationPlanTarget(rect) != nullptr, c.bTarget) << c.nSituation;
        EXPECT_EQ(world.Group().GetCount(), c.nGroup) << c.nSituation;
        const bool bUnited = c.nSituation == 1024 || c.nSituation == 2048;
        const CRect& whole = world.army().m_rcZone[8];
        EXPECT_EQ(rect, bUnited ? world.army().m_rcZone[1].GetUnion(world.army().m_rcZone[9]) : whole);
    }
}

TEST(ArmyFormationPlan, TopUpTakesTheNearestFreeDivisionStrictlyWithin10000)
{
    for (const int nDistance : {9999, 10000}) {
        SPlanWorld world;
        world.army().m_Facing.SetAngle(45.0f);
        CDivision& target = world.AddDivision(1, 1, 20, 1, CPt2i(0, 0));
        world.Line(2, CPt2i(5000, 0));
        world.Line(3, CPt2i(20000, 0));
        world.Line(4, CPt2i(0, nDistance));
        world.Group().Add(world.army().GetDivisionById(2));
        world.army().FillFormationPlanLists(&target, CRect(0, 0, 2000, 2000));
        // Topped up, number 4 goes in front (farther than 2); else it joins after number 3 as the pool's rest.
        EXPECT_EQ(world.GroupNumbers(), nDistance < 10000 ? (std::vector<int>{4, 2, 3}) : (std::vector<int>{2, 3, 4}));
    }
}

TEST(ArmyFormationPlan, TheGroupRushesTheObjectiveOnlyWhenItsBoxCentreIsCloseToTheEnemyFlag)
{
    const struct {
        CPt2i flag;
        bool bClose;
    } cases[] = {{{1299, 1000}, true}, {{1300, 1000}, false}, {{1299, 1024}, true}, {{1299, 1030}, false}};
    for (const auto& c : cases) {
        SPlanWorld world;
        CDivision& target = world.AddDivision(1, 1, 20, 1, CPt2i(1700, 1700));
        world.PlantFlag(1, 0, c.flag);
        // The box of the three runs from (400, 900) to (600, 1100): its centre is (500, 1000).
        for (const CPt2i at : {CPt2i(600, 900), CPt2i(400, 1000), CPt2i(500, 1100)})
            world.Group().Add(&world.Line(world.Group().GetCount() + 1, at));
        const int nDraws =
            SFormationWorld::Draws([&] { world.army().GiveFormationPlanOpeningOrders(PLAN_FULL, &target, CRect()); });
        EXPECT_EQ(nDraws, c.bClose ? 6 : 0);
        EXPECT_EQ(world.Group().GetCount(), c.bClose ? 3 : 0) << "a close group stays for the block";
        for (int n = 1; n <= 3; ++n) {
            const CDivision& division = *world.army().GetDivisionById(n);
            EXPECT_EQ(division.m_nArmyHoldOff, c.bClose ? 50 : 100);
            if (!c.bClose) {
                EXPECT_EQ(SPlanWorld::Target(division), target.GetPosition());
            }
        }
        if (c.bClose) {
            EXPECT_EQ(world.GroupNumbers(), (std::vector<int>{1, 2, 3})) << "ascending y";
        }
    }
}

TEST(ArmyFormationPlan, AnAttackTargetOutOfPlayEmptiesTheGroupWithoutOrders)
{
    SPlanWorld world;
    CDivision& target = world.AddDivision(1, 1, 20, 1, CPt2i(1500, 1000));
    target.m_bInPlay = false;
    world.Group().Add(&world.Line(2, CPt2i(500, 1000)));
    world.army().GiveFormationPlanOpeningOrders(PLAN_FULL, &target, CRect());
    EXPECT_EQ(world.Group().GetCount(), 0);
    EXPECT_EQ(world.army().GetDivisionById(2)->GetOrderType(), -1);
}

TEST(ArmyFormationPlan, RangeCheckSendsAMoveNearOnlyStrictlyWithinTheReach)
{
    const struct {
        int nForm, nTemperament, nClass, nDistance, nType;
    } cases[] = {{PLAN_RANGE, 3, 1, 799, 1}, {PLAN_RANGE, 3, 1, 800, 2},  {PLAN_RANGE, 3, 2, 1199, 1}, {PLAN_RANGE, 3, 2, 1200, 2},
                 {PLAN_RANGE, 3, 2, 1000, 1}, {PLAN_RANGE, 2, 2, 1000, 2}, {PLAN_RANGE, 5, 1, 1000, 2}, {PLAN_FULL, 3, 1, 500, 2}};
    for (const auto& c : cases) {
        SPlanWorld world;
        world.army().m_nTemperament = c.nTemperament;
        CDivision& target = world.AddDivision(1, 1, 20, 1, CPt2i(1500, 1000));
        world.Group().Add(&world.AddDivision(0, 2, 20, c.nClass, CPt2i(1500 - c.nDistance, 1000)));
        world.army().GiveFormationPlanOpeningOrders(c.nForm, &target, CRect());
        EXPECT_EQ(world.army().GetDivisionById(2)->GetOrderType(), c.nType)
            << c.nForm << " t" << c.nTemperament << " c" << c.nClass << " d" << c.nDistance;
    }
}

TEST(ArmyFormationPlan, SlotStepWithTheEnemyOnThePlaceAndTheDivisionOnItLeavesTheTargetThere)
{
    SPlanWorld world;
    const CPt2i place = world.army().GetFormationPlanPoint(4, 0);
    world.AddDivision(1, 1, 20, 1, place);
    CDivision& own = world.Line(4, place);
    world.army().PlaceAtFormationSlot(&own, 4, 512, 0);
    EXPECT_EQ(own.GetOrderType(), 512);
    EXPECT_EQ(SPlanWorld::Target(own), place);
}

TEST(ArmyFormationPlan, CloseGroupOfSituation1024TakesSlotsBehindTheFormation)
{
    SPlanWorld world;
    world.army().m_nSituation = 1024;
    world.PlantFlag(1, 0, CPt2i(700, 1000));
    // No enemy division anywhere: no target, so the whole free pool forms the close group.
    for (int n = 1; n <= 5; ++n) world.Line(n, CPt2i(500, 700 + 100 * n));
    world.army().RunFormationBattlePlan();
    const CPt2i ahead(800, 0);
    const struct {
        int n, nSlot, nShift;
    } expected[] = {{1, 8, -300}, {2, 6, -300}, {3, 4, -300}, {4, 8, -500}, {5, 8, -500}};
    for (const auto& e : expected) {
        const CDivision& division = *world.army().GetDivisionById(e.n);
        EXPECT_EQ(division.GetOrderType(), 2) << e.n;
        EXPECT_EQ(SPlanWorld::Target(division), world.army().GetFormationPlanPoint(e.nSlot, e.nShift) + ahead) << e.n;
    }
    EXPECT_EQ(world.Group().GetCount(), 0) << "released at the exit";
}

TEST(ArmyFormationPlan, EachSituationsRunGivesItsOrdersAndDraws)
{
    // Own divisions 0 to 24 in the west, eight enemies across the east, the enemy flag near the west line (the
    // group rushes, two draws a division) or far off. Fourteen divisions are free to plan with.
    const struct {
        int nSituation;
        bool bNearFlag;
        int nOrdered, nDraws;
    } cases[] = {{4, true, 14, 10},    {64, true, 12, 6},    {128, true, 14, 6},   {256, true, 14, 10},
                 {512, true, 14, 10},  {1024, true, 14, 28}, {2048, true, 14, 28}, {4096, true, 24, 28},
                 {8, true, 14, 28},    {4, false, 14, 0},    {64, false, 12, 0},   {1024, false, 14, 0},
                 {4096, false, 24, 0}, {8, false, 14, 0}};
    for (const auto& c : cases) {
        SPlanWorld world;
        world.army().m_nSituation = c.nSituation;
        world.PlantFlag(1, 0, c.bNearFlag ? CPt2i(900, 1000) : CPt2i(1900, 1900));
        for (int n = 0; n <= 24; ++n) world.Line(n, CPt2i(200 + 20 * (n % 5), 400 + 50 * n));
        for (int k = 0; k < 8; ++k) world.AddDivision(1, k, 20, 1, CPt2i(1500 + 50 * (k % 2), 200 + 220 * k));
        int nOrdered = 0;
        const int nDraws = SFormationWorld::Draws([&] { world.army().RunFormationBattlePlan(); });
        for (const auto& pDivision : world.army().GetDivisions()) nOrdered += pDivision->GetOrderType() != -1;
        EXPECT_EQ(nOrdered, c.nOrdered) << c.nSituation;
        EXPECT_EQ(nDraws, c.nDraws) << c.nSituation << " " << c.bNearFlag;
        for (const CDivList& list : world.army().m_FormationPlanLists) EXPECT_EQ(list.GetCount(), 0);
    }
}

TEST(ArmyFormationPlan, ReducedFormSharesOneFlankPlanAndKeepsTheBlockOf1024)
{
    // The orders' targets of one block over the same lists: three centre, two high-flank, three low-flank divisions
    // and two in the force group.
    const auto orders = [](int nForm, int nSituation) {
        SPlanWorld world;
        world.army().m_nSituation = nSituation;
        const int anLists[] = {CArmy::FORMATION_PLAN_CENTRE, CArmy::FORMATION_PLAN_CENTRE, CArmy::FORMATION_PLAN_CENTRE,
                               CArmy::FORMATION_PLAN_HIGH,   CArmy::FORMATION_PLAN_HIGH,   CArmy::FORMATION_PLAN_LOW,
                               CArmy::FORMATION_PLAN_LOW,    CArmy::FORMATION_PLAN_LOW,    CArmy::FORMATION_PLAN_FORCE,
                               CArmy::FORMATION_PLAN_FORCE};
        for (int n = 1; n <= 10; ++n)
            world.army().m_FormationPlanLists[anLists[n - 1]].Add(&world.Line(n, CPt2i(300, 300 + 120 * n)));
        world.army().RunFormationPlanBlock(nForm);
        std::vector<CPt2i> targets;
        for (int n = 1; n <= 10; ++n)
            targets.push_back(world.army().GetDivisionById(n)->GetOrderType() == -1
                                  ? PT2I_NONE
                                  : SPlanWorld::Target(*world.army().GetDivisionById(n)));
        return targets;
    };
    const auto reduced4 = orders(CArmy::FORMATION_PLAN_REDUCED, 4);
    EXPECT_EQ(orders(CArmy::FORMATION_PLAN_REDUCED, 512), reduced4);
    EXPECT_NE(orders(PLAN_FULL, 4), reduced4);
    EXPECT_EQ(orders(CArmy::FORMATION_PLAN_REDUCED, 2048), orders(PLAN_FULL, 1024));
    EXPECT_EQ(reduced4[8], PT2I_NONE) << "the shared flank plan leaves the force group";
    // The low-flank list's three go to slots 2, 9 and 5, 800 ahead of each place.
    SPlanWorld world;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reduced4[5 + i], world.army().GetFormationPlanPoint(std::array{2, 9, 5}[i], 0) + CPt2i(800, 0));
}

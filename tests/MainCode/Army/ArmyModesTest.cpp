// Tests of the computer's simple modes and standing steps: the end of the opening, the general attack's groups,
// steps and lanes, the engagement of the nearest enemies and the stored area order with its point draw.
#include <gtest/gtest.h>

#include "FormationWorld.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "Math/MathUtil.h"

namespace {

CPt2i Target(const CDivision& division) { return division.m_CurrentOrder.m_ptTarget; }

// A world whose army 0 has the given number of standing line divisions 1, 2, ...
struct SModeWorld : SFormationWorld {
    explicit SModeWorld(int nDivisions)
    {
        // Divisions stand in a row from x 700 on, 100 apart.
        for (int n = 1; n <= nDivisions; ++n) Line(n, CPt2i(600 + 100 * n, 1000));
        army().m_nAIMode = 0;
    }
};

} // namespace

TEST(ArmyModesTest, OpeningEndsOnTick36ContactOrLateFrame)
{
    // Three things end the opening: tick 36, an engagement level above zero, or a frame beyond
    // 5400. The next mode is 4 for an attacker, 3 for a defender and otherwise 1. Tick 35 and
    // frame 5400 are the last values that do not end it.
    const struct {
        int nTick;
        bool bAttacker;
        bool bDefender;
        double dEngagement;
        int nFrame;
        int nMode;
    } cases[] = {{35, false, false, 0.0, 0, 0},  {36, false, false, 0.0, 0, 1},   {36, true, false, 0.0, 0, 4},
                 {36, false, true, 0.0, 0, 3},   {10, false, false, 0.1, 0, 1},   {10, false, false, 0.0, 5400, 0},
                 {10, false, false, 0.0, 5401, 1}};
    for (const auto& c : cases) {
        // Six divisions, because an army of five leaves the opening for its size alone and would
        // hide the condition under test.
        SModeWorld world(6);
        world.army().m_nAITick = c.nTick;
        world.army().m_bAttacker = c.bAttacker;
        world.army().m_bDefender = c.bDefender;
        world.army().m_dEngagementLevel = c.dEngagement;
        // A high patience keeps the in-place check from passing, which could otherwise move the
        // army on by itself.
        world.army().m_nInPlacePatience = 200;
        B3D_SetFrameCounter(c.nFrame);
        world.army().RunMode0AI();
        EXPECT_EQ(world.army().m_nAIMode, c.nMode) << c.nTick << " " << c.nFrame;
        // Only the change to the general attack marks the army as advanced.
        EXPECT_EQ(world.army().m_bAdvanced, c.nMode == 1) << c.nTick;
    }
    // The frame counter is global and the last case leaves it at 5401, which would end the opening
    // in later tests.
    B3D_SetFrameCounter(0);
}

TEST(ArmyModesTest, SmallArmyLeavesTheOpeningUnlessItDefends)
{
    for (bool bDefender : {false, true}) {
        SModeWorld world(5);
        world.army().m_bDefender = bDefender;
        world.army().m_nInPlacePatience = 200;
        world.army().RunMode0AI();
        EXPECT_EQ(world.army().m_nAIMode, bDefender ? 0 : 1);
    }
}

TEST(ArmyModesTest, OpeningTakesTheDefendersFollowUpOnceInPlace)
{
    SModeWorld world(6);
    world.army().m_bDefender = true;
    // Formation 2 becomes the follow-up by naming formation 1 as its parent.
    world.list.FindById(2)->m_nParentId = 1;
    // The first in-place check passes (patience 0): the follow-up formation is taken at once.
    world.army().RunMode0AI();
    EXPECT_EQ(world.army().m_pFormation, world.list.FindById(2));
    // Taking the follow-up changes the formation but not the mode, so the opening goes on with new
    // orders for the divisions.
    EXPECT_EQ(world.army().m_nAIMode, 0);
    EXPECT_EQ(world.army().GetDivisionById(3)->GetOrderType(), 512);
}

TEST(ArmyModesTest, GeneralAttackStepsTowardTheGroupsAim)
{
    // Group 64 heads for the centre of sector 59; a division 99 off gets no order, one 450 off a step of 400.
    const struct {
        int nOff;
        CPt2i target;
        int nType;
    } cases[] = {{99, {-1000, -1000}, -1}, {100, {1100, 1000}, 2}, {450, {1400, 1000}, 2}};
    for (const auto& c : cases) {
        SFormationWorld world;
        CDivision& own = world.Line(3, CPt2i(1000, 1000));
        own.m_nPlanFlags = 64;
        // A rectangle 20 wide about x 1000 + nOff. For 450 the centre is 1450, and since a step is
        // at most 400 the target is 1400; for 100 the whole way is ordered.
        world.army().m_rcSector[59] = CRect(990 + c.nOff, 990, 1010 + c.nOff, 1010);
        world.army().RunMode1AI();
        EXPECT_EQ(own.GetOrderType(), c.nType) << c.nOff;
        // Without an order the target holds nothing worth checking, so that case ends at the order
        // type.
        if (c.nType != -1) {
            EXPECT_EQ(Target(own), c.target) << c.nOff;
        }
        EXPECT_EQ(own.m_nPlanFlags, 64);
    }
}

TEST(ArmyModesTest, GeneralAttackStepEnteringTheLaneTakesItsCentreLine)
{
    // Facing east, the low group's step from outside its lane into it takes the lane centre's y.
    SFormationWorld world;
    CDivision& own = world.Line(3, CPt2i(500, 1000));
    own.m_nPlanFlags = 32;
    world.army().m_rcSector[23] = CRect(1490, 990, 1510, 1010);
    // The step of 400 from x 500 ends at x 900, inside the lane's 800 to 1600. The straight path
    // would keep y 1000, but the lane's centre line is (950 + 1100) / 2 = 1025.
    world.army().m_rcZone[7] = CRect(800, 950, 1600, 1100);
    world.army().RunMode1AI();
    EXPECT_EQ(Target(own), CPt2i(900, 1025));
    // Divisions outside the three groups, the general's and weak ones are left alone.
    SFormationWorld other;
    CDivision& general = other.Line(0, CPt2i(500, 1000));
    CDivision& odd = other.Line(4, CPt2i(500, 1200));
    general.m_nPlanFlags = 32;
    // The division has the group's bit as well, so it is the added 0x4000 that keeps it from
    // getting an order.
    odd.m_nPlanFlags = 32 | 0x4000;
    other.army().m_rcSector[23] = CRect(1490, 990, 1510, 1010);
    other.army().RunMode1AI();
    EXPECT_EQ(general.GetOrderType(), -1);
    EXPECT_EQ(odd.GetOrderType(), -1);
}

TEST(ArmyModesTest, EngageSendsFitDivisionsButTheGeneralsAndThePushing)
{
    SFormationWorld world;
    world.army().m_nAITick = 8;
    CDivision& general = world.Line(0, CPt2i(500, 1000));
    CDivision& pushing = world.Line(2, CPt2i(500, 1200));
    CDivision& own = world.Line(3, CPt2i(500, 800));
    pushing.m_nPlanFlags = 0x1000;
    // The farther enemy is added first, so taking the first in the list would give the wrong
    // target. From (500, 800) it is about 1220 away, the other 700.
    world.AddDivision(1, 1, 20, 1, CPt2i(1500, 1500));
    CDivision& nearest = world.AddDivision(1, 2, 20, 1, CPt2i(1200, 800));
    world.army().EngageNearestEnemies();
    EXPECT_EQ(general.GetOrderType(), -1);
    EXPECT_EQ(pushing.GetOrderType(), -1);
    EXPECT_EQ(Target(own), nearest.GetPosition());
    // The engaged division is marked with 0x4000, the same bit that keeps a division out of the
    // general attack's steps.
    EXPECT_EQ(own.m_nPlanFlags, 0x4000);
}

TEST(ArmyModesTest, AreaOrderSendsHalfTheFreeLineDivisions)
{
    SFormationWorld world;
    world.army().m_nAITick = 8;
    for (int n = 1; n <= 7; ++n) world.Line(n, CPt2i(300 + 100 * n, 700));
    // Neither this division, because of its flag, nor number 12 counts as free. That leaves seven,
    // and half of seven rounds down to 3; counting either of them would send 4.
    world.Line(8, CPt2i(300, 900)).m_nPlanFlags = 0x8000;
    world.Line(12, CPt2i(300, 1100));
    const COrder order(14, CPt2i(1400, 1400), 8, COrientation());
    world.army().StoreArmyOrder(&order);
    // No enemy in the area: each sent division draws a point of it (y, then x).
    const int nDraws = SFormationWorld::Draws([&] { world.army().ExecuteAreaOrder(); });
    // Three divisions with two draws each, one for y and one for x.
    EXPECT_EQ(nDraws, 6);
    int nOrdered = 0;
    for (const auto& pDivision : world.army().GetDivisions())
        if (pDivision->GetOrderType() != -1) {
            ++nOrdered;
            // The divisions sent are the lowest numbers, as the orders go out in list order until
            // half are used.
            EXPECT_LE(pDivision->m_nNumber, 3);
        }
    EXPECT_EQ(nOrdered, 3);
}

TEST(ArmyModesTest, AreaOrderAttacksTheEnemyInTheAreaWithoutDrawing)
{
    SFormationWorld world;
    world.army().m_nAITick = 8;
    CDivision& own = world.Line(1, CPt2i(1000, 1000));
    // A second free division is needed for half of them to come to one; division 1, the first in
    // the list, is the one sent.
    world.Line(2, CPt2i(1000, 1200));
    CDivision& enemy = world.AddDivision(1, 1, 20, 1, CPt2i(1300, 1100));
    const COrder order(14, CPt2i(1400, 1200), 8, COrientation());
    world.army().StoreArmyOrder(&order);
    // An enemy inside the area gives the target directly, so no random point is drawn and the
    // random stream does not move.
    EXPECT_EQ(SFormationWorld::Draws([&] { world.army().ExecuteAreaOrder(); }), 0);
    EXPECT_EQ(Target(own), enemy.GetPosition());
    EXPECT_EQ(own.GetOrderType(), 512);
}

TEST(ArmyModesTest, NoAreaOrderOnlyClearsTheAreaMark)
{
    SFormationWorld world;
    CDivision& own = world.Line(1, CPt2i(1000, 1000));
    // Two bits are set to show that only 0x10000 is cleared and the group bit 0x20 is left alone.
    own.m_nPlanFlags = 0x10000 | 0x20;
    EXPECT_EQ(SFormationWorld::Draws([&] { world.army().ExecuteAreaOrder(); }), 0);
    EXPECT_EQ(own.m_nPlanFlags, 0x20);
    EXPECT_EQ(own.GetOrderType(), -1);
}

TEST(ArmyModesTest, TheAIStepRunsTheModeRoutineEveryFourthTick)
{
    // The same world on two ticks: 3 must leave the division without an order, and 4 must run the
    // general attack.
    for (int nTick : {3, 4}) {
        SFormationWorld world;
        CDivision& own = world.Line(3, CPt2i(1000, 1000));
        own.m_nPlanFlags = 64;
        world.army().m_nAIMode = 1;
        world.army().m_nAITick = nTick;
        world.army().m_rcSector[59] = CRect(1440, 990, 1460, 1010);
        world.army().AIMain();
        EXPECT_EQ(own.GetOrderType(), nTick == 4 ? 2 : -1) << nTick;
        if (nTick == 4) {
            // The aim at x 1450 is 450 away, so the capped step of 400 shows that the order came
            // from the mode 1 routine.
            EXPECT_EQ(Target(own), CPt2i(1400, 1000));
        }
    }
}

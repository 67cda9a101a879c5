// Tests of the army's formation keeping: slot targets and the shift's dead band, the in-place check and its
// patience, the advance along each facing and as a block, re-forming from an order and the stored army orders.
#include <gtest/gtest.h>

#include "FormationWorld.h"
#include "Math/MathUtil.h"

namespace {

CPt2i OrderTarget(const CDivision& division) { return division.m_CurrentOrder.m_ptTarget; }

} // namespace

TEST(ArmyFormationKeepingTest, ShiftWithinTheDeadBandKeepsTheLastStableShift)
{
    // One line division measures the army's position; the depth axis of an army facing east is x.
    const struct {
        int nAt;
        int nShift;
    } cases[] = {{960, 0}, {1000, 0}, {1001, 101}, {1150, 250}, {840, 0}, {799, -101}};
    for (const auto& c : cases) {
        SFormationWorld world;
        CDivision& own = world.Line(3, CPt2i(c.nAt, 1000));
        world.army().m_ptPosition = CPt2i(0, 0);
        world.army().SetFormation(world.list.FindById(1), true, false);
        EXPECT_EQ(world.army().m_ptFormationShift, CPt2i(c.nShift, 0)) << c.nAt;
        EXPECT_EQ(world.army().m_ptLastShift, CPt2i(c.nShift, 0)) << c.nAt;
        EXPECT_EQ(OrderTarget(own), CPt2i(900 + c.nShift, 1000)) << c.nAt;
        EXPECT_TRUE(own.m_bFormationFlag);
        EXPECT_EQ(world.army().m_nFormationChangeCooldown, 5);
    }
}

TEST(ArmyFormationKeepingTest, SpecialSlotsStayAtTheOriginWhenTheFormationShifts)
{
    SFormationWorld world;
    CDivision& three = world.Line(3, CPt2i(1000, 1000));
    CDivision& seven = world.Line(7, CPt2i(1000, 1200));
    world.army().m_ptFormationShift = CPt2i(0, 150);
    CArmyFormation* pFormation = world.list.FindById(2);
    world.army().SetFormation(pFormation, true, true);
    const COrientation& east = world.army().m_Facing;
    EXPECT_EQ(OrderTarget(three), pFormation->GetSlotOffset(3, east, 1.0f) + CPt2i(900, 1150));
    EXPECT_EQ(OrderTarget(seven), pFormation->GetSlotOffset(7, east, 1.0f) + CPt2i(900, 1000));
    EXPECT_EQ(world.army().m_pFormation, pFormation);
    // A null formation changes nothing.
    world.army().SetFormation(nullptr, true, true);
    EXPECT_EQ(world.army().m_pFormation, pFormation);
}

TEST(ArmyFormationKeepingTest, SetFormationPassesOverHeldAndBusyDivisions)
{
    SFormationWorld world;
    CDivision& held = world.Line(2, CPt2i(1000, 900));
    CDivision& busy = world.Line(4, CPt2i(1000, 1100));
    CDivision& free = world.Line(5, CPt2i(1000, 1200));
    held.m_nPlanFlags = 0x100;
    busy.m_bActionDone = false;
    free.m_nUnderAttack = 3;
    world.army().SetFormation(world.list.FindById(1), false, true);
    EXPECT_EQ(held.GetOrderType(), -1);
    EXPECT_EQ(busy.GetOrderType(), -1);
    EXPECT_EQ(free.GetOrderType(), 512);
    EXPECT_EQ(free.m_nUnderAttack, 0);
}

TEST(ArmyFormationKeepingTest, InPlaceCheckPassesFirstThenWaitsForRatioPatienceOrCalls)
{
    SFormationWorld world;
    for (int n = 0; n < 12; ++n) world.Line(n, CPt2i(300 + 100 * n, 1000)).m_bInPlace = n < 10;
    world.army().m_pFormation->m_fInPlaceRatio = 0.9f;
    // The patience starts at 0: the first check passes and sets it to 200.
    EXPECT_TRUE(world.army().AreDivisionsInPlace(1000));
    EXPECT_EQ(world.army().m_nInPlacePatience, 200);
    // 10 of 12 below 0.9: 200 failed checks use up the patience, the 201st passes.
    for (int i = 0; i < 200; ++i) ASSERT_FALSE(world.army().AreDivisionsInPlace(1000)) << i;
    EXPECT_TRUE(world.army().AreDivisionsInPlace(1000));
    // More calls than the patience argument pass too.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(world.army().AreDivisionsInPlace(3));
    EXPECT_TRUE(world.army().AreDivisionsInPlace(3));
    EXPECT_EQ(world.army().m_nInPlaceCalls, 0);
    // Eleven of twelve reach the ratio.
    world.army().GetDivisionById(10)->m_bInPlace = true;
    world.army().GetDivisionById(11)->m_bInPlace = true;
    EXPECT_TRUE(world.army().AreDivisionsInPlace(1000));
    // A division under attack fails the check at once.
    world.army().GetDivisionById(4)->m_nUnderAttack = 1;
    world.army().m_nInPlacePatience = 0;
    EXPECT_FALSE(world.army().AreDivisionsInPlace(0));
}

TEST(ArmyFormationKeepingTest, AdvanceMovesTheFormationAlongEachFacing)
{
    const struct {
        float fFacing;
        CPt2i target;
    } cases[] = {{0.0f, {1000, 700}}, {90.0f, {1300, 1000}}, {180.0f, {1000, 1300}}, {270.0f, {700, 1000}}};
    for (const auto& c : cases) {
        SFormationWorld world;
        world.army().m_Facing.SetAngle(c.fFacing);
        world.army().m_ptOrigin = CPt2i(1000, 1000);
        CDivision& own = world.Line(3, CPt2i(1000, 1000));
        world.army().Advance(true, true, 300, CPt2i(0, 0));
        EXPECT_EQ(OrderTarget(own), c.target) << c.fFacing;
        EXPECT_EQ(world.army().m_nLastAdvanceDistance, 300);
        EXPECT_EQ(MATH_RoundF(own.m_CurrentOrder.m_Facing.GetAngle()), MATH_RoundF(c.fFacing));
    }
}

TEST(ArmyFormationKeepingTest, AdvanceOfDistanceZeroReformsInPlaceAndIgnoresTheShift)
{
    SFormationWorld world;
    CDivision& own = world.Line(3, CPt2i(1100, 900));
    CDivision& general = world.Line(0, CPt2i(600, 1000));
    world.army().Advance(true, true, 0, CPt2i(500, 0));
    EXPECT_EQ(OrderTarget(own), CPt2i(1100, 900));
    EXPECT_EQ(own.m_CurrentOrder.m_nFormationId, 8);
    EXPECT_EQ(general.GetOrderType(), -1);
    // A frozen formation takes no formation move.
    SFormationWorld frozen;
    CDivision& still = frozen.Line(3, CPt2i(1100, 900));
    frozen.army().m_bAdvanced = true;
    frozen.army().Advance(true, true, 300, CPt2i(0, 0));
    EXPECT_EQ(still.GetOrderType(), -1);
}

TEST(ArmyFormationKeepingTest, BlockMoveShiftsEachDivisionAndTurnsMoveNearIntoMove)
{
    SFormationWorld world;
    CDivision& own = world.Line(3, CPt2i(1000, 1000));
    CDivision& edge = world.Line(4, CPt2i(1000, 1750));
    own.m_nType = 1;
    world.army().Advance(false, true, 0, CPt2i(200, 100));
    EXPECT_EQ(OrderTarget(own), CPt2i(1200, 1100));
    EXPECT_EQ(own.GetOrderType(), 2);
    EXPECT_EQ(edge.GetOrderType(), -1);
    // An enemy division close ahead keeps the move-near.
    SFormationWorld near;
    CDivision& facing = near.Line(3, CPt2i(1000, 1000));
    facing.m_nType = 1;
    near.AddDivision(1, 2, 20, 1, CPt2i(1600, 1000));
    near.army().Advance(false, true, 0, CPt2i(1200, 0));
    EXPECT_EQ(OrderTarget(facing), CPt2i(1750, 1000));
    EXPECT_EQ(facing.GetOrderType(), 1);
}

TEST(ArmyFormationKeepingTest, ReformFromOrderUsesTheFormationOfTheIdAboutThePoint)
{
    SFormationWorld world;
    CDivision& three = world.Line(3, CPt2i(1000, 1000));
    CDivision& seven = world.Line(7, CPt2i(1000, 1200));
    COrientation south;
    south.SetAngle(180.0f);
    world.army().ReformFromOrder(99, CPt2i(1000, 600), south, false);
    EXPECT_EQ(three.GetOrderType(), -1);
    world.army().ReformFromOrder(2, CPt2i(1000, 600), south, false);
    const CArmyFormation* pFormation = world.list.FindById(2);
    EXPECT_EQ(OrderTarget(three), pFormation->GetSlotOffset(3, south, 1.0f) + CPt2i(1000, 600));
    EXPECT_EQ(MATH_RoundF(three.m_CurrentOrder.m_Facing.GetAngle()), 180);
    EXPECT_EQ(seven.GetOrderType(), -1);
    EXPECT_EQ(world.army().m_pFormation, world.list.FindById(1));
}

TEST(ArmyFormationKeepingTest, StoredArmyOrdersSetTheSituationOrReleaseTheAreaMark)
{
    const struct {
        int nType;
        int nSituation;
        int nExpected;
    } cases[] = {{13, 1, 4}, {13, 2, 2}, {13, 0x1000, 0x1000}, {15, 1, 1024}, {17, 2, 1024}};
    for (const auto& c : cases) {
        SFormationWorld world;
        world.Line(3, CPt2i(1000, 1000));
        const COrder order(c.nType, CPt2i(1500, 1000), 8, COrientation());
        world.army().StoreArmyOrder(&order);
        EXPECT_EQ(world.army().m_ArmyOrderA.m_nType, c.nType);
        EXPECT_EQ(world.army().m_ArmyOrderB.m_nType, -1);
        world.army().m_nSituation = c.nSituation;
        world.army().CarryOutArmyOrder();
        EXPECT_EQ(world.army().m_nSituation, c.nExpected) << c.nType;
    }
    SFormationWorld world;
    CDivision& own = world.Line(3, CPt2i(1000, 1000));
    own.m_nPlanFlags = 0x8000 | 0x20;
    const COrder area(14, CPt2i(1500, 1000), 8, COrientation());
    world.army().StoreArmyOrder(&area);
    EXPECT_EQ(world.army().m_ArmyOrderB.m_nType, 14);
    world.army().CarryOutArmyOrder();
    EXPECT_EQ(own.m_nPlanFlags, 0x20);
    EXPECT_EQ(own.GetOrderType(), -1);
}

// Tests of division orders: route legs in the open, half turns, urgent steps, small divisions, idle fallback.
#include <gtest/gtest.h>

#include "DivisionFixture.h"

namespace {

std::vector<int> LegTypes(const CDivision& division)
{
    std::vector<int> types;
    for (int i = 0; i < division.m_PendingLegs.GetCount(); ++i)
        types.push_back(division.m_PendingLegs.GetAt(i)->m_nType);
    return types;
}

} // namespace

TEST(DivisionOrdersTest, OrdersBreakIntoLegsByDistanceFacingAndUrgency)
{
    const struct {
        const char* pszName;
        int nTroops;
        int nType;
        CPt2i target;
        float fFacing;
        bool bUrgent;
        std::vector<int> legs;
    } cases[] = {
        {"charge is never split", 80, 1, CPt2i(1800, 1000), 90.0f, false, {1}},
        {"far straight ahead", 80, 2, CPt2i(1800, 1000), 90.0f, false, {16, 16, 16, 2, 2, 2, 2}},
        {"urgent steps at once", 80, 2, CPt2i(1800, 1000), 90.0f, true, {2, 2, 2, 2, 2, 2, 2}},
        {"near and reversed", 80, 2, CPt2i(600, 1000), 270.0f, false, {2, 2}},
        {"six units take it directly", 6, 2, CPt2i(1800, 1000), 90.0f, false, {2}},
    };
    for (const auto& c : cases) {
        SDivisionWorld world;
        CDivision& division = world.AddDivision(0, 1, c.nTroops, 0, CPt2i(100, 1000));
        division.m_ptPosition = CPt2i(100, 1000);
        division.m_bUrgent = c.bUrgent;
        COrientation facing;
        facing.SetAngle(c.fFacing);
        division.PlanOrder(new COrder(c.nType, c.target, 8, facing));
        EXPECT_EQ(LegTypes(division), c.legs) << c.pszName;
        ASSERT_GT(division.m_PendingLegs.GetCount(), 0);
        const COrder& last = *division.m_PendingLegs.GetAt(division.m_PendingLegs.GetCount() - 1);
        EXPECT_EQ(last.m_ptTarget, c.target) << c.pszName;
        if (c.legs.size() == 2) {
            EXPECT_EQ(division.m_PendingLegs.GetFirst()->m_Facing.GetAngle(), 180.0f) << "a quarter turn first";
        }
    }
}

TEST(DivisionOrdersTest, IdleFallbackStandsAfterAMoveAndRestsAfterStandingGround)
{
    SDivisionWorld world;
    CDivision& division = world.AddDivision(0, 1, 80, 0, CPt2i(1000, 1000));
    division.m_CurrentOrder = COrder(16, CPt2i(1000, 1000), 8, COrientation());
    division.m_Action.Set(16, CPt2i(1000, 1000), COrientation());
    division.m_Action.m_pFormation = division.GetFormation();
    division.m_bHandsOff = true;
    division.TakeOrder(nullptr, false, false);
    EXPECT_EQ(division.m_Action.m_nType, 128);
    EXPECT_EQ(division.GetOrderType(), 128);
    EXPECT_FALSE(division.m_bHandsOff);
    division.m_PendingLegs.Clear(true);
    division.m_bActionDone = false;
    division.TakeOrder(nullptr, false, false);
    EXPECT_TRUE(division.m_bActionDone) << "standing ground needs nothing new";
    EXPECT_EQ(division.m_Action.m_nType, 128);
}

// Tests of the battalion's action: written into an order and taken back from it.
#include <gtest/gtest.h>

#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/BattalionAction.h"
#include "MainCode/Units/BattalionSetup.h"
#include "MainCode/Units/Order.h"

namespace {

struct SActionCase {
    int nType;
    CPt2i point;
    float fFacing;
    int nFormationId;
};

TEST(BattalionActionTest, FilledOrderGivesTheSameActionBack)
{
    // The cases cover small and large type values, a position at the origin, a six-digit one with
    // a negative part, and formation ids from 1 to 501. The angles are exact in a float, so they
    // can be compared for equality.
    const SActionCase cases[] = {
        {2, CPt2i(1500, 700), 90.0f, 1},
        {2048, CPt2i(0, 0), 0.0f, 16},
        {131072, CPt2i(-99999, 100000), 337.5f, 501},
    };
    for (const SActionCase& c : cases) {
        CBattFormation formation(c.nFormationId);
        CBattalionAction action;
        COrientation facing;
        facing.SetAngle(c.fFacing);
        action.Set(c.nType, c.point, facing);
        action.m_pFormation = &formation;
        COrder order;
        // The order carries the formation only as an id. That is why SetFromOrder is given the
        // formation again as a separate argument.
        action.FillOrder(order);
        EXPECT_EQ(order.m_nFormationId, c.nFormationId);
        CBattalionAction back;
        back.SetFromOrder(order, &formation);
        EXPECT_EQ(back.m_nType, c.nType);
        EXPECT_EQ(back.GetPosition(), c.point);
        EXPECT_EQ(back.m_Facing.GetAngle(), c.fFacing);
        EXPECT_EQ(back.m_pFormation, &formation);
    }
}

TEST(BattalionActionTest, ActionWithoutFormationKeepsTheCurrentOneAndSetUpAsksForACount)
{
    CBattalionAction action;
    EXPECT_EQ(action.m_nType, -1);
    EXPECT_EQ(action.m_pFormation, nullptr);
    // Set does not supply a formation, so the pointer stays null and the order gets the id -1.
    action.Set(8, CPt2i(10, 20), COrientation());
    COrder order;
    action.FillOrder(order);
    EXPECT_EQ(order.m_nFormationId, -1);
    EXPECT_EQ(CBattalionSetup().m_nUnits, -1);
}

} // namespace

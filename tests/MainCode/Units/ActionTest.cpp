// Tests of the action base: a new action, and an action taken from an order.
#include <gtest/gtest.h>

#include "MainCode/Units/Action.h"

TEST(ActionTest, NewAndFromOrder)
{
    CAction action;
    EXPECT_EQ(action.m_nType, -1);
    EXPECT_EQ(action.GetPosition(), PT2I_NONE);
    COrientation east;
    east.SetAngle(90.0f);
    EXPECT_TRUE(action.SetFromOrder(COrder(16, PT2I_NONE, 5, east)));
    EXPECT_EQ(action.m_nType, 16);
    EXPECT_EQ(action.GetPosition(), PT2I_NONE) << "an order without a target gives an action without a position";
    EXPECT_EQ(action.m_Facing.GetAngle(), 90.0f);
    action.SetPosition(CPt2i(3, 4));
    EXPECT_EQ(action.GetPosition(), CPt2i(3, 4));
}

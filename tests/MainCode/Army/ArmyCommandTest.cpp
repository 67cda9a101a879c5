// Tests of the army's division command: lost divisions, orders handed to divisions, the morale budgets.
#include <gtest/gtest.h>

#include "MainCode/Units/DivisionFixture.h"

TEST(ArmyCommandTest, ALostDivisionCountsOnceAndMovesMoraleOnBothSides)
{
    SDivisionWorld world;
    CDivision& lost = world.AddDivision(0, 1, 20, 0, CPt2i(500, 500));
    CDivision& mate = world.AddDivision(0, 2, 20, 0, CPt2i(500, 900));
    CDivision& enemy = world.AddDivision(1, 1, 20, 0, CPt2i(1500, 500));
    CArmy& army = *world.armies[0];
    EXPECT_EQ(army.m_nDivisionCount, 2);
    const int nMate = mate.m_nMorale;
    const int nEnemy = enemy.m_nMorale;
    army.OnDivisionLost(lost);
    army.OnDivisionLost(lost);
    EXPECT_TRUE(lost.m_bRouted);
    EXPECT_EQ(army.m_nDivisionCount, 1);
    EXPECT_EQ(mate.m_nMorale, nMate - 250);
    EXPECT_EQ(enemy.m_nMorale, nEnemy + 125);
    EXPECT_EQ(world.armies[1]->GetEnemyDivisionCount(), 1);
}

// A division that is of no type of its own to refuse takes the order even while its current one (a retreat not
// yet started) is of type 256.
TEST(ArmyCommandTest, OrdersReachOnlyDivisionsThatMayTakeThem)
{
    const struct {
        bool bHuman;
        int nClass;
        int nCurrent;
        int nGiven;
        int nTaken;
    } cases[] = {{false, 2, -1, 128, 512}, {true, 2, -1, 128, 128}, {false, 0, -1, 128, 128}, {false, 0, 256, 2, 2}};
    for (const auto& c : cases) {
        SDivisionWorld world;
        CDivision& division = world.AddDivision(0, 1, 20, c.nClass, CPt2i(500, 500));
        world.armies[0]->m_bHuman = c.bHuman;
        division.m_CurrentOrder.m_nType = c.nCurrent;
        world.armies[0]->GiveOrderToDivision(division, new COrder(c.nGiven, CPt2i(600, 500), 8, COrientation()), true,
                                            true, false);
        EXPECT_EQ(division.GetOrderType(), c.nTaken) << c.bHuman << "/" << c.nClass << "/" << c.nGiven;
    }
}

TEST(ArmyCommandTest, MoraleEventBudgetsStartPositive)
{
    const CArmy army(0);
    EXPECT_GT(army.m_nRallyBudget, 0);
    EXPECT_GT(army.m_nRegroupBudget, 0);
    EXPECT_GT(army.m_nRetreatBudget, 0);
}

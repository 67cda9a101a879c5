// Tests of the army's morale bonus once a flag or the general is lost: it fades, whatever the clan's factor.
#include <gtest/gtest.h>

#include "MainCode/Units/DivisionFixture.h"

TEST(ArmyMoraleBonusTest, TheBonusFadesAfterALossOnBothSidesOfTheCap)
{
    // Twenty units against none: the full bonus is far above the faded one. Without a general's unit the bonus
    // fades by the clan factor + 0.5, at most 1, times 0.95.
    const struct {
        double dFactor;
        double dExpected;
    } cases[] = {{0.4, 855.0}, {0.5, 950.0}, {1.0, 950.0}, {2.0, 950.0}};
    for (const auto& c : cases) {
        SDivisionWorld world;
        world.AddDivision(0, 1, 20, 1, CPt2i(500, 1000));
        CArmy& army = *world.armies[0];
        army.m_dClanMoraleFactor = c.dFactor;
        army.m_dMoraleBonus = 1000.0;
        army.UpdateMoraleBonus();
        EXPECT_DOUBLE_EQ(army.m_dMoraleBonus, c.dExpected) << c.dFactor;
        army.UpdateMoraleBonus();
        EXPECT_LT(army.m_dMoraleBonus, c.dExpected) << c.dFactor;
    }
}

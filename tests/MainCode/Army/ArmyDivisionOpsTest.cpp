// Tests of the army's division-wide operations: the battlefield factor, popups, rectangles, ready divisions,
// friendly units near a point, sound and the charge and engagement of a structure.
#include <gtest/gtest.h>

#include "MainCode/Units/DivisionFixture.h"

TEST(ArmyDivisionOpsTest, BattlefieldFactorIsTheVisibilityCutToHundredths)
{
    const struct {
        float fVisibility;
        double dFactor;
    } cases[] = {{1.0f, 1.0}, {0.456f, 0.45}, {0.29f, 0.29}, {0.009f, 0.0}};
    for (const auto& c : cases) {
        SDivisionWorld world;
        world.field.GetWeatherParams().GetCurrentSet().m_fVisibility = c.fVisibility;
        EXPECT_DOUBLE_EQ(world.armies[0]->GetBattlefieldFactor(), c.dFactor) << c.fVisibility;
        // Without a battlefield the army answers with the value it kept.
        world.armies[0]->m_pBattlefield = nullptr;
        EXPECT_DOUBLE_EQ(world.armies[0]->GetBattlefieldFactor(), c.dFactor) << c.fVisibility;
    }
    EXPECT_DOUBLE_EQ(CArmy(0).GetBattlefieldFactor(), 1.0);
}

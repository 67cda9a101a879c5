// Tests of the dust effect: its defaults end it on its first update; a slower fade keeps it for fifteen.
#include <gtest/gtest.h>

#include "MainCode/Units/DustEffect.h"

TEST(DustEffect, DefaultsEndItAtTheFirstUpdate)
{
    CDustEffect dust(3, 100, 0, 1);
    EXPECT_EQ(dust.m_nKind, 4);
    EXPECT_FALSE(dust.IsActive());
    dust.SetActive(true);
    dust.Update();
    EXPECT_DOUBLE_EQ(dust.m_dIntensity, 0.05);
    EXPECT_FALSE(dust.IsActive());
}

TEST(DustEffect, ASlowerFadeStaysForFifteenUpdatesAndTheSizeGrows)
{
    CDustEffect dust(0, 0, 0, 0);
    dust.m_dFadeFactor = 0.9;
    dust.m_dGrowthFactor = 1.1;
    dust.SetActive(true);
    for (int i = 1; i <= 15; ++i) {
        dust.Update();
        ASSERT_TRUE(dust.IsActive()) << i;
    }
    dust.Update();
    EXPECT_FALSE(dust.IsActive());
    EXPECT_GT(dust.m_dSize, 4.0);
}

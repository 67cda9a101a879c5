// Pins the main stream's draws of two seasons the world map plays by itself on the small campaign, so that
// a changed count or order of draws anywhere in the turn shows before two machines part.
#include <gtest/gtest.h>

#include <vector>

#include "Math/RandStream.h"
#include "WorldTurnFixture.h"

namespace {

class WorldTurnDrawsTest : public CWorldTurnFixture {};

TEST_F(WorldTurnDrawsTest, TwoSeasonsPlayedByThemselvesDrawAPinnedCount)
{
    m_pMode->SetQuietMode(true);
    m_pMode->SetHoldAtPlayerTurn(true);
    m_pMode->InitMisc();
    std::vector<int> draws;
    for (int nSeason = 0; nSeason < 2; ++nSeason) {
        if (m_pMode->IsHeldAtPlayerTurn()) m_pMode->ProceddEndTurn();
        for (int nFrame = 0; nFrame < 100000 && !m_pMode->IsHeldAtPlayerTurn() && !m_pMode->IsLeaving(); ++nFrame)
            m_pMode->SpecificAction();
        ASSERT_TRUE(m_pMode->IsHeldAtPlayerTurn()) << nSeason;
        draws.push_back(MATH_GetRandomDrawCount());
    }
    EXPECT_EQ(draws, (std::vector<int>{26, 1341}));
}

} // namespace

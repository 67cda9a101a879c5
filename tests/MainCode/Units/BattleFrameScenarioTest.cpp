// The demo battle on the demo data: two least armies built by the scenario builder step alike from the same
// seed, every frame's checksum and the draws equal, and their divisions take orders and make battalion steps.
// Needs the demo data (TORVASK_DEMO_DATA).
#include <gtest/gtest.h>

#include <vector>

#include "Common/DemoDataFolder.h"
#include "MainCode/Units/BattleState.h"
#include "Math/RandStream.h"
#include "battlescenario/BattleScenario.h"

namespace {

constexpr int FRAMES = 900;

struct SRun {
    std::vector<uint32_t> checksums;
    int nDraws = 0;
    int nLegs = 0;
    int nSteps = 0;
};

SRun RunDemoBattle(uint32_t uSeed)
{
    SRun run;
    CBattleScenario scenario;
    const std::string reason = scenario.Load();
    if (!reason.empty()) {
        ADD_FAILURE() << reason;
        return run;
    }
    scenario.Build(uSeed);
    for (int i = 0; i < FRAMES; ++i) {
        scenario.RunFrame();
        run.checksums.push_back(BATTLE_GetStateChecksum(scenario.GetField()));
    }
    run.nDraws = MATH_GetRandomDrawCount();
    run.nLegs = scenario.m_nLegs;
    run.nSteps = scenario.m_nSteps;
    return run;
}

using BattleFrameScenarioTest = CDemoDataFolderTest<>;

} // namespace

TEST_F(BattleFrameScenarioTest, TheDemoBattleStepsAlikeFromTheSameSeedEveryFrame)
{
    const SRun first = RunDemoBattle(7);
    ASSERT_EQ(first.checksums.size(), static_cast<size_t>(FRAMES));
    // Both sides' divisions take the frame-1 orders, the move at 400 and the regroup at 800.
    EXPECT_GE(first.nLegs, 10);
    EXPECT_GT(first.nSteps, first.nLegs);
    const SRun second = RunDemoBattle(7);
    for (size_t i = 0; i < first.checksums.size(); ++i)
        ASSERT_EQ(second.checksums[i], first.checksums[i]) << "frame " << i + 1;
    EXPECT_EQ(second.nDraws, first.nDraws);
    const SRun other = RunDemoBattle(8);
    EXPECT_NE(other.checksums.back(), first.checksums.back()) << "the seed reaches the battle";
}

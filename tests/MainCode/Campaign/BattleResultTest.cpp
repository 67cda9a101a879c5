// Tests of the battle result formula and the strength ratio.
#include "MainCode/Campaign/BattleResult.h"

#include <gtest/gtest.h>

#include "Math/RandStream.h"

namespace
{
// One battle with its inputs, the seed that fixes its random draws, and the results expected from
// them.
struct SBattleCase
{
    uint32_t uSeed;
    int nTroopsA;
    int nTroopsB;
    double dStrengthA;
    double dStrengthB;
    bool bDestroyLoser;
    // The rows show when a loser is wiped out: his survivors must be below 100 and also below a
    // fifteenth of the winner's. 85 against 984 is kept, since 984 / 15 is about 65.
    int nSurvivorsA;
    int nSurvivorsB;
    double dRatio;
    // Victory goes by the survivors, not by the ratio: in the first row A wins with 845 against
    // 680 although the ratio is only 0.788.
    bool bAWins;
    int nStreamDraws;
    // The counter exceeds the stream's draws by 6 or 8 in each row, which fits two normal values
    // per battle: 2 + 4 or 4 + 4.
    int nDrawCounter; // the global counter: draws plus 2 or 4 per normal value
};

// Expected values come from an independent implementation of the generator and the formula.
const SBattleCase s_aBattleCases[] = {
    {12345, 1000, 800, 1, 1, false, 845, 680, 0.78802763150610267, true, 8, 14}, // share draw retried
    {777, 500, 500, 1.2, 0.9, false, 191, 0, 3.6429346401307852, true, 4, 12},     // equal counts: A's share
    {4242, 300, 900, 0.8, 1.5, false, 113, 900, 0.05, false, 4, 12},               // ratio floor 0.05
    {99, 1000, 100, 5, 0, false, 1000, 0, 6, true, 4, 10},                         // r = 6 squared, limited to 6
    {2024, 60, 59, 1, 1.1, false, 48, 38, 1.2468783046191811, true, 4, 12},
    {31337, 20000, 15000, 2, 1, false, 19610, 5296, 3.5707713794372884, true, 4, 12},
    {92, 5000, 200, 2, 0, false, 5000, 102, 6, true, 4, 12},  // 102 < 5000/15 but not < 100: kept
    {1, 5000, 200, 2, 0, false, 5000, 0, 6, true, 4, 12},     // 45 < 333 and < 100: wiped out
    {5, 1000, 100, 1, 1.15, false, 984, 85, 0.30001223929640503, true, 4, 10}, // 85 >= 984/15: kept
    {19, 10, 10, 1, 1, false, 7, 7, 0.93309332062458372, false, 6, 14},      // a tie is B's win
    {1, 100, 2000, 0.5, 1, false, 0, 2000, 0.22051873201107527, false, 4, 12}, // A (22) wiped out
    {12345, 1000, 800, 1, 1, true, 845, 0, 0.78802763150610267, true, 8, 14},  // destroyLoser
};
} // namespace

TEST(BattleResult, MatchesReferenceResultsForSeededStream)
{
    for (const SBattleCase& c : s_aBattleCases)
    {
        SCOPED_TRACE(testing::Message() << "seed " << c.uSeed << ", troops " << c.nTroopsA << " vs "
                                        << c.nTroopsB);
        // Seeding inside the loop makes each row independent of the others. The draw counts below
        // are expected per row, so they also rest on seeding setting both counters back to zero.
        MATH_SeedRandom(RAND_STREAM_MAIN, c.uSeed);
        // The outputs start at values the formula must not return, and the winner at the opposite
        // of the expected one, so an output left unwritten fails its check.
        int nSurvivorsA = -1;
        int nSurvivorsB = -1;
        double dRatio = 0.0;
        double dInverse = 0.0;
        bool bAWins = !c.bAWins;
        GAME_ComputeBattleResult(c.nTroopsA, c.nTroopsB, c.dStrengthA, c.dStrengthB, c.bDestroyLoser,
                                 nSurvivorsA, nSurvivorsB, dRatio, dInverse, bAWins);
        EXPECT_EQ(nSurvivorsA, c.nSurvivorsA);
        EXPECT_EQ(nSurvivorsB, c.nSurvivorsB);
        EXPECT_DOUBLE_EQ(dRatio, c.dRatio);
        EXPECT_DOUBLE_EQ(dInverse, 1.0 / c.dRatio);
        EXPECT_EQ(bAWins, c.bAWins);
        EXPECT_EQ(g_MainRandStream.GetDrawCount(), c.nStreamDraws);
        EXPECT_EQ(MATH_GetRandomDrawCount(), c.nDrawCounter);
    }
}

TEST(BattleResult, RepeatsExactlyFromTheSameSeedAndLeavesOtherStreamsAlone)
{
    const auto run = [](int& nA, int& nB, double& dRatio) {
        double dInverse = 0.0;
        bool bAWins = false;
        GAME_ComputeBattleResult(3000, 2500, 1.3, 1.1, false, nA, nB, dRatio, dInverse, bAWins);
    };
    MATH_SeedRandom(RAND_STREAM_MAIN, 555);
    // Seeding the effects stream brings its draw count to zero, so the zero expected after the
    // battle proves that the battle took nothing from it.
    MATH_SeedRandom(RAND_STREAM_EFFECTS, 9);
    int nA1 = 0, nB1 = 0, nA2 = 0, nB2 = 0;
    double dRatio1 = 0.0, dRatio2 = 0.0;
    run(nA1, nB1, dRatio1);
    const int nCount1 = MATH_GetRandomDrawCount();
    EXPECT_EQ(g_EffectsRandStream.GetDrawCount(), 0);
    MATH_SeedRandom(RAND_STREAM_MAIN, 555);
    run(nA2, nB2, dRatio2);
    EXPECT_EQ(nA1, nA2);
    EXPECT_EQ(nB1, nB2);
    // Compared exactly, without the tolerance of EXPECT_DOUBLE_EQ: the same seed must repeat the
    // same arithmetic to the last bit.
    EXPECT_EQ(dRatio1, dRatio2);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nCount1);
}

TEST(BattleResult, SurvivorsStayWithinTheTroopsAndRatioWithinItsLimits)
{
    // Seeded once for all 2025 combinations, so each battle continues the stream where the one
    // before left it.
    MATH_SeedRandom(RAND_STREAM_MAIN, 2718);
    // 99, 100 and 101 lie around the wipe-out limit of 100. 46341 is the smallest int whose
    // square, 2147488281, no longer fits a signed 32-bit int.
    const int anTroops[] = {1, 2, 15, 99, 100, 101, 1000, 46341, 100000};
    const double adStrength[] = {0.01, 0.5, 1.0, 3.0, 9.0};
    for (int nA : anTroops)
        for (int nB : anTroops)
            for (double dSA : adStrength)
                for (double dSB : adStrength)
                {
                    int nSA = -1, nSB = -1;
                    double dRatio = 0.0, dInverse = 0.0;
                    bool bAWins = false;
                    GAME_ComputeBattleResult(nA, nB, dSA, dSB, false, nSA, nSB, dRatio, dInverse, bAWins);
                    // ASSERT ends the test at the first bad battle, where EXPECT could report
                    // thousands of failures from these nested loops.
                    ASSERT_GE(nSA, 0);
                    ASSERT_LE(nSA, nA);
                    ASSERT_GE(nSB, 0);
                    ASSERT_LE(nSB, nB);
                    ASSERT_GE(dRatio, 0.05);
                    ASSERT_LE(dRatio, 6.0);
                    // The strict comparison gives a tie to B, also when both sides end with no
                    // survivors.
                    ASSERT_EQ(bAWins, nSA > nSB);
                }
}

// The ratio is B's loss over A's, each taken as start squared minus end squared, and is held
// between 0.2 and 5, narrower than the battle formula's 0.05 to 6.
TEST(BattleResult, StrengthRatioTable)
{
    struct SCase
    {
        int nStartA, nStartB, nEndA, nEndB;
        double dRatio;
    };
    // In the first row A falls from 100 to 50, a loss of 7500, and B from 100 to 0, a loss of
    // 10000, giving 1.33. The last row has squares up to 3.6 billion, beyond a signed 32-bit int,
    // so its expected value is worked out in doubles.
    const SCase aCases[] = {
        {100, 100, 50, 0, 10000.0 / 7500.0}, // B's loss in squares over A's
        {100, 100, 99, 0, 5.0},              // 10000 / 199, limited
        {100, 100, 0, 99, 0.2},              // 199 / 10000, limited
        {100, 100, 100, 100, 1.0},           // nobody lost
        {100, 100, 100, 40, 5.0},            // only B lost
        {100, 100, 30, 100, 0.2},            // only A lost
        {100, 100, 150, 40, 5.0},            // an end above the start counts as no loss
        {100, 100, 60, 130, 0.2},
        {60000, 50000, 30000, 20000, (20000.0 * 20000 - 50000.0 * 50000) / (30000.0 * 30000 - 60000.0 * 60000)},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.nStartA << "," << c.nStartB << "," << c.nEndA << "," << c.nEndB);
        double dRatio = 0.0;
        double dInverse = 0.0;
        GAME_ComputeStrengthRatio(c.nStartA, c.nStartB, c.nEndA, c.nEndB, dRatio, dInverse);
        EXPECT_DOUBLE_EQ(dRatio, c.dRatio);
        EXPECT_DOUBLE_EQ(dInverse, 1.0 / c.dRatio);
    }
}

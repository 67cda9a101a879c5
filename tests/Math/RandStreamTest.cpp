// Tests of the random generator, the global streams and the draw counter.
#include "Math/RandStream.h"

#include <climits>
#include <cmath>
#include <iterator>
#include <span>
#include <vector>

#include <gtest/gtest.h>

// Checks the generator first, then the global streams built on it, and last the functions that
// skip normal values. A step multiplies the state by 48271 in 32 bits, reduces it modulo 2^31 - 1
// and returns the new state modulo 32767. The global streams and the draw counter are shared by
// the tests, so a test that uses them seeds them first. The skip tests run the real calls, record
// the resulting state, seed again and require skipping to end in the same state.
TEST(RandStream, SeedOneGivesTheKnownSequenceWithWrappingProduct)
{
    CRandStream stream(1, 1);
    // The second state is 48271 * 48271 - (2^31 - 1) = 182605794, still without wrapping. The
    // third product exceeds 32 bits and loses its high part. The returned value is the state
    // modulo 32767, such as 48271 - 32767 = 15504.
    const uint32_t auStates[] = {48271u, 182605794u, 1291390782u}; // not 1291394886: the product wraps
    const int anValues[] = {15504, 28070, 10545};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(stream.Next(), anValues[i]);
        EXPECT_EQ(stream.GetState(), auStates[i]);
    }
    EXPECT_EQ(stream.GetDrawCount(), 3);
}

TEST(RandStream, StepMatchesTheModuloFormulaForStatesAcrossTheRange)
{
    // With the inverse, a state can be chosen by the product it will give: uProduct * uInverse *
    // 48271 wraps back to uProduct.
    const uint32_t uInverse = [] {
        uint32_t x = 48271u; // Newton iteration for the inverse of an odd number modulo 2^32
        for (int i = 0; i < 5; ++i)
            x *= 2u - 48271u * x;
        // The start value 48271 is already its own inverse in the lowest 3 bits, and each round
        // doubles the correct bits, so five rounds are more than enough for 32.
        return x;
    }();
    std::vector<uint32_t> states;
    // The states whose wrapped product lies at the folding edges, then a sweep of the whole range.
    for (uint32_t uProduct : {0x7ffffffeu, 0x7fffffffu, 0x80000000u, 0xfffffffeu, 0xffffffffu, 0x7fffu, 0xfffeu})
        states.push_back(uProduct * uInverse);
    // The step gives about a million states. The bound lies more than 4099 below 2^32, so u cannot
    // wrap round and keep the loop running.
    for (uint32_t u = 2; u < 0xfff00000u; u += 4099u)
        states.push_back(u);
    for (uint32_t uState : states)
    {
        CRandStream stream(uState, 1);
        // The unsigned product wraps at 2^32 before the modulo, just as the generator's step does.
        const uint32_t uExpected = (uState * 48271u) % 0x7fffffffu;
        ASSERT_EQ(stream.Next(), static_cast<int>(uExpected % 0x7fffu)) << uState;
        // A result of 0 is still returned as the value 0, but the state kept is 1.
        ASSERT_EQ(stream.GetState(), uExpected != 0 ? uExpected : 1u) << uState;
    }
}

TEST(RandStream, SeedsZeroAndOneGiveTheSameSequence)
{
    // A state of 0 would stay 0 under multiplication, so seed 0 has to act as 1.
    CRandStream zero(0, 1);
    CRandStream one(1, 1);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(zero.Next(), one.Next());
}

TEST(RandStream, StatesThatStepToZeroRestartFromOneInsteadOfSticking)
{
    // The states whose wrapped product is 0 mod 2^31-1: 1622613393 is reachable from seeds below
    // 2^31; the others only from seeds given by callers.
    const uint32_t uInverse = [] {
        uint32_t x = 48271u; // Newton iteration for the inverse of an odd number modulo 2^32
        for (int i = 0; i < 5; ++i)
            x *= 2u - 48271u * x;
        return x;
    }();
    // 1622613393 * 48271 wraps to 0x7fffffff, which is 0 modulo 2^31 - 1. The product 0xfffffffe
    // is twice that modulus and also leaves 0.
    const uint32_t auStates[] = {1622613393u, 0x7fffffffu * uInverse, 0xfffffffeu * uInverse};
    for (uint32_t uState : auStates)
    {
        SCOPED_TRACE(uState);
        CRandStream stream(uState, 1);
        EXPECT_EQ(stream.Next(), 0);
        EXPECT_EQ(stream.GetState(), 1u);
        // From here on the values are those of seed 1.
        EXPECT_EQ(stream.Next(), 15504);
        EXPECT_EQ(stream.Next(), 28070);
    }
}

TEST(RandStream, ValuesCoverZeroTo32766)
{
    // The seed is fixed, so the run is repeatable. 200000 draws are about six for each of the
    // 32767 possible values.
    CRandStream stream(20240601u, 1);
    int nMin = INT_MAX;
    int nMax = INT_MIN;
    for (int i = 0; i < 200000; ++i)
    {
        const int n = stream.Next();
        nMin = std::min(nMin, n);
        nMax = std::max(nMax, n);
    }
    EXPECT_EQ(nMin, 0);
    EXPECT_EQ(nMax, 32766);
}

TEST(RandStream, RandIntFromSeedOneAndTheCounter)
{
    MATH_SeedRandom(RAND_STREAM_MAIN, 1);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
    // The draw is scaled to the range and not reduced by a remainder: 15504 / 32767 * 6 = 2.8
    // gives 1 + 2 = 3, and 28070 gives 1 + 5 = 6.
    const int anExpected[] = {3, 6, 2, 5, 1};
    for (int nExpected : anExpected)
        EXPECT_EQ(MATH_RandInt(1, 6, RAND_STREAM_MAIN), nExpected);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 5);
    EXPECT_EQ(g_MainRandStream.GetDrawCount(), 5);
}

TEST(RandStream, StreamNumbersSelectTheirStreamAndOnlyMainCounts)
{
    struct SCase
    {
        int nStream;
        const CRandStream* pStream;
        int nCounterStep;
    };
    // Numbers outside 0 to 2, here -1 and 3, fall back to the main stream and therefore also move
    // the counter.
    const SCase aCases[] = {
        {0, &g_MainRandStream, 1},        {1, &g_EffectsRandStream, 0}, {2, &g_CampaignRandStream, 0},
        {-1, &g_MainRandStream, 1},       {3, &g_MainRandStream, 1},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.nStream);
        // All three streams restart, so their draw counts begin at 0 for each case.
        for (int s = 0; s < 3; ++s)
            MATH_SeedRandom(s, 1);
        EXPECT_EQ(MATH_RandInt(7, 7, c.nStream), 7); // a one-value range still draws
        EXPECT_EQ(c.pStream->GetDrawCount(), 1);
        EXPECT_EQ(c.pStream->GetState(), 48271u);
        EXPECT_EQ(MATH_GetRandomDrawCount(), c.nCounterStep);
        const int nTotal = g_MainRandStream.GetDrawCount() + g_EffectsRandStream.GetDrawCount() +
                           g_CampaignRandStream.GetDrawCount();
        // A total of one draw shows that neither of the other two streams was touched.
        EXPECT_EQ(nTotal, 1);
    }
}

TEST(RandStream, SeedingResetsTheCounterOnlyForTheMainStream)
{
    MATH_SeedRandom(RAND_STREAM_MAIN, 42);
    MATH_RandInt(0, 9, RAND_STREAM_MAIN);
    MATH_RandInt(0, 9, RAND_STREAM_MAIN);
    MATH_SeedRandom(RAND_STREAM_EFFECTS, 7);
    MATH_SeedRandom(RAND_STREAM_CAMPAIGN, 7);
    // Seeding the other two streams leaves the main stream's count of 2 in place.
    EXPECT_EQ(MATH_GetRandomDrawCount(), 2);
    EXPECT_EQ(g_EffectsRandStream.GetDrawCount(), 0);
    EXPECT_EQ(g_EffectsRandStream.GetState(), 7u);
    // The id is one more than the stream number: effects is stream 1 with id 2.
    EXPECT_EQ(g_EffectsRandStream.GetId(), 2);
    MATH_SeedRandom(RAND_STREAM_MAIN, 0);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
    EXPECT_EQ(g_MainRandStream.GetState(), 1u);
    EXPECT_EQ(g_MainRandStream.GetDrawCount(), 0);
    EXPECT_EQ(g_MainRandStream.GetId(), 1);
}

TEST(RandStream, RandIntStaysInRangeAndReachesBothEnds)
{
    struct SRange
    {
        int nLo, nHi;
    };
    // The range from INT_MIN to INT_MAX has 2^32 values, so its size does not fit an int or a
    // 32-bit unsigned.
    const SRange aRanges[] = {{1, 6}, {-5, 5}, {0, 1}, {-1000000, 1000000}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX}};
    MATH_SeedRandom(RAND_STREAM_CAMPAIGN, 99);
    for (const SRange& r : aRanges)
    {
        SCOPED_TRACE(testing::Message() << r.nLo << ".." << r.nHi);
        bool bLo = false;
        bool bHi = false;
        for (int i = 0; i < 20000; ++i)
        {
            const int n = MATH_RandInt(r.nLo, r.nHi, RAND_STREAM_CAMPAIGN);
            ASSERT_GE(n, r.nLo);
            ASSERT_LE(n, r.nHi);
            bLo |= n == r.nLo;
            bHi |= n == r.nHi;
        }
        // The subtraction is done in 64 bits, because INT_MAX - INT_MIN overflows an int.
        if (int64_t(r.nHi) - r.nLo < 1000) // in wide ranges each end needs one particular draw
        {
            EXPECT_TRUE(bLo);
            EXPECT_TRUE(bHi);
        }
    }
}

namespace
{
// The polar method written out from the raw draws, with the C library's logarithm.
double ReferenceNormal(CRandStream& stream, double dMean, double dDeviation, int& nDraws)
{
    for (;;)
    {
        // The draws 0 to 32766 are mapped to -1 up to just below 1. The first draw must become w1,
        // since the result is built from w1 alone.
        const double w1 = 2.0 * (stream.Next() * 3.051850947599719e-05) - 1.0;
        const double w2 = 2.0 * (stream.Next() * 3.051850947599719e-05) - 1.0;
        // Rejected tries count too, so the caller sets nDraws to 0 and gets the full number of
        // draws back.
        nDraws += 2;
        const double s = w2 * w2 + w1 * w1;
        // s cannot be 0 here: w1 and w2 would both need the draw 16383.5, and draws are whole. The
        // division and the logarithm are therefore defined.
        if (s < 1.0)
            return dMean + (w1 * std::sqrt(std::log(s) / s * -2.0)) * dDeviation;
    }
}
} // namespace

TEST(RandStream, NormalValuesFollowThePolarMethodAndTheCounterRule)
{
    // Known values from seed 1 (mean 0, deviation 1), then a longer comparison with the reference.
    MATH_SeedRandom(RAND_STREAM_MAIN, 1);
    const double adKnown[] = {-0.086873655458524893, -1.1066558509754372, -0.52507508309030482,
                              -1.1020095173746263};
    for (double dKnown : adKnown)
        EXPECT_DOUBLE_EQ(MATH_RandNormal(0.0, 1.0, false, false, 0.0, 0.0), dKnown);
    // Ten draws for four values means five tries, one of them rejected for lying outside the unit
    // circle.
    EXPECT_EQ(g_MainRandStream.GetDrawCount(), 10);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 26); // 4 values x (2 + 2) plus 2 per try (5 tries)

    MATH_SeedRandom(RAND_STREAM_MAIN, 31337);
    CRandStream reference(31337, 1);
    for (int i = 0; i < 2000; ++i)
    {
        // Only the growth of the counter is compared, because it rises by 4 more than the draws
        // for each value and so drifts away from the stream's own count.
        const int nCountBefore = MATH_GetRandomDrawCount();
        int nDraws = 0;
        const double dExpected = ReferenceNormal(reference, 10.0, 3.0, nDraws);
        ASSERT_DOUBLE_EQ(MATH_RandNormal(10.0, 3.0, false, false, 0.0, 0.0), dExpected);
        ASSERT_EQ(MATH_GetRandomDrawCount() - nCountBefore, nDraws + 4);
    }
}

TEST(RandStream, ClampedNormalStaysInBoundsAndCountsTwoLess)
{
    MATH_SeedRandom(RAND_STREAM_MAIN, 8);
    int nClamped = 0;
    for (int i = 0; i < 3000; ++i)
    {
        // Taken before the call, because this state is the seed for the replay below.
        const uint32_t uState = g_MainRandStream.GetState();
        const int nCountBefore = MATH_GetRandomDrawCount();
        const int nDrawsBefore = g_MainRandStream.GetDrawCount();
        const double d = MATH_RandNormal(5.0, 4.0, false, true, 0.0, 10.0);
        ASSERT_GE(d, 0.0);
        ASSERT_LE(d, 10.0);
        const int nDraws = g_MainRandStream.GetDrawCount() - nDrawsBefore;
        const int nStep = MATH_GetRandomDrawCount() - nCountBefore;
        // Replay the same draws without clamping on a copy of the stream.
        CRandStream replay(uState, 1);
        int nReplayDraws = 0;
        const double dUnclamped = ReferenceNormal(replay, 5.0, 4.0, nReplayDraws);
        ASSERT_EQ(nReplayDraws, nDraws);
        // The bounds lie 1.25 deviations from the mean, so roughly a fifth of the values fall
        // outside. Such a value is set to the nearer bound and adds 2 to the counter beyond its
        // draws, where others add 4.
        if (dUnclamped < 0.0 || dUnclamped > 10.0)
        {
            ++nClamped;
            ASSERT_EQ(d, dUnclamped < 0.0 ? 0.0 : 10.0);
            ASSERT_EQ(nStep, nDraws + 2);
        }
        else
            ASSERT_EQ(nStep, nDraws + 4);
    }
    EXPECT_GT(nClamped, 100); // both kinds were exercised
}

TEST(RandStream, EffectsStreamNormalsLeaveTheMainStreamAndCounterAlone)
{
    MATH_SeedRandom(RAND_STREAM_MAIN, 5);
    MATH_SeedRandom(RAND_STREAM_EFFECTS, 1622613393u); // steps to 0 at once: must not hang
    for (int i = 0; i < 100; ++i)
        MATH_RandNormal(0.0, 1.0, true, false, 0.0, 0.0);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
    EXPECT_EQ(g_MainRandStream.GetDrawCount(), 0);
    // Each value needs at least one try of two draws, so 100 values take 200 or more.
    EXPECT_GE(g_EffectsRandStream.GetDrawCount(), 200);
}

namespace
{
// A snapshot of the main and effects streams together with the counter. The defaulted comparison
// covers all five fields, so a mismatch in just one of them fails the test.
struct SStreamsState
{
    uint32_t uMainState;
    int nMainDraws;
    int nCounter;
    uint32_t uEffectsState;
    int nEffectsDraws;
    bool operator==(const SStreamsState&) const = default;
};

SStreamsState StreamsState()
{
    return {g_MainRandStream.GetState(), g_MainRandStream.GetDrawCount(), MATH_GetRandomDrawCount(),
            g_EffectsRandStream.GetState(), g_EffectsRandStream.GetDrawCount()};
}

// Restarts both streams and, through the main one, the counter. The xor gives the effects stream a
// different seed, so using the wrong stream shows up in the snapshot.
void SeedBoth(uint32_t uSeed)
{
    MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
    MATH_SeedRandom(RAND_STREAM_EFFECTS, uSeed ^ 0x5bd1e995u);
}
} // namespace

TEST(RandStream, SkippedNormalsLeaveStreamsAndCounterAsTheRealCallsDo)
{
    struct SParams
    {
        const char* pszName;
        double dMean, dDeviation;
        bool bUseStream1, bClamp;
        double dMin, dMax;
    };
    const double dNaN = std::nan("");
    const double dInf = INFINITY;
    // The counter depends on whether each value was clamped, so skipping must reach the same
    // decision as the real call. The rows range from bounds that are often hit to ones that rarely
    // matter, plus odd input such as NaN and reversed bounds. Near 1e12 neighbouring doubles are
    // about 0.00012 apart, so there the bounds land right beside the mean.
    const SParams aParams[] = {
        {"unclamped", 10.0, 3.0, false, false, 0.0, 0.0},
        {"often clamped", 5.0, 4.0, false, true, 0.0, 10.0},
        {"skill 40/7 in 1..50", 40.0, 7.0, false, true, 1.0, 50.0},
        {"skill 15/7 in 1..50", 15.0, 7.0, false, true, 1.0, 50.0},
        {"command 50/15 in 1..70", 50.0, 15.0, false, true, 1.0, 70.0},
        {"rarely clamped", 65.0, 7.0, false, true, 1.0, 100.0},
        {"bound at the mean", 0.0, 1.0, false, true, 0.0, 5.0},
        {"bounds in the far tail", 0.0, 1.0, false, true, -3.0, 3.2},
        {"one-sided", 0.0, 1.0, false, true, -dInf, 1.5},
        {"gap within rounding of the mean", 1e12, 1.0, false, true, 1e12 - 1e-4, 1e12 + 1e-4},
        {"no deviation, point range", 3.0, 0.0, false, true, 3.0, 3.0},
        {"negative deviation", 2.0, -1.0, false, true, 1.0, 4.0},
        {"min above max", 0.0, 1.0, false, true, 1.0, -1.0},
        {"NaN mean", dNaN, 1.0, false, true, 0.0, 1.0},
        {"NaN bound", 0.0, 1.0, false, true, dNaN, 1.0},
        {"effects stream", 5.0, 4.0, true, true, 0.0, 10.0},
    };
    for (const SParams& p : aParams)
    {
        SCOPED_TRACE(p.pszName);
        for (uint32_t k = 1; k <= 300; ++k)
        {
            // The product wraps and spreads the small k over the 32-bit range. The multiplier is
            // odd, so different k give different seeds.
            const uint32_t uSeed = k * 2654435761u;
            // Gives 1 to 50 calls: k = 49 gives 50, and k = 50 starts again at 1.
            const int nCount = static_cast<int>(1 + k % 50);
            SeedBoth(uSeed);
            for (int i = 0; i < nCount; ++i)
                MATH_RandNormal(p.dMean, p.dDeviation, p.bUseStream1, p.bClamp, p.dMin, p.dMax);
            const SStreamsState real = StreamsState();
            // Both runs must start from the same state, so the seeds are set again before
            // skipping.
            SeedBoth(uSeed);
            MATH_SkipRandNormals(nCount, p.dMean, p.dDeviation, p.bUseStream1, p.bClamp, p.dMin, p.dMax);
            ASSERT_EQ(StreamsState(), real) << "seed " << uSeed << ", " << nCount << " calls";
        }
    }
}

TEST(RandStream, SkippedSeriesLeavesTheStreamAndCounterAsItsCallsInTurnDo)
{
    // The calls differ in mean, deviation and bounds, so a skip that applied one call's arguments
    // to another would leave a different counter.
    const SRandNormalArgs aCalls[] = {
        {50, 15, true, 1, 70},       {15, 7, true, 1, 50},    {40, 7, true, 1, 50},        {10, 3, false, 0, 0},
        {5, 4, true, 0, 10},         {0, 1, true, 1, -1},     {3, 0, true, 3, 3},          {2, -1, true, 1, 4},
        {std::nan(""), 1, true, 0, 1}, {1e12, 1, true, 1e12 - 1e-4, 1e12 + 1e-4},
    };
    for (uint32_t k = 1; k <= 200; ++k)
    {
        const uint32_t uSeed = k * 2246822519u;
        // Takes the first 1 to 10 calls of the table. With k = 9 all ten run, four times over.
        const size_t nCalls = 1 + k % std::size(aCalls);
        // Zero repeats occur as well, and then nothing may be drawn.
        const int nRepeats = static_cast<int>(k % 5);
        SeedBoth(uSeed);
        // The whole series runs in order before it repeats. Repeating each call on its own would
        // pair the draws with other arguments.
        for (int r = 0; r < nRepeats; ++r)
            for (size_t i = 0; i < nCalls; ++i)
                MATH_RandNormal(aCalls[i].dMean, aCalls[i].dDeviation, false, aCalls[i].bClamp, aCalls[i].dMin,
                                aCalls[i].dMax);
        const SStreamsState real = StreamsState();
        SeedBoth(uSeed);
        MATH_SkipRandNormalSeries(std::span<const SRandNormalArgs>(aCalls, nCalls), nRepeats);
        ASSERT_EQ(StreamsState(), real) << "seed " << uSeed << ", " << nCalls << " calls x " << nRepeats;
    }
}

TEST(RandStream, SkippingNoNormalsDrawsNothing)
{
    const SRandNormalArgs call{5.0, 4.0, true, 0.0, 10.0};
    // A count of zero or less means no calls. INT_MIN is included because negating it overflows an
    // int.
    for (int nCount : {0, -1, INT_MIN})
    {
        SeedBoth(77);
        const SStreamsState before = StreamsState();
        MATH_SkipRandNormals(nCount, 5.0, 4.0, false, true, 0.0, 10.0);
        MATH_SkipRandNormalSeries(std::span<const SRandNormalArgs>(&call, 1), nCount);
        // An empty series draws nothing even when the number of repeats is positive.
        MATH_SkipRandNormalSeries({}, 3);
        EXPECT_EQ(StreamsState(), before);
    }
}

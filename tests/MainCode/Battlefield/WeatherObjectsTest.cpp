// Tests of the weather objects: rain and snow particles, fog banks and the fade effects' own update.
#include <gtest/gtest.h>

#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/DriftFadeObj.h"
#include "MainCode/Battlefield/FogObj.h"
#include "MainCode/Battlefield/OrientedFadeObj.h"
#include "MainCode/Battlefield/RainObj.h"
#include "MainCode/Battlefield/SnowObj.h"
#include "MainCode/Battlefield/WeatherObjList.h"
#include "MainCode/Battlefield/WeatherParams.h"
#include "Math/RandStream.h"

namespace {

// Steps single weather objects by hand and checks how they move, fade, spawn and end. The objects
// are made on the stack, but they read shared state: the frame counter decides when snow drifts
// and fog may spawn, and the weather globals supply the wind and the fog permission. SetUp
// therefore resets the counter and initialises the weather before any object is made. Both random
// streams are seeded, and several tests check that movement draws on the effects stream and leaves
// the main one alone.
class WeatherObjectsTest : public testing::Test {
protected:
    void SetUp() override
    {
        MATH_SeedRandom(RAND_STREAM_MAIN, 3);
        MATH_SeedRandom(RAND_STREAM_EFFECTS, 4);
        B3D_SetFrameCounter(0);
        // A 1000 x 1000 battle without particles or banks out, published for the banks made by the tests.
        m_weather.Init(2, CWeatherParamSet(), CRect(0, 0, 1000, 1000));
        m_globals.ptWind = CPt2i(0, 0);
    }
    // The frame counter outlives the fixture, so it is put back for whatever test runs next.
    void TearDown() override { B3D_SetFrameCounter(0); }

    CWeatherParams m_weather;
    SWeatherGlobals& m_globals = WEATHER_GetGlobals();
};

} // namespace

TEST_F(WeatherObjectsTest, RainFallsFiftyATickAndIsRecycledAtTheTopOnTheTwelfth)
{
    CRainObj rain(0, CPt2i(10, 20));
    EXPECT_EQ(rain.m_nKind, 2);
    EXPECT_EQ(rain.m_nHeight, 0);
    // Eleven falls of 50 give -550 without touching the point. The twelfth does not go on to -600
    // but puts the particle at 450 with a new point.
    for (int i = 0; i < 11; ++i) rain.Update();
    EXPECT_EQ(rain.m_nHeight, -550);
    EXPECT_EQ(rain.m_ptPosition, CPt2i(10, 20));
    const int nMainDraws = MATH_GetRandomDrawCount();
    const uint32_t uEffects = g_EffectsRandStream.GetState();
    rain.Update();
    EXPECT_EQ(rain.m_nHeight, 450);
    EXPECT_NE(rain.m_ptPosition, CPt2i(10, 20));
    // The edges of 501 let a coordinate of 500 itself pass.
    EXPECT_TRUE(CRect(-500, -500, 501, 501).Contains(rain.m_ptPosition));
    EXPECT_NE(g_EffectsRandStream.GetState(), uEffects);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nMainDraws);
}

TEST_F(WeatherObjectsTest, SnowDriftsOnItsTickOfFiveAndJittersOnItsTickOfTwenty)
{
    m_globals.ptWind = CPt2i(-40, 9);
    CSnowObj flake(7, CPt2i(0, 0));
    EXPECT_EQ(flake.m_nKind, 1);
    EXPECT_GE(flake.m_nHeight, 0);
    flake.m_nHeight = 400;
    // Flake 7 drifts when the tick leaves the same remainder by 5 as its id, here 2, so on 2, 7,
    // 12 and 27. It jitters when the tick's remainder by 20 equals the id, on 7 and 27. The drift
    // is one unit an axis in the wind's direction, however strong: a wind of -40, 9 gives -1, 1.
    const struct {
        int nTick;
        bool bDrift;
        bool bJitter;
    } cases[] = {{2, true, false},  {3, false, false}, {12, true, false},
                 {7, true, true},   {27, true, true},  {8, false, false}};
    for (const auto& c : cases) {
        B3D_SetFrameCounter(c.nTick);
        flake.m_ptPosition = CPt2i(0, 0);
        const uint32_t uEffects = g_EffectsRandStream.GetState();
        flake.Update();
        EXPECT_EQ(g_EffectsRandStream.GetState() != uEffects, c.bJitter) << c.nTick;
        if (!c.bJitter) {
            EXPECT_EQ(flake.m_ptPosition, c.bDrift ? CPt2i(-1, 1) : CPt2i(0, 0)) << c.nTick;
        }
    }
    // The fall of 5 happens on each of the six updates, whether or not the flake drifts.
    EXPECT_EQ(flake.m_nHeight, 400 - 6 * 5);

    // The jitter compares the remainder with the id itself, and a remainder by 20 never reaches
    // 20. Forty ticks cover two full rounds.
    CSnowObj late(20, CPt2i(0, 0));
    for (int nTick = 0; nTick < 40; ++nTick) {
        B3D_SetFrameCounter(nTick);
        const uint32_t uEffects = g_EffectsRandStream.GetState();
        late.Update();
        EXPECT_EQ(g_EffectsRandStream.GetState(), uEffects) << "id 20 never jitters, tick " << nTick;
    }
}

TEST_F(WeatherObjectsTest, BanksSpawnOneAnIntervalBeyondTheEdgesDriftAndLeaveWithoutFading)
{
    m_globals.ptWind = CPt2i(-25, 38);
    CFogObj first(0, PT2I_NONE, 0, 0x7fffffff, 1);
    CFogObj second(1, PT2I_NONE, 0, 0x7fffffff, 1);
    EXPECT_EQ(first.m_nKind, 3);
    EXPECT_TRUE(CRect(0, 0, 1001, 1001).Contains(first.m_ptPosition));
    // At tick 100 the interval since the last spawn has long passed. The first bank to update
    // takes the spawn and stores the tick in the globals, which blocks the second until more than
    // 10 ticks have gone by, at 111.
    B3D_SetFrameCounter(100);
    first.Update();
    second.Update();
    ASSERT_TRUE(first.IsActive());
    EXPECT_FALSE(second.IsActive()) << "one spawn for all banks per interval";
    EXPECT_EQ(m_globals.nLastFogSpawnTick, 100);
    EXPECT_EQ(m_weather.GetFogBanksOut(), 1);
    EXPECT_FALSE(CRect(-99, -99, 1100, 1100).Contains(first.m_ptPosition)) << "spawned beyond an edge";
    EXPECT_TRUE(CRect(-300, -300, 1301, 1301).Contains(first.m_ptPosition));
    B3D_SetFrameCounter(110);
    second.Update();
    EXPECT_FALSE(second.IsActive()) << "10 ticks later is not yet later than the interval";
    B3D_SetFrameCounter(111);
    second.Update();
    EXPECT_TRUE(second.IsActive());

    first.SetPosition(CPt2i(500, 500));
    m_globals.bFogAllowed = false;
    // Withdrawing the fog permission does not stop a bank already out. The wind of -25, 38 gives a
    // step of -2, 3, so five updates lead from 500, 500 to 490, 515.
    for (int i = 0; i < 5; ++i) first.Update();
    EXPECT_EQ(first.m_ptPosition, CPt2i(500 - 5 * 2, 500 + 5 * 3)) << "a tenth of the wind, truncated";
    EXPECT_DOUBLE_EQ(first.m_dIntensity, 1.0) << "a bank out does not fade";
    // The area ends at 1000, so 1350 lies on the widened edge. The bank leaves and the count of
    // banks out falls from 2 to 1.
    first.SetPosition(CPt2i(500, 1350));
    first.Update();
    EXPECT_FALSE(first.IsActive()) << "outside the area widened by 350";
    EXPECT_EQ(m_weather.GetFogBanksOut(), 1);
    B3D_SetFrameCounter(500);
    first.Update();
    EXPECT_FALSE(first.IsActive()) << "no spawn while fog is not allowed";
    first.SetActive(false);
    EXPECT_EQ(m_weather.GetFogBanksOut(), 1) << "only a change of state counts";
}

TEST_F(WeatherObjectsTest, FadeObjectsFadeGrowAndDriftByKind)
{
    CDriftFadeObj smoke(0, 0, 0, 0);
    smoke.SetActive(true);
    smoke.Update();
    EXPECT_FALSE(smoke.IsActive()) << "1.0 x 0.05 ends at once under 0.2";

    // Its own Update leaves this kind alone, so even 50 calls change nothing.
    COrientedFadeObj oriented(1, 0, 0, 0, 1, COrientation(), 3.0);
    oriented.SetActive(true);
    for (int i = 0; i < 50; ++i) oriented.Update();
    EXPECT_TRUE(oriented.IsActive());
    EXPECT_DOUBLE_EQ(oriented.m_dIntensity, 1.0) << "kinds 10 and 11 are the battlefield's";

    CDriftFadeObj drift(2, 0, 0, 0);
    drift.SetActive(true);
    drift.m_dFadeFactor = 0.99;
    drift.m_dEndThreshold = 0.01;
    // The middle component is the height: 20 updates of 10 give 200. The others move the point:
    // 2.7 is cut to 2, and a jitter of one either way gives 1 to 3; -1 gives -2 to 0.
    drift.m_afVelocity[0] = 2.7f;
    drift.m_afVelocity[1] = 10.0f;
    drift.m_afVelocity[2] = -1.0f;
    const int nMainDraws = MATH_GetRandomDrawCount();
    for (int i = 0; i < 20; ++i) {
        const CPt2i before = drift.m_ptPosition;
        drift.Update();
        const CPt2i step(drift.m_ptPosition.x - before.x, drift.m_ptPosition.y - before.y);
        EXPECT_TRUE(step.x >= 1 && step.x <= 3 && step.y >= -2 && step.y <= 0) << step.x << "," << step.y;
    }
    EXPECT_DOUBLE_EQ(drift.m_dHeight, 200.0);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nMainDraws) << "the drift jitters on the effects stream";

    m_globals.ptWind = CPt2i(-11, 25);
    // With the sideways velocity cleared, the step left is a seventh of the wind, rounded, plus
    // the jitter of at most one.
    drift.m_afVelocity[0] = 0.0f;
    drift.m_afVelocity[2] = 0.0f;
    const CPt2i before = drift.m_ptPosition;
    drift.Update();
    EXPECT_LE(std::abs(drift.m_ptPosition.x - before.x - (-2)), 1) << "floor(-11 / 7 + 0.5) = -2";
    EXPECT_LE(std::abs(drift.m_ptPosition.y - before.y - 4), 1) << "floor(25 / 7 + 0.5) = 4";

    CWeatherObjList list;
    list.Add(&smoke);
    list.Add(&oriented);
    list.Add(&drift);
    // Only the ended smoke goes; the other two keep their order. The list holds pointers to stack
    // objects, so removing one must not delete it.
    list.RemoveInactive();
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0), &oriented);
}

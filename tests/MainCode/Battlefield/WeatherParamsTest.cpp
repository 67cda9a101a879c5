// Tests of the battle weather: parameter sets and their timeline, the gust, set-up draws, particle shares and the
// fade effects the weather owns.
#include <gtest/gtest.h>

#include <vector>

#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/WeatherParams.h"
#include "Math/RandStream.h"

namespace {

// Checks CWeatherParams from its parameter sets up to the objects it owns. Queued sets form a
// timeline: the frame counter picks the two sets around the present tick, their blend becomes the
// current set, and that set decides the wind and how many particles are active. Particles, fog
// banks and effects then move in the full update, drawing on the effects stream, while the gust
// takes one draw on the main stream. Tests that need particles or a timeline must call Init first,
// and they set the frame counter before each update because the weather reads it from there.
constexpr float NO_VELOCITY[3] = {0.0f, 0.0f, 0.0f};

std::unique_ptr<CWeatherParamSet> MakeSet(int nStartTick, float fPrecipitation, int nColour = 0xffffff)
{
    auto pSet = std::make_unique<CWeatherParamSet>();
    pSet->m_nStartTick = nStartTick;
    pSet->m_fPrecipitationShare = fPrecipitation;
    pSet->m_nFirstColour = nColour;
    return pSet;
}

// The value the next main-stream draw from lo to hi will give, without drawing it.
int PeekMainDraw(int nLo, int nHi)
{
    // Drawing from a copy leaves the real stream and its draw count untouched. The formula must
    // match the one the stream uses: a raw value of 16384 for 1 to 1000 gives 1 + 16384 * 1000 /
    // 32768 = 501. The 64-bit product keeps wide ranges from overflowing.
    CRandStream copy = g_MainRandStream;
    return nLo + static_cast<int>(static_cast<int64_t>(copy.Next()) * (nHi - nLo + 1) / 32768);
}

// Seeds the main stream so that its next draw from 1 to 1000 passes (or fails) the test r < limit.
void SeedForGustDraw(bool bPass, int nLimit)
{
    // The loop has no upper bound and relies on a fitting seed turning up. With a limit of 3 only
    // the draws 1 and 2 pass, so many seeds may be tried. The draw is only peeked at, so it is
    // still the next one when the function returns.
    for (uint32_t uSeed = 2;; ++uSeed) {
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        if ((PeekMainDraw(1, 1000) < nLimit) == bPass) return;
    }
}

// The weather starts without Init, which is enough for the gust test, as that uses only the
// current set. Both streams and the frame counter are shared by the whole process, so they are set
// anew for each test.
class WeatherParamsTest : public testing::Test {
protected:
    void SetUp() override
    {
        MATH_SeedRandom(RAND_STREAM_MAIN, 7);
        MATH_SeedRandom(RAND_STREAM_EFFECTS, 8);
        B3D_SetFrameCounter(0);
    }
    void TearDown() override { B3D_SetFrameCounter(0); }

    CWeatherParams m_weather;
};

} // namespace

TEST(WeatherParamSet, InterpolationVisibilityAndDimming)
{
    CWeatherParamSet from;
    from.m_nFirstColour = 0x000000;
    from.m_ptWind = CPt2i(0, -10);
    from.m_ptGust = CPt2i(4, 4);
    CWeatherParamSet to;
    to.m_nFirstColour = 0x0000ff;
    to.m_nSecondColour = 0x102030;
    to.m_ptWind = CPt2i(5, 10);
    to.m_fPrecipitationShare = 0.5f;
    to.m_nStartTick = 99;
    // Blue goes halfway from 0 to 255, 127.5, and rounds to 0x80. In the second colour 0xc1 is
    // 193, so red becomes (193 + 16) / 2 = 104.5, rounded to 105 or 0x69. Blending the packed
    // number as a whole would carry between channels.
    from.Interpolate(to, 0.5f);
    EXPECT_EQ(from.m_nFirstColour, 0x000080);
    EXPECT_EQ(from.m_nSecondColour, 0x697179) << "0xc1c1c1 halfway to 0x102030, each channel rounded";
    EXPECT_EQ(from.m_ptWind, CPt2i(3, 0)) << "2.5 rounds up";
    EXPECT_FLOAT_EQ(from.m_fPrecipitationShare, 0.25f);
    EXPECT_EQ(from.m_nStartTick, -1) << "the start tick stays";
    EXPECT_EQ(from.m_ptGust, CPt2i(4, 4));

    CWeatherParamSet copy;
    copy.m_ptGust = CPt2i(-2, 1);
    copy.CopyFrom(from);
    EXPECT_EQ(copy.m_ptGust, CPt2i(-2, 1)) << "the gust is never copied";
    EXPECT_EQ(copy.m_nFirstColour, 0x000080);

    // Visibility is 1.04 less 2000 times the density: 0.0002 gives 1.04 - 0.4 = 0.64. It is held
    // at 0 from below, as 0.0015 would give -1.96, but not at 1 from above, so no fog at all gives
    // 1.04.
    const struct {
        float fDensity;
        float fVisibility;
    } visibilities[] = {{0.00002f, 1.0f}, {0.0005f, 0.04f}, {0.0002f, 0.64f}, {0.0f, 1.04f}, {0.00052f, 0.0f},
                        // The worst keyframe of the demo fog (0.00012): ten times 1.25 times it sees nothing.
                        {0.0015f, 0.0f}};
    for (const auto& c : visibilities) {
        CWeatherParamSet set;
        set.m_fFogDensity = c.fDensity;
        set.ComputeVisibility();
        EXPECT_NEAR(set.m_fVisibility, c.fVisibility, 1e-6) << c.fDensity;
    }
    // The share counts up to 0.8 at most, and type 2, rain, takes 0.8 of that: a full share gives
    // 0.8 * 0.8 = 0.64, against 0.8 for snow.
    const struct {
        float fShare;
        int nType;
        float fDimming;
    } dimmings[] = {{0.5f, 2, 0.4f}, {1.0f, 2, 0.64f}, {1.0f, 1, 0.8f}, {0.25f, 1, 0.25f}};
    for (const auto& c : dimmings) {
        CWeatherParamSet set;
        set.m_fPrecipitationShare = c.fShare;
        set.ComputeDimming(c.nType);
        EXPECT_NEAR(set.m_fPrecipitationDimming, c.fDimming, 1e-6) << c.fShare << " type " << c.nType;
    }
}

TEST_F(WeatherParamsTest, TheTimelineHoldsBeforeItsStartInterpolatesAndEndsOnTheLastSet)
{
    CWeatherParamSet initial;
    initial.m_nStartTick = 10;
    initial.m_nFirstColour = 0x000000;
    m_weather.Init(2, initial, CRect(0, 0, 1000, 1000));
    // The sets are queued out of order on purpose. The queue sorts them by start tick and puts a
    // newcomer before its equals, so the order becomes 0.1, 0.2, 0.3.
    m_weather.QueueParameterSet(MakeSet(30, 0.3f, 0x0000ff));
    m_weather.QueueParameterSet(MakeSet(20, 0.2f, 0x0000ff));
    m_weather.QueueParameterSet(MakeSet(20, 0.1f, 0x0000ff));
    ASSERT_EQ(m_weather.GetQueuedSetCount(), 3);

    // Tick 5 lies before the first set's start at 10, where the blend factor would be negative;
    // the first set is held instead.
    B3D_SetFrameCounter(5);
    m_weather.UpdateParameterSets();
    EXPECT_EQ(m_weather.GetCurrentSet().m_nFirstColour, 0x000000) << "no extrapolation before the from set";
    // Tick 15 is halfway between 10 and 20, so the share is half of 0.1 and blue is 0x80.
    B3D_SetFrameCounter(15);
    m_weather.UpdateParameterSets();
    EXPECT_EQ(m_weather.GetToSet().m_nStartTick, 20);
    EXPECT_FLOAT_EQ(m_weather.GetToSet().m_fPrecipitationShare, 0.1f) << "a set goes before sets of its start tick";
    EXPECT_EQ(m_weather.GetCurrentSet().m_nFirstColour, 0x000080);
    EXPECT_FLOAT_EQ(m_weather.GetCurrentSet().m_fPrecipitationShare, 0.05f);
    // Both sets of tick 20 are passed in one update, and the later one in the queue, 0.2, becomes
    // the start of the next stretch: halfway to 0.3 is 0.25. The counter only moves forward here,
    // as passed sets leave the queue.
    B3D_SetFrameCounter(25);
    m_weather.UpdateParameterSets();
    EXPECT_FLOAT_EQ(m_weather.GetFromSet().m_fPrecipitationShare, 0.2f) << "the two sets of tick 20 were passed";
    EXPECT_NEAR(m_weather.GetCurrentSet().m_fPrecipitationShare, 0.25f, 1e-6);
    B3D_SetFrameCounter(1000);
    m_weather.UpdateParameterSets();
    EXPECT_EQ(m_weather.GetQueuedSetCount(), 0);
    EXPECT_FLOAT_EQ(m_weather.GetCurrentSet().m_fPrecipitationShare, 0.3f);
    EXPECT_EQ(m_weather.GetCurrentSet().m_nFirstColour, 0x0000ff);
}

TEST_F(WeatherParamsTest, TheGustFollowsTheWindOnAPassingDrawElseFallsBackTowardStillAir)
{
    // A passing draw works on each axis by itself: 0 grows by one to 1, 5 comes straight down to
    // the wind's 3, and a y of 2 stays where the wind has no y. A failing draw takes each axis one
    // step toward 0, so 2, -1 becomes 1, 0.
    const struct {
        bool bPass;
        CPt2i gust;
        CPt2i expected;
    } cases[] = {{true, {0, 0}, {1, 0}}, {true, {5, 0}, {3, 0}}, {false, {2, -1}, {1, 0}}, {true, {0, 2}, {1, 2}}};
    for (const auto& c : cases) {
        CWeatherParamSet& set = m_weather.GetCurrentSet();
        set.m_ptWind = CPt2i(3, 0);
        set.m_ptGust = c.gust;
        SeedForGustDraw(c.bPass, 3);
        // The count is read after seeding, so it covers the draw of UpdateWind alone.
        const int nDraws = MATH_GetRandomDrawCount();
        m_weather.UpdateWind();
        EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws + 1);
        EXPECT_EQ(set.m_ptGust, c.expected) << "gust " << c.gust.x << "," << c.gust.y;
    }
    CWeatherParamSet& set = m_weather.GetCurrentSet();
    set.m_ptWind = CPt2i(-300, 400);
    set.m_ptGust = CPt2i(0, 0);
    // A failing draw on a gust of 0, 0 has nowhere to fall back to, so the gust would change only
    // if the draw had passed.
    SeedForGustDraw(false, 75);
    m_weather.UpdateWind();
    EXPECT_EQ(set.m_ptGust, CPt2i(0, 0)) << "a strong wind still lets only draws below 75 pass";
    SeedForGustDraw(true, 75);
    m_weather.UpdateWind();
    EXPECT_EQ(set.m_ptGust, CPt2i(-1, 1));
}

TEST_F(WeatherParamsTest, InitDrawsAPointPerBankOutAndAHeightAndPointPerActiveParticle)
{
    SWeatherGlobals& globals = WEATHER_GetGlobals();
    // Values as an earlier battle might leave them, so that the checks below show Init resetting
    // them.
    globals.nLastFogSpawnTick = 5000;
    globals.bFogAllowed = false;
    CWeatherParamSet initial;
    initial.m_fFogBankShare = 0.2f;
    initial.m_fPrecipitationShare = 0.5f;
    const int nDraws = MATH_GetRandomDrawCount();
    m_weather.Init(2, initial, CRect(100, 200, 1100, 700));
    // 0.2 of 50 banks is 10 banks with two draws each, and half of 2500 particles is 1250 with
    // three each: 20 + 3750 draws in all. Objects that start inactive take none, so the shares
    // decide how far the main stream moves.
    EXPECT_EQ(MATH_GetRandomDrawCount() - nDraws, 10 * 2 + 1250 * 3);
    EXPECT_EQ(globals.pCurrent, &m_weather);
    EXPECT_EQ(globals.nLastFogSpawnTick, -1000) << "a new battle starts a new spawn interval";
    EXPECT_TRUE(globals.bFogAllowed);
    EXPECT_EQ(m_weather.GetWidth(), 1000);
    EXPECT_EQ(m_weather.GetHeight(), 500);
    EXPECT_EQ(m_weather.GetParticleCount(), 2500);
    EXPECT_EQ(m_weather.GetActiveParticleCount(), 1250);
    EXPECT_EQ(m_weather.GetFogBankCount(), 50);
    EXPECT_EQ(m_weather.GetFogBanksOut(), 10);
    // The active particles are the ones with the lowest ids, so 1249 is the last active and 1250
    // the first idle one.
    EXPECT_TRUE(m_weather.GetParticle(1249).IsActive());
    EXPECT_FALSE(m_weather.GetParticle(1250).IsActive());
    EXPECT_EQ(m_weather.GetParticle(7).m_nKind, 2);
    for (int i = 0; i < 10; ++i) {
        const CPt2i at = m_weather.GetFogBank(i).m_ptPosition;
        EXPECT_TRUE(CRect(100, 200, 1101, 701).Contains(at)) << i;
        EXPECT_TRUE(m_weather.GetFogBank(i).IsActive());
    }
    EXPECT_FALSE(m_weather.GetFogBank(10).IsActive());

    // Reset empties the pools, and the same object can then be set up for another kind of
    // precipitation.
    m_weather.Reset();
    EXPECT_EQ(m_weather.GetParticleCount(), 0);
    EXPECT_EQ(m_weather.GetFogBanksOut(), 0);
    m_weather.Init(1, initial, CRect(0, 0, 500, 500));
    EXPECT_EQ(m_weather.GetParticle(0).m_nKind, 1) << "snow";
}

TEST_F(WeatherParamsTest, TheActiveShareOfParticlesFollowsTheCurrentSet)
{
    CWeatherParamSet initial;
    initial.m_nStartTick = 0;
    m_weather.Init(2, initial, CRect(0, 0, 1000, 1000));
    m_weather.QueueParameterSet(MakeSet(1, 0.5f));
    m_weather.QueueParameterSet(MakeSet(2, 0.2f));
    // The sets start on the very ticks tested, and a set counts as reached on its own start tick,
    // so each share applies unblended: 0.5 of 2500 is 1250, then 0.2 is 500.
    B3D_SetFrameCounter(1);
    m_weather.Update(true);
    EXPECT_EQ(m_weather.GetActiveParticleCount(), 1250);
    EXPECT_TRUE(m_weather.GetParticle(1249).IsActive());
    B3D_SetFrameCounter(2);
    m_weather.Update(true);
    EXPECT_EQ(m_weather.GetActiveParticleCount(), 500);
    EXPECT_TRUE(m_weather.GetParticle(499).IsActive());
    // A falling share switches off the highest ids and leaves those below the new count active.
    EXPECT_FALSE(m_weather.GetParticle(500).IsActive());
    EXPECT_FALSE(m_weather.GetParticle(1249).IsActive());
    B3D_SetFrameCounter(3);
    m_weather.QueueParameterSet(MakeSet(3, 0.9f));
    m_weather.Update(false);
    EXPECT_EQ(m_weather.GetActiveParticleCount(), 500) << "without the full update the particles stay as they are";
}

// The weather gives the rain particles that go back to the top their new points before it moves every height:
// the heights, points and effects-stream draws must be those of stepping each active particle alone in id
// order, also while the share of active particles grows and shrinks.
TEST_F(WeatherParamsTest, TheRainPoolFallsAsEachParticleSteppedAloneInIdOrder)
{
    CWeatherParamSet initial;
    initial.m_fPrecipitationShare = 0.5f;
    m_weather.Init(CWeatherParams::PRECIPITATION_RAIN, initial, CRect(0, 0, 1000, 1000));
    // Two sets with 0.8 make a level stretch from tick 30 to 45; with only the first, the share
    // would start to sink at 30. The pool thus grows, holds and shrinks within 80 frames.
    m_weather.QueueParameterSet(MakeSet(30, 0.8f));
    m_weather.QueueParameterSet(MakeSet(45, 0.8f));
    m_weather.QueueParameterSet(MakeSet(60, 0.3f));
    std::vector<CRainObj> alone;
    // The copies are taken after Init and before the first update, so they start with the same
    // heights and points, the idle particles included. The cast holds because Init was asked for
    // rain.
    for (int i = 0; i < m_weather.GetParticleCount(); ++i)
        alone.push_back(static_cast<CRainObj&>(m_weather.GetParticle(i)));
    // This saved stream lets the replay begin at the same draw as the pool did.
    const CRandStream effects = g_EffectsRandStream;
    std::vector<int> activeCounts;
    for (int nFrame = 1; nFrame <= 80; ++nFrame) {
        B3D_SetFrameCounter(nFrame);
        m_weather.Update(true);
        activeCounts.push_back(m_weather.GetActiveParticleCount());
    }
    EXPECT_EQ(activeCounts[39], 2000) << "grown to 0.8";
    EXPECT_EQ(activeCounts[79], 750) << "down to 0.3";
    // The pool's end state must be kept before the stream is wound back, or there would be nothing
    // left to compare with.
    const CRandStream afterPool = g_EffectsRandStream;
    g_EffectsRandStream = effects;
    // The replay uses the number of active particles recorded for each frame, so a particle that
    // joins late goes on from its starting height and falls only in the frames it was active. An
    // equal stream state at the end shows that as many draws were taken.
    for (const int nActive : activeCounts)
        for (int i = 0; i < nActive; ++i) alone[static_cast<size_t>(i)].Update();
    EXPECT_EQ(g_EffectsRandStream.GetState(), afterPool.GetState());
    for (size_t i = 0; i < alone.size(); ++i) {
        const CPrecipitationObj& pooled = m_weather.GetParticle(static_cast<int>(i));
        ASSERT_EQ(pooled.m_nHeight, alone[i].m_nHeight) << i;
        ASSERT_EQ(pooled.m_ptPosition, alone[i].m_ptPosition) << i;
    }
}

// The full update runs particles, fog banks and drifting effects; none of them may touch the main stream.
TEST_F(WeatherParamsTest, EachUpdateDrawsOnceOnTheMainStreamWithOrWithoutTheFullWeather)
{
    CWeatherParamSet initial;
    initial.m_ptWind = CPt2i(40, -20);
    initial.m_fFogBankShare = 0.5f;
    initial.m_fPrecipitationShare = 1.0f;
    m_weather.Init(1, initial, CRect(0, 0, 2000, 2000));
    // The effects make sure that the full update has drifting objects to move besides snow and
    // fog.
    for (int i = 0; i < 20; ++i)
        m_weather.CreateDriftEffect(i, CPt2i(500, 500), 0.9, 0.9, 1.07, 0.1, 0.01, NO_VELOCITY, 3, 0);
    const uint32_t uEffects = g_EffectsRandStream.GetState();
    for (int nFrame = 1; nFrame <= 30; ++nFrame) {
        B3D_SetFrameCounter(nFrame);
        const int nDraws = MATH_GetRandomDrawCount();
        // Even frames run the full weather and odd ones do not, yet each takes exactly one main
        // draw, the gust's. Were it otherwise, the main stream would depend on whether the weather
        // is shown in full.
        m_weather.Update(nFrame % 2 == 0);
        EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws + 1) << nFrame;
    }
    EXPECT_NE(g_EffectsRandStream.GetState(), uEffects) << "drift, snow and fog draw on the effects stream";
}

TEST_F(WeatherParamsTest, EndedEffectsAreHandedBackAndDeletedSoNoListGrows)
{
    CWeatherParamSet initial;
    m_weather.Init(2, initial, CRect(0, 0, 1000, 1000));
    // The create calls return plain pointers to effects that the weather owns. This area effect
    // would end at its first step with a factor of 0.05, so its survival shows that the weather
    // does not step it.
    CWeatherFadeObj* pArea = m_weather.CreateAreaEffect(1, CPt2i(5, 5), 1.0, 0.05, 1.0, 1.0, 0.2, NO_VELOCITY, 0, 0);
    CWeatherFadeObj* pDust = m_weather.CreateDustEffect(2, CPt2i(6, 6), 1.0f, 0.5f, 3, 0, 1.1f, 0.5f, 0.2f, false);
    EXPECT_EQ(pDust->m_nKind, 4);
    EXPECT_EQ(m_weather.CreateDustEffect(3, CPt2i(6, 6), 1.0f, 0.5f, 3, 0, 1.1f, 0.5f, 0.2f, true)->m_nKind, 6);
    EXPECT_TRUE(pDust->IsActive());
    EXPECT_EQ(pDust->m_ptPosition, CPt2i(6, 6));
    // Dust halves from 1.0 with each full update: 0.5 and 0.25 stay, and 0.125 falls below 0.2 on
    // the third.
    m_weather.Update(true);
    m_weather.Update(true);
    EXPECT_EQ(m_weather.GetActiveEffects().size(), 3u) << "0.5 and 0.25 stay above 0.2";
    m_weather.Update(true);
    ASSERT_EQ(m_weather.GetFinishedEffects().size(), 2u) << "0.125 does not";
    EXPECT_EQ(m_weather.GetFinishedEffects()[0].get(), pDust) << "in list order";
    ASSERT_EQ(m_weather.GetActiveEffects().size(), 1u);
    EXPECT_EQ(m_weather.GetActiveEffects()[0].get(), pArea);
    EXPECT_DOUBLE_EQ(pArea->m_dIntensity, 1.0) << "the battlefield updates area effects";
    // Ended effects stay alive in the finished list until this call, so pDust must not be used
    // after it.
    m_weather.DeleteFinishedEffects();
    EXPECT_TRUE(m_weather.GetFinishedEffects().empty());

    size_t nRoom = 0;
    for (int nFrame = 0; nFrame < 400; ++nFrame) {
        for (int i = 0; i < 50; ++i)
            m_weather.CreateDustEffect(i, CPt2i(i, i), 1.0f, 0.05f, 3, 0, 1.0f, 1.0f, 0.2f, false);
        m_weather.Update(true);
        m_weather.DeleteFinishedEffects();
        // By frame 10 the list has held a full frame's load, so any later growth in capacity would
        // mean that ended effects pile up.
        if (nFrame == 10) nRoom = m_weather.GetActiveEffects().capacity();
    }
    EXPECT_EQ(m_weather.GetActiveEffects().size(), 1u);
    EXPECT_EQ(m_weather.GetActiveEffects().capacity(), nRoom) << "the lists keep their room over a battle";
    // One more live effect joins the area effect, so Reset has something to delete.
    m_weather.CreateSplashEffect(9, CPt2i(0, 0), 1.0f, 0.9f, 1.0, 1.0, 0, 0);
    m_weather.Reset();
    EXPECT_TRUE(m_weather.GetActiveEffects().empty()) << "Reset deletes every effect (the leak check sees the rest)";
}

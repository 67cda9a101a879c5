// datatool effects weather: rain and fog on a 20000 x 16000 field for a number of frames, with one later set.
#include "EffectsWeather.h"

#include <cstdio>
#include <cstdlib>

#include "ArgParse.h"
#include "Commands.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/WeatherParams.h"
#include "Math/RandStream.h"

namespace {

// Runs rain and fog without any battle around them and prints the particles, visibility, gust and
// random draws they end with. The seed sets both random streams and the frame counter starts at
// zero, so equal arguments start from equal state. A first parameter set starts the weather and a
// second, with thicker fog and less rain, is queued for a later tick.
const char* const EFFECTS_WEATHER_USAGE = "usage: datatool effects weather SEED FRAMES";
constexpr long MAX_FRAMES = 1000000;
constexpr int LATER_SET_TICK = 100;

CWeatherParamSet MakeStartSet()
{
    CWeatherParamSet set;
    set.m_ptWind = CPt2i(60, -40);
    set.m_fFogDensity = 0.0002f;
    set.m_fFogBankShare = 0.2f;
    set.m_fPrecipitationShare = 0.5f;
    set.m_nStartTick = 0;
    // Both computations read the fields set above, so they come last.
    set.ComputeVisibility();
    set.ComputeDimming(CWeatherParams::PRECIPITATION_RAIN);
    return set;
}

} // namespace

int DATATOOL_EffectsWeather(int argc, char** argv)
{
    long nSeed = 0;
    long nFrames = 0;
    // argv[0] is the word "weather", so two arguments must remain after it.
    if (!DATATOOL_ArgCountIs(argc - 1, 2) || !DATATOOL_ArgLong("SEED", argv[1], 0, 0x7fffffffL, nSeed) ||
        !DATATOOL_ArgLong("FRAMES", argv[2], 0, MAX_FRAMES, nFrames))
        return DATATOOL_Fail("%s", EFFECTS_WEATHER_USAGE);
    MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(nSeed));
    MATH_SeedRandom(RAND_STREAM_EFFECTS, static_cast<uint32_t>(nSeed));
    B3D_SetFrameCounter(0);
    CWeatherParams weather;
    const CWeatherParamSet start = MakeStartSet();
    // Wind and fog bank share carry over from the copy; visibility and dimming have to be computed
    // again after the changes.
    auto pLater = std::make_unique<CWeatherParamSet>(start);
    pLater->m_nStartTick = LATER_SET_TICK;
    pLater->m_fFogDensity = 0.0005f;
    pLater->m_fPrecipitationShare = 0.25f;
    pLater->ComputeVisibility();
    pLater->ComputeDimming(CWeatherParams::PRECIPITATION_RAIN);
    weather.Init(CWeatherParams::PRECIPITATION_RAIN, start, CRect(0, 0, 20000, 16000));
    weather.QueueParameterSet(std::move(pLater));
    for (long i = 0; i < nFrames; ++i) {
        // The counter moves before the update, so the first update does not run at frame 0.
        B3D_AdvanceFrameCounter();
        weather.Update(true);
    }
    const CWeatherParamSet& current = weather.GetCurrentSet();
    std::printf("weather frames %ld particles %d visibility %.4f gust %d,%d draws %d\n", nFrames,
                weather.GetActiveParticleCount(), static_cast<double>(current.m_fVisibility), current.m_ptGust.x,
                current.m_ptGust.y, MATH_GetRandomDrawCount());
    return 0;
}

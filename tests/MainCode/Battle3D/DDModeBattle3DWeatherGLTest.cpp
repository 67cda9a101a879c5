// The demo battle's snow and rain drawn by the GL renderer (Xvfb with Mesa; skipped without a display or the demo
// data): with the weather's particles out at its full share, they cover a small share of the view in their
// picture's pale colours, and the field shows through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Engine3D/BillboardInst.h"
#include "MainCode/Battle3D/BattleSceneIds.h"
#include "MainCode/Battle3D/DemoBattleGLFixture.h"
#include "MainCode/Battlefield/WeatherParamSet.h"
#include "MainCode/Battlefield/WeatherParams.h"

namespace {

// The 3D view left of the side panel and above the bottom bar.
constexpr int SKY_VIEW_LEFT = 0, SKY_VIEW_RIGHT = 890, SKY_VIEW_TOP = 0, SKY_VIEW_BOTTOM = 740;
// A pixel's red, green and blue changed by this much in all: a particle covers it.
constexpr int STRONG_CHANGE = 90;

int Channel(uint32_t nColour, int i)
{
    return int((nColour >> (8 * i)) & 0xFF);
}

// A pixel a particle covers rather than blends into with its edge.
bool IsStrongChange(uint32_t nPixel, uint32_t nClear)
{
    int nChange = 0;
    for (int i = 0; i < 3; ++i) nChange += std::abs(Channel(nPixel, i) - Channel(nClear, i));
    return nChange >= STRONG_CHANGE;
}

// The pale grey or white of the particles' pictures: a pale pixel, or one that the particle has lightened alike in
// red, green and blue (a see-through raindrop over the grass).
bool IsPale(uint32_t nPixel, uint32_t nClear)
{
    int nLow = 255, nHigh = 0, nLeast = 255, nMost = -255;
    for (int i = 0; i < 3; ++i) {
        nLow = std::min(nLow, Channel(nPixel, i));
        nHigh = std::max(nHigh, Channel(nPixel, i));
        const int nLighter = Channel(nPixel, i) - Channel(nClear, i);
        nLeast = std::min(nLeast, nLighter);
        nMost = std::max(nMost, nLighter);
    }
    return (nLow >= 100 && nHigh - nLow <= 60) || (nLeast > 0 && 2 * nLeast >= nMost);
}

class DDModeBattle3DSceneDemoWeatherGL : public CDemoBattleGLTest {
protected:
    // The demo battle in a weather kind, its particles out at the share its keyframes reach.
    void StartInWeather(int nKind)
    {
        ASSERT_NO_FATAL_FAILURE(StartDemoBattle(false, [nKind](CBattleInfo& info) { info.m_nWeather = nKind; }));
        CWeatherParams& weather = m_pMode->GetBattlefield()->GetWeatherParams();
        CWeatherParamSet full;
        full.m_fPrecipitationShare = PRECIPITATION;
        weather.Init(weather.GetPrecipitationType(), full, m_pMode->GetBattlefield()->GetBounds());
    }
    std::vector<uint8_t> DrawWithoutParticles()
    {
        return Draw([](C3DScrollScene& scene) {
            for (int i = 0; i < CWeatherParams::PARTICLE_COUNT; ++i)
                if (CBillboardInst* pInstance = scene.GetBillboardInst(BATTLE_PARTICLE_INSTANCE_FIRST + i))
                    pInstance->m_bVisible = false;
        });
    }

    static constexpr float PRECIPITATION = 0.8f;
};

} // namespace

TEST_F(DDModeBattle3DSceneDemoWeatherGL, ParticlesCoverASmallShareOfTheViewInTheirPicturesColours)
{
    const struct {
        const char* pszName;
        int nKind;
        int nType;
    } weathers[] = {{"snow", 2, CWeatherParams::PRECIPITATION_SNOW}, {"rain", 3, CWeatherParams::PRECIPITATION_RAIN}};
    for (const auto& weather : weathers) {
        SCOPED_TRACE(weather.pszName);
        ASSERT_NO_FATAL_FAILURE(StartInWeather(weather.nKind));
        const CWeatherParams& params = m_pMode->GetBattlefield()->GetWeatherParams();
        ASSERT_EQ(params.GetPrecipitationType(), weather.nType);
        EXPECT_EQ(params.GetActiveParticleCount(), int(CWeatherParams::PARTICLE_COUNT * PRECIPITATION));
        LookAtArmy(0, int(m_pMode->GetScrollScene()->GetZoomMin()));
        const std::vector<uint8_t> clear = DrawWithoutParticles();
        const std::vector<uint8_t> frame = Draw();
        int nChanged = 0, nStrong = 0, nPale = 0, nView = 0;
        for (int y = SKY_VIEW_TOP; y < SKY_VIEW_BOTTOM; ++y)
            for (int x = SKY_VIEW_LEFT; x < SKY_VIEW_RIGHT; ++x) {
                ++nView;
                const uint32_t nPixel = PixelAt(frame, x, y), nClear = PixelAt(clear, x, y);
                if (nPixel == nClear) continue;
                ++nChanged;
                if (!IsStrongChange(nPixel, nClear)) continue;
                ++nStrong;
                nPale += IsPale(nPixel, nClear);
            }
        const double dShare = double(nChanged) / double(nView);
        RecordProperty(std::string(weather.pszName) + "_share_per_mille", int(dShare * 1000.0));
        // Some thousand flakes or drops of a few pixels: they show, and the field shows through them.
        EXPECT_GT(nChanged, 500);
        EXPECT_LT(dShare, 0.03);
        EXPECT_GT(nStrong, 100);
        EXPECT_GT(nPale, nStrong * 3 / 4) << "pale pixels of " << nStrong;
        m_pMode.reset();
    }
}

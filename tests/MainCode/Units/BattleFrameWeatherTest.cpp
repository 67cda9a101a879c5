// The weather in the headless frame driver: the display's fog option changes no main-stream draw and no checksum,
// and every frame draws once for the gust and once for each swaying tree.
#include <gtest/gtest.h>

#include <vector>

#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/BattleState.h"
#include "MainCode/Units/DivisionFixture.h"
#include "MainCode/Units/OrderInformationList.h"

namespace {

constexpr float SMOKE_RISE[3] = {0.0f, 10.0f, 0.0f};

struct SWeatherWorld : SDivisionWorld {
    COrderInformationList pending;

    explicit SWeatherWorld(int nTrees)
    {
        // The trees stand in a row 60 apart at y = 1900, well off the armies at y = 1000.
        for (int i = 0; i < nTrees; ++i) {
            auto pTree = std::make_unique<CTerrain>(TERRAIN_TYPE_MESH, i, COrientation(), CPt2i(100 + 60 * i, 1900),
                                                    PT2I_NONE);
            pTree->m_nFlags = TERRAIN_DATABASE_OBJECT;
            field.GetStructures().Add(std::move(pTree));
        }
        field.FinalizeTerrain();
        CWeatherParamSet start;
        start.m_ptWind = CPt2i(60, -40);
        start.m_fFogBankShare = 0.2f;
        start.m_fPrecipitationShare = 0.5f;
        start.m_nStartTick = 0;
        field.GetWeatherParams().Init(2, start, field.GetBounds());
        // A copy of the start set with two fields changed: from tick 30 the precipitation share is
        // 0.25 instead of 0.5.
        auto pLater = std::make_unique<CWeatherParamSet>(start);
        pLater->m_nStartTick = 30;
        pLater->m_fPrecipitationShare = 0.25f;
        field.GetWeatherParams().QueueParameterSet(std::move(pLater));
    }
    ~SWeatherWorld() { pending.Clear(true); }

    // Kept apart from the constructor, so a world can also run without armies, and a frame's draws
    // then come from the weather alone.
    void AddArmies()
    {
        AddDivision(0, 1, 40, 0, CPt2i(700, 1000));
        AddDivision(1, 1, 40, 0, CPt2i(1300, 1000));
        for (auto& pArmy : armies) field.AddArmy(std::move(pArmy));
    }
};

// The battle's per-frame checksums and draw counts, with the full weather and the effects the display makes
// then (smoke that drifts, dust), or without.
std::vector<uint32_t> RunBattle(bool bFull, uint32_t uEffectsSeed)
{
    SWeatherWorld world(3);
    world.AddArmies();
    MATH_SeedRandom(RAND_STREAM_EFFECTS, uEffectsSeed);
    std::vector<uint32_t> frames;
    for (int nFrame = 1; nFrame <= 60; ++nFrame) {
        CWeatherParams& weather = world.field.GetWeatherParams();
        if (bFull) {
            weather.CreateDriftEffect(nFrame, CPt2i(900, 900), 0.9, 0.9, 1.07, 0.1, 0.01, SMOKE_RISE, 3, 0);
            weather.CreateDustEffect(nFrame, CPt2i(800, 1000), 1.0f, 0.93f, 3, 0, 1.08f, 0.03f, 0.1f, false);
        }
        BATTLE_RunFrame(world.field, world.pending, bFull);
        frames.push_back(BATTLE_GetStateChecksum(world.field));
        // Each frame adds two entries, the checksum at an even index and the draw count after it,
        // so 60 frames give 120; readers of the vector step by two.
        frames.push_back(static_cast<uint32_t>(MATH_GetRandomDrawCount()));
    }
    return frames;
}

} // namespace

TEST(BattleFrameWeather, TheFogOptionChangesNoDrawAndNoChecksum)
{
    // The effects streams start from 11 and 12, so an effect that influenced the battle or drew
    // from the main stream would make the two runs differ.
    const std::vector<uint32_t> full = RunBattle(true, 11);
    const std::vector<uint32_t> lite = RunBattle(false, 12);
    ASSERT_EQ(full.size(), lite.size());
    for (size_t i = 0; i < full.size(); i += 2) {
        EXPECT_EQ(full[i], lite[i]) << "checksum of frame " << i / 2 + 1;
        EXPECT_EQ(full[i + 1], lite[i + 1]) << "draws of frame " << i / 2 + 1;
    }
}

TEST(BattleFrameWeather, EachFrameDrawsForTheGustAndEverySwayingTree)
{
    SWeatherWorld world(5);
    for (int nFrame = 1; nFrame <= 40; ++nFrame) {
        const int nDraws = MATH_GetRandomDrawCount();
        const uint32_t uBefore = BATTLE_GetStateChecksum(world.field);
        // The fog option is on in every third frame, and the count expected below is the same with
        // or without it.
        BATTLE_RunFrame(world.field, world.pending, nFrame % 3 == 0);
        // One draw for the gust and five for the trees make 6 a frame. With no armies and no
        // orders in this world nothing else draws.
        EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws + 1 + 5) << nFrame;
        EXPECT_NE(BATTLE_GetStateChecksum(world.field), uBefore) << "the draw count is part of the checksum";
    }
    // Forty frames run past tick 30, so the queued set must have replaced the starting share of
    // 0.5.
    const CWeatherParams& weather = world.field.GetWeatherParams();
    EXPECT_FLOAT_EQ(weather.GetCurrentSet().m_fPrecipitationShare, 0.25f) << "the queued set holds from tick 30";
}

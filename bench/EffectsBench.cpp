// Benchmarks of the battle's effects: the full weather update against the same work on flat arrays, and the
// units' close-to-enemies pass at two sizes of army on a field of constant density, and a volley of
// projectiles traced through the cells against a scan of every unit.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Projectile.h"
#include "MainCode/Battlefield/ProjectileList.h"
#include "MainCode/Battlefield/WeatherParams.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"
#include "BenchField.h"
#include "BenchScenarioRandom.h"

namespace {

constexpr int DUST_EFFECTS = 200;
constexpr int WEATHER_WIDTH = 20000;
constexpr int WEATHER_HEIGHT = 16000;

// Full rain and fog with 200 dust puffs that never end, as in a long battle with the fog option on.
void BM_WeatherUpdate(benchmark::State& state)
{
    MATH_SeedRandom(RAND_STREAM_MAIN, 1);
    MATH_SeedRandom(RAND_STREAM_EFFECTS, 2);
    B3D_SetFrameCounter(0);
    CWeatherParams weather;
    CWeatherParamSet start;
    start.m_ptWind = CPt2i(60, -40);
    start.m_fFogBankShare = 1.0f;
    start.m_fPrecipitationShare = 1.0f;
    weather.Init(CWeatherParams::PRECIPITATION_RAIN, start, CRect(0, 0, WEATHER_WIDTH, WEATHER_HEIGHT));
    for (int i = 0; i < DUST_EFFECTS; ++i)
        weather.CreateDustEffect(i, CPt2i(10 * i, 20 * i), 1.0f, 1.0f, 3, 0, 1.0f, 0.5f, 0.1f, false);
    for (auto _ : state) {
        B3D_AdvanceFrameCounter();
        weather.Update(true);
        weather.DeleteFinishedEffects();
    }
    benchmark::DoNotOptimize(weather.GetParticle(0).m_nHeight);
    B3D_SetFrameCounter(0);
}
BENCHMARK(BM_WeatherUpdate);

// The same arithmetic and effects-stream draws on flat arrays: the floor for the weather update.
struct SFlatWeather {
    std::array<int, CWeatherParams::PARTICLE_COUNT> anHeight{};
    std::array<int, CWeatherParams::PARTICLE_COUNT> anX{};
    std::array<int, CWeatherParams::PARTICLE_COUNT> anY{};
    std::array<bool, CWeatherParams::FOG_BANK_COUNT> abOut{};
    std::array<int, CWeatherParams::FOG_BANK_COUNT> anBankX{};
    std::array<int, CWeatherParams::FOG_BANK_COUNT> anBankY{};
    std::array<double, DUST_EFFECTS> adIntensity{};
    std::array<double, DUST_EFFECTS> adSize{};
    int nLastSpawn = -1000;
};

void BM_ReferenceParticles(benchmark::State& state)
{
    MATH_SeedRandom(RAND_STREAM_MAIN, 1);
    MATH_SeedRandom(RAND_STREAM_EFFECTS, 2);
    auto pFlat = std::make_unique<SFlatWeather>();
    SFlatWeather& w = *pFlat;
    for (int i = 0; i < CWeatherParams::PARTICLE_COUNT; ++i) w.anHeight[static_cast<size_t>(i)] = 500 - i % 1000;
    w.adIntensity.fill(1.0);
    w.adSize.fill(0.5);
    const int nWindX = 60;
    const int nWindY = -40;
    int nTick = 0;
    for (auto _ : state) {
        ++nTick;
        benchmark::DoNotOptimize(MATH_RandInt(1, 1000, RAND_STREAM_MAIN));
        for (size_t i = 0; i < w.anHeight.size(); ++i) {
            if (w.anHeight[i] < -500) {
                w.anHeight[i] += 1000;
                w.anX[i] = MATH_RandInt(-500, 500, RAND_STREAM_EFFECTS);
                w.anY[i] = MATH_RandInt(-500, 500, RAND_STREAM_EFFECTS);
            } else {
                w.anHeight[i] -= 50;
            }
        }
        for (size_t i = 0; i < w.abOut.size(); ++i) {
            if (w.abOut[i]) {
                if (w.anBankX[i] < -350 || w.anBankX[i] >= WEATHER_WIDTH + 350 || w.anBankY[i] < -350 ||
                    w.anBankY[i] >= WEATHER_HEIGHT + 350)
                    w.abOut[i] = false;
                else {
                    w.anBankX[i] += nWindX / 10;
                    w.anBankY[i] += nWindY / 10;
                }
            } else if (w.nLastSpawn + 10 < nTick) {
                MATH_RandInt(0, 3, RAND_STREAM_EFFECTS);
                w.anBankY[i] = MATH_RandInt(-300, -100, RAND_STREAM_EFFECTS);
                w.anBankX[i] = MATH_RandInt(-300, WEATHER_WIDTH + 300, RAND_STREAM_EFFECTS);
                w.nLastSpawn = nTick;
                w.abOut[i] = true;
            }
        }
        for (size_t i = 0; i < w.adIntensity.size(); ++i) {
            w.adIntensity[i] *= 1.0;
            w.adSize[i] *= 1.0;
            benchmark::DoNotOptimize(w.adIntensity[i] <= 0.1);
        }
    }
    benchmark::DoNotOptimize(w.anHeight[0]);
}
BENCHMARK(BM_ReferenceParticles);

constexpr int UNITS_PER_BATTALION = 20;
constexpr int BATTALION_PITCH = 280;
constexpr int UNIT_SPACING = 30;

// Two armies of n / 2 units in battalion blocks on a square of free ground at constant density, army 0 west of
// the middle and army 1 east of it, so that the fronts touch. One division per army.
class CCloseScenario {
public:
    explicit CCloseScenario(int nUnits)
    {
        m_nSide = BENCH_SetUpOpenField(m_Field, nUnits);
        MATH_SeedRandom(RAND_STREAM_MAIN, 77);
        CArmy* apArmies[2] = {MakeArmy(0, nUnits / 2), MakeArmy(1, nUnits - nUnits / 2)};
        apArmies[0]->m_apArmies[1] = apArmies[1];
        apArmies[1]->m_apArmies[0] = apArmies[0];
        for (int k = 0; k < 2; ++k) m_Field.AddArmy(std::move(m_apOwned[k]));
    }

    CBattlefield& Field() { return m_Field; }

private:
    CArmy* MakeArmy(int nSlot, int nUnits)
    {
        m_apOwned[nSlot] = std::make_unique<CArmy>(nSlot);
        CArmy& army = *m_apOwned[nSlot];
        for (int k = 0; k < 4; ++k) army.m_anRelations[k] = k == nSlot ? CArmy::RELATION_FRIEND : CArmy::RELATION_ENEMY;
        COrientation facing;
        facing.SetAngle(nSlot == 0 ? 90.0f : 270.0f);
        auto pNew = std::make_unique<CDivision>();
        pNew->m_Facing = facing;
        CDivision& division = army.AddDivision(std::move(pNew));
        const int nColumns = m_nSide / BATTALION_PITCH / 2;
        for (int b = 0; b * UNITS_PER_BATTALION < nUnits; ++b) {
            m_Battalions.push_back(std::make_unique<CBattalion>());
            CBattalion& battalion = *m_Battalions.back();
            battalion.m_pDivision = &division;
            battalion.m_pArmy = &army;
            battalion.m_pBattlefield = &m_Field;
            battalion.m_Facing = facing;
            division.m_Battalions.Add(&battalion);
            const int nColumn = b % nColumns;
            const int nX = nSlot == 0 ? m_nSide / 2 - (nColumn + 1) * BATTALION_PITCH
                                      : m_nSide / 2 + nColumn * BATTALION_PITCH;
            const CPt2i corner(nX + 60, b / nColumns * BATTALION_PITCH + 60);
            for (int i = 0; i < UNITS_PER_BATTALION; ++i) {
                const CPt2i at(corner.x + (i % 5) * UNIT_SPACING, corner.y + (i / 5) * UNIT_SPACING);
                m_Units.push_back(std::make_unique<CUnit>(i, &m_Field, at, facing, 4, &battalion));
                battalion.m_Units.Add(m_Units.back().get());
            }
        }
        return &army;
    }

    // Declared first: the units outlive the field that refers to them.
    std::vector<std::unique_ptr<CBattalion>> m_Battalions;
    std::vector<std::unique_ptr<CUnit>> m_Units;
    CBattlefield m_Field;
    std::unique_ptr<CArmy> m_apOwned[2];
    int m_nSide = 0;
};

// Per frame over every unit, a fifth of them looking through the cells: the time per unit should not grow with
// the army.
void BM_CloseToEnemies(benchmark::State& state)
{
    const int nUnits = static_cast<int>(state.range(0));
    CCloseScenario scenario(nUnits);
    B3D_SetFrameCounter(0);
    for (auto _ : state) {
        B3D_AdvanceFrameCounter();
        scenario.Field().UpdateUnitCloseToEnemiesFlags();
    }
    state.SetItemsProcessed(state.iterations() * nUnits);
    B3D_SetFrameCounter(0);
}
BENCHMARK(BM_CloseToEnemies)->Arg(1000)->Arg(10000);


// 4,000 units in a lattice whose rectangles never overlap, a volley of projectiles fired across them from
// fixed points, and the volley's hits.
class CVolleyScenario {
public:
    static constexpr int UNITS = 4000;
    static constexpr int SPACING = 60;

    CVolleyScenario()
    {
        CBattlePathController& map = m_field.GetBattlefieldInfo().m_PathController;
        map.Init(20000, 16000, 200, 200, 0, false, 0);
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 80; ++y) map.SetCell(CPt2i(x, y), 1);
        int nCellSize = 0;
        CBattlefield::FindCellSize(20000, 16000, nCellSize);
        m_field.InitCells(16000, 20000, nCellSize);
        m_field.GetWeatherParams().GetCurrentSet().m_fVisibility = 0.9f;
        for (int i = 0; i < UNITS; ++i) {
            const CPt2i at(4000 + (i % 80) * SPACING, 4000 + (i / 80) * SPACING);
            m_units.push_back(std::make_unique<CUnit>(1, at, COrientation(), 0));
            m_field.UpdateUnitCells(CRect(at.x - 10, at.y - 10, at.x + 10, at.y + 10), m_units.back().get());
        }
        m_shooter.m_nUnitType = 9;
        m_shooter.m_pBattlefield = &m_field;
    }

    // The volley's projectiles: shots of speed 90 to 250 at 0 to 30 degrees from points west of the lattice.
    void Fire(int nCount)
    {
        CScenarioRandom random(777);
        for (int i = 0; i < nCount; ++i) {
            const CPt2i from(1500 + random.Next(2000), 3500 + random.Next(4000));
            const CPt2i direction(1000, random.Next(600) - 300);
            m_field.AddProjectile(std::make_unique<CProjectile>(0, 0.0, 90 + random.Next(160), random.Next(30), 1,
                                                                direction, from, &m_shooter, nullptr));
        }
    }

    CBattlefield m_field;
    CUnit m_shooter;
    std::vector<std::unique_ptr<CUnit>> m_units;
};

CVolleyScenario& Volley()
{
    static CVolleyScenario s_scenario;
    return s_scenario;
}

// The flight of the field's projectiles to their ends, each step probing the cells every 3 units.
int FlyVolley(CVolleyScenario& scenario, int nCount)
{
    MATH_SeedRandom(RAND_STREAM_MAIN, 5);
    scenario.Fire(nCount);
    CProjectileList& list = scenario.m_field.GetProjectiles();
    const int nBefore = list.GetEndedCount(CProjectile::HIT_UNIT);
    while (!list.empty()) list.StepAll();
    return list.GetEndedCount(CProjectile::HIT_UNIT) - nBefore;
}

// The first unit whose rectangle holds a probe of the step, every unit tested at every probe.
const CUnit* ScanStep(const CVolleyScenario& scenario, const CPt2i& from, const CPt2i& to)
{
    const double d = std::sqrt(std::pow(static_cast<double>(to.x) - from.x, 2.0) +
                               std::pow(static_cast<double>(to.y) - from.y, 2.0));
    if (!(d > 0.0)) return nullptr;
    const double c = 3.0 / d;
    const int n = 1.0 / c >= 1.0 ? static_cast<int>(1.0 / c) : 0;
    for (int i = 1; i <= n; ++i) {
        const CPt2i probe(static_cast<int>(std::floor(from.x + (i - 1) * (c * (to.x - from.x)) + 0.5)),
                          static_cast<int>(std::floor(from.y + (i - 1) * (c * (to.y - from.y)) + 0.5)));
        for (const auto& pUnit : scenario.m_units)
            if (pUnit->m_rcRegistered.Contains(probe)) return pUnit.get();
    }
    return nullptr;
}

// The same flight, frame by frame in list order with the same arithmetic and draws, each probe testing
// every unit's rectangle.
int FlyVolleyByScan(CVolleyScenario& scenario, int nCount)
{
    MATH_SeedRandom(RAND_STREAM_MAIN, 5);
    scenario.Fire(nCount);
    std::vector<CProjectile*> flying;
    for (const auto& pProjectile : scenario.m_field.GetProjectiles()) flying.push_back(pProjectile.get());
    int nHits = 0;
    while (!flying.empty()) {
        size_t nKept = 0;
        for (CProjectile* p : flying) {
            const CUnit* pHit = ScanStep(scenario, p->m_ptPosition, p->m_ptPosition + p->m_ptStep);
            const bool bHit = pHit != nullptr && MATH_RandInt(1, 100, RAND_STREAM_MAIN) < 90;
            if (bHit) const_cast<CUnit*>(pHit)->MissileHit(p->m_nDamage, p);
            nHits += bHit ? 1 : 0;
            if (!bHit && p->Update()) flying[nKept++] = p;
        }
        flying.resize(nKept);
    }
    scenario.m_field.GetProjectiles().Clear();
    return nHits;
}

void BM_ProjectileStep(benchmark::State& state)
{
    CVolleyScenario& scenario = Volley();
    const int nCount = static_cast<int>(state.range(0));
    int nHits = 0;
    for (auto _ : state) nHits = FlyVolley(scenario, nCount);
    // A hit wounds its unit, so both flights are compared on fresh lattices.
    CVolleyScenario stepped;
    CVolleyScenario scanned;
    if (FlyVolley(stepped, nCount) != FlyVolleyByScan(scanned, nCount))
        state.SkipWithError("the reference scan's hits differ");
    state.counters["hits"] = nHits;
}
BENCHMARK(BM_ProjectileStep)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_ReferenceProjectileScan(benchmark::State& state)
{
    CVolleyScenario& scenario = Volley();
    const int nCount = static_cast<int>(state.range(0));
    int nHits = 0;
    for (auto _ : state) nHits = FlyVolleyByScan(scenario, nCount);
    state.counters["hits"] = nHits;
}
BENCHMARK(BM_ReferenceProjectileScan)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

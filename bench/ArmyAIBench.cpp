// Benchmarks of the computer-led armies: every army's frame step over four armies in contact, and the first AI
// tick's sensing of every division against the same pass written plainly (every unit against every rectangle).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/ArmyFormation.h"
#include "MainCode/Units/ArmyFormationList.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/DivSetupInfo.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/FormationSet.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"
#include "../tests/MainCode/Army/PlainSensing.h"
#include "BenchAllocations.h"
#include "BenchField.h"

namespace {

constexpr int ARMIES = 4;
constexpr int TIMED_FRAMES = 64;
constexpr int WARM_UP_FRAMES = 200;
constexpr int AI_PERIOD = 16;
constexpr uint32_t SEED = 29;

// Four computer-led armies of divisions made by their own constructor (commanders of 80 foot, four battalions
// of 20), up to 25 divisions each, on a square field of free ground at constant density: armies 0 and 2 (allies)
// in the west half facing east, 1 and 3 in the east half facing west, 0 and 1 in the north, their front
// divisions touching along the middle. Each army leads in the general attack (mode 1) at AI level 5.
class CFourArmyScenario {
public:
    static constexpr int UNITS_PER_DIVISION = 80;
    static constexpr int MAX_DIVISIONS = CArmy::MAX_DIVISION_ID + 1;

    explicit CFourArmyScenario(int nUnits)
    {
        m_nSide = BENCH_SetUpOpenField(m_Field, nUnits);
        for (int nId : {1, 16}) m_Formations.GetBattFormations().Add(std::make_unique<CBattFormation>(nId));
        m_Formations.GetDivFormations().Add(std::make_unique<CDivFormation>(8));
        m_ArmyFormations.Add(m_pArmyFormation.get());
        B3D_SetFrameCounter(0);
        MATH_SeedRandom(RAND_STREAM_MAIN, SEED);
        m_nDivisions = std::clamp(nUnits / ARMIES / UNITS_PER_DIVISION, 1, MAX_DIVISIONS);
        std::unique_ptr<CArmy> apArmies[ARMIES];
        for (int k = 0; k < ARMIES; ++k) {
            apArmies[k] = std::make_unique<CArmy>(k);
            m_apArmies[k] = apArmies[k].get();
        }
        for (int k = 0; k < ARMIES; ++k) {
            CArmy& army = *m_apArmies[k];
            SetUpArmy(army);
            MakeDivisions(army);
            m_Field.AddArmy(std::move(apArmies[k]));
        }
        for (CArmy* pArmy : m_apArmies) {
            pArmy->PrepareForBattle(0.75);
            pArmy->SetAILevel(5);
            pArmy->m_nAIMode = 1;
        }
    }
    // One battle frame; returns the seconds the armies' steps took and adds their allocations.
    double Frame(long& nAllocations)
    {
        B3D_AdvanceFrameCounter();
        m_Field.GetProjectiles().StepAll();
        const long nBefore = BENCH_GetAllocations();
        const auto start = std::chrono::steady_clock::now();
        for (CArmy* pArmy : m_Field.GetArmies()) pArmy->Action();
        const auto stop = std::chrono::steady_clock::now();
        nAllocations += BENCH_GetAllocations() - nBefore;
        for (CDivision* pDivision : m_Field.GetDivisions()) pDivision->Action();
        for (CBattalion* pBattalion : m_Field.GetBattalions()) pBattalion->Action();
        m_Field.UpdateUnitCloseToEnemiesFlags();
        for (CUnit* pUnit : m_Field.GetUnits()) pUnit->Action();
        m_Field.TakeOverNewMissiles();
        return std::chrono::duration<double>(stop - start).count();
    }
    void WarmUp()
    {
        long nAllocations = 0;
        for (int f = 0; f < WARM_UP_FRAMES; ++f) Frame(nAllocations);
    }
    CArmy& GetArmy(int k) { return *m_apArmies[k]; }
    CBattlefield& GetField() { return m_Field; }
    int CountUnits() const { return m_Field.GetUnits().GetSize(); }
    int CountDivisions() const { return m_nDivisions * ARMIES; }

private:
    void SetUpArmy(CArmy& army)
    {
        const int k = army.m_nSlot;
        army.m_nId = k;
        army.m_pBattlefield = &m_Field;
        army.m_Facing.SetAngle(k % 2 == 0 ? 90.0f : 270.0f);
        army.m_anRelations[k ^ 2] = CArmy::RELATION_FRIEND;
        for (int j = 0; j < ARMIES; ++j) army.m_apArmies[j] = m_apArmies[j];
        army.m_Player.m_nControllerKind = CPlayer::CONTROLLER_COMPUTER;
        army.m_bScriptedOrders = false;
        army.m_pArmyFormationList = &m_ArmyFormations;
        army.m_pFormation = m_ArmyFormations.FindById(1);
        const int nHalf = m_nSide / 2;
        army.m_ptOrigin = CPt2i(k % 2 == 0 ? nHalf / 2 : nHalf + nHalf / 2, k < 2 ? nHalf / 2 : nHalf + nHalf / 2);
        army.InitSectors();
    }

    // The divisions fill the army's quarter of the field in a grid, column 0 along the middle.
    void MakeDivisions(CArmy& army)
    {
        const int k = army.m_nSlot;
        const int nHalf = m_nSide / 2;
        const int nColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(m_nDivisions))));
        const int nRows = (m_nDivisions + nColumns - 1) / nColumns;
        const int nPitchX = nHalf / nColumns;
        const int nPitchY = nHalf / nRows;
        for (int d = 0; d < m_nDivisions; ++d) {
            m_Commanders.push_back(std::make_unique<CPerson>(true));
            CPerson& commander = *m_Commanders.back();
            commander.m_nId = 100 + static_cast<int>(m_Commanders.size());
            commander.m_nSoldiers = UNITS_PER_DIVISION;
            commander.SetUnitType(0);
            const int nAcross = (d % nColumns) * nPitchX + nPitchX / 2;
            CDivSetupInfo setup;
            setup.m_pFormation = m_Formations.GetDivFormations().FindById(8);
            setup.m_pCommander = &commander;
            setup.m_Facing = army.m_Facing;
            setup.m_ptPosition = CPt2i(k % 2 == 0 ? nHalf - nAcross : nHalf + nAcross,
                                       (k < 2 ? 0 : nHalf) + (d / nColumns) * nPitchY + nPitchY / 2);
            setup.m_pArmy = &army;
            army.AddDivision(std::make_unique<CDivision>(d, &m_Field, m_Formations, setup, nullptr));
        }
    }

    std::vector<std::unique_ptr<CPerson>> m_Commanders;
    CFormationSet m_Formations;
    std::unique_ptr<CArmyFormation> m_pArmyFormation = std::make_unique<CArmyFormation>(1);
    CArmyFormationList m_ArmyFormations;
    CBattlefield m_Field;
    CArmy* m_apArmies[ARMIES] = {};
    int m_nSide = 0;
    int m_nDivisions = 0;
};

// Every army's step over 64 frames after 200 warm-up frames; the time is that of the armies' steps per frame
// (the divisions, battalions and units act between them untimed).
void BM_ArmyFrames(benchmark::State& state)
{
    CFourArmyScenario scenario(static_cast<int>(state.range(0)));
    scenario.WarmUp();
    long nAllocations = 0;
    long nQuietAllocations = 0;
    double dTotal = 0.0;
    long nFrames = 0;
    for (auto _ : state) {
        double dSeconds = 0.0;
        for (int f = 0; f < TIMED_FRAMES; ++f) {
            long nFrameAllocations = 0;
            dSeconds += scenario.Frame(nFrameAllocations);
            nAllocations += nFrameAllocations;
            // Frames 4 to 15 of every sixteen run no army's AI step, only the steps of every frame.
            if (B3D_GetFrameCounter() % AI_PERIOD >= ARMIES) nQuietAllocations += nFrameAllocations;
        }
        state.SetIterationTime(dSeconds / TIMED_FRAMES);
        dTotal += dSeconds;
        nFrames += TIMED_FRAMES;
    }
    const int nUnits = scenario.CountUnits();
    state.counters["units"] = nUnits;
    state.counters["divisions"] = scenario.CountDivisions();
    state.counters["per_unit_ns"] = dTotal * 1e9 / static_cast<double>(nFrames) / nUnits;
    state.counters["allocs_per_frame"] = static_cast<double>(nAllocations) / static_cast<double>(nFrames);
    state.counters["allocs_quiet_frame"] =
        static_cast<double>(nQuietAllocations) / (static_cast<double>(nFrames) * (AI_PERIOD - ARMIES) / AI_PERIOD);
    state.counters["draws"] = MATH_GetRandomDrawCount();
}
BENCHMARK(BM_ArmyFrames)->Arg(1000)->Arg(8000)->Iterations(4)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The first AI tick's sensing of every division of army 0 (25 divisions of four battalions at 8,000 units), and
// the same written plainly; both fill the same lists in the same order.
void RunFirstTick(benchmark::State& state, bool bPlain)
{
    CFourArmyScenario scenario(static_cast<int>(state.range(0)));
    CArmy& army = scenario.GetArmy(0);
    std::vector<SPlainZone> zones;
    TEST_PlainSensing(army, scenario.GetField(), -1, zones);
    const auto plain = TEST_ZoneContents(zones);
    army.UpdateIntelligence(-1);
    if (TEST_ZoneContents(zones) != plain) state.SkipWithError("the sensing pass's lists differ from the plain pass's");
    long nFiled = 0;
    for (const auto& list : plain) nFiled += static_cast<long>(list.size());
    for (auto _ : state) {
        if (bPlain) TEST_PlainSensing(army, scenario.GetField(), -1, zones);
        else army.UpdateIntelligence(-1);
    }
    state.counters["rects"] = static_cast<double>(zones.size());
    state.counters["filed"] = static_cast<double>(nFiled);
    state.SetItemsProcessed(state.iterations() * scenario.CountUnits());
}

void BM_FirstTickIntelligence(benchmark::State& state) { RunFirstTick(state, false); }
void BM_ReferenceFirstTick(benchmark::State& state) { RunFirstTick(state, true); }
BENCHMARK(BM_FirstTickIntelligence)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceFirstTick)->Arg(8000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// Benchmark of the battle plans' passes: an army of 25 divisions against one or three enemy armies of 25, one pass
// of the dispatcher on each of the roots -996, 103, -997, -988, 7, 10 and 3 and one of the plan for overlapping
// fronts, with the allocations counted.
#include <benchmark/benchmark.h>

#include <atomic>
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
#include "Math/RandStream.h"
#include "BenchField.h"

namespace {

std::atomic<long> s_nAllocations{0};

} // namespace

// Counts every allocation, so that a pass can show what it allocates. The replacements pair malloc with free
// themselves, which GCC's mismatch check cannot see.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t nSize)
{
    s_nAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(nSize != 0 ? nSize : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int DIVISIONS = 25;
constexpr int UNITS_PER_DIVISION = 80;
constexpr int ROOTS[] = {-996, 103, -997, -988, 7, 10, 3};
// The situations the passes take in turn.
constexpr int SITUATIONS[] = {4, 64, 128, 256, 512, 1024, 4096};
constexpr uint32_t SEED = 37;

// Army 0 facing east in the west half on one of the roots; the enemies facing west in the east half, one above the
// other. Each army's divisions stand in a grid of five by five; the front gap is kept small, so that every root's
// plan runs rather than an advance.
class CPlanPassScenario {
public:
    explicit CPlanPassScenario(int nEnemies) : m_nArmies(1 + nEnemies)
    {
        m_nSide = BENCH_SetUpOpenField(m_Field, m_nArmies * DIVISIONS * UNITS_PER_DIVISION);
        for (int nId : {1, 16}) m_Formations.GetBattFormations().Add(std::make_unique<CBattFormation>(nId));
        m_Formations.GetDivFormations().Add(std::make_unique<CDivFormation>(8));
        for (int nId : ROOTS) {
            auto pFormation = std::make_unique<CArmyFormation>(nId);
            for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i)
                pFormation->SetSlotPosition(i, CPt2i((i % 2 ? -1 : 1) * ((i + 1) / 2) * 203, i > 6 ? 150 : 0));
            m_ArmyFormations.Add(std::move(pFormation));
        }
        B3D_SetFrameCounter(0);
        MATH_SeedRandom(RAND_STREAM_MAIN, SEED);
        std::vector<std::unique_ptr<CArmy>> armies;
        for (int k = 0; k < m_nArmies; ++k) {
            armies.push_back(std::make_unique<CArmy>(k));
            m_apArmies[k] = armies.back().get();
        }
        for (int k = 0; k < m_nArmies; ++k) {
            SetUpArmy(*m_apArmies[k]);
            MakeDivisions(*m_apArmies[k]);
            m_Field.AddArmy(std::move(armies[k]));
        }
        for (int k = 0; k < m_nArmies; ++k) m_apArmies[k]->PrepareForBattle(0.75);
        for (int k = 0; k < m_nArmies; ++k) {
            m_apArmies[k]->UpdateSectorStrengths();
            m_apArmies[k]->EvaluateWings();
        }
    }
    ~CPlanPassScenario() { m_ArmyFormations.Clear(true); }
    CPlanPassScenario(const CPlanPassScenario&) = delete;
    CPlanPassScenario& operator=(const CPlanPassScenario&) = delete;

    // Pass k: on root k, or (after the last root) the plan for overlapping fronts; the next situation each time.
    void RunPass(int k)
    {
        CArmy& army = *m_apArmies[0];
        Prepare(army);
        if (k < static_cast<int>(std::size(ROOTS))) {
            army.m_pFormation = m_ArmyFormations.FindFirstById(ROOTS[k]);
        } else {
            army.m_pFormation = m_ArmyFormations.FindFirstById(ROOTS[0]);
            army.m_nFrontGap = -100;
        }
        army.RunBattlePlan();
    }
    void RunPasses()
    {
        for (int k = 0; k < PASSES; ++k) RunPass(k);
    }
    CArmy& Planner() { return *m_apArmies[0]; }
    static constexpr int PASSES = static_cast<int>(std::size(ROOTS)) + 1;

private:
    // The state each pass starts from: in AI mode 2, engaged in the next situation, the fronts 500 apart.
    void Prepare(CArmy& army)
    {
        army.m_nAIMode = 2;
        army.m_nSituation = SITUATIONS[m_nNext];
        m_nNext = (m_nNext + 1) % static_cast<int>(std::size(SITUATIONS));
        army.m_nFrontGap = 500;
        army.m_nPlanCountdown = 0;
        army.m_nStagePhase = 0;
        army.m_bEngaged = true;
        army.m_dEngagementLevel = 0.5;
    }
    void SetUpArmy(CArmy& army)
    {
        const int k = army.m_nSlot;
        army.m_nId = k;
        army.m_pBattlefield = &m_Field;
        army.m_Facing.SetAngle(k == 0 ? 90.0f : 270.0f);
        for (int j = 0; j < m_nArmies; ++j) army.m_apArmies[j] = m_apArmies[j];
        army.m_Player.m_nControllerKind = CPlayer::CONTROLLER_COMPUTER;
        army.m_pArmyFormationList = &m_ArmyFormations;
        army.m_pFormation = m_ArmyFormations.FindFirstById(ROOTS[0]);
        army.m_nAITick = 8;
        army.m_nTemperament = 3;
        army.m_ptOrigin = CPt2i(k == 0 ? m_nSide / 4 : 3 * m_nSide / 4, k == 0 ? m_nSide / 2 : Band(k).y);
        army.InitSectors();
    }
    // The enemies' starts stand one above the other in the east half.
    CPt2i Band(int k) const { return CPt2i(0, (2 * k - 1) * m_nSide / (2 * (m_nArmies - 1))); }

    void MakeDivisions(CArmy& army)
    {
        const int nPitch = m_nSide / 12;
        for (int d = 0; d < DIVISIONS; ++d) {
            m_Commanders.push_back(std::make_unique<CPerson>(true));
            CPerson& commander = *m_Commanders.back();
            commander.m_nId = 100 + static_cast<int>(m_Commanders.size());
            commander.m_nSoldiers = UNITS_PER_DIVISION;
            commander.SetUnitType(d % 3);
            CDivSetupInfo setup;
            setup.m_pFormation = m_Formations.GetDivFormations().FindById(8);
            setup.m_pCommander = &commander;
            setup.m_Facing = army.m_Facing;
            const int nDepth = (d % 5 - 2) * nPitch / 3;
            const int nAcross = (d / 5 - 2) * nPitch / 2;
            setup.m_ptPosition = army.m_ptOrigin + CPt2i(army.m_nSlot == 0 ? nDepth : -nDepth, nAcross);
            setup.m_pArmy = &army;
            army.AddDivision(std::make_unique<CDivision>(d, &m_Field, m_Formations, setup, nullptr));
        }
    }

    std::vector<std::unique_ptr<CPerson>> m_Commanders;
    CFormationSet m_Formations;
    CArmyFormationList m_ArmyFormations;
    CBattlefield m_Field;
    CArmy* m_apArmies[4] = {};
    int m_nArmies = 0;
    int m_nSide = 0;
    int m_nNext = 0;
};

// Every root and situation runs before the timing, so the lists hold their room. The orders the divisions take
// allocate (the order records and the divisions' own planning), so the passes' own steps are counted apart: over
// a round of every root in every situation on an AI tick that sends no division against an enemy, with the
// formation's advance held, the allocations of the passes that gave no order.
void BM_PlanPass(benchmark::State& state)
{
    CPlanPassScenario scenario(static_cast<int>(state.range(0)));
    CArmy& army = scenario.Planner();
    for (size_t i = 0; i < std::size(SITUATIONS); ++i) scenario.RunPasses();
    long nQuietAllocations = 0;
    int nQuietPasses = 0;
    army.m_nAITick = 1;
    army.m_bAdvanced = true;
    for (size_t i = 0; i < std::size(SITUATIONS); ++i) {
        for (int k = 0; k < CPlanPassScenario::PASSES; ++k) {
            const int nOrders = army.m_nOrdersTaken;
            const long nAllocations = s_nAllocations.load(std::memory_order_relaxed);
            scenario.RunPass(k);
            if (army.m_nOrdersTaken != nOrders) continue;
            nQuietAllocations += s_nAllocations.load(std::memory_order_relaxed) - nAllocations;
            ++nQuietPasses;
        }
    }
    army.m_nAITick = 8;
    army.m_bAdvanced = false;
    const int nOrdersBefore = army.m_nOrdersTaken;
    const long nBefore = s_nAllocations.load(std::memory_order_relaxed);
    for (auto _ : state) scenario.RunPasses();
    const double nPasses = static_cast<double>(state.iterations()) * CPlanPassScenario::PASSES;
    const double nOrders = army.m_nOrdersTaken - nOrdersBefore;
    const double nAllocations = static_cast<double>(s_nAllocations.load(std::memory_order_relaxed) - nBefore);
    state.counters["orders_per_pass"] = nOrders / nPasses;
    state.counters["allocs_per_order"] = nOrders > 0 ? nAllocations / nOrders : 0.0;
    state.counters["passes_without_orders"] = nQuietPasses;
    state.counters["allocs_per_pass_without_orders"] =
        nQuietPasses > 0 ? static_cast<double>(nQuietAllocations) / nQuietPasses : 0.0;
}
BENCHMARK(BM_PlanPass)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

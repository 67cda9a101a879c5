// Benchmark of the planned formations' battle-plan routine: one run for an army of 25 divisions against one or three
// enemy armies of 25, the situations 4, 64, 128, 256, 512, 1024 and 4096 in turn, with the allocations counted.
#include <benchmark/benchmark.h>

#include <atomic>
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
#include "Math/RandStream.h"
#include "BenchField.h"

namespace {

std::atomic<long> s_nAllocations{0};

} // namespace

// Counts every allocation, so that a run can show what it allocates. The replacements pair malloc with free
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
constexpr int SITUATIONS[] = {4, 64, 128, 256, 512, 1024, 4096};
constexpr uint32_t SEED = 31;

// Army 0 facing east on planned formation -801 in the west half; the enemies facing west in the east half, one
// above the other. Each army's divisions stand in a grid of five by five.
class CPlanScenario {
public:
    explicit CPlanScenario(int nEnemies) : m_nArmies(1 + nEnemies)
    {
        m_nSide = BENCH_SetUpOpenField(m_Field, m_nArmies * DIVISIONS * UNITS_PER_DIVISION);
        for (int nId : {1, 16}) m_Formations.GetBattFormations().Add(std::make_unique<CBattFormation>(nId));
        m_Formations.GetDivFormations().Add(std::make_unique<CDivFormation>(8));
        for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i)
            m_pPlanned->SetSlotPosition(i, CPt2i((i % 2 ? -1 : 1) * ((i + 1) / 2) * 203, i > 6 ? 150 : 0));
        m_ArmyFormations.Add(m_pPlanned.get());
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
    }
    ~CPlanScenario() { m_ArmyFormations.Clear(false); }
    CPlanScenario(const CPlanScenario&) = delete;
    CPlanScenario& operator=(const CPlanScenario&) = delete;

    // One run of the routine with the next situation.
    void Run()
    {
        CArmy& army = *m_apArmies[0];
        army.m_nSituation = SITUATIONS[m_nNext];
        m_nNext = (m_nNext + 1) % static_cast<int>(std::size(SITUATIONS));
        army.RunFormationBattlePlan();
    }
    const CArmy& Planner() const { return *m_apArmies[0]; }
    // Orders go out only on AI ticks that are multiples of 4.
    void SetAITick(int nTick) { m_apArmies[0]->m_nAITick = nTick; }

private:
    void SetUpArmy(CArmy& army)
    {
        const int k = army.m_nSlot;
        army.m_nId = k;
        army.m_pBattlefield = &m_Field;
        army.m_Facing.SetAngle(k == 0 ? 90.0f : 270.0f);
        for (int j = 0; j < m_nArmies; ++j) army.m_apArmies[j] = m_apArmies[j];
        army.m_Player.m_nControllerKind = CPlayer::CONTROLLER_COMPUTER;
        army.m_pArmyFormationList = &m_ArmyFormations;
        army.m_pFormation = m_pPlanned.get();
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
    std::unique_ptr<CArmyFormation> m_pPlanned = std::make_unique<CArmyFormation>(-801);
    CArmyFormationList m_ArmyFormations;
    CBattlefield m_Field;
    CArmy* m_apArmies[4] = {};
    int m_nArmies = 0;
    int m_nSide = 0;
    int m_nNext = 0;
};

// One run a step; every situation runs once before the timing, so the lists hold their room. The orders handed to
// the divisions allocate (the order records and the divisions' own planning); the routine's own steps are counted
// apart over one run of each situation on an AI tick that hands out no order (every step but the handing runs).
void BM_FormationPlanRun(benchmark::State& state)
{
    CPlanScenario scenario(static_cast<int>(state.range(0)));
    for (size_t i = 0; i < std::size(SITUATIONS); ++i) scenario.Run();
    scenario.SetAITick(1);
    const long nOwnBefore = s_nAllocations.load(std::memory_order_relaxed);
    for (size_t i = 0; i < std::size(SITUATIONS); ++i) scenario.Run();
    const long nOwn = s_nAllocations.load(std::memory_order_relaxed) - nOwnBefore;
    scenario.SetAITick(8);
    const int nOrdersBefore = scenario.Planner().m_nFormationPlanOrders;
    const long nBefore = s_nAllocations.load(std::memory_order_relaxed);
    for (auto _ : state) scenario.Run();
    const double nRuns = static_cast<double>(state.iterations());
    state.counters["orders_per_run"] = (scenario.Planner().m_nFormationPlanOrders - nOrdersBefore) / nRuns;
    const long nAllocations = s_nAllocations.load(std::memory_order_relaxed) - nBefore;
    state.counters["allocs_per_run"] = static_cast<double>(nAllocations) / nRuns;
    state.counters["own_allocs_per_run"] = static_cast<double>(nOwn) / static_cast<double>(std::size(SITUATIONS));
}
BENCHMARK(BM_FormationPlanRun)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

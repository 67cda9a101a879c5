// Benchmark of the planned formations' battle-plan routine: one run for an army of 25 divisions against one or three
// enemy armies of 25, the situations 4, 64, 128, 256, 512, 1024 and 4096 in turn, with the allocations counted.
#include <benchmark/benchmark.h>

#include "BenchPlanArmies.h"

namespace {

constexpr int SITUATIONS[] = {4, 64, 128, 256, 512, 1024, 4096};
constexpr uint32_t SEED = 31;

// Army 0 on planned formation -801 against the enemies.
class CPlanScenario {
public:
    explicit CPlanScenario(int nEnemies) : m_Armies(nEnemies, {-801}, SEED) {}

    // One run of the routine with the next situation.
    void Run()
    {
        CArmy& army = m_Armies.Planner();
        army.m_nSituation = SITUATIONS[m_nNext];
        m_nNext = (m_nNext + 1) % static_cast<int>(std::size(SITUATIONS));
        army.RunFormationBattlePlan();
    }
    CArmy& Planner() { return m_Armies.Planner(); }
    // Orders go out only on AI ticks that are multiples of 4.
    void SetAITick(int nTick) { m_Armies.Planner().m_nAITick = nTick; }

private:
    CBenchPlanArmies m_Armies;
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
    const long nOwnBefore = BENCH_GetAllocations();
    for (size_t i = 0; i < std::size(SITUATIONS); ++i) scenario.Run();
    const long nOwn = BENCH_GetAllocations() - nOwnBefore;
    scenario.SetAITick(8);
    const int nOrdersBefore = scenario.Planner().m_nFormationPlanOrders;
    const long nBefore = BENCH_GetAllocations();
    for (auto _ : state) scenario.Run();
    const double nRuns = static_cast<double>(state.iterations());
    state.counters["orders_per_run"] = (scenario.Planner().m_nFormationPlanOrders - nOrdersBefore) / nRuns;
    const long nAllocations = BENCH_GetAllocations() - nBefore;
    state.counters["allocs_per_run"] = static_cast<double>(nAllocations) / nRuns;
    state.counters["own_allocs_per_run"] = static_cast<double>(nOwn) / static_cast<double>(std::size(SITUATIONS));
}
BENCHMARK(BM_FormationPlanRun)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

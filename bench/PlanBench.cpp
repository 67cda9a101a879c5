// Benchmark of the battle plans' passes: an army of 25 divisions against one or three enemy armies of 25, one pass
// of the dispatcher on each of the roots -996, 103, -997, -988, 7, 10 and 3 and one of the plan for overlapping
// fronts, with the allocations counted.
#include <benchmark/benchmark.h>

#include "BenchPlanArmies.h"

namespace {

constexpr int ROOTS[] = {-996, 103, -997, -988, 7, 10, 3};
// The situations the passes take in turn.
constexpr int SITUATIONS[] = {4, 64, 128, 256, 512, 1024, 4096};
constexpr uint32_t SEED = 37;

// Army 0 on one of the roots against the enemies; the front gap is kept small, so that every root's plan runs
// rather than an advance.
class CPlanPassScenario {
public:
    explicit CPlanPassScenario(int nEnemies) : m_Armies(nEnemies, {-996, 103, -997, -988, 7, 10, 3}, SEED) {}

    // Pass k: on root k, or (after the last root) the plan for overlapping fronts; the next situation each time.
    void RunPass(int k)
    {
        CArmy& army = m_Armies.Planner();
        Prepare(army);
        if (k < static_cast<int>(std::size(ROOTS))) {
            army.m_pFormation = m_Armies.FindFormation(ROOTS[k]);
        } else {
            army.m_pFormation = m_Armies.FindFormation(ROOTS[0]);
            army.m_nFrontGap = -100;
        }
        army.RunBattlePlan();
    }
    void RunPasses()
    {
        for (int k = 0; k < PASSES; ++k) RunPass(k);
    }
    CArmy& Planner() { return m_Armies.Planner(); }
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
    CBenchPlanArmies m_Armies;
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
            const long nAllocations = BENCH_GetAllocations();
            scenario.RunPass(k);
            if (army.m_nOrdersTaken != nOrders) continue;
            nQuietAllocations += BENCH_GetAllocations() - nAllocations;
            ++nQuietPasses;
        }
    }
    army.m_nAITick = 8;
    army.m_bAdvanced = false;
    const int nOrdersBefore = army.m_nOrdersTaken;
    const long nBefore = BENCH_GetAllocations();
    for (auto _ : state) scenario.RunPasses();
    const double nPasses = static_cast<double>(state.iterations()) * CPlanPassScenario::PASSES;
    const double nOrders = army.m_nOrdersTaken - nOrdersBefore;
    const double nAllocations = static_cast<double>(BENCH_GetAllocations() - nBefore);
    state.counters["orders_per_pass"] = nOrders / nPasses;
    state.counters["allocs_per_order"] = nOrders > 0 ? nAllocations / nOrders : 0.0;
    state.counters["passes_without_orders"] = nQuietPasses;
    state.counters["allocs_per_pass_without_orders"] =
        nQuietPasses > 0 ? static_cast<double>(nQuietAllocations) / nQuietPasses : 0.0;
}
BENCHMARK(BM_PlanPass)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

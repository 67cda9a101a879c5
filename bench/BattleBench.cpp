// Benchmarks of the battle mode's frame step over the battle scenario (BenchBattleScenario.h): the whole step and
// its army and unit passes.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchAllocations.h"
#include "BenchBattleScenario.h"
#include "System/Profiler.h"

namespace {

uint32_t Microseconds()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

// The whole frame step: the time per frame, and the allocations of the measured frames.
void BM_BattleFrame(benchmark::State& state)
{
    CBattleBench bench(static_cast<int>(state.range(0)));
    const long nAllocations = BENCH_GetAllocations();
    for (auto _ : state) bench.Mode().ProcessFrame();
    state.counters["allocations_per_frame"] =
        static_cast<double>(BENCH_GetAllocations() - nAllocations) / static_cast<double>(state.iterations());
    state.counters["units"] = bench.CountUnits();
    state.counters["units_alive"] = bench.CountAliveUnits();
}

// One pass of the frames, timed by the frame step's own pass timers on a microsecond clock.
void RunTimedPass(benchmark::State& state, const char* pszPass)
{
    CBattleBench bench(static_cast<int>(state.range(0)));
    CProfiler* pProfiler = PROFILER_Create();
    pProfiler->SetClock(Microseconds);
    for (auto _ : state) {
        const CProfilerTimer* pTimer = PROFILER_GetTimer(pszPass);
        const unsigned nBefore = pTimer ? pTimer->GetTotal() : 0;
        bench.Mode().ProcessFrame();
        state.SetIterationTime((PROFILER_GetTimer(pszPass)->GetTotal() - nBefore) * 1e-6);
    }
    PROFILER_Destroy();
}

void BM_ArmyPass(benchmark::State& state)
{
    RunTimedPass(state, "CDDMB3D::ProcessFrame-ArmyAI");
}

void BM_UnitPass(benchmark::State& state)
{
    RunTimedPass(state, "CDDMB3D::ProcessFrame-UnitAI");
}

} // namespace

BENCHMARK(BM_BattleFrame)->Arg(1000)->Arg(3000)->Iterations(CBattleBench::MEASURED_FRAMES)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArmyPass)->Arg(3000)->Iterations(CBattleBench::MEASURED_FRAMES)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnitPass)->Arg(3000)->Iterations(CBattleBench::MEASURED_FRAMES)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

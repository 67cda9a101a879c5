// Benchmarks of a two-player battle's per-frame cost over the battle scenario (BenchBattleScenario.h): the
// battle's checksum that each frame sends to the other machine, and a simulation frame with it.
#include <benchmark/benchmark.h>

#include "BenchBattleScenario.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "Math/RandStream.h"

namespace {

void BM_FrameChecksum(benchmark::State& state)
{
    CBattleBench bench(static_cast<int>(state.range(0)));
    uint32_t uAll = 0;
    for (auto _ : state) {
        uAll ^= bench.Mode().GetStateChecksum();
        benchmark::DoNotOptimize(uAll);
    }
}

// ProcessFrame as a network battle runs it: the frame, then its checksum and draw count kept for the exchange.
void BM_NetSimFrame(benchmark::State& state)
{
    CBattleBench bench(static_cast<int>(state.range(0)));
    CBattleLockstep& lockstep = bench.Mode().m_Lockstep;
    for (auto _ : state) {
        bench.Mode().ProcessFrame();
        lockstep.OnFrameProcessed(B3D_GetFrameCounter(), bench.Mode().GetStateChecksum(),
                                  static_cast<uint32_t>(MATH_GetRandomDrawCount()));
    }
}

} // namespace

BENCHMARK(BM_FrameChecksum)->Arg(3000)->Iterations(CBattleBench::MEASURED_FRAMES)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetSimFrame)->Arg(3000)->Iterations(CBattleBench::MEASURED_FRAMES)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

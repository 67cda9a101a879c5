// Benchmarks of the world map's turn engine: one season of automatic play on the small and the large
// generated campaign, against writing the large campaign's record.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include "BenchCampaign.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/Shell/WrldModeStartInfo.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

constexpr int MAX_FRAMES = 1000000;

// A world map in automatic play on a new generated campaign, held at the player's turn.
std::unique_ptr<CDDModeWrld> NewMode(bool bLarge)
{
    g_nLogThreshold = 101;
    std::unique_ptr<CCampaignData> pCampaign = BENCH_MakeCampaign(bLarge);
    pCampaign->m_nCurrentNationID = pCampaign->m_nPlayerNationID;
    auto pStart = std::make_unique<CWrldModeStartInfo>();
    pStart->m_nType = WRLD_START_CONTINUE;
    pStart->m_Campaigns.push_back(std::move(pCampaign));
    auto pMode = std::make_unique<CDDModeWrld>(std::make_unique<CModeTransition>(std::move(pStart)));
    pMode->InitData();
    pMode->SetQuietMode(true);
    pMode->SetHoldAtPlayerTurn(true);
    pMode->StartPlayerTurn(true);
    return pMode;
}

// Each season is played on a new campaign of the same seed, made outside the timing.
void BM_AutoplaySeason(benchmark::State& state)
{
    const bool bLarge = state.range(0) > BENCH_SMALL_CAMPAIGN.nClans;
    int64_t nFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CDDModeWrld> pMode = NewMode(bLarge);
        state.ResumeTiming();
        pMode->ProceddEndTurn();
        for (int n = 0; n < MAX_FRAMES && !pMode->IsHeldAtPlayerTurn() && !pMode->IsLeaving(); ++n, ++nFrames)
            pMode->SpecificAction();
        state.PauseTiming();
        pMode.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(nFrames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AutoplaySeason)->Arg(BENCH_SMALL_CAMPAIGN.nClans)->Arg(BENCH_LARGE_CAMPAIGN.nClans)
    ->Unit(benchmark::kMillisecond);

void BM_CampaignWriteLarge(benchmark::State& state)
{
    CCampaignData& campaign = BENCH_CampaignOnce(true);
    size_t nBytes = 0;
    for (auto _ : state) {
        CFile file;
        file.OpenMemoryWrite();
        campaign.Write(file);
        nBytes = file.GetMemory().size();
        benchmark::DoNotOptimize(nBytes);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(nBytes));
}
BENCHMARK(BM_CampaignWriteLarge)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

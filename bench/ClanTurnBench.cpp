// Benchmarks of the clans' season: every clan's turn update on the small and the large campaign, the
// calendar's three months and the consistency check over 1250 and 5000 persons.
#include <benchmark/benchmark.h>

#include "BenchCampaign.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"

namespace {
// A campaign of either size, with its travel set up, made once.
CCampaignData& Campaign(bool bLarge) { return BENCH_CampaignOnce(bLarge); }

void BM_ClanTurnUpdates(benchmark::State& state)
{
    CCampaignData& campaign = Campaign(state.range(0) > BENCH_SMALL_CAMPAIGN.nClans);
    for (auto _ : state) campaign.UpdateClanTurns();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(campaign.m_NationList.size()));
}
BENCHMARK(BM_ClanTurnUpdates)->Arg(15)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_AdvanceMonths3(benchmark::State& state)
{
    CCampaignData& campaign = Campaign(state.range(0) > BENCH_SMALL_CAMPAIGN.nPersons);
    const CDate start = campaign.m_CampaignMonth;
    for (auto _ : state) {
        campaign.m_CampaignMonth = start;
        campaign.AdvanceMonths(3);
    }
    campaign.m_CampaignMonth = start;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(campaign.m_PersonList.size()));
}
BENCHMARK(BM_AdvanceMonths3)->Arg(1250)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_CheckConsistency(benchmark::State& state)
{
    CCampaignData& campaign = Campaign(state.range(0) > BENCH_SMALL_CAMPAIGN.nPersons);
    for (auto _ : state) campaign.CheckConsistency();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(campaign.m_PersonList.size()));
}
BENCHMARK(BM_CheckConsistency)->Arg(1250)->Arg(5000)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();

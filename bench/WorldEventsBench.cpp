// Benchmarks of the world map's computer steps: the persons' month, the rebellion check and a castle taken by force.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "BenchCampaign.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/Shell/WrldModeStartInfo.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "System/Log.h"

namespace {

// The world map running a generated campaign of either size, made once per size.
CDDModeWrld& Mode(bool bLarge)
{
    static std::unique_ptr<CDDModeWrld> s_apModes[2];
    std::unique_ptr<CDDModeWrld>& pMode = s_apModes[bLarge ? 1 : 0];
    if (!pMode) {
        g_nLogThreshold = 101;
        auto pStart = std::make_unique<CWrldModeStartInfo>();
        pStart->m_nType = WRLD_START_CONTINUE;
        pStart->m_Campaigns.push_back(BENCH_MakeCampaign(bLarge));
        pMode = std::make_unique<CDDModeWrld>(std::make_unique<CModeTransition>(std::move(pStart)));
        pMode->InitData();
        pMode->SetQuietMode(true);
    }
    return *pMode;
}

bool IsLarge(const benchmark::State& state)
{
    return state.range(0) > BENCH_SMALL_CAMPAIGN.nPersons;
}

void BM_PeopleStep(benchmark::State& state)
{
    CDDModeWrld& mode = Mode(IsLarge(state));
    for (auto _ : state) mode.AI_MainPeople();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(mode.GetCampaignData()->m_PersonList.size()));
}
BENCHMARK(BM_PeopleStep)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond);

// Loyal persons: every castle's candidate is tested and nobody rises.
void BM_RebellionCheck(benchmark::State& state)
{
    CDDModeWrld& mode = Mode(IsLarge(state));
    for (CPerson* pPerson : mode.GetCampaignData()->m_PersonList) pPerson->m_nLoyalty = 100;
    for (auto _ : state) mode.CheckForRebellions();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(mode.GetCampaignData()->m_CastleList.size()));
}
BENCHMARK(BM_RebellionCheck)->Arg(1250)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A castle other than a capital taken by force from its clan by another, and taken back by force at the
// next iteration: one transfer an iteration, and the castle back with its clan when the timing ends.
void BM_CityTransfer(benchmark::State& state)
{
    CDDModeWrld& mode = Mode(true);
    CCampaignData& campaign = *mode.GetCampaignData();
    CCastle* pCastle = nullptr;
    for (CCastle* pCandidate : campaign.m_CastleList)
        if (pCandidate->GetNation() && !pCandidate->IsCapital() && pCandidate->GetNationID() != 1) {
            pCastle = pCandidate;
            break;
        }
    if (!pCastle) {
        state.SkipWithError("no castle to take");
        return;
    }
    const int nOwner = pCastle->GetNationID();
    const int nTaker = nOwner % BENCH_LARGE_CAMPAIGN.nClans + 1 == 1 ? 3 : nOwner % BENCH_LARGE_CAMPAIGN.nClans + 1;
    bool bTaken = false;
    for (auto _ : state) {
        mode.ChangeCityClan(pCastle, bTaken ? nOwner : nTaker, true, false, nullptr);
        bTaken = !bTaken;
    }
    if (bTaken) mode.ChangeCityClan(pCastle, nOwner, true, false, nullptr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CityTransfer)->Unit(benchmark::kMillisecond);

void BM_CheckConsistencyLarge(benchmark::State& state)
{
    CCampaignData& campaign = *Mode(true).GetCampaignData();
    for (auto _ : state) campaign.CheckConsistency();
}
BENCHMARK(BM_CheckConsistencyLarge)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

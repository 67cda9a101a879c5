// Benchmarks of the computer clans' turn: every clan's turn in the small and the large generated
// campaign, and every army's own decision in the large one against a straight scan of all armies and
// castles for the nearest enemy of each army.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdint>
#include <memory>

#include "BenchCampaign.h"
#include "MainCode/Campaign/ArmyDecisionScope.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "Math/RandStream.h"

namespace {
void DrawFrontLines(CCampaignData& campaign)
{
    for (CNation* pClan : campaign.m_NationList) pClan->AI_DefineFrontLineAndInnerCities(campaign);
}

// A campaign of either size with its travel costs and front lines, made once outside the timing.
CCampaignData& Campaign(bool bLarge)
{
    return BENCH_CampaignOnce(bLarge, DrawFrontLines);
}

void BM_ArmyDecisions(benchmark::State& state)
{
    CCampaignData& campaign = Campaign(true);
    for (auto _ : state) {
        MATH_SeedRandom(RAND_STREAM_MAIN, 7);
        // As in the computer turn, each clan's armies decide within one scope.
        for (const CNation* pClan : campaign.m_NationList) {
            const CArmyDecisionScope scope(campaign);
            for (CWorldArmy* pArmy : campaign.m_ArmyList)
                if (pArmy->GetNation() == pClan) pArmy->DecideTurn();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(campaign.m_ArmyList.size()));
}
BENCHMARK(BM_ArmyDecisions)->Unit(benchmark::kMillisecond);

// Every clan's computer turn after the turn updates (foreign policy, policies, ninja missions, army
// deployment) in the small or the large campaign. A turn changes what the next one plays on (wars and
// treaties made, armies disbanded), so each one plays on a new campaign of the same seed: the campaign,
// its turn updates and its end run outside the timing.
void BM_ComputerTurn(benchmark::State& state)
{
    const bool bLarge = state.range(0) != 0;
    int64_t nClans = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CCampaignData> pCampaign = BENCH_MakeCampaign(bLarge, DrawFrontLines);
        nClans = static_cast<int64_t>(pCampaign->m_NationList.size());
        MATH_SeedRandom(RAND_STREAM_MAIN, 11);
        pCampaign->UpdateClanTurns();
        state.ResumeTiming();
        pCampaign->RunClanAITurns(true);
        state.PauseTiming();
        pCampaign.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * nClans);
}
BENCHMARK(BM_ComputerTurn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// For each army, a straight scan of every army and every castle for the nearest one at war with it.
void BM_ReferenceNearestScan(benchmark::State& state)
{
    CCampaignData& campaign = Campaign(true);
    const CCastle* pAny = *campaign.m_CastleList.begin();
    for (auto _ : state) {
        for (const CWorldArmy* pArmy : campaign.m_ArmyList) {
            const CNation* pClan = pArmy->GetNation();
            const CWorldArmy* pNearestArmy = nullptr;
            int nArmyCost = INT_MAX;
            for (const CWorldArmy* pOther : campaign.m_ArmyList) {
                if (!pClan->IsAtWarWith(pOther->GetNation())) continue;
                const int nCost = pAny->GetMoveCostBetween(pArmy->GetPosition(), pOther->GetPosition());
                if (nCost < nArmyCost) {
                    nArmyCost = nCost;
                    pNearestArmy = pOther;
                }
            }
            const CCastle* pNearestCastle = nullptr;
            int nCastleCost = INT_MAX;
            for (const CCastle* pCastle : campaign.m_CastleList) {
                if (!pClan->IsAtWarWith(pCastle->GetNation())) continue;
                const int nCost = CCastle::GetMoveCostToPoint(pCastle, pArmy->GetPosition());
                if (nCost < nCastleCost) {
                    nCastleCost = nCost;
                    pNearestCastle = pCastle;
                }
            }
            benchmark::DoNotOptimize(pNearestArmy);
            benchmark::DoNotOptimize(pNearestCastle);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(campaign.m_ArmyList.size()));
}
BENCHMARK(BM_ReferenceNearestScan)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();

// Benchmarks of the world map's turn engine: one season of automatic play on the small and the large
// generated campaign, against writing the large campaign's record; a beaten army's retreat against its reach.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "BenchCampaign.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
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

// The large campaign's armies on its land grid, entered in the army-cell index.
void PlaceArmiesOnGrid(CCampaignData& campaign)
{
    CPathMapInformation& grid = campaign.m_LandPathMap;
    for (int y = 0; y < grid.GetRows(); ++y)
        for (int x = 0; x < grid.GetColumns(); ++x) grid.SetCell(CPt2i(x, y), 2);
    for (CWorldArmy* pArmy : campaign.m_ArmyList) {
        pArmy->m_pGrid = &campaign.m_LandPathMap;
        campaign.AddArmyToCell(pArmy, -1);
    }
}

// A beaten army of the large campaign in the open, an enemy army in its cell: its retreat against the
// flood of its reachable cells alone. Each retreat starts from the same place and troops.
struct SRetreatScene {
    std::unique_ptr<CDDModeWrld> pMode;
    CWorldArmy* pArmy = nullptr;
    CPt2i start;
    std::vector<int> soldiers;

    SRetreatScene()
    {
        g_nLogThreshold = 101;
        std::unique_ptr<CCampaignData> pCampaign = BENCH_MakeCampaign(true, PlaceArmiesOnGrid);
        auto pStart = std::make_unique<CWrldModeStartInfo>();
        pStart->m_nType = WRLD_START_CONTINUE;
        pStart->m_Campaigns.push_back(std::move(pCampaign));
        pMode = std::make_unique<CDDModeWrld>(std::make_unique<CModeTransition>(std::move(pStart)));
        pMode->InitData();
        CCampaignData& campaign = *pMode->GetCampaignData();
        pArmy = campaign.m_ArmyList.GetFirst();
        CNation* pClan = pArmy->GetNation();
        start = CPt2i(2600, 1500);
        pArmy->m_dFortifyTime = 20.0;
        for (CWorldArmy* pOther : campaign.m_ArmyList)
            if (pOther->GetNation() && pOther->GetNation() != pClan && pClan->IsAtWarWith(pOther->GetNation())) {
                campaign.RemoveArmyFromCell(pOther, -1);
                pOther->SetPosition(start);
                campaign.AddArmyToCell(pOther, -1);
                break;
            }
        for (const CPerson* pPerson : pArmy->m_Persons) soldiers.push_back(pPerson->m_nSoldiers);
        Reset();
    }
    void Reset()
    {
        CCampaignData& campaign = *pMode->GetCampaignData();
        campaign.RemoveArmyFromCell(pArmy, -1);
        pArmy->SetPosition(start);
        campaign.AddArmyToCell(pArmy, -1);
        size_t n = 0;
        for (CPerson* pPerson : pArmy->m_Persons) pPerson->m_nSoldiers = soldiers[n++];
    }
};

void BM_RetreatArmy(benchmark::State& state)
{
    SRetreatScene scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Reset();
        state.ResumeTiming();
        scene.pMode->RetreatArmy(scene.pArmy);
    }
    state.counters["moved"] = scene.pArmy->GetPosition() != scene.start ? 1 : 0;
}
BENCHMARK(BM_RetreatArmy)->Unit(benchmark::kMicrosecond);

void BM_ReachCells(benchmark::State& state)
{
    SRetreatScene scene;
    CUIntMap reach;
    CWorldArmy& army = *scene.pArmy;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Reset();
        state.ResumeTiming();
        reach.Clear();
        scene.pMode->GetGeography().GetPathFinder().ComputeCosts(army.GetPosition(), army.m_dFortifyTime, reach,
                                                                  *army.m_pGrid);
        benchmark::DoNotOptimize(reach.GetCount());
    }
    state.counters["cells"] = reach.GetCount();
}
BENCHMARK(BM_ReachCells)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

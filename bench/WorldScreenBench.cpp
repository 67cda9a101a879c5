// Benchmarks of the world map on screen in memory over the demo map (TORVASK_DEMO_DATA names its folder):
// the start-up from a save and one frame with its composition, with 200 and 800 armies more; the
// sprites of every army with 100 and 1000 armies more; the movement radius with 200 enemy armies against
// placing the same sprites without them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchDemoFolder.h"
#include "Engine/DDScene.h"
#include "Engine/MemoryRenderer.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/IntList.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

constexpr int SCREEN_CAMPAIGN = 1;
constexpr int REACH_CELLS = 1000;
constexpr int ENEMY_ARMIES = 200;
constexpr int WORLD_FRAMES = 1000;   // the map's first half minute at 30 frames a second
constexpr int WORLD_WARM_FRAMES = 3;

std::unique_ptr<CCampaignData> ReadScreenCampaign()
{
    CCampaignDataList list;
    if (!list.ReadFile(FILE_MapFileName(FILE_GetFileName(CDDModeWrld::FILEID_MASTER_LIST)).c_str(), nullptr))
        return nullptr;
    CCampaignData* pCampaign = list.FindByID(SCREEN_CAMPAIGN);
    if (pCampaign) list.Remove(pCampaign->m_nCampaignID, false);
    return std::unique_ptr<CCampaignData>(pCampaign);
}

// nArmies more armies of the clans, each led by a new general, at their castles.
void AddArmies(CCampaignData& campaign, int nArmies, int nClanId = -1)
{
    int nPersonId = 40000;
    int n = 0;
    while (n < nArmies)
        for (CCastle* pCastle : campaign.m_CastleList) {
            if (n >= nArmies) break;
            if (nClanId >= 0 && pCastle->GetNationID() == nClanId) continue;
            CPerson* pLeader = campaign.CreateNewPerson(nPersonId++);
            pLeader->m_nNationId = pCastle->GetNationID();
            pLeader->m_nBaseCastleId = pCastle->m_nId;
            pLeader->m_pCastle = pCastle;
            pLeader->m_nSoldiers = 50;
            pLeader->m_nJob = JOB_GENERAL;
            CWorldArmy* pArmy = campaign.CreateNewWorldArmy(-1);
            pArmy->m_pBaseCastle = pCastle;
            pArmy->m_Position = pArmy->m_ptDestination = pArmy->m_ptTarget =
                pCastle->GetPosition() + CPt2i(15 + n % 7 * 5, 15 + n % 5 * 5);
            pArmy->m_nStatus = 5;
            pArmy->m_bPlaced = 1;
            pArmy->AddPerson(pLeader, true, false);
            pCastle->m_ArmiesHome.Add(pArmy);
            ++n;
        }
}

// The screen's campaign with the armies added, written as a save and read back whole.
std::string WriteSave(int nArmies)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("worldscreen-bench-" + std::to_string(nArmies) + ".ste")).string();
    std::unique_ptr<CCampaignData> pCampaign = ReadScreenCampaign();
    if (!pCampaign) return "";
    AddArmies(*pCampaign, nArmies);
    CCampaignDataList list;
    list.Add(pCampaign.release());
    return list.WriteFile(path.c_str()) ? path : "";
}

std::unique_ptr<CDDModeWrld> StartFromSave(const std::string& save)
{
    CCampaignDataList list;
    if (!list.ReadFile(save.c_str(), nullptr) || list.empty()) return nullptr;
    CCampaignData* pCampaign = *list.begin();
    list.Remove(pCampaign->m_nCampaignID, false);
    auto pStart = std::make_unique<CWrldModeStartInfo>();
    pStart->m_nType = WRLD_START_FROM_FILE;
    pStart->m_Campaigns.emplace_back(pCampaign);
    auto pMode = std::make_unique<CDDModeWrld>(std::make_unique<CModeTransition>(std::move(pStart)));
    MATH_SeedRandom(RAND_STREAM_MAIN, 7);
    if (FAILED(pMode->Init()) || pMode->IsFinished()) return nullptr;
    return pMode;
}

void BM_WorldInit(benchmark::State& state)
{
    if (!BENCH_EnterDemoFolder()) return state.SkipWithError("TORVASK_DEMO_DATA names no demo data folder");
    const std::string save = WriteSave(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<CDDModeWrld> pMode = StartFromSave(save);
        if (!pMode) return state.SkipWithError("the world map does not start");
        benchmark::DoNotOptimize(pMode.get());
    }
    LOG_Close();
}
BENCHMARK(BM_WorldInit)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

void DrawFrame(CDDModeWrld& mode)
{
    mode.Action();
    mode.GetScene()->PrepareForRendering();
    mode.Draw();
}

// The map's frames, the same ones with either number of armies: the clouds drift and swell frame by frame from the
// campaign's seed, so a frame's cost follows its number, and a run of the library's own length would time more of
// the early frames with more armies. A run times the map's first WORLD_FRAMES frames after the ones that draw the
// whole screen and make the pictures' tables. With --benchmark_repetitions the least of the runs is the quiet
// machine's.
void BM_WorldFrame(benchmark::State& state)
{
    if (!BENCH_EnterDemoFolder()) return state.SkipWithError("TORVASK_DEMO_DATA names no demo data folder");
    std::unique_ptr<CDDModeWrld> pMode = StartFromSave(WriteSave(static_cast<int>(state.range(0))));
    if (!pMode) return state.SkipWithError("the world map does not start");
    for (int n = 0; n < WORLD_WARM_FRAMES; ++n) DrawFrame(*pMode);
    for (auto _ : state) DrawFrame(*pMode);
    pMode.reset();
    LOG_Close();
}
BENCHMARK(BM_WorldFrame)
    ->Arg(200)
    ->Arg(800)
    ->Iterations(WORLD_FRAMES)
    ->ComputeStatistics("least", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond);

// Every army's sprites placed once, with state.range(0) armies more on the map.
void BM_UpdateArmySprites(benchmark::State& state)
{
    if (!BENCH_EnterDemoFolder()) return state.SkipWithError("TORVASK_DEMO_DATA names no demo data folder");
    std::unique_ptr<CDDModeWrld> pMode = StartFromSave(WriteSave(static_cast<int>(state.range(0))));
    if (!pMode) return state.SkipWithError("the world map does not start");
    CCampaignData& campaign = *pMode->GetCampaignData();
    for (auto _ : state)
        for (CWorldArmy* pArmy : campaign.m_ArmyList) pMode->UpdateArmySprites(pArmy, nullptr);
    LOG_Close();
}
BENCHMARK(BM_UpdateArmySprites)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The selected army's reach: 1000 cells within its range around it, enemies (state.range(0)) about.
void RadiusBench(benchmark::State& state, int nEnemies)
{
    if (!BENCH_EnterDemoFolder()) return state.SkipWithError("TORVASK_DEMO_DATA names no demo data folder");
    std::unique_ptr<CDDModeWrld> pMode = StartFromSave(WriteSave(0));
    if (!pMode) return state.SkipWithError("the world map does not start");
    CCampaignData& campaign = *pMode->GetCampaignData();
    AddArmies(campaign, nEnemies, campaign.m_nPlayerNationID);
    CWorldArmy* pArmy = nullptr;
    for (CWorldArmy* p : campaign.m_ArmyList)
        if (p->GetNationID() == campaign.m_nPlayerNationID) pArmy = p;
    if (!pArmy) return state.SkipWithError("the player has no army");
    const CPt2i cell = campaign.m_LandPathMap.WorldToCell(pArmy->m_Position);
    pArmy->m_ReachMap.Clear();
    for (int n = 0; n < REACH_CELLS; ++n)
        pArmy->m_ReachMap.Set(static_cast<uint32_t>(campaign.m_LandPathMap.GetCellIndex(
                                  CPt2i(cell.x - 15 + n % 32, cell.y - 15 + n / 32))),
                              1);
    pArmy->m_dFortifyProgress = 10.0;
    for (auto _ : state) benchmark::DoNotOptimize(pMode->ShowMovementRadius(pArmy));
    LOG_Close();
}

void BM_MovementRadius(benchmark::State& state)
{
    RadiusBench(state, ENEMY_ARMIES);
}
BENCHMARK(BM_MovementRadius)->Unit(benchmark::kMicrosecond);

void BM_PlaceRadiusSprites(benchmark::State& state)
{
    RadiusBench(state, 0);
}
BENCHMARK(BM_PlaceRadiusSprites)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

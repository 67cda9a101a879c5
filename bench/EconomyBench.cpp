// Benchmarks of the campaign economy: a season's passes over the small and the large campaign, the
// castle list's display orders, and the move-cost table read against reading its file in one block.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchCampaign.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "System/File.h"
#include "BenchFileBlock.h"

namespace {

// A campaign of either size, with its travel set up (nearby lists included), made once.
CCampaignData& Campaign(int nCastles)
{
    // The library may call a benchmark function several times while it settles the iteration
    // count. The statics keep the campaign from being filled again, but also carry its state from
    // one run into the next.
    static std::unique_ptr<CCampaignData> s_pSmall;
    static std::unique_ptr<CCampaignData> s_pLarge;
    // The argument only chooses between two sizes: any count up to the small campaign's gets the
    // small one, any larger count the large one.
    std::unique_ptr<CCampaignData>& pCampaign = nCastles <= BENCH_SMALL_CAMPAIGN.nCastles ? s_pSmall : s_pLarge;
    if (!pCampaign) {
        pCampaign = std::make_unique<CCampaignData>(0);
        BENCH_FillCampaign(*pCampaign,
                           nCastles <= BENCH_SMALL_CAMPAIGN.nCastles ? BENCH_SMALL_CAMPAIGN : BENCH_LARGE_CAMPAIGN);
        BENCH_SetUpTravel(*pCampaign);
    }
    return *pCampaign;
}

void BM_EconomyPass(benchmark::State& state)
{
    CCampaignData& campaign = Campaign(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        campaign.m_CastleList.UpdateFoodAndTax(-1, 1.0);
        campaign.m_CastleList.UpdateTurn(-1, 1.0);
    }
    // Uses the castles really in the list rather than the argument, so the rate stays right if the
    // campaign sizes change.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(campaign.m_CastleList.size()));
}
BENCHMARK(BM_EconomyPass)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_CastleSorts(benchmark::State& state)
{
    CCampaignData& campaign = Campaign(BENCH_LARGE_CAMPAIGN.nCastles);
    // A list of its own, so sorting leaves the order of the shared campaign's castles alone. It
    // takes the first castles up to the argument, testing before each addition: with 50, the loop
    // stops at the 51st.
    CCastleList castles;
    for (CCastle* pCastle : campaign.m_CastleList) {
        if (static_cast<int64_t>(castles.size()) >= state.range(0)) break;
        castles.Add(pCastle);
    }
    // Each order starts from the arrangement left by the one before, and order 0 from that of the
    // last order, so the input is not shuffled between sorts.
    for (auto _ : state)
        for (int nOrder = 0; nOrder < CCastleList::ORDER_COUNT; ++nOrder) castles.SortByOrder(nOrder);
    state.SetItemsProcessed(state.iterations() * CCastleList::ORDER_COUNT * state.range(0));
}
BENCHMARK(BM_CastleSorts)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);

// A map of 60 cities over the world grid and its move-cost file, written once; removed at exit.
class CCostTableFile {
public:
    // The campaign is filled before its travel is set up, and the costs are written after that.
    // Any failure aborts, since both read benchmarks depend on the file.
    CCostTableFile()
    {
        std::string folder = (std::filesystem::temp_directory_path() / "torvask-costs-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
        m_folder = folder;
        m_Campaign = std::make_unique<CCampaignData>(0);
        BENCH_FillCampaign(*m_Campaign, {15, 60, 120, 0});
        BENCH_SetUpTravel(*m_Campaign);
        m_path = m_folder + "/costs.tbl";
        CFile file;
        if (!file.Open(m_path.c_str(), "wb") || !m_Campaign->m_InfluenceMap.WriteAll(file) || !file.Close())
            std::abort();
    }
    ~CCostTableFile()
    {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    std::unique_ptr<CCampaignData> m_Campaign;
    std::string m_folder;
    std::string m_path;
};

// Shared by the two read benchmarks, so both measure the very same file. It is built only when one
// of them runs.
CCostTableFile& CostTableFile()
{
    static CCostTableFile file;
    return file;
}

void BM_ReadMoveCostTable(benchmark::State& state)
{
    CCostTableFile& costs = CostTableFile();
    CWrldInfluenceMap& map = costs.m_Campaign->m_InfluenceMap;
    // Opening the file is part of the measured time. The table is read back into the map that
    // wrote it, so its contents fit that map.
    for (auto _ : state) {
        CFile file;
        if (!file.Open(costs.m_path.c_str(), "rb") || !map.ReadAll(file)) state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_ReadMoveCostTable)->Unit(benchmark::kMillisecond);

void BM_ReadMoveCostFileBlock(benchmark::State& state)
{
    BENCH_ReadFileBlock(state, CostTableFile().m_path);
}
BENCHMARK(BM_ReadMoveCostFileBlock)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

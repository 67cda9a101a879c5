// Benchmarks of the campaign file: a generated campaign of 60 clans, 400 castles, 5,000 persons and
// 800 armies written and read through a file, against reading the same file in one block.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchCampaign.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "System/File.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "BenchFileBlock.h"

namespace {

// The large campaign and its file, made once; the folder is removed at exit.
class CBenchCampaign {
public:
    CBenchCampaign()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // folder's real name is known only after the call.
        std::string folder = (std::filesystem::temp_directory_path() / "torvask-campaign-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
        m_folder = folder;
        auto* pCampaign = new CCampaignData(0);
        m_List.Add(pCampaign);
        BENCH_FillCampaign(*pCampaign, BENCH_LARGE_CAMPAIGN);
        m_path = m_folder + "/campaign.ste";
        // Writing the file here gives both read benchmarks their input, whichever benchmark is run
        // first.
        if (!m_List.WriteFile(m_path.c_str())) std::abort();
    }
    ~CBenchCampaign()
    {
        std::error_code error;
        // With the error_code overload, a failed removal is stored in error instead of thrown out
        // of the destructor.
        std::filesystem::remove_all(m_folder, error);
    }

    CCampaignDataList m_List;
    std::string m_folder;
    std::string m_path;
};

CBenchCampaign& BenchCampaign()
{
    // Built on the first call and then shared, so generating the campaign is paid for before the
    // caller's timed loop.
    static CBenchCampaign campaign;
    return campaign;
}

void BM_CampaignWrite(benchmark::State& state)
{
    CBenchCampaign& campaign = BenchCampaign();
    // A separate file keeps campaign.ste, which the read benchmarks use, from being overwritten.
    const std::string path = campaign.m_folder + "/written.ste";
    for (auto _ : state) {
        CFile file;
        if (!file.Open(path.c_str(), "wb")) state.SkipWithError("open failed");
        campaign.m_List.Write(file);
        if (!file.Close()) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_CampaignWrite)->Unit(benchmark::kMillisecond);

void BM_CampaignRead(benchmark::State& state)
{
    const std::string& path = BenchCampaign().m_path;
    for (auto _ : state) {
        // A new list for each pass makes every read start from empty; building and destroying it
        // count towards the time.
        CCampaignDataList list;
        if (!list.ReadFile(path.c_str(), nullptr) || list.size() != 1) state.SkipWithError("read failed");
        const CCampaignData* pCampaign = *list.begin();
        // At most 60 rulers and 400 governors are taken from the 5,000 persons, so enough generals
        // remain to lead all 800 armies.
        if (pCampaign->m_PersonList.size() != static_cast<size_t>(BENCH_LARGE_CAMPAIGN.nPersons) ||
            pCampaign->m_ArmyList.size() != static_cast<size_t>(BENCH_LARGE_CAMPAIGN.nArmies))
            state.SkipWithError("counts differ");
    }
}
BENCHMARK(BM_CampaignRead)->Unit(benchmark::kMillisecond);

void BM_ReadFileBlock(benchmark::State& state)
{
    // Reads the same file as BM_CampaignRead, so the two times compare directly.
    BENCH_ReadFileBlock(state, BenchCampaign().m_path);
}
BENCHMARK(BM_ReadFileBlock)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Benchmarks of the palace in memory over the generated small and large campaigns (the demo data's
// pictures, TORVASK_DEMO_DATA): the per-frame work with 50 persons to refresh, the opening, the person
// list's sort by every type against std::stable_sort of the same keys, and the map overlay's painting against
// a plain loop over the same picture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchCampaign.h"
#include "BenchDemoFolder.h"
#include "Graphics/Image.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Palace/PalaceKit.h"
#include "System/Log.h"

namespace {

constexpr int PALACE_BENCH_REFRESHED = 50;
// An upper bound: SortedPersons returns a shorter list if the campaign has fewer persons.
constexpr int PALACE_BENCH_SORTED = 5000;

std::unique_ptr<CDDDlgPalace> OpenBenchPalace(CCampaignData& campaign)
{
    return std::make_unique<CDDDlgPalace>(CPt2i(0, 0), &campaign, campaign.m_nPlayerNationID);
}

// The argument picks the campaign, 0 for the small and 1 for the large. Opening the palace and
// choosing the persons happen before the loop and are not timed.
void BM_PalaceFrame(benchmark::State& state)
{
    if (!BENCH_EnterDemoFolder()) return state.SkipWithError("TORVASK_DEMO_DATA names no folder");
    CCampaignData& campaign = BENCH_CampaignOnce(state.range(0) != 0);
    auto pPalace = OpenBenchPalace(campaign);
    std::vector<CPerson*> refreshed;
    // Takes the first 50 persons in list order, or all of them if the campaign has fewer.
    for (CPerson* pPerson : campaign.m_PersonList)
        if (static_cast<int>(refreshed.size()) < PALACE_BENCH_REFRESHED) refreshed.push_back(pPerson);
    for (auto _ : state) {
        // The persons are marked again before each frame, so the measured time includes these Add
        // calls.
        for (CPerson* pPerson : refreshed) campaign.m_ChangedPersons.Add(pPerson);
        pPalace->SpecificAction();
    }
    // Destroyed by hand so that the palace is gone before the log is closed; left to the end of
    // the function, it would outlive LOG_Close.
    pPalace.reset();
    LOG_Close();
}
BENCHMARK(BM_PalaceFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PalaceOpen(benchmark::State& state)
{
    if (!BENCH_EnterDemoFolder()) return state.SkipWithError("TORVASK_DEMO_DATA names no folder");
    CCampaignData& campaign = BENCH_CampaignOnce(state.range(0) != 0);
    for (auto _ : state) {
        // The palace is destroyed at the end of each pass, so the time covers closing as well as
        // opening.
        auto pPalace = OpenBenchPalace(campaign);
        benchmark::DoNotOptimize(pPalace.get());
    }
    LOG_Close();
}
BENCHMARK(BM_PalaceOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The large campaign's persons, up to n.
CPersonList SortedPersons(int n)
{
    CPersonList list;
    // Persons are taken in the campaign's own order; nothing is sorted here, which gives both sort
    // benchmarks the same starting order.
    for (CPerson* pPerson : BENCH_CampaignOnce(true).m_PersonList)
        if (static_cast<int>(list.size()) < n) list.Add(pPerson);
    return list;
}

void BM_PalacePersonSort(benchmark::State& state)
{
    const CPersonList original = SortedPersons(static_cast<int>(state.range(0)));
    const int nType = static_cast<int>(state.range(1));
    // The copy is made, and given back, untimed: only the sort counts, as in the reference.
    CPersonList list;
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the starting order back. Without it, each pass after the first would sort a list
        // that is already in order.
        list = original;
        state.ResumeTiming();
        PALACE_SortPersons(list, nType, true, nullptr);
        benchmark::ClobberMemory();
    }
}
// Makes 25 runs, (5000, 0) to (5000, 24), one for each sort type.
BENCHMARK(BM_PalacePersonSort)
    ->ArgsProduct({{PALACE_BENCH_SORTED}, benchmark::CreateDenseRange(0, 24, 1)})
    ->Unit(benchmark::kMicrosecond);

void BM_StableSortReference(benchmark::State& state)
{
    const CPersonList original = SortedPersons(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CPerson*> persons(original.GetFlat().begin(), original.GetFlat().end());
        state.ResumeTiming();
        // One integer key in ascending order serves as the yardstick for all the sort types;
        // persons with equal skill keep their starting order.
        std::stable_sort(persons.begin(), persons.end(),
                         [](const CPerson* a, const CPerson* b) { return a->m_nPoliticalSkill < b->m_nPoliticalSkill; });
        benchmark::DoNotOptimize(persons.data());
    }
}
BENCHMARK(BM_StableSortReference)->Arg(PALACE_BENCH_SORTED)->Unit(benchmark::kMicrosecond);

// Returns a table indexed by city index that holds the nation ID of each city, or -1 where GetCity
// gives null. Both overlay benchmarks take their clans from it.
std::vector<int> OverlayCityClans(const CCampaignData& campaign)
{
    const CWrldInfluenceMap& map = campaign.m_InfluenceMap;
    std::vector<int> clans(static_cast<size_t>(map.GetCityCount()), -1);
    for (int i = 0; i < map.GetCityCount(); ++i)
        if (const CCastle* pCity = map.GetCity(i)) clans[static_cast<size_t>(i)] = pCity->GetNationID();
    return clans;
}

void BM_OverlayPaint(benchmark::State& state)
{
    const CCampaignData& campaign = BENCH_CampaignOnce(state.range(0) != 0);
    const std::vector<int> clans = OverlayCityClans(campaign);
    CMyImage picture;
    // The picture is 353 rows of 594 pixels, and a row takes 594 * 3 = 1782 bytes with no padding.
    picture.Create(353, 594, 594 * 3, IMAGE_FORMAT_BGR24);
    for (auto _ : state) {
        // The colour is a plain product: clan 1 gives 0x102030, clan 2 gives 0x204060, and -1
        // wraps to 0xFFEFDFD0.
        PALACE_PaintOverlay(picture, campaign.m_InfluenceMap, clans,
                            [](int nClan) { return static_cast<uint32_t>(nClan * 0x102030); });
        benchmark::DoNotOptimize(picture.GetRow(0));
    }
}
BENCHMARK(BM_OverlayPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same picture by a plain loop: each pixel's cell, its city's clan and colour.
void BM_ReferenceOverlay(benchmark::State& state)
{
    const CCampaignData& campaign = BENCH_CampaignOnce(state.range(0) != 0);
    const std::vector<int> clans = OverlayCityClans(campaign);
    const CWrldInfluenceMap& map = campaign.m_InfluenceMap;
    CMyImage picture;
    picture.Create(353, 594, 594 * 3, IMAGE_FORMAT_BGR24);
    for (auto _ : state) {
        // One lookup for each of the 353 * 594 = 209,682 pixels, with nothing reused between
        // neighbours.
        for (int j = 0; j < 353; ++j)
            for (int i = 0; i < 594; ++i) {
                // Integer scaling from pixel to cell. With 100 columns, pixel 5 falls in column 0,
                // pixel 6 in column 1 and pixel 593 in column 99, so the result stays below the
                // column count.
                const int nCity = map.GetCityIndexAtCell(CPt2i(i * map.GetColumns() / 594, j * map.GetRows() / 353));
                // An index that is negative or past the table counts as clan -1, which keeps the
                // table access in range.
                const int nClan = nCity >= 0 && static_cast<size_t>(nCity) < clans.size() ? clans[static_cast<size_t>(nCity)] : -1;
                picture.SetPixel(i, j, static_cast<uint32_t>(nClan * 0x102030));
            }
        benchmark::DoNotOptimize(picture.GetRow(0));
    }
}
BENCHMARK(BM_ReferenceOverlay)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

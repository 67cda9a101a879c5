// Benchmarks of the person list record (5,000 random persons through a file, against one block read)
// and of the person list orders on 1,000 persons.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainCode/Persons/AbilityTable.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"
#include "System/File.h"
#include "BenchFileBlock.h"

namespace {

constexpr int LIST_PERSONS = 5000;
// Must not exceed LIST_PERSONS: BM_PersonSort cuts its source from that list and reports this many
// items for each pass.
constexpr int SORT_PERSONS = 1000;

// Builds one section of the name file: the title in brackets, a line of dashes, the count, then
// the names. "Family Name Male" with 80 gives Fam0 to Fam79, and the female section repeats the
// same names.
std::string NameSection(const std::string& title, int nCount)
{
    std::string text = "[" + title + "]\n--\n" + std::to_string(nCount) + "\n";
    for (int i = 0; i < nCount; ++i) text += title.substr(0, 3) + std::to_string(i) + "\n";
    return text;
}

// A campaign of random persons made with the game's generator from a fixed seed, and the file of
// their list; the folder is removed at exit.
class CBenchPersons {
public:
    CBenchPersons()
    {
        std::string folder = (std::filesystem::temp_directory_path() / "torvask-persons-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so folder holds the real name only after this
        // call. The constructor aborts on failure because the benchmarks that share this object
        // need its data.
        if (!mkdtemp(folder.data())) std::abort();
        m_folder = folder;
        // The stream is a temporary that closes at the end of this statement, so the name file is
        // complete before GenerateRandom is given the folder.
        std::ofstream(folder + "/name list japanese.txt")
            << NameSection("Personal Name Male", 50) + NameSection("Personal Name Female", 50) +
                   NameSection("Family Name Male", 80) + NameSection("Family Name Female", 80);
        // Seeded before the first person is made, so that the random draws start from the same
        // point on each run.
        MATH_SeedRandom(RAND_STREAM_MAIN, 20240601);
        m_Campaign.m_CampaignMonth = CDate(1560, 0);
        auto* pNation = new CNation();
        pNation->m_nId = 1;
        pNation->m_pCampaign = &m_Campaign;
        m_Campaign.m_NationList.Add(pNation);
        // Makes castles with the IDs 1 to 4. Each is tied to the nation by pointer and by ID, and
        // is entered in both the nation's list and the campaign's.
        for (int i = 0; i < 4; ++i) {
            auto* pCastle = new CCastle();
            pCastle->m_nId = i + 1;
            pCastle->m_sName = ("Castle" + std::to_string(i)).c_str();
            pCastle->m_pCampaign = &m_Campaign;
            pCastle->m_nRegion = 53;
            pCastle->m_pNation = pNation;
            pCastle->m_nNationId = 1;
            pNation->m_Castles.Add(pCastle);
            m_Campaign.m_CastleList.Add(pCastle);
        }
        pNation->m_nCapitalId = 1;
        for (int i = 0; i < LIST_PERSONS; ++i) {
            CPerson* p = m_Campaign.CreateNewPerson(-1);
            // Spreads the persons evenly: i % 4 runs from 0 to 3, so each of the four castles gets
            // 1,250.
            CCastle* pCastle = m_Campaign.m_CastleList.FindByID(1 + i % 4);
            if (!p->GenerateRandom(p->m_nId, m_folder.c_str(), pCastle, &m_Campaign, 9, true, "", -1, -1, nullptr))
                std::abort();
            // Scatters the spouse IDs: i = 0 gives 10001, i = 1 gives 12920 and i = 2 gives 10839.
            // As 7919 shares no factor with 5,000, each ID from 10001 to 15000 comes up once.
            p->m_nSpouseId = 10001 + (i * 7919) % LIST_PERSONS;
            m_List.Add(p);
        }
        m_path = m_folder + "/persons.lst";
        CFile file;
        // Close is tested as well as the write, since buffered data may fail to reach the disk
        // until then. The read benchmarks depend on a complete file.
        if (!file.Open(m_path.c_str(), "wb") || !m_List.Write(file, false) || !file.Close()) std::abort();
    }
    ~CBenchPersons()
    {
        std::error_code error;
        // The form with an error code reports failure without throwing, which matters in a
        // destructor that runs at exit.
        std::filesystem::remove_all(m_folder, error);
    }

    CCampaignData m_Campaign;
    CPersonList m_List;
    // Holds the name file, persons.lst and the written.lst of the write benchmark; the destructor
    // removes them together.
    std::string m_folder;
    std::string m_path;
};

CBenchPersons& BenchPersons()
{
    // Built by the first benchmark that asks for it and shared by the later ones, so they work on
    // the same persons.
    static CBenchPersons persons;
    return persons;
}

void BM_PersonListWrite(benchmark::State& state)
{
    CBenchPersons& persons = BenchPersons();
    // A file of its own, so that persons.lst stays as the constructor wrote it for the read
    // benchmarks.
    const std::string path = persons.m_folder + "/written.lst";
    for (auto _ : state) {
        // Opening and closing are inside the timed loop, so the figure is for a whole save, not
        // just for the record.
        CFile file;
        if (!file.Open(path.c_str(), "wb")) state.SkipWithError("open failed");
        persons.m_List.Write(file, false);
        if (!file.Close()) state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * LIST_PERSONS);
}
BENCHMARK(BM_PersonListWrite)->Unit(benchmark::kMillisecond);

void BM_PersonListRead(benchmark::State& state)
{
    const std::string& path = BenchPersons().m_path;
    for (auto _ : state) {
        CFile file;
        if (!file.Open(path.c_str(), "rb")) state.SkipWithError("open failed");
        CPersonList list;
        // The count is checked too, so a read that reports success but yields fewer persons is
        // marked as an error.
        if (!list.Read(file, false) || static_cast<int>(list.size()) != LIST_PERSONS)
            state.SkipWithError("read failed");
        // Runs inside the loop, so emptying the list is part of the measured time.
        list.Clear(true);
    }
    state.SetItemsProcessed(state.iterations() * LIST_PERSONS);
}
BENCHMARK(BM_PersonListRead)->Unit(benchmark::kMillisecond);

void BM_ReadFileBlock(benchmark::State& state)
{
    // Reads the same file as BM_PersonListRead, so the two times can be set side by side.
    BENCH_ReadFileBlock(state, BenchPersons().m_path);
}
BENCHMARK(BM_ReadFileBlock)->Unit(benchmark::kMillisecond);

// The 48 normal draws of constructing 5,000 persons (four ability tables each), made with their values
// and skipped as the list reader makes them.
void BM_PersonTableDraws(benchmark::State& state)
{
    MATH_SeedRandom(RAND_STREAM_MAIN, 20240601);
    for (auto _ : state)
        for (int i = 0; i < LIST_PERSONS * 4; ++i) {
            CAbilityTable table;
            // Using a value from the table keeps the compiler from dropping its construction as
            // unused.
            benchmark::DoNotOptimize(table.m_nRifleSkill);
        }
    state.SetItemsProcessed(state.iterations() * LIST_PERSONS);
}
BENCHMARK(BM_PersonTableDraws)->Unit(benchmark::kMillisecond);

void BM_PersonTableDrawsSkipped(benchmark::State& state)
{
    MATH_SeedRandom(RAND_STREAM_MAIN, 20240601);
    for (auto _ : state) {
        // One call with 4 stands for a person's four tables, so 5,000 calls match the 20,000
        // constructions of BM_PersonTableDraws. The same seed starts both.
        for (int i = 0; i < LIST_PERSONS; ++i) CAbilityTable::SkipGenerationDraws(4);
        // Reading the draw count gives the skipping a visible result, so the loop cannot be
        // optimised away.
        benchmark::DoNotOptimize(MATH_GetRandomDrawCount());
    }
    state.SetItemsProcessed(state.iterations() * LIST_PERSONS);
}
BENCHMARK(BM_PersonTableDrawsSkipped)->Unit(benchmark::kMillisecond);

// Every order of the panels' sort types and of the other callers, by index.
const std::vector<std::pair<const char*, std::function<void(CPersonList&, CPerson*)>>>& Orders()
{
    using L = CPersonList;
    // BM_PersonSort picks an entry by its position, 0 to 35. When an entry is added or removed,
    // the DenseRange of that benchmark must change with it, or an order goes unmeasured or the
    // index runs past the end. The CPerson argument is used by "Family" alone; the other entries
    // ignore it.
    static const std::vector<std::pair<const char*, std::function<void(CPersonList&, CPerson*)>>> s_orders = {
        {"Name+", [](L& l, CPerson*) { l.SortByNameAscending(); }},
        {"Name-", [](L& l, CPerson*) { l.SortByNameDescending(); }},
        {"Job+", [](L& l, CPerson*) { l.SortByJobAscending(); }},
        {"Background+", [](L& l, CPerson*) { l.SortByBackgroundAscending(); }},
        {"Age+", [](L& l, CPerson*) { l.SortByAgeAscending(); }},
        {"Age-", [](L& l, CPerson*) { l.SortByAgeDescending(PERSON_CURRENT_YEAR); }},
        {"Political-", [](L& l, CPerson*) { l.SortByPoliticalSkillDescending(); }},
        {"Popularity-", [](L& l, CPerson*) { l.SortByPopularityDescending(); }},
        {"Morals+", [](L& l, CPerson*) { l.SortByMoralsAscending(); }},
        {"Loyalty-", [](L& l, CPerson*) { l.SortByLoyaltyDescending(false); }},
        {"Location+", [](L& l, CPerson*) { l.SortByLocationAscending(false); }},
        {"Location-lords", [](L& l, CPerson*) { l.SortByLocationDescending(true); }},
        {"Family", [](L& l, CPerson* p) { l.SortByFamily(p, true); }},
        {"Status+", [](L& l, CPerson*) { l.SortByStatusAscending(); }},
        {"Ksam-", [](L& l, CPerson*) { l.SortByKsamSkillDescending(); }},
        {"Ashi+", [](L& l, CPerson*) { l.SortByAshiSkillAscending(); }},
        {"Yumi-", [](L& l, CPerson*) { l.SortByYumiSkillDescending(); }},
        {"Rifle+", [](L& l, CPerson*) { l.SortByRifleSkillAscending(); }},
        {"Kis-", [](L& l, CPerson*) { l.SortByKisSkillDescending(); }},
        {"Leadership+", [](L& l, CPerson*) { l.SortByLeadershipAscending(); }},
        {"Bravery-", [](L& l, CPerson*) { l.SortByBraveryDescending(); }},
        {"Battles+", [](L& l, CPerson*) { l.SortByBattlesAscending(); }},
        {"Flags-", [](L& l, CPerson*) { l.SortByFlagsDescending(); }},
        {"Heads+", [](L& l, CPerson*) { l.SortByHeadsAscending(); }},
        {"SpecialFirst", [](L& l, CPerson*) { l.SortWithSpecialAbilitiesFirst(); }},
        {"TwoLast", [](L& l, CPerson*) { l.SortWithTwoSpecialAbilitiesLast(); }},
        {"Combat-", [](L& l, CPerson*) { l.SortByCombatSkillDescending(); }},
        {"MissionSuccess+", [](L& l, CPerson*) { l.SortByMissionSuccessAscending(); }},
        {"LatestMission-", [](L& l, CPerson*) { l.SortByLatestMissionDescending(); }},
        {"Trait3+", [](L& l, CPerson*) { l.SortByTrait3Ascending(); }},
        {"SpouseName+", [](L& l, CPerson*) { l.SortBySpouseNameAscending(); }},
        {"SpouseName-", [](L& l, CPerson*) { l.SortBySpouseNameDescending(); }},
        {"TotalSkill-", [](L& l, CPerson*) { l.SortByTotalMilitarySkillDescending(); }},
        {"YearsJoined-", [](L& l, CPerson*) { l.SortByYearsSinceJoiningDescending(); }},
        {"Fame-", [](L& l, CPerson*) { l.SortByFameDescending(); }},
        {"OwnBattleWorth-", [](L& l, CPerson*) { l.SortByOwnBattleWorth(true); }},
    };
    return s_orders;
}

void BM_PersonSort(benchmark::State& state)
{
    CBenchPersons& persons = BenchPersons();
    CPersonList source;
    for (CPerson* p : persons.m_List) {
        // Stops at the first 1,000 of the 5,000 persons, so each order is measured on the same
        // persons in the same starting sequence.
        if (static_cast<int>(source.size()) == SORT_PERSONS) break;
        source.Add(p);
    }
    const auto& order = Orders()[static_cast<size_t>(state.range(0))];
    // Shows the name of the order in the report, where the index alone would say little.
    state.SetLabel(order.first);
    for (auto _ : state) {
        state.PauseTiming();
        // A new copy for each pass, made while the clock is stopped. Sorting one list again and
        // again would measure input that is already sorted. The copy is destroyed at the end of
        // the pass with the clock running.
        CPersonList list(source);
        state.ResumeTiming();
        order.second(list, source.GetNth(1));
        benchmark::DoNotOptimize(list.GetNth(1));
    }
    state.SetItemsProcessed(state.iterations() * SORT_PERSONS);
}
// Both ends are included, which gives 36 runs, one for each entry of Orders().
BENCHMARK(BM_PersonSort)->DenseRange(0, 35)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

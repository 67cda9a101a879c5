// Benchmarks of the army management panel in memory over the demo map (TORVASK_DEMO_DATA names its
// folder), with 500 residents listed in the player's capital and 200 armies of 4 generals: one slide
// frame against moving the same row texts alone, and a sort by every column header against
// std::stable_sort of the same persons by the same keys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchDemoFolder.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/MemoryRenderer.h"
#include "Engine/TextBlock.h"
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
#include "MainCode/WorldMap/WrldArmyManagementTable.h"
#include "Math/IntList.h"
#include "Math/RandStream.h"
#include "System/Log.h"

#include "BenchAllocations.h"

namespace {

// Builds a started world map whose one city is crowded with made-up generals, then times the army
// management panel on it. The four benchmarks share one pattern: enter the demo folder, build a
// fresh map through StartPanelMap, run the timed loop, close the log. Two of them drive the
// panel's own slide and sort; the other two do comparable work by hand on the same persons, as a
// yardstick. No state passes between benchmarks, but inside a loop the row positions or the list
// order carry over from one iteration to the next.
constexpr int PANEL_CAMPAIGN = 1;
constexpr int PANEL_ARMIES = 200;
constexpr int GENERALS_PER_ARMY = 4;
// Residents take ids from 30000 up and army generals 40000 to 40799 (200 armies of 4), so the two
// ranges stay apart up to 10,000 residents. Row texts are looked up by person id plus an offset,
// so ids must not repeat.
constexpr int FIRST_RESIDENT_ID = 30000;
constexpr int FIRST_GENERAL_ID = 40000;

// Derives every value from nSeed, so each run sorts the same keys. The skill multipliers share no
// factor with 100, so 100 consecutive seeds give 100 different values and then repeat: 500
// residents hold each value five times, which gives the sorts plenty of ties.
CPerson* NewGeneral(CCampaignData& campaign, int nId, CCastle& city, int nSeed)
{
    CPerson* pPerson = campaign.CreateNewPerson(nId);
    pPerson->m_nNationId = city.GetNationID();
    pPerson->m_nBaseCastleId = city.m_nId;
    pPerson->m_pCastle = &city;
    pPerson->m_nJob = JOB_GENERAL;
    pPerson->m_nBirthYear = 1500 + nSeed % 30;
    pPerson->m_nSoldiers = 10 + nSeed % 40;
    pPerson->m_nPoliticalSkill = nSeed * 7 % 100;
    pPerson->m_nMorals = nSeed * 11 % 100;
    pPerson->m_nLoyalty = nSeed * 13 % 100;
    pPerson->m_nLeadership = static_cast<int8_t>(nSeed * 17 % 100);
    pPerson->m_Abilities.m_nAshigaruSkill = static_cast<int8_t>(nSeed * 19 % 100);
    pPerson->m_Abilities.m_nSamuraiSkill = static_cast<int8_t>(nSeed * 23 % 100);
    // Seeds 0, 9, 18 and so on get state 4, which gives the sort by type 11 persons to tell apart.
    pPerson->m_nInactiveState = nSeed % 9 == 0 ? 4 : 0;
    // 37 shares no factor with 1000, so seeds 0 to 999 give different names, out of numeric order:
    // seed 1 is "General 37", seed 28 "General 36".
    std::snprintf(pPerson->m_szFullName, sizeof pPerson->m_szFullName, "General %d", nSeed * 37 % 1000);
    return pPerson;
}

// The demo campaign with the player's capital holding nResidents more and 200 armies of 4 generals.
std::unique_ptr<CDDModeWrld> StartPanelMap(int nResidents)
{
    CCampaignDataList list;
    if (!list.ReadFile(FILE_MapFileName(FILE_GetFileName(CDDModeWrld::FILEID_MASTER_LIST)).c_str(), nullptr))
        return nullptr;
    CCampaignData* pCampaign = list.FindByID(PANEL_CAMPAIGN);
    if (!pCampaign) return nullptr;
    // Taken out of the list because the list ends with this function while the campaign goes on
    // into the start info. The pointer is used after this call, so the removal must leave the
    // object alive.
    list.Remove(pCampaign->m_nCampaignID, false);
    CNation* pPlayer = pCampaign->m_NationList.FindByID(pCampaign->m_nPlayerNationID);
    CCastle* pCity = pPlayer ? pPlayer->GetCapital() : nullptr;
    if (!pCity) return nullptr;
    for (int i = 0; i < nResidents; ++i) pCity->m_Residents.Add(NewGeneral(*pCampaign, FIRST_RESIDENT_ID + i, *pCity, i));
    for (int a = 0; a < PANEL_ARMIES; ++a) {
        CWorldArmy* pArmy = pCampaign->CreateNewWorldArmy(-1);
        pArmy->m_pBaseCastle = pCity;
        // Spreads the armies 15 to 45 across and 15 to 35 down from the city. Army 8 gets 15 + 1 *
        // 5 = 20 and 15 + 3 * 5 = 30; after 35 armies the places repeat.
        pArmy->m_Position = pCity->GetPosition() + CPt2i(15 + a % 7 * 5, 15 + a % 5 * 5);
        pArmy->m_nStatus = 5;
        pArmy->m_bPlaced = 1;
        // General 2 of army 3 gets id 40000 + 3 * 4 + 2 = 40014. Only the first general is added
        // with the flag set. The seed a + g overlaps between neighbouring armies, so their
        // generals share names and skills but not ids.
        for (int g = 0; g < GENERALS_PER_ARMY; ++g)
            pArmy->AddPerson(NewGeneral(*pCampaign, FIRST_GENERAL_ID + a * GENERALS_PER_ARMY + g, *pCity, a + g), g == 0,
                             false);
    }
    auto pStart = std::make_unique<CWrldModeStartInfo>();
    pStart->m_nType = WRLD_START_CONTINUE;
    pStart->m_nValue = PANEL_CAMPAIGN;
    pStart->m_Campaigns.emplace_back(pCampaign);
    auto pMode = std::make_unique<CDDModeWrld>(std::make_unique<CModeTransition>(std::move(pStart)));
    // Seeded before Init, so that draws from this stream during the start are the same in every
    // run.
    MATH_SeedRandom(RAND_STREAM_MAIN, 7);
    if (FAILED(pMode->Init()) || pMode->IsFinished()) return nullptr;
    pMode->SetSelectedCity(pCity);
    pMode->FillArmyManagementList(pCity);
    pMode->RefreshArmyManagementPanel();
    return pMode;
}

// One frame of the panel sliding up; the frame and the texts go back down untimed.
void BM_ArmyPanelSlide(benchmark::State& state)
{
    // SkipWithError only marks the run as failed; the return is what leaves the function.
    if (!BENCH_EnterDemoFolder()) return state.SkipWithError("TORVASK_DEMO_DATA names no demo data folder");
    std::unique_ptr<CDDModeWrld> pMode = StartPanelMap(static_cast<int>(state.range(0)));
    if (!pMode) return state.SkipWithError("the world map does not start");
    pMode->OpenArmyManagementPanel();
    CDDSprite* pFrame = pMode->GetScene()->GetSprite(CDDModeWrld::ARMY_PANEL_FRAME_ID);
    if (!pFrame) return state.SkipWithError("no army management panel");
    const int nStart = pFrame->GetY();
    // One step is taken and undone before the loop, so that whatever the first step sets up stays
    // out of the time and the allocation count. The undo counts on that step being 30 pixels.
    pMode->UpdateArmyManagementPanel();
    pFrame->SetY(nStart);
    pMode->MoveRowTexts(30);
    long nAllocations = 0;
    for (auto _ : state) {
        const long nBefore = BENCH_GetAllocations();
        pMode->UpdateArmyManagementPanel();
        nAllocations += BENCH_GetAllocations() - nBefore;
        // Without this reset the panel would travel on with every iteration and later ones would
        // time a different position. If the frame went from 600 to 570, dy is 30 and the texts
        // move back by as much.
        state.PauseTiming();
        const int dy = nStart - pFrame->GetY();
        pFrame->SetY(nStart);
        pMode->MoveRowTexts(dy);
        state.ResumeTiming();
    }
    state.counters["listed"] = static_cast<double>(pMode->GetPanelPersons().size());
    state.counters["allocs_per_frame"] = static_cast<double>(nAllocations) / static_cast<double>(state.iterations());
    LOG_Close();
}
BENCHMARK(BM_ArmyPanelSlide)->Arg(500)->Unit(benchmark::kMicrosecond);

// The listed persons' 25 row texts moved by 30 pixels, each found in the scene by its id.
void BM_MoveRowTexts(benchmark::State& state)
{
    using namespace WrldArmyManagementTable;
    if (!BENCH_EnterDemoFolder()) return state.SkipWithError("TORVASK_DEMO_DATA names no demo data folder");
    std::unique_ptr<CDDModeWrld> pMode = StartPanelMap(static_cast<int>(state.range(0)));
    if (!pMode) return state.SkipWithError("the world map does not start");
    CDDScene& scene = *pMode->GetScene();
    // The sign flips after each iteration, so the texts swing between two heights instead of
    // drifting away.
    int dy = -30;
    for (auto _ : state) {
        // Each text costs a lookup by id, which makes 12,500 lookups for 500 persons with 25
        // texts. Ids with no text in the scene are passed over.
        for (const CPerson* pPerson : pMode->GetPanelPersons())
            for (int t = 0; t < 3; ++t)
                for (int k = 0; k < ROW_TEXTS_OF_TAB[t]; ++k)
                    if (CTextBlock* pText = scene.GetText(pPerson->m_nId + ROW_TEXT_FIRST[t] + k * ROW_TEXT_STEP))
                        pText->SetPosition(pText->GetX(), pText->GetY() + dy);
        dy = -dy;
    }
    LOG_Close();
}
BENCHMARK(BM_MoveRowTexts)->Arg(500)->Unit(benchmark::kMicrosecond);

// Every column header's sort, with the panel's refresh.
void BM_HeaderSort(benchmark::State& state)
{
    using namespace WrldArmyManagementTable;
    if (!BENCH_EnterDemoFolder()) return state.SkipWithError("TORVASK_DEMO_DATA names no demo data folder");
    std::unique_ptr<CDDModeWrld> pMode = StartPanelMap(static_cast<int>(state.range(0)));
    if (!pMode) return state.SkipWithError("the world map does not start");
    // One iteration is a full round of all headers, so the reported time is for the round, not for
    // one sort. Each sort starts from the order the previous one left.
    for (auto _ : state)
        for (const SHeader& header : HEADERS) pMode->SortArmyManagementList(header.nSortType);
    LOG_Close();
}
BENCHMARK(BM_HeaderSort)->Arg(500)->Unit(benchmark::kMicrosecond);

// std::stable_sort of the listed persons by each header's key.
void BM_StableSortReference(benchmark::State& state)
{
    using namespace WrldArmyManagementTable;
    if (!BENCH_EnterDemoFolder()) return state.SkipWithError("TORVASK_DEMO_DATA names no demo data folder");
    std::unique_ptr<CDDModeWrld> pMode = StartPanelMap(static_cast<int>(state.range(0)));
    if (!pMode) return state.SkipWithError("the world map does not start");
    // A copy of the pointers, so sorting here leaves the panel's own list in its order.
    std::vector<CPerson*> persons(pMode->GetPanelPersons().begin(), pMode->GetPanelPersons().end());
    const int nYear = pMode->GetCurrentDate().GetYear();
    const CPerson* pRuler = nullptr;
    if (const CNation* pPlayer = pMode->GetCampaignData()->m_NationList.FindByID(pMode->GetPlayerNationID()))
        pRuler = pPlayer->m_pRuler;
    // Sorts ascending and works the key out anew for both persons in every comparison. Equal keys
    // keep the order of the previous header's sort.
    auto byInt = [&](const std::function<int(const CPerson*)>& key) {
        std::stable_sort(persons.begin(), persons.end(),
                         [&](const CPerson* a, const CPerson* b) { return key(a) < key(b); });
    };
    for (auto _ : state)
        for (const SHeader& header : HEADERS) {
            switch (header.nSortType) {
            // Names are fetched once per person rather than in every comparison. Only the name is
            // compared, since comparing whole pairs would settle ties by pointer and lose the
            // stable order.
            case 0: {
                std::vector<std::pair<std::u16string, CPerson*>> keyed;
                for (CPerson* p : persons) keyed.emplace_back(p->GetDisplayName(), p);
                std::stable_sort(keyed.begin(), keyed.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                for (size_t i = 0; i < keyed.size(); ++i) persons[i] = keyed[i].second;
                break;
            }
            case 2: byInt([](const CPerson* p) { return p->m_nJob; }); break;
            case 4: byInt([&](const CPerson* p) { return p->GetAge(nYear); }); break;
            case 5: byInt([](const CPerson* p) { return p->m_nPoliticalSkill; }); break;
            case 6: byInt([](const CPerson* p) { return p->GetPopularity(); }); break;
            case 7: byInt([](const CPerson* p) { return p->m_nMorals; }); break;
            case 8: byInt([](const CPerson* p) { return p->m_nLoyalty; }); break;
            case 9: byInt([](const CPerson* p) { return p->m_nBaseCastleId; }); break;
            // Close relatives of the ruler come first. With no ruler found everyone gets 1 and the
            // order stays as it was.
            case 10: byInt([&](const CPerson* p) { return pRuler && p->IsCloseRelativeOf(pRuler) ? 0 : 1; }); break;
            // Membership of an army outranks the inactive state: 2 in an army, otherwise 1 if
            // inactive and 0 if not.
            case 11: byInt([](const CPerson* p) { return p->m_nWorldArmyId >= 0 ? 2 : p->m_nInactiveState > 0; }); break;
            case 12: byInt([](const CPerson* p) { return int(p->m_Abilities.m_nSamuraiSkill); }); break;
            case 13: byInt([](const CPerson* p) { return int(p->m_Abilities.m_nAshigaruSkill); }); break;
            case 14: byInt([](const CPerson* p) { return int(p->m_Abilities.m_nArcherSkill); }); break;
            case 15: byInt([](const CPerson* p) { return int(p->m_Abilities.m_nRifleSkill); }); break;
            case 16: byInt([](const CPerson* p) { return int(p->m_Abilities.m_nCavalrySkill); }); break;
            case 17: byInt([](const CPerson* p) { return int(p->m_nLeadership); }); break;
            case 18: byInt([](const CPerson* p) { return p->m_Reward.GetValue(); }); break;
            // Ranks by battles fought, so 3 won and 2 lost equals 5 won and none lost.
            case 19: byInt([](const CPerson* p) { return p->m_Reward.GetBattlesWon() + p->m_Reward.GetBattlesLost(); }); break;
            case 20: byInt([](const CPerson* p) { return p->m_Reward.GetFlagCount(); }); break;
            case 21: byInt([](const CPerson* p) { return p->m_Reward.GetDeed(12) + p->m_Reward.GetDeed(13); }); break;
            // Sort types without a case above rank by how many ability flags are set: binary 1011
            // counts as 3. The cast is needed because std::popcount takes only unsigned types.
            default:
                byInt([](const CPerson* p) { return std::popcount(static_cast<unsigned>(p->GetSpecialAbilityFlags())); });
                break;
            }
            // Keeps the compiler from dropping sorts whose result is never read.
            benchmark::DoNotOptimize(persons.data());
        }
    LOG_Close();
}
BENCHMARK(BM_StableSortReference)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();

// Benchmarks of the campaign file: a generated campaign of 60 clans, 400 castles, 5,000 persons and
// 800 armies written and read through a file, against reading the same file in one block.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "System/File.h"
#include "MainCode/Campaign/WorldArmy.h"

namespace {

constexpr int CLANS = 60;
constexpr int CASTLES = 400;
constexpr int PERSONS = 5000;
constexpr int ARMIES = 800;

// The campaign and its file, made once from a fixed seed; the folder is removed at exit.
class CBenchCampaign {
public:
    CBenchCampaign()
    {
        std::string folder = (std::filesystem::temp_directory_path() / "torvask-campaign-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
        m_folder = folder;
        MATH_SeedRandom(RAND_STREAM_MAIN, 20240607);
        auto* pCampaign = new CCampaignData(0);
        m_List.Add(pCampaign);
        Fill(*pCampaign);
        m_path = m_folder + "/campaign.ste";
        if (!m_List.WriteFile(m_path.c_str())) std::abort();
    }
    ~CBenchCampaign()
    {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    CCampaignDataList m_List;
    std::string m_folder;
    std::string m_path;

private:
    static void Fill(CCampaignData& campaign)
    {
        campaign.m_CampaignMonth = CDate(1560, 0);
        campaign.m_nPlayerNationID = 1;
        std::vector<CCastle*> castles;
        for (int nClan = 1; nClan <= CLANS; ++nClan) {
            CNation* pClan = campaign.CreateNewNation(nClan);
            pClan->m_strName = ("Clan" + std::to_string(nClan)).c_str();
            pClan->m_nColourId = nClan % 18;
            pClan->m_Enemies.Insert(nClan % CLANS + 1);
            pClan->m_RelationValues.Set(static_cast<uint32_t>(nClan % CLANS + 1), 20);
        }
        for (int nId = 1; nId <= CASTLES; ++nId) {
            CNation* pClan = campaign.m_NationList.FindByID(1 + (nId - 1) % CLANS);
            auto* pCastle = new CCastle();
            pCastle->m_nId = nId;
            pCastle->m_sName = ("Castle" + std::to_string(nId)).c_str();
            pCastle->m_nCastleType = 1 + nId % 9;
            pCastle->m_Position =
                CPt2i(MATH_RandInt(0, 5174, RAND_STREAM_MAIN), MATH_RandInt(0, 3074, RAND_STREAM_MAIN));
            pCastle->m_Resource.m_nPopulation = MATH_RandInt(500, 20000, RAND_STREAM_MAIN);
            pCastle->m_pCampaign = &campaign;
            pCastle->m_pNation = pClan;
            pCastle->m_nNationId = pClan->m_nId;
            pClan->m_Castles.Add(pCastle);
            if (pClan->m_nCapitalId == -1) pClan->m_nCapitalId = nId;
            campaign.m_CastleList.Add(pCastle);
            castles.push_back(pCastle);
        }
        std::vector<CPerson*> generals;
        for (int i = 0; i < PERSONS; ++i) {
            CCastle* pCastle = castles[static_cast<size_t>(i) % castles.size()];
            CPerson* p = campaign.CreateNewPerson(i + 1);
            std::snprintf(p->m_szFullName, sizeof p->m_szFullName, "Person %d", i + 1);
            p->m_nBirthYear = MATH_RandInt(1500, 1545, RAND_STREAM_MAIN);
            p->m_nNationId = pCastle->GetNationID();
            p->m_nBaseCastleId = pCastle->m_nId;
            p->m_pCastle = pCastle;
            p->m_nSoldiers = MATH_RandInt(20, 80, RAND_STREAM_MAIN);
            p->m_nUnitType = i % 5;
            pCastle->m_Residents.Add(p);
            CNation* pClan = pCastle->GetNation();
            if (!pClan->m_pRuler && pCastle->IsCapital()) {
                p->m_nJob = JOB_RULER;
                pClan->m_pRuler = p;
            } else {
                p->m_nJob = JOB_GENERAL;
                generals.push_back(p);
            }
        }
        for (int i = 0; i < ARMIES; ++i) {
            CPerson* pLeader = generals[static_cast<size_t>(i)];
            CCastle* pCastle = pLeader->GetCastle();
            CWorldArmy* pArmy = campaign.CreateNewWorldArmy(-1);
            pArmy->m_pBaseCastle = pCastle;
            pArmy->m_Position = pCastle->GetPosition();
            pArmy->AddPerson(pLeader, true, false);
            pCastle->m_ArmiesHome.Add(pArmy);
        }
        for (size_t i = ARMIES; i < generals.size(); ++i) generals[i]->GetCastle()->m_Generals.Add(generals[i]);
    }
};

CBenchCampaign& BenchCampaign()
{
    static CBenchCampaign campaign;
    return campaign;
}

void BM_CampaignWrite(benchmark::State& state)
{
    CBenchCampaign& campaign = BenchCampaign();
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
        CCampaignDataList list;
        if (!list.ReadFile(path.c_str(), nullptr) || list.size() != 1) state.SkipWithError("read failed");
        const CCampaignData* pCampaign = *list.begin();
        if (pCampaign->m_PersonList.size() != PERSONS || pCampaign->m_ArmyList.size() != ARMIES)
            state.SkipWithError("counts differ");
    }
}
BENCHMARK(BM_CampaignRead)->Unit(benchmark::kMillisecond);

void BM_ReadFileBlock(benchmark::State& state)
{
    const std::string& path = BenchCampaign().m_path;
    std::vector<unsigned char> block;
    for (auto _ : state) {
        CFile file;
        if (!file.Open(path.c_str(), "rb")) state.SkipWithError("open failed");
        block.resize(file.GetSize());
        if (!file.Read(block.data(), static_cast<unsigned>(block.size()))) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(block.size()));
}
BENCHMARK(BM_ReadFileBlock)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// The generated campaigns of the campaign benchmarks: clans, castles, persons and armies from a fixed
// seed on the 345 x 205 world grid, with travel costs growing with the cell distance from each city.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"

struct SBenchCampaignSize {
    int nClans;
    int nCastles;
    int nPersons;
    int nArmies;
};

constexpr SBenchCampaignSize BENCH_SMALL_CAMPAIGN = {15, 100, 1250, 200};
constexpr SBenchCampaignSize BENCH_LARGE_CAMPAIGN = {60, 400, 5000, 800};

// Fills an empty campaign; the main stream is seeded first, so the same size gives the same campaign.
inline void BENCH_FillCampaign(CCampaignData& campaign, const SBenchCampaignSize& size)
{
    MATH_SeedRandom(RAND_STREAM_MAIN, 20240607);
    campaign.m_CampaignMonth = CDate(1560, 0);
    campaign.m_nPlayerNationID = 1;
    std::vector<CCastle*> castles;
    for (int nClan = 1; nClan <= size.nClans; ++nClan) {
        CNation* pClan = campaign.CreateNewNation(nClan);
        pClan->m_strName = ("Clan" + std::to_string(nClan)).c_str();
        pClan->m_nColourId = nClan % 18;
        pClan->m_dTaxRate = 0.2;
        pClan->m_Enemies.Insert(nClan % size.nClans + 1);
        pClan->m_RelationValues.Set(static_cast<uint32_t>(nClan % size.nClans + 1), 20);
    }
    for (int nId = 1; nId <= size.nCastles; ++nId) {
        CNation* pClan = campaign.m_NationList.FindByID(1 + (nId - 1) % size.nClans);
        auto* pCastle = new CCastle();
        pCastle->m_nId = nId;
        pCastle->m_sName = ("Castle" + std::to_string(nId)).c_str();
        pCastle->m_nCastleType = 1 + nId % 9;
        pCastle->m_Position = CPt2i(MATH_RandInt(0, 5174, RAND_STREAM_MAIN), MATH_RandInt(0, 3074, RAND_STREAM_MAIN));
        CCastleResource& r = pCastle->m_Resource;
        r.m_nPopulation = MATH_RandInt(500, 20000, RAND_STREAM_MAIN);
        r.m_nFoodMaxInventory = r.m_nPopulation;
        r.m_nFoodInventory = r.m_nPopulation / 2;
        r.m_dFoodProductionRate = r.m_nPopulation / 5.0;
        r.m_dSamuraiProductionRate = r.m_dAshigaruProductionRate = 30;
        r.m_dCavalryProductionRate = 12;
        r.m_dArcherProductionRate = 15;
        for (int nKind = CCastleResource::KIND_SAMURAI; nKind <= CCastleResource::KIND_RIFLES; ++nKind)
            *r.GetMaxInventoryOfKind(nKind) = r.m_nPopulation / 10;
        pCastle->m_nLoyalty = MATH_RandInt(0, 100, RAND_STREAM_MAIN);
        pCastle->m_nUnrest = MATH_RandInt(0, 60, RAND_STREAM_MAIN);
        pCastle->m_pCampaign = &campaign;
        pCastle->m_pNation = pClan;
        pCastle->m_nNationId = pClan->m_nId;
        pClan->m_Castles.Add(pCastle);
        if (pClan->m_nCapitalId == -1) pClan->m_nCapitalId = nId;
        campaign.m_CastleList.Add(pCastle);
        castles.push_back(pCastle);
    }
    std::vector<CPerson*> generals;
    for (int i = 0; i < size.nPersons; ++i) {
        CCastle* pCastle = castles[static_cast<size_t>(i) % castles.size()];
        CPerson* p = campaign.CreateNewPerson(i + 1);
        std::snprintf(p->m_szFullName, sizeof p->m_szFullName, "Person %d", i + 1);
        // A name of three syllables, as short as the game's (eight characters at most); several persons
        // share one.
        constexpr const char* SYLLABLES[] = {"Ka", "To", "Mi", "Ru", "Se", "No", "Ha", "Yo", "Ri", "Ta", "Ko"};
        constexpr int COUNT = static_cast<int>(std::size(SYLLABLES));
        std::snprintf(p->m_szShortName, sizeof p->m_szShortName, "%s%s%s", SYLLABLES[i % COUNT],
                      SYLLABLES[i / COUNT % COUNT], SYLLABLES[i / (COUNT * COUNT) % COUNT]);
        p->m_strNameKey = p->m_szShortName;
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
        } else if (!pCastle->m_pGovernor && !pCastle->IsCapital()) {
            p->m_nJob = JOB_GOVERNOR;
            pCastle->m_pGovernor = p;
        } else {
            p->m_nJob = JOB_GENERAL;
            generals.push_back(p);
        }
    }
    for (int i = 0; i < size.nArmies && static_cast<size_t>(i) < generals.size(); ++i) {
        CPerson* pLeader = generals[static_cast<size_t>(i)];
        CCastle* pCastle = pLeader->GetCastle();
        CWorldArmy* pArmy = campaign.CreateNewWorldArmy(-1);
        pArmy->m_pBaseCastle = pCastle;
        pArmy->m_Position = pCastle->GetPosition();
        pArmy->AddPerson(pLeader, true, false);
        pCastle->m_ArmiesHome.Add(pArmy);
    }
    for (size_t i = static_cast<size_t>(size.nArmies); i < generals.size(); ++i)
        generals[i]->GetCastle()->m_Generals.Add(generals[i]);
}

// The land grid and the influence map: each city's cost to a cell is 2 per column or row and 3 per
// diagonal step away from its own cell; the cells are partitioned and the castles' nearby lists built.
inline void BENCH_SetUpTravel(CCampaignData& campaign)
{
    CPathMapInformation& grid = campaign.m_LandPathMap;
    grid.Init(CCampaignData::WORLD_WIDTH, CCampaignData::WORLD_HEIGHT, CCampaignData::WORLD_CELL_SIZE,
              CCampaignData::WORLD_CELL_SIZE, 2, true, 16);
    CWrldInfluenceMap& map = campaign.m_InfluenceMap;
    map.Init(&grid, &campaign.m_NationList, &campaign.m_CastleList);
    for (int nCity = 0; nCity < map.GetCityCount(); ++nCity) {
        const CPt2i home = grid.WorldToCell(map.GetCity(nCity)->GetPosition());
        for (int y = 0; y < map.GetRows(); ++y)
            for (int x = 0; x < map.GetColumns(); ++x) {
                const int dx = std::abs(x - home.x);
                const int dy = std::abs(y - home.y);
                const int nMin = dx < dy ? dx : dy;
                const int nMax = dx < dy ? dy : dx;
                const auto nCost = static_cast<uint16_t>(3 * nMin + 2 * (nMax - nMin));
                map.SetMoveCostByIndex(nCity, y * map.GetColumns() + x, nCost);
            }
    }
    map.ComputeNearestCities();
    campaign.m_CastleList.BuildNearbyLists();
}

// A new small or large campaign with its travel set up; fnPrepare (when given) runs on it.
inline std::unique_ptr<CCampaignData> BENCH_MakeCampaign(bool bLarge, void (*fnPrepare)(CCampaignData&) = nullptr)
{
    auto pCampaign = std::make_unique<CCampaignData>(0);
    BENCH_FillCampaign(*pCampaign, bLarge ? BENCH_LARGE_CAMPAIGN : BENCH_SMALL_CAMPAIGN);
    BENCH_SetUpTravel(*pCampaign);
    if (fnPrepare) fnPrepare(*pCampaign);
    return pCampaign;
}

// The small or the large campaign with its travel set up, made once per program; fnPrepare (when
// given) runs once on each new campaign, outside every timing.
inline CCampaignData& BENCH_CampaignOnce(bool bLarge, void (*fnPrepare)(CCampaignData&) = nullptr)
{
    static std::unique_ptr<CCampaignData> s_apCampaigns[2];
    std::unique_ptr<CCampaignData>& pCampaign = s_apCampaigns[bLarge ? 1 : 0];
    if (!pCampaign) pCampaign = BENCH_MakeCampaign(bLarge, fnPrepare);
    return *pCampaign;
}

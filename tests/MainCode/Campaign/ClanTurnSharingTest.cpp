// Tests that what the clans' season shares or keeps between calls (castle totals taken once for all
// clans, the armies near each castle, the consistency check's indexes) gives what a fresh scan gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"

namespace {
constexpr int CLAN_IDS[] = {1, 2, 3, 6};

// Four clans with two castles each, castle n in cell n - 1 of a 4 x 2 grid of 150-unit cells (travel
// cost 0 from a castle to its own cell, 10 to the cells next in order, 50 farther); per clan a ruler in
// the first castle, and in the second a governor and a general with an army; clans 1 and 2 at war,
// 1 and 3 bound by a military treaty.
class CClanCampaign {
public:
    CClanCampaign()
    {
        MATH_SeedRandom(RAND_STREAM_MAIN, 31);
        m_Data.m_CampaignMonth = CDate(1555, 3);
        int nCastleId = 1;
        for (int nClanId : CLAN_IDS) {
            CNation* pClan = m_Data.CreateNewNation(nClanId);
            for (int n = 0; n < 2; ++n) AddCastle(*pClan, nCastleId++);
            pClan->m_nCapitalId = pClan->m_Castles.GetNth(1)->m_nId;
        }
        m_Data.m_LandPathMap.Init(600, 300, 150, 150, 2, true, 16);
        m_Data.m_InfluenceMap.Init(&m_Data.m_LandPathMap, &m_Data.m_NationList, &m_Data.m_CastleList);
        for (int nCity = 0; nCity < m_Data.m_InfluenceMap.GetCityCount(); ++nCity)
            for (int nCell = 0; nCell < 8; ++nCell)
                m_Data.m_InfluenceMap.SetMoveCostByIndex(nCity, nCell, CostOf(std::abs(nCell - nCity)));
        int nPersonId = 100;
        for (int nClanId : CLAN_IDS) {
            CNation& clan = Clan(nClanId);
            CCastle* pCapital = clan.GetCapital();
            CCastle* pSecond = clan.m_Castles.GetNth(2);
            clan.m_pRuler = AddPerson(nPersonId++, clan, *pCapital, JOB_RULER, 40 + nClanId);
            pSecond->m_pGovernor = AddPerson(nPersonId++, clan, *pSecond, JOB_GOVERNOR, 300 + 10 * nClanId);
            CWorldArmy* pArmy = m_Data.CreateNewWorldArmy(-1);
            pArmy->m_pBaseCastle = pSecond;
            pArmy->m_Position = pSecond->GetPosition();
            pArmy->m_ptDestination = pSecond->GetPosition();
            pArmy->AddPerson(AddPerson(nPersonId++, clan, *pSecond, JOB_GENERAL, 100), true, false);
            pSecond->m_ArmiesHome.Add(pArmy);
            pSecond->m_Resource.m_nAshigaruInventory = 100 * nClanId;
        }
        Clan(1).m_Enemies.Insert(2);
        Clan(2).m_Enemies.Insert(1);
        Clan(1).m_MilitaryTreaties.Insert(3);
        Clan(3).m_MilitaryTreaties.Insert(1);
    }

    CNation& Clan(int nId) { return *m_Data.m_NationList.FindByID(nId); }
    CCastle& Castle(int nId) { return *m_Data.m_CastleList.FindByID(nId); }

    CCampaignData m_Data;

private:
    static uint16_t CostOf(int nCellsApart) { return nCellsApart == 0 ? 0 : nCellsApart == 1 ? 10 : 50; }

    void AddCastle(CNation& clan, int nId)
    {
        auto* pCastle = new CCastle();
        pCastle->m_nId = nId;
        pCastle->m_Position = CPt2i(150 * ((nId - 1) % 4) + 75, 150 * ((nId - 1) / 4) + 75);
        pCastle->m_pCampaign = &m_Data;
        pCastle->m_pNation = &clan;
        pCastle->m_nNationId = clan.m_nId;
        pCastle->m_Resource.m_nPopulation = 1000 * nId;
        pCastle->m_Resource.m_nFoodInventory = 400 * nId;
        clan.m_Castles.Add(pCastle);
        m_Data.m_CastleList.Add(pCastle);
    }

    CPerson* AddPerson(int nId, const CNation& clan, CCastle& castle, int nJob, int nPopularity)
    {
        CPerson* pPerson = m_Data.CreateNewPerson(nId);
        pPerson->m_nJob = nJob;
        pPerson->m_nBirthYear = 1520;
        pPerson->m_nNationId = clan.m_nId;
        pPerson->m_nBaseCastleId = castle.m_nId;
        pPerson->m_pCastle = &castle;
        pPerson->m_nSoldiers = 60;
        pPerson->m_nUnitType = 0;
        pPerson->m_nPopularity = nPopularity;
        pPerson->m_nSteadiness = 30;
        pPerson->m_szPortraitFile[0] = 'p';
        castle.m_Residents.Add(pPerson);
        return pPerson;
    }
};

std::vector<int> IdsOf(const CWorldArmyList& armies)
{
    std::vector<int> ids;
    for (const CWorldArmy* pArmy : armies) ids.push_back(pArmy ? pArmy->m_nId : -1);
    return ids;
}

std::vector<int> ValuesOf(const CNationAssessment& a)
{
    std::vector<int> values;
    for (int k = 0; k < CNationAssessment::KIND_COLUMNS; ++k)
        values.insert(values.end(), {a.m_anCastleStrength[k], a.m_anFoodLimit[k], a.m_anGovernorPopularity[k],
                                     a.m_anArmyStrength[k], a.m_anBlendedStrength[k]});
    values.insert(values.end(), {a.m_nStrongestNationId, a.m_nWeakestNationId, a.m_nStrongestStrength,
                                 a.m_nWeakestStrength, a.m_nProblemFlags});
    return values;
}

// Everything a clan's turn update leaves behind that the castle totals or the nearby armies feed.
struct SClanTurnResult {
    std::vector<int> values;
    std::vector<std::vector<int>> nearby;
    bool operator==(const SClanTurnResult&) const = default;
};

SClanTurnResult ResultOf(CClanCampaign& world)
{
    SClanTurnResult result;
    for (int nClanId : CLAN_IDS) {
        const CNation& clan = world.Clan(nClanId);
        const std::vector<int> values = ValuesOf(clan.m_Assessment);
        result.values.insert(result.values.end(), values.begin(), values.end());
        for (int nOther : CLAN_IDS) result.values.push_back(clan.GetRelation(&world.Clan(nOther)));
    }
    for (const CCastle* pCastle : world.m_Data.m_CastleList) {
        result.nearby.push_back(IdsOf(pCastle->m_ArmiesB));
        result.nearby.push_back(IdsOf(pCastle->m_ArmiesC));
    }
    return result;
}

// Every clan's turn update through the campaign (totals taken once, the family index) against each clan's
// own update that takes everything afresh: same records, relations, nearby armies and draws. Clan 2's
// army stands at clan 1's capital, clan 1's army marches home to its second castle, and castle 3 is
// listed with clan 2 but held by clan 1.
TEST(ClanTurnSharingTest, EveryClansTurnMatchesEachClanAlone)
{
    CClanCampaign shared;
    CClanCampaign alone;
    for (CClanCampaign* pWorld : {&shared, &alone}) {
        pWorld->Castle(4).m_ArmiesHome.GetFirst()->m_Position = pWorld->Castle(1).GetPosition();
        CWorldArmy* pMarching = pWorld->Castle(2).m_ArmiesHome.GetFirst();
        pMarching->m_Position = pWorld->Castle(1).GetPosition();
        pMarching->m_ptDestination = pWorld->Castle(2).GetPosition();
        pWorld->Castle(3).m_pNation = &pWorld->Clan(1);
        MATH_SeedRandom(RAND_STREAM_MAIN, 77);
    }
    const int nBefore = MATH_GetRandomDrawCount();
    shared.m_Data.UpdateClanTurns();
    const int nSharedDraws = MATH_GetRandomDrawCount() - nBefore;
    const SClanTurnResult expected = [&] {
        MATH_SeedRandom(RAND_STREAM_MAIN, 77);
        const int nStart = MATH_GetRandomDrawCount();
        for (CNation* pClan : CNationList(alone.m_Data.m_NationList)) pClan->TurnUpdate();
        EXPECT_EQ(MATH_GetRandomDrawCount() - nStart, nSharedDraws);
        return ResultOf(alone);
    }();
    const SClanTurnResult result = ResultOf(shared);
    EXPECT_EQ(result.values, expected.values);
    EXPECT_EQ(result.nearby, expected.nearby);
    EXPECT_EQ(IdsOf(shared.Castle(1).m_ArmiesB), std::vector<int>{shared.Castle(4).m_ArmiesHome.GetFirst()->m_nId});
    EXPECT_EQ(IdsOf(shared.Castle(2).m_ArmiesC), std::vector<int>{shared.Castle(2).m_ArmiesHome.GetFirst()->m_nId});
    // The lists each castle keeps are those of a full scan.
    for (CCastle* pCastle : shared.m_Data.m_CastleList) {
        const std::vector<int> hostile = IdsOf(pCastle->m_ArmiesB);
        const std::vector<int> friendly = IdsOf(pCastle->m_ArmiesC);
        pCastle->RefreshNearbyArmies(2);
        EXPECT_EQ(IdsOf(pCastle->m_ArmiesB), hostile) << pCastle->m_nId;
        EXPECT_EQ(IdsOf(pCastle->m_ArmiesC), friendly) << pCastle->m_nId;
    }
}

// Totals taken before a castle changed hands no longer line up with the clan list once a clan is gone:
// the assessment then takes each clan's totals afresh.
TEST(ClanTurnSharingTest, TotalsOfAnotherClanListAreNotUsed)
{
    CClanCampaign world;
    std::vector<CNation::SCastleTotals> totals;
    for (const CNation* pClan : world.m_Data.m_NationList) totals.push_back(pClan->GetCastleTotals());
    CCastle& castle = world.Castle(5);
    world.Clan(3).m_Castles.Remove(&castle);
    world.Clan(2).m_Castles.Add(&castle);
    castle.m_pNation = &world.Clan(2);
    totals.erase(totals.begin());
    CNation& clan = world.Clan(6);
    clan.UpdateAssessment(world.m_Data, &totals);
    const std::vector<int> shared = ValuesOf(clan.m_Assessment);
    clan.UpdateAssessment(world.m_Data);
    EXPECT_EQ(shared, ValuesOf(clan.m_Assessment));
    EXPECT_NE(world.Clan(2).GetCastleTotals().nGovernorStanding, totals.front().nGovernorStanding)
        << "clan 2's totals were taken before the castle came to it";
}

// The nearby lists follow each change between two refreshes, whatever the list held before.
TEST(ClanTurnSharingTest, NearbyArmiesFollowEveryChange)
{
    CClanCampaign world;
    CCastle& capital = world.Castle(1);
    CWorldArmy* pEnemy = world.Castle(4).m_ArmiesHome.GetFirst();
    CWorldArmy* pOwn = world.Castle(2).m_ArmiesHome.GetFirst();
    CWorldArmy* pAlly = world.Castle(6).m_ArmiesHome.GetFirst();
    const int e = pEnemy->m_nId;
    const int o = pOwn->m_nId;
    pEnemy->m_Position = capital.GetPosition();
    pOwn->m_ptDestination = capital.GetPosition();
    pAlly->m_Position = capital.GetPosition();
    struct SCase {
        const char* szChange;
        void (*change)(CClanCampaign&);
        std::vector<int> hostile;
        std::vector<int> friendly;
    };
    const SCase cases[] = {
        {"first refresh", [](CClanCampaign&) {}, {e}, {o}},
        {"nothing changed", [](CClanCampaign&) {}, {e}, {o}},
        {"an army moved in front of the list by hand",
         [](CClanCampaign& w) { w.Castle(1).m_ArmiesB.AddFront(w.Castle(6).m_ArmiesHome.GetFirst()); }, {e}, {o}},
        {"the enemy marched off",
         [](CClanCampaign& w) { w.Castle(4).m_ArmiesHome.GetFirst()->m_Position = {525, 225}; }, {}, {o}},
        {"peace with clan 3 ends, war begins", [](CClanCampaign& w) { w.Clan(1).m_Enemies.Insert(3); }, {pAlly->m_nId},
         {o}},
        {"the castle changed hands",
         [](CClanCampaign& w) {
             w.Castle(1).m_pNation = &w.Clan(2);
             w.Castle(4).m_ArmiesHome.GetFirst()->m_Position = w.Castle(1).GetPosition();
         },
         {o}, {}},
    };
    for (const SCase& c : cases) {
        c.change(world);
        capital.RefreshNearbyArmies(2);
        EXPECT_EQ(IdsOf(capital.m_ArmiesB), c.hostile) << c.szChange;
        EXPECT_EQ(IdsOf(capital.m_ArmiesC), c.friendly) << c.szChange;
    }
}

// The consistency check finds a spouse by id through its index: of two persons with the ruler's id the
// first listed, the ruler, counts, so a grown child kept in the household goes to him instead of
// becoming a general.
TEST(ClanTurnSharingTest, ConsistencyCheckTakesTheFirstPersonOfAnId)
{
    CClanCampaign world;
    const CPerson* pRuler = world.Clan(2).m_pRuler;
    CCastle& castle = world.Castle(1);
    CPerson* pGrown = world.m_Data.CreateNewPerson(-1);
    pGrown->m_nJob = JOB_HOUSEHOLD;
    pGrown->m_nBirthYear = 1530;
    pGrown->m_nNationId = 1;
    pGrown->m_nSpouseId = pRuler->m_nId;
    pGrown->m_nBaseCastleId = castle.m_nId;
    pGrown->m_pCastle = &castle;
    pGrown->m_szPortraitFile[0] = 'p';
    pGrown->m_bHistorical = true;
    castle.m_Residents.Add(pGrown);
    CPerson* pNamesake = world.m_Data.CreateNewPerson(-1);
    pNamesake->m_nId = pRuler->m_nId;
    pNamesake->m_nJob = JOB_GENERAL;
    pNamesake->m_nBirthYear = 1520;
    EXPECT_TRUE(world.m_Data.CheckConsistency());
    EXPECT_NE(pGrown->m_nJob, JOB_GENERAL);
    EXPECT_FALSE(castle.m_Generals.Contains(pGrown));
}
} // namespace

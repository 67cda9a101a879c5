// CCampaignData: the link pass after reading: ids to objects, rebuilt indexes and lists, repairs.
#include "MainCode/Campaign/CampaignData.h"

#include <map>
#include <utility>
#include <vector>

#include "MainCode/Campaign/CampaignServices.h"
#include "MainCode/Persons/CastleSite.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/Job.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "System/Log.h"
#include "MainCode/Campaign/WorldArmy.h"

namespace {
// The persons' mission state of a trained ninja.
constexpr int NINJA_TRAINED = 0x2000;

// Builds the map from id to object; a repeated id is logged and makes the map unusable.
template <typename TObject, typename TList, typename TIdFn>
bool BuildMap(const TList& list, TIdFn id, std::map<int, TObject*>& out, const char* pszWhat, int nCampaignId)
{
    out.clear();
    for (TObject* pObject : list) {
        if (!pObject) continue;
        // emplace does not overwrite, so a repeated id shows up as a failed insertion; the first
        // object keeps the place and the map stays incomplete.
        if (!out.emplace(id(pObject), pObject).second) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Campaign %d: two %s records share the id %d\n", nCampaignId, pszWhat,
                      id(pObject));
            return false;
        }
    }
    return true;
}

// Borrowed pointers that serve for one link pass. The special items' map is filled only for its
// check on duplicate ids; the others also resolve ids.
struct SLinkMaps {
    std::map<int, CWorldArmy*> armies;
    std::map<int, CPerson*> persons;
    std::map<int, CCastle*> castles;
    std::map<int, CHistory*> histories;
    std::map<int, CNation*> nations;
    std::map<int, CSpecialItem*> items;
    std::map<int, CJob*> jobs;
};

void RemoveMissingClans(CNation* pNation, const std::map<int, CNation*>& nations)
{
    // The missing ids are collected first, because removing them while walking the set would
    // disturb the loop. A treaty's date goes with the treaty; enemies have no dates, hence the
    // null.
    auto prune = [&nations](CIntSet& set, std::map<int, CDate>* pDates) {
        std::vector<int> missing;
        for (int nId : set)
            if (!nations.count(nId)) missing.push_back(nId);
        for (int nId : missing) {
            set.Remove(nId);
            if (pDates) pDates->erase(nId);
        }
    };
    prune(pNation->m_Enemies, nullptr);
    prune(pNation->m_MilitaryTreaties, &pNation->m_MilitaryTreatyDates);
    prune(pNation->m_PoliticalTreaties, &pNation->m_PoliticalTreatyDates);
    prune(pNation->m_TradeTreaties, &pNation->m_TradeTreatyDates);
}
// The residents the castle record lists, in its order, when they live there; the others follow in the
// person list's order.
void AddResidentsInStoredOrder(CCastle& castle, const std::map<int, CPerson*>& persons)
{
    // The person's own castle decides where he lives; the stored ids give only the order. With 7,
    // 3, 9 stored and 3 living elsewhere, 7 and 9 are added. The persons must be linked before, or
    // GetCastle has nothing to compare.
    for (int nId : castle.m_StoredIds) {
        const auto it = persons.find(nId);
        CPerson* pPerson = it == persons.end() ? nullptr : it->second;
        if (pPerson && pPerson->GetCastle() == &castle && !castle.m_Residents.Contains(pPerson))
            castle.m_Residents.Add(pPerson);
    }
}

// The clan's castles in the order its record kept, those it did not name after them in list order.
void RestoreCastleOrder(CNation& clan)
{
    if (clan.m_StoredCastleOrder.size() == 0) return;
    CCastleList ordered;
    // Ids the clan no longer holds and repeats are passed over: castles 1, 2, 3, 4 with the stored
    // order 3, 9, 1 become 3, 1, 2, 4. Both lists are cleared without deleting, since the castles
    // belong to the campaign.
    for (int nId : clan.m_StoredCastleOrder) {
        CCastle* pCastle = clan.m_Castles.FindByID(nId);
        if (pCastle && !ordered.Contains(pCastle)) ordered.Add(pCastle);
    }
    for (CCastle* pCastle : clan.m_Castles)
        if (pCastle && !ordered.Contains(pCastle)) ordered.Add(pCastle);
    clan.m_Castles.Clear(false);
    clan.m_Castles.AddList(ordered);
    ordered.Clear(false);
}

// The clan's castle list in its stored order and its front-line and inner castles as stored.
void RestoreCastleLists(CNation& clan, const std::map<int, CCastle*>& castles)
{
    RestoreCastleOrder(clan);
    // Unlike the castle order, an empty stored list here empties the clan's list. The ids are
    // looked up among all castles of the campaign, and the owner is not checked.
    for (auto [pList, pIds] : {std::pair{&clan.m_FrontLineCastles, &clan.m_StoredFrontLine},
                               std::pair{&clan.m_InnerCastles, &clan.m_StoredInner}}) {
        pList->Clear(false);
        for (int nId : *pIds) {
            const auto it = castles.find(nId);
            if (it != castles.end() && !pList->Contains(it->second)) pList->Add(it->second);
        }
    }
}
} // namespace

// The CreateNew functions set this pointer themselves; the pass gives it to objects that entered
// the lists another way, such as by reading. Sites and jobs keep it under other member names.
void CCampaignData::SetBackPointers()
{
    for (CPerson* pPerson : m_PersonList)
        if (pPerson) pPerson->m_pCampaign = this;
    for (CNation* pNation : m_NationList)
        if (pNation) pNation->m_pCampaign = this;
    for (CWorldArmy* pArmy : m_ArmyList)
        if (pArmy) pArmy->m_pCampaign = this;
    for (CCastle* pCastle : m_CastleList)
        if (pCastle) pCastle->m_pCampaign = this;
    for (CCastleSite* pSite : m_SiteList)
        if (pSite) pSite->m_pSiteCampaign = this;
    for (CJob* pJob : m_JobList)
        if (pJob) pJob->m_pCampaignData = this;
    for (CSpecialItem* pItem : m_SpecialItemList)
        if (pItem) pItem->m_pCampaign = this;
}

// The clan must have a ruler: he is used without a test, and LinkClan checks for him before
// calling. Both lists hold the same record, which the campaign's list deletes. The counters are
// whole numbers, so ratings are kept in hundredths: 0.756 becomes 76.
void CCampaignData::OpenReignRecord(CNation* pNation)
{
    CPerson* pRuler = pNation->m_pRuler;
    auto* pReign = new CHistory();
    pReign->m_nID = m_HistoryList.GetHighestID() + 1;
    pReign->m_nPersonID = pRuler->m_nId;
    pReign->m_nNationID = pNation->m_nId;
    pReign->m_StartDate = m_CampaignMonth;
    pReign->m_nCounters[HISTORY_START_POPULATION] = pNation->GetPopulation();
    pReign->m_nCounters[HISTORY_START_STOCK_RATING] = MATH_Round(pNation->GetStockRating() * 100);
    pReign->m_nCounters[HISTORY_START_LOYALTY_RATING] = MATH_Round(pNation->GetLoyaltyRating() * 100);
    pReign->m_nCounters[HISTORY_START_OUTPUT_RATING] = MATH_Round(pNation->GetOutputRating() * 100);
    m_HistoryList.PushBack(pReign);
    pRuler->m_HistoryRefs.PushBack(pReign);
}

// Who leads the clan is derived from the player's clan id, whatever was set before; with an id of
// -1 all clans are computer-led. The ruler's job is compared as a whole, so extra bits beside
// JOB_RULER also cause the repair.
void CCampaignData::LinkClan(CNation* pNation)
{
    pNation->m_bComputerLed = pNation->m_nId != m_nPlayerNationID;
    if (CPerson* pRuler = pNation->m_pRuler) {
        if (pRuler->m_nJob != JOB_RULER) {
            LOG_Write(LOG_LEVEL_ERROR,
                      "Person(id%d, campaignid:%d) %s is the ruler but his job id was set to something else (%d)\n",
                      pRuler->m_nId, m_nCampaignID, pRuler->m_szFullName, static_cast<int>(pRuler->m_nJob));
            pRuler->SetJobFlag(JOB_RULER);
        }
        if (!pRuler->m_HistoryRefs.FindLatestForSubject(pNation->m_nId)) OpenReignRecord(pNation);
    }
    // The assessment read with the clan is the one the turn left: kept, so a loaded game plays on alike.
    pNation->m_Assessment.SetCampaignLists(&m_PersonList, &m_NationList, &m_SiteList, &m_CastleList);
}

// A general has to stand either in his castle's list of generals or in an army at home there; one
// found in neither is put back in the castle. The home armies must therefore be linked first.
// Children leave service before they get the household flag.
void CCampaignData::RepairJobFlags()
{
    for (CPerson* pPerson : m_PersonList) {
        if (!pPerson || pPerson->IsJobFlagValid()) continue;
        if (pPerson->IsChild(false)) {
            pPerson->LeaveService();
            pPerson->SetJobFlag(JOB_HOUSEHOLD);
            continue;
        }
        if (!(pPerson->m_nJob & JOB_GENERAL)) continue;
        CCastle* pCastle = pPerson->GetCastle();
        if (!pCastle || pCastle->m_Generals.Contains(pPerson)) continue;
        bool bInArmy = false;
        for (const CWorldArmy* pArmy : pCastle->m_ArmiesHome)
            if (pArmy && pArmy->m_Persons.Contains(pPerson)) bInArmy = true;
        if (!bInArmy) pCastle->m_Generals.Add(pPerson);
    }
}

void CCampaignData::FillRandomOrder()
{
    if (!m_RandomOrder.empty()) return;
    // The numbers 1 to 14 in a drawn order: each draw picks one of the numbers left (by its place),
    // so that every hint comes once.
    std::vector<int> pool;
    // An order already present is kept, even a shorter one. If the first draw is 5, the number 5
    // is taken and 6 moves into its place, so a second draw of 5 gives 6.
    for (int n = 1; n <= RANDOM_ORDER_SIZE; ++n) pool.push_back(n);
    while (static_cast<int>(m_RandomOrder.size()) < RANDOM_ORDER_SIZE && !pool.empty()) {
        const int r = MATH_RandInt(1, static_cast<int>(pool.size()), RAND_STREAM_MAIN);
        m_RandomOrder.push_back(pool[static_cast<size_t>(r - 1)]);
        pool.erase(pool.begin() + (r - 1));
    }
}

// Meant to run once on freshly filled lists, because armies are added to homes and cells without a
// check here. The steps build on each other: ids become pointers first, then residents, castle
// lists, clans and army cells are rebuilt from those pointers, and the repairs come last.
bool CCampaignData::ConvertLinkIDsToRealPointers()
{
    SLinkMaps maps;
    const int c = m_nCampaignID;
    // All the maps are built before an object is touched, so a duplicate id ends the pass with no
    // link changed.
    if (!BuildMap(m_ArmyList, [](const CWorldArmy* p) { return p->m_nId; }, maps.armies, "world army", c) ||
        !BuildMap(m_PersonList, [](const CPerson* p) { return p->m_nId; }, maps.persons, "person", c) ||
        !BuildMap(m_CastleList, [](const CCastle* p) { return p->m_nId; }, maps.castles, "castle", c) ||
        !BuildMap(m_HistoryList, [](const CHistory* p) { return p->m_nID; }, maps.histories, "history", c) ||
        !BuildMap(m_NationList, [](const CNation* p) { return p->m_nId; }, maps.nations, "clan", c) ||
        !BuildMap(m_SpecialItemList, [](const CSpecialItem* p) { return p->m_nId; }, maps.items, "special item", c) ||
        !BuildMap(m_JobList, [](const CJob* p) { return p->m_nID; }, maps.jobs, "job", c))
        return false;
    for (CPerson* pPerson : m_PersonList)
        if (pPerson) pPerson->ConvertLinkIDsToRealPointers(maps.castles, maps.histories, maps.jobs);
    for (CWorldArmy* pArmy : m_ArmyList)
        if (pArmy) pArmy->ConvertLinkIDsToRealPointers(maps.castles, maps.persons);
    for (CCastle* pCastle : m_CastleList)
        if (pCastle) {
            pCastle->ConvertLinkIDsToRealPointers(maps.nations, maps.persons);
            pCastle->LinkNearbyArmies(maps.armies);
        }
    for (CNation* pNation : m_NationList)
        if (pNation) pNation->ConvertLinkIDsToRealPointers(maps.armies, maps.persons);
    // A grid that already has columns is kept. The new ones have 345 by 205 cells (5175 / 15 and
    // 3075 / 15) and must exist before the armies are given their grid and cell below.
    for (CPathMapInformation* pGrid : {&m_LandPathMap, &m_SeaPathMap})
        if (pGrid->GetColumns() <= 0)
            pGrid->Init(WORLD_WIDTH, WORLD_HEIGHT, WORLD_CELL_SIZE, WORLD_CELL_SIZE, 2, true, 16);
    if (!m_TerrainMapInfo.IsAllocated())
        m_TerrainMapInfo.Allocate(WORLD_WIDTH, WORLD_HEIGHT, WORLD_CELL_SIZE, WORLD_CELL_SIZE);
    // An army that names a leader but lists no persons gets the leader himself and everyone whose
    // lord he is.
    for (CWorldArmy* pArmy : m_ArmyList) {
        if (!pArmy || !pArmy->m_Persons.empty() || pArmy->m_nLeaderId <= 0) continue;
        for (CPerson* pPerson : m_PersonList)
            if (pPerson && (pPerson->m_nLordId == pArmy->m_nLeaderId || pPerson->m_nId == pArmy->m_nLeaderId))
                pArmy->m_Persons.InsertSortedByJobValueDescending(pPerson);
    }
    for (CCastle* pCastle : m_CastleList)
        if (pCastle) AddResidentsInStoredOrder(*pCastle, maps.persons);
    for (CPerson* pPerson : m_PersonList) {
        if (!pPerson) continue;
        CCastle* pCastle = pPerson->GetCastle();
        if (!pCastle) continue;
        if (pPerson->m_nJob == JOB_NINJA && pPerson->m_nNinjaSpeciality != NINJA_TRAINED)
            pPerson->m_nNinjaSpeciality = 0;
        // A castle without stored ids got no residents from the loop before, so the search is
        // skipped; otherwise only those not yet placed follow here.
        if (pCastle->m_StoredIds.size() == 0 || !pCastle->m_Residents.Contains(pPerson))
            pCastle->m_Residents.Add(pPerson);
    }
    for (CNation* pNation : m_NationList)
        if (pNation) RestoreCastleLists(*pNation, maps.castles);
    for (CNation* pNation : m_NationList) {
        if (!pNation) continue;
        LinkClan(pNation);
        // Partner, target and date describe one agreement, so they are reset together when the
        // partner clan is gone.
        if (pNation->m_nJointPartnerId != -1 && !maps.nations.count(pNation->m_nJointPartnerId)) {
            pNation->m_JointTargetDate = CDate();
            pNation->m_nJointPartnerId = -1;
            pNation->m_nJointTargetId = -1;
        }
        RemoveMissingClans(pNation, maps.nations);
    }
    for (CWorldArmy* pArmy : m_ArmyList) {
        if (!pArmy) continue;
        if (!pArmy->m_bServesClan && pArmy->m_pBaseCastle) pArmy->m_pBaseCastle->m_ArmiesHome.Add(pArmy);
        // The grid has to be set before the army is entered, because -1 makes AddArmyToCell ask
        // the army for its own cell. Each army goes to the front of its cell, so A, B, C in the
        // army list stand there as C, B, A.
        pArmy->m_pGrid = pArmy->m_nKind == CWorldArmy::KIND_FLEET ? &m_SeaPathMap : &m_LandPathMap;
        AddArmyToCell(pArmy, -1);
    }
    for (CCastle* pCastle : m_CastleList)
        if (pCastle) pCastle->ApplyCompletedImprovements();
    // Comes after the army loop, since it searches the home armies filled there for generals.
    RepairJobFlags();
    FillRandomOrder();
    return true;
}

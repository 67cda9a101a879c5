// The road's first season on the world map (the mission lists' campaign 0; the road plays clan 22): clan 20,
// the player's only neighbour, offers him a military treaty: each ruler favours the other. Before that, the
// road wins a battle: a raiding party of clan 2, at war with the player, camps a few cells east of his
// capital, one small company of low morale that breaks at the first blow. Then it marches: a column of the
// player's clan stands in the field three seasons' walk east of Tallis, clan 2's capital.
#include <cstdint>

#include "DemoData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"

namespace {

constexpr int PLAYER = 22;
constexpr int NEIGHBOUR = 20;
constexpr int RAIDERS = 2;
constexpr int RAIDERS_SOLDIERS = 20;
constexpr int RAIDERS_MORALE = 10;
const CPt2i RAIDERS_OFFSET(48, 0);
// The column: two companies on open ground east of Tallis (1800, 2400), clear of every other castle.
const CPt2i COLUMN_AT(2140, 2400);
constexpr int COLUMN_SOLDIERS = 80;
// The leader's special ability that keeps an uprising of warrior monks off his army: clan 2's believers rise against
// armies at war with it near their castles, and would scatter the column on its way.
constexpr int COLUMN_IMMUNE_TO_UPRISING = 0x4000000;

void DeclareWar(CNation& a, CNation& b)
{
    a.m_Enemies.Insert(b.m_nId);
    b.m_Enemies.Insert(a.m_nId);
    a.m_RelationValues.Set(static_cast<uint32_t>(b.m_nId), 5);
    b.m_RelationValues.Set(static_cast<uint32_t>(a.m_nId), 5);
}

// One ashigaru company of clan 2, based at its capital, standing beside the player's capital.
void AddRaiders(CCampaignData& campaign, CNation& player, CNation& raiders)
{
    CCastle* pHome = raiders.GetCapital();
    const CCastle* pTarget = player.GetCapital();
    if (!pHome || !pTarget) return;
    DeclareWar(player, raiders);
    CPerson* pLeader = DEMO_AddPerson(campaign, *pHome, -1, JOB_GENERAL, true, 1520, "Hale");
    pLeader->m_nUnitType = 0;
    pLeader->m_nSoldiers = RAIDERS_SOLDIERS;
    CWorldArmy* pArmy = campaign.CreateNewWorldArmy(-1);
    pArmy->m_pBaseCastle = pHome;
    pArmy->m_Position = pArmy->m_ptDestination = pArmy->m_ptTarget = pTarget->GetPosition() + RAIDERS_OFFSET;
    pArmy->m_nStatus = 5;
    pArmy->m_bPlaced = 1;
    pArmy->m_nSupplies = 100;
    pArmy->m_nMorale = RAIDERS_MORALE;
    pArmy->AddPerson(pLeader, true, false);
    pHome->m_ArmiesHome.Add(pArmy);
}

// The column, based at the player's capital and standing where the player leads it by hand (not the clan's AI).
void AddColumn(CCampaignData& campaign, CNation& player)
{
    CCastle* pHome = player.GetCapital();
    if (!pHome) return;
    CWorldArmy* pArmy = DEMO_AddArmyAt(campaign, *pHome, COLUMN_AT, 400);
    pArmy->m_bAutomatic = 0;
    const int anUnitTypes[2] = {0, 4};
    for (int n = 0; n < 2; ++n) {
        CPerson* p = DEMO_AddPerson(campaign, *pHome, -1, JOB_GENERAL, true, 1522, DEMO_ROAD_COLUMN_GIVEN_NAMES[n]);
        p->m_nUnitType = anUnitTypes[n];
        p->m_nSoldiers = COLUMN_SOLDIERS;
        if (n == 0) p->m_nSpecialAbilities |= COLUMN_IMMUNE_TO_UPRISING;
        pArmy->AddPerson(p, n == 0, n != 0);
    }
    pHome->m_ArmiesHome.Add(pArmy);
}

} // namespace

void DEMO_ShapeRoadSeason(CCampaignData& campaign)
{
    CNationList& clans = campaign.m_NationList;
    CNation* pPlayer = clans.FindByID(PLAYER);
    CNation* pNeighbour = clans.FindByID(NEIGHBOUR);
    if (!pPlayer || !pNeighbour || !pPlayer->m_pRuler || !pNeighbour->m_pRuler) return;
    pNeighbour->m_pRuler->m_Memory.m_FavouredIds.push_back(pPlayer->m_pRuler->m_nId);
    pPlayer->m_pRuler->m_Memory.m_FavouredIds.push_back(pNeighbour->m_pRuler->m_nId);
    pNeighbour->m_RelationValues.Set(static_cast<uint32_t>(PLAYER), 90);
    pPlayer->m_RelationValues.Set(static_cast<uint32_t>(NEIGHBOUR), 90);
    if (CNation* pRaiders = clans.FindByID(RAIDERS)) AddRaiders(campaign, *pPlayer, *pRaiders);
    // The column's persons draw from the main stream; the files written after the road's lists (the master list's
    // campaigns among them) see the stream as it was.
    const CRandStream stream = g_MainRandStream;
    AddColumn(campaign, *pPlayer);
    g_MainRandStream = stream;
}

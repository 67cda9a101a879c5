// The road's first season on the world map (the mission lists' campaign 0; the road plays clan 22): clan 20,
// the player's only neighbour, offers him a military treaty: each ruler favours the other.
#include <cstdint>

#include "DemoData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"

void DEMO_ShapeRoadSeason(CCampaignData& campaign)
{
    constexpr int PLAYER = 22;
    constexpr int NEIGHBOUR = 20;
    CNationList& clans = campaign.m_NationList;
    CNation* pPlayer = clans.FindByID(PLAYER);
    CNation* pNeighbour = clans.FindByID(NEIGHBOUR);
    if (!pPlayer || !pNeighbour || !pPlayer->m_pRuler || !pNeighbour->m_pRuler) return;
    pNeighbour->m_pRuler->m_Memory.m_FavouredIds.push_back(pPlayer->m_pRuler->m_nId);
    pPlayer->m_pRuler->m_Memory.m_FavouredIds.push_back(pNeighbour->m_pRuler->m_nId);
    pNeighbour->m_RelationValues.Set(static_cast<uint32_t>(PLAYER), 90);
    pPlayer->m_RelationValues.Set(static_cast<uint32_t>(NEIGHBOUR), 90);
}

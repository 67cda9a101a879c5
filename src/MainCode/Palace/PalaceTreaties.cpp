// The treaties page's clans.
#include "MainCode/Palace/PalaceTreaties.h"

#include <algorithm>
#include <array>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Persons/Person.h"
#include "System/Log.h"

// Holds the treaties page's clans as ids, so that a clan that leaves the campaign shows up as a
// failed lookup and not as a dangling pointer. Build takes the ids from the campaign, Sort
// reorders them, and GetClan turns a row back into a clan at the moment of use. The PALACE_
// functions keep no state: they count a clan's figures, partners and troops from the campaign
// data, decide whether the treaties dialog may open, and afterwards apply what it did to the
// negotiator.
void CPalaceClanList::Build(const CCampaignData& campaign)
{
    m_Ids.clear();
    for (const CNation* pNation : campaign.m_NationList)
        if (pNation) m_Ids.push_back(pNation->m_nId);
}

int CPalaceClanList::Sort(const CCampaignData& campaign, int nColumn, bool bAscending, int nChosenId)
{
    using Order = void (CNationList::*)();
    // Indexed by column, then by direction with descending first: column 2 descending is
    // ORDERS[2][0], SortByCastleCountDescending.
    static constexpr std::array<std::array<Order, 2>, 5> ORDERS = {{
        {&CNationList::SortByNameDescending, &CNationList::SortByNameAscending},
        {&CNationList::SortByRulerNameDescending, &CNationList::SortByRulerNameAscending},
        {&CNationList::SortByCastleCountDescending, &CNationList::SortByCastleCountAscending},
        {&CNationList::SortByPersonCountDescending, &CNationList::SortByPersonCountAscending},
        {&CNationList::SortByArmyCountDescending, &CNationList::SortByArmyCountAscending},
    }};
    // Guards the index into ORDERS. The order stays as it was, and the chosen clan's row is still
    // returned.
    if (nColumn < 0 || nColumn >= static_cast<int>(ORDERS.size())) {
        LOG_Write(LOG_LEVEL_WARNING, "Palace: no clan column %d to sort by\n", nColumn);
        return GetRowOfClan(nChosenId);
    }
    // The clans still in the campaign are sorted by the list's own order; ids of clans gone meanwhile stay last.
    CNationList clans;
    // With ids 4, 9, 2, clan 9 gone and 2 sorting before 4, the result is 2, 4, 9. The count
    // therefore does not change in a sort.
    std::vector<int> gone;
    for (int nId : m_Ids) {
        if (CNation* pNation = campaign.m_NationList.FindByID(nId))
            clans.Add(pNation);
        else
            gone.push_back(nId);
    }
    (clans.*ORDERS[static_cast<size_t>(nColumn)][bAscending ? 1 : 0])();
    m_Ids.clear();
    for (const CNation* pNation : clans) m_Ids.push_back(pNation->m_nId);
    m_Ids.insert(m_Ids.end(), gone.begin(), gone.end());
    return GetRowOfClan(nChosenId);
}

CNation* CPalaceClanList::GetClan(const CCampaignData& campaign, int nRow) const
{
    // A negative row must be refused before the cast to size_t, which would turn it into a huge
    // index.
    if (nRow < 0 || nRow >= GetCount()) return nullptr;
    CNation* pNation = campaign.m_NationList.FindByID(m_Ids[static_cast<size_t>(nRow)]);
    if (!pNation)
        LOG_Write(LOG_LEVEL_TRACE, "Palace: clan %d of row %d is gone: left out\n", m_Ids[static_cast<size_t>(nRow)],
                  nRow);
    return pNation;
}

int CPalaceClanList::GetRowOfClan(int nId) const
{
    const auto it = std::find(m_Ids.begin(), m_Ids.end(), nId);
    return it == m_Ids.end() ? -1 : static_cast<int>(it - m_Ids.begin());
}

SPalaceClanFigures PALACE_GetClanFigures(const CNation& nation)
{
    SPalaceClanFigures figures;
    figures.nCities = nation.GetCastleCount();
    // Starts with the armies listed at the clan itself; the loop adds those at home in its
    // castles. Two of its own and castles holding 1 and 3 give 6.
    figures.nArmies = static_cast<int>(nation.m_ArmyList.size());
    for (const CCastle* pCastle : nation.m_Castles) {
        if (!pCastle) continue;
        figures.nArmies += static_cast<int>(pCastle->m_ArmiesHome.size());
        figures.nGenerals += pCastle->m_Residents.CountCommanders(0, true);
    }
    return figures;
}

std::vector<int> PALACE_GetClanPartners(const CCampaignData& campaign, const CNation& nation, int nRelationFlag)
{
    CNationList partners;
    campaign.m_NationList.GetNationsWithRelation(partners, &nation, nRelationFlag);
    partners.Sort();
    std::vector<int> ids;
    for (const CNation* pPartner : partners) {
        if (!pPartner) continue;
        ids.push_back(pPartner->m_nId);
        // The cut comes after the sort and counts non-null entries, so the three kept are the
        // first of the sorted list.
        if (ids.size() == 3) break;
    }
    return ids;
}

std::array<int, 6> PALACE_GetClanTroops(const CNation& nation)
{
    // Zeroed because the loop only adds. The ranking panel reads the slots by position, so their
    // order must match its troop labels.
    std::array<int, 6> troops{};
    for (const CCastle* pCastle : nation.m_Castles) {
        if (!pCastle) continue;
        const auto& r = pCastle->m_Resource;
        troops[0] += r.m_nAshigaruInventory;
        troops[1] += r.m_nSamuraiInventory;
        troops[2] += r.m_nArcherInventory;
        troops[3] += r.m_nCavalryInventory;
        troops[4] += r.m_nRifleInventory;
        troops[5] += r.m_nFoodInventory;
    }
    return troops;
}

int PALACE_CheckMakeTreaty(const CCampaignData& campaign, CPalaceSink& sink, int nFocusClanId,
                           CPerson** ppNegotiator)
{
    const CNation* pFocus = campaign.m_NationList.FindByID(nFocusClanId);
    // Comes first because the focus may be no clan at all; the page then opens nothing and shows
    // no message.
    if (!pFocus) return -1;
    if (pFocus->m_nId == campaign.m_nPlayerNationID) {
        SPalaceMessage message;
        message.pszKey = "LOCALTEXT_VRS_PALACE_NEGOTIATE_OWN_NATION";
        sink.ShowMessage(message);
        return 1;
    }
    const CNation* pPlayer = PALACE_PlayerClan(campaign);
    CPerson* pRuler = pPlayer ? pPlayer->m_pRuler : nullptr;
    // Written only on the way to 0. After 1 or -1 the caller's variable keeps its earlier value,
    // so it should be initialised.
    if (ppNegotiator)
        *ppNegotiator = pRuler && pRuler->IsAliveAdult() && pRuler->m_nInactiveState == 0 ? pRuler : nullptr;
    return 0;
}

void PALACE_AnswerTreaties(CCampaignData& campaign, CPalaceSink& sink, int nClanId, int nNegotiatorId, bool bLost,
                           bool bUsed)
{
    CPerson* pNegotiator = nNegotiatorId >= 0 ? campaign.m_PersonList.FindById(nNegotiatorId) : nullptr;
    // A negotiator without this job flag is left untouched, whatever the dialog reports.
    if (!pNegotiator || !(pNegotiator->m_nJob & JOB_NINJA)) return;
    // Lost wins over used when both are set, so Die runs once.
    if (bLost) {
        CNation* pClan = campaign.m_NationList.FindByID(nClanId);
        pNegotiator->Die(5, -1, true);
        if (CNation* pPlayer = PALACE_PlayerClan(campaign); pPlayer && pClan)
            pPlayer->AdjustRelation(pClan, -100, 3);
        else
            LOG_Write(LOG_LEVEL_WARNING, "Palace: clan %d of the lost negotiator is gone: no relation change\n", nClanId);
        // Shown even when a clan was missing and the relation could not be changed.
        sink.ShowMessage(PALACE_Message(2758));
    } else if (bUsed) {
        pNegotiator->Die(0, 3, true);
    }
}

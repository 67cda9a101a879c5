// CNationList: an ordered list of clans (the campaign's list owns them).
#include "NationList.h"

#include <cstdint>

#include "CampaignMath.h"
#include "Castle.h"
#include "KeyedOrder.h"
#include "Nation.h"

void CNationList::Clear(bool bDelete)
{
    if (bDelete)
        for (CNation* pNation : m_List) delete pNation;
    m_List.clear();
}

CNation* CNationList::FindByID(int nId) const
{
    for (CNation* pNation : m_List)
        if (pNation && pNation->m_nId == nId) return pNation;
    return nullptr;
}

CCastle* CNationList::FindNearestCapital(const CPt2i& point, int nExcludedId) const
{
    CCastle* pNearest = nullptr;
    int64_t nBest = 0;
    for (const CNation* pNation : m_List) {
        if (!pNation || pNation->m_nId == nExcludedId) continue;
        CCastle* pCapital = pNation->GetCapital();
        if (!pCapital) continue;
        const int64_t dx = static_cast<int64_t>(pCapital->GetPosition().x) - point.x;
        const int64_t dy = static_cast<int64_t>(pCapital->GetPosition().y) - point.y;
        const int64_t nDistance = dx * dx + dy * dy;
        if (!pNearest || nDistance < nBest) {
            pNearest = pCapital;
            nBest = nDistance;
        }
    }
    return pNearest;
}

void CNationList::SortByPopulation()
{
    ORDER_StableByKey<CNation, int>(
        m_List, [](const CNation* p) { return p ? p->GetPopulation() : 0; }, true);
}

void CNationList::SortByPopulationSum()
{
    ORDER_StableByKey<CNation, int>(
        m_List,
        [](const CNation* p) { return p ? CAMPAIGN_AddClamped(p->GetPopulation(), p->m_nSecondPopulation) : 0; },
        true);
}

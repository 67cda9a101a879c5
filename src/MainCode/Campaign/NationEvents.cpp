// CNation: what the campaign's scripted events ask of a clan: the items for sale.
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/Persons/SpecialItemList.h"

void CNation::GetItemsForSale(CSpecialItemList& out) const
{
    if (!m_pCampaign) return;
    for (CSpecialItem* pItem : m_pCampaign->m_SpecialItemList)
        if (pItem && pItem->IsUnowned() && pItem->m_bAvailable) out.Add(pItem);
}

// Tests of what the scripted events ask of a clan: the items for sale.
#include <gtest/gtest.h>

#include <iterator>

#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/Persons/SpecialItemList.h"
#include "NationFixture.h"

namespace {

// Checks which special items a clan is offered. Five items differ in owner and availability, and
// two clans must receive the same offer in the same order.
class NationEventsTest : public CNationFixture {};

TEST_F(NationEventsTest, ItemsForSaleAreTheAvailableOnesWithoutOwnerWhicheverClanAsks)
{
    struct SItem {
        int nId, nNation, nPerson;
        bool bAvailable;
    };
    // An id of -1 means no owner. Item 2 is unavailable, item 3 belongs to clan 2 and item 4 to
    // person 10, which leaves 1 and 5.
    for (const SItem& s : {SItem{1, -1, -1, true}, SItem{2, -1, -1, false}, SItem{3, 2, -1, true},
                           SItem{4, -1, 10, true}, SItem{5, -1, -1, true}}) {
        auto* pItem = new CSpecialItem();
        pItem->m_nId = s.nId;
        pItem->m_nNationId = s.nNation;
        pItem->m_nPersonId = s.nPerson;
        pItem->m_bAvailable = s.bAvailable ? 1 : 0;
        pItem->m_pCampaign = &m_Data;
        m_Data.m_SpecialItemList.Add(pItem);
    }
    for (int nClan : {1, 6}) {
        CSpecialItemList forSale;
        N(nClan).GetItemsForSale(forSale);
        ASSERT_EQ(forSale.size(), 2u);
        EXPECT_EQ((*forSale.begin())->m_nId, 1);
        EXPECT_EQ((*std::next(forSale.begin()))->m_nId, 5);
    }
}

} // namespace

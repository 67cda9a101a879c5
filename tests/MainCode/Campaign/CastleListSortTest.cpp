// Tests of the castle list's display orders: tie rules, key comparisons and sort against insertion.
#include <gtest/gtest.h>

#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"

namespace {
// Every castle added sits in both the campaign's list and m_List, and the tests reorder m_List
// only. Each test gets a fresh fixture, so castle ids and list order start anew.
class CastleListSortTest : public ::testing::Test {
protected:
    // A fixed seed makes the random keys of the insertion test the same on every run, so a failing
    // order can be reproduced.
    void SetUp() override { MATH_SeedRandom(RAND_STREAM_MAIN, 5); }

    // The order of the Add calls is the starting order of m_List, and the expected places of equal
    // keys rest on it.
    CCastle* Add(int nId)
    {
        auto* pCastle = new CCastle();
        pCastle->m_nId = nId;
        pCastle->m_pCampaign = &m_Data;
        m_Data.m_CastleList.Add(pCastle);
        m_List.Add(pCastle);
        return pCastle;
    }

    // The person's id is 100 plus the castle's id, so governors of different castles never share
    // an id. The pointer is set directly, without the steps of an appointment.
    void SetGovernor(CCastle* pCastle, const char16_t* pszName)
    {
        CPerson* pPerson = m_Data.CreateNewPerson(100 + pCastle->m_nId);
        pPerson->m_wstrName = pszName;
        pCastle->m_pGovernor = pPerson;
    }

    // A null entry shows up as -1 instead of being dereferenced, so a list holding one can still
    // be compared.
    static std::vector<int> Ids(const CCastleList& list)
    {
        std::vector<int> ids;
        for (const CCastle* pCastle : list) ids.push_back(pCastle ? pCastle->m_nId : -1);
        return ids;
    }

    CCampaignData m_Data;
    CCastleList m_List;
};
} // namespace

TEST_F(CastleListSortTest, OrdersKeepTiesAndCompareTheirKeysAsStored)
{
    const int anFood[] = {70, 20, 70, 10};
    // Castles 1 to 4 get 70, 20, 70 and 10. Castles 1 and 3 tie, and 1 stays ahead of 3 in both
    // directions, so the descending order is not the ascending one reversed, which would give 3,
    // 1, 2, 4.
    for (int n = 0; n < 4; ++n) Add(n + 1)->m_Resource.m_nFoodInventory = anFood[n];
    m_List.SortByFoodAscending();
    EXPECT_EQ(Ids(m_List), (std::vector<int>{4, 2, 1, 3}));
    m_List.SortByFoodDescending();
    EXPECT_EQ(Ids(m_List), (std::vector<int>{1, 3, 2, 4}));

    const int anReligion[] = {2, 0, 1, 0};
    int n = 0;
    // Keys are handed out in the current list order 1, 3, 2, 4: castle 1 gets 2, castle 3 gets 0,
    // castle 2 gets 1 and castle 4 gets 0. The tie between 3 and 4 keeps that order.
    for (CCastle* pCastle : m_List) pCastle->m_nReligion = anReligion[n++];
    m_List.SortByReligionAscending();
    EXPECT_EQ(Ids(m_List), (std::vector<int>{3, 4, 2, 1}));

    // GetNth counts from 1, and the list now reads 3, 4, 2, 1, so castle 3 gets the top bit.
    // Compared as signed it would be the smallest key and come first; the expected last place
    // needs an unsigned comparison.
    m_List.GetNth(1)->m_nPolicyFlags = static_cast<int>(0x80000000u);
    m_List.GetNth(2)->m_nPolicyFlags = 0x7FFFFFFF;
    m_List.GetNth(3)->m_nPolicyFlags = 0;
    m_List.GetNth(4)->m_nPolicyFlags = 1;
    m_List.SortByPolicyFlagsAscending();
    EXPECT_EQ(Ids(m_List), (std::vector<int>{2, 1, 4, 3})) << "the top bit sorts last";

    // In list order 2, 1, 4, 3, castle 2 gets the name starting with byte 0xC4. As a signed char
    // that byte is negative and would sort before "Ab"; as unsigned it comes after the Z of "Zed".
    const char* apszNames[] = {"\xC4rna", "Zed", "Abel", "Ab"};
    n = 0;
    for (CCastle* pCastle : m_List) pCastle->m_sName = apszNames[n++];
    m_List.SortByNameAscending();
    EXPECT_EQ(Ids(m_List), (std::vector<int>{3, 4, 1, 2})) << "unsigned bytes; a prefix first";
    m_List.SortByNameDescending();
    EXPECT_EQ(Ids(m_List), (std::vector<int>{2, 1, 4, 3}));

    m_List.AddFront(nullptr);
    m_List.SortByRiflesAscending();
    EXPECT_EQ(m_List.size(), 4u) << "a null entry drops out";
    m_List.InsertSortedByRiflesAscending(nullptr);
    EXPECT_EQ(m_List.size(), 4u);
}

TEST_F(CastleListSortTest, CastlesWithoutGovernorStayLast)
{
    CCastle* pB = Add(1);
    CCastle* pNone = Add(2);
    // Castle 2 is left without a governor and stands between the other two, so both directions
    // have to move it to the end.
    CCastle* pA = Add(3);
    SetGovernor(pB, u"Bel");
    SetGovernor(pA, u"Aro");
    m_List.SortByGovernorNameAscending();
    EXPECT_EQ(Ids(m_List), (std::vector<int>{3, 1, 2}));
    m_List.SortByGovernorNameDescending();
    EXPECT_EQ(Ids(m_List), (std::vector<int>{1, 3, 2}));
    // Add puts the castle into both lists, so it is taken out of m_List again before the insertion
    // by key is tried.
    CCastle* pOther = Add(4);
    m_List.Remove(pOther);
    m_List.InsertSortedByGovernorNameAscending(pOther);
    EXPECT_EQ(Ids(m_List), (std::vector<int>{1, 3, 2, 4})) << "two castles without governor keep their order";
    CCastle* pLast = Add(5);
    m_List.Remove(pLast);
    SetGovernor(pLast, u"\u00C4ra");
    // A list holding just the castle without governor shows that a named one goes in front of it.
    // "Aro" then goes before castle 5, as A (0x41) is below U+00C4.
    CCastleList list;
    list.Add(pNone);
    list.InsertSortedByGovernorNameAscending(pLast);
    EXPECT_EQ(Ids(list), (std::vector<int>{5, 2})) << "before a castle without governor";
    list.InsertSortedByGovernorNameAscending(pA);
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 5, 2}));
}

TEST_F(CastleListSortTest, EverySortMatchesInsertionOneByOne)
{
    // The keys take few values over 40 castles, so ties are plentiful and the comparison below
    // also checks where equal castles end up.
    for (int nId = 1; nId <= 40; ++nId) {
        CCastle* pCastle = Add(nId);
        const int r = MATH_RandInt(0, 3, RAND_STREAM_MAIN);
        // The temporary string behind c_str() lasts only to the end of this statement, so the name
        // has to be taken over within it.
        pCastle->m_sName = r == 0 ? "Same" : r == 1 ? "\xE9t\xE9" : ("C" + std::to_string(nId % 7)).c_str();
        pCastle->m_nReligion = nId % 3;
        // Taken as unsigned, -1 has all bits set and is the greatest key, so signed and unsigned
        // comparisons give different orders here.
        pCastle->m_nPolicyFlags = r == 3 ? -1 : nId % 5;
        if (r != 2) SetGovernor(pCastle, r == 0 ? u"Same" : u"Other");
        CCastleResource& res = pCastle->m_Resource;
        res.m_dFoodProductionRate = res.m_dSamuraiProductionRate = res.m_dAshigaruProductionRate = r * 0.25;
        res.m_dArcherProductionRate = res.m_dCavalryProductionRate = res.m_dRifleProductionRate = nId % 4;
        res.m_nFoodInventory = res.m_nSamuraiInventory = res.m_nAshigaruInventory = r * 10;
        res.m_nArcherInventory = res.m_nCavalryInventory = res.m_nRifleInventory = nId % 6;
    }
    for (int nOrder = 0; nOrder < CCastleList::ORDER_COUNT; ++nOrder) {
        CCastleList inserted;
        // Castles are inserted in m_List order. An equal key must therefore land behind those
        // already there, or the result differs from a sort that keeps ties.
        for (CCastle* pCastle : m_List) inserted.InsertSortedByOrder(pCastle, nOrder);
        // Sorting a copy leaves m_List in its starting order, so every display order is tested
        // from the same input.
        CCastleList sorted(m_List);
        sorted.SortByOrder(nOrder);
        EXPECT_EQ(Ids(sorted), Ids(inserted)) << "order " << nOrder;
    }
}

// The list's array follows every kind of change (additions, removals, sorts, insertions by key, a copy,
// clearing) and holds the castles in list order.
TEST_F(CastleListSortTest, ArrayFollowsTheListThroughEveryChange)
{
    // Reads the array with the same -1 for null as Ids, so array and list can be compared entry by
    // entry.
    const auto flatIds = [](const CCastleList& list) {
        std::vector<int> ids;
        for (const CCastle* pCastle : list.GetFlat()) ids.push_back(pCastle ? pCastle->m_nId : -1);
        return ids;
    };
    EXPECT_TRUE(m_List.GetFlat().empty());
    CCastle* apCastles[6] = {};
    for (int i = 0; i < 6; ++i) {
        apCastles[i] = Add(10 - i);
        // Ids fall from 10 to 5 while the populations run 0, 100, 200, 0, 100, 200, so sorting by
        // population has to move castles.
        apCastles[i]->m_Resource.m_nPopulation = 100 * (i % 3);
        EXPECT_EQ(flatIds(m_List), Ids(m_List)) << "after adding " << 10 - i;
    }
    m_List.Remove(apCastles[2]);
    EXPECT_EQ(flatIds(m_List), Ids(m_List)) << "removal";
    m_List.AddFront(apCastles[2]);
    EXPECT_EQ(flatIds(m_List), Ids(m_List)) << "added in front";
    m_List.SortByPopulation();
    EXPECT_EQ(flatIds(m_List), Ids(m_List)) << "sorted";
    // Castle 10 is still in the list here; the check asks for agreement between array and list,
    // not for a particular order.
    m_List.InsertSortedById(apCastles[0]);
    EXPECT_EQ(flatIds(m_List), Ids(m_List)) << "inserted by id";
    m_List.SortByOrder(CCastleList::ORDER_NAME_DESCENDING);
    EXPECT_EQ(flatIds(m_List), Ids(m_List)) << "display order";
    const CCastleList copy(m_List);
    EXPECT_EQ(flatIds(copy), Ids(m_List)) << "copy";
    m_List.Clear(false);
    EXPECT_TRUE(m_List.GetFlat().empty()) << "cleared";
    // Ids reads m_nId through the copy's pointers, so the castles themselves have to outlive the
    // cleared list.
    EXPECT_EQ(flatIds(copy), Ids(copy)) << "the copy keeps its castles";
}

// The person list's and the city list's orders: every value sort is stable and agrees with std::stable_sort by
// the same key; the partition sorts put the persons who pass their test in front; sort type 24's clear flag
// is type 23's order (those with exactly two abilities last).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Palace/PalaceKit.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"

namespace {

// Checks the palace's orders of persons and cities against orders worked out on the side. The
// fixture fills one list with forty persons whose values repeat often, and each check sorts its
// own copy, so the order before the sort, which decides ties, is known. Value sorts are compared
// id by id with a stable sort, partition sorts only by which group stands in front. The city test
// uses no fixture and builds five castles of its own.
constexpr int SORT_PERSONS = 40;

class PalaceSortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < SORT_PERSONS; ++i) {
            CPerson* p = m_campaign.CreateNewPerson(i + 1);
            // Few distinct values, so that ties are many and the order among them shows.
            p->m_nPoliticalSkill = i * 7 % 5;
            p->m_nMorals = i * 3 % 4;
            p->m_nLoyalty = i % 3;
            p->m_nLeadership = static_cast<int8_t>(i * 11 % 6);
            p->m_Abilities.m_nSamuraiSkill = static_cast<int8_t>(i % 4);
            p->m_Abilities.m_nAshigaruSkill = static_cast<int8_t>(i * 5 % 3);
            // The three bits overlap so that each group has members: i = 12, 15, 20, 24, 30 and 36
            // get two bits, i = 0 alone gets all three (the next would be 60), and 16 persons get
            // none. Changing SORT_PERSONS or the divisors changes these groups.
            p->m_nSpecialAbilities = (i % 4 == 0 ? 0x8 : 0) | (i % 3 == 0 ? 0x80 : 0) | (i % 5 == 0 ? 0x100 : 0);
            m_list.Add(p);
        }
    }
    std::vector<int> Ids(const CPersonList& list) const
    {
        std::vector<int> ids;
        for (const CPerson* p : list.GetFlat()) ids.push_back(p->m_nId);
        return ids;
    }
    // Starts from the unsorted m_list, so ties stay in creation order. Descending turns the
    // comparison round instead of reversing the result, which keeps ties in that order too: by
    // loyalty (i % 3) the descending ids run 3, 6, 9 and on, then 2, 5, 8, then 1, 4, 7.
    std::vector<int> StableIds(const std::function<int(const CPerson*)>& key, bool bAscending) const
    {
        std::vector<CPerson*> persons(m_list.GetFlat().begin(), m_list.GetFlat().end());
        std::stable_sort(persons.begin(), persons.end(), [&](const CPerson* a, const CPerson* b) {
            return bAscending ? key(a) < key(b) : key(a) > key(b);
        });
        std::vector<int> ids;
        for (const CPerson* p : persons) ids.push_back(p->m_nId);
        return ids;
    }

    // Declared before the list, so it is destroyed after the list that points to its persons.
    CCampaignData m_campaign;
    CPersonList m_list;
};

TEST_F(PalaceSortTest, ValueSortsAgreeWithAStableSortInBothDirections)
{
    struct SCase {
        int nType;
        std::function<int(const CPerson*)> key;
        // The direction a set flag gives (popularity's is the other way round).
        bool bSetIsAscending;
    };
    const SCase cases[] = {
        {5, [](const CPerson* p) { return p->m_nPoliticalSkill; }, true},
        {7, [](const CPerson* p) { return p->m_nMorals; }, true},
        {8, [](const CPerson* p) { return p->m_nLoyalty; }, true},
        {12, [](const CPerson* p) { return int(p->m_Abilities.m_nSamuraiSkill); }, true},
        {13, [](const CPerson* p) { return int(p->m_Abilities.m_nAshigaruSkill); }, true},
        {17, [](const CPerson* p) { return int(p->m_nLeadership); }, true},
    };
    for (const SCase& c : cases)
        for (bool bUp : {true, false}) {
            CPersonList list = m_list;
            PALACE_SortPersons(list, c.nType, bUp, nullptr);
            // The expected order is ascending when the two flags are equal; a type marked false
            // would be expected descending for a set flag.
            EXPECT_EQ(Ids(list), StableIds(c.key, bUp == c.bSetIsAscending)) << "type " << c.nType << " up " << bUp;
        }
}

TEST_F(PalaceSortTest, SpecialAbilityPartitionsPutTheirGroupWhereTheTypeSays)
{
    const auto count = [](const CPerson* p) { return p->CountSpecialAbilities(); };
    struct SCase {
        int nType;
        bool bUp;
        std::function<bool(const CPerson*)> front;
    };
    const SCase cases[] = {
        {22, true, [&](const CPerson* p) { return count(p) != 0; }},
        {22, false, [&](const CPerson* p) { return count(p) == 0; }},
        {23, true, [&](const CPerson* p) { return count(p) == 2; }},
        {23, false, [&](const CPerson* p) { return count(p) != 2; }},
        {24, true, [&](const CPerson* p) { return count(p) >= 3; }},
        // The clear flag is type 23's: those with exactly two abilities last, those with three among the rest.
        {24, false, [&](const CPerson* p) { return count(p) != 2; }},
    };
    for (const SCase& c : cases) {
        CPersonList list = m_list;
        PALACE_SortPersons(list, c.nType, c.bUp, nullptr);
        const std::vector<CPerson*>& persons = list.GetFlat();
        // The first person who fails the test starts the back group; the list is partitioned if
        // nobody after that point passes. The order inside the groups is not compared.
        const auto firstBack = std::find_if_not(persons.begin(), persons.end(), c.front);
        EXPECT_TRUE(std::none_of(firstBack, persons.end(), c.front)) << "type " << c.nType << " up " << c.bUp;
        EXPECT_EQ(persons.size(), m_list.size());
    }
    // The loop's check also holds when the back group is empty, so this one shows that a person
    // with exactly two abilities really stands last.
    CPersonList list = m_list;
    PALACE_SortPersons(list, 24, false, nullptr);
    EXPECT_EQ(count(list.GetFlat().back()), 2);
}

TEST(PalaceCitySortTest, SoldiersSortIsStableAndCountsTheGarrisonAndTheArmies)
{
    std::vector<std::unique_ptr<CCastle>> cities;
    CCastleList list;
    // With five rifles each the totals are 35, 15, 35, 25 and 15 for ids 1 to 5, which gives two
    // pairs of ties.
    const int anSamurai[] = {30, 10, 30, 20, 10};
    for (int i = 0; i < 5; ++i) {
        cities.push_back(std::make_unique<CCastle>());
        cities.back()->m_nId = i + 1;
        cities.back()->m_Resource.m_nSamuraiInventory = anSamurai[i];
        cities.back()->m_Resource.m_nRifleInventory = 5;
        list.Add(cities.back().get());
    }
    EXPECT_EQ(PALACE_CitySoldiers(*cities[0]), 35);
    PALACE_SortCities(list, 4, true, nullptr);
    std::vector<int> ids;
    for (const CCastle* pCity : list) ids.push_back(pCity->m_nId);
    EXPECT_EQ(ids, (std::vector<int>{2, 5, 4, 1, 3}));
    // Sorts the list already in ascending order. Ties must stay 1 before 3 and 2 before 5; merely
    // reversing the list would give 3, 1, 4, 5, 2.
    PALACE_SortCities(list, 4, false, nullptr);
    ids.clear();
    for (const CCastle* pCity : list) ids.push_back(pCity->m_nId);
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 4, 2, 5}));
}

} // namespace

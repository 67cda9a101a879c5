// Tests of the person list orders against a literal re-insertion of every person, with many ties.
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "MainCode/Campaign/Job.h"
#include "PersonFixture.h"
#include "MainCode/Campaign/WorldArmy.h"

namespace {

using List = std::vector<CPerson*>;

// Compares the list's sorts with a slow reference that inserts persons one by one by a simple
// rule. The fixture gives forty persons values with few distinct levels, so most comparisons meet
// ties and the order among equals is checked as well. Each test builds a CPersonList with Make,
// sorts it, reads it back with Items and compares it with Reinsert, KeyedReference or an order
// worked out in the test. Because a sort's result depends on the order it starts from, both sides
// must begin with the same sequence.
List Items(const CPersonList& list)
{
    return List(list.begin(), list.end());
}

CPersonList Make(const List& persons)
{
    CPersonList list;
    for (CPerson* p : persons) list.Add(p);
    return list;
}

// The orders as the re-insertion rule states them: each person, in the old order, goes before the
// first entry for which the test holds, else to the end.
List Reinsert(const List& old, const std::function<bool(CPerson* entry, CPerson* person)>& before)
{
    List out;
    for (CPerson* p : old) {
        // A person stops in front of the first entry that passes the test. With a strict test
        // equals are passed over, so ties keep their old order: ascending keys 2a, 1, 2b become 1,
        // 2a, 2b.
        auto it = out.begin();
        while (it != out.end() && !before(*it, p)) ++it;
        out.insert(it, p);
    }
    return out;
}

// Both directions compare strictly, so equal keys keep their old order in descending sorts too. A
// descending result is therefore not the ascending one reversed.
template <typename TKey>
List KeyedReference(const List& old, std::function<TKey(CPerson*)> key, bool bDescending)
{
    return Reinsert(old, [&](CPerson* e, CPerson* p) { return bDescending ? key(e) < key(p) : key(p) < key(e); });
}

class PersonListSortTest : public ::testing::Test {
protected:
    // The values repeat with different periods (2 to 7), so persons tied under one key are mostly
    // separated by another.
    PersonListSortTest()
    {
        CNation* pNation = m_Campaign.AddNation(1);
        CCastle* apCastles[3] = {m_Campaign.AddCastle(1, pNation, CPt2i(), true), m_Campaign.AddCastle(2, pNation),
                                 m_Campaign.AddCastle(3, pNation)};
        // These names differ in their second byte, 0xE9 against 'a' (0x61). A comparison of signed
        // chars would take 0xE9 as negative and swap the two castles.
        apCastles[1]->m_sName = "B\xE9";
        apCastles[2]->m_sName = "Ba";
        for (int i = 0; i < 40; ++i) {
            CPerson* p = m_Campaign.AddPerson(100 + i, apCastles[i % 3], i % 7 == 0 ? JOB_GOVERNOR : JOB_GENERAL,
                                              20 + i % 4);
            p->m_nPoliticalSkill = i % 5;
            p->m_nMorals = (i * 7) % 3;
            p->m_nLoyalty = i % 4;
            // Every third person gets -1, which the background order must treat as the largest
            // value, not the smallest.
            p->m_nBackground = i % 3 == 0 ? -1 : i % 2;
            p->m_nLeadership = static_cast<int8_t>(i % 3 - 1);
            p->m_nCombatSkill = i % 6;
            p->m_nFame = i % 2;
            p->m_nTrait3 = i % 3;
            p->m_Abilities.m_nSamuraiSkill = static_cast<int8_t>(i % 4);
            p->m_Reward.SetDeed(12, i % 3);
            p->m_Reward.SetDeed(13, i % 2);
            // The periods 4, 3 and 5 give varied sets of bits: person 0 has all three, 12 has two,
            // 3 has one and 1 has none. GroupingOrders relies on these four.
            p->m_nSpecialAbilities = (i % 4 == 0 ? 0x8 : 0) | (i % 3 == 0 ? 0x80 : 0) | (i % 5 == 0 ? 0x100 : 0);
            p->m_wstrName = i % 4 == 0 ? u"\u00C9" : i % 2 ? u"b" : u"a";
            m_Persons.push_back(p);
        }
    }
    CSmallCampaign m_Campaign;
    List m_Persons;
};

} // namespace

TEST_F(PersonListSortTest, KeyedOrdersMatchTheReinsertionRule)
{
    struct SOrder {
        const char* pszName;
        void (CPersonList::*pfnSort)();
        std::function<long long(CPerson*)> key;
        bool bDescending;
    };
    // Each entry pairs a sort with the key it should follow. The background key goes through
    // unsigned, so -1 becomes 4294967295 and comes last in ascending order; long long holds it
    // without loss.
    const SOrder orders[] = {
        {"job asc", &CPersonList::SortByJobAscending, [](CPerson* p) { return p->GetJobValue(0); }, false},
        {"job desc", &CPersonList::SortByJobDescending, [](CPerson* p) { return p->GetJobValue(0); }, true},
        {"background asc", &CPersonList::SortByBackgroundAscending,
         [](CPerson* p) { return static_cast<unsigned>(p->m_nBackground); }, false},
        {"age asc", &CPersonList::SortByAgeAscending, [](CPerson* p) { return p->GetAge(PERSON_CURRENT_YEAR); }, false},
        {"political desc", &CPersonList::SortByPoliticalSkillDescending, [](CPerson* p) { return p->m_nPoliticalSkill; },
         true},
        {"popularity asc", &CPersonList::SortByPopularityAscending, [](CPerson* p) { return p->GetPopularity(); }, false},
        {"morals desc", &CPersonList::SortByMoralsDescending, [](CPerson* p) { return p->m_nMorals; }, true},
        {"samurai asc", &CPersonList::SortByKsamSkillAscending,
         [](CPerson* p) { return p->m_Abilities.m_nSamuraiSkill; }, false},
        {"leadership desc", &CPersonList::SortByLeadershipDescending, [](CPerson* p) { return p->m_nLeadership; }, true},
        {"heads asc", &CPersonList::SortByHeadsAscending,
         [](CPerson* p) { return p->m_Reward.GetDeed(12) + p->m_Reward.GetDeed(13); }, false},
        {"combat desc", &CPersonList::SortByCombatSkillDescending, [](CPerson* p) { return p->m_nCombatSkill; }, true},
        {"trait 3 asc", &CPersonList::SortByTrait3Ascending, [](CPerson* p) { return p->m_nTrait3; }, false},
        {"fame desc", &CPersonList::SortByFameDescending, [](CPerson* p) { return p->m_nFame; }, true},
        {"years desc", &CPersonList::SortByYearsSinceJoiningDescending,
         [](CPerson* p) { return p->GetYearsSinceJoining(PERSON_CURRENT_YEAR); }, true},
    };
    List current = m_Persons;
    for (const SOrder& order : orders) {
        CPersonList list = Make(current);
        (list.*order.pfnSort)();
        const List expected = KeyedReference<long long>(current, order.key, order.bDescending);
        EXPECT_EQ(Items(list), expected) << order.pszName;
        current = expected; // the next order starts from this one, so ties meet varied old orders
    }
    // Checked apart from the table because this sort takes an argument and doesn't fit the member
    // pointer type used there.
    CPersonList byLoyalty = Make(current);
    byLoyalty.SortByLoyaltyDescending(true);
    EXPECT_EQ(Items(byLoyalty), KeyedReference<long long>(current, [](CPerson* p) { return p->m_nLoyalty; }, true));
}

TEST_F(PersonListSortTest, NamesCompareByCodeValueAndCastleNamesByUnsignedBytes)
{
    CPersonList byName = Make(m_Persons);
    byName.SortByNameAscending();
    EXPECT_EQ(Items(byName),
              KeyedReference<std::u16string>(m_Persons, [](CPerson* p) { return p->GetDisplayName(); }, false));
    // GetNth counts from 1, so 40 is the last person. U+00C9 lies above 'b' (0x62) and must end up
    // there, whatever a language's alphabet would say.
    EXPECT_EQ(byName.GetNth(40)->m_wstrName.GetText(), u"\u00C9");
    CPersonList byCastle = Make(m_Persons);
    byCastle.SortByLocationDescending(false);
    auto castle = [](CPerson* p) { return std::string(p->GetCastle()->m_sName.GetText()); };
    EXPECT_EQ(Items(byCastle), KeyedReference<std::string>(m_Persons, castle, true));
    // Descending order puts the lowest name last, which is \"Ba\" of castle 3. With signed bytes
    // castle 2 would stand there.
    EXPECT_EQ(byCastle.GetNth(40)->GetCastle()->m_nId, 3) << "\\xE9 sorts after 'a' as an unsigned byte";
}

// Names that share long beginnings or differ only past the first words, code values above 0x7FFF, empty
// names; castle names alike; keys that span several digits, with negative values.
TEST_F(PersonListSortTest, LongNamesAndWideKeysMatchTheReinsertionRule)
{
    const char16_t* const names[] = {u"Takeda Shingen", u"Takeda Shin", u"Takeda Shingen", u"Takeda S",  u"Takeda",
                                     u"\uFFFF",         u"\u8000a",     u"Takeda Shinge",  u"a",         u"Takeda Shingem",
                                     u"Takeda Sh\uFFFF"};
    // The same name appears on two different castles, whose persons must tie. The empty name and
    // the lone 0xFF byte mark the two ends of the order.
    const char* const castles[] = {"Castle of the Northern Pass", "Castle of the Northern", "\xFF", "Castle of the Northern Pass",
                                   "Castle of the Northern Pasz", "", "Castle"};
    std::vector<CCastle*> homes;
    for (size_t k = 0; k < std::size(castles); ++k) {
        homes.push_back(m_Campaign.AddCastle(10 + static_cast<int>(k), m_Campaign.m_Data.m_NationList.FindByID(1)));
        homes.back()->m_sName = castles[k];
    }
    for (size_t i = 0; i < m_Persons.size(); ++i) {
        CPerson* p = m_Persons[i];
        // The steps 7 and 3 share no factor with the 11 names and 7 castles, so forty persons use
        // all of them in a mixed order.
        p->m_wstrName = names[i * 7 % std::size(names)];
        // Sets just the person's own pointer; the castles' lists of persons are left as they were,
        // since the location key is read through GetCastle.
        p->m_pCastle = homes[i * 3 % homes.size()];
        // Spreads the keys from -1000000000 to 999999999: person 0 gets -1000000000 and person 1
        // gets -345564239. The modulus keeps the value within an int before the subtraction.
        p->m_nPoliticalSkill = static_cast<int>((i * 2654435761U) % 2000000000U) - 1000000000;
    }
    const auto name = [](CPerson* p) { return p->GetDisplayName(); };
    const auto castle = [](CPerson* p) { return std::string(p->GetCastle()->m_sName.GetText()); };
    const auto political = [](CPerson* p) { return static_cast<long long>(p->m_nPoliticalSkill); };
    List current = m_Persons;
    for (bool bDescending : {false, true}) {
        CPersonList byName = Make(current);
        bDescending ? byName.SortByNameDescending() : byName.SortByNameAscending();
        const List expectedNames = KeyedReference<std::u16string>(current, name, bDescending);
        EXPECT_EQ(Items(byName), expectedNames) << bDescending;
        // Each sort starts from the expected result of the one before, so its ties come in an
        // order left by another key. The second direction likewise starts from the end of the
        // first.
        CPersonList byCastle = Make(expectedNames);
        bDescending ? byCastle.SortByLocationDescending(false) : byCastle.SortByLocationAscending(false);
        const List expectedCastles = KeyedReference<std::string>(expectedNames, castle, bDescending);
        EXPECT_EQ(Items(byCastle), expectedCastles) << bDescending;
        CPersonList bySkill = Make(expectedCastles);
        bDescending ? bySkill.SortByPoliticalSkillDescending() : bySkill.SortByPoliticalSkillAscending();
        current = KeyedReference<long long>(expectedCastles, political, bDescending);
        EXPECT_EQ(Items(bySkill), current) << bDescending;
    }
}

TEST_F(PersonListSortTest, LordsOnlyLocationOrders)
{
    const List old = m_Persons;
    // Several governors share a castle and the last one set wins: of persons 0, 7, 14, 21, 28 and
    // 35, only 21, 28 and 35 remain lords.
    for (CPerson* p : old)
        if (p->m_nJob == JOB_GOVERNOR) p->GetCastle()->m_pGovernor = p;
    auto castle = [](CPerson* p) { return std::string(p->GetCastle()->m_sName.GetText()); };
    for (bool bDescending : {false, true}) {
        // Lords by castle name; the others after them, or before them in reverse order.
        List lords;
        List others;
        // Membership follows the castle's governor pointer, not the job, so the three replaced
        // governors belong with the others.
        for (CPerson* p : old) (p->GetCastle()->m_pGovernor == p ? lords : others).push_back(p);
        List expected = KeyedReference<std::string>(lords, castle, bDescending);
        // The others are reversed in descending order, as happens when each in turn is put at the
        // front; in ascending order each goes to the end and keeps its place.
        if (bDescending)
            expected.insert(expected.begin(), others.rbegin(), others.rend());
        else
            expected.insert(expected.end(), others.begin(), others.end());
        CPersonList list = Make(old);
        bDescending ? list.SortByLocationDescending(true) : list.SortByLocationAscending(true);
        EXPECT_EQ(Items(list), expected) << bDescending;
    }
}

TEST_F(PersonListSortTest, GroupingOrders)
{
    CPersonList list;
    CPerson* a = m_Persons[0]; // 0x8 | 0x80 | 0x100: three abilities
    CPerson* b = m_Persons[3]; // 0x80: one
    CPerson* c = m_Persons[1]; // none
    CPerson* d = m_Persons[12]; // 0x8 | 0x80: two
    ASSERT_EQ(a->CountSpecialAbilities(), 3);
    ASSERT_EQ(b->CountSpecialAbilities(), 1);
    ASSERT_EQ(c->CountSpecialAbilities(), 0);
    ASSERT_EQ(d->CountSpecialAbilities(), 2);
    // Builds a fresh list in the order a, b, c, d for each sort, so that no result depends on the
    // one before.
    auto run = [&](void (CPersonList::*pfn)()) {
        CPersonList l = Make({a, b, c, d});
        (l.*pfn)();
        return Items(l);
    };
    // Those who match go to the front one at a time and so end up reversed: a, then b a, then b a
    // c, then d b a c.
    EXPECT_EQ(run(&CPersonList::SortWithSpecialAbilitiesFirst), (List{d, b, a, c}));
    EXPECT_EQ(run(&CPersonList::SortWithoutSpecialAbilitiesFirst), (List{c, a, b, d}));
    EXPECT_EQ(run(&CPersonList::SortWithTwoSpecialAbilitiesFirst), (List{d, a, b, c}));
    // Here the persons without exactly two abilities go to the front in turn, giving c b a, while
    // d goes to the end.
    EXPECT_EQ(run(&CPersonList::SortWithTwoSpecialAbilitiesLast), (List{c, b, a, d}));
    EXPECT_EQ(run(&CPersonList::SortWithThreeSpecialAbilitiesFirst), (List{a, b, c, d}));

    c->m_nFatherId = a->m_nId;
    CPersonList family = Make({b, c, d, a});
    family.SortByFamily(a, true);
    // The relative goes to the front and the rest to the end in their old order. The person asked
    // about does not count as his own relative and stays last.
    EXPECT_EQ(Items(family), (List{c, b, d, a})) << "only c is a's close relative";
    family.SortByFamily(a, false);
    // This starts from the order just checked: c goes to the end, then b, d and a are each put at
    // the front, which gives a d b c.
    EXPECT_EQ(Items(family), (List{a, d, b, c}));

    CPersonList empty;
    empty.SortByNameAscending();
    EXPECT_TRUE(empty.empty());
}

TEST_F(PersonListSortTest, StatusGroupsWithTheDeadInArmies)
{
    auto* pArmy = new CWorldArmy();
    pArmy->m_pCampaign = &m_Campaign.m_Data;
    m_Campaign.m_Data.m_ArmyList.Add(pArmy);
    CPerson* pInactive = m_Persons[0];
    CPerson* pDeadSoldier = m_Persons[1];
    CPerson* pSoldier = m_Persons[2];
    CPerson* pOther = m_Persons[3];
    pInactive->m_nInactiveState = 2;
    // A state of -1 together with membership in an army makes a group of its own, between the
    // living soldiers and the rest.
    pDeadSoldier->m_nInactiveState = -1;
    // Membership is recorded on the army's side alone, so the sort has to find soldiers through
    // the campaign's armies.
    pArmy->m_Persons.Add(pDeadSoldier);
    pArmy->m_Persons.Add(pSoldier);
    // The soldier's id as the campaign gives it, too large for a table of ids, and negative: the same groups.
    for (const int nId : {pSoldier->m_nId, 5000000, -7}) {
        pSoldier->m_nId = nId;
        CPersonList list = Make({pOther, pSoldier, pInactive, pDeadSoldier});
        list.SortByStatusAscending();
        EXPECT_EQ(Items(list), (List{pInactive, pSoldier, pDeadSoldier, pOther})) << nId;
        // Sorts the result just checked, not the first order. Each of the four persons is in a
        // group of his own, so the outcome is the exact reverse.
        list.SortByStatusDescending();
        EXPECT_EQ(Items(list), (List{pOther, pSoldier, pDeadSoldier, pInactive})) << nId;
    }
}

TEST_F(PersonListSortTest, SpouseNameOrdersPutThoseWithoutASpouseAtOneEnd)
{
    List persons(m_Persons.begin(), m_Persons.begin() + 12);
    // Every third person has no spouse. The other spouses are persons 21 to 31, outside the twelve
    // being sorted, so their names can't be found by searching the list itself.
    for (size_t i = 0; i < persons.size(); ++i)
        persons[i]->m_nSpouseId = i % 3 == 0 ? -1 : m_Persons[20 + i]->m_nId;
    const std::map<int, CPerson*> byId = [this] {
        std::map<int, CPerson*> m;
        for (CPerson* p : m_Persons) m[p->m_nId] = p;
        return m;
    }();
    // An empty optional marks a person without a spouse, which keeps that case apart from a spouse
    // whose name is empty.
    auto key = [&byId](CPerson* p) -> std::optional<std::u16string> {
        const auto it = byId.find(p->m_nSpouseId);
        if (it == byId.end()) return std::nullopt;
        return it->second->GetDisplayName();
    };
    // Ascending: keyless to the end; keyed before the first keyless or greater entry.
    List ascending;
    for (CPerson* p : persons) {
        auto it = ascending.begin();
        // A person with a key passes keyed entries that are equal or lower and stops at the first
        // keyless one, so the keyless group stays together at the end.
        if (key(p))
            while (it != ascending.end() && key(*it) && !(*key(p) < *key(*it))) ++it;
        else
            it = ascending.end();
        ascending.insert(it, p);
    }
    // Descending: keyless to the front; keyed before the first keyed lower entry, else to the end.
    List descending;
    for (CPerson* p : persons) {
        auto it = descending.begin();
        // Keyless entries fail the test and are passed over. Each new keyless person goes to the
        // very front, so persons 0, 3, 6 and 9 come out as 9, 6, 3, 0.
        if (key(p))
            while (it != descending.end() && !(key(*it) && *key(*it) < *key(p))) ++it;
        descending.insert(it, p);
    }
    CPersonList list = Make(persons);
    list.SortBySpouseNameAscending();
    EXPECT_EQ(Items(list), ascending);
    // Repeated for the ascending order only: under the descending rule, a second pass would turn
    // the keyless group around again.
    list.SortBySpouseNameAscending();
    EXPECT_EQ(Items(list), ascending) << "an ordered list stays as it is";
    CPersonList down = Make(persons);
    down.SortBySpouseNameDescending();
    EXPECT_EQ(Items(down), descending);
}

TEST_F(PersonListSortTest, MissionOrdersCountPersonsWithoutJobsAsZeroAndInterleaveLikeReinsertion)
{
    // This vector owns the jobs, while the persons hold raw pointers to them.
    std::vector<std::unique_ptr<CJob>> jobs;
    auto addJob = [&jobs](CPerson* p, uint32_t nMission, int nYear, uint32_t nResult) {
        jobs.push_back(std::make_unique<CJob>(1, nMission, p->m_nId));
        jobs.back()->m_Date = CDate(nYear, 0);
        jobs.back()->m_dwResultType = nResult;
        p->m_Jobs.PushBack(jobs.back().get());
    };
    List persons(m_Persons.begin(), m_Persons.begin() + 16);
    for (size_t i = 0; i < persons.size(); ++i) {
        CPerson* p = persons[i];
        // The state and job patterns overlap: person 5, for example, has state 0 and no job, so it
        // matters that the mission order tests the state first.
        p->m_nInactiveState = i % 5 == 0 ? 0 : 1;
        if (i % 4 != 1) addJob(p, 1u << (i % 3), 1550, i % 2 ? 4 : 16);
        // The second job is later both in date and in order of adding, so 0x200 becomes the latest
        // mission type of these persons.
        if (i % 4 == 2) addJob(p, 0x200, 1551, 2);
    }
    auto success = [](CPerson* p) {
        // A person without jobs counts as 0, which also avoids dividing by zero.
        return p->GetJobCount() ? static_cast<float>(p->CountMissionJobs()) / p->GetJobCount() : 0.0f;
    };
    CPersonList bySuccess = Make(persons);
    bySuccess.SortByMissionSuccessDescending();
    EXPECT_EQ(Items(bySuccess), KeyedReference<float>(persons, success, true));

    auto counting = [](CPerson* p) { return p->m_nInactiveState > 0 && p->GetLatestJob(); };
    auto key = [](CPerson* p) { return p->GetLatestJob()->m_dwMissionType; };
    for (bool bDescending : {false, true}) {
        List expected;
        // States of 0 or less go to one end and active persons without a job to the other. The
        // rest look only at entries that have a key, so a jobless person can stay in front of
        // them. Ascending, the first five give 0, then 0 1, then 0 1 2; person 3 (type 1) and
        // person 4 (type 2) go before person 2 (0x200), giving 0 1 3 4 2.
        for (CPerson* p : persons) {
            if (p->m_nInactiveState <= 0) {
                bDescending ? expected.push_back(p) : (void)expected.insert(expected.begin(), p);
            } else if (!p->GetLatestJob()) {
                bDescending ? (void)expected.insert(expected.begin(), p) : expected.push_back(p);
            } else {
                auto it = expected.begin();
                while (it != expected.end() &&
                       !(counting(*it) && (bDescending ? key(*it) < key(p) : key(p) < key(*it))))
                    ++it;
                expected.insert(it, p);
            }
        }
        CPersonList list = Make(persons);
        bDescending ? list.SortByLatestMissionDescending() : list.SortByLatestMissionAscending();
        EXPECT_EQ(Items(list), expected) << bDescending;
    }
    // Keeps active persons with a job. In a mixed list the jobless are put at the front one by
    // one, so a second descending sort would reverse them and the order would not stay put.
    List keyed;
    for (CPerson* p : persons)
        if (counting(p)) keyed.push_back(p);
    CPersonList ordered = Make(keyed);
    ordered.SortByLatestMissionDescending();
    const List once = Items(ordered);
    ordered.SortByLatestMissionDescending();
    EXPECT_EQ(Items(ordered), once) << "a list in descending order of mission types stays as it is";
    // The jobs vector is destroyed at the end of this test, before the fixture's campaign, so the
    // persons must let go of their pointers first. Ownership stays with the vector.
    for (CPerson* p : persons) p->m_Jobs.Clear(false);
}

// Tests of CPersonList: its record (ids or whole persons), byte blocks, lookups, filters and inserts.
#include "MainCode/Persons/PersonList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "PersonFixture.h"
#include "MainCode/Campaign/WorldArmy.h"

namespace {

// Gives the ids in list order. A null entry becomes -999 and not -1, because -1 is an id a person
// can really carry in these tests.
std::vector<int> Ids(const CPersonList& list)
{
    std::vector<int> ids;
    for (const CPerson* p : list) ids.push_back(p ? p->m_nId : -999);
    return ids;
}

// A null person counts as job 0, the same value SlotJobs uses for an empty slot, so the two
// results can be compared directly.
std::vector<int> Jobs(const std::vector<CPerson*>& persons)
{
    std::vector<int> jobs;
    for (const CPerson* p : persons) jobs.push_back(p ? static_cast<int>(p->m_nJob) : 0);
    return jobs;
}

// The jobs as the list's slots give them (0 for an empty entry).
std::vector<int> SlotJobs(const CPersonList& list)
{
    std::vector<int> jobs;
    for (const SPersonHot* pHot : list.GetFlatHot()) jobs.push_back(pHot ? pHot->nJob : 0);
    return jobs;
}

// The slots a list should hold for these persons. They are addresses, so comparing them with
// GetFlatHot checks that the list points at each person's own slot and not at a copy with equal
// contents.
std::vector<SPersonHot*> Slots(const std::vector<CPerson*>& persons)
{
    std::vector<SPersonHot*> slots;
    for (const CPerson* p : persons) slots.push_back(p ? &p->GetHot() : nullptr);
    return slots;
}

// Every test starts with one nation and one castle in a small campaign, and Add puts new persons
// into that castle. The tests never delete such persons through a list: Remove and Clear get true
// only for persons made with new or created by reading.
class PersonListTest : public ::testing::Test {
protected:
    PersonListTest()
    {
        m_pNation = m_Campaign.AddNation(1);
        m_pCastle = m_Campaign.AddCastle(1, m_pNation, CPt2i(), true);
    }
    CPerson* Add(int nId, int nJob = JOB_GENERAL, int nAge = 30) { return m_Campaign.AddPerson(nId, m_pCastle, nJob, nAge); }

    CSmallCampaign m_Campaign;
    CNation* m_pNation;
    CCastle* m_pCastle;
};

} // namespace

TEST_F(PersonListTest, WholePersonsRoundTripThroughFilesAndByteBlocks)
{
    CPersonList list;
    for (int nId : {7, 3, 9}) {
        CPerson* p = Add(nId);
        std::snprintf(p->m_szFullName, sizeof p->m_szFullName, "Name %d", nId);
        p->m_nSteadinessRef = 40; // a reference outside 0..100 would be repaired on reading
        list.Add(p);
    }
    // The block is allocated with exactly the size the list asks for and the same number is passed
    // on, so GetBufferSize and WriteToBuffer must agree to the byte.
    const int nSize = list.GetBufferSize();
    std::vector<uint8_t> block(static_cast<size_t>(nSize));
    ASSERT_TRUE(list.WriteToBuffer(block.data(), nSize));

    CPersonList read;
    ASSERT_TRUE(read.ReadFromBuffer(block.data(), nSize));
    EXPECT_EQ(Ids(read), (std::vector<int>{7, 3, 9}));
    EXPECT_STREQ(read.GetNth(2)->m_szFullName, "Name 3");
    // Writing the read persons to a file with false (whole persons) must give the very bytes of
    // the block. This proves two things at once: nothing was lost in reading, and blocks and files
    // share one format.
    CFile again;
    again.OpenMemoryWrite();
    read.Write(again, false);
    EXPECT_EQ(again.GetMemory(), Bytes(block.begin(), block.end()));
    // Reading adds to what the list holds.
    ASSERT_TRUE(read.ReadFromBuffer(block.data(), nSize));
    // Three persons from the first reading and three from the second. The second reading creates
    // new persons even though their ids are already in the list.
    EXPECT_EQ(read.size(), 6u);
    // These six persons were created by the two readings and nothing else holds them, so the list
    // must delete them here. The persons in the first list belong to the campaign and are left
    // alone.
    read.Clear(true);
}

TEST_F(PersonListTest, IdFormWaitsForResolutionAndDropsUnknownIds)
{
    CPersonList list;
    list.Add(Add(5));
    list.Add(Add(6));
    CFile file;
    file.OpenMemoryWrite();
    list.Write(file, true);
    const Bytes bytes = file.GetMemory();
    // The id form is a version (1), the count (2) and then the ids in list order, each a four-byte
    // integer.
    EXPECT_EQ(bytes, Bytes(ByteBuilder().Int(1).Int(2).Int(5).Int(6)));

    // Version 1 and three ids, of which 404 belongs to nobody in the campaign. The order 6, 404, 5
    // differs from the order in which the persons were added, so the final check also shows that
    // the stored order is kept.
    const Bytes withUnknown = ByteBuilder().Int(1).Int(3).Int(6).Int(404).Int(5);
    CPersonList read;
    CFile in;
    in.OpenMemory(withUnknown.data(), withUnknown.size());
    ASSERT_TRUE(read.Read(in, true));
    EXPECT_TRUE(read.empty()) << "ids are not persons until resolved";
    CFile out;
    out.OpenMemoryWrite();
    read.Write(out, true);
    EXPECT_EQ(out.GetMemory(), withUnknown) << "waiting ids are written back as they were read";
    // Resolution needs a map from id to person. Each waiting id found in it becomes an entry of
    // the list; 404 is not found and vanishes, which leaves 6 and 5.
    std::map<int, CPerson*> persons;
    for (CPerson* p : m_Campaign.m_Data.m_PersonList) persons[p->m_nId] = p;
    read.ResolveIds(persons);
    EXPECT_EQ(Ids(read), (std::vector<int>{6, 5}));
}

TEST_F(PersonListTest, BrokenListsAreRefusedWholeAndLeaveTheListUnchanged)
{
    CPersonList source;
    source.Add(Add(1));
    source.Add(Add(2));
    CFile file;
    file.OpenMemoryWrite();
    source.Write(file, false);
    const Bytes good = file.GetMemory();

    Bytes wrongVersion = good;
    // Bytes 0 to 3 hold the list's version, bytes 4 to 7 the count, low byte first, and the first
    // person starts at byte 8. Each copy below spoils one of these places or the end.
    wrongVersion[0] = 2;
    Bytes hugeCount = good;
    // Byte 7 is the highest byte of the count, so 2 becomes 0x7F000002, over two thousand million
    // persons. The reader must refuse this instead of trying to make room for them.
    hugeCount[7] = 0x7F;
    Bytes negativeCount = good;
    // The same byte with its top bit set turns the count 2 into -16777214.
    negativeCount[7] = 0xFF;
    // The cut falls in the last person, so the first one can still be read completely. He must not
    // be left in the list when the second fails.
    Bytes cut(good.begin(), good.end() - 10);
    Bytes badPerson = good;
    badPerson[8] = 70; // the first person's version
    for (const Bytes* pBytes : {&wrongVersion, &hugeCount, &negativeCount, &cut, &badPerson}) {
        CPersonList list;
        // The list already holds a person before the reading, so the check below catches both a
        // partly added record and a list emptied on failure.
        CPerson* pHeld = Add(50);
        list.Add(pHeld);
        EXPECT_FALSE(list.ReadFromBuffer(pBytes->data(), static_cast<int>(pBytes->size())));
        EXPECT_EQ(Ids(list), (std::vector<int>{50}));
    }
    CPersonList list;
    // A null block is refused even with a positive size, and a good block is refused when its size
    // is given as 0.
    EXPECT_FALSE(list.ReadFromBuffer(nullptr, 10));
    EXPECT_FALSE(list.ReadFromBuffer(good.data(), 0));
}

TEST_F(PersonListTest, RemoveAndClearDeleteOnlyWhenAsked)
{
    CPersonList list;
    // Made with new and not through Add, so the campaign does not know this person and the test
    // itself must see to his deletion.
    CPerson* pTwice = new CPerson(true);
    list.Add(pTwice);
    list.Add(pTwice);
    // With false the person survives the removal. He has to, since the next Remove is given the
    // same pointer.
    list.Remove(pTwice, false);
    EXPECT_TRUE(list.empty()) << "both entries go";
    list.Remove(pTwice, true); // not in the list: still deleted (the sanitizer sees a leak otherwise)
    CPersonList owning;
    owning.Add(new CPerson(true));
    // A null is a legal entry, so the deleting Clear has to cope with it.
    owning.Add(nullptr);
    owning.Clear(true);
    EXPECT_TRUE(owning.empty());
}

TEST_F(PersonListTest, LookupsAndCounts)
{
    CPersonList list;
    // On an empty list the highest id is 0, not -1, and the searches for a person give null.
    EXPECT_EQ(list.GetHighestPersonId(-1), 0);
    EXPECT_EQ(list.GetRandom(), nullptr);
    EXPECT_EQ(list.FindHighestMorals(), nullptr);
    CPerson* a = Add(-5);
    CPerson* b = Add(-2);
    list.Add(a);
    list.Add(b);
    EXPECT_EQ(list.GetHighestPersonId(-1), 0) << "the search starts from 0";
    // With -1 persons of every nation count, so b's 40 is found. With nation 1 just a is left, and
    // his id -5 does not exceed the starting 0.
    b->m_nId = 40;
    b->m_nNationId = 2;
    EXPECT_EQ(list.GetHighestPersonId(-1), 40);
    EXPECT_EQ(list.GetHighestPersonId(1), 0);
    // GetNth counts from 1: with two persons 2 is the last, while 0 and 3 lie outside and give
    // null.
    EXPECT_EQ(list.GetNth(2), b);
    EXPECT_EQ(list.GetNth(0), nullptr);
    EXPECT_EQ(list.GetNth(3), nullptr);
    a->m_nMorals = b->m_nMorals = 60;
    EXPECT_EQ(list.FindHighestMorals(), a) << "the first of equals";
    b->m_bAlive = 0;
    // b is dead from here on. With false as the first argument he still counts, which gives 2;
    // with true just a is left.
    EXPECT_EQ(list.CountAlive(false, true), 2);
    EXPECT_EQ(list.CountAlive(true, false), 1);
    CPerson* child = Add(41, JOB_HOUSEHOLD, 10);
    list.Add(child);
    // The ten-year-old is alive and would make this 2, so the second argument must be what leaves
    // him out.
    EXPECT_EQ(list.CountAlive(true, true), 1);
    EXPECT_EQ(list.CountCommanders(1, true), 1);
}

TEST_F(PersonListTest, RandomPickSkipsIdMinusOneAndNeverLoopsForever)
{
    CPersonList list;
    // The id is overwritten after Add, so the campaign is still given a different id for each
    // person.
    auto lost = [this](int nId) {
        CPerson* p = Add(nId);
        p->m_nId = -1;
        return p;
    };
    CPerson* pLost = lost(1);
    list.Add(pLost);
    EXPECT_EQ(list.GetRandom(), pLost) << "a single person is returned whatever his id";
    list.Add(lost(2));
    list.Add(lost(3));
    EXPECT_EQ(list.GetRandom(), nullptr) << "only persons with id -1: none, and no endless draw";
    CPerson* pReal = Add(8);
    list.Add(pReal);
    // One of four entries is eligible. A draw that did not skip id -1 would pass all twenty rounds
    // by luck only about once in a million million runs.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(list.GetRandom(), pReal);
}

TEST_F(PersonListTest, FiltersAndSortedInserts)
{
    CPersonList list;
    CPerson* a = Add(1, JOB_GENERAL);
    CPerson* b = Add(2, JOB_GOVERNOR);
    CPerson* c = Add(3, JOB_NINJA);
    CPerson* d = Add(4, JOB_GENERAL);
    for (CPerson* p : {a, b, c, d}) list.Add(p);
    CPersonList out;
    // A person is taken when his job is in the mask, so the governor with id 2 is left out and the
    // others keep their list order.
    list.CollectByJobMask(JOB_GENERAL | JOB_NINJA, out);
    EXPECT_EQ(Ids(out), (std::vector<int>{1, 3, 4}));

    // Followers of person 2, by job value with equal values in arrival order.
    for (CPerson* p : {a, c, d}) p->m_nLordId = 2;
    CPersonList followers;
    list.CollectFollowersOf(b, followers, PERSON_CURRENT_YEAR, false);
    // Person 3 arrived before person 4 but goes behind him, because the ninja job sorts after the
    // general's. The generals 1 and 4 keep their arrival order.
    EXPECT_EQ(Ids(followers), (std::vector<int>{1, 4, 3}));

    CPersonList top;
    // Five persons of a lower job fill the list beforehand. With the three followers placed ahead
    // of them there are eight entries, and the cut to 3 removes all five.
    for (int nId : {10, 11, 12, 13, 14}) top.Add(Add(nId, JOB_HOUSEHOLD));
    list.CollectTopFollowers(2, 3, top);
    EXPECT_EQ(Ids(top), (std::vector<int>{1, 4, 3})) << "followers go before the lower jobs; the list is cut to 3";

    CPersonList byAge;
    // The list's size goes into the id to keep the two thirty-year-olds apart: the ids are 130,
    // 151, 132 and 173. The third place must therefore hold 130, with 132 behind it.
    for (int nAge : {30, 50, 30, 70}) byAge.InsertSortedByAgeDescending(Add(100 + nAge + static_cast<int>(byAge.size()), JOB_GENERAL, nAge), PERSON_CURRENT_YEAR);
    std::vector<int> ages;
    for (const CPerson* p : byAge) ages.push_back(p->GetAge(PERSON_CURRENT_YEAR));
    EXPECT_EQ(ages, (std::vector<int>{70, 50, 30, 30}));
    EXPECT_EQ(byAge.GetNth(3)->m_nId, 130) << "equal ages keep their arrival order";
}

TEST_F(PersonListTest, BestPersonForAUnitType)
{
    CPersonList list;
    EXPECT_EQ(list.PickBestForUnitType(0, 1), nullptr);
    CPerson* a = Add(1);
    CPerson* b = Add(2);
    // Soldiers, unit type and abilities are made equal, so that position in the list is what
    // decides between the two. Raising one skill of the earlier person then tips the choice to
    // him.
    a->m_nSoldiers = b->m_nSoldiers = 20;
    a->m_nUnitType = b->m_nUnitType = 0;
    b->m_Abilities = a->m_Abilities;
    list.Add(a);
    list.Add(b);
    EXPECT_EQ(list.PickBestForUnitType(0, 1), b) << "of equal worth the later wins";
    a->m_Abilities.m_nAshigaruSkill = 100;
    EXPECT_EQ(list.PickBestForUnitType(0, 1), a);
    // The second argument is the least number of soldiers: both persons have 20, so 21 rules them
    // out.
    EXPECT_EQ(list.PickBestForUnitType(0, 21), nullptr);
    // Nobody can lead unit type 1 (no stock): the last person, if he leads enough soldiers.
    EXPECT_EQ(list.PickBestForUnitType(1, 20), b);
    // The last person is the fallback here too, but his 20 soldiers are fewer than 30.
    EXPECT_EQ(list.PickBestForUnitType(1, 30), nullptr);
}

// A list of 100 and more answers by id through its index: every answer must be the plain scan's (the first
// person of the id in list order), through additions, a shared id, removals and a clearing.
TEST_F(PersonListTest, LongListFindsPersonsByIdAsAScanDoes)
{
    CPersonList list;
    // The ids 1000 to 1099 make exactly 100 entries, the length from which the list uses its
    // index.
    for (int nId = 1000; nId < 1100; ++nId) list.Add(Add(nId));
    // Compares FindById with a plain walk for the ids at both ends, just outside them, and for
    // those the later steps add, double or remove. Each call also uses the index, so the next
    // change meets one that has already been built.
    auto expectAsScan = [&list](const char* pszStep) {
        for (int nId : {-1, 0, 999, 1000, 1010, 1050, 1099, 1100, 2000}) {
            const CPerson* pScanned = nullptr;
            for (const CPerson* p : list)
                if (p && p->m_nId == nId) {
                    pScanned = p;
                    break;
                }
            EXPECT_EQ(list.FindById(nId), pScanned) << pszStep << ", id " << nId;
        }
    };
    expectAsScan("built");
    CPerson* pNew = Add(2000);
    list.Add(pNew);
    expectAsScan("added after the first look-up");
    EXPECT_EQ(list.GetHighestPersonId(-1), 2000);
    CPerson* pFirst1010 = list.FindById(1010);
    // This person is not in the campaign; the unique_ptr owns him and the list merely borrows him.
    // He must leave the list before the test ends, and with false, or he would be deleted twice.
    auto pShared = std::make_unique<CPerson>(true);
    pShared->m_nId = 1010;
    list.AddFront(pShared.get());
    expectAsScan("a second person of id 1010 in front");
    EXPECT_EQ(list.FindById(1010), pShared.get());
    // Removing the front person must not make the id unknown: the index has to fall back to the
    // one further down the list.
    list.Remove(pShared.get(), false);
    expectAsScan("the front one removed");
    EXPECT_EQ(list.FindById(1010), pFirst1010);
    list.Remove(list.FindById(1050), false);
    // The null brings the list from 100 entries back to 101, so the look-ups that follow still go
    // through the index, now with an empty entry among the persons.
    list.Add(nullptr);
    expectAsScan("1050 removed, a null added");
    EXPECT_EQ(list.FindById(1050), nullptr);
    list.Clear(false);
    expectAsScan("cleared");
}

// The flat array and the persons' slots beside it, taken before each change, follow the list through every
// kind of change, and the scans that read them (Contains, FindById on a short list) answer as the list does.
TEST_F(PersonListTest, FlatArrayFollowsEveryChange)
{
    CPerson* p1 = Add(1, JOB_GENERAL);
    CPerson* p2 = Add(2, JOB_GOVERNOR);
    CPerson* p3 = Add(3, JOB_RULER);
    CPerson* p4 = Add(4, JOB_GENERAL);
    CPersonList other;
    other.Add(p4);
    other.Add(p1);
    // Persons 2 and 3 follow person 1, which the step that keeps the top follower relies on.
    for (CPerson* p : {p2, p3}) p->m_nLordId = 1;
    using CChange = void (*)(CPersonList&, CPerson* const*, const CPersonList&);
    // The steps run in this order on one list, each on what the step before left, so they cannot
    // be reordered freely. From 1, 2 the list grows to 4, 1, 1, 2, 3, null; removing 1 takes out
    // both entries, which is why the next step finds him not listed.
    const struct {
        const char* pszName;
        CChange change;
    } changes[] = {
        {"add", [](CPersonList& l, CPerson* const* p, const CPersonList&) { l.Add(p[2]); }},
        {"add a null", [](CPersonList& l, CPerson* const*, const CPersonList&) { l.Add(nullptr); }},
        {"add in front", [](CPersonList& l, CPerson* const* p, const CPersonList&) { l.AddFront(p[3]); }},
        {"insert second",
         [](CPersonList& l, CPerson* const* p, const CPersonList&) { l.Insert(std::next(l.begin()), p[0]); }},
        {"remove one listed twice",
         [](CPersonList& l, CPerson* const* p, const CPersonList&) { l.Remove(p[0], false); }},
        {"remove one not listed",
         [](CPersonList& l, CPerson* const* p, const CPersonList&) { l.Remove(p[0], false); }},
        {"pop the front", [](CPersonList& l, CPerson* const*, const CPersonList&) { l.PopFront(); }},
        {"sorted insert",
         [](CPersonList& l, CPerson* const* p, const CPersonList&) { l.InsertSortedByIdDescending(p[3]); }},
        {"remove the null and sort",
         [](CPersonList& l, CPerson* const*, const CPersonList&) {
             // The null goes first, so the sort has persons only to compare.
             l.Remove(nullptr, false);
             l.SortByJobDescending();
         }},
        {"append", [](CPersonList& l, CPerson* const*, const CPersonList& o) { l.Append(o); }},
        {"keep the top follower",
         [](CPersonList& l, CPerson* const* p, const CPersonList&) {
             // Of the two followers, 2 and 3, just one may stay, so this step shrinks a filled
             // list to a single entry.
             CPersonList all;
             all.Add(p[1]);
             all.Add(p[2]);
             all.CollectTopFollowers(1, 1, l);
         }},
        {"assign", [](CPersonList& l, CPerson* const*, const CPersonList& o) { l.Assign(o); }},
        {"clear", [](CPersonList& l, CPerson* const*, const CPersonList&) { l.Clear(false); }},
    };
    CPerson* const persons[] = {p1, p2, p3, p4};
    CPersonList list;
    list.Add(p1);
    list.Add(p2);
    for (const auto& c : changes) {
        (void)list.GetFlat();
        (void)list.GetFlatHot();
        c.change(list, persons, other);
        // The walk over the list's own iterators is the measure; the flat array, the slots and
        // both look-ups are compared with it.
        const std::vector<CPerson*> walked(list.begin(), list.end());
        EXPECT_EQ(list.GetFlat(), walked) << c.pszName;
        EXPECT_EQ(list.GetFlatHot(), Slots(walked)) << c.pszName;
        for (CPerson* p : persons) {
            EXPECT_EQ(list.Contains(p), std::find(walked.begin(), walked.end(), p) != walked.end()) << c.pszName;
            // The four ids differ, so FindById must give exactly this person while he is listed
            // and null once he is not.
            EXPECT_EQ(list.FindById(p->m_nId), std::find(walked.begin(), walked.end(), p) != walked.end() ? p : nullptr)
                << c.pszName;
        }
    }
}

// The jobs read through the list's slots follow every write of a listed person's job, whatever writes it,
// while the list itself stays as it is.
TEST_F(PersonListTest, JobsReadThroughTheSlotsFollowEveryJobWrite)
{
    CPerson* p1 = Add(1, JOB_GENERAL);
    CPerson* p2 = Add(2, JOB_GOVERNOR);
    CPersonList list;
    list.Add(p1);
    list.Add(nullptr);
    list.Add(p2);
    CPerson stored(false);
    // The record carries the id of p1, so reading it into him changes his job but leaves his id at
    // 1.
    stored.m_nId = 1;
    stored.m_nJob = JOB_PRIME_MINISTER;
    const Bytes record = WriteToBytes(stored);
    using CWrite = void (*)(CPerson&, const Bytes&);
    // Each row starts from the job the row before left. The ruler gains the ninja bit, the mask
    // then leaves the ninja bit alone, and SetJobFlag is expected to replace that by the successor
    // job, not to add to it.
    const struct {
        const char* pszName;
        CWrite write;
        int nJob;
    } writes[] = {
        {"assigned", [](CPerson& p, const Bytes&) { p.m_nJob = JOB_RULER; }, JOB_RULER},
        {"bits set", [](CPerson& p, const Bytes&) { p.m_nJob |= JOB_NINJA; }, JOB_RULER | JOB_NINJA},
        {"bits cleared", [](CPerson& p, const Bytes&) { p.m_nJob &= JOB_NINJA; }, JOB_NINJA},
        {"job flag", [](CPerson& p, const Bytes&) { p.SetJobFlag(JOB_SUCCESSOR); }, JOB_SUCCESSOR},
        {"same job", [](CPerson& p, const Bytes&) { p.m_nJob = JOB_SUCCESSOR; }, JOB_SUCCESSOR},
        {"record read", [](CPerson& p, const Bytes& b) { ASSERT_TRUE(ReadFromBytes(p, b)); }, JOB_PRIME_MINISTER},
        {"copied from another",
         [](CPerson& p, const Bytes&) {
             // The source person dies at the end of this step, so the value itself must have
             // reached the slot of p.
             CPerson other(false);
             other.m_nJob = JOB_HOUSEHOLD;
             p.m_nJob = other.m_nJob;
         },
         JOB_HOUSEHOLD},
    };
    for (const auto& w : writes) {
        // Reads the slots before the write, so a job remembered by the list from this moment would
        // show up as stale in the check after it.
        ASSERT_EQ(SlotJobs(list), Jobs(list.GetFlat())) << w.pszName;
        w.write(*p1, record);
        EXPECT_EQ(static_cast<int>(p1->m_nJob), w.nJob) << w.pszName;
        // The whole row is compared: the null keeps giving 0 and the governor's job must not move
        // when p1's does.
        EXPECT_EQ(SlotJobs(list), (std::vector<int>{w.nJob, 0, JOB_GOVERNOR})) << w.pszName;
    }
}

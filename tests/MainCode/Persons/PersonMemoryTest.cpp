// Tests of CPersonMemory: the monthly record, job and complaint queries, the record and old versions.
#include "MainCode/Persons/PersonMemory.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "PersonFixture.h"

namespace {

// Builds a CIntList, the type of the id lists, to compare with ==. The order of the values counts:
// the oldest entry comes first.
CIntList IdList(std::initializer_list<int> values)
{
    CIntList list;
    for (int n : values) list.push_back(n);
    return list;
}

// The same for monthly histories. The first value is the oldest month and the last one, which
// back() returns, the newest.
CMonthlyHistory History(std::initializer_list<int> values)
{
    CMonthlyHistory history;
    for (int n : values) history.push_back(n);
    return history;
}

// A list record: version 1, count, values.
ByteBuilder& AddList(ByteBuilder& builder, std::initializer_list<int> values)
{
    // Each number takes four bytes, so a list with one value is twelve bytes long. The builder is
    // returned so that a caller can append the integer that follows the list in some versions.
    builder.Int(1).Int(static_cast<int>(values.size()));
    for (int n : values) builder.Int(n);
    return builder;
}

// A memory record of an older version whose lists hold one marker value each: list k holds 100 + k
// (k counted from 0 in stored order), the ints are 900 + their place.
Bytes OldMemoryRecord(int nVersion)
{
    // The counter k runs on through all the loops, so a marker tells where a list was stored. The
    // first sixteen lists hold 100 to 115 in every version; later markers shift with the version,
    // since versions differ in how many pairs come before them.
    ByteBuilder builder;
    builder.Int(nVersion).Int(900);
    int k = 0;
    for (int i = 0; i < 16; ++i) AddList(builder, {100 + k++});
    if (nVersion >= 2) builder.Int(901);
    if (nVersion >= 3) {
        builder.Int(902);
        AddList(builder, {100 + k++});
    }
    if (nVersion >= 4) {
        // A pair is a history and its total. Pair i has the total 910 + i, so the total of cause 8
        // is 918, and cause 9 with 919 exists from version 8 on.
        const int nPairs = nVersion >= 8 ? 10 : 9;
        for (int i = 0; i < nPairs; ++i) AddList(builder, {100 + k++}).Int(910 + i);
        // Versions 4 to 6 carry one more pair, which a reader must step over without keeping it.
        // Its total 999 would stand out if it landed anywhere.
        if (nVersion <= 6) AddList(builder, {100 + k++}).Int(999);
    }
    if (nVersion >= 5)
        for (int i = 0; i < 8; ++i) AddList(builder, {100 + k++});
    if (nVersion >= 9) AddList(builder, {100 + k++});
    // This number is not part of the memory's record. It stands for whatever follows in a file,
    // and a reader that takes one item too many would run into it.
    return builder.Int(0x5E47); // the next record
}

// Person 100 belongs to a castle and through it to a clan, without which RecordMonthInMemory makes
// no entries. His memory is reached through m_pPerson, so the monthly record has an owner to take
// its values from.
class PersonMemoryTest : public ::testing::Test {
protected:
    PersonMemoryTest()
    {
        m_pNation = m_Campaign.AddNation(1);
        m_pCastle = m_Campaign.AddCastle(1, m_pNation, CPt2i(), true);
        m_pPerson = m_Campaign.AddPerson(100, m_pCastle);
    }
    CSmallCampaign m_Campaign;
    CNation* m_pNation;
    CCastle* m_pCastle;
    CPerson* m_pPerson;
};

} // namespace

TEST_F(PersonMemoryTest, MonthlyHistoriesKeepTheTwelveNewestMonths)
{
    CPersonMemory& memory = m_pPerson->m_Memory;
    for (int i = 0; i < 13; ++i) {
        // The first of thirteen months alone has the ninja job. After twelve more months it must
        // have been pushed out, which shows that the oldest entry goes and not the newest.
        m_pPerson->m_nJob = i == 0 ? JOB_NINJA : JOB_GENERAL;
        m_pPerson->RecordMonthInMemory();
    }
    for (const CMonthlyHistory* pList : {&memory.m_JobHistory, &memory.m_PopularityHistory, &memory.m_CastleHistory,
                                         &memory.m_PopularityRatioHistory, &memory.m_MonthlyComplaintFlags})
        EXPECT_EQ(pList->size(), 12u);
    EXPECT_FALSE(memory.m_JobHistory.Contains(JOB_NINJA)) << "the oldest month is gone";
    // Causes 0..8 get a new bucket each month and keep the twelve newest, as the histories do.
    for (int i = 0; i <= 8; ++i) {
        EXPECT_EQ(memory.SatisfactionByCause(i).size(), 12u) << i;
        EXPECT_EQ(memory.PopularityByCause(i).size(), 12u) << i;
    }
    // Cause 9 has a history too, but the month opens no entry for it; it fills only when a change
    // is added.
    EXPECT_TRUE(memory.SatisfactionByCause(9).empty());
    // The two changes fall in the same month, so they join in one entry: 5 + 7 = 12. The next
    // recorded month opens a new entry with 0, which makes 12 the last but one.
    memory.AddSatisfactionChange(8, 5);
    memory.AddSatisfactionChange(8, 7);
    m_pPerson->RecordMonthInMemory();
    EXPECT_EQ(memory.SatisfactionByCause(8).size(), 12u);
    EXPECT_EQ(*std::prev(memory.SatisfactionByCause(8).end(), 2), 12) << "the month before adds up in place";
    EXPECT_EQ(memory.SatisfactionByCause(8).back(), 0);
}

TEST_F(PersonMemoryTest, CauseHistoriesTakeTheMonthsRecordedSinceTheirLastUse)
{
    struct SCase {
        std::vector<int> held; // 14 values: a history read from an older record, which kept every month
        int nMonths;
        int nAddBefore; // the month before which satisfaction cause 8 gains 5; -1 for none
    };
    // Fourteen values are more than the twelve a recorded month leaves, so these cases show when
    // the surplus goes. With no month recorded all fourteen must stay.
    const std::vector<int> full = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    // The month counts lie around the limit of twelve. From {4, 5}, eleven months push out just
    // the 4, and twelve months leave nothing but zeros. Thirty months are more than a history can
    // hold.
    for (const SCase& c : {SCase{{}, 1, -1}, SCase{{}, 3, 0}, SCase{{4, 5}, 11, 6}, SCase{{4, 5}, 12, -1},
                           SCase{full, 1, -1}, SCase{full, 11, -1}, SCase{full, 12, 11}, SCase{full, 13, -1},
                           SCase{full, 30, 29}, SCase{full, 0, -1}}) {
        CPersonMemory& memory = m_pPerson->m_Memory;
        // All cases share the person's one memory, so it must be emptied first or months from the
        // case before would still count.
        memory.Reset();
        CMonthlyHistory expected;
        for (int n : c.held) expected.push_back(n);
        memory.SatisfactionByCause(8) = expected;
        memory.PopularityByCause(0) = expected;
        // Popularity needs an expectation of its own, because the extra 5 goes to satisfaction
        // alone.
        CMonthlyHistory expectedPopularity = expected;
        for (int nMonth = 0; nMonth < c.nMonths; ++nMonth) {
            if (nMonth == c.nAddBefore) {
                memory.AddSatisfactionChange(8, 5);
                // A change on an empty history opens its first entry; otherwise it is added to the
                // newest one. In the case with three months and a change before the first, the
                // result is 5, 0, 0, 0.
                if (expected.empty())
                    expected.push_back(5);
                else
                    expected.back() += 5;
            }
            m_pPerson->RecordMonthInMemory();
            // The expected lists are brought forward every month, while the memory's cause
            // histories may wait until they are used. Both ways must end in the same values.
            expected.PushBackKeeping(0, 12);
            expectedPopularity.PushBackKeeping(0, 12);
        }
        // The copy has to be taken before the histories are looked at below. Using them brings
        // them up to date, and then the copy would no longer have any waiting months to carry
        // over.
        const CPersonMemory copy(memory);
        const std::string label = std::to_string(c.held.size()) + " held, " + std::to_string(c.nMonths) + " months";
        EXPECT_TRUE(memory.SatisfactionByCause(8) == expected) << label;
        EXPECT_TRUE(memory.PopularityByCause(0) == expectedPopularity) << label;
        EXPECT_EQ(memory.SatisfactionByCause(8).size(), expected.size()) << label;
        EXPECT_EQ(WriteToBytes(copy), WriteToBytes(memory)) << label << ": a copy owes the same months";
        EXPECT_TRUE(copy == memory) << label;
    }
}

TEST_F(PersonMemoryTest, PersonWithoutClanGetsNoMonthlyEntries)
{
    // The person reaches his clan through the castle, so without a castle the call must leave the
    // histories untouched.
    m_pPerson->m_pCastle = nullptr;
    m_pPerson->RecordMonthInMemory();
    EXPECT_TRUE(m_pPerson->m_Memory.m_JobHistory.empty());
    EXPECT_TRUE(m_pPerson->m_Memory.m_MonthlyComplaintFlags.empty());
}

TEST_F(PersonMemoryTest, PopularityRatioIsClampedAndUsesFame)
{
    struct SCase {
        int nPopularity, nFame, nRatio;
    };
    // The rows fit popularity as a whole percentage of fame: 100000 / 1999 gives 50 and 30000 /
    // 5999 gives 5, both rounded down. 1000 against 499 would be about 200 and is held at 100, and
    // a fame of 0 gives 100 as well.
    for (const SCase& c : {SCase{249, 0, 100}, SCase{1000, 499, 100}, SCase{1000, 1999, 50}, SCase{300, 5999, 5}}) {
        m_pPerson->m_Memory.m_PopularityRatioHistory.clear();
        m_pPerson->m_nPopularity = c.nPopularity;
        m_pPerson->m_nFame = c.nFame;
        m_pPerson->RecordMonthInMemory();
        EXPECT_EQ(m_pPerson->m_Memory.m_PopularityRatioHistory.back(), c.nRatio) << c.nPopularity << "/" << c.nFame;
    }
}

TEST_F(PersonMemoryTest, GovernorRecordsCastleStrengthAndFavouredGenerals)
{
    // The castle's governor pointer and the person's job are two separate facts, and the test sets
    // both.
    m_pCastle->m_pGovernor = m_pPerson;
    m_pPerson->m_nJob = JOB_GOVERNOR;
    CPerson* pGeneral = m_Campaign.AddPerson(101, m_pCastle);
    pGeneral->m_nStanding = 300;
    pGeneral->m_nSoldiers = 40;
    pGeneral->m_nSteadiness = 80;
    // The two stocks, 7 and 3, make the 10 in the strength expected below.
    m_pCastle->m_Resource.m_nAshigaruInventory = 7;
    m_pCastle->m_Resource.m_nNavyInventory = 3;
    m_pPerson->RecordMonthInMemory();
    // The governor's own soldiers count too (standing 500 is high): 1 + 40 + stocks 10.
    EXPECT_EQ(m_pPerson->m_Memory.m_CastleStrengthHistory.back(), 51);
    // The soldiers of two persons went into the strength, yet the count is 1, so the two figures
    // do not take in the same persons.
    EXPECT_EQ(m_pPerson->m_Memory.m_FavouredGeneralCounts.back(), 1);
}

TEST_F(PersonMemoryTest, DisfavouredIdsAreUniqueAndTheFiveNewest)
{
    CPersonMemory& memory = m_pPerson->m_Memory;
    // The second 3 changes nothing: it is not added again, nor does it move to the end as the
    // newest. That is why the list still reads 1 to 5 and why adding 6 then drops 1.
    for (int nId : {1, 2, 3, 4, 5, 3}) memory.AddDisfavouredId(nId);
    EXPECT_TRUE(memory.m_DisfavouredIds == IdList({1, 2, 3, 4, 5}));
    memory.AddDisfavouredId(6);
    EXPECT_TRUE(memory.m_DisfavouredIds == IdList({2, 3, 4, 5, 6}));
}

TEST_F(PersonMemoryTest, BestRecentJobAndMonthsSinceIt)
{
    CPersonMemory& memory = m_pPerson->m_Memory;
    m_pPerson->m_nJob = JOB_GENERAL;
    EXPECT_EQ(memory.GetBestRecentJob(3), JOB_GENERAL) << "an empty history gives the present job";
    // Three months in the job he still has: the answer 0 means that there was no better job, and
    // the months since it are 0 too.
    memory.m_JobHistory = History({JOB_GENERAL, JOB_GENERAL, JOB_GENERAL});
    EXPECT_EQ(memory.GetBestRecentJob(3), 0);
    EXPECT_EQ(memory.GetMonthsSinceBestJob(), 0);
    memory.m_JobHistory = History({JOB_GENERAL, JOB_PRIME_MINISTER, JOB_GENERAL});
    // The months are counted from the newest entry, which is 1. The prime minister's entry lies
    // just before it, so the answer is 2.
    EXPECT_EQ(memory.GetMonthsSinceBestJob(), 2);
    EXPECT_EQ(memory.GetBestRecentJob(3), JOB_PRIME_MINISTER);
    EXPECT_EQ(memory.GetBestRecentJob(1), 0) << "only the newest entry is looked at";
}

TEST_F(PersonMemoryTest, NewComplaintFlagsLeaveOutRecentComplaints)
{
    CPersonMemory& memory = m_pPerson->m_Memory;
    // 0x808 is the two flags 0x800 and 0x8. The two newest complaints are 0x1 and 0x800, so
    // looking back over 2 leaves 0x8, while looking back over 1 sees only 0x1, which is not among
    // the flags, and leaves both.
    memory.m_nComplaintFlags = 0x808;
    memory.AddComplaint(0x800, 6);
    memory.AddComplaint(0x1, 6);
    EXPECT_EQ(memory.GetNewComplaintFlags(2), 0x8);
    EXPECT_EQ(memory.GetNewComplaintFlags(1), 0x808);
    // Far more complaints than are kept, so the history must have been cut to its fixed length and
    // not merely have grown towards it.
    for (int i = 0; i < 200; ++i) memory.AddComplaint(i, 6);
    EXPECT_EQ(static_cast<int>(memory.m_ComplaintHistory.size()), CPersonMemory::COMPLAINTS_KEPT);
}

TEST_F(PersonMemoryTest, RoundTripKeepsStoredCausesAndDropsTheOthers)
{
    CPersonMemory memory;
    memory.m_nSpare = 3;
    memory.m_JobHistory = History({1, 64});
    memory.m_FormerNationIds = IdList({4, 9});
    memory.m_nComplaintFlags = 0x10;
    memory.m_nSpare2 = -2;
    memory.m_MonthlyComplaintFlags = History({0, 8});
    // Each cause gets a value of its own, 5, 14 and 17 here and 20, 28 and 31 for popularity, so a
    // history read back under the wrong cause would be noticed.
    for (int nCause : {0, 9, 12}) memory.AddSatisfactionChange(nCause, 5 + nCause);
    for (int nCause : {0, 8, 11}) memory.AddPopularityChange(nCause, 20 + nCause);
    const Bytes bytes = WriteToBytes(memory);
    CPersonMemory read;
    ASSERT_TRUE(ReadFromBytes(read, bytes));
    EXPECT_TRUE(read.m_JobHistory == memory.m_JobHistory);
    EXPECT_TRUE(read.m_FormerNationIds == memory.m_FormerNationIds);
    EXPECT_EQ(read.m_nSpare2, -2);
    // A change goes into the running total as well as the history, and both are stored for cause
    // 9.
    EXPECT_EQ(read.m_nSatisfactionTotals[9], 14);
    EXPECT_TRUE(read.PopularityByCause(11) == History({31}));
    EXPECT_TRUE(read.SatisfactionByCause(12).empty()) << "cause 12 is not stored";
    EXPECT_EQ(read.m_nSatisfactionTotals[12], 0);
    EXPECT_TRUE(read.PopularityByCause(8).empty()) << "popularity cause 8 is not stored";
    // Writing the read memory again gives the same bytes, although it lacks satisfaction cause 12
    // and popularity cause 8. So neither of them left a trace in the record.
    EXPECT_EQ(WriteToBytes(read), bytes);
}

// What the persons' month reads and writes of every person's memory (the owner and the complaint flags in the
// first line, the satisfaction totals in the second, the histories that take a value every month and those of
// the causes the month adds to) lies in the memory's first twelve lines, each history in a line of its own.
TEST(PersonMemoryLayoutTest, WhatTheMonthTouchesLiesInTheFirstLines)
{
    CPersonMemory memory;
    const auto* pStart = reinterpret_cast<const char*>(&memory);
    const auto lineOf = [pStart](const void* p) { return (static_cast<const char*>(p) - pStart) / 64; };
    const auto lastLineOf = [pStart](const void* p, size_t nBytes) {
        return (static_cast<const char*>(p) + nBytes - 1 - pStart) / 64;
    };
    const struct {
        const char* pszName;
        const void* p;
        size_t nBytes;
        ptrdiff_t nLine;
    } fields[] = {
        {"owner", &memory.m_pOwner, sizeof memory.m_pOwner, 0},
        {"complaint flags", &memory.m_nComplaintFlags, sizeof memory.m_nComplaintFlags, 0},
        {"satisfaction totals", &memory.m_nSatisfactionTotals, sizeof memory.m_nSatisfactionTotals, 1},
    };
    for (const auto& field : fields) {
        EXPECT_EQ(lineOf(field.p), field.nLine) << field.pszName;
        EXPECT_EQ(lastLineOf(field.p, field.nBytes), field.nLine) << field.pszName;
    }
    // The histories of the causes are reached through functions, and their addresses are compared
    // with the memory's start. This works only while those functions return references to members
    // inside the object.
    const std::pair<const char*, const CMonthlyHistory*> histories[] = {
        {"jobs", &memory.m_JobHistory},
        {"popularity", &memory.m_PopularityHistory},
        {"monthly complaints", &memory.m_MonthlyComplaintFlags},
        {"castles", &memory.m_CastleHistory},
        {"popularity ratio", &memory.m_PopularityRatioHistory},
        {"favoured generals", &memory.m_FavouredGeneralCounts},
        {"castle strength", &memory.m_CastleStrengthHistory},
        {"monthly popularity gain", &memory.PopularityByCause(8)},
        {"satisfaction of the month's tests", &memory.SatisfactionByCause(8)},
        {"governor's popularity", &memory.PopularityByCause(2)},
    };
    for (const auto& [pszName, pHistory] : histories) {
        EXPECT_EQ(lineOf(pHistory), lastLineOf(pHistory, sizeof *pHistory)) << pszName;
        // Twelve lines are the first 768 bytes. A new member placed ahead of these histories can
        // push one of them past that limit.
        EXPECT_LT(lineOf(pHistory), 12) << pszName;
    }
}

TEST(PersonMemoryRecordTest, EveryOlderVersionReadsItsItemsAndStopsAtTheNextRecord)
{
    for (int nVersion = 1; nVersion <= 9; ++nVersion) {
        const Bytes bytes = OldMemoryRecord(nVersion);
        CPersonMemory memory;
        unsigned nPosition = 0;
        ASSERT_TRUE(ReadFromBytes(memory, bytes, &nPosition)) << nVersion;
        // The last four bytes are the number standing for the next record, so the reader must stop
        // exactly before it, also in versions 4 to 6 with their extra pair.
        EXPECT_EQ(nPosition, bytes.size() - 4) << "version " << nVersion << " read out of step";
        EXPECT_TRUE(memory.m_JobHistory == History({100}));
        // 115 is the sixteenth list, the last one that all versions share, so it shows that the
        // first block was read in step.
        EXPECT_TRUE(memory.PopularityByCause(11) == History({115}));
        EXPECT_EQ(memory.m_nComplaintFlags, nVersion >= 2 ? 901 : 0) << nVersion;
        EXPECT_EQ(memory.m_MonthlyComplaintFlags.size(), nVersion >= 3 ? 1u : 0u) << nVersion;
        EXPECT_EQ(memory.SatisfactionByCause(8).size(), nVersion >= 4 ? 1u : 0u) << nVersion;
        // Cause 8 is the ninth pair, with the total 910 + 8. Versions below 4 have no pairs and
        // leave the total at 0.
        EXPECT_EQ(memory.m_nSatisfactionTotals[8], nVersion >= 4 ? 918 : 0) << nVersion;
        EXPECT_EQ(memory.SatisfactionByCause(9).size(), nVersion >= 8 ? 1u : 0u)
            << "version " << nVersion << ": the extra pair of versions 4 to 6 is dropped";
        EXPECT_EQ(memory.PopularityByCause(7).size(), nVersion >= 5 ? 1u : 0u) << nVersion;
        EXPECT_EQ(memory.m_FormerNationIds.size(), nVersion >= 9 ? 1u : 0u) << nVersion;
    }
}

TEST(PersonMemoryRecordTest, ReadingAppendsToHeldListsAndKeepsWhatTheVersionLacks)
{
    // A memory holding nothing is read in place, one holding lists through a copy: both must end alike.
    for (int nVersion = 1; nVersion <= 9; ++nVersion) {
        const Bytes bytes = OldMemoryRecord(nVersion);
        CPersonMemory empty;
        // These values show what a record leaves alone: where a version has no such item, the
        // value set here must still be there afterwards.
        empty.m_nComplaintFlags = 5;
        empty.m_nSpare2 = 4;
        empty.m_nSatisfactionTotals[9] = 7;
        empty.m_nSatisfactionTotals[12] = 8;
        CPersonMemory holding(empty);
        holding.m_JobHistory = History({1});
        // Satisfaction cause 12 is in no version's record, so this history gets nothing appended
        // and must come through unchanged.
        holding.SatisfactionByCause(12) = History({2});
        ASSERT_TRUE(ReadFromBytes(empty, bytes)) << nVersion;
        ASSERT_TRUE(ReadFromBytes(holding, bytes)) << nVersion;
        // The list read goes behind the one held: 1 was there and 100 came from the record.
        EXPECT_TRUE(holding.m_JobHistory == History({1, 100})) << nVersion;
        EXPECT_EQ(empty.m_nComplaintFlags, nVersion >= 2 ? 901 : 5) << nVersion;
        EXPECT_EQ(empty.m_nSpare2, nVersion >= 3 ? 902 : 4) << nVersion;
        EXPECT_EQ(empty.m_nSatisfactionTotals[9], nVersion >= 8 ? 919 : 7) << nVersion;
        EXPECT_EQ(empty.m_nSatisfactionTotals[12], 8) << nVersion;
        // Takes away the two values that only this memory held beforehand. What is left must equal
        // the other memory in every version, or the two ways of reading differ.
        holding.m_JobHistory.PopFront();
        holding.SatisfactionByCause(12).PopFront();
        EXPECT_TRUE(holding == empty) << nVersion;
    }
}

TEST(PersonMemoryRecordTest, ResetForgetsEverythingButTheOwner)
{
    CPerson owner(false);
    CPersonMemory memory;
    memory.m_pOwner = &owner;
    ASSERT_TRUE(ReadFromBytes(memory, OldMemoryRecord(9)));
    // The record fills what version 9 stores. The lines from here add values outside it, such as
    // popularity cause 8, so that Reset cannot pass by clearing the stored items only.
    memory.m_nSatisfactionTotals[14] = 3;
    memory.SatisfactionByCause(14) = History({3});
    memory.PopularityByCause(8) = History({4});
    memory.m_DisfavouredIds = IdList({5});
    memory.m_nSpare = 6;
    memory.Reset();
    // The memories compare equal although one has an owner and the other is newly made, so ==
    // leaves the owner out. This is why the owner needs the check of its own that follows.
    EXPECT_TRUE(memory == CPersonMemory());
    EXPECT_EQ(memory.m_pOwner, &owner);
}

TEST(PersonMemoryRecordTest, UnknownVersionTruncatedAndCorruptRecordsFailWithoutChangingTheMemory)
{
    Bytes unknown = OldMemoryRecord(9);
    // Version 10 is one more than the newest version that the tests read successfully.
    unknown[0] = 10;
    Bytes cut = OldMemoryRecord(9);
    // A version 9 record with the number behind it is 492 bytes. Half of it, 246 bytes, ends
    // inside the second pair, when many lists have already been read and would have to be undone.
    cut.resize(cut.size() / 2);
    Bytes badList = OldMemoryRecord(9);
    // The record's version and its first integer take eight bytes, so the first list has its
    // version at byte 8 and its count at byte 12.
    badList[8] = 2; // the first list's version
    Bytes hugeCount = OldMemoryRecord(9);
    // The count becomes 0x7F7F7F, over eight million values. It is positive, so a test for
    // negative counts would not catch it; it has to be held against the bytes that are left.
    hugeCount[12] = hugeCount[13] = hugeCount[14] = 0x7F;
    for (const Bytes* pBytes : {&unknown, &cut, &badList, &hugeCount}) {
        // A memory with lists and one without are read in different ways, and a failure must leave
        // both as they were.
        for (bool bHoldsList : {true, false}) {
            CPersonMemory memory;
            if (bHoldsList) memory.m_JobHistory = History({7});
            memory.m_nComplaintFlags = 3;
            memory.m_nSatisfactionTotals[2] = 4;
            const CPersonMemory before(memory);
            EXPECT_FALSE(ReadFromBytes(memory, *pBytes));
            EXPECT_TRUE(memory == before) << bHoldsList;
        }
    }
}

// Tests of history records and lists: versions, the id form and its link pass.
#include "MainCode/Campaign/History.h"

#include <gtest/gtest.h>

#include "DataStructures/RecordBytes.h"
#include "MainCode/Campaign/HistoryList.h"

namespace {

// Gives the bytes a record writes into a memory file. The tests shorten or patch them to build
// older and damaged records.
template <typename T>
Bytes Write(const T& record)
{
    CFile file;
    file.OpenMemoryWrite();
    record.Write(file);
    return file.GetMemory();
}

// Sets values that differ from a fresh record's in several parts, so a test can tell which parts a
// version reads. The older-version test depends on the length of the local name set here.
CHistory MakeHistory(int nId)
{
    CHistory history;
    history.m_nID = nId;
    history.m_nNationID = 9;
    history.m_StartDate = CDate(1550, 2);
    history.m_nCounters[3] = 12;
    // The last entry of the 37 by 3 table, so a table read too short would lose it.
    history.m_anCastleCounters[36][2] = 5;
    history.m_Head.m_sName = u"Head";
    history.m_Head.m_sLocalName = u"Local";
    history.m_Head.m_nTitle = 3;
    history.m_Head.m_sNationName = "Clan";
    history.m_nHeadPersonID = 77;
    return history;
}

} // namespace

TEST(HistoryTest, RoundTripOfTheNewestVersion)
{
    const CHistory history = MakeHistory(4);
    const Bytes bytes = Write(history);
    CHistory read;
    ASSERT_TRUE(ReadRecord(read, bytes));
    EXPECT_TRUE(read == history);
}

TEST(HistoryTest, OlderVersionsReadTheirFields)
{
    const Bytes full = Write(MakeHistory(4));
    // Fields 2 to 7: three ids, two dates and 22 counters.
    const size_t nCommon = 4 + 12 + 24 + 22 * 4;
    Bytes v2(full.begin(), full.begin() + static_cast<long>(nCommon));
    // Only the low byte of the version needs patching, as the number is small and stored with its
    // low byte first.
    v2[0] = 2;
    CHistory read;
    unsigned nPosition = 0;
    ASSERT_TRUE(ReadRecord(read, v2, &nPosition));
    EXPECT_EQ(nPosition, nCommon);
    EXPECT_EQ(read.m_nCounters[3], 12);
    // Fields that version 2 does not hold must keep the values of a fresh record: 0 for the
    // counters, -1 for the head person.
    EXPECT_EQ(read.m_anCastleCounters[36][2], 0);
    EXPECT_EQ(read.m_nHeadPersonID, -1);

    // Version 6 lacks the local name and the two head ids.
    Bytes v6 = full;
    v6[0] = 6;
    // Cuts the tail of the record: 8 bytes for the two head ids and 12 for the local name, whose
    // five characters take 10 of them. Another local name in MakeHistory needs another number
    // here.
    v6.resize(full.size() - 8 - 12);
    CHistory six;
    ASSERT_TRUE(ReadRecord(six, v6));
    EXPECT_EQ(six.m_Head.m_nTitle, 3);
    EXPECT_EQ(six.m_Head.m_sLocalName.GetLength(), 0);
    EXPECT_EQ(six.m_nHeadPersonID, -1);

    // Version 5 carries a raw 212-byte image of the head part that is skipped.
    Bytes v5(full.begin(), full.begin() + static_cast<long>(nCommon + 37 * 12));
    v5[0] = 5;
    v5.insert(v5.end(), 212, 0xCD);
    // These four bytes lie behind the record. The read must stop before them, at 128 + 444 + 212 =
    // 784 of 788 bytes, which shows that exactly 212 bytes were skipped.
    v5.insert(v5.end(), {0x47, 0x5E, 0, 0});
    CHistory five;
    ASSERT_TRUE(ReadRecord(five, v5, &nPosition));
    EXPECT_EQ(nPosition, v5.size() - 4);
    EXPECT_EQ(five.m_anCastleCounters[36][2], 5);
}

TEST(HistoryTest, UnknownVersionsAndCutRecordsFail)
{
    const Bytes full = Write(MakeHistory(1));
    for (int nVersion : {1, 8}) {
        Bytes bad = full;
        bad[0] = static_cast<uint8_t>(nVersion);
        CHistory read;
        EXPECT_FALSE(ReadRecord(read, bad));
    }
    CHistory read;
    // Two bytes short, the record ends in the middle of its last head id.
    EXPECT_FALSE(ReadRecord(read, Bytes(full.begin(), full.end() - 2)));
}

TEST(HistoryTest, ListIdFormResolvesThroughTheMapAndDropsUnknownIds)
{
    CHistory a = MakeHistory(1);
    CHistory b = MakeHistory(2);
    CHistoryList list;
    list.PushBack(&a);
    list.PushBack(&b);
    CFile ids;
    ids.OpenMemoryWrite();
    list.Write(ids, true);
    // The id form is a leading 1, the count 2 and then the ids in list order.
    EXPECT_EQ(ids.GetMemory(), Bytes(ByteBuilder().Int(1).Int(2).Int(1).Int(2)));

    // Three ids in the order 2, 50, 1. No record has the id 50, so two entries remain, with b
    // still in front of a.
    const Bytes stored = ByteBuilder().Int(1).Int(3).Int(2).Int(50).Int(1);
    CHistoryList read;
    CFile in;
    in.OpenMemory(stored.data(), stored.size());
    ASSERT_TRUE(read.Read(in, true));
    read.ConvertLinkIDsToRealPointers({{1, &a}, {2, &b}});
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(*read.begin(), &b);
    EXPECT_EQ(read.GetHighestID(), 2);

    CFile whole;
    whole.OpenMemoryWrite();
    list.Write(whole, false);
    CHistoryList copies;
    CFile wholeIn;
    wholeIn.OpenMemory(whole.GetMemory().data(), whole.GetMemory().size());
    ASSERT_TRUE(copies.Read(wholeIn, false));
    EXPECT_TRUE(**copies.begin() == a);
    // Reading the whole form makes new records, which this list has to release. The other two
    // lists point at a and b on the stack and must not be cleared this way.
    copies.Clear(true);
}

// Each sort starts from the order the one before it left, so the expected ids depend on the
// sequence of the calls. Records with equal keys must keep their order from the previous step.
TEST(HistoryListTest, HeadOrdersAreStable)
{
    CHistory records[4];
    const int anTitles[4] = {8, 3, 8, 1};
    const char16_t* apszNames[4] = {u"b", u"a", u"b", u"c"};
    // The byte 0xE9 is 233 unsigned and sorts after z, which is 122; as a signed value it would be
    // negative and come first.
    const char* apszClans[4] = {"\xE9", "z", "a", "z"};
    CHistoryList list;
    for (int i = 0; i < 4; ++i) {
        records[i].m_nID = i;
        records[i].m_Head.m_nTitle = anTitles[i];
        records[i].m_Head.m_sName = apszNames[i];
        records[i].m_Head.m_sNationName = apszClans[i];
        records[i].m_Head.m_Date = CDate(1550, 3 - i);
        list.PushBack(&records[i]);
    }
    auto ids = [&list]() {
        std::vector<int> out;
        for (const CHistory* p : list) out.push_back(p->m_nID);
        return out;
    };
    list.SortByHeadTitleAscending();
    EXPECT_EQ(ids(), (std::vector<int>{3, 1, 0, 2}));
    // Records 0 and 2 share title 8 and stay in that order. Merely reversing the ascending result
    // would give 2, 0, 1, 3.
    list.SortByHeadTitleDescending();
    EXPECT_EQ(ids(), (std::vector<int>{0, 2, 1, 3}));
    list.SortByHeadNameAscending();
    EXPECT_EQ(ids(), (std::vector<int>{1, 0, 2, 3}));
    list.SortByHeadDateAscending();
    EXPECT_EQ(ids(), (std::vector<int>{3, 2, 1, 0}));
    list.SortByHeadNationAscending();
    EXPECT_EQ(ids(), (std::vector<int>{2, 3, 1, 0})) << "clan names compare as unsigned bytes";
    // Records 3 and 1 share the clan z and keep the order of the ascending sort, 3 before 1.
    list.SortByHeadNationDescending();
    EXPECT_EQ(ids(), (std::vector<int>{0, 3, 1, 2}));
}

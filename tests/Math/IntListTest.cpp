// Tests of CIntList: positions, random pick, look-ups, duplicates, free ids, the record and byte copy.
#include "Math/IntList.h"

#include <gtest/gtest.h>

#include <vector>

#include "Math/RandStream.h"
#include "MathRecordBytes.h"

using namespace mathtest;

namespace {

// Builds short lists from literal values, applies CIntList operations to them and compares what is
// left, in order, with a plain vector. MakeList fills a list through push_back and Values copies
// it out again, so most checks cover content and order at once. The random pick depends on the
// shared main stream, which is therefore seeded before it is used. Record and buffer reads append
// to a list that already holds a value, and a failed read must leave that value alone.
CIntList MakeList(std::initializer_list<int> values)
{
    CIntList list;
    for (int n : values) list.push_back(n);
    return list;
}

std::vector<int> Values(const CIntList& list)
{
    return std::vector<int>(list.begin(), list.end());
}

} // namespace

TEST(IntListTest, GetAtCountsFromOne)
{
    // Positions run from 1 to 3 here, so 0, -1 and 4 all miss.
    const CIntList list = MakeList({7, 8, 9});
    struct Case {
        int n;
        bool bFound;
        int nValue;
    };
    const Case cases[] = {{1, true, 7}, {3, true, 9}, {4, false, -5}, {0, false, -5}, {-1, false, -5}};
    for (const Case& c : cases) {
        // -5 is not in the list; finding it afterwards shows that a failed look-up did not touch
        // the output.
        int nValue = -5;
        EXPECT_EQ(list.GetAt(c.n, nValue), c.bFound) << c.n;
        EXPECT_EQ(nValue, c.nValue) << c.n;
    }
}

TEST(IntListTest, GetNextPopFrontAndContains)
{
    CIntList list = MakeList({4, 6, 4, 9});
    // 4 stands at the first and third place; the first one decides, so the answer is 6 and not 9.
    EXPECT_EQ(list.GetNext(4), 6);
    EXPECT_EQ(list.GetNext(6), 4);
    // An absent value gives -1, the same result as a last element without a successor.
    EXPECT_EQ(list.GetNext(5), -1);
    EXPECT_EQ(list.GetNext(9), -1); // the last element has no successor
    EXPECT_TRUE(list.Contains(9));
    EXPECT_FALSE(list.Contains(5));
    EXPECT_EQ(list.PopFront(), 4);
    EXPECT_EQ(Values(list), (std::vector<int>{6, 4, 9}));
    CIntList empty;
    EXPECT_EQ(empty.PopFront(), -1);
}

// The list ends as the last nKept values of the list followed by n, however full it was.
TEST(IntListTest, PushBackKeepingKeepsTheNewestValues)
{
    struct SCase {
        std::initializer_list<int> before;
        size_t nKept;
        std::vector<int> after;
    };
    // A list above the limit loses several values in one call: 1 to 5 with 3 kept drops 1, 2 and
    // 3. With 0 kept not even the new value stays.
    const SCase cases[] = {
        {{}, 3, {7}},
        {{1, 2}, 3, {1, 2, 7}},
        {{1, 2, 3}, 3, {2, 3, 7}},
        {{1, 2, 3, 4, 5}, 3, {4, 5, 7}},
        {{1}, 1, {7}},
        {{1, 2}, 0, {}},
    };
    for (const SCase& c : cases) {
        CIntList list = MakeList(c.before);
        list.PushBackKeeping(7, c.nKept);
        EXPECT_EQ(Values(list), c.after) << c.before.size() << " kept " << c.nKept;
    }
    CIntList history;
    for (int n = 1; n <= 30; ++n) history.PushBackKeeping(n, 12);
    EXPECT_EQ(history.size(), 12u);
    // After 30 pushes the last 12 values remain, and 30 - 12 + 1 = 19 is the oldest of them.
    EXPECT_EQ(history.front(), 19);
    EXPECT_EQ(history.back(), 30);
}

TEST(IntListTest, RemoveDuplicatesKeepsFirstOccurrences)
{
    CIntList list = MakeList({3, 1, 3, 2, 1});
    // The result tells whether anything was removed; here the second 3 and the second 1 go.
    EXPECT_TRUE(list.RemoveDuplicates());
    EXPECT_EQ(Values(list), (std::vector<int>{3, 1, 2}));
    CIntList unique = MakeList({1, 2});
    EXPECT_FALSE(unique.RemoveDuplicates());
    EXPECT_EQ(Values(unique), (std::vector<int>{1, 2}));
}

TEST(IntListTest, SortAndAssign)
{
    CIntList list = MakeList({5, -2, 5, 0});
    list.Sort();
    EXPECT_EQ(Values(list), (std::vector<int>{-2, 0, 5, 5}));
    CIntList copy = MakeList({1});
    // The old element 1 must vanish: assignment replaces the content, while reading a record
    // appends.
    copy = list;
    EXPECT_EQ(Values(copy), Values(list));
}

TEST(IntListTest, GetFirstUnused)
{
    struct Case {
        std::vector<int> values;
        int nStart, nExpected;
    };
    // The answer is the smallest number from nStart upwards that is not in the list, whatever the
    // order or duplicates: {2, 1, 0, 0} gives 3. The last row reaches INT_MAX.
    const Case cases[] = {
        {{0, 1, 3}, 0, 2}, {{0, 1, 2}, 0, 3}, {{}, 0, 0}, {{5, 8}, 5, 6}, {{2, 1, 0, 0}, 0, 3},
        {{-3, 7, 100}, 0, 0}, {{-2, -1}, -2, 0}, {{2147483646}, 2147483646, 2147483647},
    };
    for (const Case& c : cases) {
        CIntList list;
        for (int n : c.values) list.push_back(n);
        EXPECT_EQ(list.GetFirstUnused(c.nStart), c.nExpected);
    }
}

TEST(IntListTest, GetRandomDrawsAPositionFromTheMainStream)
{
    const CIntList list = MakeList({10, 20, 30, 40, 50});
    MATH_SeedRandom(RAND_STREAM_MAIN, 777);
    std::vector<int> positions;
    for (int i = 0; i < 20; ++i) positions.push_back(MATH_RandInt(0, 4, RAND_STREAM_MAIN));
    // The same seed replays the draws recorded above, so GetRandom must use one equal draw per
    // call to stay in step; position 3 yields 40.
    MATH_SeedRandom(RAND_STREAM_MAIN, 777);
    for (int nPosition : positions) EXPECT_EQ(list.GetRandom(), 10 * (nPosition + 1));
}

TEST(IntListTest, GetRandomOfAnEmptyListDrawsNothing)
{
    MATH_SeedRandom(RAND_STREAM_MAIN, 5);
    // A draw made for an empty list would shift every later result of the stream.
    const int nDraws = MATH_GetRandomDrawCount();
    EXPECT_EQ(CIntList().GetRandom(), -1);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);
}

TEST(IntListTest, RecordBytesAndRoundTrip)
{
    const CIntList list = MakeList({5, -1});
    const Bytes expected = {1, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(WriteRecord(list), expected);
    // 8 bytes precede the values, which take 4 each: 8 + 2 * 4 = 16.
    EXPECT_EQ(list.GetWriteSize(), 16);
    EXPECT_EQ(CIntList().GetWriteSize(), 8);
    CIntList back = MakeList({7});
    ASSERT_TRUE(ReadRecord(back, expected));
    EXPECT_EQ(Values(back), (std::vector<int>{7, 5, -1})); // read values are appended
}

TEST(IntListTest, BrokenRecordFailsAndKeepsWhatWasHeld)
{
    // In turn: the last byte missing, a leading 2 instead of 1, a negative count, a count far
    // beyond the data, and too few bytes for the first int.
    const Bytes cases[] = {
        Cut(ByteBuilder().Int(1).Int(2).Int(5).Int(-1), 1),
        ByteBuilder().Int(2).Int(1).Int(5),
        ByteBuilder().Int(1).Int(-1),
        ByteBuilder().Int(1).Int(0x7FFFFFFF).Int(5),
        Bytes{1, 0, 0},
    };
    for (const Bytes& bytes : cases) {
        CIntList list = MakeList({7});
        EXPECT_FALSE(ReadRecord(list, bytes));
        EXPECT_EQ(Values(list), (std::vector<int>{7}));
    }
}

TEST(IntListTest, ByteCopyGoesThroughMemory)
{
    const CIntList list = MakeList({5, -1, 12});
    // The list needs 20 bytes; the 4 spare ones start as 0xAB so that leaving them unwritten would
    // show.
    std::vector<uint8_t> buffer(static_cast<size_t>(list.GetWriteSize()) + 4, 0xAB);
    ASSERT_TRUE(list.WriteToBuffer(buffer.data(), static_cast<int>(buffer.size())));
    EXPECT_EQ(Bytes(buffer.begin(), buffer.end() - 4), WriteRecord(list));
    EXPECT_EQ(Bytes(buffer.end() - 4, buffer.end()), (Bytes{0, 0, 0, 0})); // no stale bytes sent

    CIntList back = MakeList({1});
    ASSERT_TRUE(back.ReadFromBuffer(buffer.data(), list.GetWriteSize()));
    EXPECT_EQ(Values(back), (std::vector<int>{1, 5, -1, 12}));

    // 8 bytes would hold the part before the values, yet nothing may be written when the whole
    // does not fit.
    std::vector<uint8_t> small(8, 0xAB);
    EXPECT_FALSE(list.WriteToBuffer(small.data(), static_cast<int>(small.size())));
    EXPECT_EQ(small, std::vector<uint8_t>(8, 0xAB));
}

TEST(IntListTest, ByteCopyRejectsBrokenBlocks)
{
    const CIntList list = MakeList({5, -1, 12});
    std::vector<uint8_t> buffer(static_cast<size_t>(list.GetWriteSize()));
    ASSERT_TRUE(list.WriteToBuffer(buffer.data(), static_cast<int>(buffer.size())));
    CIntList back = MakeList({1});
    EXPECT_FALSE(back.ReadFromBuffer(buffer.data(), static_cast<int>(buffer.size()) - 1));
    // This is the low byte of the count: 3 becomes 200, which would need 808 bytes.
    buffer[4] = 200; // a count the block cannot hold
    EXPECT_FALSE(back.ReadFromBuffer(buffer.data(), static_cast<int>(buffer.size())));
    EXPECT_FALSE(back.ReadFromBuffer(nullptr, 16));
    EXPECT_FALSE(back.ReadFromBuffer(buffer.data(), -1));
    EXPECT_EQ(Values(back), (std::vector<int>{1}));
}

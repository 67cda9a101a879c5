// Tests of CMonthlyHistory: the kept months across the record's twelve places, copies and the int list record.
#include "MainCode/Persons/MonthlyHistory.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "Math/IntList.h"
#include "PersonFixture.h"
#include "System/File.h"

namespace {

// Checks that a monthly history behaves like the plain int list, whose record it shares. Histories
// are filled with 1, 2, 3 and on, so a value also tells its place, and their lengths lie on both
// sides of twelve, where the storage changes. Pushing and writing are compared with an int list
// taken through the same steps; copying, popping and reading are compared with plain vectors.
std::vector<int> Values(const CMonthlyHistory& history)
{
    return std::vector<int>(history.begin(), history.end());
}

// The count must not be negative, since it is cast to size_t; 0 gives an empty vector.
std::vector<int> Range(int nFirst, int nCount)
{
    std::vector<int> values(static_cast<size_t>(nCount));
    std::iota(values.begin(), values.end(), nFirst);
    return values;
}

CMonthlyHistory Filled(int nCount)
{
    CMonthlyHistory history;
    for (int n : Range(1, nCount)) history.push_back(n);
    return history;
}

} // namespace

// Each case: a history of 1..nHeld, then PushBackKeeping(100, nKept); the values must be those an int list
// keeps in the same steps.
TEST(MonthlyHistoryTest, PushKeepingMatchesTheIntListAcrossTheHeldPlaces)
{
    struct SCase {
        int nHeld;
        size_t nKept;
    };
    for (const SCase& c : {SCase{0, 12}, SCase{11, 12}, SCase{12, 12}, SCase{13, 12}, SCase{40, 12}, SCase{12, 20},
                           SCase{25, 20}, SCase{5, 3}, SCase{5, 1}, SCase{30, 0}, SCase{12, 0}}) {
        CMonthlyHistory history = Filled(c.nHeld);
        CIntList list;
        for (int n : Range(1, c.nHeld)) list.push_back(n);
        // The pushed 100 lies outside the filled values, which end at 40, so the new month can be
        // told from the kept ones.
        history.PushBackKeeping(100, c.nKept);
        list.PushBackKeeping(100, c.nKept);
        EXPECT_EQ(Values(history), std::vector<int>(list.begin(), list.end())) << c.nHeld << " kept " << c.nKept;
        EXPECT_EQ(history.size(), list.size()) << c.nHeld << " kept " << c.nKept;
        // Still usable after the cut: one more month.
        history.push_back(7);
        EXPECT_EQ(history.back(), 7) << c.nHeld << " kept " << c.nKept;
    }
}

TEST(MonthlyHistoryTest, LongHistoriesCopyPopAndCompareLikeShortOnes)
{
    for (int nCount : {0, 1, 12, 13, 50}) {
        const CMonthlyHistory history = Filled(nCount);
        CMonthlyHistory copy;
        // The target already holds a value, so the assignment must replace it and not append to
        // it.
        copy.push_back(-5);
        copy = history;
        EXPECT_TRUE(copy == history) << nCount;
        EXPECT_EQ(Values(CMonthlyHistory(history)), Range(1, nCount)) << nCount;
        // An empty history gives -1 and stays empty, which is why copy and original are still
        // equal for length 0 alone.
        EXPECT_EQ(copy.PopFront(), nCount > 0 ? 1 : -1) << nCount;
        EXPECT_EQ(Values(copy), nCount > 0 ? Range(2, nCount - 1) : std::vector<int>()) << nCount;
        EXPECT_EQ(copy == history, nCount == 0) << nCount;
        // The last value outlives the pop only if there were at least two; with length 1 the
        // popped value was also the last.
        EXPECT_EQ(copy.Contains(nCount), nCount > 1) << nCount;
        copy.clear();
        EXPECT_TRUE(copy.empty());
    }
}

TEST(MonthlyHistoryTest, RecordIsTheIntListsAndReadingAppends)
{
    for (int nCount : {0, 3, 12, 30}) {
        CIntList list;
        for (int n : Range(1, nCount)) list.push_back(n);
        const Bytes bytes = WriteToBytes(list);
        CMonthlyHistory history = Filled(nCount);
        EXPECT_EQ(WriteToBytes(history), bytes) << nCount;
        CMonthlyHistory read;
        // Stays in front of the values read, which shows that Read appends and does not clear
        // first.
        read.push_back(-1);
        ASSERT_TRUE(ReadFromBytes(read, bytes)) << nCount;
        std::vector<int> expected{-1};
        for (int n : Range(1, nCount)) expected.push_back(n);
        EXPECT_EQ(Values(read), expected) << nCount;
    }
    CMonthlyHistory twenty = Filled(20);
    CMonthlyHistory two = Filled(2);
    Bytes cut = WriteToBytes(twenty);
    // Nineteen of the twenty values are still whole, but a short record must not add even those.
    cut.resize(cut.size() - 2);
    Bytes badVersion = WriteToBytes(two);
    badVersion[0] = 2;
    for (const Bytes* pBytes : {&cut, &badVersion}) {
        // Four months held beforehand make a partial append or a clearing by the failed read
        // visible.
        CMonthlyHistory read = Filled(4);
        CFile file;
        ASSERT_TRUE(file.OpenMemory(pBytes->data(), pBytes->size()));
        EXPECT_FALSE(read.Read(file));
        EXPECT_EQ(Values(read), Range(1, 4)) << "a failed read leaves the history as it was";
    }
}

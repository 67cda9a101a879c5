// Tests of the campaign date: month arithmetic across the missing year 0 and the date record.
#include "System/Date.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "System/File.h"
#include "System/Log.h"

#include "Common/LogFolderTest.h"

namespace {

namespace fs = std::filesystem;

// Months count from 0. The constructor stores what it is given, so month 14 comes back as 14; the
// range check is left to reading a record. A date that was neither read nor written has version
// -1.
TEST(DateTest, DefaultAndGivenValues)
{
    const CDate date;
    EXPECT_EQ(date.GetYear(), 1);
    EXPECT_EQ(date.GetMonth(), 0);
    EXPECT_EQ(date.GetVersion(), -1);
    const CDate given(1570, 14);
    EXPECT_EQ(given.GetYear(), 1570);
    EXPECT_EQ(given.GetMonth(), 14);
}

// After month 11 comes month 0 of the next year, and the year after -1 is 1. Month 11 of year -1
// therefore leads to month 0 of year 1, while -5 simply becomes -4.
TEST(DateTest, AdvanceMonthSkipsYearZero)
{
    struct Case {
        int nYear, nMonth, nNextYear, nNextMonth;
    };
    const Case cases[] = {{1, 11, 2, 0}, {-1, 11, 1, 0}, {1569, 4, 1569, 5}, {-5, 11, -4, 0}};
    for (const Case& c : cases) {
        CDate date(c.nYear, c.nMonth);
        date.AdvanceMonth();
        EXPECT_EQ(date.GetYear(), c.nNextYear) << c.nYear << "/" << c.nMonth;
        EXPECT_EQ(date.GetMonth(), c.nNextMonth) << c.nYear << "/" << c.nMonth;
    }
}

// Swapping the two dates must only change the sign, so each case is checked both ways.
TEST(DateTest, MonthsSinceIsSignedAndSkipsYearZero)
{
    struct Case {
        CDate later, earlier;
        int nMonths;
    };
    // The first case is one year less seven months: 12 + 3 - 10 = 5. From year -2 to year 2 there
    // are three years, -2, -1 and 1, hence 36 months and not 48. The last month of year -1 and the
    // first of year 1 are neighbours.
    const Case cases[] = {
        {{1570, 3}, {1569, 10}, 5},
        {{1, 0}, {-1, 11}, 1},
        {{2, 0}, {-2, 0}, 36},
        {{1569, 10}, {1569, 10}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.later.GetMonthsSince(c.earlier), c.nMonths);
        EXPECT_EQ(c.earlier.GetMonthsSince(c.later), -c.nMonths);
    }
    // Years from a damaged record must not overflow.
    EXPECT_EQ(CDate(2147483647, 11).GetMonthsSince(CDate(-2147483647 - 1, 0)), 2147483647);
}

// The month decides only when the years are equal: 1569/11 is earlier than 1570/5 despite its
// larger month. Equal dates are neither later nor earlier.
TEST(DateTest, LaterAndEarlierCompareYearThenMonth)
{
    const CDate date(1570, 5);
    EXPECT_TRUE(date.IsLaterThan(CDate(1570, 4)));
    EXPECT_TRUE(date.IsLaterThan(CDate(1569, 11)));
    EXPECT_FALSE(date.IsLaterThan(CDate(1570, 6)));
    EXPECT_TRUE(date.IsEarlierThan(CDate(1570, 6)));
    EXPECT_TRUE(date.IsEarlierThan(CDate(1571, 0)));
    EXPECT_FALSE(date.IsEarlierThan(CDate(1570, 4)));
    EXPECT_FALSE(date.IsLaterThan(CDate(1570, 5)));
    EXPECT_FALSE(date.IsEarlierThan(CDate(1570, 5)));
}

// Year 0 does not exist, so the setter turns it into -1; other negative years are stored as given.
TEST(DateTest, SetYearStoresZeroAsMinusOne)
{
    CDate date;
    date.SetYear(0);
    EXPECT_EQ(date.GetYear(), -1);
    date.SetYear(-3);
    EXPECT_EQ(date.GetYear(), -3);
}

// Writing sets the version of the written date to 1, while the fresh date still has -1. Finding 1
// after the assignment shows that only year and month were copied.
TEST(DateTest, AssignmentCopiesDateButKeepsVersion)
{
    CFile file;
    ASSERT_TRUE(file.OpenMemoryWrite());
    CDate written(1570, 2);
    ASSERT_TRUE(written.Write(file));
    CDate fresh(1600, 7);
    written = fresh;
    EXPECT_EQ(written.GetVersion(), 1);
    EXPECT_EQ(written.GetYear(), 1600);
    EXPECT_EQ(written.GetMonth(), 7);
}

// Reads and logs bad input, so it runs in a folder of its own where "result.txt" may be written.
class DateRecordTest : public CLogFolderTest {
protected:
    // Builds the expected bytes without CFile, lowest byte first. The cast to unsigned before the
    // shift makes negative fields come out as two's complement: -1570 is 0xFFFFF9DE and gives DE
    // F9 FF FF.
    static std::vector<uint8_t> Record(std::initializer_list<int32_t> fields)
    {
        std::vector<uint8_t> bytes;
        for (const int32_t nField : fields) {
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(uint32_t(nField) >> (8 * i)));
        }
        return bytes;
    }
};

// A record is three 32-bit fields: version, year and month. The date read into starts as 5/5, so
// values left unread would show.
TEST_F(DateRecordTest, WriteThenReadRoundTrips)
{
    CFile out;
    ASSERT_TRUE(out.OpenMemoryWrite());
    CDate date(-1570, 11);
    ASSERT_TRUE(date.Write(out));
    EXPECT_EQ(date.GetVersion(), 1);
    EXPECT_EQ(out.GetMemory(), Record({1, -1570, 11}));

    CFile in;
    ASSERT_TRUE(in.OpenMemory(out.GetMemory().data(), out.GetMemory().size()));
    CDate read(5, 5);
    ASSERT_TRUE(read.Read(in));
    EXPECT_EQ(read.GetVersion(), 1);
    EXPECT_EQ(read.GetYear(), -1570);
    EXPECT_EQ(read.GetMonth(), 11);
}

// A file that was never opened takes no bytes, and Write must report that instead of succeeding
// quietly.
TEST_F(DateRecordTest, WriteToFileThatCannotTakeItFails)
{
    CFile unopened;
    CDate date(1570, 3);
    EXPECT_FALSE(date.Write(unopened));
}

TEST_F(DateRecordTest, HandBuiltVersionOneReads)
{
    const std::vector<uint8_t> bytes = Record({1, 1569, 10});
    CFile in;
    ASSERT_TRUE(in.OpenMemory(bytes.data(), bytes.size()));
    CDate date;
    ASSERT_TRUE(date.Read(in));
    EXPECT_EQ(date.GetYear(), 1569);
    EXPECT_EQ(date.GetMonth(), 10);
    // Exactly the 12 bytes of the record are consumed, so whatever follows it in a larger file can
    // be read next.
    EXPECT_EQ(in.GetBytesLeft(), 0u);
}

TEST_F(DateRecordTest, BadRecordsFailLeaveDateUnchangedAndAreLogged)
{
    struct Case {
        const char* pszWhat;
        std::vector<uint8_t> bytes;
        const char* pszLogged;
    };
    std::vector<uint8_t> cutInMonth = Record({1, 1569, 10});
    // Ten bytes keep version and year whole and cut the month after two of its four bytes.
    cutInMonth.resize(10);
    const Case cases[] = {
        {"unknown version", Record({2, 1569, 10}), "unknown version 2"},
        {"empty", {}, "cut short"},
        {"cut in version", {1, 0}, "cut short"},
        {"cut in month", cutInMonth, "cut short"},
        {"month 12", Record({1, 1569, 12}), "invalid date"},
        {"month -1", Record({1, 1569, -1}), "invalid date"},
        {"year 0", Record({1, 0, 3}), "invalid date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CFile in;
        ASSERT_TRUE(in.OpenMemory(c.bytes.data(), c.bytes.size()));
        // Reading must work on the side and store only a fully valid record. Even where the
        // version was read correctly, as with month 12, the date keeps 1600/4 and version -1.
        CDate date(1600, 4);
        EXPECT_FALSE(date.Read(in));
        EXPECT_EQ(date.GetYear(), 1600);
        EXPECT_EQ(date.GetMonth(), 4);
        EXPECT_EQ(date.GetVersion(), -1);
        LOG_Close();
        EXPECT_NE(LogText().find(c.pszLogged), std::string::npos) << LogText();
    }
}

// Three months in a row share a season, from months 0 to 2 as season 0 up to months 9 to 11 as
// season 3. A month outside that range also gives 3, with a log line.
TEST_F(DateRecordTest, SeasonsAndUnknownMonth)
{
    const int seasons[12] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
    for (int nMonth = 0; nMonth < 12; ++nMonth) EXPECT_EQ(CDate(1570, nMonth).GetSeason(), seasons[nMonth]);

    g_nLogThreshold = 75;
    EXPECT_EQ(CDate(1570, 12).GetSeason(), 3);
    EXPECT_EQ(CDate(1570, -1).GetSeason(), 3);
    LOG_Close();
    const std::string text = LogText();
    const std::string line = "CDate::GetSeason() - Unkown month\n";
    // Two lines directly after each other are expected, one for month 12 and one for month -1. The
    // text must match the logged one letter by letter, its spelling included.
    EXPECT_NE(text.find(line + line), std::string::npos) << text;
}

}  // namespace

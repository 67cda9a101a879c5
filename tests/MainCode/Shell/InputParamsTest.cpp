// Tests of the input parameters file: comments, the swapped fourth and fifth numbers, broken files.
#include "MainCode/Shell/InputParams.h"

#include "Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Text in memory and files on disk are read into CInputParams, and the ten values are compared as
// one list gathered through GetValue. Good input shows which lines count and how the order
// changes. Broken input is read over good values, so the zeros afterwards prove that a refusal
// clears the object instead of leaving the old numbers or half of the new ones.
std::vector<int32_t> Values(const CInputParams& params)
{
    std::vector<int32_t> values;
    for (int i = 0; i < CInputParams::VALUE_COUNT; ++i) values.push_back(params.GetValue(i));
    return values;
}

// Expected after a refused read and also from an object that has read nothing yet.
const std::vector<int32_t> ZEROS(10, 0);

} // namespace

TEST(InputParams, ReadsTenNumbersPastCommentsAndBlankLines)
{
    // The file's fourth number lands at index 3 + 1 and its fifth at index 3, so 4, 5 is expected
    // as 5, 4. A line that starts with a space is skipped whole, as " 1 ignored" shows, while a
    // leading tab is passed over. The last line needs no line break.
    const struct {
        const char* pszName;
        std::string text;
        std::vector<int32_t> expected;
    } cases[] = {
        {"plain lines", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", {1, 2, 3, 5, 4, 6, 7, 8, 9, 10}},
        {"comments and blank lines", "% input parameters\n\n%x\n 1 ignored\n1\n% two\n-2\n+3\n4\n\n5\n6 % six\n7\n8\n9\n10",
         {1, -2, 3, 5, 4, 6, 7, 8, 9, 10}},
        {"carriage returns", "%c\r\n\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n", {1, 2, 3, 5, 4, 6, 7, 8, 9, 10}},
        {"a second number on a line is a comment", "1 99\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", {1, 2, 3, 5, 4, 6, 7, 8, 9, 10}},
        {"number after tabs", "\t1\n2\n3\n4\n5\n6\n7\n8\n9\n-2147483648", {1, 2, 3, 5, 4, 6, 7, 8, 9, INT32_MIN}},
    };
    for (const auto& c : cases) {
        CInputParams params;
        ASSERT_TRUE(params.ReadText(c.text, "test")) << c.pszName;
        EXPECT_EQ(Values(params), c.expected) << c.pszName;
    }
}

TEST(InputParams, BrokenFilesAreRefusedAndLeaveZeros)
{
    // 2147483648 is one more than a signed 32-bit number holds. The long comment line has 1024
    // characters, counting its percent sign; the length limit applies to comments too.
    const struct {
        const char* pszName;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"only comments", "% a\n% b\n"},
        {"nine numbers", "1\n2\n3\n4\n5\n6\n7\n8\n9\n"},
        {"a word", "1\n2\nthree\n4\n5\n6\n7\n8\n9\n10\n"},
        {"a sign alone", "1\n2\n-\n4\n5\n6\n7\n8\n9\n10\n"},
        {"too large", "1\n2\n2147483648\n4\n5\n6\n7\n8\n9\n10\n"},
        {"far too large", "1\n2\n99999999999999999999999\n4\n5\n6\n7\n8\n9\n10\n"},
        {"too long a line", "%" + std::string(1023, 'x') + "\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n"},
    };
    for (const auto& c : cases) {
        CInputParams params;
        ASSERT_TRUE(params.ReadText("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", "good"));
        EXPECT_FALSE(params.ReadText(c.text, "test")) << c.pszName;
        EXPECT_EQ(Values(params), ZEROS) << c.pszName;
    }
    CInputParams params;
    // One character shorter, 1023 in all, is the longest line accepted.
    EXPECT_TRUE(params.ReadText("%" + std::string(1022, 'x') + "\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10", "longest line"));
    EXPECT_EQ(params.GetValue(-1), 0);
    // The tenth value, 10, sits at index 9; an index outside 0 to 9 gives 0 and reads nothing
    // beyond the array.
    EXPECT_EQ(params.GetValue(10), 0);
}

TEST(InputParams, ReadsTheFileOfItsIdOrReportsItMissing)
{
    CTempFolder folder;
    folder.EnterFolder();
    CInputParams params;
    // No file exists yet, so the read fails and the values are zeros. The same id succeeds once
    // the file is made.
    EXPECT_FALSE(params.Read(9998));
    EXPECT_EQ(Values(params), ZEROS);
    folder.MakeFile("data/CMN/cmn_data_inputparams.ini", "% values\n10\n20\n30\n40\n50\n60\n70\n80\n90\n100\n");
    ASSERT_TRUE(params.Read(9998));
    EXPECT_EQ(Values(params), (std::vector<int32_t>{10, 20, 30, 50, 40, 60, 70, 80, 90, 100}));
    // One byte more than the limit is refused, and the values of the good read just before give
    // way to zeros.
    folder.MakeFile("data/CMN/cmn_data_inputparams.ini", std::string(CInputParams::MAX_FILE_BYTES + 1, '\n'));
    EXPECT_FALSE(params.Read(9998));
    EXPECT_EQ(Values(params), ZEROS);
}

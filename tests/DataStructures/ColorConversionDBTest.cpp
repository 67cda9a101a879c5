// Tests of CColorConversionDB and CColorConversion: look-up by name, records, bad records.
#include "DataStructures/ColorConversionDB.h"

#include <gtest/gtest.h>

#include "PathTestBytes.h"

namespace {
// Builds the table shared by the three tests. Red is added first and so sits at index 0 with two
// colour pairs, Blue at index 1 with one pair. The look-up results and the byte offsets patched in
// the broken records depend on this order.
CColorConversionDB SampleTable()
{
    CColorConversionDB table;
    CColorConversion red;
    red.Set("Purple", "Red", {0x800080, 0x400040}, {0x0000ff, 0x000080});
    CColorConversion blue;
    blue.Set("Purple", "Blue", {0x800080}, {0xff0000});
    table.Add(red);
    table.Add(blue);
    return table;
}
}  // namespace

TEST(ColorConversionDB, FindsByNameWhateverTheLetterCase)
{
    const CColorConversionDB table = SampleTable();
    EXPECT_STREQ(table.GetAt(0)->GetName().GetBuffer(), "Purple to Red");
    for (const char* pszName : {"Purple to Red", "Purple To Red", "PURPLE TO RED", "purple to red"})
        EXPECT_EQ(table.FindByName(pszName), 0) << pszName;
    EXPECT_EQ(table.FindByName("Purple To Blue"), 1);
    EXPECT_EQ(table.FindByName("Purple To Green"), -1);
    // A name that is only the beginning of a stored name must not match, so the look-up compares
    // whole names.
    EXPECT_EQ(table.FindByName("Purple To Re"), -1);
    EXPECT_EQ(table.FindByName(nullptr), -1);
    // The sample has indexes 0 and 1, so 2 is the first one past the end and gives null.
    EXPECT_EQ(table.GetAt(2), nullptr);
}

TEST(ColorConversionDB, RecordRoundTripAndReadReplaces)
{
    const PathBytes bytes = WritePathRecord(SampleTable());
    // Layout: table version 1, conversion count 2, then for the first conversion its version, pair
    // count and two names. Colours follow pair by pair, from 0x800080 and then to 0x0000ff, not as
    // two separate lists.
    const PathBytes expectedStart = PathByteBuilder().Int(1).Int(2).Int(1).Int(2).Text("Purple").Text("Red")
                                        .Int(0x800080).Int(0x0000ff).Get();
    ASSERT_GE(bytes.size(), expectedStart.size());
    EXPECT_EQ(PathBytes(bytes.begin(), bytes.begin() + expectedStart.size()), expectedStart);

    CColorConversionDB copy;
    CColorConversion old;
    // An entry that is not in the record shows that reading replaces the table instead of merging
    // into it.
    old.Set("Old", "Gone", {1}, {2});
    copy.Add(old);
    ASSERT_TRUE(ReadPathRecord(copy, bytes));
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.FindByName("old to gone"), -1);
    EXPECT_EQ(copy.GetAt(0)->GetToColors(), (std::vector<int32_t>{0x0000ff, 0x000080}));
    EXPECT_EQ(WritePathRecord(copy), bytes);

    ASSERT_TRUE(ReadPathRecord(copy, PathByteBuilder().Int(1).Int(0).Get()));
    EXPECT_EQ(copy.GetCount(), 0);
}

TEST(ColorConversionDB, BrokenRecordsFailAndLeaveTheTableEmpty)
{
    const PathBytes good = WritePathRecord(SampleTable());
    PathBytes badCount = good;
    badCount[4] = 0x50;  // conversion count far beyond the bytes
    PathBytes badPairs = good;
    // The table version and count fill bytes 0 to 7 and the conversion version bytes 8 to 11, so
    // its pair count starts at byte 12.
    badPairs[12] = 0x60;  // pair count of the first conversion
    struct Case {
        const char* pszName;
        PathBytes bytes;
    };
    const Case cases[] = {
        {"truncated", CutShort(good, 2)},
        {"cut inside a name", PathByteBuilder().Int(1).Int(1).Int(1).Int(0).Raw("Purp").Get()},
        {"corrupted table count", badCount},
        {"corrupted pair count", badPairs},
        {"negative pair count", PathByteBuilder().Int(1).Int(1).Int(1).Int(-1).Text("a").Text("b").Get()},
        {"unknown table version", PathByteBuilder().Int(2).Int(0).Get()},
        {"unknown conversion version", PathByteBuilder().Int(1).Int(1).Int(2).Int(0).Text("a").Text("b").Get()},
    };
    for (const Case& test : cases) {
        // Starting from a filled table makes the final count of 0 prove that the failed read
        // emptied it.
        CColorConversionDB table = SampleTable();
        bool bFileOk = true;
        EXPECT_FALSE(ReadPathRecord(table, test.bytes, &bFileOk)) << test.pszName;
        EXPECT_FALSE(bFileOk) << test.pszName;
        EXPECT_EQ(table.GetCount(), 0) << test.pszName;
    }
}

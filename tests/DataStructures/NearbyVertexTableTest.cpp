// Tests of CNearbyVertexTable: binding, the stored form of both versions and bad records.
#include "DataStructures/NearbyVertexTable.h"

#include <gtest/gtest.h>

#include "DataStructures/PathMapInformation.h"
#include "PathTestBytes.h"

namespace {
// A 3 x 2 map.
class NearbyVertexTableTest : public ::testing::Test {
protected:
    // 30 x 20 units in cells of 10 x 10 give 3 columns and 2 rows, so a bound table has six
    // entries.
    void SetUp() override { ASSERT_TRUE(m_map.Init(30, 20, 10, 10, 1, true, 0)); }
    CPathMapInformation m_map;
};
}  // namespace

TEST_F(NearbyVertexTableTest, UnboundTableIsFiveBytesAndReadsBackAsNothing)
{
    CNearbyVertexTable table;
    const PathBytes bytes = WritePathRecord(table);
    // Version 2 as a four-byte integer, low byte first, then flag 0 for no table; no count
    // follows.
    EXPECT_EQ(bytes, (PathBytes{2, 0, 0, 0, 0}));
    CNearbyVertexTable copy;
    copy.Init(&m_map);
    bool bFileOk = false;
    // An absent table makes the read return false while the file itself stays good, so the two
    // results have to be told apart.
    EXPECT_FALSE(ReadPathRecord(copy, bytes, &bFileOk));
    EXPECT_TRUE(bFileOk);
    EXPECT_EQ(copy.GetVertex(0), -1);
}

TEST_F(NearbyVertexTableTest, BoundTableRoundTrip)
{
    CNearbyVertexTable table;
    table.Init(&m_map);
    ASSERT_EQ(table.GetCount(), 6);
    // The entries are -1, 9, 19, 29, 39 and 49, so a negative value passes through the 16-bit form
    // too.
    for (int i = 0; i < 6; ++i) table.SetVertex(i, 10 * i - 1);
    table.SetVertex(6, 99);  // beyond the table: ignored
    const PathBytes bytes = WritePathRecord(table);
    PathByteBuilder expected;
    expected.Int(2).Byte(1).Int(6);
    for (int i = 0; i < 6; ++i) expected.Short(static_cast<int16_t>(10 * i - 1));
    EXPECT_EQ(bytes, expected.Get());

    CNearbyVertexTable copy;
    copy.Init(&m_map);
    ASSERT_TRUE(ReadPathRecord(copy, bytes));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(copy.GetVertex(i), 10 * i - 1);
    EXPECT_EQ(copy.GetVertex(6), -1);
    EXPECT_EQ(copy.GetVertex(-1), -1);
}

TEST_F(NearbyVertexTableTest, VersionOneAndUnboundReads)
{
    PathByteBuilder v1;
    // Version 1 has no flag byte: the count follows the version directly.
    v1.Int(1).Int(6);
    for (int i = 0; i < 6; ++i) v1.Short(static_cast<int16_t>(i + 5));
    CNearbyVertexTable bound;
    bound.Bind(&m_map);
    ASSERT_TRUE(ReadPathRecord(bound, v1.Get()));
    EXPECT_EQ(bound.GetVertex(5), 10);

    // An unbound table skips the entries and keeps none; the next record starts after them.
    CNearbyVertexTable unbound;
    // One record is 4 + 4 + 6 x 2 = 20 bytes, so the position must be 20 after the first read
    // although the table stored nothing.
    const PathBytes twice = PathByteBuilder().Append(v1.Get()).Append(v1.Get()).Get();
    CFile file;
    file.OpenMemory(twice.data(), twice.size());
    EXPECT_TRUE(unbound.Read(file));
    EXPECT_EQ(unbound.GetCount(), 0);
    EXPECT_EQ(file.GetPosition(), v1.Get().size());
}

TEST_F(NearbyVertexTableTest, BrokenRecordsFailAndKeepTheEntries)
{
    PathByteBuilder tooMany;
    tooMany.Int(2).Byte(1).Int(7);
    for (int i = 0; i < 7; ++i) tooMany.Short(1);
    struct Case {
        const char* pszName;
        PathBytes bytes;
    };
    // The count must equal the map's six cells, so both 7 and 2 are refused. A count of 1 << 30
    // would need 2 GiB of entries, while the record holds a single one.
    const Case cases[] = {
        {"more entries than the map has cells", tooMany.Get()},
        {"fewer entries", PathByteBuilder().Int(1).Int(2).Short(1).Short(1).Get()},
        {"count beyond the bytes", PathByteBuilder().Int(2).Byte(1).Int(1 << 30).Short(1).Get()},
        {"negative count", PathByteBuilder().Int(1).Int(-6).Get()},
        {"truncated", CutShort(tooMany.Get(), 9)},
        {"unknown version", PathByteBuilder().Int(3).Byte(1).Int(6).Get()},
        {"bad flag", PathByteBuilder().Int(2).Byte(2).Int(6).Get()},
    };
    for (const Case& test : cases) {
        CNearbyVertexTable table;
        table.Init(&m_map);
        // A marker entry: a failed read that had already begun to overwrite the table would lose
        // the 33.
        table.SetVertex(3, 33);
        // Starts as true so that the false expected below must come from the read.
        bool bFileOk = true;
        EXPECT_FALSE(ReadPathRecord(table, test.bytes, &bFileOk)) << test.pszName;
        EXPECT_FALSE(bFileOk) << test.pszName;
        EXPECT_EQ(table.GetCount(), 6) << test.pszName;
        EXPECT_EQ(table.GetVertex(3), 33) << test.pszName;
    }
}

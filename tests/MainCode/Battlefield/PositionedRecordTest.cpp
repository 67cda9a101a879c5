// Tests of positioned records and their lists: the 40-byte record, the older orientation form, appending
// reads, sharing and broken input.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "DataStructures/RecordBytes.h"
#include "MainCode/Battlefield/PositionedRecordList.h"

namespace {

// Checks the byte form of positioned records: one record's round trip, lists that append on
// reading and share their records, and broken input that must leave a list as it was. RecordBytes
// builds the expected forty bytes: version, id and point take 16, the first value 8, the
// orientation's form and angle 8, the second value 8. The tests choose the id and, for the case of
// a value that is not a number, the first value.
Bytes RecordBytes(int nId, double dFirst = 2.5)
{
    return ByteBuilder().Int(1).Int(nId).Int(-30).Int(40).Double(dFirst).Int(2).Float(270.0f).Double(-1.25);
}

} // namespace

TEST(PositionedRecordTest, FortyByteRecordRoundTrip)
{
    CPositionedRecord r;
    r.m_nId = 3;
    r.m_ptPoint = CPt2i(-30, 40);
    r.m_dFirstValue = 2.5;
    r.m_Orientation.SetAngle(270.0f);
    r.m_dSecondValue = -1.25;
    const Bytes bytes = WriteRecord(r);
    EXPECT_EQ(bytes, RecordBytes(3));
    EXPECT_EQ(bytes.size(), 40u);
    CPositionedRecord back;
    ASSERT_TRUE(ReadRecord(back, bytes));
    EXPECT_EQ(WriteRecord(back), bytes);

    CPositionedRecord sector;
    // Orientation form 1 carries a whole number in place of the angle, and 4 reads back as 90
    // degrees. It fills the same four bytes, so the record keeps its length.
    ASSERT_TRUE(ReadRecord(sector, ByteBuilder().Int(1).Int(3).Int(0).Int(0).Double(0).Int(1).Int(4).Double(0)));
    EXPECT_EQ(sector.m_Orientation.GetAngle(), 90.0f);
}

TEST(PositionedRecordTest, ListReadAppendsAndSharesOnAppendAll)
{
    CPositionedRecordList list;
    ASSERT_TRUE(ReadRecord(list, ByteBuilder().Int(1).Int(1).Append(RecordBytes(1))));
    // The count of 2 is that of this read alone; the list already holds one record and ends with
    // three.
    ASSERT_TRUE(ReadRecord(list, ByteBuilder().Int(1).Int(2).Append(RecordBytes(2)).Append(RecordBytes(3))));
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetAt(2)->m_nId, 3);
    EXPECT_EQ(list.GetAt(3), nullptr);

    CPositionedRecordList other;
    other.AppendAll(list);
    // The pointers are compared, not the contents: both lists hold the same record.
    EXPECT_EQ(other.GetAt(0), list.GetAt(0));
    list.Clear();
    EXPECT_EQ(other.GetAt(1)->m_nId, 2) << "records live on in the other list";
    const Bytes expected =
        ByteBuilder().Int(1).Int(3).Append(RecordBytes(1)).Append(RecordBytes(2)).Append(RecordBytes(3));
    EXPECT_EQ(WriteRecord(other), expected);
}

TEST(PositionedRecordTest, BrokenInputFailsAndAddsNothing)
{
    Bytes badVersion = RecordBytes(2);
    // The first byte is the low byte of the version, so this turns version 1 into 2.
    badVersion[0] = 2;
    const Bytes good = RecordBytes(1);
    struct Case {
        const char* pszWhat;
        Bytes bytes;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"list version 0", ByteBuilder().Int(0).Int(1).Append(good)},
             {"count beyond the bytes", ByteBuilder().Int(1).Int(2).Append(good)},
             {"negative count", ByteBuilder().Int(1).Int(-2)},
             {"record version 2", ByteBuilder().Int(1).Int(2).Append(good).Append(badVersion)},
             {"value not a number", ByteBuilder().Int(1).Int(1).Append(RecordBytes(1, std::nan("")))},
             {"cut short", ByteBuilder().Int(1).Int(1).Append(Bytes(good.begin(), good.end() - 1))}}) {
        CPositionedRecordList list;
        // With one record there beforehand, a count of 1 afterwards shows that the old record
        // stayed and that a good record read ahead of a bad one was not added.
        list.Add(std::make_shared<CPositionedRecord>());
        EXPECT_FALSE(ReadRecord(list, c.bytes)) << c.pszWhat;
        EXPECT_EQ(list.GetCount(), 1) << c.pszWhat;
    }
}

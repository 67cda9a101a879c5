// Tests of the CSize2i record.
#include "Math/Size2i.h"

#include <gtest/gtest.h>

#include "MathRecordBytes.h"

using namespace mathtest;

TEST(Size2iTest, RecordRoundTripAndLayout)
{
    const CSize2i size(640, -3);
    const Bytes bytes = WriteRecord(size);
    // The version comes first, then the two sizes, with the negative one kept as it is.
    EXPECT_EQ(bytes, Bytes(ByteBuilder().Int(1).Int(640).Int(-3)));
    CSize2i back;
    ASSERT_TRUE(ReadRecord(back, bytes));
    EXPECT_EQ(back, size);
}

TEST(Size2iTest, BrokenRecordFailsAndLeavesTheSize)
{
    // The first record lacks its last int, so 640 can still be read but must not reach the size;
    // the second has an unknown version.
    const Bytes cases[] = {Cut(ByteBuilder().Int(1).Int(640).Int(480), 4), ByteBuilder().Int(2).Int(640).Int(480)};
    for (const Bytes& bytes : cases) {
        CSize2i size(7, 9);
        EXPECT_FALSE(ReadRecord(size, bytes));
        EXPECT_EQ(size, CSize2i(7, 9));
    }
}

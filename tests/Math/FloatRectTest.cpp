// Tests of CFloatRect: normalising, intersection, centre and the version-1 record.
#include "Math/FloatRect.h"

#include <gtest/gtest.h>

#include "Math/Vector2D.h"
#include "MathRecordBytes.h"

using namespace mathtest;

// Checks that CFloatRect puts swapped corners in order, counts touching edges as an intersection,
// and keeps its old value when an intersection or a read fails.
TEST(FloatRectTest, NormalizeAndCenter)
{
    CFloatRect r(4.0f, 3.0f, -2.0f, -1.0f);
    r.Normalize();
    EXPECT_EQ(r, CFloatRect(-2.0f, -1.0f, 4.0f, 3.0f));
    const CVector2D centre = r.GetCenter();
    EXPECT_EQ(centre.x, 1.0);
    EXPECT_EQ(centre.y, 1.0);
}

TEST(FloatRectTest, IntersectCountsSharedEdgesAndLeavesTargetOnMiss)
{
    CFloatRect target(9.0f, 9.0f, 9.5f, 9.5f);
    // The two meet only at x = 1: x runs from max(0, 1) to min(1, 2) and y from 0.5 to 1, so the
    // result has no width but still counts.
    EXPECT_TRUE(target.Intersect(CFloatRect(0, 0, 1, 1), CFloatRect(1, 0.5f, 2, 3)));
    EXPECT_EQ(target, CFloatRect(1, 0.5f, 1, 1));

    target = CFloatRect(9.0f, 9.0f, 9.5f, 9.5f);
    // The y ranges 0..1 and 1.5..2 do not meet, so the target must keep its old value.
    EXPECT_FALSE(target.Intersect(CFloatRect(0, 0, 1, 1), CFloatRect(0, 1.5f, 1, 2)));
    EXPECT_EQ(target, CFloatRect(9.0f, 9.0f, 9.5f, 9.5f));
    EXPECT_FALSE(CFloatRect(0, 0, 1, 1).IntersectsWith(CFloatRect(1.25f, 0, 2, 1)));
    EXPECT_TRUE(CFloatRect(0, 0, 1, 1).IntersectsWith(CFloatRect(0.5f, 0.5f, 2, 2)));
}

TEST(FloatRectTest, RecordRoundTripAndLayout)
{
    const CFloatRect r(0.5f, -1.0f, 2.25f, 8.0f);
    const Bytes bytes = WriteRecord(r);
    // The record is the version number 1 followed by the four floats in constructor order.
    EXPECT_EQ(bytes, Bytes(ByteBuilder().Int(1).Float(0.5f).Float(-1.0f).Float(2.25f).Float(8.0f)));
    CFloatRect back;
    ASSERT_TRUE(ReadRecord(back, bytes));
    EXPECT_EQ(back, r);
}

TEST(FloatRectTest, BrokenRecordFailsAndLeavesTheRectangle)
{
    const Bytes good = ByteBuilder().Int(1).Float(1).Float(2).Float(3).Float(4);
    // A record cut short, one with version 3 and an empty one.
    const Bytes cases[] = {Cut(good, 2), ByteBuilder().Int(3).Float(1).Float(2).Float(3).Float(4), Bytes()};
    for (const Bytes& bytes : cases) {
        CFloatRect r(5, 6, 7, 8);
        EXPECT_FALSE(ReadRecord(r, bytes));
        EXPECT_EQ(r, CFloatRect(5, 6, 7, 8));
    }
}

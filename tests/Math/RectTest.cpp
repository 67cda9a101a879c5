// Tests of CRect: edges, clamping, intersection, union, snapping, random points and the record.
#include "Math/Rect.h"

#include <gtest/gtest.h>

#include <string>

#include "Math/RandStream.h"
#include "MathPrinters.h"
#include "MathRecordBytes.h"

using namespace mathtest;

TEST(RectTest, ConstructorsTakeLeftTopRightBottom)
{
    const CRect r(1, 2, 3, 4);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.bottom, 4);
    // The two-point form takes the top-left corner first, then the bottom-right one.
    EXPECT_EQ(CRect(CPt2i(1, 2), CPt2i(3, 4)), r);
    EXPECT_EQ(r.GetTopLeft(), CPt2i(1, 2));
    EXPECT_EQ(r.GetBottomRight(), CPt2i(3, 4));
    EXPECT_STREQ(CRect(-1, 2, 30, 4).ToString(), "(l:-1,t:2,r:30,b:4)");
}

// A 10 by 10 rectangle at the origin contains x and y from 0 to 9; ContainsInclusive also accepts
// 10.
TEST(RectTest, ContainsExcludesRightAndBottomEdges)
{
    const CRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains(CPt2i(0, 0)));
    EXPECT_TRUE(r.Contains(CPt2i(9, 9)));
    EXPECT_FALSE(r.Contains(CPt2i(10, 5)));
    EXPECT_FALSE(r.Contains(CPt2i(5, 10)));
    EXPECT_FALSE(r.Contains(CPt2i(-1, 5)));
    EXPECT_TRUE(r.ContainsInclusive(CPt2i(10, 10)));
    EXPECT_FALSE(r.ContainsInclusive(CPt2i(11, 10)));
}

TEST(RectTest, CenterRoundsTowardMinusInfinity)
{
    // The middle of -3 and 0 is -1.5, which goes to -2; plain integer division would truncate to
    // -1.
    EXPECT_EQ(CRect(-3, -3, 0, 0).GetCenter(), CPt2i(-2, -2));
    EXPECT_EQ(CRect(0, 0, 3, 5).GetCenter(), CPt2i(1, 2));
    // The two edges add up to 4294967246, beyond a 32-bit int, yet the centre must come out as
    // half of that.
    EXPECT_EQ(CRect(2147483600, 0, 2147483646, 0).GetCenter(), CPt2i(2147483623, 0));
    CRect r(0, 0, 4, 6);
    r.CenterOn(CPt2i(10, 10));
    // The size 4 by 6 is kept: left is 10 - 2 and top is 10 - 3.
    EXPECT_EQ(r, CRect(8, 7, 12, 13));
}

TEST(RectTest, ClampPoint)
{
    const CRect r(0, 0, 10, 10);
    // The clamped y is the bottom edge 10 itself, a point that Contains rejects.
    EXPECT_EQ(r.ClampPoint(CPt2i(-5, 20)), CPt2i(0, 10));
    EXPECT_EQ(r.ClampPoint(CPt2i(4, 6)), CPt2i(4, 6));
    // A margin of 8 on a side of 10 leaves the limits crossed, 8 at the low end and 2 at the high
    // end; the low one wins.
    EXPECT_EQ(r.ClampPointInside(CPt2i(100, 50), 8), CPt2i(8, 8));
    EXPECT_EQ(r.ClampPointInside(CPt2i(100, -50), 2), CPt2i(8, 2));
    EXPECT_EQ(r.ClampPointInside(CPt2i(5, 5), 2), CPt2i(5, 5));
}

TEST(RectTest, NormalizeInflateDeflateTranslate)
{
    CRect r(10, 20, 0, 5);
    r.Normalize();
    EXPECT_EQ(r, CRect(0, 5, 10, 20));
    r.Inflate(1, 2);
    EXPECT_EQ(r, CRect(-1, 3, 11, 22));
    r.Deflate(1, 2);
    EXPECT_EQ(r, CRect(0, 5, 10, 20));
    r.Inflate4(1, 2, 3, 4);
    // Inflate4 takes its amounts in the order left, right, top, bottom, unlike the constructor:
    // top is 5 - 3 = 2 and right is 10 + 2 = 12.
    EXPECT_EQ(r, CRect(-1, 2, 12, 24));
    EXPECT_EQ(r.Translated(CPt2i(1, -2)), CRect(0, 0, 13, 22));
}

TEST(RectTest, SnapToGridWidensOutward)
{
    CRect down(-7, 3, 11, 12);
    down.SnapToGrid(5, true);
    // The smaller edges round down and the larger ones up, also below zero: -7 goes to -10 and 11
    // to 15.
    EXPECT_EQ(down, CRect(-10, 0, 15, 15));
    // With y up, top is the larger value and is rounded up.
    CRect up(-7, 12, 11, 3);
    up.SnapToGrid(5, false);
    EXPECT_EQ(up, CRect(-10, 15, 15, 0));
}

TEST(RectTest, IntersectCountsSharedEdges)
{
    CRect target(1, 1, 2, 2);
    EXPECT_TRUE(target.Intersect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));
    // Rectangles that only touch at x = 10 do intersect, and the result has zero width.
    EXPECT_EQ(target, CRect(10, 0, 10, 10));

    target = CRect(1, 1, 2, 2);
    EXPECT_FALSE(target.Intersect(CRect(0, 0, 10, 10), CRect(11, 0, 20, 10)));
    // A miss returns false and leaves the target as it was, whereas GetIntersection below returns
    // a zero rectangle.
    EXPECT_EQ(target, CRect(1, 1, 2, 2));

    EXPECT_TRUE(CRect(0, 0, 10, 10).IntersectsWith(CRect(5, 5, 15, 15)));
    EXPECT_FALSE(CRect(0, 0, 10, 10).IntersectsWith(CRect(0, 11, 10, 15)));
    EXPECT_EQ(CRect(0, 0, 10, 10).GetIntersection(CRect(5, -5, 15, 5)), CRect(5, 0, 10, 5));
    EXPECT_EQ(CRect(0, 0, 10, 10).GetIntersection(CRect(20, 20, 30, 30)), CRect());
}

TEST(RectTest, UnionTreatsOnlyASinglePointAsEmpty)
{
    struct Case {
        CRect a, b, expected;
        bool bResult;
    };
    // The third case has zero width but a height of 5, so it still widens the union. In the fourth
    // both are single points: the result is false and the first point is kept.
    const Case cases[] = {
        {{5, 5, 5, 5}, {0, 0, 2, 2}, {0, 0, 2, 2}, true},
        {{0, 0, 2, 2}, {5, 5, 5, 5}, {0, 0, 2, 2}, true},
        {{0, 0, 0, 5}, {3, 3, 4, 4}, {0, 0, 4, 5}, true},
        {{5, 5, 5, 5}, {7, 7, 7, 7}, {5, 5, 5, 5}, false},
        {{-1, 2, 3, 4}, {0, -2, 1, 8}, {-1, -2, 3, 8}, true},
    };
    for (const Case& c : cases) {
        // Starts from a value that no case expects, so the fourth case also shows that Union
        // writes its target when it returns false.
        CRect r(9, 9, 9, 9);
        EXPECT_EQ(r.Union(c.a, c.b), c.bResult) << c.a.ToString();
        EXPECT_EQ(r, c.expected) << c.a.ToString();
        EXPECT_EQ(c.a.GetUnion(c.b), c.expected);
    }
    CRect grow(0, 0, 1, 1);
    EXPECT_TRUE(grow.UnionWith(CRect(4, 4, 6, 6)));
    EXPECT_EQ(grow, CRect(0, 0, 6, 6));
}

TEST(RectTest, RandomPointDrawsYThenXWithBothEdgesIncluded)
{
    const CRect r(10, 100, 13, 102);
    MATH_SeedRandom(RAND_STREAM_MAIN, 12345);
    CPt2i expected[20];
    for (CPt2i& pt : expected) {
        // Both coordinates come from one stream, so drawing x before y would give other points for
        // the same seed.
        pt.y = MATH_RandInt(100, 102, RAND_STREAM_MAIN);
        pt.x = MATH_RandInt(10, 13, RAND_STREAM_MAIN);
    }
    // The same seed replays the same numbers, now drawn through GetRandomPoint.
    MATH_SeedRandom(RAND_STREAM_MAIN, 12345);
    for (const CPt2i& want : expected) {
        const CPt2i pt = r.GetRandomPoint(RAND_STREAM_MAIN);
        EXPECT_EQ(pt, want);
        EXPECT_TRUE(r.ContainsInclusive(pt));
    }
}

TEST(RectTest, RecordRoundTripAndExactBytes)
{
    const CRect r(1, 2, 3, 4);
    const Bytes bytes = WriteRecord(r);
    // Five little-endian 32-bit ints: the version, then left, top, right and bottom.
    const Bytes expected = {1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
    CRect back;
    ASSERT_TRUE(ReadRecord(back, bytes));
    EXPECT_EQ(back, r);
}

TEST(RectTest, BrokenRecordFailsAndLeavesTheRectangle)
{
    // The edges differ from those of the rectangle read into below, so storing even one of them
    // before a failure would show.
    const Bytes good = ByteBuilder().Int(1).Int(-5).Int(6).Int(7).Int(8);
    const Bytes cases[] = {
        Cut(good, 1),                                       // cut inside bottom
        Cut(good, 17),                                      // only part of the version
        ByteBuilder().Int(2).Int(-5).Int(6).Int(7).Int(8),  // unknown version
        ByteBuilder().Int(0),                               // corrupted version, nothing more
    };
    for (const Bytes& bytes : cases) {
        CRect r(1, 2, 3, 4);
        EXPECT_FALSE(ReadRecord(r, bytes));
        EXPECT_EQ(r, CRect(1, 2, 3, 4));
    }
}

// Tests of CPt2i: rounding from vectors, scaling, headings, rotation and the 8-byte record.
#include "Math/Pt2i.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Math/Orientation.h"
#include "Math/Rect.h"
#include "Math/Vector2D.h"
#include "MathPrinters.h"
#include "MathRecordBytes.h"

using namespace mathtest;

TEST(Pt2iTest, FromVectorRoundsHalvesUp)
{
    // A half goes toward positive infinity, so -2.5 becomes -2 and not -3.
    EXPECT_EQ(CPt2i(CVector2D(2.5, -2.5)), CPt2i(3, -2));
    EXPECT_EQ(CPt2i(CVector2D(-2.6, 0.49)), CPt2i(-3, 0));
}

TEST(Pt2iTest, ScaleTruncatesTowardZero)
{
    // The products are -1.5 and 1.5, and both lose their fraction.
    EXPECT_EQ(CPt2i(-3, 3) * 0.5f, CPt2i(-1, 1));
    EXPECT_EQ(CPt2i(7, -7) * 1.5f, CPt2i(10, -10));
    // Out of the int range the product saturates rather than being undefined.
    EXPECT_EQ(CPt2i(2000000000, -2000000000) * 4.0f, CPt2i(2147483647, -2147483647 - 1));
}

TEST(Pt2iTest, AddingARectangleMovesIt)
{
    EXPECT_EQ(CPt2i(5, -1) + CRect(0, 0, 10, 20), CRect(5, -1, 15, 19));
}

TEST(Pt2iTest, SetDirectionScalesToTheLength)
{
    // The direction (3, 4) has length 5 and is stretched by 10 / 5.
    EXPECT_EQ(CPt2i(CPt2i(3, 4), 10.0), CPt2i(6, 8));
    // Each component is 7.07 in size and is rounded to 7.
    EXPECT_EQ(CPt2i(CPt2i(-1, 1), 10.0), CPt2i(-7, 7));
    // A zero vector has no direction, so it must stay zero without a division by its length.
    EXPECT_EQ(CPt2i(CPt2i(0, 0), 10.0), CPt2i(0, 0));
}

TEST(Pt2iTest, SetFromOrientationFollowsTheCompass)
{
    struct Case {
        float fHeading;
        bool bYDown;
        CPt2i expected;
    };
    // x is length * sin(heading), and y is length * cos(heading), negated when y points down. For
    // 22.5 degrees that is 3.83 and -9.24, rounded to (4, -9).
    const Case cases[] = {
        {0.0f, true, {0, -10}},   {90.0f, true, {10, 0}},  {45.0f, true, {7, -7}},
        {180.0f, true, {0, 10}},  {270.0f, true, {-10, 0}}, {22.5f, true, {4, -9}},
        {45.0f, false, {7, 7}},   {0.0f, false, {0, 10}},
    };
    for (const Case& c : cases) {
        COrientation heading;
        heading.SetAngle(c.fHeading);
        CPt2i pt;
        pt.SetFromOrientation(heading, 10.0, c.bYDown);
        EXPECT_EQ(pt, c.expected) << c.fHeading << (c.bYDown ? " y down" : " y up");
    }
}

TEST(Pt2iTest, GetOrientationIsTheHeadingOfTheVector)
{
    EXPECT_EQ(CPt2i(0, -5).GetOrientation().GetCompass16(), 0);
    EXPECT_EQ(CPt2i(5, 0).GetOrientation().GetCompass16(), 4);
    // Left and down is southwest, 225 degrees, and 225 / 22.5 = 10.
    EXPECT_EQ(CPt2i(-5, 5).GetOrientation().GetCompass16(), 10);
}

TEST(Pt2iTest, RotateTurnsFromXTowardY)
{
    // A quarter turn in radians, the unit Rotate takes. RotateAround takes degrees.
    const double dQuarter = std::acos(0.0);
    CPt2i pt(10, 0);
    pt.Rotate(dQuarter, false);
    EXPECT_EQ(pt, CPt2i(0, 10));
    // With y down the same turn goes toward north (negative y).
    pt = CPt2i(10, 0);
    pt.Rotate(dQuarter, true);
    EXPECT_EQ(pt, CPt2i(0, -10));
    // Both new components come from the old ones.
    pt = CPt2i(3, 4);
    pt.Rotate(2 * dQuarter, false);
    EXPECT_EQ(pt, CPt2i(-3, -4));
}

TEST(Pt2iTest, RotateAroundKeepsTheCentre)
{
    CPt2i pt(11, 10);
    // The offset (1, 0) from the centre turns into (0, 1) and is added back to the centre.
    pt.RotateAround(CPt2i(10, 10), 90.0, false);
    EXPECT_EQ(pt, CPt2i(10, 11));
    pt = CPt2i(20, 10);
    // The offset (10, 0) becomes (7.07, -7.07) with y down, so the point lands on (10 + 7, 10 -
    // 7).
    pt.RotateAround(CPt2i(10, 10), 45.0, true);
    EXPECT_EQ(pt, CPt2i(17, 3));
}

TEST(Pt2iTest, RecordIsXThenYWithoutVersion)
{
    const CPt2i pt(5, -1);
    const Bytes bytes = WriteRecord(pt);
    // The two ints follow each other directly, so a reader has no version number to check.
    EXPECT_EQ(bytes, Bytes(ByteBuilder().Int(5).Int(-1)));
    CPt2i back;
    ASSERT_TRUE(ReadRecord(back, bytes));
    EXPECT_EQ(back, pt);
}

TEST(Pt2iTest, ReadCutShortFailsAndKeepsThePoint)
{
    CPt2i pt(1, 2);
    EXPECT_FALSE(ReadRecord(pt, Cut(ByteBuilder().Int(5).Int(-1), 1)));
    // x must not be stored before y has been read.
    EXPECT_EQ(pt, CPt2i(1, 2));
}

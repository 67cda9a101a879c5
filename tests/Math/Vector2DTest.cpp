// Tests of CVector2D: the compiled trig tables, whole-degree rotation, length, angle and compass.
#include "Math/Vector2D.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Math/Orientation.h"
#include "Math/Pt2i.h"
#include "MathPrinters.h"

TEST(Vector2DTest, TablesHoldTheRoundedValues)
{
    EXPECT_EQ(CVector2D::s_adCos[0], 1.0);
    EXPECT_EQ(CVector2D::s_adCos[1], 0.999848);
    EXPECT_EQ(CVector2D::s_adSin[1], 0.017452);
    EXPECT_EQ(CVector2D::s_adCos[90], 0.0);
    EXPECT_EQ(CVector2D::s_adSin[90], 1.0);
    EXPECT_EQ(CVector2D::s_adCos[60], 0.5);
    EXPECT_EQ(CVector2D::s_adSin[210], -0.5);
    EXPECT_EQ(CVector2D::s_adSin[360], 0.0);
    // Every entry is the 6-decimal rounding of the true value.
    for (int d = 0; d <= 360; ++d) {
        const double dRadians = d * 0.017453292519943295;
        // Adding 0.0 turns a -0.0 into 0.0, as at 270 degrees, where the computed cosine is a tiny
        // negative number; the comparison takes both as equal.
        EXPECT_EQ(CVector2D::s_adCos[d], std::round(std::cos(dRadians) * 1e6) / 1e6 + 0.0) << d;
        EXPECT_EQ(CVector2D::s_adSin[d], std::round(std::sin(dRadians) * 1e6) / 1e6 + 0.0) << d;
    }
}

TEST(Vector2DTest, RotateDegreesNormalisesTheTurn)
{
    struct Case {
        int nDegrees;
        int nEquivalent; // table index the turn must use; 0 for none
    };
    // Whole turns are added or taken off until the index is in range: -450 + 720 = 270 and -721 +
    // 1080 = 359.
    const Case cases[] = {{-450, 270}, {720, 0}, {-360, 0}, {360, 0}, {0, 0},
                          {-1, 359},   {361, 1}, {-721, 359}, {1, 1}, {359, 359}};
    for (const Case& c : cases) {
        CVector2D v(3.0, -2.0);
        v.RotateDegrees(c.nDegrees);
        const double dCos = CVector2D::s_adCos[c.nEquivalent];
        const double dSin = CVector2D::s_adSin[c.nEquivalent];
        // Compared exactly, so the rotation must use these table entries in this formula. For
        // whole turns the vector must come back unchanged.
        EXPECT_EQ(v.x, c.nEquivalent == 0 ? 3.0 : dCos * 3.0 - dSin * -2.0) << c.nDegrees;
        EXPECT_EQ(v.y, c.nEquivalent == 0 ? -2.0 : dSin * 3.0 + dCos * -2.0) << c.nDegrees;
    }
    CVector2D v(1.0, 0.0);
    v.RotateDegrees(1);
    EXPECT_EQ(v.x, 0.999848);
    EXPECT_EQ(v.y, 0.017452);
}

TEST(Vector2DTest, RotateUsesTheTablesOnlyForWholeDegrees)
{
    CVector2D whole(1.0, 0.0);
    // The second argument says whether the angle is in radians. One whole degree gives the
    // 6-decimal table value.
    whole.Rotate(1.0, false);
    EXPECT_EQ(whole.x, 0.999848);
    EXPECT_EQ(whole.y, 0.017452);

    CVector2D radians(1.0, 0.0);
    radians.Rotate(1.0 * 0.017453292519943295, true);
    EXPECT_EQ(radians.x, std::cos(0.017453292519943295));
    // The same turn given in radians must use the full-precision cosine, not the table's rounded
    // one.
    EXPECT_NE(radians.x, 0.999848);

    CVector2D fraction(0.0, 2.0);
    fraction.Rotate(90.5, false);
    // A turn of (0, 2) by an angle a gives (-2 sin a, 2 cos a); 90.5 has no table entry, so the
    // result is far closer than six decimals.
    EXPECT_NEAR(fraction.x, -2.0 * std::sin(90.5 * 0.017453292519943295), 1e-12);
    EXPECT_NEAR(fraction.y, 2.0 * std::cos(90.5 * 0.017453292519943295), 1e-12);
}

TEST(Vector2DTest, SetLengthScalesButKeepsZero)
{
    CVector2D v(3.0, -4.0);
    v.SetLength(10.0);
    // The length goes from 5 to 10, so both components double and the direction stays.
    EXPECT_TRUE(v.IsEqual(CVector2D(6.0, -8.0)));
    CVector2D zero;
    // A zero vector has no direction to stretch along, so it stays zero instead of being divided
    // by its length.
    zero.SetLength(5.0);
    EXPECT_EQ(zero.x, 0.0);
    EXPECT_EQ(zero.y, 0.0);
}

TEST(Vector2DTest, ComparisonsAndAngle)
{
    EXPECT_TRUE(CVector2D(1.0, 1.0).IsEqual(CVector2D(1.000009, 0.999991)));
    // The tolerance applies to each component: a difference of 0.000009 passes and one of 0.00001
    // already fails.
    EXPECT_FALSE(CVector2D(1.0, 1.0).IsEqual(CVector2D(1.00001, 1.0)));
    // Both components must lie in the range, and both of its ends belong to it.
    EXPECT_TRUE(CVector2D(-2.0, 2.0).IsWithin(-2.0, 2.0));
    EXPECT_FALSE(CVector2D(-2.0, 2.1).IsWithin(-2.0, 2.0));
    EXPECT_DOUBLE_EQ(CVector2D(0.0, 1.0).GetAngle(), std::acos(0.0));
    // Angles run on past half a turn: (0, -1) gives three quarter turns, not minus one.
    EXPECT_DOUBLE_EQ(CVector2D(0.0, -1.0).GetAngle(), 3.0 * std::acos(0.0));
    EXPECT_EQ(CVector2D(1.0, 0.0).GetAngle(), 0.0);
    const CVector2D sum = CVector2D(1.0, 2.0) + CVector2D(CPt2i(3, -4)) * 2.0 - CVector2D(1.0, 1.0);
    EXPECT_TRUE(sum.IsEqual(CVector2D(6.0, -7.0)));
}

TEST(Vector2DTest, GetOrientationPicksTheCompassSector)
{
    // The thresholds are written as floats and then widened, so the cases below hit exactly the
    // float's value; the double 0.1989 would lie slightly beside it.
    const double t1 = double(0.1989f);
    const double t4 = double(5.0273f);
    const double u1 = double(0.4142f);
    const double u2 = double(2.4142f);
    struct Case {
        double x, y;
        int nSectors;
        int nExpected;
    };
    // Expected values count steps of 22.5 degrees clockwise from north, with y pointing down: (0,
    // -5) is 0 and (5, 0) is 4. Eight-sector cases use the same unit, so their results are even.
    // Cases with t1, t4, u1 or u2 lie exactly on a sector's border and show which side owns it.
    const Case cases[] = {
        // Axes, and the zero vector, which counts as west.
        {0, 0, 16, 12}, {5, 0, 16, 4}, {-5, 0, 16, 12}, {0, -5, 16, 0}, {0, 5, 16, 8},
        {1, -1, 16, 2}, {3, 1, 16, 5}, {-1, 1, 16, 10}, {-1, -1, 16, 14},
        // North-east and south-west compare with <=, south-east and north-west with <.
        {1, -t1, 16, 4}, {1, t1, 16, 5}, {-1, t1, 16, 12}, {-1, -t1, 16, 13},
        {1, -t4, 16, 1}, {1, t4, 16, 8}, {-1, t4, 16, 9}, {-1, -t4, 16, 0},
        {1, -6, 16, 0}, {1, 6, 16, 8},
        // Eight sectors: <= the first threshold, < the second.
        {1, -1, 8, 2}, {1, -3, 8, 0}, {1, 3, 8, 8}, {-3, 1, 8, 12}, {-1, 1, 8, 10}, {-1, -1, 8, 14},
        {1, -u1, 8, 4}, {-1, -u1, 8, 12}, {1, -u2, 8, 0}, {-1, u2, 8, 8}, {-1, -u2, 8, 0},
    };
    for (const Case& c : cases) {
        const COrientation heading = CVector2D(c.x, c.y).GetOrientation(c.nSectors);
        // For example, east is 4 * 22.5 = 90 degrees; multiples of 22.5 this small are exact in a
        // float, so equality is enough.
        EXPECT_EQ(heading.GetAngle(), c.nExpected * 22.5f)
            << "(" << c.x << ", " << c.y << ") with " << c.nSectors << " sectors";
    }
}

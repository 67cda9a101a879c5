// Tests of COrientation: normalisation, compass points, sector differences and the records.
#include "Math/Orientation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Math/Pt2i.h"
#include "MathRecordBytes.h"

using namespace mathtest;

namespace {

// Goes through SetAngle, so a heading built here is already normalised: At(355) stays 355, while
// At(-10) holds 350.
COrientation At(float fDegrees)
{
    COrientation o;
    o.SetAngle(fDegrees);
    return o;
}

} // namespace

TEST(OrientationTest, SetAngleNormalisesIntoTheCircle)
{
    struct Case {
        float fIn, fOut;
    };
    const Case cases[] = {
        {0.0f, 0.0f},     {-10.0f, 350.0f}, {-370.0f, 350.0f}, {360.0f, 0.0f}, {725.0f, 5.0f},
        {359.5f, 359.5f}, {-0.0f, 0.0f},    {-720.0f, 0.0f},
        // Negative whole turns and tiny negative angles would land on 360 itself.
        {-360.0f, 0.0f},  {-1e-6f, 0.0f},
        // Values that are no angle become north.
        {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 0.0f},
    };
    for (const Case& c : cases) {
        const float f = At(c.fIn).GetAngle();
        EXPECT_EQ(f, c.fOut) << c.fIn;
        // EXPECT_EQ takes -0.0f and 0.0f as equal, so the sign bit has to be checked separately.
        EXPECT_FALSE(std::signbit(f)) << c.fIn;
    }
    // For angles this large only the range is checked. 360 itself must not come out, since the
    // circle is half open.
    for (float f : {1e30f, -1e30f, 123456789.0f, -98765.4f}) {
        const float fAngle = At(f).GetAngle();
        EXPECT_TRUE(fAngle >= 0.0f && fAngle < 360.0f) << f;
    }
}

TEST(OrientationTest, ConstructFromSectors)
{
    struct Case {
        int nSectors, n;
        float fAngle;
    };
    // The angle is n * 360 / nSectors, wrapped into the circle: 5 of 16 is 5 * 22.5 = 112.5, 9 of
    // 8 wraps to 1 and gives 45, and -1 of 16 is 360 - 22.5 = 337.5. With 7 sectors the result is
    // expected to be north, not 51.4.
    const Case cases[] = {{16, 5, 112.5f}, {4, 3, 270.0f}, {8, 9, 45.0f}, {360, -90, 270.0f}, {7, 1, 0.0f},
                          {16, -1, 337.5f}};
    for (const Case& c : cases) EXPECT_EQ(COrientation(c.nSectors, c.n).GetAngle(), c.fAngle);
    COrientation o;
    o.SetCompass8(3);
    EXPECT_EQ(o.GetAngle(), 135.0f);
    EXPECT_EQ(ORIENT_GetSector16(4).GetAngle(), 90.0f);
    // Sector 17 wraps to 17 - 16 = 1.
    EXPECT_EQ(ORIENT_GetSector16(17).GetAngle(), 22.5f);
}

TEST(OrientationTest, FromVectorClockwiseFromNorth)
{
    struct Case {
        CPt2i d;
        int nCompass16;
    };
    // Here y grows downward, so (0, -1) is north and (1, 0) is east. The vector (-3, -7) lies
    // about 23.2 degrees west of north, at 336.8, and 336.8 / 22.5 = 14.97 rounds to point 15.
    const Case cases[] = {{{0, -1}, 0}, {{1, 0}, 4}, {{0, 1}, 8}, {{-1, 0}, 12}, {{1, -1}, 2}, {{-3, -7}, 15}};
    for (const Case& c : cases) {
        COrientation o;
        o.SetFromVector(c.d);
        EXPECT_EQ(o.GetCompass16(), c.nCompass16) << c.d.x << "," << c.d.y;
    }
    COrientation north;
    north.SetFromVector(CPt2i(0, -1));
    EXPECT_EQ(north.GetAngle(), 0.0f);
    // The heading runs from the first point to the second: one step right is east, and a larger y
    // is south.
    EXPECT_NEAR(MATH_GetOrientation(CPt2i(5, 5), CPt2i(6, 5)).GetAngle(), 90.0f, 1e-4f);
    EXPECT_NEAR(MATH_GetOrientation(CPt2i(5, 5), CPt2i(5, 9)).GetAngle(), 180.0f, 1e-4f);
}

TEST(OrientationTest, CompassPointsRoundToTheNearest)
{
    struct Case {
        float fAngle;
        int n4, n8, n16;
    };
    // A heading exactly halfway goes to the next point clockwise: 11.25 is half of 22.5 and gives
    // point 1, while 11.24 still gives 0. Rounding up past the last point has to wrap: 354 is
    // nearest to point 16 of 16, which is 0 again, and 315 is halfway to point 4 of 4.
    const Case cases[] = {
        {0.0f, 0, 0, 0},     {44.9f, 0, 1, 2},   {45.0f, 1, 1, 2},    {350.0f, 0, 0, 0},
        {11.24f, 0, 0, 0},   {11.25f, 0, 0, 1},  {354.0f, 0, 0, 0},   {22.5f, 0, 1, 1},
        {22.4f, 0, 0, 1},    {135.0f, 2, 3, 6},  {314.9f, 3, 7, 14},  {315.0f, 0, 7, 14},
    };
    for (const Case& c : cases) {
        const COrientation o = At(c.fAngle);
        EXPECT_EQ(o.GetCompass4(), c.n4) << c.fAngle;
        EXPECT_EQ(o.GetCompass8(), c.n8) << c.fAngle;
        EXPECT_EQ(o.GetCompass16(), c.n16) << c.fAngle;
    }
}

TEST(OrientationTest, DifferencesBetweenHeadings)
{
    // The distance is the shorter way round, so it is at most 8: 202.5 is sector 9, and 16 - 9 =
    // 7.
    EXPECT_EQ(At(0).GetSector16Distance(At(202.5f)), 7);
    EXPECT_EQ(At(0).GetSector16Distance(At(180)), 8);
    EXPECT_EQ(At(90).GetSector16Distance(At(45)), 2);
    // The difference is directed, from this heading clockwise to the argument: sector 2 minus
    // sector 4 is -2, which wraps to 14. Swapping the two headings gives 2.
    EXPECT_EQ(At(90).GetSector16Difference(At(45)), 14);
    EXPECT_EQ(At(45).GetSector16Difference(At(90)), 2);
    EXPECT_EQ(At(90).GetSector8Difference(At(45)), 7);
    EXPECT_EQ(At(90).GetDifference(At(45), 16), 14);
    EXPECT_EQ(At(90).GetDifference(At(45), 8), 7);
    // The exact turn is 10.9 - 350.5 + 360 = 20.4 degrees, and the reverse is 339.6. The whole
    // results 20 and 340 still add up to a full circle.
    EXPECT_EQ(At(350.5f).GetDifference(At(10.9f), 360), 20);
    EXPECT_EQ(At(10.9f).GetDifference(At(350.5f), 360), 340);
    EXPECT_TRUE(At(355).IsSameDirection(At(5)));
    EXPECT_FALSE(At(0).IsSameDirection(At(12)));
    // GetCompass16 puts 0 and 11.25 on different points, so equal compass points are not what
    // makes two directions the same. The limit of 11.25 is included.
    EXPECT_TRUE(At(0).IsSameDirection(At(11.25f)));
}

TEST(OrientationTest, MathAngleOppositeAndSums)
{
    // The mathematical angle runs counterclockwise from east, so it is 90 minus the heading,
    // wrapped: 90 - 180 = -90 becomes 270.
    EXPECT_EQ(At(0).GetMathAngle(), 90.0);
    EXPECT_EQ(At(90).GetMathAngle(), 0.0);
    EXPECT_EQ(At(180).GetMathAngle(), 270.0);
    EXPECT_EQ(At(100).GetOpposite().GetAngle(), 280.0f);
    EXPECT_EQ(At(200).GetOpposite().GetAngle(), 20.0f);
    EXPECT_EQ((At(300) + At(90)).GetAngle(), 30.0f);
    EXPECT_EQ((At(30) - At(90)).GetAngle(), 300.0f);
    EXPECT_EQ((At(90) - At(90)).GetAngle(), 0.0f);
}

TEST(OrientationTest, RecordIsWrittenAsVersion2)
{
    // 123.25 has an exact float form, so the value read back can be compared without a tolerance.
    const COrientation o = At(123.25f);
    const Bytes bytes = WriteRecord(o);
    EXPECT_EQ(bytes, Bytes(ByteBuilder().Int(2).Float(123.25f)));
    COrientation back;
    ASSERT_TRUE(ReadRecord(back, bytes));
    EXPECT_EQ(back.GetAngle(), 123.25f);
}

TEST(OrientationTest, OlderRecordsAreRead)
{
    struct Case {
        Bytes bytes;
        float fAngle;
    };
    // A version 1 record holds a sector number out of 16 instead of an angle: 5 gives 5 * 22.5 =
    // 112.5, and -4 gives -90, normalised to 270.
    const Case cases[] = {
        {ByteBuilder().Int(1).Int(5), 112.5f},
        {ByteBuilder().Int(1).Int(20), 90.0f},  // 450 normalised
        {ByteBuilder().Int(1).Int(-4), 270.0f},
        // A version-2 angle outside the circle (as older writers could leave) is normalised.
        {ByteBuilder().Int(2).Float(360.0f), 0.0f},
        {ByteBuilder().Int(2).Float(-90.0f), 270.0f},
        {ByteBuilder().Int(2).Float(-0.0f), 0.0f},
    };
    for (const Case& c : cases) {
        // No case expects 1, so a read that leaves the heading alone cannot pass.
        COrientation o = At(1.0f);
        EXPECT_TRUE(ReadRecord(o, c.bytes));
        EXPECT_EQ(o.GetAngle(), c.fAngle);
        EXPECT_FALSE(std::signbit(o.GetAngle())) << "no negative zero";
    }
}

TEST(OrientationTest, BrokenRecordFailsAndKeepsTheHeading)
{
    // A NaN or infinite angle must make the read fail, although SetAngle would accept it and turn
    // it into north. The version also has to be one that is known, and the last record is too
    // short to hold even that number.
    const Bytes cases[] = {
        Cut(ByteBuilder().Int(2).Float(10.0f), 1),
        Cut(ByteBuilder().Int(1).Int(3), 4),
        ByteBuilder().Int(3).Float(10.0f),
        ByteBuilder().Int(2).Float(std::numeric_limits<float>::quiet_NaN()),
        ByteBuilder().Int(2).Float(-std::numeric_limits<float>::infinity()),
        Bytes{2, 0},
    };
    for (const Bytes& bytes : cases) {
        COrientation o = At(45.0f);
        EXPECT_FALSE(ReadRecord(o, bytes));
        EXPECT_EQ(o.GetAngle(), 45.0f);
    }
}

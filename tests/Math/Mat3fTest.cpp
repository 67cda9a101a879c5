// Tests of the 3x3 rotation matrix, its Euler angles and the ZYX rotation.
#include "Math/Mat3f.h"

#include <gtest/gtest.h>

#include "Math/Geometry.h"

namespace
{
void ExpectNear(const CVec3f& a, const CVec3f& b, float fTolerance = 1e-6f)
{
    EXPECT_NEAR(a.x, b.x, fTolerance);
    EXPECT_NEAR(a.y, b.y, fTolerance);
    EXPECT_NEAR(a.z, b.z, fTolerance);
}

void ExpectOrthonormal(const CMat3f& m)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            const float fDot = m.m[i][0] * m.m[j][0] + m.m[i][1] * m.m[j][1] + m.m[i][2] * m.m[j][2];
            EXPECT_NEAR(fDot, i == j ? 1.0f : 0.0f, 1e-6f);
        }
}
} // namespace

TEST(Mat3f, ProductsFollowRowTimesColumn)
{
    const CMat3f a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const CMat3f b(9, 8, 7, 6, 5, 4, 3, 2, 1);
    const CMat3f ab = a * b;
    const float afExpected[9] = {30, 24, 18, 84, 69, 54, 138, 114, 90};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(ab.m[i / 3][i % 3], afExpected[i]) << i;
    ExpectNear(a * CVec3f(1, 0, -1), CVec3f(-2, -2, -2));
    const CMat3f id;
    ExpectNear(id * CVec3f(3, 4, 5), CVec3f(3, 4, 5));
}

TEST(Mat3f, KnownRotations)
{
    const struct
    {
        float a, b, c;
        CVec3f in, out;
    } aCases[] = {
        {MATH_HALF_PI, 0, 0, {0, 1, 0}, {0, 0, 1}}, // about x: y to z
        {0, MATH_HALF_PI, 0, {0, 0, 1}, {1, 0, 0}}, // about y: z to x
        {0, 0, MATH_HALF_PI, {1, 0, 0}, {0, 1, 0}}, // about z: x to y
        {MATH_PI, 0, 0, {0, 1, 0}, {0, -1, 0}},
        // Rx(a) Ry(b) Rz(c): z is applied first.
        {MATH_HALF_PI, 0, MATH_HALF_PI, {1, 0, 0}, {0, 0, 1}},
    };
    for (const auto& c : aCases)
    {
        CMat3f m;
        m.FromEulerAnglesXYZ(c.a, c.b, c.c);
        ExpectOrthonormal(m);
        ExpectNear(m * c.in, c.out);
    }
}

TEST(Mat3f, EulerAnglesRoundTripAndPoles)
{
    const float aafAngles[][3] = {{0.1f, 0.2f, 0.3f}, {-1.0f, 0.7f, 2.5f}, {3.0f, -1.2f, -0.4f}, {0, 0, 0}};
    for (const auto& angles : aafAngles)
    {
        CMat3f m;
        m.FromEulerAnglesXYZ(angles[0], angles[1], angles[2]);
        float a = 0, b = 0, c = 0;
        EXPECT_TRUE(m.ToEulerAnglesXYZ(a, b, c));
        EXPECT_NEAR(a, angles[0], 1e-5f);
        EXPECT_NEAR(b, angles[1], 1e-5f);
        EXPECT_NEAR(c, angles[2], 1e-5f);
    }
    for (float fSign : {1.0f, -1.0f})
    {
        CMat3f m;
        m.FromEulerAnglesXYZ(0.4f, fSign * MATH_HALF_PI, 0.0f);
        m.m[0][2] = fSign; // exactly at the pole
        float a = 0, b = 0, c = 9;
        EXPECT_FALSE(m.ToEulerAnglesXYZ(a, b, c));
        EXPECT_EQ(b, fSign * MATH_HALF_PI);
        EXPECT_EQ(c, 0.0f);
        // The same rotation is rebuilt from the angles returned.
        CMat3f rebuilt;
        rebuilt.FromEulerAnglesXYZ(a, b, c);
        ExpectNear(rebuilt * CVec3f(0.3f, -0.5f, 0.8f), m * CVec3f(0.3f, -0.5f, 0.8f), 1e-5f);
    }
}

TEST(Mat3f, RotationZYXIsTheReverseOrder)
{
    const CMat3f zyx = MATH_GetRotationMatrixZYX(0.3, -0.8, 1.1);
    CMat3f rx, ry, rz;
    rx.FromEulerAnglesXYZ(0.3f, 0, 0);
    ry.FromEulerAnglesXYZ(0, -0.8f, 0);
    rz.FromEulerAnglesXYZ(0, 0, 1.1f);
    const CMat3f expected = rz * ry * rx;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(zyx.m[i][j], expected.m[i][j], 1e-6f);
    // x is turned first: (1, 0, 0) stays, then z turns it to y (the XYZ order would give z).
    ExpectNear(MATH_GetRotationMatrixZYX(MATH_HALF_PI, 0, MATH_HALF_PI) * CVec3f(1, 0, 0), CVec3f(0, 1, 0));
}

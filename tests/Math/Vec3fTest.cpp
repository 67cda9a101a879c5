// Tests of the single-precision 3-vector and 2-vector.
#include "Math/Vec3f.h"

#include <cfloat>

#include <gtest/gtest.h>

#include "Math/Vec2f.h"

TEST(Vec3f, NormalizeTable)
{
    // Normalize returns the length from before the scaling, or 0 when it leaves the vector alone:
    // (0, 3, 4) returns 5 and becomes (0, 0.6, 0.8).
    const struct
    {
        CVec3f v;
        float fTolerance;
        float fReturned;
        CVec3f expected;
    } aCases[] = {
        {{0, 0, 0}, 1e-6f, 0.0f, {0, 0, 0}},        {{0, 3, 4}, 1e-6f, 5.0f, {0, 0.6f, 0.8f}},
        {{1e-7f, 0, 0}, 1e-6f, 0.0f, {1e-7f, 0, 0}}, {{-2, 0, 0}, 1e-6f, 2.0f, {-1, 0, 0}},
        {{0, 0, 2}, 2.0f, 0.0f, {0, 0, 2}}, // the length must exceed the tolerance
    };
    for (const auto& c : aCases)
    {
        CVec3f v = c.v;
        EXPECT_EQ(v.Normalize(c.fTolerance), c.fReturned);
        EXPECT_FALSE(v != c.expected) << v.x << "," << v.y << "," << v.z;
    }
    CVec2f v2(3, 4);
    EXPECT_EQ(v2.Normalize(1e-6f), 5.0f);
    EXPECT_FLOAT_EQ(v2.x, 0.6f);
    EXPECT_FLOAT_EQ(v2.y, 0.8f);
    CVec2f zero;
    EXPECT_EQ(zero.Normalize(1e-6f), 0.0f);
    EXPECT_EQ(zero.x, 0.0f);
}

TEST(Vec3f, DivisionByZeroGivesTheLargestFloat)
{
    // Each component becomes FLT_MAX whatever its sign, and even 0 / 0 does, where IEEE division
    // would give infinities and a NaN.
    const CVec3f v = CVec3f(1, -2, 0) / 0.0f;
    EXPECT_EQ(v.x, FLT_MAX);
    EXPECT_EQ(v.y, FLT_MAX);
    EXPECT_EQ(v.z, FLT_MAX);
    const CVec3f h = CVec3f(2, -4, 6) / 2.0f;
    EXPECT_FALSE(h != CVec3f(1, -2, 3));
}

TEST(Vec3f, CrossProductIdentities)
{
    const CVec3f x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // The three products fix a right-handed system; swapping the operands flips the sign, as
    // checked with minusC.
    EXPECT_FALSE(x.Cross(y) != z);
    EXPECT_FALSE(y.Cross(z) != x);
    EXPECT_FALSE(z.Cross(x) != y);
    const CVec3f a(1.5f, -2, 3), b(-4, 0.5f, 2);
    const CVec3f c = a.Cross(b);
    // The inputs are short binary fractions, so the sum has no rounding: -8.25 + 30 - 21.75 is
    // exactly 0.
    EXPECT_FLOAT_EQ(c.Dot(a), 0.0f);
    EXPECT_FLOAT_EQ(c.Dot(b), 0.0f);
    const CVec3f minusC = b.Cross(a);
    EXPECT_FALSE(minusC != CVec3f(-c.x, -c.y, -c.z));
    // The plain cross product has z = 6; UnitCross scales it to length 1.
    EXPECT_FLOAT_EQ(CVec3f(2, 0, 0).UnitCross(CVec3f(0, 3, 0)).z, 1.0f);
    EXPECT_FALSE(a.UnitCross(a) != CVec3f(0, 0, 0)); // parallel: too short to normalise
}

TEST(Vec3f, ArithmeticOperators)
{
    CVec3f v(1, 2, 3);
    v += CVec3f(1, 1, 1);
    v *= 2.0f;
    EXPECT_FALSE(v != CVec3f(4, 6, 8));
    EXPECT_FALSE(0.5f * v != CVec3f(2, 3, 4));
    EXPECT_FALSE(v - CVec3f(4, 6, 8) != CVec3f());
    EXPECT_FALSE(MATH_AddVec3f(v, CVec3f(-4, -6, -8)) != CVec3f());
    EXPECT_FLOAT_EQ(CVec3f(2, 3, 6).Length(), 7.0f);
    EXPECT_FLOAT_EQ(CVec3f(2, 3, 6).SquaredLength(), 49.0f);
    // The comparison has no tolerance: 1e-30 already counts as a difference, so the EXPECT_FALSE
    // checks on != in these tests demand exact results.
    EXPECT_TRUE(CVec3f(0, 0, 0) != CVec3f(0, 0, 1e-30f));
    // By component: 2 * (1 + 3 - 1) = 6 and 2 * (2 + 4 - 1) = 10.
    const CVec2f w = 2.0f * (CVec2f(1, 2) + CVec2f(3, 4) - CVec2f(1, 1));
    EXPECT_EQ(w.x, 6.0f);
    EXPECT_EQ(w.y, 10.0f);
    EXPECT_EQ(CVec2f(1, 2).Dot(CVec2f(3, 4)), 11.0f);
}

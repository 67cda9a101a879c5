// Tests of MATH_Sin, MATH_Cos and MATH_Atan2: pinned bits, accuracy against long double, special values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Math/MathUtil.h"

namespace
{
// Checks sine, cosine and arctangent by exact results for chosen inputs, by closeness to the long
// double library over pseudo-random inputs, and by signs, infinities and NaN at the edges.
// UlpDistance serves the second check: it reads two doubles as integers, maps them to one rising
// scale and returns how many representable steps lie between them.
int64_t UlpDistance(double a, double b)
{
    int64_t x = 0;
    int64_t y = 0;
    // Copying the bytes is the defined way to get at the bits; a pointer cast would break the
    // aliasing rules.
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    // Negative doubles order backwards when read as integers. The subtraction turns them round and
    // makes -0.0, whose bits equal INT64_MIN, the same 0 as +0.0.
    if (x < 0)
        x = INT64_MIN - x;
    if (y < 0)
        y = INT64_MIN - y;
    return x > y ? x - y : y - x;
}
} // namespace

// These bits are what both machines of a lockstep battle compute; a change here splits them.
TEST(MathTrig, PinnedBits)
{
    // Hexadecimal literals state each double exactly, with no decimal rounding in between.
    const struct
    {
        double x, dSin, dCos;
    } aSinCos[] = {
        {0x1p-1, 0x1.eaee8744b05fp-2, 0x1.c1528065b7d5p-1},
        {0x1p+0, 0x1.aed548f090ceep-1, 0x1.14a280fb5068cp-1},
        {0x1p+1, 0x1.d18f6ead1b446p-1, -0x1.aa22657537205p-2},
        {0x1.8p+1, 0x1.210386db6d55bp-3, -0x1.fae04be85e5d2p-1},
        {-0x1.921fb54442d18p-1, -0x1.6a09e667f3bccp-1, 0x1.6a09e667f3bcdp-1},
        {0x1.12e0be826d695p-30, 0x1.12e0be826d695p-30, 0x1p+0},
        {0x1.9p+6, -0x1.03425b78c4db8p-1, 0x1.b981dbf665fdfp-1},
        {0x1.81cd6c8b43958p+13, -0x1.687d5890974a5p-1, 0x1.6b94c3bbe24b8p-1},
        {0x1.1df46a2529d39p-6, 0x1.1df0b2b89dd1ep-6, 0x1.ffec097f5af8ap-1},
        {-0x1.6p+2, 0x1.693c94e0ab057p-1, 0x1.6ad6c3c07d448p-1},
    };
    for (const auto& c : aSinCos)
    {
        EXPECT_EQ(MATH_Sin(c.x), c.dSin) << std::hexfloat << c.x;
        EXPECT_EQ(MATH_Cos(c.x), c.dCos) << std::hexfloat << c.x;
    }
    const struct
    {
        double y, x, dExpected;
    } aAtan[] = {
        {0x1p+0, 0x1p+0, 0x1.921fb54442d18p-1},
        {-0x1p+0, -0x1p+0, -0x1.2d97c7f3321d2p+1},
        {0x1p+0, -0x1p+0, 0x1.2d97c7f3321d2p+1},
        {0x1p-1, 0x1p+1, 0x1.f5b75f92c80ddp-3},
        {0x1.8p+1, -0x1p-2, 0x1.a76873ac2bc7dp+0},
        {-0x1p+1, 0x1.cp+2, -0x1.1cfa95f7a8dcep-2},
        {0x1.79ca10c924223p-67, -0x1p+0, 0x1.921fb54442d18p+1},
        {0x1p+0, 0x0p+0, 0x1.921fb54442d18p+0},
    };
    for (const auto& c : aAtan)
        EXPECT_EQ(MATH_Atan2(c.y, c.x), c.dExpected) << std::hexfloat << c.y << " " << c.x;
}

TEST(MathTrig, WithinOneUlpOfLongDoubleOverTheBattleRange)
{
    // The fixed start value repeats the same inputs in every run, so a failure can be reproduced.
    uint64_t uState = 12345;
    const auto Next = [&uState](double dRange) {
        uState = uState * 6364136223846793005ULL + 1442695040888963407ULL;
        // The upper 53 bits fill a double exactly, giving [0, 1), then [-1, 1) and finally the
        // range; a half becomes 0.
        return (static_cast<double>(uState >> 11) * 0x1p-53 * 2.0 - 1.0) * dRange;
    };
    for (int i = 0; i < 200000; ++i)
    {
        // The periods 2 and 3 differ, so small and large x each meet small and large y.
        const double x = Next(i % 2 == 0 ? 8.0 : 200000.0);
        const double y = Next(i % 3 == 0 ? 1e-3 : 30000.0);
        const long double lx = x;
        // The reference is rounded to double only once, after the long double computation.
        ASSERT_LE(UlpDistance(MATH_Sin(x), static_cast<double>(std::sin(lx))), 1) << std::hexfloat << x;
        ASSERT_LE(UlpDistance(MATH_Cos(x), static_cast<double>(std::cos(lx))), 1) << std::hexfloat << x;
        ASSERT_LE(UlpDistance(MATH_Atan2(y, x), static_cast<double>(std::atan2(static_cast<long double>(y), lx))), 1)
            << std::hexfloat << y << " " << x;
    }
}

TEST(MathTrig, SpecialValues)
{
    const double dPi = 0x1.921fb54442d18p+1;
    const double dInf = INFINITY;
    const struct
    {
        double y, x, dExpected;
    } aCases[] = {
        {0.0, 1.0, 0.0},       {-0.0, 1.0, -0.0},     {0.0, -1.0, dPi},           {-0.0, -1.0, -dPi},
        {0.0, -0.0, dPi},      {0.0, 0.0, 0.0},       {5.0, 0.0, dPi / 2},        {-5.0, -0.0, -dPi / 2},
        {1.0, dInf, 0.0},      {1.0, -dInf, dPi},     {-1.0, -dInf, -dPi},        {dInf, 3.0, dPi / 2},
        {dInf, dInf, dPi / 4}, {-dInf, -dInf, -0.75 * dPi},
    };
    for (const auto& c : aCases)
    {
        const double d = MATH_Atan2(c.y, c.x);
        EXPECT_EQ(d, c.dExpected) << c.y << " " << c.x;
        // 0.0 and -0.0 compare equal, so the sign of a zero result needs its own check.
        EXPECT_EQ(std::signbit(d), std::signbit(c.dExpected)) << c.y << " " << c.x;
    }
    // NaN is unequal even to itself, which rules out an EXPECT_EQ here.
    EXPECT_TRUE(std::isnan(MATH_Atan2(NAN, 1.0)));
    EXPECT_TRUE(std::isnan(MATH_Sin(dInf)));
    EXPECT_TRUE(std::isnan(MATH_Cos(NAN)));
    EXPECT_EQ(MATH_Sin(-0.0), -0.0);
    EXPECT_TRUE(std::signbit(MATH_Sin(-0.0)));
    EXPECT_EQ(MATH_Cos(0.0), 1.0);
}

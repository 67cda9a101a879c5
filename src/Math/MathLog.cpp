// MATH_Log: a natural logarithm that does not depend on the C library's implementation.
#include <cmath>
#include <limits>

#include "Math/MathUtil.h"

// The sum is carried in double-double arithmetic (a value as hi + lo) so that the final rounding
// to double is almost always the correctly rounded result. Only +, -, *, / are used; the project is
// compiled without floating-point contraction, so every step rounds the same way everywhere.
namespace
{
struct SDouble2
{
    double hi;
    double lo;
};

SDouble2 TwoSum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

SDouble2 FastTwoSum(double a, double b)
{
    const double s = a + b;
    return {s, b - (s - a)};
}

SDouble2 Split(double a)
{
    const double c = 134217729.0 * a; // 2^27 + 1
    const double hi = c - (c - a);
    return {hi, a - hi};
}

SDouble2 TwoProduct(double a, double b)
{
    const double p = a * b;
    const SDouble2 sa = Split(a);
    const SDouble2 sb = Split(b);
    const double e = ((sa.hi * sb.hi - p) + sa.hi * sb.lo + sa.lo * sb.hi) + sa.lo * sb.lo;
    return {p, e};
}

SDouble2 Add(SDouble2 a, SDouble2 b)
{
    const SDouble2 s = TwoSum(a.hi, b.hi);
    return FastTwoSum(s.hi, s.lo + (a.lo + b.lo));
}

SDouble2 Multiply(SDouble2 a, SDouble2 b)
{
    const SDouble2 p = TwoProduct(a.hi, b.hi);
    return FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

SDouble2 Divide(SDouble2 a, SDouble2 b)
{
    const double q1 = a.hi / b.hi;
    const SDouble2 qb = Multiply(b, {q1, 0.0});
    const SDouble2 r = Add(a, {-qb.hi, -qb.lo});
    return FastTwoSum(q1, r.hi / b.hi);
}

// ln 2 to about 106 bits.
constexpr double LN2_HI = 0x1.62e42fefa39efp-1;
constexpr double LN2_LO = 0x1.abc9e3b39803fp-56;

// ln m for m in [sqrt(1/2), sqrt(2)): 2 atanh(u) with u = (m - 1) / (m + 1), |u| < 0.172.
SDouble2 LogOfMantissa(double m)
{
    const double f = m - 1.0; // exact in this range
    const SDouble2 u = Divide({f, 0.0}, TwoSum(2.0, f));
    const SDouble2 u3 = Multiply(Multiply(u, u), u);
    const SDouble2 cubeTerm = Divide(u3, {3.0, 0.0});
    // The terms from u^5 on are below 2^-15 of the result; double precision is ample for them.
    const double v2 = u.hi * u.hi;
    double dPoly = 1.0 / 31.0;
    for (int nDenominator = 29; nDenominator >= 5; nDenominator -= 2)
        dPoly = 1.0 / nDenominator + v2 * dPoly;
    const double dTail = u3.hi * v2 * dPoly;
    const SDouble2 sum = Add(Add(u, cubeTerm), {dTail, 0.0});
    return {2.0 * sum.hi, 2.0 * sum.lo};
}
} // namespace

double MATH_Log(double dValue)
{
    if (std::isnan(dValue) || dValue < 0.0)
        return std::numeric_limits<double>::quiet_NaN();
    if (dValue == 0.0)
        return -std::numeric_limits<double>::infinity();
    if (std::isinf(dValue))
        return dValue;
    int nExponent = 0;
    double dMantissa = std::frexp(dValue, &nExponent); // exact: [0.5, 1) times 2^nExponent
    if (dMantissa < 0.70710678118654752440)
    {
        dMantissa *= 2.0;
        --nExponent;
    }
    const SDouble2 logMantissa = LogOfMantissa(dMantissa);
    if (nExponent == 0)
        return logMantissa.hi + logMantissa.lo;
    const double dExp = nExponent;
    const SDouble2 expPart = Add(TwoProduct(dExp, LN2_HI), {dExp * LN2_LO, 0.0});
    const SDouble2 total = Add(expPart, logMantissa);
    return total.hi + total.lo;
}

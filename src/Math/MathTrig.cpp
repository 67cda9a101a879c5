// MATH_Sin, MATH_Cos, MATH_Atan2: sine, cosine and arc tangent that do not depend on the C library.
#include <cmath>
#include <limits>

#include "Math/MathUtil.h"

// Lockstep battles need the same bits on every machine, and C libraries differ in their last bit.
// These use only +, -, * and / on doubles (the project is built without floating-point contraction)
// with fixed minimax polynomials, so every step rounds the same way everywhere. Error below 1 ulp.
namespace
{
constexpr double INV_PIO2 = 6.36619772367581382433e-01;
// pi/2 in three parts of 33 bits each, and the tails after the first two.
constexpr double PIO2_1 = 1.57079632673412561417e+00;
constexpr double PIO2_2 = 6.07710050630396597660e-11;
constexpr double PIO2_2T = 2.02226624879595063154e-21;
constexpr double PI_HI = 3.14159265358979311600e+00;
constexpr double PI_LO = 1.22464679914735317720e-16;
constexpr double PIO2_HI = 1.57079632679489655800e+00;

struct SReduced
{
    int nQuadrant; // 0 to 3
    double hi;
    double lo;
};

// x - n pi/2 as hi + lo in [-pi/4, pi/4]; accurate for |x| below 2^20 pi/2, deterministic beyond.
SReduced Reduce(double x)
{
    const double dN = std::floor(x * INV_PIO2 + 0.5);
    const double r1 = x - dN * PIO2_1;
    const double w = dN * PIO2_2;
    const double r = r1 - w;
    const double wt = dN * PIO2_2T - ((r1 - r) - w);
    const double hi = r - wt;
    const double lo = (r - hi) - wt;
    const double dQuadrant = dN - 4.0 * std::floor(dN * 0.25);
    return {static_cast<int>(dQuadrant), hi, lo};
}

double KernelSin(double x, double y)
{
    constexpr double S1 = -1.66666666666666324348e-01;
    constexpr double S2 = 8.33333333332248946124e-03;
    constexpr double S3 = -1.98412698298579493134e-04;
    constexpr double S4 = 2.75573137070700676789e-06;
    constexpr double S5 = -2.50507602534068634195e-08;
    constexpr double S6 = 1.58969099521155010221e-10;
    const double z = x * x;
    const double v = z * x;
    const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
    return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

double KernelCos(double x, double y)
{
    constexpr double C1 = 4.16666666666666019037e-02;
    constexpr double C2 = -1.38888888888741095749e-03;
    constexpr double C3 = 2.48015872894767294178e-05;
    constexpr double C4 = -2.75573143513906633035e-07;
    constexpr double C5 = 2.08757232129817482790e-09;
    constexpr double C6 = -1.13596475577881948265e-11;
    const double z = x * x;
    const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
    const double hz = 0.5 * z;
    const double w = 1.0 - hz;
    return w + (((1.0 - w) - hz) + (z * r - x * y));
}

// The sine (bCosine false) or cosine of x, by quadrant.
double SinOrCos(double x, bool bCosine)
{
    if (!std::isfinite(x))
        return std::numeric_limits<double>::quiet_NaN();
    if (std::fabs(x) < 0x1p-27)
        return bCosine ? 1.0 : x;
    const SReduced a = Reduce(x);
    const int n = (a.nQuadrant + (bCosine ? 1 : 0)) & 3;
    switch (n)
    {
    case 0:
        return KernelSin(a.hi, a.lo);
    case 1:
        return KernelCos(a.hi, a.lo);
    case 2:
        return -KernelSin(a.hi, a.lo);
    default:
        return -KernelCos(a.hi, a.lo);
    }
}

// atan of x >= 0, split around the break points 0.5, 1, 1.5 for accuracy.
double AtanNonNegative(double x)
{
    constexpr double ATAN_HI[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                  9.82793723247329054082e-01, 1.57079632679489655800e+00};
    constexpr double ATAN_LO[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                  1.39033110312309984516e-17, 6.12323399573676603587e-17};
    constexpr double T[] = {3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
                            -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
                            6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
                            -3.65315727442169155270e-02, 1.62858201153657823623e-02};
    if (x >= 0x1p66)
        return ATAN_HI[3] + ATAN_LO[3];
    if (x < 0x1p-27)
        return x;
    int nId = -1;
    if (x >= 0.4375)
    {
        if (x < 0.6875)
        {
            nId = 0;
            x = (2.0 * x - 1.0) / (2.0 + x);
        }
        else if (x < 1.1875)
        {
            nId = 1;
            x = (x - 1.0) / (x + 1.0);
        }
        else if (x < 2.4375)
        {
            nId = 2;
            x = (x - 1.5) / (1.0 + 1.5 * x);
        }
        else
        {
            nId = 3;
            x = -1.0 / x;
        }
    }
    const double z = x * x;
    const double w = z * z;
    const double s1 = z * (T[0] + w * (T[2] + w * (T[4] + w * (T[6] + w * (T[8] + w * T[10])))));
    const double s2 = w * (T[1] + w * (T[3] + w * (T[5] + w * (T[7] + w * T[9]))));
    if (nId < 0)
        return x - x * (s1 + s2);
    return ATAN_HI[nId] - ((x * (s1 + s2) - ATAN_LO[nId]) - x);
}
} // namespace

double MATH_Sin(double dRadians)
{
    return SinOrCos(dRadians, false);
}

double MATH_Cos(double dRadians)
{
    return SinOrCos(dRadians, true);
}

double MATH_Atan2(double y, double x)
{
    if (std::isnan(x) || std::isnan(y))
        return std::numeric_limits<double>::quiet_NaN();
    const bool bYNegative = std::signbit(y);
    if (y == 0.0)
    {
        if (std::signbit(x))
            return bYNegative ? -PI_HI : PI_HI;
        return y;
    }
    if (x == 0.0)
        return bYNegative ? -PIO2_HI : PIO2_HI;
    if (std::isinf(x))
    {
        const double dAngle = std::isinf(y) ? (x > 0.0 ? 0.25 * PI_HI : 0.75 * PI_HI) : (x > 0.0 ? 0.0 : PI_HI);
        return bYNegative ? -dAngle : dAngle;
    }
    if (std::isinf(y))
        return bYNegative ? -PIO2_HI : PIO2_HI;
    const double dRatio = std::fabs(y / x);
    double z = 0.0;
    if (std::isinf(dRatio) || dRatio > 0x1p60)
        z = PIO2_HI + 0.5 * PI_LO;
    else if (x < 0.0 && dRatio < 0x1p-60)
        z = 0.0;
    else
        z = AtanNonNegative(dRatio);
    if (x > 0.0)
        return bYNegative ? -z : z;
    const double dAngle = PI_HI - (z - PI_LO);
    return bYNegative ? -dAngle : dAngle;
}

// The deterministic random generator, the three global random streams and the draw counter.
#include "Math/RandStream.h"

#include <bit>
#include <cassert>
#include <cmath>

#include "Math/MathUtil.h"

CRandStream g_MainRandStream(1, 1);
CRandStream g_EffectsRandStream(1, 2);
CRandStream g_CampaignRandStream(1, 2);

namespace
{
int g_nDrawCount = 0;

// Counters wrap instead of overflowing (a long campaign may run for many millions of draws).
int WrappingAdd(int nValue, int nAdd)
{
    return static_cast<int>(static_cast<uint32_t>(nValue) + static_cast<uint32_t>(nAdd));
}

CRandStream& SelectStream(int nStream)
{
    if (nStream == RAND_STREAM_EFFECTS)
        return g_EffectsRandStream;
    if (nStream == RAND_STREAM_CAMPAIGN)
        return g_CampaignRandStream;
    return g_MainRandStream;
}

// The low bound when below it, else the high bound (the order of the tests matters when min > max).
double ClampValue(double dValue, double dMin, double dMax)
{
    return dValue < dMin ? dMin : dMax;
}

// 1/32767 as the generator's results are scaled to [0, 1].
constexpr double RAND_SCALE = 3.051850947599719e-05;

// The accepted try of the polar method: the first coordinate and the squared radius, in (0, 1).
struct SPolarTry
{
    double dW1;
    double dSquare;
};

// Draws pairs until one lies inside the unit circle; returns the number of pairs drawn.
int DrawPolarTry(CRandStream& stream, SPolarTry& polarTry)
{
    int nPairs = 0;
    do
    {
        const int nR1 = stream.Next();
        const int nR2 = stream.Next();
        ++nPairs;
        polarTry.dW1 = 2.0 * (nR1 * RAND_SCALE) - 1.0;
        const double dW2 = 2.0 * (nR2 * RAND_SCALE) - 1.0;
        polarTry.dSquare = dW2 * dW2 + polarTry.dW1 * polarTry.dW1;
    } while (polarTry.dSquare >= 1.0);
    return nPairs;
}

// The one place the normal value is computed, so that a skipped call decides a clamp on the very
// bits the real call would return.
double PolarValue(const SPolarTry& polarTry, double dMean, double dDeviation)
{
    // MATH_Log gives the same bits on every machine, which peers in lockstep depend on.
    return dMean +
           (polarTry.dW1 * std::sqrt(MATH_Log(polarTry.dSquare) / polarTry.dSquare * -2.0)) * dDeviation;
}

// Just above ln 2.
constexpr double LN2_ABOVE = 0.6931471805599454;

// An upper bound of -ln s for a normal number 0 < s < 1, from its bits: s = m 2^e with m in [1/2, 1),
// so -ln s = -e ln 2 - ln m, and the convex -ln m lies below its chord 2 ln 2 (1 - m) on [1/2, 1].
double UpperBoundOfMinusLog(double dSquare)
{
    const uint64_t uBits = std::bit_cast<uint64_t>(dSquare);
    const int nExponent = static_cast<int>((uBits >> 52) & 0x7ff) - 1022;
    const double dMantissa = std::bit_cast<double>((uBits & 0x800fffffffffffffull) | (uint64_t{1022} << 52));
    return LN2_ABOVE * (2.0 * (1.0 - dMantissa) - nExponent);
}

// Tells, without the logarithm, that a try's value surely lies within [dMin, dMax]. The value is
// mean + t deviation with t^2 = w1^2 (-2 ln s) / s; the screen compares an upper bound of t^2 with
// the squared distances to the bounds shrunk by a sixteenth, all multiplied out so that no division
// is needed. That margin is far wider than any rounding of the exact value, so a try it passes is one
// the exact value leaves unclamped; any other try (and any overflow or NaN on the way) is decided on
// the exact value.
class CClampScreen
{
public:
    CClampScreen(double dMean, double dDeviation, double dMin, double dMax)
    {
        // Only the plain case is screened: a finite mean, a positive deviation and bounds clearly on
        // either side of the mean (infinite bounds included).
        m_bUsable = std::isfinite(dMean) && std::isfinite(dDeviation) && dDeviation > 0.0 &&
                    dMean - dMin > MIN_GAP * std::fabs(dMean) && dMax - dMean > MIN_GAP * std::fabs(dMean);
        m_dDeviation2 = dDeviation * dDeviation * 2.0;
        m_dLowGap2 = (dMean - dMin) * (dMean - dMin) * SHRINK;
        m_dHighGap2 = (dMax - dMean) * (dMax - dMean) * SHRINK;
    }

    bool IsSurelyInside(const SPolarTry& polarTry) const
    {
        if (!m_bUsable)
            return false;
        const double dW1 = polarTry.dW1;
        const double dBound = dW1 * dW1 * UpperBoundOfMinusLog(polarTry.dSquare) * m_dDeviation2;
        return dBound < (dW1 < 0.0 ? m_dLowGap2 : m_dHighGap2) * polarTry.dSquare;
    }

private:
    static constexpr double SHRINK = 15.0 / 16.0;
    // The gap between the mean and a bound, relative to the mean, below which rounding of the mean
    // could matter.
    static constexpr double MIN_GAP = 1e-9;

    bool m_bUsable = false;
    double m_dDeviation2 = 0.0; // 2 deviation^2
    double m_dLowGap2 = 0.0;
    double m_dHighGap2 = 0.0;
};
} // namespace

int CRandStream::Next()
{
    assert(m_uState != 0);
    m_nDraws = WrappingAdd(m_nDraws, 1);
    const uint32_t uProduct = m_uState * 48271u; // wraps modulo 2^32 on purpose
    // uProduct % (2^31 - 1) without a division, as 2^31 is 1 modulo 2^31 - 1.
    uint32_t uNext = (uProduct & 0x7fffffffu) + (uProduct >> 31);
    if (uNext >= 0x7fffffffu)
        uNext -= 0x7fffffffu;
    // A step that lands on 0 would otherwise stick there and return 0 forever; restart from 1 as
    // seeding does. The draw itself still returns what the step produced.
    m_uState = uNext != 0 ? uNext : 1;
    // uNext % (2^15 - 1) the same way, folding twice.
    uint32_t uValue = (uNext & 0x7fffu) + (uNext >> 15);
    uValue = (uValue & 0x7fffu) + (uValue >> 15);
    if (uValue >= 0x7fffu)
        uValue -= 0x7fffu;
    return static_cast<int>(uValue);
}

void MATH_SeedRandom(int nStream, uint32_t uSeed)
{
    assert(nStream >= RAND_STREAM_MAIN && nStream <= RAND_STREAM_CAMPAIGN);
    if (nStream < RAND_STREAM_MAIN || nStream > RAND_STREAM_CAMPAIGN)
        return;
    CRandStream& stream = SelectStream(nStream);
    stream = CRandStream(uSeed, stream.GetId());
    if (nStream == RAND_STREAM_MAIN)
        g_nDrawCount = 0;
}

int MATH_RandInt(int nLo, int nHi, int nStream)
{
    assert(nLo <= nHi);
    CRandStream& stream = SelectStream(nStream);
    const int64_t nDraw = stream.Next();
    if (&stream == &g_MainRandStream)
        g_nDrawCount = WrappingAdd(g_nDrawCount, 1);
    if (nHi < nLo)
        return nLo;
    const int64_t nSpan = static_cast<int64_t>(nHi) - nLo + 1;
    return static_cast<int>(nLo + nDraw * nSpan / 32768);
}

double MATH_RandNormal(double dMean, double dDeviation, bool bUseStream1, bool bClamp, double dMin,
                       double dMax)
{
    CRandStream& stream = bUseStream1 ? g_EffectsRandStream : g_MainRandStream;
    SPolarTry polarTry{};
    const int nPairs = DrawPolarTry(stream, polarTry);
    const double dValue = PolarValue(polarTry, dMean, dDeviation);
    const bool bClamped = bClamp && (dValue < dMin || dValue > dMax);
    // On the main stream: two for the call, two per pair, and two more unless the value is clamped.
    if (!bUseStream1)
        g_nDrawCount = WrappingAdd(g_nDrawCount, 2 + 2 * nPairs + (bClamped ? 0 : 2));
    return bClamped ? ClampValue(dValue, dMin, dMax) : dValue;
}

void MATH_SkipRandNormals(int nCount, double dMean, double dDeviation, bool bUseStream1, bool bClamp, double dMin,
                          double dMax)
{
    CRandStream& stream = bUseStream1 ? g_EffectsRandStream : g_MainRandStream;
    SPolarTry polarTry{};
    if (bUseStream1)
    {
        for (int i = 0; i < nCount; ++i)
            DrawPolarTry(stream, polarTry);
        return;
    }
    const CClampScreen screen(dMean, dDeviation, dMin, dMax);
    uint32_t uSteps = 0;
    for (int i = 0; i < nCount; ++i)
    {
        uSteps += 2 + 2 * static_cast<uint32_t>(DrawPolarTry(stream, polarTry));
        if (bClamp && !screen.IsSurelyInside(polarTry))
        {
            const double dValue = PolarValue(polarTry, dMean, dDeviation);
            if (dValue < dMin || dValue > dMax)
                continue;
        }
        uSteps += 2;
    }
    g_nDrawCount = WrappingAdd(g_nDrawCount, static_cast<int>(uSteps));
}

int MATH_GetRandomDrawCount()
{
    return g_nDrawCount;
}

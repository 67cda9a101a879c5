// The deterministic random generator, the three global random streams and the draw counter.
#include "Math/RandStream.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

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

// A try of the polar method: the first coordinate and the squared radius (in (0, 1) when accepted).
struct SPolarTry
{
    double dW1;
    double dSquare;
};

// One try of the polar method: two draws as a point of the square [-1, 1]^2.
SPolarTry DrawPair(CRandStream& stream)
{
    const int nR1 = stream.Next();
    const int nR2 = stream.Next();
    SPolarTry polarTry{};
    polarTry.dW1 = 2.0 * (nR1 * RAND_SCALE) - 1.0;
    const double dW2 = 2.0 * (nR2 * RAND_SCALE) - 1.0;
    polarTry.dSquare = dW2 * dW2 + polarTry.dW1 * polarTry.dW1;
    return polarTry;
}

// Draws pairs until one lies inside the unit circle; returns the number of pairs drawn.
int DrawPolarTry(CRandStream& stream, SPolarTry& polarTry)
{
    int nPairs = 0;
    do
    {
        polarTry = DrawPair(stream);
        ++nPairs;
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
    CClampScreen() = default;

    // A call without clamping is never clamped.
    explicit CClampScreen(const SRandNormalArgs& call)
    {
        if (!call.bClamp)
        {
            m_adGap2[0] = m_adGap2[1] = std::numeric_limits<double>::infinity();
            return;
        }
        // Only the plain case is screened: a finite mean, a positive deviation and bounds clearly on
        // either side of the mean (infinite bounds included). Otherwise the gaps stay 0 and every
        // try is decided on its value.
        const double dMean = call.dMean;
        const bool bPlain = std::isfinite(dMean) && std::isfinite(call.dDeviation) && call.dDeviation > 0.0 &&
                            dMean - call.dMin > MIN_GAP * std::fabs(dMean) &&
                            call.dMax - dMean > MIN_GAP * std::fabs(dMean);
        if (!bPlain)
            return;
        m_dDeviation2 = call.dDeviation * call.dDeviation * 2.0;
        m_adGap2[0] = (call.dMax - dMean) * (call.dMax - dMean) * SHRINK;
        m_adGap2[1] = (dMean - call.dMin) * (dMean - call.dMin) * SHRINK;
    }

    // Meaningful for a try inside the unit circle.
    bool IsSurelyInside(const SPolarTry& polarTry) const
    {
        const double dW1 = polarTry.dW1;
        const double dBound = dW1 * dW1 * UpperBoundOfMinusLog(polarTry.dSquare) * m_dDeviation2;
        return dBound < m_adGap2[std::signbit(dW1)] * polarTry.dSquare;
    }

private:
    static constexpr double SHRINK = 15.0 / 16.0;
    // The gap between the mean and a bound, relative to the mean, below which rounding of the mean
    // could matter.
    static constexpr double MIN_GAP = 1e-9;

    double m_dDeviation2 = 0.0; // 2 deviation^2
    // The squared distances to the bounds, shrunk: above the mean, then below it (a value below the
    // mean has a negative w1).
    double m_adGap2[2] = {0.0, 0.0};
};

// A clamped call whose screen could not tell: decided on the exact value, as the call decides it.
bool IsClampedExactly(const SPolarTry& polarTry, const SRandNormalArgs& call)
{
    const double dValue = PolarValue(polarTry, call.dMean, call.dDeviation);
    return call.bClamp && (dValue < call.dMin || dValue > call.dMax);
}

// Makes nTotal calls of the series (repeated as needed) without their values. The pairs of the stream
// do not depend on the call they serve: each pair costs 2 on the counter, and a pair inside the unit
// circle ends the current call, which adds its own 2 and 2 more unless clamped. So the stream is
// walked pair by pair and acceptance only moves the call index, with no branch to mispredict.
void SkipSeries(CRandStream& stream, bool bCount, std::span<const SRandNormalArgs> calls, int64_t nTotal)
{
    constexpr size_t LOCAL_SCREENS = 16;
    CClampScreen aLocal[LOCAL_SCREENS];
    std::vector<CClampScreen> more;
    CClampScreen* pScreens = aLocal;
    if (calls.size() > LOCAL_SCREENS)
    {
        more.resize(calls.size());
        pScreens = more.data();
    }
    for (size_t i = 0; i < calls.size(); ++i)
        pScreens[i] = CClampScreen(calls[i]);
    const size_t nCalls = calls.size();
    size_t nCall = 0;
    uint32_t uSteps = 0;
    // A copy the loop can keep in registers; written back at the end.
    CRandStream walker = stream;
    for (int64_t nDone = 0; nDone < nTotal;)
    {
        const SPolarTry polarTry = DrawPair(walker);
        // Flags as numbers, so that the unpredictable acceptance takes no branch.
        const uint32_t uAccepted = polarTry.dSquare < 1.0 ? 1u : 0u;
        const uint32_t uUnsure = pScreens[nCall].IsSurelyInside(polarTry) ? 0u : 1u;
        uint32_t uClamped = 0;
        if ((uAccepted & uUnsure) != 0) // rare: an accepted try the screen cannot place
            uClamped = IsClampedExactly(polarTry, calls[nCall]) ? 1u : 0u;
        uSteps += 2 + 4 * uAccepted - 2 * uClamped;
        nDone += uAccepted;
        nCall += uAccepted;
        nCall = nCall == nCalls ? 0 : nCall;
    }
    stream = walker;
    if (bCount)
        g_nDrawCount = WrappingAdd(g_nDrawCount, static_cast<int>(uSteps));
}
} // namespace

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
    const SRandNormalArgs call{dMean, dDeviation, bClamp, dMin, dMax};
    CRandStream& stream = bUseStream1 ? g_EffectsRandStream : g_MainRandStream;
    SkipSeries(stream, !bUseStream1, std::span<const SRandNormalArgs>(&call, 1), nCount);
}

void MATH_SkipRandNormalSeries(std::span<const SRandNormalArgs> calls, int nRepeats)
{
    if (nRepeats > 0 && !calls.empty())
        SkipSeries(g_MainRandStream, true, calls, static_cast<int64_t>(nRepeats) * static_cast<int64_t>(calls.size()));
}

int MATH_GetRandomDrawCount()
{
    return g_nDrawCount;
}

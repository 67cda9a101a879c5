// The deterministic random generator, the three global random streams and the draw counter.
#include "Math/RandStream.h"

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

// 1/32767 as the generator's results are scaled to [0, 1].
constexpr double RAND_SCALE = 3.051850947599719e-05;
} // namespace

int CRandStream::Next()
{
    assert(m_uState != 0);
    m_nDraws = WrappingAdd(m_nDraws, 1);
    const uint32_t uProduct = m_uState * 48271u; // wraps modulo 2^32 on purpose
    const uint32_t uNext = uProduct % 0x7fffffffu;
    // A step that lands on 0 would otherwise stick there and return 0 forever; restart from 1 as
    // seeding does. The draw itself still returns what the step produced.
    m_uState = uNext != 0 ? uNext : 1;
    return static_cast<int>(uNext % 0x7fffu);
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
    const bool bCount = !bUseStream1;
    if (bCount)
        g_nDrawCount = WrappingAdd(g_nDrawCount, 2);
    double dW1 = 0.0;
    double dSquare = 0.0;
    do
    {
        const int nR1 = stream.Next();
        const int nR2 = stream.Next();
        if (bCount)
            g_nDrawCount = WrappingAdd(g_nDrawCount, 2);
        dW1 = 2.0 * (nR1 * RAND_SCALE) - 1.0;
        const double dW2 = 2.0 * (nR2 * RAND_SCALE) - 1.0;
        dSquare = dW2 * dW2 + dW1 * dW1;
    } while (dSquare >= 1.0);
    // MATH_Log gives the same bits on every machine, which peers in lockstep depend on.
    const double dValue = dMean + (dW1 * std::sqrt(MATH_Log(dSquare) / dSquare * -2.0)) * dDeviation;
    if (bClamp)
    {
        if (dValue < dMin)
            return dMin;
        if (dValue > dMax)
            return dMax;
    }
    if (bCount)
        g_nDrawCount = WrappingAdd(g_nDrawCount, 2);
    return dValue;
}

int MATH_GetRandomDrawCount()
{
    return g_nDrawCount;
}

// The deterministic random generator, the three global random streams and the draw counter.
#pragma once

#include <cstdint>
#include <span>

// Stream numbers for MATH_SeedRandom, MATH_RandInt and friends.
constexpr int RAND_STREAM_MAIN = 0;    // every draw of game logic; repeated by replays and peers
constexpr int RAND_STREAM_EFFECTS = 1; // visual effects, may differ between the two machines
constexpr int RAND_STREAM_CAMPAIGN = 2;

// Lehmer-style generator whose multiplication wraps at 32 bits. The exact sequence is part of the
// game's behaviour (replays, lockstep battles), so every step is integer arithmetic only.
class CRandStream
{
public:
    // A seed of 0 or 1 both start the stream at state 1.
    constexpr CRandStream(uint32_t uSeed, int nId) : m_uState(uSeed > 1 ? uSeed : 1), m_nId(nId) {}

    // Advances the state; returns 0..32766. Inline: the normal draws' loops run on it.
    int Next()
    {
        m_nDraws = static_cast<int>(static_cast<uint32_t>(m_nDraws) + 1u); // wraps
        const uint32_t uProduct = m_uState * 48271u;                        // wraps modulo 2^32 on purpose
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

    uint32_t GetState() const { return m_uState; }
    int GetId() const { return m_nId; }
    int GetDrawCount() const { return m_nDraws; }

private:
    uint32_t m_uState;
    int m_nId;       // label only; nothing reads it
    int m_nDraws = 0; // draws since construction or the last seeding
};

// The streams exist for the whole run; constant-initialised, so they are ready before any other
// global constructor could draw.
extern CRandStream g_MainRandStream;     // stream 0
extern CRandStream g_EffectsRandStream;  // stream 1
extern CRandStream g_CampaignRandStream; // stream 2

// Restarts stream 0, 1 or 2 from seed (0 counts as 1). Seeding stream 0 also clears the draw counter.
void MATH_SeedRandom(int nStream, uint32_t uSeed);

// Uniform int in lo..hi, both ends included. Stream 1 or 2 selects that stream, any other value the
// main stream. Always consumes one draw, also when lo == hi.
int MATH_RandInt(int nLo, int nHi, int nStream);

// Normally distributed value (polar method) from stream 1 when bUseStream1, else the main stream;
// with bClamp the result is limited to [dMin, dMax].
double MATH_RandNormal(double dMean, double dDeviation, bool bUseStream1, bool bClamp, double dMin,
                       double dMax);

// Advances the stream and the draw counter exactly as nCount calls of MATH_RandNormal with the same
// arguments would (the same tries, the same counter steps), without their values: for a caller
// whose values are overwritten at once. The tries' acceptance needs no logarithm; a clamped call,
// whose counter step depends on whether its value was clamped, computes the value only where a
// cheap bound cannot tell.
void MATH_SkipRandNormals(int nCount, double dMean, double dDeviation, bool bUseStream1, bool bClamp, double dMin,
                          double dMax);

// The arguments of one MATH_RandNormal call on the main stream.
struct SRandNormalArgs
{
    double dMean;
    double dDeviation;
    bool bClamp;
    double dMin;
    double dMax;
};
// The same for a series of main-stream calls with their own arguments, the whole series made
// nRepeats times.
void MATH_SkipRandNormalSeries(std::span<const SRandNormalArgs> calls, int nRepeats);

// The global draw counter of the main stream, written into every lockstep frame. It counts main-stream
// work (a normal value adds more than its draws), not just draws.
int MATH_GetRandomDrawCount();

// Mixing one voice: linear interpolation between frames, gains from volume and pan.
#include "Platform/AudioVoice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Platform/AudioBuffer.h"

namespace {

// Two neighbouring samples a, b are blended as a x (16384 - f) + b x f with f the 14 bits of the
// position below the frame: the pair of weights fits the 16-bit multiply-add of SSE2, and f = 0
// gives a exactly.
constexpr int FRACTION_BITS = 14;
constexpr int FRACTION_SHIFT = 32 - FRACTION_BITS;
constexpr int32_t FRACTION_ONE = 1 << FRACTION_BITS;

template <int BITS>
inline int32_t ReadSample(const uint8_t* pData, uint32_t nIndex)
{
    if constexpr (BITS == 8) {
        return (int32_t{pData[nIndex]} - 128) * 256;
    } else {
        int16_t nSample;
        std::memcpy(&nSample, pData + size_t{nIndex} * 2, sizeof nSample);
        return nSample;
    }
}

inline int32_t Fraction(uint64_t nPos)
{
    return static_cast<int32_t>(static_cast<uint32_t>(nPos) >> FRACTION_SHIFT);
}

// The blend, still scaled by FRACTION_ONE.
inline float Blend(int32_t a, int32_t b, int32_t f)
{
    return static_cast<float>(a * (FRACTION_ONE - f) + b * f);
}

template <int BITS, int CHANNELS>
void MixRunScalar(const uint8_t* pData, uint64_t& nPos, uint64_t nStep, float* pAcc, int nCount, float fGainLeft,
                  float fGainRight)
{
    uint64_t nP = nPos;
    for (int i = 0; i < nCount; ++i) {
        const uint32_t n = static_cast<uint32_t>(nP >> 32) * CHANNELS;
        const int32_t f = Fraction(nP);
        const float l = Blend(ReadSample<BITS>(pData, n), ReadSample<BITS>(pData, n + CHANNELS), f);
        const float r = CHANNELS == 1 ? l : Blend(ReadSample<BITS>(pData, n + 1), ReadSample<BITS>(pData, n + 3), f);
        pAcc[2 * i] += l * fGainLeft;
        pAcc[2 * i + 1] += r * fGainRight;
        nP += nStep;
    }
    nPos = nP;
}

#if defined(__SSE2__)

inline __m128i Load32(const uint8_t* p)
{
    int32_t n;
    std::memcpy(&n, p, sizeof n);
    return _mm_cvtsi32_si128(n);
}

inline __m128i Load64(const uint8_t* p)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

// Each 32-bit lane holds the weight pair (16384 - f, f) of its frame's position.
inline __m128i Weights(__m128i positionsLow)
{
    const __m128i f = _mm_srli_epi32(positionsLow, FRACTION_SHIFT);
    const __m128i w = _mm_sub_epi32(_mm_set1_epi32(FRACTION_ONE), f);
    return _mm_or_si128(w, _mm_slli_epi32(f, 16));
}

constexpr uint64_t ONE_FRAME = uint64_t{1} << 32;

// The sample values as floats: the 16-bit values' sign-extended halves, converted.
inline __m128 ToFloats(__m128i pairs)
{
    return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(pairs, pairs), 16));
}

// Mono at the output's own rate on whole frames (the game's files): no blending, four frames per
// load. float(a) x (g x 16384) is the same float as the blend's float(a x 16384) x g.
void MixSameRateMono16(const uint8_t* pData, uint64_t& nPos, float* pAcc, int nCount, float fGainLeft,
                       float fGainRight)
{
    const __m128 gains = _mm_mul_ps(_mm_setr_ps(fGainLeft, fGainRight, fGainLeft, fGainRight),
                                    _mm_set1_ps(static_cast<float>(FRACTION_ONE)));
    const uint8_t* pSamples = pData + (nPos >> 32) * 2;
    int i = 0;
    for (; i + 4 <= nCount; i += 4) {
        const __m128 v = ToFloats(Load64(pSamples + 2 * i));
        float* pOut = pAcc + 2 * i;
        _mm_storeu_ps(pOut, _mm_add_ps(_mm_loadu_ps(pOut), _mm_mul_ps(_mm_unpacklo_ps(v, v), gains)));
        _mm_storeu_ps(pOut + 4, _mm_add_ps(_mm_loadu_ps(pOut + 4), _mm_mul_ps(_mm_unpackhi_ps(v, v), gains)));
    }
    nPos += static_cast<uint64_t>(i) << 32;
    MixRunScalar<16, 1>(pData, nPos, ONE_FRAME, pAcc + 2 * i, nCount - i, fGainLeft, fGainRight);
}

// Stereo at the output's own rate on whole frames: two frames per load.
void MixSameRateStereo16(const uint8_t* pData, uint64_t& nPos, float* pAcc, int nCount, float fGainLeft,
                         float fGainRight)
{
    const __m128 gains = _mm_mul_ps(_mm_setr_ps(fGainLeft, fGainRight, fGainLeft, fGainRight),
                                    _mm_set1_ps(static_cast<float>(FRACTION_ONE)));
    const uint8_t* pSamples = pData + (nPos >> 32) * 4;
    int i = 0;
    for (; i + 2 <= nCount; i += 2) {
        float* pOut = pAcc + 2 * i;
        _mm_storeu_ps(pOut, _mm_add_ps(_mm_loadu_ps(pOut), _mm_mul_ps(ToFloats(Load64(pSamples + 4 * i)), gains)));
    }
    nPos += static_cast<uint64_t>(i) << 32;
    MixRunScalar<16, 2>(pData, nPos, ONE_FRAME, pAcc + 2 * i, nCount - i, fGainLeft, fGainRight);
}

// Mono 16-bit, four frames at a time: each frame's sample and the next are one 32-bit load.
void MixRunMono16(const uint8_t* pData, uint64_t& nPos, uint64_t nStep, float* pAcc, int nCount, float fGainLeft,
                  float fGainRight)
{
    if (nStep == ONE_FRAME && Fraction(nPos) == 0) return MixSameRateMono16(pData, nPos, pAcc, nCount, fGainLeft, fGainRight);
    const uint32_t nStepLow = static_cast<uint32_t>(nStep);
    __m128i low = _mm_setr_epi32(0, static_cast<int32_t>(nStepLow), static_cast<int32_t>(2 * nStepLow),
                                 static_cast<int32_t>(3 * nStepLow));
    low = _mm_add_epi32(low, _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(nPos))));
    const __m128i lowStep = _mm_set1_epi32(static_cast<int32_t>(4 * nStepLow));
    const __m128 gains = _mm_setr_ps(fGainLeft, fGainRight, fGainLeft, fGainRight);
    uint64_t nP = nPos;
    int i = 0;
    for (; i + 4 <= nCount; i += 4) {
        const __m128i s0 = Load32(pData + (nP >> 32) * 2);
        const __m128i s1 = Load32(pData + ((nP + nStep) >> 32) * 2);
        const __m128i s2 = Load32(pData + ((nP + 2 * nStep) >> 32) * 2);
        const __m128i s3 = Load32(pData + ((nP + 3 * nStep) >> 32) * 2);
        const __m128i pairs = _mm_unpacklo_epi64(_mm_unpacklo_epi32(s0, s1), _mm_unpacklo_epi32(s2, s3));
        const __m128 v = _mm_cvtepi32_ps(_mm_madd_epi16(pairs, Weights(low)));
        float* pOut = pAcc + 2 * i;
        _mm_storeu_ps(pOut, _mm_add_ps(_mm_loadu_ps(pOut), _mm_mul_ps(_mm_unpacklo_ps(v, v), gains)));
        _mm_storeu_ps(pOut + 4, _mm_add_ps(_mm_loadu_ps(pOut + 4), _mm_mul_ps(_mm_unpackhi_ps(v, v), gains)));
        nP += 4 * nStep;
        low = _mm_add_epi32(low, lowStep);
    }
    nPos = nP;
    MixRunScalar<16, 1>(pData, nPos, nStep, pAcc + 2 * i, nCount - i, fGainLeft, fGainRight);
}

// Stereo 16-bit, two frames at a time: a frame and the next are one 64-bit load (L0 R0 L1 R1),
// reordered to (L0 L1 R0 R1) so that one multiply-add gives the frame's left and right.
void MixRunStereo16(const uint8_t* pData, uint64_t& nPos, uint64_t nStep, float* pAcc, int nCount, float fGainLeft,
                    float fGainRight)
{
    if (nStep == ONE_FRAME && Fraction(nPos) == 0)
        return MixSameRateStereo16(pData, nPos, pAcc, nCount, fGainLeft, fGainRight);
    const uint32_t nStepLow = static_cast<uint32_t>(nStep);
    const int32_t nLow = static_cast<int32_t>(static_cast<uint32_t>(nPos));
    __m128i low = _mm_setr_epi32(nLow, nLow, static_cast<int32_t>(nLow + nStepLow), static_cast<int32_t>(nLow + nStepLow));
    const __m128i lowStep = _mm_set1_epi32(static_cast<int32_t>(2 * nStepLow));
    const __m128 gains = _mm_setr_ps(fGainLeft, fGainRight, fGainLeft, fGainRight);
    uint64_t nP = nPos;
    int i = 0;
    for (; i + 2 <= nCount; i += 2) {
        __m128i frames = _mm_unpacklo_epi64(Load64(pData + (nP >> 32) * 4), Load64(pData + ((nP + nStep) >> 32) * 4));
        frames = _mm_shufflehi_epi16(_mm_shufflelo_epi16(frames, _MM_SHUFFLE(3, 1, 2, 0)), _MM_SHUFFLE(3, 1, 2, 0));
        const __m128 v = _mm_cvtepi32_ps(_mm_madd_epi16(frames, Weights(low)));
        float* pOut = pAcc + 2 * i;
        _mm_storeu_ps(pOut, _mm_add_ps(_mm_loadu_ps(pOut), _mm_mul_ps(v, gains)));
        nP += 2 * nStep;
        low = _mm_add_epi32(low, lowStep);
    }
    nPos = nP;
    MixRunScalar<16, 2>(pData, nPos, nStep, pAcc + 2 * i, nCount - i, fGainLeft, fGainRight);
}

#endif

// The sample of a channel, for the frame at the end of a buffer.
int32_t ReadChannel(const SWaveFormat& format, const uint8_t* pData, uint32_t nFrame, int nChannel)
{
    const uint32_t nIndex = nFrame * format.nChannels + static_cast<uint32_t>(nChannel);
    return format.wBitsPerSample == 8 ? ReadSample<8>(pData, nIndex) : ReadSample<16>(pData, nIndex);
}

// An attenuation in hundredths of a decibel as a gain (over the blend's scale); -10000 and below
// is silence.
float AttenuationToGain(int nAttenuation)
{
    if (nAttenuation <= AUDIO_VOLUME_MIN) return 0.0f;
    const double dGain = nAttenuation >= 0 ? 1.0 : std::pow(10.0, nAttenuation / 2000.0);
    return static_cast<float>(dGain / FRACTION_ONE);
}

}  // namespace

CAudioVoice::CAudioVoice(std::shared_ptr<std::vector<uint8_t>> pData, const SWaveFormat& format,
                         uint32_t nOutputRate)
    : m_pData(std::move(pData)), m_format(format), m_nOutputRate(nOutputRate)
{
    m_nFrames = format.nBlockAlign ? static_cast<uint32_t>(m_pData->size() / format.nBlockAlign) : 0;
    const bool b8 = format.wBitsPerSample == 8;
#if defined(__SSE2__)
    if (format.nChannels == 1) m_pfnRun = b8 ? &MixRunScalar<8, 1> : &MixRunMono16;
    else m_pfnRun = b8 ? &MixRunScalar<8, 2> : &MixRunStereo16;
#else
    if (format.nChannels == 1) m_pfnRun = b8 ? &MixRunScalar<8, 1> : &MixRunScalar<16, 1>;
    else m_pfnRun = b8 ? &MixRunScalar<8, 2> : &MixRunScalar<16, 2>;
#endif
    SetVolumeAndPan(0, 0);
    UpdateStep();
}

void CAudioVoice::Play(bool bLooping)
{
    m_bPlaying = true;
    m_bLooping = bLooping;
}

uint32_t CAudioVoice::GetPlayOffset() const
{
    return static_cast<uint32_t>(m_nPosition >> 32) * m_format.nBlockAlign;
}

void CAudioVoice::SetPlayOffset(uint32_t nOffset)
{
    m_nPosition = uint64_t{nOffset / m_format.nBlockAlign} << 32;
}

void CAudioVoice::SetVolumeAndPan(int nVolume, int nPan)
{
    m_nVolume = nVolume;
    m_nPan = nPan;
    m_fGainLeft = AttenuationToGain(nVolume - std::max(nPan, 0));
    m_fGainRight = AttenuationToGain(nVolume + std::min(nPan, 0));
}

void CAudioVoice::SetFrequency(uint32_t nFrequency)
{
    m_nFrequency = nFrequency;
    UpdateStep();
}

void CAudioVoice::SetOutputRate(uint32_t nOutputRate)
{
    m_nOutputRate = nOutputRate;
    UpdateStep();
}

void CAudioVoice::UpdateStep()
{
    const uint64_t nRate = m_nFrequency != 0 ? m_nFrequency : m_format.nSamplesPerSec;
    m_nStep = m_nOutputRate != 0 ? (nRate << 32) / m_nOutputRate : 0;
}

void CAudioVoice::SetNotifications(std::vector<uint32_t> offsets)
{
    m_notifications = std::move(offsets);
    m_nSignalled = 0;
}

uint32_t CAudioVoice::TakeNotifications()
{
    const uint32_t nSignalled = m_nSignalled;
    m_nSignalled = 0;
    return nSignalled;
}

void CAudioVoice::MixInto(float* pAcc, int nFrames)
{
    if (m_nFrames == 0 || m_nStep == 0) m_bPlaying = false;
    const bool bSilent = m_fGainLeft == 0.0f && m_fGainRight == 0.0f;
    int nDone = 0;
    while (m_bPlaying && nDone < nFrames) {
        if ((m_nPosition >> 32) >= m_nFrames) {
            if (!WrapAtEnd()) break;
            continue;
        }
        const uint64_t nStart = m_nPosition;
        int nCount = 1;
        if ((m_nPosition >> 32) + 1 < m_nFrames) {
            // Frames whose next frame is still inside the buffer: no test per frame.
            const uint64_t nLimit = uint64_t{m_nFrames - 1} << 32;
            const uint64_t nRun = (nLimit - m_nPosition + m_nStep - 1) / m_nStep;
            nCount = static_cast<int>(std::min<uint64_t>(nRun, static_cast<uint64_t>(nFrames - nDone)));
            if (bSilent) m_nPosition += m_nStep * static_cast<uint64_t>(nCount);
            else m_pfnRun(m_pData->data(), m_nPosition, m_nStep, pAcc + 2 * nDone, nCount, m_fGainLeft, m_fGainRight);
        } else {
            if (!bSilent) MixLastFrame(pAcc + 2 * nDone);
            m_nPosition += m_nStep;
        }
        nDone += nCount;
        if (!m_notifications.empty()) NotePassed(nStart, m_nPosition);
    }
}

bool CAudioVoice::WrapAtEnd()
{
    if (m_bLooping) {
        m_nPosition %= uint64_t{m_nFrames} << 32;
        return true;
    }
    m_bPlaying = false;
    m_nPosition = 0;
    for (size_t i = 0; i < m_notifications.size(); ++i)
        if (m_notifications[i] == AUDIO_NOTIFY_OFFSET_STOP) m_nSignalled |= 1u << i;
    return false;
}

void CAudioVoice::MixLastFrame(float* pAcc)
{
    // The frame after the last is the first one for a looping voice; otherwise the last is held.
    const uint32_t nFrame = m_nFrames - 1;
    const uint32_t nNext = m_bLooping ? 0 : nFrame;
    const uint8_t* pData = m_pData->data();
    const int nRight = m_format.nChannels == 2 ? 1 : 0;
    const int32_t f = Fraction(m_nPosition);
    const float l = Blend(ReadChannel(m_format, pData, nFrame, 0), ReadChannel(m_format, pData, nNext, 0), f);
    const float r = Blend(ReadChannel(m_format, pData, nFrame, nRight), ReadChannel(m_format, pData, nNext, nRight), f);
    pAcc[0] += l * m_fGainLeft;
    pAcc[1] += r * m_fGainRight;
}

void CAudioVoice::NotePassed(uint64_t nFrom, uint64_t nTo)
{
    const uint64_t nFromByte = (nFrom >> 32) * m_format.nBlockAlign;
    const uint64_t nToByte = (nTo >> 32) * m_format.nBlockAlign;
    for (size_t i = 0; i < m_notifications.size(); ++i) {
        const uint32_t nOffset = m_notifications[i];
        if (nOffset != AUDIO_NOTIFY_OFFSET_STOP && nFromByte <= nOffset && nOffset < nToByte) m_nSignalled |= 1u << i;
    }
}

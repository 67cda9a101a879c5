// Mixing one voice: linear interpolation between frames, gains from volume and pan.
#include "AudioVoice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/AudioBuffer.h"

namespace {

constexpr int GAIN_SHIFT = 16;
constexpr int32_t GAIN_FULL = 1 << GAIN_SHIFT;
// 15 bits of the fraction keep (s1 - s0) x fraction inside 32 bits.
constexpr int FRACTION_BITS = 15;
constexpr int FRACTION_SHIFT = 32 - FRACTION_BITS;
constexpr uint64_t FRACTION_MASK = (uint64_t{1} << FRACTION_BITS) - 1;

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

inline int32_t Interpolate(int32_t s0, int32_t s1, uint64_t nPos)
{
    const int32_t nFraction = static_cast<int32_t>((nPos >> FRACTION_SHIFT) & FRACTION_MASK);
    return s0 + (((s1 - s0) * nFraction) >> FRACTION_BITS);
}

template <int BITS, int CHANNELS>
void MixRun(const uint8_t* pData, uint64_t& nPos, uint64_t nStep, int32_t* pAcc, int nCount, int32_t nGainLeft,
            int32_t nGainRight)
{
    uint64_t nP = nPos;
    for (int i = 0; i < nCount; ++i) {
        const uint32_t nFrame = static_cast<uint32_t>(nP >> 32);
        if constexpr (CHANNELS == 1) {
            const int32_t s = Interpolate(ReadSample<BITS>(pData, nFrame), ReadSample<BITS>(pData, nFrame + 1), nP);
            pAcc[2 * i] += (s * nGainLeft) >> GAIN_SHIFT;
            pAcc[2 * i + 1] += (s * nGainRight) >> GAIN_SHIFT;
        } else {
            const uint32_t n = nFrame * 2;
            const int32_t l = Interpolate(ReadSample<BITS>(pData, n), ReadSample<BITS>(pData, n + 2), nP);
            const int32_t r = Interpolate(ReadSample<BITS>(pData, n + 1), ReadSample<BITS>(pData, n + 3), nP);
            pAcc[2 * i] += (l * nGainLeft) >> GAIN_SHIFT;
            pAcc[2 * i + 1] += (r * nGainRight) >> GAIN_SHIFT;
        }
        nP += nStep;
    }
    nPos = nP;
}

// The sample of a channel, for the frame at the end of a buffer.
int32_t ReadChannel(const SWaveFormat& format, const uint8_t* pData, uint32_t nFrame, int nChannel)
{
    const uint32_t nIndex = nFrame * format.nChannels + static_cast<uint32_t>(nChannel);
    return format.wBitsPerSample == 8 ? ReadSample<8>(pData, nIndex) : ReadSample<16>(pData, nIndex);
}

// An attenuation in hundredths of a decibel as a gain; -10000 and below is silence.
int32_t AttenuationToGain(int nAttenuation)
{
    if (nAttenuation <= AUDIO_VOLUME_MIN) return 0;
    if (nAttenuation >= 0) return GAIN_FULL;
    return static_cast<int32_t>(std::lround(GAIN_FULL * std::pow(10.0, nAttenuation / 2000.0)));
}

}  // namespace

CAudioVoice::CAudioVoice(std::shared_ptr<std::vector<uint8_t>> pData, const SWaveFormat& format,
                         uint32_t nOutputRate)
    : m_pData(std::move(pData)), m_format(format), m_nOutputRate(nOutputRate)
{
    m_nFrames = format.nBlockAlign ? static_cast<uint32_t>(m_pData->size() / format.nBlockAlign) : 0;
    const bool b8 = format.wBitsPerSample == 8;
    if (format.nChannels == 1) m_pfnRun = b8 ? &MixRun<8, 1> : &MixRun<16, 1>;
    else m_pfnRun = b8 ? &MixRun<8, 2> : &MixRun<16, 2>;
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
    m_nGainLeft = AttenuationToGain(nVolume - std::max(nPan, 0));
    m_nGainRight = AttenuationToGain(nVolume + std::min(nPan, 0));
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

void CAudioVoice::MixInto(int32_t* pAcc, int nFrames)
{
    if (m_nFrames == 0 || m_nStep == 0) m_bPlaying = false;
    const bool bSilent = m_nGainLeft == 0 && m_nGainRight == 0;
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
            else m_pfnRun(m_pData->data(), m_nPosition, m_nStep, pAcc + 2 * nDone, nCount, m_nGainLeft, m_nGainRight);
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

void CAudioVoice::MixLastFrame(int32_t* pAcc)
{
    // The frame after the last is the first one for a looping voice; otherwise the last is held.
    const uint32_t nFrame = m_nFrames - 1;
    const uint32_t nNext = m_bLooping ? 0 : nFrame;
    const uint8_t* pData = m_pData->data();
    const int nRight = m_format.nChannels == 2 ? 1 : 0;
    const int32_t l = Interpolate(ReadChannel(m_format, pData, nFrame, 0), ReadChannel(m_format, pData, nNext, 0),
                                  m_nPosition);
    const int32_t r = Interpolate(ReadChannel(m_format, pData, nFrame, nRight),
                                  ReadChannel(m_format, pData, nNext, nRight), m_nPosition);
    pAcc[0] += (l * m_nGainLeft) >> GAIN_SHIFT;
    pAcc[1] += (r * m_nGainRight) >> GAIN_SHIFT;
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

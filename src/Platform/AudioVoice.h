// CAudioVoice: the mixer's state of one playing buffer (samples, gains, step, position) and the
// routine that mixes it into the output.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/AudioFormat.h"

class CAudioVoice {
public:
    // The samples are shared with the voices of duplicated buffers; the format must be playable.
    CAudioVoice(std::shared_ptr<std::vector<uint8_t>> pData, const SWaveFormat& format, uint32_t nOutputRate);

    // Adds nFrames frames of this voice to pAcc (interleaved left/right sums) and moves on; a voice
    // that does not loop stops at its end and goes back to the start.
    void MixInto(float* pAcc, int nFrames);

    const std::shared_ptr<std::vector<uint8_t>>& GetData() const { return m_pData; }
    const SWaveFormat& GetFormat() const { return m_format; }

    bool IsPlaying() const { return m_bPlaying; }
    bool IsLooping() const { return m_bLooping; }
    void Play(bool bLooping);
    void Stop() { m_bPlaying = false; }

    // Byte offsets of the frame being played.
    uint32_t GetPlayOffset() const;
    void SetPlayOffset(uint32_t nOffset);

    int GetVolume() const { return m_nVolume; }
    int GetPan() const { return m_nPan; }
    void SetVolumeAndPan(int nVolume, int nPan);
    // 0 for the format's own rate.
    uint32_t GetFrequency() const { return m_nFrequency; }
    void SetFrequency(uint32_t nFrequency);
    void SetOutputRate(uint32_t nOutputRate);

    void SetNotifications(std::vector<uint32_t> offsets);
    uint32_t TakeNotifications();

private:
    // Mixes a run of frames that all have their next frame inside the buffer.
    using RunFunction = void (*)(const uint8_t* pData, uint64_t& nPos, uint64_t nStep, float* pAcc, int nCount,
                                 float fGainLeft, float fGainRight);

    // A looping voice goes back to the start (true); another stops (false).
    bool WrapAtEnd();
    void MixLastFrame(float* pAcc);
    void NotePassed(uint64_t nFrom, uint64_t nTo);
    void UpdateStep();

    std::shared_ptr<std::vector<uint8_t>> m_pData;
    SWaveFormat m_format;
    uint32_t m_nFrames = 0;
    RunFunction m_pfnRun = nullptr;

    uint32_t m_nOutputRate = 0;
    uint32_t m_nFrequency = 0;
    // Frames in 32.32 fixed point: the position and how far it moves per output frame.
    uint64_t m_nPosition = 0;
    uint64_t m_nStep = 0;

    int m_nVolume = 0;
    int m_nPan = 0;
    // Gains divided by the interpolation's scale (full volume is 1 / 16384).
    float m_fGainLeft = 0.0f;
    float m_fGainRight = 0.0f;

    bool m_bPlaying = false;
    bool m_bLooping = false;

    std::vector<uint32_t> m_notifications;
    uint32_t m_nSignalled = 0;
};

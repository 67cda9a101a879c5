// CAudioMixer: mixes the playing buffers into one 16-bit stereo stream; callable without a device.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/AudioBuffer.h"

class CAudioVoice;

// The mixer's lock guards its voices and every buffer's state. The mixing thread holds it while it
// mixes one block; buffer calls hold it for a few field changes (or a copy of written bytes).
class CAudioMixer : public std::enable_shared_from_this<CAudioMixer> {
public:
    static constexpr int OUTPUT_CHANNELS = 2;
    static constexpr uint32_t DEFAULT_RATE = 22050;

    // Buffers keep their mixer alive, so a mixer is always shared.
    static std::shared_ptr<CAudioMixer> Create(uint32_t nOutputRate = DEFAULT_RATE);

    CAudioMixer(const CAudioMixer&) = delete;
    CAudioMixer& operator=(const CAudioMixer&) = delete;

    // Writes nFrames interleaved left/right frames: the sum of the playing voices, rounded and
    // clipped. Allocates nothing.
    void Mix(int16_t* pOut, int nFrames);

    uint32_t GetOutputRate() const;
    void SetOutputRate(uint32_t nOutputRate);

    // A buffer of the described size, format and controls, silent and stopped at offset 0.
    HRESULT CreateBuffer(const SAudioBufferDesc& desc, std::unique_ptr<CAudioBuffer>* ppBuffer);
    // A buffer that shares the original's samples and has its own position, volume and state.
    HRESULT DuplicateBuffer(CAudioBuffer& original, std::unique_ptr<CAudioBuffer>* ppBuffer);

    // For the buffers.
    std::mutex& GetMutex() { return m_mutex; }
    // Both with the lock held.
    void AddVoiceLocked(CAudioVoice* pVoice);
    void RemoveVoiceLocked(CAudioVoice* pVoice);

private:
    explicit CAudioMixer(uint32_t nOutputRate);

    static constexpr int MIX_BLOCK_FRAMES = 1024;

    mutable std::mutex m_mutex;
    uint32_t m_nOutputRate;
    // In creation order.
    std::vector<CAudioVoice*> m_voices;
};

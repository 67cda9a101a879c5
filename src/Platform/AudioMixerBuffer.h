// CAudioMixerBuffer: a sound buffer played by our mixer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/AudioBuffer.h"

class CAudioMixer;
class CAudioVoice;

class CAudioMixerBuffer final : public CAudioBuffer {
public:
    // Made by CAudioMixer::CreateBuffer; the voice joins the mixer here and leaves it in the
    // destructor.
    CAudioMixerBuffer(std::shared_ptr<CAudioMixer> pMixer, std::shared_ptr<std::vector<uint8_t>> pData,
                      const SWaveFormat& format, uint32_t dwFlags);
    ~CAudioMixerBuffer() override;

    CAudioMixerBuffer(const CAudioMixerBuffer&) = delete;
    CAudioMixerBuffer& operator=(const CAudioMixerBuffer&) = delete;

    HRESULT GetStatus(uint32_t* pStatus) override;
    HRESULT Play(uint32_t nPriority, uint32_t nFlags) override;
    HRESULT Stop() override;
    HRESULT Restore() override;
    HRESULT GetCurrentPosition(uint32_t* pPlay, uint32_t* pWrite) override;
    HRESULT SetCurrentPosition(uint32_t nOffset) override;
    HRESULT GetVolume(int* pVolume) override;
    HRESULT SetVolume(int nVolume) override;
    HRESULT GetPan(int* pPan) override;
    HRESULT SetPan(int nPan) override;
    HRESULT GetFrequency(uint32_t* pFrequency) override;
    HRESULT SetFrequency(uint32_t nFrequency) override;
    HRESULT Lock(uint32_t nOffset, uint32_t nBytes, void** ppData, uint32_t* pnBytes) override;
    HRESULT Unlock(void* pData, uint32_t nBytes) override;
    HRESULT SetNotificationPositions(const uint32_t* pOffsets, int nCount) override;
    uint32_t TakeNotifications() override;

    bool BelongsTo(const CAudioMixer& mixer) const { return m_pMixer.get() == &mixer; }
    std::unique_ptr<CAudioBuffer> Duplicate();

private:
    std::shared_ptr<CAudioMixer> m_pMixer;
    std::unique_ptr<CAudioVoice> m_pVoice;
    uint32_t m_nBytes;
    uint32_t m_dwFlags;
    // What a Lock handed out, written back at Unlock: the mixer never reads half-written bytes.
    std::vector<uint8_t> m_locked;
    uint32_t m_nLockOffset = 0;
    bool m_bLocked = false;
};

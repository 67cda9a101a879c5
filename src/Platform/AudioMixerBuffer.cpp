// A mixer buffer: checks each call and changes its voice under the mixer's lock.
#include "Platform/AudioMixerBuffer.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "Platform/AudioMixer.h"
#include "Platform/AudioVoice.h"

CAudioMixerBuffer::CAudioMixerBuffer(std::shared_ptr<CAudioMixer> pMixer, std::shared_ptr<std::vector<uint8_t>> pData,
                                     const SWaveFormat& format, uint32_t dwFlags)
    : m_pMixer(std::move(pMixer)), m_nBytes(static_cast<uint32_t>(pData->size())), m_dwFlags(dwFlags)
{
    // GetOutputRate locks the mixer's mutex itself, so it has to be called before the guard below;
    // under the guard it would deadlock.
    m_pVoice = std::make_unique<CAudioVoice>(std::move(pData), format, m_pMixer->GetOutputRate());
    std::lock_guard lock(m_pMixer->GetMutex());
    m_pMixer->AddVoiceLocked(m_pVoice.get());
}

CAudioMixerBuffer::~CAudioMixerBuffer()
{
    // The voice leaves the list before the members are destroyed, so the audio thread cannot reach
    // a freed voice. The guard is released at the end of the body, before m_pMixer may drop the
    // last reference to the mixer and its mutex.
    std::lock_guard lock(m_pMixer->GetMutex());
    m_pMixer->RemoveVoiceLocked(m_pVoice.get());
}

// The copy shares the sample vector, so bytes written through either buffer are heard in both.
// Volume, pan and frequency are carried over; position, play state and notifications are not.
std::unique_ptr<CAudioBuffer> CAudioMixerBuffer::Duplicate()
{
    std::shared_ptr<std::vector<uint8_t>> pData;
    int nVolume = 0;
    int nPan = 0;
    uint32_t nFrequency = 0;
    {
        // This scope ends before the copy is made, because the constructor takes the same lock.
        std::lock_guard lock(m_pMixer->GetMutex());
        pData = m_pVoice->GetData();
        nVolume = m_pVoice->GetVolume();
        nPan = m_pVoice->GetPan();
        nFrequency = m_pVoice->GetFrequency();
    }
    auto pCopy = std::make_unique<CAudioMixerBuffer>(m_pMixer, std::move(pData), m_pVoice->GetFormat(), m_dwFlags);
    std::lock_guard lock(m_pMixer->GetMutex());
    pCopy->m_pVoice->SetVolumeAndPan(nVolume, nPan);
    pCopy->m_pVoice->SetFrequency(nFrequency);
    return pCopy;
}

HRESULT CAudioMixerBuffer::GetStatus(uint32_t* pStatus)
{
    if (pStatus == nullptr) return E_INVALIDARG;
    std::lock_guard lock(m_pMixer->GetMutex());
    *pStatus = 0;
    // Looping is reported only together with playing; a stopped buffer gives 0.
    if (m_pVoice->IsPlaying()) *pStatus = AUDIO_STATUS_PLAYING | (m_pVoice->IsLooping() ? AUDIO_STATUS_LOOPING : 0);
    return S_OK;
}

HRESULT CAudioMixerBuffer::Play(uint32_t, uint32_t nFlags)
{
    std::lock_guard lock(m_pMixer->GetMutex());
    // Only the looping bit is looked at; other flags and the priority are ignored.
    m_pVoice->Play((nFlags & AUDIO_PLAY_LOOPING) != 0);
    return S_OK;
}

HRESULT CAudioMixerBuffer::Stop()
{
    std::lock_guard lock(m_pMixer->GetMutex());
    m_pVoice->Stop();
    return S_OK;
}

HRESULT CAudioMixerBuffer::Restore()
{
    // Our buffers live in ordinary memory and are never lost.
    return S_OK;
}

HRESULT CAudioMixerBuffer::GetCurrentPosition(uint32_t* pPlay, uint32_t* pWrite)
{
    std::lock_guard lock(m_pMixer->GetMutex());
    // One reading serves both results, so they agree; either pointer may be null.
    const uint32_t nOffset = m_pVoice->GetPlayOffset();
    if (pPlay) *pPlay = nOffset;
    if (pWrite) *pWrite = nOffset;
    return S_OK;
}

HRESULT CAudioMixerBuffer::SetCurrentPosition(uint32_t nOffset)
{
    // The end itself is refused: a 1000-byte buffer takes offsets 0 to 999. m_nBytes never changes
    // after construction, so it is read without the lock.
    if (nOffset >= m_nBytes) return E_INVALIDARG;
    std::lock_guard lock(m_pMixer->GetMutex());
    m_pVoice->SetPlayOffset(nOffset);
    return S_OK;
}

HRESULT CAudioMixerBuffer::GetVolume(int* pVolume)
{
    if (pVolume == nullptr) return E_INVALIDARG;
    if (!(m_dwFlags & AUDIO_CAPS_CTRLVOLUME)) return AUDIO_E_CONTROLUNAVAIL;
    std::lock_guard lock(m_pMixer->GetMutex());
    *pVolume = m_pVoice->GetVolume();
    return S_OK;
}

HRESULT CAudioMixerBuffer::SetVolume(int nVolume)
{
    if (!(m_dwFlags & AUDIO_CAPS_CTRLVOLUME)) return AUDIO_E_CONTROLUNAVAIL;
    if (nVolume < AUDIO_VOLUME_MIN || nVolume > AUDIO_VOLUME_MAX) return E_INVALIDARG;
    std::lock_guard lock(m_pMixer->GetMutex());
    // The voice takes volume and pan together, so the current pan is read and passed back under
    // the same lock.
    m_pVoice->SetVolumeAndPan(nVolume, m_pVoice->GetPan());
    return S_OK;
}

HRESULT CAudioMixerBuffer::GetPan(int* pPan)
{
    if (pPan == nullptr) return E_INVALIDARG;
    if (!(m_dwFlags & AUDIO_CAPS_CTRLPAN)) return AUDIO_E_CONTROLUNAVAIL;
    std::lock_guard lock(m_pMixer->GetMutex());
    *pPan = m_pVoice->GetPan();
    return S_OK;
}

HRESULT CAudioMixerBuffer::SetPan(int nPan)
{
    if (!(m_dwFlags & AUDIO_CAPS_CTRLPAN)) return AUDIO_E_CONTROLUNAVAIL;
    if (nPan < AUDIO_PAN_LEFT || nPan > AUDIO_PAN_RIGHT) return E_INVALIDARG;
    std::lock_guard lock(m_pMixer->GetMutex());
    m_pVoice->SetVolumeAndPan(m_pVoice->GetVolume(), nPan);
    return S_OK;
}

HRESULT CAudioMixerBuffer::GetFrequency(uint32_t* pFrequency)
{
    if (pFrequency == nullptr) return E_INVALIDARG;
    if (!(m_dwFlags & AUDIO_CAPS_CTRLFREQUENCY)) return AUDIO_E_CONTROLUNAVAIL;
    std::lock_guard lock(m_pMixer->GetMutex());
    // 0 stands for the format's own rate, and the caller gets that rate instead: after setting 0
    // on a 22050 Hz buffer, this reports 22050.
    const uint32_t nFrequency = m_pVoice->GetFrequency();
    *pFrequency = nFrequency != 0 ? nFrequency : m_pVoice->GetFormat().nSamplesPerSec;
    return S_OK;
}

HRESULT CAudioMixerBuffer::SetFrequency(uint32_t nFrequency)
{
    if (!(m_dwFlags & AUDIO_CAPS_CTRLFREQUENCY)) return AUDIO_E_CONTROLUNAVAIL;
    // 0 lies below the minimum and needs its own exception.
    if (nFrequency != AUDIO_FREQUENCY_ORIGINAL && (nFrequency < AUDIO_FREQUENCY_MIN || nFrequency > AUDIO_FREQUENCY_MAX))
        return E_INVALIDARG;
    std::lock_guard lock(m_pMixer->GetMutex());
    m_pVoice->SetFrequency(nFrequency);
    return S_OK;
}

HRESULT CAudioMixerBuffer::Lock(uint32_t nOffset, uint32_t nBytes, void** ppData, uint32_t* pnBytes)
{
    if (ppData == nullptr || pnBytes == nullptr) return E_INVALIDARG;
    // Comparing with the remaining bytes avoids the overflow that nOffset + nBytes could have.
    // With 1000 bytes and offset 900, 100 bytes pass and 101 are refused; a range never wraps to
    // the start.
    if (nOffset >= m_nBytes || nBytes == 0 || nBytes > m_nBytes - nOffset) return E_INVALIDARG;
    if (m_bLocked) return AUDIO_E_INVALIDCALL;
    // Sized before the mutex is taken, so an allocation does not hold up the audio thread.
    m_locked.resize(nBytes);
    {
        std::lock_guard lock(m_pMixer->GetMutex());
        // Starts from the current samples, so bytes the caller leaves untouched are written back
        // unchanged.
        std::memcpy(m_locked.data(), m_pVoice->GetData()->data() + nOffset, nBytes);
    }
    m_nLockOffset = nOffset;
    m_bLocked = true;
    *ppData = m_locked.data();
    *pnBytes = nBytes;
    return S_OK;
}

HRESULT CAudioMixerBuffer::Unlock(void* pData, uint32_t nBytes)
{
    // pData must be the pointer Lock handed out. A refused call leaves the lock in place, so
    // Unlock can be tried again.
    if (!m_bLocked || pData != m_locked.data() || nBytes > m_locked.size()) return E_INVALIDARG;
    {
        std::lock_guard lock(m_pMixer->GetMutex());
        // Only the first nBytes are written back; fewer than were locked drops the rest of the
        // edits, and 0 drops them all.
        std::memcpy(m_pVoice->GetData()->data() + m_nLockOffset, m_locked.data(), nBytes);
    }
    m_bLocked = false;
    // Swapping with an empty vector releases the memory, where clear() would keep the capacity.
    std::vector<uint8_t>().swap(m_locked);
    return S_OK;
}

HRESULT CAudioMixerBuffer::SetNotificationPositions(const uint32_t* pOffsets, int nCount)
{
    if (!(m_dwFlags & AUDIO_CAPS_CTRLPOSITIONNOTIFY)) return AUDIO_E_CONTROLUNAVAIL;
    // The limit of 32 matches the bits of the mask TakeNotifications returns. A count of 0 is
    // valid, even with a null pointer, and sets an empty list.
    if (nCount < 0 || nCount > AUDIO_MAX_NOTIFICATIONS || (nCount > 0 && pOffsets == nullptr)) return E_INVALIDARG;
    std::vector<uint32_t> offsets(pOffsets, pOffsets + nCount);
    // The entire list is checked before the voice is touched, so one bad offset leaves the old
    // positions in force.
    for (uint32_t nOffset : offsets)
        if (nOffset != AUDIO_NOTIFY_OFFSET_STOP && nOffset >= m_nBytes) return E_INVALIDARG;
    std::lock_guard lock(m_pMixer->GetMutex());
    // Checked under the same lock as the change, so the buffer cannot start playing in between.
    if (m_pVoice->IsPlaying()) return AUDIO_E_INVALIDCALL;
    m_pVoice->SetNotifications(std::move(offsets));
    return S_OK;
}

uint32_t CAudioMixerBuffer::TakeNotifications()
{
    // Reading and clearing happen under one lock, so a position passed by the audio thread
    // meanwhile is kept for the next call.
    std::lock_guard lock(m_pMixer->GetMutex());
    return m_pVoice->TakeNotifications();
}

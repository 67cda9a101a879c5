// A sound clip: its buffers filled from its wave, played, stopped and restored.
#include "Sound/SoundClip.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

// Holds one wave and the buffers that play it, and keeps the two in step. FillBuffer copies the
// wave into a locked buffer and lets FillRest complete it; the constructor does this for buffer 0.
// Play takes a buffer from GetFreeBuffer, has RestoreBuffer bring it back if it was lost, and
// refills it in that case before starting it. Failures come back as status values, and S_FALSE
// from RestoreBuffer counts as success.
CSoundClip::CSoundClip(std::vector<std::unique_ptr<CAudioBuffer>> buffers, unsigned nBufferSize,
                       std::unique_ptr<CWaveReader> pWave, int nId)
    : m_buffers(std::move(buffers)), m_nBufferSize(nBufferSize), m_pWave(std::move(pWave)), m_nId(nId)
{
    if (!m_buffers.empty()) FillBuffer(m_buffers[0].get(), false);
    for (const auto& pBuffer : m_buffers)
        if (pBuffer) pBuffer->SetCurrentPosition(0);
}

CSoundClip::~CSoundClip()
{
    // Members are destroyed in reverse order of declaration, which would take the wave first;
    // clearing here makes the buffers go before it.
    m_buffers.clear();
    if (m_pWave) m_pWave->Close();
}

CAudioBuffer* CSoundClip::GetBuffer(unsigned nIndex) const
{
    return nIndex < m_buffers.size() ? m_buffers[nIndex].get() : nullptr;
}

HRESULT CSoundClip::Play(uint32_t nPriority, uint32_t nFlags)
{
    if (m_buffers.empty()) return AUDIO_E_NOTINITIALIZED;
    CAudioBuffer* pBuffer = GetFreeBuffer();
    bool bRestored = false;
    const HRESULT hr = RestoreBuffer(pBuffer, &bRestored);
    if (FAILED(hr)) return hr;
    // A restored buffer needs its samples again. Without a restore no position is set, so a caller
    // that wants the start must rewind first.
    if (bRestored) {
        FillBuffer(pBuffer, false);
        Reset();
    }
    return pBuffer->Play(nPriority, nFlags);
}

HRESULT CSoundClip::Stop()
{
    if (m_buffers.empty()) return AUDIO_E_NOTINITIALIZED;
    HRESULT hr = S_OK;
    for (const auto& pBuffer : m_buffers) {
        const HRESULT hrStop = pBuffer->Stop();
        // A failure does not end the loop: the remaining buffers are still stopped, and the last
        // failure is returned.
        if (FAILED(hrStop)) hr = hrStop;
    }
    return hr;
}

HRESULT CSoundClip::Reset()
{
    if (m_buffers.empty()) return AUDIO_E_NOTINITIALIZED;
    HRESULT hr = S_OK;
    for (const auto& pBuffer : m_buffers) {
        const HRESULT hrSet = pBuffer->SetCurrentPosition(0);
        if (FAILED(hrSet)) hr = hrSet;
    }
    return hr;
}

bool CSoundClip::IsPlaying() const
{
    for (const auto& pBuffer : m_buffers) {
        uint32_t nStatus = 0;
        if (SUCCEEDED(pBuffer->GetStatus(&nStatus)) && (nStatus & AUDIO_STATUS_PLAYING)) return true;
    }
    return false;
}

int CSoundClip::GetPercentPlayed() const
{
    uint32_t nPlay = 0;
    if (m_buffers.empty() || m_nBufferSize == 0 || FAILED(m_buffers[0]->GetCurrentPosition(&nPlay, nullptr))) return 0;
    // In 32 bits the product would overflow past about 42.9 million bytes. Position 33075 of 44100
    // gives 75.
    return static_cast<int>(uint64_t{nPlay} * 100 / m_nBufferSize);
}

CAudioBuffer* CSoundClip::GetFreeBuffer() const
{
    if (m_buffers.empty()) return nullptr;
    for (const auto& pBuffer : m_buffers) {
        uint32_t nStatus = 0;
        // A buffer whose status cannot be read does not count as free, though the random pick
        // below may still return it.
        if (SUCCEEDED(pBuffer->GetStatus(&nStatus)) && !(nStatus & AUDIO_STATUS_PLAYING)) return pBuffer.get();
    }
    // Which voice gets cut is no part of the game's state: the C library's generator will do.
    return m_buffers[static_cast<size_t>(std::rand()) % m_buffers.size()].get();
}

HRESULT CSoundClip::RestoreBuffer(CAudioBuffer* pBuffer, bool* pRestored)
{
    if (pBuffer == nullptr) return AUDIO_E_NOTINITIALIZED;
    if (pRestored) *pRestored = false;
    uint32_t nStatus = 0;
    HRESULT hr = pBuffer->GetStatus(&nStatus);
    if (FAILED(hr)) return hr;
    if (!(nStatus & AUDIO_STATUS_BUFFERLOST)) return S_FALSE;
    // The device may refuse while another program holds it; a device that keeps refusing must not
    // hang the game, so the tries are counted.
    hr = pBuffer->Restore();
    // One try plus at most 20 more, with 10 ms before each: the calling thread can be held for 200
    // ms or longer.
    for (int nTry = 0; FAILED(hr) && nTry < RESTORE_RETRIES; ++nTry) {
        std::this_thread::sleep_for(std::chrono::milliseconds(RESTORE_RETRY_MS));
        hr = pBuffer->Restore();
    }
    if (FAILED(hr)) return hr;
    if (pRestored) *pRestored = true;
    return S_OK;
}

HRESULT CSoundClip::FillBuffer(CAudioBuffer* pBuffer, bool bRepeat)
{
    if (pBuffer == nullptr) return AUDIO_E_NOTINITIALIZED;
    bool bRestored = false;
    HRESULT hr = RestoreBuffer(pBuffer, &bRestored);
    if (FAILED(hr)) return hr;
    void* pData = nullptr;
    uint32_t nLocked = 0;
    hr = pBuffer->Lock(0, m_nBufferSize, &pData, &nLocked);
    if (FAILED(hr)) return hr;
    unsigned nRead = 0;
    if (m_pWave) {
        // An earlier fill leaves the wave's read position further on, so each fill starts by
        // rewinding.
        hr = m_pWave->Rewind();
        if (SUCCEEDED(hr)) hr = m_pWave->Read(pData, nLocked, &nRead);
    }
    // Runs after a failed read too, so that the locked bytes are still written; the unlock follows
    // in either case, and a read error is reported before an unlock error.
    FillRest(static_cast<uint8_t*>(pData), nLocked, nRead, bRepeat);
    const HRESULT hrUnlock = pBuffer->Unlock(pData, nLocked);
    if (FAILED(hr)) return hr;
    return FAILED(hrUnlock) ? hrUnlock : S_OK;
}

void CSoundClip::FillRest(uint8_t* pData, uint32_t nBytes, uint32_t nFilled, bool bRepeat)
{
    if (bRepeat && nFilled > 0) {
        while (nFilled < nBytes) {
            unsigned nRead = 0;
            // A read of 0 bytes must end the loop or it would never finish. With 1000 bytes and a
            // wave of 400, nFilled goes 400, 800, 1000.
            if (FAILED(m_pWave->Rewind()) || FAILED(m_pWave->Read(pData + nFilled, nBytes - nFilled, &nRead)) || nRead == 0)
                break;
            nFilled += nRead;
        }
    }
    const SWaveFormat* pFormat = m_pWave ? m_pWave->GetFormat() : nullptr;
    // 8-bit WAV samples are unsigned with their middle at 0x80; wider ones are signed and rest at
    // 0.
    const uint8_t nSilence = pFormat && pFormat->wBitsPerSample == 8 ? 0x80 : 0;
    if (nFilled < nBytes) std::memset(pData + nFilled, nSilence, nBytes - nFilled);
}

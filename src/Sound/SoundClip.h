// CSoundClip: one sound loaded from a WAV file into one or more sound buffers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/AudioBuffer.h"
#include "Sound/WaveReader.h"

class CSoundClip {
public:
    // Takes the buffers (all of nBufferSize bytes), fills the first from the wave and puts every
    // buffer at position 0.
    CSoundClip(std::vector<std::unique_ptr<CAudioBuffer>> buffers, unsigned nBufferSize,
               std::unique_ptr<CWaveReader> pWave, int nId);
    // Releasing the buffers ends their playback.
    virtual ~CSoundClip();

    CSoundClip(const CSoundClip&) = delete;
    CSoundClip& operator=(const CSoundClip&) = delete;

    int GetId() const { return m_nId; }
    unsigned GetBufferSize() const { return m_nBufferSize; }
    unsigned GetCount() const { return static_cast<unsigned>(m_buffers.size()); }
    // Null when the index is not below the count.
    CAudioBuffer* GetBuffer(unsigned nIndex) const;

    // Plays a free buffer; flag AUDIO_PLAY_LOOPING loops.
    HRESULT Play(uint32_t nPriority, uint32_t nFlags);
    // Stops every buffer; the positions stay.
    HRESULT Stop();
    HRESULT Reset();
    bool IsPlaying() const;
    // Buffer 0's play position as a percentage of the buffer.
    int GetPercentPlayed() const;

    // The first buffer not playing; when all play, one of them at random.
    CAudioBuffer* GetFreeBuffer() const;
    // Restores a lost buffer (*pRestored true); S_FALSE when it was not lost.
    HRESULT RestoreBuffer(CAudioBuffer* pBuffer, bool* pRestored);
    // Copies the wave's samples into the buffer; the rest is silence, or (bRepeat) the samples again.
    HRESULT FillBuffer(CAudioBuffer* pBuffer, bool bRepeat);

    // Tries after a first failed restore before the failure is given up to the caller.
    static constexpr int RESTORE_RETRIES = 20;
    static constexpr int RESTORE_RETRY_MS = 10;

private:
    void FillRest(uint8_t* pData, uint32_t nBytes, uint32_t nFilled, bool bRepeat);

    std::vector<std::unique_ptr<CAudioBuffer>> m_buffers;
    unsigned m_nBufferSize;
    std::unique_ptr<CWaveReader> m_pWave;
    int m_nId;
};

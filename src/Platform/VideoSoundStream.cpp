// Video sound through a looping buffer of the audio layer.
#include "Platform/VideoSoundStream.h"

#include <algorithm>
#include <cstring>

#include "Platform/AudioMixer.h"

namespace {

// Keeps a looping buffer filled just ahead of the video's clock. Start creates the buffer and sets
// it playing; each Feed then drops sound that is too late, copies queued frames up to the lead and
// extends the silence behind them. Write splits a run at the end of the ring, and WritePart copies
// each piece under a lock.
constexpr uint32_t FRAME_BYTES = VIDEO_SOUND_CHANNELS * sizeof(int16_t);

// Writes reach at most lead plus silence past the clock, so they must stay under one full round or
// they would overwrite frames about to be played. Here they take half of the ring.
static_assert(CVideoSoundStream::LEAD_FRAMES + CVideoSoundStream::SILENCE_FRAMES < CVideoSoundStream::RING_FRAMES);

SWaveFormat StreamFormat()
{
    SWaveFormat format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = VIDEO_SOUND_CHANNELS;
    format.nSamplesPerSec = VIDEO_SOUND_RATE;
    format.wBitsPerSample = 16;
    format.nBlockAlign = FRAME_BYTES;
    format.nAvgBytesPerSec = VIDEO_SOUND_RATE * FRAME_BYTES;
    return format;
}

} // namespace

HRESULT CVideoSoundStream::Start(CAudioMixer& mixer)
{
    Stop();
    const SWaveFormat format = StreamFormat();
    SAudioBufferDesc desc;
    desc.dwBufferBytes = RING_FRAMES * FRAME_BYTES;
    desc.pFormat = &format;
    std::unique_ptr<CAudioBuffer> pBuffer;
    HRESULT hr = mixer.CreateBuffer(desc, &pBuffer);
    if (SUCCEEDED(hr)) hr = pBuffer->Play(0, AUDIO_PLAY_LOOPING);
    if (FAILED(hr)) return hr;
    // Kept only once it is playing, so IsPlaying and Feed do not see a buffer that failed to
    // start.
    m_pBuffer = std::move(pBuffer);
    m_nWritten = 0;
    m_nCleared = 0;
    return S_OK;
}

void CVideoSoundStream::Stop()
{
    if (m_pBuffer) m_pBuffer->Stop();
    m_pBuffer.reset();
}

void CVideoSoundStream::Feed(CVideoSoundQueue& queue, int64_t nClockFrame)
{
    if (!m_pBuffer) return;
    const int64_t nUntil = nClockFrame + LEAD_FRAMES;
    // After a late update the clock may have passed the last written frame; writing then resumes
    // at the clock.
    m_nWritten = std::max(m_nWritten, nClockFrame);
    queue.DropBefore(m_nWritten);
    // Stops at the lead or when the queue runs dry. In the second case m_nWritten stays put, and
    // sound decoded later continues from there.
    while (m_nWritten < nUntil && queue.GetEndFrame() > m_nWritten) {
        const int64_t nFirst = queue.GetFirstFrame();
        if (nFirst > m_nWritten) {
            // The sound starts later than the pictures (or the file left a gap): silence till then.
            const int64_t nGap = std::min(nFirst, nUntil) - m_nWritten;
            Write(m_nWritten, nullptr, static_cast<int>(nGap));
            m_nWritten += nGap;
            continue;
        }
        const int64_t nCount = std::min(queue.GetEndFrame(), nUntil) - m_nWritten;
        Write(m_nWritten, queue.GetFrames(m_nWritten), static_cast<int>(nCount));
        m_nWritten += nCount;
        queue.DropBefore(m_nWritten);
    }
    // Only the new end of the silence is written: if m_nWritten moves from 100 to 150, the sound
    // has replaced silence at 100 to 149, and 50 more silent frames go on the far end.
    const int64_t nClearFrom = std::max(m_nCleared, m_nWritten);
    const int64_t nClearUntil = m_nWritten + SILENCE_FRAMES;
    if (nClearFrom < nClearUntil) Write(nClearFrom, nullptr, static_cast<int>(nClearUntil - nClearFrom));
    m_nCleared = std::max(m_nCleared, nClearUntil);
}

void CVideoSoundStream::Write(int64_t nFrame, const int16_t* pSamples, int nFrames)
{
    const uint32_t nOffset = static_cast<uint32_t>(nFrame % RING_FRAMES) * FRAME_BYTES;
    const uint32_t nBytes = static_cast<uint32_t>(nFrames) * FRAME_BYTES;
    // A run may cross the ring's end: 300 frames starting 100 before it become 100 there and 200
    // at offset 0.
    const uint32_t nFirstPart = std::min(nBytes, RING_FRAMES * FRAME_BYTES - nOffset);
    WritePart(nOffset, pSamples, nFirstPart);
    // The offset into pSamples counts 16-bit samples, hence the division of the byte count.
    if (nFirstPart < nBytes)
        WritePart(0, pSamples ? pSamples + nFirstPart / sizeof(int16_t) : nullptr, nBytes - nFirstPart);
}

void CVideoSoundStream::WritePart(uint32_t nOffset, const int16_t* pSamples, uint32_t nBytes)
{
    if (nBytes == 0) return;
    void* pData = nullptr;
    uint32_t nLocked = 0;
    if (FAILED(m_pBuffer->Lock(nOffset, nBytes, &pData, &nLocked))) return;
    if (pSamples)
        std::memcpy(pData, pSamples, nLocked);
    else
        std::memset(pData, 0, nLocked);
    m_pBuffer->Unlock(pData, nLocked);
}

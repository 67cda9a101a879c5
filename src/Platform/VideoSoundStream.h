// CVideoSoundStream: plays video sound through one looping buffer of the audio layer. Frame n of the
// video's sound goes to frame n modulo the buffer's length, written a little ahead of the video's
// clock, so the buffer plays in step with the clock without reading its play position.
#pragma once

#include <cstdint>
#include <memory>

#include "Platform/AudioBuffer.h"
#include "Platform/VideoLibrary.h"
#include "Platform/VideoSoundQueue.h"

class CAudioMixer;

class CVideoSoundStream {
public:
    static constexpr int RING_FRAMES = 2 * VIDEO_SOUND_RATE;
    // Sound is written this far ahead of the clock...
    static constexpr int LEAD_FRAMES = VIDEO_SOUND_RATE / 2;
    // ...and followed by this much silence, so that a late update plays a pause and not sound from
    // the buffer's last round. Every frame is rewritten before the buffer comes round to it again
    // as long as updates come at least once per (RING - LEAD - SILENCE) frames.
    static constexpr int SILENCE_FRAMES = VIDEO_SOUND_RATE / 2;

    // A silent looping buffer of the mixer, playing from frame 0.
    HRESULT Start(CAudioMixer& mixer);
    // Writes the queue's sound from the clock's frame up to the lead (frames already due and not
    // written are dropped) and the silence after it. Frames written are freed from the queue.
    void Feed(CVideoSoundQueue& queue, int64_t nClockFrame);
    void Stop();
    bool IsPlaying() const { return m_pBuffer != nullptr; }

private:
    // Writes frames from nFrame on (pSamples null: silence), wrapping round the buffer's end.
    void Write(int64_t nFrame, const int16_t* pSamples, int nFrames);
    void WritePart(uint32_t nOffset, const int16_t* pSamples, uint32_t nBytes);

    std::unique_ptr<CAudioBuffer> m_pBuffer;
    // Frames before these are written with sound (or the silence of a gap) and with silence.
    int64_t m_nWritten = 0;
    int64_t m_nCleared = 0;
};

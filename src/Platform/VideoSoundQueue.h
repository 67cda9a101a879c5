// CVideoSoundQueue: decoded video sound waiting to be played: 16-bit stereo frames at the output
// rate, numbered from the start of the video.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CVideoSoundQueue {
public:
    // A minute of sound at most; what a file delivers beyond that before it is played is dropped.
    static constexpr int64_t MAX_FRAMES = int64_t(60) * 22050;

    void Clear();
    // Where the first frame appended will lie (only while nothing was appended yet).
    void StartAt(int64_t nFrame);
    bool HasStarted() const { return m_bStarted; }
    // Adds interleaved stereo frames after the last; false when the queue was full and frames were
    // dropped.
    bool Append(const int16_t* pSamples, int nFrames);
    // Frees the held frames before nFrame.
    void DropBefore(int64_t nFrame);

    // The frame numbers held: [GetFirstFrame, GetEndFrame).
    int64_t GetFirstFrame() const { return m_nFirstFrame; }
    int64_t GetEndFrame() const { return m_nFirstFrame + GetFrameCount(); }
    int64_t GetFrameCount() const { return static_cast<int64_t>(m_samples.size() - m_nHead) / 2; }
    // The samples of frame nFrame and on (nFrame within the held frames).
    const int16_t* GetFrames(int64_t nFrame) const;

private:
    std::vector<int16_t> m_samples;
    // Samples before this index are already dropped (freed in one go when they are many).
    size_t m_nHead = 0;
    int64_t m_nFirstFrame = 0;
    bool m_bStarted = false;
};

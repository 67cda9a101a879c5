// The queue of decoded video sound.
#include "Platform/VideoSoundQueue.h"

#include <algorithm>

// Holds interleaved stereo samples in one vector along with the number of the first held frame, so
// callers address sound by frame number and not by index. StartAt has an effect only before the
// first Append; after that DropBefore moves the front forward, and GetFrames needs a number inside
// the held range.
void CVideoSoundQueue::Clear()
{
    m_samples.clear();
    m_nHead = 0;
    m_nFirstFrame = 0;
    m_bStarted = false;
}

void CVideoSoundQueue::StartAt(int64_t nFrame)
{
    if (m_bStarted) return;
    m_nFirstFrame = std::max<int64_t>(nFrame, 0);
    m_bStarted = true;
}

bool CVideoSoundQueue::Append(const int16_t* pSamples, int nFrames)
{
    m_bStarted = true;
    if (nFrames <= 0) return true;
    const int64_t nRoom = std::max<int64_t>(MAX_FRAMES - GetFrameCount(), 0);
    const int64_t nTaken = std::min<int64_t>(nFrames, nRoom);
    m_samples.insert(m_samples.end(), pSamples, pSamples + nTaken * 2);
    return nTaken == nFrames;
}

void CVideoSoundQueue::DropBefore(int64_t nFrame)
{
    // Frames not decoded yet are not skipped here: they keep their numbers when they arrive.
    nFrame = std::min(nFrame, GetEndFrame());
    if (nFrame <= m_nFirstFrame) return;
    m_nHead += static_cast<size_t>(nFrame - m_nFirstFrame) * 2;
    m_nFirstFrame = nFrame;
    // Dropped samples are erased only when they outnumber the live ones, which keeps moving cheap:
    // of 1000 samples, a head at 400 stays, while one at 600 moves 400 down.
    if (m_nHead == m_samples.size()) {
        m_samples.clear();
        m_nHead = 0;
    } else if (m_nHead > m_samples.size() / 2) {
        m_samples.erase(m_samples.begin(), m_samples.begin() + static_cast<std::ptrdiff_t>(m_nHead));
        m_nHead = 0;
    }
}

const int16_t* CVideoSoundQueue::GetFrames(int64_t nFrame) const
{
    return m_samples.data() + m_nHead + static_cast<size_t>(nFrame - m_nFirstFrame) * 2;
}

// Tests of video sound through a looping buffer: in step with the clock, and silent when updates
// come late instead of replaying old sound.
#include "Platform/VideoSoundStream.h"

#include <gtest/gtest.h>

#include "Platform/AudioMixer.h"

namespace {

// Frame n holds n + 1 in both channels (never 0, so silence is told apart), up to 30000.
CVideoSoundQueue CountingQueue(int nFrames, int64_t nFirstFrame = 0)
{
    std::vector<int16_t> samples;
    for (int i = 0; i < nFrames; ++i) {
        const int16_t nValue = static_cast<int16_t>((nFirstFrame + i) % 30000 + 1);
        samples.push_back(nValue);
        samples.push_back(nValue);
    }
    CVideoSoundQueue queue;
    queue.StartAt(nFirstFrame);
    queue.Append(samples.data(), nFrames);
    return queue;
}

// The left channel of nFrames mixed frames.
std::vector<int16_t> MixLeft(CAudioMixer& mixer, int nFrames)
{
    std::vector<int16_t> block(static_cast<size_t>(nFrames) * 2);
    mixer.Mix(block.data(), nFrames);
    std::vector<int16_t> left;
    for (int i = 0; i < nFrames; ++i) left.push_back(block[2 * i]);
    return left;
}

constexpr int RATE = VIDEO_SOUND_RATE;

TEST(VideoSoundStreamTest, PlaysTheQueueInStepAcrossTheBufferEnd)
{
    auto pMixer = CAudioMixer::Create();
    CVideoSoundQueue queue = CountingQueue(5 * RATE);
    CVideoSoundStream stream;
    ASSERT_EQ(stream.Start(*pMixer), S_OK);
    const int nStep = RATE / 10;
    for (int64_t nClock = 0; nClock < 5 * RATE; nClock += nStep) {
        stream.Feed(queue, nClock);
        const std::vector<int16_t> left = MixLeft(*pMixer, nStep);
        for (int i = 0; i < nStep; ++i)
            ASSERT_EQ(left[i], (nClock + i) % 30000 + 1) << "frame " << nClock + i;
    }
    EXPECT_LT(queue.GetFrameCount(), CVideoSoundStream::LEAD_FRAMES + nStep) << "played sound is freed";
}

TEST(VideoSoundStreamTest, ALateUpdatePlaysSilenceThenResumesAtTheClock)
{
    auto pMixer = CAudioMixer::Create();
    CVideoSoundQueue queue = CountingQueue(4 * RATE);
    CVideoSoundStream stream;
    ASSERT_EQ(stream.Start(*pMixer), S_OK);
    stream.Feed(queue, 0);
    // 0.8 s without an update: the lead (0.5 s) plays, then silence, not the buffer's old round.
    const std::vector<int16_t> first = MixLeft(*pMixer, RATE * 8 / 10);
    for (int i = 0; i < CVideoSoundStream::LEAD_FRAMES; ++i) ASSERT_EQ(first[i], i + 1) << "frame " << i;
    for (size_t i = CVideoSoundStream::LEAD_FRAMES; i < first.size(); ++i) ASSERT_EQ(first[i], 0) << "frame " << i;
    // The next update skips what is past and plays what is due now.
    const int64_t nClock = RATE * 8 / 10;
    stream.Feed(queue, nClock);
    const std::vector<int16_t> next = MixLeft(*pMixer, 1000);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(next[i], (nClock + i) % 30000 + 1) << "frame " << nClock + i;
}

TEST(VideoSoundStreamTest, SoundStartingLateIsPrecededBySilence)
{
    auto pMixer = CAudioMixer::Create();
    CVideoSoundQueue queue = CountingQueue(RATE, 1000);
    CVideoSoundStream stream;
    ASSERT_EQ(stream.Start(*pMixer), S_OK);
    stream.Feed(queue, 0);
    const std::vector<int16_t> left = MixLeft(*pMixer, 2000);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(left[i], 0) << "frame " << i;
    for (int i = 1000; i < 2000; ++i) ASSERT_EQ(left[i], i + 1) << "frame " << i;
}

TEST(VideoSoundQueueTest, DroppingKeepsFrameNumbersOfSoundStillToCome)
{
    CVideoSoundQueue queue = CountingQueue(100);
    queue.DropBefore(60);
    EXPECT_EQ(queue.GetFirstFrame(), 60);
    EXPECT_EQ(queue.GetFrames(60)[0], 61);
    // Past the end: only what is held goes; the next sound still counts from frame 100.
    queue.DropBefore(500);
    EXPECT_EQ(queue.GetFrameCount(), 0);
    const int16_t next[2] = {7, 7};
    queue.Append(next, 1);
    EXPECT_EQ(queue.GetFirstFrame(), 100);
    EXPECT_EQ(queue.GetEndFrame(), 101);
}

TEST(VideoSoundQueueTest, HoldsAtMostAMinute)
{
    CVideoSoundQueue queue;
    std::vector<int16_t> second(2 * RATE, 1);
    bool bAllTaken = true;
    for (int i = 0; i < 61; ++i) bAllTaken = queue.Append(second.data(), RATE) && bAllTaken;
    EXPECT_FALSE(bAllTaken);
    EXPECT_EQ(queue.GetFrameCount(), CVideoSoundQueue::MAX_FRAMES);
}

} // namespace

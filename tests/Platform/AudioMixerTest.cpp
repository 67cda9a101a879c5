// Tests of the mixer called directly: volume, pan, frequency, looping, stopping, positions,
// notifications, controls and mixing while another thread changes the buffers.
#include "Platform/AudioMixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The tests call the mixer's Mix directly, without an audio device, so time advances only by the
// number of frames asked for and results are exact. A typical test fills a buffer through Lock and
// Unlock, starts it with Play, mixes some frames and compares the interleaved stereo output with
// values worked out by hand. Buffer positions are counted in bytes while Mix counts output frames,
// so the expected numbers convert between the two. The last test leaves this pattern and mixes on
// a second thread.
SWaveFormat PcmFormat(uint16_t nChannels, uint32_t nRate, uint16_t nBits)
{
    SWaveFormat format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = nChannels;
    format.nSamplesPerSec = nRate;
    format.wBitsPerSample = nBits;
    format.nBlockAlign = static_cast<uint16_t>(nChannels * nBits / 8);
    format.nAvgBytesPerSec = nRate * format.nBlockAlign;
    return format;
}

// The default for the fixture's buffers, so that a test can use any of these controls. A buffer
// made without one of them answers its calls with AUDIO_E_CONTROLUNAVAIL.
constexpr uint32_t ALL_CONTROLS =
    AUDIO_CAPS_CTRLVOLUME | AUDIO_CAPS_CTRLPAN | AUDIO_CAPS_CTRLFREQUENCY | AUDIO_CAPS_CTRLPOSITIONNOTIFY;

class AudioMixerTest : public testing::Test {
protected:
    // A buffer holding the bytes, written through Lock and Unlock.
    std::unique_ptr<CAudioBuffer> MakeBuffer(const SWaveFormat& format, const void* pBytes, uint32_t nBytes,
                                             uint32_t dwFlags = ALL_CONTROLS)
    {
        SAudioBufferDesc desc;
        desc.dwFlags = dwFlags;
        desc.dwBufferBytes = nBytes;
        desc.pFormat = &format;
        std::unique_ptr<CAudioBuffer> pBuffer;
        EXPECT_EQ(m_pMixer->CreateBuffer(desc, &pBuffer), S_OK);
        void* pData = nullptr;
        uint32_t nLocked = 0;
        EXPECT_EQ(pBuffer->Lock(0, nBytes, &pData, &nLocked), S_OK);
        std::memcpy(pData, pBytes, nLocked);
        EXPECT_EQ(pBuffer->Unlock(pData, nLocked), S_OK);
        return pBuffer;
    }
    std::unique_ptr<CAudioBuffer> MakeMono16(const std::vector<int16_t>& samples, uint32_t nRate = 22050)
    {
        return MakeBuffer(PcmFormat(1, nRate, 16), samples.data(), static_cast<uint32_t>(samples.size() * 2));
    }
    std::vector<int16_t> Mix(int nFrames)
    {
        // The filler is not zero, so a mixer that left silent frames unwritten would fail the
        // silence checks instead of passing them by luck.
        std::vector<int16_t> out(static_cast<size_t>(nFrames) * 2, 12345);
        m_pMixer->Mix(out.data(), nFrames);
        return out;
    }
    static bool IsPlaying(CAudioBuffer& buffer)
    {
        uint32_t nStatus = 0;
        buffer.GetStatus(&nStatus);
        return (nStatus & AUDIO_STATUS_PLAYING) != 0;
    }

    // The output rate equals the default rate of MakeMono16, so by default one source sample gives
    // one output frame without interpolation. Each test gets a new fixture and with it a mixer
    // without voices.
    std::shared_ptr<CAudioMixer> m_pMixer = CAudioMixer::Create(22050);
};

// A ramp of distinct values, none zero.
std::vector<int16_t> Ramp(int nCount, int nStart = 1000, int nStep = 37)
{
    std::vector<int16_t> samples;
    for (int i = 0; i < nCount; ++i) samples.push_back(static_cast<int16_t>(nStart + i * nStep));
    return samples;
}

TEST_F(AudioMixerTest, NothingPlayingGivesSilence)
{
    // The buffer holds non-zero samples but is never started, so silence shows that an idle buffer
    // adds nothing.
    const auto pBuffer = MakeMono16(Ramp(100));
    for (int16_t s : Mix(300)) EXPECT_EQ(s, 0);
}

TEST_F(AudioMixerTest, MonoAtFullVolumeComesOutSampleForSampleOnBothChannelsThenStops)
{
    // The ramp runs from -12000 to 12465 and steps from -30 to 5, so both signs are covered
    // without a zero that could be taken for silence.
    const std::vector<int16_t> samples = Ramp(700, -12000, 35);
    const auto pBuffer = MakeMono16(samples);
    pBuffer->Play(0, 0);
    // The clip ends inside this one call: 700 frames of sound, then 300 that must be silent.
    const std::vector<int16_t> out = Mix(1000);
    for (size_t i = 0; i < samples.size(); ++i) {
        ASSERT_EQ(out[2 * i], samples[i]) << i;
        ASSERT_EQ(out[2 * i + 1], samples[i]) << i;
    }
    for (size_t i = samples.size() * 2; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
    EXPECT_FALSE(IsPlaying(*pBuffer));
    // A buffer that played to its end starts again from the beginning.
    uint32_t nPlay = 99;
    pBuffer->GetCurrentPosition(&nPlay, nullptr);
    EXPECT_EQ(nPlay, 0u);
}

TEST_F(AudioMixerTest, StereoAndEightBitSamplesKeepTheirChannels)
{
    const std::vector<int16_t> stereo = {100, -200, 300, -400, 500, -600};
    const auto p16 = MakeBuffer(PcmFormat(2, 22050, 16), stereo.data(), 12);
    p16->Play(0, 0);
    std::vector<int16_t> out = Mix(3);
    EXPECT_EQ(out, stereo);
    // Keeps the first buffer out of the next mix, which must hold the 8-bit one alone.
    p16->Stop();

    // 8-bit samples are unsigned with 0x80 as the middle, and come out as (value - 128) * 256:
    // 0xFF gives 32512, 0x00 gives -32768 and 0x81 gives 256.
    const uint8_t bytes[] = {0x80, 0xFF, 0x00, 0x81};
    const auto p8 = MakeBuffer(PcmFormat(2, 22050, 8), bytes, 4);
    p8->Play(0, 0);
    out = Mix(2);
    EXPECT_EQ(out, (std::vector<int16_t>{0, 127 * 256, -128 * 256, 256}));
}

// The left and right gains for volume and pan, against the decibel formula.
TEST_F(AudioMixerTest, VolumeAndPanAttenuateInHundredthsOfADecibel)
{
    struct SCase {
        int nVolume;
        int nPan;
        double dLeft;
        double dRight;
    };
    // A gain is 10^(hundredths / 2000). Negative pan attenuates the right channel and positive pan
    // the left, on top of the volume: volume -600 with pan 600 leaves the left at 0.501 * 0.501 =
    // 0.251 and the right at 0.501. At -10000 a channel is expected to be silent.
    const SCase cases[] = {
        {0, 0, 1.0, 1.0},
        {-600, 0, 0.501, 0.501},
        {-2000, 0, 0.1, 0.1},
        {-10000, 0, 0.0, 0.0},
        {0, AUDIO_PAN_LEFT, 1.0, 0.0},
        {0, AUDIO_PAN_RIGHT, 0.0, 1.0},
        {0, -600, 1.0, 0.501},
        {-600, 600, 0.251, 0.501},
    };
    const std::vector<int16_t> samples(64, 20000);
    for (const SCase& c : cases) {
        // Each case's buffer is destroyed while still playing, after 10 of its 64 frames. The next
        // case relies on it having left the mix, or the two would add up.
        const auto pBuffer = MakeMono16(samples);
        ASSERT_EQ(pBuffer->SetVolume(c.nVolume), S_OK);
        ASSERT_EQ(pBuffer->SetPan(c.nPan), S_OK);
        pBuffer->Play(0, 0);
        const std::vector<int16_t> out = Mix(10);
        // Values 10 and 11 are the left and right of the sixth frame. The tolerance covers the
        // rounded gains in the table.
        EXPECT_NEAR(out[10] / 20000.0, c.dLeft, 0.002) << c.nVolume << " " << c.nPan;
        EXPECT_NEAR(out[11] / 20000.0, c.dRight, 0.002) << c.nVolume << " " << c.nPan;
    }
}

TEST_F(AudioMixerTest, LoopingBufferRepeatsAndStopKeepsThePosition)
{
    const std::vector<int16_t> samples = Ramp(100);
    const auto pBuffer = MakeMono16(samples);
    pBuffer->Play(0, AUDIO_PLAY_LOOPING);
    uint32_t nStatus = 0;
    pBuffer->GetStatus(&nStatus);
    EXPECT_EQ(nStatus, AUDIO_STATUS_PLAYING | AUDIO_STATUS_LOOPING);
    // 250 frames are two and a half rounds of the 100 samples, so the position is in the middle of
    // the clip when it is stopped.
    std::vector<int16_t> out = Mix(250);
    for (int i = 0; i < 250; ++i) ASSERT_EQ(out[2 * i], samples[i % 100]) << i;

    pBuffer->Stop();
    for (int16_t s : Mix(50)) ASSERT_EQ(s, 0);
    uint32_t nPlay = 0;
    pBuffer->GetCurrentPosition(&nPlay, nullptr);
    // The position is in bytes: 50 samples of two bytes give 100. The 50 frames mixed after the
    // stop did not move it.
    EXPECT_EQ(nPlay, 50u * 2);
    // Play does not rewind. It goes on from the kept position, so the first sample heard is number
    // 50.
    pBuffer->Play(0, 0);
    out = Mix(1);
    EXPECT_EQ(out[0], samples[50]);
}

TEST_F(AudioMixerTest, OtherRatesAreResampledByLinearInterpolation)
{
    const std::vector<int16_t> samples = {0, 1000, 2000, 3000, 4000, 5000};
    // At half the output rate each output frame advances half a sample, so every second value is
    // the mean of two neighbours: 0, 500, 1000.
    const auto pHalf = MakeMono16(samples, 11025);
    pHalf->Play(0, 0);
    std::vector<int16_t> out = Mix(6);
    EXPECT_EQ((std::vector<int16_t>{out[0], out[2], out[4], out[6], out[8], out[10]}),
              (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500}));
    pHalf->Stop();

    const auto pDouble = MakeMono16(samples, 22050);
    // At twice the output rate every second sample is taken: 0, 2000, 4000. The fourth frame would
    // read sample 6 of 6, so it is silent and the buffer has stopped.
    ASSERT_EQ(pDouble->SetFrequency(44100), S_OK);
    uint32_t nFrequency = 0;
    pDouble->GetFrequency(&nFrequency);
    EXPECT_EQ(nFrequency, 44100u);
    pDouble->Play(0, 0);
    out = Mix(4);
    EXPECT_EQ((std::vector<int16_t>{out[0], out[2], out[4], out[6]}), (std::vector<int16_t>{0, 2000, 4000, 0}));
    EXPECT_FALSE(IsPlaying(*pDouble));
}

TEST_F(AudioMixerTest, StereoIsResampledChannelByChannel)
{
    // The channels have opposite signs, so mixing up neighbours would show at once. The second
    // frame lies halfway between (0, 0) and (1000, -1000) and must give (500, -500).
    const std::vector<int16_t> samples = {0, 0, 1000, -1000, 2000, -2000, 3000, -3000, 4000, -4000};
    const auto pBuffer = MakeBuffer(PcmFormat(2, 11025, 16), samples.data(), 20);
    pBuffer->Play(0, 0);
    EXPECT_EQ(Mix(6), (std::vector<int16_t>{0, 0, 500, -500, 1000, -1000, 1500, -1500, 2000, -2000, 2500, -2500}));
}

// Long runs take the vector paths, single frames the plain one: both must give the same output.
TEST_F(AudioMixerTest, MixingInBlocksOrFrameByFrameGivesTheSameOutput)
{
    for (uint16_t nChannels : {1, 2}) {
        for (uint16_t nBits : {8, 16}) {
            // Against the output rate of 22050 Hz these give a fractional step below one, exactly
            // one, a fractional step above one, and exactly two.
            for (uint32_t nRate : {8000u, 22050u, 32000u, 44100u}) {
                std::vector<uint8_t> bytes(4000);
                // The i / 3 term keeps the pattern from repeating every 251 bytes, so a read from
                // a wrong position is unlikely to match by chance.
                for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>((i * 7919 + i / 3) % 251);
                const SWaveFormat format = PcmFormat(nChannels, nRate, nBits);
                const auto pBlock = MakeBuffer(format, bytes.data(), 4000);
                const auto pFrame = MakeBuffer(format, bytes.data(), 4000);
                for (CAudioBuffer* pBuffer : {pBlock.get(), pFrame.get()}) {
                    pBuffer->SetVolume(-700);
                    // With the volume of -700 the left gets -2000 in all, a gain of 0.1, and the
                    // right keeps -700, about 0.447. Swapped channel gains would therefore show.
                    pBuffer->SetPan(1300);
                }
                pBlock->Play(0, AUDIO_PLAY_LOOPING);
                // The 4000 bytes are only 1000 frames in 16-bit stereo, so at 22050 Hz this one
                // call passes the loop point as well.
                const std::vector<int16_t> block = Mix(3000);
                // Without the stop this buffer would be added to the frames of the second one.
                pBlock->Stop();
                pFrame->Play(0, AUDIO_PLAY_LOOPING);
                std::vector<int16_t> frames;
                for (int i = 0; i < 3000; ++i) {
                    // The fractional source position has to survive from one call to the next, or
                    // the two outputs would drift apart at the uneven rates.
                    const std::vector<int16_t> one = Mix(1);
                    frames.insert(frames.end(), one.begin(), one.end());
                }
                ASSERT_EQ(block, frames) << nChannels << " channels, " << nBits << " bits, " << nRate << " Hz";
            }
        }
    }
}

TEST_F(AudioMixerTest, VoicesAreSummedAndClipped)
{
    const auto pA = MakeMono16(std::vector<int16_t>(8, 30000));
    const auto pB = MakeMono16(std::vector<int16_t>(8, 30000));
    const auto pC = MakeMono16(std::vector<int16_t>(8, -30000));
    const auto pD = MakeMono16(std::vector<int16_t>(8, -30000));
    pA->Play(0, 0);
    pB->Play(0, 0);
    // 30000 + 30000 = 60000 must be held at the top of the 16-bit range; plain conversion would
    // wrap it to -5536.
    EXPECT_EQ(Mix(1)[0], 32767);
    // The first pair must be silent before the negative pair starts, or the four voices would
    // cancel to zero.
    pA->Stop();
    pB->Stop();
    pC->Play(0, 0);
    pD->Play(0, 0);
    EXPECT_EQ(Mix(1)[0], -32768);
}

TEST_F(AudioMixerTest, NotificationsSignalPassedOffsetsAndTheStop)
{
    const auto pBuffer = MakeMono16(Ramp(100));
    // Byte offsets in a buffer of 200 bytes, with the stop as the last entry. Entry i is reported
    // as bit i of TakeNotifications.
    const uint32_t offsets[] = {0, 100, 198, AUDIO_NOTIFY_OFFSET_STOP};
    ASSERT_EQ(pBuffer->SetNotificationPositions(offsets, 4), S_OK);
    pBuffer->Play(0, 0);
    Mix(60);
    // 60 frames are 120 bytes, which pass offsets 0 and 100 but not 198, so bits 0 and 1 are set.
    // Taking them also clears them, as the next line checks.
    EXPECT_EQ(pBuffer->TakeNotifications(), 0b0011u);
    EXPECT_EQ(pBuffer->TakeNotifications(), 0u);
    // The positions cannot be changed while the buffer plays.
    EXPECT_EQ(pBuffer->SetNotificationPositions(offsets, 1), AUDIO_E_INVALIDCALL);
    Mix(60);
    // The remaining 40 frames pass offset 198, the last sample, and then the buffer stops, which
    // sets bits 2 and 3.
    EXPECT_EQ(pBuffer->TakeNotifications(), 0b1100u);
}

TEST_F(AudioMixerTest, CallsOutsideTheBuffersControlsAndRangesAreRefused)
{
    const std::vector<int16_t> samples = Ramp(10);
    const auto pPlain = MakeBuffer(PcmFormat(1, 22050, 16), samples.data(), 20, AUDIO_CAPS_CTRLVOLUME);
    int nPan = 0;
    uint32_t nFrequency = 0;
    EXPECT_EQ(pPlain->SetPan(100), AUDIO_E_CONTROLUNAVAIL);
    EXPECT_EQ(pPlain->GetPan(&nPan), AUDIO_E_CONTROLUNAVAIL);
    EXPECT_EQ(pPlain->SetFrequency(11025), AUDIO_E_CONTROLUNAVAIL);
    EXPECT_EQ(pPlain->GetFrequency(&nFrequency), AUDIO_E_CONTROLUNAVAIL);
    // The missing control is reported even for an empty list.
    EXPECT_EQ(pPlain->SetNotificationPositions(nullptr, 0), AUDIO_E_CONTROLUNAVAIL);
    EXPECT_EQ(pPlain->SetVolume(1), E_INVALIDARG);
    EXPECT_EQ(pPlain->SetVolume(-10001), E_INVALIDARG);
    // The buffer has 20 bytes, so offset 20 is already one past the end; the same holds for the
    // notification offset below.
    EXPECT_EQ(pPlain->SetCurrentPosition(20), E_INVALIDARG);

    const auto pAll = MakeMono16(samples);
    const uint32_t beyond[] = {20};
    EXPECT_EQ(pAll->SetPan(10001), E_INVALIDARG);
    EXPECT_EQ(pAll->SetFrequency(99), E_INVALIDARG);
    EXPECT_EQ(pAll->SetFrequency(200001), E_INVALIDARG);
    EXPECT_EQ(pAll->SetNotificationPositions(beyond, 1), E_INVALIDARG);
    void* pData = nullptr;
    uint32_t nBytes = 0;
    // 10 + 11 bytes would reach past the 20 of the buffer. The next call, with 10, ends exactly at
    // the end and is accepted.
    EXPECT_EQ(pAll->Lock(10, 11, &pData, &nBytes), E_INVALIDARG);
    ASSERT_EQ(pAll->Lock(10, 10, &pData, &nBytes), S_OK);
    // A buffer can be locked once at a time, even for a range that does not overlap the first.
    EXPECT_EQ(pAll->Lock(0, 4, &pData, &nBytes), AUDIO_E_INVALIDCALL);
    // A refused Unlock leaves the lock in place, so the right pointer still succeeds afterwards.
    EXPECT_EQ(pAll->Unlock(nullptr, 0), E_INVALIDARG);
    EXPECT_EQ(pAll->Unlock(pData, nBytes), S_OK);
}

TEST_F(AudioMixerTest, CreateRefusesBadSizesAndFormatsAndHasNo3D)
{
    struct SCase {
        SWaveFormat format;
        uint32_t nBytes;
        HRESULT hr;
    };
    SWaveFormat badAlign = PcmFormat(2, 22050, 16);
    // Two channels of 16 bits need an alignment of 4, so 3 contradicts the other fields.
    badAlign.nBlockAlign = 3;
    SWaveFormat adpcm = PcmFormat(1, 22050, 4);
    adpcm.wFormatTag = 2;
    // The first two cases pair a good format with a bad size and the others a size of 60 with a
    // bad format, so each case has one kind of reason to fail.
    const SCase cases[] = {
        {PcmFormat(1, 22050, 16), 2, E_INVALIDARG},
        {PcmFormat(1, 22050, 16), AUDIO_BUFFER_MAX_BYTES + 1, E_INVALIDARG},
        {PcmFormat(3, 22050, 16), 60, AUDIO_E_BADFORMAT},
        {PcmFormat(1, 22050, 24), 60, AUDIO_E_BADFORMAT},
        {PcmFormat(1, 50, 16), 60, AUDIO_E_BADFORMAT},
        {badAlign, 60, AUDIO_E_BADFORMAT},
        {adpcm, 60, AUDIO_E_BADFORMAT},
    };
    for (const SCase& c : cases) {
        SAudioBufferDesc desc;
        desc.dwBufferBytes = c.nBytes;
        desc.pFormat = &c.format;
        std::unique_ptr<CAudioBuffer> pBuffer;
        EXPECT_EQ(m_pMixer->CreateBuffer(desc, &pBuffer), c.hr) << c.nBytes << " " << c.format.nChannels;
        // A refused call must leave the caller's pointer empty.
        EXPECT_FALSE(pBuffer);
    }
    const SWaveFormat format = PcmFormat(1, 22050, 8);
    SAudioBufferDesc desc;
    desc.dwBufferBytes = 16;
    desc.pFormat = &format;
    // Asking for 3D still succeeds, but with its own success code, and the buffer is an ordinary
    // one. A check for S_OK alone would take this for a failure.
    desc.n3DAlgorithm = 1;
    std::unique_ptr<CAudioBuffer> pBuffer;
    EXPECT_EQ(m_pMixer->CreateBuffer(desc, &pBuffer), AUDIO_S_NO_VIRTUALIZATION);
    ASSERT_TRUE(pBuffer);
    // A new 8-bit buffer holds silence.
    pBuffer->Play(0, 0);
    // Silence in 8 bits is 0x80. A buffer filled with zero bytes would come out as -32768 here.
    EXPECT_EQ(Mix(4), std::vector<int16_t>(8, 0));
}

TEST_F(AudioMixerTest, DuplicateSharesTheSamplesButPlaysOnItsOwn)
{
    const std::vector<int16_t> samples = Ramp(40);
    const auto pOriginal = MakeMono16(samples);
    pOriginal->SetVolume(-600);
    std::unique_ptr<CAudioBuffer> pCopy;
    ASSERT_EQ(m_pMixer->DuplicateBuffer(*pOriginal, &pCopy), S_OK);
    int nVolume = 0;
    pCopy->GetVolume(&nVolume);
    EXPECT_EQ(nVolume, -600);
    // The copy started with the original's volume and now gets its own, so its samples come out
    // unscaled below.
    pCopy->SetVolume(0);
    // Byte 40 is sample 20. The original's position and playing state are not touched.
    pCopy->SetCurrentPosition(40);
    pCopy->Play(0, 0);
    EXPECT_FALSE(IsPlaying(*pOriginal));
    std::vector<int16_t> out = Mix(1);
    EXPECT_EQ(out[0], samples[20]);

    // Bytes written through one reach the other.
    void* pData = nullptr;
    uint32_t nBytes = 0;
    // After one mixed frame the copy stands at sample 21, which is byte 42, so the new value is
    // the next one it plays.
    ASSERT_EQ(pOriginal->Lock(42, 2, &pData, &nBytes), S_OK);
    const int16_t nNew = -7;
    std::memcpy(pData, &nNew, 2);
    pOriginal->Unlock(pData, nBytes);
    out = Mix(1);
    EXPECT_EQ(out[0], -7);

    const auto pOtherMixer = CAudioMixer::Create();
    std::unique_ptr<CAudioBuffer> pForeign;
    // A buffer can be duplicated only by the mixer it belongs to.
    EXPECT_EQ(pOtherMixer->DuplicateBuffer(*pOriginal, &pForeign), E_INVALIDARG);
}

TEST_F(AudioMixerTest, BuffersOutliveTheirMixerHandle)
{
    auto pBuffer = MakeMono16(Ramp(10));
    // Drops the fixture's handle while the buffer is alive. Both Play and the later destruction of
    // the buffer must still work without it.
    m_pMixer.reset();
    EXPECT_EQ(pBuffer->Play(0, 0), S_OK);
    pBuffer.reset();
}

// Another thread mixes while this one makes, changes and deletes buffers (run under the sanitizers).
TEST_F(AudioMixerTest, BuffersChangeSafelyWhileAnotherThreadMixes)
{
    std::atomic<bool> bStop{false};
    std::thread mixing([&] {
        std::vector<int16_t> out(512 * 2);
        while (!bStop) m_pMixer->Mix(out.data(), 512);
    });
    const std::vector<int16_t> samples = Ramp(300);
    for (int i = 0; i < 300; ++i) {
        // The rates run from 11025 to 22088 Hz, so nearly all of these buffers are resampled while
        // they are being changed.
        auto pBuffer = MakeMono16(samples, 11025 + 37u * i);
        pBuffer->Play(0, i % 2 ? AUDIO_PLAY_LOOPING : 0);
        pBuffer->SetVolume(-(i * 30 % 10000));
        pBuffer->SetPan(i * 50 % 20000 - 10000);
        // Doubling the sample number keeps the offset on a whole sample and below the 600 bytes of
        // the buffer.
        pBuffer->SetCurrentPosition(static_cast<uint32_t>(i % 300) * 2);
        std::unique_ptr<CAudioBuffer> pCopy;
        m_pMixer->DuplicateBuffer(*pBuffer, &pCopy);
        // Copy and original are destroyed at the end of each round, mostly while playing, so
        // voices also disappear under the mixing thread.
        pCopy->Play(0, 0);
        IsPlaying(*pCopy);
    }
    // The flag must be set before join, or the thread would loop for ever and join would not
    // return.
    bStop = true;
    mixing.join();
}

}  // namespace

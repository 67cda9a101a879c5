// Tests of the SDL output stream with SDL's disk driver: what the mixer played is read back from
// the driver's output file.
#include "Platform/AudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "Platform/AudioMixer.h"
#include "Platform/DiskAudioFolder.h"

namespace {

// Two of these tests play a known wave through a real output stream in real time, destroy the
// device, and only then read back the file SDL's disk driver wrote. The samples are compared from
// the first non-zero one on, because the stream also writes silence around the clip. The other two
// tests check state and result codes: changing the format of an open stream, and opening one with
// a driver that does not exist.
SWaveFormat Mono16()
{
    SWaveFormat format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 22050;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = 44100;
    return format;
}

class AudioDeviceTest : public CDiskAudioFolderTest {
protected:
    std::unique_ptr<CAudioBuffer> MakeBuffer(CAudioDevice& device, const std::vector<int16_t>& samples)
    {
        const SWaveFormat format = Mono16();
        SAudioBufferDesc desc;
        desc.dwFlags = AUDIO_CAPS_CTRLVOLUME | AUDIO_CAPS_CTRLPAN;
        // Two bytes per mono sample, so 2205 samples make 4410 bytes, which is 100 ms at 44100
        // bytes per second.
        desc.dwBufferBytes = static_cast<uint32_t>(samples.size() * 2);
        desc.pFormat = &format;
        std::unique_ptr<CAudioBuffer> pBuffer;
        EXPECT_EQ(device.CreateSoundBuffer(desc, &pBuffer), S_OK);
        void* pData = nullptr;
        uint32_t nBytes = 0;
        EXPECT_EQ(pBuffer->Lock(0, desc.dwBufferBytes, &pData, &nBytes), S_OK);
        std::memcpy(pData, samples.data(), nBytes);
        pBuffer->Unlock(pData, nBytes);
        return pBuffer;
    }

    static void WaitUntilStopped(CAudioBuffer& buffer)
    {
        // 200 polls of 5 ms give about a second, ten times the length of the 100 ms clip, before
        // the test is failed.
        for (int i = 0; i < 200; ++i) {
            uint32_t nStatus = 0;
            buffer.GetStatus(&nStatus);
            if (!(nStatus & AUDIO_STATUS_PLAYING)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ADD_FAILURE() << "the buffer did not stop";
    }

    static size_t FirstSound(const std::vector<int16_t>& out)
    {
        size_t i = 0;
        while (i < out.size() && out[i] == 0) ++i;
        // The output interleaves left and right, so the index is rounded down to an even one to
        // land on a left sample. If the left channel is silent and the first sound is at 7, the
        // frame starts at 6.
        return i & ~size_t{1};
    }
};

std::vector<int16_t> Wave(int nCount)
{
    std::vector<int16_t> samples;
    // Values run from 8000 to 27999: they fit in 16 bits and stay non-zero even at half amplitude,
    // so FirstSound finds sample 0 of the clip and not a later one.
    for (int i = 0; i < nCount; ++i) samples.push_back(static_cast<int16_t>(8000 + (i * 997) % 20000));
    return samples;
}

TEST_F(AudioDeviceTest, ClipAtFullVolumeComesOutSampleForSample)
{
    const std::vector<int16_t> samples = Wave(2205);
    {
        // The inner scope ends the buffer first and the device after it, so the file is read when
        // the stream no longer writes to it.
        CAudioDevice device;
        ASSERT_EQ(device.Open(2, 22050, 16), S_OK) << device.GetLastError();
        auto pBuffer = MakeBuffer(device, samples);
        pBuffer->Play(0, 0);
        WaitUntilStopped(*pBuffer);
    }
    const std::vector<int16_t> out = ReadOutput();
    const size_t nStart = FirstSound(out);
    // Each mono sample comes out twice, and one more frame is needed for the check after the loop:
    // 2205 * 2 + 2 = 4412 values.
    ASSERT_GE(out.size(), nStart + samples.size() * 2 + 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        ASSERT_EQ(out[nStart + 2 * i], samples[i]) << i;
        ASSERT_EQ(out[nStart + 2 * i + 1], samples[i]) << i;
    }
    EXPECT_EQ(out[nStart + samples.size() * 2], 0);
}

TEST_F(AudioDeviceTest, LoopingClipPannedAtHalfAmplitudeRepeatsUntilStopped)
{
    // 441 samples last 20 ms, so the 150 ms of play hold about seven rounds; only three are
    // demanded, which leaves room for a slow start of the stream.
    const std::vector<int16_t> samples = Wave(441);
    {
        CAudioDevice device;
        ASSERT_EQ(device.Open(2, 22050, 16), S_OK) << device.GetLastError();
        auto pBuffer = MakeBuffer(device, samples);
        // -600 hundredths of a decibel is a gain of 10^(-600/2000) = 0.50119, the factor used in
        // the check below.
        pBuffer->SetVolume(-600);
        pBuffer->SetPan(AUDIO_PAN_LEFT);
        pBuffer->Play(0, AUDIO_PLAY_LOOPING);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        pBuffer->Stop();
        // The stream must run on after the stop so that silence reaches the file. 80 ms are given
        // and 40 ms demanded.
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
    }
    const std::vector<int16_t> out = ReadOutput();
    const size_t nStart = FirstSound(out);
    // At least three rounds of the clip: left at half amplitude, right silent.
    ASSERT_GE(out.size(), nStart + 3 * samples.size() * 2);
    for (size_t i = 0; i < 3 * samples.size(); ++i) {
        ASSERT_NEAR(out[nStart + 2 * i], samples[i % samples.size()] * 0.50119, 1.0) << i;
        ASSERT_EQ(out[nStart + 2 * i + 1], 0) << i;
    }
    // After the stop: silence to the end (at least the last 40 ms).
    size_t nLast = out.size();
    while (nLast > 0 && out[nLast - 1] == 0) --nLast;
    // 40 ms at 22050 Hz are 882 frames, or 1764 values over both channels.
    EXPECT_GE(out.size() - nLast, size_t{2 * 882});
}

TEST_F(AudioDeviceTest, StreamReopensAtAnotherRateAndKeepsTheBuffers)
{
    CAudioDevice device;
    // Before Open there is no stream to change, so the call is refused.
    EXPECT_EQ(device.SetFormat(2, 22050, 16), AUDIO_E_NOTINITIALIZED);
    ASSERT_EQ(device.Open(2, 22050, 16), S_OK) << device.GetLastError();
    auto pBuffer = MakeBuffer(device, Wave(100));
    EXPECT_EQ(device.SetFormat(2, 44100, 16), S_OK);
    EXPECT_TRUE(device.IsOpen());
    EXPECT_EQ(device.GetMixer().GetOutputRate(), 44100u);
    EXPECT_EQ(device.SetFormat(2, 44100, 8), AUDIO_E_BADFORMAT);
    // The buffer was made while the output ran at 22050 Hz and must still be playable after the
    // switch to 44100 Hz.
    EXPECT_EQ(pBuffer->Play(0, 0), S_OK);
}

TEST_F(AudioDeviceTest, MissingDriverFailsToOpenAndRefusesBuffers)
{
    // Replaces the driver chosen in SetUp and must come before Open. The next test's SetUp sets
    // the disk driver again.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    CAudioDevice device;
    EXPECT_LT(device.Open(2, 22050, 16), 0);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(device.GetLastError().empty());
    const SWaveFormat format = Mono16();
    SAudioBufferDesc desc;
    desc.dwBufferBytes = 16;
    desc.pFormat = &format;
    std::unique_ptr<CAudioBuffer> pBuffer;
    EXPECT_EQ(device.CreateSoundBuffer(desc, &pBuffer), AUDIO_E_NOTINITIALIZED);
    // A mono output is reported as a bad format even with this driver, so the format is judged
    // before the driver's failure can show.
    EXPECT_EQ(device.Open(1, 22050, 16), AUDIO_E_BADFORMAT);
}

}  // namespace

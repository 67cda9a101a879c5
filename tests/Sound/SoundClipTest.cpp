// Tests of sound clips over the mixer (filling, playing, positions, restoring lost buffers), the
// clip list, and clips made by the sound device from WAV files.
#include "Sound/SoundClip.h"

#include <chrono>

#include "Platform/AudioMixer.h"
#include "Sound/SoundClipList.h"
#include "Sound/SoundDevice.h"
#include "SoundFixtures.h"

namespace {

// A clip of nCount mixer buffers of nBufferBytes over the wave held in the fixture.
class SoundClipTest : public SoundFolderTest {
protected:
    // Builds a clip the way a device would: one buffer in the format of the wave, nCount - 1
    // duplicates of it, and then the clip, which takes over the buffers and the reader.
    // nBufferBytes may differ from the length of the wave, which lets tests check padding and
    // repeating.
    std::unique_ptr<CSoundClip> MakeClip(const Bytes& wav, uint32_t nBufferBytes, unsigned nCount = 1, int nId = 7)
    {
        // The reader is given an address inside this copy, so the copy must stay put as long as
        // the clip is used. Each one has its own allocation because a growing vector would move
        // the strings themselves, and a short string keeps its bytes inside the object.
        m_wavs.push_back(std::make_unique<Bytes>(wav));
        auto pWave = std::make_unique<CWaveReader>();
        EXPECT_EQ(pWave->OpenMemory(m_wavs.back()->data(), m_wavs.back()->size(), "clip"), S_OK);
        SAudioBufferDesc desc;
        desc.dwFlags = AUDIO_CAPS_CTRLVOLUME;
        desc.dwBufferBytes = nBufferBytes;
        desc.pFormat = pWave->GetFormat();
        // Starts with one empty slot for CreateBuffer to fill; the duplicates are added after it.
        std::vector<std::unique_ptr<CAudioBuffer>> buffers(1);
        EXPECT_EQ(m_pMixer->CreateBuffer(desc, &buffers[0]), S_OK);
        for (unsigned i = 1; i < nCount; ++i) {
            buffers.emplace_back();
            m_pMixer->DuplicateBuffer(*buffers[0], &buffers.back());
        }
        return std::make_unique<CSoundClip>(std::move(buffers), nBufferBytes, std::move(pWave), nId);
    }
    // Returns a copy of the start of a buffer, as many bytes as Lock gave. Unlock is told that 0
    // bytes were written, since this only reads.
    static Bytes BufferBytes(CAudioBuffer& buffer, uint32_t nBytes)
    {
        void* pData = nullptr;
        uint32_t nLocked = 0;
        EXPECT_EQ(buffer.Lock(0, nBytes, &pData, &nLocked), S_OK);
        Bytes bytes(static_cast<const char*>(pData), nLocked);
        buffer.Unlock(pData, 0);
        return bytes;
    }
    // The mixer writes two samples for each frame, so the left sample of frame n is at index 2 * n
    // of the result.
    std::vector<int16_t> Mix(int nFrames)
    {
        std::vector<int16_t> out(static_cast<size_t>(nFrames) * 2);
        m_pMixer->Mix(out.data(), nFrames);
        return out;
    }

    std::shared_ptr<CAudioMixer> m_pMixer = CAudioMixer::Create();
    std::vector<std::unique_ptr<Bytes>> m_wavs;
};

TEST_F(SoundClipTest, BufferIsFilledFromTheWaveAndPaddedWithSilence)
{
    const Bytes samples16 = Samples16(TestWave(3));
    auto pClip16 = MakeClip(MakeWav({}, samples16), 10);
    // Three 16-bit samples fill 6 of the 10 bytes; the other 4 must be zero, which is silence for
    // signed samples.
    EXPECT_EQ(BufferBytes(*pClip16->GetBuffer(0), 10), samples16 + Bytes(4, '\0'));

    const Bytes samples8("\x10\x20\x30", 3);
    auto pClip8 = MakeClip(MakeWav({1, 1, 22050, 8}, samples8), 8);
    // Samples of 8 bits are unsigned, so silence is the middle value 0x80 and not 0. A zero here
    // would be heard as a click.
    EXPECT_EQ(BufferBytes(*pClip8->GetBuffer(0), 8), samples8 + Bytes(5, '\x80'));

    // With true the wave is repeated instead of padded: 3 bytes, 3 again and the first 2 once more
    // make up the 8.
    ASSERT_EQ(pClip8->FillBuffer(pClip8->GetBuffer(0), true), S_OK);
    EXPECT_EQ(BufferBytes(*pClip8->GetBuffer(0), 8), samples8 + samples8 + samples8.substr(0, 2));
    EXPECT_EQ(pClip8->FillBuffer(nullptr, false), AUDIO_E_NOTINITIALIZED);
}

TEST_F(SoundClipTest, PlaysStopsResetsAndReportsProgress)
{
    // One second of 16-bit sound, 44100 bytes, which exactly fills the buffer. Positions count in
    // bytes, so 22050 is half way and reads as 50 percent.
    const std::vector<int16_t> samples = TestWave(22050);
    auto pClip = MakeClip(MakeWav({}, Samples16(samples)), 44100);
    EXPECT_EQ(pClip->GetPercentPlayed(), 0);
    ASSERT_EQ(pClip->GetBuffer(0)->SetCurrentPosition(22050), S_OK);
    EXPECT_EQ(pClip->GetPercentPlayed(), 50);
    // The position was left half way, so the first mixed sample below also shows that Reset went
    // back to the start.
    ASSERT_EQ(pClip->Reset(), S_OK);
    EXPECT_FALSE(pClip->IsPlaying());

    ASSERT_EQ(pClip->Play(0, 0), S_OK);
    EXPECT_TRUE(pClip->IsPlaying());
    const std::vector<int16_t> out = Mix(100);
    EXPECT_EQ(out[0], samples[0]);
    // Index 198 is the left sample of frame 99, the last of the 100 that were mixed.
    EXPECT_EQ(out[198], samples[99]);
    ASSERT_EQ(pClip->Stop(), S_OK);
    EXPECT_FALSE(pClip->IsPlaying());
    uint32_t nPlay = 0;
    pClip->GetBuffer(0)->GetCurrentPosition(&nPlay, nullptr);
    // Stopping keeps the position: 100 frames of 2 bytes each were played.
    EXPECT_EQ(nPlay, 200u);
    EXPECT_EQ(pClip->GetBuffer(1), nullptr);
}

// Nothing is mixed in this test, so no buffer runs out by itself and those started stay busy until
// Stop.
TEST_F(SoundClipTest, FreeBufferIsTheFirstNotPlaying)
{
    auto pClip = MakeClip(MakeWav({}, Samples16(TestWave(100))), 200, 3);
    ASSERT_EQ(pClip->GetCount(), 3u);
    EXPECT_EQ(pClip->GetFreeBuffer(), pClip->GetBuffer(0));
    pClip->Play(0, 0);
    EXPECT_EQ(pClip->GetFreeBuffer(), pClip->GetBuffer(1));
    pClip->Play(0, 0);
    pClip->Play(0, 0);
    const CAudioBuffer* pAny = pClip->GetFreeBuffer();
    // With all three busy the clip still hands out one of its own buffers rather than null. Which
    // one is left open.
    EXPECT_TRUE(pAny == pClip->GetBuffer(0) || pAny == pClip->GetBuffer(1) || pAny == pClip->GetBuffer(2));
    // One call must stop all the buffers, not just the first.
    pClip->Stop();
    EXPECT_FALSE(pClip->IsPlaying());
}

// A buffer that reports itself lost and refuses to be restored a given number of times.
class CLostBuffer : public CAudioBuffer {
public:
    explicit CLostBuffer(int nRefusals) : m_nRefusals(nRefusals) {}
    HRESULT GetStatus(uint32_t* pStatus) override
    {
        *pStatus = m_bLost ? AUDIO_STATUS_BUFFERLOST : 0;
        return S_OK;
    }
    // Counts every call, refused or not. With 2 refusals the first two calls fail and the third
    // succeeds, and only then does the status stop reporting a loss.
    HRESULT Restore() override
    {
        ++m_nRestores;
        if (m_nRefusals-- > 0) return AUDIO_E_BUFFERLOST;
        m_bLost = false;
        return S_OK;
    }
    // Counts the attempt even when the buffer is lost, so a test can tell that playing was never
    // tried.
    HRESULT Play(uint32_t, uint32_t) override
    {
        ++m_nPlays;
        return m_bLost ? AUDIO_E_BUFFERLOST : S_OK;
    }
    // Each lock counts as one fill. The block is set to 'x' first, so bytes the clip does not
    // write stand out in m_bytes. The offset is ignored and the whole request is granted.
    HRESULT Lock(uint32_t, uint32_t nBytes, void** ppData, uint32_t* pnBytes) override
    {
        ++m_nFills;
        m_bytes.assign(nBytes, 'x');
        *ppData = m_bytes.data();
        *pnBytes = nBytes;
        return S_OK;
    }
    HRESULT Unlock(void*, uint32_t) override { return S_OK; }
    HRESULT Stop() override { return S_OK; }
    HRESULT GetCurrentPosition(uint32_t* pPlay, uint32_t*) override
    {
        *pPlay = 0;
        return S_OK;
    }
    HRESULT SetCurrentPosition(uint32_t) override { return S_OK; }
    // This and the other getters below succeed without writing a value, so a test with this buffer
    // must not rely on what they return through the pointer.
    HRESULT GetVolume(int*) override { return S_OK; }
    HRESULT SetVolume(int) override { return S_OK; }
    HRESULT GetPan(int*) override { return S_OK; }
    HRESULT SetPan(int) override { return S_OK; }
    HRESULT GetFrequency(uint32_t*) override { return S_OK; }
    HRESULT SetFrequency(uint32_t) override { return S_OK; }
    HRESULT SetNotificationPositions(const uint32_t*, int) override { return S_OK; }
    uint32_t TakeNotifications() override { return 0; }

    void Lose() { m_bLost = true; }
    bool m_bLost = false;
    int m_nRefusals;
    int m_nRestores = 0;
    int m_nPlays = 0;
    int m_nFills = 0;
    std::string m_bytes;
};

// Follows a buffer through a loss: filled once on construction, then restored, filled again and
// started by a single call to Play.
TEST_F(SoundClipTest, LostBufferIsRestoredAndRefilledBeforePlaying)
{
    const Bytes wav = MakeWav({}, Samples16(TestWave(4)));
    auto pWave = std::make_unique<CWaveReader>();
    ASSERT_EQ(pWave->OpenMemory(wav.data(), wav.size(), "lost"), S_OK);
    auto pOwned = std::make_unique<CLostBuffer>(2);
    // The clip takes the buffer over, so this plain pointer is used to watch it and is good only
    // while the clip lives.
    CLostBuffer* pBuffer = pOwned.get();
    std::vector<std::unique_ptr<CAudioBuffer>> buffers;
    buffers.push_back(std::move(pOwned));
    CSoundClip clip(std::move(buffers), 8, std::move(pWave), 1);
    EXPECT_EQ(pBuffer->m_nFills, 1);
    // Four samples take exactly the 8 bytes of the buffer, so there is no padding to compare.
    EXPECT_EQ(pBuffer->m_bytes, Samples16(TestWave(4)));

    bool bRestored = true;
    // A buffer that is not lost needs nothing done: S_FALSE says so, and the flag is set to false
    // although it came in as true.
    EXPECT_EQ(clip.RestoreBuffer(pBuffer, &bRestored), S_FALSE);
    EXPECT_FALSE(bRestored);
    pBuffer->Lose();
    // Emptied so that samples left from the first fill cannot pass for a refill.
    pBuffer->m_bytes.clear();
    ASSERT_EQ(clip.Play(0, 0), S_OK);
    // Two refusals and one success. The earlier call on the sound buffer added none.
    EXPECT_EQ(pBuffer->m_nRestores, 3);
    EXPECT_EQ(pBuffer->m_nFills, 2);
    EXPECT_EQ(pBuffer->m_bytes, Samples16(TestWave(4)));
    EXPECT_EQ(pBuffer->m_nPlays, 1);
}

// A device that keeps refusing must not hang the game: the failure comes back after a bounded time.
TEST_F(SoundClipTest, BufferThatStaysLostGivesUpWithTheFailure)
{
    // So many refusals that the buffer never comes back within this test.
    auto pOwned = std::make_unique<CLostBuffer>(1 << 30);
    CLostBuffer* pBuffer = pOwned.get();
    std::vector<std::unique_ptr<CAudioBuffer>> buffers;
    buffers.push_back(std::move(pOwned));
    CSoundClip clip(std::move(buffers), 8, nullptr, 1);
    pBuffer->Lose();
    const auto start = std::chrono::steady_clock::now();
    bool bRestored = true;
    EXPECT_EQ(clip.RestoreBuffer(pBuffer, &bRestored), AUDIO_E_BUFFERLOST);
    EXPECT_FALSE(bRestored);
    // The first try and then RESTORE_RETRIES more, after which the clip gives up.
    EXPECT_EQ(pBuffer->m_nRestores, CSoundClip::RESTORE_RETRIES + 1);
    // Play runs into the same failure while restoring and returns it before the buffer is asked to
    // start. The time limit below covers both rounds of retries.
    EXPECT_EQ(clip.Play(0, 0), AUDIO_E_BUFFERLOST);
    EXPECT_EQ(pBuffer->m_nPlays, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(SoundClipTest, ClipWithoutBuffersIsNotInitialised)
{
    // No buffers and no wave: calls that need a buffer must report it, and the queries must answer
    // with false, 0 or null instead of touching a missing first buffer.
    CSoundClip clip({}, 0, nullptr, 3);
    EXPECT_EQ(clip.Play(0, 0), AUDIO_E_NOTINITIALIZED);
    EXPECT_EQ(clip.Stop(), AUDIO_E_NOTINITIALIZED);
    EXPECT_FALSE(clip.IsPlaying());
    EXPECT_EQ(clip.GetPercentPlayed(), 0);
    EXPECT_EQ(clip.GetFreeBuffer(), nullptr);
}

TEST_F(SoundClipTest, ClipListFindsTheFirstAddedAndHandsClipsBack)
{
    const Bytes wav = MakeWav({}, Samples16(TestWave(4)));
    CSoundClipList list;
    // The list owns the clip from here on; the pointer it returns serves to compare and to remove.
    CSoundClip* pFirst = list.Add(MakeClip(wav, 8, 1, 5));
    CSoundClip* pSecond = list.Add(MakeClip(wav, 8, 1, 5));
    list.Add(MakeClip(wav, 8, 1, 6));
    EXPECT_EQ(list.Find(5), pFirst);
    EXPECT_EQ(list.Find(9), nullptr);
    // Remove hands ownership back, so the clip lives on in pTaken. That leaves the second clip
    // with id 5 to be found, and removing the first again gives null.
    std::unique_ptr<CSoundClip> pTaken = list.Remove(pFirst);
    EXPECT_EQ(pTaken.get(), pFirst);
    EXPECT_EQ(list.Find(5), pSecond);
    EXPECT_EQ(list.Remove(pFirst), nullptr);
    list.Clear(true);
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(SoundClipTest, DeviceMakesClipsFromWavFilesAndRefusesBadOnes)
{
    const std::vector<int16_t> samples = TestWave(50);
    const std::string good = WriteFile("good.wav", MakeWav({}, Samples16(samples)));
    const std::string noData = WriteFile("nodata.wav", Riff(Chunk("fmt ", FmtBody({}))));
    // Nine bytes make three whole samples of 24 bits, so it is the sample size that is refused and
    // not a broken length.
    const std::string wide = WriteFile("wide.wav", MakeWav({1, 1, 22050, 24}, Bytes(9, '\1')));
    std::unique_ptr<CSoundClip> pClip;

    CSoundDevice noDevice;
    // Without Initialize even a good file must be refused, with a code of its own.
    EXPECT_EQ(noDevice.CreateClip(&pClip, 1, good.c_str(), 0, 0, 1), AUDIO_E_NOTINITIALIZED);

    CSoundDevice device;
    ASSERT_EQ(device.Initialize(nullptr, SOUND_LEVEL_EXCLUSIVE, 2, 22050, 16), S_OK);
    EXPECT_EQ(device.CreateClip(&pClip, 1, nullptr, 0, 0, 1), E_INVALIDARG);
    EXPECT_EQ(device.CreateClip(nullptr, 1, good.c_str(), 0, 0, 1), E_INVALIDARG);
    EXPECT_EQ(device.CreateClip(&pClip, 1, good.c_str(), 0, 0, 0), E_INVALIDARG);
    EXPECT_EQ(device.CreateClip(&pClip, 1, (m_folder / "missing.wav").c_str(), 0, 0, 1), E_FAIL);
    EXPECT_EQ(device.CreateClip(&pClip, 1, noData.c_str(), 0, 0, 1), E_FAIL);
    EXPECT_EQ(device.CreateClip(&pClip, 1, wide.c_str(), 0, 0, 1), AUDIO_E_BADFORMAT);
    // None of the refused calls may leave a clip behind in the output.
    EXPECT_FALSE(pClip);

    // This is a success code other than S_OK, and the clip is still made. A caller that compares
    // with S_OK would take it for a failure.
    ASSERT_EQ(device.CreateClip(&pClip, 12, good.c_str(), AUDIO_CAPS_CTRLVOLUME, 1, 3), AUDIO_S_NO_VIRTUALIZATION);
    ASSERT_TRUE(pClip);
    EXPECT_EQ(pClip->GetId(), 12);
    EXPECT_EQ(pClip->GetCount(), 3u);
    // 50 samples of 2 bytes: the buffer is as long as the sound in the file.
    EXPECT_EQ(pClip->GetBufferSize(), 100u);
    // The duplicates hold the file's samples too.
    EXPECT_EQ(BufferBytes(*pClip->GetBuffer(2), 100), Samples16(samples));
    // A level that is not known is refused even on a device that is already running.
    EXPECT_EQ(device.Initialize(nullptr, 7, 2, 22050, 16), E_INVALIDARG);
}

}  // namespace

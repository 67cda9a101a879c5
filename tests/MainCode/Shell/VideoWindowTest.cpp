// Tests of the video window and a mode's video: placement, pictures drawn, the end, sound on the
// audio output, the cursor, the sound manager's re-creation, the display depth and the messages.
#include "MainCode/Shell/VideoWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "Engine/MemoryRenderer.h"
#include "MainCode/Shell/ModeVideo.h"
#include "Math/IntList.h"
#include "Platform/Cursor.h"
#include "Platform/MessageCodes.h"
#include "Platform/TempFolder.h"
#include "Platform/VideoFixtures.h"
#include "System/Log.h"

namespace {

// Plays small generated videos through CVideoWindow, and through CModeVideo on top of it, against
// an in-memory renderer. The fixture puts in a clock moved by hand and sound functions that note
// their calls, so positions are exact and the order of freeing and creating sound can be compared
// as text. The mode tests add a renderer that records depth changes and a count of end callbacks.
// What a video borrows, the cursor and the display depth, must be given back on each way out, and
// TearDown checks the cursor after every test.
constexpr int FILEID_VICTORY = 0;
constexpr int FILEID_DEATH = 1;

uint32_t s_nNow = 0;
// The calls in order, each name followed by a space, so one comparison checks both their number
// and their sequence.
std::string s_soundCalls;

uint32_t FakeClock()
{
    return s_nNow;
}

void FreeSound()
{
    s_soundCalls += "free ";
}

HRESULT InitSound()
{
    s_soundCalls += "init ";
    // Failing here shows that a sound manager that cannot come back does not stop a video from
    // opening.
    return E_FAIL;
}

// A missing file gives an empty string, so a test fails at its check of the contents.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A renderer that counts the display depth changes asked of it.
class CCountingRenderer : public CMemoryRenderer {
public:
    HRESULT ChangeColourDepthDisplayMode(int nBitsPerPixel, bool bRecreate) override
    {
        // Noted before the base class acts, so a refused change would be listed too. The base call
        // is still needed because tests read the new depth and palette back.
        m_depthsAsked.push_back(nBitsPerPixel);
        return CMemoryRenderer::ChangeColourDepthDisplayMode(nBitsPerPixel, bRecreate);
    }
    std::vector<int> m_depthsAsked;
};

class VideoWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.Path().empty());
        m_folder.EnterFolder();
        PLAT_ForgetFolders();
        // The video's own output goes to a file, never to a sound card.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        // SDL's disk driver writes the samples it would have played to this file, which the sound
        // test reads back. Both variables must be set before a video opens the audio device.
        setenv("SDL_DISKAUDIOFILE", (m_folder / "out.raw").c_str(), 1);
        // The clock does not start at zero, so a position that forgot to subtract the opening time
        // would be off by 1000.
        s_nNow = 1000;
        s_soundCalls.clear();
        CVideoWindow::SetClockFunction(&FakeClock);
        CVideoWindow::SetSoundFunctions(&FreeSound, &InitSound);
        // Remembered rather than assumed, so TearDown compares with the state this test began
        // with.
        m_bCursorWasVisible = PLAT_IsCursorVisible();
    }

    void TearDown() override
    {
        CVideoWindow::SetClockFunction(nullptr);
        CVideoWindow::SetSoundFunctions(nullptr, nullptr);
        EXPECT_EQ(PLAT_IsCursorVisible(), m_bCursorWasVisible) << "the cursor count is balanced";
        LOG_Close();
        m_folder.LeaveFolder();
    }

    // WriteVideoFixture answers with an error text, empty on success. A failed ASSERT in a helper
    // leaves the helper and not the test, so the test would carry on without its video.
    void MakeVideo(const char* pszName, const SVideoFixture& fixture = {})
    {
        ASSERT_TRUE(PLAT_CreateFolders("data/avi"));
        ASSERT_EQ(WriteVideoFixture(std::string("data/avi/") + pszName, fixture), "");
    }

    static void InitRenderer(CMemoryRenderer& renderer, int nDepth)
    {
        CIntList depths;
        depths.push_back(nDepth);
        ASSERT_EQ(renderer.Init(&depths, CVideoWindow::SCREEN_WIDTH, CVideoWindow::SCREEN_HEIGHT, false), S_OK);
    }

    CTempFolder m_folder;
    bool m_bCursorWasVisible = true;
};

TEST_F(VideoWindowTest, VideoIsCentredAndRunsToItsEnd)
{
    SVideoFixture fixture;
    fixture.nWidth = 640;
    fixture.nHeight = 480;
    fixture.nPictures = 3;
    MakeVideo("Ending Victory.avi", fixture);
    CVideoWindow window;
    ASSERT_TRUE(window.Open(FILEID_VICTORY));
    // The margins are equal: 192 on the left and 1024 - 832 on the right, 144 above and 768 - 624
    // below.
    EXPECT_EQ(window.GetRect(), CRect(192, 144, 832, 624));
    // Three pictures of 40 ms each.
    EXPECT_EQ(window.GetLength(), 120);
    EXPECT_FALSE(PLAT_IsCursorVisible());
    EXPECT_EQ(s_soundCalls, "free init ") << "the sound manager goes before the video starts and comes back after";

    s_nNow += 50;
    EXPECT_EQ(window.GetPosition(), 50);
    // 50 + 69 = 119, the last millisecond before the end; one more reaches the length exactly.
    s_nNow += 69;
    EXPECT_LT(window.GetPosition(), window.GetLength());
    s_nNow += 1;
    EXPECT_EQ(window.GetPosition(), window.GetLength());
    window.Close();
    EXPECT_TRUE(PLAT_IsCursorVisible());
}

TEST_F(VideoWindowTest, DrawPutsThePictureDueAtTheVideosPlace)
{
    MakeVideo("Ending Death.avi");
    CMemoryRenderer renderer;
    InitRenderer(renderer, 24);
    CVideoWindow window;
    ASSERT_TRUE(window.Open(FILEID_DEATH));
    const CRect rect = window.GetRect();
    EXPECT_EQ(rect, CRect(480, 360, 544, 408));
    const CMyImage& buffer = *renderer.GetImageBuffer();
    for (int nPicture : {0, 1, 5}) {
        // Picture n is due from 40 x n ms after the opening at 1000, and 5 ms more lands inside
        // its time: picture 5 is drawn at 1205. Going from 1 to 5 shows that pictures in between
        // may be skipped.
        s_nNow = 1000 + 40 * nPicture + 5;
        renderer.Clear(0);
        ASSERT_EQ(window.Draw(&renderer), S_OK);
        EXPECT_TRUE(VideoColourNear(buffer.GetPixelColour(rect.left + 30, rect.top + 5), VideoFixtureTopColour(nPicture)))
            << "picture " << nPicture;
        EXPECT_TRUE(VideoColourNear(buffer.GetPixelColour(rect.left + 30, rect.bottom - 3), VIDEO_FIXTURE_BOTTOM_COLOUR));
        // The left column lies inside the picture but the right one does not, so these two pixels
        // are the nearest outside and must keep the cleared colour.
        EXPECT_EQ(buffer.GetPixelColour(rect.left - 1, rect.top), 0u);
        EXPECT_EQ(buffer.GetPixelColour(rect.right, rect.bottom - 1), 0u);
    }
}

TEST_F(VideoWindowTest, AVideoThatCannotBePlayedChangesNothingAndIsLogged)
{
    ASSERT_EQ(LOG_Open("result.txt"), S_OK);
    // This file exists but holds no video, while the victory video is missing altogether. Both
    // must fail before the cursor is hidden or the sound manager freed.
    m_folder.MakeFile("data/avi/Ending Death.avi", std::string(3000, '\x13'));
    for (int nFileID : {FILEID_VICTORY, FILEID_DEATH}) {
        CVideoWindow window;
        EXPECT_FALSE(window.Open(nFileID));
        EXPECT_FALSE(window.IsOpen());
        EXPECT_TRUE(PLAT_IsCursorVisible());
        // Closing a window that never opened must not touch the cursor count.
        window.Close();
    }
    EXPECT_EQ(s_soundCalls, "");
    LOG_Close();
    const std::string log = ReadBytes("result.txt");
    EXPECT_NE(log.find("Video \"data\\avi\\Ending Victory.avi\" cannot be played"), std::string::npos) << log;
    EXPECT_NE(log.find("Video \"data\\avi\\Ending Death.avi\" cannot be played"), std::string::npos) << log;
}

TEST_F(VideoWindowTest, TheVideosSoundReachesTheAudioOutput)
{
    SVideoFixture fixture;
    fixture.nPictures = 15;
    MakeVideo("Ending Victory.avi", fixture);
    // With no clock function the window runs on real time, which sound played through a device
    // needs.
    CVideoWindow::SetClockFunction(nullptr);
    {
        CVideoWindow window;
        ASSERT_TRUE(window.Open(FILEID_VICTORY));
        const auto start = std::chrono::steady_clock::now();
        // Fifteen pictures last 600 ms; the five-second limit keeps a position that stands still
        // from hanging the test.
        while (window.GetPosition() < window.GetLength() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(window.GetPosition(), window.GetLength());
    }
    // The inner block has ended, so the window is gone before its output is read.
    const std::string bytes = ReadBytes(m_folder / "out.raw");
    std::vector<int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    // The first sound heard: the stream may have begun a block before the first sound was written.
    size_t nFirst = 0;
    while (nFirst < out.size() && out[nFirst] == 0) ++nFirst;
    ASSERT_LT(nFirst + 4000, out.size()) << "no sound came out";
    const std::vector<int16_t> expected = VideoFixtureSound(2, fixture.SoundFrames());
    // The output may start late or lose leading zeros, so its first four samples after the silence
    // are looked up in the expected sound, and the comparison runs from there. The check above
    // guarantees that 4000 samples follow nFirst; the minimum below keeps the expected side within
    // its own end.
    auto itStart = std::search(expected.begin(), expected.end(), out.begin() + nFirst, out.begin() + nFirst + 4);
    ASSERT_NE(itStart, expected.end()) << "what came out is not the video's sound";
    const size_t nCompared = std::min<size_t>(4000, expected.end() - itStart);
    EXPECT_TRUE(std::equal(itStart, itStart + nCompared, out.begin() + nFirst));
}

class ModeVideoTest : public VideoWindowTest {
protected:
    // How often the callback ran. A new value comes with each test, as the framework builds a
    // fixture object for each.
    int m_nEnds = 0;
};

TEST_F(ModeVideoTest, APaletteDisplaySwitchesForTheVideoAndBackWithItsPalette)
{
    MakeVideo("Ending Victory.avi");
    CCountingRenderer renderer;
    InitRenderer(renderer, 8);
    uint32_t palette[256] = {};
    // One entry that is not black is enough to tell a restored palette from an empty one.
    palette[1] = 0x00123456;
    CModeVideo video([this] { ++m_nEnds; }, &renderer);
    video.SetScenePalette(palette);
    video.PlayVideo(FILEID_VICTORY, true);
    EXPECT_TRUE(video.IsPlaying());
    EXPECT_EQ(renderer.GetColourDepth(), 24);
    video.StopVideo();
    EXPECT_EQ(renderer.m_depthsAsked, (std::vector<int>{24, 8}));
    EXPECT_EQ(renderer.GetColourDepth(), 8);
    ASSERT_NE(renderer.GetImageBuffer()->GetPalette(), nullptr);
    EXPECT_EQ(renderer.GetImageBuffer()->GetPalette()[1], 0x00123456u);
    EXPECT_EQ(m_nEnds, 1);
    video.StopVideo();
    EXPECT_EQ(m_nEnds, 1) << "nothing to stop";
}

TEST_F(ModeVideoTest, ADisplayOf24Or32BitsIsLeftAsItIs)
{
    MakeVideo("Ending Victory.avi");
    for (int nDepth : {24, 32}) {
        CCountingRenderer renderer;
        InitRenderer(renderer, nDepth);
        CModeVideo video([this] { ++m_nEnds; }, &renderer);
        // Asking for the depth ahead of the video succeeds without a change, since 24 and 32 bits
        // can both show it.
        EXPECT_EQ(video.SetVideoDisplayDepth(), S_OK);
        video.PlayVideo(FILEID_VICTORY, false);
        video.StopVideo();
        EXPECT_TRUE(renderer.m_depthsAsked.empty()) << nDepth;
        EXPECT_EQ(renderer.GetColourDepth(), nDepth);
    }
}

TEST_F(ModeVideoTest, AVideoThatCannotBePlayedEndsAtOnce)
{
    CCountingRenderer renderer;
    InitRenderer(renderer, 8);
    CModeVideo video([this] { ++m_nEnds; }, &renderer);
    // No video file was made, so opening fails and the callback runs inside PlayVideo itself. A
    // mode must be ready for its end before this call returns.
    video.PlayVideo(FILEID_DEATH, true);
    EXPECT_FALSE(video.IsPlaying());
    EXPECT_EQ(m_nEnds, 1);
    EXPECT_EQ(renderer.GetColourDepth(), 8) << "the depth changed for it is restored";
}

TEST_F(ModeVideoTest, EscAlwaysEndsTheVideoAndAClickOnlyASkippableOne)
{
    MakeVideo("Ending Victory.avi");
    CCountingRenderer renderer;
    InitRenderer(renderer, 24);
    CModeVideo video([this] { ++m_nEnds; }, &renderer);

    video.PlayVideo(FILEID_VICTORY, false);
    // A false answer means the message was not used up. The click on the skippable video below
    // also gives false although it ends the video, so the result does not tell whether one is
    // still playing.
    EXPECT_FALSE(video.HandleMessage(MSG_LBUTTONDOWN, 0));
    EXPECT_FALSE(video.HandleMessage(MSG_KEYDOWN, 'A'));
    EXPECT_TRUE(video.IsPlaying());
    const int nPresents = renderer.GetPresentCount();
    EXPECT_FALSE(video.HandleMessage(MSG_PAINT, 0));
    EXPECT_EQ(renderer.GetPresentCount(), nPresents + 1) << "a paint shows the cleared screen again";
    EXPECT_TRUE(video.HandleMessage(MSG_KEYDOWN, VK_ESCAPE));
    EXPECT_FALSE(video.IsPlaying());
    EXPECT_EQ(m_nEnds, 1);
    EXPECT_FALSE(video.HandleMessage(MSG_KEYDOWN, VK_ESCAPE)) << "without a video ESC is the mode's";

    // The same object plays again after an end, and the count rises from 1 to 2.
    video.PlayVideo(FILEID_VICTORY, true);
    EXPECT_FALSE(video.HandleMessage(MSG_LBUTTONDOWN, 0));
    EXPECT_FALSE(video.IsPlaying());
    EXPECT_EQ(m_nEnds, 2);
}

TEST_F(ModeVideoTest, TheFrameCheckEndsTheVideoAtItsLength)
{
    MakeVideo("Ending Victory.avi");
    CCountingRenderer renderer;
    InitRenderer(renderer, 24);
    CModeVideo video([this] { ++m_nEnds; }, &renderer);
    video.PlayVideo(FILEID_VICTORY, true);
    // The default fixture lasts 400 ms, so 399 is the last moment at which CheckEnd must leave it
    // running.
    s_nNow += 399;
    video.CheckEnd();
    EXPECT_TRUE(video.IsPlaying());
    const int nPresents = renderer.GetPresentCount();
    EXPECT_EQ(video.Draw(), S_OK);
    EXPECT_EQ(renderer.GetPresentCount(), nPresents + 1);
    s_nNow += 1;
    video.CheckEnd();
    EXPECT_FALSE(video.IsPlaying());
    EXPECT_EQ(m_nEnds, 1);
}

TEST_F(ModeVideoTest, ANewVideoReplacesAPlayingOneWithoutLosingTheCursor)
{
    MakeVideo("Ending Victory.avi");
    MakeVideo("Ending Death.avi");
    CCountingRenderer renderer;
    InitRenderer(renderer, 8);
    {
        CModeVideo video([this] { ++m_nEnds; }, &renderer);
        video.PlayVideo(FILEID_VICTORY, true);
        // The first video is dropped without a callback, since the mode has not finished. The
        // display is already at 24 bits here, so the depth to return to must stay the original 8.
        video.PlayVideo(FILEID_DEATH, true);
        EXPECT_TRUE(video.IsPlaying());
        EXPECT_EQ(m_nEnds, 0);
        video.StopVideo();
        EXPECT_EQ(m_nEnds, 1);
        EXPECT_EQ(renderer.GetColourDepth(), 8);
        EXPECT_TRUE(PLAT_IsCursorVisible());
        // Left playing on purpose, so that the object is destroyed with a video open. TearDown
        // then finds out whether the cursor was given back.
        video.PlayVideo(FILEID_VICTORY, true);
    }
    EXPECT_EQ(m_nEnds, 1) << "a mode going away is not called back";
}

} // namespace

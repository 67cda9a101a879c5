// Tests of playing a video against a clock: the picture due, the sound mixed, position and end.
#include "Platform/VideoPlayer.h"

#include <gtest/gtest.h>

#include "Platform/AudioMixer.h"
#include "Platform/TempFolder.h"
#include "Platform/VideoFixtures.h"

namespace {

// Plays fixture videos through CVideoPlayer on a made-up millisecond clock, so no test waits for
// real time. OpenFixture writes and opens a file, Play takes an optional mixer and the start time,
// and each Update passes a later clock value, after which picture, position and end can be
// checked. TopColour samples the top half, whose colour changes from picture to picture, and so
// tells which one is showing.
uint32_t TopColour(const CVideoPlayer& player)
{
    const SVideoPicture* pPicture = player.GetPicture();
    // White is near none of the fixture's top colours, whose red stays at or below 210 for ten
    // pictures, so a missing picture fails the comparison.
    if (pPicture == nullptr) return 0xFFFFFFFF;
    const uint8_t* p = pPicture->GetRow(5) + 30 * 3;
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

class VideoPlayerTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_folder.Path().empty()); }

    // A failed ASSERT leaves only this helper; the calling test goes on with a player that may not
    // be open.
    void OpenFixture(CVideoPlayer& player, const SVideoFixture& fixture = {})
    {
        const std::string path = m_folder / "v.avi";
        ASSERT_EQ(WriteVideoFixture(path, fixture), "");
        ASSERT_EQ(player.Open(path.c_str()), S_OK) << player.GetLastError();
    }

    CTempFolder m_folder;
};

TEST_F(VideoPlayerTest, ShowsThePictureDueAndEndsAfterTheLast)
{
    CVideoPlayer player;
    OpenFixture(player);
    EXPECT_EQ(player.GetLength(), 400);
    EXPECT_EQ(player.GetPicture(), nullptr);
    // A clock near its wrap: positions are measured in unsigned steps.
    const uint32_t nStart = 0xFFFFFF00u;
    player.Play(nullptr, nStart);
    EXPECT_TRUE(VideoColourNear(TopColour(player), VideoFixtureTopColour(0)));
    // The picture due is the time / 40, rounded down: 39 gives 0, 359 gives 8. The clock passes
    // zero 256 ms after the start, so 200 lies before the wrap and 359 after it.
    const struct {
        uint32_t nAt;
        int nPicture;
    } steps[] = {{39, 0}, {40, 1}, {41, 1}, {200, 5}, {399 - 40, 8}, {399, 9}};
    for (const auto& step : steps) {
        player.Update(nStart + step.nAt);
        EXPECT_EQ(player.GetPosition(), step.nAt);
        EXPECT_FALSE(player.IsFinished()) << step.nAt;
        EXPECT_TRUE(VideoColourNear(TopColour(player), VideoFixtureTopColour(step.nPicture)))
            << "at " << step.nAt << " expected picture " << step.nPicture;
    }
    player.Update(nStart + 400);
    EXPECT_TRUE(player.IsFinished());
    EXPECT_EQ(player.GetPosition(), player.GetLength());
    EXPECT_TRUE(player.GetLastError().empty());
}

TEST_F(VideoPlayerTest, ALateUpdateJumpsToThePictureDueThen)
{
    CVideoPlayer player;
    OpenFixture(player);
    player.Play(nullptr, 0);
    const uint32_t nSerial = player.GetPictureSerial();
    // 300 / 40 is 7.5, so picture 7 is due and the ones between are passed over in one call.
    player.Update(300);
    EXPECT_GT(player.GetPictureSerial(), nSerial);
    EXPECT_TRUE(VideoColourNear(TopColour(player), VideoFixtureTopColour(7)));
    // The position stops at the length, however late the call.
    player.Update(5000);
    EXPECT_TRUE(player.IsFinished());
    EXPECT_EQ(player.GetPosition(), 400);
}

TEST_F(VideoPlayerTest, SoundIsMixedInStepWithTheClockAndStopsAtTheEnd)
{
    CVideoPlayer player;
    OpenFixture(player);
    auto pMixer = CAudioMixer::Create();
    std::vector<int16_t> mixed;
    // 20 ms frames: update, then let the mixer play the next 20 ms.
    constexpr int STEP_MS = 20;
    // 441 frames, a whole number; a step that left a remainder would make the mixed blocks shorter
    // than the clock steps.
    constexpr int STEP_FRAMES = 22050 * STEP_MS / 1000;
    std::vector<int16_t> block(STEP_FRAMES * 2);
    player.Play(pMixer.get(), 0);
    // 30 steps make 600 ms: the first 20 hold the 8820 frames of sound, the last 10 come after the
    // end.
    for (uint32_t t = 0; t < 600; t += STEP_MS) {
        player.Update(t);
        pMixer->Mix(block.data(), STEP_FRAMES);
        mixed.insert(mixed.end(), block.begin(), block.end());
    }
    EXPECT_TRUE(player.IsFinished());
    const std::vector<int16_t> expected = VideoFixtureSound(2, 8820);
    ASSERT_GE(mixed.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), mixed.begin())) << "the video's sound, sample for sample";
    // After the end nothing more is heard.
    const std::vector<int16_t> tail(mixed.end() - STEP_FRAMES * 2, mixed.end());
    EXPECT_EQ(tail, std::vector<int16_t>(STEP_FRAMES * 2, 0));
}

TEST_F(VideoPlayerTest, SoundLongerThanThePicturesKeepsTheVideoGoing)
{
    SVideoFixture fixture;
    fixture.nSoundFrames = 22050; // one second under 400 ms of pictures
    CVideoPlayer player;
    OpenFixture(player, fixture);
    auto pMixer = CAudioMixer::Create();
    player.Play(pMixer.get(), 0);
    // The pictures ran out at 400 ms, but the sound lasts until 1000.
    player.Update(600);
    EXPECT_FALSE(player.IsFinished());
    EXPECT_LT(player.GetPosition(), player.GetLength());
    player.Update(1000);
    EXPECT_TRUE(player.IsFinished());
    EXPECT_EQ(player.GetPosition(), player.GetLength());
}

TEST_F(VideoPlayerTest, ACutFileEndsWhenItsPicturesRunOut)
{
    const std::string path = m_folder / "v.avi";
    ASSERT_EQ(WriteVideoFixture(path), "");
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    CVideoPlayer player;
    ASSERT_EQ(player.Open(path.c_str()), S_OK) << player.GetLastError();
    player.Play(nullptr, 0);
    // The limit of 2000 ends the loop if the player never finishes. t holds the time of the last
    // Update, so 420 allows one 20 ms step beyond the full 400 ms.
    uint32_t t = 0;
    while (!player.IsFinished() && t < 2000) player.Update(t += 20);
    EXPECT_TRUE(player.IsFinished());
    EXPECT_LE(t, 420u);
    EXPECT_EQ(player.GetPosition(), player.GetLength());
}

TEST_F(VideoPlayerTest, AFileThatCannotBePlayedFailsToOpen)
{
    m_folder.MakeFile("bad.avi", std::string(1000, '\x01'));
    CVideoPlayer player;
    EXPECT_EQ(player.Open((m_folder / "bad.avi").c_str()), E_FAIL);
    EXPECT_FALSE(player.GetLastError().empty());
    // Play after a failed Open must not start anything.
    player.Play(nullptr, 0);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.GetPicture(), nullptr);
}

} // namespace

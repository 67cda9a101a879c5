// Tests of reading video files: pictures, sound, length, and files that cannot be played.
#include "Platform/VideoFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Platform/TempFolder.h"
#include "Platform/VideoFixtures.h"

namespace {

// Writes small AVI files with the fixture writer, reads them back through CVideoFile and compares
// them with what the fixture is known to hold. Make puts a file into the test's own folder; a test
// then steps through it with NextPicture and ConvertPicture, or pulls the sound with
// ReadSoundUntil and looks at the queue. Some broken inputs are good files cut or altered byte by
// byte. PixelAt packs a pixel with its first byte highest, the 0x00BBGGRR layout of the fixture
// colours, so the two compare directly.
uint32_t PixelAt(const SVideoPicture& picture, int x, int y)
{
    const uint8_t* p = picture.GetRow(y) + x * 3;
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// from must not be empty, or find would match at every step and the loop would not end. The search
// resumes after the inserted text, so a replacement that contains from is not replaced again.
std::string Replaced(std::string bytes, const std::string& from, const std::string& to)
{
    for (size_t i = bytes.find(from); i != std::string::npos; i = bytes.find(from, i + to.size()))
        bytes.replace(i, from.size(), to);
    return bytes;
}

// Every picture of an opened file, converted.
std::vector<SVideoPicture> DecodeAll(CVideoFile& file)
{
    std::vector<SVideoPicture> pictures;
    // Any result other than S_OK stops the loop, so the end of the video and a read failure look
    // the same here. A failed conversion is reported, but its picture still counts.
    while (file.NextPicture() == S_OK) {
        pictures.emplace_back();
        EXPECT_EQ(file.ConvertPicture(pictures.back()), S_OK);
    }
    return pictures;
}

class VideoFileTest : public testing::Test {
protected:
    // If the folder could not be made its path is empty, and m_folder / name would point at the
    // root folder. A fatal failure here keeps the test body from running.
    void SetUp() override { ASSERT_FALSE(m_folder.Path().empty()); }

    std::string Make(const SVideoFixture& fixture = {}, const std::string& name = "v.avi")
    {
        const std::string path = m_folder / name;
        // ASSERT needs a function returning void, so this is an EXPECT and the path is returned
        // even when writing failed.
        EXPECT_EQ(WriteVideoFixture(path, fixture), "");
        return path;
    }

    CTempFolder m_folder;
};

TEST_F(VideoFileTest, PicturesComeOutInOrderWithTheirColoursTimesAndSize)
{
    CVideoFile file;
    ASSERT_EQ(file.Open(Make().c_str()), S_OK) << file.GetLastError();
    EXPECT_EQ(file.GetWidth(), 64);
    EXPECT_EQ(file.GetHeight(), 48);
    // 10 pictures at 25 a second: 40 ms each, 400 ms together.
    EXPECT_EQ(file.GetLengthMs(), 400);
    EXPECT_EQ(file.GetFrameDurationMs(), 40);
    EXPECT_TRUE(file.HasSound());

    int nCount = 0;
    while (file.NextPicture() == S_OK) {
        SVideoPicture picture;
        ASSERT_EQ(file.ConvertPicture(picture), S_OK);
        EXPECT_EQ(picture.nTimeMs, nCount * 40);
        ASSERT_EQ(picture.nWidth, 64);
        ASSERT_EQ(picture.nHeight, 48);
        ASSERT_GE(picture.nPitch, 64 * 3);
        // Top and bottom: catches rows upside down and red swapped with blue.
        EXPECT_TRUE(VideoColourNear(PixelAt(picture, 32, 6), VideoFixtureTopColour(nCount)))
            << "picture " << nCount << std::hex << " got " << PixelAt(picture, 32, 6);
        // Neighbouring top colours differ by 20 in red, twice the tolerance, so a skipped or
        // repeated picture shows. In picture 0 red 30 and blue 40 are within the tolerance of 10,
        // so there only the bottom colour catches a swap.
        EXPECT_TRUE(VideoColourNear(PixelAt(picture, 10, 40), VIDEO_FIXTURE_BOTTOM_COLOUR)) << "picture " << nCount;
        ++nCount;
    }
    EXPECT_EQ(nCount, 10);
    EXPECT_EQ(file.NextPicture(), S_FALSE) << "the end stays the end";
}

TEST_F(VideoFileTest, SoundAtTheOutputFormatComesOutSampleForSample)
{
    CVideoFile file;
    ASSERT_EQ(file.Open(Make().c_str()), S_OK);
    // No file reaches this target, so reading goes on to the end of the sound.
    file.ReadSoundUntil(INT64_MAX);
    EXPECT_TRUE(file.IsSoundComplete());
    const CVideoSoundQueue& sound = file.GetSound();
    const std::vector<int16_t> expected = VideoFixtureSound(2, 8820);
    // These are ASSERTs because the comparison below reads 8820 stereo frames, 17640 samples,
    // through a bare pointer.
    ASSERT_EQ(sound.GetFirstFrame(), 0);
    ASSERT_EQ(sound.GetFrameCount(), 8820);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), sound.GetFrames(0)));
}

TEST_F(VideoFileTest, MonoSoundAtAnotherRateBecomesStereoAtTheOutputRate)
{
    SVideoFixture fixture;
    // 400 ms at 11025 Hz is 4410 frames written, which must come out as about twice as many.
    fixture.nSoundRate = 11025;
    fixture.nSoundChannels = 1;
    CVideoFile file;
    ASSERT_EQ(file.Open(Make(fixture).c_str()), S_OK);
    file.ReadSoundUntil(INT64_MAX);
    const CVideoSoundQueue& sound = file.GetSound();
    // 400 ms at 22050 Hz, give or take the resampler's edges.
    EXPECT_NEAR(static_cast<double>(sound.GetFrameCount()), 8820.0, 16.0);
    const int16_t* pFrames = sound.GetFrames(sound.GetFirstFrame());
    for (int64_t i = 0; i < sound.GetFrameCount(); ++i)
        ASSERT_EQ(pFrames[2 * i], pFrames[2 * i + 1]) << "frame " << i;
}

TEST_F(VideoFileTest, SilentVideoHasPicturesAndNoSound)
{
    SVideoFixture fixture;
    fixture.nSoundChannels = 0;
    CVideoFile file;
    ASSERT_EQ(file.Open(Make(fixture).c_str()), S_OK);
    EXPECT_FALSE(file.HasSound());
    EXPECT_TRUE(file.IsSoundComplete());
    EXPECT_EQ(DecodeAll(file).size(), 10u);
}

TEST_F(VideoFileTest, UnplayableFilesFailToOpenWithAReason)
{
    const std::string good = ReadBytes(Make());
    struct SCase {
        const char* pszName;
        std::string bytes;
    };
    // The WAV case gives its length, 16, because the literal holds zero bytes that would otherwise
    // end it. MJPG and ZZZZ are equally long, so sizes and offsets in the file stay right.
    const SCase cases[] = {
        {"empty", ""},
        {"garbage", std::string(4096, '\x5a')},
        {"header only", good.substr(0, 12)},
        {"a WAV file", std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(32, '\0')},
        {"pictures of an unknown kind", Replaced(good, "MJPG", "ZZZZ")},
    };
    for (const SCase& testCase : cases) {
        m_folder.MakeFile("bad.avi", testCase.bytes);
        CVideoFile file;
        EXPECT_EQ(file.Open((m_folder / "bad.avi").c_str()), E_FAIL) << testCase.pszName;
        EXPECT_FALSE(file.GetLastError().empty()) << testCase.pszName;
        EXPECT_FALSE(file.IsOpen()) << testCase.pszName;
    }
    CVideoFile file;
    EXPECT_EQ(file.Open((m_folder / "missing.avi").c_str()), E_FAIL);
}

TEST_F(VideoFileTest, CutOrDamagedFilesPlayAsFarAsTheyGo)
{
    const std::string good = ReadBytes(Make());
    std::string damaged = good;
    // Overwrite a stretch in the middle of the picture data.
    for (size_t i = good.size() / 2; i < good.size() / 2 + 600; ++i) damaged[i] = static_cast<char>(i * 7);
    // Bounds are inclusive. A cut file must give at least one picture but not all ten; a damaged
    // one may still give ten, since a picture with wrong bytes can decode.
    const struct {
        const char* pszName;
        std::string bytes;
        int nMinPictures;
        int nMaxPictures;
    } cases[] = {
        {"cut in half", good.substr(0, good.size() / 2), 1, 9},
        {"cut after the first pictures", good.substr(0, good.size() / 4), 1, 9},
        {"damaged in the middle", damaged, 1, 10},
    };
    for (const auto& testCase : cases) {
        m_folder.MakeFile("cut.avi", testCase.bytes);
        CVideoFile file;
        ASSERT_EQ(file.Open((m_folder / "cut.avi").c_str()), S_OK) << testCase.pszName;
        const size_t nCount = DecodeAll(file).size();
        file.ReadSoundUntil(INT64_MAX);
        EXPECT_GE(nCount, size_t(testCase.nMinPictures)) << testCase.pszName;
        EXPECT_LE(nCount, size_t(testCase.nMaxPictures)) << testCase.pszName;
        EXPECT_LE(file.GetSound().GetEndFrame(), 8820) << testCase.pszName;
        EXPECT_TRUE(file.IsSoundComplete()) << testCase.pszName;
    }
}

TEST(VideoWriterTest, RefusesBadFormatsAndUnwritablePaths)
{
    CTempFolder folder;
    const std::string path = folder / "w.avi";
    struct SCase {
        int nWidth, nHeight, nFps, nRate, nChannels;
    };
    // Each row spoils one value and keeps the rest usable, so a refusal points at that value.
    const SCase cases[] = {{0, 48, 25, 22050, 2},  {64, -1, 25, 22050, 2}, {VIDEO_MAX_SIDE + 1, 48, 25, 22050, 2},
                           {64, 48, 0, 22050, 2},  {64, 48, 25, 22050, 3}, {64, 48, 25, 10, 1}};
    for (const SCase& c : cases) {
        CVideoWriter writer;
        EXPECT_EQ(writer.Open(path.c_str(), c.nWidth, c.nHeight, c.nFps, c.nRate, c.nChannels), E_FAIL)
            << c.nWidth << "x" << c.nHeight << " " << c.nFps << " " << c.nRate << " " << c.nChannels;
    }
    CVideoWriter writer;
    EXPECT_EQ(writer.Open((folder / "no/such/folder/w.avi").c_str(), 64, 48, 25, 22050, 2), E_FAIL);
    EXPECT_FALSE(writer.GetLastError().empty());
    // This is the writer whose Open just failed: it must have been left closed.
    EXPECT_EQ(writer.WritePicture(nullptr, 0), E_FAIL) << "nothing is open";
}

} // namespace

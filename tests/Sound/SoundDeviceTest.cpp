// Tests of the sound device's start on machines whose sound output cannot be opened: the silent
// output stands in, with a warning on the error stream and in the log at the program's threshold.
#include "Sound/SoundDevice.h"

#include "SoundFixtures.h"

namespace {

class SoundDeviceTest : public SoundFolderTest {};

TEST_F(SoundDeviceTest, OutputThatCannotOpenGivesTheSilentOneWithAWarning)
{
    struct SCase {
        const char* pszWhat;
        const char* pszDriver;
        std::string diskFile;
    };
    const SCase cases[] = {
        {"a driver that does not exist", "no-such-driver", ""},
        {"a driver whose device does not open", "disk", m_folder / "missing-folder/out.raw"},
    };
    const std::string wave = WriteFile("a.wav", MakeWav({}, Samples16(TestWave(100))));
    for (const SCase& c : cases) {
        setenv("SDL_AUDIODRIVER", c.pszDriver, 1);
        setenv("SDL_DISKAUDIOFILE", c.diskFile.c_str(), 1);
        g_nLogThreshold = 101;
        LOG_Open((m_folder / "result.txt").c_str());
        testing::internal::CaptureStderr();
        CSoundDevice device;
        const HRESULT hr = device.Initialize(nullptr, SOUND_LEVEL_EXCLUSIVE, 2, 22050, 16);
        const std::string errors = testing::internal::GetCapturedStderr();
        ASSERT_EQ(hr, S_OK) << c.pszWhat;
        ASSERT_NE(device.GetAudioDevice(), nullptr) << c.pszWhat;
        EXPECT_TRUE(device.GetAudioDevice()->IsOpen()) << c.pszWhat;
        EXPECT_TRUE(device.GetAudioDevice()->IsSilent()) << c.pszWhat;
        EXPECT_EQ(errors.rfind("Torvask: warning: no sound device (", 0), 0u) << c.pszWhat << ": " << errors;
        EXPECT_NE(errors.find("): playing on without sound\n"), std::string::npos) << c.pszWhat << ": " << errors;
        const std::string log = LogText();
        EXPECT_NE(log.find("No sound device ("), std::string::npos) << c.pszWhat << ": " << log;
        EXPECT_NE(log.find("): playing on without sound\n"), std::string::npos) << c.pszWhat << ": " << log;
        // The game plays on: clips are made and played as with a real device.
        std::unique_ptr<CSoundClip> pClip;
        EXPECT_EQ(device.CreateClip(&pClip, 1, wave.c_str(), AUDIO_CAPS_CTRLVOLUME, 0, 1), S_OK) << c.pszWhat;
        EXPECT_NE(pClip, nullptr) << c.pszWhat;
    }
}

} // namespace

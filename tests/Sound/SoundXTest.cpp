// Tests of the sound manager over SDL's disk driver: id classes, levels and switches, restarting
// and unloading, the ambient model with its zones and camera, the playlist, and what reaches the
// output.
#include "Sound/SoundX.h"

#include <chrono>
#include <thread>

#include "SoundFixtures.h"

namespace {

// Runs each test against one manager whose device is opened in SetUp. Two scales meet here: calls
// to the manager take levels from 0 to 10000, while a clip's buffer reports -10000 to 0, so level
// 9000 is read back as -1000. The helpers look a clip up by id on each call instead of keeping a
// pointer, because Play, Stop and the playlist may unload it in between.
class SoundXTest : public SoundFolderTest {
protected:
    void SetUp() override
    {
        // Must come before Init: it prepares the folder and opens the log that the manager writes
        // to and LogText reads back.
        SoundFolderTest::SetUp();
        ASSERT_EQ(m_sound.Init(nullptr, true), S_OK);
    }

    // The file name comes from the id alone, so a second call with the same id overwrites the
    // first file. The default format is mono, 16 bit, 22050 Hz, so a frame is 2 bytes.
    std::string WriteWav(int nId, int nFrames)
    {
        return WriteFile("s" + std::to_string(nId) + ".wav", MakeWav({}, Samples16(TestWave(nFrames))));
    }
    // A sound of one second (or nFrames) under the id.
    CSoundClip* Load(int nId, int nFrames = 22050)
    {
        CSoundClip* pClip = m_sound.NewSound(WriteWav(nId, nFrames).c_str(), nId);
        // This check does not stop the test: on failure the caller still receives the null
        // pointer.
        EXPECT_NE(pClip, nullptr) << nId;
        return pClip;
    }
    int Volume(int nId) const
    {
        // 1 lies outside the buffer's range of -10000 to 0, so an id that is not loaded fails a
        // comparison instead of looking like a real volume.
        int nVolume = 1;
        if (CSoundClip* pClip = m_sound.FindSound(nId)) pClip->GetBuffer(0)->GetVolume(&nVolume);
        return nVolume;
    }
    bool IsPlaying(int nId) const
    {
        // A sound that is not loaded counts as not playing, so where the difference matters the
        // tests check FindSound as well.
        CSoundClip* pClip = m_sound.FindSound(nId);
        return pClip && pClip->IsPlaying();
    }
    // Gives the play position in bytes: a one-second clip is 22050 frames of 2 bytes, 44100 in
    // all. The id must be loaded, as the pointer is used unchecked.
    uint32_t Position(int nId) const
    {
        uint32_t nPlay = 0;
        m_sound.FindSound(nId)->GetBuffer(0)->GetCurrentPosition(&nPlay, nullptr);
        return nPlay;
    }
    void AddEvents(int nId, int nCount, CPt2i position = SOUNDX_NO_POSITION)
    {
        // The results are ignored, so a caller that cares whether an event was accepted must call
        // AddAmbientEvent itself.
        for (int i = 0; i < nCount; ++i) m_sound.AddAmbientEvent(nId, position);
    }
    void WaitUntilStopped(int nId) const
    {
        // Polls for at most 300 x 5 ms, about 1.5 seconds, so a sound that never ends fails the
        // test instead of hanging it. The fatal check below leaves only this helper; the calling
        // test goes on.
        for (int i = 0; i < 300 && IsPlaying(nId); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_FALSE(IsPlaying(nId));
    }

    // Lives until the fixture is destroyed, which is after TearDown has closed the log and after a
    // test's locals are gone. A test that attaches a local camera therefore has to detach it or
    // unload everything first.
    CSoundX m_sound;
};

// Init succeeds without a device, and from then on loading gives null, playing and events give
// false, and the remaining calls must simply return.
TEST(SoundXInitTest, ManagerWithoutDeviceAcceptsEverythingAndPlaysNothing)
{
    CSoundX sound;
    ASSERT_EQ(sound.Init(nullptr, false), S_OK);
    EXPECT_FALSE(sound.IsDeviceReady());
    EXPECT_FALSE(sound.IsEffectsOn());
    EXPECT_FALSE(sound.IsMusicOn());
    EXPECT_EQ(sound.NewSound("sound\\none.wav", 3), nullptr);
    EXPECT_FALSE(sound.Play(3, false, 10000, 10000));
    EXPECT_FALSE(sound.AddAmbientEvent(9, SOUNDX_NO_POSITION));
    EXPECT_EQ(sound.GetEventCount(2), 0);
    sound.SetVolumes(5000, 10000, 5000);
    // The level stays at its initial 10000: without a device the 5000 passed above is not taken
    // over.
    EXPECT_EQ(sound.GetEffectsLevel(), 10000);
    sound.FillDefaultPlaylist(false);
    EXPECT_FALSE(sound.UpdatePlaylist());
    sound.UpdateAmbientSounds();
    sound.Stop(3, true);
    sound.PollStreams();
}

// Without a device the silent output stands in (the warning is the sound device's test): the manager
// starts as usual and the game plays on.
TEST(SoundXInitTest, DeviceThatCannotBeOpenedPlaysOnSilently)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    CSoundX sound;
    // Captured only to keep the expected warning out of the test output; the text is dropped.
    testing::internal::CaptureStderr();
    EXPECT_EQ(sound.Init(nullptr, true), S_OK);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(sound.IsDeviceReady());
    EXPECT_TRUE(sound.IsEffectsOn());
}

TEST_F(SoundXTest, InitOpensTheDeviceWithBothSwitchesOn)
{
    EXPECT_TRUE(m_sound.IsDeviceReady());
    EXPECT_TRUE(m_sound.IsEffectsOn());
    EXPECT_TRUE(m_sound.IsMusicOn());
    EXPECT_EQ(m_sound.GetEffectsLevel(), 10000);
    EXPECT_EQ(m_sound.GetMusicLevel(), 10000);
}

// Checks the ids at the edges of the classes. The classes overlap: 31 is both music and
// persistent, while 37 is persistent but not music.
TEST_F(SoundXTest, IdClasses)
{
    for (int nId : {31, 36, 38, 137}) EXPECT_TRUE(SOUNDX_IsMusicId(nId)) << nId;
    for (int nId : {30, 37, 138, 0}) EXPECT_FALSE(SOUNDX_IsMusicId(nId)) << nId;
    for (int nId : {1, 14, 28, 31, 33, 37}) EXPECT_TRUE(SOUNDX_IsPersistentId(nId)) << nId;
    for (int nId : {0, 15, 27, 32, 38}) EXPECT_FALSE(SOUNDX_IsPersistentId(nId)) << nId;
    // The place in this list is the channel number that the ambient tests below use: id 11 is
    // channel 0, 9 is 2, 1 is 6, 28 is 10 and 5 is 13. The list needs at least
    // SOUNDX_AMBIENT_CHANNELS entries, or the loop reads past its end.
    const int ids[] = {11, 13, 9, 10, 12, 14, 1, 2, 3, 4, 28, 30, 29, 5, 6, 7, 8};
    for (int k = 0; k < SOUNDX_AMBIENT_CHANNELS; ++k) EXPECT_EQ(SOUNDX_GetAmbientChannel(ids[k]), k);
    EXPECT_EQ(SOUNDX_GetAmbientChannel(15), -1);
}

// A volume below 10000 is used as given, even above the class level: 9000 gives -1000 although
// effects stand at 8000. Exactly 10000 means the level of the id's class: 8600 for music gives
// -1400, 8000 for effects gives -2000. The last argument, even 25000 or -5, leaves the volume
// unchanged.
TEST_F(SoundXTest, PlayTakesTheVolumeGivenOrTheLevelOfTheIdsClass)
{
    Load(15);
    Load(40);
    m_sound.SetVolumes(8000, 8000, 8600);
    ASSERT_TRUE(m_sound.Play(15, false, 9000, 10000));
    EXPECT_EQ(Volume(15), -1000);
    ASSERT_TRUE(m_sound.Play(40, false, 10000, 10000));
    EXPECT_EQ(Volume(40), -1400);
    m_sound.Stop(15, false);
    ASSERT_TRUE(m_sound.Play(15, false, 10000, 25000));
    EXPECT_EQ(Volume(15), -2000);

    m_sound.Stop(15, false);
    m_sound.EnableEffects(false);
    // A class that is switched off overrides the volume given, but the sound still starts,
    // silently, and Play reports success.
    ASSERT_TRUE(m_sound.Play(15, false, 9000, -5));
    EXPECT_EQ(Volume(15), -10000);
    EXPECT_TRUE(IsPlaying(15));
    m_sound.EnableMusic(false);
    EXPECT_EQ(Volume(40), -10000);
    ASSERT_TRUE(m_sound.Play(40, true, 10000, 10000));
    EXPECT_EQ(Volume(40), -10000);
}

TEST_F(SoundXTest, LoadAndPlayFailuresAreLogged)
{
    EXPECT_FALSE(m_sound.Play(77, false, 10000, 10000));
    EXPECT_NE(LogText().find("CSoundX::Play - unable to find sound #77\n"), std::string::npos);
    const std::string missing = m_folder / "missing.wav";
    EXPECT_EQ(m_sound.NewSound(missing.c_str(), 3), nullptr);
    EXPECT_NE(LogText().find("CSoundX::NewSound - error creating sound " + missing + "\n"), std::string::npos);
    // An out-of-range volume is refused by the buffer and logged; the sound still plays.
    Load(15);
    // 12000 would become 2000 for the buffer, above its ceiling of 0.
    EXPECT_TRUE(m_sound.Play(15, false, 12000, 10000));
    EXPECT_NE(LogText().find("Error setting buffer (ID:15) volume: DSERR_INVALIDPARAM\n"), std::string::npos);
}

// Loading an id again does not replace the first clip: both stay loaded and count, but lookups by
// id reach only the older one.
TEST_F(SoundXTest, SameIdLoadedTwiceIsFoundAsTheOlder)
{
    CSoundClip* pOld = Load(20);
    CSoundClip* pNew = Load(20);
    EXPECT_NE(pOld, pNew);
    EXPECT_EQ(m_sound.FindSound(20), pOld);
    EXPECT_EQ(m_sound.GetLoadedCount(), 2u);
}

TEST_F(SoundXTest, PlayingEffectRestartsOnlyWhenLouderOrNearlyDoneAndStaysLoaded)
{
    Load(50);
    ASSERT_TRUE(m_sound.Play(50, false, 8000, 10000));
    // 8820 bytes is 0.2 seconds into the clip. A position at or past it shows that the sound ran
    // on; one below it shows a restart from the beginning.
    m_sound.FindSound(50)->GetBuffer(0)->SetCurrentPosition(8820);
    ASSERT_TRUE(m_sound.Play(50, false, 8000, 10000));
    EXPECT_GE(Position(50), 8820u);
    EXPECT_EQ(Volume(50), -2000);

    ASSERT_TRUE(m_sound.Play(50, false, 9000, 10000));
    // Id 50 is of the kind that a plain Stop unloads, so this checks that the restart does not
    // lose the clip on the way.
    ASSERT_NE(m_sound.FindSound(50), nullptr);
    EXPECT_TRUE(IsPlaying(50));
    EXPECT_LT(Position(50), 8820u);
    EXPECT_EQ(Volume(50), -1000);

    // 40000 of 44100 bytes leaves less than a tenth of a second, so the same volume that was not
    // enough earlier now restarts the sound.
    m_sound.FindSound(50)->GetBuffer(0)->SetCurrentPosition(40000);
    ASSERT_TRUE(m_sound.Play(50, false, 9000, 10000));
    ASSERT_NE(m_sound.FindSound(50), nullptr);
    EXPECT_TRUE(IsPlaying(50));
    EXPECT_LT(Position(50), 40000u);
}

// Unlike the effect above, this sound is not restarted by a second Play near its end; only its
// volume changes, from 0 to -1000.
TEST_F(SoundXTest, PlayingPersistentSoundGoesOnFromWhereItIs)
{
    Load(5);
    ASSERT_TRUE(m_sound.Play(5, true, 10000, 10000));
    m_sound.FindSound(5)->GetBuffer(0)->SetCurrentPosition(40000);
    ASSERT_TRUE(m_sound.Play(5, true, 9000, 10000));
    EXPECT_GE(Position(5), 40000u);
    EXPECT_EQ(Volume(5), -1000);
}

TEST_F(SoundXTest, StopKeepsOrUnloadsByIdClass)
{
    struct SCase {
        int nId;
        bool bUnload;
        bool bStaysLoaded;
    };
    // Staying loaded is not the same as being persistent: id 0 is not persistent, yet a plain Stop
    // keeps it. The last case shows that the unload flag overrides the class, as id 5 stays in the
    // first case and goes in this one.
    const SCase cases[] = {{5, false, true},   {20, false, true}, {0, false, true},  {31, false, true},
                           {50, false, false}, {32, false, false}, {-1, false, false}, {5, true, false}};
    for (const SCase& c : cases) {
        Load(c.nId);
        ASSERT_TRUE(m_sound.Play(c.nId, false, 10000, 10000));
        m_sound.FindSound(c.nId)->GetBuffer(0)->SetCurrentPosition(4000);
        m_sound.Stop(c.nId, c.bUnload);
        EXPECT_EQ(m_sound.FindSound(c.nId) != nullptr, c.bStaysLoaded) << c.nId;
        if (c.bStaysLoaded) {
            EXPECT_FALSE(IsPlaying(c.nId)) << c.nId;
            // Stopping does not rewind: the position set before the call is kept.
            EXPECT_GE(Position(c.nId), 4000u) << c.nId;
            // Unloads the clip, so that the count below is 0 and the next case starts with nothing
            // loaded.
            m_sound.Stop(c.nId, true);
        }
        EXPECT_EQ(m_sound.GetLoadedCount(), 0u);
    }
    // An id that is not loaded must be accepted without harm; returning at all is what is tested.
    m_sound.Stop(99, true);
}

TEST_F(SoundXTest, SetVolumesRescalesWhatIsPlaying)
{
    Load(15);
    Load(16);
    Load(40);
    Load(1);
    Load(17);
    m_sound.Play(15, false, 9000, 10000);
    m_sound.Play(40, false, 10000, 10000);
    m_sound.Play(1, true, 10000, 10000);
    m_sound.Play(17, false, 9000, 10000);
    m_sound.Stop(17, false);
    // Playing effects are scaled: 15 stands at 9000, and 9000 x 9000 / 10000 = 8100, read back as
    // -1900. Music at full level goes to 7000, so -3000. Sound 17 was stopped before the call and
    // keeps its -1000.
    m_sound.SetVolumes(9000, 10000, 7000);
    EXPECT_EQ(m_sound.GetEffectsLevel(), 9000);
    EXPECT_EQ(m_sound.GetMusicLevel(), 7000);
    EXPECT_EQ(Volume(15), -1900);
    EXPECT_EQ(Volume(40), -3000);
    EXPECT_EQ(Volume(17), -1000);
    // A persistent sound takes the ambient model's volume: without events it is stopped.
    EXPECT_EQ(Volume(1), -10000);
    EXPECT_FALSE(IsPlaying(1));
    EXPECT_EQ(Position(1), 0u);

    m_sound.Play(16, false, 9000, 10000);
    // With 0 as the second argument there is no scaling: both effects land on the new level, 6000
    // - 10000 = -4000, although one stood at 8100 and the other at 9000.
    m_sound.SetVolumes(6000, 0, 7000);
    EXPECT_EQ(Volume(15), -4000);
    EXPECT_EQ(Volume(16), -4000);
}

TEST_F(SoundXTest, SwitchesSilenceTheirClassAndKeepTheLevels)
{
    Load(15);
    Load(40);
    m_sound.SetVolumes(9000, 9000, 8000);
    // Both sounds loop, so they are still playing at each switch below however long the test
    // takes.
    m_sound.Play(15, true, 10000, 10000);
    m_sound.Play(40, true, 10000, 10000);

    m_sound.EnableEffects(false);
    EXPECT_FALSE(m_sound.IsEffectsOn());
    EXPECT_EQ(Volume(15), -10000);
    EXPECT_EQ(Volume(40), -2000);
    EXPECT_EQ(m_sound.GetEffectsLevel(), 9000);
    m_sound.EnableMusic(false);
    EXPECT_EQ(Volume(40), -10000);
    EXPECT_EQ(m_sound.GetMusicLevel(), 8000);

    m_sound.EnableEffects(true);
    EXPECT_EQ(Volume(15), -1000);
    EXPECT_EQ(Volume(40), -10000);
    EXPECT_EQ(m_sound.GetMusicLevel(), 8000);
    m_sound.EnableMusic(true);
    EXPECT_EQ(Volume(40), -2000);
    EXPECT_EQ(Volume(15), -1000);

    // Switching music on when it is already on must not bring back the effects that were just
    // silenced.
    m_sound.EnableEffects(false);
    m_sound.EnableMusic(true);
    EXPECT_EQ(Volume(15), -10000);
    EXPECT_EQ(Volume(40), -2000);
    EXPECT_EQ(m_sound.GetEffectsLevel(), 9000);
}

TEST_F(SoundXTest, OptionLevelsBecomeManagerLevels)
{
    // Each option step is worth 200 above a base of 8000: 5 gives 8000 + 5 x 200 = 9000. Options
    // outside 1 to 10 are clamped to the nearest end, so 0 and -7 act as 1, and 11 acts as 10.
    const int expected[][2] = {{1, 8200}, {5, 9000}, {10, 10000}, {0, 8200}, {-7, 8200}, {11, 10000}};
    for (const auto& pair : expected) {
        EXPECT_EQ(CSoundX::EffectsLevelToVolume(pair[0]), pair[1]) << pair[0];
        EXPECT_EQ(CSoundX::MusicLevelToVolume(pair[0]), pair[1]) << pair[0];
    }
}

// Events of one id may spill over to the neighbouring channels of its row. Ids 1 to 4 share
// channels 6 to 9 with one event each, so four events of id 1 fill all four, and a fifth is
// accepted but counted nowhere. Id 9 has no such limit and counts up on its own channel. An id
// without a channel is refused.
TEST_F(SoundXTest, AmbientEventsTakeTheFreeChannelsOfTheirRowAndFade)
{
    AddEvents(1, 3);
    EXPECT_EQ(m_sound.GetEventCount(6), 1);
    EXPECT_EQ(m_sound.GetEventCount(7), 1);
    EXPECT_EQ(m_sound.GetEventCount(8), 1);
    EXPECT_TRUE(m_sound.AddAmbientEvent(1, SOUNDX_NO_POSITION));
    EXPECT_EQ(m_sound.GetEventCount(9), 1);
    EXPECT_TRUE(m_sound.AddAmbientEvent(1, SOUNDX_NO_POSITION));
    for (int k : {6, 7, 8, 9}) EXPECT_EQ(m_sound.GetEventCount(k), 1) << k;
    AddEvents(9, 4);
    EXPECT_EQ(m_sound.GetEventCount(2), 4);
    EXPECT_FALSE(m_sound.AddAmbientEvent(20, SOUNDX_NO_POSITION));

    m_sound.UpdateAmbientSounds();
    for (int k : {2, 6, 7, 8, 9}) EXPECT_EQ(m_sound.GetEventCount(k), 0) << k;

    AddEvents(5, 1);
    // On this row one event sets the count to 10 instead of adding 1, and each frame step takes
    // off 1 instead of clearing it, so the event lasts ten frames and then stays at 0.
    EXPECT_EQ(m_sound.GetEventCount(13), 10);
    // Channel 13 is still held by id 5, so the two events of id 7 take 15 and 14.
    AddEvents(7, 2);
    EXPECT_EQ(m_sound.GetEventCount(15), 10);
    EXPECT_EQ(m_sound.GetEventCount(14), 10);
    m_sound.UpdateAmbientSounds();
    EXPECT_EQ(m_sound.GetEventCount(13), 9);
    for (int i = 0; i < 9; ++i) m_sound.UpdateAmbientSounds();
    EXPECT_EQ(m_sound.GetEventCount(13), 0);
    m_sound.UpdateAmbientSounds();
    EXPECT_EQ(m_sound.GetEventCount(13), 0);
}

TEST_F(SoundXTest, EventsAreCountedOnlyInsideAZone)
{
    m_sound.SetZone(3, CRect(500, 0, 1000, 500), 4.0f);
    m_sound.SetZone(0, CRect(0, 0, 500, 500), 2.5f);
    // The point lies on the edge of both zones, and edges belong to a zone on all sides. The lower
    // zone number wins, although zone 3 was set first.
    EXPECT_EQ(m_sound.FindZoneAt(CPt2i(500, 500)), 0);
    EXPECT_EQ(m_sound.FindZoneAt(CPt2i(1000, 0)), 3);
    EXPECT_EQ(m_sound.FindZoneAt(CPt2i(1001, 0)), -1);
    EXPECT_FLOAT_EQ(m_sound.GetZoneHeight(3), 4.0f);
    EXPECT_FLOAT_EQ(m_sound.GetZoneHeight(1), -1.0f);
    CRect rect;
    EXPECT_TRUE(m_sound.GetZoneRect(3, rect));
    EXPECT_EQ(rect, CRect(500, 0, 1000, 500));
    EXPECT_FALSE(m_sound.GetZoneRect(1, rect));

    // An event outside the zones is refused entirely: nothing is counted and no zone set is
    // created for the id.
    EXPECT_FALSE(m_sound.AddAmbientEvent(9, CPt2i(-1, 0)));
    EXPECT_EQ(m_sound.GetEventCount(2), 0);
    EXPECT_EQ(m_sound.GetZoneSet(9), nullptr);
    EXPECT_TRUE(m_sound.AddAmbientEvent(9, CPt2i(700, 10)));
    EXPECT_TRUE(m_sound.AddAmbientEvent(9, CPt2i(10, 10)));
    EXPECT_TRUE(m_sound.AddAmbientEvent(9, CPt2i(800, 10)));
    EXPECT_EQ(m_sound.GetEventCount(2), 3);
    ASSERT_NE(m_sound.GetZoneSet(9), nullptr);
    // Zones are listed in the order of their first event, without repeats: the event at x = 800
    // raises the count to 3 but adds no second entry for zone 3.
    CIntList expected;
    expected.push_back(3);
    expected.push_back(0);
    EXPECT_EQ(*m_sound.GetZoneSet(9), expected);
}

TEST_F(SoundXTest, AmbientVolumeFollowsTheEventCount)
{
    struct SCase {
        int nId;
        int nEvents;
        int nVolume;
    };
    // The volume moves in steps, and several cases sit on both sides of one: id 9 is heard at -500
    // with 3 events and is silent with 2, and id 14 changes from silent to -1200 between 25 and
    // 26.
    const SCase cases[] = {
        {11, 12, -500},  {11, 31, 0},      {11, 24, -200},  {11, 16, -300},  {11, 10, -10000}, {10, 26, 0},
        {10, 16, -200},  {10, 11, -500},   {10, 10, -10000}, {9, 9, 0},      {9, 3, -500},     {9, 2, -10000},
        {12, 101, 0},    {13, 51, -400},   {13, 26, -800},  {12, 16, -1200}, {12, 15, -10000}, {14, 201, 0},
        {14, 76, -400},  {14, 51, -800},   {14, 26, -1200}, {14, 25, -10000}, {1, 1, 0},       {1, 0, -10000},
        {5, 1, 0},       {30, 1, 0},       {37, 0, -10000},
    };
    for (const SCase& c : cases) {
        m_sound.Reset();
        AddEvents(c.nId, c.nEvents);
        EXPECT_EQ(m_sound.GetAmbientVolume(c.nId), c.nVolume) << c.nId << " with " << c.nEvents;
    }
    m_sound.Reset();
    m_sound.SetVolumes(5000, 5000, 10000);
    AddEvents(11, 12);
    // The effects level scales the share on the 0 to 10000 scale: 12 events give -500, that is
    // 9500; 9500 x 5000 / 10000 = 4750, and 4750 - 10000 = -5250.
    EXPECT_EQ(m_sound.GetAmbientVolume(11), -5250);
    m_sound.EnableEffects(false);
    EXPECT_EQ(m_sound.GetAmbientVolume(11), -10000);
}

// A silent id 11 needs more than 10 events to be heard, but once it has been audible for two
// frames, 6 are enough to hold it. The two thresholds keep a sound from flickering on and off when
// the count wavers.
TEST_F(SoundXTest, AudibleSoundIsHeldAtFewerEventsAfterTwoFrames)
{
    Load(11);
    AddEvents(11, 7);
    EXPECT_EQ(m_sound.GetAmbientVolume(11), -10000);
    AddEvents(11, 5);
    m_sound.UpdateAmbientSounds();
    EXPECT_TRUE(m_sound.IsAudible(0));
    EXPECT_EQ(m_sound.GetFramesInState(0), 1);
    // After only one audible frame the higher threshold still applies, so 7 events are not enough.
    // The 5 added below make 12 and keep the sound audible for its second frame.
    AddEvents(11, 7);
    EXPECT_EQ(m_sound.GetAmbientVolume(11), -10000);
    AddEvents(11, 5);
    m_sound.UpdateAmbientSounds();
    EXPECT_EQ(m_sound.GetFramesInState(0), 2);
    AddEvents(11, 5);
    EXPECT_EQ(m_sound.GetAmbientVolume(11), -10000);
    AddEvents(11, 1);
    EXPECT_EQ(m_sound.GetAmbientVolume(11), -500);
}

TEST_F(SoundXTest, CameraHeightScalesTheHighAndLowAmbience)
{
    struct SCase {
        float fHeight;
        int n28;
        int n29;
    };
    // Ids 28 and 30 grow louder as the camera rises, id 29 as it sinks. Between the end values the
    // two shares add up to -1600, as at 550 with -1300 and -300. The change goes in steps and is
    // not proportional to height: 1000 to 1050 moves it by 200, as much as 500 to 550.
    const SCase cases[] = {{100, -1500, 0}, {500, -1500, 0}, {550, -1300, -300}, {1000, -500, -1100},
                           {1050, -300, -1300}, {1101, 0, -1500}};
    AddEvents(28, 1);
    AddEvents(29, 1);
    AddEvents(30, 1);
    // Without a 3D scene there is no camera: the sounds keep their full share.
    EXPECT_EQ(m_sound.GetAmbientVolume(28), 0);
    EXPECT_EQ(m_sound.GetAmbientVolume(29), 0);
    CVec3f eye;
    // The manager keeps the address, not a copy: changing eye.y below takes effect without
    // attaching again. It must be detached before eye goes out of scope.
    m_sound.AttachCamera(&eye);
    for (const SCase& c : cases) {
        eye.y = c.fHeight;
        EXPECT_EQ(m_sound.GetAmbientVolume(28), c.n28) << c.fHeight;
        EXPECT_EQ(m_sound.GetAmbientVolume(30), c.n28) << c.fHeight;
        EXPECT_EQ(m_sound.GetAmbientVolume(29), c.n29) << c.fHeight;
    }
    m_sound.AttachCamera(nullptr);
}

TEST_F(SoundXTest, DistanceToTheNearestEventZoneScalesTheVolume)
{
    m_sound.SetZone(0, CRect(0, 0, 500, 500), 0.0f);
    m_sound.SetZone(1, CRect(500, 0, 1000, 500), 0.0f);
    m_sound.SetZone(2, CRect(1000, 0, 1500, 500), 0.0f);
    // Zones are in field coordinates, and the origin moves them into the world, with field y
    // running along world z. Zone 0's centre (250, 250) thus lies at x = 350, z = 450, and an eye
    // at x = 2600, z = 450 is 2250 away.
    m_sound.SetFieldOrigin(CPt2i(100, 200));
    // 2250 from zone 0's centre, 1750 from zone 1's, 1250 from zone 2's.
    CVec3f eye(100 + 250 + 2250, 0, 200 + 250);
    AddEvents(9, 9, CPt2i(10, 10));
    EXPECT_EQ(m_sound.GetAmbientVolume(9), 0);
    m_sound.AttachCamera(&eye);
    EXPECT_EQ(m_sound.GetAmbientVolume(9), -1200);
    // Only the nearest zone with an event counts, so each event in a closer zone raises the
    // volume: -1200 at 2250, -800 at 1750 and -400 at 1250.
    m_sound.AddAmbientEvent(9, CPt2i(600, 10));
    EXPECT_EQ(m_sound.GetAmbientVolume(9), -800);
    m_sound.AddAmbientEvent(9, CPt2i(1100, 10));
    EXPECT_EQ(m_sound.GetAmbientVolume(9), -400);
    // Height is part of the distance: 1250 across and 5000 up make about 5154, which gives -2000.
    eye.y = 5000;
    EXPECT_EQ(m_sound.GetAmbientVolume(9), -2000);
    m_sound.AttachCamera(nullptr);
}

TEST_F(SoundXTest, FrameStepLoopsAudibleAmbienceAndKeepsSilentOnesRunning)
{
    Load(11, 2205);
    Load(9, 2205);
    m_sound.SetZone(0, CRect(0, 0, 500, 500), 0.0f);
    AddEvents(11, 12, CPt2i(0, 0));
    m_sound.UpdateAmbientSounds();
    EXPECT_TRUE(IsPlaying(11));
    EXPECT_EQ(Volume(11), -500);
    uint32_t nStatus = 0;
    m_sound.FindSound(11)->GetBuffer(0)->GetStatus(&nStatus);
    EXPECT_TRUE(nStatus & AUDIO_STATUS_LOOPING);
    EXPECT_TRUE(m_sound.IsAudible(0));
    // A sound that has had no events yet is set to silence but not started, and its frames in that
    // state are counted all the same.
    EXPECT_FALSE(IsPlaying(9));
    EXPECT_EQ(Volume(9), -10000);
    EXPECT_EQ(m_sound.GetFramesInState(2), 1);
    // Ambient ids that are not loaded are logged and skipped; the frame step goes on with the
    // others.
    EXPECT_NE(LogText().find("Could not find sound (id:13)"), std::string::npos);

    m_sound.UpdateAmbientSounds();
    EXPECT_FALSE(m_sound.IsAudible(0));
    // The count starts again at 1 in the frame in which the state changes.
    EXPECT_EQ(m_sound.GetFramesInState(0), 1);
    EXPECT_EQ(Volume(11), -10000);
    // The frame step only turns the loop down and lets it run. SetVolumes, in contrast, stops and
    // rewinds a persistent sound that has no events.
    EXPECT_TRUE(IsPlaying(11));
    ASSERT_NE(m_sound.GetZoneSet(11), nullptr);
    // The id's zone set is emptied with the events but not removed, so it is no longer null as it
    // was before the first event.
    EXPECT_TRUE(m_sound.GetZoneSet(11)->empty());
    m_sound.UpdateAmbientSounds();
    EXPECT_EQ(m_sound.GetFramesInState(0), 2);
    EXPECT_EQ(m_sound.GetFramesInState(2), 3);
}

TEST_F(SoundXTest, PlaylistPlaysItsTracksInTurnAndStartsAgain)
{
    EXPECT_FALSE(m_sound.UpdatePlaylist());
    m_sound.FillDefaultPlaylist(true);
    EXPECT_FALSE(m_sound.UpdatePlaylist());
    m_sound.FillDefaultPlaylist(false);
    // The default playlist starts at track 38. Its position counts the tracks already taken, so it
    // is 1 while 38 plays. The clips last a tenth of a second to keep the waits short.
    m_sound.SetFileName(38, WriteWav(38, 2205).c_str());
    m_sound.SetFileName(39, WriteWav(39, 2205).c_str());

    EXPECT_TRUE(m_sound.UpdatePlaylist());
    EXPECT_EQ(m_sound.GetPlaylistPosition(), 1);
    EXPECT_TRUE(IsPlaying(38));
    EXPECT_TRUE(m_sound.UpdatePlaylist());
    EXPECT_EQ(m_sound.GetPlaylistPosition(), 1);
    WaitUntilStopped(38);

    EXPECT_TRUE(m_sound.UpdatePlaylist());
    // A finished track is unloaded when the next one starts.
    EXPECT_EQ(m_sound.FindSound(38), nullptr);
    EXPECT_TRUE(IsPlaying(39));
    EXPECT_EQ(m_sound.GetPlaylistPosition(), 2);
    WaitUntilStopped(39);
    // Tracks 40 to 42 have no file.
    for (int nPosition : {3, 4, 5}) {
        EXPECT_FALSE(m_sound.UpdatePlaylist());
        EXPECT_EQ(m_sound.GetPlaylistPosition(), nPosition);
    }
    EXPECT_TRUE(m_sound.UpdatePlaylist());
    EXPECT_EQ(m_sound.GetPlaylistPosition(), 1);
    EXPECT_TRUE(IsPlaying(38));
}

TEST_F(SoundXTest, UnloadAllDropsSoundsZonesAndCameraButKeepsLevelsAndCounts)
{
    Load(15);
    m_sound.SetVolumes(7000, 7000, 6000);
    m_sound.SetZone(0, CRect(0, 0, 500, 500), 0.0f);
    CVec3f eye(0, 1200, 0);
    m_sound.AttachCamera(&eye);
    m_sound.FillDefaultPlaylist(false);
    m_sound.SetFileName(38, WriteWav(38, 441).c_str());
    m_sound.UpdatePlaylist();
    AddEvents(28, 1);
    AddEvents(9, 1, CPt2i(5, 5));

    m_sound.UnloadAll();
    EXPECT_EQ(m_sound.GetLoadedCount(), 0u);
    EXPECT_EQ(m_sound.FindZoneAt(CPt2i(5, 5)), -1);
    EXPECT_EQ(m_sound.GetZoneSet(9), nullptr);
    // The playlist is gone too: the call gives false and leaves the position at 1, whereas a track
    // without a file would have moved it on.
    EXPECT_FALSE(m_sound.UpdatePlaylist());
    EXPECT_EQ(m_sound.GetPlaylistPosition(), 1);
    EXPECT_EQ(m_sound.GetEffectsLevel(), 7000);
    EXPECT_EQ(m_sound.GetMusicLevel(), 6000);
    EXPECT_EQ(m_sound.GetEventCount(10), 1);
    // The event of id 28 is still counted and gives the full share, so the kept effects level
    // alone decides: 7000 - 10000 = -3000.
    EXPECT_EQ(m_sound.GetAmbientVolume(28), -3000);

    m_sound.Reset();
    EXPECT_EQ(m_sound.GetEventCount(10), 0);
    EXPECT_EQ(m_sound.GetPlaylistPosition(), 0);
}

TEST_F(SoundXTest, SoundFromAFileIdUsesTheGivenPaths)
{
    // Until a function that maps file ids to paths is set, no file id can be loaded.
    EXPECT_EQ(m_sound.NewSoundFromFileId(4, 15), nullptr);
    const std::string path = WriteWav(15, 100);
    // The function holds path by reference, so it may be called only while this test is running.
    m_sound.SetFileNameFunction([&](int nFileId) { return nFileId == 4 ? path : std::string(); });
    CSoundClip* pClip = m_sound.NewSoundFromFileId(4, 15);
    ASSERT_NE(pClip, nullptr);
    EXPECT_EQ(pClip->GetId(), 15);
}

TEST_F(SoundXTest, ErrorNames)
{
    EXPECT_STREQ(CSoundX::GetErrorName(E_FAIL), "DSERR_GENERIC");
    EXPECT_STREQ(CSoundX::GetErrorName(E_INVALIDARG), "DSERR_INVALIDPARAM");
    EXPECT_STREQ(CSoundX::GetErrorName(AUDIO_E_CONTROLUNAVAIL), "DSERR_CONTROLUNAVAIL");
    EXPECT_STREQ(CSoundX::GetErrorName(AUDIO_E_PRIOLEVELNEEDED), "DSERR_PRIOLEVELNEEDED");
    EXPECT_STREQ(CSoundX::GetErrorName(S_OK), "UNKOWN DS ERROR");
}

// A manager of its own, so that its device is closed (and its output complete) before reading.
TEST_F(SoundXTest, SoundPlayedAtFullLevelReachesTheOutputSampleForSample)
{
    const std::vector<int16_t> samples = TestWave(2205);
    const std::string wav = WriteFile("out.wav", MakeWav({}, Samples16(samples)));
    m_outputPath = m_folder / "own.raw";
    // Must be set before Init, which opens the device. The new name keeps this output apart from
    // that of the fixture's own manager, and m_outputPath makes ReadOutput read the same file.
    setenv("SDL_DISKAUDIOFILE", m_outputPath.c_str(), 1);
    {
        CSoundX sound;
        ASSERT_EQ(sound.Init(nullptr, true), S_OK);
        ASSERT_NE(sound.NewSound(wav.c_str(), 15), nullptr);
        ASSERT_TRUE(sound.Play(15, false, 10000, 10000));
        for (int i = 0; i < 300 && sound.FindSound(15)->IsPlaying(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The clip may report its end before its last samples have been written, so the device
        // gets a little longer before it is closed.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    const std::vector<int16_t> out = ReadOutput();
    // Skips the silence written before the clip started. This works because TestWave never gives a
    // zero. If nothing was played, the index reaches the end and the size check below fails.
    size_t nStart = 0;
    while (nStart < out.size() && out[nStart] == 0) ++nStart;
    // The output is stereo with left and right alternating, so a frame starts at an even index: 7
    // would become 6.
    nStart &= ~size_t{1};
    ASSERT_GE(out.size(), nStart + samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // The mono clip must appear unchanged in both channels, so sample i is found at 2i and at
        // 2i + 1 after the start.
        ASSERT_EQ(out[nStart + 2 * i], samples[i]) << i;
        ASSERT_EQ(out[nStart + 2 * i + 1], samples[i]) << i;
    }
}

}  // namespace

// Tests of start-up pieces: the text-key map file, renderer creation failures, the sound options, and
// the credits and exit screens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "DataStructures/StrToIntMap.h"
#include "Engine/LocalTextManager.h"
#include "MainCode/Campaign/CampaignServices.h"
#include "MainCode/Shell/DDModeCredits.h"
#include "MainCode/Shell/DDModeExit.h"
#include "Platform/MessageCodes.h"
#include "ShellFixture.h"
#include "Sound/SoundX.h"

namespace {

// count, then (key, zero, index) records.
std::vector<uint8_t> KeyMapBytes(int32_t nCount, const std::vector<std::pair<std::string, int32_t>>& records)
{
    // The count is written as given, not taken from the records, so a test can make the two
    // disagree.
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &nCount, 4);
    for (const auto& [key, nIndex] : records) {
        bytes.insert(bytes.end(), key.begin(), key.end());
        bytes.push_back(0);
        const size_t n = bytes.size();
        // Keys differ in length, so an index can start at an odd address; it is copied in bytewise
        // after four bytes of room are made.
        bytes.resize(n + 4);
        std::memcpy(bytes.data() + n, &nIndex, 4);
    }
    return bytes;
}

TEST(TextKeyMapTest, RecordsAreReadAndALaterKeyWins)
{
    // Three records with two different keys: the later 7 replaces 1, and the map ends with two
    // entries, not three.
    const auto bytes = KeyMapBytes(3, {{"LOCALTEXT_A", 1}, {"LOCALTEXT_B", 2}, {"LOCALTEXT_A", 7}});
    CStrToIntMap map;
    ASSERT_TRUE(GAME_ReadTextKeyMap(bytes.data(), bytes.size(), "test.map", map));
    int32_t nValue = 0;
    EXPECT_TRUE(map.Lookup("LOCALTEXT_A", nValue));
    EXPECT_EQ(nValue, 7);
    EXPECT_TRUE(map.Lookup("LOCALTEXT_B", nValue));
    EXPECT_EQ(nValue, 2);
    EXPECT_EQ(map.GetCount(), 2);
}

TEST(TextKeyMapTest, TheCampaignLooksUpTextKeysInTheGamesTexts)
{
    auto pKeys = std::make_unique<CStrToIntMap>();
    pKeys->Set("LOCALTEXT_VRS_NINJA_MISSION_RESULT_X", 42);
    // The key map moves into the game's keeping. The campaign's lookup sees it until the call with
    // two nulls below takes it away, which also keeps it from later tests.
    GAME_SetTextManager(std::make_unique<CLocalTextManager>(64), std::move(pKeys));
    EXPECT_EQ(CAMPAIGN_GetTextIndex("LOCALTEXT_VRS_NINJA_MISSION_RESULT_X"), 42);
    // An unknown key gives 0, the same answer as having no map, so 0 does not tell the two apart.
    EXPECT_EQ(CAMPAIGN_GetTextIndex("LOCALTEXT_MISSING"), 0);
    GAME_SetTextManager(nullptr, nullptr);
    EXPECT_EQ(CAMPAIGN_GetTextIndex("LOCALTEXT_VRS_NINJA_MISSION_RESULT_X"), 0);
}

TEST(TextKeyMapTest, BrokenFilesLeaveAnEmptyMap)
{
    // Four bytes of count and two records of 11 + 1 + 4 bytes make 36. Dropping two leaves half of
    // the last index; keeping ten leaves six letters of the first key and no closing zero.
    const auto good = KeyMapBytes(2, {{"LOCALTEXT_A", 1}, {"LOCALTEXT_B", 2}});
    struct SCase {
        const char* pszWhat;
        std::vector<uint8_t> bytes;
    };
    const SCase cases[] = {
        {"cut inside the last index", std::vector<uint8_t>(good.begin(), good.end() - 2)},
        {"cut inside a key", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
        {"count larger than the file", KeyMapBytes(1000000, {{"LOCALTEXT_A", 1}})},
        {"negative count", KeyMapBytes(-1, {})},
        {"index past the text blocks", KeyMapBytes(1, {{"LOCALTEXT_A", GAME_TEXT_BLOCK_COUNT}})},
        {"negative index", KeyMapBytes(1, {{"LOCALTEXT_A", -3}})},
        {"no count", {}},
    };
    for (const SCase& c : cases) {
        CStrToIntMap map;
        // An entry from before the read shows that a refused file empties the map and does not
        // merely add nothing.
        map.Set("LOCALTEXT_OLD", 3);
        EXPECT_FALSE(GAME_ReadTextKeyMap(c.bytes.data(), c.bytes.size(), "test.map", map)) << c.pszWhat;
        EXPECT_EQ(map.GetCount(), 0) << c.pszWhat;
    }
}

// A renderer whose window or display cannot be made.
class CFailingRenderer : public CMemoryRenderer {
public:
    explicit CFailingRenderer(bool bWindowFails) : m_bWindowFails(bWindowFails) {}
    HRESULT CreateAppWindow(const char*, bool) override { return m_bWindowFails ? E_FAIL : S_OK; }
    HRESULT Init(const CIntList* pDepths, int nWidth, int nHeight, bool bFullScreen) override
    {
        // The display fails just when the window succeeds, so each value of the flag tests one
        // step of the start. With a failing window, Init would work, and the failure has to come
        // from the window.
        if (!m_bWindowFails) return E_FAIL;
        return CMemoryRenderer::Init(pDepths, nWidth, nHeight, bFullScreen);
    }

private:
    bool m_bWindowFails;
};

class GameStartTest : public CShellTest {
protected:
    void TearDown() override
    {
        // The factory belongs to the whole program; without this reset a later test would get this
        // test's renderer.
        GAME_SetRendererFactory(nullptr);
        CShellTest::TearDown();
    }
};

TEST_F(GameStartTest, RendererThatCannotOpenItsWindowOrDisplayIsDropped)
{
    for (bool bWindowFails : {true, false}) {
        // The flag is captured by value because the stored factory outlives this pass of the loop.
        GAME_SetRendererFactory([bWindowFails](bool) { return std::make_unique<CFailingRenderer>(bWindowFails); });
        EXPECT_TRUE(FAILED(GAME_CreateRenderer(true, "title"))) << bWindowFails;
        EXPECT_EQ(GAME_GetRenderer(), nullptr) << bWindowFails;
    }
    // After two failures a working factory must still succeed. The size checked below is picked by
    // the game, as the test passes none.
    GAME_SetRendererFactory([](bool) { return std::make_unique<CMemoryRenderer>(); });
    EXPECT_EQ(GAME_CreateRenderer(true, "title"), S_OK);
    ASSERT_NE(GAME_GetRenderer(), nullptr);
    EXPECT_EQ(GAME_GetRenderer()->GetWidth(), 1024);
    EXPECT_EQ(GAME_GetRenderer()->GetHeight(), 768);
}

TEST_F(GameStartTest, SoundStartsWithTheOptionsSwitchesAndVolumes)
{
    // SDL's dummy driver plays to nowhere, so the test also runs on a machine without a sound
    // device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    COptionsInfo& options = *GAME_GetOptions();
    // Music is switched off yet given a volume: the level must arrive even while the switch is
    // off, ready for turning music on later.
    options.m_bMusicOn = 0;
    options.m_nSoundEffectsVolume = 9000;
    options.m_nMusicVolume = 8400;
    ASSERT_EQ(GAME_InitSound(nullptr), S_OK);
    const CSoundX* pSound = GAME_GetSound();
    ASSERT_NE(pSound, nullptr);
    EXPECT_TRUE(pSound->IsEffectsOn());
    EXPECT_FALSE(pSound->IsMusicOn());
    EXPECT_EQ(pSound->GetEffectsLevel(), 9000);
    EXPECT_EQ(pSound->GetMusicLevel(), 8400);
    GAME_FreeSound();
    EXPECT_EQ(GAME_GetSound(), nullptr);
}

// A short mono 16-bit WAV file.
void WriteWave(const std::string& path)
{
    // 2000 bytes are 1000 samples of two bytes, about 45 milliseconds at 22050 samples a second.
    const uint32_t nData = 2000;
    std::string bytes = "RIFF";
    // Writes the low byte first, as WAV needs on whatever machine runs the test: 44100 is 0xAC44
    // and goes out as 44 AC 00 00.
    const auto add = [&bytes](uint32_t n, int nSize) {
        for (int i = 0; i < nSize; ++i) bytes.push_back(char(n >> (8 * i)));
    };
    // The RIFF size leaves out its own eight leading bytes: 36 bytes of remaining header plus 2000
    // of data give 2036, in a file of 2044.
    add(36 + nData, 4);
    bytes += "WAVEfmt ";
    add(16, 4);
    add(1, 2);
    add(1, 2);
    add(22050, 4);
    // Bytes per second, which must agree with the other fields: 22050 samples times one channel
    // times two bytes. The block size that follows is the two bytes of one sample.
    add(44100, 4);
    add(2, 2);
    add(16, 2);
    bytes += "data";
    add(nData, 4);
    bytes += std::string(nData, '\0');
    // The folders must exist before the stream opens, since ofstream creates none. A failed ASSERT
    // leaves this helper but not the test that called it.
    ASSERT_TRUE(PLAT_CreateFoldersFor(path.c_str()));
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(GameStartTest, CreditsAndExitEndOnAKeyOrClickOnce)
{
    struct SCase {
        int nMode;
        int nNext;
    };
    for (const SCase& c : {SCase{MODE_CREDITS, MODE_MAIN_MENU}, SCase{MODE_EXIT, MODE_QUIT}}) {
        // Without their pictures they fail to start, but they stand.
        EXPECT_EQ(GAME_InitMode(c.nMode, nullptr), E_FAIL);
        CDDMode* pMode = GAME_GetCurrentMode();
        ASSERT_NE(pMode, nullptr);
        EXPECT_FALSE(pMode->IsEscapeAllowed());
        // Moving the mouse and pressing the right button must not end the screen; the key press
        // after them does.
        GAME_WindowProc(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(10, 10));
        GAME_WindowProc(nullptr, MSG_RBUTTONDOWN, MK_RBUTTON, PLAT_MakePointParam(10, 10));
        EXPECT_FALSE(pMode->IsFinished()) << c.nMode;
        GAME_WindowProc(nullptr, MSG_KEYDOWN, 'A', 0);
        EXPECT_TRUE(pMode->IsFinished());
        EXPECT_EQ(pMode->GetTransition()->GetNextMode(), c.nNext);
        GAME_WindowProc(nullptr, MSG_CHAR, 'a', 0); // the key's character: a second request, refused
        EXPECT_EQ(pMode->GetTransition()->GetNextMode(), c.nNext);
    }
    for (uint32_t nMessage : {MSG_CHAR, MSG_LBUTTONDOWN}) {
        // A mode that has finished refuses a second request, so each message gets a newly started
        // screen.
        GAME_InitMode(MODE_CREDITS, nullptr);
        GAME_WindowProc(nullptr, nMessage, 'a', 0);
        EXPECT_TRUE(GAME_GetCurrentMode()->IsFinished()) << nMessage;
    }
}

TEST_F(GameStartTest, LeavingTheCreditsStopsTheirMusic)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The file has to be in place before the mode starts, because the mode loads its music then.
    // The missing pictures do not prevent that.
    WriteWave("sound/cmn/effects/cmnl_sfx_Credit.wav");
    ASSERT_EQ(GAME_InitSound(nullptr), S_OK);
    GAME_InitMode(MODE_CREDITS, nullptr);
    // Without this check the last line would also pass if the music had never been loaded.
    ASSERT_NE(GAME_GetSound()->FindSound(CDDModeCredits::SOUND_ID), nullptr);
    // The click just asks for the change; the old mode and its music go in the next GAME_Action.
    GAME_WindowProc(nullptr, MSG_LBUTTONDOWN, MK_LBUTTON, 0);
    GAME_Action(); // the change to the main menu (which fails without its pictures)
    EXPECT_EQ(GAME_GetSound()->FindSound(CDDModeCredits::SOUND_ID), nullptr);
}

} // namespace

// Tests of the network screens: the typing rules, the name file, minimap paths, the battlefield list
// and names; the connect screen's search over real ENet on loopback, its version check, hand-over and
// the open session it leaves; the create-game screen's battlefield row (a click on a picture chooses),
// options and hand-over.
#include <gtest/gtest.h>


#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "Engine/DDScene.h"
#include "Engine/TextBlock.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Multiplayer/DDModeMultiConnect.h"
#include "MainCode/Multiplayer/DDModeMultiCreateGame.h"
#include "MainCode/Multiplayer/DDModeMultiRegister.h"
#include "MainCode/Multiplayer/DDModeMultiShared.h"
#include "MainCode/Multiplayer/HostGameRequest.h"
#include "MainCode/Multiplayer/JoinGameRequest.h"
#include "MainCode/Multiplayer/MultiPlayerInfoList.h"
#include "MainCode/Shell/GameGlobals.h"
#include "MainCode/Shell/NetworkHooks.h"
#include "MainCode/Shell/ShellFixture.h"
#include "Platform/Cursor.h"
#include "Platform/MessageCodes.h"
#include "GreyJpeg.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// Both codes travel as characters, through MSG_CHAR or straight into MULTI_TypeInto, just as a
// letter does.
constexpr uint32_t KEY_BACKSPACE = 8;
constexpr uint32_t KEY_RETURN = 13;

// Writes the name file by hand, bypassing MULTI_WritePlayerNameFile, so a test can store a version
// or a length that the real writer is not asked for. The layout is the version, then the name's
// two-byte characters, then a zero character. Because of the && chain nothing more is written
// after the first failure, and the result is true only if the closing succeeded too.
bool WriteNameFile(int32_t nVersion, const std::u16string& name)
{
    CFile file;
    if (!PLAT_CreateFoldersFor("data/cmn/x") || !file.Open(MULTI_PLAYER_NAME_FILE, "wb")) return false;
    bool bOk = file.WriteValue(nVersion);
    for (char16_t ch : name) bOk = bOk && file.WriteValue(ch);
    return bOk && file.WriteValue(char16_t(0)) && file.Close();
}

// A missing text block and one without text both give "(none)", so a comparison fails with a
// readable value instead of dereferencing null.
std::u16string TextOf(CDDScene* pScene, int nID)
{
    const CTextBlock* pText = pScene->GetText(nID);
    return pText && pText->GetText() ? std::u16string(pText->GetText()) : std::u16string(u"(none)");
}

// Message handler for the hosting side: it answers each message with S_OK, so it never turns a
// joining player away.
HRESULT AnswerEverything(void*, uint32_t, void*) { return S_OK; }

} // namespace

TEST(NetworkScreenRules, TypedCharactersFollowEachBoxsRules)
{
    // The rows sit on both sides of each limit: a 20-character address, a 9-digit port, 6-digit
    // money and a 10-character player name take no more, while a session name of 50 still grows.
    // Return ends the editing of "Bob" but is ignored for an empty player name; an empty port may
    // be ended, here with character 10. Backspace on an empty box counts as ignored, not as a
    // change.
    const struct {
        EMultiBox box;
        std::u16string before;
        char16_t ch;
        EMultiEdit edit;
        std::u16string after;
    } cases[] = {
        {EMultiBox::ADDRESS, u"127.0", u'.', EMultiEdit::CHANGED, u"127.0."},
        {EMultiBox::ADDRESS, u"127", u'a', EMultiEdit::IGNORED, u"127"},
        {EMultiBox::ADDRESS, std::u16string(20, u'1'), u'2', EMultiEdit::IGNORED, std::u16string(20, u'1')},
        {EMultiBox::PORT, u"235", u'1', EMultiEdit::CHANGED, u"2351"},
        {EMultiBox::PORT, u"235", u'.', EMultiEdit::IGNORED, u"235"},
        {EMultiBox::PORT, std::u16string(9, u'9'), u'9', EMultiEdit::IGNORED, std::u16string(9, u'9')},
        {EMultiBox::MONEY, std::u16string(6, u'5'), u'5', EMultiEdit::IGNORED, std::u16string(6, u'5')},
        {EMultiBox::MONEY, u"", u'0', EMultiEdit::CHANGED, u"0"},
        {EMultiBox::PLAYER_NAME, u"Bo", u'b', EMultiEdit::CHANGED, u"Bob"},
        {EMultiBox::PLAYER_NAME, u"Bo", char16_t(127), EMultiEdit::IGNORED, u"Bo"},
        {EMultiBox::PLAYER_NAME, std::u16string(10, u'x'), u'y', EMultiEdit::IGNORED, std::u16string(10, u'x')},
        {EMultiBox::PLAYER_NAME, u"", char16_t(KEY_RETURN), EMultiEdit::IGNORED, u""},
        {EMultiBox::PLAYER_NAME, u"Bob", char16_t(KEY_RETURN), EMultiEdit::ENDED, u"Bob"},
        {EMultiBox::PORT, u"", char16_t(10), EMultiEdit::ENDED, u""},
        {EMultiBox::SESSION_NAME, u"ab", char16_t(KEY_BACKSPACE), EMultiEdit::CHANGED, u"a"},
        {EMultiBox::SESSION_NAME, u"", char16_t(KEY_BACKSPACE), EMultiEdit::IGNORED, u""},
        {EMultiBox::SESSION_NAME, std::u16string(50, u'x'), u' ', EMultiEdit::CHANGED, std::u16string(50, u'x') + u" "},
    };
    for (const auto& c : cases) {
        // MULTI_TypeInto edits the string in place, so each case works on a copy. Comparing the
        // text as well as the result shows that an ignored character left it alone.
        std::u16string text = c.before;
        EXPECT_EQ(MULTI_TypeInto(text, c.ch, c.box), c.edit) << int(c.box) << " " << int(c.ch);
        EXPECT_EQ(text, c.after) << int(c.box) << " " << int(c.ch);
    }
}

TEST(NetworkScreenRules, NameFileReaderTakesOnlyAWholeVersionOneName)
{
    // Lets numbers and character literals mix in one list. For example {1, 0, 0, 0, 'B', 0, 0, 0}
    // is version 1 with its low byte first, then 'B' in two bytes, then the two-byte zero that
    // ends the name.
    const auto bytes = [](std::initializer_list<int> values) {
        std::vector<uint8_t> out;
        for (int nValue : values) out.push_back(uint8_t(nValue));
        return out;
    };
    // Each file is a four-byte version followed by two-byte characters up to a zero. Cutting it at
    // any of these places makes the whole read fail, so "Bo" without its zero gives no name rather
    // than a partial one. An empty name with its zero is valid. Twelve letters, a to l, are read
    // successfully but come back as the first ten, a to j.
    const struct {
        const char* pszCase;
        std::vector<uint8_t> file;
        bool bRead;
        std::u16string name;
    } cases[] = {
        {"empty", {}, false, u""},
        {"version cut", bytes({1, 0}), false, u""},
        {"no name", bytes({1, 0, 0, 0}), false, u""},
        {"name cut inside a character", bytes({1, 0, 0, 0, 'B', 0, 'o'}), false, u""},
        {"name without its end", bytes({1, 0, 0, 0, 'B', 0, 'o', 0}), false, u""},
        {"version 2", bytes({2, 0, 0, 0, 'B', 0, 0, 0}), false, u""},
        {"version -1", bytes({255, 255, 255, 255, 'B', 0, 0, 0}), false, u""},
        {"empty name", bytes({1, 0, 0, 0, 0, 0}), true, u""},
        {"Bob", bytes({1, 0, 0, 0, 'B', 0, 'o', 0, 'b', 0, 0, 0}), true, u"Bob"},
        {"twelve characters", bytes({1, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0, 'd', 0, 'e', 0, 'f', 0, 'g', 0, 'h', 0, 'i', 0,
                                     'j', 0, 'k', 0, 'l', 0, 0, 0}),
         true, u"abcdefghij"},
    };
    for (const auto& c : cases) {
        CFile file;
        // An empty vector may have no data pointer, so opening is allowed to fail for that case
        // alone. The reader must then report failure on whatever state the file is in.
        ASSERT_TRUE(file.OpenMemory(c.file.data(), c.file.size()) || c.file.empty()) << c.pszCase;
        // Starting from "x" shows that a failed read clears the caller's string instead of leaving
        // the old name in it.
        std::u16string name = u"x";
        EXPECT_EQ(MULTI_ReadPlayerNameFile(file, name), c.bRead) << c.pszCase;
        EXPECT_EQ(name, c.name) << c.pszCase;
    }
}

// Adds nothing to CShellTest; the separate name groups the tests that work on files without
// starting a screen.
class NetworkScreenFilesTest : public CShellTest {};

TEST_F(NetworkScreenFilesTest, NameFileIsVersionOneCutToTenCharactersAndReplacedInOneStep)
{
    std::u16string name = u"x";
    // No name file has been written yet, so this is the first-run case: the read fails and the
    // name is emptied.
    EXPECT_FALSE(MULTI_ReadPlayerNameFile(name));
    EXPECT_EQ(name, u"");
    ASSERT_TRUE(PLAT_CreateFolders("data/cmn"));
    ASSERT_TRUE(MULTI_WritePlayerNameFile(u"Bob"));
    ASSERT_TRUE(MULTI_ReadPlayerNameFile(name));
    EXPECT_EQ(name, u"Bob");
    // "Bob" takes four bytes of version and four characters of two bytes each, counting the
    // closing zero, 12 bytes in all.
    EXPECT_EQ(std::filesystem::file_size("data/cmn/cmn_multiplay_playersName.mpn"), 4u + 2u * 4u);
    // The cut is checked on reading too: this file holds all 20 characters, and only the first
    // ten, "Bartholome", come back.
    ASSERT_TRUE(WriteNameFile(1, u"Bartholomew the Bold"));
    ASSERT_TRUE(MULTI_ReadPlayerNameFile(name));
    EXPECT_EQ(name, u"Bartholome");
    ASSERT_TRUE(WriteNameFile(2, u"Bob"));
    EXPECT_FALSE(MULTI_ReadPlayerNameFile(name));
    EXPECT_EQ(name, u"");
    // A write that cannot replace what stands at the path fails and leaves it.
    std::filesystem::remove("data/cmn/cmn_multiplay_playersName.mpn");
    // A directory at the file's path is an obstacle that a write cannot replace, whatever rights
    // the test runs with.
    std::filesystem::create_directory("data/cmn/cmn_multiplay_playersName.mpn");
    EXPECT_FALSE(MULTI_WritePlayerNameFile(u"Bob"));
    EXPECT_TRUE(std::filesystem::is_directory("data/cmn/cmn_multiplay_playersName.mpn"));
    EXPECT_FALSE(MULTI_ReadPlayerNameFile(name));
}

// Only "field" has a picture, so it alone gets its own path. "meadow" is a proper name without a
// picture; names with a path separator, a colon or no characters, and a null pointer, also fall
// back to the default. The picture is written under lower-case folders with forward slashes but is
// found through the backslash spelling, so the lookup must accept both.
TEST_F(NetworkScreenFilesTest, MinimapIsTheBattlefieldsOwnOnlyForAValidNameWithAPicture)
{
    ASSERT_TRUE(WritePicture("images/bttl/mapdata/fieldMinimap.bmp", 8, 8, 0x00408040));
    const struct {
        const char* pszName;
        std::string path;
    } cases[] = {
        {"field", "Images\\bttl\\mapdata\\fieldMinimap.bmp"},
        {"meadow", MULTI_DEFAULT_MINIMAP},
        {"../field", MULTI_DEFAULT_MINIMAP},
        {"..\\..\\etc\\passwd", MULTI_DEFAULT_MINIMAP},
        {"c:field", MULTI_DEFAULT_MINIMAP},
        {"", MULTI_DEFAULT_MINIMAP},
        {nullptr, MULTI_DEFAULT_MINIMAP},
    };
    for (const auto& c : cases) EXPECT_EQ(MULTI_GetMinimapPath(c.pszName), c.path) << (c.pszName ? c.pszName : "null");
}

// The prefix "bttl_data_TerrainData_" goes, and "VRS_" after it if present; the rest is split at
// underscores, before capitals and before digits. "Hill4_b_Winter" thus becomes "Hill 4 b Winter".
// A name without the prefix stays as it is, and one that is nothing but prefix is kept whole so
// that the title is never empty.
TEST(NetworkScreenTexts, ABattlefieldIsNamedByTheWordsOfItsFileName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"bttl_data_TerrainData_VRS_River1", "River 1"},
        {"bttl_data_TerrainData_VRS_Hill4_b_Winter", "Hill 4 b Winter"},
        {"bttl_data_TerrainData_VRS_CastleMimowa", "Castle Mimowa"},
        {"bttl_data_TerrainData_Castle_Genetic2", "Castle Genetic 2"},
        {"meadow", "meadow"},
        {"bttl_data_TerrainData_VRS_", "bttl_data_TerrainData_VRS_"},
    };
    for (const auto& [pszName, pszTitle] : cases) EXPECT_EQ(MULTI_GetBattlefieldTitle(pszName), pszTitle) << pszName;
}

TEST_F(NetworkScreenFilesTest, BattlefieldListCutsTheSuffixAtTheEndAndListsFiveHundredAtMost)
{
    ASSERT_TRUE(PLAT_CreateFolders("terrain"));
    for (const char* pszFile : {"b.ted", "a.ted", "C.TED", ".ted", "d.ted.bak", "e.tedx", "f.map"})
        std::ofstream(std::string("terrain/") + pszFile) << "x";
    // The suffix matches in either case but must end the name, so "d.ted.bak" and "e.tedx" drop
    // out, and ".ted" has no name left to list. The order is by character code, which puts "C"
    // before "a".
    EXPECT_EQ(MULTI_ListBattlefields("terrain\\"), (std::vector<std::string>{"C", "a", "b"}));
    for (int i = 0; i < 510; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "terrain/m%03d.ted", i);
        std::ofstream(name) << "x";
    }
    // There are now 513 battlefields: C, a, b and m000 to m509. The first 500 in sorted order are
    // those three and 497 more, m000 to m496, so the sorting has to come before the cut; a
    // folder's own order is not dependable.
    const std::vector<std::string> names = MULTI_ListBattlefields("terrain\\");
    ASSERT_EQ(names.size(), MULTI_MAX_BATTLEFIELDS);
    EXPECT_EQ(names.back(), "m496");
}

namespace {

// Drives the real screens through window messages, with picture files made on the spot and a
// second play manager acting as the other player's machine. Tests start a screen with StartConnect
// or StartCreateGame, act on it with Click and Type, then read its state or the block it hands
// over.
class NetworkScreensTest : public CShellTest {
protected:
    void SetUp() override
    {
        CShellTest::SetUp();
        MULTI_RegisterModes();
        ASSERT_TRUE(WriteGreyJpeg("images/multiconnect/multiconnect_bkgnd.jpg", 32, 24));
        ASSERT_TRUE(WriteGreyJpeg("images/multicreategame/multicreategame_bkgnd.jpg", 32, 24));
        for (const char* pszBox : {"players_name_entry_box", "port_entry_box", "name_entry_box", "ip_entry_box"})
            ASSERT_TRUE(WritePicture(std::string("images/multiconnect/multiconnect_btn_") + pszBox + ".bmp", 240, 24,
                                     0x00305070));
        for (const char* pszButton : {"multiconnect/multiconnect_btn_HostJoin", "multiconnect/multiconnect_btn_uparrow",
                                      "multiconnect/multiconnect_btn_dnarrow", "multiconnect/multiconnect_btn_gameList_entry",
                                      "multiconnect/multiconnect_btn_arrow_left", "multiconnect/multiconnect_btn_arrow_right",
                                      "multicreategame/multicreategame_btn_uparrow",
                                      "multicreategame/multicreategame_btn_dnarrow"})
            ASSERT_TRUE(WritePicture(std::string("images/") + pszButton + ".bmp", 3 * 90, 30, 0x00604020));
        ASSERT_TRUE(WritePicture("images/wrld/wrld_btn_ok_small.bmp", 2 * 60, 30, 0x00206040));
        ASSERT_TRUE(WritePicture("images/wrld/wrld_btn_cancel_small.bmp", 2 * 60, 30, 0x00206040));
        ASSERT_TRUE(WritePicture("images/multisetup/multisetup_box1.bmp", 100, 30, 0x00202020));
        ASSERT_TRUE(WritePicture("images/wrld/dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp", 300, 200, 0x00202020));
        ASSERT_TRUE(WritePicture("images/bttl/mapdata/bttl_data_TerrainDataDefaultMinimap.bmp", 100, 100, 0x00102030));
        ASSERT_TRUE(PLAT_CreateFolders("data/cmn"));
        ASSERT_TRUE(PLAT_CreateFolders("terrain"));
        // The version that HostGame's callers match, and the one the create-game screen must copy
        // into its game description.
        GAME_GetOptions()->m_strVersionText = u"v 1.2";
    }
    // The screen goes first, while the network manager and the base fixture's renderer still
    // exist. The base class is taken down last, after both sides of the network are closed.
    void TearDown() override
    {
        GAME_DeleteCurrentMode();
        GAME_FreeDirectPlay();
        m_Host.Shutdown();
        CShellTest::TearDown();
    }

    // Calls the window procedure directly, so a message has been handled by the time this returns
    // and the test can check the result at once.
    static void Send(uint32_t nMessage, MSG_WPARAM wParam = 0, MSG_LPARAM lParam = 0)
    {
        GAME_WindowProc(nullptr, nMessage, wParam, lParam);
    }
    // Moves the pointer before pressing, as a real mouse would. MK_LBUTTON accompanies only the
    // press, since the flags describe the buttons held after the event.
    static void Click(const CPt2i& pt)
    {
        Send(MSG_MOUSEMOVE, 0, PLAT_MakePointParam(pt.x, pt.y));
        Send(MSG_LBUTTONDOWN, MK_LBUTTON, PLAT_MakePointParam(pt.x, pt.y));
        Send(MSG_LBUTTONUP, 0, PLAT_MakePointParam(pt.x, pt.y));
    }
    // Aims at the centre of the sprite's present position, so it still hits a picture that an
    // earlier click moved to another slot. It does not look at whether the sprite is hidden or
    // disabled. A missing sprite ends only this helper; the test itself carries on.
    static void ClickSprite(CDDScene* pScene, int nID)
    {
        const CDDSprite* pSprite = pScene->GetSprite(nID);
        ASSERT_NE(pSprite, nullptr) << nID;
        Click(CPt2i(pSprite->GetX() + pSprite->GetWidth() / 2, pSprite->GetY() + pSprite->GetHeight() / 2));
    }
    // The characters go to the screen, not to a particular box, so a test must click the box it
    // wants first.
    static void Type(const std::u16string& text)
    {
        for (char16_t ch : text) Send(MSG_CHAR, ch);
    }
    // Dereferences the current mode and its transition without a check, so call it only once a
    // screen has chosen where to go next.
    static int NextMode() { return GAME_GetCurrentMode()->GetTransition()->GetNextMode(); }

    // Hosts a game on a free loopback port, as the lobby does: its description in the reserved data.
    uint16_t HostGame(const char16_t* pszVersion)
    {
        CMultiplayerGameInfo info;
        info.m_strVersionText = pszVersion;
        info.m_strBattlefieldName = "field";
        info.m_nStartingMoney = 7000;
        info.m_nOptionA = 2;
        std::vector<uint8_t> bytes(size_t(info.GetWriteSize()));
        // EXPECT is used instead of ASSERT because ASSERT needs a function that returns void.
        EXPECT_TRUE(info.WriteToBuffer(bytes.data(), int(bytes.size())));
        EXPECT_EQ(m_Host.InitDirectPlay(AnswerEverything), S_OK);
        EXPECT_EQ(m_Host.HostSession(GAME_APPLICATION_GUID, u"netpeer", u"Ann", 2, {}, bytes, 0, true), S_OK);
        // The port can be read only now, since the session had to be opened first; StartConnect
        // needs it to point the search at this host.
        return m_Host.GetSession()->GetLocalPort();
    }
    // Starts the screen the way the game does, with a join request as the transition's payload.
    // Nothing has to be listening on the port. The result is null if another mode ended up
    // current.
    CDDModeMultiConnect* StartConnect(uint16_t nPort)
    {
        auto pRequest = std::make_unique<CJoinGameRequest>();
        pRequest->m_strPlayerName = u"Bob";
        pRequest->m_strHostAddress = u"127.0.0.1";
        const std::string port = std::to_string(nPort);
        // Widening char by char is enough because the text holds only decimal digits.
        pRequest->m_strPort = std::u16string(port.begin(), port.end());
        EXPECT_EQ(GAME_InitMode(MODE_MULTI_CONNECT, std::make_unique<CModeTransition>(std::move(pRequest))), S_OK);
        return dynamic_cast<CDDModeMultiConnect*>(GAME_GetCurrentMode());
    }
    // Battlefield files have to be written before this call, as the tests do, for the screen to
    // have anything to show.
    CDDModeMultiCreateGame* StartCreateGame()
    {
        auto pRequest = std::make_unique<CHostGameRequest>();
        pRequest->m_strPlayerName = u"Bob";
        EXPECT_EQ(GAME_InitMode(MODE_MULTI_CREATE_GAME, std::make_unique<CModeTransition>(std::move(pRequest))), S_OK);
        return dynamic_cast<CDDModeMultiCreateGame*>(GAME_GetCurrentMode());
    }
    // Searches until the list holds nCount games: a loaded machine may answer a search late.
    static void SearchUntil(CDDModeMultiConnect* pMode, int nCount)
    {
        // Gives up silently after 20 searches, so callers must check the count themselves. It also
        // serves for waiting until a closed game has left the list, with nCount 0.
        for (int nTry = 0; nTry < 20; ++nTry) {
            pMode->RefreshGameList(false, 500);
            if (pMode->GetGameCount() == nCount) return;
        }
    }
    // Names the battlefields a, b, c and so on, which limits nCount to 26. Each picture is 10
    // wider than the one before, from 100 for "a" to 150 for "f", so that slot positions depending
    // on a width can be told apart.
    void WriteBattlefields(int nCount)
    {
        for (int i = 0; i < nCount; ++i) {
            const std::string name(1, char('a' + i));
            std::ofstream("terrain/" + name + ".ted") << "x";
            ASSERT_TRUE(WritePicture("images/bttl/mapdata/" + name + "Minimap.bmp", 100 + 10 * i, 100, 0x00405060));
        }
    }

    // Separate from g_pDPlayManager, which belongs to the screen under test, so both ends of the
    // connection live in one process.
    CDPlayManager m_Host;
};

} // namespace

TEST_F(NetworkScreensTest, SearchListsTheLoopbackGameAndOnlyTheSameVersionCanBeJoined)
{
    const uint16_t nPort = HostGame(u"v 1.2");
    CDDModeMultiConnect* pMode = StartConnect(nPort);
    ASSERT_NE(pMode, nullptr);
    CDDScene* pScene = pMode->GetScene();
    // With no game chosen yet there is nothing to join, so the button starts disabled.
    EXPECT_TRUE(pScene->GetSprite(CDDModeMultiConnect::JOIN_BUTTON)->IsDisabled());
    SearchUntil(pMode, 1);
    ASSERT_EQ(pMode->GetGameCount(), 1);
    EXPECT_EQ(pMode->GetFirstVisible(), CDDModeMultiConnect::FIRST_ENTRY);
    const auto* pEntry = static_cast<CDDCmb*>(pScene->GetSprite(CDDModeMultiConnect::FIRST_ENTRY));
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(std::u16string(pEntry->GetNormalLabel()->GetText()), u"1. netpeer\n");
    EXPECT_EQ(pEntry->GetX(), 71);
    EXPECT_EQ(pEntry->GetY(), 245);
    // A single game needs no scrolling, so the arrow is not shown.
    EXPECT_TRUE(pScene->GetSprite(CDDModeMultiConnect::UP_ARROW)->IsHidden());

    // Another program version: the message box, Join stays disabled.
    GAME_GetOptions()->m_strVersionText = u"v 1.3";
    // The version changed after the list was filled and no search followed, so the comparison must
    // happen at the click, against the current version text.
    ClickSprite(pScene, CDDModeMultiConnect::FIRST_ENTRY);
    ASSERT_NE(pMode->GetDialog(), nullptr);
    EXPECT_EQ(pMode->GetDialog()->GetDialogID(), DIALOG_ID_CLICKABLE_IMAGE);
    EXPECT_EQ(pMode->GetChosenEntry(), -1);
    EXPECT_TRUE(pScene->GetSprite(CDDModeMultiConnect::JOIN_BUTTON)->IsDisabled());
    // Closing the message box returns to the list; it must not end the screen.
    pMode->CloseDialog();
    EXPECT_FALSE(pMode->IsFinished());

    GAME_GetOptions()->m_strVersionText = u"v 1.2";
    ClickSprite(pScene, CDDModeMultiConnect::FIRST_ENTRY);
    EXPECT_EQ(pMode->GetChosenEntry(), CDDModeMultiConnect::FIRST_ENTRY);
    EXPECT_FALSE(pScene->GetSprite(CDDModeMultiConnect::JOIN_BUTTON)->IsDisabled());
    // The 7000 was set in HostGame, so seeing it here shows that the game description survived the
    // trip through the session's reserved data.
    EXPECT_EQ(TextOf(pScene, CDDModeMultiConnect::TEXT_MONEY), u"7000");
    ASSERT_NE(pScene->GetSprite(CDDModeMultiConnect::MINIMAP), nullptr);
    EXPECT_FALSE(pScene->GetSprite(CDDModeMultiConnect::MINIMAP)->IsHidden());
    EXPECT_EQ(pScene->GetSprite(CDDModeMultiConnect::MINIMAP)->GetX(), 671);

    ClickSprite(pScene, CDDModeMultiConnect::JOIN_BUTTON);
    ASSERT_TRUE(pMode->IsFinished());
    EXPECT_EQ(NextMode(), MODE_MULTI_SETUP);
    const auto* pBlock = dynamic_cast<CMultiPlayerInfoList*>(pMode->GetTransition()->GetPayload());
    ASSERT_NE(pBlock, nullptr);
    // The block must carry the address of the host that answered, with its actual port, because
    // the lobby connects from it.
    EXPECT_EQ(pBlock->m_HostAddress, CNetAddress::Loopback(nPort));
    EXPECT_EQ(pBlock->m_strPlayerName, u"Bob");
    EXPECT_FALSE(pBlock->m_bIsHost);
    EXPECT_EQ(pBlock->m_GameInfo.m_nStartingMoney, 7000);
    EXPECT_EQ(std::string(pBlock->m_GameInfo.m_strBattlefieldName.GetBuffer()), "field");
    std::u16string name;
    // By the time Join has finished the screen, the player's name is also on disk for the next
    // start.
    ASSERT_TRUE(MULTI_ReadPlayerNameFile(name));
    EXPECT_EQ(name, u"Bob");
}

TEST_F(NetworkScreensTest, ASearchAfterAChoiceLeavesNoGameChosen)
{
    CDDModeMultiConnect* pMode = StartConnect(HostGame(u"v 1.2"));
    SearchUntil(pMode, 1);
    ClickSprite(pMode->GetScene(), CDDModeMultiConnect::FIRST_ENTRY);
    ASSERT_EQ(pMode->GetChosenEntry(), CDDModeMultiConnect::FIRST_ENTRY);
    // With the host gone, the next searches must empty the list and, with it, the choice made from
    // it.
    m_Host.Shutdown();
    SearchUntil(pMode, 0);
    EXPECT_EQ(pMode->GetGameCount(), 0);
    EXPECT_EQ(pMode->GetChosenEntry(), -1);
    EXPECT_EQ(pMode->GetFirstVisible(), -1);
    EXPECT_TRUE(pMode->GetScene()->GetSprite(CDDModeMultiConnect::JOIN_BUTTON)->IsDisabled());
    // The rule holds below the button as well: a direct request for the lobby is refused while no
    // game is chosen.
    EXPECT_FALSE(pMode->SetNextMode(MODE_MULTI_SETUP));
}

TEST_F(NetworkScreensTest, AFocusedBoxTakesTheLetterRAndStartsNoScreenshots)
{
    CDDModeMultiConnect* pMode = StartConnect(2351);
    CDDScene* pScene = pMode->GetScene();
    ClickSprite(pScene, CDDModeMultiConnect::NAME_BOX);
    EXPECT_EQ(pMode->GetFocusedBox(), CDDModeMultiConnect::NAME_BOX);
    // The letter r is also the screenshot key, so it shows which of the two receives a character.
    // While the name box has the focus, the letter joins "Bob" and screenshots stay off.
    Type(u"r");
    EXPECT_EQ(pMode->GetPlayerName(), u"Bobr");
    EXPECT_FALSE(pMode->AreScreenshotsOn());
    // Return ends the editing and drops the focus, after which the same letter does reach the
    // screenshot key.
    Send(MSG_CHAR, KEY_RETURN);
    EXPECT_EQ(pMode->GetFocusedBox(), -1);
    Type(u"r");
    EXPECT_TRUE(pMode->AreScreenshotsOn());
    Type(u"r");
    // Letters never reach the address box.
    ClickSprite(pScene, CDDModeMultiConnect::ADDRESS_BOX);
    Type(u"x.1");
    EXPECT_EQ(pMode->GetHostAddress(), u"127.0.0.1.1");
    EXPECT_EQ(TextOf(pScene, CDDModeMultiConnect::TEXT_ADDRESS), u"127.0.0.1.1");
}

TEST_F(NetworkScreensTest, TheConnectScreenLeavesASessionStillOpen)
{
    ASSERT_EQ(GAME_InitDirectPlay(), S_OK);
    // Leaves the global manager hosting, as if an earlier game had not been closed before the
    // connect screen opens.
    ASSERT_EQ(g_pDPlayManager->HostSession(GAME_APPLICATION_GUID, u"old", u"Bob", 2, {}, {}, 0, true), S_OK);
    ASSERT_TRUE(g_pDPlayManager->GetSession()->IsHost());
    StartConnect(2351);
    // The manager must still exist, because the screen searches with it, but its session must no
    // longer be a host.
    ASSERT_NE(g_pDPlayManager, nullptr);
    EXPECT_FALSE(g_pDPlayManager->GetSession()->IsHost());
}

TEST_F(NetworkScreensTest, CreateGameRowRotatesSixBattlefieldsAndHandsTheGameOver)
{
    WriteBattlefields(6);
    CDDModeMultiCreateGame* pMode = StartCreateGame();
    ASSERT_NE(pMode, nullptr);
    CDDScene* pScene = pMode->GetScene();
    // Only the player's name and the dashes are compared; what follows is left open.
    EXPECT_EQ(pMode->GetSessionName().substr(0, 5), u"Bob--");
    ASSERT_EQ(pMode->GetBattlefieldNames().size(), 6u);
    // Picture IDs start at 9 and follow the list, so six battlefields take 9 to 14 and "a" is 9.
    EXPECT_EQ(pMode->GetChosenBattlefield(), 9);
    EXPECT_EQ(pMode->GetLastBattlefield(), 14);
    EXPECT_EQ(pScene->GetSprite(9)->GetX(), 70);
    // The small slots: the first at 250, each next after the one before it and a gap of 40.
    EXPECT_EQ(pScene->GetSprite(10)->GetX(), 250);
    // Sprite 10 is "b", 110 wide, so "c" starts at 250 + 110 + 40 = 400; "c" is 120 wide, which
    // puts "d" at 560.
    EXPECT_EQ(pScene->GetSprite(11)->GetX(), 250 + 110 + 40);
    EXPECT_EQ(pScene->GetSprite(12)->GetX(), 250 + 110 + 40 + 120 + 40);
    // The row shows one large and four small pictures, so the sixth is hidden and the arrows are
    // needed.
    EXPECT_TRUE(pScene->GetSprite(14)->IsHidden());
    EXPECT_FALSE(pScene->GetSprite(CDDModeMultiCreateGame::NEXT_FIELD)->IsHidden());
    EXPECT_EQ(TextOf(pScene, CDDModeMultiCreateGame::TEXT_FIELD_NAME), u"a");

    // Going back from the first battlefield wraps to the last, 14, and "a" moves from the large
    // slot to the first small one.
    ClickSprite(pScene, CDDModeMultiCreateGame::PREVIOUS_FIELD);
    EXPECT_EQ(pMode->GetChosenBattlefield(), 14);
    EXPECT_EQ(pScene->GetSprite(9)->GetX(), 250);
    EXPECT_EQ(TextOf(pScene, CDDModeMultiCreateGame::TEXT_FIELD_NAME), u"f");
    // Two steps forward from 14 wrap to 9 and then reach 10, which is why the game handed over at
    // the end is "b".
    ClickSprite(pScene, CDDModeMultiCreateGame::NEXT_FIELD);
    ClickSprite(pScene, CDDModeMultiCreateGame::NEXT_FIELD);
    EXPECT_EQ(pMode->GetChosenBattlefield(), 10);

    // Option A runs from 0 to 4 and wraps both ways: five clicks up from 0 give 1, 2, 3, 4 and 0,
    // and one click down then gives 4.
    const int expectedUp[] = {1, 2, 3, 4, 0};
    for (int nExpected : expectedUp) {
        ClickSprite(pScene, CDDModeMultiCreateGame::OPTION_A_UP);
        EXPECT_EQ(pMode->GetOptionA(), nExpected);
    }
    ClickSprite(pScene, CDDModeMultiCreateGame::OPTION_A_DOWN);
    EXPECT_EQ(pMode->GetOptionA(), 4);
    // Option B keeps its starting value, so option A's arrows do not touch it.
    EXPECT_EQ(pMode->GetOptionB(), 1);

    ClickSprite(pScene, CDDModeMultiCreateGame::MONEY_BOX);
    EXPECT_TRUE(pMode->ModeTakesText());
    // Clears the starting amount before typing; a backspace on an already empty box is ignored.
    for (int i = 0; i < 4; ++i) Send(MSG_CHAR, KEY_BACKSPACE);
    // The money box takes digits only, so the r is dropped, and since the box has the focus it
    // must not turn on screenshots either.
    Type(u"750r");
    EXPECT_EQ(pMode->GetMoneyText(), u"750");
    EXPECT_FALSE(pMode->AreScreenshotsOn());
    // The money box still has the focus here: no Return was sent, yet the 750 must reach the
    // handed-over block.
    ClickSprite(pScene, CDDModeMultiCreateGame::CREATE_BUTTON);
    ASSERT_TRUE(pMode->IsFinished());
    EXPECT_EQ(NextMode(), MODE_MULTI_SETUP);
    const auto* pBlock = dynamic_cast<CMultiPlayerInfoList*>(pMode->GetTransition()->GetPayload());
    ASSERT_NE(pBlock, nullptr);
    EXPECT_TRUE(pBlock->m_bIsHost);
    EXPECT_EQ(pBlock->m_strPlayerName, u"Bob");
    EXPECT_EQ(pBlock->m_strSessionName, pMode->GetSessionName());
    EXPECT_EQ(pBlock->m_GameInfo.m_nStartingMoney, 750);
    EXPECT_EQ(pBlock->m_GameInfo.m_nOptionA, 4);
    EXPECT_EQ(pBlock->m_GameInfo.m_nOptionB, 1);
    EXPECT_EQ(std::string(pBlock->m_GameInfo.m_strBattlefieldName.GetBuffer()), "b");
    EXPECT_EQ(std::u16string(pBlock->m_GameInfo.m_strVersionText.GetBuffer()), u"v 1.2");
}

TEST_F(NetworkScreensTest, FiveBattlefieldsShowNoArrowsAClickChoosesOneAndAnEmptyFolderChoosesNone)
{
    WriteBattlefields(5);
    CDDModeMultiCreateGame* pMode = StartCreateGame();
    CDDScene* pScene = pMode->GetScene();
    // Five battlefields exactly fill the large slot and the four small ones, so there is nothing
    // to rotate to; a direct call to RotateBattlefields changes nothing either.
    EXPECT_TRUE(pScene->GetSprite(CDDModeMultiCreateGame::NEXT_FIELD)->IsHidden());
    for (int nID = 10; nID <= 13; ++nID) EXPECT_FALSE(pScene->GetSprite(nID)->IsHidden()) << nID;
    pMode->RotateBattlefields(1);
    EXPECT_EQ(pMode->GetChosenBattlefield(), 9);
    // A click on a small picture chooses that battlefield: it moves to the large slot and is named.
    ClickSprite(pScene, 11);
    EXPECT_EQ(pMode->GetChosenBattlefield(), 11);
    EXPECT_EQ(pScene->GetSprite(11)->GetX(), 70);
    // The row continues from the chosen battlefield, so "d" follows "c" into the first small slot.
    EXPECT_EQ(pScene->GetSprite(12)->GetX(), 250);
    EXPECT_EQ(TextOf(pScene, CDDModeMultiCreateGame::TEXT_FIELD_NAME), u"c");
    ClickSprite(pScene, 11);
    EXPECT_EQ(pMode->GetChosenBattlefield(), 11) << "the large picture stays chosen";

    std::filesystem::remove_all("terrain");
    ASSERT_TRUE(PLAT_CreateFolders("terrain"));
    // From here on the test goes through the new pMode; pScene still belongs to the screen started
    // before.
    pMode = StartCreateGame();
    EXPECT_TRUE(pMode->GetBattlefieldNames().empty());
    EXPECT_EQ(pMode->GetChosenBattlefield(), -1);
    // Without battlefields Create still hands over a block, and its battlefield name is empty
    // rather than missing.
    ClickSprite(pMode->GetScene(), CDDModeMultiCreateGame::CREATE_BUTTON);
    const auto* pBlock = dynamic_cast<CMultiPlayerInfoList*>(pMode->GetTransition()->GetPayload());
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(std::string(pBlock->m_GameInfo.m_strBattlefieldName.GetBuffer()), "");
}

TEST_F(NetworkScreensTest, TheHandOversWaitCursorIsPoppedOnceByTheLobbyOrWhenNoLobbyTakesTheBlock)
{
    const int nBefore = m_pRenderer->GetCursorName();
    // If the wait cursor were already showing, the later checks could not tell a push or a pop
    // from no change.
    ASSERT_NE(nBefore, PLAT_CURSOR_WAIT);
    // Create hands the block to the lobby, whose screen cannot be made here: the cursor comes back
    // with the block's end, when the lobby ends.
    WriteBattlefields(1);
    CDDModeMultiCreateGame* pCreate = StartCreateGame();
    ClickSprite(pCreate->GetScene(), CDDModeMultiCreateGame::CREATE_BUTTON);
    ASSERT_TRUE(pCreate->IsFinished());
    EXPECT_EQ(m_pRenderer->GetCursorName(), PLAT_CURSOR_WAIT);
    GAME_ChangeModes(NextMode());
    EXPECT_EQ(GAME_GetCurrentModeID(), MODE_MULTI_SETUP);
    GAME_DeleteCurrentMode();
    EXPECT_EQ(m_pRenderer->GetCursorName(), nBefore);

    // Join: the lobby's part takes the block and pops the cursor; the block's end pops nothing more.
    CDDModeMultiConnect* pConnect = StartConnect(HostGame(u"v 1.2"));
    SearchUntil(pConnect, 1);
    ClickSprite(pConnect->GetScene(), CDDModeMultiConnect::FIRST_ENTRY);
    ClickSprite(pConnect->GetScene(), CDDModeMultiConnect::JOIN_BUTTON);
    ASSERT_TRUE(pConnect->IsFinished());
    EXPECT_EQ(m_pRenderer->GetCursorName(), PLAT_CURSOR_WAIT);
    // The transition is taken out before the screen is deleted, so the block and its wait cursor
    // outlive the screen, as they do on the way to the lobby.
    std::unique_ptr<CModeTransition> pTransition = pConnect->TakeTransition();
    GAME_DeleteCurrentMode();
    std::unique_ptr<CMultiPlayerInfoList> pBlock = pTransition->TakePayload<CMultiPlayerInfoList>();
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(m_pRenderer->GetCursorName(), PLAT_CURSOR_WAIT);
    pBlock->PopWaitCursor();
    EXPECT_EQ(m_pRenderer->GetCursorName(), nBefore);
    // Pushes a wait cursor that does not belong to the block. If the block popped a second time on
    // its destruction, this one would vanish and the next check would fail.
    m_pRenderer->PushCursor(PLAT_CURSOR_WAIT);
    pBlock.reset();
    EXPECT_EQ(m_pRenderer->GetCursorName(), PLAT_CURSOR_WAIT);
    // Removes the test's own cursor, so the last part starts again from the cursor in nBefore.
    m_pRenderer->PopCursor();

    // Leaving for another screen shows no wait cursor.
    StartConnect(2351);
    ClickSprite(GAME_GetCurrentMode()->GetScene(), CDDModeMultiConnect::HOST_BUTTON);
    ASSERT_EQ(NextMode(), MODE_MULTI_CREATE_GAME);
    EXPECT_EQ(m_pRenderer->GetCursorName(), nBefore);
}

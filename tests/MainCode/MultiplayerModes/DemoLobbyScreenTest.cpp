// The lobby's screen on the demo data, hosted on loopback and drawn by the in-memory renderer: the ready
// button, its two icons, the start button and the back button lie apart and on the screen, and each
// button's word lies inside its picture; the player rows read their words inside their frames; a player who
// leaves the lobby and hosts again sits in his row again, and so does the player of a game started after an
// earlier one ended; an army card holds its general's portrait, name and troop icon. With TORVASK_FRAME_OUT set
// the frames are written there as msetup.bmp and msetup-army.bmp.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Engine/DDImageSet.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "MainCode/Multiplayer/DDModeMultiCreateGame.h"
#include "MainCode/Multiplayer/DDModeMultiRegister.h"
#include "MainCode/Multiplayer/DDModeMultiSetup.h"
#include "MainCode/Multiplayer/MultiPlayerInfoList.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/DemoGameHost.h"
#include "MainCode/Shell/NetworkHooks.h"
#include "Platform/MessageCodes.h"
#include "ScreenTextChecks.h"

namespace {

using Lobby = CDDModeMultiSetup;

class DemoLobbyScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("TORVASK_DEMO_DATA")) GTEST_SKIP() << "TORVASK_DEMO_DATA names no demo data folder";
        MULTI_RegisterModes();
        StartGameAndHost(m_host);
    }
    void TearDown() override
    {
        m_host.Stop();
        m_nextGame.Stop();
        GAME_FreeDirectPlay();
    }
    // Starts the game on a copy of the demo data and hosts a lobby in it, as the create-game screen hands it over.
    void StartGameAndHost(CDemoGameHost& game)
    {
        game.Start(std::getenv("TORVASK_DEMO_DATA"), {24});
        ASSERT_EQ(GAME_InitDirectPlay(), S_OK);
        auto pBlock = std::make_unique<CMultiPlayerInfoList>();
        pBlock->m_bIsHost = true;
        pBlock->m_strPlayerName = u"Ann";
        pBlock->m_strSessionName = u"lobby";
        pBlock->m_strPort = m_port;
        pBlock->m_GameInfo.m_nStartingMoney = 3000;
        ASSERT_EQ(GAME_InitMode(MODE_MULTI_SETUP, std::make_unique<CModeTransition>(std::move(pBlock))), S_OK);
        m_pLobby = dynamic_cast<Lobby*>(GAME_GetCurrentMode());
        ASSERT_NE(m_pLobby, nullptr);
    }
    CDDSprite* Sprite(int nId) const { return m_pLobby->GetScene()->GetSprite(nId); }
    std::u16string RowStatus() const
    {
        const CTextBlock* pStatus = m_pLobby->GetScene()->GetText(Lobby::TEXT_ROW_STATUS);
        return pStatus && pStatus->GetText() ? std::u16string(pStatus->GetText()) : std::u16string();
    }
    // Runs the lobby's frames until the session has seated the local player in the host's row (at most
    // ten seconds of real time, for the session's own thread); false if it never came.
    bool WaitForHostsRow()
    {
        for (int i = 0; i < 1000 && RowStatus() != u"Ann"; ++i) {
            CDemoGameHost::s_nNow += 100;
            if (GAME_Action() != S_OK) return false;
            usleep(10000);
        }
        return RowStatus() == u"Ann";
    }
    static void Click(const CDDSprite& sprite)
    {
        const MSG_LPARAM at = PLAT_MakePointParam(sprite.GetX() + sprite.GetWidth() / 2, sprite.GetY() + sprite.GetHeight() / 2);
        GAME_WindowProc(nullptr, MSG_MOUSEMOVE, 0, at);
        GAME_WindowProc(nullptr, MSG_LBUTTONDOWN, MK_LBUTTON, at);
        GAME_WindowProc(nullptr, MSG_LBUTTONUP, 0, at);
    }
    // Where a button's word is drawn: its offset from the button, the size its font gives the text.
    CRect LabelRect(const CDDSprite& button) const
    {
        const CTextBlock* pLabel = button.GetLabel();
        if (!pLabel || !pLabel->GetText()) return CRect();
        CGameFont* pFont = g_FontManager.GetFont(pLabel->GetFont());
        if (!pFont) return CRect();
        CSize2i size;
        pFont->MeasureText(size, pLabel->GetText(), 1);
        const int x = button.GetX() + pLabel->GetX(), y = button.GetY() + pLabel->GetY();
        return CRect(x, y, x + size.width, y + size.height);
    }

    CDemoGameHost m_host;
    // A game started in the same process after the first one ended.
    CDemoGameHost m_nextGame;
    const std::string m_portText = std::to_string(40000 + getpid() % 20000);
    const std::u16string m_port = std::u16string(m_portText.begin(), m_portText.end());
    Lobby* m_pLobby = nullptr;
};

bool Inside(const CRect& inner, const CRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Overlap(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(DemoLobbyScreenTest, TheButtonsAndReadyIconsLieApartOnTheScreenWithTheirWordsInside)
{
    for (int i = 0; i < 3; ++i) {
        CDemoGameHost::s_nNow += 100;
        ASSERT_EQ(GAME_Action(), S_OK);
    }
    ASSERT_EQ(GAME_DrawScene(), S_OK);
    if (const char* pszOut = std::getenv("TORVASK_FRAME_OUT")) {
        const std::string path = std::string(pszOut) + "/msetup.bmp";
        EXPECT_EQ(m_host.Renderer().SaveImageBuffer(path.c_str()), S_OK) << path;
    }
    const std::pair<int, const char*> parts[] = {{Lobby::READY_BUTTON, "ready button"},
                                                 {Lobby::NOT_READY_ICON, "not-ready icon"},
                                                 {Lobby::START_BUTTON, "start button"},
                                                 {Lobby::BACK_BUTTON, "back button"}};
    std::vector<std::pair<CRect, const char*>> rects;
    const CRect screen(0, 0, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT);
    for (const auto& [nId, pszName] : parts) {
        CDDSprite* pSprite = Sprite(nId);
        ASSERT_NE(pSprite, nullptr) << pszName;
        const CRect rect = pSprite->GetRect();
        EXPECT_GT(rect.right - rect.left, 0) << pszName;
        EXPECT_TRUE(Inside(rect, screen)) << pszName << " leaves the screen";
        for (const auto& [other, pszOther] : rects)
            EXPECT_FALSE(Overlap(rect, other)) << pszName << " overlaps the " << pszOther;
        rects.emplace_back(rect, pszName);
    }
    // The ready icon takes the not-ready icon's place; the ready button stays where the player knows it.
    ASSERT_NE(Sprite(Lobby::READY_ICON), nullptr);
    EXPECT_EQ(Sprite(Lobby::READY_ICON)->GetRect(), Sprite(Lobby::NOT_READY_ICON)->GetRect());
    EXPECT_EQ(Sprite(Lobby::READY_BUTTON)->GetX(), 730);
    EXPECT_EQ(Sprite(Lobby::READY_BUTTON)->GetY(), 732);
    EXPECT_FALSE(Sprite(Lobby::START_BUTTON)->IsHidden()) << "the host sees the start button";
    for (int nId : {Lobby::READY_BUTTON, Lobby::START_BUTTON}) {
        const CRect word = LabelRect(*Sprite(nId));
        EXPECT_GT(word.right - word.left, 0) << "button " << nId << " has no word";
        EXPECT_TRUE(Inside(word, Sprite(nId)->GetRect())) << "the word of button " << nId << " leaves it";
    }
}

TEST_F(DemoLobbyScreenTest, TheRowsReadTheirWordsInsideTheirFramesAndNoPictureCoversAWord)
{
    // The local player takes its slot when the session reports it.
    const CTextBlock* pStatus = m_pLobby->GetScene()->GetText(Lobby::TEXT_ROW_STATUS);
    ASSERT_NE(pStatus, nullptr);
    WaitForHostsRow();
    ASSERT_EQ(GAME_DrawScene(), S_OK);
    EXPECT_EQ(std::u16string(pStatus->GetText()), u"Ann") << "the host's row names its player";
    ExpectTextsReadable(*m_pLobby->GetScene(), "the lobby", "images\\multisetup\\multisetup_bkgnd.jpg");
    // Row 0 is the host's (status, clan, team in their frames); row 1 is open (its status in its frame).
    const struct {
        int nText, nFrame;
    } rows[] = {{Lobby::TEXT_ROW_STATUS, Lobby::FRAMES_FIRST},
                {Lobby::TEXT_ROW_CLAN, Lobby::FRAMES_FIRST + 1},
                {Lobby::TEXT_ROW_TEAM, Lobby::FRAMES_FIRST + 5},
                {Lobby::TEXT_ROW_STATUS + 1, Lobby::FRAMES_FIRST + 2}};
    for (const auto& row : rows) {
        const CTextBlock* pText = m_pLobby->GetScene()->GetText(row.nText);
        ASSERT_NE(pText, nullptr) << row.nText;
        EXPECT_FALSE(pText->IsHidden()) << "text " << row.nText;
        ASSERT_NE(Sprite(row.nFrame), nullptr) << row.nFrame;
        EXPECT_TRUE(RectInside(MeasuredRect(*pText, pText->GetX(), pText->GetY()), Sprite(row.nFrame)->GetRect()))
            << "text " << row.nText << " leaves its frame";
    }
}

TEST_F(DemoLobbyScreenTest, AnArmyCardHoldsOnePortraitAndItsNameAndTroopIconInsideIt)
{
    ASSERT_TRUE(WaitForHostsRow());
    std::vector<int> ids;
    for (const CPerson* pPerson : m_pLobby->m_Pool)
        if (ids.size() < 2) ids.push_back(pPerson->m_nId);
    ASSERT_EQ(ids.size(), 2u) << "the host's clan has generals to hire";
    for (int nId : ids) {
        m_pLobby->HireGeneral(nId);
        m_pLobby->CloseDialog();
    }
    ASSERT_EQ(m_pLobby->m_Army.size(), 2u);
    const CTextBlock* pMoney = m_pLobby->GetScene()->GetText(Lobby::TEXT_MONEY);
    ASSERT_TRUE(pMoney && pMoney->GetText());
    EXPECT_EQ(std::stoi(Utf8(pMoney->GetText())), m_pLobby->GetMoney()) << "the money shown is what is left";
    CDemoGameHost::s_nNow += 100;
    ASSERT_EQ(GAME_Action(), S_OK);
    ASSERT_EQ(GAME_DrawScene(), S_OK);
    if (const char* pszOut = std::getenv("TORVASK_FRAME_OUT")) {
        const std::string path = std::string(pszOut) + "/msetup-army.bmp";
        EXPECT_EQ(m_host.Renderer().SaveImageBuffer(path.c_str()), S_OK) << path;
    }
    ExpectTextsReadable(*m_pLobby->GetScene(), "the lobby's army", "images\\multisetup\\multisetup_bkgnd.jpg");
    for (const CPerson* pGeneral : m_pLobby->m_Army) {
        const CDDSprite* pCard = Sprite(m_pLobby->GetHolderOf(*pGeneral));
        const CDDSprite* pPortrait = Sprite(Lobby::FIRST_PORTRAIT + pGeneral->m_nId);
        const CDDSprite* pIcon = Sprite(Lobby::FIRST_UNIT_ICON + pGeneral->m_nId);
        ASSERT_TRUE(pCard && pPortrait && pIcon && pPortrait->GetLabel()) << pGeneral->m_nId;
        const CRect card = pCard->GetRect();
        EXPECT_EQ(pPortrait->GetImageSet()->GetColumns(), 2) << "the tiny portrait's plain and chosen cells";
        EXPECT_TRUE(RectInside(pPortrait->GetRect(), card)) << pGeneral->m_nId;
        EXPECT_TRUE(RectInside(pIcon->GetRect(), card)) << "the troop icon of " << pGeneral->m_nId;
        const CTextBlock& label = *pPortrait->GetLabel();
        EXPECT_TRUE(RectInside(MeasuredRect(label, pPortrait->GetX() + label.GetX(), pPortrait->GetY() + label.GetY()), card))
            << "the name of " << pGeneral->m_nId;
    }
}

TEST_F(DemoLobbyScreenTest, APlayerWhoLeavesAndHostsAgainSitsInTheHostsRowEachTime)
{
    for (int nRound = 0; nRound < 3; ++nRound) {
        ASSERT_TRUE(WaitForHostsRow()) << "round " << nRound << ": the host's row reads '"
                                       << std::string(RowStatus().begin(), RowStatus().end()) << "'";
        if (nRound == 2) break;
        // Back leaves the session for the create-game screen; the player types his port and creates again.
        ASSERT_NE(Sprite(Lobby::BACK_BUTTON), nullptr);
        Click(*Sprite(Lobby::BACK_BUTTON));
        ASSERT_TRUE(m_pLobby->IsFinished()) << "round " << nRound;
        ASSERT_EQ(GAME_Action(), S_OK);
        auto* pCreate = dynamic_cast<CDDModeMultiCreateGame*>(GAME_GetCurrentMode());
        ASSERT_NE(pCreate, nullptr) << "round " << nRound;
        Click(*pCreate->GetScene()->GetSprite(CDDModeMultiCreateGame::PORT_BOX));
        for (char16_t ch : m_port) GAME_WindowProc(nullptr, MSG_CHAR, ch, 0);
        Click(*pCreate->GetScene()->GetSprite(CDDModeMultiCreateGame::CREATE_BUTTON));
        ASSERT_TRUE(pCreate->IsFinished()) << "round " << nRound;
        ASSERT_EQ(GAME_Action(), S_OK);
        m_pLobby = dynamic_cast<Lobby*>(GAME_GetCurrentMode());
        ASSERT_NE(m_pLobby, nullptr) << "round " << nRound;
    }
    EXPECT_TRUE(m_pLobby->TakesInput()) << "the player seated again may use the lobby";

    // A game ended and another started in the same process: its lobby seats its player too.
    m_host.Stop();
    GAME_FreeDirectPlay();
    StartGameAndHost(m_nextGame);
    EXPECT_TRUE(WaitForHostsRow()) << "the next game's host row reads '"
                                   << std::string(RowStatus().begin(), RowStatus().end()) << "'";
}

} // namespace

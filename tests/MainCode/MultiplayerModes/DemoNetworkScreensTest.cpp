// The connect and create-game screens on the demo data, drawn by the in-memory renderer: each word is
// written once (the backgrounds carry none under the screens' own words), apart from the others and
// uncovered, and each box's text lies inside its box. Runs only when TORVASK_DEMO_DATA is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "MainCode/Multiplayer/DDModeMultiConnect.h"
#include "MainCode/Multiplayer/DDModeMultiCreateGame.h"
#include "MainCode/Multiplayer/DDModeMultiRegister.h"
#include "MainCode/Shell/DemoGameHost.h"
#include "MainCode/Shell/NetworkHooks.h"
#include "ScreenTextChecks.h"

namespace {

class DemoNetworkScreensTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* pszData = std::getenv("TORVASK_DEMO_DATA");
        if (!pszData) GTEST_SKIP() << "TORVASK_DEMO_DATA names no demo data folder";
        MULTI_RegisterModes();
        m_host.Start(pszData, {24});
    }
    void TearDown() override
    {
        m_host.Stop();
        GAME_FreeDirectPlay();
    }
    static void Frame()
    {
        CDemoGameHost::s_nNow += 100;
        ASSERT_EQ(GAME_Action(), S_OK);
        ASSERT_EQ(GAME_DrawScene(), S_OK);
    }
    static void Click(int x, int y)
    {
        for (uint32_t nMessage : {MSG_MOUSEMOVE, MSG_LBUTTONDOWN, MSG_LBUTTONUP})
            GAME_WindowProc(nullptr, nMessage, nMessage == MSG_LBUTTONDOWN ? MK_LBUTTON : 0, PLAT_MakePointParam(x, y));
    }
    static CDDScene& Scene() { return *GAME_GetCurrentMode()->GetScene(); }
    // Each text lies inside its box: pairs of (text id, box sprite id).
    static void ExpectInsideBoxes(std::initializer_list<std::pair<int, int>> pairs)
    {
        for (const auto& [nText, nBox] : pairs) {
            const CTextBlock* pText = Scene().GetText(nText);
            const CDDSprite* pBox = Scene().GetSprite(nBox);
            ASSERT_TRUE(pText && pBox) << "text " << nText << ", box " << nBox;
            const CRect rect = MeasuredRect(*pText, pText->GetX(), pText->GetY());
            EXPECT_TRUE(RectInside(rect, pBox->GetRect())) << "text " << nText << " leaves box " << nBox;
        }
    }

    CDemoGameHost m_host;
};

TEST_F(DemoNetworkScreensTest, EachWordIsWrittenOnceApartAndUncoveredWithTheBoxesTextsInside)
{
    using Connect = CDDModeMultiConnect;
    using Create = CDDModeMultiCreateGame;
    GAME_GetCurrentMode()->SetNextMode(MODE_MULTI_CONNECT);
    Frame();
    ASSERT_EQ(GAME_GetCurrentMode()->GetModeID(), MODE_MULTI_CONNECT);
    Click(400, 70);
    for (char ch : std::string("Ann")) GAME_WindowProc(nullptr, MSG_CHAR, MSG_WPARAM(ch), 0);
    Click(900, 400);
    // The chosen game's lines, as a chosen game shows them.
    for (const auto& [nID, pszValue] : {std::pair{Connect::TEXT_MONEY, u"5000"}, std::pair{Connect::TEXT_OPTION_A, u"Standard"},
                                        std::pair{Connect::TEXT_OPTION_B, u"Computer-led"}})
        Scene().GetText(nID)->SetText(pszValue);
    for (int nID = 112; nID <= 120; ++nID)
        if (CTextBlock* pText = Scene().GetText(nID)) pText->RemoveFlags(RENDER_FLAG_HIDDEN);
    Frame();
    ExpectTextsReadable(Scene(), "the connect screen", "images\\multiconnect\\multiconnect_bkgnd.jpg");
    ExpectInsideBoxes({{Connect::TEXT_NAME, Connect::NAME_BOX}});

    Click(549, 660);
    Frame();
    ASSERT_EQ(GAME_GetCurrentMode()->GetModeID(), MODE_MULTI_CREATE_GAME);
    Frame();
    ExpectTextsReadable(Scene(), "the create-game screen", "images\\multicreategame\\multicreategame_bkgnd.jpg");
    ExpectInsideBoxes({{Create::TEXT_SESSION, Create::SESSION_BOX},
                       {Create::TEXT_MONEY, Create::MONEY_BOX},
                       {Create::TEXT_OPTION_A, 510},
                       {Create::TEXT_OPTION_B, 511}});
}

} // namespace

// Tests of the escape menu over the campaign menu: the slide, inactive items, the return button, the
// main-menu confirmation and the options dialog's return.
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/DDCmb.h"
#include "MainCode/Campaign/CampaignChoiceInfo.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Shell/DDDlgEscMenuVRS.h"
#include "MainCode/Shell/DDModeCMenuVRS.h"
#include "MainCode/Shell/FileDefs.h"
#include "Platform/MessageCodes.h"
#include "ShellFixture.h"

namespace {

// Drives the escape menu through the shell's window procedure and frame loop, on a clock that the
// tests advance themselves. The fixture writes the pictures, starts the campaign menu and presses
// Escape, so a test begins with the menu just opened and its panel still above the screen. Input
// goes in as messages; the effects are read from the sprites, the child dialog and the mode. A
// dialog that has ended is dropped at the next frame, hence the frames of one millisecond.
constexpr int PANEL_HEIGHT = 690;

// The file table answers with backslashes, while the pictures here are written under forward
// slashes, so its paths are converted first. The text is taken by value because it is edited in
// place.
std::string GamePath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

class EscMenuTest : public CShellTest {
protected:
    void SetUp() override
    {
        CShellTest::SetUp();
        ASSERT_TRUE(WritePicture("images/menu/Menu_Bkgnd.bmp", 64, 48, 0x00402010));
        ASSERT_TRUE(WritePicture("images/options/options_PopUp.bmp", 420, PANEL_HEIGHT, 0x00503828));
        ASSERT_TRUE(WritePicture("images/options/options_btn_MenuItem.bmp", 520, 60, 0x00704830));
        ASSERT_TRUE(WritePicture("images/cmn/cmn_btn_Return.bmp", 80, 20, 0x00704830));
        ASSERT_TRUE(WritePicture(GamePath(FILE_GetFileName(CDDDlgConfirm::FILEID_BACKGROUND)), 120, 30, 0x00303030));
        for (int nFileID : {CDDDlgConfirm::FILEID_YES, CDDDlgConfirm::FILEID_NO})
            ASSERT_TRUE(WriteButtonPicture(GamePath(FILE_GetFileName(nFileID)), 60, 30, 0x00303030));
        auto pChoice = std::make_unique<CCampaignChoiceInfo>();
        pChoice->m_nKind = 3;
        ASSERT_EQ(GAME_InitMode(MODE_CAMPAIGN_MENU, std::make_unique<CModeTransition>(std::move(pChoice))), S_OK);
        m_pMode = static_cast<CDDModeCMenuVRS*>(GAME_GetCurrentMode());
        // Escape at once: the popups leave and the menu opens.
        GAME_WindowProc(nullptr, MSG_KEYDOWN, VK_ESCAPE, 0);
        // One long frame lets the popups finish leaving, after which the mode has its dialog. The
        // menu's own slide begins here and not at the key press.
        Frame(701);
        ASSERT_NE(m_pMode->GetDialog(), nullptr);
        m_pMenu = dynamic_cast<CDDDlgEscMenuVRS*>(m_pMode->GetDialog());
        ASSERT_NE(m_pMenu, nullptr);
    }
    void Frame(uint32_t nAfter)
    {
        s_nNow += nAfter;
        ASSERT_EQ(GAME_Action(), S_OK);
    }
    // The menu's slide from its start: the frame at 700 ms brings it to rest.
    void SlideIn() { Frame(700); }
    static void Send(uint32_t nMessage, int x, int y)
    {
        GAME_WindowProc(nullptr, nMessage, nMessage == MSG_LBUTTONDOWN ? MK_LBUTTON : 0, PLAT_MakePointParam(x, y));
    }
    static void Click(int x, int y)
    {
        Send(MSG_LBUTTONDOWN, x, y);
        Send(MSG_LBUTTONUP, x, y);
    }
    // A point 10 pixels inside item k of the resting panel, the items standing 80 pixels apart
    // from id 2 on: k = 4 gives (394, 339). While the panel slides, y is off by PanelY().
    static CPt2i Item(int k) { return CPt2i(304 + 80 + 10, 169 + 80 * (k - 2) + 10); }
    int PanelY() const { return m_pMenu->GetSprite(CDDDlgEscMenuVRS::PANEL_ID)->GetY(); }

    CDDModeCMenuVRS* m_pMode = nullptr;
    CDDDlgEscMenuVRS* m_pMenu = nullptr;
};

} // namespace

TEST_F(EscMenuTest, PanelSlidesInWithItsItemsAndRests)
{
    EXPECT_FALSE(m_pMenu->IsSavingAllowed());
    EXPECT_LT(PanelY(), -600);
    SlideIn();
    EXPECT_EQ(PanelY(), 0);
    EXPECT_EQ(m_pMenu->GetSprite(CDDDlgEscMenuVRS::ITEM_MAIN_MENU)->GetY(), 169 + 240);
    EXPECT_EQ(m_pMenu->GetSprite(CDDDlgEscMenuVRS::RETURN_BUTTON_ID)->GetY(), 619);
    Frame(500);
    EXPECT_EQ(PanelY(), 0);
    EXPECT_EQ(m_pMenu->GetPendingChoice(), CDDDlgEscMenu::CHOICE_NONE);
}

TEST_F(EscMenuTest, SaveAndLoadAreInactiveOutsideTheWorldMap)
{
    SlideIn();
    for (int k : {CDDDlgEscMenuVRS::ITEM_SAVE, CDDDlgEscMenuVRS::ITEM_LOAD}) {
        Send(MSG_MOUSEMOVE, Item(k).x, Item(k).y);
        EXPECT_EQ(m_pMenu->GetSprite(k)->GetCol(), 0) << k;
        EXPECT_EQ(m_pMenu->GetSprite(k)->GetLabel()->GetFont(), CDDDlgEscMenuVRS::GREYED_FONT);
        Click(Item(k).x, Item(k).y);
        // IsSlidingIn() stays true once the panel rests, so here it tells that the click has not
        // started the menu's way out.
        EXPECT_TRUE(m_pMenu->IsSlidingIn()) << k;
    }
    const CPt2i options = Item(CDDDlgEscMenuVRS::ITEM_OPTIONS);
    Send(MSG_MOUSEMOVE, options.x, options.y);
    EXPECT_EQ(m_pMenu->GetSprite(CDDDlgEscMenuVRS::ITEM_OPTIONS)->GetCol(), 1);
}

TEST_F(EscMenuTest, ReturnClosesOnlyWhenReleasedOnItAndThePopupsComeBack)
{
    SlideIn();
    Send(MSG_LBUTTONDOWN, 304 + 315, 625);
    Send(MSG_LBUTTONUP, 100, 100);
    EXPECT_TRUE(m_pMenu->IsSlidingIn());
    Click(304 + 315, 625);
    EXPECT_EQ(m_pMenu->GetPendingChoice(), CDDDlgEscMenu::CHOICE_CLOSE);
    // The panel has moved 300 pixels after 300 ms; at that pace the next 400 ms take it past its
    // height of 690. The last frame of 1 ms lets the mode drop the menu, so m_pMenu must not be
    // used after it.
    Frame(300);
    EXPECT_EQ(PanelY(), -300);
    Frame(400);
    Frame(1);
    EXPECT_EQ(m_pMode->GetDialog(), nullptr);
    EXPECT_TRUE(m_pMode->ArePopupsComingIn());
    EXPECT_EQ(m_pMode->GetResult(), CDDModeCMenu::RESULT_NONE);
    EXPECT_FALSE(m_pMode->IsFinished());
}

TEST_F(EscMenuTest, MainMenuAsksFirstAndNoLeavesTheMenuWhereItIs)
{
    SlideIn();
    const CPt2i item = Item(CDDDlgEscMenuVRS::ITEM_MAIN_MENU);
    Click(item.x, item.y);
    ASSERT_NE(m_pMenu->GetChild(), nullptr);
    EXPECT_EQ(m_pMenu->GetChild()->GetDialogID(), DIALOG_ID_CONFIRM);
    Click(213 + 505 + 5, 171 + 273 + 5); // no
    Frame(1);
    EXPECT_EQ(m_pMenu->GetChild(), nullptr);
    EXPECT_TRUE(m_pMenu->IsSlidingIn());
    EXPECT_EQ(PanelY(), 0);

    Click(item.x, item.y);
    Click(213 + 430 + 5, 171 + 273 + 5); // yes
    Frame(1);
    EXPECT_FALSE(m_pMenu->IsSlidingIn());
    Frame(700);
    Frame(1);
    ASSERT_TRUE(m_pMode->IsFinished());
    EXPECT_EQ(m_pMode->GetTransition()->GetNextMode(), MODE_MAIN_MENU);
}

TEST_F(EscMenuTest, OptionsOpenAboveAndTheirClosingBringsThePanelBackFromAbove)
{
    const CPt2i item = Item(CDDDlgEscMenuVRS::ITEM_OPTIONS);
    Frame(300); // still sliding in: the click starts the slide up at once
    // The items ride with the panel, so y is the resting 339 plus the current PanelY(), which is
    // still negative at this moment.
    Click(item.x, 169 + 80 * 2 + (PanelY() - 0) + 10);
    EXPECT_FALSE(m_pMenu->IsSlidingIn());
    Frame(700);
    Frame(1);
    ASSERT_NE(m_pMenu->GetChild(), nullptr);
    EXPECT_EQ(m_pMenu->GetChild()->GetDialogID(), DIALOG_ID_OPTIONS);
    // Closes the options directly instead of through their own buttons. The next frame removes
    // them and starts the panel again from fully above the screen.
    m_pMenu->GetChild()->SetClosing(true);
    Frame(1);
    EXPECT_EQ(m_pMenu->GetChild(), nullptr);
    EXPECT_TRUE(m_pMenu->IsSlidingIn());
    EXPECT_LE(PanelY(), -690);
    SlideIn();
    EXPECT_EQ(PanelY(), 0);
}

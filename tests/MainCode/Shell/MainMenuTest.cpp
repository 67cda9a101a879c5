// Tests of the main menu: its screen, the panel's slide, choices, hover, the hidden key, the options
// dialog's return, the hand-over to the campaign menu and the repair of the database formations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Engine/DDCmb.h"
#include "Engine/DDScene.h"
#include "MainCode/Campaign/CampaignChoiceInfo.h"
#include "MainCode/Shell/DDModeMenuVRS.h"
#include "MainCode/Units/FormationSet.h"
#include "Platform/MessageCodes.h"
#include "ShellFixture.h"
#include "System/File.h"

namespace {

// The menu runs on a clock set by hand, with window messages sent straight to the game, so
// positions can be checked to the pixel. The panel slides one pixel a millisecond: in from 800
// pixels left of the screen, and out again after a choice. That choice takes effect once the panel
// has gone, either as a request for the next mode or as the options dialog. Tests therefore slide
// in, click, restart their time base and step through frames. The repair of army formations is
// tested apart, mostly on sets built in memory.
constexpr int PANEL_WIDTH = 560;

class MainMenuTest : public CShellTest {
protected:
    void SetUp() override
    {
        CShellTest::SetUp();
        ASSERT_TRUE(WritePicture("images/menu/menu_bkgnd.bmp", 64, 48, 0x00402010));
        ASSERT_TRUE(WritePicture("images/menu/Menu_Main.bmp", PANEL_WIDTH, 400, 0x00503828));
        ASSERT_TRUE(WritePicture("images/menu/Menu_btn_menuItem.bmp", 600, 56, 0x00704830));
        ASSERT_TRUE(PLAT_CreateFolders("data/cmn"));
        // Starting the mode loads the pictures, so they are written first.
        ASSERT_EQ(GAME_InitMode(MODE_MAIN_MENU, nullptr), S_OK);
        // The game owns the mode. This pointer goes stale when another mode starts, and a test
        // that restarts the menu must fetch it again.
        m_pMenu = static_cast<CDDModeMenuVRS*>(GAME_GetCurrentMode());
    }

    CDDSprite* Sprite(int nID) { return m_pMenu->GetScene()->GetSprite(nID); }
    static void Send(uint32_t nMessage, MSG_WPARAM wParam = 0, MSG_LPARAM lParam = 0)
    {
        GAME_WindowProc(nullptr, nMessage, wParam, lParam);
    }
    static void Click(int x, int y)
    {
        Send(MSG_MOUSEMOVE, 0, PLAT_MakePointParam(x, y));
        Send(MSG_LBUTTONDOWN, MK_LBUTTON, PLAT_MakePointParam(x, y));
        Send(MSG_LBUTTONUP, 0, PLAT_MakePointParam(x, y));
    }
    // Frames at the given times after the slide began.
    void FrameAt(uint32_t nMilliseconds)
    {
        // The clock is set, not advanced, so times count from the base. After a click a test moves
        // the base to s_nNow, or its times would still count from the slide in.
        s_nNow = m_nSlideBase + nMilliseconds;
        ASSERT_EQ(GAME_Action(), S_OK);
    }
    void SlideIn()
    {
        // At 800 milliseconds the panel has covered its 800 pixels and stands at 0; the further
        // frame lets the menu find it at rest.
        m_nSlideBase = s_nNow;
        FrameAt(800);
        FrameAt(801);
    }
    int NextMode() const { return GAME_GetCurrentMode()->GetTransition()->GetNextMode(); }

    CDDModeMenuVRS* m_pMenu = nullptr;
    // Tests that skip SlideIn count from this value, so it must equal the clock at which SetUp
    // starts the menu.
    uint32_t m_nSlideBase = 1000;
};

TEST_F(MainMenuTest, InitBuildsThePanelOffScreenAndStampsTheOptionsFile)
{
    EXPECT_EQ(m_pMenu->GetModeID(), MODE_MAIN_MENU);
    EXPECT_FALSE(m_pMenu->IsEscapeAllowed());
    EXPECT_EQ(m_pMenu->GetMenuChoiceKind(), 3);
    ASSERT_NE(Sprite(CDDModeMenu::PANEL_ID), nullptr);
    EXPECT_EQ(Sprite(CDDModeMenu::PANEL_ID)->GetX(), -800);
    EXPECT_EQ(Sprite(CDDModeMenu::PANEL_ID)->GetY(), 12);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(Sprite(i), nullptr);
        EXPECT_TRUE(Sprite(i)->HasFlags(RENDER_FLAG_BUTTON));
        // Items are placed relative to the panel and travel with it: -800 + 112 gives -688. Their
        // tops lie 70 pixels apart, at 112, 182, 252 and 322.
        EXPECT_EQ(Sprite(i)->GetX(), -800 + 112);
        EXPECT_EQ(Sprite(i)->GetY(), 112 + 70 * i);
        // One layer above the panel, so that the panel does not cover its own buttons.
        EXPECT_EQ(Sprite(i)->GetLayer(), Sprite(CDDModeMenu::PANEL_ID)->GetLayer() + 1);
    }
    ASSERT_NE(m_pMenu->GetScene()->GetText(CDDModeMenu::TEXT_VERSION), nullptr);
    EXPECT_EQ(std::u16string(m_pMenu->GetScene()->GetText(CDDModeMenu::TEXT_VERSION)->GetText()), u"v 1.2");

    // Read back into a fresh object, so the version is proved to be in the file and not just in
    // the game's options.
    COptionsInfo written;
    EXPECT_TRUE(written.LoadFromFile(GAME_GetOptionsFileName()));
    EXPECT_EQ(written.m_strVersionText.GetText(), u"v 1.2");
}

TEST_F(MainMenuTest, MissingBackgroundFailsInit)
{
    std::filesystem::remove("images/menu/menu_bkgnd.bmp");
    // The folder was looked at when SetUp started the menu; what was remembered could still list
    // the removed picture.
    PLAT_ForgetFolders();
    EXPECT_EQ(GAME_InitMode(MODE_MAIN_MENU, nullptr), E_FAIL);
}

TEST_F(MainMenuTest, PanelSlidesInOnceWithOneArrivalSound)
{
    FrameAt(400);
    EXPECT_EQ(Sprite(CDDModeMenu::PANEL_ID)->GetX(), -400);
    EXPECT_EQ(Sprite(2)->GetX(), -400 + 112);
    EXPECT_FALSE(m_pMenu->WasSlideSoundPlayed());
    FrameAt(799);
    EXPECT_EQ(Sprite(CDDModeMenu::PANEL_ID)->GetX(), -1);
    // 900 milliseconds would carry the panel to 100; it must stop at 0.
    FrameAt(900);
    EXPECT_EQ(Sprite(CDDModeMenu::PANEL_ID)->GetX(), 0);
    EXPECT_TRUE(m_pMenu->WasSlideSoundPlayed());
    FrameAt(5000); // at rest nothing moves and nothing is asked
    EXPECT_EQ(Sprite(CDDModeMenu::PANEL_ID)->GetX(), 0);
    EXPECT_FALSE(m_pMenu->IsFinished());
}

TEST_F(MainMenuTest, ChoiceActsOnlyWhenThePanelHasLeft)
{
    struct SCase {
        int nItem;
        int nNextMode;
    };
    for (const SCase& c : {SCase{2, MODE_CREDITS}, SCase{3, MODE_EXIT}}) {
        // A finished menu takes no new choice, so each case starts a new one.
        ASSERT_EQ(GAME_InitMode(MODE_MAIN_MENU, nullptr), S_OK);
        m_pMenu = static_cast<CDDModeMenuVRS*>(GAME_GetCurrentMode());
        SlideIn();
        // Ten pixels below the item's top edge: item 2 is clicked at y 262 and item 3 at 332.
        Click(200, 112 + 70 * c.nItem + 10);
        EXPECT_FALSE(m_pMenu->IsPanelComingIn());
        m_nSlideBase = s_nNow;
        FrameAt(300);
        EXPECT_EQ(Sprite(CDDModeMenu::PANEL_ID)->GetX(), -300);
        EXPECT_FALSE(m_pMenu->IsFinished());
        FrameAt(600); // past the panel's width
        EXPECT_FALSE(m_pMenu->IsFinished());
        // The frame at 600 still moves the panel out of sight; the one after it sees that it has
        // left and asks for the next mode.
        FrameAt(601);
        EXPECT_TRUE(m_pMenu->IsFinished());
        EXPECT_EQ(NextMode(), c.nNextMode);
        EXPECT_EQ(m_pMenu->GetTransition()->GetPayload(), nullptr);
    }
}

TEST_F(MainMenuTest, NewCampaignHandsTheGameKindToTheCampaignMenu)
{
    SlideIn();
    // y 120 falls in item 0, whose top is at 112.
    Click(200, 120);
    m_nSlideBase = s_nNow;
    FrameAt(800);
    FrameAt(801);
    ASSERT_TRUE(m_pMenu->IsFinished());
    EXPECT_EQ(NextMode(), MODE_CAMPAIGN_MENU);
    const auto* pChoice = dynamic_cast<CCampaignChoiceInfo*>(m_pMenu->GetTransition()->GetPayload());
    ASSERT_NE(pChoice, nullptr);
    // The same kind the menu reports after Init. No campaign comes along yet, just the number 1.
    EXPECT_EQ(pChoice->m_nKind, 3);
    EXPECT_EQ(pChoice->m_nCampaignNumber, 1);
    EXPECT_EQ(pChoice->m_pCampaign, nullptr);
}

TEST_F(MainMenuTest, LaterClickDuringTheSlideOutWins)
{
    SlideIn();
    Click(200, 112 + 70 * 3 + 10); // exit
    m_nSlideBase = s_nNow;
    FrameAt(100);
    // After 100 milliseconds the panel is at -100 and item 2 at 12, so the click lands at x 32.
    Click(Sprite(2)->GetX() + 20, 112 + 70 * 2 + 10); // credits, where the item is now
    EXPECT_EQ(m_pMenu->GetChoice(), CDDModeMenu::CHOICE_CREDITS);
    m_nSlideBase = s_nNow;
    // Longer than the panel's 560 pixels need, even counted from the second click.
    FrameAt(700);
    FrameAt(701);
    EXPECT_EQ(NextMode(), MODE_CREDITS);
}

TEST_F(MainMenuTest, ControlShiftMOpensTheNetworkGame)
{
    SlideIn();
    // The menu follows the held keys through their own down and up messages. M is tried with
    // Control alone, N with both, then M with Shift alone; none of these counts. Shift is not
    // released in between, so pressing Control again completes the pair for the last M.
    Send(MSG_KEYDOWN, VK_CONTROL);
    Send(MSG_KEYDOWN, 'M'); // Shift not held
    Send(MSG_KEYDOWN, VK_SHIFT);
    Send(MSG_KEYDOWN, 'N');
    EXPECT_TRUE(m_pMenu->IsPanelComingIn());
    Send(MSG_KEYUP, VK_CONTROL);
    Send(MSG_KEYDOWN, 'M');
    EXPECT_TRUE(m_pMenu->IsPanelComingIn());
    Send(MSG_KEYDOWN, VK_CONTROL);
    Send(MSG_KEYDOWN, 'M');
    EXPECT_EQ(m_pMenu->GetChoice(), CDDModeMenu::CHOICE_NETWORK);
    m_nSlideBase = s_nNow;
    FrameAt(800);
    FrameAt(801);
    EXPECT_EQ(NextMode(), MODE_MULTI_CONNECT);
}

TEST_F(MainMenuTest, HoverFollowsTheItemUnderTheCursor)
{
    SlideIn();
    // y 190 lies in item 1, whose top is at 182.
    Send(MSG_MOUSEMOVE, 0, PLAT_MakePointParam(200, 190));
    EXPECT_EQ(m_pMenu->GetHoveredItem(), 1);
    // Column 1 of the button picture is the lit look, column 0 the resting one.
    EXPECT_EQ(Sprite(1)->GetCol(), 1);
    Send(MSG_MOUSEMOVE, 0, PLAT_MakePointParam(250, 200)); // within the same item: no new hover
    EXPECT_EQ(m_pMenu->GetHoveredItem(), 1);
    Send(MSG_MOUSEMOVE, 0, PLAT_MakePointParam(900, 700));
    EXPECT_EQ(m_pMenu->GetHoveredItem(), CDDModeMenu::NO_ITEM);
    EXPECT_EQ(Sprite(1)->GetCol(), 0);
    // Leaving must forget the item, or coming back to the same one would pass for no change.
    Send(MSG_MOUSEMOVE, 0, PLAT_MakePointParam(200, 190));
    EXPECT_EQ(m_pMenu->GetHoveredItem(), 1);
}

TEST_F(MainMenuTest, OptionsOpenTheDialogAndItsClosingSlidesThePanelBackIn)
{
    SlideIn();
    Click(200, 112 + 70 + 10);
    m_nSlideBase = s_nNow;
    FrameAt(800);
    FrameAt(801);
    // Unlike the other choices, this one keeps the menu as the current mode and opens a dialog
    // over it.
    ASSERT_NE(m_pMenu->GetDialog(), nullptr);
    EXPECT_EQ(m_pMenu->GetDialog()->GetDialogID(), DIALOG_ID_OPTIONS);
    EXPECT_FALSE(m_pMenu->IsFinished());
    // Closing is a mark on the dialog. The next frame removes the dialog, clears the choice and
    // puts the panel back at -800 for a new slide.
    m_pMenu->GetDialog()->SetClosing(true);
    FrameAt(900);
    EXPECT_EQ(m_pMenu->GetDialog(), nullptr);
    EXPECT_TRUE(m_pMenu->IsPanelComingIn());
    EXPECT_EQ(m_pMenu->GetChoice(), CDDModeMenu::CHOICE_NONE);
    EXPECT_EQ(Sprite(CDDModeMenu::PANEL_ID)->GetX(), -800);
}

CArmyFormation& AddFormation(CFormationSet& set, int nID)
{
    set.GetArmyFormations().push_back(std::make_unique<CArmyFormation>(nID));
    // The set holds its formations by pointer, so this reference stays good when another one is
    // added.
    return *set.GetArmyFormations().back();
}

TEST(MainMenuFormationTest, SlotsNamingMissingDivisionFormationsTakeSlotZero)
{
    CFormationSet set;
    // Division formations 1 and 2 are the ones that exist here; a slot naming another number is
    // broken.
    for (int nID : {1, 2}) set.GetDivFormations().Add(std::make_unique<CDivFormation>(nID));
    CArmyFormation& broken = AddFormation(set, 5);
    // Slot 0 gets values unlike the defaults, so that a copy of it can be told from an untouched
    // slot.
    broken.m_SlotDivFormations[0] = 2;
    broken.m_SlotOrderTypes[0] = 77;
    broken.SetSlotFacing(0, COrientation(360, 45));
    broken.SetSlotPosition(0, CPt2i(100, 50));
    broken.m_SlotDivFormations[3] = 9;
    broken.m_SlotDivFormations[7] = 11;
    CArmyFormation& whole = AddFormation(set, 6);

    EXPECT_TRUE(CDDModeMenu::RepairArmyFormations(set));
    for (int i : {3, 7}) {
        EXPECT_EQ(broken.m_SlotDivFormations[i], 2) << i;
        EXPECT_EQ(broken.m_SlotOrderTypes[i], 77) << i;
        EXPECT_FLOAT_EQ(broken.GetSlotFacing(i, COrientation()).GetAngle(), 45.0f) << i;
        // Slot 0's offset: its x widened by 1.6 for a numbered formation.
        EXPECT_EQ(broken.GetSlotPosition(i), CPt2i(160, 50)) << i;
    }
    // Slot 4 names formation 1, which exists, so it keeps its own place while slots 3 and 7 around
    // it change.
    EXPECT_EQ(broken.m_SlotDivFormations[4], 1);
    EXPECT_EQ(broken.GetSlotPosition(4), CPt2i(200, 0));
    EXPECT_EQ(whole.GetSlotPosition(3), CPt2i(-200, 0));
    // A second pass reports no change: the repaired slots now name formation 2, which exists.
    EXPECT_FALSE(CDDModeMenu::RepairArmyFormations(set)); // nothing left to change

    CFormationSet sound;
    sound.GetDivFormations().Add(std::make_unique<CDivFormation>(1));
    // A new formation's slots name division formation 1, so with that one present there is nothing
    // to repair.
    AddFormation(sound, 7);
    EXPECT_FALSE(CDDModeMenu::RepairArmyFormations(sound));
}

TEST_F(MainMenuTest, FormationFileThatCannotBeReadIsLeftAsItWas)
{
    // The length is given because the zero bytes would otherwise end the string early: four bytes
    // and the seven letters make 11.
    const std::string bytes("\x01\x00\x00\x00garbage", 11);
    m_folder.MakeFile("data/cmn/cmn_data_DatabaseFormationLists.fed", bytes);
    PLAT_ForgetFolders();
    // Called directly, since the file did not exist when SetUp started the menu. A failed read
    // must not lead to a write, so the bytes are compared whole.
    m_pMenu->RepairFormationSet();
    std::ifstream in("data/cmn/cmn_data_DatabaseFormationLists.fed", std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, bytes);
}

} // namespace

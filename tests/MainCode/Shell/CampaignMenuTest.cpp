// Tests of the campaign menu: the popups' staggered drop, the choice by kind, the return button, the
// escape key and the hand-over to the mission briefing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Engine/DDScene.h"
#include "MainCode/Campaign/CampaignChoiceInfo.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Shell/DDModeCMenuVRS.h"
#include "MainCode/Shell/MissionChoiceInfo.h"
#include "Platform/MessageCodes.h"
#include "ShellFixture.h"

namespace {

// The width is also the distance between the cards: they stand at x 7, 307 and 607. The height
// sets how long leaving takes, as the cards move one pixel per millisecond.
constexpr int POPUP_WIDTH = 300;
constexpr int POPUP_HEIGHT = 700;

// Runs the menu on a clock that the tests set themselves. Start and ComeIn note the current time
// as the base and FrameAt counts from there, so each expected position can be worked out from the
// milliseconds given.
class CampaignMenuTest : public CShellTest {
protected:
    void SetUp() override
    {
        CShellTest::SetUp();
        ASSERT_TRUE(WritePicture("images/menu/Menu_Bkgnd.bmp", 64, 48, 0x00402010));
        for (const char* pszClan : {"Vorsan", "Kesrith", "Duvane"})
            ASSERT_TRUE(WritePicture(std::string("images/menu/Menu_ChampaginPopup") + pszClan + ".BMP", POPUP_WIDTH,
                                     POPUP_HEIGHT, 0x00503828));
        ASSERT_TRUE(WritePicture("images/cmn/cmn_btn_ok.bmp", 80, 20, 0x00704830));
        ASSERT_TRUE(WritePicture("images/cmn/cmn_btn_Return.bmp", 80, 20, 0x00704830));
    }
    void Start(int nKind)
    {
        // The kind decides what an OK button hands over: 3 leads to a campaign from a start list,
        // 1 to a clan without a campaign.
        auto pChoice = std::make_unique<CCampaignChoiceInfo>();
        pChoice->m_nKind = nKind;
        ASSERT_EQ(GAME_InitMode(MODE_CAMPAIGN_MENU, std::make_unique<CModeTransition>(std::move(pChoice))), S_OK);
        m_pMenu = static_cast<CDDModeCMenuVRS*>(GAME_GetCurrentMode());
        m_nBase = s_nNow;
    }
    static void WriteStartList(int nCampaignNumber)
    {
        // The list holds a single campaign with id 0, the one the menu looks for in it. It must be
        // written before the OK click that needs it.
        CCampaignDataList list;
        list.Add(new CCampaignData(0));
        ASSERT_TRUE(PLAT_CreateFolders("data/wrld"));
        ASSERT_TRUE(list.WriteFile(CDDModeCMenu::GetStartListPath(nCampaignNumber)));
    }
    void FrameAt(uint32_t nMilliseconds)
    {
        // The time is measured from the base and not from the previous frame, so successive calls
        // need growing values.
        s_nNow = m_nBase + nMilliseconds;
        ASSERT_EQ(GAME_Action(), S_OK);
    }
    // Frames until the popups have come in; the next slide is timed from the last of them.
    void ComeIn()
    {
        // The third card needs 3000 ms to reach its place. One more frame follows, and then the
        // base is moved so that a later slide starts again at 0.
        FrameAt(3000);
        FrameAt(3001);
        m_nBase = s_nNow;
    }
    void Leave()
    {
        // Sets the base to the time of the click or of the last frame. After 700 ms a card of
        // height 700 is wholly above the screen, and the next frame lets the mode finish.
        m_nBase = s_nNow;
        FrameAt(700);
        FrameAt(701);
    }
    static void Send(uint32_t nMessage, MSG_WPARAM wParam, int x, int y)
    {
        GAME_WindowProc(nullptr, nMessage, wParam, PLAT_MakePointParam(x, y));
    }
    static void Click(int x, int y)
    {
        Send(MSG_LBUTTONDOWN, MK_LBUTTON, x, y);
        Send(MSG_LBUTTONUP, 0, x, y);
    }
    // The button's picture is 80 by 20 and rests at y 608, so y 615 lies inside it. This holds
    // only once the cards have come in.
    static CPt2i OkButton(int i) { return CPt2i(7 + POPUP_WIDTH * i + 230, 615); }
    int PopupY(int i) const { return m_pMenu->GetScene()->GetSprite(CDDModeCMenu::FIRST_POPUP_ID + i)->GetY(); }
    int NextMode() const { return GAME_GetCurrentMode()->GetTransition()->GetNextMode(); }

    CDDModeCMenuVRS* m_pMenu = nullptr;
    uint32_t m_nBase = 0;
};

} // namespace

TEST_F(CampaignMenuTest, PopupsDropInStaggeredWithTitlesFallingTwiceAsFast)
{
    Start(3);
    const CDDScene* pScene = m_pMenu->GetScene();
    EXPECT_EQ(pScene->GetSprite(CDDModeCMenu::FIRST_POPUP_ID + 2)->GetX(), 7 + 2 * POPUP_WIDTH);
    FrameAt(500);
    // Card i stands at the elapsed time less 1000 x (i + 1), but never below 0. At 500 ms this
    // gives -500, -1500 and -2500.
    EXPECT_EQ(PopupY(0), -500);
    EXPECT_EQ(PopupY(1), -1500);
    EXPECT_EQ(PopupY(2), -2500);
    // The title's offset is twice the card's, 2 x -500 = -1000, plus its resting place of 120. The
    // OK button moves with the card itself, hence -500 + 608.
    EXPECT_EQ(pScene->GetText(0)->GetY(), -1000 + 120);
    EXPECT_EQ(pScene->GetSprite(CDDModeCMenu::FIRST_OK_ID)->GetY(), -500 + 608);
    FrameAt(1500);
    EXPECT_EQ(PopupY(0), 0);
    // At 1500 ms the first card has been in place for 500 ms and stays at 0, while the second is
    // at 1500 - 2000 = -500.
    EXPECT_EQ(PopupY(1), -500);
    ComeIn();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PopupY(i), 0);
    EXPECT_EQ(pScene->GetText(2)->GetY(), 120);
    EXPECT_FALSE(m_pMenu->IsFinished());
}

TEST_F(CampaignMenuTest, StartingCampaignOkOnThirdPopupHandsTheThirdListsCampaign)
{
    // The third popup stands for campaign number 3, so this is the list that has to exist. Popups
    // count from 0 and campaign numbers from 1.
    WriteStartList(3);
    Start(3);
    ComeIn();
    Click(OkButton(2).x, OkButton(2).y);
    EXPECT_FALSE(m_pMenu->ArePopupsComingIn());
    FrameAt(350);
    // On the way out a card that had come to rest is at minus the time since the click.
    EXPECT_EQ(PopupY(0), -350);
    Leave();
    ASSERT_TRUE(m_pMenu->IsFinished());
    EXPECT_EQ(NextMode(), MODE_MISSION);
    auto* pChoice = dynamic_cast<CMissionChoiceInfo*>(GAME_GetCurrentMode()->GetTransition()->GetPayload());
    ASSERT_NE(pChoice, nullptr);
    EXPECT_EQ(pChoice->m_nKind, 3);
    EXPECT_EQ(pChoice->m_nCampaignNumber, 3);
    ASSERT_NE(pChoice->m_pCampaign, nullptr);
    EXPECT_EQ(pChoice->m_pCampaign->m_nCampaignID, 0);
}

TEST_F(CampaignMenuTest, ChosenClanOkOnSecondPopupHandsClanNineAndNoCampaign)
{
    Start(1);
    ComeIn();
    // With kind 1 the second card stands for clan 9. No start list is written here, and the record
    // must come without a campaign.
    Click(OkButton(1).x, OkButton(1).y);
    Leave();
    ASSERT_TRUE(m_pMenu->IsFinished());
    EXPECT_EQ(NextMode(), MODE_MISSION);
    auto* pChoice = dynamic_cast<CMissionChoiceInfo*>(GAME_GetCurrentMode()->GetTransition()->GetPayload());
    ASSERT_NE(pChoice, nullptr);
    EXPECT_EQ(pChoice->m_nKind, 1);
    EXPECT_EQ(pChoice->m_nClan, 9);
    EXPECT_EQ(pChoice->m_nSecondValue, 0);
    EXPECT_EQ(pChoice->m_pCampaign, nullptr);
}

TEST_F(CampaignMenuTest, ReleaseOverAnotherOkButtonDoesNothing)
{
    Start(3);
    ComeIn();
    Send(MSG_LBUTTONDOWN, MK_LBUTTON, OkButton(0).x, OkButton(0).y);
    // The press shows column 1 on the first button. Releasing over the second must restore column
    // 0 and choose neither, so the cards remain in their coming-in state.
    EXPECT_EQ(m_pMenu->GetScene()->GetSprite(CDDModeCMenu::FIRST_OK_ID)->GetCol(), 1);
    Send(MSG_LBUTTONUP, 0, OkButton(1).x, OkButton(1).y);
    EXPECT_EQ(m_pMenu->GetScene()->GetSprite(CDDModeCMenu::FIRST_OK_ID)->GetCol(), 0);
    EXPECT_TRUE(m_pMenu->ArePopupsComingIn());
    EXPECT_EQ(m_pMenu->GetResult(), CDDModeCMenu::RESULT_NONE);
}

TEST_F(CampaignMenuTest, ReturnActsOnlyWhileThePopupsComeInOrRest)
{
    Start(3);
    FrameAt(1200);
    // At 1200 ms the second and third cards are still on their way, and the return button already
    // works.
    Click(930, 725);
    EXPECT_EQ(m_pMenu->GetResult(), CDDModeCMenu::RESULT_MAIN_MENU);
    EXPECT_FALSE(m_pMenu->ArePopupsComingIn());
    Leave();
    ASSERT_TRUE(m_pMenu->IsFinished());
    EXPECT_EQ(NextMode(), MODE_MAIN_MENU);
    EXPECT_EQ(GAME_GetCurrentMode()->GetTransition()->GetPayload(), nullptr);

    Start(1);
    ComeIn();
    Click(OkButton(0).x, OkButton(0).y);
    // The OK click has set the cards leaving, so the return click comes too late and must not
    // replace the mission as the result.
    Click(930, 725);
    EXPECT_EQ(m_pMenu->GetResult(), CDDModeCMenu::RESULT_MISSION);
}

TEST_F(CampaignMenuTest, EscapeMakesThePopupsLeaveFromWhereTheyAre)
{
    Start(3);
    FrameAt(500);
    GAME_WindowProc(nullptr, MSG_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(m_pMenu->GetResult(), CDDModeCMenu::RESULT_ESC_MENU);
    m_nBase = s_nNow;
    // On the way out a card is at minus the elapsed time, unless it is already higher. After 100
    // ms that would be -100, but the first card was at -500 and waits there; after 600 ms it has
    // moved to -600. The second, at -1500, has not moved yet.
    FrameAt(100);
    EXPECT_EQ(PopupY(0), -500) << "leaves from where it was";
    FrameAt(600);
    EXPECT_EQ(PopupY(0), -600);
    EXPECT_EQ(PopupY(1), -1500);
    EXPECT_FALSE(m_pMenu->IsFinished());
}

TEST_F(CampaignMenuTest, StartListWithoutItsCampaignGoesBackToTheMainMenuWithABoxNamingWhy)
{
    const struct {
        int nCampaignInList; // -1: no list
        // The order matters: the first case needs the list file to be absent, and the second one
        // writes it. The second list can be read but holds campaign 5 where 0 is looked for, which
        // gives a different reason.
        const char* pszWhy;
    } cases[] = {
        {-1, "data/wrld/wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M2.ste could not be read"},
        {5, "data/wrld/wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M2.ste holds no campaign 0"},
    };
    for (const auto& c : cases) {
        if (c.nCampaignInList >= 0) {
            CCampaignDataList list;
            list.Add(new CCampaignData(c.nCampaignInList));
            ASSERT_TRUE(PLAT_CreateFolders("data/wrld"));
            ASSERT_TRUE(list.WriteFile(CDDModeCMenu::GetStartListPath(2)));
        }
        Start(3);
        ComeIn();
        // The message box arrives on the error stream here, so the click and the whole way out are
        // captured and the full text is compared, including the reason.
        testing::internal::CaptureStderr();
        Click(OkButton(1).x, OkButton(1).y);
        Leave();
        const std::string shown = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(m_pMenu->IsFinished());
        EXPECT_EQ(NextMode(), MODE_MAIN_MENU);
        EXPECT_EQ(GAME_GetCurrentMode()->GetTransition()->GetPayload(), nullptr);
        EXPECT_EQ(shown, std::string("Torvask - Error: The campaign cannot start: its start list ") + c.pszWhy +
                             ". Back to the main menu.\n");
    }
}

// A card that does not load is named on the error stream; its slot keeps its place, title and OK
// button, so the other cards stay in theirs and its campaign can still be chosen.
TEST_F(CampaignMenuTest, ACutCardKeepsItsSlotAndItsCampaign)
{
    const char* const cards[] = {"Vorsan", "Kesrith", "Duvane"};
    for (int nCut = 0; nCut < 3; ++nCut) {
        SCOPED_TRACE(cards[nCut]);
        // All three pictures are written anew in each round, because the one shortened in the
        // round before would otherwise still be broken and cause a second warning.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(WritePicture(std::string("images/menu/Menu_ChampaginPopup") + cards[i] + ".BMP", POPUP_WIDTH,
                                     POPUP_HEIGHT, 0x00503828));
        const std::string cut = std::string("images/menu/Menu_ChampaginPopup") + cards[nCut] + ".BMP";
        // 1000 bytes are far too few for a picture of 300 by 700, so the file exists but cannot be
        // read in full.
        std::filesystem::resize_file(cut, 1000);
        WriteStartList(nCut + 1);
        // The cards are loaded while the mode starts, so the capture covers just that. The exact
        // comparison also shows that the two whole cards give no warning.
        testing::internal::CaptureStderr();
        Start(3);
        const std::string warned = testing::internal::GetCapturedStderr();
        EXPECT_EQ(warned, "Torvask: warning: the picture " + cut + " could not be read\n");
        ComeIn();
        const CDDScene* pScene = m_pMenu->GetScene();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(pScene->GetSprite(CDDModeCMenu::FIRST_POPUP_ID + i)->GetX(), 7 + i * POPUP_WIDTH) << i;
            ASSERT_NE(pScene->GetText(i), nullptr) << i;
            EXPECT_EQ(pScene->GetText(i)->GetX(), 7 + i * POPUP_WIDTH + 30) << i;
        }
        // Clicks the OK button of the very card that did not load; its campaign number is still
        // its slot plus 1.
        Click(OkButton(nCut).x, OkButton(nCut).y);
        Leave();
        ASSERT_TRUE(m_pMenu->IsFinished());
        EXPECT_EQ(NextMode(), MODE_MISSION);
        auto* pChoice = dynamic_cast<CMissionChoiceInfo*>(GAME_GetCurrentMode()->GetTransition()->GetPayload());
        ASSERT_NE(pChoice, nullptr);
        EXPECT_EQ(pChoice->m_nCampaignNumber, nCut + 1);
    }
}

TEST_F(CampaignMenuTest, WithoutARecordTheKindStaysUnset)
{
    // Without a transition the menu has no choice to take over and must keep its initial values:
    // kind -1 and campaign number 1.
    ASSERT_EQ(GAME_InitMode(MODE_CAMPAIGN_MENU, nullptr), S_OK);
    auto* pMenu = static_cast<CDDModeCMenuVRS*>(GAME_GetCurrentMode());
    EXPECT_EQ(pMenu->GetCampaignChoice().m_nKind, -1);
    EXPECT_EQ(pMenu->GetCampaignChoice().m_nCampaignNumber, 1);
    EXPECT_EQ(pMenu->GetModeID(), MODE_CAMPAIGN_MENU);
}

// Tests of the mission briefing: background and description by campaign, the panel's drop and rise,
// OK and return, and the hand-over to the engagement briefing.
#include <gtest/gtest.h>

#include "Engine/DDScene.h"
#include "MainCode/Campaign/CampaignChoiceInfo.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Shell/BriefingStartInfo.h"
#include "MainCode/Shell/DDModeMissionVRS.h"
#include "Platform/MessageCodes.h"
#include "ShellFixture.h"

namespace {

// The briefing is started with a choice of kind and campaign number, then driven by a hand-set
// clock and mouse messages. The panel drops one pixel a millisecond from 1000 above its resting
// place, and a choice sends it back up. Once it is out of sight the mode asks for its successor,
// and the tests look at the data handed over with that request. Times count from the start of the
// mode at first; after a click the test must move the base to the present.
constexpr int PANEL_HEIGHT = 760;

class MissionBriefingTest : public CShellTest {
protected:
    void SetUp() override
    {
        CShellTest::SetUp();
        // Three backgrounds, because the campaign number decides which one is loaded.
        for (const char* pszName : {"German", "Allies", "Soviet"})
            ASSERT_TRUE(WritePicture(std::string("images/mission/mission_Bkgnd") + pszName + ".bmp", 64, 48, 0x00402010));
        ASSERT_TRUE(WritePicture("images/mission/mission_menu.bmp", 1024, PANEL_HEIGHT, 0x00503828));
        ASSERT_TRUE(WritePicture("images/cmn/cmn_btn_ok.bmp", 80, 20, 0x00704830));
        ASSERT_TRUE(WritePicture("images/cmn/cmn_btn_Return.bmp", 80, 20, 0x00704830));
    }
    // Kind 3 with a campaign of its own, or kind 1 without one.
    void Start(int nKind, int nCampaignNumber)
    {
        auto pChoice = std::make_unique<CMissionChoiceInfo>();
        pChoice->m_nKind = nKind;
        pChoice->m_nCampaignNumber = nCampaignNumber;
        if (nKind == 3) pChoice->m_pCampaign = std::make_unique<CCampaignData>(0);
        // The choice passes into the transition and from there to the mode, so the test cannot
        // look at it afterwards.
        ASSERT_EQ(GAME_InitMode(MODE_MISSION, std::make_unique<CModeTransition>(std::move(pChoice))), S_OK);
        // Fetched anew at each start, as the earlier mode is gone by then.
        m_pMode = static_cast<CDDModeMissionVRS*>(GAME_GetCurrentMode());
        m_nBase = s_nNow;
    }
    void FrameAt(uint32_t nMilliseconds)
    {
        s_nNow = m_nBase + nMilliseconds;
        ASSERT_EQ(GAME_Action(), S_OK);
    }
    static void Click(int x, int y)
    {
        GAME_WindowProc(nullptr, MSG_LBUTTONDOWN, MK_LBUTTON, PLAT_MakePointParam(x, y));
        GAME_WindowProc(nullptr, MSG_LBUTTONUP, 0, PLAT_MakePointParam(x, y));
    }
    int PanelY() const { return m_pMode->GetScene()->GetSprite(CDDModeMissionVRS::PANEL_ID)->GetY(); }
    CModeTransition* Transition() const { return GAME_GetCurrentMode()->GetTransition(); }

    CDDModeMissionVRS* m_pMode = nullptr;
    uint32_t m_nBase = 0;
};

} // namespace

TEST_F(MissionBriefingTest, CampaignNumberChoosesBackgroundAndDescription)
{
    // 7 stands for a number without texts of its own: it takes the German background and the first
    // campaign's description.
    const struct {
        int nNumber;
        const char* pszBackground;
        const char* pszKey;
    } cases[] = {
        {2, "mission_BkgndAllies", "LOCALTEXT_VRS_CMPG2_DESCRIPTION"},
        {3, "mission_BkgndSoviet", "LOCALTEXT_VRS_CMPG3_DESCRIPTION"},
        {7, "mission_BkgndGerman", "LOCALTEXT_VRS_CMPG1_DESCRIPTION"},
    };
    for (const auto& c : cases) {
        Start(3, c.nNumber);
        EXPECT_NE(std::string(m_pMode->GetBackgroundPath()).find(c.pszBackground), std::string::npos) << c.nNumber;
        EXPECT_STREQ(m_pMode->GetDescriptionKey(), c.pszKey);
        const CDDSprite* pPanel = m_pMode->GetScene()->GetSprite(CDDModeMissionVRS::PANEL_ID);
        ASSERT_NE(pPanel, nullptr);
        ASSERT_NE(pPanel->GetLabel(), nullptr);
        EXPECT_EQ(pPanel->GetLabel()->GetWidth(), 841);
    }
}

TEST_F(MissionBriefingTest, OkWhileDroppingRaisesThePanelAndHandsTheCampaignOn)
{
    Start(3, 2);
    FrameAt(400);
    // 400 milliseconds into the drop: -1000 + 400.
    EXPECT_EQ(PanelY(), -600);
    // A release over OK counts even without the press.
    GAME_WindowProc(nullptr, MSG_LBUTTONUP, 0, PLAT_MakePointParam(410, -600 + 705));
    EXPECT_EQ(m_pMode->GetChoice(), CDDModeMission::CHOICE_ENGAGEMENT);
    // The rise is timed from the release, not from the start of the drop.
    m_nBase = s_nNow;
    FrameAt(300);
    EXPECT_EQ(PanelY(), -600) << "rises from where it was";
    // The rise is reckoned from the resting place, but the panel must not jump down to it. At 300
    // milliseconds it would be at -300, below where it stands, so it waits at -600; at 700 it has
    // caught up and moves on to -700.
    FrameAt(700);
    EXPECT_EQ(PanelY(), -700);
    EXPECT_FALSE(m_pMode->IsFinished());
    FrameAt(1000);
    // 1000 milliseconds would give -1000; the panel stops at its own height, just out of sight.
    // The next frame then asks for the new mode.
    EXPECT_EQ(PanelY(), -PANEL_HEIGHT);
    FrameAt(1001);
    ASSERT_TRUE(m_pMode->IsFinished());
    EXPECT_EQ(Transition()->GetNextMode(), MODE_ENGAGEMENT_BRIEFING);
    auto* pStart = dynamic_cast<CBriefingStartInfo*>(Transition()->GetPayload());
    ASSERT_NE(pStart, nullptr);
    ASSERT_NE(pStart->m_pCampaign, nullptr);
    // The campaign number from the choice, 2, is carried on in the campaign itself.
    EXPECT_EQ(pStart->m_pCampaign->m_nStartChoice, 2);
}

TEST_F(MissionBriefingTest, WithoutACampaignOkReadsTheMasterListAndWithoutOneGoesToTheMainMenu)
{
    // Kind 1 brings no campaign, so OK has to fetch one from the master list, which does not exist
    // yet.
    Start(1, 1);
    FrameAt(1000);
    EXPECT_EQ(PanelY(), 0);
    Click(410, 705);
    m_nBase = s_nNow;
    FrameAt(1000);
    FrameAt(1001);
    ASSERT_TRUE(m_pMode->IsFinished());
    EXPECT_EQ(Transition()->GetNextMode(), MODE_MAIN_MENU);
    // Without a list there is nothing to start: one message box, then the main menu with no data.
    EXPECT_EQ(Transition()->GetPayload(), nullptr);
    ASSERT_EQ(s_messageBoxes.size(), 1u);
    // rfind from position 0 can match just at the very start, so this tests the beginning of the
    // text and leaves the rest open.
    EXPECT_EQ(s_messageBoxes[0].rfind("Torvask - Error: The campaign cannot start: its start list ", 0), 0u)
        << s_messageBoxes[0];

    CCampaignDataList list;
    list.Add(new CCampaignData(0));
    // The folder has to exist before the list can be written into it.
    ASSERT_TRUE(PLAT_CreateFolders("data/wrld"));
    ASSERT_TRUE(list.WriteFile(CDDModeMission::MASTER_LIST_PATH));
    // The same start and clicks as before, now with a list of one campaign on disk, lead to the
    // engagement briefing.
    Start(1, 1);
    FrameAt(1000);
    Click(410, 705);
    m_nBase = s_nNow;
    FrameAt(1000);
    FrameAt(1001);
    ASSERT_TRUE(m_pMode->IsFinished());
    EXPECT_EQ(Transition()->GetNextMode(), MODE_ENGAGEMENT_BRIEFING);
    auto* pStart = dynamic_cast<CBriefingStartInfo*>(Transition()->GetPayload());
    ASSERT_NE(pStart, nullptr);
    ASSERT_NE(pStart->m_pCampaign, nullptr);
    // Set from the choice's campaign number, 1, for a campaign read from the list as well.
    EXPECT_EQ(pStart->m_pCampaign->m_nStartChoice, 1);
}

TEST_F(MissionBriefingTest, ReturnGoesBackToTheCampaignMenuWithTheKind)
{
    Start(1, 1);
    // The full drop brings the panel to 0, so the Return button is clicked at its resting place
    // near the top.
    FrameAt(1000);
    Click(520, 5);
    EXPECT_EQ(m_pMode->GetChoice(), CDDModeMission::CHOICE_RETURN);
    m_nBase = s_nNow;
    FrameAt(1000);
    FrameAt(1001);
    ASSERT_TRUE(m_pMode->IsFinished());
    EXPECT_EQ(Transition()->GetNextMode(), MODE_CAMPAIGN_MENU);
    auto* pChoice = dynamic_cast<CCampaignChoiceInfo*>(Transition()->GetPayload());
    ASSERT_NE(pChoice, nullptr);
    // The kind travels back with the request, so the campaign menu can open for the same kind of
    // game.
    EXPECT_EQ(pChoice->m_nKind, 1);
}

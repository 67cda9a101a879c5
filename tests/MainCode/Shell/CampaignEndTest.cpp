// Tests of the campaign end: splash and ruler description tables, the years on the throne, the click
// flow to the report, the successor list, continuing on the world map and returning to the menu.
#include <gtest/gtest.h>

#include <cstdio>

#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/CampaignEndInfo.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"
#include "MainCode/Dialogs/DDDlgSuccessorSel.h"
#include "MainCode/Shell/DDModeCmpgnEnd.h"
#include "MainCode/Shell/WrldModeStartInfo.h"
#include "Platform/MessageCodes.h"
#include "ShellFixture.h"

namespace {

constexpr int CLAN = 12;
constexpr int RULER_ID = 120;
constexpr int CAMPAIGN_ID = 3;

// Clan 12 with its capital (castle 1) and a second castle (2), a ruler with a reign record from
// January 1549; the campaign stands in March 1550.
std::unique_ptr<CCampaignData> MakeCampaign()
{
    // The month in a date counts from 0, so from the start of the reign at (1549, 0) to (1550, 3)
    // there are 15 months. The years shown in the report depend on this distance.
    auto pCampaign = std::make_unique<CCampaignData>(CAMPAIGN_ID);
    pCampaign->m_CampaignMonth = CDate(1550, 3);
    pCampaign->m_nPlayerNationID = CLAN;
    CNation* pClan = pCampaign->CreateNewNation(CLAN);
    for (int nId : {1, 2}) {
        // A castle is entered in the clan's list and in the campaign's, and it carries the clan
        // both as pointer and as id. Code that walks either list or follows either link must find
        // the same castle.
        auto* pCastle = new CCastle();
        pCastle->m_nId = nId;
        pCastle->m_pCampaign = pCampaign.get();
        pCastle->m_pNation = pClan;
        pCastle->m_nNationId = CLAN;
        pClan->m_Castles.Add(pCastle);
        pCampaign->m_CastleList.Add(pCastle);
    }
    // The capital's id has to be set, and its castle added, before GetCapital is used below for
    // the ruler's place and for the residents.
    pClan->m_nCapitalId = 1;
    CPerson* pRuler = pCampaign->CreateNewPerson(RULER_ID);
    pRuler->m_nJob = JOB_RULER;
    pRuler->m_nBirthYear = 1510;
    pRuler->m_nNationId = CLAN;
    pRuler->m_nBaseCastleId = 1;
    pRuler->m_pCastle = pClan->GetCapital();
    pRuler->m_nIdentity = 0;
    pClan->GetCapital()->m_Residents.Add(pRuler);
    pClan->m_pRuler = pRuler;
    auto* pReign = new CHistory();
    pReign->m_nID = 1;
    pReign->m_nPersonID = RULER_ID;
    pReign->m_nNationID = CLAN;
    pReign->m_StartDate = CDate(1549, 0);
    pReign->m_nCounters[HISTORY_BATTLES_WON] = 4;
    pReign->m_nCounters[HISTORY_BATTLES_LOST] = 1;
    // One and the same record goes into the campaign's history and into the ruler's references, so
    // an end date written through one is seen through the other.
    pCampaign->m_HistoryList.PushFront(pReign);
    pRuler->m_HistoryRefs.PushFront(pReign);
    return pCampaign;
}

// An adult son of the ruler at the castle, eligible by his popularity.
CPerson* AddSon(CCampaignData& campaign, int nId, int nPopularity, int nCastleId)
{
    // He counts as a relative through the father id and is 25 when the campaign stands in 1550.
    // The castle must be 1 or 2, because the looked-up pointer is used without a check. He is also
    // entered among its residents, which the move to the capital has to keep in step.
    CPerson* pSon = campaign.CreateNewPerson(nId);
    pSon->m_nJob = JOB_GENERAL;
    pSon->m_nBirthYear = 1525;
    pSon->m_nNationId = CLAN;
    pSon->m_nFatherId = RULER_ID;
    pSon->m_bMale = 1;
    pSon->m_bAlive = 1;
    pSon->m_nPopularity = nPopularity;
    pSon->m_nBaseCastleId = nCastleId;
    pSon->m_pCastle = campaign.m_CastleList.FindByID(nCastleId);
    pSon->m_pCastle->m_Residents.Add(pSon);
    return pSon;
}

// Drives the real mode through the game's own entry points: Start puts the campaign into the
// mode's start record, mouse messages go through the window procedure, and GAME_Action runs a
// frame. The usual order is Start, ToReport, PressOk and then an answer to the dialog through
// CloseDialog.
class CampaignEndTest : public CShellTest {
protected:
    void SetUp() override
    {
        CShellTest::SetUp();
        // The OK button needs its picture, here 80 by 20. It is written after the base set-up and
        // before a mode is started.
        ASSERT_TRUE(WritePicture("images/wrld/wrld_btn_ok_small.BMP", 80, 20, 0x00704830));
    }
    void Start(std::unique_ptr<CCampaignData> pCampaign, bool bVictory)
    {
        // The campaign moves into the start record and with it into the mode. A test that wants to
        // look at the campaign later has to take a raw pointer before calling this.
        auto pInfo = std::make_unique<CCampaignEndInfo>();
        pInfo->m_bVictory = bVictory ? 1 : 0;
        pInfo->m_pCampaign = std::move(pCampaign);
        ASSERT_EQ(GAME_InitMode(MODE_CAMPAIGN_END, std::make_unique<CModeTransition>(std::move(pInfo))), S_OK);
        m_pMode = static_cast<CDDModeCmpgnEnd*>(GAME_GetCurrentMode());
    }
    static void Message(uint32_t nMessage, int x, int y)
    {
        // The button flag goes only with the press; on release the left button is already up, so
        // the flags are 0.
        GAME_WindowProc(nullptr, nMessage, nMessage == MSG_LBUTTONDOWN ? MK_LBUTTON : 0, PLAT_MakePointParam(x, y));
    }
    static void Click(int x, int y)
    {
        Message(MSG_LBUTTONDOWN, x, y);
        Message(MSG_LBUTTONUP, x, y);
    }
    // Splash click (the video cannot play, so it ends at the next frame), then the report.
    void ToReport()
    {
        Click(10, 10);
        ASSERT_EQ(GAME_Action(), S_OK);
        ASSERT_TRUE(m_pMode->IsReportShown());
    }
    // The point lies on the report's OK button, so ToReport has to come first.
    void PressOk() { Click(905, 705); }
    CModeTransition* Transition() const { return m_pMode->GetTransition(); }

    CDDModeCmpgnEnd* m_pMode = nullptr;
};

} // namespace

TEST(CampaignEndTables, RulerDescriptionKeyByScoreLevels)
{
    struct Case {
        int nBravery, nHonour, nAchievement;
        const char* pszKey;
    };
    // Each score has three levels: below 33 is low, 33 to 67 is medium, and 68 or more is high.
    // The rows test both sides of each border. A negative score counts as high, as the bravery of
    // -1 shows, and so does 101, which is above 100.
    const Case cases[] = {
        {32, 33, 68, "LOCALTEXT_VRS_CMPGNEND_RULER_DESC_LOW_BRV_MED_HNR_HI_ACH"},
        {0, 67, 100, "LOCALTEXT_VRS_CMPGNEND_RULER_DESC_LOW_BRV_MED_HNR_HI_ACH"},
        {33, 68, 32, "LOCALTEXT_VRS_CMPGNEND_RULER_DESC_MED_BRV_HI_HNR_LOW_ACH"},
        {-1, 101, 50, "LOCALTEXT_VRS_CMPGNEND_RULER_DESC_HI_BRV_HI_HNR_MED_ACH"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDDModeCmpgnEnd::GetRulerDescriptionKey(c.nBravery, c.nHonour, c.nAchievement), c.pszKey);
}

TEST(CampaignEndTables, SplashByOutcomeAndCauseOfDeath)
{
    CPerson subject(false);
    struct Case {
        bool bVictory, bDeceased;
        int nCause;
        const char* pszEnd;
    };
    // Victory wins over the cause of death, and a cause counts only if the subject is deceased:
    // cause 7 without a death still shows the collapsed empire. For the dead, 7 is the natural
    // death and 9 and 10 are battle; the other causes tried, 11 and 3, fall back to the collapse.
    const Case cases[] = {
        {true, true, 7, "victory.jpg"},        {false, false, 7, "empirecollapsed.jpg"},
        {false, true, 7, "deadbynatural.jpg"}, {false, true, 9, "deadbybattle.jpg"},
        {false, true, 10, "deadbybattle.jpg"}, {false, true, 11, "empirecollapsed.jpg"},
        {false, true, 3, "empirecollapsed.jpg"},
    };
    for (const Case& c : cases) {
        subject.m_nCauseOfDeath = c.nCause;
        EXPECT_EQ(CDDModeCmpgnEnd::GetSplashPath(c.bVictory, c.bDeceased, &subject),
                  std::string("images\\cmpgnend\\cmpgnend_splash_bkgnd_") + c.pszEnd);
    }
    // Deceased but without a person there is no cause to look at, so the general defeat picture is
    // used.
    EXPECT_EQ(CDDModeCmpgnEnd::GetSplashPath(false, true, nullptr),
              "images\\cmpgnend\\cmpgnend_splash_bkgnd_empirecollapsed.jpg");
}

TEST(CampaignEndTables, YearsOnThroneRoundHalfYearsUp)
{
    // January 1549 to month 5 of 1550 is 17 months, or 1 year and 5 months, and gives 1. One month
    // more makes 18, exactly a year and a half, and gives 2.
    EXPECT_EQ(CDDModeCmpgnEnd::GetYearsOnThrone(CDate(1549, 0), CDate(1550, 5)), 1);
    EXPECT_EQ(CDDModeCmpgnEnd::GetYearsOnThrone(CDate(1549, 0), CDate(1550, 6)), 2);
    EXPECT_EQ(CDDModeCmpgnEnd::GetYearsOnThrone(CDate(1549, 0), CDate(1549, 0)), 0);
}

TEST_F(CampaignEndTest, VictoryPlaysVideoShowsReportAndOkReturnsToMenu)
{
    Start(MakeCampaign(), true);
    EXPECT_EQ(m_pMode->GetBackgroundPath(), "images\\cmpgnend\\cmpgnend_splash_bkgnd_victory.jpg");
    // The ratings are recorded at once: the reign ends now.
    const CHistory* pReign = m_pMode->GetSubjectHistory();
    ASSERT_NE(pReign, nullptr);
    // Zero months between the end of the reign and the campaign's date: the end was written on
    // entering the mode, before the splash was clicked away.
    EXPECT_EQ(pReign->m_EndDate.GetMonthsSince(CDate(1550, 3)), 0);
    ToReport();
    EXPECT_TRUE(m_pMode->IsVideoStarted());
    EXPECT_NE(m_pMode->GetScene()->GetText(2), nullptr);
    const auto text = [this](int nID) {
        const CTextBlock* pText = m_pMode->GetScene()->GetText(nID);
        return pText && pText->GetText() ? std::u16string(pText->GetText()) : std::u16string(u"<none>");
    };
    // No name look-up file: the name is unknown and shown as "--".
    EXPECT_EQ(text(35), u"--");
    EXPECT_EQ(text(38), u"1"); // 15 months on the throne
    EXPECT_EQ(text(39), u"5");
    EXPECT_EQ(text(40), u"  4 /   1");
    EXPECT_EQ(text(58), u"  4 /   1");
    // The same getter named the splash before; reaching the report has replaced the picture.
    EXPECT_EQ(m_pMode->GetBackgroundPath(), "images\\cmpgnend\\cmpgnend_report_bkgnd Vorsan.jpg");
    Message(MSG_LBUTTONDOWN, 905, 705);
    // Column 1 of the button's picture is the pressed state, column 0 the normal one. The press
    // alone only changes the picture; the action follows on release.
    EXPECT_EQ(m_pMode->GetScene()->GetSprite(CDDModeCmpgnEnd::OK_BUTTON_ID)->GetCol(), 1);
    Message(MSG_LBUTTONUP, 905, 705);
    // After a victory there is no succession to settle, so OK opens no dialog and leads straight
    // to the main menu.
    EXPECT_EQ(m_pMode->GetDialog(), nullptr);
    EXPECT_EQ(Transition()->GetNextMode(), MODE_MAIN_MENU);
}

TEST_F(CampaignEndTest, OkReleasedOffTheButtonDoesNothing)
{
    Start(MakeCampaign(), true);
    ToReport();
    Message(MSG_LBUTTONDOWN, 905, 705);
    Message(MSG_LBUTTONUP, 500, 500);
    // The button goes back to its normal picture, but the mode stays on the report, because press
    // and release must both hit the button.
    EXPECT_EQ(m_pMode->GetScene()->GetSprite(CDDModeCmpgnEnd::OK_BUTTON_ID)->GetCol(), 0);
    EXPECT_FALSE(m_pMode->IsFinished());
}

TEST_F(CampaignEndTest, FiveMostPopularRelativesAreOfferedMostPopularFirst)
{
    auto pCampaign = MakeCampaign();
    // Seven sons in mixed order: the two lowest, 300 and 400, have to drop out, and the other five
    // must come out sorted from 900 down to 500. The child counts hold one entry for each of those
    // five.
    const int anPopularity[] = {300, 700, 400, 900, 500, 800, 600};
    for (int i = 0; i < 7; ++i) AddSon(*pCampaign, 200 + i, anPopularity[i], 1);
    Start(std::move(pCampaign), false);
    ToReport();
    PressOk();
    std::vector<int> popularity;
    for (const CPerson* p : m_pMode->GetCandidates()) popularity.push_back(p->m_nPopularity);
    EXPECT_EQ(popularity, (std::vector<int>{900, 800, 700, 600, 500}));
    EXPECT_EQ(m_pMode->GetChildCounts().GetCount(), 5);
    ASSERT_NE(dynamic_cast<CDDDlgSuccessorSel*>(m_pMode->GetDialog()), nullptr);
}

TEST_F(CampaignEndTest, ChosenSuccessorBecomesRulerAndCampaignGoesToWorldMap)
{
    auto pCampaign = MakeCampaign();
    // The most popular son lives away from the capital on purpose, so that choosing him also tests
    // his move. The third son has a spouse id and must be marked as married.
    CPerson* pFar = AddSon(*pCampaign, 201, 900, 2);
    CPerson* pHome = AddSon(*pCampaign, 202, 400, 1);
    AddSon(*pCampaign, 203, 600, 2)->m_nSpouseId = 999;
    // Taken before the campaign is moved away. It stays usable after the dialog closes because the
    // campaign then lives on in the transition's start record.
    CCampaignData* pRaw = pCampaign.get();
    Start(std::move(pCampaign), false);
    ToReport();
    PressOk();
    EXPECT_EQ(m_pMode->GetMarriedMarks().GetCount(), 3);
    int nMarried = 0;
    // The marks are looked up by person id and not by the position in the list of candidates.
    ASSERT_TRUE(m_pMode->GetMarriedMarks().Lookup(203, nMarried));
    EXPECT_EQ(nMarried, 1);
    auto* pDialog = dynamic_cast<CDDDlgSuccessorSel*>(m_pMode->GetDialog());
    ASSERT_NE(pDialog, nullptr);
    // Stands in for the player's click: the test fills in the dialog's answer, and CloseDialog
    // makes the mode act on it. Options count from 1, so option 1 is the first candidate, here the
    // one with popularity 900.
    pDialog->m_bOk = 1;
    pDialog->m_nChosenOption = 1; // the most popular: the son at the other castle
    m_pMode->CloseDialog();
    CNation* pClan = pRaw->m_NationList.FindByID(CLAN);
    EXPECT_EQ(pClan->m_pRuler, pFar);
    EXPECT_EQ(pFar->m_nJob, JOB_RULER);
    // He came from castle 2, so taking the throne has moved him to the capital. The other son
    // already lived there and stays.
    EXPECT_EQ(pFar->GetCastle(), pClan->GetCapital());
    EXPECT_EQ(pHome->GetCastle(), pClan->GetCapital());
    // The former ruler, alive, serves on as a general at the capital.
    const CPerson* pOld = pRaw->m_PersonList.FindById(RULER_ID);
    ASSERT_NE(pOld, nullptr);
    EXPECT_NE(pOld->m_nJob, JOB_RULER);
    // The mode has given the campaign up. It must now be in the start record for the world map,
    // and the pointer check at the end proves that it is the same object and not a copy.
    EXPECT_EQ(m_pMode->GetCampaign(), nullptr);
    ASSERT_EQ(Transition()->GetNextMode(), MODE_WORLD_MAP);
    auto* pStart = dynamic_cast<CWrldModeStartInfo*>(Transition()->GetPayload());
    ASSERT_NE(pStart, nullptr);
    EXPECT_EQ(pStart->m_nType, WRLD_START_CONTINUE);
    EXPECT_EQ(pStart->m_nValue, CAMPAIGN_ID);
    ASSERT_EQ(pStart->m_Campaigns.size(), 1u);
    EXPECT_EQ(pStart->m_Campaigns[0].get(), pRaw);
}

TEST_F(CampaignEndTest, SuccessorAtCapitalAfterDeceasedRulerIsRemoved)
{
    auto pCampaign = MakeCampaign();
    CPerson* pHome = AddSon(*pCampaign, 202, 400, 1);
    CPerson* pRuler = pCampaign->m_PersonList.FindById(RULER_ID);
    pRuler->m_nCauseOfDeath = 9;
    // The pending death is what tells the mode that its subject has died; with cause 9 it selects
    // the battle splash.
    pCampaign->m_nPendingDeathID = RULER_ID;
    CCampaignData* pRaw = pCampaign.get();
    Start(std::move(pCampaign), false);
    EXPECT_EQ(m_pMode->GetBackgroundPath(), "images\\cmpgnend\\cmpgnend_splash_bkgnd_deadbybattle.jpg");
    ToReport();
    PressOk();
    auto* pDialog = dynamic_cast<CDDDlgSuccessorSel*>(m_pMode->GetDialog());
    ASSERT_NE(pDialog, nullptr);
    pDialog->m_bOk = 1;
    pDialog->m_nChosenOption = 1;
    m_pMode->CloseDialog();
    EXPECT_EQ(pRaw->m_nPendingDeathID, -1);
    EXPECT_EQ(pRaw->m_PersonList.FindById(RULER_ID), nullptr);
    // Here pRuler serves only as an address to search for. The person has left the campaign's list
    // by now, so the pointer must not be followed.
    EXPECT_FALSE(pRaw->m_CastleList.FindByID(1)->m_Residents.Contains(pRuler));
    EXPECT_EQ(pRaw->m_NationList.FindByID(CLAN)->m_pRuler, pHome);
    EXPECT_EQ(pHome->m_nJob, JOB_RULER);
    EXPECT_EQ(Transition()->GetNextMode(), MODE_WORLD_MAP);
}

TEST_F(CampaignEndTest, AfterADeathTheRulerInOfficeStepsDownForTheChosenSuccessor)
{
    // The succession put a son on the throne when the ruler died; the player then takes the first
    // successor offered, his more popular brother. Automatic play takes the same choice.
    auto pCampaign = MakeCampaign();
    CPerson* pInterim = AddSon(*pCampaign, 201, 300, 1);
    CPerson* pChosen = AddSon(*pCampaign, 202, 900, 2);
    CPerson* pRuler = pCampaign->m_PersonList.FindById(RULER_ID);
    pRuler->m_nCauseOfDeath = 7;
    pRuler->m_bAlive = 0;
    CNation* pClan = pCampaign->m_NationList.FindByID(CLAN);
    // The throne is emptied first and then given to the less popular son. The dead ruler stays in
    // the person list and is still found through the pending death id.
    pClan->SetRuler(nullptr, false);
    pClan->SetRuler(pInterim, true);
    pCampaign->m_nPendingDeathID = RULER_ID;
    CCampaignData* pRaw = pCampaign.get();
    Start(std::move(pCampaign), false);
    // This is called straight after the start, with no splash click, report or dialog. It has to
    // reach the same result as the player's path: popularity 900 beats 300, so the interim ruler
    // is replaced.
    ASSERT_TRUE(m_pMode->ContinueWithFirstSuccessor());
    EXPECT_EQ(pClan->m_pRuler, pChosen);
    EXPECT_EQ(pChosen->m_nJob, JOB_RULER);
    EXPECT_NE(pInterim->m_nJob, JOB_RULER);
    // Counts over the whole campaign and not just the clan's ruler pointer, since a job left on
    // the interim ruler or on the dead one would otherwise go unnoticed.
    int nRulers = 0;
    for (const CPerson* pPerson : pRaw->m_PersonList)
        if (pPerson && pPerson->m_nJob == JOB_RULER) ++nRulers;
    EXPECT_EQ(nRulers, 1);
    EXPECT_EQ(pRaw->m_PersonList.FindById(RULER_ID), nullptr);
    EXPECT_EQ(Transition()->GetNextMode(), MODE_WORLD_MAP);
    EXPECT_NE(dynamic_cast<CWrldModeStartInfo*>(Transition()->GetPayload()), nullptr);
}

TEST_F(CampaignEndTest, AutomaticPlayEndsAfterAVictoryATakeOverOrWithoutAnHeir)
{
    // The first two cases have a son who could follow, so the refusal comes from the victory or
    // from cause 11 and not from a lack of heirs. The third has cause 7 and no relative at all.
    const struct {
        const char* pszCase;
        bool bVictory;
        int nCause;
        bool bSon;
    } cases[] = {{"victory", true, 0, true}, {"taken over", false, 11, true}, {"no heir", false, 7, false}};
    for (const auto& c : cases) {
        auto pCampaign = MakeCampaign();
        if (c.bSon) AddSon(*pCampaign, 202, 400, 1);
        pCampaign->m_PersonList.FindById(RULER_ID)->m_nCauseOfDeath = c.nCause;
        if (!c.bVictory) pCampaign->m_nPendingDeathID = RULER_ID;
        Start(std::move(pCampaign), c.bVictory);
        EXPECT_FALSE(m_pMode->ContinueWithFirstSuccessor()) << c.pszCase;
        // A refused call must leave the campaign with the mode and must not have set the world map
        // as the next mode.
        EXPECT_NE(m_pMode->GetCampaign(), nullptr) << c.pszCase;
        EXPECT_NE(Transition()->GetNextMode(), MODE_WORLD_MAP) << c.pszCase;
    }
}

TEST_F(CampaignEndTest, ClosingWithoutChoiceKeepsTheReport)
{
    auto pCampaign = MakeCampaign();
    AddSon(*pCampaign, 202, 400, 1);
    Start(std::move(pCampaign), false);
    ToReport();
    PressOk();
    ASSERT_NE(m_pMode->GetDialog(), nullptr);
    // The answer fields are left as the dialog made them, so closing counts as no choice: the
    // campaign is not handed over and the player can go on from the report.
    m_pMode->CloseDialog();
    EXPECT_FALSE(m_pMode->IsFinished());
    EXPECT_NE(m_pMode->GetCampaign(), nullptr);
}

TEST_F(CampaignEndTest, NoHeirOrTakenOverShowsMessageAndExitGoesToMenu)
{
    for (int nCause : {7, 11}) {
        auto pCampaign = MakeCampaign();
        // A relative who would qualify, but a clan taken over has no successor.
        if (nCause == 11) AddSon(*pCampaign, 202, 400, 1);
        pCampaign->m_PersonList.FindById(RULER_ID)->m_nCauseOfDeath = nCause;
        pCampaign->m_nPendingDeathID = RULER_ID;
        Start(std::move(pCampaign), false);
        ToReport();
        PressOk();
        // With cause 11 the son is there but must not be listed; with cause 7 there is nobody to
        // list. Both ways lead to the message instead of the successor dialog.
        EXPECT_TRUE(m_pMode->GetCandidates().empty());
        auto* pDialog = dynamic_cast<CDDDlgMessageWithOptions*>(m_pMode->GetDialog());
        ASSERT_NE(pDialog, nullptr) << nCause;
        EXPECT_EQ(pDialog->m_nQuestionTag, 0);
        // The option is set by hand, as a click on it would do, and CloseDialog then carries it
        // out by going to the main menu.
        pDialog->m_nChosenOption = 1;
        m_pMode->CloseDialog();
        EXPECT_EQ(Transition()->GetNextMode(), MODE_MAIN_MENU);
    }
}

TEST_F(CampaignEndTest, MissingPayloadOrSubjectNeverCrashes)
{
    ASSERT_EQ(GAME_InitMode(MODE_CAMPAIGN_END, std::make_unique<CModeTransition>()), S_OK);
    // Start always passes a campaign, so this test creates the mode itself and has to set the
    // pointer that ToReport and PressOk work with.
    m_pMode = static_cast<CDDModeCmpgnEnd*>(GAME_GetCurrentMode());
    ToReport();
    PressOk();
    // With no campaign there are no candidates, and OK has to end in the message dialog.
    EXPECT_NE(dynamic_cast<CDDDlgMessageWithOptions*>(m_pMode->GetDialog()), nullptr);
}

// Tests of the life events on the map: death notices kept at cities or queued, a ruler's death, coming of age, births.
#include <gtest/gtest.h>

#include <string>

#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DlgComingOfAge.h"
#include "WorldEventFixture.h"

namespace {

// Feeds deaths, births and comings of age to the map mode and checks where their notices land.
// Deaths in the player's own clan become markers at the city and reach the message queue only
// through ReleaseDeathNotices, while another clan's notable goes straight into the queue. A death
// can do more than give notice: a ruler's halves his clan's training, and that of clan 11's ruler
// can raise a question.
const char* const SICKNESS_KEY = "LOCALTEXT_VRS_EVENTS_VORSAN_QUESTION_SICKNESS_RETURN_TO_CAPITAL";

// The small campaign: the player leads clan 9 (ruler 90, castles 3 and 4), clan 3 the other.
class LifeEventsTest : public CWorldEventTest {
protected:
    // Gives the person a popularity of 600, which makes his death worth a notice in these tests.
    CPerson* Notable(int nId, int nClanId, int nCastleId)
    {
        CPerson* pPerson = AddPerson(nId, nClanId, JOB_GENERAL, nCastleId);
        pPerson->m_nPopularity = 600;
        return pPerson;
    }
};

TEST_F(LifeEventsTest, OwnClansDeathsWaitAtTheirCityAndAreShownInOrderAfterTheQueue)
{
    // A message already waiting in the queue shows later that released notices are put behind it
    // and not in front.
    m_pMode->QueueEventDialog(CDDDlgConfirm::NewSystemQuestion(1), "EARLIER");
    for (int nId : {201, 202, 203}) m_pMode->OnPersonDied(Notable(nId, 9, 4), 9);
    m_pMode->OnPersonDied(Notable(204, 9, 3), 7);
    EXPECT_EQ(m_pMode->GetMessageQueue().size(), 1u) << "nothing of the player's own clan is shown at once";
    ASSERT_EQ(m_pMode->GetMarkerList().size(), 4u);
    // For a death marker this field holds the id of the castle where the person died, and the
    // release below picks its markers by it.
    EXPECT_EQ(m_pMode->GetMarkerList().front()->m_nEventCategory, 4);

    // Only the three notices of castle 4 move: the queue grows from 1 to 4, and the marker of
    // castle 3 stays.
    EXPECT_EQ(m_pMode->ReleaseDeathNotices(4), 3);
    ASSERT_EQ(m_pMode->GetMessageQueue().size(), 4u);
    EXPECT_EQ(m_pMode->GetMarkerList().size(), 1u);
    // The notices keep their order behind what was queued before.
    auto it = m_pMode->GetMessageQueue().begin();
    EXPECT_EQ((*it)->GetDialogID(), DIALOG_ID_CONFIRM);
    for (++it; it != m_pMode->GetMessageQueue().end(); ++it) EXPECT_EQ((*it)->m_nEventCategory, 4);
}

TEST_F(LifeEventsTest, WhoseDeathIsNoticed)
{
    struct Case {
        const char* pszWhat;
        int nClanId;
        int nBirthYear;
        int nCause;
        size_t nQueued;
        size_t nAtCities;
    };
    // The campaign's year is 1550, so the child born in 1545 is five years old. Cause 0 stands for
    // leaving without dying and brings no notice even for a notable.
    const Case cases[] = {
        {"another clan's notable", 3, 1510, 9, 1, 0},
        {"another clan's notable born this year", 3, 1550, 9, 0, 0},
        {"own clan's notable child", 9, 1545, 7, 0, 0},
        {"a removal without death", 3, 1510, 0, 0, 0},
    };
    int nId = 300;
    for (const Case& c : cases) {
        // A fresh mode for each case keeps the queue and the markers of the case before out of the
        // counts.
        StartMode();
        CPerson* pPerson = Notable(++nId, c.nClanId, c.nClanId == 3 ? 1 : 3);
        pPerson->m_nBirthYear = c.nBirthYear;
        m_pMode->OnPersonDied(pPerson, c.nCause);
        EXPECT_EQ(m_pMode->GetMessageQueue().size(), c.nQueued) << c.pszWhat;
        EXPECT_EQ(m_pMode->GetMarkerList().size(), c.nAtCities) << c.pszWhat;
    }
}

TEST_F(LifeEventsTest, RulersDeathHalvesTheTrainingOfHisLivingClan)
{
    // An odd value shows the rounding: half of 41 is 20, with the remainder dropped.
    Person(31)->m_Abilities2.m_nTraining = 41;
    Person(32)->m_Abilities2.m_nTraining = 10;
    Person(91)->m_Abilities2.m_nTraining = 40;
    m_pMode->OnPersonDied(Person(30), 7);
    EXPECT_EQ(Person(31)->m_Abilities2.m_nTraining, 20);
    EXPECT_EQ(Person(32)->m_Abilities2.m_nTraining, 5);
    EXPECT_EQ(Person(91)->m_Abilities2.m_nTraining, 40) << "another clan keeps its training";
}

TEST_F(LifeEventsTest, DeathOfClanElevensRulerAtWarWithClanTwelveAsksOnce)
{
    UseTexts({SICKNESS_KEY});
    AddClan(11, {20});
    AddClan(12, {21});
    CPerson* pRuler = AddPerson(312, 11, JOB_RULER);
    // The war is entered on clan 12's side alone, and that is enough for the question.
    Clan(12)->m_Enemies.Insert(11);
    m_pMode->OnPersonDied(pRuler, 7);
    EXPECT_TRUE(Campaign().m_bDeathQuestionAsked);
    ASSERT_EQ(m_pMode->GetMessageQueue().size(), 2u) << "his death notice, then the question";
    const auto* pQuestion = dynamic_cast<const CDDDlgConfirm*>(m_pMode->GetMessageQueue().back().get());
    ASSERT_NE(pQuestion, nullptr);
    EXPECT_EQ(pQuestion->m_nTextIndex, 1);
    EXPECT_EQ(pQuestion->m_nEventCategory, 0);
    EXPECT_FALSE(pQuestion->m_bEventFlag);

    // The flag set by the first call holds the question back, so the queue grows by the notice
    // alone, from 2 to 3.
    m_pMode->OnPersonDied(pRuler, 7);
    EXPECT_EQ(m_pMode->GetMessageQueue().size(), 3u) << "only a second notice";
}

TEST_F(LifeEventsTest, ComingOfAgeOfTheRulersChildrenAndHistoricalPersons)
{
    struct Case {
        const char* pszWhat;
        int nFatherId;
        bool bMale;
        bool bHistorical;
        bool bQuiet;
        const char* pszKey;
    };
    // Person 90 is the player's ruler and 91 is not. The third case has father 91, so being
    // historical is enough on its own, and a null key means that no notice may come.
    const Case cases[] = {
        {"ruler's son", 90, true, false, false, CDlgComingOfAge::KEY_SON},
        {"ruler's daughter", 90, false, false, false, CDlgComingOfAge::KEY_DAUGHTER},
        {"historical person", 91, true, true, false, CDlgComingOfAge::KEY_GENERIC},
        {"neither", 91, true, false, false, nullptr},
        {"ruler's son in quiet mode", 90, true, false, true, nullptr},
    };
    for (const Case& c : cases) {
        // Person 400 is added anew for each case, so the campaign has to start afresh. Quiet mode
        // is set after that, on the new mode.
        StartMode();
        CPerson* pPerson = AddPerson(400, 9, JOB_HOUSEHOLD);
        pPerson->m_nFatherId = c.nFatherId;
        pPerson->m_bMale = c.bMale;
        pPerson->m_bHistorical = c.bHistorical;
        m_pMode->SetQuietMode(c.bQuiet);
        m_pMode->OnPersonComingOfAge(pPerson);
        if (c.pszKey) {
            ASSERT_EQ(m_Recorder.GetRaised().size(), 1u) << c.pszWhat;
            EXPECT_EQ(m_Recorder.GetRaised()[0].m_strKey, c.pszKey) << c.pszWhat;
            EXPECT_TRUE(m_Recorder.GetRaised()[0].m_bQueued);
        } else {
            EXPECT_TRUE(m_Recorder.GetRaised().empty()) << c.pszWhat;
        }
    }
}

TEST_F(LifeEventsTest, BirthNoticeOnlyForTheChildrenOfThePlayersRuler)
{
    CPerson* pBaby = AddPerson(500, 9, JOB_HOUSEHOLD);
    pBaby->m_nMotherId = 90;
    m_pMode->OnBabyBorn(pBaby);
    EXPECT_EQ(m_pMode->GetMessageQueue().size(), 1u);
    // The same baby with another mother adds nothing, so the count stays at 1 from here to the
    // end.
    pBaby->m_nMotherId = 91;
    m_pMode->OnBabyBorn(pBaby);
    EXPECT_EQ(m_pMode->GetMessageQueue().size(), 1u);

    // Without a ruler there is no one to compare the mother with. The call must then return with a
    // log line and leave the queue as it was, even though the mother's id is 90 again.
    Clan(9)->m_pRuler = nullptr;
    pBaby->m_nMotherId = 90;
    m_pMode->OnBabyBorn(pBaby);
    EXPECT_EQ(m_pMode->GetMessageQueue().size(), 1u);
    LOG_Close();
    EXPECT_NE(LogText().find("CDDModeWrld::OnBabyBorn: the player's clan 9 or its ruler is missing"),
              std::string::npos);
}

} // namespace

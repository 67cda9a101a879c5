// Tests of the general questions about the player's clan and the answers to the general questions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChainEventFixture.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/WorldMap/WrldEventForms.h"
#include "MainCode/WorldMap/WrldEventKeys.h"

namespace {

const std::string GENERAL_Q = "LOCALTEXT_VRS_EVENTS_GENERAL_QUESTION_";
const std::string GENERAL_A = "LOCALTEXT_VRS_EVENTS_GENERAL_ANSWER_";

class GeneralQuestionsTest : public CChainEventTest {
protected:
    void SetUp() override
    {
        CChainEventTest::SetUp();
        std::vector<std::string> keys = {WRLD_KEY_TREASURE_QUESTION};
        for (const char* pszName : {"BECOME_CHRISTIAN", "PROMOTE_CHRISTIAN", "CHANGE_BUDDIST_NAME"})
            keys.push_back(GENERAL_Q + pszName);
        UseTexts(keys);
        m_pCapital = Clan(9)->GetCapital();
        m_pRuler = Clan(9)->m_pRuler;
        m_pRuler->m_nReligion = 0;
        m_pRuler->m_nMorals = 50;
    }

    CCastle* m_pCapital = nullptr;
    CPerson* m_pRuler = nullptr;
};

TEST_F(GeneralQuestionsTest, TheConversionIsAskedOnceBelowTheDrawOfTenWithChristiansInTheCapital)
{
    m_pCapital->m_adReligionShare[2] = 0.09;
    m_pMode->CheckGeneralQuestions(10);
    EXPECT_FALSE(Raised(GENERAL_Q + "BECOME_CHRISTIAN"));
    m_pMode->SetQuietMode(true);
    m_pMode->CheckGeneralQuestions(9);
    EXPECT_FALSE(Raised(GENERAL_Q + "BECOME_CHRISTIAN"));
    m_pMode->SetQuietMode(false);
    m_pMode->CheckGeneralQuestions(9);
    ASSERT_TRUE(Raised(GENERAL_Q + "BECOME_CHRISTIAN"));
    EXPECT_EQ(Campaign().m_nGeneralQuestionFlags & 0x1, 0x1);

    AddClan(2);
    Answer(true);
    EXPECT_EQ(m_pRuler->m_nReligion, 2);
    EXPECT_TRUE(Clan(2)->IsAtWarWith(Clan(9)));
    EXPECT_TRUE(Clan(9)->IsAtWarWith(Clan(2)));
    EXPECT_TRUE(Raised(GENERAL_A + "BECOME_CHRISTIAN_YES_CLAN_2_WAR"));
    m_Recorder.Clear();
    m_pMode->CheckGeneralQuestions(1);
    EXPECT_FALSE(Raised(GENERAL_Q + "BECOME_CHRISTIAN"));
}

TEST_F(GeneralQuestionsTest, TheFirstMurderedChristiansQuestionComesEvenInQuietModeLaterOnesNeedTheDraw)
{
    m_pMode->SetQuietMode(true);
    m_pCapital->m_adReligionShare[2] = 0.9;
    m_pMode->CheckGeneralQuestions(50);
    EXPECT_FALSE(Raised(GENERAL_Q + "CHRISTIANS_MURDERED")) << "a share of 0.9 is below 5";
    m_pCapital->m_adReligionShare[2] = 5.0;
    m_pMode->CheckGeneralQuestions(50);
    EXPECT_TRUE(Raised(GENERAL_Q + "CHRISTIANS_MURDERED"));
    EXPECT_EQ(m_Recorder.GetRaised().back().m_nEventCategory, 0);
    EXPECT_FALSE(m_Recorder.GetRaised().back().m_bEventFlag);
    m_Recorder.Clear();
    m_pMode->CheckGeneralQuestions(4);
    EXPECT_FALSE(Raised(GENERAL_Q + "CHRISTIANS_MURDERED"));
    m_pMode->SetQuietMode(false);
    m_pMode->CheckGeneralQuestions(4);
    EXPECT_TRUE(Raised(GENERAL_Q + "CHRISTIANS_MURDERED"));
}

TEST_F(GeneralQuestionsTest, TheTreasureTakenFillsTheCapitalAndWeighsOnTheRuler)
{
    const int nGold = m_pCapital->m_Resource.m_nGold;
    m_pCapital->m_Resource.m_nRifleInventory = 130;
    m_pCapital->m_Resource.m_nRifleMaxInventory = 100;
    m_pMode->ShowEventDialog(WRLD_NewEventQuestion(WRLD_FILEID_TREASURE_QUESTION, WRLD_KEY_TREASURE_QUESTION,
                                                   WRLD_EVENT_CATEGORY_GENERAL),
                             WRLD_KEY_TREASURE_QUESTION);
    Answer(true);
    EXPECT_EQ(m_pCapital->m_Resource.m_nGold, nGold + 3000);
    EXPECT_EQ(m_pCapital->m_Resource.m_nRifleInventory, 100);
    EXPECT_EQ(m_pRuler->m_nMorals, 40);
    EXPECT_EQ(Campaign().m_bTreasureTaken, 1);
    EXPECT_TRUE(Raised(WRLD_KEY_TREASURE_ANSWER_YES));
}

TEST_F(GeneralQuestionsTest, WithoutAPlayerClanTheQuestionsAndAnswersRefuseWithALogLine)
{
    Campaign().m_nPlayerNationID = 77;
    m_pCapital->m_adReligionShare[2] = 9.0;
    m_pMode->CheckGeneralQuestions(1);
    m_pMode->ShowEventDialog(WRLD_NewEventQuestion(WRLD_FILEID_TREASURE_QUESTION, WRLD_KEY_TREASURE_QUESTION,
                                                   WRLD_EVENT_CATEGORY_GENERAL),
                             WRLD_KEY_TREASURE_QUESTION);
    Answer(true);
    EXPECT_EQ(m_Recorder.JoinKeys(), WRLD_KEY_TREASURE_QUESTION);
    EXPECT_NE(LogText().find("the player has no clan"), std::string::npos);
}

} // namespace

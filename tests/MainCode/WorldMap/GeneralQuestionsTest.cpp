// Tests of the general questions about the player's clan and the answers to the general questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "ChainEventFixture.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/WorldMap/WrldEventForms.h"
#include "MainCode/WorldMap/WrldEventKeys.h"

namespace {

// Sets up clan 9 with known shares, year and flags, then checks which general questions come and
// what each answer does to its ruler, its castles and its relations. The draw is handed to
// CheckGeneralQuestions as an argument, so these tests need no random seed. A raised question is
// found in the recorder by its key, and Answer then closes it so that the changed campaign can be
// read. The treasure question and the accepted missionary skip the check and are raised directly
// through ShowEventDialog.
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
        // The later expectations are counted from these starting values: morals of 50 become 40
        // after the treasure and 70 after the monastic name.
        m_pRuler->m_nReligion = 0;
        m_pRuler->m_nMorals = 50;
    }

    CCastle* m_pCapital = nullptr;
    CPerson* m_pRuler = nullptr;
};

TEST_F(GeneralQuestionsTest, TheConversionIsAskedOnceBelowTheDrawOfTenWithChristiansInTheCapital)
{
    // A share of 0.09 is enough for the conversion question, while the murder question in the next
    // test still stays away at 0.9.
    m_pCapital->m_adReligionShare[2] = 0.09;
    m_pMode->CheckGeneralQuestions(10);
    EXPECT_FALSE(Raised(GENERAL_Q + "BECOME_CHRISTIAN"));
    // Quiet mode holds the question back even at a draw that passes. The same draw of 9 raises it
    // once the mode is off, so being held back does not use the question up.
    m_pMode->SetQuietMode(true);
    m_pMode->CheckGeneralQuestions(9);
    EXPECT_FALSE(Raised(GENERAL_Q + "BECOME_CHRISTIAN"));
    m_pMode->SetQuietMode(false);
    m_pMode->CheckGeneralQuestions(9);
    ASSERT_TRUE(Raised(GENERAL_Q + "BECOME_CHRISTIAN"));
    EXPECT_EQ(Campaign().m_nGeneralQuestionFlags & 0x1, 0x1);

    // Clan 2 has to exist before the answer is given, because the yes opens a war with it, entered
    // on both sides, and the answer's key names that clan.
    AddClan(2);
    Answer(true);
    EXPECT_EQ(m_pRuler->m_nReligion, 2);
    EXPECT_TRUE(Clan(2)->IsAtWarWith(Clan(9)));
    EXPECT_TRUE(Clan(9)->IsAtWarWith(Clan(2)));
    EXPECT_TRUE(Raised(GENERAL_A + "BECOME_CHRISTIAN_YES_CLAN_2_WAR"));
    // The first question would otherwise still be found in the recorder, and the check for a
    // repeat would fail.
    m_Recorder.Clear();
    m_pMode->CheckGeneralQuestions(1);
    EXPECT_FALSE(Raised(GENERAL_Q + "BECOME_CHRISTIAN"));
}

TEST_F(GeneralQuestionsTest, TheFirstMurderedChristiansQuestionComesEvenInQuietModeLaterOnesNeedTheDraw)
{
    m_pMode->SetQuietMode(true);
    m_pCapital->m_adReligionShare[2] = 0.9;
    // The first question passes at a draw of 50 once the share reaches 5, so it does not hang on
    // the draw. The later one is tried at 4, where only quiet mode still stops it.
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
    // The stock starts above its maximum on purpose: 130 rifles against 100. After the answer it
    // stands at 100, so the yes also has to cut the stock back to the limit.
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

TEST_F(GeneralQuestionsTest, TheMissionaryIsAskedBelowAChanceThatTheClansFaithSets)
{
    struct Case {
        const char* pszWhat;
        double adShares[3];
        int nEventFlags;
        int nDraw;
        bool bAsked;
    };
    // The draw must lie strictly below the chance: at chance 2 a draw of 1 asks and 2 misses, at
    // chance 8 a draw of 7 asks and 8 misses.
    const Case cases[] = {
        {"faith 0 leads, 5 % Christians: chance 2", {0.85, 0.10, 0.05}, 0, 1, true},
        {"faith 0 leads, 5 % Christians: a draw of 2 misses", {0.85, 0.10, 0.05}, 0, 2, false},
        {"faith 0 leads, 10 % Christians: blocked", {0.80, 0.10, 0.10}, 0, 1, false},
        {"faith 1 leads: always blocked", {0.10, 0.85, 0.05}, 0, 1, false},
        {"a monastic name blocks", {0.85, 0.10, 0.05}, 0x80, 1, false},
        {"a Christian clan with 20 %: chance 8", {0.80, 0.00, 0.20}, 0x1, 7, true},
        {"a Christian clan with 20 %: a draw of 8 misses", {0.80, 0.00, 0.20}, 0x1, 8, false},
        {"Christianity leads with 60 %: blocked", {0.20, 0.20, 0.60}, 0, 1, false},
        {"no faith at all: chance 0", {0.0, 0.0, 0.0}, 0, 1, false},
    };
    for (const Case& c : cases) {
        // Every castle of the clan gets the same shares, so the clan's leading faith is the same
        // however its castles are weighed against each other.
        for (CCastle* pCastle : Clan(9)->m_Castles)
            std::copy(std::begin(c.adShares), std::end(c.adShares), pCastle->m_adReligionShare);
        // The event flags are overwritten for each case, but the question flags are not. The sixth
        // case still asks after the first one did, so this question, unlike the conversion, can
        // come again.
        Campaign().m_nGeneralEventFlags = c.nEventFlags;
        m_Recorder.Clear();
        m_pMode->CheckGeneralQuestions(c.nDraw);
        EXPECT_EQ(Raised(GENERAL_Q + "PROMOTE_CHRISTIAN"), c.bAsked) << c.pszWhat;
    }
}

TEST_F(GeneralQuestionsTest, AnAcceptedMissionaryGoesToTheCastleOfTheLowestLeadingFaith)
{
    const std::string key = GENERAL_Q + "PROMOTE_CHRISTIAN";
    std::vector<CCastle*> castles(Clan(9)->m_Castles.begin(), Clan(9)->m_Castles.end());
    ASSERT_EQ(castles.size(), 2u);
    // Raises the question without the chance check and answers it at once. The recorder is cleared
    // first, so a key found afterwards belongs to this round.
    const auto ask = [&](bool bYes) {
        m_Recorder.Clear();
        m_pMode->ShowEventDialog(WRLD_NewEventQuestion(10012, key.c_str(), WRLD_EVENT_CATEGORY_GENERAL), key.c_str());
        Answer(bYes);
    };
    for (CCastle* pCastle : castles) {
        pCastle->m_adReligionShare[0] = 0.5;
        pCastle->m_adReligionShare[1] = 0.3;
        pCastle->m_adReligionShare[2] = 0.2;
    }
    // The shares of both castles are equal, so the choice between them can only come from this
    // field.
    castles[0]->m_nReligion = 1;
    castles[1]->m_nReligion = 0;
    ask(false);
    EXPECT_TRUE(Raised(GENERAL_A + "PROMOTE_CHRISTIAN_NO"));
    EXPECT_EQ(castles[1]->m_adReligionShare[2], 0.2) << "a refusal changes nothing";

    ask(true);
    EXPECT_TRUE(Raised(GENERAL_A + "PROMOTE_CHRISTIAN_YES"));
    // The mission adds 5 to the third share and takes 2.5 from each of the other two: 0.2 becomes
    // 5.2, 0.5 becomes -2.0 and 0.3 becomes -2.2, which leaves their sum at 1.
    EXPECT_EQ(castles[1]->m_dStoredA, 5.0);
    EXPECT_DOUBLE_EQ(castles[1]->m_adReligionShare[0], -2.0);
    EXPECT_DOUBLE_EQ(castles[1]->m_adReligionShare[1], -2.2);
    EXPECT_DOUBLE_EQ(castles[1]->m_adReligionShare[2], 5.2);
    EXPECT_EQ(castles[0]->m_adReligionShare[2], 0.2) << "the castle whose faith 1 leads is passed over";

    // Of equal faiths the first collected: the clan's castles are collected by falling id.
    ASSERT_GT(castles[1]->m_nId, castles[0]->m_nId);
    castles[1]->m_nReligion = 1;
    // With both castles at faith 1 the order decides: castles[1] has the higher id and gets the
    // second 5, while castles[0] stays at 0.
    ask(true);
    EXPECT_EQ(castles[1]->m_dStoredA, 10.0);
    EXPECT_EQ(castles[0]->m_dStoredA, 0.0);
}

TEST_F(GeneralQuestionsTest, AnOlderRulerIsAskedToTakeAMonasticNameOnceAndItBringsClanTwoCloser)
{
    const std::string key = GENERAL_Q + "CHANGE_BUDDIST_NAME";
    AddClan(2);
    // Brings the relation to 0 by taking away its present value, so the 100 expected at the end is
    // exactly the two raises of 50.
    Clan(2)->AdjustRelation(Clan(9), -Clan(2)->GetRelation(Clan(9)), 0);
    struct Case {
        int nYear;
        int nBirthYear;
        int nDraw;
        bool bAsked;
    };
    // Clan 9's ruler is asked from 1570 on, at 35 or older, below a draw of 5.
    const Case cases[] = {{1569, 1530, 1, false}, {1570, 1536, 1, false}, {1570, 1535, 5, false},
                          {1570, 1535, 4, true}, {1571, 1500, 1, false}};
    // The rows build on each other. In 1569 the year is too early, an age of 34 is too young and a
    // draw of 5 misses; then 35 years with a draw of 4 asks. The last row meets all three limits
    // and is refused because the question has already been put, so it must stay behind the fourth.
    for (const Case& c : cases) {
        SetDate(c.nYear, 0);
        m_pRuler->m_nBirthYear = c.nBirthYear;
        m_Recorder.Clear();
        m_pMode->CheckGeneralQuestions(c.nDraw);
        EXPECT_EQ(Raised(key), c.bAsked) << c.nYear << " " << c.nBirthYear << " " << c.nDraw;
        if (c.bAsked) {
            EXPECT_EQ(Campaign().m_nGeneralQuestionFlags & 0x4, 0x4);
            Answer(true);
            EXPECT_TRUE(Raised(GENERAL_A + "CHANGE_BUDDIST_NAME_YES"));
        }
    }
    // This is the same bit that blocks the missionary in the test of his chances.
    EXPECT_EQ(Campaign().m_nGeneralEventFlags & 0x80, 0x80);
    EXPECT_EQ(m_pRuler->m_nMorals, 70);
    EXPECT_EQ(Clan(2)->GetRelation(Clan(9)), 100) << "raised by 50 from each side";
}

TEST_F(GeneralQuestionsTest, WithoutAPlayerClanTheQuestionsAndAnswersRefuseWithALogLine)
{
    // No clan has the id 77. The high share and the draw of 1 set below would otherwise be enough
    // to raise questions.
    Campaign().m_nPlayerNationID = 77;
    m_pCapital->m_adReligionShare[2] = 9.0;
    m_pMode->CheckGeneralQuestions(1);
    m_pMode->ShowEventDialog(WRLD_NewEventQuestion(WRLD_FILEID_TREASURE_QUESTION, WRLD_KEY_TREASURE_QUESTION,
                                                   WRLD_EVENT_CATEGORY_GENERAL),
                             WRLD_KEY_TREASURE_QUESTION);
    Answer(true);
    // The one key is the question that the test raised itself, so neither the check nor the yes
    // added a message.
    EXPECT_EQ(m_Recorder.JoinKeys(), WRLD_KEY_TREASURE_QUESTION);
    EXPECT_NE(LogText().find("the player has no clan"), std::string::npos);
}

} // namespace

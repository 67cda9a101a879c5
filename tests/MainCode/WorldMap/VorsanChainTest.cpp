// Tests of clan 12's event chain: triggers, once-only bits, quiet mode, the month's draw and the answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ChainEventFixture.h"

namespace {

// Drives CheckForVorsanClanEvents over a prepared campaign and checks the dialogs raised, the bits
// left in two flag words and what an answer does to clans and persons. A test sets the date, the
// flag words or the next random draw, runs the check, and in many cases calls Answer for the
// question just raised. The flag words carry the chain's memory from one check to the next, so
// writing them directly puts the chain at a chosen stage without playing the earlier events. Q and
// A are the prefixes from which question and answer keys are built.
const std::string Q = "LOCALTEXT_VRS_EVENTS_VORSAN_QUESTION_";
const std::string A = "LOCALTEXT_VRS_EVENTS_VORSAN_ANSWER_";
const char* const NAMES[] = {"USE_BODY_DOUBLE", "ALLIANCE_OF_THREE_CLANS", "HEIR_REBELS", "BODY_DOUBLE",
                             "SICKNESS_RETURN_TO_CAPITAL", "CHOOSE_BETWEEN_ALLIES"};

class VorsanChainTest : public CChainEventTest {
protected:
    // The clans and persons are filled in after the base has made the campaign they go into.
    void SetUp() override
    {
        CChainEventTest::SetUp();
        FillChainCampaign();
    }

    // The chain's texts, clans 10 to 12 (the player leads 12) and their persons in 1550/5.
    void FillChainCampaign()
    {
        UseChainTexts(Q, A, NAMES);
        for (int nId : {10, 11, 12}) AddClan(nId);
        Campaign().m_nPlayerNationID = 12;
        AddRuler(312, 12, 1500);
        AddRuler(266, 10);
        AddPerson(339, 12, 1530);
        AddPerson(528, 10, 1535, false);
        SetDate(1550, 5);
    }

    // Clan 22: ruler 505 in its capital and 293 governing its second castle, who might rebel; the player (clan 12)
    // allied with clan 11. Relations from 50: 12 and 11 at 80, 12 and 22 at 90.
    CPerson* AddClan22WithARival()
    {
        // The second castle is linked by hand in both directions: it names its campaign and clan,
        // and both of their lists hold it.
        AddClan(22);
        auto* pCastle = new CCastle();
        pCastle->m_nId = 140;
        pCastle->m_Position = CPt2i(700, 500);
        pCastle->m_pCampaign = &Campaign();
        pCastle->m_pNation = Clan(22);
        pCastle->m_nNationId = 22;
        pCastle->m_Resource.m_nPopulation = 3000;
        Clan(22)->m_Castles.Add(pCastle);
        Campaign().m_CastleList.Add(pCastle);
        AddRuler(505, 22, 1520);
        CPerson* pRival = AddPerson(293, 22, 1525, true, JOB_GOVERNOR);
        // The rival starts among the capital's residents, so he is taken out there before he joins
        // castle 140; otherwise two castles would list him.
        Clan(22)->GetCapital()->m_Residents.Remove(pRival, false);
        pRival->m_pCastle = pCastle;
        pRival->m_nBaseCastleId = 140;
        pCastle->m_Residents.Add(pRival);
        pCastle->m_pGovernor = pRival;
        pRival->m_nLoyalty = 40;
        pRival->m_nSteadiness = 50;
        // Confirms that loyalty 40 and steadiness 50 do make him a possible rebel, so that a later
        // failure points at the chain and not at this setup.
        EXPECT_TRUE(pRival->MightRebel(100));
        Clan(12)->m_MilitaryTreaties.Insert(11);
        Clan(11)->m_MilitaryTreaties.Insert(12);
        // From the starting 50 these give 50 + 30 = 80 with clan 11 and 50 + 40 = 90 with clan 22.
        Clan(12)->AdjustRelation(Clan(11), 30, 11);
        Clan(12)->AdjustRelation(Clan(22), 40, 11);
        return pRival;
    }

    // Returned by reference, so a test can set the chain's stage as well as read it; the reference
    // belongs to the current campaign and must not be kept across StartMode.
    int& WordA() { return Campaign().m_nClanEventFlagsA; }
    int& WordB() { return Campaign().m_nClanEventFlagsB; }
};

TEST_F(VorsanChainTest, TheThiefQuestionNeedsTheDrawBelowTenAndComesOnceEvenAfterQuietMonths)
{
    SeedForDraw(10, 100);
    m_pMode->CheckForVorsanClanEvents();
    EXPECT_FALSE(Raised(Q + "BODY_DOUBLE"));
    m_pMode->SetQuietMode(true);
    SeedForDraw(1, 9);
    m_pMode->CheckForVorsanClanEvents();
    // The quiet check had a draw that would raise the question, yet the bit stays clear, so the
    // question can still come in a later month.
    EXPECT_EQ(WordA() & 0x8, 0);
    m_pMode->SetQuietMode(false);
    // The quiet check may have used up the prepared draw, so the stream is seeded again.
    SeedForDraw(1, 9);
    // Counted from after the seeding, so only the check's own draws are measured.
    const long long nDraws = MATH_GetRandomDrawCount();
    m_pMode->CheckForVorsanClanEvents();
    EXPECT_EQ(MATH_GetRandomDrawCount() - nDraws, 1);
    EXPECT_TRUE(Raised(Q + "BODY_DOUBLE"));
    EXPECT_EQ(WordA() & 0x8, 0x8);
    EXPECT_EQ(m_Recorder.GetRaised().back().m_nEventCategory, 4);
    m_Recorder.Clear();
    SeedForDraw(1, 9);
    m_pMode->CheckForVorsanClanEvents();
    EXPECT_FALSE(Raised(Q + "BODY_DOUBLE"));
}

TEST_F(VorsanChainTest, TheSparedThiefRulesAfterTheOldRulerAndHisDeathIsRevealedThreeYearsLater)
{
    SeedForDraw(1, 9);
    m_pMode->CheckForVorsanClanEvents();
    Answer(false);
    EXPECT_TRUE(Raised(A + "BODY_DOUBLE_NO"));
    // Sparing the thief is remembered in this bit, the stage from which the later question about
    // the old ruler's death follows.
    EXPECT_EQ(WordB() & 0x4, 0x4);

    CPerson* pOld = Person(312);
    // The new ruler arrives before the old one is removed, and the old one leaves his castle's
    // residents before the campaign's list, so that no castle still lists a person who is gone.
    AddRuler(313, 12);
    Clan(12)->GetCapital()->m_Residents.Remove(pOld, false);
    Campaign().m_PersonList.Remove(pOld, true);
    SetDate(1560, 2);
    m_pMode->CheckForVorsanClanEvents();
    ASSERT_TRUE(Raised(Q + "USE_BODY_DOUBLE"));
    Answer(true);
    // The yes in 1560 sets the year of the revelation: 1560 + 3 = 1563.
    EXPECT_EQ(Campaign().m_nClanEventYear, 1563);

    // A value unlike the 20 expected later, so the test can tell an untouched ruler in 1562 from a
    // changed one in 1563.
    Person(313)->m_Abilities2.m_nTraining = 41;
    m_Recorder.Clear();
    SetDate(1562, 0);
    m_pMode->CheckForVorsanClanEvents();
    EXPECT_EQ(Person(313)->m_Abilities2.m_nTraining, 41);
    SetDate(1563, 0);
    // Unlike a question, the revelation is not held back by quiet mode: the training drops and the
    // bit is set, only without a dialog.
    m_pMode->SetQuietMode(true);
    m_pMode->CheckForVorsanClanEvents();
    EXPECT_EQ(Person(313)->m_Abilities2.m_nTraining, 20);
    EXPECT_EQ(WordB() & 0x40, 0x40);
    EXPECT_EQ(m_Recorder.JoinKeys(), "-");
}

TEST_F(VorsanChainTest, TheAllianceComesOnlyInItsYearsAndItsYesBindsTheThreeClansAndWedsTheHeir)
{
    // Marks the thief question as already asked, so a low draw cannot raise it and spoil the check
    // for no dialogs.
    WordA() = 0x8;
    // The years just outside the alliance's time: neither raises anything, while 1553 does.
    for (int nYear : {1552, 1559}) {
        SetDate(nYear, 0);
        m_pMode->CheckForVorsanClanEvents();
    }
    EXPECT_EQ(m_Recorder.JoinKeys(), "-");
    SetDate(1553, 0);
    m_pMode->CheckForVorsanClanEvents();
    ASSERT_TRUE(Raised(Q + "ALLIANCE_OF_THREE_CLANS"));
    EXPECT_EQ(WordA() & 0x20, 0x20);
    EXPECT_EQ(WordB() & 0x1, 0x1);
    Answer(true);
    // The pairs close the ring 10-11, 11-12, 12-10, so each of the three clans is tested against
    // both others.
    for (auto [a, b] : {std::pair{10, 11}, std::pair{11, 12}, std::pair{12, 10}}) {
        EXPECT_TRUE(Clan(a)->IsMilitaryAlly(Clan(b))) << a << " " << b;
        EXPECT_EQ(Clan(a)->GetRelation(Clan(b)), 100);
    }
    EXPECT_EQ(WordB() & 0x8, 0x8);
    EXPECT_EQ(Person(339)->m_nSpouseId, 528);
    EXPECT_TRUE(Raised(A + "ALLIANCE_OF_THREE_CLANS_YES"));
    EXPECT_TRUE(Raised("LOCALTEXT_VRS_EVENTS_VORSAN_INFO_HEIR_WEDDING"));
}

TEST_F(VorsanChainTest, TheRebelHeirPunishedDiesWithHisBrideLetGoHeServesClan10)
{
    for (bool bYes : {true, false}) {
        // The first pass ends with both persons dead, so the second pass has to create them again.
        if (!Person(339)) AddPerson(339, 12, 1530);
        if (!Person(528)) AddPerson(528, 10, 1535, false);
        Person(339)->m_nSpouseId = 528;
        Person(528)->m_nSpouseId = 339;
        WordA() = 0x8;
        // Bit 0x1 says the alliance question was asked, without the 0x8 that a yes to it sets.
        // Plain assignment also drops whatever the previous pass left in the word.
        WordB() = 0x1;
        SeedForDraw(10, 100);
        m_pMode->CheckForVorsanClanEvents();
        ASSERT_TRUE(Raised(Q + "HEIR_REBELS"));
        const int nMorals = Person(312)->m_nMorals;
        Answer(bYes);
        if (bYes) {
            EXPECT_EQ(Person(339), nullptr);
            EXPECT_EQ(Person(528), nullptr);
            // Punishing the heir costs the ruler 10 morals, but never takes him below zero: 6
            // would become 0, not -4.
            EXPECT_EQ(Person(312)->m_nMorals, std::max(0, nMorals - 10));
        } else {
            EXPECT_EQ(Person(339)->m_nNationId, 10);
            EXPECT_EQ(Person(528)->m_nNationId, 10);
            EXPECT_EQ(Person(528)->GetCastle(), Clan(10)->GetCapital());
        }
        m_Recorder.Clear();
    }
}

TEST_F(VorsanChainTest, TheRebelHeirLetGoTakesHisBrideFromClan12ToTheCapitalOfClan10)
{
    // The bride serves as a general in the capital of clan 12 beside the heir; clan 10 takes the heir first.
    Clan(10)->GetCapital()->m_Residents.Remove(Person(528), false);
    // Frees id 528, so the bride can be created anew as a person of clan 12.
    Campaign().m_PersonList.Remove(Person(528), true);
    CPerson* pBride = AddPerson(528, 12, 1535, false);
    Person(339)->m_nSpouseId = 528;
    pBride->m_nSpouseId = 339;
    WordA() = 0x8;
    WordB() = 0x1;
    m_pMode->CheckForVorsanClanEvents();
    ASSERT_TRUE(Raised(Q + "HEIR_REBELS"));
    Answer(false);
    CCastle* pHome = Clan(12)->GetCapital();
    CCastle* pCapital10 = Clan(10)->GetCapital();
    EXPECT_EQ(pBride->GetCastle(), pCapital10);
    // Her own castle pointer and the residents' lists are separate records, so the move has to
    // show in both.
    EXPECT_TRUE(pCapital10->m_Residents.Contains(pBride));
    EXPECT_FALSE(pHome->m_Residents.Contains(pBride)) << "she lives in one castle";
    EXPECT_EQ(pBride->m_nJob, JOB_GENERAL);
    EXPECT_EQ(pBride->m_nNationId, 10);
}

TEST_F(VorsanChainTest, AnAnswerWhoseQuestionKeyIsMissingFromTheTextsChangesNothing)
{
    // Replaces the chain's texts. The question is still raised, but the no that elsewhere sets 0x4
    // now leaves the bit clear and brings no reply.
    UseTexts({"LOCALTEXT_SOMETHING_ELSE"});
    SeedForDraw(1, 9);
    m_pMode->CheckForVorsanClanEvents();
    ASSERT_TRUE(Raised(Q + "BODY_DOUBLE"));
    Answer(false);
    EXPECT_EQ(WordB() & 0x4, 0);
    EXPECT_FALSE(Raised(A + "BODY_DOUBLE_NO"));
}

TEST_F(VorsanChainTest, TheOldRulerFallsSickOnCampaignInSpringFromFifty)
{
    // The old ruler (born 1500) leads an army from his capital.
    CWorldArmy* pArmy = Campaign().CreateNewWorldArmy(-1);
    // The army and its castle must know each other: the army names its base here, and the castle
    // lists the army below.
    pArmy->m_pBaseCastle = Clan(12)->GetCapital();
    pArmy->AddPerson(Person(312), true, false);
    Clan(12)->GetCapital()->m_ArmiesHome.Add(pArmy);
    ASSERT_TRUE(Person(312)->IsArmyCommander());
    // Born in 1500, he is 49 in 1549 and 50 in 1550. In 1550 months 1 and 3 bring the sickness,
    // while months 0 and 4 on either side do not.
    const struct {
        int nYear;
        int nMonth;
        bool bFires;
    } cases[] = {{1550, 0, false}, {1549, 1, false}, {1550, 4, false}, {1550, 1, true}, {1550, 3, true}};
    for (const auto& c : cases) {
        WordA() = 0x8; // the thief was found: only the sickness may come
        m_Recorder.Clear();
        SetDate(c.nYear, c.nMonth);
        const long long nDraws = MATH_GetRandomDrawCount();
        m_pMode->CheckForVorsanClanEvents();
        // The check spends one draw whether or not the sickness comes, so the number of draws does
        // not depend on the outcome.
        EXPECT_EQ(MATH_GetRandomDrawCount() - nDraws, 1);
        EXPECT_EQ(Raised(Q + "SICKNESS_RETURN_TO_CAPITAL"), c.bFires) << c.nYear << "/" << c.nMonth;
        EXPECT_EQ(WordA() & 0x10, c.bFires ? 0x10 : 0);
    }
    m_Recorder.Clear();
    // The last case left the date at 1550/3 and bit 0x10 set, so only that bit keeps the question
    // from coming again.
    m_pMode->CheckForVorsanClanEvents();
    EXPECT_FALSE(Raised(Q + "SICKNESS_RETURN_TO_CAPITAL")) << "once";

    // Going on: he remembers the age at which he went on; returning home: his army is disbanded.
    WordA() = 0x8;
    // The no is tested before the yes, because the yes ends the command that this case is built
    // on.
    m_pMode->CheckForVorsanClanEvents();
    Answer(false);
    EXPECT_TRUE(Raised(A + "SICKNESS_RETURN_TO_CAPITAL_NO"));
    // The age is 1550 - 1500 = 50.
    EXPECT_EQ(Person(312)->m_nSpareSkill5, 50);
    EXPECT_TRUE(Person(312)->IsArmyCommander());
    WordA() = 0x8;
    m_Recorder.Clear();
    m_pMode->CheckForVorsanClanEvents();
    Answer(true);
    EXPECT_TRUE(Raised(A + "SICKNESS_RETURN_TO_CAPITAL_YES"));
    ASSERT_NE(Person(312), nullptr) << "he comes home alive";
    EXPECT_FALSE(Person(312)->IsArmyCommander());
}

TEST_F(VorsanChainTest, ARivalOfClan22FoundsAClanBeforeTheQuestionComesOnce)
{
    CPerson* pRival = AddClan22WithARival();
    // Bit 0x400 is set in both runs, so 0x80 is the only difference: with it the rival stays in
    // clan 22, without it he breaks away.
    WordB() = 0x80 | 0x400;
    m_pMode->CheckForVorsanClanEvents();
    EXPECT_FALSE(Raised(Q + "CHOOSE_BETWEEN_ALLIES")) << "asked once";
    EXPECT_EQ(pRival->GetNation(), Clan(22));
    WordB() = 0x400;
    m_pMode->CheckForVorsanClanEvents();
    ASSERT_TRUE(Raised(Q + "CHOOSE_BETWEEN_ALLIES"));
    EXPECT_EQ(WordB() & 0x80, 0x80);
    // No answer has been given yet, so the check itself must have founded the new clan.
    const CNation* pNew = pRival->GetNation();
    ASSERT_NE(pNew, nullptr);
    EXPECT_NE(pNew, Clan(22));
    EXPECT_EQ(pNew->m_pRuler, pRival);
}

TEST_F(VorsanChainTest, TheChosenAllyGetsATreatyAndPlus70BothWaysTheOtherMinus30BothWays)
{
    // Relations 12-11 at 80 and 12-22 at 90: +70 from both sides caps at 100, -30 from both sides takes 60.
    const struct {
        // With yes, clan 22 goes from 90 to the cap of 100 and clan 11 falls to 80 - 30 - 30 = 20.
        // With no, clan 22 falls to 90 - 60 = 30 and clan 11 reaches 100.
        bool bYes;
        int nWith22;
        int nWith11;
        const char* pszNotice;
    } cases[] = {{true, 100, 20, "CHOOSE_BETWEEN_ALLIES_YES"}, {false, 30, 100, "CHOOSE_BETWEEN_ALLIES_NO"}};
    for (const auto& c : cases) {
        // The first pass uses the campaign from SetUp. The second needs a new one, since the first
        // answer changed treaties and relations, and StartMode alone does not bring the chain's
        // clans.
        if (&c != cases) {
            StartMode();
            FillChainCampaign();
        }
        AddClan22WithARival();
        WordB() = 0x400;
        m_pMode->CheckForVorsanClanEvents();
        ASSERT_TRUE(Raised(Q + "CHOOSE_BETWEEN_ALLIES"));
        Answer(c.bYes);
        EXPECT_TRUE(Raised(A + c.pszNotice));
        EXPECT_TRUE(Clan(12)->IsMilitaryAlly(Clan(c.bYes ? 22 : 11)));
        EXPECT_TRUE(Clan(c.bYes ? 22 : 11)->IsMilitaryAlly(Clan(12)));
        // Clan 11 was an ally from the start, so this line shows that clan 22 gains its treaty
        // only by being chosen.
        EXPECT_EQ(Clan(12)->IsMilitaryAlly(Clan(22)), c.bYes);
        for (auto [a, b] : {std::pair{12, 22}, std::pair{22, 12}})
            EXPECT_EQ(Clan(a)->GetRelation(Clan(b)), c.nWith22) << c.bYes << " " << a;
        for (auto [a, b] : {std::pair{12, 11}, std::pair{11, 12}})
            EXPECT_EQ(Clan(a)->GetRelation(Clan(b)), c.nWith11) << c.bYes << " " << a;
    }
}
} // namespace

// Tests of clan 12's event chain: triggers, once-only bits, quiet mode, the month's draw and the answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ChainEventFixture.h"

namespace {

const std::string Q = "LOCALTEXT_VRS_EVENTS_VORSAN_QUESTION_";
const std::string A = "LOCALTEXT_VRS_EVENTS_VORSAN_ANSWER_";
const char* const NAMES[] = {"USE_BODY_DOUBLE", "ALLIANCE_OF_THREE_CLANS", "HEIR_REBELS", "BODY_DOUBLE",
                             "SICKNESS_RETURN_TO_CAPITAL", "CHOOSE_BETWEEN_ALLIES"};

class VorsanChainTest : public CChainEventTest {
protected:
    void SetUp() override
    {
        CChainEventTest::SetUp();
        UseChainTexts(Q, A, NAMES);
        for (int nId : {10, 11, 12}) AddClan(nId);
        Campaign().m_nPlayerNationID = 12;
        AddRuler(312, 12, 1500);
        AddRuler(266, 10);
        AddPerson(339, 12, 1530);
        AddPerson(528, 10, 1535, false);
        SetDate(1550, 5);
    }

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
    EXPECT_EQ(WordA() & 0x8, 0);
    m_pMode->SetQuietMode(false);
    SeedForDraw(1, 9);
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
    EXPECT_EQ(WordB() & 0x4, 0x4);

    CPerson* pOld = Person(312);
    AddRuler(313, 12);
    Clan(12)->GetCapital()->m_Residents.Remove(pOld, false);
    Campaign().m_PersonList.Remove(pOld, true);
    SetDate(1560, 2);
    m_pMode->CheckForVorsanClanEvents();
    ASSERT_TRUE(Raised(Q + "USE_BODY_DOUBLE"));
    Answer(true);
    EXPECT_EQ(Campaign().m_nClanEventYear, 1563);

    Person(313)->m_Abilities2.m_nTraining = 41;
    m_Recorder.Clear();
    SetDate(1562, 0);
    m_pMode->CheckForVorsanClanEvents();
    EXPECT_EQ(Person(313)->m_Abilities2.m_nTraining, 41);
    SetDate(1563, 0);
    m_pMode->SetQuietMode(true);
    m_pMode->CheckForVorsanClanEvents();
    EXPECT_EQ(Person(313)->m_Abilities2.m_nTraining, 20);
    EXPECT_EQ(WordB() & 0x40, 0x40);
    EXPECT_EQ(m_Recorder.JoinKeys(), "-");
}

TEST_F(VorsanChainTest, TheAllianceComesOnlyInItsYearsAndItsYesBindsTheThreeClansAndWedsTheHeir)
{
    WordA() = 0x8;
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
        if (!Person(339)) AddPerson(339, 12, 1530);
        if (!Person(528)) AddPerson(528, 10, 1535, false);
        Person(339)->m_nSpouseId = 528;
        Person(528)->m_nSpouseId = 339;
        WordA() = 0x8;
        WordB() = 0x1;
        SeedForDraw(10, 100);
        m_pMode->CheckForVorsanClanEvents();
        ASSERT_TRUE(Raised(Q + "HEIR_REBELS"));
        const int nMorals = Person(312)->m_nMorals;
        Answer(bYes);
        if (bYes) {
            EXPECT_EQ(Person(339), nullptr);
            EXPECT_EQ(Person(528), nullptr);
            EXPECT_EQ(Person(312)->m_nMorals, std::max(0, nMorals - 10));
        } else {
            EXPECT_EQ(Person(339)->m_nNationId, 10);
            EXPECT_EQ(Person(528)->m_nNationId, 10);
            EXPECT_EQ(Person(528)->GetCastle(), Clan(10)->GetCapital());
        }
        m_Recorder.Clear();
    }
}

TEST_F(VorsanChainTest, AnAnswerWhoseQuestionKeyIsMissingFromTheTextsChangesNothing)
{
    UseTexts({"LOCALTEXT_SOMETHING_ELSE"});
    SeedForDraw(1, 9);
    m_pMode->CheckForVorsanClanEvents();
    ASSERT_TRUE(Raised(Q + "BODY_DOUBLE"));
    Answer(false);
    EXPECT_EQ(WordB() & 0x4, 0);
    EXPECT_FALSE(Raised(A + "BODY_DOUBLE_NO"));
}

} // namespace

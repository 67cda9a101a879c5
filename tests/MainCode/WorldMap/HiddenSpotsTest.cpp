// Tests of the hidden map spots: an army of the player asked at its fourth month end on a spot, and the answers.
#include <gtest/gtest.h>

#include <string>

#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "WorldEventFixture.h"

namespace {

// Places an army on a hidden spot by writing its reach map directly, runs the month-end check and
// follows the question through to its reward. Spots are numbered from 1, and spot n is carried as
// the bit 1 << (n - 1) in the campaign's flags, in the question box and in the answer. The box
// also carries the army's id, so HandleHiddenSpotAnswer can be called either directly with bit,
// option and army or by answering the queued box.
const std::string PREFIX = "LOCALTEXT_VRS_WRLD_SPECIAL_CHEAT_";

class HiddenSpotsTest : public CWorldEventTest {
protected:
    void SetUp() override
    {
        CWorldEventTest::SetUp();
        // The path map must be set up before Reach is used, since Reach turns a spot's point into
        // a cell index of this map.
        Campaign().m_LandPathMap.Init(5175, 3075, 15, 15, 2, true, 16);
        m_pArmy = Campaign().m_ArmyList.GetFirst();
        // A fatal failure here keeps the test body from running, so the tests can use the army
        // without checking it again.
        ASSERT_NE(m_pArmy, nullptr);
        ASSERT_EQ(m_pArmy->GetNationID(), 9);
    }

    // The army's reach map holds the spot's cell at the cost (and nothing else).
    void Reach(CWorldArmy& army, int nSpot, int nCost)
    {
        army.m_pGrid = &Campaign().m_LandPathMap;
        // Clearing first takes the army off its earlier spot, so a second call moves it instead of
        // leaving it on two spots.
        army.m_ReachMap.Clear();
        const int nCell = CWorldArmy::GetCellIndexIn(Campaign().m_LandPathMap, CDDModeWrld::GetHiddenSpotPoint(nSpot));
        army.m_ReachMap.Set(static_cast<uint32_t>(nCell), nCost);
    }

    // The month ends' checks, each closing what it raised unanswered.
    void MonthEnds(int nCount)
    {
        for (int i = 0; i < nCount; ++i) m_pMode->CheckHiddenMapSpots();
    }

    // Gives the newest queued box, or null when the queue is empty or its last dialog is not an
    // options box.
    CDDDlgMessageWithOptions* QueuedQuestion() const
    {
        const auto& queue = m_pMode->GetMessageQueue();
        return queue.empty() ? nullptr : dynamic_cast<CDDDlgMessageWithOptions*>(queue.back().get());
    }

    CWorldArmy* m_pArmy = nullptr;
};

TEST_F(HiddenSpotsTest, AnArmyIsAskedAtItsFourthMonthEndOnAnUnaskedSpotAndTheCounterStays)
{
    Reach(*m_pArmy, 8, 1);
    for (int nExpected : {1, 2, 3}) {
        MonthEnds(1);
        EXPECT_EQ(m_pArmy->m_nSpotTurns, nExpected);
        EXPECT_TRUE(m_pMode->GetMessageQueue().empty());
    }
    // The fourth month end asks instead of counting on: the counter stays at 3 and the spot's bit
    // is set, for spot 8 1 << 7 = 0x80.
    MonthEnds(1);
    EXPECT_EQ(Campaign().m_nHiddenSpotFlags, 0x80);
    EXPECT_EQ(m_pArmy->m_nSpotTurns, 3);
    const CDDDlgMessageWithOptions* pBox = QueuedQuestion();
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->m_nMessageId, 68);
    // The box keeps the army's id and the spot's bit in these two fields, the same values that the
    // answer handler takes.
    EXPECT_EQ(pBox->m_nEventCategory, m_pArmy->m_nId);
    EXPECT_EQ(pBox->m_nSecondInt, 0x80);
    EXPECT_EQ(m_Recorder.JoinKeys(), PREFIX + "EXTRA_GOLD_QUESTION");

    // Asked spots count nothing; moving straight on to another spot asks it at the next month end.
    MonthEnds(2);
    EXPECT_EQ(m_Recorder.GetRaised().size(), 1u);
    // The counter still stands at 3, so the new spot needs no waiting time of its own.
    Reach(*m_pArmy, 6, 1);
    MonthEnds(1);
    // The blank at the end is part of the key and must stay, as the comparison is exact.
    EXPECT_EQ(m_Recorder.GetRaised().back().m_strKey, PREFIX + "SPECIAL_ITEM_TREATY_NEVER_FAIL_B_QUESTION ");
    // With no spot in reach the counter falls back to 0, so the waiting starts anew.
    m_pArmy->m_ReachMap.Clear();
    MonthEnds(1);
    EXPECT_EQ(m_pArmy->m_nSpotTurns, 0);
}

TEST_F(HiddenSpotsTest, AFortifiedArmyReachesASpotFromFartherAway)
{
    // A cost of 5 is too far for the army as it stands but near enough once it is fortified.
    Reach(*m_pArmy, 2, 5);
    MonthEnds(1);
    EXPECT_EQ(m_pArmy->m_nSpotTurns, 0);
    m_pArmy->m_bFortified = 1;
    MonthEnds(1);
    EXPECT_EQ(m_pArmy->m_nSpotTurns, 1);
}

TEST_F(HiddenSpotsTest, FleetsAndArmiesOfOtherClansAreNeverAsked)
{
    CWorldArmy* pOther = Campaign().CreateNewWorldArmy(-1);
    pOther->m_pBaseCastle = Campaign().m_NationList.FindByID(3)->GetCapital();
    Reach(*pOther, 8, 1);
    Reach(*m_pArmy, 8, 1);
    // Both armies stand on spot 8 at a cost that counts for an ordinary army of the player, so
    // only the kind and the clan can keep them out. Five month ends are one more than a question
    // needs.
    m_pArmy->m_nKind = CWorldArmy::KIND_FLEET;
    MonthEnds(5);
    EXPECT_EQ(m_pArmy->m_nSpotTurns, 0);
    EXPECT_EQ(pOther->m_nSpotTurns, 0);
    EXPECT_EQ(Campaign().m_nHiddenSpotFlags, 0);
}

struct SAnswerCase {
    int nSpot;
    int nOption;
    const char* pszKeyTail;
    int nGoldGain;
    int nItemGiven;   // -1 none
};

TEST_F(HiddenSpotsTest, TheRightOptionGivesTheRewardAndEachAnswerItsMessage)
{
    // The answer can only hand over items found in the campaign's list, and the checks below use
    // FindById's result without a null test, so each item named in the cases must be added here.
    for (int nId : {1, 54}) {
        auto* pItem = new CSpecialItem();
        pItem->m_nId = nId;
        pItem->m_pCampaign = &Campaign();
        Campaign().m_SpecialItemList.Add(pItem);
    }
    CCastle* pCapital = Campaign().m_NationList.FindByID(9)->GetCapital();
    // The right option differs from spot to spot: it is 1 for spots 5, 8 and 9 but 2 for spots 3
    // and 4.
    const SAnswerCase cases[] = {
        {8, 1, "EXTRA_GOLD_QUESTION_RESULT_CORRECT", 10000, -1},
        {8, 2, "EXTRA_GOLD_QUESTION_RESULT_WRONG", 0, -1},
        {3, 1, "SPECIAL_ITEM_GOD_OF_WAR_A_RESULT_WRONG", 0, -1},
        {3, 2, "SPECIAL_ITEM_GOD_OF_WAR_A_RESULT_CORRECT", 0, 1},
        {5, 1, "SPECIAL_ITEM_TREATY_NEVER_FAIL_A_RESULT_CORRECT", 0, 54},
        {4, 2, "SPECIAL_ITEM_GOD_OF_WAR_B_RESULT_CORRECT", 0, -1},
        {9, 1, "NEVER_DIE_QUESTION_RESULT_CORRECT", 0, -1},
        {9, 2, "NEVER_DIE_QUESTION_RESULT_WRONG", 0, -1},
    };
    for (const SAnswerCase& c : cases) {
        m_Recorder.Clear();
        const int nGold = pCapital->m_Resource.m_nGold;
        m_pMode->HandleHiddenSpotAnswer(1 << (c.nSpot - 1), c.nOption, m_pArmy->m_nId);
        EXPECT_EQ(m_Recorder.JoinKeys(), PREFIX + c.pszKeyTail) << c.nSpot << " " << c.nOption;
        EXPECT_EQ(pCapital->m_Resource.m_nGold - nGold, c.nGoldGain);
        // For -1 the check is skipped, so such a case proves the message and the gold but says
        // nothing about items.
        if (c.nItemGiven != -1) {
            const CSpecialItem* pItem = Campaign().m_SpecialItemList.FindById(c.nItemGiven);
            EXPECT_EQ(pItem->m_nNationId, 9);
            EXPECT_EQ(pItem->m_bAvailable, 1);
        }
        // Closes this case's result message before the next case starts.
        m_Recorder.AnswerAll(*m_pMode, false, 1);
    }
}

TEST_F(HiddenSpotsTest, TheSuperNinjaComesToTheCapitalAsAYoungNinja)
{
    CCastle* pFar = Campaign().m_NationList.FindByID(3)->GetCapital();
    // The person starts with the opposite of each expected value: another clan's castle, an early
    // birth year and an inactive state. What is found afterwards must therefore come from the
    // answer.
    CPerson* pNinja = Campaign().CreateNewPerson(611);
    pNinja->m_nNationId = 3;
    pNinja->m_pCastle = pFar;
    pNinja->m_nBaseCastleId = pFar->m_nId;
    pNinja->m_nBirthYear = 1500;
    pNinja->m_nInactiveState = 2;
    pFar->m_Residents.Add(pNinja);
    m_pMode->HandleHiddenSpotAnswer(0x1, 2, m_pArmy->m_nId);
    EXPECT_EQ(pNinja->m_nBirthYear, Campaign().GetYear() - 15);
    EXPECT_EQ(pNinja->m_nJob, JOB_NINJA);
    EXPECT_EQ(pNinja->m_nInactiveState, 0);
    EXPECT_EQ(pNinja->GetCastle(), Campaign().m_NationList.FindByID(9)->GetCapital());
}

TEST_F(HiddenSpotsTest, CancelOrALostArmyGivesNothing)
{
    CCastle* pCapital = Campaign().m_NationList.FindByID(9)->GetCapital();
    const int nGold = pCapital->m_Resource.m_nGold;
    // Three answers that must do nothing: option -1, an army id that does not exist, and 0x3,
    // which has two bits set and so names no single spot.
    m_pMode->HandleHiddenSpotAnswer(0x80, -1, m_pArmy->m_nId);
    m_pMode->HandleHiddenSpotAnswer(0x80, 1, 9999);
    m_pMode->HandleHiddenSpotAnswer(0x3, 1, m_pArmy->m_nId);
    EXPECT_EQ(pCapital->m_Resource.m_nGold, nGold);
    // The recorder joins an empty list to "-", so this means that no message was raised.
    EXPECT_EQ(m_Recorder.JoinKeys(), "-");
}

TEST_F(HiddenSpotsTest, TheOptionsBoxAnsweredOnTheMapRoutesItsOptionToTheAnswer)
{
    CCastle* pCapital = Campaign().m_NationList.FindByID(9)->GetCapital();
    const int nGold = pCapital->m_Resource.m_nGold;
    Reach(*m_pArmy, 8, 1);
    MonthEnds(4);
    // Two boxes are answered: the question, with option 1, and the result message that this answer
    // raises.
    EXPECT_EQ(m_Recorder.AnswerAll(*m_pMode, true, 1), 2);
    EXPECT_EQ(pCapital->m_Resource.m_nGold, nGold + 10000);
    EXPECT_EQ(m_Recorder.GetRaised().back().m_strKey, PREFIX + "EXTRA_GOLD_QUESTION_RESULT_CORRECT");
}

} // namespace

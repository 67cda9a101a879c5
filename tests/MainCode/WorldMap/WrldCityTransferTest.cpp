// Tests of castles changing hands on the world map: messages, the captured city's people, annexation, new clans.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DlgCapitalMoved.h"
#include "MainCode/Dialogs/DlgNationElimination.h"
#include "MainCode/Persons/Person.h"
#include "WorldTurnFixture.h"

namespace {

using KeyList = std::vector<std::string>;

// The tests compare these keys with the list from Keys(), so they can tell which messages a
// transfer raised without reading any displayed text.
const char* const MILITARY = "LOCALTEXT_VRS_WRLD_NATIONELIM_MSG_MILITARY";
const char* const PEACEFUL = "LOCALTEXT_VRS_WRLD_NATIONELIM_MSG_PEACEFUL";
const char* const CAPTURED = "LOCALTEXT_VRS_WRLD_CAPTURED_CITY_PERSONNEL_QUESTION";

// The transfer tests rest on the starting campaign: clan 3 holds castle 1, its capital, and castle
// 2, while the player's clan 9 holds castles 3 and 4. ChangeCityClan takes the castle, the new
// clan, whether force was used, whether the report of a moved capital is suppressed, and a person
// or null. A change to who holds what at the start alters the expected owners, messages and counts
// below.
class WrldCityTransferTest : public CWorldTurnFixture {};

TEST_F(WrldCityTransferTest, TakingTheLastCastleNamesTheEliminationByForceOrPeace)
{
    struct SCase {
        bool bByForce;
        int nColour;
        KeyList expected;
    };
    // The two messages depend on different things: the elimination notice on the clan's colour,
    // the question about the city's people on force. Colour -1 is out of range and counts as
    // White, so the last case shows nothing at all.
    const SCase cases[] = {
        {true, 1, {MILITARY, CAPTURED}},
        {false, 1, {PEACEFUL}},
        {true, 10, {CAPTURED}},   // a White clan's end is not announced
        {false, -1, {}},
    };
    for (const SCase& c : cases) {
        // Each case needs a fresh campaign, because the one before it removed clan 3 and gave away
        // both its castles.
        StartMode();
        Clan(3)->m_nColourId = c.nColour;
        m_pMode->ChangeCityClan(Castle(2), 9, false, true, nullptr);
        // Castle 2 went first only to make castle 1 the last one; clearing here leaves just the
        // messages of the decisive transfer.
        m_Recorder.Clear();
        m_pMode->ChangeCityClan(Castle(1), 9, c.bByForce, false, Person(92));
        EXPECT_EQ(Clan(3), nullptr);
        // The lists are compared in order, so in the first case the elimination must come before
        // the question.
        EXPECT_EQ(Keys(), c.expected) << c.bByForce << " " << c.nColour;
        EXPECT_EQ(m_pMode->GetTransferCount(), 2);
    }
}

// Each castle that changes hands is a line of the play's log, which testers follow a march by; a transfer to the
// clan that holds the castle already writes none.
TEST_F(WrldCityTransferTest, EachCastleChangingHandsIsALineOfTheLog)
{
    m_pMode->ChangeCityClan(Castle(2), 9, true, false, nullptr);
    m_pMode->ChangeCityClan(Castle(4), 3, false, false, nullptr);
    // Repeats the first transfer, but castle 2 is clan 9's by now, so it must add no third line.
    m_pMode->ChangeCityClan(Castle(2), 9, true, false, nullptr);
    const std::string log = LogText();
    const auto count = [&log](const std::string& line) {
        size_t n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
        return n;
    };
    // The searched text ends with the line break, so a line with a missing or extra suffix does
    // not count.
    EXPECT_EQ(count("CDDModeWrld: castle 2 passes from clan 3 to clan 9 by force, the player's\n"), 1u) << log;
    EXPECT_EQ(count("CDDModeWrld: castle 4 passes from clan 9 to clan 3\n"), 1u) << log;
    EXPECT_EQ(count("CDDModeWrld: castle "), 2u) << log;
}

TEST_F(WrldCityTransferTest, ACastleOfTheNewClanAlreadyChangesNothing)
{
    // The number of random draws is compared as well, since an ignored transfer must not shift the
    // random sequence for whatever follows.
    const int nDraws = MATH_GetRandomDrawCount();
    m_pMode->ChangeCityClan(Castle(3), 9, true, false, nullptr);
    m_pMode->ChangeCityClan(Castle(3), 77, true, false, nullptr);
    EXPECT_EQ(Castle(3)->GetNationID(), 9);
    EXPECT_TRUE(Keys().empty());
    EXPECT_EQ(m_pMode->GetTransferCount(), 0);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);
}

TEST_F(WrldCityTransferTest, TakingACapitalWhileTheClanKeepsACastleReportsTheMovedCapital)
{
    // Castle 1 is the capital and castle 2 stays with clan 3, so the clan survives and castle 2
    // becomes its capital.
    m_pMode->ChangeCityClan(Castle(1), 9, false, false, nullptr);
    ASSERT_NE(Clan(3), nullptr);
    EXPECT_EQ(Clan(3)->m_nCapitalId, 2);
    // Must stop the test on failure, because the next line takes the front of the queue.
    ASSERT_EQ(m_pMode->GetMessageQueue().size(), 1u);
    const auto* pMoved = dynamic_cast<const CDlgCapitalMoved*>(m_pMode->GetMessageQueue().front().get());
    ASSERT_NE(pMoved, nullptr);
    EXPECT_EQ(pMoved->m_nTakenCastleId, 1);
    EXPECT_EQ(pMoved->m_nNewCapitalId, 2);
    EXPECT_EQ(pMoved->m_nLostClanId, 3);
    EXPECT_EQ(pMoved->m_nWinnerClanId, 9);
}

TEST_F(WrldCityTransferTest, NoCapitalReportWhenTheCallerSuppressesIt)
{
    // The same transfer as in the test above; only the fourth argument differs.
    m_pMode->ChangeCityClan(Castle(1), 9, false, true, nullptr);
    EXPECT_TRUE(Keys().empty());
}

TEST_F(WrldCityTransferTest, QuietModeShowsNoMessage)
{
    m_pMode->SetQuietMode(true);
    m_pMode->ChangeCityClan(Castle(2), 9, false, true, nullptr);
    m_pMode->ChangeCityClan(Castle(1), 9, false, true, nullptr);
    // The clan is still eliminated: quiet mode drops the messages, not their cause.
    EXPECT_EQ(Clan(3), nullptr);
    EXPECT_TRUE(Keys().empty());
}

TEST_F(WrldCityTransferTest, ThePlayerLosingHisLastCastleEndsTheCampaignWithoutMessages)
{
    // Leaves castle 3 as the player's last.
    m_pMode->ChangeCityClan(Castle(4), 3, false, true, nullptr);
    m_Recorder.Clear();
    m_pMode->ChangeCityClan(Castle(3), 3, true, false, nullptr);
    EXPECT_TRUE(m_pMode->IsLeaving());
    // The ruler's death has its own notice; the transfer shows nothing.
    for (const std::string& key : Keys()) {
        EXPECT_NE(key, MILITARY);
        EXPECT_NE(key, CAPTURED);
        EXPECT_EQ(key.find("CAPITAL_MOVED"), std::string::npos);
    }
}

TEST_F(WrldCityTransferTest, AComputerConquerorAsksNoQuestionAboutTheCitysPeople)
{
    Person(92)->m_nSteadiness = 100;
    // Force is used as in the first table case, but the conqueror is clan 3, not the player's.
    m_pMode->ChangeCityClan(Castle(4), 3, true, false, nullptr);
    EXPECT_EQ(Castle(4)->GetNationID(), 3);
    for (const std::string& key : Keys()) EXPECT_NE(key, CAPTURED);
}

TEST_F(WrldCityTransferTest, AnnexationHandsTheCapitalOverLastWithoutQuestions)
{
    // Each clan keeps its own treaty list, so the treaty is entered on both sides.
    Clan(3)->m_MilitaryTreaties.Insert(9);
    Clan(9)->m_MilitaryTreaties.Insert(3);
    m_pMode->ProcessNationAnnexation(Clan(9), Clan(3));
    EXPECT_EQ(Clan(3), nullptr);
    EXPECT_EQ(Castle(1)->GetNationID(), 9);
    EXPECT_EQ(Castle(2)->GetNationID(), 9);
    EXPECT_FALSE(Clan(9)->m_Enemies.Contains(3));
    EXPECT_FALSE(Clan(9)->m_MilitaryTreaties.Contains(3));
    // One transfer for each of clan 3's castles.
    EXPECT_EQ(m_pMode->GetTransferCount(), 2);
    for (const std::string& key : Keys()) EXPECT_NE(key, CAPTURED);
}

TEST_F(WrldCityTransferTest, AnnexingThePlayersClanStopsWhenNoCastleChangesHands)
{
    // The player's last castle hands nothing over; the loop must end all the same. The map then leaves
    // for the campaign end, which holds the campaign.
    const CCampaignData& campaign = Campaign();
    // Castle 4 passes to clan 3, but castle 3 stays, so a loop that waited for clan 9 to run out
    // of castles would not end. The results are read through the reference taken before the call.
    m_pMode->ProcessNationAnnexation(Clan(3), Clan(9));
    EXPECT_EQ(campaign.m_CastleList.FindByID(4)->GetNationID(), 3);
    EXPECT_EQ(campaign.m_CastleList.FindByID(3)->GetNationID(), 9);
}

TEST_F(WrldCityTransferTest, EmptyArmiesAreDestroyed)
{
    ASSERT_EQ(Campaign().m_ArmyList.size(), 1u);
    // The persons stay in the army's list and are only marked dead, so an army counts as empty
    // when nobody in it is alive.
    for (CPerson* pPerson : (*Campaign().m_ArmyList.begin())->m_Persons) pPerson->m_bAlive = 0;
    m_pMode->RemoveEmptyWorldArmies();
    EXPECT_EQ(Campaign().m_ArmyList.size(), 0u);
}

} // namespace

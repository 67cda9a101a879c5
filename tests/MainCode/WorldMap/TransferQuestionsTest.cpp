// Tests of the event questions a castle changing hands raises: clan 10's treasure, clan 22's two questions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChainEventFixture.h"
#include "MainCode/WorldMap/WrldEventKeys.h"

namespace {

// Hands a clan's only castle to another clan through ChangeCityClan and reads from the recorder
// which dialog that raised. A case runs Arrange, then Take, then checks the raised keys or the
// campaign's flag words. StartMode comes between cases, because a castle that has changed hands
// and a flag that has been set would carry over into the next one. The key below is the notice
// expected first when no question applies.
const char* const ELIMINATED = "LOCALTEXT_VRS_WRLD_NATIONELIM_MSG_PEACEFUL";

class TransferQuestionsTest : public CChainEventTest {
protected:
    void SetUp() override
    {
        CChainEventTest::SetUp();
        UseTexts({WRLD_KEY_TREASURE_QUESTION, WRLD_KEY_DUVANE_SHELTER_QUESTION, WRLD_KEY_DUVANE_HELP_QUESTION,
                  ELIMINATED});
    }

    // The player's clan, the clan losing its only castle (its capital) and the clan taking it.
    void Arrange(int nPlayer, int nLosing, int nTaking)
    {
        // An id may come twice, as in Arrange(12, 10, 12); a clan already there is left as it is,
        // so clan 12 is made once.
        for (int nId : {nPlayer, nLosing, nTaking})
            if (!Clan(nId)) AddClan(nId)->m_nColourId = 1;
        Campaign().m_nPlayerNationID = nPlayer;
    }
    // The castle's id is derived from the losing clan, so clan 10 loses castle 110. Arrange must
    // have made that clan first.
    void Take(int nLosing, int nTaking) { m_pMode->ChangeCityClan(Castle(100 + nLosing), nTaking, false, true, nullptr); }
    std::string First() const { return m_Recorder.GetRaised().empty() ? "-" : m_Recorder.GetRaised()[0].m_strKey; }
};

TEST_F(TransferQuestionsTest, ClanTensCapitalTakenByClanTwelveAsksOnceAboutItsTreasureInsteadOfTheEnd)
{
    Arrange(12, 10, 12);
    m_pMode->SetQuietMode(true);
    Take(10, 12);
    EXPECT_EQ(Campaign().m_nGeneralQuestionFlags & 0x2, 0) << "not asked in quiet mode, and not spent";

    StartMode();
    Arrange(12, 10, 12);
    Take(10, 12);
    // The joined keys must be the question alone, so an elimination notice beside it fails the
    // test.
    ASSERT_EQ(m_Recorder.JoinKeys(), WRLD_KEY_TREASURE_QUESTION);
    EXPECT_TRUE(m_Recorder.GetRaised()[0].m_bQueued);
    EXPECT_EQ(m_Recorder.GetRaised()[0].m_nEventCategory, WRLD_EVENT_CATEGORY_GENERAL);
    EXPECT_TRUE(m_Recorder.GetRaised()[0].m_bEventFlag);
    EXPECT_EQ(Campaign().m_nGeneralQuestionFlags & 0x2, 0x2);

    // Another clan 10 castle or another player's clan asks nothing.
    StartMode();
    Arrange(9, 10, 9);
    Take(10, 9);
    EXPECT_EQ(First(), ELIMINATED);
}

TEST_F(TransferQuestionsTest, ClanTwentyTwoIsAskedAboutClanSixteensRulerAndAClanFourteenLordOnceEach)
{
    // For clan 16 only ruler 387 with identity 3 brings the question; changing either one gives
    // the notice. The two rows for clan 14 differ only in the war.
    struct SCase {
        int nLosing;
        int nRulerId, nIdentity;
        bool bAtWar;
        std::string expected;
        // The whole value expected in m_nClanEventFlagsA, not a mask, so a stray second bit fails
        // the case too.
        int nBit;
    } const cases[] = {
        {16, 387, 3, false, WRLD_KEY_DUVANE_SHELTER_QUESTION, 0x1},
        {16, 387, 2, false, ELIMINATED, 0},
        {16, 388, 3, false, ELIMINATED, 0},
        {14, 300, 0, false, WRLD_KEY_DUVANE_HELP_QUESTION, 0x2},
        {14, 300, 0, true, ELIMINATED, 0},
    };
    for (const SCase& c : cases) {
        StartMode();
        Arrange(22, c.nLosing, 5);
        CPerson* pRuler = AddRuler(c.nRulerId, c.nLosing);
        pRuler->m_nIdentity = c.nIdentity;
        if (c.bAtWar) Clan(c.nLosing)->DeclareWar(Clan(22), 1);
        Take(c.nLosing, 5);
        SCOPED_TRACE(c.nRulerId * 10 + c.nIdentity);
        EXPECT_EQ(First(), c.expected);
        EXPECT_EQ(Campaign().m_nClanEventFlagsA, c.nBit);
        if (c.nBit != 0) {
            EXPECT_EQ(m_Recorder.GetRaised()[0].m_nEventCategory, WRLD_EVENT_CATEGORY_DUVANE);
        }
    }

    // The player's own conquest asks nothing.
    StartMode();
    Arrange(22, 14, 22);
    Take(14, 22);
    EXPECT_EQ(First(), ELIMINATED);
}

} // namespace

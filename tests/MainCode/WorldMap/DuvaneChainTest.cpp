// Tests of clan 22's event chain: the seaport, the succession conflict and the questions the city transfer raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChainEventFixture.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/WorldMap/WrldEventForms.h"
#include "MainCode/WorldMap/WrldEventKeys.h"

namespace {

// Prefixes of the text keys. A question's key is Q plus one of the names below, and the notice
// that follows an answer is A plus the name plus _YES or _NO.
const std::string Q = "LOCALTEXT_VRS_EVENTS_DUVANE_QUESTION_";
const std::string A = "LOCALTEXT_VRS_EVENTS_DUVANE_ANSWER_";
const char* const NAMES[] = {"SHELTER_FALLEN_RULER", "LORD_ASKS_HELP", "REVITALIZING_SEAPORT_KASHIWAZAKI",
                             "ALLIANCE_AGAINST_CLAN_12", "ADOPT_ELDER_SON", "ADOPT_YOUNGER_SON"};

// The tests set the two flag words and the date, let the mode check the clan's events, then
// compare the keys in m_Recorder and the campaign's state after the answer. In flags A a bit marks
// a question as raised; flags B take their bit from the answer, or from the raising when there is
// nothing to answer.
class DuvaneChainTest : public CChainEventTest {
protected:
    void SetUp() override
    {
        CChainEventTest::SetUp();
        FillChainCampaign();
    }

    // The chain's texts and clan 22 led by a son of the founder 495, with his brothers 293 and 505, in 1550.
    void FillChainCampaign()
    {
        UseChainTexts(Q, A, NAMES);
        AddClan(22);
        Campaign().m_nPlayerNationID = 22;
        AddPerson(495, 22, 1490);
        AddRuler(400, 22, 1520)->m_nFatherId = 495;
        // Born two years before 505, 293 is the elder son in the tests below; both share father
        // 495 with the ruler 400.
        AddPerson(293, 22, 1530)->m_nFatherId = 495;
        AddPerson(505, 22, 1532)->m_nFatherId = 495;
        SetDate(1550, 0);
    }
};

TEST_F(DuvaneChainTest, TheSeaportWithExactlyTheCostInTheCapitalComesAndItsYesLeavesNothing)
{
    // These bits mark the younger son's adoption and the succession conflict as past, which leaves
    // the seaport as the one event the check may raise.
    Campaign().m_nClanEventFlagsB = 0x80 | 0x200;
    CCastle* pCapital = Clan(22)->GetCapital();
    // One short of the cost. The check then raises nothing, which JoinKeys gives as "-", and does
    // not use the event up: the same date with 1000 gold raises it.
    pCapital->m_Resource.m_nGold = 999;
    SetDate(1562, 0);
    m_pMode->CheckForDuvaneClanEvents();
    EXPECT_EQ(m_Recorder.JoinKeys(), "-");
    pCapital->m_Resource.m_nGold = 1000;
    m_pMode->CheckForDuvaneClanEvents();
    ASSERT_EQ(m_Recorder.JoinKeys(), Q + "REVITALIZING_SEAPORT_KASHIWAZAKI");
    // Read before the answer, since the yes adds 80 to whatever stock the capital already has,
    // while the gold goes from 1000 to exactly 0.
    const int nRifles = pCapital->m_Resource.m_nRifleInventory;
    Answer(true);
    EXPECT_EQ(pCapital->m_Resource.m_nGold, 0);
    EXPECT_EQ(pCapital->m_Resource.m_nRifleInventory, nRifles + 80);
    EXPECT_EQ(Campaign().m_nClanEventFlagsB & 0x8, 0x8);
}

TEST_F(DuvaneChainTest, TheSuccessionConflictRaisesTheElderSonAsRivalAndCostsTheLordsLoyalty)
{
    // The younger son's adoption is past but 0x200 is still clear, so the conflict can come at the
    // date of the setup, 1550.
    Campaign().m_nClanEventFlagsB = 0x80;
    Person(400)->m_nPopularity = 900;
    // A second castle with a governor, so that there is a lord besides the ruler. It is linked by
    // hand in both directions: the castle points to campaign and clan, and both of their lists
    // hold the castle.
    auto* pCastle = new CCastle();
    pCastle->m_nId = 140;
    pCastle->m_pCampaign = &Campaign();
    pCastle->m_pNation = Clan(22);
    pCastle->m_nNationId = 22;
    Clan(22)->m_Castles.Add(pCastle);
    Campaign().m_CastleList.Add(pCastle);
    CPerson* pLord = AddPerson(600, 22, 1510, true, JOB_GOVERNOR);
    // The governor's job alone does not tie him to this castle; the pointer does.
    pCastle->m_pGovernor = pLord;
    pLord->m_nLoyalty = 80;
    pLord->m_nSteadiness = 70;
    m_pMode->CheckForDuvaneClanEvents();
    ASSERT_EQ(m_Recorder.JoinKeys(), "LOCALTEXT_VRS_EVENTS_DUVANE_INFO_SUCCESSOR_CONFLICT");
    EXPECT_TRUE(m_Recorder.GetRaised()[0].m_bEventFlag);
    EXPECT_EQ(Person(293)->m_nLoyalty, 25);
    // The value 25 is set for the elder son alone. The governor loses 30, from 80 to 50, and 0x200
    // is set without an answer because this is a notice and not a question.
    EXPECT_NE(Person(505)->m_nLoyalty, 25);
    EXPECT_EQ(pLord->m_nLoyalty, 50);
    EXPECT_EQ(Campaign().m_nClanEventFlagsB, 0x80 | 0x200);
}

TEST_F(DuvaneChainTest, TheFallenRulerShelteredComesToTheCapitalAndTheFounderTakesHisName)
{
    AddClan(16);
    CPerson* pFallen = AddRuler(387, 16);
    // A value that can be recognised later: after the yes it is found on the founder 495, who also
    // gets 387 as his father, while the fallen ruler himself ends with 7.
    pFallen->m_nIdentity = 3;
    // Raised directly and not through the yearly check, so neither flags nor date need preparing.
    // The key is passed twice, once inside the question and once as the dialog's own key.
    m_pMode->ShowEventDialog(WRLD_NewEventQuestion(WRLD_FILEID_DUVANE_SHELTER_QUESTION,
                                                   WRLD_KEY_DUVANE_SHELTER_QUESTION, WRLD_EVENT_CATEGORY_DUVANE),
                             WRLD_KEY_DUVANE_SHELTER_QUESTION);
    Answer(true);
    EXPECT_EQ(pFallen->GetCastle(), Clan(22)->GetCapital());
    EXPECT_EQ(pFallen->m_nIdentity, 7);
    EXPECT_EQ(Person(495)->m_nIdentity, 3);
    EXPECT_EQ(Person(495)->m_nFatherId, 387);
    EXPECT_TRUE(Raised(WRLD_KEY_DUVANE_SHELTER_YES));
}

TEST_F(DuvaneChainTest, TheAllianceAgainstClan12ComesIn1569To1572AndTheAdoptionFollowsItsRaising)
{
    // Clan 12 at war with clan 11, which is the weakest; the seaport, the younger son and the conflict are past.
    for (int nId : {11, 12}) AddClan(nId);
    Clan(12)->m_Enemies.Insert(11);
    Clan(11)->m_Enemies.Insert(12);
    // Clan 11 is weakest by a single point, 100 against 101 for both others.
    Clan(11)->m_Assessment.m_anCastleStrength[5] = 100;
    for (int nId : {12, 22}) Clan(nId)->m_Assessment.m_anCastleStrength[5] = 101;
    Campaign().m_nClanEventFlagsB = 0x80 | 0x200;
    // Relations from 50: no moves 22 towards 12 by +10 and towards 11 by -10 (60, 40); yes then +30 from both
    // sides with 11 (100) and -30 from both sides with 12 (0).
    const struct {
        int nYear;
        bool bFires;
        bool bYes;
    } cases[] = {{1568, false, false}, {1569, true, false}, {1572, true, true}, {1573, false, false}};
    for (const auto& c : cases) {
        // Clears 0x10 again, which the raising sets, so that the question can come up in more than
        // one year.
        Campaign().m_nClanEventFlagsA = 0x8;
        m_Recorder.Clear();
        SetDate(c.nYear, 0);
        m_pMode->CheckForDuvaneClanEvents();
        EXPECT_EQ(m_Recorder.JoinKeys(), c.bFires ? Q + "ALLIANCE_AGAINST_CLAN_12" : "-") << c.nYear;
        EXPECT_EQ(Campaign().m_nClanEventFlagsA, c.bFires ? 0x8 | 0x10 : 0x8) << c.nYear;
        if (!c.bFires) continue;
        Answer(c.bYes);
        // The results of the yes are checked after the loop; the 1573 pass raises nothing and so
        // leaves them as they are.
        if (c.bYes) continue;
        EXPECT_EQ(Clan(22)->GetRelation(Clan(12)), 60);
        EXPECT_EQ(Clan(22)->GetRelation(Clan(11)), 40);
    }
    EXPECT_TRUE(Clan(22)->IsMilitaryAlly(Clan(11)));
    EXPECT_TRUE(Clan(11)->IsMilitaryAlly(Clan(22)));
    EXPECT_EQ(Clan(22)->GetRelation(Clan(11)), 100);
    EXPECT_EQ(Clan(22)->GetRelation(Clan(12)), 0);
    EXPECT_EQ(Campaign().m_nClanEventFlagsB, 0x80 | 0x200 | 0x10);

    // The adoption of the elder son follows the alliance's question whatever its answer, from 1570 with the
    // relation towards clan 11 above 70.
    Campaign().m_nClanEventFlagsA = 0x8 | 0x10;
    const struct {
        int nYear;
        int nRelation;
        bool bFires;
    } adoptions[] = {{1569, 71, false}, {1570, 70, false}, {1570, 71, true}};
    for (const auto& c : adoptions) {
        m_Recorder.Clear();
        // Moves the relation by the difference to the wanted value: from 100 to 71 is -29, then
        // -1, then +1.
        Clan(22)->AdjustRelation(Clan(11), c.nRelation - Clan(22)->GetRelation(Clan(11)), 11);
        SetDate(c.nYear, 0);
        m_pMode->CheckForDuvaneClanEvents();
        EXPECT_EQ(Raised(Q + "ADOPT_ELDER_SON"), c.bFires) << c.nYear << " " << c.nRelation;
    }
    EXPECT_EQ(Campaign().m_nClanEventFlagsA, 0x8 | 0x10 | 0x20);
    Person(293)->m_nLoyalty = 40;
    Answer(true);
    EXPECT_TRUE(Raised(A + "ADOPT_ELDER_SON_YES"));
    EXPECT_EQ(Person(293)->m_nLoyalty, 100);
    EXPECT_EQ(Campaign().m_nClanEventFlagsB, 0x80 | 0x200 | 0x10 | 0x20);
}

TEST_F(DuvaneChainTest, TheYoungerSonsAdoptionWithoutTheFounderShowsNothingAndItsRefusalIsKept)
{
    // A yes without the founder is neither adoption nor refusal: no notice, loyalty stays at 40
    // and the refusal mark stays 0.
    const struct {
        bool bYes;
        bool bFounder;
        const char* pszNotice;
    } cases[] = {{true, true, "ADOPT_YOUNGER_SON_YES"}, {true, false, nullptr}, {false, true, "ADOPT_YOUNGER_SON_NO"}};
    for (const auto& c : cases) {
        // True from the second case on, as SetUp has prepared the first. The comparison of
        // addresses needs c to be a reference; a copy would never equal the first element.
        if (&c != cases) {
            StartMode();
            FillChainCampaign();
        }
        Campaign().m_nClanEventFlagsA = 0x8;
        Campaign().m_nClanEventFlagsB = 0x200;
        SetDate(1564, 0);
        Person(505)->m_nLoyalty = 40;
        if (!c.bFounder) {
            // He leaves the capital's residents first, while he can still be looked up, and the
            // campaign's list last.
            Clan(22)->GetCapital()->m_Residents.Remove(Person(495), false);
            Campaign().m_PersonList.Remove(Person(495), true);
        }
        m_pMode->CheckForDuvaneClanEvents();
        ASSERT_EQ(m_Recorder.JoinKeys(), Q + "ADOPT_YOUNGER_SON");
        Answer(c.bYes);
        // Two entries are the question and its notice, one is the question alone.
        EXPECT_EQ(m_Recorder.GetRaised().size(), c.pszNotice ? 2u : 1u);
        if (c.pszNotice) {
            EXPECT_TRUE(Raised(A + c.pszNotice));
        }
        EXPECT_EQ(Person(505)->m_nLoyalty, c.bYes && c.bFounder ? 100 : 40);
        EXPECT_EQ(Campaign().m_bAdoptionRefused2, c.bYes ? 0 : 1);
        // 0x80 is set in all three cases, so it records that the matter was settled and not how.
        EXPECT_EQ(Campaign().m_nClanEventFlagsB, 0x200 | 0x80);
    }
}

} // namespace

// Tests of clan 9's event chain: the hostage and his return, the draw thresholds and the warning's tally.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChainEventFixture.h"

namespace {

// Drives the event chain of clan 9 by setting persons, dates, flags and the random draw, then
// calling CheckForKesrithClanEvents and answering what it raised. Later stages depend on what
// earlier answers left in the campaign, so the hostage's return is tested after both a yes and a
// no. Where chance matters, SeedForDraw is called right before the check to fix the draw. The
// fixture's campaign can be filled again after StartMode, which lets one test play both answers
// from the same start.
const std::string KESRITH_Q = "LOCALTEXT_VRS_EVENTS_KESRITH_QUESTION_";
const std::string KESRITH_A = "LOCALTEXT_VRS_EVENTS_KESRITH_ANSWER_";
// The spelling of each name goes into the text keys and has to match the expectations below letter
// by letter.
const char* const NAMES[] = {"TAKE_HOSTAGE", "RETURN_HOSTAGE", "GREAT_ARMY_WARNIING", "HEIR_WEDDING_ALLIANCE",
                             "SISTER_WEDDING_ALLIANCE"};

class KesrithChainTest : public CChainEventTest {
protected:
    void SetUp() override
    {
        CChainEventTest::SetUp();
        FillChainCampaign();
    }

    // The chain's texts, clans 8 and 10 beside the player's clan 9 at war with 10, the hostage and his father in 1548/4.
    void FillChainCampaign()
    {
        UseChainTexts(KESRITH_Q, KESRITH_A, NAMES);
        for (int nId : {8, 10}) AddClan(nId);
        // The fixture's own ruler is taken out before person 126 is put in his place.
        Clan(9)->m_pRuler = nullptr;
        AddRuler(126, 9, 1510);
        AddRuler(266, 10);
        AddPerson(526, 10, 1510);
        AddPerson(242, 10, 1538)->m_nFatherId = 526;
        // Each clan keeps its own list of enemies, so the war is entered on both sides.
        Clan(9)->m_Enemies.Insert(10);
        Clan(10)->m_Enemies.Insert(9);
        SetDate(1548, 4);
    }
};

TEST_F(KesrithChainTest, TheHostageTakenIsLaterSentBackToTheFirstCastleClan10Holds)
{
    m_pMode->CheckForKesrithClanEvents();
    ASSERT_TRUE(Raised(KESRITH_Q + "TAKE_HOSTAGE"));
    Answer(true);
    CPerson* pBoy = Person(242);
    EXPECT_EQ(pBoy->m_nNationId, 9);
    EXPECT_EQ(pBoy->GetCastle(), Clan(9)->GetCapital());
    EXPECT_EQ(pBoy->m_nJob, JOB_GENERAL);
    EXPECT_TRUE(Raised(KESRITH_A + "TAKE_HOSTAGE_YES"));

    // Castle 16 is added before 15, yet the boy is sent to 15, so the order of adding does not
    // decide where he goes.
    for (int nId : {16, 15}) {
        auto* pCastle = new CCastle();
        pCastle->m_nId = nId;
        pCastle->m_pCampaign = &Campaign();
        pCastle->m_pNation = Clan(10);
        pCastle->m_nNationId = 10;
        Clan(10)->m_Castles.Add(pCastle);
        Campaign().m_CastleList.Add(pCastle);
    }
    AddPerson(192, 9, 1530);
    pBoy->m_nFatherId = -1; // his return asks only that his father lives
    SetDate(1549, 0);
    m_Recorder.Clear();
    m_pMode->CheckForKesrithClanEvents();
    ASSERT_TRUE(Raised(KESRITH_Q + "RETURN_HOSTAGE"));
    Answer(true);
    EXPECT_EQ(Person(242)->GetCastle()->m_nId, 15);
    EXPECT_EQ(Person(242)->m_nNationId, 10);
    // The return also leaves a lasting trace in person 192, who now holds the boy among his
    // favoured ids.
    EXPECT_TRUE(Person(192)->m_Memory.m_FavouredIds.Contains(242));
    EXPECT_EQ(Campaign().m_nClanEventFlagsB, 0x1 | 0x4);
}

TEST_F(KesrithChainTest, TheHostageRefusedNeverComesBackAsAQuestion)
{
    m_pMode->CheckForKesrithClanEvents();
    Answer(false);
    // This is the date at which the return is asked after a yes, so here the refusal is put to the
    // test and not an early date.
    SetDate(1549, 0);
    m_Recorder.Clear();
    m_pMode->CheckForKesrithClanEvents();
    EXPECT_FALSE(Raised(KESRITH_Q + "RETURN_HOSTAGE"));
}

TEST_F(KesrithChainTest, TheWarningNeedsTheTallyAboveTheDrawAndItsYesDisbandsClan10)
{
    Campaign().m_nClanEventFlagsA = 0x1;
    CWorldArmy* pArmy = Campaign().CreateNewWorldArmy(-1);
    pArmy->m_pBaseCastle = Clan(10)->GetCapital();
    pArmy->AddPerson(Person(266), true, false);
    Clan(10)->GetCapital()->m_ArmiesHome.Add(pArmy);
    // Makes sure that the ruler really is in an army, as otherwise the check that clan 10 has none
    // left could pass without any disbanding.
    ASSERT_NE(Person(266)->GetWorldArmy(), nullptr);
    struct SCase {
        int nTally, nLo, nHi;
        bool bFires;
    };
    // The tally must be strictly above the draw: 100 against 100 fails, 100 against 99 fires. The
    // recorder is not cleared between the cases, so the one that fires has to stay last, or its
    // key would still be found in the next.
    for (const SCase& c : {SCase{0, 1, 100, false}, SCase{100, 100, 100, false}, SCase{100, 99, 99, true}}) {
        Campaign().m_nOkehazamaChance = c.nTally;
        SeedForDraw(c.nLo, c.nHi);
        m_pMode->CheckForKesrithClanEvents();
        EXPECT_EQ(Raised(KESRITH_Q + "GREAT_ARMY_WARNIING"), c.bFires) << c.nTally << " " << c.nLo;
    }
    Answer(true);
    // The yes removes clan 10's ruler from the campaign altogether, so the lookup by id gives
    // null.
    EXPECT_EQ(Person(266), nullptr);
    EXPECT_FALSE(Campaign().m_ArmyList.ContainsArmyOfClan(10));
}

TEST_F(KesrithChainTest, TheWeddingsNeedADrawOf30AndTheirAnswersBindOrEstrangeTheClans)
{
    // Relations from 50 on: +50 from both sides caps at 100, -50 from both sides ends at 0.
    const struct {
        bool bYes;
        int nRelation;
        int nLoyalty;
    } cases[] = {{true, 100, 20}, {false, 0, 100}};
    for (const auto& c : cases) {
        // The first round uses the campaign from SetUp. Later rounds start a new one, because the
        // answers before have changed spouses, relations and flags.
        if (&c != cases) {
            StartMode();
            FillChainCampaign();
        }
        // 1564: the heir and the daughter of clan 8's ruler; the young lord of clan 6 and the heir's sister.
        AddClan(6);
        AddRuler(109, 8);
        AddPerson(524, 8, 1545, false);
        AddPerson(192, 9, 1540);
        AddPerson(525, 9, 1545, false);
        AddPerson(100, 6, 1540);
        AddPerson(203, 9, 1520)->m_nLoyalty = 50;
        SetDate(1564, 0);
        // Clan 6 must be open to attack and the relation to clan 8 must be 50 beforehand,
        // otherwise the alliance and the end values would prove nothing.
        ASSERT_TRUE(Clan(9)->IsValidWarTarget(Clan(6)));
        ASSERT_EQ(Clan(9)->GetRelation(Clan(8)), 50);
        // A draw of 29 raises nothing and 30 raises both weddings, so 30 is the lowest draw that
        // passes.
        SeedForDraw(29, 29);
        m_pMode->CheckForKesrithClanEvents();
        EXPECT_EQ(m_Recorder.JoinKeys(), "-");
        SeedForDraw(30, 30);
        m_pMode->CheckForKesrithClanEvents();
        ASSERT_TRUE(Raised(KESRITH_Q + "HEIR_WEDDING_ALLIANCE"));
        ASSERT_TRUE(Raised(KESRITH_Q + "SISTER_WEDDING_ALLIANCE"));
        EXPECT_EQ(Campaign().m_nClanEventFlagsA, 0x10 | 0x20);
        Answer(c.bYes);
        const std::string strAnswer = c.bYes ? "_YES" : "_NO";
        EXPECT_TRUE(Raised(KESRITH_A + "HEIR_WEDDING_ALLIANCE" + strAnswer));
        EXPECT_TRUE(Raised(KESRITH_A + "SISTER_WEDDING_ALLIANCE" + strAnswer));
        // The flags in A record that both weddings were asked, whatever the answer. Those in B are
        // set by a yes alone and stay 0 after a no.
        EXPECT_EQ(Campaign().m_nClanEventFlagsB, c.bYes ? 0x20 | 0x40 : 0);
        // Both alliances are checked from each side, since each clan holds its own view of the
        // other.
        for (int nOther : {8, 6}) {
            EXPECT_EQ(Clan(9)->IsMilitaryAlly(Clan(nOther)), c.bYes) << nOther;
            EXPECT_EQ(Clan(nOther)->IsMilitaryAlly(Clan(9)), c.bYes) << nOther;
            EXPECT_EQ(Clan(9)->GetRelation(Clan(nOther)), c.nRelation) << nOther;
        }
        // Each groom gets his bride's id, 524 or 525, and -1 stands for no spouse.
        EXPECT_EQ(Person(192)->m_nSpouseId, c.bYes ? 524 : -1);
        EXPECT_EQ(Person(100)->m_nSpouseId, c.bYes ? 525 : -1);
        EXPECT_EQ(Person(192)->m_Memory.m_FavouredIds.Contains(109), c.bYes);
        EXPECT_EQ(Person(100)->m_Memory.m_FavouredIds.Contains(192), c.bYes);
        // Person 203 starts at a loyalty of 50 and moves against the weddings: down to 20 after a
        // yes, up to 100 after a no.
        EXPECT_EQ(Person(203)->m_nLoyalty, c.nLoyalty);
    }
}

} // namespace

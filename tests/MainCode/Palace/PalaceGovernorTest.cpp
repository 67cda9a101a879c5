// Tests of the palace's governor changes, general postings and the cost of moving a governor.
#include <gtest/gtest.h>

#include <cstring>

#include "MainCode/Palace/PalaceGovernor.h"
#include "PalaceStepsFixture.h"

namespace {

// Runs the palace's governor steps on a small campaign where clan 1 has a ruler, a capital with
// 1000 gold, a small town without a governor and a large town. Each test calls a step directly,
// then compares the campaign with what a recording sink received: messages, warnings and rebels. A
// change of governor returns 1 when it is done, 4 when it ends in rebellion and 0 when nothing
// changed or a warning stopped it. A warning carries what is needed to run its step again, and
// PALACE_AnswerWarning does so.
class PalaceGovernorTest : public CPalaceStepsFixture {
protected:
    void SetUp() override
    {
        // The base comes first, because the persons and castles added below go into the campaign
        // it prepares.
        CPalaceStepsFixture::SetUp();
        m_pRuler = AddRuler(1, 500);
        m_pRuler->m_nLoyalty = 200;
        // The ids 20 and 21 are used as bare numbers by the cost answer test.
        m_pTown = AddCastle(1, 20, CPt2i(75, 225), 100); // small, no governor
        m_pLarge = AddCastle(1, 21, CPt2i(225, 225), 1000);
        CastleOf(1).m_Resource.m_nGold = 1000;
    }

    // A governor of the large town who would rebel on any move to a smaller town.
    CPerson* AddRestlessGovernor()
    {
        CPerson* pGovernor = AddPerson(1, *m_pLarge, 600, JOB_GOVERNOR);
        pGovernor->m_nLoyalty = 10;
        pGovernor->m_nSteadiness = 10;
        pGovernor->m_nTrait5 = 0;
        // The governor's job and the castle's link to him are set separately, and each test with a
        // governor needs both.
        m_pLarge->SetGovernorById(pGovernor->m_nId);
        return pGovernor;
    }

    CPerson* m_pRuler = nullptr;
    CCastle* m_pTown = nullptr;
    CCastle* m_pLarge = nullptr;
};

TEST_F(PalaceGovernorTest, MoveCostIsWholeHundredsAndTheRulerPaysHalfAgainBeforeRounding)
{
    struct SCase {
        int nTravelCost; // influence cost: travel time T = cost / 22, whole
        int nPopulation;
        bool bRuler;
        int nExpected;
    };
    // In hundreds of gold, the cases agree with 0.05 x T + 0.003 x population: T 10 with 500
    // people gives 0.5 + 1.5 = 2.0, and the ruler's factor makes it 3.0, or 300. T drops its
    // fraction, so both 230 and 241 give 10.
    const SCase cases[] = {
        {75, 1000, true, 500},  // T 3: 3.15 x 1.5 = 4.725
        {75, 1000, false, 300}, // 3.15
        {230, 1000, false, 400}, // T 10: 3.5 rounds up
        {241, 500, true, 300},   // T 10: 2.0 x 1.5
        {10, 0, false, 0},
    };
    CPerson* pGeneral = AddPerson(1, CastleOf(1), 601, JOB_GENERAL);
    for (const SCase& c : cases) {
        SetTravelCost(c.nTravelCost);
        m_pTown->m_Resource.m_nPopulation = c.nPopulation;
        const CPerson& person = c.bRuler ? *m_pRuler : *pGeneral;
        EXPECT_EQ(PALACE_GetGovernorMoveCost(person, &CastleOf(1), *m_pTown), c.nExpected)
            << c.nTravelCost << " " << c.nPopulation << " " << c.bRuler;
    }
}

TEST_F(PalaceGovernorTest, DropRefusalsAndTheQuestionsTag)
{
    CPerson* pGeneral = AddPerson(1, CastleOf(1), 601, JOB_GENERAL);
    CPerson* pGovernor = AddPerson(1, *m_pLarge, 602, JOB_GOVERNOR);
    m_pLarge->SetGovernorById(pGovernor->m_nId);
    struct SCase {
        const CPerson* pPerson;
        const CCastle* pCity;
        int nExpected;
        EPalaceQuestion eQuestion;
    };
    // The enumeration's TRANSFER serves as a marker, because a governor drop is expected to set
    // one of the two move questions or nothing.
    const auto NONE = EPalaceQuestion::TRANSFER; // left as it was
    // Another clan's city is refused first of all, then an ordinary person for the capital, then
    // anyone for a city he already governs. 0 means accepted, and the question then tells the
    // ruler's move from another person's.
    const SCase cases[] = {
        {pGeneral, &CastleOf(2), 3882, NONE},
        {pGeneral, &CastleOf(1), 3784, NONE},
        {m_pRuler, &CastleOf(1), 3785, NONE},
        {pGovernor, m_pLarge, 3785, NONE},
        {pGeneral, m_pTown, 0, EPalaceQuestion::MOVE_GOVERNOR},
        {m_pRuler, m_pTown, 0, EPalaceQuestion::MOVE_RULER},
    };
    for (const SCase& c : cases) {
        // Set again for each case, so that a refusal can be seen to leave the tag untouched.
        EPalaceQuestion eQuestion = NONE;
        EXPECT_EQ(PALACE_CheckGovernorDrop(m_Data, *c.pPerson, *c.pCity, &eQuestion), c.nExpected);
        EXPECT_EQ(eQuestion, c.eQuestion);
    }
}

TEST_F(PalaceGovernorTest, AppointmentPaysTheCostAndQueuesItsMessageAtTheBack)
{
    CPerson* pGeneral = AddPerson(1, CastleOf(1), 601, JOB_GENERAL);
    EXPECT_EQ(PALACE_ChangeGovernor(m_Data, m_Sink, *m_pTown, pGeneral, true, true, JOB_GOVERNOR, &CastleOf(1), 300), 1);
    EXPECT_EQ(m_pTown->GetGovernor(), pGeneral);
    // 1000 less the cost of 300.
    EXPECT_EQ(Gold(1), 700);
    ASSERT_EQ(m_Sink.Texts(), std::vector<int>{2917});
    EXPECT_EQ(m_Sink.m_Messages[0].ePlace, EPalacePlace::BACK);
    EXPECT_TRUE(m_Sink.m_Warnings.empty());
}

TEST_F(PalaceGovernorTest, TheRulersMovePaysFromTheTreasuryThatMovedWithHim)
{
    // The reference is taken before the move, because CastleOf(1) means the new capital
    // afterwards.
    CCastle& former = CastleOf(1);
    m_pTown->m_Resource.m_nGold = 50;
    // Just the lowest bit is compared, so other bits in the result do not matter here.
    EXPECT_EQ(PALACE_ChangeGovernor(m_Data, m_Sink, *m_pTown, m_pRuler, true, true, JOB_GOVERNOR, &former, 300) & 1, 1);
    ASSERT_EQ(&CastleOf(1), m_pTown);
    // The two treasuries change places and the cost is taken at the new capital: 1000 - 300 = 700.
    // Taken from the former capital after the exchange, it would have met the town's 50.
    EXPECT_EQ(m_pTown->m_Resource.m_nGold, 700) << "the treasury moved along, less the cost";
    EXPECT_EQ(former.m_Resource.m_nGold, 50) << "the former capital keeps the town's gold";
}

TEST_F(PalaceGovernorTest, ARefusalThatEndsInRebellionCostsNothing)
{
    CPerson* pGovernor = AddRestlessGovernor();
    // With both checks off no warning is raised, so the rebellion happens at once. Its message
    // goes to the front of the queue, whereas that of an appointment goes to the back.
    EXPECT_EQ(PALACE_ChangeGovernor(m_Data, m_Sink, *m_pTown, pGovernor, false, false, JOB_GOVERNOR, m_pLarge, 300), 4);
    EXPECT_EQ(Gold(1), 1000);
    EXPECT_EQ(m_Sink.m_Rebels, std::vector<int>{600});
    ASSERT_EQ(m_Sink.Texts(), std::vector<int>{2916});
    EXPECT_EQ(m_Sink.m_Messages[0].ePlace, EPalacePlace::FRONT);
}

TEST_F(PalaceGovernorTest, AWarningStopsTheStepAndItsAnswerRunsItAgainWithTheCheckOff)
{
    CPerson* pGovernor = AddRestlessGovernor();
    // The same move as in the test above but with the checks on: it stops at 0 before any gold is
    // taken or anyone rebels.
    EXPECT_EQ(PALACE_ChangeGovernor(m_Data, m_Sink, *m_pTown, pGovernor, true, true, JOB_GOVERNOR, m_pLarge, 300), 0);
    ASSERT_EQ(m_Sink.m_Warnings.size(), 1u);
    const SPalaceWarning warning = m_Sink.m_Warnings[0];
    EXPECT_EQ(warning.nTag, PALACE_TAG_GOVERNOR_WARNING);
    EXPECT_EQ(warning.nAboutId, 600);
    EXPECT_STREQ(warning.pszKey, "LOCALTEXT_VRS_CMN_CASTLE_FORMER_GOVERNOR_MIGHT_REBEL_DISKLIKE_CITY_ONLY");
    EXPECT_TRUE(warning.bNewGovernorText);
    // The answer repeats the step with the new governor's check off and the former governor's
    // still on, so a second warning about the other person remains possible.
    EXPECT_FALSE(warning.bCheckNew);
    EXPECT_TRUE(warning.bCheckFormer);
    EXPECT_TRUE(m_Sink.m_Rebels.empty());
    EXPECT_EQ(Gold(1), 1000);

    EXPECT_EQ(PALACE_AnswerWarning(m_Data, m_Sink, warning), 4);
    EXPECT_EQ(m_Sink.m_Rebels, std::vector<int>{600});
}

TEST_F(PalaceGovernorTest, TheFormerGovernorIsWarnedOfADemotion)
{
    CPerson* pFormer = AddPerson(1, *m_pTown, 602, JOB_GOVERNOR);
    m_pTown->SetGovernorById(pFormer->m_nId);
    CPerson* pGeneral = AddPerson(1, CastleOf(1), 601, JOB_GENERAL);
    // The newcomer 601 passes his check, so the warning is about 602, who would lose his post. The
    // flags are the reverse of the test above: the former governor's check is the one switched
    // off.
    EXPECT_EQ(PALACE_ChangeGovernor(m_Data, m_Sink, *m_pTown, pGeneral, true, true, JOB_GENERAL, &CastleOf(1), 100), 0);
    ASSERT_EQ(m_Sink.m_Warnings.size(), 1u);
    EXPECT_EQ(m_Sink.m_Warnings[0].nAboutId, 602);
    EXPECT_STREQ(m_Sink.m_Warnings[0].pszKey, "LOCALTEXT_VRS_CMN_CASTLE_DEMOTION_WARNING");
    EXPECT_TRUE(m_Sink.m_Warnings[0].bCheckNew);
    EXPECT_FALSE(m_Sink.m_Warnings[0].bCheckFormer);
}

TEST_F(PalaceGovernorTest, NothingHappensForTheSameGovernorOrAPersonWithoutClan)
{
    CPerson* pGovernor = AddPerson(1, *m_pTown, 602, JOB_GOVERNOR);
    m_pTown->SetGovernorById(pGovernor->m_nId);
    EXPECT_EQ(PALACE_ChangeGovernor(m_Data, m_Sink, *m_pTown, pGovernor, true, true, JOB_GOVERNOR, m_pTown, 100), 0);
    CPerson* pStray = AddPerson(1, CastleOf(1), 603, JOB_GENERAL);
    // The person still lives in clan 1's capital, but 77 stands for a clan that does not exist.
    // Both steps must then refuse without a message, a warning or a payment.
    pStray->m_nNationId = 77;
    EXPECT_EQ(PALACE_ChangeGovernor(m_Data, m_Sink, *m_pLarge, pStray, true, true, JOB_GOVERNOR, &CastleOf(1), 100), 0);
    EXPECT_FALSE(PALACE_PostAsGeneral(m_Data, m_Sink, *m_pLarge, *pStray, -1, true));
    EXPECT_TRUE(m_Sink.Empty());
    EXPECT_EQ(Gold(1), 1000);
    EXPECT_EQ(m_pTown->GetGovernor(), pGovernor);
}

TEST_F(PalaceGovernorTest, PostingAsGeneral)
{
    CPerson* pGeneral = AddPerson(1, CastleOf(1), 601, JOB_GENERAL);
    CPerson* pGovernor = AddPerson(1, *m_pLarge, 602, JOB_GOVERNOR);
    m_pLarge->SetGovernorById(pGovernor->m_nId);

    EXPECT_TRUE(PALACE_PostAsGeneral(m_Data, m_Sink, *m_pTown, *pGeneral, -1, true));
    EXPECT_TRUE(m_pTown->m_Generals.Contains(pGeneral));
    EXPECT_FALSE(PALACE_PostAsGeneral(m_Data, m_Sink, *m_pTown, *pGeneral, -1, true)) << "already there";
    EXPECT_TRUE(m_Sink.Empty());

    // Going from governor to general is a demotion, so the posting returns false and waits for the
    // answer, which then carries it out.
    EXPECT_FALSE(PALACE_PostAsGeneral(m_Data, m_Sink, *m_pTown, *pGovernor, -1, true));
    ASSERT_EQ(m_Sink.m_Warnings.size(), 1u);
    EXPECT_EQ(m_Sink.m_Warnings[0].nTag, PALACE_TAG_GENERAL_WARNING);
    EXPECT_STREQ(m_Sink.m_Warnings[0].pszKey, "LOCALTEXT_VRS_CMN_CASTLE_DEMOTION_WARNING");
    EXPECT_EQ(PALACE_AnswerWarning(m_Data, m_Sink, m_Sink.m_Warnings[0]), 1);
    EXPECT_TRUE(m_pTown->m_Generals.Contains(pGovernor));
}

TEST_F(PalaceGovernorTest, CostAnswer)
{
    CPerson* pGeneral = AddPerson(1, CastleOf(1), 601, JOB_GENERAL);
    CPerson* pGovernor = AddPerson(1, *m_pLarge, 602, JOB_GOVERNOR);
    m_pLarge->SetGovernorById(pGovernor->m_nId);

    EXPECT_EQ(PALACE_AnswerGovernorMove(m_Data, m_Sink, 601, 20, 1100), 0) << "100 short";
    EXPECT_EQ(m_Sink.Texts(), std::vector<int>{3990});
    EXPECT_EQ(m_pTown->GetGovernor(), nullptr);

    // A new sink for each step, so that messages of the step before are not counted.
    m_Sink = CRecordingSink();
    // The answer refuses to displace a governor at all, while PALACE_ChangeGovernor raises a
    // warning in that case.
    EXPECT_EQ(PALACE_AnswerGovernorMove(m_Data, m_Sink, 601, 21, 100), 0) << "an ordinary person for a governed city";
    ASSERT_EQ(m_Sink.m_Messages.size(), 1u);
    EXPECT_STREQ(m_Sink.m_Messages[0].pszKey, "LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_MODE_CANNOT_DEMOTE_GOVERNOR");

    m_Sink = CRecordingSink();
    // The treasury may be emptied: 1000 gold pays a cost of 1000 and leaves 0.
    EXPECT_EQ(PALACE_AnswerGovernorMove(m_Data, m_Sink, 601, 20, 1000), 1) << "exactly the cost";
    EXPECT_EQ(m_pTown->GetGovernor(), pGeneral);
    EXPECT_EQ(Gold(1), 0);

    m_Sink = CRecordingSink();
    // The answer is given ids and looks them up anew, so a person or city that vanished while the
    // question was open gives 0 without a message.
    EXPECT_EQ(PALACE_AnswerGovernorMove(m_Data, m_Sink, 999, 20, 0), 0) << "a person gone meanwhile";
    EXPECT_EQ(PALACE_AnswerGovernorMove(m_Data, m_Sink, 601, 999, 0), 0) << "a city gone meanwhile";
    EXPECT_TRUE(m_Sink.Empty());
}

TEST_F(PalaceGovernorTest, RebellionTextsByTheFirstJobBit)
{
    // When several jobs are held the first match decides: governor with successor gives 2916, not
    // 3007. A general has no text, which is -1.
    const std::pair<int, int> cases[] = {{JOB_GOVERNOR, 2916},         {JOB_PRIME_MINISTER, 2948},
                                         {JOB_ECONOMIC_MINISTER, 3005}, {JOB_MILITARY_MINISTER, 3004},
                                         {JOB_CULTURE_MINISTER, 3006},  {JOB_SUCCESSOR, 3007},
                                         {JOB_GOVERNOR | JOB_SUCCESSOR, 2916}, {JOB_GENERAL, -1}};
    for (const auto& [nJob, nText] : cases) EXPECT_EQ(PALACE_GetRebellionText(nJob), nText) << nJob;
}

} // namespace

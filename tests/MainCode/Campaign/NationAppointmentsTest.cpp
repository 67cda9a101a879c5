// Tests of the clan's appointments with their chains and refusals, executions and expulsions, the
// posts set by id and the clan army's limit.
#include <gtest/gtest.h>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "NationFixture.h"

namespace {
// Exercises a clan's posts from both ends: filling them, being refused, and losing people to
// execution or expulsion. The tests go through Appoint to make a change and through Holder to see
// who ended up in the post, while castle loyalty shows what the attempt cost. A second castle, 10,
// matters throughout, because a person whose current castle is the outer one can refuse to step
// down. Loyalty has to be set back to 50 before each measured appointment, since the losses add up
// on the same castles.
constexpr int START_LOYALTY = 50;

// Clan 1 gets a second castle (10) besides its capital; persons living there may refuse a post.
class NationAppointmentsTest : public CNationFixture {
protected:
    void SetUp() override
    {
        CNationFixture::SetUp();
        m_pOuter = new CCastle();
        m_pOuter->m_nId = 10;
        m_pOuter->m_pCampaign = &m_Data;
        m_pOuter->m_pNation = &N(1);
        m_pOuter->m_nNationId = 1;
        m_pOuter->m_Resource.m_nPopulation = 500;
        N(1).m_Castles.Add(m_pOuter);
        m_Data.m_CastleList.Add(m_pOuter);
        // Runs after castle 10 has joined the clan's list, so the capital and the outer castle
        // both start at 50.
        for (CCastle* pCastle : N(1).m_Castles) pCastle->m_nLoyalty = START_LOYALTY;
        m_pRuler = AddRuler(1, 1);
        m_pRuler->m_nSteadiness = 95;
    }

    // A loyal adult in the capital, or one in castle 10 ready to rebel when demoted.
    CPerson* AddPerson(int nId, int nJob, bool bRebellious = false)
    {
        CCastle& castle = bRebellious ? *m_pOuter : CastleOf(1);
        CPerson* pPerson = m_Data.CreateNewPerson(nId);
        pPerson->m_nBirthYear = 1510;
        pPerson->m_nNationId = 1;
        pPerson->m_bMale = 1;
        pPerson->m_nJob = nJob;
        // Steadiness, the trait below and the castle together decide whether he gives way: 95 and
        // 50 in the capital for a loyal one, 50 and 10 in castle 10 for one who refuses.
        pPerson->m_nSteadiness = bRebellious ? 50 : 95;
        pPerson->m_nTrait5 = bRebellious ? 10 : 50;
        pPerson->m_nBaseCastleId = castle.m_nId;
        pPerson->m_pCastle = &castle;
        // The castle id, the castle pointer and the castle's resident list describe the same home,
        // so a test that moves a person by hand must change all three.
        castle.m_Residents.Add(pPerson);
        return pPerson;
    }

    // Picks the clan's method for the post. nPresentJob is the job the person leaves, and nNextJob
    // is the job offered to the holder he displaces. Only AppointMinister is told the post itself,
    // as it serves the three ministries.
    int Appoint(int nPost, CPerson* pPerson, int nPresentJob, int nNextJob)
    {
        switch (nPost) {
        case JOB_SUCCESSOR: return N(1).AppointSuccessor(pPerson, nPresentJob, nNextJob, &CastleOf(1));
        case JOB_PRIME_MINISTER: return N(1).AppointPrimeMinister(pPerson, nPresentJob, nNextJob, &CastleOf(1));
        default: return N(1).AppointMinister(pPerson, nPresentJob, nPost, nNextJob, &CastleOf(1));
        }
    }

    // Reads the clan's pointer rather than the person's job, so the tests can compare the two. The
    // default branch answers with the culture minister for any job not listed, so pass only the
    // five posts.
    CPerson* Holder(int nPost) const
    {
        switch (nPost) {
        case JOB_SUCCESSOR: return m_apNation[1]->m_pSuccessor;
        case JOB_PRIME_MINISTER: return m_apNation[1]->m_pPrimeMinister;
        case JOB_ECONOMIC_MINISTER: return m_apNation[1]->m_pEconomicMinister;
        case JOB_MILITARY_MINISTER: return m_apNation[1]->m_pMilitaryMinister;
        default: return m_apNation[1]->m_pCultureMinister;
        }
    }

    CCastle* m_pOuter = nullptr;
    CPerson* m_pRuler = nullptr;
};

TEST_F(NationAppointmentsTest, AppointmentFillsThePostBringsThePersonToTheCapitalAndCostsLoyalty)
{
    const struct {
        int nPost;
        int nLoss;
    } cases[] = {{JOB_SUCCESSOR, 5}, {JOB_PRIME_MINISTER, 5}, {JOB_ECONOMIC_MINISTER, 3},
                 {JOB_MILITARY_MINISTER, 3}, {JOB_CULTURE_MINISTER, 3}};
    int nId = 100;
    for (const auto& c : cases) {
        // Without this reset the losses would pile up: 5 + 5 + 3 + 3 would already be gone before
        // the culture minister's turn, leaving 31 instead of the expected 47.
        for (CCastle* pCastle : N(1).m_Castles) pCastle->m_nLoyalty = START_LOYALTY;
        CPerson* pPerson = AddPerson(nId++, JOB_GENERAL);
        pPerson->m_pCastle = m_pOuter;
        pPerson->m_nBaseCastleId = m_pOuter->m_nId;
        // Moves him out to castle 10 by hand, so that the appointment has a journey to make. He is
        // used again right away, so this removal must leave him alive.
        CastleOf(1).m_Residents.Remove(pPerson, false);
        m_pOuter->m_Residents.Add(pPerson);
        EXPECT_EQ(Appoint(c.nPost, pPerson, JOB_GENERAL, JOB_GENERAL), 1) << c.nPost;
        EXPECT_EQ(Holder(c.nPost), pPerson);
        EXPECT_EQ(pPerson->m_nJob, c.nPost);
        EXPECT_EQ(pPerson->m_nBaseCastleId, CastleOf(1).m_nId) << "he travels to the capital at once";
        EXPECT_EQ(m_pOuter->m_nLoyalty, START_LOYALTY - c.nLoss) << c.nPost;
        EXPECT_EQ(Appoint(c.nPost, pPerson, c.nPost, JOB_GENERAL), 0) << "the holder himself: nothing to do";
        EXPECT_EQ(m_pOuter->m_nLoyalty, START_LOYALTY - c.nLoss) << "and no loyalty lost";
    }
    // All five posts are filled by now, which lets the chain of lords be read: the prime minister
    // serves the ruler, and the economic minister serves the prime minister appointed before him
    // in the table.
    EXPECT_EQ(N(1).m_pPrimeMinister->m_nLordId, m_pRuler->m_nId);
    EXPECT_EQ(N(1).m_pEconomicMinister->m_nLordId, N(1).m_pPrimeMinister->m_nId);
}

TEST_F(NationAppointmentsTest, RefusalsChangeNoPostAndCostLoyalty)
{
    // The code tells which step failed. For the successor it is 64 when the newcomer refuses and
    // 32 when the holder will not leave; the other rows give 2, 8 and 16 for their posts. The loss
    // is taken from every castle of the clan.
    const struct {
        int nPost;
        bool bHolderRefuses;
        int nCode;
        int nLoss;
    } cases[] = {{JOB_SUCCESSOR, false, 64, 5},        {JOB_SUCCESSOR, true, 32, 5},
                 {JOB_PRIME_MINISTER, true, 2, 15},    {JOB_ECONOMIC_MINISTER, false, 8, 10},
                 {JOB_MILITARY_MINISTER, true, 16, 10}};
    int nId = 200;
    for (const auto& c : cases) {
        for (CCastle* pCastle : N(1).m_Castles) pCastle->m_nLoyalty = START_LOYALTY;
        CPerson* pHolder = AddPerson(nId++, JOB_GENERAL, c.bHolderRefuses);
        // This first appointment must succeed. In the second row the successor's post is still
        // held by the loyal general of the first row, who steps down; with those rows swapped, the
        // holder in place would be the one set up to refuse.
        ASSERT_EQ(Appoint(c.nPost, pHolder, JOB_GENERAL, JOB_GENERAL), 1);
        // The appointment has just brought him to the capital, so a holder who is to refuse is put
        // back in castle 10.
        pHolder->m_pCastle = c.bHolderRefuses ? m_pOuter : &CastleOf(1);
        for (CCastle* pCastle : N(1).m_Castles) pCastle->m_nLoyalty = START_LOYALTY;
        // A culture minister asked to step down to the post, or a loyal general.
        CPerson* pNew = c.bHolderRefuses ? AddPerson(nId++, JOB_GENERAL) : AddPerson(nId++, JOB_CULTURE_MINISTER, true);
        EXPECT_EQ(Appoint(c.nPost, pNew, pNew->m_nJob, JOB_GENERAL), c.nCode) << c.nPost;
        EXPECT_EQ(Holder(c.nPost), pHolder);
        EXPECT_EQ(pHolder->m_nJob, c.nPost);
        EXPECT_EQ(CastleOf(1).m_nLoyalty, START_LOYALTY - c.nLoss);
        EXPECT_EQ(m_pOuter->m_nLoyalty, START_LOYALTY - c.nLoss);
    }
}

TEST_F(NationAppointmentsTest, DisplacedHolderMovesThroughAChainOrIsPutBack)
{
    // Two loyal persons who can trade places, so the first chain has nobody to stop it.
    CPerson* pSuccessor = AddPerson(300, JOB_GENERAL);
    CPerson* pEconomic = AddPerson(301, JOB_GENERAL);
    ASSERT_EQ(Appoint(JOB_SUCCESSOR, pSuccessor, JOB_GENERAL, JOB_GENERAL), 1);
    ASSERT_EQ(Appoint(JOB_ECONOMIC_MINISTER, pEconomic, JOB_GENERAL, JOB_GENERAL), 1);
    // The successor becomes economic minister; the minister is asked to become successor.
    EXPECT_EQ(Appoint(JOB_ECONOMIC_MINISTER, pSuccessor, JOB_SUCCESSOR, JOB_SUCCESSOR), 1);
    EXPECT_EQ(N(1).m_pEconomicMinister, pSuccessor);
    EXPECT_EQ(N(1).m_pSuccessor, pEconomic);
    EXPECT_EQ(pSuccessor->m_nJob, JOB_ECONOMIC_MINISTER);
    EXPECT_EQ(pEconomic->m_nJob, JOB_SUCCESSOR);

    // Now the displaced one is asked to become prime minister, whose holder refuses to step down.
    CPerson* pPrime = AddPerson(302, JOB_GENERAL, true);
    ASSERT_EQ(Appoint(JOB_PRIME_MINISTER, pPrime, JOB_GENERAL, JOB_GENERAL), 1);
    pPrime->m_pCastle = m_pOuter;
    // Three people are involved: pSuccessor asks for the successor's post, pEconomic would leave
    // it to become prime minister, and pPrime refuses to make room. The result 2 is the prime
    // minister's refusal passed back up the chain, and all three keep their posts.
    EXPECT_EQ(Appoint(JOB_SUCCESSOR, pSuccessor, JOB_ECONOMIC_MINISTER, JOB_PRIME_MINISTER), 2);
    EXPECT_EQ(N(1).m_pSuccessor, pEconomic) << "the displaced holder is put back";
    EXPECT_EQ(pEconomic->m_nJob, JOB_SUCCESSOR);
    EXPECT_EQ(N(1).m_pEconomicMinister, pSuccessor) << "the appointed person keeps his post";
    EXPECT_EQ(N(1).m_pPrimeMinister, pPrime);
    // The third argument is the post wanted, here the ruler's, which AppointMinister does not
    // fill.
    EXPECT_EQ(N(1).AppointMinister(pPrime, JOB_PRIME_MINISTER, JOB_RULER, JOB_GENERAL, nullptr), 0)
        << "no minister's post";
}

TEST_F(NationAppointmentsTest, ExecutionAndExpulsion)
{
    CPerson* pChild = AddPerson(400, JOB_HOUSEHOLD);
    // Five years old in the fixture's 1550, which bars him where the adults born in 1510 are
    // accepted.
    pChild->m_nBirthYear = 1545;
    CPerson* pFree = AddPerson(401, JOB_UNAFFILIATED);
    for (CPerson* pBarred : {m_pRuler, pChild, pFree}) {
        EXPECT_EQ(N(1).ExecutePerson(pBarred, 0), -1) << pBarred->m_nId;
        EXPECT_EQ(N(1).ExpelPerson(pBarred, 0), -1) << pBarred->m_nId;
    }
    EXPECT_EQ(N(1).ExecutePerson(nullptr, 0), -1);

    // The reign record has to be open before the first execution, because the counter checked
    // below lives in it.
    m_Data.OpenReignRecord(&N(1));
    const CHistory* pReign = m_pRuler->m_HistoryRefs.FindLatestForSubject(1);
    ASSERT_TRUE(pReign);
    AddPerson(402, JOB_GENERAL);
    // Returns 0 for a general and 1 for a ninja. The person is looked up by id, as he is gone from
    // the list afterwards.
    EXPECT_EQ(N(1).ExecutePerson(m_Data.m_PersonList.FindById(402), 0), 0);
    EXPECT_EQ(m_Data.m_PersonList.FindById(402), nullptr);
    EXPECT_EQ(pReign->m_nCounters[HISTORY_EXECUTIONS], 1);

    // An untrained ninja leaves play; a trained one stays, unaffiliated.
    AddPerson(403, JOB_NINJA);
    CPerson* pTrained = AddPerson(404, JOB_NINJA);
    pTrained->m_nNinjaSpeciality = 0x2000;
    EXPECT_EQ(N(1).ExecutePerson(m_Data.m_PersonList.FindById(403), 0), 1);
    EXPECT_EQ(m_Data.m_PersonList.FindById(403), nullptr);
    EXPECT_EQ(N(1).ExecutePerson(pTrained, 0), 1);
    EXPECT_EQ(pTrained->m_nJob, JOB_UNAFFILIATED);
    EXPECT_EQ(pReign->m_nCounters[HISTORY_EXECUTIONS], 1) << "ninjas are not counted";

    // The ruler's wife expelled: her children are bitter, the others untouched.
    CPerson* pWife = AddPerson(405, JOB_GENERAL);
    pWife->m_bMale = 0;
    m_pRuler->m_nSpouseId = 405;
    CPerson* pSon = AddPerson(406, JOB_GENERAL);
    pSon->m_nMotherId = 405;
    CPerson* pOther = AddPerson(407, JOB_GENERAL);
    pSon->m_nSatisfaction = pOther->m_nSatisfaction = 100;
    EXPECT_EQ(N(1).ExpelPerson(pWife, 0), 0);
    EXPECT_EQ(m_Data.m_PersonList.FindById(405), nullptr);
    // Both started at 100, so the difference shows only what the son lost beyond the other
    // general; a change that hit both alike would not appear.
    EXPECT_EQ(pOther->m_nSatisfaction - pSon->m_nSatisfaction, 85);
}

TEST_F(NationAppointmentsTest, PostsByIdAndTheClanArmyLimit)
{
    AddPerson(500, JOB_GENERAL);
    N(1).SetEconomicMinisterById(500);
    ASSERT_TRUE(N(1).m_pEconomicMinister);
    EXPECT_EQ(N(1).m_pEconomicMinister->m_nJob, JOB_ECONOMIC_MINISTER);
    N(1).SetEconomicMinisterById(9999);
    EXPECT_EQ(N(1).m_pEconomicMinister, nullptr) << "an unknown id empties the post";
    // Person 500 is free for another post, since the unknown id has just emptied the ministry.
    N(1).SetSuccessorById(500);
    N(1).SetMilitaryMinisterById(-1);
    N(1).SetCultureMinisterById(-1);
    EXPECT_EQ(N(1).m_pSuccessor->m_nId, 500);
    EXPECT_EQ(N(1).m_pMilitaryMinister, nullptr);

    CWorldArmy aArmies[3];
    for (CWorldArmy& army : aArmies) N(1).m_ArmyList.Add(&army);
    EXPECT_EQ(N(1).RaiseClanArmy(0, 0), nullptr) << "no fourth army";
    EXPECT_EQ(N(1).m_ArmyList.size(), 3u);
    // The armies are local variables, so the list must let go of them before the test ends,
    // without deleting them; otherwise the clan would keep pointers to dead objects.
    N(1).m_ArmyList.Clear(false);
}
} // namespace

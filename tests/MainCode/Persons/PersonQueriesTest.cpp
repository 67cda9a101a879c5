// Tests of the person queries: job values, superiors, ages, availability, family and posts.
#include <gtest/gtest.h>

#include "PersonFixture.h"
#include "MainCode/Campaign/WorldArmy.h"

namespace {

// Each test starts in 1550 with one nation: its capital is castle 1 at the origin, castle 2 lies
// 5000 away, and person 10 is the ruler. GoogleTest builds a new fixture for each test, so a test
// may move castles or rewrite jobs without touching the next one. The tests give their own people
// ids from 20 on, apart from the early adult's fixed id.
class PersonQueriesTest : public ::testing::Test {
protected:
    PersonQueriesTest()
    {
        m_pNation = m_Campaign.AddNation(1);
        m_pCapital = m_Campaign.AddCastle(1, m_pNation, CPt2i(0, 0), true);
        m_pOther = m_Campaign.AddCastle(2, m_pNation, CPt2i(5000, 0));
        m_pRuler = m_Campaign.AddRuler(10, m_pNation);
    }
    // The army is put together by hand, so it needs its campaign pointer and its place in both the
    // campaign's army list and the capital's home armies. Its id is fixed at 1, which is enough
    // while a test calls this once.
    CWorldArmy* AddArmy(CPerson* pMember)
    {
        auto* pArmy = new CWorldArmy();
        pArmy->m_nId = 1;
        pArmy->m_pCampaign = &m_Campaign.m_Data;
        pArmy->m_Persons.Add(pMember);
        m_Campaign.m_Data.m_ArmyList.Add(pArmy);
        m_pCapital->m_ArmiesHome.Add(pArmy);
        return pArmy;
    }

    CSmallCampaign m_Campaign{1550};
    CNation* m_pNation;
    CCastle* m_pCapital;
    CCastle* m_pOther;
    CPerson* m_pRuler;
};

} // namespace

// The first job passed to IsDemotion is measured against the second: it is a demotion unless it is
// worth at least 100 more. Culture at 701 against military at 703 is one, since 701 < 803. An
// economic minister at 702 against a governor is none, which needs a governor's value of 602 or
// less.
TEST_F(PersonQueriesTest, JobValuesAndDemotions)
{
    CPerson* p = m_Campaign.AddPerson(20, m_pCapital, JOB_ECONOMIC_MINISTER);
    EXPECT_EQ(p->GetJobValue(0), 702);
    // Jobs are bit flags, so 3 is two jobs at once and names no single post; such values score 0
    // instead of failing.
    for (int nJob : {2, 4, 128, 3, 0x8000}) EXPECT_EQ(p->GetJobValue(nJob), 0) << nJob;
    EXPECT_TRUE(p->IsDemotion(JOB_GOVERNOR, JOB_ECONOMIC_MINISTER));
    EXPECT_FALSE(p->IsDemotion(JOB_ECONOMIC_MINISTER, JOB_GOVERNOR));
    EXPECT_TRUE(p->IsDemotion(JOB_CULTURE_MINISTER, JOB_MILITARY_MINISTER)) << "701 is below 703 + 100";
    EXPECT_FALSE(p->IsDemotion(JOB_GENERAL, JOB_GENERAL | JOB_GOVERNOR)) << "values sharing a bit";
    // The answer also depends on the job the person holds now, not only on the two arguments: a
    // mere general has no post to lose.
    p->m_nJob = JOB_GENERAL;
    EXPECT_FALSE(p->IsDemotion(JOB_GENERAL, JOB_GOVERNOR)) << "no government post";
}

// The chain runs from a castle's general to its governor, from governor or minister to the prime
// minister, and from there to the ruler. An empty post is skipped, so the same general answers to
// the ruler first and to the governor once there is one. A ninja answers to the ruler even when a
// prime minister exists.
TEST_F(PersonQueriesTest, SuperiorsByJob)
{
    CPerson* pGeneral = m_Campaign.AddPerson(20, m_pOther, JOB_GENERAL);
    CPerson* pMinister = m_Campaign.AddPerson(21, m_pCapital, JOB_MILITARY_MINISTER);
    CPerson* pNinja = m_Campaign.AddPerson(22, m_pCapital, JOB_NINJA);
    EXPECT_EQ(pGeneral->GetSuperior(), m_pRuler) << "a castle without governor";
    CPerson* pGovernor = m_Campaign.AddPerson(23, m_pOther, JOB_GOVERNOR);
    m_pOther->m_pGovernor = pGovernor;
    EXPECT_EQ(pGeneral->GetSuperior(), pGovernor);
    EXPECT_EQ(pMinister->GetSuperior(), m_pRuler) << "no prime minister";
    CPerson* pPrime = m_Campaign.AddPerson(24, m_pCapital, JOB_PRIME_MINISTER);
    // The nation's pointer is set by hand here, and the minister's superior changes with it from
    // the ruler to the prime minister.
    m_pNation->m_pPrimeMinister = pPrime;
    EXPECT_EQ(pMinister->GetSuperior(), pPrime);
    EXPECT_EQ(pGovernor->GetSuperior(), pPrime);
    EXPECT_EQ(pNinja->GetSuperior(), m_pRuler);
    EXPECT_EQ(m_pRuler->GetSuperior(), nullptr);
}

TEST_F(PersonQueriesTest, AgesChildrenAndTheEarlyAdult)
{
    CPerson* p = m_Campaign.AddPerson(20, m_pCapital, JOB_HOUSEHOLD, 0);
    EXPECT_EQ(p->GetAge(PERSON_CURRENT_YEAR), 0);
    EXPECT_TRUE(p->IsChild(false));
    // Born in 1552, he does not exist yet in 1550. Only the argument true counts such an unborn
    // person as a child.
    p->m_nBirthYear = 1552;
    EXPECT_TRUE(p->IsChild(true));
    EXPECT_FALSE(p->IsChild(false));
    EXPECT_EQ(p->GetAge(1560), 8);
    // This id has its own age limit: at 9 he is neither child nor adult, and one year more, at 10,
    // makes him an adult.
    CPerson* pEarly = m_Campaign.AddPerson(PERSON_ID_EARLY_ADULT, m_pCapital, JOB_GENERAL, 9);
    EXPECT_FALSE(pEarly->IsChild(true));
    EXPECT_FALSE(pEarly->IsAdult());
    pEarly->m_nBirthYear -= 1;
    EXPECT_TRUE(pEarly->IsAdult());
    CPerson loner(true);
    loner.m_nBirthYear = 1500;
    EXPECT_EQ(loner.GetAge(PERSON_CURRENT_YEAR), 48) << "without a campaign the year is 1548";
}

// The result is a sum of bits: 1 available, 2 ninja, 4 dead, 8 child, 0x10 in an army. The dead
// man keeps collecting reasons, from 4 to 4 + 16 = 20 and, once he is 5 years old, to 28, but bit
// 1 does not come back.
TEST_F(PersonQueriesTest, AvailabilityFlagsOfTheDeadAreNeverAvailable)
{
    CPerson* p = m_Campaign.AddPerson(20, m_pCapital);
    EXPECT_EQ(p->GetAvailabilityFlags(PERSON_CURRENT_YEAR), 1);
    p->SetAlive(false, 1550);
    EXPECT_EQ(p->GetAvailabilityFlags(PERSON_CURRENT_YEAR), 4);
    AddArmy(p);
    EXPECT_EQ(p->GetAvailabilityFlags(PERSON_CURRENT_YEAR), 4 | 0x10);
    p->m_nBirthYear = 1545;
    EXPECT_EQ(p->GetAvailabilityFlags(PERSON_CURRENT_YEAR), 4 | 8 | 0x10);
    CPerson* pNinja = m_Campaign.AddPerson(21, m_pCapital, JOB_NINJA);
    EXPECT_EQ(pNinja->GetAvailabilityFlags(PERSON_CURRENT_YEAR), 2);
}

TEST_F(PersonQueriesTest, MoveToNearbyCastleDrawsAndMayStay)
{
    CPerson* p = m_Campaign.AddPerson(20, m_pOther);
    // From 100000 away the capital is out of reach, which leaves his own castle as the only
    // candidate.
    m_pOther->m_Position = CPt2i(100000, 0);
    const int nBefore = MATH_GetRandomDrawCount();
    // Only his own castle is in range: a draw in 1..7 names it (no move) or nothing.
    for (int i = 0; i < 10; ++i) p->MoveToRandomNearbyCastle();
    // Each call makes exactly one draw even when nobody moves. A shortcut that skipped the draw
    // would shift every later result of the random stream.
    EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, 10);
    EXPECT_EQ(p->m_nBaseCastleId, 2);
}

TEST_F(PersonQueriesTest, GovernorJobRepairAndInvalidJobs)
{
    CPerson* pGovernor = m_Campaign.AddPerson(20, m_pOther, JOB_GENERAL);
    m_pOther->m_pGovernor = pGovernor;
    // The castle's governor pointer decides and the job follows it: the general is given the
    // governor's job, and true reports that he is a governor.
    EXPECT_TRUE(pGovernor->CheckGovernorJob());
    EXPECT_EQ(pGovernor->m_nJob, JOB_GOVERNOR) << "no other resident holds job 32";
    EXPECT_FALSE(m_pRuler->CheckGovernorJob()) << "not a governor";

    CPerson* pStray = m_Campaign.AddPerson(21, m_pOther, JOB_ECONOMIC_MINISTER);
    EXPECT_FALSE(pStray->IsJobFlagValid()) << "a minister outside the capital";
    // Neither his job nor his castle changes; standing in the castle's list of generals is enough
    // to turn the answer.
    m_pOther->m_Generals.Add(pStray);
    EXPECT_TRUE(pStray->IsJobFlagValid());
}

TEST_F(PersonQueriesTest, LeavingServiceEmptiesPostsAndLists)
{
    CPerson* p = m_Campaign.AddPerson(20, m_pCapital, JOB_GENERAL);
    m_pNation->SetMilitaryMinister(p);
    m_pCapital->m_Generals.Add(p);
    CWorldArmy* pArmy = AddArmy(p);
    // The ruler keeps the army from becoming empty when the other member leaves, so its list can
    // still be checked.
    pArmy->m_Persons.Add(m_pRuler);
    EXPECT_TRUE(p->LeaveService());
    EXPECT_EQ(p->m_nJob, JOB_UNAFFILIATED);
    EXPECT_EQ(m_pNation->m_pMilitaryMinister, nullptr);
    EXPECT_FALSE(m_pCapital->m_Generals.Contains(p));
    EXPECT_FALSE(pArmy->m_Persons.Contains(p));
    // At 5 years he is refused, and a refusal must leave his job as it was.
    CPerson* pChild = m_Campaign.AddPerson(21, m_pCapital, JOB_HOUSEHOLD, 5);
    EXPECT_FALSE(pChild->LeaveService());
    EXPECT_EQ(pChild->m_nJob, JOB_HOUSEHOLD);
}

TEST_F(PersonQueriesTest, FamilyAndFavour)
{
    CPerson* pFather = m_Campaign.AddPerson(20, m_pCapital);
    CPerson* pSon = m_Campaign.AddPerson(21, m_pCapital, JOB_GENERAL, 16);
    CPerson* pDaughter = m_Campaign.AddPerson(22, m_pCapital, JOB_GENERAL, 18, false);
    pSon->m_nFatherId = pDaughter->m_nFatherId = 20;
    EXPECT_TRUE(pSon->IsChildOf(20));
    EXPECT_TRUE(pSon->IsSiblingOf(pDaughter));
    EXPECT_TRUE(pFather->IsCloseRelativeOf(pSon));
    EXPECT_TRUE(pSon->IsCloseRelativeOf(pFather));
    // Both now share the father id 0, which means no known father; without the lower limit of 1,
    // all people of unknown parents would be siblings.
    pSon->m_nFatherId = 0;
    pDaughter->m_nFatherId = 0;
    EXPECT_FALSE(pSon->IsSiblingOf(pDaughter)) << "parent ids count only from 1";

    CPerson* pStranger = m_Campaign.AddPerson(23, m_pCapital);
    // Only the stranger's steadiness changes between the first two checks. After that the memory
    // outweighs it: a disfavoured id turns the answer to false, and a favoured id wins even over
    // the disfavoured entry.
    pStranger->m_nSteadiness = 50;
    EXPECT_FALSE(pFather->IsFavourableTowards(pStranger));
    pStranger->m_nSteadiness = 71;
    EXPECT_TRUE(pFather->IsFavourableTowards(pStranger));
    pFather->m_Memory.AddDisfavouredId(23);
    EXPECT_FALSE(pFather->IsFavourableTowards(pStranger));
    pFather->m_Memory.m_FavouredIds.push_back(23);
    EXPECT_TRUE(pFather->IsFavourableTowards(pStranger));

    CPersonList children;
    // The daughter's father id stays 0, so only the son is collected.
    pSon->m_nFatherId = 20;
    EXPECT_EQ(pFather->CollectChildrenInCastle(children), 1);
}

TEST_F(PersonQueriesTest, LinksResolveThroughTheCampaignMaps)
{
    CSmallCampaign other;
    CNation* pNation = other.AddNation(1);
    CCastle* pCastle = other.AddCastle(4, pNation);
    CPerson* p = other.AddPerson(5, nullptr);
    p->m_nBaseCastleId = 4;
    other.m_Data.ConvertLinkIDsToRealPointers();
    EXPECT_EQ(p->GetCastle(), pCastle);
    // Id 99 belongs to no castle. Resolving again must clear the old pointer instead of leaving
    // castle 4 in place.
    p->m_nBaseCastleId = 99;
    other.m_Data.ConvertLinkIDsToRealPointers();
    EXPECT_EQ(p->GetCastle(), nullptr);
}

// Tests of satisfaction, loyalty, popularity, identities and the rebellion decisions.
#include <gtest/gtest.h>

#include "PersonFixture.h"

namespace {

class PersonTemperTest : public ::testing::Test {
protected:
    PersonTemperTest()
    {
        m_pNation = m_Campaign.AddNation(1);
        m_pCapital = m_Campaign.AddCastle(1, m_pNation, CPt2i(), true);
        m_pRuler = m_Campaign.AddRuler(10, m_pNation);
        m_pPerson = m_Campaign.AddPerson(20, m_pCapital);
    }
    CSmallCampaign m_Campaign;
    CNation* m_pNation;
    CCastle* m_pCapital;
    CPerson* m_pRuler;
    CPerson* m_pPerson;
};

} // namespace

TEST_F(PersonTemperTest, SatisfactionIsClampedAndRecordedByCause)
{
    CPerson& p = *m_pPerson;
    p.m_nSatisfaction = 10;
    p.AdjustSatisfaction(150, 3);
    EXPECT_EQ(p.m_Memory.m_nSatisfactionTotals[3], 100);
    EXPECT_EQ(p.m_Memory.SatisfactionByCause(3).back(), 100);
    EXPECT_EQ(p.m_nSatisfaction, 100);
    p.AdjustSatisfaction(-30, 3);
    EXPECT_EQ(p.m_Memory.SatisfactionByCause(3).back(), 70) << "the newest month adds up";
    p.AdjustSatisfaction(-500, 20); // a cause outside the buckets changes satisfaction only
    EXPECT_EQ(p.m_nSatisfaction, 1);
    CPerson* pChild = m_Campaign.AddPerson(21, m_pCapital, JOB_HOUSEHOLD, 5);
    pChild->AdjustSatisfaction(20, 1);
    EXPECT_EQ(pChild->m_nSatisfaction, 75) << "children are not touched";
}

TEST_F(PersonTemperTest, LoyaltyFollowsSatisfactionBySteadiness)
{
    struct SCase {
        int nSteadiness, nLoyalty, nAmount, nLoyaltyAfter;
    };
    for (const SCase& c : {SCase{5, 74, 10, 75}, SCase{95, 80, 5, 100}, SCase{95, 40, -20, 40}, SCase{5, 60, -2, 48},
                           SCase{45, 60, -2, 56}, SCase{65, 60, -2, 59}, SCase{85, 60, 10, 68}, SCase{55, 80, 3, 80},
                           SCase{15, 50, 5, 58}}) {
        CPerson& p = *m_pPerson;
        p.m_nSteadiness = c.nSteadiness;
        p.m_nLoyalty = c.nLoyalty;
        p.m_nSatisfaction = 50;
        p.AdjustSatisfaction(c.nAmount, 1);
        EXPECT_EQ(p.m_nLoyalty, c.nLoyaltyAfter) << c.nSteadiness << "/" << c.nLoyalty << "/" << c.nAmount;
    }
}

TEST_F(PersonTemperTest, SatisfactionPassesPopularityToRulerAndPrimeMinister)
{
    CPerson* pPrime = m_Campaign.AddPerson(30, m_pCapital, JOB_PRIME_MINISTER);
    m_pNation->m_pPrimeMinister = pPrime;
    CPerson& p = *m_pPerson;
    p.m_nPopularity = 600; // GetPopularity / 250 = 2
    p.m_nSatisfaction = 60;
    m_pRuler->m_nTrait3 = 50;
    pPrime->m_nTrait3 = 50;
    const int nRuler = m_pRuler->m_nPopularity;
    const int nPrime = pPrime->m_nPopularity;
    p.AdjustSatisfaction(30, 2); // new satisfaction 90 > 70: p = 30 / (1 + 5) = 5, times 2 = 10
    EXPECT_EQ(m_pRuler->m_nPopularity - nRuler, 10);
    EXPECT_EQ(pPrime->m_nPopularity - nPrime, 10);
    p.m_nSatisfaction = 60;
    p.AdjustSatisfaction(-60, 2); // below 70: p = -10 kept at -5, times 2
    EXPECT_EQ(m_pRuler->m_nPopularity - nRuler, 0);
}

TEST_F(PersonTemperTest, WithoutAClanOrARulerOnlySatisfactionMoves)
{
    CNation* pNoRuler = m_Campaign.AddNation(2);
    for (CNation* pClan : {static_cast<CNation*>(nullptr), pNoRuler}) {
        CPerson& p = *m_pPerson;
        p.m_nNationId = pClan ? pClan->m_nId : -1;
        p.m_nSteadiness = 5;
        p.m_nLoyalty = 60;
        p.m_nSatisfaction = 50;
        p.AdjustSatisfaction(-10, 1);
        EXPECT_EQ(p.m_nSatisfaction, 40) << (pClan ? "clan without a ruler" : "no clan");
        EXPECT_EQ(p.m_nLoyalty, 60) << (pClan ? "clan without a ruler" : "no clan");
    }
}

TEST_F(PersonTemperTest, PopularityNeverFallsToZeroAndGainsAreScaled)
{
    CPerson& p = *m_pPerson;
    p.AdjustPopularity(-10000, 3);
    EXPECT_EQ(p.m_nPopularity, 1);
    p.m_nTrait3 = 50;
    p.AdjustPopularity(100, 3);
    EXPECT_EQ(p.m_nPopularity, 101);
    p.m_Reward.SetTitleRank(4);
    p.AdjustRewardStars(3);
    EXPECT_EQ(p.m_Reward.GetTitleRank(), 5);
    EXPECT_EQ(p.m_nPopularity, 101 + 500);
    p.m_nIdentity = 4;
    EXPECT_EQ(p.GetPopularity(), 601 + 2000);
    EXPECT_EQ(p.GetPopularityPercent(), 52);
}

TEST_F(PersonTemperTest, SteadinessTrendWithoutDivisionByZero)
{
    CPerson& p = *m_pPerson;
    p.m_nSteadiness = 60;
    p.m_nSteadinessRef = 0;
    EXPECT_EQ(p.GetSteadinessTrend(), 0);
    p.m_nSteadinessRef = 150;
    EXPECT_EQ(p.GetSteadinessTrend(), 50);
    EXPECT_EQ(p.m_nSteadinessRef, 60);
    p.m_nSteadinessRef = 40;
    EXPECT_EQ(p.GetSteadinessTrend(), 75);
}

TEST_F(PersonTemperTest, ChangingClanResetsTemperAndRemembersTheFormerClan)
{
    CNation* pOther = m_Campaign.AddNation(2);
    m_Campaign.AddCastle(2, pOther, CPt2i(), true);
    CPerson* pOtherRuler = m_Campaign.AddRuler(11, pOther);
    CPerson& p = *m_pPerson;
    p.m_nPopularity = 101;
    p.m_nFame = 51;
    p.m_Reward.SetTitleRank(3);
    p.m_Memory.m_JobHistory.push_back(1);
    struct SCase {
        int nRulerSteadiness, nOwnSteadiness, nLoyalty, nSatisfaction;
    };
    int nNation = 1;
    for (const SCase& c : {SCase{95, 95, 95, 75}, SCase{80, 80, 80, 65}, SCase{40, 95, 91, 40}, SCase{20, 80, 61, 20},
                           SCase{60, 60, 65, 61}}) {
        pOtherRuler->m_nSteadiness = m_pRuler->m_nSteadiness = c.nRulerSteadiness;
        p.m_nSteadiness = c.nOwnSteadiness;
        nNation = nNation == 2 ? 1 : 2;
        p.SetNation(nNation);
        EXPECT_EQ(p.m_nLoyalty, c.nLoyalty) << c.nRulerSteadiness << "/" << c.nOwnSteadiness;
        EXPECT_EQ(p.m_nSatisfaction, c.nSatisfaction);
    }
    EXPECT_TRUE(p.m_Memory.m_JobHistory.empty());
    EXPECT_EQ(p.m_nPopularity, 3);
    EXPECT_EQ(p.m_Reward.GetTitleRank(), 0);
    EXPECT_EQ(p.GetFirstServedNationId(), 1);
    EXPECT_EQ(p.m_Memory.m_FormerNationIds.size(), 5u);
}

TEST_F(PersonTemperTest, RebelChancesNeedDisloyaltyAndDistance)
{
    CCastle* pFar = m_Campaign.AddCastle(2, m_pNation, CPt2i(3000, 0));
    CPerson* pRebel = m_Campaign.AddPerson(30, pFar, JOB_GOVERNOR);
    pRebel->m_nPopularity = 4000;
    CPerson* pFollower = m_Campaign.AddPerson(31, pFar, JOB_ECONOMIC_MINISTER);
    pFollower->m_nSteadiness = 50;
    CCampaignData& data = m_Campaign.m_Data;
    data.m_LandPathMap.Init(CCampaignData::WORLD_WIDTH, CCampaignData::WORLD_HEIGHT, CCampaignData::WORLD_CELL_SIZE,
                            CCampaignData::WORLD_CELL_SIZE, 2, true, 16);
    data.m_InfluenceMap.Init(&data.m_LandPathMap, &data.m_NationList, &data.m_CastleList);
    data.m_InfluenceMap.SetMoveCost(2, CPt2i(0, 0), 150);
    pFollower->m_nLoyalty = 95;
    EXPECT_EQ(pFollower->GetChancesToJoinRebel(pRebel, 0, 0), 0);
    pFollower->m_nLoyalty = 90;
    EXPECT_EQ(pFollower->GetChancesToJoinRebel(pRebel, 0, 0), 0) << "no rebel contribution";
    pFollower->m_nLoyalty = 30;
    EXPECT_EQ(pFollower->GetChancesToJoinRebel(pRebel, 0, 0), 100);
    EXPECT_EQ(pRebel->GetChancesToJoinRebel(pRebel, 0, 0), 100);
    pFollower->m_nSteadiness = 95;
    EXPECT_FALSE(pFollower->DecidesToJoinRebel(pRebel, 1, 1, 0));
}

TEST_F(PersonTemperTest, LoyaltyTestsOfOfficeHolders)
{
    CPerson& p = *m_pPerson;
    p.m_nLoyalty = 10;
    p.m_nSteadiness = 50;
    EXPECT_TRUE(p.WillStayLoyal(50, true)) << "no government post";
    p.m_nJob = JOB_ECONOMIC_MINISTER;
    EXPECT_TRUE(p.WillStayLoyal(50, true)) << "a capital of a clan with one castle";
    m_Campaign.AddCastle(2, m_pNation, CPt2i(100, 0));
    EXPECT_TRUE(p.WillStayLoyal(50, true)) << "nobody would follow him";
    EXPECT_TRUE(p.WillStayLoyal(5, true)) << "loyalty above the threshold";
    p.m_nSteadiness = 91;
    EXPECT_TRUE(p.WillStayLoyal(50, true));
    EXPECT_FALSE(p.MightRebel(95) && p.m_nSteadiness < 91);
}

TEST_F(PersonTemperTest, BestIdentityOfARuler)
{
    m_pRuler->m_nIdentity = 8;
    m_pNation->m_nImperialFavour = 72;
    EXPECT_EQ(m_pRuler->GetBestAvailableIdentity(), 5);
    CNation* pOther = m_Campaign.AddNation(2);
    m_Campaign.AddCastle(2, pOther, CPt2i(), true);
    CPerson* pOtherRuler = m_Campaign.AddRuler(11, pOther);
    pOtherRuler->m_nIdentity = 5;
    EXPECT_EQ(m_pRuler->GetBestAvailableIdentity(), 6);
    m_pNation->m_nImperialFavour = 55;
    EXPECT_EQ(m_pRuler->GetBestAvailableIdentity(), 7);
    EXPECT_EQ(m_pPerson->GetBestAvailableIdentity(), -1) << "only rulers";
    EXPECT_EQ(m_pRuler->GetIdentityRequirement(3), INT_MAX);
}

TEST_F(PersonTemperTest, MonthlyJobCheckOfADemotedPerson)
{
    CPerson& p = *m_pPerson;
    p.m_dateJoinedNation = CDate(1540, 0);
    p.m_nAmbition = 55; // k = 4
    p.m_nSteadiness = 80;
    p.m_nSatisfaction = 50;
    EXPECT_EQ(p.CheckJobSatisfaction(), 0) << "nothing before the first recorded month";
    for (int nJob : {JOB_PRIME_MINISTER, JOB_GENERAL}) {
        p.m_nJob = nJob;
        p.RecordMonthInMemory();
    }
    const int nFlags = p.CheckJobSatisfaction();
    EXPECT_NE(nFlags & 8, 0) << "a fall of more than one rank";
    EXPECT_EQ(p.m_Memory.SatisfactionByCause(1).back(), -1) << "(400 - 900) / 4 / 100";
    EXPECT_EQ(p.m_Memory.m_nComplaintFlags, nFlags);
}

// Tests of a person founding a new clan with the castles that follow him.
#include <gtest/gtest.h>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"
#include "NationFixture.h"

namespace {
class CampaignNewClanTest : public CNationFixture {
protected:
    CPerson* AddLeader(int nClanId, CCastle& castle)
    {
        CPerson* pLeader = m_Data.CreateNewPerson(500);
        pLeader->m_nJob = JOB_GOVERNOR;
        pLeader->m_bMale = 1;
        pLeader->m_nBirthYear = 1510;
        pLeader->m_nNationId = nClanId;
        pLeader->m_nBaseCastleId = castle.m_nId;
        pLeader->m_pCastle = &castle;
        std::snprintf(pLeader->m_szFullName, sizeof pLeader->m_szFullName, "Rebel Leader");
        castle.m_Residents.Add(pLeader);
        return pLeader;
    }

    // Castles 2 and 3 pass to clan 1; a leader in castle 3 (the most populous) breaks away and asks
    // castle 2 along. Its travel costs to the new (castle 3) and the old capital (castle 1) are set.
    // Returns whether castle 2 went over; the draws made are counted into nDraws.
    bool BreakAway(int nCostToNew, int nCostToOld, bool bAskSecond, int& nDraws)
    {
        AddRuler(1, 100);
        for (int nClan : {2, 3}) {
            CCastle& castle = CastleOf(nClan);
            N(nClan).m_Castles.Remove(&castle);
            castle.m_pNation = &N(1);
            castle.m_nNationId = 1;
            N(1).m_Castles.Add(&castle);
        }
        CCastle& second = *m_Data.m_CastleList.FindByID(2);
        CCastle& third = *m_Data.m_CastleList.FindByID(3);
        third.m_Resource.m_nPopulation = 5000;
        m_Data.m_InfluenceMap.SetMoveCostByIndex(1, 2, static_cast<uint16_t>(nCostToNew));
        m_Data.m_InfluenceMap.SetMoveCostByIndex(1, 0, static_cast<uint16_t>(nCostToOld));
        CCastleList asked;
        if (bAskSecond) asked.Add(&second);
        const int nBefore = MATH_GetRandomDrawCount();
        CNation* pNew = m_Data.CreateANewNation(AddLeader(1, third), 50, &asked, 0, "Rebels", 7);
        nDraws = MATH_GetRandomDrawCount() - nBefore;
        EXPECT_TRUE(pNew);
        EXPECT_EQ(third.GetNation(), pNew);
        return pNew && second.GetNation() == pNew;
    }
};

TEST_F(CampaignNewClanTest, ALeaderWithoutAClanFoundsNothing)
{
    CPerson* pLeader = AddLeader(1, CastleOf(1));
    pLeader->m_nNationId = 42;
    EXPECT_EQ(m_Data.CreateANewNation(pLeader, 50, nullptr, 0, "", -1), nullptr);
    EXPECT_EQ(m_Data.m_NationList.size(), 4u);
}

TEST_F(CampaignNewClanTest, TheLeadersCastleBecomesTheCapitalOfAClanAtWarWithTheOld)
{
    AddRuler(1, 100);
    auto* pCastle = new CCastle();
    pCastle->m_nId = 20;
    pCastle->m_pCampaign = &m_Data;
    pCastle->m_pNation = &N(1);
    pCastle->m_nNationId = 1;
    pCastle->m_Position = CastleOf(2).GetPosition();
    pCastle->m_Resource.m_nPopulation = 700;
    N(1).m_Castles.Add(pCastle);
    m_Data.m_CastleList.Add(pCastle);
    CPerson* pLeader = AddLeader(1, *pCastle);
    CNation* pNew = m_Data.CreateANewNation(pLeader, 50, nullptr, 0, "", 7);
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->m_nId, 7);
    EXPECT_EQ(pNew->m_nFlagNumber, 7);
    EXPECT_EQ(pNew->GetName().GetText(), "Rebel Leader") << "an empty name gives the leader's name";
    EXPECT_EQ(pNew->m_pRuler, pLeader);
    EXPECT_EQ(pCastle->GetNation(), pNew);
    EXPECT_TRUE(pNew->IsAtWarWith(&N(1)));
    EXPECT_EQ(pNew->m_nRefreshFlags & 1, 1);
    CPerson* pSecond = AddLeader(2, CastleOf(2));
    pSecond->m_nId = 501;
    CNation* pTaken = m_Data.CreateANewNation(pSecond, 50, nullptr, 0, "Rebels", 7);
    ASSERT_NE(pTaken, nullptr) << "an id in use gives the next free one";
    EXPECT_NE(pTaken->m_nId, 7);
    EXPECT_EQ(pTaken->m_nFlagNumber, pTaken->m_nId);
}
TEST_F(CampaignNewClanTest, AnAskedCastleJoinsByADrawAgainstItsTravelCosts)
{
    // 60 in 100 at equal costs, 20 in 100 at twice the cost to the new capital.
    const struct {
        int nCostToNew;
        int nLow;
        int nHigh;
    } cases[] = {{10, 100, 140}, {20, 25, 55}};
    for (const auto& c : cases) {
        int nJoined = 0;
        for (int nSeed = 1; nSeed <= 200; ++nSeed) {
            m_Data.Clear(true);
            SetUp();
            MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(nSeed));
            int nDraws = 0;
            nJoined += BreakAway(c.nCostToNew, 10, true, nDraws);
        }
        EXPECT_GE(nJoined, c.nLow) << c.nCostToNew;
        EXPECT_LE(nJoined, c.nHigh) << c.nCostToNew;
    }
}

TEST_F(CampaignNewClanTest, ACastleAtNoCostFromTheOldCapitalStaysButItsDrawIsMade)
{
    // Far from the new capital the castle never goes over: the same seed must then make the same
    // draws whether its cost from the old capital is 0 or not.
    int nCostly = 0;
    EXPECT_FALSE(BreakAway(1000, 10, true, nCostly));
    m_Data.Clear(true);
    SetUp();
    int nFree = 0;
    EXPECT_FALSE(BreakAway(10, 0, true, nFree));
    EXPECT_EQ(m_Data.m_CastleList.FindByID(2)->GetNation(), &N(1));
    EXPECT_EQ(nFree, nCostly);
}
} // namespace

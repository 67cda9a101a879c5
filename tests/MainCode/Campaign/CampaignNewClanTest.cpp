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
} // namespace

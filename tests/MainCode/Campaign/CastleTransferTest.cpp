// Tests of a castle passing to another clan: losses, residents, a fallen capital with its followers
// and a clan removed inside the transfer.
#include <gtest/gtest.h>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"
#include "NationFixture.h"

namespace {
class CastleTransferTest : public CNationFixture {
protected:
    CCastle* AddCastle(int nClanId, int nCastleId)
    {
        auto* pCastle = new CCastle();
        pCastle->m_nId = nCastleId;
        pCastle->m_pCampaign = &m_Data;
        // No link pass runs here, so the clan is set both as pointer and as id, and the castle is
        // entered in the clan's list and the campaign's list by hand.
        pCastle->m_pNation = &N(nClanId);
        pCastle->m_nNationId = nClanId;
        pCastle->m_Position = CastleOf(nClanId).GetPosition();
        pCastle->m_Resource.m_nPopulation = 500;
        N(nClanId).m_Castles.Add(pCastle);
        m_Data.m_CastleList.Add(pCastle);
        return pCastle;
    }

    CPerson* AddResident(CCastle& castle, int nId, int nJob)
    {
        CPerson* pPerson = m_Data.CreateNewPerson(nId);
        pPerson->m_nJob = nJob;
        pPerson->m_nBirthYear = 1520;
        pPerson->m_nNationId = castle.GetNationID();
        // A resident is tied to his castle three ways, by id, by pointer and by the castle's list,
        // and all three have to agree.
        pPerson->m_nBaseCastleId = castle.m_nId;
        pPerson->m_pCastle = &castle;
        castle.m_Residents.Add(pPerson);
        return pPerson;
    }
};

TEST_F(CastleTransferTest, AConquestTakesItsLossesAndAPeacefulTransferKeepsEveryone)
{
    CCastle* pTaken = AddCastle(1, 20);
    pTaken->m_Resource.m_nAshigaruInventory = 99;
    pTaken->m_Resource.m_nFoodInventory = 70;
    pTaken->m_Resource.m_nFoodMaxInventory = 1000;
    CPerson* pRuler = AddRuler(2, 200);
    CHistory* pReign = new CHistory();
    pReign->m_nID = 1;
    pReign->m_nNationID = 2;
    pReign->m_nPersonID = 200;
    // The same record hangs in the campaign's list and at clan 2's ruler, so the transfer can
    // count the castle towards his reign.
    m_Data.m_HistoryList.PushFront(pReign);
    pRuler->m_HistoryRefs.PushFront(pReign);
    EXPECT_EQ(pTaken->TransferToNation(&N(2), 0.9, true), nullptr);
    // A loss of 0.9 leaves 9.9 of 99 men, cut down to 9. Food does not follow that rule, which
    // would leave 7 of 70 and not 39.
    EXPECT_EQ(pTaken->m_Resource.m_nAshigaruInventory, 9);
    EXPECT_EQ(pTaken->m_Resource.m_nFoodInventory, 39);
    EXPECT_EQ(pTaken->GetNation(), &N(2));
    EXPECT_TRUE(N(2).m_Castles.Contains(pTaken));
    EXPECT_FALSE(N(1).m_Castles.Contains(pTaken));
    EXPECT_EQ(N(1).GetRelation(&N(2)), 0) << "-100 for a conquest";
    EXPECT_EQ(pReign->m_nCounters[HISTORY_CITIES_TAKEN], 1);

    CCastle* pGiven = AddCastle(3, 21);
    CPerson* pResident = AddResident(*pGiven, 300, JOB_GENERAL);
    // Taken before the transfer, since only a conquest may change it. The last argument also
    // decides which counter of the reign goes up: cities taken or cities converted.
    const int nRelation = N(3).GetRelation(&N(2));
    pGiven->TransferToNation(&N(2), 0.0, false);
    EXPECT_EQ(pResident->m_nNationId, 2);
    EXPECT_TRUE(pGiven->m_Residents.Contains(pResident)) << "nobody leaves a peaceful transfer";
    EXPECT_EQ(N(3).GetRelation(&N(2)), nRelation);
    EXPECT_EQ(pReign->m_nCounters[HISTORY_CITIES_CONVERTED], 1);
}

TEST_F(CastleTransferTest, AFallenCapitalWithoutSuccessorTakesItsFollowersAndTheClanIsRemoved)
{
    CCastle* pFollower = AddCastle(3, 20);
    CPerson* pRuler = AddRuler(3, 300);
    CPerson* pChild = AddResident(CastleOf(3), 301, JOB_HOUSEHOLD);
    // The father's id is what makes him the ruler's child.
    pChild->m_nFatherId = 300;
    pChild->m_nBirthYear = 1545;
    // The follower has neither governor nor candidate: it defects, and no capital is left.
    CCastle& capital = CastleOf(3);
    EXPECT_EQ(capital.TransferToNation(&N(2), 0.0, false), nullptr);
    EXPECT_EQ(m_Data.m_NationList.FindByID(3), nullptr) << "the clan without castles is gone";
    EXPECT_EQ(capital.GetNation(), &N(2));
    EXPECT_EQ(pFollower->GetNation(), &N(2));
    EXPECT_EQ(pRuler->m_nJob, JOB_GOVERNOR) << "the ruler governs his fallen capital";
    // Looked up by id, because the pointer to the child must not be used once the person is
    // removed.
    EXPECT_EQ(m_Data.m_PersonList.FindById(301), nullptr) << "the ruler's child does not survive";
}
} // namespace

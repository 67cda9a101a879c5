// Tests of moving a clan's capital by choice and after its loss.
#include <gtest/gtest.h>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"
#include "NationFixture.h"

namespace {
// Checks both ways a capital changes: the clan moves it by choice, or it is lost and one of the
// remaining castles takes over. The choice after a loss first settles which castles defect to the
// conqueror, so the tests steer the governors and count random draws to see who was asked. Extra
// castles come from AddCastle and belong to both the clan's and the campaign's list.
class NationCapitalTest : public CNationFixture {
protected:
    // Hides the fixture's AddCastle, which takes a position. The new castle stands on the same
    // point as the capital, so distance cannot favour one castle over another.
    CCastle* AddCastle(int nClanId, int nCastleId, int nPopulation)
    {
        auto* pCastle = new CCastle();
        pCastle->m_nId = nCastleId;
        pCastle->m_pCampaign = &m_Data;
        pCastle->m_pNation = &N(nClanId);
        pCastle->m_nNationId = nClanId;
        pCastle->m_Position = CastleOf(nClanId).GetPosition();
        pCastle->m_Resource.m_nPopulation = nPopulation;
        N(nClanId).m_Castles.Add(pCastle);
        m_Data.m_CastleList.Add(pCastle);
        return pCastle;
    }
};

TEST_F(NationCapitalTest, MovingTakesTheCourtTheTreasuryAndTheArmies)
{
    CNation& clan = N(1);
    CCastle& old = CastleOf(1);
    CCastle* pNew = AddCastle(1, 20, 500);
    EXPECT_FALSE(clan.MoveCapital(pNew)) << "no ruler";
    CPerson* pRuler = AddRuler(1, 100);
    EXPECT_FALSE(clan.MoveCapital(nullptr));
    EXPECT_FALSE(clan.MoveCapital(&CastleOf(2))) << "a castle of another clan";
    EXPECT_EQ(clan.m_nCapitalId, old.m_nId);
    old.m_Resource.m_nGold = 900;
    pNew->m_Resource.m_nGold = 40;
    CWorldArmy* pArmy = m_Data.CreateNewWorldArmy(-1);
    pArmy->m_pBaseCastle = &old;
    // A placed army with a path, so that the move visibly clears both.
    pArmy->m_bPlaced = 1;
    pArmy->m_Path.push_back(CPt2i(1, 1));
    clan.m_ArmyList.Add(pArmy);
    EXPECT_TRUE(clan.MoveCapital(pNew));
    EXPECT_EQ(clan.m_nCapitalId, 20);
    EXPECT_EQ(pRuler->m_nBaseCastleId, 20);
    // The two amounts change places, 900 against 40; neither castle ends up with the sum of 940.
    EXPECT_EQ(pNew->m_Resource.m_nGold, 900);
    EXPECT_EQ(old.m_Resource.m_nGold, 40) << "the treasury moves, it is not doubled";
    EXPECT_EQ(pArmy->m_pBaseCastle, pNew);
    EXPECT_EQ(pArmy->m_bPlaced, 0);
    EXPECT_TRUE(pArmy->m_Path.empty());
}

TEST_F(NationCapitalTest, ALostCapitalGoesToTheMostPopulousCastleThatStays)
{
    CNation& clan = N(1);
    CCastleList stay;
    EXPECT_EQ(clan.ChooseNewCapitalAfterLoss(stay, &N(2)), nullptr) << "nothing stays with its only castle";
    EXPECT_TRUE(stay.empty());
    AddRuler(1, 100);
    AddCastle(1, 20, 500);
    CCastle* pBig = AddCastle(1, 21, 800);
    AddCastle(1, 22, 800);
    // Castles without governor or candidate are inclined without a draw and defect without one.
    const int nBefore = MATH_GetRandomDrawCount();
    CCastle* pNew = clan.ChooseNewCapitalAfterLoss(stay, &N(2));
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore);
    EXPECT_EQ(pNew, nullptr) << "every castle without a spokesman defects";
    CPerson* pGovernor = m_Data.CreateNewPerson(300);
    pGovernor->m_nJob = JOB_GOVERNOR;
    pGovernor->m_nNationId = 1;
    pGovernor->m_nBaseCastleId = 21;
    pGovernor->m_pCastle = pBig;
    pGovernor->m_nSteadiness = 95; // never decides to join
    pBig->m_Residents.Add(pGovernor);
    pBig->m_pGovernor = pGovernor;
    // Castle 22 is as populous as 21 with 800, but it has no governor and defects like castle 20.
    // Only 21 has someone to speak for it.
    pNew = clan.ChooseNewCapitalAfterLoss(stay, &N(2));
    EXPECT_EQ(pNew, pBig);
    EXPECT_EQ(clan.m_nCapitalId, 21);
    EXPECT_TRUE(stay.Contains(pBig));
    EXPECT_EQ(pBig->GetGovernor(), nullptr) << "the new capital's governor becomes a general";
    EXPECT_EQ(pGovernor->m_nJob, JOB_GENERAL);
}

// A sitting governor is asked with a bonus of one half: a draw between his chance with that bonus
// and his chance with a whole one leaves him uninclined, so he is not asked to decide.
TEST_F(NationCapitalTest, AGovernorLeansToTheConquerorWithHalfABonus)
{
    CNation& clan = N(1);
    m_Data.m_nPlayerNationID = 1; // the player fills his own posts: no draws for governors
    CPerson* pRuler = AddRuler(1, 100);
    pRuler->m_nInactiveState = 0;
    CPerson* pLeader = AddRuler(2, 200);
    CCastle* pCastle = AddCastle(1, 20, 500);
    CPerson* pGovernor = m_Data.CreateNewPerson(300);
    pGovernor->m_nJob = JOB_GOVERNOR;
    pGovernor->m_nNationId = 1;
    pGovernor->m_nBirthYear = 1510;
    pGovernor->m_nInactiveState = 0;
    pGovernor->m_nBaseCastleId = 20;
    pGovernor->m_pCastle = pCastle;
    pGovernor->m_nLoyalty = 80;
    pGovernor->m_nSteadiness = 50;
    pGovernor->m_nTrait5 = 0;
    pCastle->m_Residents.Add(pGovernor);
    pCastle->m_pGovernor = pGovernor;
    // Puts the conqueror one point above the ruler's and the governor's popularity together,
    // whatever those values are, so that joining him has a chance above zero.
    pLeader->m_nPopularity = pRuler->GetPopularity() + pGovernor->m_nPopularity + 1;
    const int nHalf = pGovernor->GetChancesToJoinRebel(pLeader, 50, 0.5);
    const int nWhole = pGovernor->GetChancesToJoinRebel(pLeader, 50, 1.0);
    ASSERT_GT(nHalf, 0);
    ASSERT_LT(nHalf, nWhole);
    // With a chance above zero even without a bonus, deciding would cost a second draw. That is
    // what makes the count of one at the end meaningful.
    ASSERT_GT(pGovernor->GetChancesToJoinRebel(pLeader, 50, 0.0), 0) << "deciding draws";
    // Tries seeds until the first draw falls above nHalf and at most at nWhole. Such a draw means
    // no with the half bonus but would mean yes with a whole one.
    uint32_t uSeed = 1;
    for (;; ++uSeed) {
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        const int nDraw = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
        if (nDraw > nHalf && nDraw <= nWhole) break;
    }
    // The search has used up the draw, so the same seed is set again and the clan's code meets
    // that very number. Seeding also starts the draw count anew, which is why the count is
    // compared with 1 directly.
    MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
    CCastleList stay;
    EXPECT_EQ(clan.ChooseNewCapitalAfterLoss(stay, &N(2)), pCastle);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 1) << "one draw for the inclination, none for a decision";
}
} // namespace

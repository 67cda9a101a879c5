// Tests of the clan's turn update (draws, relation drift, population record, assessment) and gifts,
// and a season of three clans on a fixed seed.
#include <gtest/gtest.h>

#include "CampaignFixture.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"
#include "NationFixture.h"

namespace {
// Drives a clan's turn update, gift giving and assessment on hand-built clans, then compares the
// resulting state and the number of random draws. Enemies, treaties, marriages and armies are
// written straight into the campaign objects, so a test has to set up the links it depends on
// before it makes the call. Draws are measured as a difference around the call, because the
// counter is global. The last test leaves the fixture aside, fills a campaign of its own, seeds
// the main stream and plays one season to pin the total.
class NationTurnTest : public CNationFixture {
protected:
    // The governor's id is the castle id plus 1000, so castle 20 gets governor 1020; castle ids
    // must therefore not repeat within a test.
    CPerson* AddGovernedCastle(int nClanId, int nCastleId, int nLoyalty, int nPopularity)
    {
        auto* pCastle = new CCastle();
        pCastle->m_nId = nCastleId;
        pCastle->m_pCampaign = &m_Data;
        pCastle->m_pNation = &N(nClanId);
        pCastle->m_Resource.m_nPopulation = 1000;
        // The castle goes into the clan's list and the campaign's list, and castle and governor
        // point at each other, so either side leads to the other.
        N(nClanId).m_Castles.Add(pCastle);
        m_Data.m_CastleList.Add(pCastle);
        CPerson* pGovernor = m_Data.CreateNewPerson(nCastleId + 1000);
        pGovernor->m_nJob = JOB_GOVERNOR;
        pGovernor->m_nNationId = nClanId;
        pGovernor->m_nBaseCastleId = nCastleId;
        pGovernor->m_pCastle = pCastle;
        pGovernor->m_nLoyalty = nLoyalty;
        pGovernor->m_nPopularity = nPopularity;
        pGovernor->m_nSteadiness = 50;
        pCastle->m_Residents.Add(pGovernor);
        pCastle->m_pGovernor = pGovernor;
        return pGovernor;
    }
};

TEST_F(NationTurnTest, DrawsOnlyWhereTheirConditionsHold)
{
    CNation& clan = N(1);
    // 1 + three other clans x (drift to the middle twice, the ruler's trait roll)
    int nBefore = MATH_GetRandomDrawCount();
    clan.TurnUpdate();
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore + 1 + 3 * 3) << "no ruler: its roll is drawn all the same";
    // The treaties are entered on the other clans' side only, while the war stands on both sides.
    // The total becomes 1 + 4 + 4 + 2 = 11 draws, against 10 before.
    N(2).m_MilitaryTreaties.Insert(1);
    N(3).m_TradeTreaties.Insert(1);
    clan.m_Enemies.Insert(6);
    N(6).m_Enemies.Insert(1);
    nBefore = MATH_GetRandomDrawCount();
    clan.TurnUpdate();
    // clan 2: 3 + treaty; clan 3: 3 + treaty; clan 6 at war: 2
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore + 1 + 4 + 4 + 2);
}

TEST_F(NationTurnTest, PopulationRecordKeepsTwelveSeasons)
{
    CNation& clan = N(1);
    for (int nTurn = 1; nTurn <= 13; ++nTurn) {
        // Set before the update that records it. The seasons store 1001 to 1013, and the
        // thirteenth entry pushes out 1001, so the front is 1002.
        CastleOf(1).m_Resource.m_nPopulation = 1000 + nTurn;
        clan.TurnUpdate();
    }
    EXPECT_EQ(clan.m_ReignHistory.m_PopulationHistory.size(), 12u);
    EXPECT_EQ(clan.m_ReignHistory.m_PopulationHistory.front(), 1002);
}

TEST_F(NationTurnTest, WarTurnsMarriageTiesIntoLosses)
{
    CNation& clan = N(1);
    CPerson* pRuler = AddRuler(1, 100);
    CPerson* pWife = m_Data.CreateNewPerson(101);
    // The tie hangs on the spouse's former clans: the 2 makes the wife count, and the same entry
    // further down makes the daughter-in-law count.
    pWife->m_Memory.m_FormerNationIds.push_back(2);
    pWife->m_nSpouseId = 100;
    pWife->m_nNationId = 1;
    pRuler->m_nSpouseId = 101;
    CPerson* pSon = m_Data.CreateNewPerson(102);
    pSon->m_nFatherId = 100;
    pSon->m_nBirthYear = 1520;
    pSon->m_nNationId = 1;
    pSon->m_nSpouseId = 103;
    CPerson* pDaughterInLaw = m_Data.CreateNewPerson(103);
    pDaughterInLaw->m_Memory.m_FormerNationIds.push_back(2);
    EXPECT_EQ(clan.CountMarriageTiesWith(&N(2)), 2) << "the ruler's own marriage and his son's";
    clan.m_Enemies.Insert(2);
    N(2).m_Enemies.Insert(1);
    // Two ties at 5 points each take 60 down to 50; one point of drift upwards gives the 51 that
    // the bounds still allow.
    clan.m_RelationValues.Set(2, 60);
    pRuler->m_nTrait3 = 0;
    clan.TurnUpdate();
    const int nRelation = clan.GetRelation(&N(2));
    EXPECT_GE(nRelation, 50);
    EXPECT_LE(nRelation, 51) << "-5 per tie, then at most one point of drift";
}

TEST_F(NationTurnTest, GiftsNeedMoreThanAHundredAndFavourTheDisloyalFirst)
{
    CNation& clan = N(1);
    AddRuler(1, 100);
    CPerson* pLoyal = AddGovernedCastle(1, 20, 90, 300);
    CPerson* pDisloyal = AddGovernedCastle(1, 21, 50, 100);
    clan.m_nGiftFund = 100;
    clan.DistributeGifts(CPersonList());
    EXPECT_EQ(clan.m_nGiftFund, 100);
    clan.m_nGiftFund = 250;
    const int nLoyal = pLoyal->m_nPopularity;
    const int nDisloyal = pDisloyal->m_nPopularity;
    // The list passed is empty, yet both governors are reached, so they are found through the clan
    // itself. 250 pays one gift of 100 in each pass and leaves 50.
    clan.DistributeGifts(CPersonList());
    EXPECT_EQ(clan.m_nGiftFund, 50);
    EXPECT_GT(pDisloyal->m_nPopularity, nDisloyal) << "the first pass";
    EXPECT_GT(pLoyal->m_nPopularity, nLoyal) << "the second pass";
    CPersonList many;
    // Twenty governors and money for far more than 16 gifts, so the limit on gifts ends the pass
    // and 3400 stays in the fund.
    for (int n = 0; n < 20; ++n) many.Add(AddGovernedCastle(1, 30 + n, 80, 100 + n));
    clan.m_nGiftFund = 5000;
    clan.DistributeGifts(many);
    EXPECT_EQ(clan.m_nGiftFund, 5000 - 16 * 100) << "only the second pass gives, 16 gifts";
}

TEST_F(NationTurnTest, AnArmyNearTheCastlesCountsOnceInItsOwnClansRow)
{
    CNation& clan = N(1);
    CNation& enemy = N(2);
    clan.m_Enemies.Insert(2);
    enemy.m_Enemies.Insert(1);
    clan.m_InnerCastles.Add(&CastleOf(1));
    CWorldArmy* pArmy = m_Data.CreateNewWorldArmy(-1);
    pArmy->m_pBaseCastle = &CastleOf(2);
    // The army stands on the castle itself, at distance 0: below a limit of 1, but not below a
    // limit of 0, which the last two checks rely on.
    pArmy->m_Position = CastleOf(1).GetPosition();
    CPerson* pLeader = AddRuler(2, 200);
    pLeader->m_nSoldiers = 500;
    pArmy->AddPerson(pLeader, true, false);
    CWorldArmy* pFar = m_Data.CreateNewWorldArmy(-1);
    pFar->m_pBaseCastle = &CastleOf(3);
    pFar->m_Position = CPt2i(5000, 3000);
    clan.UpdateAssessment(m_Data);
    EXPECT_EQ(clan.m_Assessment.m_anArmyStrength[0], pArmy->GetStrength(true, true));
    EXPECT_EQ(clan.m_Assessment.m_anArmyStrength[2], 0) << "the far army is not near";
    EXPECT_EQ(clan.m_Assessment.m_SecondArmies.size(), 1u);
    EXPECT_TRUE(clan.IsArmyNearCastles(pArmy, 1));
    EXPECT_FALSE(clan.IsArmyNearCastles(pArmy, 0)) << "the distance must be below the limit";
}

// A whole season of a small campaign (food and tax, castles, each clan's turn update, three months)
// on a fixed seed: a change in the number or order of draws fails here first.
TEST(CampaignSeasonTest, ThreeClansOneSeasonPinsTheDraws)
{
    CCampaignData campaign(0);
    FillSmallCampaign(campaign);
    CNation* pThird = campaign.CreateNewNation(12);
    pThird->m_strName = "East";
    // Seeded after the campaign is filled, so that draws made while building it cannot shift those
    // of the season.
    MATH_SeedRandom(RAND_STREAM_MAIN, 2026);
    const int nBefore = MATH_GetRandomDrawCount();
    campaign.m_CastleList.UpdateFoodAndTax(-1, 1.0);
    campaign.m_CastleList.UpdateTurn(-1, 1.0);
    // Looped over a copy, so a change to the campaign's list during an update cannot upset the
    // iteration. By the counts of the first test, clans 3 and 9 draw 1 + 2 + 3 = 6 each and clan
    // 12 draws 1 + 3 + 3 = 7, which is 19 of the 51.
    for (CNation* pNation : CNationList(campaign.m_NationList)) pNation->TurnUpdate();
    campaign.AdvanceMonths(3);
    campaign.m_CastleList.UpdateConstruction();
    // The castles' passes draw their own; the clans' turn updates 6 + 6 + 7 (clans 3 and 9 at war);
    // the governors' trait rolls; nobody is old enough to die.
    EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, 51);
    EXPECT_EQ(campaign.m_CampaignMonth.GetMonth(), 6);
}
} // namespace

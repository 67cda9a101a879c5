// Tests of the clan's computer turn: the order of its steps and the diagnosis of its problems.
#include <gtest/gtest.h>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "NationFixture.h"

namespace {
class NationAITest : public CNationFixture {
protected:
    // An army of no clan beside the clan's capital, led by a person with soldiers.
    CWorldArmy* AddArmyNear(int nClanId, int nSoldiers)
    {
        CWorldArmy* pArmy = m_Data.CreateNewWorldArmy(-1);
        pArmy->SetPosition(CastleOf(nClanId).m_Position);
        CPerson* pLeader = m_Data.CreateNewPerson(-1);
        pLeader->m_nUnitType = 0;
        pLeader->m_nSoldiers = nSoldiers;
        pArmy->AddPerson(pLeader, true, false);
        return pArmy;
    }
};

TEST_F(NationAITest, DiagnosisSetsClearsAndKeepsItsBits)
{
    CPerson* pRuler = AddRuler(1, 500);
    pRuler->m_nAmbition = pRuler->m_nTrait2 = pRuler->m_nTrait3 = 50; // the factor t is 0.5
    CNation& clan = N(1);
    EXPECT_EQ(clan.DiagnoseProblems(nullptr, 0x12345), 0x12345) << "without a ruler the word stays";

    struct {
        const char* pszCase;
        int nPrevious;
        bool bRevolt;
        int nLoyalty;
        int nExpected;
    } const cases[] = {
        // Nobody to count for rebellion clears 0x4000; loyalty 28 lies between 25 and 30: the bit is kept.
        {"kept and cleared", 0x4000 | 0x100000 | 0x10, false, 28, 0x100000 | 0x10},
        {"a revolt in the only castle", 0, true, 28, 0x1000},
        {"revolts end", 0x1000, false, 28, 0},
        {"low loyalty", 0, false, 20, 0x100000},
        {"loyalty back", 0x100000, false, 31, 0},
    };
    for (const auto& c : cases) {
        CastleOf(1).m_bInRevolt = c.bRevolt ? 1 : 0;
        CastleOf(1).m_nLoyalty = c.nLoyalty;
        EXPECT_EQ(clan.DiagnoseProblems(pRuler, c.nPrevious), c.nExpected) << c.pszCase;
    }
}

TEST_F(NationAITest, AStrongArmyOfNoClanBesideTheCapitalThreatensIt)
{
    CPerson* pRuler = AddRuler(1, 500);
    CastleOf(1).m_nLoyalty = 50;
    EXPECT_EQ(N(1).DiagnoseProblems(pRuler, 0x800), 0) << "recomputed every time";
    m_Data.m_InfluenceMap.ComputeNearestCities();
    CWorldArmy* pArmy = AddArmyNear(1, 400);
    ASSERT_LT(CastleOf(1).GetMoveCostBetween(pArmy->GetPosition(), CastleOf(1).GetPosition()), 450);
    EXPECT_EQ(N(1).DiagnoseProblems(pRuler, 0), 0x800);
    for (int nCity = 0; nCity < 4; ++nCity)
        for (int nCell = 0; nCell < 12; ++nCell) m_Data.m_InfluenceMap.SetMoveCostByIndex(nCity, nCell, 29);
    EXPECT_EQ(N(1).DiagnoseProblems(pRuler, 0), 0) << "16 x 29 = 464 away";
}

TEST_F(NationAITest, AClanWithoutCastlesOrPeopleIsDiagnosedWithoutDividingByZero)
{
    CPerson* pRuler = AddRuler(1, 500);
    CastleOf(1).m_Resource.m_nPopulation = 0;
    EXPECT_EQ(N(1).DiagnoseProblems(pRuler, 0x100000), 0x100000) << "no population: the loyalty bit is kept";
    N(2).m_Castles.Clear(false);
    N(2).m_nCapitalId = -1;
    EXPECT_EQ(N(2).DiagnoseProblems(pRuler, 0x1000 | 0x100000), 0x100000) << "no castle: no revolt";
}

TEST_F(NationAITest, TheTurnGovernsThePlayersClanOnlyWithTheForceFlag)
{
    m_Data.m_nPlayerNationID = 1;
    N(1).m_bComputerLed = false;
    CPerson* pRuler = AddRuler(1, 500);
    pRuler->m_nTraitFlags = 0x10;
    pRuler->m_nTrait5 = 10;
    N(1).m_nOffensiveCountdown = 2;
    N(1).m_nPolicyFlags = 0x4;
    N(1).AI_Main(false);
    EXPECT_EQ(N(1).m_nPolicyFlags, 0x4) << "the player's own policy stays";
    EXPECT_EQ(N(1).m_nOffensiveCountdown, 1);
    N(1).AI_Main(true);
    EXPECT_EQ(N(1).m_nPolicyFlags, 0x10) << "forced: the ruler's policy";
    EXPECT_EQ(N(1).m_nOffensiveCountdown, 0);
}

TEST_F(NationAITest, TheCampaignTurnLeavesOnlyThePlayersClanToHim)
{
    m_Data.m_nPlayerNationID = 6;
    for (int nId : {1, 2, 3, 6}) AddRuler(nId, 500 + nId);
    m_Data.RunComputerTurn(false);
    for (int nId : {1, 2, 3}) EXPECT_TRUE(N(nId).IsComputerControlled()) << nId;
    EXPECT_FALSE(N(6).IsComputerControlled());
}
TEST_F(NationAITest, TheTurnUpdateMeasuresArmiesNearTheLinesTheClanHasAtTheTurnsStart)
{
    // An army of clan 2, at war with clan 1, stands at clan 1's capital. The turn update counts it
    // near clan 1 only through the lines clan 1 holds when the turn begins (kept in saves); the
    // clan's own step of the turn draws them anew afterwards.
    for (const bool bDrawn : {false, true}) {
        m_Data.Clear(true);
        SetUp();
        for (int nId : {1, 2}) AddRuler(nId, 500 + nId);
        N(1).m_Enemies.Insert(2);
        N(2).m_Enemies.Insert(1);
        CWorldArmy* pArmy = AddArmyNear(1, 400);
        pArmy->m_pBaseCastle = &CastleOf(2);
        if (bDrawn) N(1).AI_DefineFrontLineAndInnerCities(m_Data);
        m_Data.RunComputerTurn(false);
        EXPECT_EQ(N(1).m_Assessment.m_anArmyStrength[0] > 0, bDrawn) << (bDrawn ? "drawn" : "not drawn");
        EXPECT_TRUE(N(1).m_FrontLineCastles.Contains(&CastleOf(1))) << "drawn by the clan's step";
    }
}
} // namespace

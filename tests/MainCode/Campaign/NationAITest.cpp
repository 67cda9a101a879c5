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

    // An army based at the capital of clan 1, led by a person of the soldiers (leadership and morale 50: the
    // army is worth its soldiers' battle worth); raised from the capital or only in the clan's army list.
    CWorldArmy* AddBalancedArmy(int nSoldiers, bool bFromCastle)
    {
        CPerson* pLeader = AddResident(1, CastleOf(1), -1, JOB_GENERAL);
        pLeader->m_nUnitType = 0;
        pLeader->m_nSoldiers = nSoldiers;
        pLeader->m_nLeadership = 50;
        CWorldArmy* pArmy = m_Data.CreateNewWorldArmy(-1);
        pArmy->m_pBaseCastle = &CastleOf(1);
        pArmy->m_Position = CastleOf(1).GetPosition();
        pArmy->m_nMorale = 50;
        pArmy->AddPerson(pLeader, true, false);
        if (bFromCastle)
            CastleOf(1).m_ArmiesHome.Add(pArmy);
        else
            N(1).m_ArmyList.Add(pArmy);
        return pArmy;
    }

    // The ruler of clan 1 with the trait factor t = (trait 2 + ambition - trait 3 + 100) / 300.
    CPerson* AddRulerOfFactor(int nTrait2, int nAmbition, int nTrait3)
    {
        CPerson* pRuler = AddRuler(1, 500);
        pRuler->m_nTrait2 = nTrait2;
        pRuler->m_nAmbition = nAmbition;
        pRuler->m_nTrait3 = nTrait3;
        pRuler->m_nInactiveState = 0;
        return pRuler;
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

TEST_F(NationAITest, PoorCastlesCountWhenMoreThanAThirdAndAtLeastTwo)
{
    CPerson* pRuler = AddRulerOfFactor(50, 50, 50);
    AddCastles(1, 5, 1000);
    // Poor: income below the armies' upkeep and gold below 500. Six castles: more than 6 / 3 = 2 are needed.
    const struct {
        int nPoor;
        int nGoldOfLast;
        int nPrevious;
        int nExpected;
    } cases[] = {
        {3, 0, 0, 0x8000}, {3, 499, 0, 0x8000}, {3, 500, 0x8000, 0}, {2, 0, 0x8000, 0}, {6, 0, 0, 0x8000},
    };
    for (const auto& c : cases) {
        int n = 0;
        for (CCastle* pCastle : N(1).m_Castles) {
            const bool bPoor = n < c.nPoor;
            pCastle->m_Resource.m_nArmyFoodUpkeep = bPoor ? 1000000 : 0;
            pCastle->m_Resource.m_nGold = bPoor && n + 1 == c.nPoor ? c.nGoldOfLast : 0;
            ++n;
        }
        EXPECT_EQ(N(1).DiagnoseProblems(pRuler, c.nPrevious) & 0x8000, c.nExpected) << c.nPoor << " " << c.nGoldOfLast;
    }
    // A clan of one castle is never poor, even with its only castle poor.
    CPerson* pOther = AddRuler(2, 501);
    CastleOf(2).m_Resource.m_nArmyFoodUpkeep = 1000000;
    EXPECT_EQ(N(2).DiagnoseProblems(pOther, 0x8000) & 0x8000, 0);
}

TEST_F(NationAITest, ArmyBalanceComparesCastleArmiesWithTheClansArmies)
{
    CPerson* pRuler = AddRulerOfFactor(50, 50, 50); // t = 0.5 (a hair above)
    constexpr int SOLDIERS = 1000;
    const int s = AddBalancedArmy(SOLDIERS, true)->GetStrength(true, true);
    ASSERT_GT(s, 1000) << "two armies pass the 2000 gate";
    ASSERT_LE(s, 2000) << "one army does not";
    // With t = 0.5: 0x10000 set when B > 1.5 A, cleared when B < A; 0x20000 set when A > 2.5 B, cleared when A < B;
    // A the castles' armies, B the clan's (in armies of strength s).
    const struct {
        int nCastles;
        int a;
        int b;
        int nPrevious;
        int nExpected;
    } cases[] = {
        {6, 1, 2, 0x20000, 0x10000}, {6, 3, 1, 0x10000, 0x20000}, {6, 2, 2, 0, 0},
        {6, 4, 5, 0x30000, 0x10000}, {6, 1, 1, 0x30000, 0x30000},
        {6, 0, 1, 0x30000, 0x30000}, {5, 1, 2, 0x30000, 0},
        // Two armies each side are not equal: the leaders made for them differ, and the castles' two (3691) outweigh
        // the clan's (3411), so B < A clears 0x10000 while 0x20000 is kept.
        {6, 2, 2, 0x30000, 0x20000},
    };
    for (const auto& c : cases) {
        m_Data.Clear(true);
        SetUp();
        pRuler = AddRulerOfFactor(50, 50, 50);
        AddCastles(1, c.nCastles - 1, 1000);
        for (int n = 0; n < c.a; ++n) AddBalancedArmy(SOLDIERS, true);
        for (int n = 0; n < c.b; ++n) AddBalancedArmy(SOLDIERS, false);
        EXPECT_EQ(N(1).DiagnoseProblems(pRuler, c.nPrevious) & 0x30000, c.nExpected)
            << c.nCastles << " castles, A " << c.a << " B " << c.b;
    }
}

TEST_F(NationAITest, AnUnpopularRulerIsMeasuredAgainstTheTruncatedMeanOfTheFiveMostPopular)
{
    // t = 0.6, the ruler's popularity 241: set when 0.6 P > 241 (P from 402 on), cleared when 0.9 P < 241 (P up to
    // 267); the ruler counts among the five most popular.
    const struct {
        int anOthers[6];
        int nPrevious;
        int nExpected;
    } cases[] = {
        {{442, 442, 442, 442}, 0, 0},                     // P = 2009 / 5 = 401.8, truncated 401: kept
        {{442, 442, 442, 442}, 0x200000, 0x200000},       // kept
        {{442, 442, 442, 443}, 0, 0x200000},              // P = 402
        {{200, 200}, 0x200000, 0},                        // P = 641 / 3 = 213
        {{1000, 1000, 1000, 1000, 1000, 1}, 0, 0x200000}, // the ruler is not among the five: P = 1000
    };
    for (const auto& c : cases) {
        m_Data.Clear(true);
        SetUp();
        CPerson* pRuler = AddRulerOfFactor(80, 50, 50);
        pRuler->m_nPopularity = 241;
        int nId = 600;
        for (int nPopularity : c.anOthers)
            if (nPopularity > 0) AddResident(1, CastleOf(1), nId++, JOB_GENERAL)->m_nPopularity = nPopularity;
        EXPECT_EQ(N(1).DiagnoseProblems(pRuler, c.nPrevious) & 0x200000, c.nExpected)
            << c.anOthers[0] << " " << c.anOthers[3] << " " << c.nPrevious;
    }
}

TEST_F(NationAITest, DisloyalOfficialsByTheirTruncatedMeanOrTheirShareBelow50)
{
    // t = 0.2: set when S < 40 or else the share below 50 exceeds 0.56; cleared when S > 56 or else the share is
    // below 0.4; officials: the prime minister, the successor and the three ministers, counted only above 3.
    const struct {
        int anLoyalty[5];
        int nCount;
        int nPrevious;
        int nExpected;
    } cases[] = {
        {{0, 0, 70, 70}, 4, 0, 0x400000},          // S = 35
        {{39, 39, 41, 41}, 4, 0, 0x400000},        // S = 40, share 1
        {{49, 49, 61, 62}, 4, 0x400000, 0x400000}, // S = 55, share 0.5: kept
        {{49, 49, 61, 62}, 4, 0, 0},               // kept
        {{49, 49, 64, 66}, 4, 0x400000, 0},        // S = 57
        {{49, 55, 55, 55}, 4, 0x400000, 0},        // S = 53, share 0.25
        {{10, 90, 90, 55, 30}, 5, 0x400000, 0x400000}, // S = 55, share 0.4: kept
        {{0, 0, 0}, 3, 0x400000, 0x400000},        // three: kept
        {{0, 0, 0}, 3, 0, 0},
    };
    for (const auto& c : cases) {
        m_Data.Clear(true);
        SetUp();
        CPerson* pRuler = AddRulerOfFactor(0, 0, 40);
        CPerson** apPosts[] = {&N(1).m_pPrimeMinister, &N(1).m_pSuccessor, &N(1).m_pEconomicMinister,
                               &N(1).m_pMilitaryMinister, &N(1).m_pCultureMinister};
        for (int n = 0; n < c.nCount; ++n) {
            CPerson* pOfficial = AddResident(1, CastleOf(1), 700 + n, JOB_GENERAL);
            pOfficial->m_nLoyalty = c.anLoyalty[n];
            *apPosts[n] = pOfficial;
        }
        EXPECT_EQ(N(1).DiagnoseProblems(pRuler, c.nPrevious) & 0x400000, c.nExpected)
            << c.anLoyalty[0] << " " << c.anLoyalty[1] << " " << c.anLoyalty[2] << " " << c.anLoyalty[3];
    }
}
} // namespace

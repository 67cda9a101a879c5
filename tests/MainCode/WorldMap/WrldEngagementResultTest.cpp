// Tests of an auto-resolved battle applied to both sides: morale, battle fame with the defenders'
// reward as written, movement points, and the limits of zero ratios and strengths.
#include "MainCode/WorldMap/WrldEngagement.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "MainCode/Campaign/CampaignFixture.h"

namespace {

// Clan 9's army (led by person 92, based at castle 4) against an army of clan 3 led by person 32 and
// based at castle 2, whose governor is person 31; the rulers are persons 30 and 90.
class WrldEngagementResultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillSmallCampaign(m_campaign);
        m_pAttacker = m_campaign.m_ArmyList.GetFirst();
        m_pDefender = m_campaign.CreateNewWorldArmy(-1);
        CCastle* pCastle = m_campaign.m_CastleList.FindByID(2);
        m_pDefender->m_pBaseCastle = pCastle;
        m_pDefender->AddPerson(m_campaign.m_PersonList.FindById(32), true, false);
        for (int nId : {30, 31, 32, 90, 91, 92}) Person(nId).m_nPopularity = 1000;
        m_attackers.Add(m_pAttacker);
        m_defenders.Add(m_pDefender);
    }
    CPerson& Person(int nId) { return *m_campaign.m_PersonList.FindById(nId); }

    CCampaignData m_campaign;
    CWorldArmy* m_pAttacker = nullptr;
    CWorldArmy* m_pDefender = nullptr;
    CWorldArmyList m_attackers;
    CWorldArmyList m_defenders;
};

TEST_F(WrldEngagementResultTest, MoraleFameAndMovementOfBothSides)
{
    SWrldEngagementResult r;
    r.bAttackerWon = true;
    r.dAttackerLoss = 0.5;
    r.dDefenderLoss = 0.25;
    r.dRatio = 0.5;
    r.dInverseRatio = 2.0;
    r.nAttackerStrength = 1000;
    r.nDefenderStrength = 1000;
    const int nFame92 = Person(92).m_nFame;
    const int nFame32 = Person(32).m_nFame;
    CWrldEngagement::ApplyEngagementResult(m_attackers, m_defenders, r);

    EXPECT_EQ(m_pAttacker->GetMorale(), 61);  // 60 + trunc(0.5 x 2)
    EXPECT_EQ(m_pDefender->GetMorale(), 55);  // 60 + trunc(-10 / 2)
    // Attackers: own 500, other 250, so (250 / 25) x 0.5 = 5: a winner's leader gets at least 50.
    EXPECT_EQ(Person(92).m_nFame - nFame92, 50);
    // Defenders: own 250 and other 1000, their own starting strength: (-750 / 25) x 2 = -60, so the
    // clan's ruler loses 60 / 5 / 3 and the castle's governor 60 / 5; the losing leader still gets 1.
    EXPECT_EQ(Person(32).m_nFame - nFame32, 1);
    EXPECT_EQ(Person(30).m_nPopularity, 996);
    EXPECT_EQ(Person(31).m_nPopularity, 988);
    // Equal strengths: both sides lose 1.5 + 15 x 1.
    EXPECT_DOUBLE_EQ(m_pAttacker->m_dFortifyProgress, -16.5);
    EXPECT_DOUBLE_EQ(m_pDefender->m_dFortifyProgress, -16.5);
}

TEST_F(WrldEngagementResultTest, TheWinnerOfRatioTwoGainsFourAndTheLoserLosesTwenty)
{
    SWrldEngagementResult r;
    r.bAttackerWon = true;
    r.dRatio = 2.0;
    r.dInverseRatio = 0.5;
    r.nAttackerStrength = 6000;
    r.nDefenderStrength = 1000;
    CWrldEngagement::ApplyEngagementResult(m_attackers, m_defenders, r);
    EXPECT_EQ(m_pAttacker->GetMorale(), 64);
    EXPECT_EQ(m_pDefender->GetMorale(), 40);
    // The stronger side's ratio counts as at least 0.2; the defenders face six times their strength.
    EXPECT_DOUBLE_EQ(m_pAttacker->m_dFortifyProgress, -4.5);
    EXPECT_DOUBLE_EQ(m_pDefender->m_dFortifyProgress, -91.5);
}

TEST_F(WrldEngagementResultTest, ZeroRatiosAndStrengthsStayFinite)
{
    const double INF = std::numeric_limits<double>::infinity();
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    // The warrior monks' attack: the army alone, no defenders, zero defender values.
    SWrldEngagementResult monks;
    monks.bAttackerWon = false;
    monks.dAttackerLoss = 0.1;
    monks.dRatio = 0.0;
    monks.dInverseRatio = 0.0;
    monks.nAttackerStrength = 500;
    CWrldEngagement::ApplyEngagementResult(m_attackers, CWorldArmyList(), monks);
    EXPECT_EQ(m_pAttacker->GetMorale(), 0);
    EXPECT_DOUBLE_EQ(m_pAttacker->m_dFortifyProgress, -4.5);

    // Infinite and undefined ratios with real strengths and losses.
    for (const double dRatio : {0.0, INF, NaN}) {
        for (const bool bWon : {true, false}) {
            SWrldEngagementResult r;
            r.bAttackerWon = bWon;
            r.dRatio = dRatio;
            r.dInverseRatio = 1.0 / dRatio;
            r.dAttackerLoss = 0.5;
            r.dDefenderLoss = 0.1;
            r.nAttackerStrength = 1000;
            r.nDefenderStrength = 800;
            CWrldEngagement::ApplyEngagementResult(m_attackers, m_defenders, r);
            EXPECT_GE(m_pAttacker->GetMorale(), 0);
            EXPECT_LE(m_pDefender->GetMorale(), 100);
        }
    }
    // Infinite and undefined losses, and no strength on either side.
    for (const double dRatio : {0.0, INF, NaN}) {
        SWrldEngagementResult r;
        r.bAttackerWon = dRatio != 0.0;
        r.dRatio = dRatio;
        r.dInverseRatio = 1.0 / dRatio;
        r.dAttackerLoss = INF;
        r.dDefenderLoss = NaN;
        r.nAttackerStrength = 0;
        r.nDefenderStrength = 0;
        m_pAttacker->m_dFortifyProgress = 0.0;
        CWrldEngagement::ApplyEngagementResult(m_attackers, m_defenders, r);
        EXPECT_GE(m_pAttacker->GetMorale(), 0);
        EXPECT_LE(m_pDefender->GetMorale(), 100);
        EXPECT_DOUBLE_EQ(m_pAttacker->m_dFortifyProgress, -4.5);
    }
    EXPECT_EQ(CWrldEngagement::GetFameFactor(INF), 1000.0);
    EXPECT_EQ(CWrldEngagement::GetFameFactor(NaN), 0.0);
    EXPECT_EQ(CWrldEngagement::GetFameFactor(2.5), 2.5);
    EXPECT_EQ(CWrldEngagement::GetLostStrength(INT_MAX, INF), INT_MAX);
    EXPECT_EQ(CWrldEngagement::GetLostStrength(1000, NaN), 0);
    EXPECT_EQ(CWrldEngagement::GetLostStrength(1000, 0.257), 257);
}

} // namespace

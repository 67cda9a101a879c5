// Tests of troop costs, raising rules, garrisons, readiness and the armies' upkeep and supplies.
#include <algorithm>

#include <gtest/gtest.h>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"

namespace {
// Clan 5 with its capital (castle 1, kind 8) and castle 2 (kind 3); no travel tables.
class CastleReadinessTest : public ::testing::Test {
protected:
    // The two castles differ in kind, and costs and upkeep depend on it: kind 8 gives the capital
    // free ashigaru in the cost table, kind 3 does not.
    void SetUp() override
    {
        MATH_SeedRandom(RAND_STREAM_MAIN, 77);
        m_Data.m_CampaignMonth = CDate(1550, 0);
        m_pClan = m_Data.CreateNewNation(5);
        for (int nId : {1, 2}) {
            auto* pCastle = new CCastle();
            pCastle->m_nId = nId;
            pCastle->m_nCastleType = nId == 1 ? 8 : 3;
            pCastle->m_pCampaign = &m_Data;
            pCastle->m_pNation = m_pClan;
            pCastle->m_Resource.m_nPopulation = 10000;
            m_pClan->m_Castles.Add(pCastle);
            m_Data.m_CastleList.Add(pCastle);
        }
        m_pClan->m_nCapitalId = 1;
        m_pCapital = m_Data.m_CastleList.FindByID(1);
        m_pOther = m_Data.m_CastleList.FindByID(2);
    }

    // The general gets a home castle but is not entered in its residents. A test that needs him
    // there, such as the one on garrison strength, must add him itself.
    CPerson* General(int nId, CCastle* pCastle, int nUnitType, int nSoldiers)
    {
        CPerson* p = m_Data.CreateNewPerson(nId);
        p->m_nJob = JOB_GENERAL;
        p->m_nBirthYear = 1520;
        p->m_nNationId = 5;
        p->m_pCastle = pCastle;
        p->m_nBaseCastleId = pCastle->m_nId;
        p->m_nUnitType = nUnitType;
        p->m_nSoldiers = nSoldiers;
        return p;
    }

    CCampaignData m_Data;
    CNation* m_pClan = nullptr;
    CCastle* m_pCapital = nullptr;
    CCastle* m_pOther = nullptr;
};
} // namespace

TEST_F(CastleReadinessTest, UnitCostsAndSmallTables)
{
    // Each row is unit type, castle kind and expected cost. Type 0 is free at kind 8 but costs 1
    // at kind 1. The last rows go outside the table: type -1 costs 0, while kind 0 and type 9 give
    // 1.
    const struct {
        int nType, nKind, nCost;
    } costs[] = {{0, 8, 0}, {0, 1, 1}, {8, 2, 90}, {8, 1, 180}, {2, 3, 8}, {2, 7, 30}, {3, 7, 30}, {3, 9, 30},
                 {5, 9, 1}, {6, 5, 50}, {-1, 4, 0}, {1, 0, 1}, {9, 1, 1}};
    for (const auto& c : costs)
        EXPECT_EQ(CCastle::GetTroopUnitCost(c.nType, c.nKind), c.nCost) << c.nType << "/" << c.nKind;
    // Called on a castle, the cost follows its own kind, here 8, and agrees with the first row
    // above.
    EXPECT_EQ(m_pCapital->GetTroopUnitCost(0), 0);
    // The values sit on the edges: 25 is still band 1 and 26 is band 2, 50 is band 2 and 51 is
    // band 3. Values outside 0 to 100 fall back to band 1 on both sides.
    const struct {
        int nValue, nBand;
    } bands[] = {{0, 1}, {25, 1}, {26, 2}, {50, 2}, {51, 3}, {76, 4}, {100, 4}, {101, 1}, {-1, 1}};
    for (const auto& c : bands) EXPECT_EQ(CCastle::GetLoyaltyBand(c.nValue), c.nBand) << c.nValue;
    EXPECT_EQ(CCastle::GetKindGrowthFactor(8), 0.25);
    EXPECT_EQ(CCastle::GetKindGrowthFactor(0), 0.0);
    m_pOther->m_nPolicyFlags = 0x80000 | 0x5;
    // Setting a mode replaces the earlier one: of 0x80005 nothing is left but the new 0x2,
    // including the bit far above the mode bits.
    m_pOther->SetPolicyMode(0x2);
    EXPECT_EQ(m_pOther->m_nPolicyFlags, 0x2);
    EXPECT_FALSE(m_pOther->HasNoPolicyMode());
}

TEST_F(CastleReadinessTest, DistributingTroopsAtACastleWhereAshigaruCostNothing)
{
    CPersonList generals;
    generals.Add(General(10, m_pCapital, 0, 1));
    generals.Add(General(11, m_pCapital, 2, 1));
    int nPool = 100;
    // The pool is passed by reference and pays for the troops: 40 x 1 + 5 x 10 = 90 in the first
    // pass, then 1 x 10, which leaves 0. Each general started with 1 soldier, hence 41 and 7.
    CCastle::DistributeTroops(generals, nPool, 50, 8);
    // Per general 50. First pass: ashigaru at cost 1 take 40 (half of 80), cavalry at cost 10 take
    // 5 (pool 10 left). Second pass: the ashigaru are at their cap; the cavalry take 1 more.
    EXPECT_EQ(generals.GetNth(1)->m_nSoldiers, 41);
    EXPECT_EQ(generals.GetNth(2)->m_nSoldiers, 7);
    EXPECT_EQ(nPool, 0);
    CPersonList none;
    // With nobody to receive troops, the pool must come back as it was.
    int nUntouched = 7;
    CCastle::DistributeTroops(none, nUntouched, 50, 8);
    EXPECT_EQ(nUntouched, 7);
}

TEST_F(CastleReadinessTest, GarrisonsFollowTheRulersLimitedFactor)
{
    CWorldArmy* pArmy = m_Data.CreateNewWorldArmy(-1);
    pArmy->m_pBaseCastle = m_pCapital;
    pArmy->AddPerson(General(20, m_pCapital, 1, 100), true, false);
    m_pClan->m_ArmyList.Add(pArmy);
    CPerson* pRuler = General(21, m_pCapital, 1, 1);
    m_pClan->m_pRuler = pRuler;
    // The first part of each sum fits 100 soldiers x 75 / trait, at most 1.75 times: 75 / 100
    // gives 75 and 75 / 300 gives 25, while 75 / 20 = 3.75 is held at 175. Trait 0, which cannot
    // be divided by, gets the upper limit too.
    const struct {
        int nTrait2, nWanted;
    } cases[] = {{0, 175 + 250}, {75, 100 + 250}, {100, 75 + 250}, {20, 175 + 250}, {300, 25 + 250}};
    for (const auto& c : cases) {
        pRuler->m_nTrait2 = c.nTrait2;
        EXPECT_EQ(m_pCapital->GetWantedGarrison(), c.nWanted) << c.nTrait2;
    }
    // This policy drops the fixed 250 as well, not just the share that follows the army.
    m_pCapital->m_nGarrisonPolicy = 0x400;
    EXPECT_EQ(m_pCapital->GetWantedGarrison(), 0) << "home armies of the castle only";
    // Trait 75 brings the factor back to 1, so the 100 soldiers are simply counted five times; the
    // 250 is added once and not multiplied.
    m_pCapital->m_nGarrisonPolicy = 0x80;
    pRuler->m_nTrait2 = 75;
    EXPECT_EQ(m_pCapital->GetWantedGarrison(), 100 * 5 + 250);
}

// The garrison counts heads until a governor candidate lives in the castle; then each troop kind counts as the
// strength he gives its amount (riflemen as kind 3, archers as kind 4, the navy as kind 5).
TEST_F(CastleReadinessTest, GarrisonCountsTheStrengthTheBestCandidateGivesItsTroops)
{
    // A reference to the castle's own stores, so emptying them further down changes what the
    // castle counts.
    CCastleResource& r = m_pOther->m_Resource;
    r.m_nAshigaruInventory = 100;
    r.m_nSamuraiInventory = 50;
    r.m_nCavalryInventory = 20;
    r.m_nArcherInventory = 30;
    r.m_nRifleInventory = 10;
    r.m_nNavyInventory = 7;
    // A ninja among the residents does not count as a candidate, so the castle still falls back to
    // heads: 100 + 50 + 20 + 30 + 10 = 210, with the navy's 7 kept apart.
    CPerson* pNinja = General(30, m_pOther, 0, 1);
    pNinja->m_nJob = JOB_NINJA;
    m_pOther->m_Residents.Add(pNinja);
    EXPECT_EQ(m_pOther->GetGarrisonCount(0), 210) << "no candidate: the heads";
    EXPECT_EQ(m_pOther->GetGarrisonCount(1), 7);
    EXPECT_EQ(m_pOther->GetGarrisonCount(2), 0);

    CPerson* pCandidate = General(31, m_pOther, 0, 1);
    // Fewer than the 20 cavalry in store, so the limit takes effect and the cavalry count as 15 x
    // 3 = 45.
    pCandidate->m_nMountedSoldiers = 15;
    m_pOther->m_Residents.Add(pCandidate);
    // The expected numbers below are built from his abilities, so the test stops here if another
    // person is chosen.
    ASSERT_EQ(m_pOther->ChooseBestGovernorCandidate(), pCandidate);
    // Per soldier: 0.7 x the first table's strength of the kind + 0.3 x the second's, truncated; mounted kinds
    // count at most his mounted soldiers, three times over.
    const auto perSoldier = [&](int nKind) {
        // The truncation comes before the multiplication by the amount. With strengths 3 and 4,
        // 2.1 + 1.2 = 3.3 becomes 3, so 100 men count 300 and not 330.
        return static_cast<int>(0.7 * pCandidate->m_Abilities.GetStrength(nKind, false) +
                                0.3 * pCandidate->m_Abilities2.GetStrength(nKind, false));
    };
    // Each kind in store counts at least 1, even if the strength per soldier is truncated to 0.
    // Archers use kind 4 and riflemen kind 3, which is not the order of the stores.
    const int nExpected = std::max(1, 100 * perSoldier(0)) + std::max(1, 50 * perSoldier(1)) +
                          std::max(1, 15 * 3 * perSoldier(2)) + std::max(1, 30 * perSoldier(4)) +
                          std::max(1, 10 * perSoldier(3));
    EXPECT_EQ(m_pOther->GetGarrisonCount(0), nExpected);
    EXPECT_EQ(m_pOther->GetGarrisonCount(1), std::max(1, 7 * perSoldier(5)));
    // Empty stores are no garrison, however strong the candidate.
    for (int* pAmount : {&r.m_nAshigaruInventory, &r.m_nSamuraiInventory, &r.m_nCavalryInventory,
                         &r.m_nArcherInventory, &r.m_nRifleInventory, &r.m_nNavyInventory})
        *pAmount = 0;
    // The least value of 1 belongs to kinds in store; with empty stores it must not turn into a
    // garrison of 5.
    EXPECT_EQ(m_pOther->GetGarrisonCount(0), 0);
    EXPECT_EQ(m_pOther->GetGarrisonCount(1), 0);
}

TEST_F(CastleReadinessTest, RaisingRulesAndReadinessWithEmptyStores)
{
    EXPECT_TRUE(m_pOther->CanRaiseArmy(15, 0.0, 0)) << "size class 15 needs no troops";
    EXPECT_FALSE(m_pOther->CanRaiseArmy(15 | 0x80000, 0.0, 0)) << "unless a minimum fails";
    // The results fit a need of 1280 less the share given: a tenth off leaves 1152, which 1200
    // troops meet, while another 100 on top makes 1252 and fails.
    m_pOther->m_Resource.m_nSamuraiInventory = 1200;
    EXPECT_FALSE(m_pOther->CanRaiseArmy(5, 0.0, 0)) << "1280 needed";
    EXPECT_TRUE(m_pOther->CanRaiseArmy(5, 0.1, 0));
    EXPECT_FALSE(m_pOther->CanRaiseArmy(5, 0.1, 100));
    // 14 meets the rounded need exactly, so asking for a single one more already fails.
    m_pOther->m_Resource.m_nNavyInventory = 14;
    EXPECT_TRUE(m_pOther->HasEnoughNavyTroops(3, 0.0, 0)) << "MATH_Round(13.6) = 14";
    EXPECT_FALSE(m_pOther->HasEnoughNavyTroops(3, 0.0, 1));
    EXPECT_FALSE(m_pOther->IsReadyForWar(0.5)) << "no limits: nothing is ready";
    EXPECT_FALSE(m_pOther->CanRaiseArmyNow(true, false));
}

// In attack mode a castle raises an army only with cavalry and ashigaru enough: each at least half its
// limit, or at least 120 cavalry and 240 ashigaru. Everything else is plentiful here.
TEST_F(CastleReadinessTest, AttackModeRaisesOnlyWithCavalryAndAshigaruEnough)
{
    CCastleResource& r = m_pOther->m_Resource;
    // Sets the attack mode whose rule is tested. Food and samurai are filled below so that no
    // other condition decides a case.
    m_pOther->m_nPolicyFlags = 0x1;
    m_pOther->m_nTargetId = 1; // a target of its own: the threat near it is not weighed
    r.m_dFoodProductionRate = 1000;
    r.m_nFoodMaxInventory = r.m_nFoodInventory = 5000;
    r.m_nSamuraiInventory = 2000;
    // Rows come in pairs around a limit. 119 of 300 cavalry is below both 120 and half, 120 passes
    // by number alone, and 100 of 200 passes as half. In the last row 0 would be half of a limit
    // of 0, yet a castle without cavalry raises nothing.
    const struct {
        int nCavalry, nCavalryLimit, nAshigaru, nAshigaruLimit;
        bool bRaises;
    } cases[] = {
        {119, 300, 600, 600, false}, {120, 300, 600, 600, true}, {150, 300, 600, 600, true},
        {99, 200, 600, 600, false},  {100, 200, 600, 600, true}, {300, 300, 239, 600, false},
        {300, 300, 240, 600, true},  {300, 300, 300, 600, true}, {300, 300, 199, 400, false},
        {300, 300, 200, 400, true},  {0, 0, 600, 600, false},
    };
    // All four values are written anew for each row, so no case depends on the one before.
    for (const auto& c : cases) {
        r.m_nCavalryInventory = c.nCavalry;
        r.m_nCavalryMaxInventory = c.nCavalryLimit;
        r.m_nAshigaruInventory = c.nAshigaru;
        r.m_nAshigaruMaxInventory = c.nAshigaruLimit;
        EXPECT_EQ(m_pOther->CanRaiseArmyNow(false, false), c.bRaises)
            << c.nCavalry << "/" << c.nCavalryLimit << " cavalry, " << c.nAshigaru << "/" << c.nAshigaruLimit
            << " ashigaru";
    }
}

TEST_F(CastleReadinessTest, UpkeepSuppliesAndStrengthFill)
{
    CWorldArmy* pArmy = m_Data.CreateNewWorldArmy(-1);
    pArmy->m_pBaseCastle = m_pCapital;
    pArmy->m_pCampaign = &m_Data;
    EXPECT_EQ(pArmy->GetStrengthFill(), 0.0) << "no persons";
    // Both generals lead 80 men, but at kind 8 the second's unit type counts 2 each, which is
    // where the 160 comes from.
    pArmy->AddPerson(General(30, m_pCapital, 0, 80), true, false);
    pArmy->AddPerson(General(31, m_pCapital, 1, 80), false, false);
    // Kind 8: ashigaru count 1 each; N = 80 + 160; no nearby castle (no travel tables): n = N;
    // 0.25 x 240 x 9 / 80 = 6.75.
    EXPECT_EQ(pArmy->GetMonthlyUpkeep(), 7);
    // Half of N is 120, so the upkeep is 0.25 x 120 x 9 / 80 = 3.375, rounded to 3.
    pArmy->m_bFortified = 1;
    EXPECT_EQ(pArmy->GetMonthlyUpkeep(), 3) << "fortified: N / 2";
    pArmy->m_nSupplies = 30;
    // 30 supplies are ten times the upkeep of 3, but the ratio reads 3.0; the refill below
    // likewise stops at three times the upkeep.
    EXPECT_DOUBLE_EQ(pArmy->GetSupplyRatio(), 3.0);

    m_pCapital->m_Resource.m_nFoodInventory = 100;
    pArmy->m_nSupplies = 2;
    pArmy->ResupplyForMarch(m_pCapital);
    EXPECT_EQ(pArmy->m_nSupplies, 2) << "nothing asked while the list is empty";
    EXPECT_EQ(m_pCapital->m_Resource.m_nFoodInventory, 100);
    // One entry in the list is enough to start the refill. The army then takes 7, from 2 up to 9,
    // and the castle's food falls by the same 7.
    pArmy->m_TempIds.push_back(50);
    pArmy->ResupplyForMarch(m_pCapital);
    EXPECT_EQ(pArmy->m_nSupplies, 9) << "room 3 x 3 - 2 = 7";
    EXPECT_EQ(m_pCapital->m_Resource.m_nFoodInventory, 93);

    pArmy->m_nSupplies = -3;
    pArmy->m_nMorale = 50;
    // No longer fortified, the army needs 7 again: -3 - 7 = -10. Supplies are set to 0, and the
    // shortfall of 10 is what costs morale, leaving 22.
    pArmy->m_bFortified = 0;
    pArmy->ConsumeMonthlySupplies();
    EXPECT_EQ(pArmy->m_nSupplies, 0);
    EXPECT_EQ(pArmy->m_nMorale, 50 - 28) << "20 x -10 / 7, truncated";
    EXPECT_EQ(m_pCapital->m_Resource.m_nArmyFoodUpkeep, 7);
    pArmy->m_nMorale = 90;
    // High morale must fall by at least 1 but not below 75; the test fixes the range and not the
    // exact loss.
    pArmy->DecayHighMorale();
    EXPECT_GE(pArmy->m_nMorale, 75);
    EXPECT_LT(pArmy->m_nMorale, 90);
}

TEST_F(CastleReadinessTest, MonthlyArmyStep)
{
    // Two flags are set so that the test sees the blocked one cleared without touching the other.
    m_pOther->m_nStateFlags = CCastle::STATE_BLOCKED | 0x1;
    m_pOther->m_nGarrisonPolicy = 0x4000;
    // 400 troops at 80 for each officer make the 5 expected below. The test adds no persons
    // itself, so these officers come from the monthly step.
    m_pOther->m_Resource.m_nSamuraiInventory = 400;
    m_pOther->UpdateArmiesMonthly();
    EXPECT_EQ(m_pOther->m_nStateFlags, 0x1) << "no enemy army near: not blocked";
    EXPECT_EQ(m_pOther->m_nDefencePolicy, 0x4000) << "a computer clan's castle";
    CPersonList officers;
    m_pOther->CollectByJob(officers, 0x4771);
    EXPECT_EQ(officers.size(), 5u) << "one officer per 80 troops";
}

// Tests of skills and military worth: soldiers by kind, battle worth, experience, inheritance, traits.
#include <algorithm>

#include <gtest/gtest.h>

#include "PersonFixture.h"

namespace {

class PersonSkillsTest : public ::testing::Test {
protected:
    PersonSkillsTest()
    {
        m_pNation = m_Campaign.AddNation(9);
        m_pCastle = m_Campaign.AddCastle(1, m_pNation, CPt2i(), true);
        m_pPerson = m_Campaign.AddPerson(20, m_pCastle);
    }
    CSmallCampaign m_Campaign;
    CNation* m_pNation;
    CCastle* m_pCastle;
    CPerson* m_pPerson;
};

} // namespace

TEST_F(PersonSkillsTest, SoldiersSplitByKind)
{
    CPerson& p = *m_pPerson;
    p.m_nSoldiers = 100;
    struct SCase {
        int nUnitType, nIndex, nSoldiers;
    };
    for (const SCase& c : {SCase{0, 0, 59}, SCase{0, 3, 40}, SCase{1, 0, 40}, SCase{2, 2, 99}, SCase{3, 6, 59},
                           SCase{4, 0, 40}, SCase{0, 4, 0}, SCase{0, -1, 100}, SCase{5, 0, 0}}) {
        p.m_nUnitType = c.nUnitType;
        EXPECT_EQ(p.GetSoldiersByKind(c.nIndex), c.nSoldiers) << c.nUnitType << "/" << c.nIndex;
    }
    p.m_nSoldiers = 60;
    p.m_nUnitType = 4;
    EXPECT_EQ(p.GetSoldiersByKind(0), 0) << "archers test the rest without the leader";
    p.m_nUnitType = 1;
    EXPECT_EQ(p.GetSoldiersByKind(0), 0);
}

TEST_F(PersonSkillsTest, BattleWorthAndUnitStrength)
{
    CPerson& p = *m_pPerson;
    EXPECT_EQ(p.GetBattleWorth(0, 0), 0);
    p.m_nSpecialUnitSkill = 50;
    const int nWorth = p.GetBattleWorth(8, 1);
    // (0.5 + 0.5) x 200 x 3 x 0.85 + 200 x 0.15
    EXPECT_EQ(nWorth, 540);
    m_pCastle->m_nCastleType = 3;
    p.m_Abilities.GetStrength(0, true);
    const int nCavalryOnType3 = p.GetBattleWorth(2, 10);
    m_pCastle->m_nCastleType = 1;
    EXPECT_EQ(nCavalryOnType3 > p.GetBattleWorth(2, 10), true) << "the matchup factor doubles cavalry on type 3";
    EXPECT_GE(p.GetBattleWorth(0, 1), 1);

    p.m_nMountedSoldiers = 5;
    p.m_Abilities2 = p.m_Abilities;
    const int nPerSoldier = p.m_Abilities.GetStrength(2, false);
    EXPECT_EQ(p.GetUnitStrength(2, 50), 5 * 3 * nPerSoldier) << "mounted soldiers count thrice, capped";
    EXPECT_EQ(p.GetUnitStrength(0, 50), 50 * p.m_Abilities.GetStrength(0, false));
    EXPECT_GE(p.GetUnitStrength(3, 0), 1);
}

TEST_F(PersonSkillsTest, TotalSkillCacheAndRaises)
{
    CPerson& p = *m_pPerson;
    p.m_nTotalMilitarySkill = -1;
    EXPECT_EQ(p.GetTotalMilitarySkill(), p.ComputeTotalMilitarySkill());
    EXPECT_EQ(p.m_nTotalMilitarySkill, p.ComputeTotalMilitarySkill());
    p.SetTotalMilitarySkill(6000);
    EXPECT_EQ(p.m_nTotalMilitarySkill, p.ComputeTotalMilitarySkill());
    p.m_Abilities.m_nRifleSkill = 90;
    p.RaiseRifleSkill(50);
    EXPECT_EQ(p.GetUnitTypeSkill(3), 100);
    EXPECT_EQ(p.GetUnitTypeSkill(5), -1);
    p.m_nLeadership = 98;
    p.AdjustLeadership(10);
    EXPECT_EQ(p.m_nLeadership, 100);
}

TEST_F(PersonSkillsTest, ResourceCostsRatingsAndBalance)
{
    CPerson& p = *m_pPerson;
    p.m_nNationId = 9;
    p.m_nPoliticalSkill = 100;
    EXPECT_EQ(p.GetResourceCostBase(4), 975);
    p.m_nPoliticalSkill = 85;
    EXPECT_EQ(p.GetResourceCostBase(3), 1260);
    (*m_pCastle->m_Resource.GetInventoryOfKind(1)) = 150;
    (*m_pCastle->m_Resource.GetMaxInventoryOfKind(1)) = 100;
    p.m_nPoliticalSkill = 10;
    EXPECT_EQ(p.GetResourceCostBase(1), 500);
    // k = round(10 / 50 + 1) = 1: 1 x 10 - 150.
    EXPECT_EQ(p.GetResourceAdjustment(1), -140);

    m_pCastle->m_pGovernor = m_pPerson;
    p.m_nJob = JOB_GOVERNOR;
    (*m_pCastle->m_Resource.GetInventoryOfKind(2)) = 80;
    (*m_pCastle->m_Resource.GetMaxInventoryOfKind(2)) = 100;
    EXPECT_DOUBLE_EQ(p.GetResourceBalance(2), 0.64);
    (*m_pCastle->m_Resource.GetMaxInventoryOfKind(2)) = 0;
    EXPECT_DOUBLE_EQ(p.GetResourceBalance(2), 0.0) << "a target of 0 is no division by zero";
}

TEST_F(PersonSkillsTest, ResourceBalanceRollDrawsOnceAgainstTheBalanceInPercent)
{
    // Stores 80 of a target 100: balance (1 - 20 / 100)^2 = 0.64, a chance of 64. The one draw is
    // RandInt(0, 100) = v x 101 / 32768 of the seed's first value v.
    struct SCase {
        uint32_t nSeed;
        bool bGovernor;
        bool bRolled;
    };
    const SCase aCases[] = {
        {88, true, true},   // v 20905 -> 64, not above the chance
        {69, true, false},  // v 21232 -> 65
        {93, false, true},  // no governor: chance 0, yet the draw is made and v 124 -> 0 passes
    };
    CPerson& p = *m_pPerson;
    (*m_pCastle->m_Resource.GetInventoryOfKind(2)) = 80;
    (*m_pCastle->m_Resource.GetMaxInventoryOfKind(2)) = 100;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.nSeed);
        m_pCastle->m_pGovernor = c.bGovernor ? m_pPerson : nullptr;
        p.m_nJob = c.bGovernor ? JOB_GOVERNOR : JOB_GENERAL;
        MATH_SeedRandom(RAND_STREAM_MAIN, c.nSeed);
        EXPECT_EQ(p.RollResourceBalance(2), c.bRolled);
        EXPECT_EQ(MATH_GetRandomDrawCount(), 1);
    }
}

TEST_F(PersonSkillsTest, TraitFlagsDrawTwiceInOrder)
{
    CPerson& p = *m_pPerson;
    p.m_nAmbition = 80;
    p.m_nTrait2 = 20;
    p.m_nTrait3 = 60;
    p.m_nTrait6 = 90;
    MATH_SeedRandom(RAND_STREAM_MAIN, 31);
    p.ComputeTraitFlags();
    MATH_SeedRandom(RAND_STREAM_MAIN, 31);
    const int d4 = MATH_RandInt(1, 4, RAND_STREAM_MAIN);
    const int d5 = MATH_RandInt(1, 5, RAND_STREAM_MAIN);
    const int nExpected = 0x5000110 | 0x5000200 | 0x4 | 0x21 | (0x400 << (d4 - 1)) | (0x4000 << (d5 - 1));
    EXPECT_EQ(p.m_nTraitFlags, nExpected);
    EXPECT_EQ(p.m_nTraitFlagsCopy, nExpected);
    p.m_nTraitFlagsCopy = 0x4000 | 0x40000;
    m_pCastle->m_nCastleType = 9;
    EXPECT_EQ(p.GetBattleTraitFlags(), 0x20 | 0x100 | 0x6430);
}

TEST_F(PersonSkillsTest, AbilityFlagIndexesAndPowers)
{
    EXPECT_EQ(CPerson::AbilityFlagToIndex(0), 0);
    EXPECT_EQ(CPerson::AbilityFlagToIndex(1), 1);
    EXPECT_EQ(CPerson::AbilityFlagToIndex(0x8000), 16);
    EXPECT_EQ(CPerson::AbilityFlagToIndex(0x10000), -1);
    EXPECT_EQ(CPerson::AbilityIndexToFlag(16), 0x8000);
    EXPECT_EQ(CPerson::AbilityIndexToFlag(17), -1);
    EXPECT_DOUBLE_EQ(CPerson::PowerOf(2, 10), 1024);
    EXPECT_DOUBLE_EQ(CPerson::PowerOf(2, -2), 0.25);
    EXPECT_DOUBLE_EQ(CPerson::PowerOf(3, 0), 1);
    m_pPerson->m_nSpecialAbilities = 0x8 | 0x100 | 0x4000000 | 0x1;
    EXPECT_EQ(m_pPerson->CountSpecialAbilities(), 3);
    EXPECT_EQ(m_pPerson->GetEffectiveHealth(), 99);
}

TEST_F(PersonSkillsTest, ExperienceRaisesSkillsFromTheBaseTables)
{
    CPerson& p = *m_pPerson;
    p.m_Abilities.GetStrength(0, true);
    p.m_Abilities2.GetStrength(0, true);
    p.StoreBaseAbilities();
    p.m_Reward.AddToKind(2, 3000);  // e2: cavalry + 10
    p.m_Reward.AddToKind(0, 1000);  // e7: ashigaru and extra 1 + 10
    p.m_Reward.AddToKind(5, 1500);  // e1 = 5500 in all: attribute 3 and command + 110
    p.UpdateSkillsFromExperience();
    EXPECT_EQ(p.m_Abilities.m_nCavalrySkill, 60);
    EXPECT_EQ(p.m_Abilities.m_nAshigaruSkill, 60);
    EXPECT_EQ(p.m_Abilities.m_nCommand, 100);
    EXPECT_EQ(p.m_Abilities2.m_nAttribute3, 100);
    // e1 above 3000 with attribute 3 at 100 raises the base strengths: x = 2500, and B 55 < A 65.
    EXPECT_EQ(p.m_Abilities.m_nBaseStrengthA, 65 + 2500 / 100);
    EXPECT_EQ(p.m_Abilities.m_nBaseStrengthB, 55 + 2500 / 150);
}

TEST_F(PersonSkillsTest, InheritanceDrawsEighteenIntegersFirst)
{
    CPerson& model = *m_Campaign.AddPerson(30, m_pCastle);
    model.m_nLeadership = 80;
    model.m_Abilities2.GetStrength(0, true);
    model.m_Abilities.GetStrength(0, true);
    MATH_SeedRandom(RAND_STREAM_MAIN, 8);
    const int nLeadership = m_pPerson->InheritAbilities(model, 1.0);
    const int nAfter = MATH_RandInt(0, 30000, RAND_STREAM_MAIN);
    MATH_SeedRandom(RAND_STREAM_MAIN, 8);
    int anDraws[17];
    for (int& d : anDraws) d = MATH_RandInt(85, 105, RAND_STREAM_MAIN);
    MATH_RandInt(70, 105, RAND_STREAM_MAIN);
    EXPECT_EQ(MATH_RandInt(0, 30000, RAND_STREAM_MAIN), nAfter) << "17 draws in [85, 105] and one in [70, 105]";
    EXPECT_EQ(nLeadership, std::clamp(static_cast<int>(1.0 * 80 * anDraws[16] / 100), 25, 100));
    EXPECT_EQ(m_pPerson->m_nLeadership, nLeadership);
    EXPECT_EQ(m_pPerson->m_Abilities2.m_nArcherSkill, std::clamp(50 * anDraws[0] / 100, 25, 100));
    EXPECT_EQ(m_pPerson->m_Abilities2.m_nAttributeInt, 1);
}

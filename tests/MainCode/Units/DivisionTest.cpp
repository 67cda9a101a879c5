// Tests of divisions: battalions from the commander's troops, captains, sums and weighted means, strength.
#include <gtest/gtest.h>

#include <algorithm>

#include "DivisionFixture.h"
#include "MainCode/Units/Unit.h"

TEST(DivisionTest, TroopsSplitIntoBattalionsByClass)
{
    struct SCase {
        int nTroops;
        int nClass;
        std::vector<int> kinds;
        std::vector<int> sizes;
    } cases[] = {
        {80, 0, {0, 0, 0, 3}, {20, 20, 20, 20}}, {50, 0, {0, 0, 0, 3}, {18, 14, 14, 4}},
        {20, 0, {0}, {20}},                       {80, 2, {2, 2, 2, 2}, {20, 20, 20, 20}},
        {60, 2, {2, 2, 2, 2}, {18, 14, 14, 14}},  {4, 6, {4, 4, 4, 4}, {1, 1, 1, 1}},
        {2, 6, {4, 4}, {1, 1}},                   {0, 1, {1}, {1}},
        {100, 4, {3, 3, 3, 0}, {20, 20, 20, 20}}, {40, 9, {0, 0, 0, 3}, {13, 9, 9, 9}},
        {63, 1, {1, 1, 1, 0}, {19, 15, 15, 14}},  {79, 0, {0, 0, 0, 3}, {20, 20, 20, 19}},
    };
    for (const SCase& c : cases) {
        std::vector<int> kinds, sizes;
        for (const CDivision::SBattalionPlan& b : CDivision::PlanBattalions(c.nTroops, c.nClass)) {
            kinds.push_back(b.nKind);
            sizes.push_back(b.nSize);
        }
        EXPECT_EQ(kinds, c.kinds) << c.nTroops << "/" << c.nClass;
        EXPECT_EQ(sizes, c.sizes) << c.nTroops << "/" << c.nClass;
    }
    // Every troop the division has room for takes the field: 80 (4 for class 6) at most, none left behind.
    for (int nClass = 0; nClass <= 6; ++nClass)
        for (int nTroops = 0; nTroops <= 100; ++nTroops) {
            int nFielded = 0;
            for (const CDivision::SBattalionPlan& b : CDivision::PlanBattalions(nTroops, nClass)) nFielded += b.nSize;
            EXPECT_EQ(nFielded, std::min(std::max(nTroops, 1), nClass == 6 ? 4 : 80)) << nTroops << "/" << nClass;
        }
}

TEST(DivisionTest, CaptainsLeadTheLaterBattalionsAndBelongToTheDivision)
{
    SDivisionWorld world;
    const int nBefore = MATH_GetRandomDrawCount();
    CDivision& division = world.AddDivision(0, 1, 80, 0, CPt2i(1000, 1000));
    const int nDraws = MATH_GetRandomDrawCount() - nBefore;
    // Three generated captains (their names and person figures, q, r and 17 abilities each) from seed 5.
    EXPECT_EQ(nDraws, 1319);
    ASSERT_EQ(division.m_Battalions.Count(false), 4);
    EXPECT_EQ(division.m_nInitialTroops, 80);
    EXPECT_EQ(division.m_nBattalionCount, 4);
    int n = 0;
    for (const CBattalion* p : division.m_Battalions) {
        ASSERT_NE(p->m_pCommander, nullptr);
        if (n == 0) {
            EXPECT_EQ(p->m_pCommander, division.m_pCommander);
        } else {
            EXPECT_GE(p->m_pCommander->m_nId, CDivision::CAPTAIN_BASE_ID);
            EXPECT_EQ(p->m_pCommander->m_nUnitType, p->m_nKind);
        }
        ++n;
    }
    EXPECT_GT(division.GetStrength(false), 0.99);

    SDivisionWorld again;
    const int nAgain = MATH_GetRandomDrawCount();
    again.AddDivision(0, 1, 80, 0, CPt2i(1000, 1000));
    EXPECT_EQ(MATH_GetRandomDrawCount() - nAgain, nDraws) << "same draws for the same division";
    SDivisionWorld none;
    const int nNone = MATH_GetRandomDrawCount();
    CDivision& empty = none.AddDivision(0, 1, -1, 0, CPt2i(1000, 1000));
    EXPECT_EQ(MATH_GetRandomDrawCount(), nNone) << "no commander, no captains, no draws";
    EXPECT_TRUE(empty.m_Battalions.IsEmpty());
    EXPECT_EQ(empty.GetStrength(false), 0.0) << "no initial strength";
    EXPECT_EQ(empty.GetWeightedMorale(), 0);
}

TEST(DivisionTest, SlotsAreScaledOutsideTheGeneralsDivisionAndOneBattalionStandsAtTheCentre)
{
    SDivisionWorld world;
    CDivision& general = world.AddDivision(0, 0, 80, 0, CPt2i(1000, 1000));
    CDivision& other = world.AddDivision(0, 2, 80, 0, CPt2i(1000, 600));
    CDivision& single = world.AddDivision(0, 3, 20, 0, CPt2i(500, 500));
    EXPECT_EQ(general.GetSlotScale(), 1.0);
    EXPECT_EQ(other.GetSlotScale(), 1.25);
    EXPECT_EQ(world.armies[0]->m_pGeneral, general.m_pCommander);
    const CBattalion* pSecond = other.m_Battalions.FindByNumber(1, false, true);
    ASSERT_NE(pSecond, nullptr);
    const CDivFormation& formation = *other.GetFormation();
    EXPECT_EQ(pSecond->GetPosition(), CPt2i(1000, 600) + formation.GetSlotOffset(1, other.GetFacing(), 1.25f));
    ASSERT_EQ(single.m_Battalions.Count(false), 1);
    EXPECT_EQ((*single.m_Battalions.begin())->GetPosition(), CPt2i(500, 500));
}

TEST(DivisionTest, TheArmysMoraleBonusSteadiesBattalionAndDivisionMorale)
{
    SDivisionWorld world;
    CDivision& division = world.AddDivision(0, 1, 20, 0, CPt2i(1000, 1000));
    CBattalion& battalion = **division.m_Battalions.begin();
    for (CUnit* pUnit : battalion.m_Units) pUnit->m_dMorale = 600.0;
    EXPECT_EQ(battalion.GetMeanMorale(), 600);
    EXPECT_EQ(division.GetWeightedMorale(), 600);
    world.armies[0]->m_dMoraleBonus = 250.0;
    EXPECT_EQ(battalion.m_Units.GetAt(1)->GetCombinedMorale(), 850);
    EXPECT_EQ(battalion.GetMeanMorale(), 850) << "above the 700 a battalion needs to advance";
    EXPECT_EQ(division.GetWeightedMorale(), 850);
}

TEST(DivisionTest, MoraleLossesHitMountedKindsHarderOutsideMountedClasses)
{
    struct SCase {
        int nClass;
        int nKind;
        int nDelta;
        int nFactor;
    } cases[] = {{0, 6, -100, 3}, {3, 6, -100, 1}, {0, 3, -100, 2}, {4, 3, -100, 1}, {0, 6, 100, 1}, {0, 0, -100, 1}};
    for (const SCase& c : cases) {
        double adMorale[2] = {};
        for (int nWay = 0; nWay < 2; ++nWay) {
            SDivisionWorld world;
            CDivision& division = world.AddDivision(0, 1, 20, c.nClass, CPt2i(1000, 1000));
            CBattalion& battalion = **division.m_Battalions.begin();
            battalion.m_nKind = c.nKind;
            CUnit& unit = *battalion.m_Units.GetAt(1);
            unit.m_dMorale = 1500;
            if (nWay == 0) division.AdjustMorale(c.nDelta);
            else battalion.AdjustMoraleOfUnits(c.nFactor * c.nDelta);
            adMorale[nWay] = unit.m_dMorale;
        }
        EXPECT_NE(adMorale[0], 1500.0);
        EXPECT_EQ(adMorale[0], adMorale[1]) << c.nClass << "/" << c.nKind << "/" << c.nDelta;
    }
}

// Tests of the division's active leader, the qualified-leader search, the strongest division and the division pass.
#include <gtest/gtest.h>

#include <memory>

#include "MainCode/Persons/Person.h"
#include "MainCode/Units/DivList.h"
#include "MainCode/Units/UnitFixture.h"
#include "MainCode/Units/UnitList.h"

namespace {

std::unique_ptr<CPerson> Commander(int nAmbition, int nSkill, int nAbilityC, int nAbilityD)
{
    auto pPerson = std::make_unique<CPerson>(false);
    pPerson->m_nAmbition = nAmbition;
    pPerson->m_nUnitType = 1;
    pPerson->m_Abilities.m_nSamuraiSkill = static_cast<int8_t>(nSkill);
    pPerson->m_Abilities.m_nAttribute3 = static_cast<int8_t>(nAbilityC);
    pPerson->m_Abilities.m_nAttribute4 = static_cast<int8_t>(nAbilityD);
    return pPerson;
}

// One division of two battalions of three units each.
struct SLedForce {
    SUnitForce force;
    CUnitList all;
    SLedForce()
    {
        for (int b = 0; b < 2; ++b) {
            CBattalion& battalion = force.AddBattalion(0);
            for (int n = 0; n < 3; ++n) all.Add(&force.AddUnit(battalion, nullptr, CPt2i(100 * n, 100 * b), 1));
        }
    }
};

} // namespace

TEST(DivisionLeader, TheActiveLeaderSkipsBattalionsOutOfPlayAndLostLeaders)
{
    TEST_ResetBattleClock();
    SLedForce led;
    CDivision& division = *led.force.pDivision;
    EXPECT_EQ(division.GetActiveLeaderUnit(), led.force.units[0].get());
    led.force.battalions[0]->m_bOutOfPlay = true;
    EXPECT_EQ(division.GetActiveLeaderUnit(), led.force.units[3].get());
    led.force.units[3]->m_bRouted = true;
    EXPECT_EQ(division.GetActiveLeaderUnit(), nullptr);
}

TEST(DivisionLeader, QualifiedLeaderReadsTheChosenCommanderValue)
{
    TEST_ResetBattleClock();
    SLedForce first;
    SLedForce second;
    CUnitList both;
    both.AddAllUnique(first.all);
    both.AddAllUnique(second.all);
    // Without a commander nobody qualifies.
    EXPECT_EQ(both.FindQualifiedLeader(true, false, false), nullptr);

    auto pFirst = Commander(10, 0, 5, 0);
    auto pSecond = Commander(0, 7, 5, 0);
    first.force.pDivision->m_pCommander = pFirst.get();
    second.force.pDivision->m_pCommander = pSecond.get();
    CUnit* pFirstLeader = first.force.units[0].get();
    CUnit* pSecondLeader = second.force.units[0].get();
    const struct {
        bool bTrait, bSkill, bAbilityC;
        CUnit* pExpected;
    } cases[] = {
        {true, false, false, pFirstLeader},  {true, true, true, pFirstLeader}, {false, true, false, pSecondLeader},
        {false, false, true, pSecondLeader}, {false, false, false, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(both.FindQualifiedLeader(c.bTrait, c.bSkill, c.bAbilityC), c.pExpected)
            << c.bTrait << c.bSkill << c.bAbilityC;

    // The second battalion's leader, of index 0 too and later in the list, takes over only once the first is lost.
    first.force.units[0]->m_bRouted = true;
    EXPECT_EQ(both.FindQualifiedLeader(true, false, false), first.force.units[3].get());
    first.force.units[3]->m_bActive = false;
    EXPECT_EQ(both.FindQualifiedLeader(true, false, false), nullptr);
}

TEST(DivisionLeader, StrongestRefreshesTheCountsAndTakesTheFirstOfEquals)
{
    TEST_ResetBattleClock();
    SLedForce a;
    SLedForce b;
    SLedForce c;
    CDivList list;
    EXPECT_EQ(list.GetStrongest(), nullptr);
    for (SLedForce* p : {&a, &b, &c}) list.Add(p->force.pDivision);
    EXPECT_EQ(list.GetStrongest(), a.force.pDivision);
    EXPECT_EQ(a.force.pDivision->m_nUnitsInPlay, 6);
    EXPECT_EQ(a.force.pDivision->m_nFitUnits, 6);
    a.force.units[1]->m_bRouted = true;
    EXPECT_EQ(list.GetStrongest(), b.force.pDivision);
    EXPECT_EQ(a.force.pDivision->GetBattalionCountSum(), 11);
    // An empty division still beats the starting value.
    CDivList empty;
    CDivision none;
    empty.Add(&none);
    EXPECT_EQ(empty.GetStrongest(), &none);
}

TEST(DivisionLeader, DivisionPassLeavesTheBattalionStepsToTheBattalionPass)
{
    TEST_ResetBattleClock();
    SLedForce a;
    SLedForce b;
    CDivList list;
    list.Add(a.force.pDivision);
    list.Add(b.force.pDivision);
    for (int f = 0; f < 8; ++f) {
        B3D_SetFrameCounter(f);
        list.ActionAll();
    }
    for (SLedForce* p : {&a, &b})
        for (const auto& pBattalion : p->force.battalions) EXPECT_EQ(pBattalion->m_nPassCounter, 0);
}

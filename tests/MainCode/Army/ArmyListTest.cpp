// Tests of the army list's frame pass and the army's end check.
#include <gtest/gtest.h>

#include <memory>

#include "MainCode/Army/Army.h"
#include "MainCode/Army/ArmyList.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"

namespace {

// An army of two divisions, each with a battalion 0 led by one unit.
struct SArmy {
    explicit SArmy(int nSlot) : pArmy(std::make_unique<CArmy>(nSlot))
    {
        for (int d = 0; d < 2; ++d) {
            auto pDivision = std::make_unique<CDivision>();
            pDivision->m_nNumber = d;
            leaders[d].m_bActive = true;
            battalions[d].m_Units.Add(&leaders[d]);
            pDivision->m_Battalions.Add(&battalions[d]);
            divisions[d] = &pArmy->AddDivision(std::move(pDivision));
        }
    }
    // Routs the divisions only; their leaders stay alive and active, which is what separates a
    // defeated army from one that has left the battle.
    void RoutAll()
    {
        for (CDivision* pDivision : divisions) pDivision->m_bRouted = true;
    }

    // Declared before the army, so that they are destroyed after it and the pointers it holds stay
    // valid to the end.
    CUnit leaders[2];
    CBattalion battalions[2];
    std::unique_ptr<CArmy> pArmy;
    CDivision* divisions[2] = {};
};

} // namespace

TEST(ArmyListTest, ArmiesEndWhenNoDivisionIsInPlayAndNoLeaderStands)
{
    SArmy fighting(0), routed(1), beaten(2), frozen(3);
    routed.RoutAll();
    beaten.RoutAll();
    // One leader is dead and the other merely inactive, as either is enough for a leader not to
    // stand.
    beaten.leaders[0].m_bAlive = false;
    beaten.leaders[1].m_bActive = false;
    // The leaders here still stand and no division is routed, so the special state alone takes the
    // army out.
    frozen.divisions[0]->m_nSpecialState = 2;
    frozen.divisions[1]->m_nSpecialState = 2;
    CArmyList list;
    for (SArmy* p : {&fighting, &routed, &beaten, &frozen}) list.Add(p->pArmy.get());

    list.ActionAll();
    EXPECT_FALSE(fighting.pArmy->m_bDefeated);
    EXPECT_TRUE(routed.pArmy->m_bDefeated);
    EXPECT_TRUE(routed.pArmy->m_bActive) << "a routed division whose leader stands keeps the army in";
    EXPECT_TRUE(beaten.pArmy->m_bDefeated);
    EXPECT_FALSE(beaten.pArmy->m_bActive);
    EXPECT_TRUE(frozen.pArmy->m_bDefeated);
    EXPECT_FALSE(frozen.pArmy->m_bActive) << "divisions in a special state do not count";

    // This army was untouched by the first pass and now loses divisions and leaders together, so a
    // single pass must take it out.
    fighting.RoutAll();
    fighting.leaders[0].m_bAlive = false;
    fighting.leaders[1].m_bAlive = false;
    // Gives the beaten army a division that is not routed. If the pass still examined it, the
    // defeat could be taken back.
    beaten.divisions[0]->m_bRouted = false;
    list.ActionAll();
    EXPECT_FALSE(fighting.pArmy->m_bActive);
    EXPECT_TRUE(beaten.pArmy->m_bDefeated) << "an army out of the battle is not looked at again";
}

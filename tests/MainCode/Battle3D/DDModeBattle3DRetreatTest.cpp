// The demo battle played headless with the player's army ordered off the field: the battle ends by itself once the
// army is gone, and its general and soldiers who walked off alive are not among the fallen of the army's tally.
#include <gtest/gtest.h>

#include <memory>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/DemoBattleModeFixture.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/ArmyBattleResults.h"
#include "MainCode/Units/Unit.h"

namespace {

using DDModeBattle3DRetreat = CDemoBattleModeTest;

TEST_F(DDModeBattle3DRetreat, TheGeneralAndSoldiersWhoWalkedOffTheFieldAreNotAmongTheFallen)
{
    std::unique_ptr<CDDModeBattle3D> pMode = StartDemoBattle({.bLocal = true});
    ASSERT_NE(pMode, nullptr);
    CArmy* pArmy = pMode->GetBattlefield()->GetArmies().FindBySlot(0);
    ASSERT_NE(pArmy, nullptr);
    ASSERT_NE(pArmy->m_pGeneral, nullptr);
    const CUnit* pGeneral = pArmy->GetGeneralUnit(true);
    ASSERT_NE(pGeneral, nullptr);
    pArmy->OrderRetreat();
    constexpr int MAX_FRAMES = 20000;
    int nFrames = 0;
    while (!pMode->AreAllFriendsGone() && nFrames < MAX_FRAMES) {
        pMode->ProcessFrame();
        ++nFrames;
    }
    ASSERT_TRUE(pMode->AreAllFriendsGone()) << "the army still stands after " << nFrames << " frames";
    // He left the field on his feet.
    EXPECT_TRUE(pGeneral->m_bAlive);
    EXPECT_FALSE(pGeneral->m_bActive);
    CArmyBattleResults result;
    pArmy->FillBattleResult(result);
    EXPECT_EQ(result.m_pLeader, pArmy->m_pGeneral);
    EXPECT_FALSE(result.m_bLeaderKilled);
    // The fallen are the units that died; every other unit is missing or home again.
    int nUnits = 0;
    int nFallen = 0;
    int nWalkedOff = 0;
    for (const CUnit* pUnit : pMode->GetBattlefield()->GetUnits()) {
        if (pUnit->m_pArmy != pArmy) continue;
        ++nUnits;
        if (!pUnit->m_bAlive) ++nFallen;
        else if (!pUnit->m_bActive) ++nWalkedOff;
    }
    ASSERT_GT(nWalkedOff, 1) << "soldiers besides the general walked off";
    EXPECT_EQ(result.m_nDead, nFallen);
    EXPECT_EQ(result.m_nDead + result.m_nLost + result.m_nReturned, nUnits);
    result.ApplyToPersons(-1);
    EXPECT_TRUE(pArmy->m_pGeneral->m_bAlive);
    EXPECT_EQ(pArmy->m_pGeneral->m_nInactiveState, 0);
}

} // namespace

// The battle's hand-over to the after-battle mode: the generals read for a battle between two players
// outlive the battle mode that read them.
#include <gtest/gtest.h>

#include <memory>

#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/BattleSetup/DDModeAfbtVRS.h"
#include "MainCode/BattleSetup/DeployedBattleInfo.h"
#include "MainCode/BattleSetup/EngagementData.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/GameDefs.h"

// Walks a two-player battle's result from the battle mode through its transition into the
// after-battle mode, and reads a general there after the battle mode is gone.
TEST(BattleHandOverTest, TheGeneralsOfATwoPlayerBattleOutliveTheBattleInTheAfterBattleMode)
{
    auto pInfo = std::make_unique<CDeployedBattleInfo>();
    pInfo->m_nGameKind = CEngagementData::KIND_MULTIPLAYER;
    for (int nSide : {0, 1}) {
        auto pGeneral = std::make_unique<CPerson>(true);
        pGeneral->m_nId = 40 + nSide;
        // The side lists the general by plain pointer while KeepPerson takes ownership, so the
        // pointer has to be added before the move empties pGeneral.
        pInfo->m_Sides[nSide].m_Persons.Add(pGeneral.get());
        pInfo->KeepPerson(std::move(pGeneral));
    }
    auto pBattle = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::move(pInfo)));
    ASSERT_TRUE(pBattle->SetNextMode(MODE_AFTER_BATTLE));
    std::unique_ptr<CModeTransition> pTransition = pBattle->TakeTransition();
    // Destroyed before the generals are read, so a general still owned by the battle mode would be
    // a dangling pointer below.
    pBattle.reset();
    CDDModeAfbtVRS mode(std::move(pTransition));
    const CPersonList& generals = mode.GetResult().m_LocalGenerals;
    ASSERT_EQ(generals.size(), 1u);
    EXPECT_EQ((*generals.begin())->m_nId, 40);
    EXPECT_EQ((*generals.begin())->m_Reward.GetBattlesLost(), 1);
}

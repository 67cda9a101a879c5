// The demo battle in the battle mode, for the tests that start it from the demo data: the seconds clock that
// seeds it held fixed, and the start on the field or the castle, recorded or not, with a scene without a
// renderer or headless, with slot 0 the local player's or computer-led.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Common/DemoDataFolder.h"
#include "Engine3D/3DScrollScene.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Campaign/Player.h"
#include "MainCode/Shell/ModeTransition.h"
#include "battlescenario/BattleScenario.h"

struct SDemoBattleStart
{
    bool bCastle = false;
    bool bRecord = false;
    bool bScene = false;
    bool bLocal = false;
};

class CDemoBattleModeTest : public CDemoDataFolderTest<> {
protected:
    static constexpr int64_t SEED_SECONDS = 777;

    void SetUp() override
    {
        CDemoDataFolderTest<>::SetUp();
        if (IsSkipped()) return;
        CDDModeBattle3D::SetSecondsClock(Seconds);
    }
    void TearDown() override
    {
        CDDModeBattle3D::SetSecondsClock(nullptr);
        CDemoDataFolderTest<>::TearDown();
    }

    // The demo battle started; null (failed) when its description cannot be made.
    static std::unique_ptr<CDDModeBattle3D> StartDemoBattle(const SDemoBattleStart& start)
    {
        std::string reason;
        std::unique_ptr<CBattleInfo> pInfo = CBattleScenario::MakeDemoBattleInfo(start.bCastle, reason);
        EXPECT_EQ(reason, "");
        if (!pInfo) return nullptr;
        pInfo->m_bRecordReplay = start.bRecord;
        if (start.bLocal) {
            pInfo->m_Sides[0].m_Player.m_nControllerKind = CPlayer::CONTROLLER_HUMAN;
            pInfo->m_Sides[0].m_Player.m_nPlayerId = PLAYER_GetLocalPlayerId();
        }
        auto pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::move(pInfo)));
        if (start.bScene) pMode->AdoptScene(std::make_unique<C3DScrollScene>(nullptr));
        EXPECT_EQ(pMode->Init(), S_OK);
        return pMode;
    }

private:
    static int64_t Seconds() { return SEED_SECONDS; }
};

// The demo replay: the demo field battle run headless for 900 frames with the recording flag.
#include <memory>
#include <string>

#include "DemoData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Shell/GameDefs.h"
#include "battlescenario/BattleScenario.h"
#include "battlescenario/HeadlessBattle.h"

namespace {

// Plays the demo battle without a display while it records itself. The replay name and recording
// flag must be set before Start, which takes over the battle info, and Finish decides whether the
// replay counts as written.
constexpr uint32_t DEMO_REPLAY_SEED = 1;
constexpr int DEMO_REPLAY_FRAMES = 900;

} // namespace

bool DEMO_WriteDemoReplay()
{
    std::string reason;
    std::unique_ptr<CBattleInfo> pInfo = CBattleScenario::MakeDemoBattleInfo(false, reason);
    if (!pInfo) return DEMO_Fail("the demo battle cannot be made: %s", reason.c_str());
    const std::string name = "demo";
    // copy adds no terminating zero; it writes just the four letters.
    name.copy(pInfo->m_szReplayName, name.size());
    pInfo->m_bRecordReplay = true;
    if (!DEMO_PrepareFile(std::string(GAME_GetReplayFolder()) + name + ".rpd")) return false;
    CHeadlessBattle battle;
    reason = battle.Start(std::move(pInfo), DEMO_REPLAY_SEED, false);
    if (!reason.empty()) return DEMO_Fail("the demo battle does not start: %s", reason.c_str());
    // A battle that ends before 900 frames simply leaves the loop early; that is no failure.
    int nFrames = 0;
    while (nFrames < DEMO_REPLAY_FRAMES && battle.Step()) ++nFrames;
    return battle.Finish() || DEMO_Fail("the demo replay could not be written");
}

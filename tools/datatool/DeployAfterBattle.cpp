// datatool deploy GAMEFOLDER replay NAME [bmp OUT]: a recorded battle played to its end, the after-battle
// mode's first frame, and the line's after-battle part (also composed for a battle run to its end).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "Commands.h"
#include "DemoSides.h"
#include "DeployAfterBattle.h"
#include "Engine/MemoryRenderer.h"
#include "MainCode/BattleSetup/DDModeAfbt.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Multiplayer/ReplayBttlData.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "Platform/MessageBox.h"
#include "Platform/PathResolver.h"
#include "battlescenario/HeadlessBattle.h"

namespace {

// A replay that never ends stops here.
constexpr long MAX_REPLAY_FRAMES = 200000;
// Counted as strlen counts, without the terminating zero; a longer name is refused before anything
// is copied.
constexpr size_t MAX_REPLAY_NAME = 259;

} // namespace

std::string DATATOOL_RunAfterBattle(std::unique_ptr<CBattleResultInfo> pResult, long nFrames,
                                    const std::string& bmpPath, std::string& suffix)
{
    // A command-line run has nobody to close a message box, so they are turned off before anything
    // can fail.
    PLAT_EnableMessageBoxes(false);
    auto pRenderer = std::make_unique<CMemoryRenderer>();
    if (FAILED(pRenderer->Init(nullptr, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, true))) return "no image buffer";
    // The plain pointer is taken before the renderer is moved into the game, because saving the
    // picture needs it later. It is not used after GAME_Release.
    CMemoryRenderer* pMemory = pRenderer.get();
    GAME_SetRenderer(std::move(pRenderer));
    GAME_LoadFontFileNames();
    // The mode has to be registered before GAME_Init, which is asked to start directly in it.
    AFBT_RegisterAfterBattleMode();
    if (GAME_Init(std::make_unique<CModeTransition>(std::move(pResult)), MODE_AFTER_BATTLE) != S_OK) {
        GAME_Release();
        return "the after-battle screen did not start (see the log)";
    }
    // The cast gives null both for no current mode and for a mode of another type; either counts
    // as a failed start.
    auto* pMode = dynamic_cast<CDDModeAfbt*>(GAME_GetCurrentMode());
    std::string reason;
    if (!pMode) reason = "the after-battle screen did not start (see the log)";
    else if (!bmpPath.empty() && (GAME_DrawScene() != S_OK || pMemory->SaveImageBuffer(bmpPath.c_str()) != S_OK))
        reason = "'" + bmpPath + "' cannot be written";
    // The suffix comes after the picture: composing it may press OK, and the picture is to show
    // the mode before that.
    if (pMode && reason.empty()) suffix = DATATOOL_AfterBattleSuffix(*pMode, nFrames);
    GAME_Release();
    return reason;
}

std::string DATATOOL_AfterBattleSuffix(CDDModeAfbt& mode, long nFrames)
{
    const CBattleResultInfo& result = mode.GetResult();
    if (!mode.IsFinished()) mode.Continue();
    // Read after Continue, so a transition set by the button is seen; without a transition the
    // line says next 0.
    const int nNext = mode.GetTransition() ? mode.GetTransition()->GetNextMode() : 0;
    char szLine[160];
    std::snprintf(szLine, sizeof szLine, " afterbattle victory %d score %d stars %d frames %ld next %d",
                  result.m_bVictory ? 1 : 0, result.m_LocalResult.m_nScore,
                  CDDModeAfbt::CountRewardStars(result.m_LocalResult.m_nScore), nFrames, nNext);
    return szLine;
}

int DATATOOL_DeployReplay(const char* pszFolder, const char* pszName, const char* pszBmp)
{
    if (std::strlen(pszName) > MAX_REPLAY_NAME || !CReplayBttlData::IsNameAccepted(pszName))
        return DATATOOL_Fail("replay name '%.40s' is refused", pszName);
    std::error_code error;
    // A relative OUT refers to the directory the command was started in, so it is made absolute
    // before the game folder is entered.
    const std::string bmpPath = pszBmp ? std::filesystem::absolute(pszBmp, error).string() : "";
    if (error) return DATATOOL_Fail("'%s' is no path", pszBmp);
    if (const int nFailed = DATATOOL_EnterGameFolder(pszFolder)) return nFailed;
    auto pInfo = std::make_unique<CBattleInfo>();
    std::strncpy(pInfo->m_szReplayName, pszName, CBattleInfo::REPLAY_NAME_SIZE - 1);
    pInfo->m_bPlayReplay = true;
    std::unique_ptr<CBattleResultInfo> pResult;
    long nFrames = 0;
    {
        // The block destroys the battle before the after-battle mode starts; only the result and
        // the frame count outlive it.
        CHeadlessBattle battle;
        const std::string reason = battle.Start(std::move(pInfo), 0, false);
        if (!reason.empty()) return DATATOOL_Fail("%s", reason.c_str());
        while (nFrames < MAX_REPLAY_FRAMES && battle.Step()) ++nFrames;
        // Reached both when a step reports the end and when the frame limit stops the loop. The
        // step that returned false is not in nFrames.
        pResult = battle.FinishToAfterBattle();
        if (!pResult) return DATATOOL_Fail("the replay's battle was not handed over");
    }
    std::string suffix;
    const std::string reason = DATATOOL_RunAfterBattle(std::move(pResult), nFrames, bmpPath, suffix);
    if (!reason.empty()) return DATATOOL_Fail("%s", reason.c_str());
    std::printf("deploy replay %s%s\n", pszName, suffix.c_str());
    return 0;
}

int DATATOOL_DeployAfterBattle(int argc, char** argv)
{
    // The count is checked before argv[1] is read. Three arguments mean no picture, five need the
    // word bmp in fourth place, and four are refused.
    const bool bReplay = argc >= 3 && std::strcmp(argv[1], "replay") == 0;
    if (!bReplay || (argc != 3 && argc != 5) || (argc == 5 && std::strcmp(argv[3], "bmp") != 0))
        return DATATOOL_Fail("usage: datatool deploy GAMEFOLDER replay NAME [bmp OUT]");
    return DATATOOL_DeployReplay(argv[0], argv[2], argc == 5 ? argv[4] : nullptr);
}

// datatool scene: the battle with its scene built without a renderer, and the tables of the battle's pictures.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "BattleRun.h"
#include "Commands.h"
#include "Engine3D/3DScrollScene.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Shell/GameDefs.h"
#include "Sound/SoundX.h"
#include "System/Log.h"
#include "battlescenario/HeadlessBattle.h"

namespace {

// The sound manager's zones: numbered from 0 without a gap.
int SceneCountZones(const CSoundX* pSound)
{
    int nZones = 0;
    CRect rect;
    while (pSound && pSound->GetZoneRect(nZones, rect)) ++nZones;
    return nZones;
}

// The game's sound manager on SDL's silent output; none (and the battle runs without) when even that does not
// open.
void SceneOpenSound()
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (FAILED(GAME_InitSound(nullptr))) {
        LOG_Write(LOG_LEVEL_WARNING, "datatool scene: no sound manager, the battle runs without sound\n");
        GAME_FreeSound();
    }
}

// "scene MAP frames F instances I objects O sprites S structures T zones Z draws N crc H".
std::string SceneResultLine(CHeadlessBattle& battle, const char* pszMap)
{
    const CHeadlessBattle::SOutcome outcome = battle.GetOutcome();
    const C3DScrollScene* pScene = battle.GetMode().GetScrollScene();
    int nObjects = 0;
    if (pScene)
        for (int nList = 1; nList <= 4; ++nList) nObjects += pScene->GetObjectList(nList).GetCount();
    const CBattlefield* pField = battle.GetMode().GetBattlefield();
    char szLine[300];
    std::snprintf(szLine, sizeof szLine,
                  "scene %s frames %ld instances %d objects %d sprites %d structures %d zones %d draws %d crc %08x",
                  pszMap, outcome.nFrames, pScene ? pScene->GetBillboardInsts().GetCount() : 0, nObjects,
                  pScene ? pScene->GetSprites().GetCount() : 0, pField ? pField->GetStructures().GetCount() : 0,
                  SceneCountZones(GAME_GetSound()), outcome.nDraws, static_cast<unsigned>(outcome.uCrc));
    return szLine;
}

} // namespace

int DATATOOL_Scene(int argc, char** argv)
{
    if (argc >= 1 && (std::strcmp(argv[0], "billboard") == 0 || std::strcmp(argv[0], "sheet") == 0 ||
                      std::strcmp(argv[0], "row") == 0))
        return DATATOOL_SceneTables(argc, argv);
    SBattleArgs args;
    // A refusal is its one line.
    if (!DATATOOL_ParseBattleArgs(argc, argv, true, args)) return 1;
    const char* pszMap = args.pszReplay ? "replay" : args.bCastle ? "castle" : "field";
    SBattleRunHooks hooks;
    hooks.makeScene = [] {
        SceneOpenSound();
        return std::make_unique<C3DScrollScene>(nullptr);
    };
    hooks.resultLine = [pszMap](CHeadlessBattle& battle) { return SceneResultLine(battle, pszMap); };
    const int nResult = DATATOOL_RunBattle(args, hooks);
    GAME_FreeSound();
    return nResult;
}

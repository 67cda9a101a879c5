// SGameGlobals: where the shell keeps its global objects (the shell's own files reach them here,
// everything else through the accessors of GameDefs.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "MainCode/Shell/DDMode.h"
#include "DataStructures/StrToIntMap.h"
#include "Engine/LocalTextManager.h"
#include "Engine/Renderer.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "Sound/SoundX.h"

struct SGameGlobals {
    std::unique_ptr<CDDMode> pCurrentMode;
    int nCurrentModeID = 0;
    std::unique_ptr<CRenderer> pRenderer;
    std::unique_ptr<CSoundX> pSound;
    std::unique_ptr<CLocalTextManager> pTextManager;
    std::unique_ptr<CStrToIntMap> pTextKeyMap;
    std::unique_ptr<COptionsInfo> pOptions;
    bool bWindowActive = false;
    // Read by the network threads.
    std::atomic<bool> bReleasing{false};
    bool bProfiling = false;
    bool bDesignerKeys = false;
    RendererFactory rendererFactory;
};

SGameGlobals& GAME_Globals();

// The one place where the current mode is replaced, so that nothing reaches a mode being deleted.
void GAME_SetCurrentMode(std::unique_ptr<CDDMode> pMode);
void GAME_DeleteCurrentMode();

// The benchmarks that run on the demo data: the folder named by TORVASK_DEMO_DATA entered once, with a
// memory renderer of the game's screen size.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Engine/MemoryRenderer.h"
#include "MainCode/Shell/GameDefs.h"
#include "Math/IntList.h"

// False when the variable is unset or names no folder.
inline bool BENCH_EnterDemoFolder()
{
    static const bool bEntered = [] {
        const char* pszFolder = std::getenv("TORVASK_DEMO_DATA");
        std::error_code error;
        if (!pszFolder) return false;
        std::filesystem::current_path(pszFolder, error);
        if (error) return false;
        auto pRenderer = std::make_unique<CMemoryRenderer>();
        CIntList depths;
        depths.push_back(24);
        pRenderer->Init(&depths, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, true);
        GAME_SetRenderer(std::move(pRenderer));
        return true;
    }();
    return bEntered;
}

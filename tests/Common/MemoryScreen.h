// A screen in memory of the game's size, 24 bits deep, made the game's renderer: for tests that look at the
// frames a mode draws.
#pragma once

#include <memory>

#include "Engine/MemoryRenderer.h"
#include "MainCode/Shell/GameDefs.h"
#include "Math/IntList.h"

// The renderer made the game's, or null when it does not start.
inline CMemoryRenderer* TEST_SetMemoryScreen(bool bFullScreen = true)
{
    auto pRenderer = std::make_unique<CMemoryRenderer>();
    CIntList depths;
    depths.push_back(24);
    if (FAILED(pRenderer->Init(&depths, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, bFullScreen))) return nullptr;
    CMemoryRenderer* pScreen = pRenderer.get();
    GAME_SetRenderer(std::move(pRenderer));
    return pScreen;
}

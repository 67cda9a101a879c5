// The game started on a copy of a demo game folder, over the in-memory renderer and a fake clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>

#include "Engine/DDDialog.h"
#include "Engine/MemoryRenderer.h"
#include "MainCode/Shell/DDMode.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "Math/IntList.h"
#include "Platform/MessageBox.h"
#include "Platform/MessageQueue.h"
#include "Platform/PathResolver.h"
#include "Platform/TempFolder.h"

class CDemoGameHost {
public:
    // The clock the modes and dialogs read; tests move it on.
    static inline uint32_t s_nNow = 0;

    // Copies the folder (the main menu rewrites its options file), enters the copy and starts the main
    // menu over a memory renderer offering the given colour depths. Failures are fatal test failures.
    void Start(const char* pszData, std::initializer_list<int> depths)
    {
        std::filesystem::copy(pszData, m_folder.Path(), std::filesystem::copy_options::recursive |
                                                                std::filesystem::copy_options::copy_symlinks);
        m_folder.EnterFolder();
        m_bStarted = true;
        PLAT_ForgetFolders();
        PLAT_EnableMessageBoxes(false);
        s_nNow = 5000;
        CDDMode::SetClock(Now);
        CDDDialog::SetClock(Now);
        auto pRenderer = std::make_unique<CMemoryRenderer>();
        CIntList depthList;
        for (int nDepth : depths) depthList.push_back(nDepth);
        ASSERT_TRUE(SUCCEEDED(pRenderer->Init(&depthList, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, true)));
        m_pRenderer = pRenderer.get();
        GAME_SetRenderer(std::move(pRenderer));
        GAME_LoadFontFileNames();
        ASSERT_EQ(GAME_Init(std::make_unique<CModeTransition>(), MODE_MAIN_MENU), S_OK);
    }
    // Ends the game and leaves the folder; nothing when Start was not called.
    void Stop()
    {
        if (!m_bStarted) return;
        m_bStarted = false;
        GAME_Release();
        PLAT_ClearMessages();
        CDDMode::SetClock(nullptr);
        CDDDialog::SetClock(nullptr);
        m_folder.LeaveFolder();
    }
    CMemoryRenderer& Renderer() const { return *m_pRenderer; }

private:
    static uint32_t Now() { return s_nNow; }

    CTempFolder m_folder;
    CMemoryRenderer* m_pRenderer = nullptr;
    bool m_bStarted = false;
};

// The shell's globals for mode tests: the in-memory renderer, default options, a fake clock, message
// boxes logged only, a fresh game folder; everything released afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/MemoryScreen.h"
#include "Engine/DDDialog.h"
#include "Engine/MemoryRenderer.h"
#include "Graphics/Image.h"
#include "MainCode/Shell/DDMode.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "Math/IntList.h"
#include "Platform/MessageBox.h"
#include "Platform/MessageQueue.h"
#include "Platform/PathResolver.h"
#include "Platform/TempFolder.h"

class CShellTest : public testing::Test {
public:
    static uint32_t s_nNow;
    static uint32_t FakeClock() { return s_nNow; }
    static std::vector<std::string> s_messageBoxes;
    static void LogBox(const char* pszCaption, const char* pszText)
    {
        s_messageBoxes.push_back(std::string(pszCaption) + ": " + pszText);
    }

protected:
    void SetUp() override
    {
        m_folder.EnterFolder();
        PLAT_ForgetFolders();
        s_nNow = 1000;
        s_messageBoxes.clear();
        CDDMode::SetClock(FakeClock);
        CDDDialog::SetClock(FakeClock);
        PLAT_EnableMessageBoxes(false);
        PLAT_SetMessageLogWriter(LogBox);
        PLAT_ClearMessages();
        m_pRenderer = TEST_SetMemoryScreen(false);
        ASSERT_NE(m_pRenderer, nullptr);
        GAME_SetOptions(std::make_unique<COptionsInfo>());
    }
    void TearDown() override
    {
        GAME_Release();
        GAME_FreeSound();
        PLAT_ClearMessages();
        PLAT_SetMessageLogWriter(nullptr);
        CDDMode::SetClock(nullptr);
        CDDDialog::SetClock(nullptr);
        m_folder.LeaveFolder();
    }

    // A 24-bit BMP of one colour (cells side by side when asked) under a game path.
    static bool WritePicture(const std::string& path, int nWidth, int nHeight, uint32_t nColour)
    {
        CMyImage image;
        if (FAILED(image.Create(nHeight, nWidth, (nWidth * 3 + 3) / 4 * 4, IMAGE_FORMAT_BGR24))) return false;
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x) image.SetPixel(x, y, nColour);
        return PLAT_CreateFoldersFor(path.c_str()) && SUCCEEDED(image.Save(path.c_str()));
    }

    // A button picture of two cells side by side, each with a transparent top-left pixel (the colour
    // key) and opaque elsewhere.
    static bool WriteButtonPicture(const std::string& path, int nCellWidth, int nHeight, uint32_t nColour)
    {
        CMyImage image;
        const int nWidth = nCellWidth * 2;
        if (FAILED(image.Create(nHeight, nWidth, (nWidth * 3 + 3) / 4 * 4, IMAGE_FORMAT_BGR24))) return false;
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x) image.SetPixel(x, y, y == 0 && x % nCellWidth == 0 ? 0x00FF00FF : nColour);
        return PLAT_CreateFoldersFor(path.c_str()) && SUCCEEDED(image.Save(path.c_str()));
    }

    CTempFolder m_folder;
    CMemoryRenderer* m_pRenderer = nullptr;
};

inline uint32_t CShellTest::s_nNow = 0;
inline std::vector<std::string> CShellTest::s_messageBoxes;

// The main menu on the demo data, started as the program starts it but over the in-memory renderer:
// its frame at rest, written as the screenshot the game saves. The end-to-end test compares the game's screenshots with them. Runs only when
// TORVASK_DEMO_DATA names a demo game folder and TORVASK_FRAME_OUT a folder for the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Engine/DDDialog.h"
#include "Engine/MemoryRenderer.h"
#include "MainCode/Shell/DDMode.h"
#include "MainCode/Shell/GameDefs.h"
#include "Math/IntList.h"
#include "Platform/MessageBox.h"
#include "Platform/MessageCodes.h"
#include "Platform/MessageQueue.h"
#include "Platform/PathResolver.h"
#include "Platform/TempFolder.h"

namespace {

uint32_t s_nNow = 0;
uint32_t FakeClock()
{
    return s_nNow;
}

class DemoMenuFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* pszData = std::getenv("TORVASK_DEMO_DATA");
        const char* pszOut = std::getenv("TORVASK_FRAME_OUT");
        if (!pszData || !pszOut) GTEST_SKIP() << "TORVASK_DEMO_DATA and TORVASK_FRAME_OUT are not set";
        m_outFolder = pszOut;
        // The options file is rewritten at the menu's start: work on a copy of the game folder.
        std::filesystem::copy(pszData, m_folder.Path(), std::filesystem::copy_options::recursive);
        m_folder.EnterFolder();
        PLAT_ForgetFolders();
        PLAT_EnableMessageBoxes(false);
        s_nNow = 5000;
        CDDMode::SetClock(FakeClock);
        CDDDialog::SetClock(FakeClock);
        auto pRenderer = std::make_unique<CMemoryRenderer>();
        CIntList depths;
        for (int nDepth : {24, 32, 16}) depths.push_back(nDepth);
        ASSERT_TRUE(SUCCEEDED(pRenderer->Init(&depths, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, true)));
        m_pRenderer = pRenderer.get();
        GAME_SetRenderer(std::move(pRenderer));
        GAME_LoadFontFileNames();
        ASSERT_EQ(GAME_Init(std::make_unique<CModeTransition>(), MODE_MAIN_MENU), S_OK);
    }
    void TearDown() override
    {
        GAME_Release();
        PLAT_ClearMessages();
        CDDMode::SetClock(nullptr);
        CDDDialog::SetClock(nullptr);
        m_folder.LeaveFolder();
    }
    void Frame(uint32_t nAdvance)
    {
        s_nNow += nAdvance;
        ASSERT_EQ(GAME_Action(), S_OK);
        ASSERT_EQ(GAME_DrawScene(), S_OK);
    }
    static void Send(uint32_t nMessage, int x, int y)
    {
        GAME_WindowProc(nullptr, nMessage, 0, PLAT_MakePointParam(x, y));
    }
    void Save(const char* pszName)
    {
        const std::string path = m_outFolder + "/" + pszName;
        ASSERT_EQ(m_pRenderer->SaveImageBuffer(path.c_str()), S_OK) << path;
    }

    CTempFolder m_folder;
    std::string m_outFolder;
    CMemoryRenderer* m_pRenderer = nullptr;
};

TEST_F(DemoMenuFrameTest, WritesTheMenuAtRest)
{
    // The pointer rests where nothing reacts to it, as the end-to-end test places it.
    Send(MSG_MOUSEMOVE, 900, 80);
    for (int i = 0; i < 3; ++i) Frame(400);
    Save("menu.bmp");
}

} // namespace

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

#include "DemoGameHost.h"

namespace {

class DemoMenuFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* pszData = std::getenv("TORVASK_DEMO_DATA");
        const char* pszOut = std::getenv("TORVASK_FRAME_OUT");
        if (!pszData || !pszOut) GTEST_SKIP() << "TORVASK_DEMO_DATA and TORVASK_FRAME_OUT are not set";
        m_outFolder = pszOut;
        m_host.Start(pszData, {24, 32, 16});
    }
    void TearDown() override { m_host.Stop(); }
    void Frame(uint32_t nAdvance)
    {
        CDemoGameHost::s_nNow += nAdvance;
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
        ASSERT_EQ(m_host.Renderer().SaveImageBuffer(path.c_str()), S_OK) << path;
    }

    CDemoGameHost m_host;
    std::string m_outFolder;
};

TEST_F(DemoMenuFrameTest, WritesTheMenuAtRest)
{
    // The pointer rests where nothing reacts to it, as the end-to-end test places it.
    Send(MSG_MOUSEMOVE, 900, 80);
    for (int i = 0; i < 3; ++i) Frame(400);
    Save("menu.bmp");
}

} // namespace

// The network screens on the demo data over the in-memory renderer, driven by the input the
// end-to-end test gives the game: the connect screen with the game found on TORVASK_NETPEER_PORT
// chosen, and the create-game screen with the second battlefield chosen, each written as the
// screenshot the game saves. Runs only when TORVASK_DEMO_DATA, TORVASK_FRAME_OUT and
// TORVASK_NETPEER_PORT are set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "MainCode/Multiplayer/DDModeMultiRegister.h"
#include "MainCode/Shell/DemoGameHost.h"
#include "MainCode/Shell/NetworkHooks.h"

namespace {

class DemoNetworkFramesTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* pszData = std::getenv("TORVASK_DEMO_DATA");
        const char* pszOut = std::getenv("TORVASK_FRAME_OUT");
        const char* pszPort = std::getenv("TORVASK_NETPEER_PORT");
        if (!pszData || !pszOut || !pszPort)
            GTEST_SKIP() << "TORVASK_DEMO_DATA, TORVASK_FRAME_OUT and TORVASK_NETPEER_PORT are not set";
        m_outFolder = pszOut;
        m_port = pszPort;
        MULTI_RegisterModes();
        m_host.Start(pszData, {24, 32, 16});
    }
    void TearDown() override
    {
        m_host.Stop();
        GAME_FreeDirectPlay();
    }
    void Frame(uint32_t nAdvance)
    {
        CDemoGameHost::s_nNow += nAdvance;
        ASSERT_EQ(GAME_Action(), S_OK);
        ASSERT_EQ(GAME_DrawScene(), S_OK);
    }
    static void Send(uint32_t nMessage, MSG_WPARAM wParam, int x, int y)
    {
        GAME_WindowProc(nullptr, nMessage, wParam, PLAT_MakePointParam(x, y));
    }
    static void Click(int x, int y)
    {
        Send(MSG_MOUSEMOVE, 0, x, y);
        Send(MSG_LBUTTONDOWN, MK_LBUTTON, x, y);
        Send(MSG_LBUTTONUP, 0, x, y);
    }
    static void Type(const std::string& text)
    {
        for (char ch : text) GAME_WindowProc(nullptr, MSG_CHAR, MSG_WPARAM(ch), 0);
    }
    void Save(const char* pszName)
    {
        const std::string path = m_outFolder + "/" + pszName;
        ASSERT_EQ(m_host.Renderer().SaveImageBuffer(path.c_str()), S_OK) << path;
    }
    // The mode changes as the game changes it, at the start of a frame.
    void EnterMode(int nModeID)
    {
        GAME_GetCurrentMode()->SetNextMode(nModeID);
        Frame(100);
        ASSERT_EQ(GAME_GetCurrentMode()->GetModeID(), nModeID);
    }

    CDemoGameHost m_host;
    std::string m_outFolder;
    std::string m_port;
};

TEST_F(DemoNetworkFramesTest, WritesTheChosenGameAndTheSecondBattlefield)
{
    EnterMode(MODE_MULTI_CONNECT);
    // Name, address and port typed; a click on the background ends the port's editing.
    Click(400, 70);
    Type("Bob");
    Click(200, 145);
    Type("127.0.0.1");
    Click(560, 145);
    Type(m_port);
    Click(900, 400);
    Click(290, 590);
    Frame(100);
    Click(120, 255);
    Send(MSG_MOUSEMOVE, 0, 900, 80);
    for (int i = 0; i < 3; ++i) Frame(400);
    Save("mconn.bmp");

    Click(520, 655);
    Frame(100);
    ASSERT_EQ(GAME_GetCurrentMode()->GetModeID(), MODE_MULTI_CREATE_GAME);
    Click(44, 205);
    Send(MSG_MOUSEMOVE, 0, 900, 80);
    for (int i = 0; i < 3; ++i) Frame(400);
    Save("mcreategame.bmp");
}

} // namespace

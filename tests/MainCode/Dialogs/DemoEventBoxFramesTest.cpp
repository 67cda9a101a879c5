// The world's event boxes on the demo data as the dialog host shows them (a bare mode, the box as its child,
// the pointer resting beside it), over the in-memory renderer: each box's frame written as the screenshot
// the host saves, for the end-to-end test to compare. Runs only when TORVASK_DEMO_DATA names a demo game
// folder and TORVASK_FRAME_OUT a folder for the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/DDDialog.h"
#include "Engine/DDStaticScene.h"
#include "Engine/MemoryRenderer.h"
#include "KindsEvents.h"
#include "MainCode/Shell/DDMode.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "Math/IntList.h"
#include "Platform/MessageBox.h"
#include "Platform/MessageCodes.h"
#include "Platform/MessageQueue.h"
#include "Platform/PathResolver.h"
#include "Platform/TempFolder.h"

namespace {

constexpr int MODE_BOX_FRAME = 99;

// The dialog host's bare mode: a blank scene and the box.
class CBoxFrameMode : public CDDMode {
public:
    explicit CBoxFrameMode(std::unique_ptr<CDDDialog> pDialog) : m_pStart(std::move(pDialog))
    {
        SetModeID(MODE_BOX_FRAME);
        SetEscapeAllowed(false);
    }
    ~CBoxFrameMode() override { CBoxFrameMode::Release(); }
    HRESULT Init() override
    {
        SetScene(std::make_unique<CDDStaticScene>());
        NewDialog(std::move(m_pStart));
        return S_OK;
    }
    void Release() override { ReleaseScene(); }

private:
    std::unique_ptr<CDDDialog> m_pStart;
};

uint32_t s_nBoxFrameNow = 5000;
uint32_t BoxFrameNow() { return s_nBoxFrameNow; }

struct SBoxFrame {
    const char* pszName;
    const char* pszKind;
    EventKinds::Args args;
};

// The boxes the end-to-end test opens, with the same arguments.
const std::vector<SBoxFrame>& BoxFrames()
{
    static const std::vector<SBoxFrame> s_frames = {
        {"dow", "dow", {{"reason", "26"}}},
        {"rebellion", "rebellion", {{"key", "_JOIN_US"}}},
        {"newclan", "newclan", {}},
        {"marriage", "marriage", {}},
        {"breaktreaty", "event", {{"name", "breaktreaty"}, {"kinds", "3,1"}}},
        {"ability", "ability", {{"of", "dev"}}},
        {"ninjareport", "ninjareport", {{"kind", "2"}, {"damage", "8192"}, {"dead", "2"}}},
    };
    return s_frames;
}

TEST(DemoEventBoxFramesTest, WritesEachBoxAtRest)
{
    const char* pszData = std::getenv("TORVASK_DEMO_DATA");
    const char* pszOut = std::getenv("TORVASK_FRAME_OUT");
    if (!pszData || !pszOut) GTEST_SKIP() << "TORVASK_DEMO_DATA and TORVASK_FRAME_OUT are not set";
    const std::string outFolder = pszOut;
    CTempFolder folder;
    std::filesystem::copy(pszData, folder.Path(), std::filesystem::copy_options::recursive);
    folder.EnterFolder();
    PLAT_ForgetFolders();
    PLAT_EnableMessageBoxes(false);
    CDDMode::SetClock(BoxFrameNow);
    CDDDialog::SetClock(BoxFrameNow);
    for (const SBoxFrame& frame : BoxFrames()) {
        auto pRenderer = std::make_unique<CMemoryRenderer>();
        CIntList depths;
        depths.push_back(24);
        ASSERT_TRUE(SUCCEEDED(pRenderer->Init(&depths, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, true)));
        CMemoryRenderer& renderer = *pRenderer;
        GAME_SetRenderer(std::move(pRenderer));
        GAME_LoadFontFileNames();
        GAME_RegisterMode(MODE_BOX_FRAME, [&frame](std::unique_ptr<CModeTransition>) -> std::unique_ptr<CDDMode> {
            return std::make_unique<CBoxFrameMode>(EventKinds::Make(frame.pszKind, frame.args).pDialog);
        });
        ASSERT_EQ(GAME_Init(std::make_unique<CModeTransition>(), MODE_BOX_FRAME), S_OK) << frame.pszName;
        GAME_WindowProc(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(900, 80));
        for (int i = 0; i < 3; ++i) {
            s_nBoxFrameNow += 400;
            ASSERT_EQ(GAME_Action(), S_OK) << frame.pszName;
            ASSERT_EQ(GAME_DrawScene(), S_OK) << frame.pszName;
        }
        const std::string path = outFolder + "/" + frame.pszName + ".bmp";
        EXPECT_EQ(renderer.SaveImageBuffer(path.c_str()), S_OK) << path;
        GAME_Release();
        PLAT_ClearMessages();
    }
    CDDMode::SetClock(nullptr);
    CDDDialog::SetClock(nullptr);
    folder.LeaveFolder();
}

} // namespace

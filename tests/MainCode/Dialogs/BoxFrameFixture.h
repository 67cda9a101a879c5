// Boxes on the demo data as the dialog host shows them (a bare mode over a blank scene, the box its child,
// the pointer resting beside it), composed over the in-memory renderer and written as the screenshot the
// host saves; the end-to-end tests compare the host's screenshots with them. Each composed frame's texts are
// collected for the checks that they read (Common/DrawnTexts.h). The tests run only when TORVASK_DEMO_DATA names a
// demo game folder; the frames are written where TORVASK_FRAME_OUT names a folder for the pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Common/DrawnTexts.h"
#include "Engine/DDDialog.h"
#include "Engine/DDStaticScene.h"
#include "Engine/MemoryRenderer.h"
#include "MainCode/Shell/DDMode.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "Math/IntList.h"
#include "Platform/MessageBox.h"
#include "Platform/MessageCodes.h"
#include "Platform/MessageQueue.h"
#include "Platform/PathResolver.h"
#include "Platform/TempFolder.h"

// The dialog host's bare mode: a blank scene and the box.
class CBoxFrameMode : public CDDMode {
public:
    static constexpr int MODE_ID = 99;

    explicit CBoxFrameMode(std::unique_ptr<CDDDialog> pDialog) : m_pStart(std::move(pDialog))
    {
        SetModeID(MODE_ID);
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

class CBoxFrameTest : public testing::Test {
protected:
    static inline uint32_t s_nNow = 5000;
    static uint32_t Now() { return s_nNow; }

    void SetUp() override
    {
        const char* pszData = std::getenv("TORVASK_DEMO_DATA");
        const char* pszOut = std::getenv("TORVASK_FRAME_OUT");
        if (!pszData) GTEST_SKIP() << "TORVASK_DEMO_DATA is not set";
        if (pszOut) m_outFolder = pszOut;
        std::filesystem::copy(pszData, m_folder.Path(), std::filesystem::copy_options::recursive |
                                                                std::filesystem::copy_options::copy_symlinks);
        m_folder.EnterFolder();
        m_bStarted = true;
        PLAT_ForgetFolders();
        PLAT_EnableMessageBoxes(false);
        CDDMode::SetClock(Now);
        CDDDialog::SetClock(Now);
    }
    void TearDown() override
    {
        if (!m_bStarted) return;
        CDDMode::SetClock(nullptr);
        CDDDialog::SetClock(nullptr);
        m_folder.LeaveFolder();
    }
    // Starts the bare mode on a new renderer with the box made once the game's texts are loaded, lets it
    // rest three frames with the pointer where the end-to-end tests leave it, collects its texts into m_texts
    // (with bRadioLabels a choice's words belong on the panel under its round button) and writes the frame as
    // NAME.bmp when there is a folder for it.
    void Compose(const std::function<std::unique_ptr<CDDDialog>()>& make, const std::string& name,
                 bool bRadioLabels = false)
    {
        auto pRenderer = std::make_unique<CMemoryRenderer>();
        CIntList depths;
        depths.push_back(24);
        ASSERT_TRUE(SUCCEEDED(pRenderer->Init(&depths, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, true)));
        CMemoryRenderer& renderer = *pRenderer;
        GAME_SetRenderer(std::move(pRenderer));
        GAME_LoadFontFileNames();
        GAME_RegisterMode(CBoxFrameMode::MODE_ID, [&](std::unique_ptr<CModeTransition>) -> std::unique_ptr<CDDMode> {
            return std::make_unique<CBoxFrameMode>(make());
        });
        ASSERT_EQ(GAME_Init(std::make_unique<CModeTransition>(), CBoxFrameMode::MODE_ID), S_OK) << name;
        GAME_WindowProc(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(900, 80));
        for (int i = 0; i < 3; ++i) {
            s_nNow += 400;
            ASSERT_EQ(GAME_Action(), S_OK) << name;
            ASSERT_EQ(GAME_DrawScene(), S_OK) << name;
        }
        m_texts = DrawnTexts::CTextCollector(bRadioLabels);
        if (CDDMode* pMode = GAME_GetCurrentMode(); pMode && pMode->GetScene()) m_texts.Scene(*pMode->GetScene());
        if (!m_outFolder.empty()) {
            const std::string path = m_outFolder + "/" + name + ".bmp";
            EXPECT_EQ(renderer.SaveImageBuffer(path.c_str()), S_OK) << path;
        }
        GAME_Release();
        PLAT_ClearMessages();
    }

    CTempFolder m_folder;
    bool m_bStarted = false;
    std::string m_outFolder;
    DrawnTexts::CTextCollector m_texts;
};

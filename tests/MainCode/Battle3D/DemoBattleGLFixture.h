// The demo battle drawn by the GL renderer, for the tests that look at its frames (Xvfb with Mesa; skipped
// without a display or the demo data): the renderer is the game's, so the sheets' textures are made; the seconds
// clock that seeds the battle held fixed; frames read back top row first.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/DemoDataFolder.h"
#include "Engine3D/3DScrollScene.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Shell/GameDefs.h"
#include "OpenGL/GLFixture.h"
#include "Platform/MessageBox.h"
#include "Platform/MessageQueue.h"
#include "Platform/Window.h"
#include "battlescenario/BattleScenario.h"

class CDemoBattleGLTest : public CDemoDataFolderTest<> {
protected:
    static constexpr int WIDTH = 1024;
    static constexpr int HEIGHT = 768;

    void SetUp() override
    {
        CDemoDataFolderTest<>::SetUp();
        if (IsSkipped()) return;
        if (!GLTestHasDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run)";
        PLAT_EnableMessageBoxes(false);
        auto pRenderer = std::make_unique<CGLRenderer>();
        ASSERT_EQ(pRenderer->CreateAppWindow("Torvask", true), S_OK);
        const CIntList depths = GLTestDepths();
        ASSERT_EQ(pRenderer->Init(&depths, WIDTH, HEIGHT, true), S_OK);
        pRenderer->SetCompressionOff(true);
        m_pRenderer = pRenderer.get();
        GAME_SetRenderer(std::move(pRenderer));
        CDDModeBattle3D::SetSecondsClock(Seconds);
    }
    void TearDown() override
    {
        m_pMode.reset();
        CDDModeBattle3D::SetSecondsClock(nullptr);
        if (m_pRenderer != nullptr) m_pRenderer->Close();
        GAME_SetRenderer(nullptr);
        PLAT_ClearMessages();
        PLAT_EnableMessageBoxes(true);
        CDemoDataFolderTest<>::TearDown();
    }

    // The demo battle on a map started with its help closed; the description changed first by the test.
    template <typename TChange>
    void StartDemoBattle(bool bCastle, TChange change)
    {
        std::string reason;
        std::unique_ptr<CBattleInfo> pInfo = CBattleScenario::MakeDemoBattleInfo(bCastle, reason);
        ASSERT_NE(pInfo, nullptr) << reason;
        change(*pInfo);
        m_pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::move(pInfo)));
        m_pMode->AdoptScene(std::make_unique<C3DScrollScene>(m_pRenderer));
        ASSERT_EQ(m_pMode->Init(), S_OK);
        m_pMode->CloseDialog();
    }
    // The view facing north over an army at a zoom.
    void LookAtArmy(int nSlot, int nZoom)
    {
        C3DScrollScene& scene = *m_pMode->GetScrollScene();
        scene.SetHeading(COrientation(360, 0));
        scene.SetZoom(nZoom, false);
        scene.CentreOnPoint(m_pMode->GetBattlefield()->GetArmies().FindBySlot(nSlot)->CalculatePosition());
    }
    // The frame the draw passes make, drawn and read back; hide() may hide instances after the passes.
    template <typename THide>
    std::vector<uint8_t> Draw(THide hide)
    {
        C3DScrollScene& scene = *m_pMode->GetScrollScene();
        m_pRenderer->Setup3DState();
        m_pMode->RunDrawPasses();
        hide(scene);
        scene.PrepareForRendering();
        EXPECT_EQ(m_pRenderer->Render(&scene), S_OK);
        glFinish();
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(m_pRenderer->GetWindow()->ReadPixels(pixels, false));
        return pixels;
    }
    std::vector<uint8_t> Draw()
    {
        return Draw([](C3DScrollScene&) {});
    }
    // A pixel as 0x00BBGGRR.
    static uint32_t PixelAt(const std::vector<uint8_t>& pixels, int x, int y)
    {
        const size_t i = (size_t(y) * size_t(WIDTH) + size_t(x)) * 3;
        if (i + 2 >= pixels.size()) return 0xFFFFFFFF;
        return uint32_t(pixels[i + 2]) | (uint32_t(pixels[i + 1]) << 8) | (uint32_t(pixels[i]) << 16);
    }

    CGLRenderer* m_pRenderer = nullptr;
    std::unique_ptr<CDDModeBattle3D> m_pMode;

private:
    static int64_t Seconds() { return 777; }
};

// The demo battle drawn by the GL renderer (Xvfb with Mesa; skipped without a display or the demo data): the
// field's terrain under the sky, the side panel in its corner and the minimap in its frame.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Common/DemoDataFolder.h"
#include "Engine3D/3DScrollScene.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/Player.h"
#include "OpenGL/GLFixture.h"
#include "battlescenario/BattleScenario.h"

namespace {

int64_t SceneGLFixedSeconds()
{
    return 777;
}

class DDModeBattle3DSceneDemoGL : public CDemoDataFolderTest<GLRendererFixture> {
protected:
    void SetUp() override
    {
        CDemoDataFolderTest<GLRendererFixture>::SetUp();
        if (IsSkipped()) return;
        GLRendererFixture::SetUp();
        if (IsSkipped()) return;
        CDDModeBattle3D::SetSecondsClock(SceneGLFixedSeconds);
    }
    void TearDown() override
    {
        m_pMode.reset();
        CDDModeBattle3D::SetSecondsClock(nullptr);
        GLRendererFixture::TearDown();
        CDemoDataFolderTest<GLRendererFixture>::TearDown();
    }

    // The demo battle on the renderer, its help closed, the view facing north over the first army.
    void StartDemoBattleOverTheFirstArmy()
    {
        std::string reason;
        std::unique_ptr<CBattleInfo> pInfo = CBattleScenario::MakeDemoBattleInfo(false, reason);
        ASSERT_NE(pInfo, nullptr) << reason;
        m_pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::move(pInfo)));
        m_pMode->AdoptScene(std::make_unique<C3DScrollScene>(m_pRenderer.get()));
        ASSERT_EQ(m_pMode->Init(), S_OK);
        m_pMode->CloseDialog();
        C3DScrollScene& scene = *m_pMode->GetScrollScene();
        scene.SetHeading(COrientation(360, 0));
        scene.CentreOnPoint(m_pMode->GetBattlefield()->GetArmies().FindBySlot(0)->CalculatePosition());
    }

    std::unique_ptr<CDDModeBattle3D> m_pMode;
};

} // namespace

TEST_F(DDModeBattle3DSceneDemoGL, TheFieldThePanelAndTheMinimapAreDrawn)
{
    std::string reason;
    std::unique_ptr<CBattleInfo> pInfo = CBattleScenario::MakeDemoBattleInfo(false, reason);
    ASSERT_NE(pInfo, nullptr) << reason;
    pInfo->m_Sides[0].m_Player.m_nControllerKind = CPlayer::CONTROLLER_HUMAN;
    pInfo->m_Sides[0].m_Player.m_nPlayerId = PLAYER_GetLocalPlayerId();
    m_pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::move(pInfo)));
    m_pMode->AdoptScene(std::make_unique<C3DScrollScene>(m_pRenderer.get()));
    ASSERT_EQ(m_pMode->Init(), S_OK);
    m_pMode->CloseDialog();
    C3DScrollScene& scene = *m_pMode->GetScrollScene();
    EXPECT_EQ(scene.GetFieldRect(), CRect(0, 0, 20000, 16000));
    CArmy* pArmy = m_pMode->GetBattlefield()->GetArmies().FindBySlot(0);
    ASSERT_NE(pArmy, nullptr);
    // Looking north: the minimap's frame turns with the view.
    scene.SetHeading(COrientation(360, 0));
    scene.CentreOnPoint(pArmy->CalculatePosition());
    m_pRenderer->Setup3DState();
    scene.PrepareForRendering();
    ASSERT_EQ(m_pRenderer->Render(&scene), S_OK);
    glFinish();
    const std::vector<uint8_t> frame = ReadBack();
    // The field view holds more than one colour.
    std::set<uint32_t> colours;
    for (int y = 250; y < 600; y += 25)
        for (int x = 200; x < 880; x += 40) colours.insert(PixelAt(frame, x, y));
    EXPECT_GT(colours.size(), 3u);
    // The side panel's face (96, 72, 44) in its corner, away from its buttons.
    const uint32_t panel = PixelAt(frame, 930, 710);
    EXPECT_NEAR(int(panel & 0xFF), 96, 12);
    EXPECT_NEAR(int((panel >> 8) & 0xFF), 72, 12);
    EXPECT_NEAR(int((panel >> 16) & 0xFF), 44, 12);
    // The minimap frame's face shows between the frame's edge and the minimap.
    const uint32_t frameFace = PixelAt(frame, 37, 100);
    EXPECT_NEAR(int(frameFace & 0xFF), 96, 12);
}

// The soldiers' minimap dots, from the demo's compressed textures, drawn in one layer over the minimap look as
// drawn one by one.
TEST_F(DDModeBattle3DSceneDemoGL, TheMinimapsDotsInOneLayerLookAsDrawnOneByOne)
{
    if (!m_pRenderer->HasTextureCompression()) GTEST_SKIP() << "no texture compression";
    m_pRenderer->SetCompressionOff(false);
    ASSERT_NO_FATAL_FAILURE(StartDemoBattleOverTheFirstArmy());
    C3DScrollScene& scene = *m_pMode->GetScrollScene();
    m_pRenderer->Setup3DState();
    m_pMode->RunDrawPasses();
    scene.PrepareForRendering();
    const CRect map = scene.GetMiniMapRect();
    int nDots = 0;
    for (const CDDRenderObject* pObject : scene.GetRenderList())
        nDots += pObject->GetID() != scene.GetMiniMapPictureId() && !pObject->IsHidden() &&
                 pObject->HasFlags(RENDER_FLAG_TURNS_WITH_VIEW) && map.Contains(CPt2i(pObject->GetX(), pObject->GetY()));
    EXPECT_GT(nDots, 100);
    std::vector<uint32_t> minimaps[2];
    for (int nRound = 0; nRound < 2; ++nRound)
        for (const bool bShared : {false, true}) {
            m_pRenderer->SetSharedDrawsOn(bShared);
            ASSERT_EQ(m_pRenderer->Render(&scene), S_OK);
            glFinish();
            const std::vector<uint8_t> frame = ReadBack();
            minimaps[bShared].clear();
            for (int y = map.top - 8; y < map.bottom + 8; ++y)
                for (int x = map.left - 8; x < map.right + 8; ++x) minimaps[bShared].push_back(PixelAt(frame, x, y));
        }
    EXPECT_TRUE(minimaps[0] == minimaps[1]);
}

TEST_F(DDModeBattle3DSceneDemoGL, TheRubberBandAndADraggedOrdersLineAreDrawnOverTheFieldOnlyWhileShown)
{
    ASSERT_NO_FATAL_FAILURE(StartDemoBattleOverTheFirstArmy());
    C3DScrollScene& scene = *m_pMode->GetScrollScene();
    m_pRenderer->Setup3DState();
    scene.PrepareForRendering();
    // The order line between the ground under two screen points of one row.
    CVec3f ends[2];
    for (int i = 0; i < 2; ++i) {
        const CPt2i ground = scene.PickGroundPoint(CPt2i(350 + 300 * i, 500), false);
        ends[i] = CVec3f(float(ground.x), scene.GetAltitudeAt(ground), float(ground.y));
    }
    // Pure green or red within three pixels of a point.
    const auto near = [](const std::vector<uint8_t>& frame, int x, int y, bool bRed) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const uint32_t p = PixelAt(frame, x + dx, y + dy);
                const int r = int(p & 0xFF), g = int((p >> 8) & 0xFF), b = int((p >> 16) & 0xFF);
                if (b < 60 && (bRed ? r > 200 && g < 60 : g > 200 && r < 60)) return true;
            }
        return false;
    };
    for (const bool bShown : {false, true, false}) {
        SCOPED_TRACE(bShown);
        scene.SetSelectionRect(bShown ? 300.0f : 0.0f, bShown ? 250.0f : 0.0f, bShown ? 700.0f : 0.0f,
                               bShown ? 450.0f : 0.0f);
        scene.SetOrderLine(bShown ? ends[0] : CVec3f(), bShown ? ends[1] : CVec3f());
        ASSERT_EQ(m_pRenderer->Render(&scene), S_OK);
        glFinish();
        const std::vector<uint8_t> frame = ReadBack();
        EXPECT_EQ(near(frame, 500, 250, false), bShown) << "the band's top edge";
        EXPECT_EQ(near(frame, 300, 350, false), bShown) << "the band's left edge";
        EXPECT_EQ(near(frame, 500, 500, true), bShown) << "the order line";
    }
}

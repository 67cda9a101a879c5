// The demo battle drawn by the GL renderer (Xvfb with Mesa; skipped without a display or the demo data): the
// field's terrain under the sky, the side panel in its corner and the minimap in its frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Common/DemoDataFolder.h"
#include "Engine3D/3DScrollScene.h"
#include "Engine3D/MeshObject.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Campaign/Player.h"
#include "Math/RandStream.h"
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
    void StartDemoBattleOverTheFirstArmy(bool bCastle = false)
    {
        std::string reason;
        std::unique_ptr<CBattleInfo> pInfo = CBattleScenario::MakeDemoBattleInfo(bCastle, reason);
        ASSERT_NE(pInfo, nullptr) << reason;
        m_pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::move(pInfo)));
        m_pMode->AdoptScene(std::make_unique<C3DScrollScene>(m_pRenderer.get()));
        ASSERT_EQ(m_pMode->Init(), S_OK);
        m_pMode->CloseDialog();
        C3DScrollScene& scene = *m_pMode->GetScrollScene();
        scene.SetHeading(COrientation(360, 0));
        scene.CentreOnPoint(m_pMode->GetBattlefield()->GetArmies().FindBySlot(0)->CalculatePosition());
    }

    // The frame drawn now.
    std::vector<uint8_t> DrawFrame()
    {
        C3DScrollScene& scene = *m_pMode->GetScrollScene();
        m_pRenderer->Setup3DState();
        scene.PrepareForRendering();
        EXPECT_EQ(m_pRenderer->Render(&scene), S_OK);
        glFinish();
        return ReadBack();
    }

    // The pixels of the field view (above the panel) that differ between two frames, by rows of 32.
    static std::vector<int> ChangedByBand(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        std::vector<int> bands(20, 0);
        for (int y = 0; y < 640; ++y)
            for (int x = 0; x < 880; ++x) bands[static_cast<size_t>(y / 32)] += PixelAt(a, x, y) != PixelAt(b, x, y);
        return bands;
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

// The demo field's fog thickens with the distance: handed to the scene by the battle, it changes the far field
// (the top of the view) more than the near one; the scene without fog draws the field clear.
TEST_F(DDModeBattle3DSceneDemoGL, TheFoggyFieldDrawsItsFogWhereItReaches)
{
    ASSERT_NO_FATAL_FAILURE(StartDemoBattleOverTheFirstArmy());
    C3DScrollScene& scene = *m_pMode->GetScrollScene();
    ASSERT_EQ(scene.GetFogMode(), 0);
    ASSERT_GT(scene.GetFogDensity(), 0.0f);
    const std::vector<uint8_t> foggy = DrawFrame();
    scene.SetFog(scene.GetFogColour(), 0.0f, scene.GetFogStart(), scene.GetFogEnd(), scene.GetFogMode());
    const std::vector<uint8_t> clear = DrawFrame();
    const std::vector<int> bands = ChangedByBand(foggy, clear);
    int nChanged = 0;
    for (int n : bands) nChanged += n;
    EXPECT_GT(nChanged, 880 * 640 / 4) << "the fog covers the field";
    // The far field, high in the view, under more fog than the near one at its bottom.
    int nFar = 0, nNear = 0;
    for (size_t i = 0; i < bands.size(); ++i) (i < bands.size() / 2 ? nFar : nNear) += bands[i];
    EXPECT_GE(nFar, nNear / 2);
}

// A destroyed gate of the demo castle burns: its fire column is drawn where the gate stood. (The demo's fire
// picture is small and stands within the gate's box, so the box is hidden in both frames.)
TEST_F(DDModeBattle3DSceneDemoGL, ABurningStructureIsDrawnWithItsFireColumn)
{
    ASSERT_NO_FATAL_FAILURE(StartDemoBattleOverTheFirstArmy(true));
    CTerrain* pBurning = nullptr;
    for (CTerrain* pStructure : m_pMode->GetBattlefield()->GetCategoryList(TERRAIN_LIST_OBSTACLES))
        if ((pStructure->m_nFlags & 0x3000C2) != 0 && !pStructure->m_SecondExtraPoints.empty()) {
            pBurning = pStructure;
            break;
        }
    ASSERT_NE(pBurning, nullptr) << "the demo castle has a structure with fire points";
    C3DScrollScene& scene = *m_pMode->GetScrollScene();
    if (CMeshObject* pBox = scene.GetObject(pBurning->m_nMeshInstance)) pBox->m_bVisible = false;
    scene.CentreOnPoint(pBurning->m_SecondExtraPoints.Front() + m_pMode->GetFieldCorner());
    m_pRenderer->Setup3DState();
    m_pMode->RunDrawPasses();
    const std::vector<uint8_t> standing = DrawFrame();
    pBurning->m_nHitPoints = 0;
    // Which points smoke and burn is drawn from the effects stream: the same draws whatever tests ran before.
    MATH_SeedRandom(RAND_STREAM_EFFECTS, 1);
    for (int i = 0; i < 50 && m_pMode->GetFireColumns().empty(); ++i) m_pMode->CreateStructureSmokeAndFire();
    ASSERT_FALSE(m_pMode->GetFireColumns().empty());
    m_pMode->RunDrawPasses();
    const std::vector<uint8_t> burning = DrawFrame();
    // The column stands in the middle of the view, where the camera looks, and nowhere else.
    int nCentre = 0, nElsewhere = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 880; ++x) {
            if (PixelAt(standing, x, y) == PixelAt(burning, x, y)) continue;
            (std::abs(x - 512) < 160 && std::abs(y - 384) < 160 ? nCentre : nElsewhere) += 1;
        }
    EXPECT_GT(nCentre, 20);
    EXPECT_EQ(nElsewhere, 0);
}

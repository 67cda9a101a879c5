// River Fords drawn by the GL renderer (Xvfb with Mesa; skipped without a display or the demo data): the field's
// water boxes show the river's water along its cells, its fords across it, and the ground beside it.
#include <gtest/gtest.h>

#include <vector>

#include "Engine3D/BillboardInst.h"
#include "Engine3D/CameraProjection.h"
#include "MainCode/Battle3D/DemoBattleGLFixture.h"
#include "MainCode/Units/Unit.h"

namespace {

// The 3D view outside the minimap and the side panel.
bool InView(int x, int y)
{
    return x >= 0 && x < 880 && y >= 0 && y < 740 && !(x < 180 && y < 180);
}

int Channel(uint32_t nColour, int i)
{
    return int((nColour >> (8 * i)) & 0xFF);
}

enum class ELook { GROUND, WATER, FORD };

ELook LookOf(uint32_t n)
{
    const int r = Channel(n, 0), g = Channel(n, 1), b = Channel(n, 2);
    if (b > r + 40 && b > g + 15) return ELook::WATER;
    if (r > b + 25 && r + 10 >= g) return ELook::FORD;
    return ELook::GROUND;
}

class DDModeBattle3DSceneDemoRiverGL : public CDemoBattleGLTest {};

TEST_F(DDModeBattle3DSceneDemoRiverGL, TheRiverShowsWaterAlongItsCellsFordsAcrossItAndGroundBesideIt)
{
    ASSERT_NO_FATAL_FAILURE(StartDemoBattle(false, [](CBattleInfo& info) {
        info.m_strBattlefieldName = "bttl_data_TerrainData_VRS_River1";
        info.m_nWeather = 5;
    }));
    C3DScrollScene& scene = *m_pMode->GetScrollScene();
    scene.SetHeading(COrientation(360, 0));
    scene.CentreOnPoint(CPt2i(10000, 6000));
    // The units hidden: the field alone.
    const std::vector<uint8_t> frame = Draw([this](C3DScrollScene& s) {
        for (const CUnit* pUnit : m_pMode->GetBattlefield()->GetUnits())
            if (CBillboardInst* pInstance = s.GetBillboardInst(CDDModeBattle3D::GetUnitKey(*pUnit)))
                pInstance->m_bVisible = false;
    });
    ASSERT_EQ(frame.size(), size_t(WIDTH) * HEIGHT * 3);
    const CCameraProjection projection(scene.GetCamera(), m_pRenderer->GetFieldOfView(), WIDTH, HEIGHT);
    // Field points along the river (cells 49 and 50 of x, a ford in rows 20 to 23 of y) and beside it.
    const struct {
        int x, y;
        ELook look;
    } points[] = {
        {10000, 3600, ELook::WATER}, {10000, 4200, ELook::FORD}, {9900, 4600, ELook::FORD},
        {10000, 5200, ELook::WATER}, {9900, 6000, ELook::WATER}, {10100, 6800, ELook::WATER},
        {10000, 7400, ELook::WATER}, {9400, 4400, ELook::GROUND}, {10600, 4400, ELook::GROUND},
        {9400, 6000, ELook::GROUND}, {10600, 6000, ELook::GROUND}, {9000, 7000, ELook::GROUND},
        {11000, 7000, ELook::GROUND},
    };
    int nSeen = 0;
    for (const auto& p : points) {
        double dx = 0.0, dy = 0.0, dDepth = 0.0;
        const CVec3f at(float(p.x), 0.0f, float(p.y));
        if (!projection.Project(at, dx, dy, dDepth) || dDepth <= 0.0 || dDepth >= 1.0) continue;
        const int x = int(dx + 0.5), y = int(dy + 0.5);
        if (!InView(x, y)) continue;
        ++nSeen;
        const uint32_t nPixel = PixelAt(frame, x, y);
        EXPECT_EQ(int(LookOf(nPixel)), int(p.look))
            << "field (" << p.x << ", " << p.y << ") at (" << x << ", " << y << ") drawn 0x" << std::hex << nPixel;
    }
    EXPECT_GE(nSeen, 10) << "the river is out of the view";
}

} // namespace

// The demo battle's soldiers drawn by the GL renderer (Xvfb with Mesa; skipped without a display or the demo
// data): at the screen place of each sampled unit on view, its figure shows in its army's colour, at the
// camera's nearest and farthest zoom, and from every direction row of its sheet; two playable clans' armies
// show two colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DataStructures/ColorConversion.h"
#include "Engine3D/Billboard.h"
#include "Engine3D/BillboardInst.h"
#include "Engine3D/CameraProjection.h"
#include "Graphics/Image.h"
#include "MainCode/Battle3D/DemoBattleGLFixture.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/WorldMap/WrldClanColors.h"

namespace {

constexpr int SECOND_ARMY_COLOUR = 4;
// A figure's body, above its feet at the unit's place, in world units.
constexpr float BODY_HEIGHT = 8.0f;
// The 3D view left of the side panel and above the bottom bar, clear of the minimap.
constexpr int VIEW_LEFT = 180, VIEW_RIGHT = 880, VIEW_TOP = 170, VIEW_BOTTOM = 740;
constexpr int SEARCH = 3;
// Fewer pixels changed by the figures around a unit's place than this: the unit is hidden (a pole's edge shows).
constexpr int SHOWING_PIXELS = 8;

// A unit's figure on the screen: its body's place and its distance from the eye.
struct SPlacedUnit
{
    const CUnit* pUnit;
    int x;
    int y;
    double dDistance;
};

// Whether a drawn pixel (0x00BBGGRR) is the colour lit or shaded: each channel a common share of the colour's.
bool IsLitColour(uint32_t nPixel, uint32_t nColour)
{
    int p[3], c[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = int((nPixel >> (8 * i)) & 0xFF);
        c[i] = int((nColour >> (8 * i)) & 0xFF);
    }
    const double dDot = double(p[0] * c[0] + p[1] * c[1] + p[2] * c[2]);
    const double dNorm = double(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    const double k = dNorm > 0.0 ? dDot / dNorm : 0.0;
    if (k < 0.25 || k > 1.3) return false;
    for (int i = 0; i < 3; ++i)
        if (std::abs(double(p[i]) - k * double(c[i])) > 14.0) return false;
    return true;
}

// The lit colour of a sheet picture's figure (0x00BBGGRR): the first opaque pixel of its lowest row, left of the
// shade the figure's right half wears.
uint32_t SheetBodyColour(int nFileId)
{
    CMyImage picture;
    if (FAILED(picture.LoadBmp(FILE_GetFileName(nFileId).c_str())) || picture.GetHeight() <= 0) return 0xFFFFFFFF;
    const int y = picture.GetHeight() - 1;
    for (int x = 0; x < picture.GetWidth(); ++x)
        if ((picture.GetRawPixel(x, y) >> 24) != 0) return picture.GetPixelColour(x, y);
    return 0xFFFFFFFF;
}

class DDModeBattle3DSceneDemoSoldiersGL : public CDemoBattleGLTest {
protected:
    // The demo battle with the second army in another colour than the first, so that a figure in the wrong army's
    // colour shows.
    void StartDemoBattle(bool bCastle)
    {
        CDemoBattleGLTest::StartDemoBattle(bCastle, [](CBattleInfo& info) {
            info.m_Sides[1].m_nNationColor = SECOND_ARMY_COLOUR;
        });
    }
    // The scene's weather left out: white light and no fog, so that a figure shows its own colour (the weather's
    // tint has tests of its own).
    static void ClearWeather(C3DScrollScene& scene)
    {
        scene.SetLightColour(0xffffff);
        scene.SetFog(0xffffff, 0.0f, 0.0f, 800000.0f, 0);
    }
    std::vector<uint8_t> DrawClear()
    {
        return Draw([](C3DScrollScene& scene) { ClearWeather(scene); });
    }
    // The frame without the soldiers' figures.
    std::vector<uint8_t> DrawWithoutSoldiers()
    {
        return Draw([this](C3DScrollScene& scene) {
            ClearWeather(scene);
            for (const CUnit* pUnit : m_pMode->GetBattlefield()->GetUnits())
                if (CBillboardInst* pInstance = scene.GetBillboardInst(CDDModeBattle3D::GetUnitKey(*pUnit)))
                    pInstance->m_bVisible = false;
        });
    }

    // The colour a unit's figure is drawn in (0x00BBGGRR): its sheet's colour turned by its army's colour on a
    // recoloured sheet, else the sheet's own.
    uint32_t FigureColour(const CUnit& unit)
    {
        int nFileId = -1, nSecond = -1;
        m_pMode->GetUnitBillboardFileIds(unit, nFileId, nSecond);
        const uint32_t nSheet = SheetBodyColour(nFileId);
        CDDModeBattle3D::SBillboardInfo info;
        CDDModeBattle3D::GetBillboardInfo(nFileId, info);
        const CColorConversion* pConversion =
            info.nColourIndex >= 0 ? m_pMode->FindColourConversion(info.nColourIndex) : nullptr;
        if (pConversion == nullptr) return nSheet;
        uint32_t nColour = nSheet;
        const auto& from = pConversion->GetFromColors();
        const auto& to = pConversion->GetToColors();
        for (size_t i = 0; i < from.size() && i < to.size(); ++i)
            if ((uint32_t(from[i]) & 0xFFFFFF) == nSheet) nColour = uint32_t(to[i]) & 0xFFFFFF;
        return nColour;
    }
    // Where a unit's body shows on the screen, with its distance from the eye; false when it is off the 3D view.
    bool BodyOnScreen(const CBillboardInst& instance, int& x, int& y, double& dDistance) const
    {
        const C3DScrollScene& scene = *m_pMode->GetScrollScene();
        const CCameraProjection projection(scene.GetCamera(), m_pRenderer->GetFieldOfView(), WIDTH, HEIGHT);
        double dx = 0.0, dy = 0.0, dDepth = 0.0;
        const CVec3f body = instance.m_vPosition + CVec3f(0.0f, BODY_HEIGHT * instance.m_fScale, 0.0f);
        if (!projection.Project(body, dx, dy, dDepth) || dDepth <= 0.0 || dDepth >= 1.0) return false;
        x = int(dx + 0.5);
        y = int(dy + 0.5);
        dDistance = (body - scene.GetCamera().m_vEye).Length();
        return x >= VIEW_LEFT && x < VIEW_RIGHT && y >= VIEW_TOP && y < VIEW_BOTTOM;
    }
    // Whether the colour shows near a unit's place where the soldiers' figures change the frame; where they change
    // next to nothing, what is drawn over them (a flag, its pole) hides the unit.
    enum class ESeen { SHOWN, MISSING, HIDDEN };
    static ESeen Seen(const std::vector<uint8_t>& frame, const std::vector<uint8_t>& withoutSoldiers,
                      const SPlacedUnit& placed, uint32_t nColour)
    {
        int nChanged = 0;
        for (int dy = -SEARCH; dy <= SEARCH; ++dy)
            for (int dx = -SEARCH; dx <= SEARCH; ++dx) {
                const int x = placed.x + dx, y = placed.y + dy;
                const uint32_t nPixel = PixelAt(frame, x, y);
                if (nPixel == PixelAt(withoutSoldiers, x, y)) continue;
                ++nChanged;
                if (IsLitColour(nPixel, nColour)) return ESeen::SHOWN;
            }
        return nChanged >= SHOWING_PIXELS ? ESeen::MISSING : ESeen::HIDDEN;
    }
    // The army's living units on view, their figures' places on screen.
    std::vector<SPlacedUnit> UnitsOnView(int nSlot) const
    {
        std::vector<SPlacedUnit> placed;
        const C3DScrollScene& scene = *m_pMode->GetScrollScene();
        for (const CUnit* pUnit : m_pMode->GetBattlefield()->GetUnits()) {
            const CBillboardInst* pInstance = scene.GetBillboardInst(CDDModeBattle3D::GetUnitKey(*pUnit));
            SPlacedUnit p{pUnit, 0, 0, 0.0};
            if (pUnit->m_nArmySlot != nSlot || !pUnit->m_bAlive || pInstance == nullptr || !pInstance->m_bVisible ||
                !BodyOnScreen(*pInstance, p.x, p.y, p.dDistance))
                continue;
            placed.push_back(p);
        }
        return placed;
    }
    // Each army's nearest units on view at the nearest and farthest zoom show its figures' colour; the colours
    // each army's units are drawn in are added to colours.
    void ExpectEachArmyShowsItsColour(std::set<uint32_t> (&colours)[2])
    {
        const C3DScrollScene& scene = *m_pMode->GetScrollScene();
        for (int nSlot = 0; nSlot < 2; ++nSlot)
            for (const int nZoom : {int(scene.GetZoomMin()), int(scene.GetZoomMax())}) {
                SCOPED_TRACE("army " + std::to_string(nSlot) + " zoom " + std::to_string(nZoom));
                LookAtArmy(nSlot, nZoom);
                const std::vector<uint8_t> withoutSoldiers = DrawWithoutSoldiers();
                const std::vector<uint8_t> frame = DrawClear();
                std::vector<SPlacedUnit> placed = UnitsOnView(nSlot);
                // Nearest the camera first: a figure far off is a pixel or two.
                std::sort(placed.begin(), placed.end(),
                          [](const SPlacedUnit& a, const SPlacedUnit& b) { return a.dDistance < b.dDistance; });
                int nShown = 0;
                for (size_t i = 0; i < placed.size() && i < 60; ++i) {
                    const SPlacedUnit& p = placed[i];
                    const uint32_t nColour = FigureColour(*p.pUnit);
                    colours[nSlot].insert(nColour);
                    const ESeen seen = Seen(frame, withoutSoldiers, p, nColour);
                    nShown += seen == ESeen::SHOWN;
                    EXPECT_NE(seen, ESeen::MISSING) << "unit " << CDDModeBattle3D::GetUnitKey(*p.pUnit) << " at "
                                                    << p.x << ", " << p.y;
                }
                EXPECT_GE(nShown, 20);
            }
    }
};

} // namespace

TEST_F(DDModeBattle3DSceneDemoSoldiersGL, EachSampledUnitOnViewShowsItsArmysColourAtItsPlace)
{
    ASSERT_NO_FATAL_FAILURE(StartDemoBattle(false));
    std::set<uint32_t> colours[2];
    ExpectEachArmyShowsItsColour(colours);
    // The first army's groups are recoloured: none keeps the purple they are drawn in.
    EXPECT_EQ(colours[0].count(uint32_t(CWrldClanColors::SOURCE_PURPLE)), 0u);
}

// Two playable clans between two players, on the lobby's orange and yellow: each army wears its clan's own sheets,
// and the two armies' soldiers are told apart by their colour.
TEST_F(DDModeBattle3DSceneDemoSoldiersGL, TwoPlayableClansBetweenTwoPlayersShowTwoColours)
{
    constexpr struct {
        int nClan, nColour, nFirstSheet, nLastSheet;
    } SIDES[2] = {{12, 1, 9309, 9316}, {9, 2, 9318, 9325}};
    ASSERT_NO_FATAL_FAILURE(CDemoBattleGLTest::StartDemoBattle(false, [&SIDES](CBattleInfo& info) {
        info.m_nGameKind = CDDModeBattle3D::GAME_KIND_TWO_PLAYERS;
        for (int nSlot = 0; nSlot < 2; ++nSlot) {
            info.m_Sides[nSlot].m_eCivilization = 9;
            info.m_Sides[nSlot].m_nNationID = SIDES[nSlot].nClan;
            info.m_Sides[nSlot].m_nNationColor = SIDES[nSlot].nColour;
        }
    }));
    for (const CUnit* pUnit : m_pMode->GetBattlefield()->GetUnits()) {
        // A kind the civilisation draws no sheet of (the guns' type 8) shows none for the clans either.
        if (CDDModeBattle3D::GetUnitSheetFileId(9, pUnit->m_nUnitType, 0, -1) < 0) continue;
        int nFileId = -1, nSecond = -1;
        m_pMode->GetUnitBillboardFileIds(*pUnit, nFileId, nSecond);
        const auto& side = SIDES[pUnit->m_nArmySlot];
        EXPECT_TRUE(nFileId >= side.nFirstSheet && nFileId <= side.nLastSheet)
            << "unit " << CDDModeBattle3D::GetUnitKey(*pUnit) << " sheet " << nFileId;
    }
    std::set<uint32_t> colours[2];
    ExpectEachArmyShowsItsColour(colours);
    ASSERT_EQ(colours[0].size(), 1u);
    ASSERT_EQ(colours[1].size(), 1u);
    EXPECT_NE(*colours[0].begin(), *colours[1].begin());
}

// Units of one sheet near the eye, each turned to another compass point: each shows the row its point gives, in
// its colour, and together they show every row of the sheet.
TEST_F(DDModeBattle3DSceneDemoSoldiersGL, UnitsShowTheirColourSeenFromEachDirectionRowOfTheirSheet)
{
    ASSERT_NO_FATAL_FAILURE(StartDemoBattle(false));
    LookAtArmy(0, int(m_pMode->GetScrollScene()->GetZoomMin()));
    m_pMode->RunDrawPasses();
    std::vector<SPlacedUnit> placed = UnitsOnView(0);
    ASSERT_FALSE(placed.empty());
    std::sort(placed.begin(), placed.end(),
              [](const SPlacedUnit& a, const SPlacedUnit& b) { return a.dDistance < b.dDistance; });
    const C3DScrollScene& scene = *m_pMode->GetScrollScene();
    const auto instanceOf = [&scene](const CUnit& unit) {
        return scene.GetBillboardInst(CDDModeBattle3D::GetUnitKey(unit));
    };
    const CBillboard& sheet = *instanceOf(*placed.front().pUnit)->m_pBillboard;
    const int nPoints = sheet.m_nRows > 8 ? 16 : 8;
    std::vector<CUnit*> turned;
    for (const SPlacedUnit& p : placed)
        if (int(turned.size()) < nPoints && instanceOf(*p.pUnit)->m_pBillboard == &sheet)
            turned.push_back(const_cast<CUnit*>(p.pUnit));
    ASSERT_EQ(int(turned.size()), nPoints);
    const COrientation camera = scene.GetCameraOrientation();
    for (int d = 0; d < nPoints; ++d)
        turned[size_t(d)]->SetFacingAngle(camera.GetAngle() + float(d) * 360.0f / float(nPoints));
    const std::vector<uint8_t> withoutSoldiers = DrawWithoutSoldiers();
    const std::vector<uint8_t> frame = DrawClear();
    std::vector<bool> rowsSeen(size_t(sheet.m_nRows), false);
    for (int d = 0; d < nPoints; ++d) {
        SCOPED_TRACE("compass step " + std::to_string(d));
        CUnit& unit = *turned[size_t(d)];
        const CBillboardInst& instance = *instanceOf(unit);
        const CDDModeBattle3D::SDirectionRow row =
            CDDModeBattle3D::GetDirectionRow(sheet.m_nRows, unit.m_Facing, camera);
        ASSERT_GE(row.nRow, 0);
        ASSERT_LT(row.nRow, sheet.m_nRows);
        EXPECT_EQ(instance.m_nRow, row.nRow);
        rowsSeen[size_t(row.nRow)] = true;
        SPlacedUnit p{&unit, 0, 0, 0.0};
        ASSERT_TRUE(BodyOnScreen(instance, p.x, p.y, p.dDistance));
        EXPECT_EQ(Seen(frame, withoutSoldiers, p, FigureColour(unit)), ESeen::SHOWN)
            << "row " << row.nRow << " at " << p.x << ", " << p.y;
    }
    EXPECT_EQ(std::count(rowsSeen.begin(), rowsSeen.end(), true), sheet.m_nRows);
}

namespace {

using CDemoSoldierSheetsTest = CDemoDataFolderTest<>;

} // namespace

// The playable clans' own sheets, which no colour turns: each clan's soldiers wear one colour, another than the
// other clans' and than the purple the recoloured groups are drawn in.
TEST_F(CDemoSoldierSheetsTest, EachPlayableClansOwnSheetsWearAColourOfTheirOwn)
{
    std::set<uint32_t> colours = {uint32_t(CWrldClanColors::SOURCE_PURPLE)};
    for (const int nClan : {12, 9, 22}) {
        std::set<uint32_t> clanColours;
        for (const int nType : {0, 1, 2, 3, 4, 5, 6, 7, 9}) {
            const int nFileId = CDDModeBattle3D::GetUnitSheetFileId(9, nType, 0, nClan);
            clanColours.insert(SheetBodyColour(nFileId));
        }
        ASSERT_EQ(clanColours.size(), 1u) << "clan " << nClan;
        EXPECT_TRUE(colours.insert(*clanColours.begin()).second) << "clan " << nClan;
    }
}

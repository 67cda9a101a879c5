// Tests of the battlefield's frame passes: sway by the gust, fires and oriented effects, with the wind rectangle,
// the effects in a rectangle and the nearest positioned record.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/Unit.h"
#include "Math/RandStream.h"

namespace {

// Effects are made without a velocity of their own, so a position that changes in a test has been
// moved by the pass under test.
constexpr float NO_VELOCITY[3] = {0.0f, 0.0f, 0.0f};

std::shared_ptr<CPositionedRecord> MakeRecord(const CPt2i& point, float fAngle)
{
    auto pRecord = std::make_shared<CPositionedRecord>();
    pRecord->m_ptPoint = point;
    pRecord->m_Orientation.SetAngle(fAngle);
    return pRecord;
}

// A 2000 x 1000 map of 100-unit cells.
class BattlefieldPassesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // InitCells takes the height before the width: 1000 high, 2000 wide, which makes 10 rows
        // and 20 columns.
        ASSERT_TRUE(m_field.InitCells(1000, 2000, 100));
        // A fixed seed makes the draws repeat from run to run, which the sway test needs for its
        // count of moved trees.
        MATH_SeedRandom(RAND_STREAM_MAIN, 21);
        B3D_SetFrameCounter(0);
    }
    // The frame counter lives outside the fixture, so it is put back for whatever test runs next
    // in the same process.
    void TearDown() override { B3D_SetFrameCounter(0); }

    // A structure of the flags with one footprint rectangle, registered in the cells.
    CTerrain& AddStructure(unsigned nFlags, const CRect& footprint, int nHitPoints)
    {
        // The structure stands at the centre of its footprint. Its state, flags and hit points are
        // all set before it goes into the field and the cells.
        auto pStructure = std::make_unique<CTerrain>(TERRAIN_TYPE_MESH, 1, COrientation(), footprint.GetCenter(),
                                                     PT2I_NONE);
        pStructure->m_apStates[0] = std::make_unique<CTerrainState>();
        pStructure->m_apStates[0]->m_Footprint.push_back(footprint);
        pStructure->m_nFlags = nFlags;
        pStructure->m_nHitPoints = nHitPoints;
        // The reference is taken before the move. Moving the unique_ptr hands over ownership but
        // does not move the structure itself, so the reference stays valid while the field's list
        // holds it.
        CTerrain& structure = *pStructure;
        m_field.GetStructures().Add(std::move(pStructure));
        m_field.AddStructureToCells(&structure);
        return structure;
    }

    // The unit is held by pointer, so growth of m_units never moves it and references from earlier
    // calls stay valid. It is registered by a rectangle reaching 5 units to each side: at (560,
    // 500) that is y 495 to 505, which crosses a cell border and puts the unit in two cells.
    CUnit& AddUnit(int nSlot, const CPt2i& at, int nIndex)
    {
        m_units.push_back(std::make_unique<CUnit>(nSlot, at, COrientation(), 0));
        CUnit& unit = *m_units.back();
        unit.m_nIndex = nIndex;
        m_field.UpdateUnitCells(CRect(at.x - 5, at.y - 5, at.x + 5, at.y + 5), &unit);
        return unit;
    }

    CBattlefield m_field;
    std::vector<std::unique_ptr<CUnit>> m_units;
};

} // namespace

TEST_F(BattlefieldPassesTest, WindRectEffectsInARectAndTheNearestRecord)
{
    // The rectangle runs from the point to 20 times the wind, with the edges put in order: x from
    // 100 - 40 = 60 to 100, y from 100 to 100 + 60 = 160.
    EXPECT_EQ(CBattlefield::GetWindRect(CPt2i(100, 100), CPt2i(-2, 3)), CRect(60, 100, 100, 160));
    CWeatherParams& weather = m_field.GetWeatherParams();
    weather.CreateAreaEffect(0, CPt2i(10, 10), 1.0, 0.05, 1.0, 1.0, 0.2, NO_VELOCITY, 0, 0);
    // This one lies well inside the rectangle below and is still not expected in the result: dust
    // effects are not collected.
    weather.CreateDustEffect(1, CPt2i(20, 20), 1.0f, 0.5f, 0, 0, 1.0f, 1.0f, 0.2f, false);
    weather.CreateAreaEffect(2, CPt2i(100, 20), 1.0, 0.05, 1.0, 1.0, 0.2, NO_VELOCITY, 0, 0);
    weather.CreateAreaEffect(3, CPt2i(99, 99), 1.0, 0.05, 1.0, 1.0, 0.2, NO_VELOCITY, 0, 0);
    CWeatherObjList found;
    m_field.CollectEffectsInRect(CRect(0, 0, 100, 100), found, 10);
    ASSERT_EQ(found.GetCount(), 2) << "the right and bottom edges are outside";
    EXPECT_EQ(found.GetAt(0)->m_nId, 0);
    EXPECT_EQ(found.GetAt(1)->m_nId, 3);

    CPositionedRecordList records;
    EXPECT_EQ(m_field.FindNearestInList(CPt2i(0, 0), records), nullptr);
    // The search begins with the map's height, 1000, as the distance to beat, and a record has to
    // be nearer than that, so one exactly 1000 away is not found.
    records.Add(MakeRecord(CPt2i(1000, 0), 0.0f));
    EXPECT_EQ(m_field.FindNearestInList(CPt2i(0, 0), records), nullptr) << "as far as the map's height";
    // The next three records are all exactly 50 away: 30 and 40, 40 and 30, 0 and 50. Only a
    // strict comparison keeps the first of them.
    records.Add(MakeRecord(CPt2i(30, 40), 0.0f));
    records.Add(MakeRecord(CPt2i(-40, 30), 0.0f));
    records.Add(MakeRecord(CPt2i(0, 50), 0.0f));
    EXPECT_EQ(m_field.FindNearestInList(CPt2i(0, 0), records), records.GetAt(1)) << "the first of equally near ones";
    // 5 away, so it wins although it was added last.
    records.Add(MakeRecord(CPt2i(3, 4), 0.0f));
    EXPECT_EQ(m_field.FindNearestInList(CPt2i(0, 0), records), records.GetAt(4));
}

TEST_F(BattlefieldPassesTest, SwayingObjectsDrawOnceEachAndAQuarterLeanWithTheGust)
{
    std::vector<CTerrain*> trees;
    // The 40 trees stand 50 units apart and end at x 1970, still on the map. The number is large
    // enough that neither none nor all of them should move in one pass.
    for (int i = 0; i < 40; ++i) trees.push_back(&AddStructure(0x40, CRect(50 * i, 10, 50 * i + 20, 30), 100));
    AddStructure(0x2, CRect(10, 500, 60, 560), 100);
    m_field.FinalizeTerrain();
    m_field.GetWeatherParams().GetCurrentSet().m_ptGust = CPt2i(2, -1);
    // Only the difference in the count is compared, so draws made earlier do not matter.
    const int nDraws = MATH_GetRandomDrawCount();
    m_field.UpdateSwayByWind();
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws + 40) << "one draw per tree, none for the keep";
    int nMoved = 0;
    for (const CTerrain* pTree : trees) {
        if (pTree->m_fTilt == 0.0f) continue;
        ++nMoved;
        // The gust is (2, -1) but both steps are 0.25: only the sign of each part counts. The x
        // part drives the tilt and the y part the roll.
        EXPECT_FLOAT_EQ(pTree->m_fTilt, 0.25f);
        EXPECT_FLOAT_EQ(pTree->m_fRoll, -0.25f);
    }
    EXPECT_GT(nMoved, 0);
    EXPECT_LT(nMoved, 40);

    CTerrain& tree = *trees[0];
    // Each row sets one axis against a rule. At 30 or -30 a gust pushes no further. Without gust
    // an axis goes back towards 0 by 0.25, so -0.5 becomes -0.25 and 7 becomes 6.75, but it stops
    // at 0: 0.1 becomes 0, not -0.15.
    const struct {
        CPt2i gust;
        float fTilt;
        float fRoll;
        float fNewTilt;
        float fNewRoll;
    } cases[] = {{{1, 0}, 30.0f, 0.1f, 30.0f, 0.0f},
                 {{0, -3}, -0.5f, -30.0f, -0.25f, -30.0f},
                 {{0, 0}, 0.0f, 7.0f, 0.0f, 6.75f}};
    for (const auto& c : cases) {
        m_field.GetWeatherParams().GetCurrentSet().m_ptGust = c.gust;
        // A tree moves in only about a quarter of the passes, so the pass is repeated until this
        // one does. The start values are set again on each try, so exactly one step is measured.
        for (int nTry = 0; nTry < 1000; ++nTry) {
            tree.m_fTilt = c.fTilt;
            tree.m_fRoll = c.fRoll;
            m_field.UpdateSwayByWind();
            if (tree.m_fTilt != c.fTilt || tree.m_fRoll != c.fRoll) break;
        }
        EXPECT_FLOAT_EQ(tree.m_fTilt, c.fNewTilt) << c.gust.x << "," << c.gust.y;
        EXPECT_FLOAT_EQ(tree.m_fRoll, c.fNewRoll) << c.gust.x << "," << c.gust.y;
    }
}

TEST_F(BattlefieldPassesTest, AFireOverNothingEndsAndAFireOverAStructureBurnsSpreadsAndScorches)
{
    CWeatherParams& weather = m_field.GetWeatherParams();
    // 20 times this wind reaches from the fire at (500, 500) to (700, 540). The downwind structure
    // and the near unit lie within that, the upwind structure and the unit at x 800 do not.
    weather.GetCurrentSet().m_ptWind = CPt2i(10, 2);
    CWeatherFadeObj* pLonely =
        weather.CreateAreaEffect(0, CPt2i(1500, 800), 1.0, 0.05, 1.0, 1.0, 0.2, NO_VELOCITY, 0, 0);
    CTerrain& hut = AddStructure(0x40, CRect(480, 480, 520, 520), 100);
    hut.m_nFireLevel = 0;
    CTerrain& downwind = AddStructure(0x40, CRect(620, 490, 640, 510), 300);
    downwind.m_nFireLevel = 0;
    CTerrain& upwind = AddStructure(0x40, CRect(380, 490, 390, 510), 300);
    upwind.m_nFireLevel = 0;
    CUnit& near = AddUnit(1, CPt2i(560, 500), 0);
    CUnit& far = AddUnit(2, CPt2i(800, 500), 1);
    near.m_nBurn = 0;
    far.m_nBurn = 0;
    CWeatherFadeObj* pFire = weather.CreateAreaEffect(1, CPt2i(500, 500), 1.0, 0.05, 1.0, 1.0, 0.2, NO_VELOCITY, 0, 0);
    m_field.UpdateFires();
    // The pointer is still read after the effect has ended, so the pass may switch an effect off
    // but must not delete it.
    EXPECT_FALSE(pLonely->IsActive()) << "no structure to burn";
    EXPECT_TRUE(pFire->IsActive());
    EXPECT_TRUE(hut.IsBurning());
    EXPECT_EQ(hut.GetFireLevel(), 601) << "the scenery's start level";
    // The intensity is the fire level divided by 100: 601 gives 6.01.
    EXPECT_DOUBLE_EQ(pFire->m_dIntensity, 6.01);
    EXPECT_DOUBLE_EQ(pFire->m_dSize, 1.0);
    // 2 in 100 of 300 hit points is 6, too little to set the structure burning.
    EXPECT_EQ(downwind.GetFireLevel(), 6) << "2 in 100 of its hit points, in the rectangle 20 winds downwind";
    EXPECT_FALSE(downwind.IsBurning());
    EXPECT_EQ(upwind.GetFireLevel(), 0);
    EXPECT_EQ(near.m_nBurn, 2) << "once, although the unit stands in two cells";
    EXPECT_EQ(far.m_nBurn, 0);

    // The same fire over the same hut survived the pass before, so the new target state alone ends
    // it.
    hut.SetTargetState(3);
    m_field.UpdateFires();
    EXPECT_FALSE(pFire->IsActive()) << "a structure being destroyed feeds no fire";
}

TEST_F(BattlefieldPassesTest, OrientedEffectsFadeAndFollowTheFirstPlatformsNearestRecord)
{
    CWeatherParams& weather = m_field.GetWeatherParams();
    // The intensity is halved in each pass and the effect ends once it drops below 0.2: 1.0, 0.5,
    // 0.25, then 0.125.
    CWeatherFadeObj* pEffect = weather.CreateOrientedEffect(0, CPt2i(100, 100), 1.0, 0.5, 2.0, 1.0, 0.2, NO_VELOCITY,
                                                            0, 0, 1, COrientation(), 10.0);
    m_field.UpdateDriftingObjects();
    EXPECT_DOUBLE_EQ(pEffect->m_dIntensity, 1.0) << "nothing happens without a platform";

    CTerrain& platform = AddStructure(0x20, CRect(0, 0, 400, 400), 100);
    platform.m_aPositionedLists[2].Add(MakeRecord(CPt2i(900, 900), 0.0f));
    // At 20 units this record is the nearer one, so it gives the direction; the one at (900, 900)
    // has angle 0 and would move the effect another way. The 90.7 degrees count as 90.
    platform.m_aPositionedLists[2].Add(MakeRecord(CPt2i(120, 100), 90.7f));
    // The platform counts for the pass only once the terrain has been finalized.
    m_field.FinalizeTerrain();
    // Differs from the first effect in its mode, 2 in place of 1, with the same start, so only the
    // mode can explain that it stays put.
    CWeatherFadeObj* pStill = weather.CreateOrientedEffect(1, CPt2i(100, 100), 1.0, 0.5, 2.0, 1.0, 0.2, NO_VELOCITY,
                                                           0, 0, 2, COrientation(), 10.0);
    m_field.UpdateDriftingObjects();
    EXPECT_EQ(pEffect->m_ptPosition, CPt2i(110, 100)) << "(0, -10) turned by 90 degrees";
    EXPECT_DOUBLE_EQ(pEffect->m_dIntensity, 0.5);
    EXPECT_DOUBLE_EQ(pEffect->m_dSize, 2.0);
    EXPECT_EQ(pStill->m_ptPosition, CPt2i(100, 100)) << "mode 2 stays";
    m_field.UpdateDriftingObjects();
    EXPECT_TRUE(pEffect->IsActive()) << "0.25 is above 0.2";
    m_field.UpdateDriftingObjects();
    EXPECT_FALSE(pEffect->IsActive());
}

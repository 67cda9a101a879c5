// A fixed castle scenario run headless: placing the mesh-built structures, the category lists, and the
// exact main-stream draws of set-up and frames while a gate opens and closes and the flags sway.
#include <gtest/gtest.h>

#include <memory>

#include "MainCode/Battle3D/MeshStructures.h"
#include "MainCode/Battle3D/StructureTurning.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "Math/RandStream.h"

namespace {

// Builds a small battlefield from seven mesh records, places them as structures and runs structure
// frames, checking ids, flags, category lists and the exact number of draws from the main random
// stream. The fixture repeats one set-up for both tests: path map, cell grid, records, seed,
// placing, then the finishing calls on the field. The tests find structures by their index in the
// piece table, so its order matters: index 0 is the gate and index 6 the platform.
struct SPiece {
    unsigned nFlags;
    CPt2i at;
    float fFacing;
};

// Gate, standing and carried flags, ladder, keep, wall, platform on a free 4000 x 4000 map.
class CastleScenarioTest : public testing::Test {
protected:
    void SetUp() override
    {
        CBattlefieldInfo& info = m_field.GetBattlefieldInfo();
        ASSERT_TRUE(info.m_PathController.Init(4000, 4000, 100, 100, 0, false, 0));
        // 4000 / 100 gives 40 cells a side, so the loops cover the whole path map.
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 40; ++y)
                info.m_PathController.SetCell(CPt2i(x, y), 1);
        ASSERT_TRUE(m_field.InitCells(4000, 4000, 100));
        const SPiece aPieces[] = {
            {0x200000, {2000, 3000}, 0.0f},   {0x1000, {1500, 1500}, 0.0f}, {0x1000000, {1700, 1500}, 0.0f},
            {0x40000000, {500, 500}, 0.0f},   {0x2, {2000, 2000}, 0.0f},    {0x4000000, {1000, 3000}, 0.0f},
            {0x20 | 0x80000, {3000, 1000}, 90.0f},
        };
        int nId = 1;
        for (const SPiece& piece : aPieces)
        {
            auto pRecord = std::make_unique<CTerrainObjRecord>();
            pRecord->m_nId = nId++;
            pRecord->m_nType = TERRAIN_TYPE_MESH;
            pRecord->m_nFlags = static_cast<int>(piece.nFlags);
            pRecord->m_ptPosition = piece.at;
            pRecord->m_Facing.SetAngle(piece.fFacing);
            // The facing does not turn this rectangle: the platform at 90 degrees is still 200
            // wide along x and 100 along y.
            pRecord->m_Rects.push_back(CRect(piece.at.x - 100, piece.at.y - 50, piece.at.x + 100, piece.at.y + 50));
            info.m_TerrainObjRecords.Add(std::move(pRecord));
        }
        // This point lies inside the gate's rectangle (x 1900 to 2100). It stands in list 1, and
        // the gate is expected to end with army slot 1 and one defence point, while the platform
        // stays at -1.
        info.m_PointLists[1].push_back(CPt2i(1950, 3000));
        // Seeded right before placing, because the draws made while placing are part of the pinned
        // count.
        MATH_SeedRandom(RAND_STREAM_MAIN, 1234);
        ASSERT_EQ(B3D_PlaceMeshStructures(m_field, nullptr, CPt2i(0, 0)), 7);
        m_field.ValidAllDefensePoints();
        m_field.FinalizeTerrain();
    }

    CBattlefield m_field;
};

} // namespace

TEST_F(CastleScenarioTest, PlacingSetsFlagsSlotsAndLists)
{
    const CTerrainList& structures = m_field.GetStructures();
    const CTerrain& gate = *structures.GetAt(0);
    EXPECT_EQ(gate.m_nId, 101);
    EXPECT_TRUE(gate.IsFlag4Set()) << "gates get a fixed footprint";
    EXPECT_EQ(gate.m_nArmySlot, 1);
    EXPECT_EQ(gate.m_DefencePoints.size(), 1u);
    EXPECT_TRUE(structures.GetAt(6)->HasFlag(0x8)) << "0x80000 adds 0x8";
    EXPECT_EQ(structures.GetAt(6)->m_nArmySlot, -1);
    // The gate stands twice among the obstacles (a gate, and fixed footprint 0x4).
    const int anSizes[TERRAIN_LIST_COUNT] = {1, 1, 5, 0, 0, 1, 0, 1, 1};
    for (int k = 0; k < TERRAIN_LIST_COUNT; ++k)
        EXPECT_EQ(m_field.GetCategoryList(static_cast<ETerrainCategory>(k)).GetCount(), anSizes[k]) << k;
    EXPECT_EQ(m_field.FindStructureAt(CPt2i(2000, 3000), false, TERRAIN_GATE), &gate);
}

TEST_F(CastleScenarioTest, DrawsOfSetUpAndFramesArePinned)
{
    EXPECT_EQ(MATH_GetRandomDrawCount(), 9) << "carried flag 7, standing flag 2";
    CTerrain& gate = *m_field.GetStructures().GetAt(0);
    gate.SetTargetState(1);
    gate.m_nCloseDelay = 25;
    int nOpenedAt = -1;
    int nClosedAt = -1;
    for (int nFrame = 1; nFrame <= 200; ++nFrame)
    {
        // A whole cycle takes 86 + 25 + 85 = 196 frames, so the 200 of the loop leave four to
        // spare.
        B3D_RunStructureFrame(m_field);
        if (nOpenedAt < 0 && gate.GetCurrentState() == 1)
            nOpenedAt = nFrame;
        if (nOpenedAt > 0 && nClosedAt < 0 && gate.GetCurrentState() == 0)
            nClosedAt = nFrame;
    }
    // 409 in all: the gate's opening and closing must draw nothing from the main stream.
    EXPECT_EQ(MATH_GetRandomDrawCount(), 9 + 2 * 200) << "one sway draw per flag per frame";
    EXPECT_EQ(nOpenedAt, 86) << "85 degrees at one a frame";
    EXPECT_EQ(nClosedAt, 86 + 25 + 85) << "the close delay from the opening frame on, then back through 85 degrees";
    EXPECT_EQ(gate.m_fSwing, 0.0f);
}

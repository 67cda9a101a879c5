// Tests of the best defence point, blocking flags, units near a rectangle and segments crossing walls.
#include <gtest/gtest.h>

#include <memory>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainRectRecord.h"
#include "MainCode/Units/Unit.h"
#include "SmallField.h"
#include "MainCode/Units/UnitList.h"

namespace {

class BattlefieldDefenceTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The last row is blocked.
        ASSERT_TRUE(TEST_InitSmallField(m_field, [](int, int y) {
            // Row 19 covers y from 1900 to 1999, away from the structures and units the tests set
            // up.
            return y == 19 ? CPathMapInformation::CELL_BLOCKED : 1;
        }));
    }

    // Registers a solid structure with one rectangle. The states have to exist before a rectangle
    // can be added to them, and the footprint has to be complete before the structure is entered
    // into the cells, which are chosen by it.
    CTerrain& AddStructure(unsigned nFlags, const CRect& rect, const CPt2i& defence)
    {
        auto pTerrain = std::make_unique<CTerrain>(TERRAIN_TYPE_MESH, 1, COrientation(), rect.GetCenter(), defence);
        pTerrain->m_nFlags = nFlags;
        pTerrain->InitStates(CTerrainRectRecord(), &m_field);
        pTerrain->AddRectToState(rect, -1);
        pTerrain->m_bSolid = true;
        // Taken before the move: the structure list becomes the owner, while the cells and the
        // caller go on using the same object.
        CTerrain& terrain = *pTerrain;
        m_field.GetStructures().Add(std::move(pTerrain));
        m_field.AddStructureToCells(&terrain);
        return terrain;
    }

    // Enters the unit into the cells directly with a square of 10 around its point, so no army,
    // placement or random draw is involved.
    CUnit& AddUnit(int nSlot, int nType, const CPt2i& at)
    {
        m_units.push_back(std::make_unique<CUnit>(nSlot, at, COrientation(), nType));
        m_field.UpdateUnitCells(CRect(at.x - 5, at.y - 5, at.x + 5, at.y + 5), m_units.back().get());
        return *m_units.back();
    }

    CBattlefield m_field;
    std::vector<std::unique_ptr<CUnit>> m_units;
};

} // namespace

TEST_F(BattlefieldDefenceTest, BestDefencePointAndItsCandidates)
{
    CTerrain& near = AddStructure(0x80, CRect(400, 400, 500, 500), CPt2i(450, 520));
    CTerrain& far = AddStructure(0x80, CRect(1400, 400, 1500, 500), CPt2i(1450, 520));
    // Once a structure has points of its own in this list, they replace its main point: (1450,
    // 520) is not among the candidates.
    far.m_DefencePoints.push_back(CPt2i(1400, 530));
    far.m_DefencePoints.push_back(CPt2i(1500, 530));
    CPt2iList candidates;
    // From (400, 600) the near point is about 94 away and the far ones about 1000, so a reach of
    // 2000 takes in both structures and the nearest point wins.
    EXPECT_EQ(m_field.FindBestDefencePoint(COrientation(), CPt2i(400, 600), m_field.GetStructures(), candidates, 2000,
                                           0, false, 0),
              CPt2i(450, 520));
    EXPECT_EQ(candidates.size(), 3u) << "the near one's main point and the far one's two";
    EXPECT_EQ(candidates.Front(), CPt2i(450, 520));
    candidates.clear();
    // A reach of 50 is less than the 94 to the nearest point.
    EXPECT_EQ(m_field.FindBestDefencePoint(COrientation(), CPt2i(400, 600), m_field.GetStructures(), candidates, 50, 0,
                                           false, 0),
              CPt2i(400, 600))
        << "none within reach: the point itself";
    // Both structures carry 0x80, so the mask leaves none to choose from.
    EXPECT_EQ(m_field.FindBestDefencePoint(COrientation(), CPt2i(400, 600), m_field.GetStructures(), candidates, 2000,
                                           0x80, false, 0),
              CPt2i(400, 600))
        << "excluded kinds";
    // Keeps the compiler from warning about a variable that is otherwise not read.
    static_cast<void>(near);
}

TEST_F(BattlefieldDefenceTest, BlockingFlagsByWhatStandsThere)
{
    // The unit that asks is ignored in the answer: the last case lies right on it and expects 0.
    CUnit& asking = AddUnit(0, 0, CPt2i(100, 100));
    AddUnit(0, 3, CPt2i(300, 300));
    AddUnit(1, 6, CPt2i(600, 300));
    AddStructure(0x100000 | 0x4, CRect(800, 250, 900, 350), PT2I_NONE);
    // In order: a unit of the same slot, one of another slot, the structure, blocked ground in row
    // 19 and the asking unit's own place. The flags depend on the slot and type of what stands
    // there.
    const struct
    {
        CRect rect;
        unsigned nExpected;
    } aCases[] = {
        {CRect(290, 290, 310, 310), 0x8002},
        {CRect(590, 290, 610, 310), 0x8400},
        {CRect(840, 290, 860, 310), 0x1 | 0x2000 | 0x4000},
        {CRect(100, 1910, 120, 1930), 0x1008000},
        {CRect(95, 95, 105, 105), 0},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(m_field.GetBlockingFlags(c.rect, &asking), c.nExpected) << std::hex << c.rect.left;
}

TEST_F(BattlefieldDefenceTest, UnitsNearARectangleAndSegmentsCrossingWalls)
{
    AddUnit(0, 0, CPt2i(550, 520));
    AddUnit(1, 0, CPt2i(560, 510));
    // Inside the rectangle, but 94 and 44 from its centre (500, 500), which is about 104 and
    // beyond the limit of 100. The other two are about 54 and 61 away.
    AddUnit(1, 0, CPt2i(594, 544));
    CUnitList friends;
    CUnitList others;
    m_field.CollectUnitsNearRect(CRect(400, 450, 600, 550), friends, others, 0, true, true);
    EXPECT_EQ(friends.GetSize(), 1);
    EXPECT_EQ(others.GetSize(), 1) << "the corner unit lies beyond 100 (the shorter side) from the centre";
    // The two structures differ in their flags: 0x4000000 counts as a wall, 0x80 only as a
    // structure.
    AddStructure(0x4000000, CRect(1000, 1000, 1200, 1020), PT2I_NONE);
    AddStructure(0x80, CRect(1000, 1500, 1200, 1520), PT2I_NONE);
    EXPECT_TRUE(m_field.IsSegmentCrossingWall(CPt2i(1100, 900), CPt2i(1100, 1100)));
    EXPECT_FALSE(m_field.IsSegmentCrossingWall(CPt2i(1100, 1400), CPt2i(1100, 1600))) << "not a wall";
    EXPECT_TRUE(m_field.IsSegmentCrossingStructure(CPt2i(1100, 1400), CPt2i(1100, 1600)));
    // The segment lies wholly inside the wall but is only about 5.7 long, and segments this short
    // are not tested.
    EXPECT_FALSE(m_field.IsSegmentCrossingStructure(CPt2i(1100, 1008), CPt2i(1104, 1012))) << "shorter than 8";
}

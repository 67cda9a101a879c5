// Tests of the battlefield's cells: cell ranges, unit and structure registration and the area queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Common/AllocationCount.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/UnitList.h"

namespace {

// A 2000 x 1000 map of 100-unit cells with a few units.
class BattlefieldCellsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_field.InitCells(1000, 2000, 100)); }

    CUnit& AddUnit(int nSlot, const CRect& rect)
    {
        m_units.push_back(std::make_unique<CUnit>(nSlot, rect.GetCenter(), COrientation(), 0));
        CUnit& unit = *m_units.back();
        m_field.UpdateUnitCells(rect, &unit);
        return unit;
    }

    CBattlefield m_field;
    std::vector<std::unique_ptr<CUnit>> m_units;
};

} // namespace

TEST_F(BattlefieldCellsTest, CellRangesAreClippedToTheGrid)
{
    const struct
    {
        CRect rect;
        SCellRange expected;
    } aCases[] = {
        {CRect(150, 250, 420, 260), {1, 4, 2, 2}},
        {CRect(-50, -50, 10, 10), {0, 0, 0, 0}},
        {CRect(-500, 0, -200, 10), {0, -2, 0, 0}},
        {CRect(1950, 900, 5000, 5000), {19, 19, 9, 9}},
        {CRect(0, 0, 0, 0), {0, -1, 0, -1}},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(m_field.GetCellRange(c.rect), c.expected) << c.rect.left << "," << c.rect.top;
}

TEST_F(BattlefieldCellsTest, UnitsAreRegisteredPerCellAndCountedOncePerUnitInTheRatio)
{
    CUnit& spanning = AddUnit(0, CRect(190, 190, 210, 210)); // four cells
    AddUnit(1, CRect(500, 500, 520, 520));
    CUnitList friends;
    CUnitList others;
    m_field.CollectUnitsInRect(CRect(0, 0, 1000, 1000), &friends, &others, 0);
    EXPECT_EQ(friends.GetSize(), 4) << "appended once per cell it touches";
    EXPECT_EQ(others.GetSize(), 1);

    int nFriend = 0, nFriendSecond = 0, nOther = 0, nOtherSecond = 0;
    const float fRatio = m_field.GetStrengthRatioInRect(0, CRect(0, 0, 1000, 1000), nFriend, nFriendSecond, nOther,
                                                        nOtherSecond);
    EXPECT_EQ(nFriend, 14);
    EXPECT_EQ(nOther, 14);
    EXPECT_FLOAT_EQ(fRatio, 0.5f) << "a unit on cell borders counts once";
    EXPECT_FLOAT_EQ(m_field.GetStrengthRatioInRect(0, CRect(1500, 0, 1600, 100), nFriend, nFriendSecond, nOther,
                                                   nOtherSecond),
                    0.5f);

    m_field.UpdateUnitCells(UNIT_UNREGISTERED_RECT, &spanning);
    EXPECT_EQ(spanning.m_rcRegistered, UNIT_UNREGISTERED_RECT) << "taken out, the unit has no cells";
    EXPECT_EQ(m_field.GetCell(1, 1)->CountUnits(-1), 0);
    m_field.UpdateUnitCells(CRect(1010, 10, 1020, 20), &spanning);
    EXPECT_EQ(m_field.GetCell(10, 0)->CountUnits(0), 1);
    EXPECT_EQ(m_field.GetCell(1, 1)->CountUnits(-1), 0);
}

// The number of entries the unit has over all cells of the grid.
static int CountEntries(CBattlefield& field, const CUnit& unit)
{
    int n = 0;
    for (int i = 0; i < field.GetColumnCount(); ++i)
        for (int j = 0; j < field.GetRowCount(); ++j)
            for (const CCellUnits& units : field.GetCell(i, j)->m_Units)
                n += static_cast<int>(std::count(units.begin(), units.end(), &unit));
    return n;
}

TEST_F(BattlefieldCellsTest, AUnitStandsInExactlyTheCellsOfItsRegisteredRectangle)
{
    // Each step re-registers the unit (the unregistered mark takes it out); then it must stand once in each cell
    // its rectangle touches and nowhere else.
    const struct
    {
        CRect rect;
        int nCells;
    } aSteps[] = {
        {CRect(190, 190, 210, 210), 4},
        {UNIT_UNREGISTERED_RECT, 0},
        {CRect(190, 190, 210, 210), 4}, // back under the same cells it left
        {CRect(195, 195, 215, 215), 4},
        {UNIT_UNREGISTERED_RECT, 0},
        {UNIT_UNREGISTERED_RECT, 0},
        {CRect(1010, 10, 1020, 20), 1},
        {CRect(1010, 10, 1120, 20), 2},
    };
    CUnit& unit = AddUnit(0, CRect(500, 500, 520, 520));
    for (const auto& step : aSteps) {
        m_field.UpdateUnitCells(step.rect, &unit);
        EXPECT_EQ(unit.m_rcRegistered, step.rect);
        EXPECT_EQ(CountEntries(m_field, unit), step.nCells) << step.rect.left << "," << step.rect.top;
        if (step.nCells > 0) {
            EXPECT_EQ(m_field.GetCell(step.rect.left / 100, step.rect.top / 100)->CountUnits(0), 1);
        }
    }
}

// The list of registered units holds exactly the units standing in some cell, each once, each at its own place.
static void ExpectRegisteredListMatchesCells(CBattlefield& field, const std::vector<std::unique_ptr<CUnit>>& units,
                                             const char* pszStep)
{
    const std::vector<CUnit*>& listed = field.GetRegisteredUnits();
    size_t nInCells = 0;
    for (const auto& pUnit : units) {
        const bool bInCells = CountEntries(field, *pUnit) > 0;
        nInCells += bInCells;
        EXPECT_EQ(std::count(listed.begin(), listed.end(), pUnit.get()), bInCells ? 1 : 0)
            << pszStep << ", unit at " << pUnit->GetPosition().x;
        if (bInCells) {
            EXPECT_EQ(listed[static_cast<size_t>(pUnit->m_nRegisteredIndex)], pUnit.get()) << pszStep;
        }
    }
    EXPECT_EQ(listed.size(), nInCells) << pszStep;
}

TEST_F(BattlefieldCellsTest, TheRegisteredListFollowsTheCells)
{
    AddUnit(0, CRect(190, 190, 210, 210));
    AddUnit(1, CRect(500, 500, 520, 520));
    AddUnit(7, CRect(600, 600, 620, 620)); // no cell takes a unit of slot 7
    AddUnit(2, CRect(700, 700, 720, 720));
    ExpectRegisteredListMatchesCells(m_field, m_units, "set up");
    const struct
    {
        size_t nUnit;
        CRect rect;
        const char* pszStep;
    } aSteps[] = {
        {0, UNIT_UNREGISTERED_RECT, "the first listed leaves"},
        {0, UNIT_UNREGISTERED_RECT, "leaves again"},
        {3, CRect(900, 900, 1010, 990), "moves under more cells"},
        {0, CRect(190, 190, 210, 210), "comes back"},
        {1, CRect(2500, 10, 2600, 20), "off the grid"},
        {1, CRect(1500, 10, 1600, 20), "back on the grid"},
        {3, UNIT_UNREGISTERED_RECT, "the last listed leaves"},
        {2, CRect(610, 610, 630, 630), "slot 7 moves"},
    };
    for (const auto& step : aSteps) {
        m_field.UpdateUnitCells(step.rect, m_units[step.nUnit].get());
        ExpectRegisteredListMatchesCells(m_field, m_units, step.pszStep);
    }
    // New cells hold nobody; a unit registered anew under other cells is listed again.
    ASSERT_TRUE(m_field.InitCells(1000, 2000, 100));
    ExpectRegisteredListMatchesCells(m_field, m_units, "new cells");
    m_field.UpdateUnitCells(CRect(300, 300, 320, 320), m_units[1].get());
    ExpectRegisteredListMatchesCells(m_field, m_units, "registered in the new cells");
    m_field.Reset();
    ExpectRegisteredListMatchesCells(m_field, m_units, "reset");
    m_field.UpdateUnitCells(CRect(400, 400, 420, 420), m_units[0].get());
    ExpectRegisteredListMatchesCells(m_field, m_units, "registered after the reset");
}

TEST_F(BattlefieldCellsTest, EnemyNearAndEnemiesAhead)
{
    const CArmy army(0);
    AddUnit(0, CRect(1000, 1000 - 100, 1010, 1000 - 90));
    EXPECT_FALSE(m_field.IsEnemyNear(CPt2i(1000, 600), army)) << "own units do not count";
    CUnit& enemy = AddUnit(1, CRect(880, 560, 890, 570));
    EXPECT_TRUE(m_field.IsEnemyNear(CPt2i(1000, 600), army));
    EXPECT_FALSE(m_field.IsEnemyNear(CPt2i(1500, 600), army));

    COrientation west;
    west.SetAngle(270.0f);
    CUnitList ahead;
    m_field.CollectEnemiesAhead(west, 200, 0, CPt2i(1000, 600), ahead);
    ASSERT_EQ(ahead.GetSize(), 1) << "the rectangle (800, 500, 1000, 700)";
    EXPECT_EQ(ahead.GetAt(0), &enemy);
    ahead.Clear();
    m_field.CollectEnemiesAhead(west, 200, 0, CPt2i(1300, 600), ahead);
    EXPECT_EQ(ahead.GetSize(), 0);
}

TEST_F(BattlefieldCellsTest, StructuresMoveBetweenCellsAndAreFound)
{
    CTerrain gate(TERRAIN_TYPE_MESH, 1, COrientation(), CPt2i(300, 300), PT2I_NONE);
    gate.m_apStates[0] = std::make_unique<CTerrainState>();
    gate.m_apStates[0]->m_Footprint.push_back(CRect(250, 290, 350, 310));
    gate.m_bSolid = true;
    gate.m_nFlags = 0x100000;
    m_field.AddStructureToCells(&gate);
    EXPECT_EQ(m_field.GetCell(2, 2)->m_Structures.size(), 1u) << "widened to 240..352";
    EXPECT_TRUE(m_field.GetCell(1, 2)->m_Structures.empty());
    EXPECT_EQ(m_field.GetCell(3, 3)->m_Structures.size(), 1u);
    EXPECT_EQ(m_field.FindStructureAt(CPt2i(350, 310), false, 0x300000), &gate) << "edges included";
    EXPECT_EQ(m_field.FindStructureAt(CPt2i(300, 300), false, 0x2), nullptr);
    EXPECT_EQ(m_field.FindStructureAt(CPt2i(-1, 300), false, 0xFFFFFFFF), nullptr);
    // Projectiles ask this of every structure in their cells each frame.
    if (TEST_CanCountAllocations()) {
        const long nAllocations = TEST_CountAllocations([&] {
            for (bool bPlaced : {false, true}) m_field.FindStructureAt(CPt2i(300, 300), bPlaced, 0x100000);
        });
        EXPECT_EQ(nAllocations, 0);
    }

    CTerrainList solid;
    m_field.CollectSolidStructuresInRect(CRect(200, 200, 400, 400), solid);
    EXPECT_EQ(solid.GetCount(), 4) << "once per meeting rectangle and cell";
    CTerrainList objects;
    m_field.CollectObjectsInRect(CRect(200, 200, 400, 400), objects, 0x100000);
    EXPECT_EQ(objects.GetCount(), 1);

    gate.m_apStates[1] = std::make_unique<CTerrainState>();
    gate.m_apStates[1]->m_Footprint.push_back(CRect(1250, 290, 1350, 310));
    m_field.MoveStructureInCells(&gate, 0, 1);
    EXPECT_TRUE(m_field.GetCell(3, 3)->m_Structures.empty());
    EXPECT_EQ(m_field.GetCell(12, 2)->m_Structures.size(), 1u);
}

// A front moving over the field: units of two armies step into cells never entered before, a cell at a time, while
// the cells behind them empty. The arrays of the cells left serve the cells entered, so after the first step (which
// may need arrays of its own) the steps allocate nothing; the cells hold exactly the units over them throughout.
TEST_F(BattlefieldCellsTest, UnitsSteppingIntoNewCellsAllocateNothing)
{
    if (!TEST_CanCountAllocations()) GTEST_SKIP() << "allocations are counted through the sanitizer's hooks";
    std::vector<CUnit*> front;
    for (int i = 0; i < 6; ++i) front.push_back(&AddUnit(i % 2, CRect(20, 100 * i + 20, 60, 100 * i + 60)));
    // One of them spans two rows of cells, another stands in a crowd of its own army.
    front.push_back(&AddUnit(0, CRect(20, 180, 60, 220)));
    for (int i = 0; i < 5; ++i) front.push_back(&AddUnit(1, CRect(25 + i, 325, 55 + i, 355)));
    for (int nColumn = 1; nColumn < 20; ++nColumn) {
        const long nAllocations = TEST_CountAllocations([&] {
            for (CUnit* pUnit : front) {
                CRect rect = pUnit->m_rcRegistered;
                rect.left += 100;
                rect.right += 100;
                m_field.UpdateUnitCells(rect, pUnit);
            }
        });
        if (nColumn > 1) {
            EXPECT_EQ(nAllocations, 0) << "column " << nColumn;
        }
        EXPECT_EQ(m_field.GetCell(nColumn, 3)->CountUnits(1), 6) << "column " << nColumn;
        EXPECT_EQ(m_field.GetCell(nColumn, 2)->CountUnits(0), 2) << "column " << nColumn;
        EXPECT_TRUE(m_field.GetCell(nColumn - 1, 3)->IsEmpty()) << "column " << nColumn;
    }
}

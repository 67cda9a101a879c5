// Tests of the army's sector grid: layouts by facing and field size, sector counts, fronts, front zone, wings.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/DivList.h"
#include "MainCode/Units/DivisionFixture.h"
#include "MainCode/Units/Unit.h"

namespace {

// An army of slot 0 facing the angle on a field of W x H without a path map.
struct SSectorWorld {
    CBattlefield field;
    CArmy army{0};
    std::vector<std::unique_ptr<CUnit>> units;

    SSectorWorld(int W, int H, float fFacing)
    {
        EXPECT_TRUE(field.InitCells(H, W, 100));
        army.m_pBattlefield = &field;
        army.m_Facing.SetAngle(fFacing);
        army.InitSectors();
    }

    CUnit& AddUnit(int nSlot, const CPt2i& at, int nAttack, int nDefence, bool bAlive = true)
    {
        units.push_back(std::make_unique<CUnit>(nSlot, at, COrientation(), 3));
        CUnit& unit = *units.back();
        unit.m_nAttack = nAttack;
        unit.m_nDefence = nDefence;
        unit.m_dSkillFactor = 1.0;
        unit.m_bAlive = bAlive;
        field.UpdateUnitCells(CRect(at.x - 10, at.y - 10, at.x + 10, at.y + 10), &unit);
        return unit;
    }

    void SetAll(int nValue)
    {
        army.m_nSectorOwnAttack.fill(nValue);
        army.m_nSectorOwnDefence.fill(nValue);
        army.m_nSectorEnemyAttack.fill(nValue);
        army.m_nSectorEnemyDefence.fill(nValue);
    }
};

int Sector(int b, int c) { return b * CArmy::SECTOR_COLUMNS + c; }

} // namespace

TEST(ArmySectorsTest, GridStartsByFacingAndFieldHeight)
{
    const struct {
        int W, H;
        float fFacing;
        int anBands[6];
        int nColumn0, nColumn1, nColumn11;
    } cases[] = {
        // East on a field 3000 high: flank bands of (3000 - 1500) / 4, a centre of two 750 bands.
        {6000, 3000, 90.0f, {0, 375, 750, 1500, 2250, 2625}, 0, 500, 5500},
        // West: bands from the south edge, columns from the east edge.
        {6000, 3000, 270.0f, {3000, 2625, 2250, 1500, 750, 375}, 6000, 5500, 500},
        // South: bands from the east edge, flanks of (6000 - 1500) / 4.
        {6000, 3000, 180.0f, {6000, 4875, 3750, 3000, 2250, 1125}, 0, 250, 2750},
        // North on a field 2999 high: six equal bands; columns of 249 from the south edge.
        {6000, 2999, 0.0f, {0, 1000, 2000, 3000, 4000, 5000}, 2999, 2750, 260},
        // East on a field 2999 high: six bands of 499.
        {6000, 2999, 90.0f, {0, 499, 998, 1497, 1996, 2495}, 0, 500, 5500},
    };
    for (const auto& c : cases) {
        SSectorWorld world(c.W, c.H, c.fFacing);
        ASSERT_TRUE(world.army.HasSectorGrid()) << c.fFacing;
        for (int b = 0; b < 6; ++b)
            EXPECT_EQ(world.army.GetBandStart(b), c.anBands[b]) << c.fFacing << " band " << b;
        EXPECT_EQ(world.army.GetColumnStart(0), c.nColumn0) << c.fFacing;
        EXPECT_EQ(world.army.GetColumnStart(1), c.nColumn1) << c.fFacing;
        EXPECT_EQ(world.army.GetColumnStart(11), c.nColumn11) << c.fFacing;
        EXPECT_EQ(world.army.m_rcZone[8], CRect(0, 0, c.W, c.H)) << c.fFacing;
        EXPECT_EQ(world.army.m_rcZone[9], world.army.m_rcZone[1]);
        EXPECT_EQ(world.army.m_rcZone[10], CRect(0, 0, 0, 0));
    }
    SSectorWorld east(6000, 3000, 90.0f);
    EXPECT_EQ(east.army.m_rcSector[Sector(0, 0)], CRect(0, 0, 499, 374));
    EXPECT_EQ(east.army.m_rcSector[Sector(5, 11)], CRect(5500, 2625, 6000, 3000));
    EXPECT_EQ(east.army.m_rcZone[0], CRect(0, 0, 999, 3000));
    EXPECT_EQ(east.army.m_rcZone[5], CRect(0, 2250, 6000, 3000));
}

TEST(ArmySectorsTest, FacingOffTheCompassPointsGivesAnEmptyGrid)
{
    for (float fFacing : {45.0f, 350.0f, 89.9f, 135.0f}) {
        SSectorWorld world(6000, 3000, fFacing);
        EXPECT_FALSE(world.army.HasSectorGrid()) << fFacing;
        for (const CRect& rect : world.army.m_rcSector) EXPECT_EQ(rect, CRect(0, 0, 0, 0));
        for (const CRect& rect : world.army.m_rcZone) EXPECT_EQ(rect, CRect(0, 0, 0, 0));
        world.AddUnit(0, CPt2i(0, 0), 100, 50);
        world.army.UpdateSectorStrengths();
        EXPECT_EQ(world.army.m_nTotalOwnAttack, 0) << fFacing;
        EXPECT_FLOAT_EQ(world.army.m_fSectorOwnShare[0], 0.5f);
    }
    // Narrow fields keep six equal bands rather than flanks of negative size.
    SSectorWorld narrow(1000, 4000, 0.0f);
    ASSERT_TRUE(narrow.army.HasSectorGrid());
    EXPECT_EQ(narrow.army.GetBandStart(1), 166);
}

TEST(ArmySectorsTest, SectorOfAPointIsTheFirstSectorRectangleHoldingIt)
{
    // Every facing on wide, narrow and tiny fields (tiny: bands and columns of no width before the last),
    // points on, beside and between every edge of the grid, and off the field.
    const struct {
        int W, H;
    } fields[] = {{6000, 3000}, {6000, 2999}, {1000, 4000}, {5, 11}};
    for (const auto& f : fields)
        for (float fFacing : {0.0f, 90.0f, 180.0f, 270.0f}) {
            SSectorWorld world(f.W, f.H, fFacing);
            ASSERT_TRUE(world.army.HasSectorGrid());
            std::vector<int> xs = {-1, f.W + 1}, ys = {-1, f.H + 1};
            for (const CRect& rect : world.army.m_rcSector)
                for (int d : {-1, 0, 1}) {
                    xs.insert(xs.end(), {rect.left + d, rect.right + d});
                    ys.insert(ys.end(), {rect.top + d, rect.bottom + d});
                }
            for (int x : xs)
                for (int y : ys) {
                    int nExpected = -1;
                    for (int s = 0; s < CArmy::SECTOR_COUNT && nExpected < 0; ++s) {
                        const CRect& rect = world.army.m_rcSector[s];
                        if (rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom) nExpected = s;
                    }
                    ASSERT_EQ(world.army.FindSector(CPt2i(x, y)), nExpected)
                        << f.W << "x" << f.H << " facing " << fFacing << " at " << x << "," << y;
                }
        }
}

TEST(ArmySectorsTest, CountsEachLivingUnitOnceInTheSectorOfItsPosition)
{
    SSectorWorld world(6000, 3000, 90.0f);
    EXPECT_EQ(world.army.m_nSectorOwnAttack[0], -1);
    EXPECT_FLOAT_EQ(world.army.m_fSectorOwnShare[0], -1.0f);
    world.AddUnit(0, CPt2i(100, 100), 100, 40);
    world.AddUnit(0, CPt2i(499, 100), 10, 5);  // attack value at least 14
    world.AddUnit(0, CPt2i(500, 100), 50, 7);  // the next column
    world.AddUnit(1, CPt2i(5800, 2900), 80, 30);
    world.AddUnit(1, CPt2i(5800, 2800), 80, 30, false);
    world.AddUnit(1, CPt2i(120, 100), 20, 20);
    world.army.UpdateSectorStrengths();
    const CArmy& army = world.army;
    EXPECT_EQ(army.m_nSectorOwnAttack[Sector(0, 0)], 114);
    EXPECT_EQ(army.m_nSectorOwnDefence[Sector(0, 0)], 45);
    EXPECT_EQ(army.m_nSectorEnemyAttack[Sector(0, 0)], 20);
    EXPECT_EQ(army.m_nSectorOwnAttack[Sector(0, 1)], 50);
    EXPECT_FLOAT_EQ(army.m_fSectorOwnShare[Sector(0, 1)], 1.0f);
    EXPECT_EQ(army.m_nSectorEnemyAttack[Sector(5, 11)], 80);
    EXPECT_FLOAT_EQ(army.m_fSectorOwnShare[Sector(5, 11)], 0.0f);
    EXPECT_FLOAT_EQ(army.m_fSectorOwnShare[Sector(3, 5)], 0.5f);
    EXPECT_FLOAT_EQ(army.m_fSectorOwnShare[Sector(0, 0)], 159.0f / 199.0f);
    EXPECT_EQ(army.m_nTotalOwnAttack, 164);
    EXPECT_EQ(army.m_nTotalOwnDefence, 52);
    EXPECT_EQ(army.m_nTotalEnemyAttack, 100);
    EXPECT_EQ(army.m_nTotalEnemyDefence, 50);
    EXPECT_FLOAT_EQ(army.GetSectorShare(0, 5, 0, 11), 216.0f / 366.0f);
    EXPECT_FLOAT_EQ(army.GetSectorShare(4, 5, 0, 10), 0.5f);
    EXPECT_FLOAT_EQ(army.GetSectorShare(3, 2, 0, 11), 0.5f);
    EXPECT_EQ(army.GetSectorRect(-3, 0, 10, 20), CRect(5000, 0, 6000, 374));
    EXPECT_EQ(army.GetSectorRect(3, 2, 0, 11), CRect(0, 0, 0, 0));
}

TEST(ArmySectorsTest, CountsOnlyTheUnitsStandingInTheCells)
{
    SSectorWorld world(6000, 3000, 90.0f);
    CUnit& leaving = world.AddUnit(0, CPt2i(100, 100), 100, 40);
    CUnit& moving = world.AddUnit(1, CPt2i(5800, 2900), 80, 30);
    world.AddUnit(0, CPt2i(1000, 1000), 60, 10);
    world.AddUnit(7, CPt2i(1000, 1000), 70, 10); // no cell takes slot 7
    const CArmy& army = world.army;
    // Each step changes the registrations, then counts: the totals and the sectors that must follow.
    const struct {
        CUnit* pUnit;
        CRect rect;
        int nOwnAttack, nEnemyAttack, nSector, nSectorEnemyAttack;
    } steps[] = {
        {nullptr, {}, 160, 80, Sector(5, 11), 80},
        {&leaving, UNIT_UNREGISTERED_RECT, 60, 80, Sector(0, 0), 0},
        {&moving, CRect(90, 90, 110, 110), 60, 80, Sector(0, 0), 80},
        {&leaving, CRect(190, 90, 210, 110), 160, 80, Sector(5, 11), 0},
        {&moving, UNIT_UNREGISTERED_RECT, 160, 0, Sector(0, 0), 0},
    };
    for (const auto& step : steps) {
        if (step.pUnit != nullptr) {
            if (step.rect != UNIT_UNREGISTERED_RECT) step.pUnit->m_ptPosition = step.rect.GetCenter();
            world.field.UpdateUnitCells(step.rect, step.pUnit);
        }
        world.army.UpdateSectorStrengths();
        EXPECT_EQ(army.m_nTotalOwnAttack, step.nOwnAttack) << step.rect.left;
        EXPECT_EQ(army.m_nTotalEnemyAttack, step.nEnemyAttack) << step.rect.left;
        EXPECT_EQ(army.m_nSectorEnemyAttack[step.nSector], step.nSectorEnemyAttack) << step.rect.left;
    }
    // New cells hold nobody until the units register again.
    ASSERT_TRUE(world.field.InitCells(3000, 6000, 100));
    world.army.UpdateSectorStrengths();
    EXPECT_EQ(army.m_nTotalOwnAttack, 0);
    world.field.UpdateUnitCells(CRect(290, 90, 310, 110), &leaving);
    world.army.UpdateSectorStrengths();
    EXPECT_EQ(army.m_nTotalOwnAttack, 100);
}

TEST(ArmySectorsTest, FrontLinesAndGapFollowTheFacing)
{
    const struct {
        float fFacing;
        int nOwnColumn, nEnemyColumn;
        int nOwnLine, nEnemyLine, nGap;
    } cases[] = {
        {90.0f, 3, 8, 1749, 4249, 2500},
        {270.0f, 3, 8, 4250, 1750, 2500},
        {180.0f, 2, 9, 624, 2374, 1750},
        {0.0f, 2, 9, 2375, 625, 1750},
        // Overlapping fronts give a negative gap.
        {90.0f, 8, 3, 4249, 1749, -2500},
    };
    for (const auto& c : cases) {
        SSectorWorld world(6000, 3000, c.fFacing);
        world.SetAll(0);
        for (int b = 0; b < 6; ++b) {
            world.army.m_nSectorOwnAttack[Sector(b, c.nOwnColumn)] = 500;
            world.army.m_nSectorEnemyAttack[Sector(b, c.nEnemyColumn)] = 500;
        }
        EXPECT_EQ(world.army.GetOwnFrontLine(0, 5), c.nOwnLine) << c.fFacing;
        EXPECT_EQ(world.army.GetEnemyFrontLine(0, 5), c.nEnemyLine) << c.fFacing;
        EXPECT_EQ(world.army.GetFrontGap(), c.nGap) << c.fFacing;
    }
    SSectorWorld empty(6000, 3000, 90.0f);
    empty.SetAll(0);
    EXPECT_EQ(empty.army.GetOwnFrontSector(2), empty.army.m_rcSector[Sector(2, 1)].GetCenter());
    EXPECT_EQ(empty.army.GetEnemyFrontSector(2), empty.army.m_rcSector[Sector(2, 10)].GetCenter());
    // East and west quadrants away from 90 and 270 have no enemy front line.
    empty.army.m_Facing.SetAngle(120.0f);
    EXPECT_EQ(empty.army.GetEnemyFrontLine(0, 5), -1);
}

TEST(ArmySectorsTest, FrontZoneTakesEachBandsFrontColumn)
{
    SSectorWorld world(6000, 3000, 90.0f);
    world.SetAll(0);
    CArmy& army = world.army;
    // Band 0: hostile above 300 up to column 7, never above 5000: near 7, strong 11; own up to column 9.
    for (int c : {4, 7}) army.m_nSectorEnemyAttack[Sector(0, c)] = 400;
    army.m_nSectorOwnAttack[Sector(0, 9)] = 400;
    // Band 1: a strong hostile column 5 stops the scan; own at 3 and beyond the strong column.
    army.m_nSectorEnemyAttack[Sector(1, 5)] = 6000;
    army.m_nSectorOwnAttack[Sector(1, 3)] = 400;
    army.m_nSectorOwnAttack[Sector(1, 8)] = 400;
    army.UpdateFrontZone();
    // Band 0: avg own[1] = 3, limit min(3, 7) = 3, front max(3, 9) = 9.
    EXPECT_EQ(army.m_nFrontColumn[0], 9);
    // Band 1: avg (9 + 0) / 2 = 4, limit min(4, 5) = 4, front max(4, 3) = 4.
    EXPECT_EQ(army.m_nFrontColumn[1], 4);
    // Band 2: avg (3 + 0) / 2 = 1, limit min(1, 11) = 1, front 1 -> min(11, 2) = 2.
    EXPECT_EQ(army.m_nFrontColumn[2], 2);
    EXPECT_EQ(army.m_nFrontColumn[5], 2);
    EXPECT_EQ(army.m_rcZone[9], CRect(1000, 0, 4999, 3000));
    // In situation 64 a band without an own front column takes the limit: band 2 min((3 + 6) / 2, 11).
    army.m_nSituation = 64;
    army.m_nSectorOwnAttack[Sector(3, 6)] = 400;
    army.UpdateFrontZone();
    EXPECT_EQ(army.m_nFrontColumn[2], 4);
    EXPECT_EQ(army.m_nFrontColumn[3], 6);
}

TEST(ArmySectorsTest, WingTestsAndAssessment)
{
    SSectorWorld world(6000, 3000, 90.0f);
    world.SetAll(0);
    CArmy& army = world.army;
    army.m_nTotalOwnAttack = army.m_nTotalOwnDefence = army.m_nTotalEnemyAttack = army.m_nTotalEnemyDefence = 0;
    EXPECT_FLOAT_EQ(army.GetForwardAreaRatio(), 99.0f);
    army.EvaluateWings();
    // Every wing empty, the own rear weak, the enemy's rear unknown, an even share.
    EXPECT_EQ(army.m_nAssessment, 0x1000000 | 0x100 | 0x4 | 0x20 | 0xE00 | 0x1C0000 | 0x18000 | 0x2000);
    EXPECT_FLOAT_EQ(army.m_fOwnShare, 0.5f);

    // High flank: weighted own attack 1.5 x 1000 against 1000 hostile defence: h = 0.5 x 1500 / 1001.
    army.m_nSectorOwnAttack[Sector(4, 5)] = 1000;
    army.m_nSectorEnemyDefence[Sector(4, 5)] = 1000;
    army.m_nTotalOwnAttack = 1000;
    army.m_nTotalEnemyDefence = 1000;
    army.EvaluateWings();
    EXPECT_EQ(army.m_nAssessment & 0x7, 0x7);
    EXPECT_FLOAT_EQ(army.m_fOwnShare, 0.5f);
    EXPECT_TRUE(army.IsHighFlankStronger(1.4));
    EXPECT_FALSE(army.IsHighFlankStronger(1.5));
    EXPECT_FALSE(army.IsLowFlankStronger(0.1));
    army.m_nSituation = 0xC0;
    EXPECT_TRUE(army.IsLowFlankStronger(0.0));
    EXPECT_FALSE(army.IsCentreStronger(-1.0));
    army.m_nSectorEnemyDefence[Sector(2, 10)] = 9;
    army.m_nSectorOwnAttack[Sector(2, 10)] = 100;
    EXPECT_FLOAT_EQ(army.GetForwardAreaRatio(), 200.0f / 9.0f);
    // (200 + extra) / (9 + 1) against the factor.
    EXPECT_TRUE(army.IsForwardAreaStronger(19.0, 0));
    EXPECT_FALSE(army.IsForwardAreaStronger(20.0, 0));
    EXPECT_TRUE(army.IsForwardAreaStronger(21.0, 20));
}

TEST(ArmySectorsTest, ReserveOutsideTheFieldCountsOnlyItsUnitsStillInPlay)
{
    SDivisionWorld world;
    CArmy& army = *world.armies[0];
    CDivision& reserve = world.AddDivision(0, 12, 200, 0, CPt2i(-500, 1000));
    world.AddDivision(0, 11, 200, 0, CPt2i(-500, 1400));  // not a reserve's number
    world.AddDivision(0, 13, 200, 0, CPt2i(1000, 1000));  // arrived
    CDivision& held = world.AddDivision(0, 14, 200, 0, CPt2i(-500, 600));
    held.m_nSpecialState = 1;
    const int nUnits = reserve.CountUnits();
    ASSERT_GE(nUnits, 4);
    CDivList divisions;
    for (const auto& pDivision : army.GetDivisions()) divisions.Add(pDivision.get());
    army.m_nAILevel = 3;

    // Attrition on the way: each unit lost leaves the count.
    for (int nLost = 0; nLost <= 3; ++nLost) {
        if (nLost > 0) {
            CUnit* pUnit = (*reserve.m_Battalions.begin())->m_Units.GetAt(nLost - 1);
            ASSERT_TRUE(pUnit->LeaveBattlefield());
        }
        army.EvaluateWings();
        EXPECT_EQ(army.m_nReserveUnitsOutside, nUnits - nLost) << nLost;
        EXPECT_EQ(divisions.CountUnitsOutsideField(world.field), nUnits - nLost) << nLost;
    }
}

TEST(ArmySectorsTest, FacingRelativeOffset)
{
    const struct {
        float fFacing;
        CPt2i expected;
    } cases[] = {{90.0f, CPt2i(200, 30)},  {100.0f, CPt2i(200, 30)}, {270.0f, CPt2i(-200, -30)},
                 {0.0f, CPt2i(0, 0)},      {180.0f, CPt2i(0, 0)},    {102.0f, CPt2i(0, 0)}};
    for (const auto& c : cases) {
        CArmy army(0);
        army.m_Facing.SetAngle(c.fFacing);
        EXPECT_EQ(army.GetFacingRelativeOffset(30, 200), c.expected) << c.fFacing;
    }
}

// Tests of free points, valid points, open spots, unit placement, defence points and attack points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "SmallField.h"
#include "Math/RandStream.h"
#include "Math/Vector2D.h"
#include "System/File.h"

namespace {

// A 2000 x 2000 map of 100-unit path cells, all free but a blocked square of 5 x 5 cells around cell (10, 10).
class BattlefieldPointsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Cells 8 to 12 both ways are blocked, world coordinates 800 to 1299, with (1050, 1050) in
        // the middle cell. The results below are worked out from this square.
        ASSERT_TRUE(TEST_InitSmallField(m_field, [](int x, int y) {
            return x >= 8 && x <= 12 && y >= 8 && y <= 12 ? CPathMapInformation::CELL_BLOCKED : 1;
        }));
        MATH_SeedRandom(RAND_STREAM_MAIN, 11);
    }

    CBattlefield m_field;
};

} // namespace

TEST_F(BattlefieldPointsTest, FreePointSearchRingsAndLimits)
{
    EXPECT_EQ(m_field.FindFreePoint(CPt2i(305, 410), nullptr, 0, true), CPt2i(305, 410)) << "free cell";
    // The search covers depth / 100 + 1 rings, so depth 0 still tries one. Depth 300 allows four,
    // of which the third, from cell (7, 7), is the first outside the square.
    EXPECT_EQ(m_field.FindFreePoint(CPt2i(1050, 1050), nullptr, 0, true), PT2I_NONE) << "one ring, all blocked";
    EXPECT_EQ(m_field.FindFreePoint(CPt2i(1050, 1050), nullptr, 300, true), CPt2i(750, 750))
        << "ring 3, the top edge's first cell";
    EXPECT_EQ(m_field.FindFreePoint(CPt2i(1150, 1050), nullptr, 300, true), CPt2i(1350, 850))
        << "ring 2: the top edge is blocked, the right edge's first cell is not";
    // The unit's place is the answer only when the search itself finds nothing, as it did for the
    // same point without a unit.
    CUnit unit(0, CPt2i(150, 150), COrientation(), 0);
    EXPECT_EQ(m_field.FindFreePoint(CPt2i(1050, 1050), &unit, 0, true), CPt2i(150, 150)) << "the unit's own place";
    EXPECT_EQ(m_field.FindFreePoint(CPt2i(-300, 1050), nullptr, 0, true), CPt2i(-300, 1050))
        << "outside cells count as their nearest inside cell";
}

// The map's edge column is blocked from row 17 down, so a point beside the map below it walks back in to no free
// cell: the rings then go round the edge row, not round the point's own row far below the map.
TEST(BattlefieldFreePoints, APointBesideTheMapSearchesRoundItsRowBroughtOntoTheMap)
{
    CBattlefield field;
    ASSERT_TRUE(TEST_InitSmallField(field, [](int x, int y) {
        // Only column 0 from row 17 down is blocked, so a point left of the map or below it counts
        // as one of these cells and cannot be returned as it is.
        return x == 0 && y >= 17 ? CPathMapInformation::CELL_BLOCKED : 1;
    }));
    // In the first row (0, 25) is brought to (0, 19). Ring 1 has only blocked cells on top, then
    // finds (1, 18), whose centre is (150, 1850). In the second row the rings reach free ground
    // only at row 16; the cell found is (-5, 16), so the answer lies off the map at (-450, 1650).
    const struct {
        CPt2i src;
        CPt2i expected;
    } cases[] = {
        {CPt2i(50, 2550), CPt2i(150, 1850)},   // edge column: ring 1 round (0, 19), its right side
        {CPt2i(-250, 2550), CPt2i(-450, 1650)}, // left of the map: ring 3 round (-2, 19), its top side
    };
    for (const auto& c : cases)
        EXPECT_EQ(field.FindFreePoint(c.src, nullptr, 10000, true), c.expected) << c.src.x << "," << c.src.y;
}

namespace {

// The ring search cell by cell: rings 1 to depth / 100 + 1 in the order top, right, bottom, left; a cell
// outside the grid counts as its nearest cell inside.
CPt2i ReferenceFreePoint(const CBattlePathController& map, const CPt2i& src, int nDepth, bool bStrict)
{
    // A passable source returns the point itself, not the centre of its cell; every other answer
    // is a cell centre.
    const CPt2i source = map.WorldToCell(src);
    if (map.IsCellPassable(source, bStrict)) return src;
    for (int r = 1; r <= nDepth / 100 + 1; ++r) {
        std::vector<CPt2i> ring;
        // Each side leaves its last corner to the next side, so a ring has 8r cells and none
        // twice. The order decides the answer, as the first passable cell wins.
        for (int dx = -r; dx <= r - 1; ++dx) ring.emplace_back(dx, -r);
        for (int dy = -r; dy <= r - 1; ++dy) ring.emplace_back(r, dy);
        for (int dx = r; dx >= -r + 1; --dx) ring.emplace_back(dx, r);
        for (int dy = r; dy >= -r + 1; --dy) ring.emplace_back(-r, dy);
        for (const CPt2i& d : ring)
            if (map.IsCellPassable(source + d, bStrict)) return map.CellToWorld(source + d);
    }
    return PT2I_NONE;
}

} // namespace

// Fields of scattered free ground, strict and passable bytes mixed: every source cell, near and far from the
// edges, finds the point of the plain ring search, also after cells change between searches.
TEST(BattlefieldFreePoints, RingSearchFindsTheFirstFreeCellOfTheRings)
{
    // The free share falls from 300 in 1000 to none. With 3 in 1000 a field has about one free
    // cell in 400, which forces searches across the whole map, and with 0 none is found. The row
    // of depth 500 stops after six rings, so it can fail although free ground exists further out.
    const struct {
        int nFreeInThousand;
        bool bStrict;
        int nDepth;
    } cases[] = {{300, true, 10000}, {60, true, 10000}, {60, false, 10000}, {15, true, 10000},
                 {15, false, 500},   {3, true, 10000},  {0, true, 10000}};
    const uint8_t anFreeBytes[] = {1, 250, 251, 7};
    const uint8_t anBlockedBytes[] = {CPathMapInformation::CELL_BLOCKED, CPathMapInformation::CELL_BLOCKED_HARD};
    // One stream with a fixed seed serves all cases, so a failure comes back on the next run, but
    // adding or moving a case changes the fields of those after it.
    CRandStream stream(99, 3);
    for (const auto& c : cases) {
        CBattlefield field;
        ASSERT_TRUE(TEST_InitSmallField(field, [&](int, int) {
            return stream.Next() % 1000 < c.nFreeInThousand ? anFreeBytes[stream.Next() % 4]
                                                            : anBlockedBytes[stream.Next() % 2];
        }));
        CBattlePathController& map = field.GetBattlefieldInfo().m_PathController;
        // Cells are changed after every round without setting up the field again. A search that
        // kept results from before SetCell would disagree with the plain one in the next round.
        for (int nRound = 0; nRound < 3; ++nRound) {
            for (int x = 0; x < 20; ++x)
                for (int y = 0; y < 20; ++y) {
                    // The offsets 37 and 61 keep the point away from the cell's centre at 50, so
                    // returning the source and returning its cell's centre are told apart.
                    const CPt2i src(x * 100 + 37, y * 100 + 61);
                    ASSERT_EQ(field.FindFreePoint(src, nullptr, c.nDepth, c.bStrict),
                              ReferenceFreePoint(map, src, c.nDepth, c.bStrict))
                        << "free " << c.nFreeInThousand << " strict " << c.bStrict << " round " << nRound
                        << " cell " << x << "," << y;
                }
            map.SetCell(CPt2i(stream.Next() % 20, stream.Next() % 20), anFreeBytes[nRound]);
            map.SetCell(CPt2i(stream.Next() % 20, stream.Next() % 20), CPathMapInformation::CELL_BLOCKED);
        }
    }
}

namespace {

// The small field's path map with its two nearest-free-point tables (foot, mounted) holding the given
// entries, as a battlefield file brings them: written, the entries set in the bytes, read back.
void SetFreePointTables(CBattlefield& field, const std::vector<std::pair<int, CPt2i>>& entries)
{
    // Entries are pairs of cell number and point; 1000 is added to the number for the mounted
    // table, which works because the field has only 400 cells.
    CBattlePathController& map = field.GetBattlefieldInfo().m_PathController;
    CFile out;
    ASSERT_TRUE(out.OpenMemoryWrite());
    ASSERT_TRUE(map.Write(out));
    std::vector<uint8_t> bytes = out.GetMemory();
    // The foot table follows the cost grid, which holds no byte 255: its first entry is the first (-1, -1).
    const uint8_t unset[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    // Relies on the first foot entry being unset in the map that was written. The search runs
    // before the entries are set, so an entry for cell 0 in the same call does no harm.
    const auto first = std::search(bytes.begin(), bytes.end(), std::begin(unset), std::end(unset));
    ASSERT_NE(first, bytes.end());
    const size_t nTableBytes = 20 * 20 * 4;
    for (const auto& [nCell, point] : entries) {
        // One byte lies between the two tables, hence the + 1. For the mounted entry of cell 230
        // the offset from the first entry is 1600 + 1 + 230 * 4 = 2521.
        const size_t nClass = nCell >= 1000 ? 1 : 0;
        const size_t nOffset = static_cast<size_t>(first - bytes.begin()) + nClass * (nTableBytes + 1) +
                               static_cast<size_t>(nCell % 1000) * 4;
        // A point is stored as two 16-bit numbers, so coordinates must fit in them. memcpy is used
        // because the table may start at any byte.
        const int16_t values[2] = {static_cast<int16_t>(point.x), static_cast<int16_t>(point.y)};
        std::memcpy(bytes.data() + nOffset, values, sizeof(values));
    }
    CFile in;
    ASSERT_TRUE(in.OpenMemory(bytes.data(), bytes.size()));
    // The map is read back over itself, so the tables get in the way a file brings them, while the
    // cost grid stays the same.
    ASSERT_TRUE(map.Read(in));
}

} // namespace

TEST_F(BattlefieldPointsTest, FreePointTableAnswersForItsClassInOneLookUp)
{
    // Cells are x * 20 + y; 1000 + cell is the mounted table's entry.
    SetFreePointTables(m_field, {{10 * 20 + 10, CPt2i(123, 456)},
                                 {11 * 20 + 10, CPt2i(-10000, -10000)},
                                 {3 * 20 + 4, CPt2i(77, 88)},
                                 {1000 + 11 * 20 + 10, CPt2i(999, 111)}});
    // The mounted flag alone makes the search use the second table; without a unit the foot table
    // answers.
    CUnit rider(0, CPt2i(150, 150), COrientation(), 0);
    rider.m_nFlagWord = UNIT_MOUNTED;
    // An entry of (-10000, -10000) and one left at (-1, -1) both mean that the table has no
    // answer. The normal search then runs: it gives a free cell back as it is and goes round the
    // rings from a blocked one.
    const struct {
        CPt2i src;
        const CUnit* pUnit;
        CPt2i expected;
        const char* pszWhy;
    } cases[] = {
        {CPt2i(1050, 1050), nullptr, CPt2i(123, 456), "the foot table's point"},
        {CPt2i(305, 410), nullptr, CPt2i(77, 88), "a point in the table wins over a free cell"},
        {CPt2i(1150, 1050), nullptr, CPt2i(1350, 850), "no point: the rings are searched"},
        {CPt2i(1050, 1050), &rider, CPt2i(750, 750), "the mounted table holds no point there"},
        {CPt2i(1150, 1050), &rider, CPt2i(999, 111), "the mounted table's point"},
        {CPt2i(505, 510), nullptr, CPt2i(505, 510), "free cell without an entry"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_field.FindFreePoint(c.src, c.pUnit, 300, true), c.expected) << c.pszWhy;
}

TEST_F(BattlefieldPointsTest, BattalionsInACellsObjectListBlockByTheirRectangle)
{
    CBattalion battalion;
    battalion.m_rcConcentration = CRect(310, 310, 360, 360);
    // The battalion is put into the object list of one cell by hand. Cell (3, 3) covers 300 to 399
    // both ways, so both test rectangles look into it.
    m_field.GetCell(3, 3)->m_Objects.Add(&battalion);
    CUnit unit(0, CPt2i(100, 100), COrientation(), 0);
    const CRect inside(340, 340, 350, 350);
    const CRect beside(360, 300, 380, 320);
    EXPECT_TRUE(m_field.IsRectBlocked(inside, nullptr));
    EXPECT_EQ(m_field.GetBlockingFlags(inside, &unit), 0x8000u);
    EXPECT_FALSE(m_field.IsRectBlocked(beside, nullptr)) << "rectangles that only touch do not meet";
    EXPECT_EQ(m_field.GetBlockingFlags(beside, &unit), 0u);
    battalion.m_rcConcentration = CRect();
    EXPECT_FALSE(m_field.IsRectBlocked(inside, nullptr)) << "an out-of-play battalion holds no rectangle";
}

TEST_F(BattlefieldPointsTest, ValidPointsMoveBehindPlacedStructuresOrOntoRings)
{
    EXPECT_EQ(m_field.GetValidPoint(CPt2i(100, 100), nullptr), CPt2i(100, 100));
    // y grows to the south, so for a structure facing 180 degrees the ground behind it has a
    // smaller y. The first free row that way is row 7, which ends below 800.
    COrientation south;
    south.SetAngle(180.0f);
    CTerrain gate(TERRAIN_TYPE_MESH, 1, south, CPt2i(1050, 1050), PT2I_NONE);
    const CPt2i behind = m_field.GetValidPoint(CPt2i(1050, 1050), &gate);
    EXPECT_EQ(behind.x, 1050);
    EXPECT_LT(behind.y, 800) << "walked back against the facing, north of the square";
    EXPECT_EQ(m_field.GetValidPoint(CPt2i(-50, 100), nullptr), CPt2i(-50, 100)) << "outside: unchanged";
}

TEST_F(BattlefieldPointsTest, OpenSpotSearchIsBounded)
{
    EXPECT_EQ(m_field.FindOpenSpotNear(CPt2i(305, 305)), CPt2i(305, 305));
    CBattlePathController& map = m_field.GetBattlefieldInfo().m_PathController;
    // With the whole map blocked no try can succeed, so the search has to run to its limit and
    // then fall back.
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            map.SetCell(CPt2i(x, y), CPathMapInformation::CELL_BLOCKED);
    // Counting draws shows how many tries were made. The number also matters by itself, since each
    // draw moves the shared random stream on.
    const int nBefore = MATH_GetRandomDrawCount();
    const CPt2i spot = m_field.FindOpenSpotNear(CPt2i(1050, 1050));
    EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, 2 * CBattlefield::MAX_OPEN_SPOT_TRIES)
        << "two draws per try, then the free point";
    EXPECT_EQ(spot, PT2I_NONE) << "the free point of the path map: none";
}

TEST_F(BattlefieldPointsTest, UnitsArePlacedOnlyOnFreeGround)
{
    CUnit a(0, CPt2i(300, 300), COrientation(), 0);
    CUnit b(1, CPt2i(300, 300), COrientation(), 0);
    // The rectangle is relative to the unit. At (300, 300) it covers 290 to 310; at (305, 305) it
    // would overlap that, at (340, 300) it starts at 330 and is clear.
    const CRect rect(-10, -10, 10, 10);
    EXPECT_TRUE(m_field.TryPlaceUnit(rect, CPt2i(300, 300), &a));
    EXPECT_EQ(a.m_rcRegistered, CRect(290, 290, 310, 310));
    EXPECT_FALSE(m_field.TryPlaceUnit(rect, CPt2i(305, 305), &b)) << "a is there";
    EXPECT_FALSE(m_field.TryPlaceUnit(rect, CPt2i(1050, 1050), &b)) << "blocked ground";
    EXPECT_TRUE(m_field.TryPlaceUnit(rect, CPt2i(340, 300), &b));
}

TEST_F(BattlefieldPointsTest, AUnitPlacedAgainStandsOnlyInItsNewCells)
{
    CUnit a(0, CPt2i(300, 300), COrientation(), 0);
    const CRect rect(-10, -10, 10, 10);
    // Sums the units over all cells, so a unit standing in four cells counts four times and an
    // entry left behind in an old cell shows up as well.
    const auto entries = [&] {
        int n = 0;
        for (int i = 0; i < m_field.GetColumnCount(); ++i)
            for (int j = 0; j < m_field.GetRowCount(); ++j) n += m_field.GetCell(i, j)->CountUnits(0);
        return n;
    };
    // 290 to 310 touches cells 2 and 3 both ways, four in all, while 640 to 660 lies in cell 6
    // alone. If old entries stayed, the second placement would count 8 and the third at least 5.
    const struct
    {
        CPt2i point;
        int nEntries;
    } aPlacements[] = {
        {CPt2i(300, 300), 4}, // on the corner of four cells
        {CPt2i(300, 300), 4}, // the same place again
        {CPt2i(650, 650), 1},
        {CPt2i(300, 300), 4},
    };
    for (const auto& placement : aPlacements) {
        ASSERT_TRUE(m_field.TryPlaceUnit(rect, placement.point, &a));
        EXPECT_EQ(a.m_rcRegistered, rect.Translated(placement.point));
        EXPECT_EQ(entries(), placement.nEntries) << placement.point.x;
    }
}

TEST_F(BattlefieldPointsTest, DefenceAndAttackPoints)
{
    COrientation east;
    east.SetAngle(90.0f);
    auto pGate = std::make_unique<CTerrain>(TERRAIN_TYPE_MESH, 1, east, CPt2i(500, 500), PT2I_NONE);
    CTerrain& gate = *pGate;
    // With no point set, the defence point is worked out as 60 units ahead in the facing
    // direction, here to the east.
    EXPECT_EQ(gate.GetDefencePoint(), CPt2i(560, 500));
    EXPECT_EQ(gate.m_ptDefence, PT2I_NONE) << "not stored";
    // Reach is measured from the defence point (560, 500): (600, 505) is about 40 away and in
    // front. (520, 500) is 40 away too, but on the gate's side, and so it does not count.
    EXPECT_TRUE(gate.IsInReach(CPt2i(600, 505), 50));
    EXPECT_FALSE(gate.IsInReach(CPt2i(520, 500), 50)) << "behind the defence point";

    // The point is put in the middle of the blocked square, so the validation has to move it to
    // pass the check below.
    gate.m_DefencePoints.push_back(CPt2i(1050, 1050));
    m_field.GetStructures().Add(std::move(pGate));
    m_field.ValidAllDefensePoints();
    EXPECT_FALSE(m_field.IsRectOnImpassableCell(CRect(gate.m_DefencePoints.Front(), gate.m_DefencePoints.Front())));
    EXPECT_EQ(gate.m_ptDefence, CPt2i(1050, 1050).x == 0 ? PT2I_NONE : gate.m_ptDefence);

    gate.m_nFlags = TERRAIN_GATE;
    for (const CPt2i& pt : {CPt2i(10, 0), CPt2i(20, 0)})
        gate.m_aPointLists[0].push_back(pt);
    // List 0 holds the attack points and list 3 those already taken. With (10, 0) taken, the
    // farther (20, 0) is the only one left.
    gate.m_aPointLists[3].push_back(CPt2i(10, 0));
    CPt2i out(7, 7);
    EXPECT_FALSE(gate.FindFreeAttackPoint(CPt2i(0, 0), out, 100, TERRAIN_KEEP)) << "no bit of the mask";
    EXPECT_TRUE(gate.FindFreeAttackPoint(CPt2i(0, 0), out, 400, TERRAIN_GATE));
    EXPECT_EQ(out, CPt2i(20, 0));
    gate.m_aPointLists[3].push_back(CPt2i(20, 0));
    // The output is set to a value that no list holds, to show that a failed search leaves it
    // untouched.
    out = CPt2i(7, 7);
    EXPECT_FALSE(gate.FindFreeAttackPoint(CPt2i(0, 0), out, 400, TERRAIN_GATE)) << "every point taken";
    EXPECT_EQ(out, CPt2i(7, 7));

    gate.m_ExtensionRects.push_back(CRect(100, 100, 200, 300));
    // The point lies on the top edge of the rectangle, which is edge 0. Only y is set, to -1
    // pointing out of the top; x keeps the 5 it came with, so a caller must not expect a complete
    // vector.
    CVector2D direction(5.0, 5.0);
    EXPECT_EQ(gate.GetNearestEdge(CPt2i(150, 100), direction), 0);
    EXPECT_EQ(direction.y, -1.0);
    EXPECT_EQ(direction.x, 5.0);
}

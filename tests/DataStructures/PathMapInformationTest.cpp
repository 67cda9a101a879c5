// Tests of CPathMapInformation: grid set-up, passability and bounds, step costs, lines, bands, records.
#include "DataStructures/PathMapInformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "Math/Pt2iList.h"
#include "PathTestBytes.h"

namespace {
// A map of columns x rows cells of 10 x 10 with every cell set to the byte.
void MakeMap(CPathMapInformation& map, int nColumns, int nRows, uint8_t nByte, uint8_t nUniform, bool bNoClamping)
{
    // Init fills the grid with 253, which is passable but not clear, so the loops below overwrite
    // every cell with the wanted byte.
    ASSERT_TRUE(map.Init(nColumns * 10, nRows * 10, 10, 10, nUniform, bNoClamping, 0));
    for (int x = 0; x < nColumns; ++x)
        for (int y = 0; y < nRows; ++y) map.SetCell(CPt2i(x, y), nByte);
}
}  // namespace

TEST(PathMapGrid, InitSizesTheGridAndFillsIt)
{
    CPathMapInformation map;
    ASSERT_TRUE(map.Init(1000, 600, 10, 10, 1, true, 16));
    EXPECT_EQ(map.GetColumns(), 100);
    EXPECT_EQ(map.GetRows(), 60);
    // The right and bottom bounds are inclusive: 100 columns end at 99.
    EXPECT_EQ(map.GetBounds(), CRect(0, 0, 99, 59));
    EXPECT_EQ(map.GetKeptValue(), 16);
    EXPECT_EQ(map.GetCell(CPt2i(0, 0)), 253);
    EXPECT_EQ(map.GetCell(CPt2i(99, 59)), 253);
    EXPECT_EQ(map.GetLinkGrid(1)[5].nSecond, -1);

    // A zero cell width, a map narrower than one cell, a negative cell width, and 2^60 cells. Each
    // must be refused without leaving a grid behind.
    for (const auto& sizes : {std::make_tuple(1000, 600, 0, 10), std::make_tuple(5, 600, 10, 10),
                              std::make_tuple(1000, 600, -10, 10), std::make_tuple(1 << 30, 1 << 30, 1, 1)}) {
        CPathMapInformation bad;
        EXPECT_FALSE(bad.Init(std::get<0>(sizes), std::get<1>(sizes), std::get<2>(sizes), std::get<3>(sizes), 1, true, 0));
        EXPECT_FALSE(bad.HasCostGrid());
        EXPECT_FALSE(bad.IsCellPassable(CPt2i(0, 0)));
    }
}

// The bounds (0, 0, columns - 1, rows - 1) include the last column and row.
TEST(PathMapGrid, LastColumnAndRowArePassableAndOutsideDependsOnClamping)
{
    for (bool bNoClamping : {true, false}) {
        CPathMapInformation map;
        ASSERT_TRUE(map.Init(1000, 600, 10, 10, 1, bNoClamping, 0));
        EXPECT_TRUE(map.IsCellPassable(CPt2i(99, 10)));
        EXPECT_TRUE(map.IsCellPassable(CPt2i(10, 59)));
        map.SetCell(CPt2i(99, 59), 255);
        EXPECT_FALSE(map.IsCellPassable(CPt2i(99, 59)));
        // Outside: blocked without clamping, else the nearest cell inside decides.
        EXPECT_EQ(map.IsCellPassable(CPt2i(100, 10)), !bNoClamping);
        // Clamping moves (150, 70) to (99, 59), which was blocked above, so the answer is the same
        // in both modes.
        EXPECT_FALSE(map.IsCellPassable(CPt2i(150, 70)));
        EXPECT_EQ(map.IsCellPassable(CPt2i(-5, 3)), !bNoClamping);
        // With clamping the write lands in (0, 3) and its byte 1 makes that cell clear. Without
        // clamping the write is dropped and the cell keeps 253.
        map.SetCell(CPt2i(-1, 3), 1);
        EXPECT_EQ(map.IsCellClear(CPt2i(0, 3)), !bNoClamping);
        EXPECT_EQ(map.GetCell(CPt2i(-1, 3)), 255);  // outside the grid: reads as blocked
    }
}

TEST(PathMapGrid, CellBytesDecidePassableAndClear)
{
    CPathMapInformation map;
    ASSERT_TRUE(map.Init(30, 10, 10, 10, 1, true, 0));
    struct Case {
        uint8_t nByte;
        bool bPassable;
        bool bClear;
    };
    // Clear is stricter than passable: 253, 0 and 7 can be entered but are not clear. 253 is also
    // passable although it lies above the blocked 252, so a single threshold cannot replace the
    // rule.
    for (const Case& test : {Case{252, false, false}, Case{255, false, false}, Case{1, true, true}, Case{250, true, true},
                             Case{251, true, true}, Case{253, true, false}, Case{0, true, false}, Case{7, true, false}}) {
        map.SetCell(CPt2i(1, 0), test.nByte);
        EXPECT_EQ(map.IsCellPassable(CPt2i(1, 0)), test.bPassable) << int(test.nByte);
        // The second argument asks for clear instead of merely passable.
        EXPECT_EQ(map.IsCellPassable(CPt2i(1, 0), true), test.bClear) << int(test.nByte);
        EXPECT_EQ(map.IsWorldPosPassable(CPt2i(15, 9)), test.bPassable) << int(test.nByte);
    }
}

TEST(PathMapGrid, WorldAndCellConversions)
{
    CPathMapInformation map;
    ASSERT_TRUE(map.Init(1000, 600, 10, 10, 1, true, 0));
    EXPECT_EQ(map.WorldToCell(CPt2i(25, 39)), CPt2i(2, 3));
    // A cell converts to its centre, 2 x 10 + 5 = 25 and 3 x 10 + 5 = 35, so (25, 39) does not
    // come back unchanged.
    EXPECT_EQ(map.CellToWorld(CPt2i(2, 3)), CPt2i(25, 35));
    EXPECT_EQ(map.CellIndexToWorld(2 + 100 * 3), CPt2i(25, 35));
    EXPECT_EQ(map.GetCellIndex(CPt2i(2, 3)), 302);
    CPathMapInformation empty;
    // A map without a grid answers cell (0, 0).
    EXPECT_EQ(empty.WorldToCell(CPt2i(25, 39)), CPt2i(0, 0));
}

TEST(PathMapGrid, StepCosts)
{
    CPathMapInformation uniform;
    MakeMap(uniform, 8, 8, 40, 1, true);
    // In uniform mode 1 the byte 40 plays no part: a diagonal costs 3 and a straight step 2.
    EXPECT_EQ(uniform.GetStepCost(CPt2i(3, 3), CPt2i(4, 4)), 3.0);
    EXPECT_EQ(uniform.GetStepCost(CPt2i(3, 3), CPt2i(3, 4)), 2.0);

    CPathMapInformation costs;
    MakeMap(costs, 8, 8, 10, 2, true);
    costs.SetCell(CPt2i(4, 3), 21);
    costs.SetCell(CPt2i(4, 4), 21);
    // The step costs the mean of both cells in whole numbers: (10 + 21) / 2 = 15. A diagonal
    // multiplies that result by the root of 2 afterwards.
    EXPECT_EQ(costs.GetStepCost(CPt2i(3, 3), CPt2i(4, 3)), 15.0);
    EXPECT_EQ(costs.GetStepCost(CPt2i(3, 3), CPt2i(4, 4)), 15.0 * std::sqrt(2.0));

    CPt2iList route;
    for (const CPt2i& pos : {CPt2i(35, 35), CPt2i(45, 35), CPt2i(45, 45)}) route.push_back(pos);
    // The route is in world positions. Its first step, from a 10 to a 21, costs 15 and its second,
    // between two cells of 21, costs 21.
    EXPECT_EQ(costs.GetPathCost(route), 15.0 + 21.0);
}

TEST(PathMapLines, FreeBandsAndTracedLines)
{
    CPathMapInformation map;
    MakeMap(map, 40, 30, 1, 1, true);
    for (int x = 0; x < 40; ++x) map.SetCell(CPt2i(x, 15), 255);
    // One gap in the wall. Row 15 still belongs to no band, so a line through the gap has to be
    // traced cell by cell.
    map.SetCell(CPt2i(20, 15), 1);
    // The bands are computed from the current cells, so this must follow the SetCell calls.
    map.ComputeFreeBands();
    std::vector<CRect> bands(map.GetFreeBands().begin(), map.GetFreeBands().end());
    EXPECT_EQ(bands, (std::vector<CRect>{CRect(0, 0, 39, 14), CRect(0, 16, 39, 29)}));

    EXPECT_TRUE(map.IsLineFree(CPt2i(0, 0), CPt2i(39, 14), false));    // inside one band
    EXPECT_FALSE(map.IsLineFree(CPt2i(5, 5), CPt2i(5, 25), false));     // crosses the wall
    EXPECT_TRUE(map.IsLineFree(CPt2i(20, 10), CPt2i(20, 20), false));   // through the gap
    // The same two lines given as world positions: (55, 55) to (55, 255) runs from cell (5, 5) to
    // (5, 25) across the wall.
    EXPECT_TRUE(map.IsLineBlocked(CPt2i(55, 55), CPt2i(55, 255), true));
    EXPECT_FALSE(map.IsLineBlocked(CPt2i(205, 105), CPt2i(205, 205), true));

    CPathMapInformation band11;
    MakeMap(band11, 5, 30, 1, 1, true);
    // Byte 3 is passable but not clear. Row 11 loses all its cells and the rows below one cell
    // each, which leaves rows 0 to 10 as the only clear run. Eleven rows are too few for a band,
    // while the 14 rows of the map above were enough.
    for (int x = 0; x < 5; ++x) band11.SetCell(CPt2i(x, 11), 3);
    for (int y = 12; y < 30; ++y) band11.SetCell(CPt2i(0, y), 3);
    band11.ComputeFreeBands();
    EXPECT_TRUE(band11.GetFreeBands().empty());
}

// A line longer than the 2048-cell trace buffer is tested to its end.
TEST(PathMapLines, LongLineIsTestedToItsEnd)
{
    CPathMapInformation map;
    MakeMap(map, 3000, 3, 253, 1, true);
    EXPECT_TRUE(map.IsLineFree(CPt2i(0, 1), CPt2i(2999, 1), false));
    // Cell 2900 lies beyond the first 2048, so only a trace that continues past one buffer finds
    // it.
    map.SetCell(CPt2i(2900, 1), 252);
    EXPECT_FALSE(map.IsLineFree(CPt2i(0, 1), CPt2i(2999, 1), false));
    // An end far off the map must still give an answer, and cells outside count as blocked here.
    EXPECT_FALSE(map.IsLineFree(CPt2i(0, 1), CPt2i(2000000000, 1), false));
}

TEST(PathMapGrid, CountBlockedNeighboursReportsTheLastInItsOrder)
{
    CPathMapInformation map;
    MakeMap(map, 5, 5, 253, 1, true);
    map.SetCell(CPt2i(1, 1), 255);
    map.SetCell(CPt2i(3, 2), 252);
    map.SetCell(CPt2i(1, 2), 252);
    CPt2i last;
    EXPECT_EQ(map.CountBlockedNeighbours(2, 2, last), 3);
    // (1, 1) to the north-west is blocked too, yet the west cell is reported, so the west is
    // visited after it. CPathFinder::GetNeighbourOffset uses a different order, which ends in the
    // north-west.
    EXPECT_EQ(last, CPt2i(1, 2));
    EXPECT_EQ(map.CountBlockedNeighbours(0, 0, last), 6);  // five outside the map, and (1, 1)
    EXPECT_EQ(last, CPt2i(-1, 0));
}

TEST(PathMapGrid, HighTrafficSetUpWritesItsReport)
{
    // mkdtemp replaces the six X in place, so the name has to be a writable array.
    char szTemplate[] = "/tmp/pathmapXXXXXX";
    ASSERT_NE(mkdtemp(szTemplate), nullptr);
    char szOld[4096];
    ASSERT_NE(getcwd(szOld, sizeof szOld), nullptr);
    // The report is opened by its bare name and lands in the current directory, so the test moves
    // into a fresh one.
    ASSERT_EQ(chdir(szTemplate), 0);

    CPathMapInformation map;
    MakeMap(map, 4, 30, 1, 1, true);
    map.InitHighTrafficDB();
    EXPECT_TRUE(map.HasHighTrafficTable());
    // The call fills the free bands itself; ComputeFreeBands is not called here.
    EXPECT_EQ(map.GetFreeBands().size(), 2u);
    std::ifstream report("HighTrafficProgressData.txt");
    std::stringstream text;
    text << report.rdbuf();
    EXPECT_EQ(text.str(), "\n-----\nFinished initialized high traffic DB:\nTotal time: 0 seconds\n"
                          "Total memory used: 0 bytes\n\n-----\n");

    // Later tests share this process, so the old directory is restored. The file is then named by
    // its full path and deleted first, because rmdir removes only empty directories.
    ASSERT_EQ(chdir(szOld), 0);
    std::remove((std::string(szTemplate) + "/HighTrafficProgressData.txt").c_str());
    rmdir(szTemplate);
}

// ---- The record (read only): hand-built bytes of every version ----

namespace {
// The record helpers share this 3 x 2 size. Their tables must have exactly six entries to be
// accepted.
constexpr int COLUMNS = 3;
constexpr int ROWS = 2;

// Builds the part every version begins with: version, kept value 77, uniform mode 2, the
// no-clamping flag, cell size, grid size and bounds. The defaults make a valid header, and the
// parameters let the failure cases break one item at a time.
PathByteBuilder Header(int nVersion, CRect bounds = CRect(0, 0, COLUMNS - 1, ROWS - 1), int nColumns = COLUMNS,
                       int nRows = ROWS, int nCellSize = 10)
{
    PathByteBuilder bytes;
    bytes.Int(nVersion).Int(77).Byte(2).Byte(1).Size(nCellSize, nCellSize).Size(nColumns, nRows);
    bytes.Rect(bounds.left, bounds.top, bounds.right, bounds.bottom);
    return bytes;
}

// Cell (x, y) holds 10 * x + y, except (2, 1), which is blocked.
PathByteBuilder& CostGrid(PathByteBuilder& bytes)
{
    // Cells are stored column by column with y running fastest, whereas GetCellIndex counts along
    // the rows. Swapping the loops would give another map.
    for (int x = 0; x < COLUMNS; ++x)
        for (int y = 0; y < ROWS; ++y) bytes.Byte(x == 2 && y == 1 ? 255 : static_cast<uint8_t>(10 * x + y));
    return bytes;
}

PathByteBuilder& NearbyTable(PathByteBuilder& bytes)
{
    bytes.Int(2).Byte(1).Int(COLUMNS * ROWS);
    for (int i = 0; i < COLUMNS * ROWS; ++i) bytes.Short(static_cast<int16_t>(100 + i));
    return bytes;
}

// Lists of cell (x, y) and row k: k + 1 values x, y, k... (only cell (1, 0) when flagged).
PathByteBuilder& TrafficTable(PathByteBuilder& bytes, bool bFlags)
{
    // Version 2 stores the lists of every cell without flags. From version 3 on, one byte tells
    // whether there is a table and one byte per cell whether that cell has lists.
    if (bFlags) bytes.Byte(1);
    for (int x = 0; x < COLUMNS; ++x) {
        for (int y = 0; y < ROWS; ++y) {
            const bool bPresent = !bFlags || (x == 1 && y == 0);
            if (bFlags) bytes.Byte(bPresent ? 1 : 0);
            if (!bPresent) continue;
            for (int k = 0; k < ROWS; ++k) {
                // Each list starts with its length: cell (1, 0) has one value 100 for row 0 and
                // two values 101 for row 1.
                bytes.Short(static_cast<int16_t>(k + 1));
                for (int n = 0; n <= k; ++n) bytes.Short(static_cast<int16_t>(100 * x + 10 * y + k));
            }
        }
    }
    return bytes;
}

// Composes a record whose parts depend on the version: 2 adds the high-traffic lists, 3 the flags
// before the cost grid and those lists, 4 the free bands, 5 the link grids. Version 6 comes out
// with the layout of 5, so only its number is wrong.
PathBytes MapBytes(int nVersion)
{
    PathByteBuilder bytes = Header(nVersion);
    if (nVersion >= 3) bytes.Byte(1);
    CostGrid(bytes);
    if (nVersion >= 5) {
        // Each of the two link grids has its own flag: the first is present with pairs (i, -i),
        // the second is absent.
        bytes.Byte(1);
        for (int i = 0; i < COLUMNS * ROWS; ++i) bytes.Short(static_cast<int16_t>(i)).Short(static_cast<int16_t>(-i));
        bytes.Byte(0);
    }
    NearbyTable(bytes);
    if (nVersion >= 2) TrafficTable(bytes, nVersion >= 3);
    if (nVersion >= 4) bytes.Int(1).Int(1).Rect(0, 0, 2, 0);
    return bytes.Get();
}

void ExpectMapIsEmpty(const CPathMapInformation& map, const char* pszCase)
{
    EXPECT_FALSE(map.HasCostGrid()) << pszCase;
    EXPECT_EQ(map.GetColumns(), 0) << pszCase;
    EXPECT_EQ(map.GetNearbyVertices().GetCount(), 0) << pszCase;
    EXPECT_FALSE(map.HasHighTrafficTable()) << pszCase;
    EXPECT_TRUE(map.GetFreeBands().empty()) << pszCase;
}
}  // namespace

TEST(PathMapRecord, EveryVersionReadsItsParts)
{
    for (int nVersion = 1; nVersion <= 5; ++nVersion) {
        SCOPED_TRACE(nVersion);
        CPathMapInformation map;
        ASSERT_TRUE(ReadPathRecord(map, MapBytes(nVersion)));
        EXPECT_EQ(map.GetKeptValue(), 77);
        EXPECT_EQ(map.GetUniformSteps(), 2);
        EXPECT_TRUE(map.IsNoClamping());
        EXPECT_EQ(map.GetCellSize(), CSize2i(10, 10));
        EXPECT_EQ(map.GetCell(CPt2i(1, 1)), 11);
        EXPECT_EQ(map.GetCell(CPt2i(2, 0)), 20);
        EXPECT_FALSE(map.IsCellPassable(CPt2i(2, 1)));
        EXPECT_EQ(map.GetNearbyVertices().GetCount(), 6);
        EXPECT_EQ(map.GetNearbyVertices().GetVertex(5), 105);

        int nCount = 0;
        // Asks for cell (1, 0) and row 1, whose two values are 100 x 1 + 10 x 0 + 1 = 101.
        const int16_t* pList = map.GetHighTrafficList(1, 0, 1, nCount);
        EXPECT_EQ(map.HasHighTrafficTable(), nVersion >= 2);
        if (nVersion >= 2) {
            ASSERT_NE(pList, nullptr);
            EXPECT_EQ(nCount, 2);
            EXPECT_EQ(pList[1], 101);
        }
        // Cell (0, 1) has lists only in version 2; later versions flag just (1, 0) as present.
        EXPECT_EQ(map.GetHighTrafficList(0, 1, 0, nCount) != nullptr, nVersion == 2);
        EXPECT_EQ(map.GetFreeBands().size(), nVersion >= 4 ? 1u : 0u);
        EXPECT_EQ(map.GetLinkGrid(0).size(), nVersion >= 5 ? 6u : 0u);
        if (nVersion >= 5) {
            EXPECT_EQ(map.GetLinkGrid(0)[4].nSecond, -4);
        }
    }
}

TEST(PathMapRecord, BoundsAreLoweredToTheGridAndATableFlaggedAbsentIsSkipped)
{
    PathByteBuilder bytes = Header(3, CRect(1, 0, 100, 100));
    bytes.Byte(1);
    CostGrid(bytes);
    bytes.Int(2).Byte(0);  // nearby vertex table without a table
    bytes.Byte(0);         // no high-traffic table
    CPathMapInformation map;
    ASSERT_TRUE(ReadPathRecord(map, bytes.Get()));
    // Right and bottom drop from 100 to the last column 2 and the last row 1, while the left bound
    // 1 stays.
    EXPECT_EQ(map.GetBounds(), CRect(1, 0, 2, 1));
    EXPECT_EQ(map.GetNearbyVertices().GetCount(), 0);
    EXPECT_FALSE(map.GetNearbyVertices().IsBound());
    EXPECT_FALSE(map.IsCellPassable(CPt2i(0, 0)));  // left of the bounds
    EXPECT_TRUE(map.IsCellPassable(CPt2i(2, 0)));
}

TEST(PathMapRecord, BrokenRecordsFailAndLeaveTheMapEmpty)
{
    // The builder is taken by value and the result returned as a copy, so every case extends a
    // record of its own and no reference to the parameter escapes.
    auto withGrid = [](PathByteBuilder bytes) {
        bytes.Byte(1);
        return CostGrid(bytes);
    };
    PathByteBuilder badNearby = withGrid(Header(3));
    badNearby.Int(2).Byte(1).Int(7);  // seven entries for six cells
    for (int i = 0; i < 7; ++i) badNearby.Short(0);
    PathByteBuilder nearbyVersion = withGrid(Header(3));
    nearbyVersion.Int(9);
    PathByteBuilder negativeList = withGrid(Header(3));
    // Table present, first cell present, then a list length of -1.
    NearbyTable(negativeList).Byte(1).Byte(1).Short(-1);
    // A million cells with 1000 lists each would need a thousand million lengths, and none of them
    // follow in the record.
    PathByteBuilder hugeTable = Header(2, CRect(0, 0, 999, 999), 1000, 1000);
    hugeTable.Append(PathBytes(1000 * 1000, 1)).Int(2).Byte(0);
    struct Case {
        const char* pszName;
        PathBytes bytes;
    };
    // Append(PathBytes()) adds no bytes. It turns the temporary from Header into something
    // CostGrid can take by reference.
    const Case cases[] = {
        {"unknown version", MapBytes(6)},
        {"version 0", PathByteBuilder().Int(0).Get()},
        {"truncated v1", CutShort(MapBytes(1), 3)},
        {"truncated v2", CutShort(MapBytes(2), 3)},
        {"truncated v4 in the bands", CutShort(MapBytes(4), 1)},
        {"truncated v5", CutShort(MapBytes(5), 40)},
        {"header only", Header(1).Get()},
        {"zero columns", CostGrid(Header(1, CRect(0, 0, 0, 0), 0, 2).Append(PathBytes())).Get()},
        {"negative rows", Header(1, CRect(0, 0, 0, 0), 3, -2).Get()},
        {"zero cell size", CostGrid(Header(1, CRect(0, 0, 2, 1), 3, 2, 0).Append(PathBytes())).Get()},
        {"grid too large", Header(3, CRect(0, 0, 1, 1), 1 << 20, 1 << 20).Byte(0).Int(2).Byte(0).Byte(0).Get()},
        {"bounds left of the grid", Header(1, CRect(-1, 0, 2, 1)).Get()},
        {"bounds inverted", Header(1, CRect(2, 0, 1, 1)).Get()},
        {"nearby count not the map's", badNearby.Get()},
        {"nearby unknown version", nearbyVersion.Get()},
        {"negative high-traffic count", negativeList.Get()},
        {"v2 table larger than the file", hugeTable.Get()},
    };
    for (const Case& test : cases) {
        CPathMapInformation map;
        // A full map is loaded first, so ExpectMapIsEmpty shows that a failed read also clears
        // what was there before.
        ASSERT_TRUE(ReadPathRecord(map, MapBytes(5)));
        bool bFileOk = true;
        EXPECT_FALSE(ReadPathRecord(map, test.bytes, &bFileOk)) << test.pszName;
        EXPECT_FALSE(bFileOk) << test.pszName;
        ExpectMapIsEmpty(map, test.pszName);
    }
}

// ---- Writing: the newest version, read back unchanged ----

TEST(PathMapRecord, WriteGivesBackTheBytesOfAFullRecord)
{
    CPathMapInformation map;
    ASSERT_TRUE(ReadPathRecord(map, MapBytes(5)));
    // Only a version 5 record can return byte for byte, because Write always uses the newest
    // layout.
    EXPECT_EQ(WritePathRecord(map), MapBytes(5));
}

TEST(PathMapRecord, WrittenMapReadsBackWithItsCellsBoundsAndBands)
{
    CPathMapInformation map;
    MakeMap(map, 4, 3, 1, 2, false);
    map.SetCell(CPt2i(2, 1), 252);
    map.SetCell(CPt2i(3, 2), 40);
    // List 0 is the one that comes back as the free bands.
    map.GetRectList(0).push_back(CRect(0, 0, 3, 0));
    const PathBytes bytes = WritePathRecord(map);

    CPathMapInformation copy;
    ASSERT_TRUE(ReadPathRecord(copy, bytes));
    EXPECT_EQ(copy.GetGridSize(), CSize2i(4, 3));
    EXPECT_EQ(copy.GetCellSize(), CSize2i(10, 10));
    EXPECT_EQ(copy.GetBounds(), map.GetBounds());
    EXPECT_EQ(copy.GetUniformSteps(), 2);
    EXPECT_FALSE(copy.IsNoClamping());
    EXPECT_FALSE(copy.IsCellPassable(CPt2i(2, 1)));
    EXPECT_EQ(copy.GetCell(CPt2i(3, 2)), 40);
    EXPECT_EQ(copy.GetLinkGrid(1).size(), 12u);
    EXPECT_EQ(copy.GetFreeBands().size(), 1u);
    EXPECT_FALSE(copy.HasHighTrafficTable());
    // Writing the copy again also catches differences in parts that have no check of their own
    // above.
    EXPECT_EQ(WritePathRecord(copy), bytes);

    // Cuts one byte, twenty bytes, and everything but the first four, which hold only the version.
    for (size_t nDrop : {size_t(1), size_t(20), bytes.size() - 4}) {
        CPathMapInformation cut;
        EXPECT_FALSE(ReadPathRecord(cut, CutShort(bytes, nDrop))) << nDrop;
    }
}

TEST(PathMapRecord, MapWithoutAGridIsNotWritten)
{
    CPathMapInformation map;
    CFile file;
    // The file is open for writing, so the refusal comes from the map having no grid.
    file.OpenMemoryWrite();
    EXPECT_FALSE(map.Write(file));
}

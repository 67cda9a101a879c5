// Tests of the path controller record and its node tables: round trips, older data versions, broken input.
#include "MainCode/Battlefield/BattlePathController.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Common/ByteBuilder.h"
#include "Common/CheckedRead.h"
#include "Common/CheckedWrite.h"
#include "System/File.h"

namespace {
// The run constants below are worked out for these sizes: the lengths in a grid column must add up
// to 10 rows, and the tables name nodes 2 and 3. Changing ROWS or NODES means changing those runs
// too.
constexpr int COLUMNS = 20;
constexpr int ROWS = 10;
constexpr int NODES = 3;

// The wall stands in column 10 from row 0 to row 7, so cell (10, 2) is blocked in each record
// built from these bytes, while rows 8 and 9 of that column stay open.
Bytes MapBytes()
{
    CPathMapInformation map;
    EXPECT_TRUE(map.Init(COLUMNS * 10, ROWS * 10, 10, 10, 1, true, 0));
    for (int x = 0; x < COLUMNS; ++x)
        for (int y = 0; y < ROWS; ++y) map.SetCell(CPt2i(x, y), x == 10 && y < 8 ? 252 : 1);
    return WriteRecord(map);
}

// Nodes 1 to nNodes in a row, each joined to the next.
Bytes GraphBytes(int nNodes = NODES)
{
    CGraph graph;
    // Ids start at 1, and table entry i belongs to node i + 1. Node 1 lands on (1, 0) and node 3
    // on (3, 0); node 20 would wrap to (0, 1).
    for (int i = 1; i <= nNodes; ++i) graph.AddVertex(i, CPt2i(i % COLUMNS, i / COLUMNS));
    for (int i = 1; i < nNodes; ++i) graph.AddEdge(i, i + 1, 1.0, 0.0, true);
    return WriteRecord(graph);
}

// Stored as a leading 1, the number of values, then the values. An empty list still takes two
// integers, 1 and 0, and leaving it out would shift the parts behind it.
Bytes IntListBytes(const std::vector<int>& values)
{
    CByteBuilder bytes;
    bytes.Int(1).Int(static_cast<int32_t>(values.size()));
    for (int n : values) bytes.Int(n);
    return bytes;
}

// One list of runs, from row 0 downwards, stands for each column of a table. A run packs its
// length in the high bits and its answer in the low bits, except in SHORT_VICINITY, whose values
// are bare node ids. nRunBytes is the stored width of one run.
struct CTableShape {
    int nColumns;
    unsigned nRunBytes;
    std::vector<uint32_t> runs;
};

// LineIsFree: rows 0 to 3 free, 4 to 9 blocked. Node-finding: rows 0 to 3 head for node 2, the rest
// have no route. Vicinity: window rows 0 to 59 head for node 3, the rest none.
const CTableShape LINE_IS_FREE = {COLUMNS, 2, {(4u << 1) | 1u, 6u << 1}};
// The node id takes the low 10 bits and the length the bits above: (4 << 10) | 2 = 4098 is four
// rows heading for node 2. The id 511 lies just above the 510 nodes a graph may store, so it
// cannot collide with one; a look-up reports it as NO_NODE.
const CTableShape NODE_FINDING = {COLUMNS, 4, {(4u << 10) | 2u, (6u << 10) | 511u}};
// These are the columns and rows of a 100 x 100 window, not of the 20 x 10 grid, so the lengths
// add up to 60 + 40 = 100. The length starts at bit 16 here.
const CTableShape VICINITY = {100, 4, {(60u << 16) | 3u, (40u << 16) | 511u}};
// The 2-byte vicinity runs of data versions 3 and 4: one per window row.
const CTableShape SHORT_VICINITY = {100, 2, std::vector<uint32_t>(100, 3u)};

// A table body, every present entry giving each column the same runs.
CByteBuilder& TableBody(CByteBuilder& bytes, const CTableShape& shape, int nNodes = NODES,
                        const std::set<int>& absentEntries = {})
{
    // The present flag of the whole table. A 0 in its place ends the table at once, with no
    // entries behind it.
    bytes.Byte(1);
    for (int i = 0; i < nNodes; ++i) {
        const bool bPresent = absentEntries.count(i) == 0;
        bytes.Byte(bPresent ? 1 : 0);
        // An absent entry is its 0 flag alone; run lists written behind it would be taken for the
        // next entry.
        if (!bPresent) continue;
        for (int x = 0; x < shape.nColumns; ++x) {
            bytes.Short(static_cast<int16_t>(shape.runs.size()));
            for (uint32_t nRun : shape.runs) {
                if (shape.nRunBytes == 2) bytes.Value(static_cast<uint16_t>(nRun));
                else bytes.UInt(nRun);
            }
        }
    }
    return bytes;
}

// A file version of 1 stands ahead of the same body that a record embeds. absentEntries holds
// indexes counted from 0, so {1} leaves out the entry of node 2.
Bytes CompanionFile(const CTableShape& shape, const std::set<int>& absentEntries = {})
{
    CByteBuilder bytes;
    bytes.Int(1);
    return TableBody(bytes, shape, NODES, absentEntries);
}

// Numbers outside 0 to 6 get the layout of version 1, so 9 and -2 produce a record without link
// lists, entry points or tables.
int KnownVersion(int nVersion)
{
    return nVersion >= 0 && nVersion <= 6 ? nVersion : 1;
}

// The record as each data version stores it.
Bytes RecordBytes(int nVersion, const std::vector<int>& first = {3, 1}, const std::vector<int>& second = {2, 3})
{
    const int nKnown = KnownVersion(nVersion);
    CByteBuilder bytes;
    // The number written is nVersion, not nKnown, so an unknown version reaches the reader as it
    // is. Map, graph and one list open the record in each layout.
    bytes.Int(nVersion).Append(MapBytes()).Append(GraphBytes()).Append(IntListBytes({}));
    if (nKnown != 1) bytes.Append(IntListBytes(first)).Append(IntListBytes(second));
    // The fourth number is the count and (25, -3) the point itself; {1, 0, 0, 0} is the same part
    // with no entry point.
    if (nKnown == 6) bytes.Ints({1, 0, 0, 1, 25, -3});  // one entry point
    if (nKnown == 0) TableBody(bytes, LINE_IS_FREE);
    if (nKnown >= 3) {
        // Nothing in the bytes names a table, so this order is the only thing that tells them
        // apart: node-finding, LineIsFree, vicinity.
        for (const CTableShape* pShape : {&NODE_FINDING, &LINE_IS_FREE, nKnown >= 5 ? &VICINITY : &SHORT_VICINITY}) {
            // From version 5 on, an integer precedes each table. Without it the reader would take
            // the table's own first bytes for that integer.
            if (nKnown >= 5) bytes.Int(0);
            TableBody(bytes, *pShape);
        }
    }
    return bytes;
}

std::vector<int> Values(const CIntList& list)
{
    return std::vector<int>(list.begin(), list.end());
}

bool ReadController(CBattlePathController& controller, const Bytes& bytes)
{
    return TEST_CheckedRead(bytes, [&](CFile& file) { return controller.Read(file); });
}

using TableReader = bool (CBattlePathController::*)(CFile&, bool);
using TableWriter = bool (CBattlePathController::*)(CFile&, bool) const;

// A controller holding the record of data version 2 (graph and lists, no tables).
void ReadBase(CBattlePathController& controller)
{
    // A failed assertion here ends this helper, not the calling test. The map and graph loaded are
    // what a table is checked against afterwards: 10 rows per column and node ids 1 to 3.
    ASSERT_TRUE(ReadController(controller, RecordBytes(2)));
}

// Uses EXPECT rather than ASSERT, so a single run reports each part that was left behind, labelled
// with the case.
void ExpectEmpty(const CBattlePathController& controller, const char* pszCase)
{
    EXPECT_EQ(controller.GetGraph().GetVertexCount(), 0) << pszCase;
    EXPECT_FALSE(controller.HasCostGrid()) << pszCase;
    EXPECT_FALSE(controller.HasLineIsFreeTable()) << pszCase;
    EXPECT_FALSE(controller.HasNodeFindingTable()) << pszCase;
    EXPECT_FALSE(controller.HasVicinityTable()) << pszCase;
    EXPECT_TRUE(controller.GetFirstLinkNodes().empty()) << pszCase;
    EXPECT_TRUE(controller.GetEntryPoints().empty()) << pszCase;
}
}  // namespace

// ---- The record ----

TEST(BattlePathControllerRecord, EveryDataVersionReadsItsParts)
{
    // bLineIsFree is kept apart from bTables because version 0 stores the LineIsFree table alone,
    // while versions 3 to 6 store it with the other two.
    struct Case {
        int nVersion;
        bool bLinks;
        bool bEntryPoints;
        bool bLineIsFree;
        bool bTables;
    };
    const Case cases[] = {
        {0, true, false, true, false}, {1, false, false, false, false}, {2, true, false, false, false},
        {3, true, false, true, true},  {4, true, false, true, true},    {5, true, false, true, true},
        {6, true, true, true, true},   {9, false, false, false, false}, {-2, false, false, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.nVersion);
        CBattlePathController controller;
        ASSERT_TRUE(ReadController(controller, RecordBytes(test.nVersion)));
        // An unknown version is read with the layout of version 1 but still reported as stored: 9
        // stays 9 and -2 stays -2.
        EXPECT_EQ(controller.GetDataVersion(), test.nVersion);
        EXPECT_EQ(controller.GetColumns(), COLUMNS);
        EXPECT_FALSE(controller.IsCellPassable(CPt2i(10, 2)));
        EXPECT_EQ(controller.GetGraph().GetVertexCount(), NODES);
        // The node count and grid size for tables are set by any successful read here, even for
        // versions 1 and 2, which hold no table.
        EXPECT_EQ(controller.GetTableNodeCount(), NODES);
        EXPECT_EQ(controller.GetTableGridSize(), CSize2i(COLUMNS, ROWS));
        EXPECT_EQ(Values(controller.GetFirstLinkNodes()), test.bLinks ? (std::vector<int>{3, 1}) : std::vector<int>{});
        EXPECT_EQ(Values(controller.GetSecondLinkNodes()), test.bLinks ? (std::vector<int>{2, 3}) : std::vector<int>{});
        EXPECT_EQ(controller.GetEntryPoints().size(), test.bEntryPoints ? 1u : 0u);
        EXPECT_EQ(controller.HasLineIsFreeTable(), test.bLineIsFree);
        EXPECT_EQ(controller.HasNodeFindingTable(), test.bTables);
        EXPECT_EQ(controller.HasVicinityTable(), test.bTables);
        if (test.bLineIsFree) {
            // Rows 3 and 4 lie on either side of the border between the two runs, so a run length
            // that is off by one shows up here.
            EXPECT_EQ(controller.LookUpLineIsFree(1, CPt2i(7, 3)), 1);
            EXPECT_EQ(controller.LookUpLineIsFree(1, CPt2i(7, 4)), 0);
        }
        if (test.bTables) {
            EXPECT_EQ(controller.LookUpNodeFinding(2, CPt2i(0, 3)), 2);
            EXPECT_EQ(controller.LookUpNodeFinding(2, CPt2i(0, 4)), CBattlePathController::NO_NODE);
            // Versions 3 and 4: one window row per run.
            const bool bShort = test.nVersion == 3 || test.nVersion == 4;
            // In VICINITY the first run ends at row 59, so row 60 has no node. SHORT_VICINITY
            // names node 3 for each of its 100 rows, so row 60 still answers 3.
            EXPECT_EQ(controller.LookUpVicinity(1, CPt2i(5, 60)), bShort ? 3 : CBattlePathController::NO_NODE);
            EXPECT_EQ(controller.LookUpVicinity(1, CPt2i(5, 59)), 3);
        }
    }
}

// The order matters: {3, 5, 3} first shrinks to {3, 5}, and then {7, 8, 9, 10} is cut to two
// values. Cutting before removing duplicates would leave {7, 8, 9}. Ids missing from the
// three-node graph are kept.
TEST(BattlePathControllerRecord, LinkListsLoseDuplicatesThenTheSecondIsCutToTheFirst)
{
    CBattlePathController controller;
    ASSERT_TRUE(ReadController(controller, RecordBytes(2, {3, 5, 3}, {7, 8, 9, 10})));
    EXPECT_EQ(Values(controller.GetFirstLinkNodes()), (std::vector<int>{3, 5}));
    EXPECT_EQ(Values(controller.GetSecondLinkNodes()), (std::vector<int>{7, 8}));
}

TEST(BattlePathControllerRecord, WrittenRecordReadsBackWhole)
{
    CBattlePathController controller;
    ASSERT_TRUE(ReadController(controller, RecordBytes(5)));
    // Version 5 stores no entry points, so one is added by hand to see that writing carries it
    // into the current layout.
    controller.GetEntryPoints().push_back(CPt2i(0, 4));
    const Bytes bytes = WriteRecord(controller);

    CBattlePathController copy;
    ASSERT_TRUE(ReadController(copy, bytes));
    EXPECT_EQ(copy.GetDataVersion(), CBattlePathController::DATA_VERSION);
    EXPECT_TRUE(copy.HasNodeFindingTable() && copy.HasLineIsFreeTable() && copy.HasVicinityTable());
    EXPECT_EQ(copy.LookUpVicinity(3, CPt2i(19, 59)), 3);
    EXPECT_EQ(Values(copy.GetSecondLinkNodes()), (std::vector<int>{2, 3}));
    EXPECT_EQ(copy.GetEntryPoints().size(), 1u);
    EXPECT_NE(copy.GetGraph().GetEdgeList(2)->FindEdgeTo(3), nullptr);
    // Writing the copy must give the same bytes, which also covers parts that the checks above do
    // not look at.
    EXPECT_EQ(WriteRecord(copy), bytes);

    // Absent tables are written as absent.
    CBattlePathController bare;
    ReadBase(bare);
    CBattlePathController bareCopy;
    ASSERT_TRUE(ReadController(bareCopy, WriteRecord(bare)));
    EXPECT_FALSE(bareCopy.HasNodeFindingTable() || bareCopy.HasLineIsFreeTable() || bareCopy.HasVicinityTable());
    EXPECT_EQ(bareCopy.GetGraph().GetVertexCount(), NODES);
}

// Each case starts from a controller that already holds a graph and link lists, so the test shows
// that a failed read clears old content as well as what was read before the failure.
TEST(BattlePathControllerRecord, BrokenRecordsFailAndLeaveTheControllerEmpty)
{
    const Bytes full = RecordBytes(6);
    CByteBuilder tooManyNodes;
    tooManyNodes.Int(1).Append(MapBytes()).Append(GraphBytes(511)).Append(IntListBytes({}));
    CByteBuilder negativeRuns;
    negativeRuns.Int(3).Append(MapBytes()).Append(GraphBytes()).Append(IntListBytes({}));
    // Version 3 has no integer ahead of a table, so the bytes are the table flag, the first
    // entry's flag, and -1 as the run count of its first column.
    negativeRuns.Append(IntListBytes({})).Append(IntListBytes({})).Byte(1).Byte(1).Short(-1);
    struct Case {
        const char* pszName;
        Bytes bytes;
    };
    // The cuts are measured from known part sizes. Map size + 10 is 4 bytes of version plus 6
    // bytes of graph; a version 1 record ends where the link lists begin, so 6 bytes more falls
    // inside the first list's count; 3 bytes off the end splits the last 4-byte run.
    const Case cases[] = {
        {"empty", Bytes()},
        {"version only", CByteBuilder().Int(6).Get()},
        {"cut in the graph", Bytes(full.begin(), full.begin() + static_cast<long>(MapBytes().size()) + 10)},
        {"cut in the link lists", Bytes(full.begin(), full.begin() + static_cast<long>(RecordBytes(1).size()) + 6)},
        {"cut in the vicinity table", Bytes(full.begin(), full.end() - 3)},
        {"more than 510 nodes", tooManyNodes.Get()},
        {"negative run count", negativeRuns.Get()},
    };
    for (const Case& test : cases) {
        CBattlePathController controller;
        ReadBase(controller);
        EXPECT_FALSE(ReadController(controller, test.bytes)) << test.pszName;
        ExpectEmpty(controller, test.pszName);
    }
}

// A bad embedded table is left out; the record and the tables after it still load.
TEST(BattlePathControllerRecord, BadEmbeddedTableIsLeftOutAndTheRecordGoesOn)
{
    const CTableShape shortRuns = {COLUMNS, 2, {(4u << 1) | 1u, 5u << 1}};  // nine rows of ten
    CByteBuilder bytes;
    bytes.Int(6).Append(MapBytes()).Append(GraphBytes()).Append(IntListBytes({}));
    bytes.Append(IntListBytes({})).Append(IntListBytes({})).Ints({1, 0, 0, 0});
    bytes.Int(0);
    TableBody(bytes, NODE_FINDING);
    bytes.Int(0);
    TableBody(bytes, shortRuns);
    bytes.Int(0);
    TableBody(bytes, VICINITY);
    CBattlePathController controller;
    ASSERT_TRUE(ReadController(controller, bytes));
    EXPECT_TRUE(controller.HasNodeFindingTable());
    EXPECT_FALSE(controller.HasLineIsFreeTable());
    // The vicinity table can load only if the reader has stepped over the whole bad table before
    // it, so a wrong row total must not stop the reading midway.
    EXPECT_TRUE(controller.HasVicinityTable());
}

// ---- Companion files ----

TEST(BattlePathControllerTables, CompanionFilesRoundTrip)
{
    struct Case {
        const char* pszName;
        const CTableShape* pShape;
        TableReader read;
        TableWriter write;
    };
    const Case cases[] = {
        {"node-finding", &NODE_FINDING, &CBattlePathController::ReadNodeFindingTable,
         &CBattlePathController::WriteNodeFindingTable},
        {"LineIsFree", &LINE_IS_FREE, &CBattlePathController::ReadLineIsFreeTable,
         &CBattlePathController::WriteLineIsFreeTable},
        {"vicinity", &VICINITY, &CBattlePathController::ReadVicinityTable, &CBattlePathController::WriteVicinityTable},
    };
    for (const Case& test : cases) {
        CBattlePathController controller;
        ReadBase(controller);
        // Leaving out node 2 makes the comparison of the written bytes cover an absent entry in
        // the middle of each table.
        const Bytes bytes = CompanionFile(*test.pShape, {1});
        ASSERT_TRUE(TEST_CheckedRead(bytes, [&](CFile& file) { return (controller.*test.read)(file, true); }))
            << test.pszName;
        CFile file;
        file.OpenMemoryWrite();
        EXPECT_TRUE((controller.*test.write)(file, true));
        EXPECT_EQ(file.GetMemory(), bytes) << test.pszName;
    }
    // The absent entry of node 2 answers nothing; node 3's loads.
    CBattlePathController controller;
    ReadBase(controller);
    CFile file;
    const Bytes bytes = CompanionFile(NODE_FINDING, {1});
    file.OpenMemory(bytes.data(), bytes.size());
    ASSERT_TRUE(controller.ReadNodeFindingTable(file, true));
    // -1 means that there is no entry to ask, as for node 2 here and for node 4, which the graph
    // lacks. It differs from NO_NODE, the answer of an entry that knows no route.
    EXPECT_EQ(controller.LookUpNodeFinding(2, CPt2i(4, 1)), -1);
    EXPECT_EQ(controller.LookUpNodeFinding(3, CPt2i(4, 1)), 2);
    EXPECT_EQ(controller.LookUpNodeFinding(4, CPt2i(4, 1)), -1);
}

// Two outcomes are told apart. Content that can be read but does not fit returns false and leaves
// the file good; data that ends early or has an impossible count also puts the file in error. A
// table flagged absent counts as success.
TEST(BattlePathControllerTables, BadCompanionFilesLeaveTheTableOut)
{
    auto withVersion = [](int nVersion) {
        CByteBuilder bytes;
        bytes.Int(nVersion);
        return TableBody(bytes, NODE_FINDING).Get();
    };
    auto withRuns = [](std::vector<uint32_t> runs) { return CompanionFile({COLUMNS, 4, std::move(runs)}); };
    const Bytes full = CompanionFile(NODE_FINDING);
    struct Case {
        const char* pszName;
        Bytes bytes;
        bool bResult;
        bool bFileOk;
    };
    // A column needs 10 rows: 4 + 5 = 9 falls short and 4 + 7 = 11 runs over. Ids 9 and 0 fail
    // because the graph holds 1 to 3. A count of 30000 would need 120000 bytes where 4 follow.
    const Case cases[] = {
        {"table flagged absent", CByteBuilder().Int(1).Byte(0).Get(), true, true},
        {"file version 2", withVersion(2), false, true},
        {"runs short of the rows", withRuns({(4u << 10) | 2u, (5u << 10) | 511u}), false, true},
        {"runs past the rows", withRuns({(4u << 10) | 2u, (7u << 10) | 511u}), false, true},
        {"node id not in the graph", withRuns({(4u << 10) | 2u, (6u << 10) | 9u}), false, true},
        {"node id 0", withRuns({(10u << 10) | 0u}), false, true},
        {"empty file", Bytes(), false, false},
        {"cut short", Bytes(full.begin(), full.end() - 1), false, false},
        {"negative run count", CByteBuilder().Int(1).Byte(1).Byte(1).Short(-4).Get(), false, false},
        {"run count beyond the file", CByteBuilder().Int(1).Byte(1).Byte(1).Short(30000).UInt(0).Get(), false, false},
    };
    for (const Case& test : cases) {
        CBattlePathController controller;
        ReadBase(controller);
        CFile file;
        file.OpenMemory(test.bytes.data(), test.bytes.size());
        EXPECT_EQ(controller.ReadNodeFindingTable(file, true), test.bResult) << test.pszName;
        EXPECT_EQ(file.Ok(), test.bFileOk) << test.pszName;
        EXPECT_FALSE(controller.HasNodeFindingTable()) << test.pszName;
        EXPECT_EQ(controller.GetGraph().GetVertexCount(), NODES) << test.pszName;
    }
    // Reading again drops the table held before, even when the new file is bad.
    CBattlePathController controller;
    ReadBase(controller);
    CFile file;
    file.OpenMemory(full.data(), full.size());
    ASSERT_TRUE(controller.ReadNodeFindingTable(file, true));
    const Bytes bad = withVersion(7);
    file.OpenMemory(bad.data(), bad.size());
    EXPECT_FALSE(controller.ReadNodeFindingTable(file, true));
    EXPECT_FALSE(controller.HasNodeFindingTable());
}

// Versions 3 and 4 store vicinity runs without lengths: a column must then hold one run per row.
TEST(BattlePathControllerTables, LengthlessVicinityRunsMustFillTheWindow)
{
    CByteBuilder bytes;
    bytes.Int(3).Append(MapBytes()).Append(GraphBytes()).Append(IntListBytes({}));
    // The two 0 bytes flag the node-finding and LineIsFree tables as absent, which brings the
    // reader to the vicinity table. Its 99 runs of one row each leave the last window row
    // uncovered.
    bytes.Append(IntListBytes({})).Append(IntListBytes({})).Byte(0).Byte(0);
    TableBody(bytes, {100, 2, std::vector<uint32_t>(99, 3u)});
    CBattlePathController controller;
    ASSERT_TRUE(ReadController(controller, bytes));
    EXPECT_FALSE(controller.HasVicinityTable());
    EXPECT_EQ(controller.GetGraph().GetVertexCount(), NODES);
}

// A controller cleared and read again holds only what the new record holds.
TEST(BattlePathControllerRecord, ClearEmptiesTheListsAndTablesToo)
{
    CBattlePathController controller;
    ASSERT_TRUE(ReadController(controller, RecordBytes(6)));
    controller.GetRectList(0).push_back(CRect(0, 0, 5, 5));
    controller.Clear();
    ExpectEmpty(controller, "cleared");
    EXPECT_TRUE(controller.GetFreeBands().empty());
    EXPECT_EQ(controller.GetTableNodeCount(), -1);
    // Version 2 holds no entry points and other link nodes than the first record, so anything kept
    // from before would show in the checks below.
    ASSERT_TRUE(ReadController(controller, RecordBytes(2, {4}, {5})));
    EXPECT_EQ(Values(controller.GetFirstLinkNodes()), std::vector<int>{4});
    EXPECT_TRUE(controller.GetEntryPoints().empty());
}

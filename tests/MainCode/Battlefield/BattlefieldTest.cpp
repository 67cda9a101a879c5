// Tests of loading a battlefield: the file's path and name checks, companions, the grid and its sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Common/ByteBuilder.h"
#include "Common/CheckedWrite.h"
#include "Common/LogFolderTest.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "System/File.h"

namespace {

// A level-100 threshold, so the battlefield's error lines reach the log.
class BattlefieldTest : public CLogFolderTest {
protected:
    BattlefieldTest() : CLogFolderTest(100) {}

    // The folder and file name functions are static on CBattlefield, so one left set by a test
    // would still be in force for the next. They are cleared here, which also covers a test that
    // returns early on a failed ASSERT.
    void TearDown() override
    {
        CBattlefield::SetTerrainFolderFunction(nullptr);
        CBattlefield::SetFileNameFunction(nullptr);
        CLogFolderTest::TearDown();
    }

    // A battlefield file whose path map has the given cells, with a wall in the middle column.
    void WriteField(const std::string& path, int nColumns, int nRows, int nCellWidth, int nCellHeight,
                    int nDirection = 2, int nWeather = 5)
    {
        // The wall runs from row 3 to row nRows - 4, so a 100 x 80 field has it in column 50, rows
        // 3 to 76. With fewer than 7 rows no cell meets both limits and the field has no wall.
        CBattlefieldInfo info;
        CBattlePathController& controller = info.m_PathController;
        // Init takes the map's full size and then the size of one cell, so 100 columns of 200 give
        // a width of 20000. A failed ASSERT in this helper returns only from the helper; the
        // calling test goes on.
        ASSERT_TRUE(controller.Init(nColumns * nCellWidth, nRows * nCellHeight, nCellWidth, nCellHeight, 0, false, 0));
        for (int x = 0; x < nColumns; ++x)
            for (int y = 0; y < nRows; ++y)
                controller.SetCell(CPt2i(x, y), x == nColumns / 2 && y > 2 && y < nRows - 3 ? 252 : 1);
        controller.BuildNodes(false, nullptr, nullptr);
        // The second controller gets a small map of its own, 200 x 200 in cells of 100, whatever
        // size the first one has. Tests of the battlefield's size therefore rest on the first
        // controller alone.
        ASSERT_TRUE(info.m_SecondPathController.Init(200, 200, 100, 100, 0, false, 0));
        info.m_nDefaultDeployDirection = nDirection;
        info.m_nWeather = nWeather;
        WriteBytes(path, WriteRecord(info));
    }

    static void WriteBytes(const std::string& path, const Bytes& bytes)
    {
        // A bare name such as "outside.ted" has an empty parent path, and there is then no folder
        // to create.
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder);
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), "wb"));
        file.Write(bytes.data(), unsigned(bytes.size()));
        // Close is checked as well as Open, because the tests read the file back at once and need
        // its bytes written out.
        ASSERT_TRUE(file.Close());
    }

    // The state expected after a failed Init: no columns, empty bounds, and -1 for both the
    // version and the deploy direction. Callers load a good field first, so these values show that
    // the old one was dropped.
    static void ExpectNoGrid(const CBattlefield& field)
    {
        EXPECT_EQ(field.GetColumnCount(), 0);
        EXPECT_EQ(field.GetBounds(), CRect(0, 0, 0, 0));
        EXPECT_EQ(field.GetBattlefieldInfo().m_nVersion, -1);
        EXPECT_EQ(field.GetDefaultDeployDirection(), -1);
    }
};

const char* const RIVER = "bttl_data_TerrainData_VRS_River1";

} // namespace

TEST_F(BattlefieldTest, InitSizesTheGridFromThePathMap)
{
    // The cell size is the first number from width / 100 upwards that divides both sides. For
    // nagashino the map is 15000 x 12000, the search starts at 150, and 150 divides both, giving
    // 100 x 80 cells. For "tiny" it is 100 x 70 with cells of 1, so the grid can be finer than the
    // path map's 10 x 10.
    const struct {
        const char* pszName;
        int nColumns, nRows, nCellWidth, nCellHeight;
        int nCellSize, nGridColumns, nGridRows;
        int nTerrainId;
        bool bCastle;
    } cases[] = {
        {RIVER, 100, 80, 200, 200, 200, 100, 80, 100, false},
        {"bttl_data_TerrainData_VRS_CastleOkazaki", 128, 128, 100, 100, 128, 100, 100, 18, true},
        {"bttl_data_TerrainData_VRS_nagashino", 150, 120, 100, 100, 150, 100, 80, 43, false},
        {"bttl_data_TerrainData_VRS_CastleMimowa", 100, 35, 100, 100, 100, 100, 35, 36, true},
        {"tiny", 10, 10, 10, 7, 1, 100, 70, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        WriteField(std::string("terrain/") + c.pszName + ".ted", c.nColumns, c.nRows, c.nCellWidth, c.nCellHeight);
        CBattlefield field;
        ASSERT_TRUE(field.Init(c.pszName));
        const int nWidth = c.nColumns * c.nCellWidth;
        const int nHeight = c.nRows * c.nCellHeight;
        EXPECT_EQ(field.GetWidth(), nWidth);
        EXPECT_EQ(field.GetHeight(), nHeight);
        EXPECT_EQ(field.GetBounds(), CRect(0, 0, nWidth, nHeight));
        EXPECT_EQ(field.GetCellSize(), c.nCellSize);
        EXPECT_EQ(field.GetColumnCount(), c.nGridColumns);
        EXPECT_EQ(field.GetRowCount(), c.nGridRows);
        // The last column and row are still inside the grid; one column past the end or a negative
        // row gives null instead of a cell.
        EXPECT_NE(field.GetCell(c.nGridColumns - 1, c.nGridRows - 1), nullptr);
        EXPECT_EQ(field.GetCell(c.nGridColumns, 0), nullptr);
        EXPECT_EQ(field.GetCell(0, -1), nullptr);
        EXPECT_EQ(field.GetTerrainId(), c.nTerrainId);
        EXPECT_EQ(field.GetBattlefieldInfo().m_nTerrainId, c.nTerrainId) << "the name's id replaces the stored one";
        EXPECT_EQ(field.IsCastleBattlefield(), c.bCastle);
        EXPECT_EQ(field.IsTerrainId43(), c.nTerrainId == 43);
        // Direction 2 and weather 5 are WriteField's default arguments, so these two lines show
        // that the values survive the trip through the file.
        EXPECT_EQ(field.GetDefaultDeployDirection(), 2);
        EXPECT_EQ(field.GetWeather(), 5);
        EXPECT_EQ(field.GetProjectileTraceStep(), 3);
    }
}

TEST_F(BattlefieldTest, CellSizeIsTheFirstCommonDivisorFromAHundredthOfTheWidth)
{
    // 10007 and 10009 share only the divisor 1, which lies below the start of 100, so nothing is
    // found. A width of 99 fails because 99 / 100 is 0 in whole numbers, while 199 starts at 1 and
    // succeeds. For 30000 x 100 the search starts at 300, already more than the height.
    const struct {
        int nWidth, nHeight;
        bool bFound;
        int nCellSize;
    } cases[] = {
        {20000, 16000, true, 200}, {12800, 12800, true, 128}, {15000, 12000, true, 150}, {100, 100, true, 1},
        {199, 7, true, 1},         {10007, 10009, false, 0},  {99, 100, false, 0},     {0, 100, false, 0},
        {20000, 0, false, 0},      {30000, 100, false, 0},
    };
    for (const auto& c : cases) {
        int nCellSize = 0;
        EXPECT_EQ(CBattlefield::FindCellSize(c.nWidth, c.nHeight, nCellSize), c.bFound) << c.nWidth << " x " << c.nHeight;
        // The output value matters only when a size was found; nothing is expected of it after a
        // false result.
        if (c.bFound) {
            EXPECT_EQ(nCellSize, c.nCellSize) << c.nWidth << " x " << c.nHeight;
        }
    }
}

// Names also come from the network: nothing may leave the terrain folder or overrun a buffer.
TEST_F(BattlefieldTest, NamesThatCouldLeaveTheFolderAreRefused)
{
    WriteField(std::string("terrain/") + RIVER + ".ted", 100, 80, 200, 200);
    // This file is valid and lies just outside the terrain folder. Without it "../outside" would
    // fail merely because there was nothing to load, and the name check would not be tested.
    WriteField("outside.ted", 100, 80, 200, 200);
    // The limit is inclusive: a name of exactly MAX_NAME_LENGTH characters passes, and the same
    // name with one more is in the refused list.
    const std::string longest(CBattlefield::MAX_NAME_LENGTH, 'a');
    EXPECT_TRUE(CBattlefield::IsValidName(longest.c_str()));
    // Two dots in a row are refused even inside a plain name such as "a..b", and so are both kinds
    // of slash, a colon and the empty name.
    const std::string refused[] = {"", longest + "a", "..\\outside", "../outside", "sub/name", "c:name", "a..b",
                                   "sub\\name"};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        CBattlefield field;
        // Loading a good field first makes the check stronger: a refused name must also clear what
        // the earlier Init had set up.
        ASSERT_TRUE(field.Init(RIVER));
        EXPECT_FALSE(field.Init(name.c_str()));
        ExpectNoGrid(field);
    }
    CBattlefield field;
    EXPECT_FALSE(field.Init(nullptr));
    EXPECT_NE(LogText().find("battlefield name \"..\\outside\" refused"), std::string::npos) << LogText();
}

TEST_F(BattlefieldTest, MissingOrBrokenFileLeavesTheBattlefieldResetWithoutAGrid)
{
    WriteField(std::string("terrain/") + RIVER + ".ted", 100, 80, 200, 200);
    // The record starts with version 36, which the loader is expected to report and reject; the
    // zeros behind it only give the file some length.
    WriteBytes("terrain/future.ted", CByteBuilder().Int(36).Zeros(64));
    // These three files load, but their sizes allow no grid. The narrow map is 90 wide, so its
    // search would start at 0, and the coprime sides share no divisor from 100 up. The tall map is
    // 100 x 1000000: a cell of 1 divides both sides, but would make 1000000 rows, and that is
    // expected to be refused too.
    WriteField("terrain/narrow.ted", 9, 80, 10, 200);
    WriteField("terrain/coprime.ted", 10007, 1, 1, 10009);
    WriteField("terrain/tall.ted", 100, 1000, 1, 1000);
    const struct {
        const char* pszName;
        const char* pszLogged;
    } cases[] = {
        {"absent", "CBattlefield::Init(absent) - Error: could not load battlefieldinfo (terrain\\absent.ted)!"},
        {"future", "Error loading battlefieldinfo: version loaded = 36"},
        {"narrow", "CBattlefield::Init(narrow) - Error: a map of 90 x 16000 has no grid"},
        {"coprime", "CBattlefield::Init(coprime) - Error: a map of 10007 x 10009 has no grid"},
        {"tall", "CBattlefield::Init(tall) - Error: a map of 100 x 1000000 has no grid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CBattlefield field;
        ASSERT_TRUE(field.Init(RIVER));
        EXPECT_FALSE(field.Init(c.pszName));
        ExpectNoGrid(field);
        EXPECT_NE(LogText().find(c.pszLogged), std::string::npos) << LogText();
    }
}

TEST_F(BattlefieldTest, CompanionsFillTheFirstControllerAndAtMostTwoFreeBandsStay)
{
    const std::string base = std::string("terrain/") + RIVER;
    WriteField(base + ".ted", 100, 80, 200, 200);
    // The node-finding table written below needs one byte for each node, so the field is loaded
    // once without companions just to learn the number of nodes.
    CBattlefield probe;
    ASSERT_TRUE(probe.Init(RIVER));
    const int nNodes = probe.GetBattlefieldInfo().m_PathController.GetGraph().GetVertexCount();
    ASSERT_GT(nNodes, 0);
    // A node-finding table that is present with every entry absent.
    WriteBytes(base + ".tnf", CByteBuilder().Int(1).Byte(1).Zeros(size_t(nNodes)));
    // Five bands, each 10 wide and 1 high, start at y = 0 to 4. The first one kept is expected to
    // be the band from 3 to 4, so of the five it is the last two that stay.
    CRectList bands;
    for (int i = 0; i < 5; ++i) bands.push_back(CRect(0, i, 10, i + 1));
    WriteBytes(base + ".tfz", WriteRecord(bands));

    CBattlefield field;
    ASSERT_TRUE(field.Init(RIVER));
    const CBattlefieldInfo& info = field.GetBattlefieldInfo();
    EXPECT_TRUE(info.m_PathController.HasNodeFindingTable());
    // The table goes to the first controller only. No file with a line-is-free table was written,
    // so that one must stay absent even in the first controller.
    EXPECT_FALSE(info.m_SecondPathController.HasNodeFindingTable());
    EXPECT_FALSE(info.m_PathController.HasLineIsFreeTable());
    const CRectList& kept = info.m_PathController.GetFreeBands();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(*kept.begin(), CRect(0, 3, 10, 4));
}

TEST_F(BattlefieldTest, FolderAndFileNameHooksMakeThePath)
{
    // Direction 4 differs from WriteField's default of 2, so reading 4 back proves that this file
    // in "maps" was the one loaded.
    WriteField(std::string("maps/") + RIVER + ".ted", 100, 80, 200, 200, 4);
    std::vector<std::string> mapped;
    CBattlefield::SetTerrainFolderFunction([] { return std::string("maps\\"); });
    // The function keeps a reference to the local vector, so it must not be called once this test
    // has ended. It returns the path unchanged and merely records what was asked for.
    CBattlefield::SetFileNameFunction([&mapped](const std::string& path) {
        mapped.push_back(path);
        return path;
    });
    CBattlefield field;
    ASSERT_TRUE(field.Init(RIVER));
    EXPECT_EQ(field.GetDefaultDeployDirection(), 4);
    ASSERT_EQ(mapped.size(), 2u) << "the battlefield file, then the terrain object database";
    EXPECT_EQ(mapped[0], std::string("maps\\") + RIVER + ".ted");
    EXPECT_EQ(mapped[1], CBattlefield::TERRAIN_OBJECT_DB_PATH);

    // Passing null brings back the default folder, which the path below shows.
    CBattlefield::SetTerrainFolderFunction(nullptr);
    CBattlefield::SetFileNameFunction(nullptr);
    EXPECT_EQ(CBattlefield::GetFilePath(RIVER), std::string("terrain\\") + RIVER + ".ted");
}

TEST_F(BattlefieldTest, ResetEmptiesTheCellsButKeepsTheGrid)
{
    WriteField(std::string("terrain/") + RIVER + ".ted", 100, 80, 200, 200);
    CBattlefield field;
    ASSERT_TRUE(field.Init(RIVER));
    CBattlefieldCell* pCell = field.GetCell(3, 4);
    ASSERT_NE(pCell, nullptr);
    // Null entries are enough to make the cell count as filled, so no real structure or unit is
    // needed.
    pCell->m_Structures.push_back(nullptr);
    pCell->m_Units[2].push_back(nullptr);
    EXPECT_FALSE(pCell->IsEmpty());
    field.Reset();
    EXPECT_TRUE(field.GetCell(3, 4)->IsEmpty());
    // Reset differs from a failed Init here: the 100 columns stay, although the battlefield info
    // goes back to version -1.
    EXPECT_EQ(field.GetColumnCount(), 100);
    EXPECT_EQ(field.GetBattlefieldInfo().m_nVersion, -1);
}

TEST_F(BattlefieldTest, DeploymentLimitsFollowTheSidesFacingAndOutliveALoad)
{
    WriteField("terrain/limits.ted", 10, 10, 10, 10);
    CBattlefield field;
    // Every field starts with 16 generals and every detachment, for both facings.
    for (const float fFacing : {0.0f, 180.0f}) {
        const SDeploymentLimits& limits = field.GetDeploymentLimits(fFacing);
        EXPECT_EQ(limits.nMaxGenerals, 16);
        EXPECT_TRUE(limits.bLeftStrike && limits.bLeftDelay && limits.bRightStrike && limits.bRightDelay);
    }
    SDeploymentLimits north;
    north.nMaxGenerals = 5;
    north.bRightDelay = false;
    // The limits are set before Init on purpose, since loading a field must not put them back to
    // 16 generals.
    field.SetDeploymentLimits(true, north);
    ASSERT_TRUE(field.Init("limits"));
    // The north set covers facings within 11.25 degrees of 0, both ends included: 11.25 and 348.75
    // still give 5, while 11.5 and 348.5 give 16. Every other facing listed, such as 90, uses the
    // second set.
    const struct {
        float fFacing;
        int nMaxGenerals;
    } cases[] = {{0.0f, 5}, {11.25f, 5}, {11.5f, 16}, {90.0f, 16}, {348.5f, 16}, {348.75f, 5}, {359.9f, 5}};
    for (const auto& c : cases) EXPECT_EQ(field.GetDeploymentLimits(c.fFacing).nMaxGenerals, c.nMaxGenerals) << c.fFacing;
    EXPECT_FALSE(field.GetDeploymentLimits(0.0f).bRightDelay);
    EXPECT_TRUE(field.GetDeploymentLimits(180.0f).bRightDelay);
}

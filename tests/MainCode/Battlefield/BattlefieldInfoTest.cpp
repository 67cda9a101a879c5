// Tests of the battlefield file: round trip, hand-built older versions, refused and broken files, the
// terrain name table.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "Common/ByteBuilder.h"
#include "Common/CheckedRead.h"
#include "Common/CheckedWrite.h"
#include "Common/LogFolderTest.h"
#include "MainCode/Battlefield/BattlefieldInfo.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainObjRecord.h"
#include "System/File.h"

namespace {

// A path map of 20 x 16 cells of 100 with a short wall, and its graph.
void MakePathMap(CBattlePathController& controller)
{
    // The map is 2000 / 100 = 20 columns by 1600 / 100 = 16 rows. ASSERT_TRUE needs a function
    // returning void, and a failure leaves this helper only: the caller runs on until gtest or the
    // caller itself looks at the failure.
    ASSERT_TRUE(controller.Init(2000, 1600, 100, 100, 0, false, 0));
    // The wall fills rows 4 to 11 of column 10, eight cells. It stops short of the top and bottom
    // edges, so there is a way round both ends for the graph to describe.
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 16; ++y) controller.SetCell(CPt2i(x, y), x == 10 && y >= 4 && y < 12 ? 252 : 1);
    // The graph is built from the cells, so this has to come after the last SetCell. The tests
    // later compare its vertex count.
    controller.BuildNodes(false, nullptr, nullptr);
}

// Every block holds something other than its cleared value.
void Populate(CBattlefieldInfo& info)
{
    // The list takes over the record through the unique_ptr, so the fields are filled in before
    // the move; afterwards pRecord is null.
    auto pRecord = std::make_unique<CTerrainObjRecord>();
    pRecord->m_nId = 3;
    pRecord->m_nType = 2;
    pRecord->m_ptPosition = CPt2i(500, 600);
    info.m_TerrainObjRecords.Add(std::move(pRecord));
    MakePathMap(info.m_PathController);
    // A path map cannot be stored without cells.
    ASSERT_TRUE(info.m_SecondPathController.Init(200, 200, 100, 100, 0, false, 0));
    // The scalar values from here on avoid the cleared ones, such as scenery 4 against 2, weather
    // 3 against 5 and ground 1 against 2. A block that a reader skips therefore shows up as the
    // default instead of passing by chance.
    info.m_TextMap.Set(7, "river");
    info.m_nSceneryValue = 4;
    info.m_SkyBox.m_nColour = 0x123456;
    // Each list gets a point of its own: index 2 holds (3, 300), index 6 holds (7, 700). Two lists
    // stored in swapped order would then change the bytes.
    for (int i = 0; i < 7; ++i) info.m_PointLists[i].push_back(CPt2i(i + 1, 100 * (i + 1)));
    info.m_ptFirst = CPt2i(10, 20);
    info.m_ptSecond = CPt2i(30, 40);
    info.m_nFirstColour = 0x102030;
    info.m_nLightingInt = 7;
    info.m_nSecondColour = 0x405060;
    info.m_afLightDirection[0] = 0.25f;
    info.m_fFarDistance = 90000.0f;
    info.m_nLightingInt2 = 8;
    info.m_nLightingInt3 = 9;
    // Direction and weather must stay inside the ranges the reader accepts, -1 to 7 and 0 to 5. A
    // value outside them would be replaced on reading, and the round trip would no longer give the
    // same bytes.
    info.m_nDefaultDeployDirection = 6;
    info.m_nFlag1 = 1;
    info.m_nFlag2 = 0;
    info.m_nWeather = 3;
    info.m_nGroundKind = 1;
    info.m_fFogDensity = 0.00012f;
    info.m_fFogStart = 2500.0f;
    info.m_Structures.Add(std::make_unique<CTerrain>(5, 103, COrientation(8, 2), CPt2i(700, 800), CPt2i(-1000, -1000)));
    // Values depend on the index so that a view read into the wrong slot is noticed: view 1 gets
    // 61 where a cleared one holds 50, view 3 faces 135 degrees, and view 5 has the point (5, -5).
    for (int i = 0; i < CBattlefieldInfo::VIEW_COUNT; ++i) {
        info.m_afViewValues[i] = 30.0f + float(i);
        info.m_ViewFacings[i].SetAngle(45.0f * float(i));
        info.m_anViewInts1[i] = 60 + i;
        info.m_anViewInts2[i] = 4000 + i;
        info.m_aptViewPoints[i] = CPt2i(i, -i);
    }
    // One rectangle per list lets a test tell by size alone whether a version stored that list: 1
    // if it did, 0 if it did not.
    for (int i = 0; i < 5; ++i) info.m_RectLists[i].push_back(CRect(i, i, 10 + i, 20 + i));
    info.m_GroupPointLists[0].push_back(CPt2i(8, 8));
    info.m_GroupPointLists[1].push_back(CPt2i(9, 9));
    info.m_abFirstOptions[2] = 0;
    info.m_nFirstOptionValue = 14;
    info.m_abSecondOptions[0] = 0;
    info.m_nSecondOptionValue = 16;
    // Material 3 gets 13 and material 5 gets 15. The older versions are checked with these two,
    // because one lies within the first four materials and the other only within the first six.
    for (int i = 0; i < CBattlefieldInfo::MATERIAL_COUNT; ++i) info.m_Materials[i].m_fShininess = float(10 + i);
}

// The bytes of one block of the file, built from the parts' own records where a block is one.
class CTedBuilder : public TByteBuilder<CTedBuilder> {
public:
    // Keeps a reference, not a copy, so the info must outlive the builder and its values are read
    // when the blocks are written.
    explicit CTedBuilder(const CBattlefieldInfo& info) : m_info(info) {}

    // Writes the version number and then each block named in pszOrder, from left to right. The
    // version is written as given, even one the reader refuses, and nothing checks that the order
    // suits it; that is what lets the tests build any file by hand.
    CTedBuilder& Blocks(int nVersion, const char* pszOrder)
    {
        Int(nVersion);
        std::istringstream order(pszOrder);
        // Extraction skips white space, so the order strings can be joined with a space in
        // between, and an empty order would give a file of the version alone.
        std::string block;
        while (order >> block) Block(block, nVersion);
        return *this;
    }

private:
    // List numbers count from 1 and the array from 0, hence n - 1. The lists are written in the
    // order given, not sorted: {3, 5, 6, 4} puts list 4 last.
    CTedBuilder& Points(std::initializer_list<int> lists)
    {
        for (int n : lists) Append(WriteRecord(m_info.m_PointLists[n - 1]));
        return *this;
    }
    CTedBuilder& Rects(int nCount)
    {
        for (int i = 0; i < nCount; ++i) Append(WriteRecord(m_info.m_RectLists[i]));
        return *this;
    }
    CTedBuilder& Materials(int nCount)
    {
        for (int i = 0; i < nCount; ++i) Append(WriteRecord(m_info.m_Materials[i]));
        return *this;
    }
    // The fields of one view stand together, followed by those of the next view. The two -1
    // entries have no member of the info behind them, but they take up room in the file, so a
    // reader that did not step over them would fall out of step.
    CTedBuilder& Views()
    {
        for (int i = 0; i < CBattlefieldInfo::VIEW_COUNT; ++i)
            Float(m_info.m_afViewValues[i]).Int(-1).Float(m_info.m_ViewFacings[i].GetAngle())
                .Ints({m_info.m_anViewInts1[i], m_info.m_anViewInts2[i], -1, m_info.m_aptViewPoints[i].x,
                       m_info.m_aptViewPoints[i].y});
        return *this;
    }
    // The order here is the order in the file: colour, integer, colour, the light direction, the
    // far distance, then the last two integers.
    CTedBuilder& Lighting()
    {
        Ints({m_info.m_nFirstColour, m_info.m_nLightingInt, m_info.m_nSecondColour});
        for (float f : m_info.m_afLightDirection) Float(f);
        return Float(m_info.m_fFarDistance).Ints({m_info.m_nLightingInt2, m_info.m_nLightingInt3});
    }
    // Each flag takes a single byte while the value after each set takes a full integer, so the
    // second set starts right behind the first value without padding.
    CTedBuilder& Options()
    {
        for (uint8_t n : m_info.m_abFirstOptions) Byte(n);
        Int(m_info.m_nFirstOptionValue);
        for (uint8_t n : m_info.m_abSecondOptions) Byte(n);
        return Int(m_info.m_nSecondOptionValue);
    }

    // Translates one block name into its bytes. The version matters only to P4, which has three
    // lists in version 29 and four otherwise. A name that is not in the chain writes nothing and
    // records a failure, but the build goes on, so a mistyped order shows up as "no block" before
    // any failed read.
    void Block(const std::string& block, int nVersion)
    {
        const CBattlefieldInfo& i = m_info;
        // PMAP goes through the base class to store the path map alone, while PC1 writes the whole
        // controller with its graph. TID writes a fixed 55 because Populate sets no terrain id.
        // R1+ adds the last rectangle list as the extra one, so that a reader which kept it would
        // fill m_RectLists[4].
        if (block == "OBJ") Append(WriteRecord(i.m_TerrainObjRecords));
        else if (block == "DTX") Append(WriteRecord(i.m_DetailTextures));
        else if (block == "WAT") Append(WriteRecord(i.m_WaterBoxes));
        else if (block == "PMAP") Append(WriteRecord(static_cast<const CPathMapInformation&>(i.m_PathController)));
        else if (block == "PC1") Append(WriteRecord(i.m_PathController));
        else if (block == "PC2") Append(WriteRecord(i.m_SecondPathController));
        else if (block == "TXT") Append(WriteRecord(i.m_TextMap));
        else if (block == "MSH") Append(WriteRecord(i.m_Meshes));
        else if (block == "HGT") Append(WriteRecord(i.m_AltitudeMap));
        else if (block == "SCN") Int(i.m_nSceneryValue);
        else if (block == "SKY") Append(WriteRecord(i.m_SkyBox));
        else if (block == "P3") Points({1, 2, 7});
        else if (block == "PT") Ints({i.m_ptFirst.x, i.m_ptFirst.y, i.m_ptSecond.x, i.m_ptSecond.y});
        else if (block == "LIT") Lighting();
        else if (block == "V4") Int(i.m_nDefaultDeployDirection).Byte(i.m_nFlag1);
        else if (block == "VIEW") Views();
        else if (block == "STR") Append(WriteRecord(i.m_Structures));
        else if (block == "V5") Byte(i.m_nFlag2).Int(i.m_nWeather);
        else if (block == "TID") Int(55);
        else if (block == "R1") Rects(1);
        else if (block == "R1+") Rects(1).Append(WriteRecord(i.m_RectLists[4]));
        else if (block == "R5") Rects(5);
        else if (block == "G2") Append(WriteRecord(i.m_GroupPointLists[0])).Append(WriteRecord(i.m_GroupPointLists[1]));
        else if (block == "OPT") Options();
        else if (block == "P4") nVersion == 29 ? Points({3, 5, 6}) : Points({3, 5, 6, 4});
        else if (block == "M4") Materials(4);
        else if (block == "M6") Materials(6);
        else if (block == "GRD") Int(i.m_nGroundKind).Float(i.m_fFogDensity).Float(i.m_fFogStart);
        else ADD_FAILURE() << "no block " << block;
    }

    const CBattlefieldInfo& m_info;
};

// Wraps info.Read in the callback that TEST_CheckedRead runs on the bytes. Tests that pass
// pPosition compare it with the size of the file, which catches a reader that succeeds but leaves
// bytes unread at the end.
bool ReadInfo(const Bytes& bytes, CBattlefieldInfo& info, unsigned* pPosition = nullptr)
{
    return TEST_CheckedRead(bytes, [&info](CFile& file) { return info.Read(file); }, pPosition);
}

// Gives each test its own populated m_source, as gtest makes a new fixture object per test. Tests
// that need other values populate a local info and change that.
class BattlefieldInfoTest : public CLogFolderTest {
protected:
    void SetUp() override
    {
        CLogFolderTest::SetUp();
        // A failed assertion inside Populate ends only Populate, but gtest sees the fatal failure
        // after SetUp and does not run the test body on a half-filled source.
        Populate(m_source);
    }

    CBattlefieldInfo m_source;
};

} // namespace

// Looks at an info that has read nothing. The tests of older, refused and cut files rely on the
// same numbers: weather 5 and direction -1, for example, are what they expect wherever a file
// brought no value. A changed default has to be changed there too.
TEST_F(BattlefieldInfoTest, ClearedInfoHoldsTheDefaultsTheBattleExpects)
{
    CBattlefieldInfo info;
    EXPECT_EQ(info.m_nVersion, -1);
    EXPECT_EQ(info.m_nTerrainId, -1);
    EXPECT_FALSE(info.m_bLoaded);
    EXPECT_EQ(info.m_nDefaultDeployDirection, -1);
    EXPECT_EQ(info.m_nWeather, 5);
    EXPECT_EQ(info.m_nGroundKind, 2);
    EXPECT_EQ(info.m_fFogDensity, 0.0f);
    EXPECT_EQ(info.m_fFogStart, 0.0f);
    EXPECT_EQ(info.m_nSceneryValue, 2);
    EXPECT_EQ(info.m_ptFirst, CPt2i(-1, -1));
    EXPECT_EQ(info.m_nFirstColour, 0xFFFFFF);
    EXPECT_FLOAT_EQ(info.m_afLightDirection[2], -0.5f);
    EXPECT_FLOAT_EQ(info.m_fFarDistance, 800000.0f);
    EXPECT_EQ(info.m_nLightingInt3, 2);
    EXPECT_EQ(info.m_nFlag2, 1);
    // Looks at index 7 and not the first entry, so that a loop filling only the start of the
    // arrays would be noticed.
    EXPECT_FLOAT_EQ(info.m_afViewValues[7], 45.0f);
    EXPECT_EQ(info.m_anViewInts2[7], 3500);
    EXPECT_EQ(info.m_abSecondOptions[3], 1);
    EXPECT_EQ(info.m_nSecondOptionValue, 12);
}

TEST_F(BattlefieldInfoTest, NewestVersionRoundTripsEveryBlock)
{
    // The writer chooses the version itself: Populate leaves m_nVersion at -1, yet the file reads
    // back as version 35 below.
    const Bytes written = WriteRecord(m_source);
    CBattlefieldInfo read;
    unsigned nPosition = 0;
    ASSERT_TRUE(ReadInfo(written, read, &nPosition));
    // The read must end exactly at the last byte. Success alone would not show a block left unread
    // at the end.
    EXPECT_EQ(nPosition, written.size());
    EXPECT_EQ(read.m_nVersion, 35);
    EXPECT_TRUE(read.m_bLoaded);
    EXPECT_EQ(read.m_nDefaultDeployDirection, 6);
    EXPECT_EQ(read.m_nWeather, 3);
    EXPECT_EQ(read.m_nGroundKind, 1);
    EXPECT_FLOAT_EQ(read.m_fFogDensity, 0.00012f);
    EXPECT_FLOAT_EQ(read.m_fFogStart, 2500.0f);
    EXPECT_EQ(read.m_TerrainObjRecords.GetCount(), 1);
    EXPECT_EQ(read.m_Structures.GetCount(), 1);
    EXPECT_EQ(read.m_PathController.GetColumns(), 20);
    EXPECT_EQ(read.m_PathController.GetGraph().GetVertexCount(), m_source.m_PathController.GetGraph().GetVertexCount());
    EXPECT_FLOAT_EQ(read.m_ViewFacings[3].GetAngle(), 135.0f);
    EXPECT_EQ(read.m_aptViewPoints[5], CPt2i(5, -5));
    EXPECT_FLOAT_EQ(read.m_Materials[5].m_fShininess, 15.0f);
    // Comparing the bytes of a second write covers the stored values that have no check of their
    // own above, so a newly stored field is tested as soon as Populate gives it a value.
    EXPECT_EQ(WriteRecord(read), written) << "what was read writes the same bytes";
}

// Older files, built block by block in the order each version stores them.
TEST_F(BattlefieldInfoTest, OlderVersionsReadTheirBlocksInTheirOrder)
{
    // The orders are built on each other where a version only adds blocks at the end.
    const std::string v15 = "OBJ DTX WAT PC1 TXT MSH HGT SCN SKY";
    const std::string v22 = v15 + " P3 PT LIT V4 VIEW STR V5 TID";
    // Version 27 puts PC2 directly behind PC1, in the middle of the file, so it cannot be made by
    // adding to v22 and is spelled out.
    const std::string v27 = "OBJ DTX WAT PC1 PC2 TXT MSH HGT SCN SKY P3 PT LIT V4 VIEW STR V5 TID R5";
    // G2 comes before OPT here, so version 31 is not version 29 with something added at the end.
    const std::string v31 = v27 + " G2 OPT P4";
    // The table leaves out 16, 17, 20, 22, 25, 27 and 30. Where a check below changes at one of
    // these, only the neighbours test it: the change at 16 is seen between versions 15 and 18, the
    // one at 30 between 29 and 31.
    const struct {
        int nVersion;
        std::string order;
    } cases[] = {
        {14, "OBJ DTX WAT PMAP TXT MSH HGT SCN SKY"},
        {15, v15},
        {18, v15 + " P3 PT LIT V4"},
        {19, v15 + " P3 PT LIT V4 STR"},
        {21, v15 + " P3 PT LIT V4 VIEW STR V5"},
        {23, v22 + " R1"},
        {24, v22 + " R1+"},
        {26, v22 + " R5"},
        {28, v27 + " OPT"},
        {29, v27 + " OPT P4"},
        {31, v31},
        {32, v31 + " M4"},
        {33, v31 + " M6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nVersion);
        // Blocks returns a reference to the temporary builder, so its bytes have to be taken over
        // within this same statement.
        const Bytes bytes = CTedBuilder(m_source).Blocks(c.nVersion, c.order.c_str());
        CBattlefieldInfo read;
        unsigned nPosition = 0;
        ASSERT_TRUE(ReadInfo(bytes, read, &nPosition));
        // With every block present and the position at the end, the reader has taken neither too
        // many blocks nor too few for this version.
        EXPECT_EQ(nPosition, bytes.size());
        EXPECT_EQ(read.m_nVersion, c.nVersion);
        EXPECT_EQ(read.m_TerrainObjRecords.GetCount(), 1);
        EXPECT_EQ(read.m_PathController.GetGraph().GetVertexCount(),
                  m_source.m_PathController.GetGraph().GetVertexCount())
            << "version 14 builds the graph from the path map, later versions read it";
        EXPECT_EQ(read.m_SkyBox.m_nColour, 0x123456);
        // From here on each condition names the first version that stores the value. Below it the
        // cleared value must remain, so a reader that took the block too early would fail as well.
        EXPECT_EQ(read.m_ptSecond, c.nVersion >= 16 ? CPt2i(30, 40) : CPt2i(-1, -1));
        EXPECT_EQ(read.m_nDefaultDeployDirection, c.nVersion >= 18 ? 6 : -1);
        EXPECT_EQ(read.m_Structures.GetCount(), c.nVersion >= 19 ? 1 : 0);
        EXPECT_EQ(read.m_anViewInts1[1], c.nVersion >= 20 ? 61 : 50);
        EXPECT_EQ(read.m_nWeather, c.nVersion >= 21 ? 3 : 5);
        EXPECT_EQ(read.m_nTerrainId, c.nVersion >= 22 ? 55 : -1);
        EXPECT_EQ(read.m_RectLists[0].size(), c.nVersion >= 23 ? 1u : 0u);
        EXPECT_EQ(read.m_RectLists[4].size(), c.nVersion >= 26 ? 1u : 0u) << "version 24's extra list is dropped";
        EXPECT_EQ(read.m_nFirstOptionValue, c.nVersion >= 28 ? 14 : 12);
        // Indexes count from 0: entry 5 is list 6 of the P4 block and entry 3 is list 4, the one
        // that version 29 lacks.
        EXPECT_EQ(read.m_PointLists[5].size(), c.nVersion >= 29 ? 1u : 0u);
        EXPECT_EQ(read.m_PointLists[3].size(), c.nVersion >= 30 ? 1u : 0u) << "version 29 stores three lists";
        EXPECT_EQ(read.m_GroupPointLists[1].size(), c.nVersion >= 31 ? 1u : 0u);
        // M4 stores materials 0 to 3 and M6 stores 0 to 5. Version 32 therefore reads 13 for
        // material 3 but leaves material 5 at the value of a fresh CMaterial.
        EXPECT_FLOAT_EQ(read.m_Materials[3].m_fShininess, c.nVersion >= 32 ? 13.0f : CMaterial().m_fShininess);
        EXPECT_FLOAT_EQ(read.m_Materials[5].m_fShininess, c.nVersion >= 33 ? 15.0f : CMaterial().m_fShininess);
        EXPECT_EQ(read.m_nGroundKind, 2) << "files without a ground read the usual one, without fog";
        EXPECT_EQ(read.m_fFogDensity, 0.0f);
    }
}

// Versions 34 and 35 put the scenery first and the big blocks last; 35 ends with the ground and fog, which
// version 34 reads as the usual ground without fog.
TEST_F(BattlefieldInfoTest, NewestVersionsPutSceneryFirstAndBigBlocksLast)
{
    const std::string v34 = "LIT M6 SCN SKY P3 PT V4 VIEW STR V5 TID R5 G2 OPT P4 OBJ DTX WAT PC1 PC2 TXT MSH HGT";
    for (int nVersion : {34, 35}) {
        SCOPED_TRACE(nVersion);
        // Both files share one order; version 35 only adds GRD at the end, and that is why the
        // expected info differs for version 34 alone.
        const Bytes hand = CTedBuilder(m_source).Blocks(nVersion, (nVersion == 35 ? v34 + " GRD" : v34).c_str());
        CBattlefieldInfo read;
        unsigned nPosition = 0;
        ASSERT_TRUE(ReadInfo(hand, read, &nPosition));
        EXPECT_EQ(nPosition, hand.size());
        CBattlefieldInfo expected;
        Populate(expected);
        // Populate leaves the terrain id at -1, while the TID block of the hand-built file holds
        // 55.
        expected.m_nTerrainId = 55;
        if (nVersion == 34) {
            expected.m_nGroundKind = 2;
            expected.m_fFogDensity = expected.m_fFogStart = 0.0f;
        }
        // Both infos are written in the newest layout, so one comparison covers every stored
        // value, whichever version was read.
        EXPECT_EQ(WriteRecord(read), WriteRecord(expected));
    }
}

TEST_F(BattlefieldInfoTest, UnknownVersionIsRefusedAndLeavesTheInfoCleared)
{
    // 13 and 36 lie just outside the range of 14 to 35 that the other tests read, and -1 is also
    // the value a cleared info holds.
    for (int nVersion : {13, 36, -1}) {
        CBattlefieldInfo info;
        // The info is filled before the read, so the checks below show that a refused read clears
        // it and does not merely leave it as it was.
        Populate(info);
        EXPECT_FALSE(ReadInfo(CTedBuilder(m_source).Blocks(nVersion, "SCN"), info));
        EXPECT_EQ(info.m_nVersion, -1);
        EXPECT_EQ(info.m_TerrainObjRecords.GetCount(), 0);
        EXPECT_EQ(info.m_nWeather, 5);
        EXPECT_NE(LogText().find("Error loading battlefieldinfo: version loaded = " + std::to_string(nVersion)),
                  std::string::npos);
    }
}

// A file cut anywhere fails as a whole and keeps nothing of what was read before the cut.
TEST_F(BattlefieldInfoTest, FileCutShortFailsAndLeavesTheInfoCleared)
{
    const Bytes written = WriteRecord(m_source);
    // Short lengths are tried one by one, longer ones in steps that grow by an eighth: 0, 1, 2 up
    // to 8, then 10, 12, 14, 16, 19. The beginning is covered closely while the number of reads
    // stays small for a large file. The full length is never tried, since that read would succeed.
    for (size_t nLength = 0; nLength < written.size(); nLength += 1 + nLength / 8) {
        SCOPED_TRACE(nLength);
        CBattlefieldInfo info;
        EXPECT_FALSE(ReadInfo(Bytes(written.begin(), written.begin() + long(nLength)), info));
        EXPECT_FALSE(info.m_bLoaded);
        // In the newest layout these values stand at different depths, so with a late cut some of
        // them have already been read. They must be back at their defaults all the same.
        EXPECT_EQ(info.m_nDefaultDeployDirection, -1);
        EXPECT_EQ(info.m_Structures.GetCount(), 0);
        EXPECT_FALSE(info.m_PathController.HasCostGrid());
    }
}

// A broken block stops the read there: later blocks would be read out of step.
TEST_F(BattlefieldInfoTest, BrokenBlockStopsTheReadAndIsNamedInTheLog)
{
    const struct {
        const char* pszWhat;
        int nDeployDirection;
        int nWeather;
        int nPointListVersion;
        const char* pszLogged;
    } cases[] = {
        {"point list of another version", 6, 3, 2, "the point lists 1, 2 and 7 block"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CBattlefieldInfo source;
        Populate(source);
        source.m_nDefaultDeployDirection = c.nDeployDirection;
        source.m_nWeather = c.nWeather;
        Bytes bytes = WriteRecord(source);
        // 1 stands for an unchanged file; any other number is patched over the version of the
        // first point list.
        if (c.nPointListVersion != 1) {
            // The first point list follows the version and the blocks LIT, M6, SCN and SKY.
            const Bytes head = CTedBuilder(source).Blocks(34, "LIT M6 SCN SKY");
            // Only the length of head matters: its blocks lead up to P3 in version 35 just as in
            // 34, and the version number takes the same four bytes.
            const int32_t nVersion = c.nPointListVersion;
            std::memcpy(bytes.data() + head.size(), &nVersion, 4);
        }
        CBattlefieldInfo info;
        EXPECT_FALSE(ReadInfo(bytes, info));
        // The version was read correctly before the broken block, so -1 shows that the failure
        // cleared it again.
        EXPECT_EQ(info.m_nVersion, -1);
        EXPECT_NE(LogText().find(c.pszLogged), std::string::npos) << LogText();
    }
}

// Values 4 and 5 are plain numbers: one the battle cannot use is logged and replaced by its default
// (no deployment side, weather drawn at the start), and the rest of the file still reads.
TEST_F(BattlefieldInfoTest, DirectionOrWeatherOutOfRangeIsLoggedAndReplacedByItsDefault)
{
    // The bad values lie one step outside the accepted ranges, -1 to 7 for the direction and 0 to
    // 5 for the weather. Each row breaks only one of the two and expects the other to come through
    // unchanged, as in 8 and 3 giving -1 and 3.
    const struct {
        const char* pszWhat;
        int nDeployDirection;
        int nWeather;
        int nReadDirection;
        int nReadWeather;
        const char* pszLogged;
    } cases[] = {
        {"direction above 7", 8, 3, -1, 3, "deployment direction 8"},
        {"direction below -1", -2, 3, -1, 3, "deployment direction -2"},
        {"weather above 5", 6, 6, 6, 5, "weather 6"},
        {"negative weather", 2, -1, 2, 5, "weather -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CBattlefieldInfo source;
        Populate(source);
        source.m_nDefaultDeployDirection = c.nDeployDirection;
        source.m_nWeather = c.nWeather;
        const Bytes bytes = WriteRecord(source);
        CBattlefieldInfo info;
        unsigned nPosition = 0;
        ASSERT_TRUE(ReadInfo(bytes, info, &nPosition));
        // A replaced value still takes up its bytes, so the read goes on in step to the end of the
        // file.
        EXPECT_EQ(nPosition, bytes.size());
        EXPECT_EQ(info.m_nDefaultDeployDirection, c.nReadDirection);
        EXPECT_EQ(info.m_nWeather, c.nReadWeather);
        EXPECT_EQ(info.m_Structures.GetCount(), source.m_Structures.GetCount());
        EXPECT_NE(LogText().find(c.pszLogged), std::string::npos) << LogText();
    }
}

// So are the ground and the fog: a value the battle cannot use reads as that of a file without them.
TEST_F(BattlefieldInfoTest, GroundOrFogOutOfRangeIsLoggedAndReplacedByItsDefault)
{
    // Comparisons with NaN are false, so a range check that only asks whether a value is too small
    // or too large would let it pass. The check has to ask whether the value lies inside.
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    // Each row after the first breaks one value and expects the other two to survive: a density of
    // 0.002 becomes 0 while ground 4 and start 100 stay. A null pszLogged marks the row whose
    // values are all accepted.
    const struct {
        int nGround;
        float fDensity, fStart;
        int nReadGround;
        float fReadDensity, fReadStart;
        const char* pszLogged;
    } cases[] = {
        {8, 0.001f, 0.0f, 8, 0.001f, 0.0f, nullptr},
        {3, 0.0001f, 100.0f, 2, 0.0001f, 100.0f, "ground kind 3"},
        {0, 0.0001f, 100.0f, 2, 0.0001f, 100.0f, "ground kind 0"},
        {4, -0.0001f, 100.0f, 4, 0.0f, 100.0f, "fog density -0.0001"},
        {4, 0.002f, 100.0f, 4, 0.0f, 100.0f, "fog density 0.002"},
        {4, fNan, 100.0f, 4, 0.0f, 100.0f, "fog density nan"},
        {1, 0.0001f, -5.0f, 1, 0.0001f, 0.0f, "fog start -5"},
        {1, 0.0001f, std::numeric_limits<float>::infinity(), 1, 0.0001f, 0.0f, "fog start inf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nGround);
        CBattlefieldInfo source;
        Populate(source);
        source.m_nGroundKind = c.nGround;
        source.m_fFogDensity = c.fDensity;
        source.m_fFogStart = c.fStart;
        const Bytes bytes = WriteRecord(source);
        CBattlefieldInfo info;
        unsigned nPosition = 0;
        ASSERT_TRUE(ReadInfo(bytes, info, &nPosition));
        EXPECT_EQ(nPosition, bytes.size());
        EXPECT_EQ(info.m_nGroundKind, c.nReadGround);
        EXPECT_FLOAT_EQ(info.m_fFogDensity, c.fReadDensity);
        EXPECT_FLOAT_EQ(info.m_fFogStart, c.fReadStart);
        if (c.pszLogged != nullptr) {
            EXPECT_NE(LogText().find(c.pszLogged), std::string::npos) << LogText();
        }
    }
}

TEST_F(BattlefieldInfoTest, TerrainIdComesFromTheNameTable)
{
    // An id other than -1 wins over the name, as the last row shows with 7. With -1 the name is
    // looked up with case counting, so CastleOkazaki gives 18 but Castleokazaki gives 100, the
    // answer for a name not in the table, an empty one and a null pointer alike.
    const struct {
        int nId;
        const char* pszName;
        int nExpected;
    } cases[] = {
        {-1, "bttl_data_TerrainData_VRS_CastleOkazaki", 18},
        {-1, "bttl_data_TerrainData_VRS_Castleokazaki", 100},
        {-1, "bttl_data_TerrainData_VRS_nagashino", 43},
        {-1, "bttl_data_TerrainData_VRS_CastleMimowa", 36},
        {-1, "bttl_data_TerrainData_VRS_Castle_Genetic2", 2},
        {-1, "bttl_data_TerrainData_VRS_River1", 100},
        {-1, "", 100},
        {-1, nullptr, 100},
        {7, "bttl_data_TerrainData_VRS_CastleOkazaki", 7},
    };
    for (const auto& c : cases) {
        CBattlefieldInfo info;
        info.SetTerrainId(c.nId, c.pszName);
        EXPECT_EQ(info.m_nTerrainId, c.nExpected) << (c.pszName ? c.pszName : "(null)");
    }
}

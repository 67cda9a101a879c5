// Tests of the terrain object database: slots and defaults, the 191-byte state, round trips, the older
// file version, refused counts, failing records, cut and corrupted files.
#include <gtest/gtest.h>

#include <string>

#include "Common/LogFolderTest.h"
#include "DataStructures/RecordBytes.h"
#include "MainCode/Battlefield/TerrainRectDB.h"

namespace {

// Fixture for tests that check a database and what it logs. They build file bytes with the helpers
// below or by writing a filled database, read them into a fresh CTerrainRectDB, then look at its
// slots and, for failures, at LogText().
class TerrainRectDBTest : public CLogFolderTest {
protected:
    TerrainRectDBTest() : CLogFolderTest(0) {}
};

// A hut-like type: states 0, 3 and 4 with footprints, destructible and solid.
void FillType(CTerrainRectRecord& r, int nSeed)
{
    // The seed makes records differ, so a swap between slots shows. Seed 2 gives 102 hit points,
    // strength 9, reference point (502, -20) and a solid type; seed 1 gives a type that is not
    // solid.
    r.m_bDestructible = true;
    r.m_bSolid = nSeed % 2 == 0;
    r.m_bSpare = true;
    r.m_nHitPoints = 100 + nSeed;
    r.m_nStrength = 7 + nSeed;
    r.m_nThirdValue = 3;
    r.m_ptReference = CPt2i(500 + nSeed, -20);
    r.m_ptSecond = CPt2i(1, 2);
    r.m_nFurtherA = 4;
    r.m_nFurtherB = 5;
    r.m_nFirstValue = 6;
    r.m_nValueA = 8;
    r.m_nValueB = 9;
    // Sets the first and the last character of the 256, so a name that is cut short or treated as
    // a terminated string would fail the round trip.
    r.m_acName[0] = 'h';
    r.m_acName[255] = 'z';
    r.m_aPointLists[1].push_back(CPt2i(10, 11));
    // A list without points but with its own reference point, which has to survive as well.
    r.m_aPointLists[2].SetReferencePoint(CPt2i(3, 3));
    // States 1 and 2 keep their defaults, so the round trip covers absent states along with
    // present ones.
    for (int k : {0, 3, 4})
    {
        CTerrainStateRecord& s = r.m_aStates[k];
        s.m_bPresent = true;
        s.m_bAnimated = k == 3;
        s.m_bLoop = k == 0;
        // Gives separate frame ranges: 0 to 9 for state 0, 30 to 39 for state 3 and 40 to 49 for
        // state 4.
        s.m_nFirstFrame = 10 * k;
        s.m_nLastFrame = 10 * k + 9;
        s.m_nHitChance = 50 + k;
        s.m_nDisplayA = k;
        s.m_nDisplayB = 2 * k;
        s.m_nDisplayC = 3 * k;
        // The first and last of the ten rectangles are filled. The right edge depends on the
        // state, for example 43 for state 3.
        s.m_aFootprint[0] = CRect(-40, -30, 40 + k, 30);
        s.m_aFootprint[9] = CRect(1, 2, 3, 4);
    }
}

Bytes StateBytes(int nVersion, int nHitChance)
{
    ByteBuilder b;
    // The flags are animated, loop and present. The numbers then mix display values and frames:
    // display A, last frame, display B, first frame, display C, hit chance. The last frame, 29,
    // comes before the first, 20.
    b.Int(nVersion).Byte(1).Byte(0).Byte(1).Ints({11, 29, 12, 20, 13, nHitChance});
    b.Ints({-5, -6, 7, 8});
    // Nine empty rectangles fill up the ten. The sum is 4 + 3 + 24 + 16 + 144 = 191 bytes.
    b.Zeros(9 * 16);
    return b;
}

// A version-10 record with the given state versions, hand-built field by field.
Bytes TypeBytes(int nVersion, int nBadState = -1)
{
    // nBadState names the state that gets the refused version 2 instead of 3. The default -1
    // matches no state, so the record is good.
    ByteBuilder b;
    // The flags are stored as spare, destructible, solid. The numbers begin with hit points 77,
    // third value 1, strength 9 and the reference point (100, 200).
    b.Int(nVersion).Byte(0).Byte(1).Byte(1).Ints({77, 1, 9, 100, 200, -1000, -1000, -1, -1, 0});
    b.Raw("tree").Zeros(256 - 4);
    // The hit chance is 60 plus the state index, which shows whether a state was read into the
    // right place.
    for (int k = 0; k < 5; ++k)
        b.Append(StateBytes(k == nBadState ? 2 : 3, 60 + k));
    b.Ints({-1, -1});
    // Three empty point lists; the last number of each is its count.
    for (int k = 0; k < 3; ++k)
        b.Ints({1, 0, 0, 0});
    return b;
}

Bytes FileBytes(int nVersion, int nCount, const Bytes& records)
{
    // The count is written as given and not compared with the records, so a test can announce more
    // or fewer than follow.
    return ByteBuilder().Int(nVersion).Int(nCount).Append(records);
}

} // namespace

// Slots 0 to 999 can be reached before anything is loaded, and a number outside them gives a null
// pointer. Each record knows its slot number as its type id.
TEST_F(TerrainRectDBTest, SlotsStartAtTheirDefaults)
{
    CTerrainRectDB db;
    EXPECT_EQ(db.GetRecord(-1), nullptr);
    EXPECT_EQ(db.GetRecord(1000), nullptr);
    const CTerrainRectRecord& r = *db.GetRecord(999);
    EXPECT_EQ(r.m_nTypeId, 999);
    EXPECT_EQ(r.m_nHitPoints, 50);
    EXPECT_EQ(r.m_ptSecond, CPt2i(-1000, -1000));
    EXPECT_TRUE(r.m_aStates[0].m_bPresent);
    EXPECT_FALSE(r.m_aStates[1].m_bPresent);
    EXPECT_EQ(r.m_aStates[2].m_nHitChance, 100);
    EXPECT_EQ(r.m_aStates[2].m_nDisplayB, 15);
}

TEST_F(TerrainRectDBTest, StateIs191BytesAndRoundTrips)
{
    CTerrainRectDB db;
    // Slot 0 is left unfilled, so a default record goes through the round trip between the header
    // and the two filled ones.
    db.SetCount(3);
    FillType(*db.GetRecord(1), 1);
    FillType(*db.GetRecord(2), 2);
    const Bytes bytes = WriteRecord(db);
    EXPECT_EQ(WriteRecord(db.GetRecord(0)->m_aStates[0]).size(), CTerrainStateRecord::RECORD_BYTES);

    CTerrainRectDB back;
    ASSERT_TRUE(ReadRecord(back, bytes));
    EXPECT_EQ(back.GetCount(), 3);
    EXPECT_EQ(WriteRecord(back), bytes);
    const CTerrainRectRecord& r = *back.GetRecord(2);
    EXPECT_EQ(r.m_nTypeId, 2);
    EXPECT_EQ(r.m_ptReference, CPt2i(502, -20));
    EXPECT_EQ(r.m_aStates[3].m_aFootprint[0], CRect(-40, -30, 43, 30));
    EXPECT_EQ(r.m_aPointLists[1].size(), 1u);
    EXPECT_EQ(r.m_acName[255], 'z');
}

TEST_F(TerrainRectDBTest, OlderFileVersionReadsFieldsInStoredOrder)
{
    CTerrainRectDB db;
    // File version 3 is accepted beside version 4, here with a version 10 record.
    ASSERT_TRUE(ReadRecord(db, FileBytes(3, 1, TypeBytes(10))));
    const CTerrainRectRecord& r = *db.GetRecord(0);
    EXPECT_FALSE(r.m_bSpare);
    EXPECT_TRUE(r.m_bDestructible);
    EXPECT_TRUE(r.m_bSolid);
    EXPECT_EQ(r.m_nHitPoints, 77);
    EXPECT_EQ(r.m_nThirdValue, 1);
    EXPECT_EQ(r.m_nStrength, 9);
    EXPECT_EQ(r.m_ptReference, CPt2i(100, 200));
    // Works as a C string because zeros follow the four letters in the stored name.
    EXPECT_EQ(std::string(r.m_acName.data()), "tree");
    const CTerrainStateRecord& s = r.m_aStates[4];
    EXPECT_TRUE(s.m_bAnimated);
    EXPECT_FALSE(s.m_bLoop);
    EXPECT_TRUE(s.m_bPresent);
    EXPECT_EQ(s.m_nDisplayA, 11);
    EXPECT_EQ(s.m_nLastFrame, 29);
    EXPECT_EQ(s.m_nDisplayB, 12);
    EXPECT_EQ(s.m_nFirstFrame, 20);
    EXPECT_EQ(s.m_nDisplayC, 13);
    EXPECT_EQ(s.m_nHitChance, 64);
    EXPECT_EQ(s.m_aFootprint[0], CRect(-5, -6, 7, 8));
}

TEST_F(TerrainRectDBTest, EmptyDatabaseReads)
{
    CTerrainRectDB db;
    // A count of 0 is a valid file: the read succeeds and the slots keep their defaults.
    ASSERT_TRUE(ReadRecord(db, FileBytes(4, 0, {})));
    EXPECT_EQ(db.GetCount(), 0);
    EXPECT_TRUE(db.GetRecord(0)->m_aStates[0].m_bPresent);
}

TEST_F(TerrainRectDBTest, RefusedFilesLeaveDefaults)
{
    // Every case fails in the file header. The versions and counts lie just outside what is
    // accepted, and the last entry has two bytes where four are needed. pszLogged must match the
    // log's wording letter for letter.
    const struct
    {
        const char* pszName;
        Bytes bytes;
        const char* pszLogged;
    } aCases[] = {
        {"version 2", FileBytes(2, 1, TypeBytes(10)), "unkown version of tom file. (version == 2)"},
        {"version 5", FileBytes(5, 1, TypeBytes(10)), "unkown version of tom file. (version == 5)"},
        {"count 1001", FileBytes(4, 1001, TypeBytes(10)), "record count 1001 refused"},
        {"count -1", FileBytes(4, -1, TypeBytes(10)), "record count -1 refused"},
        {"no version", ByteBuilder().Short(4), "cut short before its version"},
    };
    for (const auto& c : aCases)
    {
        CTerrainRectDB db;
        EXPECT_FALSE(ReadRecord(db, c.bytes)) << c.pszName;
        EXPECT_EQ(db.GetCount(), 0) << c.pszName;
        // 50 is the default. A record taken in despite the refusal would have left 77 here.
        EXPECT_EQ(db.GetRecord(0)->m_nHitPoints, 50) << c.pszName;
        EXPECT_NE(LogText().find(c.pszLogged), std::string::npos) << c.pszName << "\n" << LogText();
    }
}

TEST_F(TerrainRectDBTest, FailingRecordGoesBackToDefaultsAndEndsTheReading)
{
    // The second of three records holds a state with a refused version. The third is good, which
    // shows that reading stops at the failure instead of going on to the next record.
    const Bytes records = ByteBuilder().Append(TypeBytes(10)).Append(TypeBytes(10, 2)).Append(TypeBytes(10));
    CTerrainRectDB db;
    EXPECT_FALSE(ReadRecord(db, FileBytes(4, 3, records)));
    EXPECT_EQ(db.GetRecord(0)->m_nHitPoints, 77);
    for (int i : {1, 2})
    {
        EXPECT_EQ(db.GetRecord(i)->m_nHitPoints, 50) << i;
        EXPECT_EQ(db.GetRecord(i)->m_nTypeId, i);
        EXPECT_TRUE(db.GetRecord(i)->m_aStates[0].m_bPresent) << i;
        // State 0 of the second record was read with a hit chance of 60 before state 2 failed.
        // Finding 100 shows that the whole record went back to its defaults, states included.
        EXPECT_EQ(db.GetRecord(i)->m_aStates[0].m_nHitChance, 100) << i;
    }
    const std::string log = LogText();
    EXPECT_NE(log.find("error: read in invalid version: 2"), std::string::npos) << log;
    EXPECT_NE(log.find("error reading in state 2"), std::string::npos) << log;
    // The first and last occurrence are at the same place, so the failure is not reported a second
    // time.
    EXPECT_EQ(log.find("ERR_READ_TERR_FILE"), log.rfind("ERR_READ_TERR_FILE")) << log;

    // Here the record's own version is refused rather than that of a state inside it, which gives
    // a different message.
    CTerrainRectDB wrongRecord;
    EXPECT_FALSE(ReadRecord(wrongRecord, FileBytes(4, 1, TypeBytes(9))));
    EXPECT_NE(LogText().find("read in invalid version 9"), std::string::npos);
}

TEST_F(TerrainRectDBTest, CutAndCorruptedFilesFailWithoutHarm)
{
    CTerrainRectDB source;
    source.SetCount(2);
    FillType(*source.GetRecord(0), 0);
    FillType(*source.GetRecord(1), 1);
    const Bytes bytes = WriteRecord(source);
    // The loop stops before the full size, so every piece is too short. Steps of 7 let the cuts
    // fall at varying places within the fields.
    for (size_t nCut = 0; nCut < bytes.size(); nCut += 7)
    {
        CTerrainRectDB db;
        EXPECT_FALSE(ReadRecord(db, Bytes(bytes.begin(), bytes.begin() + nCut))) << nCut;
    }
    for (size_t i = 0; i < bytes.size(); i += 13)
    {
        Bytes corrupted = bytes;
        // Flipping bits with a non-zero mask is sure to change the byte.
        corrupted[i] ^= 0xA5;
        CTerrainRectDB db;
        // The result is ignored on purpose: a changed hit point or letter still makes a readable
        // file. What counts is that the read returns and the count stays within the slots.
        ReadRecord(db, corrupted);
        EXPECT_LE(db.GetCount(), CTerrainRectDB::SLOT_COUNT);
    }
}

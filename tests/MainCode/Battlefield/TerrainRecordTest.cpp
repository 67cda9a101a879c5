// Tests of CTerrain's record: the version-15 layout, older versions 7 to 14, and broken input.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "DataStructures/RecordBytes.h"
#include "MainCode/Battlefield/Terrain.h"

namespace {

// Distinct values of every stored field, so that a field read into the wrong member shows.
struct SFields {
    // The defaults form a record that is accepted. The failing cases further down change one of
    // them at a time, so a refusal can be traced to that field.
    int nCurrent = 1;
    int nTarget = 4;
    int nArmySlot = 2;
    int nType = 1001;
    float fTilt = 1.5f;
    // Goes into the bytes from version 11 on. CTerrain takes nothing from it, so a value other
    // than 0 must not make the read fail.
    int nReserved = 0;
};

// The record as each version stores it.
Bytes TerrainBytes(int nVersion, const SFields& f = SFields())
{
    // Later versions mostly add fields, each under its own version test, so one builder serves
    // them all. With four-byte numbers, version 10 comes to 108 bytes and version 15 to 148.
    ByteBuilder b;
    b.Int(nVersion);
    // The third of the four flag bytes is the solid flag. It is the lone 0, so a shifted read
    // would turn up in m_bSolid.
    b.Byte(1).Byte(1).Byte(0).Byte(1).Int(f.nCurrent).UInt(0x300004);
    b.Int(2).Float(45.0f); // facing
    b.Int(f.nArmySlot).Int(25);
    if (nVersion >= 14) b.Int(77);
    // In order: animation frame, hit points, id, mesh instance, other units near, own units near,
    // type, strength and target state. The type stands in the middle of the record here, while
    // versions 7 to 9 put it right after the version.
    b.Ints({3, 350, 112, 4, 6, 8, f.nType, 100, f.nTarget});
    b.Ints({10, 20, 30, 40});
    // The fourth number is the point count, followed by the point (5, 6). Version 11 meets this
    // condition and the next one, so it is the one version holding both this list and the tilt
    // block.
    if (nVersion <= 11) b.Ints({1, 0, 0, 1, 5, 6}); // third point list with one point
    if (nVersion >= 11) b.Float(f.fTilt).Float(85.0f).Float(-2.0f).Int(f.nReserved).Ints({7, 8}).Int(120);
    // The extension rectangles: a list with one entry, whose corners are the last four numbers.
    if (nVersion >= 13) b.Ints({1, 1, 1, 1, 2, 3, 4});
    if (nVersion >= 15) b.Int(12);
    return b;
}

// A structure holding the values of TerrainBytes.
void Fill(CTerrain& t)
{
    // These values must stay in step with TerrainBytes and the SFields defaults, because the write
    // test compares the two byte for byte. m_bSolid is not set here, so its default has to match
    // the 0 in the bytes.
    t.m_bActive = true;
    t.m_bDestructible = true;
    t.m_bPlaced = true;
    t.m_nCurrentState = 1;
    t.m_nFlags = 0x300004;
    t.m_Facing.SetAngle(45.0f);
    t.m_nArmySlot = 2;
    t.m_nCloseDelay = 25;
    t.m_nDestroyedFrames = 77;
    t.m_nAnimFrame = 3;
    t.m_nHitPoints = 350;
    t.m_nId = 112;
    t.m_nMeshInstance = 4;
    t.m_nOtherUnitsNear = 6;
    t.m_nOwnUnitsNear = 8;
    t.m_nType = 1001;
    t.m_nStrength = 100;
    t.m_nTargetState = 4;
    t.m_ptReference = CPt2i(10, 20);
    t.m_ptDefence = CPt2i(30, 40);
    t.m_fTilt = 1.5f;
    t.m_fSwing = 85.0f;
    t.m_fRoll = -2.0f;
    t.m_ptSpare = CPt2i(7, 8);
    t.m_nHeight = 120;
    t.m_ExtensionRects.push_back(CRect(1, 2, 3, 4));
    t.m_nRecordId = 12;
}

// Values the older versions do not hold, to see that they are left alone.
void MarkUnstored(CTerrain& t)
{
    // None of these markers occurs in TerrainBytes. If one is still there after a read, the reader
    // did not touch that member.
    t.m_nDestroyedFrames = -5;
    // Also shows whether a stored list replaces the old one: after a version 13 read one rectangle
    // must be left, not two.
    t.m_ExtensionRects.push_back(CRect(-9, -9, -8, -8));
    t.m_nRecordId = -7;
    t.m_fSwing = 33.0f;
}

} // namespace

// Comparing with hand-built bytes fixes the order and width of the fields. A round trip alone
// would miss a mistake made the same way in writer and reader.
TEST(TerrainRecordTest, WritesVersion15FieldByFieldAndReadsItBack)
{
    CTerrain written;
    Fill(written);
    const Bytes bytes = WriteRecord(written);
    EXPECT_EQ(bytes, TerrainBytes(15));
    EXPECT_EQ(written.m_nRecordVersion, 15);

    CTerrain read;
    ASSERT_TRUE(ReadRecord(read, bytes));
    // Writing the copy again compares the stored fields in one go, with no need for an equality
    // operator on CTerrain.
    EXPECT_EQ(WriteRecord(read), bytes);
    EXPECT_EQ(read.m_nRecordVersion, 15);
}

TEST(TerrainRecordTest, OlderVersionsReadTheirFieldsAndLeaveTheRest)
{
    for (int nVersion = 10; nVersion <= 15; ++nVersion) {
        SCOPED_TRACE(nVersion);
        CTerrain t;
        // Has to come before the read, so that the older versions have something to leave alone.
        MarkUnstored(t);
        unsigned nPosition = 0;
        const Bytes bytes = TerrainBytes(nVersion);
        ASSERT_TRUE(ReadRecord(t, bytes, &nPosition));
        // The reader must end exactly at the last byte. A field taken in the wrong version would
        // move this position even if the values happened to look right.
        EXPECT_EQ(nPosition, bytes.size());
        EXPECT_TRUE(t.m_bActive && t.m_bDestructible && t.m_bPlaced && !t.m_bSolid);
        EXPECT_EQ(t.m_nFlags, 0x300004u);
        EXPECT_EQ(t.GetOrientation().GetAngle(), 45.0f);
        EXPECT_EQ(t.m_nCloseDelay, 25);
        EXPECT_EQ(t.m_nAnimFrame, 3);
        EXPECT_EQ(t.m_nHitPoints, 350);
        EXPECT_EQ(t.m_nId, 112);
        EXPECT_EQ(t.m_nMeshInstance, 4);
        EXPECT_EQ(t.m_nOtherUnitsNear, 6);
        EXPECT_EQ(t.m_nOwnUnitsNear, 8);
        EXPECT_EQ(t.m_nStrength, 100);
        EXPECT_EQ(t.GetCurrentState(), 1);
        EXPECT_EQ(t.GetTargetState(), 4);
        EXPECT_EQ(t.m_ptReference, CPt2i(10, 20));
        EXPECT_EQ(t.m_ptDefence, CPt2i(30, 40));
        EXPECT_EQ(t.m_nDestroyedFrames, nVersion >= 14 ? 77 : -5);
        EXPECT_EQ(t.m_ThirdExtraPoints.size(), nVersion <= 11 ? 1u : 0u);
        EXPECT_EQ(t.m_fSwing, nVersion >= 11 ? 85.0f : 33.0f);
        // Version 10 has no spare point, so the member keeps what the constructor gave it.
        // MarkUnstored sets no marker for it.
        EXPECT_EQ(t.m_ptSpare, nVersion >= 11 ? CPt2i(7, 8) : CPt2i());
        EXPECT_EQ(t.m_nHeight, nVersion >= 11 ? 120 : 0);
        ASSERT_EQ(t.m_ExtensionRects.size(), 1u);
        // From version 13 on the stored rectangle takes the marker's place. Before that the marker
        // is still the single entry.
        EXPECT_EQ(*t.m_ExtensionRects.begin(), nVersion >= 13 ? CRect(1, 2, 3, 4) : CRect(-9, -9, -8, -8));
        EXPECT_EQ(t.m_nRecordId, nVersion >= 15 ? 12 : -7);
    }
}

// These versions use a short layout of six numbers: version, type, id, x, y and sector. Sector 4
// has to come back as a facing of 90 degrees, and the marked members stay as they were.
TEST(TerrainRecordTest, Versions7To9HoldTypeIdPositionAndSector)
{
    for (int nVersion : {7, 8, 9}) {
        CTerrain t;
        MarkUnstored(t);
        ASSERT_TRUE(ReadRecord(t, ByteBuilder().Int(nVersion).Ints({3, 104, -50, 60, 4}))) << nVersion;
        EXPECT_EQ(t.m_nType, 3);
        EXPECT_EQ(t.m_nId, 104);
        EXPECT_EQ(t.GetPosition(), CPt2i(-50, 60));
        EXPECT_EQ(t.GetOrientation().GetAngle(), 90.0f);
        EXPECT_EQ(t.m_nRecordId, -7);
        EXPECT_EQ(t.m_fSwing, 33.0f);
    }
}

TEST(TerrainRecordTest, UnknownVersionReadsOnlyTheVersionAndFails)
{
    // 6 and 16 lie just outside the accepted range of 7 to 15. The builder adds a full body for
    // them too, so the refusal comes from the version and not from missing bytes.
    for (int nVersion : {-1, 0, 6, 16}) {
        CTerrain t;
        unsigned nPosition = 0;
        EXPECT_FALSE(ReadRecord(t, TerrainBytes(nVersion), &nPosition)) << nVersion;
        EXPECT_EQ(nPosition, 4u) << nVersion;
        // The version is kept even though the read fails, so a caller can still see which one was
        // found.
        EXPECT_EQ(t.m_nRecordVersion, nVersion);
    }
}

TEST(TerrainRecordTest, CutOrImpossibleRecordsFail)
{
    const Bytes good = TerrainBytes(15);
    // Tries every length from 0 up to one byte short of the whole, so a cut inside any field has
    // to be noticed.
    for (size_t n = 0; n < good.size(); ++n) {
        CTerrain t;
        EXPECT_FALSE(ReadRecord(t, Bytes(good.begin(), good.begin() + long(n)))) << "cut at " << n;
    }
    // The version 9 record already lacks its sector, and the loop takes one more byte, so the data
    // ends inside y. Version 11 loses the last byte of its height.
    for (const Bytes& older : {Bytes(ByteBuilder().Int(9).Ints({3, 104, -50, 60})), TerrainBytes(11)}) {
        CTerrain t;
        EXPECT_FALSE(ReadRecord(t, Bytes(older.begin(), older.end() - 1))) << "version " << int(older[0]);
    }

    struct Case {
        const char* pszWhat;
        SFields fields;
    };
    // Starts from the valid defaults and applies one change, so each case differs from a good
    // record in a single field. The tilt of 3.0e9 is a finite float but lies above 2147483647, the
    // largest 32-bit int.
    const auto with = [](auto change) {
        SFields f;
        change(f);
        return f;
    };
    // States index the state objects, the army slot the armies: both are checked.
    for (const Case& c : std::initializer_list<Case>{
             {"current state 5", with([](SFields& f) { f.nCurrent = 5; })},
             {"target state -1", with([](SFields& f) { f.nTarget = -1; })},
             {"army slot 4", with([](SFields& f) { f.nArmySlot = 4; })},
             {"type 1000", with([](SFields& f) { f.nType = 1000; })},
             {"tilt not a number", with([](SFields& f) { f.fTilt = std::nanf(""); })},
             {"tilt beyond the int range", with([](SFields& f) { f.fTilt = 3.0e9f; })}}) {
        CTerrain t;
        EXPECT_FALSE(ReadRecord(t, TerrainBytes(15, c.fields))) << c.pszWhat;
    }
    // The counterpart to the refused cases: an odd value in this field must not be taken for
    // damage.
    SFields reserved;
    reserved.nReserved = 0x7eadbeef;
    CTerrain t;
    EXPECT_TRUE(ReadRecord(t, TerrainBytes(15, reserved))) << "the reserved word is skipped";
}

// Tests of the terrain object placements: the record (versions 1 to 10) with its mesh part, the list,
// pending rectangles and id ordering.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "DataStructures/RecordBytes.h"
#include "MainCode/Battlefield/TerrainObjRecordList.h"

namespace {

const char* const TEXTURE = "MeshTex_camp.bmp";
const char* const MESH = "MeshObjFlag_BigFlag1_00.obj";

// Each version appends one field to the one before. The values 0, 3 and 5 differ from the defaults
// true, -1 and 1, so a field that was not read shows up in the tests.
Bytes MeshBytes(int nVersion, const char* pszMesh = MESH)
{
    ByteBuilder b;
    b.Int(nVersion).Text(TEXTURE).Text(pszMesh);
    if (nVersion >= 2) b.Byte(0);
    if (nVersion >= 3) b.Int(3);
    if (nVersion >= 4) b.Int(5);
    return b;
}

// Appends to the caller's builder and returns it, so the record can go into the middle of a larger
// one.
ByteBuilder& PositionedRecord(ByteBuilder& b)
{
    return b.Int(1).Int(5).Int(60).Int(70).Double(2.5).Int(2).Float(45.0f).Double(-4.0);
}

// A placement as each version stores it; the second facing is stored in the older sector form.
Bytes ObjBytes(int nVersion, bool bMesh = true, int nType = 1001)
{
    ByteBuilder b;
    // Facing kind 2 is followed by an angle as a float. The second facing, from version 5 on, uses
    // kind 1 with a sector number, and sector 4 reads back as 90 degrees.
    b.Int(nVersion).Int(7).Int(nType).Int(100).Int(200).Int(2).Float(180.0f);
    if (nVersion >= 2) {
        b.Float(12.75f).Byte(bMesh ? 1 : 0);
        if (bMesh) b.Append(MeshBytes(4));
    }
    if (nVersion >= 3) b.Int(0x100000);
    if (nVersion >= 4) b.Byte(9).Int(44);
    if (nVersion >= 5) b.Int(1).Int(4).Byte(1);
    if (nVersion >= 6) b.Int(0).Ints({40, 10, 30, 20}); // reserved, bottom, top, right, left
    if (nVersion >= 7) b.Ints({1, 1, 1, 0, 0, 5, 5});
    if (nVersion >= 8) b.Ints({1, 0, 0, 1, 3, 4});
    if (nVersion >= 9) {
        // The first positioned list gets a single record; the values after it leave the remaining
        // lists empty.
        PositionedRecord(b.Int(1).Int(1));
        b.Ints({1, 0, 1, 0});
    }
    if (nVersion >= 10) b.Ints({1, 1, 1, 6, 6, 7, 7});
    return b;
}

// A version-2 placement with a mesh part naming the mesh.
Bytes V2WithMesh(const char* pszMesh)
{
    // The last integer 0 stands for the facing angle, since a float zero has the same four bytes.
    // The float after it is the height, and the byte says that a mesh part follows.
    return ByteBuilder().Int(2).Ints({7, 1001, 0, 0, 2, 0}).Float(0).Byte(1).Append(MeshBytes(4, pszMesh));
}

// The type lets a test tell apart records that share an id.
std::unique_ptr<CTerrainObjRecord> MakeRecord(int nId, int nType = 0)
{
    auto p = std::make_unique<CTerrainObjRecord>();
    p->m_nId = nId;
    p->m_nType = nType;
    return p;
}

std::vector<int> Ids(const CTerrainObjRecordList& list)
{
    std::vector<int> ids;
    for (int i = 0; i < list.GetCount(); ++i) ids.push_back(list.GetAt(i)->m_nId);
    return ids;
}

} // namespace

TEST(TerrainObjRecordTest, WritesVersion10AndReadsItBack)
{
    CTerrainObjRecord read;
    ASSERT_TRUE(ReadRecord(read, ObjBytes(10)));
    // The writer stores the facings as angles: compare with what it writes for the read values.
    const Bytes again = WriteRecord(read);
    CTerrainObjRecord back;
    ASSERT_TRUE(ReadRecord(back, again));
    // The first output is compared with the second and not with the input, whose sector form the
    // writer does not reproduce.
    EXPECT_EQ(WriteRecord(back), again);
    EXPECT_EQ(back.m_SecondFacing.GetAngle(), 90.0f);
    ASSERT_TRUE(back.m_pMeshInfo);
    EXPECT_EQ(back.m_pMeshInfo->m_MeshName, MESH);
    EXPECT_EQ(back.m_aPositionedLists[0].GetCount(), 1);
}

TEST(TerrainObjRecordTest, EachVersionReadsItsFieldsAndNoMore)
{
    for (int nVersion = 1; nVersion <= 10; ++nVersion) {
        SCOPED_TRACE(nVersion);
        CTerrainObjRecord r;
        unsigned nPosition = 0;
        const Bytes bytes = ObjBytes(nVersion);
        ASSERT_TRUE(ReadRecord(r, bytes, &nPosition));
        // Ending exactly at the last byte shows that no field was skipped and none read beyond its
        // version; in a list, the next record starts right there.
        EXPECT_EQ(nPosition, bytes.size());
        EXPECT_EQ(r.m_nId, 7);
        EXPECT_EQ(r.m_nType, 1001);
        EXPECT_EQ(r.m_ptPosition, CPt2i(100, 200));
        EXPECT_EQ(r.m_Facing.GetAngle(), 180.0f);
        EXPECT_EQ(r.m_fHeight, nVersion >= 2 ? 12.75f : 0.0f);
        EXPECT_EQ(r.m_pMeshInfo != nullptr, nVersion >= 2);
        EXPECT_EQ(r.m_nFlags, nVersion >= 3 ? 0x100000 : 0);
        EXPECT_EQ(r.m_nOptionByte, nVersion >= 4 ? 9 : 0);
        // An option value that was not stored reads as -1, not 0.
        EXPECT_EQ(r.m_nOptionValue, nVersion >= 4 ? 44 : -1);
        EXPECT_EQ(r.m_bHasSecondFacing, nVersion >= 5);
        EXPECT_EQ(r.m_SecondFacing.GetAngle(), nVersion >= 5 ? 90.0f : 0.0f);
        // The stored order is bottom, top, right, left, so 40, 10, 30, 20 becomes a rectangle from
        // (20, 10) to (30, 40).
        EXPECT_EQ(r.m_PendingRect, nVersion >= 6 ? CRect(20, 10, 30, 40) : CRect());
        EXPECT_EQ(r.m_Rects.size(), nVersion >= 7 ? 1u : 0u);
        EXPECT_EQ(r.m_Points.size(), nVersion >= 8 ? 1u : 0u);
        EXPECT_EQ(r.m_aPositionedLists[0].GetCount(), nVersion >= 9 ? 1 : 0);
        EXPECT_EQ(r.m_SecondRects.size(), nVersion >= 10 ? 1u : 0u);
    }
}

TEST(TerrainObjRecordTest, MeshPartVersions)
{
    struct Case {
        int nVersion;
        bool bFlag;
        int nIndex, nValue;
    };
    for (const Case& c :
         std::initializer_list<Case>{{1, true, -1, 1}, {2, false, -1, 1}, {3, false, 3, 1}, {4, false, 3, 5}}) {
        CTerrainObjMeshInfo info;
        ASSERT_TRUE(ReadRecord(info, MeshBytes(c.nVersion))) << c.nVersion;
        EXPECT_EQ(info.m_TextureName, TEXTURE);
        EXPECT_EQ(info.m_MeshName, MESH);
        EXPECT_EQ(info.m_bDisplayFlag, c.bFlag) << c.nVersion;
        EXPECT_EQ(info.m_nDisplayIndex, c.nIndex) << c.nVersion;
        EXPECT_EQ(info.m_nDisplayValue, c.nValue) << c.nVersion;
    }
    CTerrainObjMeshInfo info;
    ASSERT_TRUE(ReadRecord(info, MeshBytes(4)));
    // Only the newest mesh part version can be compared byte for byte, as the writer stores that
    // one.
    EXPECT_EQ(WriteRecord(info), MeshBytes(4));
}

TEST(TerrainObjRecordTest, BrokenRecordsFail)
{
    struct Case {
        const char* pszWhat;
        Bytes bytes;
    };
    Bytes badMeshVersion = ObjBytes(2);
    // Seven four-byte values come first, 28 bytes in all, then the four-byte height and the byte
    // announcing the mesh part. Index 33 is therefore the low byte of the mesh part's version.
    badMeshVersion[4 * 7 + 5] = 5; // the mesh part's version
    // Type 1000 is refused although 1001, the default of ObjBytes, is accepted, so the limit of
    // the database does not apply to that value.
    for (const Case& c : std::initializer_list<Case>{
             {"version 0", ObjBytes(0)},
             {"version 11", ObjBytes(11)},
             {"mesh part version 5", badMeshVersion},
             {"type beyond the database", ObjBytes(10, true, 1000)},
             {"negative type", ObjBytes(10, true, -3)},
             {"mesh name leaving the game folder",
              V2WithMesh("..\\..\\x.obj")},
             {"mesh name from the root", V2WithMesh("/tmp/x.obj")},
             {"mesh name without its end",
              ByteBuilder().Int(2).Ints({7, 0, 0, 0, 2, 0}).Float(0).Byte(1).Int(1).Text(TEXTURE).Raw("Mesh")}}) {
        CTerrainObjRecord r;
        EXPECT_FALSE(ReadRecord(r, c.bytes)) << c.pszWhat;
    }
    CTerrainObjRecord control;
    // A name with a folder inside the game folder passes with the same layout, which shows that
    // the failures above come from the names themselves.
    EXPECT_TRUE(ReadRecord(control, V2WithMesh("meshes\\x.obj")));
    const Bytes good = ObjBytes(10);
    // Cuts the record at every length, from no bytes to one byte short, so each field's read has
    // to report a missing end.
    for (size_t n = 0; n < good.size(); ++n) {
        CTerrainObjRecord r;
        EXPECT_FALSE(ReadRecord(r, Bytes(good.begin(), good.begin() + long(n)))) << "cut at " << n;
    }
}

TEST(TerrainObjRecordTest, ClearAndCommitRect)
{
    CTerrainObjRecord r;
    ASSERT_TRUE(ReadRecord(r, ObjBytes(10)));
    r.Clear();
    EXPECT_EQ(r.m_pMeshInfo, nullptr);
    EXPECT_EQ(r.m_fHeight, 0.0f);
    EXPECT_EQ(r.m_nFlags, 0);
    EXPECT_EQ(r.m_nOptionValue, -1);
    EXPECT_TRUE(r.m_Rects.empty() && r.m_SecondRects.empty() && r.m_Points.empty());
    // What Clear keeps:
    EXPECT_EQ(r.m_nId, 7);
    EXPECT_EQ(r.m_ptPosition, CPt2i(100, 200));
    EXPECT_EQ(r.m_PendingRect, CRect(20, 10, 30, 40));
    EXPECT_EQ(r.m_aPositionedLists[0].GetCount(), 1);

    // Clear emptied m_Rects but kept the pending rectangle, so this call moves it into the list
    // and resets it to zero. Without that reset the last call would not meet the zero rectangle.
    r.CommitRect();
    r.m_PendingRect = CRect(20, 10, 30, 40);
    r.CommitRect(); // an equal rectangle is not added twice
    r.CommitRect(); // the zero rectangle is never added
    ASSERT_EQ(r.m_Rects.size(), 1u);
    EXPECT_EQ(*r.m_Rects.begin(), CRect(20, 10, 30, 40));
    EXPECT_EQ(r.m_PendingRect, CRect());
}

TEST(TerrainObjRecordListTest, ReadsRecordsOfMixedVersions)
{
    // A version-2 record without a mesh part is followed at once by the next record.
    const Bytes bytes =
        ByteBuilder().Int(1).Int(3).Append(ObjBytes(2, false)).Append(ObjBytes(1)).Append(ObjBytes(10, true, 42));
    CTerrainObjRecordList list;
    // Replaced by the read, so the count of three is made up of the stored records alone.
    list.Add(MakeRecord(99));
    ASSERT_TRUE(ReadRecord(list, bytes));
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetAt(0)->m_pMeshInfo, nullptr);
    EXPECT_EQ(list.GetAt(2)->m_nType, 42);
    EXPECT_EQ(list.GetAt(3), nullptr);

    CTerrainObjRecordList back;
    ASSERT_TRUE(ReadRecord(back, WriteRecord(list)));
    // The outputs are compared with each other because the writer stores each record as version
    // 10, whatever version it was read from.
    EXPECT_EQ(WriteRecord(back), WriteRecord(list));
}

TEST(TerrainObjRecordListTest, BrokenListsFailEmpty)
{
    struct Case {
        const char* pszWhat;
        Bytes bytes;
    };
    // In the last two cases the trouble comes at or after a record boundary, so records already
    // read have to be dropped as well.
    for (const Case& c : std::initializer_list<Case>{
             {"version 2", ByteBuilder().Int(2).Int(0)},
             {"negative count", ByteBuilder().Int(1).Int(-1)},
             {"count beyond the bytes", ByteBuilder().Int(1).Int(50000000).Append(ObjBytes(1))},
             {"record of an unknown version", ByteBuilder().Int(1).Int(2).Append(ObjBytes(11)).Append(ObjBytes(1))},
             {"cut short", ByteBuilder().Int(1).Int(2).Append(ObjBytes(1)).Int(1)}}) {
        CTerrainObjRecordList list;
        list.Add(MakeRecord(5));
        EXPECT_FALSE(ReadRecord(list, c.bytes)) << c.pszWhat;
        EXPECT_EQ(list.GetCount(), 0) << c.pszWhat;
    }
}

TEST(TerrainObjRecordListTest, SortingAndFirstFreeId)
{
    CTerrainObjRecordList list;
    EXPECT_EQ(list.GetFirstFreeId(), 0);
    for (int nId : {0, 2, 5}) list.Add(MakeRecord(nId));
    // The result is one above the highest id, not the lowest gap: 1, 3 and 4 are free, yet it
    // gives 6.
    EXPECT_EQ(list.GetFirstFreeId(), 6);
    // Asking for the free id has a side effect: the records added as 0, 2, 5 are now in descending
    // order.
    EXPECT_EQ(Ids(list), (std::vector<int>{5, 2, 0}));

    // The same id as an earlier record but type 1, added last, so the type shows which of the two
    // comes first after sorting.
    list.Add(MakeRecord(2, 1));
    list.SortById(false);
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 2, 2, 5}));
    EXPECT_EQ(list.GetAt(1)->m_nType, 0) << "equal ids keep their order";
    list.SortById(true);
    EXPECT_EQ(Ids(list), (std::vector<int>{5, 2, 2, 0}));
    // Type 0 still precedes type 1, so the descending sort is stable and does not simply reverse
    // the ascending order.
    EXPECT_EQ(list.GetAt(1)->m_nType, 0);
}

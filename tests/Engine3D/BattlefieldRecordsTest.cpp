// Tests of the battlefield's 3D records: detail-texture objects, sky box settings and water boxes,
// each with its list where it has one: round trips, older versions, broken and unsafe input.
#include <gtest/gtest.h>

#include <cstring>

#include "DataStructures/RecordBytes.h"
#include "Engine3D/DetailTextureObjList.h"
#include "Engine3D/SkyBoxInfo.h"
#include "Engine3D/WaterBoxList.h"
#include "MeshFixture.h"

namespace {

// Appends the eight bytes of the double as two ints in memory order. Returns the builder so that
// calls can be chained.
ByteBuilder& Double(ByteBuilder& b, double d)
{
    int32_t n[2];
    std::memcpy(n, &d, 8);
    return b.Int(n[0]).Int(n[1]);
}

// Passes on the float's bits, not its value: Int(1.0f) would convert it to 1, while the record
// needs 0x3F800000.
ByteBuilder& Float(ByteBuilder& b, float f)
{
    int32_t n;
    std::memcpy(&n, &f, 4);
    return b.Int(n);
}

// In the record a rectangle is an int 1 followed by its four floats, 20 bytes in all.
ByteBuilder& FloatRect(ByteBuilder& b, float l, float t, float r, float bottom)
{
    b.Int(1);
    for (float f : {l, t, r, bottom}) Float(b, f);
    return b;
}

// The field values differ from one another, so a field that is skipped or swapped on reading shows
// up. Ownership goes to the caller, and m_pOwnMesh stays null unless bMesh is set.
std::unique_ptr<CDetailTextureObj> MakeDecal(int nId, bool bMesh)
{
    auto pDecal = std::make_unique<CDetailTextureObj>();
    pDecal->m_nId = nId;
    pDecal->m_centre = CPt2i(-40, 75);
    pDecal->m_size = CSize2i(300, 120);
    pDecal->m_dAngle = 33.5;
    pDecal->m_texture = "terrain\\decals\\road.bmp";
    pDecal->m_nPriority = 4;
    pDecal->m_nExtra = 9;
    if (bMesh) {
        pDecal->m_pOwnMesh = std::make_unique<CMesh>();
        FillSquare(*pDecal->m_pOwnMesh, 0, 0, 5, 5);
    }
    return pDecal;
}

// Every shorter prefix of a good record must fail and leave the object as a fresh one.
template <typename T>
void ExpectEveryCutFails(const Bytes& good, const T& fresh, bool (*same)(const T&, const T&))
{
    for (size_t n = 0; n < good.size(); ++n) {
        // A new object for each cut, so nothing left by one read can hide what the next one does.
        // The first cut, n = 0, is empty input.
        T read;
        EXPECT_FALSE(ReadRecord(read, Bytes(good.begin(), good.begin() + long(n)))) << "cut at " << n;
        EXPECT_TRUE(same(read, fresh)) << "cut at " << n;
    }
}

} // namespace

TEST(DetailTextureObjTest, RoundTripWithAndWithoutOwnMesh)
{
    CDetailTextureObjList written;
    written.Add(MakeDecal(1, true));
    written.Add(MakeDecal(2, false));
    CDetailTextureObjList read;
    ASSERT_TRUE(ReadRecord(read, WriteRecord(written)));
    ASSERT_EQ(read.GetCount(), 2);
    const CDetailTextureObj& a = *read.GetAt(0);
    EXPECT_EQ(a.m_centre, CPt2i(-40, 75));
    EXPECT_EQ(a.m_size, CSize2i(300, 120));
    // The angle is stored as its full eight bytes, so it comes back exactly and needs no
    // tolerance.
    EXPECT_EQ(a.m_dAngle, 33.5);
    EXPECT_EQ(a.m_texture, "terrain\\decals\\road.bmp");
    EXPECT_EQ(a.m_nPriority, 4);
    EXPECT_EQ(a.m_nExtra, 9);
    ASSERT_NE(a.m_pOwnMesh, nullptr);
    // The square is made of two triangles.
    EXPECT_EQ(a.m_pOwnMesh->GetFaceCount(), 2);
    // The second decal follows the first one's mesh in the record, so it reads correctly only if
    // the mesh was consumed to its last byte.
    EXPECT_EQ(read.GetAt(1)->m_pOwnMesh, nullptr);
}

TEST(DetailTextureObjTest, OlderVersions)
{
    // Version 2: no priority; version 4: a has-mesh byte; neither has the extra int.
    ByteBuilder v2;
    v2.Int(2).Int(5).Int(10).Int(20).Int(1).Int(30).Int(40);
    Double(v2, 90.0).Text("a.bmp");
    CDetailTextureObj decal;
    // Set beforehand, so the 0 below shows that a field absent from the record is reset and not
    // left over.
    decal.m_nPriority = 8;
    unsigned nPosition = 0;
    ASSERT_TRUE(ReadRecord(decal, v2, &nPosition));
    // The read must stop exactly at the end of the record, since in a list the next item starts
    // there.
    EXPECT_EQ(nPosition, Bytes(v2).size());
    EXPECT_EQ(decal.m_nPriority, 0);
    EXPECT_EQ(decal.m_size, CSize2i(30, 40));
    EXPECT_EQ(decal.m_nExtra, -1);

    ByteBuilder v4;
    v4.Int(4).Int(5).Int(10).Int(20).Int(1).Int(30).Int(40);
    // The has-mesh byte is built with a count because a plain "\0" literal would give an empty
    // string and add no byte.
    Double(v4, 90.0).Text("a.bmp").Int(6).Raw(std::string(1, '\0'));
    ASSERT_TRUE(ReadRecord(decal, v4, &nPosition));
    EXPECT_EQ(nPosition, Bytes(v4).size());
    EXPECT_EQ(decal.m_nPriority, 6);
    EXPECT_EQ(decal.m_pOwnMesh, nullptr);
}

TEST(DetailTextureObjTest, BrokenAndUnsafeRecordsAreRefused)
{
    CDetailTextureObjList written;
    written.Add(MakeDecal(1, true));
    const Bytes good = WriteRecord(written);
    for (size_t n = 0; n < good.size(); ++n) {
        CDetailTextureObjList read;
        // The list starts with one decal, so a count of 0 shows that a failed read also drops what
        // was there before.
        read.Add(MakeDecal(3, false));
        EXPECT_FALSE(ReadRecord(read, Bytes(good.begin(), good.begin() + long(n)))) << "cut at " << n;
        EXPECT_EQ(read.GetCount(), 0);
    }
    // Each case spoils one thing only. Versions 1 and 6 lie just outside the range that is read,
    // and the other cases keep version 5 so that the texture name alone causes the refusal.
    struct Case {
        const char* pszWhat;
        std::string texture;
        int nVersion;
    } cases[] = {
        {"version 6", "a.bmp", 6},
        {"version 1", "a.bmp", 1},
        {"parent folder", "..\\..\\etc\\passwd", 5},
        {"absolute path", "/etc/passwd", 5},
        {"name longer than its buffer", std::string(260, 'a'), 5},
    };
    for (const Case& c : cases) {
        CDetailTextureObj decal = {};
        auto pWritten = MakeDecal(1, false);
        pWritten->m_texture = c.texture;
        Bytes bytes = WriteRecord(*pWritten);
        // A decal record starts with its version, so the first four bytes can be replaced in
        // place.
        std::memcpy(bytes.data(), &c.nVersion, 4);
        EXPECT_FALSE(ReadRecord(decal, bytes)) << c.pszWhat;
        // -1 and the empty name are the values of a new object: nothing of the refused record may
        // remain, not even the id that precedes the bad name.
        EXPECT_EQ(decal.m_nId, -1) << c.pszWhat;
        EXPECT_EQ(decal.m_texture, "") << c.pszWhat;
    }
    CDetailTextureObjList list;
    EXPECT_FALSE(ReadRecord(list, ByteBuilder().Int(2).Int(0))) << "a list of version 2";
    // The version is good, but the count promises 100 items and no bytes follow.
    EXPECT_FALSE(ReadRecord(list, ByteBuilder().Int(1).Int(100)));
}

namespace {

// Compares all six names and the three other settings. The doubles are compared exactly because
// they are stored bit for bit.
bool SameSky(const CSkyBoxInfo& a, const CSkyBoxInfo& b)
{
    for (int i = 0; i < 6; ++i)
        if (!(a.m_names[i] == b.m_names[i])) return false;
    return a.m_nColour == b.m_nColour && a.m_nSizeFactor == b.m_nSizeFactor && a.m_dHeightFactor == b.m_dHeightFactor;
}

// Covers every field the record carries, so one forgotten by the reader or the writer fails the
// round trip.
bool SameWater(const CWaterBox& a, const CWaterBox& b)
{
    return a.m_area == b.m_area && a.m_textureRect == b.m_textureRect && a.m_fHeight == b.m_fHeight &&
           a.m_texture == b.m_texture && a.m_fTiltX == b.m_fTiltX && a.m_fTiltZ == b.m_fTiltZ;
}

} // namespace

TEST(SkyBoxInfoTest, RoundTripVersionOneAndRefusals)
{
    CSkyBoxInfo written;
    // Only the first and last of the six names are set. The four between must come back empty,
    // which a shift by one name would break.
    written.m_names[0] = "top.bmp";
    written.m_names[5] = "west.bmp";
    // Four different bytes, so a wrong byte order would be noticed.
    written.m_nColour = 0x11223344;
    written.m_nSizeFactor = 3;
    written.m_dHeightFactor = 0.25;
    const Bytes good = WriteRecord(written);
    CSkyBoxInfo read;
    ASSERT_TRUE(ReadRecord(read, good));
    EXPECT_TRUE(SameSky(read, written));

    ByteBuilder v1;
    // Version 1 ends after the six names and the colour. The two factors are not stored and must
    // come out as 1 and 0.5.
    v1.Int(1).Text("t").Text("b").Text("").Text("").Text("").Text("").Int(0x123456);
    CSkyBoxInfo old;
    ASSERT_TRUE(ReadRecord(old, v1));
    EXPECT_EQ(old.m_nColour, 0x123456);
    EXPECT_EQ(old.m_nSizeFactor, 1);
    EXPECT_EQ(old.m_dHeightFactor, 0.5);
    EXPECT_STREQ(old.m_names[1].GetBuffer(), "b");

    ExpectEveryCutFails(good, CSkyBoxInfo(), SameSky);
    Bytes v3 = good;
    // The version comes first, low byte first, so this turns it into 3.
    v3[0] = 3;
    EXPECT_FALSE(ReadRecord(read, v3));
    CSkyBoxInfo unsafe;
    // The step up to the parent folder stands in the middle of the path, so checking only how the
    // name starts would miss it.
    unsafe.m_names[2] = "sky\\..\\..\\secret.bmp";
    EXPECT_FALSE(ReadRecord(read, WriteRecord(unsafe)));
    // The cuts above read into new objects, where unchanged and reset look the same. Here read
    // holds the earlier settings, which shows that they are kept.
    EXPECT_TRUE(SameSky(read, written)) << "a refused record leaves the settings as they were";
}

TEST(WaterBoxTest, RoundTripOlderVersionsAndRefusals)
{
    CWaterBoxList written;
    auto pBox = std::make_unique<CWaterBox>();
    pBox->m_area = CFloatRect(0, 0, 100, 50);
    pBox->m_fHeight = 10;
    pBox->m_fTiltX = 30;
    pBox->m_fTiltZ = -5;
    pBox->m_textureRect = CFloatRect(0, 0, 4, 2);
    pBox->m_texture = "water.bmp";
    written.Add(std::move(pBox));
    const Bytes good = WriteRecord(written);
    CWaterBoxList read;
    ASSERT_TRUE(ReadRecord(read, good));
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_TRUE(SameWater(*read.GetAt(0), *written.GetAt(0)));

    ByteBuilder v1;
    // Version 1 holds only the area, the height and the texture name. The texture rectangle and
    // both tilts have to get their defaults.
    FloatRect(v1.Int(1), 1, 2, 3, 4);
    Float(v1, 7.5f).Text("w.bmp");
    CWaterBox old;
    ASSERT_TRUE(ReadRecord(old, v1));
    EXPECT_EQ(old.m_textureRect, CFloatRect(0, 0, 20, 20)) << "version 1 repeats the texture 20 times";
    EXPECT_EQ(old.m_fHeight, 7.5f);
    EXPECT_EQ(old.m_fTiltX, 0.0f);
    ByteBuilder v2;
    // The inner call runs first, so the area 1, 2, 3, 4 is written before the texture rectangle 0,
    // 0, 5, 6.
    FloatRect(FloatRect(v2.Int(2), 1, 2, 3, 4), 0, 0, 5, 6);
    Float(v2, 1.0f).Text("w.bmp");
    ASSERT_TRUE(ReadRecord(old, v2));
    // old still held the 20 x 20 default from the version 1 read, so this also shows that the
    // rectangle is replaced.
    EXPECT_EQ(old.m_textureRect, CFloatRect(0, 0, 5, 6));

    for (size_t n = 0; n < good.size(); ++n) {
        // The cuts go through the whole list record, so they fall in its header as well as inside
        // the box, and no half-read box may stay in the list.
        CWaterBoxList cut;
        EXPECT_FALSE(ReadRecord(cut, Bytes(good.begin(), good.begin() + long(n)))) << "cut at " << n;
        EXPECT_EQ(cut.GetCount(), 0);
    }
    EXPECT_FALSE(ReadRecord(read, ByteBuilder().Int(2).Int(0))) << "a list of version 2";
    // The list held one box from the round trip, so 0 means it was cleared, unlike the sky
    // settings, which survive a refusal.
    EXPECT_EQ(read.GetCount(), 0) << "and is left empty";
    CWaterBox unsafe;
    unsafe.m_texture = "/tmp/x.bmp";
    CWaterBox box;
    EXPECT_FALSE(ReadRecord(box, WriteRecord(unsafe)));
    // The refused box must equal a new one in every field, including those stored before the
    // texture name.
    EXPECT_TRUE(SameWater(box, CWaterBox()));
    // Replaces the absolute path, so now only the length of 256 characters can cause the refusal.
    unsafe.m_texture = std::string(256, 'w');
    EXPECT_FALSE(ReadRecord(box, WriteRecord(unsafe)));
}

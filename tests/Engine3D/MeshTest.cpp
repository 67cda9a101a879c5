// Tests of CMesh, CFrameData, CFace and CMaterial: records of the system's own mesh format, older
// forms, broken files, loading by extension and animation frames.
#include <gtest/gtest.h>

#include <cstring>

#include "DataStructures/RecordBytes.h"
#include "MeshFixture.h"
#include "Platform/TempFolder.h"
#include "System/File.h"

namespace {

// A mesh of two frames, four vertices and two faces with its own id, extra value and texture. It
// serves as the reference for round trips and as a filled target, where a refused read has to be
// seen to empty it. The setters follow FillSquare because that clears the mesh first.
class CTestMesh : public CMesh {
public:
    CTestMesh()
    {
        FillSquare(*this, -10, -20, 30, 40, 5, 2);
        SetId(77);
        SetExtra(-3);
        SetFlag(false);
        SetMaterialTexture(12, 0);
    }
};

// Appends each float as the integer with the same four bytes. memcpy copies the bits without
// converting the value or breaking the aliasing rules. Returning the builder lets calls be
// chained.
ByteBuilder& Floats(ByteBuilder& b, std::initializer_list<float> values)
{
    for (float f : values) {
        int32_t n;
        std::memcpy(&n, &f, 4);
        b.Int(n);
    }
    return b;
}

// The counts are asserted before the loops because these index both meshes up to the count of the
// first. A failed ASSERT leaves only this helper, and the calling test goes on. Vertices and
// normals are compared by y, texture coordinates by x.
void ExpectSameMesh(const CMesh& a, const CMesh& b)
{
    EXPECT_EQ(a.GetId(), b.GetId());
    EXPECT_EQ(a.GetExtra(), b.GetExtra());
    EXPECT_EQ(a.GetFlag(), b.GetFlag());
    EXPECT_EQ(a.GetVertexCount(), b.GetVertexCount());
    EXPECT_EQ(a.GetNormalCount(), b.GetNormalCount());
    ASSERT_EQ(a.GetFrameCount(), b.GetFrameCount());
    for (int f = 0; f < a.GetFrameCount(); ++f) {
        ASSERT_EQ(a.GetFrame(f)->GetVertexCount(), b.GetFrame(f)->GetVertexCount());
        for (int i = 0; i < a.GetFrame(f)->GetVertexCount(); ++i) {
            EXPECT_EQ(a.GetFrame(f)->m_vertices[size_t(i)].y, b.GetFrame(f)->m_vertices[size_t(i)].y);
            EXPECT_EQ(a.GetFrame(f)->m_normals[size_t(i)].y, b.GetFrame(f)->m_normals[size_t(i)].y);
        }
    }
    ASSERT_EQ(a.GetFaceCount(), b.GetFaceCount());
    for (int i = 0; i < a.GetFaceCount(); ++i)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(a.GetFaces()[size_t(i)].m_anVertex[c], b.GetFaces()[size_t(i)].m_anVertex[c]);
            EXPECT_EQ(a.GetFaces()[size_t(i)].m_anTexCoord[c], b.GetFaces()[size_t(i)].m_anTexCoord[c]);
        }
    ASSERT_EQ(a.GetTexCoordCount(), b.GetTexCoordCount());
    for (int i = 0; i < a.GetTexCoordCount(); ++i) EXPECT_EQ(a.GetTexCoords()[size_t(i)].x, b.GetTexCoords()[size_t(i)].x);
    EXPECT_EQ(a.GetMaterialTexture(0), b.GetMaterialTexture(0));
}

} // namespace

TEST(MeshTest, RecordRoundTrip)
{
    const CTestMesh written;
    CMesh read;
    ASSERT_TRUE(ReadRecord(read, WriteRecord(written)));
    ExpectSameMesh(written, read);
    EXPECT_FALSE(read.GetFrame(0)->m_bBoundsValid) << "bounds are computed again after reading";
    // The faces come back in a single group, and each face must point to the mesh that was read
    // into, not to the one written.
    ASSERT_EQ(read.GetFaceGroups().size(), 1u);
    EXPECT_EQ(read.GetFaceGroups()[0].m_faces, (std::vector<int>{0, 1}));
    EXPECT_EQ(read.GetFaces()[0].m_pMesh, &read);
}

// The flag byte is stored and read as it stands, not as a yes or no.
TEST(MeshTest, FlagByteIsWrittenBackAsRead)
{
    // 0x05 and 0xFF are the telling values: a reader that passed the byte through a bool would
    // write both back as 1.
    for (const uint8_t nFlag : {uint8_t(0), uint8_t(1), uint8_t(0x05), uint8_t(0xFF)}) {
        CTestMesh written;
        written.SetFlag(nFlag);
        const Bytes bytes = WriteRecord(written);
        CMesh read;
        ASSERT_TRUE(ReadRecord(read, bytes));
        EXPECT_EQ(read.GetFlag(), nFlag);
        EXPECT_EQ(WriteRecord(read), bytes) << "flag " << int(nFlag);
    }
}

// One record mixes three face forms, told apart by their first number: 3 is the corner count of
// the legacy form, while 1 and 2 are version numbers. In each form a corner is three numbers with
// the vertex index first.
TEST(MeshTest, OlderFrameAndFaceFormsAreRead)
{
    ByteBuilder b;
    // The header is the version, 3 faces, id 9, 3 vertices, 1 normal, 1 frame, one more number and
    // a single byte: 7 x 4 + 1 = 29 bytes, so the first frame starts at offset 29.
    b.Int(1).Int(3).Int(9).Int(3).Int(1).Int(1).Int(0).Raw(std::string(1, '\1'));
    b.Int(1).Int(1).Int(3);           // frame version 1: 1 normal, 3 vertices
    Floats(b, {0, 1, 0});
    Floats(b, {0, 0, 0, 1, 0, 0, 0, 0, 1});
    Floats(b, {1, 0, 1, 0, 0, 0});    // bounds kept in version 1
    b.Raw(std::string(1, '\1'));
    b.Int(3).Int(0).Int(0).Int(0).Int(1).Int(0).Int(0).Int(2).Int(0).Int(0);          // legacy face
    b.Int(1).Int(5).Int(3).Int(1).Int(2).Int(0).Int(0).Int(1).Int(0).Int(0).Int(0).Int(0).Int(0); // version 1
    b.Int(2).Int(5).Int(3).Int(0).Int(0).Int(0).Int(2).Int(0).Int(0).Int(1).Int(0).Int(0);        // version 2
    // With no texture coordinates at all, the faces' texture index 0 is still accepted.
    b.Int(0).Int(-1);                 // no texture coordinates, no texture
    CMesh mesh;
    unsigned nPosition = 0;
    const Bytes bytes = b;
    ASSERT_TRUE(ReadRecord(mesh, bytes, &nPosition));
    // The reader must stop exactly at the end; a face form read with one number too many or too
    // few would shift everything after it.
    EXPECT_EQ(nPosition, bytes.size());
    EXPECT_EQ(mesh.GetId(), 9);
    EXPECT_EQ(mesh.GetFaceCount(), 3);
    EXPECT_EQ(mesh.GetFaces()[1].m_anVertex[0], 2);
    EXPECT_EQ(mesh.GetFaces()[2].m_anVertex[2], 1);
    EXPECT_FALSE(mesh.GetFrame(0)->m_bBoundsValid);
    EXPECT_EQ(mesh.GetFrame(0)->m_vertices[2].z, 1.0f);
}

TEST(MeshTest, BrokenRecordsAreRefusedAndLeaveTheMeshEmpty)
{
    const Bytes good = WriteRecord(CTestMesh());
    // Every length short of the full record is tried, each on a freshly filled mesh, so empty
    // counts and id -1 can only come from the failed read.
    for (size_t n = 0; n < good.size(); ++n) {
        CTestMesh mesh;
        ASSERT_FALSE(ReadRecord(mesh, Bytes(good.begin(), good.begin() + long(n)))) << "cut at " << n;
        EXPECT_EQ(mesh.GetFaceCount(), 0);
        EXPECT_EQ(mesh.GetFrameCount(), 0);
        EXPECT_EQ(mesh.GetId(), -1);
    }
    // Offsets into the written record: faces at 4, vertices at 12, frames at 20, and the first
    // frame at 29 after the 29-byte header. Its vertex count is at 37, behind the frame's version
    // and normal count. 0x20000000 vertices of 12 bytes would take 6442450944 bytes, more than 32
    // bits can hold. A change to the record's layout has to be followed here.
    struct Corruption {
        const char* pszWhat;
        size_t nOffset;
        int32_t nValue;
    } corruptions[] = {
        {"version 2", 0, 2},
        {"huge face count", 4, 0x7fffffff},
        {"negative face count", 4, -1},
        {"huge frame count", 20, 100000000},
        {"vertex count unlike the frames'", 12, 5},
        {"frame version 3", 29, 3},
        {"frame with a huge vertex count", 37, 0x20000000},
    };
    for (const Corruption& c : corruptions) {
        // A fresh copy for each row, so that one corruption does not hide the next.
        Bytes bytes = good;
        std::memcpy(bytes.data() + c.nOffset, &c.nValue, 4);
        CTestMesh mesh;
        EXPECT_FALSE(ReadRecord(mesh, bytes)) << c.pszWhat;
        EXPECT_EQ(mesh.GetId(), -1) << c.pszWhat;
    }
}

TEST(MeshTest, FaceIndicesOutsideTheFramesAreRefused)
{
    struct Case {
        const char* pszWhat;
        int nVertex, nNormal, nTexCoord;
    } cases[] = {{"vertex", 4, 0, 0}, {"negative vertex", -1, 0, 0}, {"normal", 0, 4, 0}, {"texture", 0, 0, 4}};
    // The mesh has four vertices, normals and texture coordinates, so 0 to 3 are valid and 4 is
    // the first index outside. Each row breaks one index and leaves the other two at 0. Writing
    // does not stop on them; the reader refuses.
    for (const Case& c : cases) {
        CTestMesh written;
        written.GetFaces()[1].m_anVertex[2] = c.nVertex;
        written.GetFaces()[1].m_anNormal[2] = c.nNormal;
        written.GetFaces()[1].m_anTexCoord[2] = c.nTexCoord;
        CMesh read;
        EXPECT_FALSE(ReadRecord(read, WriteRecord(written))) << c.pszWhat;
        EXPECT_EQ(read.GetFaceCount(), 0);
    }
}

TEST(MeshTest, FaceFormsThatAreNotTrianglesAreRefused)
{
    // In turn: first numbers 0 and 4, which are neither a version nor three corners; version 2
    // with four corners; and version 1 with 2 as its fourth number, where the accepted record
    // above has 1.
    for (const Bytes& bytes : {Bytes(ByteBuilder().Int(0).Int(0).Int(0)), Bytes(ByteBuilder().Int(4).Int(0)),
                               Bytes(ByteBuilder().Int(2).Int(0).Int(4).Int(0)),
                               Bytes(ByteBuilder().Int(1).Int(0).Int(3).Int(2))}) {
        CFace face = MakeFace(5, 6, 7);
        EXPECT_FALSE(ReadRecord(face, bytes));
        EXPECT_EQ(face.m_anVertex[0], 5) << "the face keeps its indices";
    }
}

TEST(MeshTest, MaterialRecord)
{
    CMaterial written;
    written.m_afAmbient[2] = 0.25f;
    written.m_fShininess = 3.0f;
    written.m_afColourFactor[3] = 0.5f;
    written.m_nTextureId = 44;
    const Bytes bytes = WriteRecord(written);
    // A leading tag of 4 bytes and 21 values of 4 bytes, 88 in all. The mesh keeps its texture id
    // outside the material record.
    EXPECT_EQ(bytes.size(), 4u + 21u * 4u);
    CMaterial read;
    ASSERT_TRUE(ReadRecord(read, bytes));
    EXPECT_EQ(read.m_afAmbient[2], 0.25f);
    EXPECT_EQ(read.m_fShininess, 3.0f);
    EXPECT_EQ(read.m_afColourFactor[3], 0.5f);
    EXPECT_EQ(read.m_nTextureId, -1) << "the texture id is not part of the record";
    Bytes badTag = bytes;
    badTag[0] = 31;
    CMaterial other;
    // Both failed reads go into the same material, one with a wrong tag and one a byte short, so
    // the comparison shows that neither stored values before the whole record was accepted.
    EXPECT_FALSE(ReadRecord(other, badTag));
    EXPECT_FALSE(ReadRecord(other, Bytes(bytes.begin(), bytes.end() - 1)));
    EXPECT_EQ(other, CMaterial()) << "a failed read leaves the material as it was";
}

TEST(MeshTest, LoadFrameChoosesTheReaderByTheExactExtension)
{
    CTempFolder folder;
    const std::string meshPath = folder / "square.mmf";
    {
        // The file is written and closed in its own block, so its contents are complete on disk
        // before LoadFrame opens it.
        CFile file;
        ASSERT_TRUE(file.Open(meshPath.c_str(), "wb"));
        ASSERT_TRUE(CTestMesh().Write(file));
        ASSERT_TRUE(file.Close());
    }
    folder.MakeFile("upper.OBJ", "v 0 0 0\n");
    CMesh mesh;
    // No frames were set up and the number is 5, yet the whole mesh arrives: a .mmf file replaces
    // the mesh, frames included.
    ASSERT_TRUE(mesh.LoadFrame(meshPath.c_str(), 5));
    ExpectSameMesh(CTestMesh(), mesh);
    CMesh other;
    EXPECT_FALSE(other.LoadFrame((folder / "upper.OBJ").c_str(), 0)) << "the extension is compared case-sensitively";
    // mesh was filled by the load above, so this also shows that a failed load empties it instead
    // of keeping the old contents.
    EXPECT_FALSE(mesh.LoadFrame((folder / "missing.mmf").c_str(), 0)) << "a missing mesh file is a failure";
    EXPECT_EQ(mesh.GetFaceCount(), 0);
    EXPECT_EQ(mesh.GetId(), -1);
}

TEST(MeshTest, AnimationFramesLoadFromTheStem)
{
    CTempFolder folder;
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 2 3\n";
    for (const char* pszName : {"Flag_00.obj", "Flag_01.obj", "Flag_02.obj", "Flag_03.obj"}) folder.MakeFile(pszName, triangle);
    const std::string path = folder / "Flag_00.obj";
    CMesh mesh;
    // InitFrames makes four empty slots. Frame 0 is loaded by itself, and LoadAnimationFrames then
    // fills the others from the files numbered 01 to 03 beside it.
    mesh.InitFrames(4);
    ASSERT_TRUE(mesh.LoadFrame(path.c_str(), 0));
    EXPECT_TRUE(mesh.LoadAnimationFrames(path.c_str(), 4));
    for (int f = 0; f < 4; ++f) EXPECT_NE(mesh.GetFrame(f), nullptr) << f;

    // For 1 and 12 the call reports success but loads nothing, so the slots stay null, even though
    // the numbered files exist.
    for (int nType : {1, 12}) {
        CMesh none;
        none.InitFrames(4);
        EXPECT_TRUE(none.LoadAnimationFrames(path.c_str(), nType));
        for (int f = 0; f < 4; ++f) EXPECT_EQ(none.GetFrame(f), nullptr) << "type " << nType;
    }
    CMesh partly;
    partly.InitFrames(6);
    ASSERT_TRUE(partly.LoadFrame(path.c_str(), 0));
    EXPECT_FALSE(partly.LoadAnimationFrames(path.c_str(), 6)) << "frames 4 and 5 are missing";
}

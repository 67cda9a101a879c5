// Tests of CObjLoader: line forms, face forms chosen by earlier lines, smooth normals, second
// frames, and text that must be refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Engine3D/Mesh.h"
#include "Engine3D/ObjLoader.h"
#include "Platform/TempFolder.h"

namespace {

// Feeds short OBJ texts to CObjLoader and checks the faces, indices, normals, frames and bounds
// that arrive in a CMesh. This helper makes a new loader for each call, so nothing but the mesh
// carries over from one text to the next. The tests of a second frame build on that: the mesh from
// the first call supplies the faces and the vertex count that the next text has to match. The last
// test goes through a real file in a temporary folder instead.
bool Load(CMesh& mesh, const std::string& text, int nFrame = 0)
{
    CObjLoader loader;
    return loader.LoadObjText(&mesh, nFrame, text, "test.obj");
}

void ExpectVec(const CVec3f& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5);
    EXPECT_NEAR(v.y, y, 1e-5);
    EXPECT_NEAR(v.z, z, 1e-5);
}

// The quad lies in the plane y = 0 and its two faces share the corners 1 and 3 and the single
// normal. The comment, o, usemtl and s lines stand between the data lines to show that they do not
// upset the counts. Indices are one-based, as in every OBJ text here.
const char* const FULL_QUAD = "# a quad\n"
                              "o quad\n"
                              "v 0 0 0\nv 2 0 0\nv 2 0 2\nv 0 0 2\n"
                              "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                              "vn 0 1 0\n"
                              "usemtl none\ns off\n"
                              "f 1/1/1 3/3/1 2/2/1\n"
                              "f 1/1/1 4/4/1 3/3/1\n";

} // namespace

TEST(ObjLoaderTest, FullFacesGiveZeroBasedIndicesAndTheFileNormals)
{
    CMesh mesh;
    ASSERT_TRUE(Load(mesh, FULL_QUAD));
    EXPECT_EQ(mesh.GetFaceCount(), 2);
    EXPECT_EQ(mesh.GetVertexCount(), 4);
    EXPECT_EQ(mesh.GetNormalCount(), 1);
    EXPECT_EQ(mesh.GetTexCoordCount(), 4);
    ASSERT_EQ(mesh.GetFrameCount(), 1);
    // The second face is "1/1/1 4/4/1 3/3/1". Its middle corner 4/4/1 becomes vertex 3, texture
    // coordinate 3 and normal 0, each one less than in the text.
    const CFace& face = mesh.GetFaces()[1];
    EXPECT_EQ(face.m_anVertex[1], 3);
    EXPECT_EQ(face.m_anTexCoord[1], 3);
    EXPECT_EQ(face.m_anNormal[1], 0);
    const CFrameData* pFrame = mesh.GetFrame(0);
    ExpectVec(pFrame->m_normals[0], 0, 1, 0);
    // The greatest x, y and z of the four vertices, taken separately: 2, 0 and 2.
    ExpectVec(pFrame->m_vBoundsMax, 2, 0, 2);
    EXPECT_TRUE(pFrame->m_bBoundsValid);
    EXPECT_EQ(mesh.GetMaterials().size(), 1u);
    ASSERT_EQ(mesh.GetFaceGroups().size(), 1u);
    EXPECT_EQ(mesh.GetFaceGroups()[0].m_faces.size(), 2u);
}

TEST(ObjLoaderTest, TextureCoordinatesWithoutNormalsGiveSmoothNormals)
{
    CMesh mesh;
    // With vt lines but no vn line before the face, its corners have the form vertex/texture. The
    // fourth vertex belongs to no face, so there is no face normal to average for it.
    ASSERT_TRUE(Load(mesh, "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 5 5 5\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n"));
    EXPECT_EQ(mesh.GetNormalCount(), 4) << "one normal per vertex";
    const CFrameData* pFrame = mesh.GetFrame(0);
    // (b - a) x (c - b) = (0, 0, 1), divided by minus the face count.
    for (int i = 0; i < 3; ++i) ExpectVec(pFrame->m_normals[size_t(i)], 0, 0, -1);
    // The unused vertex still gets a normal of length 1 with three equal parts, 1 / sqrt(3) =
    // 0.577 each, not a zero vector.
    const float f = 1.0f / std::sqrt(3.0f);
    ExpectVec(pFrame->m_normals[3], f, f, f);
    for (int i = 0; i < 3; ++i) {
        // Computed normals are stored one per vertex, so a corner's normal index must equal its
        // vertex index.
        EXPECT_EQ(mesh.GetFaces()[0].m_anNormal[i], mesh.GetFaces()[0].m_anVertex[i]);
        EXPECT_EQ(mesh.GetFaces()[0].m_anTexCoord[i], i);
    }
}

TEST(ObjLoaderTest, SmoothNormalsAverageTheFacesOfAVertex)
{
    CMesh mesh;
    // Two faces meeting at a right angle along the edge from vertex 1 to vertex 2.
    ASSERT_TRUE(Load(mesh, "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 1 1 0\nf 1 2 3\nf 2 4 3\n"));
    // Face 1 2 3 gives (1, 0, 0) x (0, 0, 1) = (0, -1, 0), turned round to (0, 1, 0). Face 2 4 3
    // gives (0, 1, 0) x (0, -1, 1) = (1, 0, 0), turned round to (-1, 0, 0). Vertices 0 and 3 lie
    // in one face each and take its normal as it is.
    const CFrameData* pFrame = mesh.GetFrame(0);
    ExpectVec(pFrame->m_normals[0], 0, 1, 0);
    // Vertex 1 lies in both faces: the sum (-1, 1, 0) brought back to length 1 is (-0.7071,
    // 0.7071, 0). A plain average would leave (-0.5, 0.5, 0) and fail here.
    const float h = std::sqrt(0.5f);
    ExpectVec(pFrame->m_normals[1], -h, h, 0);
    ExpectVec(pFrame->m_normals[3], -1, 0, 0);
}

TEST(ObjLoaderTest, NormalsWithoutTextureCoordinates)
{
    CMesh mesh;
    // With vn lines but no vt line the corners are vertex//normal. The two normals are used in
    // reverse order, so a loader that took the vertex number or the corner number for the normal
    // would be noticed.
    ASSERT_TRUE(Load(mesh, "v 0 0 0\nv 1 0 0\nv 0 0 1\nvn 0 1 0\nvn 0 -1 0\nf 1//2 2//2 3//1\n"));
    EXPECT_EQ(mesh.GetTexCoordCount(), 0);
    EXPECT_EQ(mesh.GetFaces()[0].m_anNormal[0], 1);
    EXPECT_EQ(mesh.GetFaces()[0].m_anNormal[2], 0);
}

TEST(ObjLoaderTest, RefusedTextsLeaveTheMeshUnchanged)
{
    // Each text breaks one rule. In the first, the vt line comes after the face, too late to allow
    // slashes in it. With three vertices the valid indices are 1 to 3, so 4, 0 and negative
    // numbers are all refused.
    struct Case {
        const char* pszWhat;
        const char* pszText;
    } cases[] = {
        {"slashes before any vt or vn line", "v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1/1 2/2 3/3\nvt 0 0\n"},
        {"index beyond the vertices", "v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 2 4\n"},
        {"index 0", "v 0 0 0\nv 1 0 0\nv 0 0 1\nf 0 1 2\n"},
        {"negative index", "v 0 0 0\nv 1 0 0\nv 0 0 1\nf -1 -2 -3\n"},
        {"texture index beyond", "v 0 0 0\nv 1 0 0\nv 0 0 1\nvt 0 0\nf 1/1 2/2 3/1\n"},
        {"normal index beyond", "v 0 0 0\nv 1 0 0\nv 0 0 1\nvn 0 1 0\nf 1//1 2//1 3//2\n"},
        {"two corners", "v 0 0 0\nv 1 0 0\nf 1 2\n"},
        {"index too large for an int", "v 0 0 0\nf 1 1 99999999999999999999\n"},
        {"faces without vertices", "f 1 2 3\n"},
    };
    for (const Case& c : cases) {
        CMesh mesh;
        // An id set beforehand shows that a refused text does not reset the mesh on its way to
        // failing.
        mesh.SetId(5);
        EXPECT_FALSE(Load(mesh, c.pszText)) << c.pszWhat;
        EXPECT_EQ(mesh.GetFaceCount(), 0) << c.pszWhat;
        EXPECT_EQ(mesh.GetFrameCount(), 0) << c.pszWhat;
        EXPECT_EQ(mesh.GetId(), 5);
    }
    CMesh mesh;
    // The text itself loads in other tests, so only the frame number can be refused here: it must
    // lie from 0 to MAX_FRAMES - 1.
    EXPECT_FALSE(Load(mesh, FULL_QUAD, -1));
    EXPECT_FALSE(Load(mesh, FULL_QUAD, CMesh::MAX_FRAMES));
}

TEST(ObjLoaderTest, LinesAreReadWholeWhateverTheirLength)
{
    // A reader that cuts long lines into pieces could take the tail of this comment line for a
    // fourth vertex. The text also mixes both kinds of line end and stops without one.
    std::string text = "v 0 0 0\nv 1 0 0\n# " + std::string(300, 'x') + "v 7 7 7 and more\nv 0 0 1\r\nf 1 2 3";
    CMesh mesh;
    ASSERT_TRUE(Load(mesh, text)) << "a last line without a line end is read once";
    EXPECT_EQ(mesh.GetVertexCount(), 3) << "nothing inside the long comment is read as a vertex";
    EXPECT_EQ(mesh.GetFaceCount(), 1);
    CMesh twice;
    ASSERT_TRUE(Load(twice, "v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 2 3\n"));
    EXPECT_EQ(twice.GetFaceCount(), 1) << "a final line end does not repeat the last line";
}

TEST(ObjLoaderTest, UnmatchedValuesStayZero)
{
    CMesh mesh;
    // The first line has no z, which stays 0. In the second, reading stops at the x, so the 4
    // behind it is neither moved up to y nor taken as z, and the vertex is (-3, 0, 0).
    ASSERT_TRUE(Load(mesh, "v 1.5 +2e1\nv -3 x 4\nv 0 0 1\nf 1 2 3 4\n"));
    ExpectVec(mesh.GetFrame(0)->m_vertices[0], 1.5f, 20.0f, 0.0f);
    ExpectVec(mesh.GetFrame(0)->m_vertices[1], -3.0f, 0.0f, 0.0f);
    EXPECT_EQ(mesh.GetFaces()[0].m_anVertex[2], 2) << "a fourth corner is ignored";
}

TEST(ObjLoaderTest, SecondFrameKeepsTheFacesAndAddsPositions)
{
    CMesh mesh;
    mesh.InitFrames(2);
    ASSERT_TRUE(Load(mesh, FULL_QUAD, 0));
    // The same quad raised to y = 1 with its texture coordinates doubled, and with one face where
    // the first text has two.
    ASSERT_TRUE(Load(mesh, "v 0 1 0\nv 2 1 0\nv 2 1 2\nv 0 1 2\nvt 0 0\nvt 2 0\nvt 2 2\nvt 0 2\nvn 0 1 0\n"
                           "f 1/1/1 2/2/1 3/3/1\n",
                     1));
    EXPECT_EQ(mesh.GetFaceCount(), 2) << "the faces stay those of the first frame";
    // Corner 1 of the first text's face is vertex 3, index 2. The second text's face would have
    // given index 1.
    EXPECT_EQ(mesh.GetFaces()[0].m_anVertex[1], 2);
    EXPECT_EQ(mesh.GetFrame(1)->m_vertices[2].y, 1.0f);
    EXPECT_EQ(mesh.GetFrame(0)->m_vertices[2].y, 0.0f);
    EXPECT_EQ(mesh.GetTexCoords()[2].x, 2.0f) << "texture coordinates are set again";
    // Three positions cannot serve faces that refer to index 3, so the frame is refused and the
    // mesh keeps its four vertices.
    EXPECT_FALSE(Load(mesh, "v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 2 3\n", 1)) << "a frame of another vertex count";
    EXPECT_EQ(mesh.GetVertexCount(), 4);
    CMesh grown;
    // This mesh had no frames at all; loading into frame 2 makes frames 0, 1 and 2.
    ASSERT_TRUE(Load(grown, FULL_QUAD, 2));
    EXPECT_EQ(grown.GetFrameCount(), 3) << "room is made for a frame beyond the mesh's frames";
}

TEST(ObjLoaderTest, LoadObjReadsAFileAndFailsOnAMissingOne)
{
    CTempFolder folder;
    folder.MakeFile("quad.obj", FULL_QUAD);
    CMesh mesh;
    CObjLoader loader;
    EXPECT_TRUE(loader.LoadObj(&mesh, 0, (folder / "quad.obj").c_str()));
    EXPECT_EQ(mesh.GetFaceCount(), 2);
    EXPECT_FALSE(loader.LoadObj(&mesh, 0, (folder / "none.obj").c_str()));
    // A null mesh or a null path must be answered with false and not followed.
    EXPECT_FALSE(loader.LoadObj(nullptr, 0, (folder / "quad.obj").c_str()));
    EXPECT_FALSE(loader.LoadObj(&mesh, 0, nullptr));
}

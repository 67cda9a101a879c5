// Tests of the meshes that dress the terrain: skirts, strips, water, decals and the sky box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Engine3D/DetailTextureObj.h"
#include "Engine3D/SkyBoxInfo.h"
#include "Engine3D/WaterBox.h"
#include "ScrollSceneFixture.h"

namespace {

// Compares each component with a small tolerance. A failure is reported at the lines in here and
// does not stop the calling test.
void ExpectVec(const CVec3f& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-3);
    EXPECT_NEAR(v.y, y, 1e-3);
    EXPECT_NEAR(v.z, z, 1e-3);
}

// The texture coordinate of the decal mesh's vertex at the world point (x, z); false if none.
bool TexCoordAt(const CMesh& mesh, float x, float z, CVec2f& uv)
{
    // Walks the vertices and takes the first match, ignoring height. The vertex index also serves
    // as the index of the texture coordinate, which holds only where each vertex has its own; the
    // decal test checks that the two counts are equal before it calls this.
    const CFrameData* pFrame = mesh.GetFrame(0);
    for (int i = 0; i < pFrame->GetVertexCount(); ++i) {
        const CVec3f& v = pFrame->m_vertices[size_t(i)];
        if (std::fabs(v.x - x) < 1e-3f && std::fabs(v.z - z) < 1e-3f) {
            uv = mesh.GetTexCoords()[size_t(i)];
            return true;
        }
    }
    return false;
}

} // namespace

TEST_F(CScrollSceneTest, SkirtsCloseTheFourBorders)
{
    CMeshList terrain(true);
    auto pMesh = std::make_unique<CMesh>();
    // A grid of 3 x 3 vertices, 100 apart and 20 high, so each border has three points.
    FillGrid(*pMesh, -100, -100, 100, 100, 3, 20.0f);
    terrain.Append(std::move(pMesh));
    // The two numbers are the first ids: the four sides get meshes 500 to 503 and objects 600 to
    // 603, east first and south second.
    m_scene.BuildTerrainSkirts(500, 600, &terrain);
    for (int i = 0; i < 4; ++i) {
        const CMesh* pSkirt = m_scene.GetMeshes().FindByID(500 + i);
        ASSERT_NE(pSkirt, nullptr);
        EXPECT_EQ(pSkirt->GetFaceCount(), 4) << "three vertices per border give 2 x 3 - 2 faces";
        EXPECT_EQ(pSkirt->GetVertexCount(), 6);
        ASSERT_NE(m_scene.GetObject(600 + i), nullptr);
        EXPECT_EQ(m_scene.GetObject(600 + i)->m_pMesh, pSkirt);
        const char* pszWhy = "";
        // CheckIndices gives the reason through pszWhy, which is printed if the check fails.
        EXPECT_TRUE(pSkirt->CheckIndices(pszWhy)) << pszWhy;
    }
    // East runs from the largest z to the smallest, each point followed by its foot at height 0.
    const CFrameData* pEast = m_scene.GetMeshes().FindByID(500)->GetFrame(0);
    ExpectVec(pEast->m_vertices[0], 100, 20, 100);
    ExpectVec(pEast->m_vertices[1], 100, 0, 100);
    // Each border point takes two vertices, top and foot, so index 4 is the top of the third
    // point.
    ExpectVec(pEast->m_vertices[4], 100, 20, -100);
    // South runs from the smallest x to the largest.
    ExpectVec(m_scene.GetMeshes().FindByID(501)->GetFrame(0)->m_vertices[0], -100, 20, 100);
    const CMaterial& dark = m_scene.GetMeshes().FindByID(500)->GetMaterials()[0];
    EXPECT_EQ(dark.m_afColourFactor[0], 0.0f);
    EXPECT_EQ(dark.m_afAmbient[0], 0.5f);

    // Built again, the skirts replace the old ones.
    m_scene.BuildTerrainSkirts(500, 600, &terrain);
    CMeshList skirts(false);
    // FindByID returns a single mesh and could not reveal a duplicate, so all the meshes are
    // walked and those with id 500 counted.
    for (CMesh* pSkirt : m_scene.GetMeshes())
        if (pSkirt->GetId() == 500) skirts.Append(pSkirt);
    EXPECT_EQ(skirts.GetCount(), 1);
}

TEST_F(CScrollSceneTest, StripsOfOnePointHaveNoFaces)
{
    // No points give no mesh at all, whereas a single point gives a mesh with its top and foot but
    // 2 x 1 - 2 = 0 faces. Callers must be ready for the null.
    EXPECT_EQ(m_scene.BuildStripMesh({}, 1), nullptr);
    const CMesh* pStrip = m_scene.BuildStripMesh({CVec3f(1, 2, 3)}, 2);
    ASSERT_NE(pStrip, nullptr);
    EXPECT_EQ(pStrip->GetFaceCount(), 0);
    EXPECT_EQ(pStrip->GetVertexCount(), 2);
    CMeshList triangle(true);
    auto pMesh = std::make_unique<CMesh>();
    FillSquare(*pMesh, 0, 0, 100, 100);
    pMesh->GetFrame(0)->m_vertices[2] = CVec3f(50, 0, 100);  // the east border has one vertex
    // The vertex was written directly, so bounds worked out earlier no longer fit and are marked
    // as not valid.
    pMesh->GetFrame(0)->m_bBoundsValid = false;
    triangle.Append(std::move(pMesh));
    m_scene.BuildTerrainSkirts(10, 20, &triangle);
    // Mesh 10 is the east skirt with its single point. Mesh 13, the fourth side, still has two
    // points and so 2 x 2 - 2 = 2 faces.
    EXPECT_EQ(m_scene.GetMeshes().FindByID(10)->GetFaceCount(), 0);
    EXPECT_EQ(m_scene.GetMeshes().FindByID(13)->GetFaceCount(), 2);
}

TEST_F(CScrollSceneTest, WaterIsAFlatOrTiltedQuad)
{
    CMesh* pMesh = m_scene.NewMesh(1);
    // The texture is set on the mesh before the first build, because BuildWaterMesh refills the
    // mesh of the object and has to carry the texture over.
    pMesh->SetMaterialTexture(44, 0);
    CMeshObject* pObject = m_scene.NewObject(1, 1, true, true);
    CWaterBox box;
    box.m_area = CFloatRect(0, 0, 100, 50);
    box.m_fHeight = 10.0f;
    box.m_textureRect = CFloatRect(0, 0, 4, 2);
    m_scene.BuildWaterMesh(&box, pObject);
    const CFrameData* pFrame = pMesh->GetFrame(0);
    for (const CVec3f& v : pFrame->m_vertices) EXPECT_EQ(v.y, 10.0f);
    EXPECT_EQ(pMesh->GetMaterialTexture(0), 44) << "the texture survives the rebuild";
    // Vertex 1 is the corner at the right and bottom of the area, so it takes the right and bottom
    // of the texture rectangle, (4, 2).
    EXPECT_EQ(pMesh->GetTexCoords()[1].x, 4.0f);
    EXPECT_EQ(pMesh->GetTexCoords()[1].y, 2.0f);
    box.m_fTiltX = 30.0f;
    m_scene.BuildWaterMesh(&box, pObject);
    // The frame is fetched again because the rebuild may have replaced it. The heights become 10 +
    // 12.5 = 22.5 and 10 - 12.5 = -2.5, while z stays at 50 and 0: the tilt shifts heights only
    // and does not shorten the quad.
    pFrame = pMesh->GetFrame(0);
    // The z = bottom side rises by 50 x 0.5 x sin 30 = 12.5 and the top side sinks as much.
    ExpectVec(pFrame->m_vertices[0], 0, 22.5f, 50);
    ExpectVec(pFrame->m_vertices[1], 100, 22.5f, 50);
    ExpectVec(pFrame->m_vertices[3], 0, -2.5f, 0);
    EXPECT_EQ(pMesh->GetFaceCount(), 2);
    const char* pszWhy = "";
    EXPECT_TRUE(pMesh->CheckIndices(pszWhy)) << pszWhy;
}

TEST_F(CScrollSceneTest, SkyBoxAroundTheField)
{
    // The terrain has to exist first, since the box takes its extent from the field.
    MakeTerrain();
    CSkyBoxInfo info;
    info.m_names[0] = "top.bmp";
    info.m_names[4] = "east.bmp";
    // The lowest byte is the first colour component: 0x99 goes to index 0 and 0x33 to index 2, as
    // the checks on the wall show.
    info.m_nColour = 0x336699;
    CMeshObject* pObject = m_scene.BuildSkyBox(&info, 700, 800, 60, "terrain\\sky");
    ASSERT_NE(pObject, nullptr);
    const CMesh& mesh = *pObject->m_pMesh;
    const CFrameData* pFrame = mesh.GetFrame(0);
    // Top and bottom lie at 3990 and -10, so the box is 4000 high and 8000 wide, with its floor a
    // little below height 0.
    ExpectVec(pFrame->m_vertices[0], 4000, 3990, -4000);
    ExpectVec(pFrame->m_vertices[7], -4000, -10, 4000);
    EXPECT_EQ(mesh.GetTexCoordCount(), 8) << "every texture coordinate the faces use is counted";
    const char* pszWhy = "";
    EXPECT_TRUE(mesh.CheckIndices(pszWhy)) << pszWhy;
    // A texture id is the first id plus the number of the face group: 60 + 0 for the top and 60 +
    // 3 for the east. Sides without a name load nothing.
    EXPECT_EQ(m_renderer.m_loaded,
              (std::vector<std::pair<std::string, int>>{{"terrain\\sky\\top.bmp", 60}, {"terrain\\sky\\east.bmp", 63}}))
        << "group 3 (x = s) takes the fifth name";
    ASSERT_EQ(mesh.GetFaceGroups().size(), 6u);
    // Each side has two faces, so group 3 starts at face 2 x 3 = 6.
    EXPECT_EQ(mesh.GetFaceGroups()[3].m_faces, (std::vector<int>{6, 7}));
    const CMaterial& top = mesh.GetMaterials()[0];
    EXPECT_EQ(top.m_nTextureId, 60);
    // A side with a texture keeps the full factor 1.0, so the colour of the box does not darken
    // the picture.
    EXPECT_EQ(top.m_afColourFactor[0], 1.0f);
    EXPECT_TRUE(top.m_bTint);
    const CMaterial& wall = mesh.GetMaterials()[2];
    // A side without a name has no texture and shows the box colour instead: 0x99 / 255 = 0.6 in
    // the first component.
    EXPECT_EQ(wall.m_nTextureId, -1);
    EXPECT_FLOAT_EQ(wall.m_afColourFactor[0], 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(wall.m_afEmission[2], 0x33 / 255.0f);
    const CMaterial& bottom = mesh.GetMaterials()[1];
    EXPECT_EQ(bottom.m_nWrap, 0);
    EXPECT_FLOAT_EQ(bottom.m_afEmission[0], 0.35f);
    EXPECT_EQ(mesh.GetTexCoords()[7].x, 10.0f) << "the bottom repeats its texture ten times per size factor";
}

namespace {

// The sky box floor's faces in the draw list (the box's floor group, mesh 700, and the floor under the field, mesh
// 701) that cover the floor point (x, z).
int DrawnFloorFacesOver(const C3DScene& scene, float x, float z)
{
    int nCovering = 0;
    for (const CMeshObject* pObject : scene.GetDrawList()) {
        const CMesh& mesh = *pObject->m_pMesh;
        if (mesh.GetId() != 700 && mesh.GetId() != 701) continue;
        const CFrameData& frame = *mesh.GetFrame(0);
        for (const CMesh::SFaceGroup& group : mesh.GetFaceGroups()) {
            // In the box mesh only the group with material 1 is floor; mesh 701 consists of floor
            // alone, so all its groups count.
            if (mesh.GetId() == 700 && group.m_nMaterial != 1) continue;
            for (const int nFace : group.m_faces) {
                const CFace& face = mesh.GetFaces()[size_t(nFace)];
                CVec2f corners[3];
                for (int i = 0; i < 3; ++i) {
                    const CVec3f& v = frame.m_vertices[size_t(face.m_anVertex[i])];
                    EXPECT_FLOAT_EQ(v.y, -10.0f);
                    // The y of a corner holds the world z, since the test works in the ground
                    // plane.
                    corners[i] = CVec2f(v.x, v.z);
                }
                // The sign tells on which side of the edge from a to b the point lies; it is 0 on
                // the edge itself.
                const auto side = [&](int a, int b) {
                    const CVec2f &p = corners[a], &q = corners[b];
                    return (q.x - p.x) * (z - p.y) - (q.y - p.y) * (x - p.x);
                };
                const float d0 = side(0, 1), d1 = side(1, 2), d2 = side(2, 0);
                // Three equal signs mean inside, and both windings are accepted. A point on an
                // edge counts for neither of the faces that share it, so callers must choose
                // points off the edges.
                nCovering += (d0 > 0 && d1 > 0 && d2 > 0) || (d0 < 0 && d1 < 0 && d2 < 0);
            }
        }
    }
    return nCovering;
}

} // namespace

// The floor of a box twice the field's width round a field from (0, 0) to (8000, 8000), split: from an eye over the
// field the ground hides the floor under it, which is then not drawn; from outside the field the floor is drawn
// whole, each point of it by one face, with the floor's texture lying as on one quad.
TEST_F(CScrollSceneTest, SkyBoxFloorUnderTheFieldIsDrawnOnlyFromOutsideTheField)
{
    CMeshList meshes(true);
    auto pGround = std::make_unique<CMesh>();
    FillGrid(*pGround, 0, 0, 8000, 8000, 9, 0.0f);
    pGround->SetId(0);
    meshes.Append(std::move(pGround));
    m_scene.CreateTerrainObjects(meshes, CIntToStrMap(), 100, 200, 0);
    CSkyBoxInfo info;
    info.m_names[1] = "bottom.bmp";
    // Twice the field's width of 8000 gives a floor from -8000 to 8000 in x and z, of which the
    // field covers the quarter where both are positive.
    info.m_nSizeFactor = 2;
    CMeshObject* pBox = m_scene.BuildSkyBox(&info, 700, 800, 60, "terrain\\sky");
    // The part under the field becomes mesh 701 with object 801, and the rest stays in the box. A
    // second split must be refused, or the floor would be cut again.
    ASSERT_NE(m_scene.SplitSkyBoxFloor(pBox, 701, 801), nullptr);
    EXPECT_EQ(m_scene.SplitSkyBoxFloor(pBox, 702, 802), nullptr) << "a box split already";
    const struct {
        CPt2i eye;
        bool bFloorUnderFieldDrawn;
    } cases[] = {{CPt2i(4000, 4000), false}, {CPt2i(100, 7900), false}, {CPt2i(-500, 4000), true}, {CPt2i(4000, 8600), true}};
    for (const auto& c : cases) {
        m_scene.SetCameraPosition(c.eye);
        m_scene.RefreshCamera();
        m_scene.PrepareForRendering();
        // Null planes switch frustum culling off, so only the position of the eye can keep the
        // inner floor out of the list.
        m_scene.BuildDrawLists(nullptr);
        // Starts and steps are chosen unevenly: no sample falls on x = 0, z = 0, x = z or x = -z,
        // where a shared edge would count as no face.
        for (float x = -7900.0f; x < 8000.0f; x += 850.0f)
            for (float z = -7730.0f; z < 8000.0f; z += 650.0f) {
                const bool bUnderField = x > 0.0f && x < 8000.0f && z > 0.0f && z < 8000.0f;
                // The condition groups as (outside the field or inner floor drawn) ? 1 : 0.
                // Exactly 1 rules out both a gap and a point drawn twice where the pieces meet.
                EXPECT_EQ(DrawnFloorFacesOver(m_scene, x, z), !bUnderField || c.bFloorUnderFieldDrawn ? 1 : 0)
                    << "eye over (" << c.eye.x << ", " << c.eye.y << "), floor point (" << x << ", " << z << ")";
            }
    }
    // Each corner's texture coordinates are the whole floor's there: 20 repeats across the side of 16000.
    for (const int nMesh : {700, 701}) {
        ASSERT_NE(m_scene.GetMeshes().FindByID(nMesh), nullptr);
        const CMesh& mesh = *m_scene.GetMeshes().FindByID(nMesh);
        for (const CMesh::SFaceGroup& group : mesh.GetFaceGroups()) {
            if (nMesh == 700 && group.m_nMaterial != 1) continue;
            for (const int nFace : group.m_faces)
                for (int i = 0; i < 3; ++i) {
                    const CFace& face = mesh.GetFaces()[size_t(nFace)];
                    const CVec3f& v = mesh.GetFrame(0)->m_vertices[size_t(face.m_anVertex[i])];
                    const CVec2f& uv = mesh.GetTexCoords()[size_t(face.m_anTexCoord[i])];
                    // Size factor 2 times ten repeats gives 20. At the field's border x = 0 this
                    // is 20 x 8000 / 16000 = 10 for both meshes, so the pattern runs on across the
                    // cut.
                    EXPECT_NEAR(uv.x, 20.0f * (v.x + 8000.0f) / 16000.0f, 1e-4f);
                    EXPECT_NEAR(uv.y, 20.0f * (v.z + 8000.0f) / 16000.0f, 1e-4f);
                }
        }
        const char* pszWhy = "";
        EXPECT_TRUE(mesh.CheckIndices(pszWhy)) << pszWhy;
    }
    ASSERT_NE(m_scene.GetObject(801), nullptr);
    // The floor is material 1 of the box, hence texture 60 + 1.
    EXPECT_EQ(m_scene.GetObject(801)->m_material.m_nTextureId, 61) << "the floor's material, its texture with it";
}

TEST_F(CScrollSceneTest, DecalFollowsTheGroundUnderItsRectangle)
{
    CMeshList meshes(true);
    auto pGround = std::make_unique<CMesh>();
    // Five vertices a side put the grid points 50 apart; index 12 is row 2, column 2 of 25, the
    // middle one.
    FillGrid(*pGround, -100, -100, 100, 100, 5);
    pGround->GetFrame(0)->m_vertices[12].y = 7.0f;  // the centre vertex (0, 0) is raised
    meshes.Append(std::move(pGround));
    // The ground must be in the scene before the decal is built, because the decal takes its shape
    // and heights from it.
    m_scene.CreateTerrainObjects(meshes, CIntToStrMap(), 0, 0, 0);

    CMesh* pMesh = m_scene.NewMesh(50);
    pMesh->SetMaterialTexture(9, 0);
    CMeshObject* pObject = m_scene.NewObject(50, 50, true, true);
    CDetailTextureObj decal;
    decal.m_centre = CPt2i(0, 0);
    // The rectangle runs from -50 to 50 both ways, so its corners and centre fall on grid vertices
    // that can be looked up by position.
    decal.m_size = CSize2i(100, 100);
    m_scene.BuildDecalMesh(&decal, pObject, CVec3f(0, 2, 0));
    EXPECT_GT(pMesh->GetFaceCount(), 0);
    EXPECT_EQ(pMesh->GetTexCoordCount(), pMesh->GetVertexCount());
    EXPECT_EQ(pMesh->GetMaterialTexture(0), 9);
    const char* pszWhy = "";
    EXPECT_TRUE(pMesh->CheckIndices(pszWhy)) << pszWhy;
    CVec2f uv;
    ASSERT_TRUE(TexCoordAt(*pMesh, -50, -50, uv));
    EXPECT_NEAR(uv.x, 0.0f, 1e-5);
    EXPECT_NEAR(uv.y, 0.0f, 1e-5);
    ASSERT_TRUE(TexCoordAt(*pMesh, 50, 50, uv));
    EXPECT_NEAR(uv.x, 1.0f, 1e-5);
    EXPECT_NEAR(uv.y, 1.0f, 1e-5);
    ASSERT_TRUE(TexCoordAt(*pMesh, 0, 0, uv));
    EXPECT_NEAR(uv.x, 0.5f, 1e-5);
    const auto& vertices = pMesh->GetFrame(0)->m_vertices;
    // Compared exactly, as the ground's height is to arrive unchanged. The offset of 2 goes into
    // the object's position and not into the vertices.
    EXPECT_TRUE(std::any_of(vertices.begin(), vertices.end(), [](const CVec3f& v) { return v.y == 7.0f; }))
        << "the decal follows the raised ground";
    ExpectVec(pObject->m_vPosition, 0, 2, 0);

    // A quarter turn (the angle is in degrees): the first corner moves to (50, -50).
    decal.m_dAngle = 90.0;
    // The turn takes (x, z) to (-z, x): the corner (-50, -50) with coordinates (0, 0) moves to
    // (50, -50), and the opposite one from (50, 50) to (-50, 50).
    m_scene.BuildDecalMesh(&decal, pObject, CVec3f(0, 2, 0));
    ASSERT_TRUE(TexCoordAt(*pMesh, 50, -50, uv));
    EXPECT_NEAR(uv.x, 0.0f, 1e-5);
    EXPECT_NEAR(uv.y, 0.0f, 1e-5);
    ASSERT_TRUE(TexCoordAt(*pMesh, -50, 50, uv));
    EXPECT_NEAR(uv.x, 1.0f, 1e-5);
    EXPECT_NEAR(uv.y, 1.0f, 1e-5);

    // The ground ends at 100, so nothing lies under this rectangle. The rebuild must still clear
    // the faces of the earlier decal from the mesh.
    decal.m_centre = CPt2i(5000, 5000);
    m_scene.BuildDecalMesh(&decal, pObject, CVec3f(0, 2, 0));
    EXPECT_EQ(pMesh->GetFaceCount(), 0) << "a decal over no ground is empty";
}

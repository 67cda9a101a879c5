// Tests of the meshes that dress the terrain: skirts, strips, water, decals and the sky box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Engine3D/DetailTextureObj.h"
#include "Engine3D/SkyBoxInfo.h"
#include "Engine3D/WaterBox.h"
#include "ScrollSceneFixture.h"

namespace {

void ExpectVec(const CVec3f& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-3);
    EXPECT_NEAR(v.y, y, 1e-3);
    EXPECT_NEAR(v.z, z, 1e-3);
}

// The texture coordinate of the decal mesh's vertex at the world point (x, z); false if none.
bool TexCoordAt(const CMesh& mesh, float x, float z, CVec2f& uv)
{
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
    FillGrid(*pMesh, -100, -100, 100, 100, 3, 20.0f);
    terrain.Append(std::move(pMesh));
    m_scene.BuildTerrainSkirts(500, 600, &terrain);
    for (int i = 0; i < 4; ++i) {
        const CMesh* pSkirt = m_scene.GetMeshes().FindByID(500 + i);
        ASSERT_NE(pSkirt, nullptr);
        EXPECT_EQ(pSkirt->GetFaceCount(), 4) << "three vertices per border give 2 x 3 - 2 faces";
        EXPECT_EQ(pSkirt->GetVertexCount(), 6);
        ASSERT_NE(m_scene.GetObject(600 + i), nullptr);
        EXPECT_EQ(m_scene.GetObject(600 + i)->m_pMesh, pSkirt);
        const char* pszWhy = "";
        EXPECT_TRUE(pSkirt->CheckIndices(pszWhy)) << pszWhy;
    }
    // East runs from the largest z to the smallest, each point followed by its foot at height 0.
    const CFrameData* pEast = m_scene.GetMeshes().FindByID(500)->GetFrame(0);
    ExpectVec(pEast->m_vertices[0], 100, 20, 100);
    ExpectVec(pEast->m_vertices[1], 100, 0, 100);
    ExpectVec(pEast->m_vertices[4], 100, 20, -100);
    // South runs from the smallest x to the largest.
    ExpectVec(m_scene.GetMeshes().FindByID(501)->GetFrame(0)->m_vertices[0], -100, 20, 100);
    const CMaterial& dark = m_scene.GetMeshes().FindByID(500)->GetMaterials()[0];
    EXPECT_EQ(dark.m_afColourFactor[0], 0.0f);
    EXPECT_EQ(dark.m_afAmbient[0], 0.5f);

    // Built again, the skirts replace the old ones.
    m_scene.BuildTerrainSkirts(500, 600, &terrain);
    CMeshList skirts(false);
    for (CMesh* pSkirt : m_scene.GetMeshes())
        if (pSkirt->GetId() == 500) skirts.Append(pSkirt);
    EXPECT_EQ(skirts.GetCount(), 1);
}

TEST_F(CScrollSceneTest, StripsOfOnePointHaveNoFaces)
{
    EXPECT_EQ(m_scene.BuildStripMesh({}, 1), nullptr);
    const CMesh* pStrip = m_scene.BuildStripMesh({CVec3f(1, 2, 3)}, 2);
    ASSERT_NE(pStrip, nullptr);
    EXPECT_EQ(pStrip->GetFaceCount(), 0);
    EXPECT_EQ(pStrip->GetVertexCount(), 2);
    CMeshList triangle(true);
    auto pMesh = std::make_unique<CMesh>();
    FillSquare(*pMesh, 0, 0, 100, 100);
    pMesh->GetFrame(0)->m_vertices[2] = CVec3f(50, 0, 100);  // the east border has one vertex
    pMesh->GetFrame(0)->m_bBoundsValid = false;
    triangle.Append(std::move(pMesh));
    m_scene.BuildTerrainSkirts(10, 20, &triangle);
    EXPECT_EQ(m_scene.GetMeshes().FindByID(10)->GetFaceCount(), 0);
    EXPECT_EQ(m_scene.GetMeshes().FindByID(13)->GetFaceCount(), 2);
}

TEST_F(CScrollSceneTest, WaterIsAFlatOrTiltedQuad)
{
    CMesh* pMesh = m_scene.NewMesh(1);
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
    EXPECT_EQ(pMesh->GetTexCoords()[1].x, 4.0f);
    EXPECT_EQ(pMesh->GetTexCoords()[1].y, 2.0f);
    box.m_fTiltX = 30.0f;
    m_scene.BuildWaterMesh(&box, pObject);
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
    MakeTerrain();
    CSkyBoxInfo info;
    info.m_names[0] = "top.bmp";
    info.m_names[4] = "east.bmp";
    info.m_nColour = 0x336699;
    CMeshObject* pObject = m_scene.BuildSkyBox(&info, 700, 800, 60, "terrain\\sky");
    ASSERT_NE(pObject, nullptr);
    const CMesh& mesh = *pObject->m_pMesh;
    const CFrameData* pFrame = mesh.GetFrame(0);
    ExpectVec(pFrame->m_vertices[0], 4000, 3990, -4000);
    ExpectVec(pFrame->m_vertices[7], -4000, -10, 4000);
    EXPECT_EQ(mesh.GetTexCoordCount(), 8) << "every texture coordinate the faces use is counted";
    const char* pszWhy = "";
    EXPECT_TRUE(mesh.CheckIndices(pszWhy)) << pszWhy;
    EXPECT_EQ(m_renderer.m_loaded,
              (std::vector<std::pair<std::string, int>>{{"terrain\\sky\\top.bmp", 60}, {"terrain\\sky\\east.bmp", 63}}))
        << "group 3 (x = s) takes the fifth name";
    ASSERT_EQ(mesh.GetFaceGroups().size(), 6u);
    EXPECT_EQ(mesh.GetFaceGroups()[3].m_faces, (std::vector<int>{6, 7}));
    const CMaterial& top = mesh.GetMaterials()[0];
    EXPECT_EQ(top.m_nTextureId, 60);
    EXPECT_EQ(top.m_afColourFactor[0], 1.0f);
    EXPECT_TRUE(top.m_bTint);
    const CMaterial& wall = mesh.GetMaterials()[2];
    EXPECT_EQ(wall.m_nTextureId, -1);
    EXPECT_FLOAT_EQ(wall.m_afColourFactor[0], 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(wall.m_afEmission[2], 0x33 / 255.0f);
    const CMaterial& bottom = mesh.GetMaterials()[1];
    EXPECT_EQ(bottom.m_nWrap, 0);
    EXPECT_FLOAT_EQ(bottom.m_afEmission[0], 0.35f);
    EXPECT_EQ(mesh.GetTexCoords()[7].x, 10.0f) << "the bottom repeats its texture ten times per size factor";
}

TEST_F(CScrollSceneTest, DecalFollowsTheGroundUnderItsRectangle)
{
    CMeshList meshes(true);
    auto pGround = std::make_unique<CMesh>();
    FillGrid(*pGround, -100, -100, 100, 100, 5);
    pGround->GetFrame(0)->m_vertices[12].y = 7.0f;  // the centre vertex (0, 0) is raised
    meshes.Append(std::move(pGround));
    m_scene.CreateTerrainObjects(meshes, CIntToStrMap(), 0, 0, 0);

    CMesh* pMesh = m_scene.NewMesh(50);
    pMesh->SetMaterialTexture(9, 0);
    CMeshObject* pObject = m_scene.NewObject(50, 50, true, true);
    CDetailTextureObj decal;
    decal.m_centre = CPt2i(0, 0);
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
    EXPECT_TRUE(std::any_of(vertices.begin(), vertices.end(), [](const CVec3f& v) { return v.y == 7.0f; }))
        << "the decal follows the raised ground";
    ExpectVec(pObject->m_vPosition, 0, 2, 0);

    // A quarter turn (the angle is in degrees): the first corner moves to (50, -50).
    decal.m_dAngle = 90.0;
    m_scene.BuildDecalMesh(&decal, pObject, CVec3f(0, 2, 0));
    ASSERT_TRUE(TexCoordAt(*pMesh, 50, -50, uv));
    EXPECT_NEAR(uv.x, 0.0f, 1e-5);
    EXPECT_NEAR(uv.y, 0.0f, 1e-5);
    ASSERT_TRUE(TexCoordAt(*pMesh, -50, 50, uv));
    EXPECT_NEAR(uv.x, 1.0f, 1e-5);
    EXPECT_NEAR(uv.y, 1.0f, 1e-5);

    decal.m_centre = CPt2i(5000, 5000);
    m_scene.BuildDecalMesh(&decal, pObject, CVec3f(0, 2, 0));
    EXPECT_EQ(pMesh->GetFaceCount(), 0) << "a decal over no ground is empty";
}

// Builds a small battlefield scene of the demo data's 3D files (the folder named by
// TORVASK_DEMO_DATA, written by makedemodata): terrain from the mesh list, heights, skirts, sky,
// water, a decal, soldiers as billboards, and the camera over it all. Skipped without the variable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Common/DemoDataFolder.h"
#include "Engine3D/AltitudeMap3D.h"
#include "Engine3D/CameraProjection.h"
#include "Engine3D/DetailTextureObjList.h"
#include "Engine3D/SkyBoxInfo.h"
#include "Engine3D/WaterBoxList.h"
#include "Platform/PathResolver.h"
#include "ScrollSceneFixture.h"
#include "System/File.h"

namespace {

// Succeeds only if the record uses up the whole file, so bytes left over fail as surely as a file
// that ends too soon. The order of the && terms keeps Read away from a file that did not open.
template <typename T>
bool ReadFile(const char* pszPath, T& record)
{
    CFile file;
    return file.Open(pszPath, "rb") && record.Read(file) && file.GetBytesLeft() == 0;
}

using Demo3DTest = CDemoDataFolderTest<CScrollSceneTest>;

} // namespace

TEST_F(Demo3DTest, TerrainHeightsAndMeshesAgree)
{
    CAltitudeMap3D heights, fromPicture;
    ASSERT_TRUE(ReadFile("terrain\\demo\\bttl_data_DemoHeights.alt", heights));
    ASSERT_TRUE(fromPicture.LoadData("terrain\\demo\\bttl_data_DemoHeights.bmp"));
    EXPECT_FLOAT_EQ(fromPicture.GetAltitude(CPt2i(9, 3), false), heights.GetAltitude(CPt2i(9, 3), false))
        << "the picture and the record hold the same heights";
    CMeshList terrain(true);
    CFile file;
    ASSERT_TRUE(file.Open("terrain\\demo\\bttl_mesh_DemoField.mmf", "rb"));
    ASSERT_TRUE(terrain.Read(file));
    ASSERT_EQ(terrain.GetCount(), 2);
    // Each terrain vertex is compared with the height map at its own x and z, cut to whole units,
    // so meshes and heights made from different ground disagree here.
    for (const CMesh* pMesh : terrain)
        for (const CVec3f& v : pMesh->GetFrame(0)->m_vertices)
            EXPECT_NEAR(v.y, heights.GetAltitude(CPt2i(int(v.x), int(v.z)), true), 1e-3) << v.x << ", " << v.z;
    // The .obj goes into a frame slot that InitFrames makes first; the .mmf record brings its own
    // frames, so wallOwn needs no such call.
    CMesh wall;
    wall.InitFrames(1);
    ASSERT_TRUE(wall.LoadFrame("terrain\\demo\\bttl_mesh_DemoWall.obj", 0));
    CMesh wallOwn;
    ASSERT_TRUE(wallOwn.LoadFrame("terrain\\demo\\bttl_mesh_DemoWall.mmf", 0));
    EXPECT_EQ(wall.GetFaceCount(), wallOwn.GetFaceCount());
    EXPECT_EQ(wall.GetFrame(0)->m_vertices[7].y, wallOwn.GetFrame(0)->m_vertices[7].y);
}

TEST_F(Demo3DTest, ASmallBattlefieldScene)
{
    CAltitudeMap3D heights;
    ASSERT_TRUE(ReadFile("terrain\\demo\\bttl_data_DemoHeights.alt", heights));
    m_scene.SetAltitudeMap(&heights);
    CIntToStrMap textures;
    textures.Set(0, "terrain\\demo\\bttl_tex_DemoGrass.bmp");
    textures.Set(1, "terrain\\demo\\bttl_tex_DemoStone.bmp");
    ASSERT_TRUE(m_scene.NewBackground("terrain\\demo\\bttl_mesh_DemoField.mmf", textures, 0, 0, 10));
    EXPECT_EQ(m_scene.GetFieldRect(), CRect(-2000, -2000, 2000, 2000));
    // This list does not own its meshes, so it can go out of scope without deleting what the scene
    // still draws.
    CMeshList ground(false);
    m_scene.CollectGroundMeshes(&ground);
    m_scene.BuildTerrainSkirts(100, 100, &ground);

    CSkyBoxInfo sky;
    ASSERT_TRUE(ReadFile("terrain\\demo\\bttl_data_DemoSky.sky", sky));
    ASSERT_NE(m_scene.BuildSkyBox(&sky, 200, 200, 20, "terrain\\demo\\sky"), nullptr);
    CWaterBoxList water;
    ASSERT_TRUE(ReadFile("terrain\\demo\\bttl_data_DemoWater.wbx", water));
    ASSERT_EQ(water.GetCount(), 1);
    m_scene.NewMesh(300);
    m_scene.BuildWaterMesh(water.GetAt(0), m_scene.NewObject(300, 300, true, true));
    CDetailTextureObjList decals;
    ASSERT_TRUE(ReadFile("terrain\\demo\\bttl_data_DemoDecals.dtx", decals));
    // The mesh is made before the object that carries it, because pDecal->m_pMesh is used below
    // without a null check.
    m_scene.NewMesh(400);
    CMeshObject* pDecal = m_scene.NewObject(400, 400, true, true);
    m_scene.BuildDecalMesh(decals.GetAt(0), pDecal, CVec3f(0, 1, 0));
    EXPECT_GT(pDecal->m_pMesh->GetFaceCount(), 0) << "the road lies on the terrain";
    for (const auto& [path, nId] : m_renderer.m_loaded) EXPECT_TRUE(PLAT_FileExists(path.c_str())) << path;
    // Two ground textures from the map above and six for the sky. The water and the decal add
    // none, and the soldiers' sheet is built only after this count.
    EXPECT_EQ(m_renderer.m_loaded.size(), 2u + 6u) << "terrain and sky textures";

    CBillboard* pSheet = m_scene.NewBillboard(1, 500, false);
    ASSERT_TRUE(pSheet->BuildFromImageSet("data\\bttl\\unit sets\\bttl_data_DemoSoldier.isd",
                                          "images\\bttl\\units\\bttl_anim_DemoSoldier.mif"));
    EXPECT_EQ(pSheet->GetTileCount(), 4);
    for (int i = 0; i < 100; ++i) {
        CBillboardInst* pSoldier = m_scene.NewBillboardInst(i, 1, false);
        // Ten soldiers to a row, 40 units apart; the point's y is the world's z. Soldier 37 is in
        // column 7 of row 3, at (-500 + 280, -200 + 120) = (-220, -80).
        const CPt2i at(-500 + (i % 10) * 40, -200 + (i / 10) * 40);
        pSoldier->m_vPosition = CVec3f(float(at.x), heights.GetAltitude(at, true), float(at.y));
        pSoldier->m_nColumn = i % 2;
    }
    m_scene.SetZoom(80, false);
    // The block of soldiers runs from (-500, -200) to (-140, 160), so its middle is (-320, -20),
    // close to this point; that is why all 100 are expected in view.
    m_scene.CentreOnPoint(CPt2i(-300, 0));
    CPlane3f planes[6];
    // The planes are taken from the camera as it stands, so zoom and centre have to be set before
    // this line; the lists built below are culled with these planes.
    CCameraProjection(m_scene.GetCamera(), 45.0, 1024, 768).ExtractFrustum(planes);
    m_scene.PrepareForRendering();
    m_scene.BuildDrawLists(planes);
    m_scene.BuildVisibleInstanceList(planes);
    m_scene.SortVisibleBillboardsByHeading();
    EXPECT_EQ(m_scene.GetVisibleCount(), 100) << "the camera looks at the soldiers";
    EXPECT_GE(m_scene.GetDrawList().size(), 2u);
    // The pixel is next to the middle of the 1024 x 768 view, so the ground under it must be near
    // the point the camera was centred on.
    const CPt2i picked = m_scene.PickGroundPoint(CPt2i(512, 383), false);
    EXPECT_NEAR(picked.x, -300, 150);
    EXPECT_NEAR(picked.y, 0, 150);
}

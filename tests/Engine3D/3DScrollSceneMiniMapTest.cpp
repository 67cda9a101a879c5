// Tests of C3DScrollScene's mini-map, screen objects and terrain creation.
#include <gtest/gtest.h>

#include "Engine/DDPolygon.h"
#include "Engine/DDSprite.h"
#include "Platform/TempFolder.h"
#include "ScrollSceneFixture.h"
#include "System/File.h"

namespace {

// Copies the points by value, so an outline taken before a camera change stays as it was and can
// be compared with the later one.
std::vector<CPt2i> Points(const CDDPolygon& polygon)
{
    std::vector<CPt2i> points;
    for (int i = 0; i < polygon.GetPoints().GetCount(); ++i) points.push_back(polygon.GetPoints().GetPoint(i));
    return points;
}

// SetUp makes the terrain and saves a picture, but no mini-map: a test that needs one calls
// MakeMiniMap itself and stops if that fails.
class CMiniMapTest : public CScrollSceneTest {
protected:
    void SetUp() override
    {
        MakeTerrain();
        CMyImage picture;
        // Create takes the height before the width, then the bytes per row: 200 pixels x 3 bytes =
        // 600.
        ASSERT_EQ(picture.Create(100, 200, 600, IMAGE_FORMAT_BGR24), S_OK);
        m_picture = m_folder / "minimap.bmp";
        ASSERT_EQ(picture.Save(m_picture.c_str()), S_OK);
    }
    bool MakeMiniMap() { return m_scene.NewMiniMap(m_picture.c_str(), "", 7, 8, 70, 80, 0, 0, &m_rect); }

    CTempFolder m_folder;
    std::string m_picture;
    // The rectangle is 200 x 100, the size of the picture, so one mini-map pixel is one screen
    // pixel. Screen and mini-map points then differ only by (800, 600), and the centre lies at
    // (900, 650).
    const CRect m_rect{800, 600, 1000, 700};
};

} // namespace

TEST_F(CMiniMapTest, ConversionsBetweenFieldMiniMapAndScreen)
{
    ASSERT_TRUE(MakeMiniMap());
    // 200 x 100 pixels over 8000 x 8000 world units.
    EXPECT_EQ(m_scene.FieldToMiniMap(CPt2i(0, 0)), CPt2i(100, 50));
    EXPECT_EQ(m_scene.MiniMapToField(CPt2i(100, 50)), CPt2i(0, 0));
    // A pixel covers 8000 / 200 = 40 units across but 8000 / 100 = 80 down, so x gives 100 - 4000
    // / 40 = 0 and y gives 50 + 4000 / 80 = 100.
    EXPECT_EQ(m_scene.FieldToMiniMap(CPt2i(-4000, 4000)), CPt2i(0, 100));
    EXPECT_EQ(m_scene.MiniMapToScreen(CPt2i(100, 50)), CPt2i(900, 650));
    EXPECT_EQ(m_scene.ScreenToMiniMap(CPt2i(910, 650), false), CPt2i(110, 50));
    // One step of four is 90 degrees, with east at the top of the screen. Screen right is then +y
    // on the map, so the offset (10, 0) from the centre becomes (0, 10).
    m_scene.SetHeading(COrientation(4, 1));
    EXPECT_EQ(m_scene.ScreenToMiniMap(CPt2i(910, 650), true), CPt2i(100, 60)) << "turned back by the heading";
}

TEST_F(CMiniMapTest, EmptySizesGiveNoDivisionByZero)
{
    // A scene of its own is needed, because the fixture's already has terrain and so a field with
    // a size.
    C3DScrollScene scene(nullptr);
    EXPECT_EQ(scene.FieldToMiniMap(CPt2i(5, 5)), CPt2i(0, 0));
    EXPECT_EQ(scene.MiniMapToField(CPt2i(5, 5)), CPt2i(0, 0));
}

TEST_F(CMiniMapTest, MiniMapSpritesAndTheViewTriangle)
{
    ASSERT_TRUE(MakeMiniMap());
    const CDDSprite* pPicture = m_scene.GetSprite(70);
    ASSERT_NE(pPicture, nullptr);
    // 600 is the top of m_rect: the picture's layer comes from its y, as for other screen sprites.
    EXPECT_EQ(pPicture->GetLayer(), 600 + C3DScrollScene::SCREEN_LAYER);
    EXPECT_TRUE(pPicture->HasFlags(RENDER_FLAG_SCREEN | RENDER_FLAG_TURNS_WITH_VIEW));
    const CDDPolygon* pView = m_scene.GetViewPolygon();
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(pView->IsHidden()) << "the renderer draws the triangle, not the 2D composer";
    // The outline depends on the zoom, so it is fixed before any corner is compared.
    m_scene.SetZoom(80, false);
    // At zoom 80 the triangle's sides reach (7, -11) and (-7, -11) from the camera's mini-map point.
    const CPt2i c(900, 650);
    EXPECT_EQ(Points(*pView), (std::vector<CPt2i>{c, c + CPt2i(7, -11), c + CPt2i(-7, -11)}));
    m_scene.SetHeading(COrientation(4, 1));
    // A quarter turn takes an offset (x, y) to (-y, x): (7, -11) becomes (11, 7) and (-7, -11)
    // becomes (11, -7), while the first corner stays on the camera's point.
    EXPECT_EQ(Points(*pView), (std::vector<CPt2i>{c, c + CPt2i(11, 7), c + CPt2i(11, -7)}));
    const std::vector<CPt2i> before = Points(*pView);
    m_scene.PitchBy(1000.0f);
    EXPECT_EQ(Points(*pView), before) << "pitching leaves the triangle";
    m_scene.SetViewConeShown(false);
    m_scene.RefreshMiniMapView();
    // Switching the cone off does not empty the polygon: it keeps four points, all at the origin,
    // which enclose no area.
    EXPECT_EQ(Points(*pView), std::vector<CPt2i>(4, CPt2i(0, 0)));
    // The ids are new ones, so the missing picture path is what makes the call fail, not an id in
    // use.
    EXPECT_FALSE(m_scene.NewMiniMap(nullptr, "", 9, 10, 90, 91, 0, 0, &m_rect));
}

TEST_F(CMiniMapTest, CentreOnMiniMapPointOnlyInsideTheMiniMap)
{
    ASSERT_TRUE(MakeMiniMap());
    m_scene.SetZoom(80, false);
    // The picture is 200 wide, so its columns run from 0 to 199 and x = 200 is the first one
    // outside.
    m_scene.CentreOnMiniMapPoint(CPt2i(200, 50));
    EXPECT_EQ(m_scene.GetCameraPosition(), CPt2i(0, 0)) << "the right edge is outside";
    m_scene.CentreOnMiniMapPoint(CPt2i(150, 50));
    // (150 - 100) x 40 units = 2000. The look-at point is compared, not the camera position,
    // because the camera stands back from what it shows.
    EXPECT_NEAR(m_scene.GetCamera().m_vLookAt.x, 2000.0f, 80.0f);
}

TEST_F(CMiniMapTest, ScreenObjectsTakeTheScreenLayer)
{
    CDDImageSet* pSet = m_scene.NewImageSet(m_picture.c_str(), 3, 1, 1, nullptr, false);
    ASSERT_NE(pSet, nullptr);
    // A layer of -1 asks for one derived from y, here 20 + SCREEN_LAYER. A layer given outright,
    // such as the 5 below, is kept unchanged.
    CDDSprite* pSprite = m_scene.NewScreenSprite1(3, 31, 10, 20, -1);
    EXPECT_EQ(pSprite->GetLayer(), 20 + C3DScrollScene::SCREEN_LAYER);
    EXPECT_TRUE(pSprite->HasFlags(RENDER_FLAG_SCREEN));
    EXPECT_EQ(m_scene.NewScreenCmb1(pSet, 32, 10, 30, 5)->GetLayer(), 5);
    CDDSprite* pLabelled = m_scene.NewScreenLabelSprite(pSet, 33, u"Hi", 0, 10, 40, -1, CPt2i(3, 4));
    EXPECT_EQ(pLabelled->GetLayer(), 40) << "label sprites take y, not the screen layer";
    ASSERT_NE(pLabelled->GetLabel(), nullptr);
    // The label lies one layer above its sprite: 40 + 1.
    EXPECT_EQ(pLabelled->GetLabel()->GetLayer(), 41);
}

TEST_F(CScrollSceneTest, TerrainFromOneWavefrontFile)
{
    CTempFolder folder;
    // The corners span x -100 .. 300 and z -50 .. 250, which become the field rectangle, and y -20
    // .. 40, which become the terrain's bottom and top.
    folder.MakeFile("ground.obj", "v -100 5 -50\nv 300 -20 -50\nv 300 40 250\nvn 0 1 0\nf 1//1 3//1 2//1\n");
    // The three numbers are the ids of the mesh, the object and the texture.
    ASSERT_TRUE(m_scene.NewBackground((folder / "ground.obj").c_str(), "grass.bmp", 10, 20, 30));
    EXPECT_EQ(m_renderer.m_loaded, (std::vector<std::pair<std::string, int>>{{"grass.bmp", 30}}));
    CMeshObject* pObject = m_scene.GetObject(20);
    ASSERT_NE(pObject, nullptr);
    EXPECT_TRUE(pObject->m_bGround);
    EXPECT_EQ(pObject->m_pMesh->GetId(), 10);
    EXPECT_EQ(pObject->m_pMesh->GetMaterialTexture(0), 30);
    EXPECT_EQ(m_scene.GetFieldRect(), CRect(-100, -50, 300, 250));
    EXPECT_EQ(m_scene.GetTerrainTop(), 40.0f);
    EXPECT_EQ(m_scene.GetTerrainBottom(), -20.0f);
    EXPECT_FALSE(m_scene.NewBackground((folder / "none.obj").c_str(), "grass.bmp", 10, 20, 30));
}

TEST_F(CScrollSceneTest, TerrainFromAMeshListFile)
{
    CTempFolder folder;
    CMeshList meshes(true);
    for (int i = 0; i < 2; ++i) {
        auto pMesh = std::make_unique<CMesh>();
        // The two squares lie side by side, x 0 .. 1000 and 1000 .. 2000, so the field must be the
        // union of both meshes.
        FillGrid(*pMesh, float(i) * 1000.0f, 0.0f, float(i) * 1000.0f + 1000.0f, 1000.0f, 3);
        pMesh->SetId(i);
        pMesh->SetMaterialTexture(i, 0);
        meshes.Append(std::move(pMesh));
    }
    const std::string path = folder / "terrain.mmf";
    {
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), "wb"));
        ASSERT_TRUE(meshes.Write(file));
        // The file has to be closed before NewBackground opens the same path, or buffered data
        // could still be missing from it.
        ASSERT_TRUE(file.Close());
    }
    CIntToStrMap textures;
    // Key 1 is set before key 0, yet the textures load in key order: a.bmp gets 50 + 0 and b.bmp
    // 50 + 1.
    textures.Set(1, "b.bmp");
    textures.Set(0, "a.bmp");
    ASSERT_TRUE(m_scene.NewBackground(path.c_str(), textures, 100, 200, 50));
    EXPECT_EQ(m_renderer.m_loaded, (std::vector<std::pair<std::string, int>>{{"a.bmp", 50}, {"b.bmp", 51}}));
    // Ids count up from the bases given: object 200 + 1, mesh 100 + 1, texture 50 + 1.
    EXPECT_EQ(m_scene.GetObject(201)->m_pMesh->GetMaterialTexture(0), 51);
    EXPECT_EQ(m_scene.GetObject(201)->m_pMesh, m_scene.GetMeshes().FindByID(101));
    EXPECT_EQ(m_scene.GetFieldRect(), CRect(0, 0, 2000, 1000));
    CMeshObjectList ground(false);
    m_scene.CollectGroundObjects(&ground);
    EXPECT_EQ(ground.GetCount(), 2);

    C3DScrollScene empty(&m_renderer);
    CMeshList none(true);
    empty.CreateTerrainObjects(none, CIntToStrMap(), 0, 0, 0);
    EXPECT_EQ(empty.GetFieldRect(), CRect()) << "no terrain leaves an empty field, not an inverted one";
    // Scrolling holds the camera to the field plus a margin, so an inverted field would push it
    // elsewhere than (5, 5).
    empty.Scroll(CPt2i(5, 5), false);
    EXPECT_EQ(empty.GetCameraPosition(), CPt2i(5, 5));
}

// Tests of C3DScrollScene's camera and picking: zoom and pitch limits, the eye over the terrain,
// screen rays that meet what the camera looks at, ground and billboard picks, selection planes.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/AltitudeMap.h"
#include "ScrollSceneFixture.h"

namespace {

// The pitch the camera has in these tests before any PitchBy, in radians because std::tan takes
// them. It lies between the standard limits of 12 and 25 degrees.
constexpr float PITCH_18_5 = 18.5f * 0.017453292f;

// True only strictly in front of the plane, so a point lying on it counts as outside. Used this
// way, the normals of the selection planes have to point into the selection.
bool Inside(const CPlane3f& plane, const CVec3f& p)
{
    return plane.m_vNormal.Dot(p) - plane.m_fConstant > 0.0f;
}

} // namespace

TEST_F(CScrollSceneTest, ZoomAndPitchStayInsideThePresetLimits)
{
    EXPECT_EQ(m_scene.GetZoom(), 80) << "a new scene's zoom is the standard preset's nearest, not left unset";
    m_scene.RefreshCamera();
    EXPECT_FLOAT_EQ(m_scene.GetCamera().m_vEye.y, 700.0f);
    m_scene.SetZoom(80, false);
    // The standard preset allows zoom 80 to 95, so a step of 100 stops at the upper limit and one
    // of -100 at the lower.
    m_scene.ZoomBy(100);
    EXPECT_EQ(m_scene.GetZoom(), 95);
    m_scene.ZoomBy(-100);
    EXPECT_EQ(m_scene.GetZoom(), 80);
    m_scene.PitchBy(1000.0f);
    // An exact comparison works here because the step overshoots and the pitch ends on the limit
    // itself.
    EXPECT_EQ(m_scene.GetPitch(), 25.0f);
    m_scene.PitchBy(-1000.0f);
    EXPECT_EQ(m_scene.GetPitch(), 12.0f);
    m_scene.SetCameraPreset(true);
    EXPECT_EQ(m_scene.GetPitch(), 12.0f) << "a preset changes only the limits";
    // The other preset reaches further, down to zoom 0 and up to a pitch of 90 degrees, so the
    // same kind of overshoot ends at new values.
    m_scene.ZoomBy(-1000);
    EXPECT_EQ(m_scene.GetZoom(), 0);
    m_scene.PitchBy(1000.0f);
    EXPECT_EQ(m_scene.GetPitch(), 90.0f);
}

TEST_F(CScrollSceneTest, EyeStandsOverTheGroundAndLooksAlongTheHeading)
{
    m_scene.SetZoom(80, false);
    // Held by reference, so the checks after SetHeading read the camera as it stands then.
    const C3DCamera& camera = m_scene.GetCamera();
    EXPECT_FLOAT_EQ(camera.m_vEye.y, 700.0f);
    // The view line drops 700 while it runs 700 / tan(18.5 degrees) = 700 / 0.3346 = 2092 along
    // the ground.
    const float fAhead = 700.0f / std::tan(PITCH_18_5);
    EXPECT_NEAR(fAhead, 2092.1f, 0.1f);
    EXPECT_NEAR(camera.m_vLookAt.z, -fAhead, 0.05f) << "heading 0 looks towards -z";
    EXPECT_NEAR(camera.m_vLookAt.x, 0.0f, 1e-3f);
    EXPECT_NEAR(camera.m_vLookAt.y, 0.0f, 1e-3f);
    // The view vector is about 2206 long, so a dot product of 0.5 is a deviation of only about
    // 0.0002 radians.
    EXPECT_NEAR(camera.m_vUp.Dot(camera.m_vLookAt - camera.m_vEye), 0.0f, 0.5f) << "up is perpendicular to the view";
    m_scene.SetHeading(COrientation(4, 1));
    EXPECT_NEAR(camera.m_vLookAt.x, fAhead, 0.05f) << "heading 90 looks east";
    EXPECT_NEAR(camera.m_vLookAt.z, 0.0f, 0.05f);

    CAltitudeMap flat;
    // A flat altitude map adds nothing, so the eye stays at the 700 it has without a map.
    m_scene.SetAltitudeMap(&flat);
    EXPECT_FLOAT_EQ(m_scene.GetCameraHeight(CPt2i(5, 5), 80), 700.0f);
}

TEST_F(CScrollSceneTest, ZoomKeepingTheViewMovesTheGroundPosition)
{
    MakeTerrain();
    m_scene.SetZoom(80, false);
    // With true the point looked at stays put, so the camera has to move. Going 105 ahead at a
    // pitch of 18.5 degrees matches an eye about 105 x 0.3346 = 35 lower.
    m_scene.SetZoom(81, true);
    EXPECT_EQ(m_scene.GetCameraPosition(), CPt2i(0, -105));
    m_scene.SetHeading(COrientation(4, 1));
    m_scene.SetZoom(82, true);
    // The second step adds to the first: y keeps its -105 and only x changes.
    EXPECT_EQ(m_scene.GetCameraPosition(), CPt2i(105, -105)) << "at heading 90 the position moves east";
}

TEST_F(CScrollSceneTest, ScrollFollowsTheViewAndStopsAtTheMargin)
{
    MakeTerrain();
    m_scene.Scroll(CPt2i(100, -50), false);
    EXPECT_EQ(m_scene.GetCameraPosition(), CPt2i(100, -50));
    m_scene.SetHeading(COrientation(4, 1));
    // With true the step is turned by the heading, with false it runs along the world axes. Here
    // (0, -10) becomes (10, 0), and x goes from 100 to 110.
    m_scene.Scroll(CPt2i(0, -10), true);
    EXPECT_EQ(m_scene.GetCameraPosition(), CPt2i(110, -50)) << "screen up is east at heading 90";
    // The step is close to the largest int, 2147483647, and must still end at the limit: the
    // field's edge at 4000 plus a margin of 1000.
    m_scene.Scroll(CPt2i(2000000000, 2000000000), false);
    EXPECT_EQ(m_scene.GetCameraPosition(), CPt2i(5000, 5000)) << "held at the field plus the margin";
}

TEST_F(CScrollSceneTest, ScreenCentreRayHitsTheGroundPointTheCameraLooksAt)
{
    MakeTerrain();
    // Steps of 45 degrees: 0, 45 and 225, so one heading lies along an axis and two are diagonal.
    for (int nHeading : {0, 1, 5}) {
        m_scene.SetZoom(80, false);
        m_scene.SetHeading(COrientation(8, nHeading));
        // Nothing resets the position between passes, so the scrolls add up: (300, 200), (600,
        // 400), (900, 600).
        m_scene.Scroll(CPt2i(300, 200), false);
        const CVec3f lookAt = m_scene.GetCamera().m_vLookAt;
        for (bool bPlaneOnly : {false, true}) {
            // On flat terrain at height 0 the terrain pick and the plane pick must agree. The
            // result holds whole numbers, with world z in its y, hence the tolerance of 2.
            const CPt2i picked = m_scene.PickGroundPoint(CPt2i(512, 383), bPlaneOnly);
            EXPECT_NEAR(picked.x, lookAt.x, 2.0) << "heading " << nHeading;
            EXPECT_NEAR(picked.y, lookAt.z, 2.0) << "heading " << nHeading;
        }
    }
}

TEST_F(CScrollSceneTest, GroundPickMeetsRaisedTerrainBeforeThePlane)
{
    MakeTerrain(300.0f);
    m_scene.SetZoom(80, false);
    const CPt2i onTerrain = m_scene.PickGroundPoint(CPt2i(512, 383), false);
    // The camera position is (0, 0), so distances along the ray scale from zero: about -2092 on
    // the plane and -2092 x 4 / 7 = -1195 on the terrain.
    const CPt2i onPlane = m_scene.PickGroundPoint(CPt2i(512, 383), true);
    // The eye is 700 up: the terrain 300 up is met at 4/7 of the way to the plane.
    EXPECT_NEAR(onTerrain.y, onPlane.y * 4 / 7, 3);
    const CRect& field = m_scene.GetFieldRect();
    // The pitch stops at 12 degrees, flat enough for the top screen row to look above the horizon.
    // Heading 0 looks towards -z, so the limit met is the field's top.
    m_scene.PitchBy(-100.0f);
    EXPECT_EQ(m_scene.PickGroundPoint(CPt2i(512, 0), true).y, field.top)
        << "a ray above the horizon meets the plane far away and is held inside the field";
}

TEST_F(CScrollSceneTest, RaysHitOnlyWhatLiesAhead)
{
    MakeTerrain();
    const CMeshObject* pGround = m_scene.GetObject(200);
    ASSERT_NE(pGround, nullptr);
    CVec3f point;
    EXPECT_TRUE(m_scene.RayHitsObject({CVec3f(10, 100, 20), CVec3f(0, -1, 0)}, pGround, point));
    EXPECT_NEAR(point.x, 10.0f, 1e-3f);
    EXPECT_NEAR(point.y, 0.0f, 1e-3f);
    EXPECT_FALSE(m_scene.RayHitsObject({CVec3f(10, 100, 20), CVec3f(0, 1, 0)}, pGround, point))
        << "the terrain behind the eye is not picked";
    // A second object on the terrain's mesh, so only its own position and scale can make its
    // results differ from those of pGround.
    CMeshObject* pMoved = m_scene.NewObject(300, 100, false, false);
    pMoved->m_vPosition = CVec3f(0, 50, 0);
    pMoved->m_fScale = 0.5f;
    ASSERT_TRUE(m_scene.RayHitsObject({CVec3f(10, 100, 20), CVec3f(0, -1, 0)}, pMoved, point));
    EXPECT_NEAR(point.y, 50.0f, 1e-3f);
    // At scale 0.5 the mesh reaches only to x = 4000 x 0.5 = 2000. The ray at 3000 would hit it at
    // full size.
    EXPECT_FALSE(m_scene.RayHitsObject({CVec3f(3000, 100, 20), CVec3f(0, -1, 0)}, pMoved, point))
        << "the object is picked at its scale";
}

TEST_F(CScrollSceneTest, BillboardPickTakesTheNearestInstance)
{
    CBillboard* pSheet = m_scene.NewBillboard(1, 0, true);
    CMyImage picture;
    ASSERT_EQ(picture.Create(64, 64, 256, IMAGE_FORMAT_BGRA32), S_OK);
    ASSERT_TRUE(pSheet->BuildGrid(1, 1, picture));
    // The far instance stays at z = 0 and has the lower id, so picking by id order would give the
    // wrong answer. The near one stands at z = 300, closer to the eye at 1000.
    CBillboardInst* pFar = m_scene.NewBillboardInst(1, 1, false);
    CBillboardInst* pNear = m_scene.NewBillboardInst(2, 1, false);
    pNear->m_vPosition = CVec3f(0, 0, 300);
    pFar->m_fScale = 2.0f;
    pFar->m_fWidthFactor = 1.5f;

    CVec3f point;
    // The far quad spans x 0 .. 64 x 2 x 1.5 = 192 and y 0 .. 128.
    EXPECT_TRUE(m_scene.RayHitsBillboard({CVec3f(150, 100, 1000), CVec3f(0, 0, -1)}, pFar, point));
    EXPECT_NEAR(point.z, 0.0f, 1e-3f);
    // x = 150 is hit only if both factors count, since the scale alone gives 128. x = 200 lies
    // beyond 192, and y = 130 lies beyond 128 because the width factor leaves the height alone.
    EXPECT_FALSE(m_scene.RayHitsBillboard({CVec3f(200, 100, 1000), CVec3f(0, 0, -1)}, pFar, point));
    EXPECT_FALSE(m_scene.RayHitsBillboard({CVec3f(150, 130, 1000), CVec3f(0, 0, -1)}, pFar, point));

    C3DCamera camera;
    // The view runs straight through (32, 32), which lies inside both quads, so either instance
    // could be picked.
    camera.m_vEye = CVec3f(32, 32, 1000);
    camera.m_vLookAt = CVec3f(32, 32, 0);
    camera.m_vUp = CVec3f(0, 1, 0);
    m_scene.SetCamera(camera);
    EXPECT_EQ(m_scene.PickBillboardInst(CPt2i(512, 383)), pNear) << "the nearest, not the first by id";
    pNear->m_bVisible = false;
    EXPECT_EQ(m_scene.PickBillboardInst(CPt2i(512, 383)), pFar);
    EXPECT_EQ(m_scene.PickBillboardInst(CPt2i(0, 0)), nullptr);
}

TEST_F(CScrollSceneTest, SelectionPlanesEncloseWhatTheRectangleShows)
{
    MakeTerrain();
    m_scene.SetZoom(80, false);
    // 135 degrees, so planes set up along the world axes would not pass.
    m_scene.SetHeading(COrientation(8, 3));
    // The rectangle contains the screen centre, so the look-at point has to lie inside all four
    // planes.
    m_scene.SetSelectionRect(400, 300, 600, 500);
    EXPECT_EQ(m_scene.GetSelectionRect(), CFloatRect(400, 300, 600, 500));
    CPlane3f planes[4];
    m_scene.GetSelectionPlanes(planes);
    const CVec3f lookAt = m_scene.GetCamera().m_vLookAt;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Inside(planes[i], lookAt)) << "plane " << i;
    // Points picked at screen points left of, right of, above and below the rectangle each fail one plane.
    const CPt2i outside[4] = {{300, 400}, {700, 400}, {500, 200}, {500, 600}};
    // The points are in plane order: 0 left, 1 right, 2 top, 3 bottom. i ^ 1 gives the opposite
    // side (0 and 1, 2 and 3), which the point must still satisfy.
    for (int i = 0; i < 4; ++i) {
        // The plane-only pick puts the point at height 0, so y can be set to 0 when it is turned
        // back into a world point.
        const CPt2i ground = m_scene.PickGroundPoint(outside[i], true);
        const CVec3f p(float(ground.x), 0.0f, float(ground.y));
        EXPECT_FALSE(Inside(planes[i], p)) << "plane " << i;
        EXPECT_TRUE(Inside(planes[i ^ 1], p)) << "plane " << (i ^ 1);
    }
}

TEST_F(CScrollSceneTest, CentreOnPointPutsTheTargetUnderTheView)
{
    MakeTerrain();
    CAltitudeMap flat;
    m_scene.SetAltitudeMap(&flat);
    m_scene.SetZoom(80, false);
    for (int nHeading : {0, 3, 6}) {
        m_scene.SetHeading(COrientation(8, nHeading));
        m_scene.CentreOnPoint(CPt2i(500, -300));
        const CVec3f lookAt = m_scene.GetCamera().m_vLookAt;
        // The search stops once the camera height is within 25 of the view line: 25 / tan(18.5) along the ground.
        EXPECT_NEAR(lookAt.x, 500.0f, 80.0f) << "heading " << nHeading;
        EXPECT_NEAR(lookAt.z, -300.0f, 80.0f) << "heading " << nHeading;
    }
    // The point under the screen centre may already be 80 off the target, and this second search
    // may add another 80, hence 160.
    m_scene.CentreOnScreenPoint(CPt2i(512, 383));
    EXPECT_NEAR(m_scene.GetCamera().m_vLookAt.x, 500.0f, 160.0f);
}

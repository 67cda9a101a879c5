// C3DScrollScene: the camera over the terrain: presets, height, heading, pitch, zoom, scrolling
// and centring.
#include "Engine3D/3DScrollScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Engine/AltitudeMap.h"
#include "Engine/DDPolygon.h"
#include "Engine/Renderer.h"
#include "Math/Degrees.h"
#include "Math/Mat3f.h"
#include "Math/MathUtil.h"

// Turns a ground position, a heading, a pitch and a zoom into the eye, look-at and up vectors of
// the camera. Heading, zoom, scroll and centring calls change that state, then run RefreshCamera
// and RefreshMiniMapView; PitchBy refreshes the camera alone. Changing the preset only stores new
// limits, so the view stays as it is until a later call uses them. Scrolling, centring and
// view-keeping zooms hold the position inside the field rectangle plus the preset's margin.
C3DScrollScene::C3DScrollScene(CRenderer* pRenderer)
    : C3DScene(SCENE_TYPE_3D_SCROLL), m_pRenderer(pRenderer)
{
}

C3DScrollScene::~C3DScrollScene() = default;

double C3DScrollScene::GetFieldOfView() const
{
    return m_pRenderer ? m_pRenderer->GetFieldOfView() : 45.0;
}

int C3DScrollScene::GetScreenWidth() const
{
    // A renderer that reports a width of zero or less gets the fallback too, so callers always
    // receive a positive size.
    return m_pRenderer && m_pRenderer->GetWidth() > 0 ? m_pRenderer->GetWidth() : 1024;
}

int C3DScrollScene::GetScreenHeight() const
{
    return m_pRenderer && m_pRenderer->GetHeight() > 0 ? m_pRenderer->GetHeight() : 768;
}

bool C3DScrollScene::LoadTexture(const char* pszPath, int nTextureId) const
{
    return m_pRenderer && m_pRenderer->LoadTexture(pszPath, nTextureId, "", false);
}

float C3DScrollScene::GetAltitudeAt(const CPt2i& pt) const
{
    return m_pAltitudeMap ? m_pAltitudeMap->GetAltitude(pt, true) : 0.0f;
}

float C3DScrollScene::GetCameraHeight(const CPt2i& pt, int nZoom) const
{
    // Higher zoom means a lower camera: over ground at altitude 0, zoom 80 gives 3500 - 80 * 35 =
    // 700.
    return GetAltitudeAt(pt) + m_fBaseHeight - float(nZoom) * m_fHeightPerZoomStep;
}

// The field rectangle widened by the margin: where the camera's ground position may go.
CRect C3DScrollScene::GetCameraBounds() const
{
    CRect bounds = m_fieldRect;
    bounds.Inflate(int(m_fMargin), int(m_fMargin));
    return bounds;
}

void C3DScrollScene::RefreshCamera()
{
    const float H = GetCameraHeight(m_cameraPosition, m_nZoom);
    const float a = -(m_heading.GetAngle() * MATH_DEG_TO_RAD_F), b = m_fPitch * MATH_DEG_TO_RAD_F;
    // Signed ground distance to the look-at point, negative so that heading 0 looks towards
    // negative z. With H = 700 and a pitch of 18.5 degrees it is about -2092. A pitch of 0 would
    // divide by zero; both presets keep the minimum above that.
    const float r = -H * std::cos(b) / std::sin(b);
    m_camera.m_vEye = CVec3f(float(m_cameraPosition.x), H, float(m_cameraPosition.y));
    // The look-at point lies at height 0 in front of the camera; up is perpendicular to the view.
    m_camera.m_vLookAt = m_camera.m_vEye + CVec3f(r * std::sin(a), -H, r * std::cos(a));
    m_camera.m_vUp = CVec3f(-std::sin(b) * std::sin(a), std::cos(b), -std::sin(b) * std::cos(a));
}

void C3DScrollScene::SetHeading(const COrientation& heading)
{
    m_heading = heading;
    RefreshCamera();
    RefreshMiniMapView();
}

void C3DScrollScene::PitchBy(float fDelta)
{
    m_fPitch = std::max(m_fPitchMin, std::min(m_fPitch + fDelta, m_fPitchMax));
    RefreshCamera();
}

void C3DScrollScene::ZoomBy(int nDelta)
{
    // The limits apply to the sum, so after a preset change even a delta of 0 pulls an outlying
    // zoom back into range. SetZoom itself checks no limits.
    const float fZoom = std::max(std::min(float(nDelta) + float(m_nZoom), m_fZoomMax), m_fZoomMin);
    SetZoom(static_cast<int>(fZoom), false);
}

void C3DScrollScene::SetZoom(int nZoom, bool bKeepView)
{
    if (bKeepView) {
        // The ground distance by which the look-at point would shift. From zoom 80 to 90 the
        // camera drops 350, which at 18.5 degrees is about 1046, so the position moves forward by
        // that much. This is exact only where the altitude is equal at both positions and the
        // bounds do not clamp. It must run before m_nZoom is overwritten.
        const float b = float(nZoom - m_nZoom) * m_fHeightPerZoomStep / std::tan(m_fPitch * MATH_DEG_TO_RAD_F);
        const float a = -(m_heading.GetAngle() * MATH_DEG_TO_RAD_F);
        CPt2i pt(m_cameraPosition.x + MATH_RoundF(-(b * std::sin(a))), m_cameraPosition.y + MATH_RoundF(-(b * std::cos(a))));
        m_cameraPosition = GetCameraBounds().ClampPoint(pt);
    }
    m_nZoom = nZoom;
    RefreshCamera();
    RefreshMiniMapView();
}

void C3DScrollScene::Scroll(const CPt2i& delta, bool bRotated)
{
    CPt2i d = delta;
    if (bRotated) d.Rotate(-(double(m_heading.GetAngle()) * MATH_DEG_TO_RAD), true);
    const CRect bounds = GetCameraBounds();
    // Taken in 64 bits: a large delta must not wrap around before it is held inside the bounds.
    const int64_t x = int64_t(m_cameraPosition.x) + d.x, y = int64_t(m_cameraPosition.y) + d.y;
    if (x < bounds.left || x >= bounds.right || y < bounds.top || y >= bounds.bottom) {
        m_cameraPosition = CPt2i(int(std::clamp<int64_t>(x, bounds.left, bounds.right)),
                                 int(std::clamp<int64_t>(y, bounds.top, bounds.bottom)));
    } else {
        m_cameraPosition = CPt2i(int(x), int(y));
    }
    RefreshCamera();
    RefreshMiniMapView();
}

void C3DScrollScene::CentreOnPoint(const CPt2i& target)
{
    const CVec3f G(float(target.x), GetAltitudeAt(target), float(target.y));
    const float fPitch = m_fPitch * MATH_DEG_TO_RAD_F;
    CMat3f turn;
    turn.FromEulerAnglesXYZ(0.0f, -(m_heading.GetAngle() * MATH_DEG_TO_RAD_F), 0.0f);
    // The direction from the target back towards the camera.
    const CVec3f d = turn * CVec3f(0.0f, std::sin(fPitch), std::cos(fPitch));
    float fBest = std::numeric_limits<float>::max();
    CPt2i best(target);
    // Walks back along the view line until the camera height over the trial point meets the line.
    // A line that never climbs (no pitch) is given up far beyond any field.
    for (float t = 100.0f; t <= 1.0e6f; t += 20.0f) {
        const CPt2i trial(MATH_RoundF(t * d.x + G.x), MATH_RoundF(t * d.z + G.z));
        const float e = std::fabs(GetCameraHeight(trial, m_nZoom) - (t * d.y + G.y));
        if (e < fBest) {
            fBest = e;
            best = trial;
            if (e < 25.0f) break;
        } else if (t > 20000.0f) {
            break;
        }
    }
    m_cameraPosition = GetCameraBounds().ClampPoint(best);
    RefreshCamera();
    RefreshMiniMapView();
}

void C3DScrollScene::CentreOnScreenPoint(const CPt2i& screenPt)
{
    CentreOnPoint(PickGroundPoint(screenPt, false));
}

void C3DScrollScene::SetCameraPreset(bool bFree)
{
    m_bFreeCamera = bFree;
    m_fZoomMax = bFree ? 100.0f : 95.0f;
    m_fZoomMin = bFree ? 0.0f : 80.0f;
    m_fPitchMax = bFree ? 90.0f : 25.0f;
    m_fPitchMin = bFree ? 1.0f : 12.0f;
    m_fMargin = bFree ? 2000.0f : 1000.0f;
    m_fPresetValue = bFree ? 1.0f : 500.0f;
}

void C3DScrollScene::PrepareForRendering()
{
    C3DScene::PrepareForRendering();
    // Runs after the base class has sorted its lists, and judges by the eye's place in this frame.
    ShowSkyFloorUnderField();
}

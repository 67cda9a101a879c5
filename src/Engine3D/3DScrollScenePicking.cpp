// C3DScrollScene: screen rays, hits on ground objects and billboards, ground and billboard picks,
// and the planes of a selection rectangle.
#include "Engine3D/3DScrollScene.h"

#include <cmath>
#include <limits>

#include "Engine3D/CameraProjection.h"
#include "Math/Geometry.h"
#include "Math/MathUtil.h"

namespace {

// The ray's line meets the triangle at a point that is not behind the ray's origin.
bool HitsTriangleAhead(const C3DScrollScene::SRay& ray, const CVec3f& a, const CVec3f& b, const CVec3f& c, CVec3f& point)
{
    CVec3f hit;
    if (!MATH_FindLineTriangleIntersection(ray.m_vOrigin, ray.m_vDirection, a, b - a, c - a, hit)) return false;
    // The intersection treats the ray as an endless line. A negative dot product means the hit
    // lies behind the origin; a hit at the origin itself counts.
    if ((hit - ray.m_vOrigin).Dot(ray.m_vDirection) < 0.0f) return false;
    // Written only on success, so a miss leaves the caller's point alone.
    point = hit;
    return true;
}

// Squares sort in the same order as distances, so nearest-hit searches can do without the root.
float SquaredDistance(const CVec3f& a, const CVec3f& b)
{
    return (a - b).SquaredLength();
}

} // namespace

// The ray starts at the eye and runs the way from depth 0 to depth 1 under the pixel. The
// direction is not of unit length, so callers compare distances between points.
C3DScrollScene::SRay C3DScrollScene::ScreenToRay(const CPt2i& screenPt) const
{
    const CCameraProjection projection(m_camera, GetFieldOfView(), GetScreenWidth(), GetScreenHeight());
    const CVec3f vNear = projection.Unproject(screenPt.x, screenPt.y, 0.0);
    const CVec3f vFar = projection.Unproject(screenPt.x, screenPt.y, 1.0);
    return SRay{m_camera.m_vEye, vFar - vNear};
}

// Tests all faces of frame 0 and keeps the hit nearest the ray's origin. Without an object, mesh
// or frame it returns false; on a miss, point is unchanged.
bool C3DScrollScene::RayHitsObject(const SRay& ray, const CMeshObject* pObject, CVec3f& point) const
{
    const CFrameData* pFrame = pObject && pObject->m_pMesh ? pObject->m_pMesh->GetFrame(0) : nullptr;
    if (!pFrame) return false;
    // The faces placed as the object is drawn: scaled, turned, then moved to its position.
    const CMat3f rotation = pObject->m_qRotation.ToRotationMatrix();
    auto place = [&](int nVertex) {
        return rotation * (pObject->m_fScale * pFrame->m_vertices[size_t(nVertex)]) + pObject->m_vPosition;
    };
    bool bHit = false;
    float fBest = std::numeric_limits<float>::max();
    for (const CFace& face : pObject->m_pMesh->GetFaces()) {
        CVec3f hit;
        if (!HitsTriangleAhead(ray, place(face.m_anVertex[0]), place(face.m_anVertex[1]), place(face.m_anVertex[2]), hit))
            continue;
        const float fDistance = SquaredDistance(hit, ray.m_vOrigin);
        // Strict, so of two equally near hits the first face met wins.
        if (fDistance < fBest) {
            fBest = fDistance;
            point = hit;
            bHit = true;
        }
    }
    return bHit;
}

// Tests the instance's current tile as a flat rectangle, placed in the world by its scale,
// rotation and position. A missing instance or billboard, or a negative cell index, counts as no
// hit.
bool C3DScrollScene::RayHitsBillboard(const SRay& ray, const CBillboardInst* pInstance, CVec3f& point) const
{
    const CBillboard* pBillboard = pInstance ? pInstance->m_pBillboard : nullptr;
    const int nCell = pBillboard ? pBillboard->GetCellIndex(pInstance->m_nColumn, pInstance->m_nRow) : -1;
    if (nCell < 0) return false;
    const CRect& tile = pBillboard->GetTileRect(nCell);
    const float left = float(tile.left + pBillboard->m_offset.x), right = float(tile.right + pBillboard->m_offset.x);
    const float top = float(tile.top + pBillboard->m_offset.y), bottom = float(tile.bottom + pBillboard->m_offset.y);
    const float s = pInstance->m_fScale, w = pInstance->m_fWidthFactor, h = pInstance->m_fHeightFactor;
    const CMat3f rotation = pInstance->m_qRotation.ToRotationMatrix();
    auto place = [&](float x, float y) { return rotation * CVec3f(x, y, 0.0f) + pInstance->m_vPosition; };
    // The width and height factors move only the right and bottom edges. With left = 0, right =
    // 32, w = 1.5 and s = 2 the tile spans 0 .. 96.
    const CVec3f A = place(left * s, top * s), B = place(right * w * s, top * s);
    const CVec3f C = place(right * w * s, bottom * h * s), D = place(left * s, bottom * h * s);
    // Both triangles lie in one plane, so the first hit will do and no distances need comparing.
    return HitsTriangleAhead(ray, A, B, C, point) || HitsTriangleAhead(ray, A, C, D, point);
}

// Finds the nearest ground hit under the pixel and falls back on the plane at height 0 when there
// is none or when only the plane is wanted. The result always goes through the field's clamp.
CPt2i C3DScrollScene::PickGroundPoint(const CPt2i& screenPt, bool bPlaneOnly) const
{
    const SRay ray = ScreenToRay(screenPt);
    bool bHit = false;
    double x = 0.0, z = 0.0;
    if (!bPlaneOnly) {
        CMeshObjectList ground(false);
        CollectGroundObjects(&ground);
        double dBest = std::numeric_limits<double>::max();
        for (const CMeshObject* pObject : ground) {
            CVec3f hit;
            if (!RayHitsObject(ray, pObject, hit)) continue;
            const double dDistance = SquaredDistance(hit, ray.m_vOrigin);
            if (dDistance < dBest) {
                dBest = dDistance;
                x = hit.x;
                z = hit.z;
                bHit = true;
            }
        }
    }
    if (!bHit) {
        // A ray that does not point down meets the plane far away along its horizontal direction.
        const float dy = std::min(ray.m_vDirection.y, -0.001f);
        // Solves origin.y + t * dy = 0. An eye at height 100 with dy = -50 gives t = 2; a level
        // ray, held to -0.001, gives t = 100000.
        const float t = -(ray.m_vOrigin.y / dy);
        x = t * ray.m_vDirection.x + ray.m_vOrigin.x;
        z = t * ray.m_vDirection.z + ray.m_vOrigin.z;
    }
    // Held in a range that MATH_Round can take before the field rectangle takes over.
    const double dLimit = 1.0e9;
    x = std::max(-dLimit, std::min(x, dLimit));
    z = std::max(-dLimit, std::min(z, dLimit));
    return m_fieldRect.ClampPoint(CPt2i(MATH_Round(x), MATH_Round(z)));
}

// Returns the nearest visible billboard under the pixel, or null. The ground is not consulted, so
// one behind a hill can be picked too. The scene keeps ownership of the result.
CBillboardInst* C3DScrollScene::PickBillboardInst(const CPt2i& screenPt) const
{
    const SRay ray = ScreenToRay(screenPt);
    CBillboardInst* pBest = nullptr;
    float fBest = std::numeric_limits<float>::max();
    for (const auto& [nId, pInstance] : GetBillboardInsts()) {
        CVec3f hit;
        if (!pInstance->m_bVisible || !RayHitsBillboard(ray, pInstance.get(), hit)) continue;
        const float fDistance = SquaredDistance(hit, ray.m_vOrigin);
        if (fDistance < fBest) {
            fBest = fDistance;
            pBest = pInstance.get();
        }
    }
    return pBest;
}

void C3DScrollScene::SetSelectionRect(float fLeft, float fTop, float fRight, float fBottom)
{
    m_selectionRect = CFloatRect(fLeft, fTop, fRight, fBottom);
}

// Each plane passes through the eye and two neighbouring corners of the rectangle, so together
// they bound the space seen through it. The corners must differ after being cut to whole pixels,
// or a plane lacks a third distinct point.
void C3DScrollScene::GetSelectionPlanes(CPlane3f planes[4]) const
{
    const CFloatRect& r = m_selectionRect;
    const CPt2i corners[4] = {CPt2i(int(r.left), int(r.top)), CPt2i(int(r.right), int(r.top)),
                              CPt2i(int(r.left), int(r.bottom)), CPt2i(int(r.right), int(r.bottom))};
    const CVec3f& eye = m_camera.m_vEye;
    CVec3f P[4];
    // Any point along the ray would do; one step of its direction from the eye is enough to fix
    // the planes.
    for (int i = 0; i < 4; ++i) P[i] = eye + ScreenToRay(corners[i]).m_vDirection;
    // Left, right, top, bottom. The pairs 2-0, 0-1, 1-3 and 3-2 go round the rectangle in one
    // direction, which keeps the four planes facing alike with respect to its inside. Swapping one
    // pair would flip that plane.
    planes[0] = CPlane3f(eye, P[2], P[0]);
    planes[1] = CPlane3f(eye, P[1], P[3]);
    planes[2] = CPlane3f(eye, P[0], P[1]);
    planes[3] = CPlane3f(eye, P[3], P[2]);
}

// CMeshObject: position, blinking, draw order and footprint.
#include "Engine3D/MeshObject.h"

#include <vector>

#include "Math/Geometry.h"
#include "Math/MathUtil.h"
#include "Math/Mat3f.h"
#include "Math/RectList.h"
#include "Engine3D/Mesh.h"

// World z becomes the y of the 2D point and the height is dropped. The casts cut toward zero, so
// -3.7 gives -3.
CPt2i CMeshObject::GetPosition2D() const
{
    return CPt2i(static_cast<int>(m_vPosition.x), static_cast<int>(m_vPosition.z));
}

void CMeshObject::Blink()
{
    for (float& fComponent : m_material.m_afEmission) {
        // The direction is read anew for each component: while rising, a red of 0.95 passes 1, is
        // held at 1 and clears the flag, so green already steps down in the same call.
        fComponent += m_bBlinkRising ? 0.1f : -0.1f;
        if (fComponent > 1.0f) {
            fComponent = 1.0f;
            m_bBlinkRising = false;
        } else if (fComponent < 0.0f) {
            fComponent = 0.0f;
            m_bBlinkRising = true;
        }
    }
}

bool CMeshObject::IsDrawnBefore(const CMeshObject* a, const CMeshObject* b)
{
    if (a->m_nPriority != b->m_nPriority) return a->m_nPriority < b->m_nPriority;
    // An object without a mesh gets -1, the value a mesh without materials also gives, so the
    // comparison needs no null case.
    const int nTextureA = a->m_pMesh ? a->m_pMesh->GetMaterialTexture(0) : -1;
    const int nTextureB = b->m_pMesh ? b->m_pMesh->GetMaterialTexture(0) : -1;
    if (nTextureA != nTextureB) return nTextureA < nTextureB;
    return a->m_nId < b->m_nId;
}

bool CMeshObject::GetFootprint(CRect& rect) const
{
    const CFrameData* pFrame = m_pMesh ? m_pMesh->GetFrame(0) : nullptr;
    if (!pFrame || pFrame->m_vertices.empty()) return false;
    const CMat3f rotation = m_qRotation.ToRotationMatrix();
    std::vector<CVec3f> points;
    points.reserve(pFrame->m_vertices.size());
    // Vertices are turned before the box is taken, since the rectangle has to lie along the world
    // axes whatever the rotation.
    for (const CVec3f& v : pFrame->m_vertices) points.push_back(rotation * v + m_vPosition);
    CVec3f vMin, vMax;
    MATH_GetBoundingBox(int(points.size()), points.data(), vMin, vMax);
    rect = CRect(MATH_RoundF(vMin.x), MATH_RoundF(vMin.z), MATH_RoundF(vMax.x), MATH_RoundF(vMax.z));
    return true;
}

bool CMeshObject::AddFootprint(CRectList* pOut) const
{
    CRect rect;
    if (!pOut || !GetFootprint(rect)) return false;
    pOut->push_back(rect);
    return true;
}

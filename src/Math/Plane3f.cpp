// CPlane3f: a plane as unit normal and constant (normal . p = c), with side tests.
#include "Math/Plane3f.h"

CPlane3f::CPlane3f(const CVec3f& p0, const CVec3f& p1, const CVec3f& p2)
    : m_vNormal((p1 - p0).UnitCross(p2 - p0))
{
    m_fConstant = m_vNormal.Dot(p0);
}

int CPlane3f::WhichSide(const CVec3f& p) const
{
    const float fDistance = m_vNormal.Dot(p) - m_fConstant;
    if (fDistance > 0.0f)
        return 1;
    if (fDistance < 0.0f)
        return 2;
    return 0;
}

void CPlane3f::Normalize()
{
    const float fLength = m_vNormal.Length();
    if (!(fLength > 0.0f))
        return;
    const float fInverse = 1.0f / fLength;
    m_vNormal *= fInverse;
    m_fConstant *= fInverse;
}

// CPlane3f: a plane as unit normal and constant (normal . p = c), with side tests.
#pragma once

#include "Math/Vec3f.h"

class CPlane3f
{
public:
    constexpr CPlane3f() = default;
    constexpr CPlane3f(const CVec3f& normal, float fConstant) : m_vNormal(normal), m_fConstant(fConstant) {}
    // The plane through three points; the normal follows the right-hand rule from p0-p1 to p0-p2.
    CPlane3f(const CVec3f& p0, const CVec3f& p1, const CVec3f& p2);

    // 1 in front (normal side), 2 behind, 0 on the plane.
    int WhichSide(const CVec3f& p) const;
    // Scales normal and constant so that the normal has unit length; a zero normal is left as it is.
    void Normalize();

    CVec3f m_vNormal;
    float m_fConstant = 0.0f;
};

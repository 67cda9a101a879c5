// CQuatf: the single-precision rotation quaternion (w, x, y, z).
#pragma once

#include "Math/Mat3f.h"
#include "Math/Vec3f.h"

class CQuatf
{
public:
    // The identity rotation.
    constexpr CQuatf() = default;
    constexpr CQuatf(float fW, float fX, float fY, float fZ) : w(fW), x(fX), y(fY), z(fZ) {}

    // fAngle radians about a unit axis.
    void FromAngleAxis(float fAngle, const CVec3f& axis);
    // Angle in [0, 2 pi]; a rotation by nothing gives angle 0 and axis (1, 0, 0).
    void ToAngleAxis(float& fAngle, CVec3f& axis) const;
    void FromRotationMatrix(const CMat3f& mat);
    CMat3f ToRotationMatrix() const;

    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

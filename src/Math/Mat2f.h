// CMat2f: the single-precision 2x2 matrix (ground-plane rotations and small linear systems).
#pragma once

#include "Math/Vec2f.h"

class CMat2f
{
public:
    // The identity.
    constexpr CMat2f() = default;
    constexpr CMat2f(float f00, float f01, float f10, float f11)
        : m00(f00), m01(f01), m10(f10), m11(f11)
    {
    }

    // The rotation by fAngle radians, +x toward +y.
    void FromAngle(float fAngle);
    CVec2f operator*(const CVec2f& v) const;
    // Solves this * x = b; false when the determinant is below 1e-6 in size.
    bool Solve(const CVec2f& b, CVec2f& x) const;

    float m00 = 1.0f;
    float m01 = 0.0f;
    float m10 = 0.0f;
    float m11 = 1.0f;
};

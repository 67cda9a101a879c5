// CMat3f: the single-precision 3x3 rotation matrix, with Euler angle conversions.
#pragma once

#include "Math/Vec3f.h"

class CMat3f
{
public:
    // The identity.
    constexpr CMat3f() : m{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}} {}
    // Nine entries row by row.
    constexpr CMat3f(float f00, float f01, float f02, float f10, float f11, float f12, float f20,
                     float f21, float f22)
        : m{{f00, f01, f02}, {f10, f11, f12}, {f20, f21, f22}}
    {
    }

    CMat3f operator*(const CMat3f& b) const;
    CVec3f operator*(const CVec3f& v) const;

    // This = Rx(a) * Ry(b) * Rz(c), radians.
    void FromEulerAnglesXYZ(float fA, float fB, float fC);
    // The inverse of FromEulerAnglesXYZ; false (with c = 0) at the poles b = +-pi/2, where the
    // decomposition is not unique.
    bool ToEulerAnglesXYZ(float& fA, float& fB, float& fC) const;

    float m[3][3]; // m[row][column]
};

// Rz(c) * Ry(b) * Rx(a).
CMat3f MATH_GetRotationMatrixZYX(double dA, double dB, double dC);

// CMat3f: the single-precision 3x3 rotation matrix, with Euler angle conversions.
#include "Math/Mat3f.h"

#include <cmath>

#include "Math/Geometry.h"

namespace
{
CMat3f RotationX(double dAngle)
{
    const float c = static_cast<float>(std::cos(dAngle));
    const float s = static_cast<float>(std::sin(dAngle));
    return CMat3f(1.0f, 0.0f, 0.0f, 0.0f, c, -s, 0.0f, s, c);
}

CMat3f RotationY(double dAngle)
{
    const float c = static_cast<float>(std::cos(dAngle));
    const float s = static_cast<float>(std::sin(dAngle));
    return CMat3f(c, 0.0f, s, 0.0f, 1.0f, 0.0f, -s, 0.0f, c);
}

CMat3f RotationZ(double dAngle)
{
    const float c = static_cast<float>(std::cos(dAngle));
    const float s = static_cast<float>(std::sin(dAngle));
    return CMat3f(c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}
} // namespace

CMat3f CMat3f::operator*(const CMat3f& b) const
{
    // A separate result keeps both operands intact while entries are still being read, so a = a *
    // b works. Every entry of the initial identity is overwritten.
    CMat3f product;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            product.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
    return product;
}

CVec3f CMat3f::operator*(const CVec3f& v) const
{
    return CVec3f(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                  m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                  m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

void CMat3f::FromEulerAnglesXYZ(float fA, float fB, float fC)
{
    *this = RotationX(fA) * RotationY(fB) * RotationZ(fC);
}

// In Rx * Ry * Rz the entry m[0][2] is sin b, and the entries used for a and c carry a common
// factor cos b, which is positive between the poles and cancels inside atan2.
bool CMat3f::ToEulerAnglesXYZ(float& fA, float& fB, float& fC) const
{
    // An entry that rounding has pushed to 1 or beyond is treated as a pole and does not reach
    // asin.
    if (m[0][2] < 1.0f)
    {
        if (m[0][2] > -1.0f)
        {
            fA = std::atan2(-m[1][2], m[2][2]);
            fB = std::asin(m[0][2]);
            fC = std::atan2(-m[0][1], m[0][0]);
            return true;
        }
        // Here m[1][0] and m[1][1] are the sine and cosine of c - a, so with c set to 0 the whole
        // turn goes into a.
        fA = -std::atan2(m[1][0], m[1][1]);
        fB = -MATH_HALF_PI;
        fC = 0.0f;
        return false;
    }
    // At this pole the same entries hold the sine and cosine of a + c.
    fA = std::atan2(m[1][0], m[1][1]);
    fB = MATH_HALF_PI;
    fC = 0.0f;
    return false;
}

CMat3f MATH_GetRotationMatrixZYX(double dA, double dB, double dC)
{
    // Applied to a column vector, the X rotation acts first and the Z rotation last.
    return RotationZ(dC) * RotationY(dB) * RotationX(dA);
}

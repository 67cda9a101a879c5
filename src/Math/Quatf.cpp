// CQuatf: the single-precision rotation quaternion (w, x, y, z).
#include "Math/Quatf.h"

#include <cmath>

#include "Math/Geometry.h"

// Converts a rotation between a unit quaternion, an angle about an axis and a 3x3 matrix. The From
// methods overwrite all four components and the To methods only read them. Nothing here
// normalises, so the axis passed in must have unit length and the matrix must be a pure rotation.
void CQuatf::FromAngleAxis(float fAngle, const CVec3f& axis)
{
    const float fHalf = 0.5f * fAngle;
    const float s = std::sin(fHalf);
    w = std::cos(fHalf);
    x = s * axis.x;
    y = s * axis.y;
    z = s * axis.z;
}

void CQuatf::ToAngleAxis(float& fAngle, CVec3f& axis) const
{
    const float s = x * x + y * y + z * z;
    // Written as a negation so that a NaN also ends here, and the division by the root of s below
    // never sees zero.
    if (!(s > 0.0f))
    {
        fAngle = 0.0f;
        axis = CVec3f(1.0f, 0.0f, 0.0f);
        return;
    }
    // Rounding can push w slightly past 1 or -1, where acos would return NaN.
    if (w <= -1.0f)
        fAngle = MATH_TWO_PI;
    else if (w >= 1.0f)
        fAngle = 0.0f;
    else
        fAngle = 2.0f * std::acos(w);
    const float fInverse = 1.0f / std::sqrt(s);
    axis = CVec3f(x * fInverse, y * fInverse, z * fInverse);
}

void CQuatf::FromRotationMatrix(const CMat3f& mat)
{
    const auto& m = mat.m;
    const float fTrace = m[0][0] + m[1][1] + m[2][2];
    // The trace equals 4w^2 - 1, so a positive one means r = 2|w| is above 1 and the division is
    // well conditioned.
    if (fTrace > 0.0f)
    {
        const float r = std::sqrt(fTrace + 1.0f);
        const float h = 0.5f / r;
        w = 0.5f * r;
        x = (m[2][1] - m[1][2]) * h;
        y = (m[0][2] - m[2][0]) * h;
        z = (m[1][0] - m[0][1]) * h;
        return;
    }
    // Here w may be near 0, so the largest diagonal element picks the largest of x, y and z to
    // divide by. For the diagonal (1, -1, -1), i is 0 and r is 2, giving x = 1 and w = 0.
    int i = 0;
    if (m[1][1] > m[0][0])
        i = 1;
    if (m[2][2] > m[i][i])
        i = 2;
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    const float r = std::sqrt(m[i][i] - m[j][j] - m[k][k] + 1.0f);
    const float h = 0.5f / r;
    float afVector[3];
    afVector[i] = 0.5f * r;
    afVector[j] = (m[j][i] + m[i][j]) * h;
    afVector[k] = (m[k][i] + m[i][k]) * h;
    w = (m[k][j] - m[j][k]) * h;
    x = afVector[0];
    y = afVector[1];
    z = afVector[2];
}

CMat3f CQuatf::ToRotationMatrix() const
{
    return CMat3f(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - w * z), 2.0f * (x * z + w * y),
                  2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - w * x),
                  2.0f * (x * z - w * y), 2.0f * (y * z + w * x), 1.0f - 2.0f * (x * x + y * y));
}

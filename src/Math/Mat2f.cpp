// CMat2f: the single-precision 2x2 matrix (ground-plane rotations and small linear systems).
#include "Math/Mat2f.h"

#include <cmath>

void CMat2f::FromAngle(float fAngle)
{
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    m00 = c;
    m01 = -s;
    m10 = s;
    m11 = c;
}

CVec2f CMat2f::operator*(const CVec2f& v) const
{
    return CVec2f(m00 * v.x + m01 * v.y, m10 * v.x + m11 * v.y);
}

bool CMat2f::Solve(const CVec2f& b, CVec2f& x) const
{
    const float fDet = m00 * m11 - m01 * m10;
    // The limit is absolute: 0.0005 times the identity has determinant 2.5e-7 and is refused.
    if (std::fabs(fDet) < 1e-6f)
        return false;
    // Cramer's rule; both components are computed before the assignment, so b and x may be the
    // same vector.
    x = CVec2f((m11 * b.x - m01 * b.y) / fDet, (m00 * b.y - m10 * b.x) / fDet);
    return true;
}

// CVec2f: the single-precision 2-vector of the 3D engine's ground-plane work.
#include "Math/Vec2f.h"

#include <cmath>

float CVec2f::Normalize(float fTolerance)
{
    const float fLength = std::sqrt(x * x + y * y);
    if (!(fLength > fTolerance))
        return 0.0f;
    x /= fLength;
    y /= fLength;
    return fLength;
}

CVec2f operator*(float s, const CVec2f& v)
{
    return CVec2f(s * v.x, s * v.y);
}

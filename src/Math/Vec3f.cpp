// CVec3f: the single-precision 3-vector of the renderer and the 3D engine.
#include "Math/Vec3f.h"

#include <cmath>
#include <limits>

// Does 3-vector arithmetic, changing the object in place in the compound operators and Normalize
// and returning new values elsewhere, with UnitCross built on Cross and Normalize.
CVec3f& CVec3f::operator+=(const CVec3f& o)
{
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
}

CVec3f& CVec3f::operator*=(float s)
{
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

CVec3f CVec3f::operator/(float s) const
{
    // Negative zero compares equal to 0 as well, so it takes this branch too.
    if (s == 0.0f)
    {
        const float fMax = std::numeric_limits<float>::max();
        return CVec3f(fMax, fMax, fMax);
    }
    const float fInverse = 1.0f / s;
    return CVec3f(x * fInverse, y * fInverse, z * fInverse);
}

CVec3f CVec3f::Cross(const CVec3f& o) const
{
    return CVec3f(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
}

float CVec3f::Length() const
{
    return std::sqrt(SquaredLength());
}

float CVec3f::Normalize(float fTolerance)
{
    const float fLength = Length();
    // The negated test also turns away a NaN length, which a plain <= would let through.
    if (!(fLength > fTolerance))
        return 0.0f;
    x /= fLength;
    y /= fLength;
    z /= fLength;
    return fLength;
}

CVec3f CVec3f::UnitCross(const CVec3f& o) const
{
    CVec3f cross = Cross(o);
    // Nearly parallel vectors keep their tiny, unnormalised cross product.
    cross.Normalize(1e-6f);
    return cross;
}

CVec3f operator*(float s, const CVec3f& v)
{
    return CVec3f(s * v.x, s * v.y, s * v.z);
}

CVec3f MATH_AddVec3f(CVec3f a, CVec3f b)
{
    return CVec3f(a.x + b.x, a.y + b.y, a.z + b.z);
}

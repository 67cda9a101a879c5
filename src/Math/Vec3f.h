// CVec3f: the single-precision 3-vector of the renderer and the 3D engine.
#pragma once

class CVec3f
{
public:
    constexpr CVec3f() = default;
    constexpr CVec3f(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}

    CVec3f operator+(const CVec3f& o) const { return CVec3f(x + o.x, y + o.y, z + o.z); }
    CVec3f operator-(const CVec3f& o) const { return CVec3f(x - o.x, y - o.y, z - o.z); }
    CVec3f& operator+=(const CVec3f& o);
    CVec3f& operator*=(float s);
    // Division by 0 gives the largest float in every component instead of infinities.
    CVec3f operator/(float s) const;
    bool operator!=(const CVec3f& o) const { return x != o.x || y != o.y || z != o.z; }

    float Dot(const CVec3f& o) const { return x * o.x + y * o.y + z * o.z; }
    CVec3f Cross(const CVec3f& o) const;
    float SquaredLength() const { return x * x + y * y + z * z; }
    float Length() const;
    // Makes the vector unit length and returns the old length when that exceeds fTolerance;
    // otherwise leaves it and returns 0.
    float Normalize(float fTolerance);
    // The cross product made unit length (tolerance 1e-6).
    CVec3f UnitCross(const CVec3f& o) const;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

CVec3f operator*(float s, const CVec3f& v);
// The sum taken by value, used where the operands are temporaries of mixed origin.
CVec3f MATH_AddVec3f(CVec3f a, CVec3f b);

// CVec2f: the single-precision 2-vector of the 3D engine's ground-plane work.
#pragma once

class CVec2f
{
public:
    constexpr CVec2f() = default;
    constexpr CVec2f(float fX, float fY) : x(fX), y(fY) {}

    CVec2f operator+(const CVec2f& o) const { return CVec2f(x + o.x, y + o.y); }
    CVec2f operator-(const CVec2f& o) const { return CVec2f(x - o.x, y - o.y); }
    float Dot(const CVec2f& o) const { return x * o.x + y * o.y; }
    // Makes the vector unit length and returns the old length when that exceeds fTolerance;
    // otherwise leaves it and returns 0.
    float Normalize(float fTolerance);

    float x = 0.0f;
    float y = 0.0f;
};

CVec2f operator*(float s, const CVec2f& v);

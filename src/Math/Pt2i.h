// CPt2i: the integer point of field, map and screen coordinates (x east, y south).
#pragma once

#include <cstdint>

class CFile;
class COrientation;
class CRect;
class CVector2D;

class CPt2i {
public:
    constexpr CPt2i() = default;
    constexpr CPt2i(int nX, int nY) : x(nX), y(nY) {}
    // Each component rounded with MATH_Round.
    explicit CPt2i(const CVector2D& v);
    // The point at the given length in the given direction (SetDirection).
    CPt2i(const CPt2i& direction, double dLength);

    constexpr bool operator==(const CPt2i& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const CPt2i& o) const { return !(*this == o); }
    constexpr CPt2i operator-(const CPt2i& o) const { return CPt2i(x - o.x, y - o.y); }
    constexpr CPt2i operator+(const CPt2i& o) const { return CPt2i(x + o.x, y + o.y); }
    // The rectangle moved by this point (needs Math/Rect.h at the call).
    CRect operator+(const CRect& rect) const;
    // (x * f, y * f) in single precision, each product truncated toward zero.
    CPt2i operator*(float f) const;

    // Sets this point to the direction scaled to the length; a zero direction gives (0, 0).
    void SetDirection(const CPt2i& direction, double dLength);
    // The point at the length along the compass heading; with bYDown the y axis points south.
    void SetFromOrientation(const COrientation& heading, double dLength, bool bYDown);
    // The heading of this point taken as a vector.
    COrientation GetOrientation() const;
    // Turns about the origin; a positive angle turns +x toward +y (toward -y with bYDown).
    void Rotate(double dRadians, bool bYDown);
    void RotateAround(const CPt2i& centre, double dDegrees, bool bYDown);

    // The 8-byte record without version: x, then y.
    bool Write(CFile& file) const;
    bool Read(CFile& file);

    int32_t x = 0;
    int32_t y = 0;
};

// The squared distance between two points, in 64 bits so that no coordinate difference overflows.
constexpr long long MATH_SquaredDistance(const CPt2i& a, const CPt2i& b)
{
    const long long dx = a.x - static_cast<long long>(b.x);
    const long long dy = a.y - static_cast<long long>(b.y);
    return dx * dx + dy * dy;
}

// Stands for "no point" throughout the system.
inline constexpr CPt2i PT2I_NONE(-1000, -1000);

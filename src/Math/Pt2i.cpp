// CPt2i: the integer point of field, map and screen coordinates.
#include "Math/Pt2i.h"

#include <cmath>
#include <limits>

#include "Math/MathUtil.h"
#include "Math/Orientation.h"
#include "Math/Rect.h"
#include "Math/Vector2D.h"
#include "System/File.h"

namespace {

// Truncates toward zero; products outside the int range saturate instead of being undefined.
int TruncateToInt(float f)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(f)) return 0;
    // 2^31 is exact as a float while the largest int is not, so the upper test includes its limit.
    // The lower one does not, because -2^31 is a valid int.
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (f < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

} // namespace

CPt2i::CPt2i(const CVector2D& v) : x(MATH_Round(v.x)), y(MATH_Round(v.y)) {}

CPt2i::CPt2i(const CPt2i& direction, double dLength)
{
    SetDirection(direction, dLength);
}

CRect CPt2i::operator+(const CRect& rect) const
{
    return rect.Translated(*this);
}

CPt2i CPt2i::operator*(float f) const
{
    return CPt2i(TruncateToInt(static_cast<float>(x) * f), TruncateToInt(static_cast<float>(y) * f));
}

void CPt2i::SetDirection(const CPt2i& direction, double dLength)
{
    CVector2D v(direction);
    v.SetLength(dLength);
    *this = CPt2i(v);
}

void CPt2i::SetFromOrientation(const COrientation& heading, double dLength, bool bYDown)
{
    // Starts along +x because GetMathAngle counts from east.
    CVector2D v(dLength, 0.0);
    v.Rotate(heading.GetMathAngle(), false);
    *this = CPt2i(v);
    // Flipped after rounding, so a half goes the other way: 2.5 rounds to 3 and becomes -3,
    // whereas -2.5 would round to -2.
    if (bYDown) y = -y;
}

COrientation CPt2i::GetOrientation() const
{
    COrientation heading;
    heading.SetFromVector(*this);
    return heading;
}

void CPt2i::Rotate(double dRadians, bool bYDown)
{
    // Both coordinates are copied first, since the new y still needs the old x. With bYDown, y is
    // negated before and after the turn: a quarter turn takes (1, 0) to (0, -1).
    const double dX = x;
    const double dY = bYDown ? -static_cast<double>(y) : static_cast<double>(y);
    const double dCos = MATH_Cos(dRadians);
    const double dSin = MATH_Sin(dRadians);
    x = MATH_Round(dX * dCos - dY * dSin);
    y = MATH_Round(dY * dCos + dX * dSin);
    if (bYDown) y = -y;
}

void CPt2i::RotateAround(const CPt2i& centre, double dDegrees, bool bYDown)
{
    *this = *this - centre;
    Rotate(dDegrees * 0.017453292519943295, bYDown);
    *this = *this + centre;
}

bool CPt2i::Write(CFile& file) const
{
    file.WriteValue(x);
    file.WriteValue(y);
    return file.Ok();
}

bool CPt2i::Read(CFile& file)
{
    // Read into locals, so a failed read leaves the point as it was.
    int32_t nX = 0;
    int32_t nY = 0;
    file.ReadValue(nX);
    file.ReadValue(nY);
    if (!file.Ok()) return false;
    x = nX;
    y = nY;
    return true;
}

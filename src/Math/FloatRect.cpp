// CFloatRect: the single-precision rectangle (left, top, right, bottom; y down).
#include "Math/FloatRect.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "Math/Vector2D.h"
#include "Math/ValueRowRecord.h"

// Each method works on the four edge floats alone: swapping them into order, taking the overlap of
// two rectangles, averaging them into a centre, or passing them to the shared value-row routines
// in the one order left, top, right, bottom.
void CFloatRect::Normalize()
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

bool CFloatRect::Intersect(const CFloatRect& a, const CFloatRect& b)
{
    // The overlap is built apart from this rectangle, so a or b may be this rectangle itself.
    // Right 5 against left 5 gives zero width and still passes.
    const CFloatRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                       std::min(a.bottom, b.bottom));
    if (r.left > r.right || r.bottom < r.top) return false;
    *this = r;
    return true;
}

bool CFloatRect::IntersectsWith(const CFloatRect& other) const
{
    CFloatRect scratch;
    return scratch.Intersect(*this, other);
}

CVector2D CFloatRect::GetCenter() const
{
    return CVector2D((left + right) / 2.0f, (top + bottom) / 2.0f);
}

bool CFloatRect::Write(CFile& file) const
{
    return MATH_WriteValueRow(file, std::array<float, 4>{left, top, right, bottom});
}

bool CFloatRect::Read(CFile& file)
{
    std::array<float, 4> af = {};
    if (!MATH_ReadValueRow(file, "Float rectangle", af)) return false;
    *this = CFloatRect(af[0], af[1], af[2], af[3]);
    return true;
}

// CRect: the integer rectangle (left, top, right, bottom; y down).
#include "Math/Rect.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "Math/ValueRowRecord.h"

namespace {

// A single point counts as empty; a line of zero width but some height does not.
bool IsEmptyForUnion(const CRect& r)
{
    return r.left == r.right && r.top == r.bottom;
}

} // namespace

CPt2i CRect::GetCenter() const
{
    // Summed in 64 bits so that rectangles near the int limits do not overflow.
    const int64_t nX = (int64_t{left} + right) >> 1;
    // The shift rounds down where a division would round toward zero: edges -3 and 0 give -2, not
    // -1.
    const int64_t nY = (int64_t{top} + bottom) >> 1;
    return CPt2i(static_cast<int>(nX), static_cast<int>(nY));
}

CPt2i CRect::ClampPoint(const CPt2i& pt) const
{
    // The right and bottom edges are allowed results, so a clamped point can still fail Contains.
    // With right < left the outer max wins and gives left.
    return CPt2i(std::max(left, std::min(pt.x, right)), std::max(top, std::min(pt.y, bottom)));
}

CPt2i CRect::ClampPointInside(const CPt2i& pt, int nMargin) const
{
    CPt2i r = pt;
    if (r.x >= right - nMargin) r.x = right - nMargin;
    // Tested after the right edge so that the left margin has the last word: with edges 0 and 10
    // and margin 8, x = 5 becomes 2 and then 8.
    if (r.x < left + nMargin) r.x = left + nMargin;
    if (r.y >= bottom - nMargin) r.y = bottom - nMargin;
    if (r.y < top + nMargin) r.y = top + nMargin;
    return r;
}

void CRect::Normalize()
{
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
}

void CRect::Inflate(int dx, int dy)
{
    Inflate4(dx, dx, dy, dy);
}

// Nothing stops the edges from crossing: edges 0 and 4 deflated by 3 become 3 and 1.
void CRect::Deflate(int dx, int dy)
{
    Inflate4(-dx, -dx, -dy, -dy);
}

// Positive amounts move each edge outward, so Inflate(1, 1) adds 2 to the width and to the height.
void CRect::Inflate4(int dLeft, int dRight, int dTop, int dBottom)
{
    left -= dLeft;
    right += dRight;
    top -= dTop;
    bottom += dBottom;
}

CRect CRect::Translated(const CPt2i& d) const
{
    return CRect(left + d.x, top + d.y, right + d.x, bottom + d.y);
}

// Moves without resizing. Edges 0 and 5 have their centre at 2, so centring on 10 shifts by 8 to 8
// and 13, whose centre is 10 again.
void CRect::CenterOn(const CPt2i& pt)
{
    *this = Translated(pt - GetCenter());
}

void CRect::SnapToGrid(int nCell, bool bYDown)
{
    left = MATH_RoundDownToMultiple(left, nCell);
    right = MATH_RoundUpToMultiple(right, nCell);
    // bYDown tells which of top and bottom is the smaller edge; the smaller one is rounded down
    // and the larger one up, so both move outward.
    if (bYDown) {
        top = MATH_RoundDownToMultiple(top, nCell);
        bottom = MATH_RoundUpToMultiple(bottom, nCell);
    } else {
        bottom = MATH_RoundDownToMultiple(bottom, nCell);
        top = MATH_RoundUpToMultiple(top, nCell);
    }
}

bool CRect::Intersect(const CRect& a, const CRect& b)
{
    // Built apart from this object, because a or b may be this object and a miss must leave it
    // unchanged.
    const CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom));
    // Only a strict crossing is a miss: 0..5 and 5..9 meet in a strip of zero width at 5.
    if (r.right < r.left || r.bottom < r.top) return false;
    *this = r;
    return true;
}

bool CRect::IntersectsWith(const CRect& other) const
{
    CRect scratch;
    return scratch.Intersect(*this, other);
}

CRect CRect::GetIntersection(const CRect& other) const
{
    CRect r;
    // The result can be ignored, as a miss leaves r at its default zeros.
    r.Intersect(*this, other);
    return r;
}

bool CRect::Union(const CRect& a, const CRect& b)
{
    const bool bEmptyA = IsEmptyForUnion(a);
    const bool bEmptyB = IsEmptyForUnion(b);
    // The point of a is kept even when b lies elsewhere.
    if (bEmptyA && bEmptyB) {
        *this = a;
        return false;
    }
    // An empty operand is left out, or its point would stretch the result: (0, 0, 0, 0) with (5,
    // 5, 9, 9) gives (5, 5, 9, 9).
    if (bEmptyA) {
        *this = b;
        return true;
    }
    if (bEmptyB) {
        *this = a;
        return true;
    }
    *this = CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom));
    return true;
}

bool CRect::UnionWith(const CRect& other)
{
    const CRect copy = *this;
    return Union(copy, other);
}

CRect CRect::GetUnion(const CRect& other) const
{
    CRect r;
    r.Union(*this, other);
    return r;
}

// Needs left <= right and top <= bottom, which MATH_RandInt asserts. Takes two draws even for a
// single point.
CPt2i CRect::GetRandomPoint(int nStream) const
{
    // y first: the order of the draws is part of the random sequence.
    const int nY = MATH_RandInt(top, bottom, nStream);
    const int nX = MATH_RandInt(left, right, nStream);
    return CPt2i(nX, nY);
}

const char* CRect::ToString() const
{
    // The longest text is 13 fixed characters and four numbers of 11, so 58 bytes with the
    // terminator.
    thread_local char s_szBuffer[64];
    std::snprintf(s_szBuffer, sizeof s_szBuffer, "(l:%d,t:%d,r:%d,b:%d)", left, top, right, bottom);
    return s_szBuffer;
}

bool CRect::Write(CFile& file) const
{
    return MATH_WriteValueRow(file, std::array<int32_t, 4>{left, top, right, bottom});
}

bool CRect::Read(CFile& file)
{
    // The edges are taken as stored; a record with right < left is not normalised.
    std::array<int32_t, 4> an = {};
    if (!MATH_ReadValueRow(file, "Rectangle", an)) return false;
    *this = CRect(an[0], an[1], an[2], an[3]);
    return true;
}

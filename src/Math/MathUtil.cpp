// The MATH_ module functions: rounding, distances, degree tables, turns, lines, rectangles, bit masks.
#include "Math/MathUtil.h"

#include <cassert>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Math/Pt2i.h"
#include "Math/Pt2iList.h"
#include "Math/Rect.h"
#include "Math/Vector2D.h"

namespace
{
// Both tables are indexed by whole degrees from 0 to 359 and filled together by
// MATH_InitTrigTables.
float g_afCos[360];
float g_afSin[360];
bool g_bTrigTablesReady = false;

// floor(x + 0.5) limited to the int range, so that no input makes the conversion undefined.
int FloorHalfUp(double dSum)
{
    const double dFloor = std::floor(dSum);
    // NaN fails both limit comparisons below and would otherwise reach the cast.
    if (std::isnan(dFloor))
        return 0;
    if (dFloor <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (dFloor >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(dFloor);
}

int WrapDegrees(int nDegrees)
{
    // The remainder takes the sign of nDegrees, so -90 stays -90 here and becomes 270 on the next
    // line.
    const int nWrapped = nDegrees % 360;
    return nWrapped < 0 ? nWrapped + 360 : nWrapped;
}

int64_t Square(int64_t n)
{
    return n * n;
}
} // namespace

int MATH_Round(double dValue)
{
    // Halves go toward positive infinity: 2.5 gives 3 and -2.5 gives -2.
    return FloorHalfUp(dValue + 0.5);
}

int MATH_RoundF(float fValue)
{
    // Widening comes before the addition because in float 0.49999997 + 0.5 would round to 1.
    return FloorHalfUp(static_cast<double>(fValue) + 0.5);
}

int MATH_RoundUpToMultiple(int nValue, int nMultiple)
{
    assert(nMultiple > 0);
    // With asserts compiled out, a multiple that is not positive returns the value unchanged,
    // avoiding a division by zero.
    if (nMultiple <= 0)
        return nValue;
    const int64_t a = nValue;
    const int64_t b = nMultiple;
    if (a >= 0)
        return static_cast<int>(a % b == 0 ? a : (a / b + 1) * b);
    // Division of the positive magnitude drops the remainder, which for negative values means
    // upward: -7 with multiple 5 gives -5, while 7 gives 10.
    return static_cast<int>(-((-a / b) * b));
}

int MATH_RoundDownToMultiple(int nValue, int nMultiple)
{
    assert(nMultiple > 0);
    if (nMultiple <= 0)
        return nValue;
    const int64_t a = nValue;
    const int64_t b = nMultiple;
    if (a >= 0)
        return static_cast<int>((a / b) * b);
    // Rounding down moves a negative value away from zero: -7 with multiple 5 gives -10, and -10
    // stays as it is.
    return static_cast<int>(-a % b == 0 ? a : -((-a / b + 1) * b));
}

double MATH_GetDistance(double dX1, double dY1, double dX2, double dY2)
{
    const double dDy = dY2 - dY1;
    const double dDx = dX2 - dX1;
    return std::sqrt(dDy * dDy + dDx * dDx);
}

int MATH_GetPointDistance(const CPt2i& a, const CPt2i& b)
{
    return MATH_Round(MATH_GetDistance(a.x, a.y, b.x, b.y));
}

bool MATH_IsWithinDistance(const CPt2i& a, const CPt2i& b, int nDistance)
{
    return MATH_IsWithinDistance(a.x, a.y, b.x, b.y, nDistance);
}

bool MATH_IsWithinDistance(int nX1, int nY1, int nX2, int nY2, int nDistance)
{
    // 64-bit, so that far-apart points never wrap around into "near".
    const int64_t nSquared = Square(int64_t(nY1) - nY2) + Square(int64_t(nX1) - nX2);
    // The comparison is strict: points 3 and 4 apart along the axes are within 6 but not within 5.
    return nSquared < Square(nDistance);
}

int MATH_ApproxDistance(int nDx, int nDy)
{
    const int64_t a = std::llabs(int64_t(nDx));
    const int64_t b = std::llabs(int64_t(nDy));
    const int64_t m = a < b ? a : b;
    // Adds about 5/16 of the shorter side to the longer one, without a square root. For 30 and 40
    // this is 70 - 15 - 7 + 1 = 49, where the true distance is 50.
    const int64_t nResult = a + b - (m >> 1) - (m >> 2) + (m >> 4);
    return nResult > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                     : static_cast<int>(nResult);
}

void MATH_InitTrigTables()
{
    const double dPi = 3.14159265358979323846;
    const double dDegree = 0.0055555557f; // 1/180 in single precision, widened
    for (int i = 0; i < 360; ++i)
    {
        const double dAngle = i * dPi * dDegree;
        // MATH_Cos and MATH_Sin are used instead of the C library's functions so that the tables
        // hold the same bits on every machine.
        g_afCos[i] = static_cast<float>(MATH_Cos(dAngle));
        g_afSin[i] = static_cast<float>(MATH_Sin(dAngle));
    }
    g_bTrigTablesReady = true;
}

float MATH_SinDeg(int nDegrees)
{
    assert(nDegrees >= 0 && nDegrees < 360);
    // The first lookup fills the tables if MATH_InitTrigTables has not run yet.
    if (!g_bTrigTablesReady)
        MATH_InitTrigTables();
    return g_afSin[WrapDegrees(nDegrees)];
}

float MATH_CosDeg(int nDegrees)
{
    assert(nDegrees >= 0 && nDegrees < 360);
    if (!g_bTrigTablesReady)
        MATH_InitTrigTables();
    return g_afCos[WrapDegrees(nDegrees)];
}

double MATH_GetAngleAtVertex(double dX1, double dY1, double dX2, double dY2, double dCx, double dCy)
{
    const CVector2D u(dX1 - dCx, dY1 - dCy);
    const CVector2D v(dX2 - dCx, dY2 - dCy);
    const double dTwoPi = 2.0 * 3.14159265358979323846;
    // The angle runs from the first arm to the second, so swapping the two points turns a quarter
    // turn into three quarters.
    double dAngle = v.GetAngle() - u.GetAngle();
    if (dAngle < 0.0)
        dAngle += dTwoPi;
    else if (dAngle >= dTwoPi)
        dAngle -= dTwoPi;
    return dAngle;
}

// Computes the turn in both directions and keeps the smaller. From 350 to 10 the increasing way is
// 20 and the other 340, so the result is true with 20. A tie returns false: 0 to 180 gives 180,
// and equal headings give 0.
bool MATH_GetShortestTurn(int nFrom, int nTo, int& nDegrees)
{
    const int64_t nClockwise = (int64_t(nTo) - nFrom + (nTo <= nFrom ? 360 : 0)) % 360;
    const int64_t nCounter = (int64_t(nFrom) - nTo + (nFrom < nTo ? 360 : 0)) % 360;
    // Headings outside 0 to 359 can leave a negative remainder, which is brought back into one
    // turn.
    const int nCw = static_cast<int>(nClockwise < 0 ? nClockwise + 360 : nClockwise);
    const int nCcw = static_cast<int>(nCounter < 0 ? nCounter + 360 : nCounter);
    if (nCw < nCcw)
    {
        nDegrees = nCw;
        return true;
    }
    nDegrees = nCcw;
    return false;
}

namespace
{
// Visits the Bresenham points from (x1, y1) to (x2, y2) until emit returns false.
template <typename TEmit>
void WalkLine(int nX1, int nY1, int nX2, int nY2, TEmit&& emit)
{
    const int64_t dx = int64_t(nX2) - nX1;
    const int64_t dy = int64_t(nY2) - nY1;
    const int64_t ax = dx < 0 ? -dx : dx;
    const int64_t ay = dy < 0 ? -dy : dy;
    const int sx = dx < 0 ? -1 : 1;
    const int sy = dy < 0 ? -1 : 1;
    int x = nX1;
    int y = nY1;
    // The longer axis advances on every step and the shorter one only when e says so. Exact
    // diagonals and single points take the second branch.
    if (ay < ax)
    {
        // The sign of e decides whether the shorter axis moves. From (0, 0) to (3, 1) it runs -1,
        // 1, -3, -1 and gives (0, 0), (1, 0), (2, 1), (3, 1).
        int64_t e = 2 * ay - ax;
        for (int64_t i = 0; i <= ax; ++i)
        {
            if (!emit(x, y))
                return;
            x += sx;
            // A tie at 0 steps at once, so a line walked backwards can visit other points: (0, 0)
            // to (2, 1) passes (1, 1), the reverse passes (1, 0).
            if (e >= 0)
            {
                y += sy;
                e += 2 * ay - 2 * ax;
            }
            else
                e += 2 * ay;
        }
        return;
    }
    int64_t e = 2 * ax - ay;
    for (int64_t i = 0; i <= ay; ++i)
    {
        if (!emit(x, y))
            return;
        if (e >= 0)
        {
            x += sx;
            e += 2 * ax - 2 * ay;
        }
        else
            e += 2 * ax;
        y += sy;
    }
}
} // namespace

int MATH_GetLinePoints(int nX1, int nY1, int nX2, int nY2, CPt2i* pOut, int nMax)
{
    // The callback below stores a point before it tests the limit, so there must be room for at
    // least one.
    if (!pOut || nMax < 1)
        return 0;
    int nCount = 0;
    WalkLine(nX1, nY1, nX2, nY2, [&](int x, int y) {
        pOut[nCount++] = CPt2i(x, y);
        return nCount < nMax;
    });
    return nCount;
}

void MATH_AddLinePoints(int nX1, int nY1, int nX2, int nY2, CPt2iList& list)
{
    // Both end points are added, so chained segments put their shared corner into the list twice.
    WalkLine(nX1, nY1, nX2, nY2, [&](int x, int y) {
        list.push_back(CPt2i(x, y));
        return true;
    });
}

CPt2i MATH_ClampToRect(const CRect& rect, const CPt2i& pt, int nMargin)
{
    CPt2i result = pt;
    // The limits themselves are allowed: with right at 100 and margin 10, x = 95 becomes 90 and 90
    // stays.
    if (pt.x > rect.right - nMargin)
        result.x = rect.right - nMargin;
    else if (pt.x < rect.left + nMargin)
        result.x = rect.left + nMargin;
    if (pt.y > rect.bottom - nMargin)
        result.y = rect.bottom - nMargin;
    else if (pt.y < rect.top + nMargin)
        result.y = rect.top + nMargin;
    return result;
}

bool MATH_LineCrossesRect(const CPt2i& a, const CPt2i& b, const CRect& rect)
{
    // Walk from the left end, and only over the part of the segment above the rectangle's columns.
    const CPt2i& left = a.x <= b.x ? a : b;
    const CPt2i& right = a.x <= b.x ? b : a;
    if (right.x < rect.left || left.x > rect.right)
        return false;
    // A vertical segment has no slope, and the division below would be by zero.
    if (left.x == right.x)
    {
        const int y0 = left.y < right.y ? left.y : right.y;
        const int y1 = left.y < right.y ? right.y : left.y;
        return y1 > rect.top && y0 < rect.bottom;
    }
    const double dSlope = static_cast<double>(int64_t(left.y) - right.y) / (int64_t(left.x) - right.x);
    // Clips the walk to the columns shared by segment and rectangle. For (0, 0) to (10, 5) and
    // columns 4 to 6, the heights compared are 2 and 3.
    const int64_t nFromX = left.x > rect.left ? left.x : rect.left;
    const int64_t nToX = right.x < rect.right ? right.x : rect.right;
    const double dYA = left.y + std::trunc((nFromX - left.x) * dSlope);
    const double dYB = left.y + std::trunc((nToX - left.x) * dSlope);
    const auto inside = [&](double dY) { return rect.top <= dY && dY <= rect.bottom; };
    // With neither height inside, the segment still crosses when one lies above the rectangle and
    // the other below.
    return inside(dYA) || inside(dYB) || (dYA > rect.bottom && dYB < rect.top) ||
           (dYB > rect.bottom && dYA < rect.top);
}

HRESULT MATH_GetMaskShiftAndWidth(uint32_t uMask, int* pShift, int* pWidth)
{
    if (!pShift || !pWidth)
        return E_INVALIDARG;
    int nShift = 0;
    int nWidth = 0;
    // A zero mask has no set bit to end the first loop; it reports shift 0 and width 0.
    if (uMask != 0)
    {
        while ((uMask & 1u) == 0)
        {
            uMask >>= 1;
            ++nShift;
        }
        // Counts only the lowest run of set bits: 0x07E0 gives shift 5 and width 6, while 0x0F0F
        // gives 0 and 4.
        while ((uMask & 1u) != 0)
        {
            uMask >>= 1;
            ++nWidth;
        }
    }
    *pShift = nShift;
    *pWidth = nWidth;
    return S_OK;
}

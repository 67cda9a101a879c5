// Tests of the MATH_ module functions: rounding, distances, tables, turns, lines, rectangles, masks.
#include "Math/MathUtil.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Math/Pt2i.h"
#include "Math/Pt2iList.h"
#include "Math/Rect.h"

// Runs tables of inputs through the MATH_ functions and compares the results with values known
// beforehand; lines, trigonometric tables and logarithms are also swept over whole ranges.
// Functions with output parameters get marker values first, so that a missing or excess write
// shows. MATH_InitTrigTables is called before the degree functions are read. The line checks go
// through LinePoints, which adds a guard slot behind the buffer.
TEST(MathUtil, RoundingTable)
{
    const struct
    {
        double dValue;
        int nExpected;
    } aCases[] = {{2.5, 3}, {-2.5, -2}, {-2.6, -3}, {0.4999, 0}, {-0.5, 0}, {1e12, INT_MAX},
                  {-1e12, INT_MIN}, {NAN, 0}, {0.49999999999999994, 1}}; // the sum rounds to 1
    for (const auto& c : aCases)
        EXPECT_EQ(MATH_Round(c.dValue), c.nExpected) << c.dValue;
    // The float sum is taken in double: 0.49999997f + 0.5 would round up to 1 in single precision.
    EXPECT_EQ(MATH_RoundF(0.49999997f), 0);
    // Halves go up, not away from zero: 2.5 gives 3 but -2.5 gives -2.
    EXPECT_EQ(MATH_RoundF(2.5f), 3);
    EXPECT_EQ(MATH_RoundF(-2.5f), -2);
}

TEST(MathUtil, RoundToMultipleTable)
{
    // Up and down mean towards plus and minus infinity, also below zero: -7 with 5 gives -5 and
    // -10, where plain integer division would lead to -5 both times. Exact multiples stay as they
    // are.
    const struct
    {
        int nValue, nMultiple, nUp, nDown;
    } aCases[] = {{-7, 5, -5, -10}, {10, 5, 10, 10}, {11, 5, 15, 10}, {7, 5, 10, 5}, {-10, 5, -10, -10},
                  {0, 16, 0, 0},    {-1, 16, 0, -16}, {1, 1, 1, 1}};
    for (const auto& c : aCases)
    {
        EXPECT_EQ(MATH_RoundUpToMultiple(c.nValue, c.nMultiple), c.nUp) << c.nValue << " " << c.nMultiple;
        EXPECT_EQ(MATH_RoundDownToMultiple(c.nValue, c.nMultiple), c.nDown) << c.nValue << " " << c.nMultiple;
    }
}

TEST(MathUtil, DistancesTable)
{
    EXPECT_DOUBLE_EQ(MATH_GetDistance(1, 2, 4, 6), 5.0);
    EXPECT_EQ(MATH_GetPointDistance(CPt2i(0, 0), CPt2i(3, 4)), 5);
    EXPECT_EQ(MATH_GetPointDistance(CPt2i(0, 0), CPt2i(1, 1)), 1);  // 1.414
    EXPECT_EQ(MATH_GetPointDistance(CPt2i(0, 0), CPt2i(-2, 1)), 2); // 2.236
    EXPECT_EQ(MATH_GetPointDistance(CPt2i(5, 5), CPt2i(5, 5)), 0);

    EXPECT_FALSE(MATH_IsWithinDistance(CPt2i(0, 0), CPt2i(3, 4), 5)); // 25 is not below 25
    EXPECT_TRUE(MATH_IsWithinDistance(CPt2i(0, 0), CPt2i(3, 4), 6));
    EXPECT_TRUE(MATH_IsWithinDistance(10, 10, 13, 14, 6));
    // The comparison is strict, so even a point and itself are not within distance 0.
    EXPECT_FALSE(MATH_IsWithinDistance(0, 0, 0, 0, 0));
    // Far-apart points must not wrap around into "near".
    EXPECT_FALSE(MATH_IsWithinDistance(CPt2i(-60000, 0), CPt2i(60000, 0), 100));

    // The result is an estimate: (3, 4) gives 6 instead of 5, and (10, 10) gives 13 instead of
    // about 14.1. Signs do not matter, and the rows along one axis are exact.
    const struct
    {
        int dx, dy, nExpected;
    } aApprox[] = {{3, 4, 6}, {0, 9, 9}, {10, 10, 13}, {-10, 10, 13}, {-3, -4, 6}, {100, 0, 100}};
    for (const auto& c : aApprox)
        EXPECT_EQ(MATH_ApproxDistance(c.dx, c.dy), c.nExpected) << c.dx << "," << c.dy;
}

TEST(MathUtil, TrigTablesMatchHighPrecisionValuesAndKnownAngles)
{
    MATH_InitTrigTables();
    for (int i = 0; i < 360; ++i)
    {
        // Recomputed in extended precision: the float entries must not depend on the last bit of the
        // C library's double cosine.
        const double dAngle = i * 3.14159265358979323846 * static_cast<double>(0.0055555557f);
        // The angle uses a single-precision factor near 1/180, so the expected value must be
        // formed with that same factor to match exactly. It is rounded to float only at the end.
        ASSERT_EQ(MATH_CosDeg(i), static_cast<float>(std::cos(static_cast<long double>(dAngle)))) << i;
        ASSERT_EQ(MATH_SinDeg(i), static_cast<float>(std::sin(static_cast<long double>(dAngle)))) << i;
    }
    EXPECT_EQ(MATH_CosDeg(0), 1.0f);
    EXPECT_EQ(MATH_SinDeg(0), 0.0f);
    EXPECT_EQ(MATH_SinDeg(90), 1.0f);
    // The angle is not exactly a quarter turn, so the cosine may miss 0 slightly, while the sine
    // is flat at its peak and still rounds to 1.
    EXPECT_NEAR(MATH_CosDeg(90), 0.0f, 1e-7f);
    EXPECT_EQ(MATH_CosDeg(180), -1.0f);
    EXPECT_NEAR(MATH_SinDeg(30), 0.5f, 1e-7f);
    EXPECT_NEAR(MATH_CosDeg(60), 0.5f, 1e-7f);
    EXPECT_NEAR(MATH_SinDeg(270), -1.0f, 1e-7f);
}

TEST(MathUtil, AngleAtVertexTable)
{
    const double dPi = 3.14159265358979323846;
    // The angle runs from the first point to the second around (cx, cy), so order matters: (1, 0)
    // to (0, 1) is a quarter turn, the reverse three quarters.
    const struct
    {
        double x1, y1, x2, y2, cx, cy, dExpected;
    } aCases[] = {
        {1, 0, 0, 1, 0, 0, dPi / 2},      {0, 1, 1, 0, 0, 0, 3 * dPi / 2}, {1, 0, 1, 0, 0, 0, 0.0},
        {6, 5, 4, 5, 5, 5, dPi},          {11, 10, 10, 9, 10, 10, 3 * dPi / 2}, {0, -1, 1, 0, 0, 0, dPi / 2},
    };
    for (const auto& c : aCases)
    {
        const double d = MATH_GetAngleAtVertex(c.x1, c.y1, c.x2, c.y2, c.cx, c.cy);
        EXPECT_NEAR(d, c.dExpected, 1e-12) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
        // The tolerance above would accept a tiny negative angle; the result has to stay in [0, 2
        // pi).
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 2 * dPi);
    }
}

TEST(MathUtil, ShortestTurnTable)
{
    // Clockwise means rising angles, across 0 as well: 350 to 10 is 20 clockwise. A half turn and
    // no turn both report false. Angles outside 0 to 359 are accepted, so 720 counts as 0.
    const struct
    {
        int nFrom, nTo, nDegrees;
        bool bClockwise;
    } aCases[] = {{350, 10, 20, true}, {10, 350, 20, false}, {90, 270, 180, false}, {45, 45, 0, false},
                  {0, 90, 90, true},   {90, 0, 90, false},   {0, 359, 1, false},    {359, 0, 1, true},
                  {720, 30, 30, true}, {-90, 0, 90, true}};
    for (const auto& c : aCases)
    {
        // -1 is no possible turn, so an output left unset fails the check below.
        int nDegrees = -1;
        EXPECT_EQ(MATH_GetShortestTurn(c.nFrom, c.nTo, nDegrees), c.bClockwise) << c.nFrom << "->" << c.nTo;
        EXPECT_EQ(nDegrees, c.nDegrees) << c.nFrom << "->" << c.nTo;
    }
}

namespace
{
std::vector<CPt2i> LinePoints(int x1, int y1, int x2, int y2, int nMax)
{
    std::vector<CPt2i> points(nMax + 1, CPt2i(-99, -99)); // one guard slot past nMax
    // The vector shrinks to the reported count plus one, which makes back() the slot just behind
    // the last point. With five points that is the sixth slot, and it must still hold the marker.
    points.resize(MATH_GetLinePoints(x1, y1, x2, y2, points.data(), nMax) + 1);
    EXPECT_EQ(points.back(), CPt2i(-99, -99)) << "written past the count";
    points.pop_back();
    return points;
}
} // namespace

TEST(MathUtil, LinePointsTable)
{
    // A tie goes towards the end point, so a line and its reverse can differ: from (0, 0) to (4,
    // 2) the point at x = 3 is (3, 2), on the way back it is (3, 1). Steep lines step along y
    // instead, and a small nMax keeps just the first points.
    const struct
    {
        int x1, y1, x2, y2, nMax;
        std::vector<CPt2i> expected;
    } aCases[] = {
        {0, 0, 4, 2, 100, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {0, 0, 2, 2, 100, {{0, 0}, {1, 1}, {2, 2}}},
        {0, 0, 0, 0, 100, {{0, 0}}},
        {0, 0, 4, 2, 2, {{0, 0}, {1, 1}}},
        {4, 2, 0, 0, 100, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {0, 0, 1, 3, 100, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {3, 5, 3, 1, 100, {{3, 5}, {3, 4}, {3, 3}, {3, 2}, {3, 1}}},
        {-2, 0, 2, 0, 100, {{-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}}},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2);
        EXPECT_EQ(LinePoints(c.x1, c.y1, c.x2, c.y2, c.nMax), c.expected);
        // MATH_AddLinePoints takes no limit, so the row cut off at two points cannot be compared
        // with it.
        if (c.nMax == 100) // all points
        {
            CPt2iList list;
            // An element already in the list shows that the points are appended and do not replace
            // the content.
            list.push_back(CPt2i(7, 7));
            MATH_AddLinePoints(c.x1, c.y1, c.x2, c.y2, list);
            std::vector<CPt2i> appended(list.begin(), list.end());
            ASSERT_EQ(appended.size(), c.expected.size() + 1);
            EXPECT_EQ(std::vector<CPt2i>(appended.begin() + 1, appended.end()), c.expected);
        }
    }
    CPt2i pt;
    // No room and no buffer both yield a count of 0.
    EXPECT_EQ(MATH_GetLinePoints(0, 0, 5, 5, &pt, 0), 0);
    EXPECT_EQ(MATH_GetLinePoints(0, 0, 5, 5, nullptr, 4), 0);
}

TEST(MathUtil, LinePointsAreConnectedAndEndAtTheTarget)
{
    // The 15 x 15 targets around the start cover every octant, the axes, the diagonals and the
    // start itself.
    for (int x2 = -7; x2 <= 7; ++x2)
        for (int y2 = -7; y2 <= 7; ++y2)
        {
            const std::vector<CPt2i> points = LinePoints(1, -1, x2, y2, 64);
            // One point per step along the longer axis, plus the start: (1, -1) to (-7, 7) takes 8
            // steps and has 9 points, well below the limit of 64.
            ASSERT_EQ(points.size(), size_t(std::max(std::abs(x2 - 1), std::abs(y2 + 1)) + 1));
            ASSERT_EQ(points.front(), CPt2i(1, -1));
            ASSERT_EQ(points.back(), CPt2i(x2, y2));
            for (size_t i = 1; i < points.size(); ++i)
            {
                ASSERT_LE(std::abs(points[i].x - points[i - 1].x), 1);
                ASSERT_LE(std::abs(points[i].y - points[i - 1].y), 1);
            }
        }
}

TEST(MathUtil, ClampToRectTestsTheFarEdgeFirst)
{
    const CRect rect(0, 0, 100, 50);
    // With width 6 and margin 5 the limits cross: the left one is 5, the right one 1. A value of 3
    // exceeds 1 and becomes 1, and the left limit must not move it on to 5.
    const struct
    {
        CRect rect;
        CPt2i pt;
        int nMargin;
        CPt2i expected;
    } aCases[] = {
        {rect, {50, 25}, 5, {50, 25}},   {rect, {120, 25}, 5, {95, 25}}, {rect, {-3, 25}, 5, {5, 25}},
        {rect, {50, 60}, 5, {50, 45}},   {rect, {50, 2}, 5, {50, 5}},    {rect, {-1, -1}, 0, {0, 0}},
        {CRect(0, 0, 6, 6), {10, 10}, 5, {1, 1}}, // too narrow: right - margin wins
        {CRect(0, 0, 6, 6), {3, 3}, 5, {1, 1}},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(MATH_ClampToRect(c.rect, c.pt, c.nMargin), c.expected) << c.pt.x << "," << c.pt.y;
}

TEST(MathUtil, LineCrossesRectTable)
{
    const CRect rect(10, 10, 20, 20);
    // Only the segment counts, not the endless line through it. The border is not treated alike
    // everywhere: running along the top edge is a crossing, while a vertical segment that ends on
    // that edge is not.
    const struct
    {
        CPt2i a, b;
        bool bExpected;
        const char* pszWhat;
    } aCases[] = {
        {{0, 15}, {30, 15}, true, "straight through"},
        {{0, 0}, {30, 30}, true, "diagonal through"},
        {{0, 30}, {30, 0}, true, "diagonal the other way"},
        {{0, 0}, {30, 5}, false, "passes above"},
        {{12, 12}, {18, 18}, true, "wholly inside"},
        {{0, 10}, {30, 10}, true, "along the top edge"},
        {{15, 0}, {15, 30}, true, "vertical through"},
        {{15, 0}, {15, 5}, false, "vertical above"},
        {{15, 0}, {15, 10}, false, "vertical, only touching the top edge"},
        {{30, 15}, {0, 15}, true, "right to left"},
        {{30, 25}, {0, 5}, true, "right to left, sloped"},
        {{0, 15}, {5, 15}, false, "ends before the rectangle"},
        {{25, 15}, {40, 15}, false, "starts after the rectangle"},
        {{5, 0}, {5, 30}, false, "vertical, left of the rectangle"},
        {{25, 0}, {25, 30}, false, "vertical, right of the rectangle"},
        {{40, 15}, {25, 15}, false, "reversed, after the rectangle"},
    };
    for (const auto& c : aCases)
    {
        EXPECT_EQ(MATH_LineCrossesRect(c.a, c.b, rect), c.bExpected) << c.pszWhat;
        // Swapping the ends must not change the answer, so each row also covers the opposite
        // direction.
        EXPECT_EQ(MATH_LineCrossesRect(c.b, c.a, rect), c.bExpected) << c.pszWhat << " (swapped)";
    }
}

TEST(MathUtil, MaskShiftAndWidthTable)
{
    // The shift is the position of the lowest set bit, the width the length of the unbroken run
    // from there. 0xF800 gives 11 and 5; 0x0F0F gives 4, not 8, because the run ends at the gap.
    // An empty mask gives 0 for both.
    const struct
    {
        uint32_t uMask;
        int nShift, nWidth;
    } aCases[] = {{0xF800, 11, 5}, {0x07E0, 5, 6}, {0x001F, 0, 5}, {0x00FF0000, 16, 8}, {0, 0, 0},
                  {0xFF000000u, 24, 8}, {0x80000000u, 31, 1}, {0xFFFFFFFFu, 0, 32}, {0x0F0F, 0, 4}};
    for (const auto& c : aCases)
    {
        int nShift = -1;
        int nWidth = -1;
        EXPECT_EQ(MATH_GetMaskShiftAndWidth(c.uMask, &nShift, &nWidth), S_OK);
        EXPECT_EQ(nShift, c.nShift) << std::hex << c.uMask;
        EXPECT_EQ(nWidth, c.nWidth) << std::hex << c.uMask;
    }
    int n = 0;
    // Both outputs are required; a null in either place is refused.
    EXPECT_EQ(MATH_GetMaskShiftAndWidth(0xF800, nullptr, &n), E_INVALIDARG);
    EXPECT_EQ(MATH_GetMaskShiftAndWidth(0xF800, &n, nullptr), E_INVALIDARG);
}

TEST(MathLog, CorrectlyRoundedTable)
{
    // Exact results worked out in 80-digit decimal arithmetic; the first four are cases where a
    // common C library result is one unit in the last place off.
    const struct
    {
        // The inputs include the smallest positive double, a very large one and values next to 1,
        // where the logarithm is close to 0 and small errors weigh most.
        double x, dExpected;
    } aCases[] = {
        {0x1.2354d8bf1ffacp-28, -0x1.34761db8bd24cp+4}, {0x1.23ce01fda93e2p-22, -0x1.e3c95d47ee36fp+3},
        {0x1.3601e3455019ap-18, -0x1.89209bf1a4fefp+3}, {0x1.0b88ceca6d572p-17, -0x1.77a96be8a285fp+3},
        {0.5, -0x1.62e42fefa39efp-1},                   {0.1, -0x1.26bb1bbb55515p+1},
        {0.75, -0x1.269621134db92p-2},                  {1e-9, -0x1.4b927f32bffb8p+4},
        {0.999999, -0x1.0c6f82d74d230p-20},             {1.0000001, 0x1.ad7f2847b6492p-24},
        {3.0, 0x1.193ea7aad030bp+0},                    {1e300, 0x1.5963447f87fb5p+9},
        {5e-324, -0x1.74385446d71c3p+9},                {1.0, 0.0},
        {2.0, 0x1.62e42fefa39efp-1},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(MATH_Log(c.x), c.dExpected) << std::hexfloat << c.x;
    // The ends of the domain follow the usual rules: minus infinity at 0, NaN below it.
    EXPECT_EQ(MATH_Log(0.0), -INFINITY);
    EXPECT_EQ(MATH_Log(INFINITY), INFINITY);
    EXPECT_TRUE(std::isnan(MATH_Log(-1.0)));
    EXPECT_TRUE(std::isnan(MATH_Log(NAN)));
}

TEST(MathLog, WithinOneUnitOfTheLibraryAcrossTheDrawRange)
{
    int nDifferent = 0;
    int nCount = 0;
    // The loop steps through bit patterns from 2^-31 up to just below 2, not through evenly spaced
    // values, so each power of two gets about the same number of samples, however small its
    // numbers are.
    for (uint64_t uBits = 0x3e00000000000000ull; uBits < 0x4000000000000000ull;
         uBits += 0x00000034a3b0c2d1ull, ++nCount)
    {
        double x;
        std::memcpy(&x, &uBits, sizeof x);
        const double dLibrary = std::log(x);
        const double d = MATH_Log(x);
        if (d != dLibrary)
        {
            ++nDifferent;
            // One step from d towards the library value must land on it, so the two are direct
            // neighbours.
            ASSERT_EQ(std::nextafter(d, dLibrary), dLibrary) << std::hexfloat << x;
        }
    }
    // Guards against a changed step or range that would leave the loop with too few samples to
    // mean anything.
    EXPECT_GT(nCount, 100000);
    // Differences of one unit are allowed, but in no more than one sample out of a thousand.
    EXPECT_LE(nDifferent, nCount / 1000);
}

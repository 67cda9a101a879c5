// Tests of the geometry functions: bounding boxes, 2D triangle overlap and the squared distances.
#include "Math/Geometry.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

// Checks the geometry functions against tables worked out by hand and, for the point to triangle
// distance, against a brute-force search. Triangles are given as a base point and two edge
// vectors, so a point on one is base + s e0 + t e1, with s and t at least 0 and s + t at most 1.
// Where a function returns both a distance and parameters, the tests check the two against each
// other or against the table.
TEST(Geometry, BoundingBox)
{
    const CVec3f aPoints[] = {{1, 2, 3}, {-1, 5, 0}, {4, -2, 7}, {0, 0, -9}};
    CVec3f vMin, vMax;
    MATH_GetBoundingBox(4, aPoints, vMin, vMax);
    EXPECT_FALSE(vMin != CVec3f(-1, -2, -9));
    EXPECT_FALSE(vMax != CVec3f(4, 5, 7));
    MATH_GetBoundingBox(1, aPoints, vMin, vMax);
    EXPECT_FALSE(vMin != aPoints[0]);
    EXPECT_FALSE(vMax != aPoints[0]);
    CVec3f untouched(9, 9, 9);
    // With no points there is no box, and the minimum passed in must stay as it was.
    MATH_GetBoundingBox(0, aPoints, untouched, vMax);
    EXPECT_FALSE(untouched != CVec3f(9, 9, 9));
}

TEST(Geometry, TrianglesIntersect2DTable)
{
    const struct
    {
        CVec2f a[3];
        CVec2f b[3];
        bool bIntersect;
        const char* pszWhat;
    } aCases[] = {
        {{{0, 0}, {2, 0}, {0, 2}}, {{2, 0}, {4, 0}, {2, 2}}, true, "shared vertex"},
        {{{0, 0}, {2, 0}, {0, 2}}, {{2.1f, 0}, {4.1f, 0}, {2.1f, 2}}, false, "moved apart"},
        {{{0, 0}, {4, 0}, {0, 4}}, {{1, 1}, {2, 1}, {1, 2}}, true, "one inside the other"},
        {{{0, 0}, {4, 0}, {0, 4}}, {{1, -1}, {3, 1}, {-1, 3}}, true, "crossing edges"},
        {{{0, 0}, {2, 0}, {0, 2}}, {{1, 1}, {3, 1}, {1, 3}}, true, "vertex on the hypotenuse"},
        {{{0, 0}, {2, 0}, {0, 2}}, {{1.1f, 1.1f}, {3, 1}, {1, 3}}, false, "just beyond the hypotenuse"},
        {{{0, 0}, {2, 0}, {0, 2}}, {{0, -3}, {2, -3}, {0, -1}}, false, "below"},
    };
    // Touching counts as overlap: (1, 1) lies on the hypotenuse x + y = 2, while (1.1, 1.1) sums
    // to 2.2 and misses.
    for (const auto& c : aCases)
    {
        EXPECT_EQ(MATH_TrianglesIntersect2D(c.a, c.b), c.bIntersect) << c.pszWhat;
        // The order must not matter, although the line that separates two triangles may lie along
        // an edge of either one.
        EXPECT_EQ(MATH_TrianglesIntersect2D(c.b, c.a), c.bIntersect) << c.pszWhat << " (swapped)";
    }
}

TEST(Geometry, PointTriangleDistanceInEveryRegion)
{
    // Triangle (0,0,0), (1,0,0), (0,1,0); points above each of the seven regions.
    const CVec3f base(0, 0, 0), e0(1, 0, 0), e1(0, 1, 0);
    const struct
    {
        CVec3f p;
        float fSqr, s, t;
        const char* pszRegion;
    } aCases[] = {
        {{0.25f, 0.25f, 2}, 4, 0.25f, 0.25f, "0 inside"},
        {{1, 1, 0}, 0.5f, 0.5f, 0.5f, "1 beyond the hypotenuse"},
        {{-1, 3, 0}, 5, 0, 1, "2 beyond the far corner of t"},
        {{-2, 0.5f, 1}, 5, 0, 0.5f, "3 left of edge s = 0"},
        {{-1, -2, 0}, 5, 0, 0, "4 beyond the base"},
        {{0.5f, -3, 0}, 9, 0.5f, 0, "5 below edge t = 0"},
        {{3, -1, 0}, 5, 1, 0, "6 beyond the far corner of s"},
    };
    // In region 2 the point (-1, 3, 0) is nearest to the corner (0, 1, 0): 1 + 4 = 5. In region 1
    // the point (1, 1, 0) is nearest to (0.5, 0.5, 0): 0.25 + 0.25 = 0.5.
    for (const auto& c : aCases)
    {
        // Start values outside the valid range, so that an output left unwritten is noticed.
        float s = -1, t = -1;
        EXPECT_FLOAT_EQ(MATH_SqrDistancePointTriangle(c.p, base, e0, e1, &s, &t), c.fSqr) << c.pszRegion;
        EXPECT_FLOAT_EQ(s, c.s) << c.pszRegion;
        EXPECT_FLOAT_EQ(t, c.t) << c.pszRegion;
    }
    // Both parameter outputs may be null; the distance is still returned.
    EXPECT_FLOAT_EQ(MATH_SqrDistancePointTriangle(CVec3f(0, 0, 3), base, e0, e1, nullptr, nullptr), 9.0f);
}

TEST(Geometry, PointTriangleDistanceIsTheMinimumOverTheTriangle)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    const CVec3f base(0.2f, -0.4f, 0.1f), e0(1.5f, 0.3f, -0.2f), e1(-0.4f, 1.1f, 0.6f);
    for (int n = 0; n < 200; ++n)
    {
        const CVec3f p(coordinate(random), coordinate(random), coordinate(random));
        float s = 0, t = 0;
        const float fSqr = MATH_SqrDistancePointTriangle(p, base, e0, e1, &s, &t);
        // These three bounds keep the point inside the triangle; the slack in the last allows for
        // rounding of the sum.
        ASSERT_GE(s, 0.0f);
        ASSERT_GE(t, 0.0f);
        ASSERT_LE(s + t, 1.0f + 1e-6f);
        const CVec3f closest = base + s * e0 + t * e1;
        // The distance must be the one actually reached at the returned s and t.
        ASSERT_NEAR((p - closest).SquaredLength(), fSqr, 1e-4f);
        float fBest = 1e30f;
        // Tries a grid of 1891 points over the triangle, with i + j <= 60 keeping s + t at most 1.
        for (int i = 0; i <= 60; ++i)
            for (int j = 0; i + j <= 60; ++j)
                fBest = std::min(fBest, (p - (base + (i / 60.0f) * e0 + (j / 60.0f) * e1)).SquaredLength());
        // Checked on one side only: the grid can miss the nearest point, so its best may be larger
        // than the result but not smaller beyond rounding.
        ASSERT_LE(fSqr, fBest + 1e-4f);
    }
}

TEST(Geometry, LineSegmentDistanceTable)
{
    const struct
    {
        CVec3f lo, ld, so, sd;
        float fSqr, lineT, segT;
        const char* pszWhat;
    } aCases[] = {
        {{0, 0, 0}, {1, 0, 0}, {2, -1, 3}, {0, 2, 0}, 9, 2, 0.5f, "crossing at height 3"},
        {{0, 0, 0}, {1, 0, 0}, {2, 1, 1}, {0, 2, 0}, 2, 2, 0, "segment starts beyond"},
        {{0, 0, 0}, {1, 0, 0}, {2, -3, 1}, {0, 2, 0}, 2, 2, 1, "segment ends before"},
        {{0, 0, 0}, {2, 0, 0}, {5, 0, 4}, {3, 0, 0}, 16, 2.5f, 0, "parallel"},
    };
    // The line parameter counts in lengths of the direction: in the parallel case the segment
    // starts at x = 5 and the direction is 2 long, so it is 2.5. All points of that segment are
    // equally near, and its start is the one expected.
    for (const auto& c : aCases)
    {
        float fLineT = -9, fSegT = -9;
        EXPECT_FLOAT_EQ(MATH_SqrDistanceLineSegment(c.lo, c.ld, c.so, c.sd, &fLineT, &fSegT), c.fSqr) << c.pszWhat;
        EXPECT_FLOAT_EQ(fLineT, c.lineT) << c.pszWhat;
        EXPECT_FLOAT_EQ(fSegT, c.segT) << c.pszWhat;
    }
    float fSegT = -1;
    EXPECT_FLOAT_EQ(MATH_SqrDistanceLineSegment(CVec3f(1, 1, 0), CVec3f(), CVec3f(0, 0, 0), CVec3f(2, 0, 0),
                                                nullptr, &fSegT),
                    1.0f); // a line of no direction is a point
    // The point (1, 1, 0) is nearest to (1, 0, 0), half way along the segment.
    EXPECT_FLOAT_EQ(fSegT, 0.5f);
}

TEST(Geometry, LineTriangleDistanceAndIntersection)
{
    const CVec3f base(0, 0, 0), e0(4, 0, 0), e1(0, 4, 0);
    const struct
    {
        CVec3f o, d;
        bool bHit;
        CVec3f point;
        float fSqr;
        const char* pszWhat;
    } aCases[] = {
        {{1, 1, 5}, {0, 0, -1}, true, {1, 1, 0}, 0, "straight down through"},
        {{1, 1, -5}, {0, 0, -1}, true, {1, 1, 0}, 0, "behind the origin: the line is unbounded"},
        {{0, 0, 3}, {1, 0.5f, -1.5f}, true, {2, 1, 0}, 0, "slanted"},
        {{5, 5, 5}, {0, 0, -1}, false, {}, 18, "misses beyond the hypotenuse"},
        {{-1, 1, 2}, {0, 1, 0}, false, {}, 5, "parallel to the plane, left of it"},
        {{1, 1, 2}, {1, 0, 0}, false, {}, 4, "parallel to the plane, above it"},
    };
    // The slanted line reaches the plane at parameter 2: (0, 0, 3) + 2 (1, 0.5, -1.5) = (2, 1, 0).
    // The miss at (5, 5) is nearest to (2, 2) on the hypotenuse: 9 + 9 = 18.
    for (const auto& c : aCases)
    {
        // A value no case expects, so that a miss can be seen to leave the point untouched.
        CVec3f point(-7, -7, -7);
        EXPECT_EQ(MATH_FindLineTriangleIntersection(c.o, c.d, base, e0, e1, point), c.bHit) << c.pszWhat;
        if (c.bHit)
        {
            EXPECT_NEAR(point.x, c.point.x, 1e-5f) << c.pszWhat;
            EXPECT_NEAR(point.y, c.point.y, 1e-5f) << c.pszWhat;
            EXPECT_NEAR(point.z, c.point.z, 1e-5f) << c.pszWhat;
        }
        else
            EXPECT_FALSE(point != CVec3f(-7, -7, -7)) << c.pszWhat;
        float fLineT = 0, s = 0, t = 0;
        const float fSqr = MATH_SqrDistanceLineTriangle(c.o, c.d, base, e0, e1, &fLineT, &s, &t);
        EXPECT_NEAR(fSqr, c.fSqr, 1e-5f) << c.pszWhat;
        const CVec3f onLine = c.o + fLineT * c.d;
        const CVec3f onTriangle = base + s * e0 + t * e1;
        // A parallel line can have many equally near pairs of points, so the pair is checked by
        // its distance and not by fixed parameters.
        EXPECT_NEAR((onLine - onTriangle).SquaredLength(), fSqr, 1e-4f) << c.pszWhat;
    }
}

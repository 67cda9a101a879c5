// Tests of the plane, its side test, normalisation and the sphere-behind-plane test.
#include "Math/Plane3f.h"

#include <gtest/gtest.h>

#include "Math/Geometry.h"

// Checks planes stored as a normal and a constant, where a point p lies on the plane when normal *
// p equals the constant. WhichSide gives 1 in front, 2 behind and 0 on the plane, and the sphere
// test measures the same signed distance against a radius.
TEST(Plane3f, ThroughThreePointsAndSides)
{
    const CPlane3f plane(CVec3f(0, 0, 0), CVec3f(1, 0, 0), CVec3f(0, 1, 0));
    EXPECT_FALSE(plane.m_vNormal != CVec3f(0, 0, 1));
    EXPECT_EQ(plane.m_fConstant, 0.0f);
    const struct
    {
        CVec3f p;
        int nSide;
    } aCases[] = {{{0, 0, -2}, 2}, {{5, -3, 0.5f}, 1}, {{7, 8, 0}, 0}};
    for (const auto& c : aCases)
        EXPECT_EQ(plane.WhichSide(c.p), c.nSide);

    // The normal is the cross product of the edges from the first point, (0, 0, 1) x (1, 0, 0) =
    // (0, 1, 0), so swapping the last two points would flip it.
    const CPlane3f raised(CVec3f(0, 5, 0), CVec3f(0, 5, 1), CVec3f(1, 5, 0));
    EXPECT_FALSE(raised.m_vNormal != CVec3f(0, 1, 0));
    EXPECT_EQ(raised.m_fConstant, 5.0f);
    EXPECT_EQ(raised.WhichSide(CVec3f(100, 4, -100)), 2);
}

TEST(Plane3f, NormalizeScalesNormalAndConstantTogether)
{
    // The normal has length 5, so the constant becomes 10 / 5 = 2 and the plane stays where it
    // was.
    CPlane3f plane(CVec3f(0, 3, 4), 10.0f);
    plane.Normalize();
    EXPECT_FLOAT_EQ(plane.m_vNormal.y, 0.6f);
    EXPECT_FLOAT_EQ(plane.m_vNormal.z, 0.8f);
    EXPECT_FLOAT_EQ(plane.m_fConstant, 2.0f);
    CPlane3f degenerate(CVec3f(0, 0, 0), 1.0f);
    degenerate.Normalize();
    EXPECT_EQ(degenerate.m_fConstant, 1.0f); // left alone, no infinities
}

TEST(Plane3f, SphereBehindPlaneTable)
{
    const struct
    {
        CPlane3f plane;
        CVec3f centre;
        float fRadius;
        bool bUnitNormal;
        bool bBehind;
    } aCases[] = {
        {{{0, 0, 1}, 0}, {0, 0, -2}, 2.0f, true, true},   // touching from behind counts
        {{{0, 0, 1}, 0}, {0, 0, -2}, 2.5f, true, false},  // reaches through the plane
        {{{0, 0, 1}, 0}, {0, 0, 3}, 1.0f, true, false},   // in front
        {{{0, 0, 4}, 8}, {0, 0, -1}, 2.5f, false, true},  // z = 2 plane, scaled normal
        {{{0, 0, 4}, 8}, {0, 0, -1}, 3.5f, false, false},
        {{{0, 0, 4}, 8}, {0, 0, -1}, 2.5f, true, true},   // taken as given: 4 * -1 - 8 = -12
        {{{0, 0, 0}, 5}, {0, 0, -100}, 1.0f, false, false}, // no normal: nothing is culled
    };
    // A sphere is behind when its signed distance is at most minus the radius. For the scaled
    // normal that distance is (4 * -1 - 8) / 4 = -3, which clears radius 2.5 but not 3.5.
    for (const auto& c : aCases)
        EXPECT_EQ(MATH_IsSphereBehindPlane(c.plane, c.centre, c.fRadius, c.bUnitNormal), c.bBehind)
            << c.centre.z << " r " << c.fRadius;
}

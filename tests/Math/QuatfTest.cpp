// Tests of the rotation quaternion and its conversions.
#include "Math/Quatf.h"

#include <cmath>

#include <gtest/gtest.h>

#include "Math/Geometry.h"

TEST(Quatf, AngleAxisTable)
{
    const struct
    {
        float fAngle;
        CVec3f axis;
    } aCases[] = {{MATH_HALF_PI, {0, 0, 1}}, {1.0f, {0.6f, 0.8f, 0}}, {3.0f, {0, -1, 0}}, {0.25f, {1, 0, 0}}};
    for (const auto& c : aCases)
    {
        CQuatf q;
        q.FromAngleAxis(c.fAngle, c.axis);
        EXPECT_NEAR(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, 1.0f, 1e-6f);
        float fAngle = 0;
        CVec3f axis;
        q.ToAngleAxis(fAngle, axis);
        EXPECT_NEAR(fAngle, c.fAngle, 1e-5f);
        EXPECT_NEAR(axis.x, c.axis.x, 1e-5f);
        EXPECT_NEAR(axis.y, c.axis.y, 1e-5f);
        EXPECT_NEAR(axis.z, c.axis.z, 1e-5f);
    }
    float fAngle = 9;
    CVec3f axis;
    CQuatf(1, 0, 0, 0).ToAngleAxis(fAngle, axis);
    EXPECT_EQ(fAngle, 0.0f);
    EXPECT_FALSE(axis != CVec3f(1, 0, 0));
    CQuatf(-1.5f, 0, 1, 0).ToAngleAxis(fAngle, axis); // w beyond -1 is taken as a full turn
    EXPECT_EQ(fAngle, MATH_TWO_PI);
    CQuatf(1.5f, 0, 1, 0).ToAngleAxis(fAngle, axis);
    EXPECT_EQ(fAngle, 0.0f);
}

TEST(Quatf, MatrixConversionsAgreeWithRotatingVectors)
{
    // Angles that make each branch of the matrix conversion (trace > 0; largest diagonal 0, 1, 2).
    const struct
    {
        float fAngle;
        CVec3f axis;
    } aCases[] = {{0.5f, {0, 0, 1}}, {3.0f, {1, 0, 0}}, {3.0f, {0, 1, 0}}, {3.0f, {0, 0, 1}},
                  {2.5f, {0.48f, 0.6f, 0.64f}}};
    const CVec3f probe(0.3f, -0.7f, 0.2f);
    for (const auto& c : aCases)
    {
        CQuatf q;
        q.FromAngleAxis(c.fAngle, c.axis);
        const CMat3f m = q.ToRotationMatrix();
        CQuatf back;
        back.FromRotationMatrix(m);
        // q and -q are the same rotation.
        const float fSign = back.w * q.w + back.x * q.x + back.y * q.y + back.z * q.z < 0 ? -1.0f : 1.0f;
        EXPECT_NEAR(fSign * back.w, q.w, 1e-5f);
        EXPECT_NEAR(fSign * back.x, q.x, 1e-5f);
        EXPECT_NEAR(fSign * back.y, q.y, 1e-5f);
        EXPECT_NEAR(fSign * back.z, q.z, 1e-5f);
        // Rodrigues: v cos a + (k x v) sin a + k (k . v)(1 - cos a).
        const CVec3f k = c.axis;
        const float ca = std::cos(c.fAngle), sa = std::sin(c.fAngle);
        const CVec3f expected = ca * probe + sa * k.Cross(probe) + ((1 - ca) * k.Dot(probe)) * k;
        const CVec3f rotated = m * probe;
        EXPECT_NEAR(rotated.x, expected.x, 1e-5f);
        EXPECT_NEAR(rotated.y, expected.y, 1e-5f);
        EXPECT_NEAR(rotated.z, expected.z, 1e-5f);
    }
}

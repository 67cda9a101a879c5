// Tests of the oriented 2D box and the 2x2 matrix that turns its axes.
#include "Math/OBox2f.h"

#include <gtest/gtest.h>

#include "Math/Geometry.h"
#include "Math/Mat2f.h"

// Checks the box corners and the 2x2 matrix on small cases worked out by hand. The unturned box is
// compared exactly, the turned values with a tolerance, because the cosine of a float half pi is
// not exactly zero.
TEST(OBox2f, CornersOfAxisAlignedAndTurnedBoxes)
{
    const COBox2f box(CVec2f(10, 20), CVec2f(1, 0), CVec2f(0, 1), 3, 2);
    CVec2f aCorners[4];
    box.GetCorners(aCorners);
    // The corners start at minus both axes, (10 - 3, 20 - 2), and step along the first axis before
    // the second.
    const CVec2f aExpected[4] = {{7, 18}, {13, 18}, {13, 22}, {7, 22}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(aCorners[i].x, aExpected[i].x) << i;
        EXPECT_EQ(aCorners[i].y, aExpected[i].y) << i;
    }
    CMat2f turn;
    turn.FromAngle(MATH_HALF_PI);
    const COBox2f turned(CVec2f(0, 0), turn * CVec2f(1, 0), turn * CVec2f(0, 1), 3, 2);
    turned.GetCorners(aCorners);
    // The order follows the axes, now (0, 1) and (-1, 0), so the first corner is (2, -3).
    const CVec2f aTurned[4] = {{2, -3}, {2, 3}, {-2, 3}, {-2, -3}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(aCorners[i].x, aTurned[i].x, 1e-6f) << i;
        EXPECT_NEAR(aCorners[i].y, aTurned[i].y, 1e-6f) << i;
    }
}

TEST(Mat2f, RotationAndSolve)
{
    CMat2f m;
    m.FromAngle(MATH_HALF_PI);
    const CVec2f v = m * CVec2f(1, 0);
    EXPECT_NEAR(v.x, 0.0f, 1e-7f);
    EXPECT_NEAR(v.y, 1.0f, 1e-7f);

    // Stands for 2x + y = 5 and x + 3y = 10.
    const CMat2f a(2, 1, 1, 3);
    CVec2f x;
    ASSERT_TRUE(a.Solve(CVec2f(5, 10), x));
    EXPECT_FLOAT_EQ(x.x, 1.0f);
    EXPECT_FLOAT_EQ(x.y, 3.0f);
    // The determinant is 1 * 4 - 2 * 2 = 0.
    const CMat2f singular(1, 2, 2, 4);
    x = CVec2f(7, 7);
    EXPECT_FALSE(singular.Solve(CVec2f(1, 1), x));
    EXPECT_EQ(x.x, 7.0f); // untouched
}

// Tests of the shape objects (line, rectangle, polygon): bounding boxes and default layers.
#include <gtest/gtest.h>

#include "Engine/DDLine.h"
#include "Engine/DDPolygon.h"
#include "Engine/DDRectangle.h"
#include "Math/Pt2iList.h"

namespace {

TEST(RenderShapesTest, LineBoxSpansBothPointsWithoutPlusOne)
{
    CDDLine line;
    // A layer of -1 asks for the default, which for a line is its lower end: the larger of 50 and
    // 20. The line runs upwards, so its box has to sort the two y values while start and end stay
    // as given.
    line.Set(CPt2i(10, 50), CPt2i(40, 20), 0x00FF00, -1);
    EXPECT_EQ(line.GetRect(), CRect(10, 20, 40, 50));
    EXPECT_EQ(line.GetLayer(), 50);
    EXPECT_EQ(line.GetStart(), CPt2i(10, 50));
    EXPECT_EQ(line.GetEnd(), CPt2i(40, 20));
    EXPECT_TRUE(line.HasFlags(RENDER_FLAG_LINE));
    EXPECT_FALSE(line.IsSprite());

    line.Set(CPt2i(5, 5), CPt2i(5, 5), 0, 7);
    EXPECT_EQ(line.GetRect(), CRect(5, 5, 5, 5));
    EXPECT_EQ(line.GetLayer(), 7);
}

TEST(RenderShapesTest, RectangleIsKeptAsGiven)
{
    CDDRectangle rect;
    // The left edge lies right of the right edge and is not swapped, yet the width comes out
    // positive: 30 to 10 gives 20. The default layer is the top, 40.
    rect.Set(CRect(30, 40, 10, 90), 0xFFFFFF, -1);
    EXPECT_EQ(rect.GetRectangle(), CRect(30, 40, 10, 90));
    EXPECT_EQ(rect.GetX(), 30);
    EXPECT_EQ(rect.GetY(), 40);
    EXPECT_EQ(rect.GetWidth(), 20);
    EXPECT_EQ(rect.GetHeight(), 50);
    EXPECT_EQ(rect.GetLayer(), 40);

    // Only Set chooses a layer; SetRect leaves it at 40 although the new top is 0.
    rect.SetRect(CRect(0, 0, 8, 4));
    EXPECT_EQ(rect.GetRect(), CRect(0, 0, 8, 4));
    EXPECT_EQ(rect.GetLayer(), 40);
}

TEST(RenderShapesTest, PolygonBoxAndPoints)
{
    CPt2iList points;
    points.push_back(CPt2i(10, 30));
    points.push_back(CPt2i(-4, 12));
    points.push_back(CPt2i(25, 60));
    CDDPolygon polygon;
    // The default layer of a polygon is the top of its box, 12, where a line takes its bottom.
    polygon.Set(points, 0x123456, -1);
    EXPECT_EQ(polygon.GetRect(), CRect(-4, 12, 25, 60));
    EXPECT_EQ(polygon.GetLayer(), 12);
    ASSERT_EQ(polygon.GetPoints().GetCount(), 3);
    EXPECT_EQ(polygon.GetPoints().GetPoint(1), CPt2i(-4, 12));

    CPt2iList single;
    single.push_back(CPt2i(3, 4));
    // A second Set replaces the earlier points, and a single point gives a box of no size.
    polygon.Set(single, 0, 2);
    EXPECT_EQ(polygon.GetRect(), CRect(3, 4, 3, 4));
    EXPECT_EQ(polygon.GetLayer(), 2);
}

} // namespace

// Tests of CPt2iArray: offsets from the reference point, copies and the empty array.
#include "Math/Pt2iArray.h"

#include <gtest/gtest.h>

#include "Math/Pt2iList.h"
#include "MathPrinters.h"

namespace {

CPt2iList MakeList(std::initializer_list<CPt2i> points)
{
    CPt2iList list;
    for (const CPt2i& pt : points) list.push_back(pt);
    return list;
}

} // namespace

TEST(Pt2iArrayTest, SetAroundTheCentroidKeepsOffsets)
{
    CPt2iArray array;
    // Without a given reference the centroid is used: ((10 + 12) / 2, (10 + 14) / 2) = (11, 12).
    array.Set(MakeList({{10, 10}, {12, 14}}));
    EXPECT_EQ(array.GetReferencePoint(), CPt2i(11, 12));
    ASSERT_EQ(array.GetCount(), 2);
    EXPECT_EQ(array.GetPoint(0) - array.GetReferencePoint(), CPt2i(-1, -2));
    EXPECT_EQ(array.GetPoint(1) - array.GetReferencePoint(), CPt2i(1, 2));
    // GetPoint gives absolute positions, so the offset (-1, -2) comes back as (10, 10).
    EXPECT_EQ(array.GetPoint(0), CPt2i(10, 10));
    EXPECT_EQ(array.GetPoint(1), CPt2i(12, 14));

    CPt2iArray copy;
    // Copying carries the reference point along with the points.
    copy.Set(array);
    EXPECT_EQ(copy.GetReferencePoint(), CPt2i(11, 12));
    EXPECT_EQ(copy.GetPoint(0), CPt2i(10, 10));
    EXPECT_EQ(copy.GetPoint(1), CPt2i(12, 14));
}

TEST(Pt2iArrayTest, SetWithAGivenReferenceReplacesTheOldArray)
{
    CPt2iArray array;
    array.Set(MakeList({{1, 1}, {2, 2}, {3, 3}}), CPt2i(0, 0));
    // The second Set replaces both the three points and the old reference. The given reference (4,
    // 4) is kept although the centroid would be (5, 5).
    array.Set(MakeList({{5, 5}}), CPt2i(4, 4));
    ASSERT_EQ(array.GetCount(), 1);
    EXPECT_EQ(array.GetReferencePoint(), CPt2i(4, 4));
    EXPECT_EQ(array.GetPoint(0), CPt2i(5, 5));
}

TEST(Pt2iArrayTest, EmptyArrayHasTheNoPointReference)
{
    CPt2iArray array;
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(array.GetReferencePoint(), PT2I_NONE);
    array.Set(MakeList({{1, 1}}));
    // An empty list must also drop the reference left by the Set before it.
    array.Set(CPt2iList());
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(array.GetReferencePoint(), PT2I_NONE);
    array.Set(MakeList({{1, 1}}));
    array.Clear();
    EXPECT_EQ(array.GetReferencePoint(), PT2I_NONE);
    // An index outside the array, negative or past the end, yields PT2I_NONE, so callers can test
    // for it.
    EXPECT_EQ(array.GetPoint(0), PT2I_NONE);
    EXPECT_EQ(array.GetPoint(-1), PT2I_NONE);
}

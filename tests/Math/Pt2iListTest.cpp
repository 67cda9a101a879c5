// Tests of CPt2iList: order operations, centroid, nearest point, path length, sorted inserts, record.
#include "Math/Pt2iList.h"

#include <gtest/gtest.h>

#include <vector>

#include "Math/Rect.h"
#include "MathPrinters.h"
#include "MathRecordBytes.h"

using namespace mathtest;

namespace {

CPt2iList MakePt2iList(std::initializer_list<CPt2i> points)
{
    CPt2iList list;
    for (const CPt2i& pt : points) list.push_back(pt);
    return list;
}

// Copies the points into a vector so that order and content are compared in one step. The
// reference point is not part of the result and needs its own check.
std::vector<CPt2i> Points(const CPt2iList& list)
{
    return std::vector<CPt2i>(list.begin(), list.end());
}

} // namespace

TEST(Pt2iListTest, OrderOperations)
{
    CPt2iList list = MakePt2iList({{1, 1}, {2, 2}, {1, 1}, {3, 3}});
    EXPECT_EQ(list.Front(), CPt2i(1, 1));
    EXPECT_TRUE(list.Contains(CPt2i(3, 3)));
    // Removes both copies of (1, 1), not just the first.
    list.Remove(CPt2i(1, 1));
    EXPECT_EQ(Points(list), (std::vector<CPt2i>{{2, 2}, {3, 3}}));
    // Only the added points are reversed, and the ones already held keep their order.
    list.AppendReversed(MakePt2iList({{4, 4}, {5, 5}}));
    EXPECT_EQ(Points(list), (std::vector<CPt2i>{{2, 2}, {3, 3}, {5, 5}, {4, 4}}));
    list.Reverse();
    EXPECT_EQ(Points(list), (std::vector<CPt2i>{{4, 4}, {5, 5}, {3, 3}, {2, 2}}));
    list.Append(MakePt2iList({{9, 9}}));
    EXPECT_EQ(list.PopFront(), CPt2i(4, 4));
    EXPECT_EQ(Points(list), (std::vector<CPt2i>{{5, 5}, {3, 3}, {2, 2}, {9, 9}}));
}

TEST(Pt2iListTest, EmptyListGivesTheOrigin)
{
    // An empty list answers with a default point and not with an error, so a caller who must tell
    // this from a real point at the origin has to check for emptiness first.
    CPt2iList empty;
    EXPECT_EQ(empty.Front(), CPt2i());
    EXPECT_EQ(empty.PopFront(), CPt2i());
    EXPECT_EQ(empty.GetCentroid(), CPt2i());
    EXPECT_EQ(empty.GetNearest(CPt2i(5, 5)), CPt2i());
    EXPECT_EQ(empty.GetPathLength(), 0);
}

TEST(Pt2iListTest, CentroidTruncatesTowardZero)
{
    // Both sums are -3, divided by three points.
    EXPECT_EQ(MakePt2iList({{0, 0}, {1, 0}, {-4, -3}}).GetCentroid(), CPt2i(-1, -1));
    EXPECT_EQ(MakePt2iList({{10, 10}, {12, 14}}).GetCentroid(), CPt2i(11, 12));
    // The x sum, 4000000000, does not fit a 32-bit int, so the sum needs a wider type. The y mean
    // of 0.5 is cut to 0.
    EXPECT_EQ(MakePt2iList({{2000000000, 0}, {2000000000, 1}}).GetCentroid(), CPt2i(2000000000, 0));
}

TEST(Pt2iListTest, CountInRectExcludesRightAndBottom)
{
    // Only (0, 0) and (9, 9) count. The left and top edges belong to the rectangle, while x = 10
    // and y = 10 are already outside.
    const CPt2iList list = MakePt2iList({{0, 0}, {9, 9}, {10, 5}, {5, 10}, {-1, 0}});
    EXPECT_EQ(list.CountInRect(CRect(0, 0, 10, 10)), 2);
}

TEST(Pt2iListTest, NearestTakesTheFirstOfEquals)
{
    // The squared distances are 25, 9, 9, 4 and 4, so (0, -2) wins over the later (0, 2).
    const CPt2iList list = MakePt2iList({{5, 0}, {0, 3}, {-3, 0}, {0, -2}, {0, 2}});
    EXPECT_EQ(list.GetNearest(CPt2i(0, 0)), CPt2i(0, -2));
    EXPECT_EQ(MakePt2iList({{3, 0}, {0, 3}}).GetNearest(CPt2i(0, 0)), CPt2i(3, 0));
    // Far-apart points do not overflow the squared distance.
    EXPECT_EQ(MakePt2iList({{-2000000000, 0}, {2000000000, 0}}).GetNearest(CPt2i(1900000000, 0)),
              CPt2i(2000000000, 0));
}

TEST(Pt2iListTest, PathLengthRoundsEachStep)
{
    // The steps are 5, 0 and 5, so a repeated point adds nothing.
    EXPECT_EQ(MakePt2iList({{0, 0}, {3, 4}, {3, 4}, {6, 8}}).GetPathLength(), 10);
    EXPECT_EQ(MakePt2iList({{0, 0}, {1, 1}}).GetPathLength(), 1);
    // Each diagonal step of 1.41 is rounded to 1 before summing, which gives 3. Rounding the whole
    // length of 4.24 would give 4.
    EXPECT_EQ(MakePt2iList({{0, 0}, {1, 1}, {2, 2}, {3, 3}}).GetPathLength(), 3);
    EXPECT_EQ(MakePt2iList({{4, 4}}).GetPathLength(), 0);
}

TEST(Pt2iListTest, InsertByDistanceGoesBeforeEqualOrFarther)
{
    CPt2iList list = MakePt2iList({{1, 0}, {-3, 0}, {5, 0}});
    // The last argument is the greatest distance accepted. The point is 3 away from the origin, so
    // a limit of 2 leaves the list unchanged.
    list.InsertByDistance(CPt2i(3, 0), CPt2i(0, 0), 2);
    EXPECT_EQ(list.size(), 3u);
    // The limit itself is still accepted, and the new point goes before (-3, 0), which is equally
    // far.
    list.InsertByDistance(CPt2i(3, 0), CPt2i(0, 0), 3);
    EXPECT_EQ(Points(list), (std::vector<CPt2i>{{1, 0}, {3, 0}, {-3, 0}, {5, 0}}));
    list.InsertByDistance(CPt2i(0, 9), CPt2i(0, 0), 10);
    EXPECT_EQ(Points(list).back(), CPt2i(0, 9));

    CPt2iList sorted;
    // (50, 0) lies beyond the limit of 10 and is dropped, and the others end up ordered by
    // distance 1, 2 and 4.
    sorted.AddSortedByDistance(MakePt2iList({{4, 0}, {1, 0}, {0, 2}, {50, 0}}), CPt2i(0, 0), 10);
    EXPECT_EQ(Points(sorted), (std::vector<CPt2i>{{1, 0}, {0, 2}, {4, 0}}));
}

TEST(Pt2iListTest, InsertByReferenceUsesTheListsOwnPoint)
{
    CPt2iList list;
    list.SetReferencePoint(CPt2i(100, 100));
    // (101, 100) and (99, 100) are both 1 away. The one added later goes in front of its equal, so
    // the input order of ties is reversed. No limit applies here, and (0, 0) is kept at the end.
    list.AddSortedByReference(MakePt2iList({{100, 110}, {101, 100}, {0, 0}, {99, 100}}));
    EXPECT_EQ(Points(list), (std::vector<CPt2i>{{99, 100}, {101, 100}, {100, 110}, {0, 0}}));
    list.InsertByReference(CPt2i(100, 100));
    EXPECT_EQ(list.Front(), CPt2i(100, 100));
}

TEST(Pt2iListTest, RecordLayoutAndRoundTrip)
{
    CPt2iList list = MakePt2iList({{1, 2}, {-3, 4}});
    list.SetReferencePoint(CPt2i(7, -8));
    const Bytes bytes = WriteRecord(list);
    // The record holds the version 1, the reference point, the number of points and then each
    // point as x and y.
    EXPECT_EQ(bytes, Bytes(ByteBuilder().Int(1).Int(7).Int(-8).Int(2).Int(1).Int(2).Int(-3).Int(4)));

    // Reading appends to the points already held but replaces the reference point, so the list
    // starts with one point to show both.
    CPt2iList back = MakePt2iList({{0, 9}});
    ASSERT_TRUE(ReadRecord(back, bytes));
    EXPECT_EQ(back.GetReferencePoint(), CPt2i(7, -8));
    EXPECT_EQ(Points(back), (std::vector<CPt2i>{{0, 9}, {1, 2}, {-3, 4}}));
}

TEST(Pt2iListTest, BrokenRecordFailsAndKeepsWhatWasHeld)
{
    const Bytes good = ByteBuilder().Int(1).Int(7).Int(-8).Int(2).Int(1).Int(2).Int(-3).Int(4);
    // Besides records cut short, an unknown version, a negative count and a count far larger than
    // the data must be refused.
    const Bytes cases[] = {
        Cut(good, 4),
        Cut(good, 22),
        ByteBuilder().Int(0).Int(7).Int(-8).Int(0),
        ByteBuilder().Int(1).Int(7).Int(-8).Int(-2),
        ByteBuilder().Int(1).Int(7).Int(-8).Int(50000000).Int(1).Int(2),
    };
    for (const Bytes& bytes : cases) {
        CPt2iList list = MakePt2iList({{0, 9}});
        // The reference differs from the (7, -8) in the records. Since it is stored ahead of the
        // points, a reader must not apply it until the points have been read as well.
        list.SetReferencePoint(CPt2i(1, 1));
        EXPECT_FALSE(ReadRecord(list, bytes));
        EXPECT_EQ(list.GetReferencePoint(), CPt2i(1, 1));
        EXPECT_EQ(Points(list), (std::vector<CPt2i>{{0, 9}}));
    }
}

TEST(Pt2iListTest, PushBackKeepingLastKeepsTheNewestPoints)
{
    struct SCase {
        std::vector<CPt2i> before;
        size_t nMax;
        std::vector<CPt2i> after;
    };
    // The limit holds after the new point is added, so a list that is already too long loses
    // several points: five points with a limit of 3 lose the first three. With a limit of 0 not
    // even the new point stays.
    const SCase cases[] = {
        {{{1, 1}}, 3, {{1, 1}, {9, 9}}},
        {{{1, 1}, {2, 2}, {3, 3}}, 3, {{2, 2}, {3, 3}, {9, 9}}},
        {{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, 3, {{4, 4}, {5, 5}, {9, 9}}},
        {{{1, 1}}, 1, {{9, 9}}},
        {{{1, 1}}, 0, {}},
    };
    for (const SCase& c : cases) {
        CPt2iList list;
        for (const CPt2i& pt : c.before) list.push_back(pt);
        list.PushBackKeepingLast(CPt2i(9, 9), c.nMax);
        EXPECT_EQ(Points(list), c.after) << c.before.size() << " points, at most " << c.nMax;
    }
}

// Tests of CRectList: look-up, moving, bounds, popping and the version-1 record.
#include "Math/RectList.h"

#include <gtest/gtest.h>

#include <vector>

#include "MathPrinters.h"
#include "MathRecordBytes.h"

using namespace mathtest;

namespace {

// The elements keep the order of the braces, which the pop and record tests below depend on.
CRectList MakeList(std::initializer_list<CRect> rects)
{
    CRectList list;
    for (const CRect& r : rects) list.push_back(r);
    return list;
}

// Copies into a vector so that one EXPECT_EQ checks the count, the order and the edges together.
std::vector<CRect> Elements(const CRectList& list)
{
    return std::vector<CRect>(list.begin(), list.end());
}

} // namespace

TEST(RectListTest, ContainsTranslateAppendPop)
{
    CRectList list = MakeList({{0, 0, 1, 1}, {2, 2, 4, 4}});
    EXPECT_TRUE(list.Contains(CRect(2, 2, 4, 4)));
    // Only bottom differs, 5 against 4: look-up needs all four edges equal.
    EXPECT_FALSE(list.Contains(CRect(2, 2, 4, 5)));
    list.Translate(CPt2i(1, -1));
    EXPECT_EQ(Elements(list), (std::vector<CRect>{{1, -1, 2, 0}, {3, 1, 5, 3}}));
    list.Append(MakeList({{9, 9, 10, 10}}));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list.PopFront(), CRect(1, -1, 2, 0));
    EXPECT_EQ(list.size(), 2u);
    CRectList empty;
    // Popping an empty list is allowed and gives a default rectangle.
    EXPECT_EQ(empty.PopFront(), CRect());
}

TEST(RectListTest, BoundingRectStartsFromTheZeroRectangle)
{
    // The zero rectangle is a single point, so it does not widen the bounds.
    EXPECT_EQ(MakeList({{5, 5, 8, 9}, {6, 2, 7, 3}}).GetBoundingRect(), CRect(5, 2, 8, 9));
    EXPECT_EQ(CRectList().GetBoundingRect(), CRect());
}

TEST(RectListTest, RecordRoundTripAppendsToHeldElements)
{
    const CRectList list = MakeList({{1, 2, 3, 4}, {-1, -2, 0, 0}});
    const Bytes bytes = WriteRecord(list);
    // The list writes its version 1 and the count 2, then each element as a full CRect record with
    // a version of its own.
    EXPECT_EQ(bytes, Bytes(ByteBuilder()
                               .Int(1).Int(2)
                               .Int(1).Int(1).Int(2).Int(3).Int(4)
                               .Int(1).Int(-1).Int(-2).Int(0).Int(0)));
    // Starts with one element, to show that reading adds after it instead of replacing it.
    CRectList back = MakeList({{7, 7, 8, 8}});
    ASSERT_TRUE(ReadRecord(back, bytes));
    EXPECT_EQ(Elements(back), (std::vector<CRect>{{7, 7, 8, 8}, {1, 2, 3, 4}, {-1, -2, 0, 0}}));
}

TEST(RectListTest, BrokenRecordFailsAndKeepsWhatWasHeld)
{
    const Bytes good = WriteRecord(MakeList({{1, 2, 3, 4}, {5, 6, 7, 8}}));
    Bytes badElementVersion = good;
    // The offset is 4 bytes of list version, 4 of count and 20 of the first element's five ints.
    badElementVersion[28] = 9; // the second element's version
    // The last case claims 100000000 elements but carries one, so the read fails after a valid
    // element, which must not stay in the list either.
    const Bytes cases[] = {
        Cut(good, 3),
        badElementVersion,
        ByteBuilder().Int(2).Int(0),
        ByteBuilder().Int(1).Int(-1),
        ByteBuilder().Int(1).Int(100000000).Int(1).Int(1).Int(2).Int(3).Int(4),
    };
    for (const Bytes& bytes : cases) {
        CRectList list = MakeList({{7, 7, 8, 8}});
        EXPECT_FALSE(ReadRecord(list, bytes));
        EXPECT_EQ(Elements(list), (std::vector<CRect>{{7, 7, 8, 8}}));
    }
}

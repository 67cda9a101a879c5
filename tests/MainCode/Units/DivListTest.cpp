// Tests of the division list: finds, arcs, ordered inserts, sorts and the preferred take.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Division.h"

namespace {

struct SDivisions {
    std::vector<std::unique_ptr<CDivision>> owned;
    CDivision* Make(int nNumber, const CPt2i& at)
    {
        owned.push_back(std::make_unique<CDivision>());
        owned.back()->m_nNumber = nNumber;
        owned.back()->m_ptPosition = at;
        return owned.back().get();
    }
};

std::vector<CDivision*> Items(const CDivList& list)
{
    return std::vector<CDivision*>(list.begin(), list.end());
}

} // namespace

TEST(DivList, FindsByNumberWithoutLookingPastTheFirst)
{
    SDivisions d;
    CDivList list;
    CDivision* pRouted = d.Make(3, CPt2i());
    pRouted->m_bRouted = true;
    list.Add(pRouted);
    list.Add(d.Make(3, CPt2i()));
    EXPECT_EQ(list.FindByNumber(3, true, false), nullptr);
    EXPECT_EQ(list.FindByNumber(3, false, false), pRouted);
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_EQ(list.GetAt(2), d.owned[1].get());
    EXPECT_EQ(list.GetCount(true), 1);
}

TEST(DivList, InsertsByDistanceFarthestFirstAndSortsStably)
{
    SDivisions d;
    CDivList list;
    std::vector<CDivision*> at;
    for (int nDistance : {100, 300, 200, 300}) {
        at.push_back(d.Make(0, CPt2i(nDistance, 0)));
        list.InsertByDistance(at.back(), CPt2i());
    }
    list.InsertByDistance(nullptr, CPt2i());
    EXPECT_EQ(Items(list), (std::vector<CDivision*>{at[1], at[3], at[2], at[0]}));
    // Far apart: the squares need 64 bits.
    CDivList far;
    CDivision* pNear = d.Make(0, CPt2i(50000, 0));
    CDivision* pFar = d.Make(0, CPt2i(-60000, 0));
    far.InsertByDistance(pNear, CPt2i());
    far.InsertByDistance(pFar, CPt2i());
    EXPECT_EQ(Items(far), (std::vector<CDivision*>{pFar, pNear}));

    CDivList sorted;
    CDivision* a = d.Make(0, CPt2i(5, 0));
    CDivision* b = d.Make(0, CPt2i(3, 0));
    CDivision* c = d.Make(0, CPt2i(5, 0));
    for (CDivision* p : {a, b, c}) sorted.Add(p);
    sorted.SortByX(true);
    EXPECT_EQ(Items(sorted), (std::vector<CDivision*>{b, c, a}));
    sorted.Clear();
    for (CDivision* p : {a, b, c}) sorted.Add(p);
    const auto pStorage = &*sorted.begin();
    sorted.SortByX(false);
    EXPECT_EQ(Items(sorted), (std::vector<CDivision*>{a, c, b}));
    EXPECT_EQ(&*sorted.begin(), pStorage) << "sorted in place, nothing allocated";
}

TEST(DivList, ClosestInArcMeasuresRoundTheCircleAndExcludesTheLimit)
{
    SDivisions d;
    CDivList list;
    CDivision* pNorth = d.Make(1, CPt2i(0, -500));
    list.Add(pNorth);
    COrientation facing;
    facing.SetAngle(350.0f);
    EXPECT_EQ(list.FindClosestInArc(CPt2i(), false, false, 1000, -1, 90, facing), pNorth);
    facing.SetAngle(180.0f);
    EXPECT_EQ(list.FindClosestInArc(CPt2i(), false, false, 1000, -1, 90, facing), nullptr);
    EXPECT_EQ(list.FindClosestInArc(CPt2i(), false, false, 1000, -1, 360, facing), pNorth);
    EXPECT_EQ(list.FindClosestInArc(CPt2i(), false, false, 500, -1, 0, facing), nullptr);
}

TEST(DivList, TakesThePreferredAndRemovesEveryOccurrence)
{
    SDivisions d;
    CDivList list;
    CDivision* p4 = d.Make(4, CPt2i(1, 0));
    CDivision* p11 = d.Make(11, CPt2i(900, 0));
    CDivision* p7 = d.Make(7, CPt2i(950, 0));
    for (CDivision* p : {p4, p11, p7}) list.Add(p);
    EXPECT_EQ(list.TakeOutPreferred(CPt2i()), p7);
    EXPECT_EQ(list.TakeOutPreferred(CPt2i()), p11);
    EXPECT_EQ(list.TakeOutPreferred(CPt2i()), p4);
    EXPECT_EQ(list.TakeOutPreferred(CPt2i()), nullptr);

    for (CDivision* p : {p4, p11, p4}) list.Add(p);
    CDivList other;
    other.Add(p4);
    other.Add(p4);
    list.RemoveAll(other);
    EXPECT_EQ(Items(list), (std::vector<CDivision*>{p11}));
}

// Tests of the division groups: the pick sequence of each situation, the nearest division per pick, the rest and
// the order across the front by facing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GridScene.h"
#include "MainCode/Units/DivList.h"

namespace {

// Own divisions numbered 1.. along band 2 of column 1, enemies (when asked) at band 0, 2 and 5 of column 8.
struct SGroupScene : SGridScene {
    // The groups stand in the order in which AssignTargetsBySituation takes them. It fills all
    // four and leaves the divisions list as it was.
    CDivList divisions, low, centre, high, rest;
    std::vector<CDivision*> mine;

    SGroupScene(float fFacing, int nOwn, bool bLow, bool bCentre, bool bHigh) : SGridScene(fFacing)
    {
        const CRect start = own.GetSectorRect(1, 3, 1, 1);
        for (int i = 0; i < nOwn; ++i) {
            // Lays the divisions out four to a row with uneven spacing, so that no two share a
            // point: the x offsets run from -60 to 51 and, for 20 divisions, the y offsets from
            // -60 to 104.
            const CPt2i at = start.GetCenter() + CPt2i((i % 4) * 37 - 60, (i / 4) * 41 - 60);
            mine.push_back(&AddOwn(i + 1, at));
            divisions.Add(mine.back());
        }
        if (bLow) AddEnemy(1, SectorCentre(0, 8));
        if (bCentre) AddEnemy(2, SectorCentre(2, 8));
        if (bHigh) AddEnemy(3, SectorCentre(5, 8));
    }
    void Assign(int nSituation)
    {
        // The situation is read from the army and not passed in, so it has to be set before the
        // call.
        own.m_nSituation = nSituation;
        own.AssignTargetsBySituation(divisions, low, centre, high, rest, field.GetBounds());
    }
};

} // namespace

TEST(ArmyGroups, EachSituationSharesOutByItsPickSequence)
{
    const struct {
        int nSituation;
        // Twenty divisions are more than the longest sequence uses, so these are the full counts.
        // Situation 4 picks 6 + 2 + 6 = 14 and leaves 6, while 1024 picks 15 and leaves 5. The
        // first six situations pick nothing.
        int nLow, nCentre, nHigh;
    } cases[] = {{1, 0, 0, 0},  {2, 0, 0, 0},  {8, 0, 0, 0},   {16, 0, 0, 0},  {32, 0, 0, 0},  {4096, 0, 0, 0},
                 {4, 6, 2, 6},  {64, 2, 5, 5}, {128, 4, 5, 3}, {256, 4, 5, 4}, {512, 4, 5, 4}, {1024, 5, 5, 5},
                 {2048, 5, 5, 5}};
    for (const auto& c : cases) {
        SGroupScene scene(90.0f, 20, true, true, true);
        scene.Assign(c.nSituation);
        EXPECT_EQ(scene.low.GetCount(), c.nLow) << c.nSituation;
        EXPECT_EQ(scene.centre.GetCount(), c.nCentre) << c.nSituation;
        EXPECT_EQ(scene.high.GetCount(), c.nHigh) << c.nSituation;
        EXPECT_EQ(scene.rest.GetCount(), 20 - c.nLow - c.nCentre - c.nHigh) << c.nSituation;
        EXPECT_EQ(scene.divisions.GetCount(), 20) << "the divisions given keep all theirs";
    }
}

TEST(ArmyGroups, MissingEnemiesAndRunningOutOfDivisionsPickNothing)
{
    // Situation 4 would pick for all three enemies, but low and centre have none. Their picks are
    // skipped and not handed to the high group, which keeps its usual 6 of the 10.
    SGroupScene onlyHigh(90.0f, 10, false, false, true);
    onlyHigh.Assign(4);
    EXPECT_EQ(onlyHigh.high.GetCount(), 6);
    EXPECT_EQ(onlyHigh.low.GetCount() + onlyHigh.centre.GetCount(), 0);
    EXPECT_EQ(onlyHigh.rest.GetCount(), 4);

    // C, L, H, C, L empty five divisions.
    SGroupScene five(90.0f, 5, true, true, true);
    // Situation 128 would hand out 12 divisions, so with five the sequence stops early and the
    // counts show the order of its first picks.
    five.Assign(128);
    EXPECT_EQ(five.centre.GetCount(), 2);
    EXPECT_EQ(five.low.GetCount(), 2);
    EXPECT_EQ(five.high.GetCount(), 1);
    EXPECT_EQ(five.rest.GetCount(), 0);

    // A routed division is never picked and ends in the rest.
    SGroupScene routed(90.0f, 3, false, true, false);
    routed.mine[0]->m_bRouted = true;
    routed.mine[1]->m_bRouted = true;
    // The sequence asks for five centre divisions, but only one of the three is fit.
    routed.Assign(1024);
    ASSERT_EQ(routed.centre.GetCount(), 1);
    EXPECT_EQ(*routed.centre.begin(), routed.mine[2]);
    EXPECT_EQ(routed.rest.GetCount(), 2);
}

TEST(ArmyGroups, EachPickTakesTheDivisionNearestItsEnemy)
{
    SGroupScene scene(90.0f, 0, true, true, true);
    CDivision& nearHigh = scene.AddOwn(1, scene.SectorCentre(5, 6));
    CDivision& nearLow = scene.AddOwn(2, scene.SectorCentre(0, 6));
    CDivision& nearCentre = scene.AddOwn(3, scene.SectorCentre(2, 6));
    // Added as high, low, centre, so the expected result has to come from distance. Each division
    // stands two columns short of the enemy in its own band.
    for (CDivision* p : {&nearHigh, &nearLow, &nearCentre}) scene.divisions.Add(p);
    // Three divisions are used up by one pick for each group, so each group holds exactly its
    // first choice.
    scene.Assign(64);
    ASSERT_EQ(scene.centre.GetCount(), 1);
    ASSERT_EQ(scene.high.GetCount(), 1);
    ASSERT_EQ(scene.low.GetCount(), 1);
    EXPECT_EQ(*scene.centre.begin(), &nearCentre);
    EXPECT_EQ(*scene.high.begin(), &nearHigh);
    EXPECT_EQ(*scene.low.begin(), &nearLow);
}

TEST(ArmyGroups, GroupsAreOrderedAcrossTheFrontByACompassFacingOnly)
{
    // Situation 1: everything goes to the rest in list order, which the facing then sorts.
    const struct {
        float fFacing;
        // The key is x when facing east or west and y when facing north or south. A facing counts
        // as a compass one up to 11 degrees off: 101 and 349 are sorted, 102 and 348 keep the list
        // order.
        bool bByX;
        bool bAscending;
        bool bSorted;
    } cases[] = {{90.0f, true, false, true},  {270.0f, true, true, true}, {180.0f, false, false, true},
                 {0.0f, false, true, true},   {101.0f, true, false, true}, {102.0f, false, false, false},
                 {348.0f, false, false, false}, {349.0f, false, true, true}};
    for (const auto& c : cases) {
        SGroupScene scene(c.fFacing, 0, false, false, false);
        // Chosen so that no sort leaves the list order 1, 2, 3, 4. Facing 90 gives 4, 1, 3, 2 by
        // falling x and facing 0 gives 3, 1, 4, 2 by rising y.
        const CPt2i points[] = {{3000, 2000}, {1000, 4000}, {2000, 1000}, {4000, 3000}};
        for (int i = 0; i < 4; ++i) scene.divisions.Add(&scene.AddOwn(i + 1, points[i]));
        scene.Assign(1);
        std::vector<int> got;
        for (const CDivision* p : scene.rest) got.push_back(p->m_nNumber);
        std::vector<int> expected{1, 2, 3, 4};
        if (c.bSorted) {
            // Divisions are numbered from 1, the points from 0.
            const auto key = [&](int n) { return c.bByX ? points[n - 1].x : points[n - 1].y; };
            std::sort(expected.begin(), expected.end(), [&](int a, int b) {
                return c.bAscending ? key(a) < key(b) : key(a) > key(b);
            });
        }
        EXPECT_EQ(got, expected) << c.fFacing;
    }
}

// Tests of CPathFinder: A* routes, tie and diagonal rules, route queries, the cost flood.
#include "DataStructures/PathFinder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <queue>
#include <random>
#include <vector>

#include "DataStructures/PathMapInformation.h"
#include "DataStructures/UIntMap.h"
#include "Math/Pt2iList.h"

namespace {
// The directions run clockwise from up, with y growing downwards. Odd indices are the diagonals,
// which OracleCosts relies on when it tests d & 1, so DX and DY must be reordered together and
// keep that alternation.
constexpr int DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// A map of cells 10 x 10 from rows of text: '#' blocked, '.' 253, a digit d the byte 3 + 4 d.
void MakeMap(CPathMapInformation& map, const std::vector<std::string>& rows, uint8_t nUniform = 1,
             bool bNoClamping = true)
{
    // The first row sets the width, so there must be at least one row and all rows need that
    // length.
    const int nColumns = static_cast<int>(rows[0].size());
    // A failed ASSERT only returns from this helper, which is why the helper returns void; the
    // calling test goes on.
    ASSERT_TRUE(map.Init(nColumns * 10, static_cast<int>(rows.size()) * 10, 10, 10, nUniform, bNoClamping, 0));
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        for (int x = 0; x < nColumns; ++x) {
            const char c = rows[y][x];
            // '0' gives 3, '1' gives 7 and '9' gives 39, all passable; 255 is not passable and 253
            // is.
            map.SetCell(CPt2i(x, y), c == '#' ? 255 : (c == '.' ? 253 : static_cast<uint8_t>(3 + 4 * (c - '0'))));
        }
    }
}

// Parent links lead from the target back to the start, so each cell is put in front to get the
// route in walking order. A null node gives an empty list.
std::vector<CPt2i> Cells(const CPathNode* pNode)
{
    std::vector<CPt2i> cells;
    for (; pNode; pNode = pNode->m_pParent) cells.insert(cells.begin(), pNode->m_Cell);
    return cells;
}

std::vector<CPt2i> RoutePoints(const CPt2iList& list)
{
    return std::vector<CPt2i>(list.begin(), list.end());
}

// Cheapest costs from a cell by Dijkstra with the given move rule, DBL_MAX where unreachable.
std::vector<double> OracleCosts(const CPathMapInformation& map, const CPt2i& start, bool bDiagonalRule)
{
    const int nColumns = map.GetColumns();
    std::vector<double> cost(static_cast<size_t>(nColumns) * map.GetRows(), DBL_MAX);
    using Entry = std::pair<double, int>;
    // std::greater turns the queue into a min-heap. Pairs compare by cost first, so the cheapest
    // open cell is on top.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    cost[map.GetCellIndex(start)] = 0.0;
    open.push({0.0, map.GetCellIndex(start)});
    while (!open.empty()) {
        const auto [dCost, nIndex] = open.top();
        open.pop();
        // A cell is pushed again each time it gets cheaper and its older entries stay queued. An
        // entry dearer than the recorded cost is such a leftover and is skipped.
        if (dCost > cost[nIndex]) continue;
        // Reverses the index x + y * columns.
        const CPt2i cell(nIndex % nColumns, nIndex / nColumns);
        for (int d = 0; d < 8; ++d) {
            const CPt2i next(cell.x + DX[d], cell.y + DY[d]);
            // This test also keeps the index into cost in range, but only on maps without
            // clamping, where cells off the grid are not passable. Every map given to this
            // function is set up that way.
            if (!map.IsCellPassable(next)) continue;
            // A diagonal is refused only if both cells beside it are blocked; one free cell is
            // enough. From (0, 0) to (1, 1) those cells are (1, 0) and (0, 1).
            if (bDiagonalRule && (d & 1) && !map.IsCellPassable(CPt2i(cell.x + DX[d], cell.y)) &&
                !map.IsCellPassable(CPt2i(cell.x, cell.y + DY[d])))
                continue;
            const double dNext = dCost + map.GetStepCost(cell, next);
            // The strict comparison keeps equal costs from being queued again, so the loop ends
            // even where steps cost nothing.
            if (dNext < cost[map.GetCellIndex(next)]) {
                cost[map.GetCellIndex(next)] = dNext;
                open.push({dNext, map.GetCellIndex(next)});
            }
        }
    }
    return cost;
}

// Every step of the route goes to a passable neighbour by the diagonal rule, and every node's
// cost is its parent's plus the step.
void ExpectSoundRoute(const CPathMapInformation& map, const CPathNode* pTarget)
{
    // The target must not be null. The loop ends at the start, the node without a parent, whose
    // own cell is not checked.
    for (const CPathNode* pNode = pTarget; pNode->m_pParent; pNode = pNode->m_pParent) {
        const CPt2i a = pNode->m_pParent->m_Cell;
        const CPt2i b = pNode->m_Cell;
        ASSERT_TRUE(std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1 && a != b);
        ASSERT_TRUE(map.IsCellPassable(b));
        if (a.x != b.x && a.y != b.y) {
            ASSERT_TRUE(map.IsCellPassable(CPt2i(b.x, a.y)) || map.IsCellPassable(CPt2i(a.x, b.y)));
        }
        ASSERT_NEAR(pNode->m_dG, pNode->m_pParent->m_dG + map.GetStepCost(a, b), 1e-9);
    }
}

// Fills a square map from the generator. A free cell gets a byte from nMinByte to nMaxByte, both
// included, so nMaxByte has to stay below the blocked byte 252. A blocked cell draws one number
// and a free cell two, so changing the loop order or the draws changes every later map of the same
// seed.
void RandomMap(CPathMapInformation& map, std::mt19937& random, int nSize, int nBlockedPercent, int nMinByte,
               int nMaxByte, uint8_t nUniform)
{
    ASSERT_TRUE(map.Init(nSize * 10, nSize * 10, 10, 10, nUniform, true, 0));
    for (int x = 0; x < nSize; ++x) {
        for (int y = 0; y < nSize; ++y) {
            const bool bBlocked = static_cast<int>(random() % 100) < nBlockedPercent;
            map.SetCell(CPt2i(x, y), bBlocked ? 252 : static_cast<uint8_t>(nMinByte + random() % (nMaxByte - nMinByte + 1)));
        }
    }
}
}  // namespace

TEST(PathFinderRules, NeighbourOffsetsAndHeuristic)
{
    const CPt2i expected[8] = {CPt2i(0, -1), CPt2i(1, -1), CPt2i(1, 0), CPt2i(1, 1),
                               CPt2i(0, 1),  CPt2i(-1, 1), CPt2i(-1, 0), CPt2i(-1, -1)};
    for (int d = 0; d < 8; ++d) EXPECT_EQ(CPathFinder::GetNeighbourOffset(d), expected[d]);
    // A direction outside 0 to 7 gives no movement rather than a read beyond the table.
    EXPECT_EQ(CPathFinder::GetNeighbourOffset(8), CPt2i(0, 0));
    EXPECT_EQ(CPathFinder::GetNeighbourOffset(-1), CPt2i(0, 0));
    // The estimate takes as many diagonals as possible at 3 and the remaining straight steps at 2:
    // offsets 3 and 1 give 1 x 3 + 2 x 2 = 7, offsets 4 and 8 give 4 x 3 + 4 x 2 = 20.
    EXPECT_EQ(CPathFinder::GetHeuristic(CPt2i(0, 0), CPt2i(3, 1)), 7.0);
    EXPECT_EQ(CPathFinder::GetHeuristic(CPt2i(5, 5), CPt2i(1, -3)), 20.0);
}

TEST(PathFinderSearch, OpenGridCostEqualsTheHeuristic)
{
    CPathMapInformation map;
    MakeMap(map, {"......", "......", "......"});
    CPathFinder finder(500);
    int nIterations = -1;
    // With uniform steps and nothing in the way the real cost equals the estimate: one diagonal
    // and two straight steps, four cells in all.
    const CPathNode* pTarget = finder.FindPath(CPt2i(0, 0), CPt2i(3, 1), 500, &nIterations, map);
    ASSERT_NE(pTarget, nullptr);
    EXPECT_EQ(pTarget->m_dG, 7.0);
    EXPECT_EQ(Cells(pTarget).size(), 4u);
    EXPECT_GT(nIterations, 0);
    // The total adds up over the searches of one finder, so it equals the count of this first one.
    EXPECT_EQ(finder.GetTotalIterations(), nIterations);
}

// Of equal totals the newer node is taken first, so the diagonal (linked after east) leads.
TEST(PathFinderSearch, EqualTotalsTakeTheNewerNode)
{
    CPathMapInformation map;
    MakeMap(map, {"...", "..."});
    CPathFinder finder(500);
    const CPathNode* pTarget = finder.FindPath(CPt2i(0, 0), CPt2i(2, 1), 500, nullptr, map);
    ASSERT_NE(pTarget, nullptr);
    // Both first steps total 5: east costs 2 and leaves an estimate of 3, the diagonal costs 3 and
    // leaves 2. Only the tie rule decides between them.
    EXPECT_EQ(Cells(pTarget), (std::vector<CPt2i>{CPt2i(0, 0), CPt2i(1, 1), CPt2i(2, 1)}));
    // The cells are copied out before the finder searches again, so the comparison does not need
    // the nodes of the first search to survive.
    const std::vector<CPt2i> first = Cells(pTarget);
    EXPECT_EQ(Cells(finder.FindPath(CPt2i(0, 0), CPt2i(2, 1), 500, nullptr, map)), first);
}

TEST(PathFinderSearch, DiagonalNeedsAFreeCellBeside)
{
    CPathMapInformation map;
    // The two free cells touch only at a corner and both cells beside that corner are blocked, so
    // no step is allowed.
    MakeMap(map, {".#", "#."});
    CPathFinder finder(500);
    EXPECT_EQ(finder.FindPath(CPt2i(0, 0), CPt2i(1, 1), 500, nullptr, map), nullptr);
    // Freeing one of the two side cells is enough to open the diagonal.
    map.SetCell(CPt2i(1, 0), 253);
    const CPathNode* pTarget = finder.FindPath(CPt2i(0, 0), CPt2i(1, 1), 500, nullptr, map);
    ASSERT_NE(pTarget, nullptr);
    EXPECT_EQ(pTarget->m_dG, 3.0);
    EXPECT_EQ(Cells(pTarget).size(), 2u);
}

TEST(PathFinderSearch, IterationLimitEndsTheSearch)
{
    CPathMapInformation map;
    MakeMap(map, {"..........", "..........", ".........."});
    CPathFinder finder(500);
    int nIterations = 0;
    EXPECT_EQ(finder.FindPath(CPt2i(0, 0), CPt2i(9, 2), 3, &nIterations, map), nullptr);
    // The count goes one past the limit of 3 before the search gives up.
    EXPECT_EQ(nIterations, 4);
    // With a limit of 0 the first iteration still runs, and it finds the target because start and
    // target are the same cell.
    EXPECT_NE(finder.FindPath(CPt2i(0, 0), CPt2i(0, 0), 0, &nIterations, map), nullptr);
    EXPECT_EQ(nIterations, 1);
    // 4 from the search that was cut off plus 1 from the second; failed searches count as well.
    EXPECT_EQ(finder.GetTotalIterations(), 5);
}

// The search never leaves the bounds, even where clamping makes cells outside look passable, so a
// walled-off target ends the search after at most one iteration per cell.
TEST(PathFinderSearch, ClampedMapSearchStaysInside)
{
    CPathMapInformation map;
    // The last argument turns clamping on, and the blocked middle column separates start from
    // target.
    MakeMap(map, {"..#..", "..#..", "..#.."}, 1, false);
    CPathFinder finder(500);
    int nIterations = 0;
    EXPECT_EQ(finder.FindPath(CPt2i(0, 1), CPt2i(4, 1), 1000000, &nIterations, map), nullptr);
    // 5 x 3 cells. The iteration limit of a million cannot be what ended the search.
    EXPECT_LE(nIterations, 15);
    // Ends outside the bounds are moved in first.
    const CPathNode* pTarget = finder.FindPath(CPt2i(-3, 1), CPt2i(1, 7), 1000, nullptr, map);
    ASSERT_NE(pTarget, nullptr);
    // (-3, 1) is moved to (0, 1) and the target (1, 7) to (1, 2), the nearest cells inside.
    EXPECT_EQ(Cells(pTarget).front(), CPt2i(0, 1));
    EXPECT_EQ(pTarget->m_Cell, CPt2i(1, 2));

    CPathMapInformation noClamping;
    MakeMap(noClamping, {"...", "..."});
    // Without clamping an outside start is not moved in and the search finds nothing.
    EXPECT_EQ(finder.FindPath(CPt2i(-1, 0), CPt2i(1, 1), 1000, nullptr, noClamping), nullptr);
}

TEST(PathFinderSearch, CostsMatchDijkstraWhereTheEstimateIsExact)
{
    // A fixed seed repeats the same maps and pairs on each run.
    std::mt19937 random(99);
    CPathFinder finder(500);
    for (int nMap = 0; nMap < 12; ++nMap) {
        CPathMapInformation map;
        // Even maps use the fixed step costs, odd ones take the step costs from the cell bytes.
        const bool bUniform = nMap % 2 == 0;
        // Bytes of at least 3 keep every step at or above the estimate's 2 and 3.
        RandomMap(map, random, 24, 30, 3, 40, bUniform ? 1 : 2);
        for (int nPair = 0; nPair < 10; ++nPair) {
            const CPt2i start(random() % 24, random() % 24);
            const CPt2i target(random() % 24, random() % 24);
            // The random fill may have blocked either end, so both are made passable. This has to
            // come before OracleCosts, or the two searches would see different maps. The changes
            // stay in the map for the later pairs.
            map.SetCell(start, 9);
            map.SetCell(target, 9);
            const std::vector<double> best = OracleCosts(map, start, true);
            const CPathNode* pTarget = finder.FindPath(start, target, 1000000, nullptr, map);
            const double dBest = best[map.GetCellIndex(target)];
            // The finder must find a route exactly where the oracle reaches the target; the
            // iteration limit is far above the 576 cells.
            ASSERT_EQ(pTarget != nullptr, dBest < DBL_MAX);
            if (!pTarget) continue;
            EXPECT_NEAR(pTarget->m_dG, dBest, 1e-9);
            ExpectSoundRoute(map, pTarget);
        }
    }
}

// With cheap cells the estimate overshoots, closed nodes get cheaper and pass it on: routes stay
// sound (every node's cost is its parent's plus the step) and the search ends.
TEST(PathFinderSearch, ImprovedClosedNodesPassTheSavingOn)
{
    std::mt19937 random(7);
    CPathFinder finder(500);
    for (int nMap = 0; nMap < 10; ++nMap) {
        CPathMapInformation map;
        // Bytes of 0 to 6 allow steps cheaper than the 2 and 3 the estimate assumes.
        RandomMap(map, random, 30, 25, 0, 6, 2);
        for (int nPair = 0; nPair < 10; ++nPair) {
            const CPt2i start(random() % 30, random() % 30);
            const CPt2i target(random() % 30, random() % 30);
            map.SetCell(start, 1);
            map.SetCell(target, 1);
            const std::vector<double> best = OracleCosts(map, start, true);
            const CPathNode* pTarget = finder.FindPath(start, target, 1000000, nullptr, map);
            // Only reachability is compared with the oracle here. An estimate that is too high may
            // lead to a dearer route, so the cost itself is not held against the best one.
            ASSERT_EQ(pTarget != nullptr, best[map.GetCellIndex(target)] < DBL_MAX);
            if (pTarget) ExpectSoundRoute(map, pTarget);
        }
    }
}

TEST(PathFinderRoute, RouteIsAppendedFromTheStartSideToTheExactEnd)
{
    CPathMapInformation map;
    MakeMap(map, {"...", "..."});
    CPathFinder finder(500);
    CPt2iList out;
    out.push_back(CPt2i(-1, -1));
    // World positions: (5, 5) lies in cell (0, 0) and (27, 13) in cell (2, 1). The start cell is
    // left out, the cell between gives its centre (15, 15), and the last point is the exact end
    // instead of the centre (25, 15).
    ASSERT_TRUE(finder.FindRoute(CPt2i(5, 5), CPt2i(27, 13), out, 500, false, map));
    EXPECT_EQ(RoutePoints(out), (std::vector<CPt2i>{CPt2i(-1, -1), CPt2i(15, 15), CPt2i(27, 13)}));
    // A second leg goes after the first.
    ASSERT_TRUE(finder.FindRoute(CPt2i(27, 13), CPt2i(1, 2), out, 500, false, map));
    EXPECT_EQ(RoutePoints(out), (std::vector<CPt2i>{CPt2i(-1, -1), CPt2i(15, 15), CPt2i(27, 13), CPt2i(15, 5), CPt2i(1, 2)}));

    CPt2iList same;
    // Both ends lie in cell (0, 0), so the route is nothing but the exact end.
    ASSERT_TRUE(finder.FindRoute(CPt2i(5, 5), CPt2i(8, 9), same, 500, true, map));
    EXPECT_EQ(RoutePoints(same), (std::vector<CPt2i>{CPt2i(8, 9)}));
    EXPECT_EQ(finder.GetQueryCount(), 3);
}

TEST(PathFinderRoute, TurnsOnlyKeepsTheCellsWhereTheDirectionChanges)
{
    CPathMapInformation map;
    MakeMap(map, {"....", "###.", "###.", "###."});
    CPathFinder finder(500);
    CPt2iList all;
    ASSERT_TRUE(finder.FindRoute(CPt2i(5, 5), CPt2i(35, 35), all, 500, false, map));
    // Between (25, 5) and (35, 15) the route cuts the corner: cell (2, 1) is blocked, but (3, 0)
    // on the other side is free.
    EXPECT_EQ(RoutePoints(all), (std::vector<CPt2i>{CPt2i(15, 5), CPt2i(25, 5), CPt2i(35, 15), CPt2i(35, 25), CPt2i(35, 35)}));
    CPt2iList turns;
    ASSERT_TRUE(finder.FindRoute(CPt2i(5, 5), CPt2i(35, 35), turns, 500, true, map));
    // (25, 5) stays because east turns into the diagonal there, and (35, 15) because the diagonal
    // turns into south. (15, 5) and (35, 25) lie on straight stretches and drop out; the end stays
    // without a turn.
    EXPECT_EQ(RoutePoints(turns), (std::vector<CPt2i>{CPt2i(25, 5), CPt2i(35, 15), CPt2i(35, 35)}));
}

TEST(PathFinderRoute, RefusedQueriesLeaveTheListAndCountTheirTime)
{
    CPathMapInformation map;
    MakeMap(map, {"..#", "..#", "###"});
    CPathFinder finder(500);
    CPt2iList out;
    out.push_back(CPt2i(1, 1));
    // Unlike FindPath, a route query with a limit of 0 is refused before a single iteration, as
    // the zero total shows.
    EXPECT_FALSE(finder.FindRoute(CPt2i(5, 5), CPt2i(15, 15), out, 0, false, map));
    EXPECT_EQ(finder.GetTotalIterations(), 0);
    EXPECT_FALSE(finder.FindRoute(CPt2i(5, 5), CPt2i(25, 5), out, 500, false, map));  // end blocked
    EXPECT_FALSE(finder.FindRoute(CPt2i(5, 5), CPt2i(500, 5), out, 500, false, map)); // end off the map
    // The end cell becomes passable, but its straight neighbours are blocked, and they are also
    // the two cells beside the diagonal from (1, 1). The end check passes and the search itself
    // has to fail.
    map.SetCell(CPt2i(2, 2), 253);
    EXPECT_FALSE(finder.FindRoute(CPt2i(5, 5), CPt2i(25, 25), out, 500, false, map)); // walled off
    EXPECT_EQ(RoutePoints(out), (std::vector<CPt2i>{CPt2i(1, 1)}));
    // Each of the four calls counts as a query, including those refused without a search.
    EXPECT_EQ(finder.GetQueryCount(), 4);
    EXPECT_GE(finder.GetTotalQueryTime(), finder.GetLongestQuery());
}

// ---- Cost flood ----

TEST(PathFinderFlood, ZeroCostReachesOnlyTheStart)
{
    CPathMapInformation map;
    MakeMap(map, {"....", "....", "...."});
    CPathFinder finder(500);
    CUIntMap out;
    // The world position (25, 15) lies in cell (2, 1), which has index 2 + 4 x 1 = 6.
    finder.ComputeCosts(CPt2i(25, 15), 0.0, out, map);
    ASSERT_EQ(out.GetCount(), 1);
    int32_t nValue = -1;
    ASSERT_TRUE(out.Lookup(6, nValue));
    // With a finite limit a value holds the predecessor's index above the low 14 bits and the cost
    // within them. The start is its own predecessor at cost 0.
    EXPECT_EQ(nValue, 6 << 14);
}

TEST(PathFinderFlood, PackedCostsAndPredecessorsMatchTheCheapestRoutes)
{
    std::mt19937 random(5);
    CPathFinder finder(500);
    for (int nMap = 0; nMap < 6; ++nMap) {
        CPathMapInformation map;
        RandomMap(map, random, 20, 25, 1, 30, nMap % 2 ? 2 : 1);
        const CPt2i start(random() % 20, random() % 20);
        map.SetCell(start, 5);
        // The flood is compared with the oracle without the diagonal rule: unlike FindPath, it
        // also steps between two blocked cells.
        const std::vector<double> best = OracleCosts(map, start, false);
        const double dLimit = 60.0;
        CUIntMap out;
        finder.ComputeCosts(map.CellToWorld(start), dLimit, out, map);
        int nReached = 0;
        for (int nIndex = 0; nIndex < 400; ++nIndex) {
            int32_t nValue = 0;
            const bool bListed = out.Lookup(static_cast<uint32_t>(nIndex), nValue);
            // The limit is inclusive, and a cell is listed exactly when its cheapest cost is
            // within it.
            ASSERT_EQ(bListed, best[nIndex] <= dLimit) << nIndex;
            if (!bListed) continue;
            ++nReached;
            const double dCost = best[nIndex];
            EXPECT_NEAR(nValue & 0x3fff, std::floor(dCost), 1.0) << nIndex;
            // Shifting as unsigned keeps the sign bit from being copied into the index.
            const int nPredecessor = static_cast<uint32_t>(nValue) >> 14;
            const CPt2i cell(nIndex % 20, nIndex / 20);
            const CPt2i previous(nPredecessor % 20, nPredecessor / 20);
            if (nIndex == map.GetCellIndex(start)) {
                EXPECT_EQ(nPredecessor, nIndex);
                continue;
            }
            // Several predecessors can be equally good, so the test does not ask for a particular
            // one. It checks that the cheapest cost to the named cell plus one step gives the
            // cell's own cost.
            EXPECT_NEAR(best[nPredecessor] + map.GetStepCost(previous, cell), dCost, 0.01) << nIndex;
        }
        // Equal counts rule out extra entries under indices beyond the 400 cells.
        EXPECT_EQ(out.GetCount(), nReached);
    }
}

TEST(PathFinderFlood, NoLimitGivesCostsRoundedUpAndReachesTheLastColumn)
{
    CPathMapInformation map;
    MakeMap(map, {"1111", "1#11", "1111"}, 2);
    CPathFinder finder(500);
    CUIntMap out;
    finder.ComputeCosts(CPt2i(5, 5), DBL_MAX, out, map);
    // Twelve cells less the blocked one.
    EXPECT_EQ(out.GetCount(), 11);
    const std::vector<double> best = OracleCosts(map, CPt2i(0, 0), false);
    // With DBL_MAX as the limit the values are plain costs, rounded up, with no predecessor packed
    // in.
    for (const auto& [nIndex, nValue] : out) EXPECT_EQ(nValue, static_cast<int>(std::ceil(best[nIndex]))) << nIndex;
    int32_t nCorner = 0;
    ASSERT_TRUE(out.Lookup(11, nCorner));  // cell (3, 2): 7 + 2 x 7 sqrt(2) = 26.8
    EXPECT_EQ(nCorner, 27);
}

// A cost beyond 14 bits is held at the largest one, so the predecessor bits stay right; a
// predecessor beyond 18 bits cannot be packed and its cell is left out.
TEST(PathFinderFlood, PackedOverflowNeverCorruptsThePredecessor)
{
    CPathMapInformation row;
    ASSERT_TRUE(row.Init(1000, 10, 10, 10, 2, true, 0));
    // Each step along this row of 100 cells costs 250.
    for (int x = 0; x < 100; ++x) row.SetCell(CPt2i(x, 0), 250);
    CPathFinder finder(500);
    CUIntMap out;
    finder.ComputeCosts(CPt2i(5, 5), 1e7, out, row);
    int32_t nValue = 0;
    ASSERT_TRUE(out.Lookup(60, nValue));
    // 60 x 250 = 15000 still fits the 14 bits, whose largest value is 16383; 70 x 250 = 17500 does
    // not.
    EXPECT_EQ(nValue, (59 << 14) | 15000);
    ASSERT_TRUE(out.Lookup(70, nValue));
    EXPECT_EQ(nValue, (69 << 14) | 0x3fff);

    CPathMapInformation big;
    // 600 x 500 cells are 300000 indices, more than the 262144 that 18 bits can hold.
    ASSERT_TRUE(big.Init(6000, 5000, 10, 10, 1, true, 0));
    CUIntMap wide;
    // The limit of 4.0 allows two straight steps of 2, so (0, 438) is within reach by cost. It is
    // missing only because its predecessor's index 262200 is above 262143.
    finder.ComputeCosts(CPt2i(5, 4365), 4.0, wide, big);  // cell (0, 436), index 261600
    EXPECT_TRUE(wide.Lookup(262200, nValue));              // (0, 437), reached from the start
    // The shifted index exceeds the signed 32-bit range, so the stored value is negative and the
    // comparison must be made as unsigned.
    EXPECT_EQ(static_cast<uint32_t>(nValue), (261600u << 14) | 2u);
    EXPECT_FALSE(wide.Lookup(262800, nValue));             // (0, 438), reached from (0, 437)
    for (const auto& [nIndex, nPacked] : wide) {
        const uint32_t nPredecessor = static_cast<uint32_t>(nPacked) >> 14;
        EXPECT_LE(nPredecessor, 0x3ffffu);
        // A predecessor cut to too few bits would point far away, so each one must lie within one
        // column and one row of its cell.
        EXPECT_LE(std::abs(static_cast<int>(nPredecessor % 600) - static_cast<int>(nIndex % 600)), 1);
        EXPECT_LE(std::abs(static_cast<int>(nPredecessor / 600) - static_cast<int>(nIndex / 600)), 1);
    }
}

TEST(PathFinderFlood, StartOffTheMapWithoutClampingFloodsNothing)
{
    CPathMapInformation map;
    MakeMap(map, {"...", "..."});
    CPathFinder finder(500);
    CUIntMap out;
    // x = 500 is column 50 of a map three columns wide.
    finder.ComputeCosts(CPt2i(500, 5), DBL_MAX, out, map);
    EXPECT_EQ(out.GetCount(), 0);
    CPathMapInformation clamped;
    MakeMap(clamped, {"...", "..."}, 1, false);
    finder.ComputeCosts(CPt2i(500, 5), DBL_MAX, out, clamped);
    EXPECT_EQ(out.GetCount(), 6);
    int32_t nValue = -1;
    // Clamping moves the start to cell (2, 0), index 2, and the flood from there reaches all six
    // cells.
    ASSERT_TRUE(out.Lookup(2, nValue));
    EXPECT_EQ(nValue, 0);
}

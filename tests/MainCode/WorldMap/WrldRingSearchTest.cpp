// Tests of CWrldRingSearch: the ring order, the grid's edges, no accepted cell, and the one-ring search
// against the plain ring walk on random grids.
#include "MainCode/WorldMap/WrldRingSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Builds the row by row mask that Init takes: 1 marks an accepted cell, 0 the others. Cell (x, y)
// sits at x + nColumns * y, so (5, 4) on a 10-wide grid sets index 45. Accepted cells must lie
// inside the grid, as the write has no bounds check.
std::vector<uint8_t> Cells(int nColumns, int nRows, const std::vector<CPt2i>& accepted)
{
    std::vector<uint8_t> cells(static_cast<size_t>(nColumns) * nRows, 0);
    for (const CPt2i& cell : accepted) cells[static_cast<size_t>(cell.x) + size_t(nColumns) * cell.y] = 1;
    return cells;
}

TEST(WrldRingSearchTest, FirstCellOfTheSmallestRingInRingOrder)
{
    struct Case {
        const char* pszName;
        std::vector<CPt2i> accepted;
        CPt2i from;
        CPt2i expected;
    };
    // A cell's ring is the larger of its column and row distances: from (5, 5), (5, 3) is on ring
    // 2 and (4, 6) on ring 1, so the latter wins.
    const Case cases[] = {
        // Ring 1 starts with the four corners: the diagonal below right comes before the cell above.
        {"diagonal before straight", {{5, 4}, {6, 6}}, {5, 5}, {6, 6}},
        {"upper left first", {{4, 4}, {6, 4}, {6, 6}, {4, 6}}, {5, 5}, {4, 4}},
        {"straight sides in order", {{6, 5}, {5, 6}}, {5, 5}, {6, 5}},
        {"smaller ring wins", {{5, 3}, {4, 6}}, {5, 5}, {4, 6}},
        {"edge: outside cells skipped", {{2, 0}}, {0, 0}, {2, 0}},
        {"corner of the grid", {{9, 9}}, {0, 0}, {9, 9}},
    };
    for (const Case& c : cases) {
        CWrldRingSearch search;
        search.Init(10, 10, Cells(10, 10, c.accepted));
        // (-1, -1) lies outside the grid, so a result that was never written cannot pass for an
        // expected cell.
        CPt2i found(-1, -1);
        ASSERT_TRUE(search.Find(c.from, found)) << c.pszName;
        EXPECT_EQ(found, c.expected) << c.pszName;
        CPt2i plain(-1, -1);
        ASSERT_TRUE(search.FindPlain(c.from, plain)) << c.pszName;
        EXPECT_EQ(plain, c.expected) << c.pszName;
    }
}

TEST(WrldRingSearchTest, NothingAcceptedEndsWithoutACell)
{
    CWrldRingSearch search;
    search.Init(7, 5, Cells(7, 5, {}));
    CPt2i found(-1, -1);
    EXPECT_FALSE(search.Find(CPt2i(3, 2), found));
    EXPECT_FALSE(search.FindPlain(CPt2i(0, 4), found));
    // Both searches share this variable, so it also checks that a failed search leaves the
    // caller's cell untouched.
    EXPECT_EQ(found, CPt2i(-1, -1));
}

TEST(WrldRingSearchTest, OneRingSearchMatchesThePlainWalkOnRandomGrids)
{
    struct Case {
        int nColumns;
        int nRows;
        int nPercentAccepted;
        unsigned nSeed;
    };
    // Sparse grids force wide rings, dense ones end near the start; unequal sides would expose
    // swapped columns and rows.
    const Case cases[] = {{31, 17, 3, 1}, {40, 40, 30, 2}, {12, 50, 1, 3}, {64, 9, 70, 4}};
    for (const Case& c : cases) {
        // mt19937 gives the same sequence for a seed on every platform, so a reported seed and
        // cell can be reproduced.
        std::mt19937 random(c.nSeed);
        std::vector<uint8_t> cells(static_cast<size_t>(c.nColumns) * c.nRows);
        for (uint8_t& cell : cells) cell = static_cast<int>(random() % 100) < c.nPercentAccepted;
        CWrldRingSearch search;
        search.Init(c.nColumns, c.nRows, cells);
        for (int y = 0; y < c.nRows; ++y)
            for (int x = 0; x < c.nColumns; ++x) {
                CPt2i fast(-1, -1);
                CPt2i plain(-1, -1);
                const bool bFast = search.Find(CPt2i(x, y), fast);
                ASSERT_EQ(bFast, search.FindPlain(CPt2i(x, y), plain)) << c.nSeed << " at " << x << "," << y;
                // When neither search finds a cell, both results still hold (-1, -1) and compare
                // equal.
                EXPECT_EQ(fast, plain) << c.nSeed << " at " << x << "," << y;
            }
    }
}

} // namespace

// Benchmarks of the grid path finder against a plain textbook A*, and of the cost flood.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstdlib>
#include <queue>
#include <random>
#include <vector>

#include "DataStructures/PathFinder.h"
#include "DataStructures/PathMapInformation.h"
#include "DataStructures/UIntMap.h"

namespace {
// Cells along each side, 262,144 in all. The map is given its size in world units, SIZE * CELL =
// 5120 a side.
constexpr int SIZE = 512;
constexpr int BLOCKED_PERCENT = 30;
constexpr int PAIRS = 200;
constexpr int CELL = 10;

// The map and the passable array describe the same blocked cells, one for each search. A change to
// one must be made in the other, or CostsAgree fails.
struct CBenchWorld {
    CPathMapInformation map;
    std::vector<uint8_t> passable;  // row-major, for the reference search
    std::vector<std::pair<CPt2i, CPt2i>> pairs;

    CBenchWorld()
    {
        // The fixed seed gives the same numbers on each run. The remainders below avoid the
        // standard distributions, whose results may differ between libraries.
        std::mt19937 random(20240611);
        map.Init(SIZE * CELL, SIZE * CELL, CELL, CELL, 1, true, 0);
        passable.assign(SIZE * SIZE, 1);
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                // The remainder runs from 0 to 99, so the values 0 to 29 block a cell: about 30 in
                // 100.
                if (static_cast<int>(random() % 100) >= BLOCKED_PERCENT) continue;
                map.SetCell(CPt2i(x, y), CPathMapInformation::CELL_BLOCKED_HARD);
                passable[y * SIZE + x] = 0;
            }
        }
        // Draws again until it hits an open cell. No route need exist between the two cells of a
        // pair; such a pair costs -1.
        auto randomOpenCell = [&]() {
            for (;;) {
                const CPt2i cell(static_cast<int>(random() % SIZE), static_cast<int>(random() % SIZE));
                if (passable[cell.y * SIZE + cell.x]) return cell;
            }
        };
        for (int i = 0; i < PAIRS; ++i) pairs.emplace_back(randomOpenCell(), randomOpenCell());
    }
};

const CBenchWorld& GetWorld()
{
    // Built on the first call and then shared. The benchmarks call this before their loops, so the
    // building is not timed.
    static const CBenchWorld world;
    return world;
}

// A textbook A*: a std::priority_queue with lazy deletion, a flat g-array, the same estimate, step
// costs (2 straight, 3 diagonal), diagonal rule and tie rule (newer first among equal totals).
class CReferenceAStar {
public:
    explicit CReferenceAStar(const std::vector<uint8_t>& passable) : m_passable(passable) {}

    double FindCost(const CPt2i& start, const CPt2i& goal)
    {
        // Both arrays are filled anew for each search, so this full-grid reset is part of the
        // reference's time.
        m_g.assign(SIZE * SIZE, DBL_MAX);
        m_closed.assign(SIZE * SIZE, 0);
        std::priority_queue<Entry> open;
        uint32_t nSequence = 0;
        const int nStart = start.y * SIZE + start.x;
        const int nGoal = goal.y * SIZE + goal.x;
        m_g[nStart] = 0.0;
        open.push(Entry{Heuristic(start, goal), nSequence++, nStart});
        // The directions go round the cell from (0, -1). Even indexes are straight steps and odd
        // ones diagonal, which the tests of d & 1 below rely on.
        static constexpr int DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
        static constexpr int DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
        while (!open.empty()) {
            const int nCell = open.top().nCell;
            open.pop();
            // A cell may be queued more than once as cheaper ways to it turn up. The cheapest
            // entry comes out first and the later ones are dropped here.
            if (m_closed[nCell]) continue;
            m_closed[nCell] = 1;
            // The cost is final when the goal is taken from the queue, not when it is first
            // pushed, because the estimate never exceeds the real cost.
            if (nCell == nGoal) return m_g[nCell];
            const int x = nCell % SIZE;
            const int y = nCell / SIZE;
            bool abOpen[8];
            for (int d = 0; d < 8; ++d) abOpen[d] = IsOpen(x + DX[d], y + DY[d]);
            for (int d = 0; d < 8; ++d) {
                // A diagonal step is refused only if both straight neighbours beside it are
                // closed. For d = 7 these are 6 and (7 + 1) & 7 = 0.
                if (!abOpen[d] || ((d & 1) && !abOpen[d - 1] && !abOpen[(d + 1) & 7])) continue;
                const int nNext = (y + DY[d]) * SIZE + x + DX[d];
                const double dG = m_g[nCell] + ((d & 1) ? 3.0 : 2.0);
                if (dG >= m_g[nNext]) continue;
                m_g[nNext] = dG;
                open.push(Entry{dG + Heuristic(CPt2i(x + DX[d], y + DY[d]), goal), nSequence++, nNext});
            }
        }
        return -1.0;
    }

private:
    struct Entry {
        double dF;
        uint32_t nSequence;
        int nCell;
        // std::priority_queue puts the largest first: smallest total, then newest.
        bool operator<(const Entry& o) const { return dF > o.dF || (dF == o.dF && nSequence < o.nSequence); }
    };
    // The exact cost on an empty grid: for a distance of 5 by 2 it is two diagonal and three
    // straight steps, 3 * 2 + 2 * 3 = 12.
    static double Heuristic(const CPt2i& a, const CPt2i& b)
    {
        const int nDx = std::abs(a.x - b.x);
        const int nDy = std::abs(a.y - b.y);
        const int nMin = std::min(nDx, nDy);
        return 3.0 * nMin + 2.0 * (std::max(nDx, nDy) - nMin);
    }
    bool IsOpen(int x, int y) const
    {
        // The bounds are tested first, so the array is not read for a cell off the grid.
        return x >= 0 && y >= 0 && x < SIZE && y < SIZE && m_passable[y * SIZE + x];
    }

    // A reference, not a copy: the array must outlive the searcher.
    const std::vector<uint8_t>& m_passable;
    std::vector<double> m_g;
    std::vector<uint8_t> m_closed;
};

double FindPathCost(CPathFinder& finder, const CBenchWorld& world, const CPt2i& start, const CPt2i& goal)
{
    const CPathNode* pNode = finder.FindPath(start, goal, INT32_MAX, nullptr, world.map);
    // No route gives -1, the same value as FindCost, so unreachable pairs compare equal.
    return pNode ? pNode->m_dG : -1.0;
}

// Both searches must find the same costs, or the comparison means nothing.
bool CostsAgree(const CBenchWorld& world)
{
    CPathFinder finder(500);
    CReferenceAStar reference(world.passable);
    // Exact comparison suits these costs: the reference adds up 2.0 and 3.0, and a double holds
    // such whole numbers without rounding.
    for (const auto& [start, goal] : world.pairs)
        if (FindPathCost(finder, world, start, goal) != reference.FindCost(start, goal)) return false;
    return true;
}

void BM_GridFindPath(benchmark::State& state)
{
    const CBenchWorld& world = GetWorld();
    if (!CostsAgree(world)) {
        state.SkipWithError("route costs differ from the reference A*");
        return;
    }
    // A new finder, so the timing does not start with state left by the check above; it is then
    // reused for all passes.
    CPathFinder finder(500);
    for (auto _ : state) {
        double dTotal = 0.0;
        for (const auto& [start, goal] : world.pairs) dTotal += FindPathCost(finder, world, start, goal);
        benchmark::DoNotOptimize(dTotal);
    }
    state.SetItemsProcessed(state.iterations() * PAIRS);
}
BENCHMARK(BM_GridFindPath)->Unit(benchmark::kMillisecond);

void BM_ReferenceAStar(benchmark::State& state)
{
    const CBenchWorld& world = GetWorld();
    CReferenceAStar reference(world.passable);
    for (auto _ : state) {
        double dTotal = 0.0;
        for (const auto& [start, goal] : world.pairs) dTotal += reference.FindCost(start, goal);
        benchmark::DoNotOptimize(dTotal);
    }
    state.SetItemsProcessed(state.iterations() * PAIRS);
}
BENCHMARK(BM_ReferenceAStar)->Unit(benchmark::kMillisecond);

void BM_CostFlood(benchmark::State& state)
{
    const CBenchWorld& world = GetWorld();
    CPathFinder finder(500);
    // The pairs hold cells, while the flood is given a world position, hence the conversion.
    const CPt2i start = world.map.CellToWorld(world.pairs.front().first);
    for (auto _ : state) {
        CUIntMap out;
        finder.ComputeCosts(start, 1e7, out, world.map);
        benchmark::DoNotOptimize(out.GetCount());
    }
}
BENCHMARK(BM_CostFlood)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();

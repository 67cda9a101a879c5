// Benchmarks of the world map's geography: nearest open cells against the plain ring walk, the highway
// graph, the nearest-vertex table and the move-cost tables, on generated grids of a fixed seed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DataStructures/Graph.h"
#include "DataStructures/PathMapInformation.h"
#include "DataStructures/UIntMap.h"
#include "Graphics/Image.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "MainCode/WorldMap/WrldGeography.h"
#include "MainCode/WorldMap/WrldRingSearch.h"

namespace {

// World units along one side of a cell. The grids below pass Init their size in these units, so a
// side of 256 cells goes in as 3840 and comes back from GetColumns as 256.
constexpr int CELL = 15;
constexpr uint8_t BLACK = CPathMapInformation::CELL_BLOCKED_HARD;

// A land grid of n x n cells with a black margin n / 16 deep and about a quarter of the cells black
// in round blobs.
void MakeBlobGrid(CPathMapInformation& grid, int n)
{
    grid.Init(n * CELL, n * CELL, CELL, CELL, 2, true, 16);
    // The standard fixes the output of mt19937 for a given seed, and the plain remainders below
    // keep it so. A standard distribution could give another grid with another library.
    std::mt19937 random(20261212);
    const int nMargin = n / 16;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const bool bMargin = x < nMargin || y < nMargin || x >= n - nMargin || y >= n - nMargin;
            grid.SetCell(CPt2i(x, y), bMargin ? BLACK : 2);
        }
    // For n = 256 the target is 16384 cells and the margin of 16 already holds 65536 - 224 * 224 =
    // 15360, so the blobs add at least 1024. The last blob is drawn whole, so the total may end a
    // little above the target.
    const int64_t nTarget = int64_t(n) * n / 4;
    int64_t nBlack = int64_t(n) * n - int64_t(n - 2 * nMargin) * (n - 2 * nMargin);
    while (nBlack < nTarget) {
        const int cx = static_cast<int>(random() % n);
        const int cy = static_cast<int>(random() % n);
        // The radius grows with the grid: 1 to 10 cells for n = 256, 1 to 34 for n = 1024.
        const int r = 1 + static_cast<int>(random() % (n / 32 + 2));
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x) {
                if (x < 0 || y < 0 || x >= n || y >= n || (x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r) continue;
                // Blobs overlap each other and the margin. Counting a cell twice would end the
                // loop before the target is really reached.
                if (grid.GetCell(CPt2i(x, y)) == BLACK) continue;
                grid.SetCell(CPt2i(x, y), BLACK);
                ++nBlack;
            }
    }
}

// Keeps one finished grid for sides up to 256 and one for larger sides, since the library may call
// a benchmark function several times while it settles the iteration count. A grid is refilled only
// when its column count differs from n, so a reference from an earlier call shows the new grid if
// another side falls into the same slot.
const CPathMapInformation& BlobGrid(int n)
{
    static CPathMapInformation s_small;
    static CPathMapInformation s_large;
    CPathMapInformation& grid = n <= 256 ? s_small : s_large;
    if (grid.GetColumns() != n) MakeBlobGrid(grid, n);
    return grid;
}

void BM_NearestOpenCells(benchmark::State& state)
{
    const CPathMapInformation& grid = BlobGrid(static_cast<int>(state.range(0)));
    CWrldGeography geography;
    for (auto _ : state) {
        geography.BuildNearestOpenCells(grid);
        benchmark::DoNotOptimize(geography.GetNearestOpenCellMap().GetCount());
    }
    state.counters["black"] = geography.GetNearestOpenCellMap().GetCount();
}
BENCHMARK(BM_NearestOpenCells)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

// The ring walk from radius 1 for every black cell, as the search reads when done plainly.
void PlainNearestOpenCells(const CPathMapInformation& grid, const CWrldRingSearch& search, CUIntMap& out)
{
    // The caller passes the same map on every timed iteration, so each walk has to start from an
    // empty one.
    out.Clear();
    for (int x = 0; x < grid.GetColumns(); ++x)
        for (int y = 0; y < grid.GetRows(); ++y) {
            CPt2i found;
            // The order of the tests matters for the time: the ring walk runs only for black
            // cells. A black cell for which the walk finds nothing gets no entry.
            if (grid.GetCell(CPt2i(x, y)) != BLACK || !search.FindPlain(CPt2i(x, y), found)) continue;
            out.Set(static_cast<uint32_t>(grid.GetCellIndex(CPt2i(x, y))), grid.GetCellIndex(found));
        }
}

// Before timing the plain walk, checks it against BuildNearestOpenCells on the same grid, so that
// the two benchmarks' times stand for the same result.
void BM_ReferenceRingSearch(benchmark::State& state)
{
    const CPathMapInformation& grid = BlobGrid(static_cast<int>(state.range(0)));
    std::vector<uint8_t> open(static_cast<size_t>(grid.GetColumns()) * grid.GetRows());
    // Cells are laid out row by row, x + columns * y, with 1 for every cell that is not black.
    for (int y = 0; y < grid.GetRows(); ++y)
        for (int x = 0; x < grid.GetColumns(); ++x)
            open[static_cast<size_t>(x) + size_t(grid.GetColumns()) * y] = grid.GetCell(CPt2i(x, y)) != BLACK;
    CWrldRingSearch search;
    search.Init(grid.GetColumns(), grid.GetRows(), open);
    CUIntMap plain;
    PlainNearestOpenCells(grid, search, plain);
    CWrldGeography geography;
    geography.BuildNearestOpenCells(grid);
    // Keys are unique within a map, so equal counts together with every plain entry found under
    // the same key and value mean that the two maps are equal. Comparing in one direction is
    // enough.
    bool bSame = plain.GetCount() == geography.GetNearestOpenCellMap().GetCount();
    for (const auto& [nKey, nValue] : plain) {
        int32_t nOther = -1;
        bSame = bSame && geography.GetNearestOpenCellMap().Lookup(nKey, nOther) && nOther == nValue;
    }
    // An error set before the timed loop makes the library skip the loop, so no time is reported
    // for differing results.
    if (!bSame) state.SkipWithError("the one-ring search found other cells than the plain walk");
    for (auto _ : state) {
        PlainNearestOpenCells(grid, search, plain);
        benchmark::DoNotOptimize(plain.GetCount());
    }
}
BENCHMARK(BM_ReferenceRingSearch)->Arg(256)->Unit(benchmark::kMillisecond);

// A square grid of plain cells with a tenth of them blocked, and a highway bitmap of the grid's size
// with nVertices vertices on open cells.
struct CHighwayWorld {
    CPathMapInformation grid;
    CMyImage highway;

    CHighwayWorld(int n, int nVertices)
    {
        std::mt19937 random(4242);
        grid.Init(n * CELL, n * CELL, CELL, CELL, 2, true, 16);
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) grid.SetCell(CPt2i(x, y), random() % 10 == 0 ? BLACK : 2);
        highway.Create(n, n, n * 3, IMAGE_FORMAT_BGR24);
        // Counts only successful placements, so the bitmap ends with exactly nVertices distinct
        // pixels. The grid must have at least that many open cells, or the loop would not end.
        for (int nPlaced = 0; nPlaced < nVertices;) {
            const int x = static_cast<int>(random() % n);
            const int y = static_cast<int>(random() % n);
            if (grid.GetCell(CPt2i(x, y)) == BLACK || highway.GetRawPixel(x, y) != 0) continue;
            highway.SetPixel(x, y, 0x00FF00);
            ++nPlaced;
        }
    }
};

// Smallest side whose square holds nCells, in whole numbers without a rounded square root: 80000
// cells give 283, as 282 * 282 = 79524 is too few and 283 * 283 = 80089 is enough.
int SideFor(int nCells)
{
    int n = 1;
    while (n * n < nCells) ++n;
    return n;
}

void BM_HighwayGraph(benchmark::State& state)
{
    const int nVertices = static_cast<int>(state.range(0));
    // 400 cells for each vertex keep the density constant, so the runs with 200 and 800 vertices
    // differ in size and not in crowding.
    const int n = SideFor(nVertices * 400);
    CHighwayWorld world(n, nVertices);
    CWrldGeography geography;
    for (auto _ : state) {
        geography.BuildHighwayGraph(world.grid, true, n * CELL, world.highway);
        benchmark::DoNotOptimize(world.grid.GetGraph().GetVertexCount());
    }
    // Sums the lengths of the edge lists left by the last build, outside the timing.
    int nEdges = 0;
    for (const auto& [nId, pos] : world.grid.GetGraph().GetPositions())
        nEdges += static_cast<int>(world.grid.GetGraph().GetEdgeList(nId)->size());
    state.counters["edges"] = nEdges;
}
BENCHMARK(BM_HighwayGraph)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

void BM_NearestVertexTable(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // One vertex per hundred cells: 40 for a side of 64 and 163 for a side of 128.
    CHighwayWorld world(n, n * n / 100);
    CWrldGeography geography;
    // The table is built from the graph stored in the grid, so the graph has to come first. Built
    // here, it stays out of the measured time.
    geography.BuildHighwayGraph(world.grid, true, n * CELL, world.highway);
    CMyImage noResult;
    for (auto _ : state) {
        geography.BuildNearestVertexTable(world.grid, true, noResult);
        benchmark::DoNotOptimize(world.grid.GetNearbyVertices().GetCount());
    }
}
BENCHMARK(BM_NearestVertexTable)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

// The demo world's size: 345 x 205 cells of plain land with black blobs (a tenth of the cells) and
// nCities castles on open cells, all of a fixed seed; the tables are flooded into a folder of their own.
class CMoveCostWorld {
public:
    explicit CMoveCostWorld(int nCities)
    {
        std::mt19937 random(345205);
        land.Init(345 * CELL, 205 * CELL, CELL, CELL, 2, true, 16);
        for (int x = 0; x < 345; ++x)
            for (int y = 0; y < 205; ++y) land.SetCell(CPt2i(x, y), 2);
        // Each blob is a square of 9 x 9 cells, cut off at the edges. Even without overlap 120 of
        // them cover at most 9720 of the 70725 cells, so the search for open castle cells below
        // always ends.
        for (int nBlob = 0; nBlob < 120; ++nBlob) {
            const int cx = static_cast<int>(random() % 345);
            const int cy = static_cast<int>(random() % 205);
            for (int y = cy - 4; y <= cy + 4; ++y)
                for (int x = cx - 4; x <= cx + 4; ++x)
                    if (x >= 0 && y >= 0 && x < 345 && y < 205) land.SetCell(CPt2i(x, y), BLACK);
        }
        while (static_cast<int>(castles.size()) < nCities) {
            const CPt2i cell(static_cast<int>(random() % 345), static_cast<int>(random() % 205));
            if (land.GetCell(cell) == BLACK) continue;
            auto pCastle = std::make_unique<CCastle>();
            pCastle->m_nId = static_cast<int>(castles.size()) + 1;
            pCastle->m_Position = land.CellToWorld(cell);
            // The list gets a plain pointer while the vector keeps ownership. The castle stays at
            // its address when the vector grows, because only the unique_ptr moves.
            list.Add(pCastle.get());
            castles.push_back(std::move(pCastle));
        }
        geography.BuildNearestOpenCells(land);
        // The city count is part of the name, so the runs with 12 and 37 cities do not share table
        // files.
        folder = std::filesystem::temp_directory_path() / ("movecost_bench_" + std::to_string(nCities));
        std::filesystem::create_directories(folder);
    }
    ~CMoveCostWorld() { std::filesystem::remove_all(folder); }
    // The map is given pointers to this object's own land and list, and the destructor deletes the
    // folder, so a copy would refer to the original's members and remove its files.
    CMoveCostWorld(const CMoveCostWorld&) = delete;
    CMoveCostWorld& operator=(const CMoveCostWorld&) = delete;

    // Floods every city and writes the master file, as a start without caches does.
    bool Run()
    {
        // Removing a file that does not exist only returns false, so the first run passes here as
        // well.
        std::filesystem::remove(folder / "table0.tbl");
        map.Init(&land, nullptr, &list);
        return geography.InitMoveCostTables(map, land, (folder / "table%d.tbl").string(),
                                            (folder / "cost%d.bmp").string(), 0);
    }

    CPathMapInformation land;
    // Declared before the list and the map, so the castles are destroyed after both.
    std::vector<std::unique_ptr<CCastle>> castles;
    CCastleList list;
    CWrldInfluenceMap map;
    CWrldGeography geography;
    std::filesystem::path folder;
};

// Building the world stays outside the timing, while each timed run includes deleting the old
// table file, setting up the map and writing the files.
void BM_MoveCostTables(benchmark::State& state)
{
    CMoveCostWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!world.Run()) state.SkipWithError("the move-cost tables were not built");
    state.counters["cities"] = world.map.GetCityCount();
}
// The floods run on several threads: the CPU time is the whole process's.
BENCHMARK(BM_MoveCostTables)->Arg(12)->Arg(37)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

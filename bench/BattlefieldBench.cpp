// Benchmarks of the battlefield's hot paths: area queries over the cells against a plain scan, the free
// point search by ring, the structures' frame and projectile traces.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "MainCode/Battle3D/StructureTurning.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainRectRecord.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/UnitList.h"
#include "Math/RandStream.h"
#include "BenchScenarioRandom.h"

namespace {

// Times a battlefield's area queries, free point search, structure frame and projectile trace on
// fixed layouts, so that runs can be compared. The two area queries and the trace share one
// scenario of units, built on first use, and none of them moves its units. The free point and
// structure benchmarks each build a field of their own. Each sets up before its timing loop, so
// building a map is not in the figures.
constexpr int WIDTH = 20000;
constexpr int HEIGHT = 16000;
constexpr int PATH_CELL = 200;
constexpr int UNITS = 4000;
constexpr int CLUSTERS = 20;

// A 20000 x 16000 map of free ground with its grid of cells.
void InitMap(CBattlefield& field)
{
    // 20000 / 200 by 16000 / 200 gives 100 x 80 path cells, each set to 1 below.
    CBattlePathController& map = field.GetBattlefieldInfo().m_PathController;
    map.Init(WIDTH, HEIGHT, PATH_CELL, PATH_CELL, 0, false, 0);
    for (int x = 0; x < WIDTH / PATH_CELL; ++x)
        for (int y = 0; y < HEIGHT / PATH_CELL; ++y)
            map.SetCell(CPt2i(x, y), 1);
    // The unit grid's cell size is worked out from the map's, apart from PATH_CELL, and must be
    // known before InitCells.
    int nCellSize = 0;
    CBattlefield::FindCellSize(WIDTH, HEIGHT, nCellSize);
    field.InitCells(HEIGHT, WIDTH, nCellSize);
}

// 4,000 units in 20 clusters of 1,000 x 1,000 around fixed centres.
class CUnitScenario {
public:
    CUnitScenario()
    {
        InitMap(m_field);
        CScenarioRandom random(12345);
        // The margin of 1000 leaves room for the 500 a unit may lie from its centre and the 10 its
        // box adds, so the boxes stay on the map.
        for (int c = 0; c < CLUSTERS; ++c)
            m_centres.push_back(CPt2i(1000 + random.Next(WIDTH - 2000), 1000 + random.Next(HEIGHT - 2000)));
        for (int i = 0; i < UNITS; ++i)
        {
            // Units are dealt to the centres in turn, 200 to each. As 20 is a multiple of 4, a
            // cluster's units all get the same i % 4 below: those of cluster 5 (i = 5, 25, 45) get
            // 1.
            const CPt2i& centre = m_centres[static_cast<size_t>(i % CLUSTERS)];
            const CPt2i at(centre.x - 500 + random.Next(1000), centre.y - 500 + random.Next(1000));
            m_units.push_back(std::make_unique<CUnit>(i % 4, at, COrientation(), 0));
            // The cells are given a plain pointer while m_units owns the unit; holding it by
            // unique_ptr keeps its address when the vector grows.
            m_field.UpdateUnitCells(CRect(at.x - 10, at.y - 10, at.x + 10, at.y + 10), m_units.back().get());
        }
    }

    CBattlefield m_field;
    std::vector<CPt2i> m_centres;
    std::vector<std::unique_ptr<CUnit>> m_units;
};

CUnitScenario& Units()
{
    static CUnitScenario s_scenario;
    return s_scenario;
}

CRect QueryRect(const CUnitScenario& scenario, int64_t nIteration)
{
    // The centres are taken in rotation, iteration 23 using centre 3, so both query benchmarks ask
    // for the same sequence of rectangles.
    const CPt2i& centre = scenario.m_centres[static_cast<size_t>(nIteration % CLUSTERS)];
    return CRect(centre.x - 300, centre.y - 300, centre.x + 300, centre.y + 300);
}

void BM_CollectUnitsInRect(benchmark::State& state)
{
    CUnitScenario& scenario = Units();
    CUnitList friends;
    CUnitList others;
    int64_t n = 0;
    for (auto _ : state)
    {
        // The lists are reused, so they are emptied each time or the results would pile up; the
        // clearing is part of the time measured.
        friends.Clear();
        others.Clear();
        scenario.m_field.CollectUnitsInRect(QueryRect(scenario, n++), &friends, &others, 0);
        benchmark::DoNotOptimize(friends.GetSize() + others.GetSize());
    }
}
BENCHMARK(BM_CollectUnitsInRect);

// The same question answered by looking at every unit.
void BM_ReferenceScan(benchmark::State& state)
{
    CUnitScenario& scenario = Units();
    CUnitList found;
    int64_t n = 0;
    for (auto _ : state)
    {
        found.Clear();
        const CRect rect = QueryRect(scenario, n++);
        for (const auto& pUnit : scenario.m_units)
        {
            const CRect& r = pUnit->m_rcRegistered;
            // The comparisons are strict: a box whose right edge equals the rectangle's left edge
            // only touches it and is not counted.
            if (r.left < rect.right && rect.left < r.right && r.top < rect.bottom && rect.top < r.bottom)
                found.Add(pUnit.get());
        }
        benchmark::DoNotOptimize(found.GetSize());
    }
}
BENCHMARK(BM_ReferenceScan);

// The first free cell lies on ring R around a blocked square.
void BM_FindFreePoint(benchmark::State& state)
{
    const int R = static_cast<int>(state.range(0));
    CBattlefield field;
    InitMap(field);
    CBattlePathController& map = field.GetBattlefieldInfo().m_PathController;
    const CPt2i centre(50, 40);
    // For R = 8 this blocks x 43 to 57 and y 33 to 47, leaving ring 8 free at x 42 and 58. For R =
    // 32 the ring spans x 18 to 82 and y 8 to 72, still inside the 100 x 80 cells.
    for (int x = centre.x - R + 1; x <= centre.x + R - 1; ++x)
        for (int y = centre.y - R + 1; y <= centre.y + R - 1; ++y)
            map.SetCell(CPt2i(x, y), CPathMapInformation::CELL_BLOCKED);
    const CPt2i src = map.CellToWorld(centre);
    // The distance passed, 8 * 200 = 1600 for R = 8, is that from the centre to the ring along an
    // axis.
    for (auto _ : state)
        benchmark::DoNotOptimize(field.FindFreePoint(src, nullptr, R * PATH_CELL, true));
}
BENCHMARK(BM_FindFreePoint)->Arg(8)->Arg(32);

// Gates, flags, ladders, keeps and database objects in equal shares, updated and turned each frame.
void BM_StructureFrame(benchmark::State& state)
{
    const int nCount = static_cast<int>(state.range(0));
    CBattlefield field;
    InitMap(field);
    MATH_SeedRandom(RAND_STREAM_MAIN, 1);
    const unsigned anKinds[] = {0x100000, 0x1000, 0x1000000, 0x40000000, 0x2};
    CScenarioRandom random(12345);
    const CTerrainRectRecord record;
    for (int i = 0; i < nCount; ++i)
    {
        const CPt2i at(500 + random.Next(WIDTH - 1000), 500 + random.Next(HEIGHT - 1000));
        COrientation facing;
        // Four facings against five kinds: each run of 20 structures has every pairing once.
        facing.SetAngle(static_cast<float>(90 * (i % 4)));
        auto pTerrain = std::make_unique<CTerrain>(TERRAIN_TYPE_MESH, i + 100, facing, at, PT2I_NONE);
        pTerrain->m_nFlags = anKinds[i % 5];
        pTerrain->InitStates(record, &field);
        pTerrain->AddRectToState(CRect(at.x - 60, at.y - 20, at.x + 60, at.y + 20), -1);
        pTerrain->m_nArmySlot = 1;
        if (i % 5 == 0)
            pTerrain->SetTargetState(1);
        // The pointer is taken before the move, which leaves pTerrain null; the structure list
        // owns the object from then on.
        CTerrain* pPlaced = pTerrain.get();
        field.GetStructures().Add(std::move(pTerrain));
        field.AddStructureToCells(pPlaced);
    }
    for (auto _ : state)
        B3D_RunStructureFrame(field);
    // Counts each structure of each frame as an item, so the rates for 100 and 500 structures can
    // be compared.
    state.SetItemsProcessed(state.iterations() * nCount);
}
BENCHMARK(BM_StructureFrame)->Arg(100)->Arg(500);

// A trace of the given length through the unit scenario's open ground.
void BM_TraceProjectile(benchmark::State& state)
{
    CUnitScenario& scenario = Units();
    const int nLength = static_cast<int>(state.range(0));
    int nPassed = 0;
    // The line runs along y = 100, above the clusters, whose boxes begin at 490 or lower down the
    // map, so no unit stands on it.
    const CPt2i from(100, 100);
    const CPt2i to(100 + nLength, 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(scenario.m_field.TraceProjectile(from, to, nullptr, 0.0, nPassed, 0));
}
BENCHMARK(BM_TraceProjectile)->Arg(150)->Arg(600);

} // namespace

BENCHMARK_MAIN();

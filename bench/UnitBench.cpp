// Benchmarks of the unit pass and the scheduled orders: one simulation tick of N marching units on a walled field
// whose area grows with N, the reading of N scheduled orders, and the build of the missile elevation tables.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/BattleState.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/MissileTables.h"
#include "MainCode/Units/OrderInformationList.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"
#include "BenchField.h"
#include "BenchScenarioRandom.h"
#include "System/File.h"

namespace {

constexpr int UNITS_PER_BATTALION = 20;
constexpr int BATTALIONS_PER_DIVISION = 4;
// Short enough that no division arrives before its next order on any size of field.
constexpr int TICKS_PER_ORDER = 100;

// A square field of free ground for n units at constant density, with a wall across the middle half of
// every fifth row of path cells; the army's divisions of four battalions of twenty, placed in blocks.
class CMarchScenario {
public:
    explicit CMarchScenario(int nUnits)
    {
        m_nSide = BENCH_SetUpSquareField(
            m_Field, nUnits, [](int x, int y, int nCells) { return y % 5 == 4 && x >= nCells / 4 && x < nCells * 3 / 4; }, true);
        MATH_SeedRandom(RAND_STREAM_MAIN, 77);
        B3D_SetFrameCounter(0);
        MakeArmy(nUnits);
        Reorder();
    }

    void Tick()
    {
        B3D_AdvanceFrameCounter();
        for (CUnit* pUnit : m_Field.GetUnits()) pUnit->Action();
    }

    // Every division gets a new target on free ground.
    void Reorder()
    {
        for (CDivision* pDivision : m_Divisions)
            BATTLE_GiveDivisionOrder(*pDivision, COrder(6, FreePoint(), -1, COrientation()));
    }

private:
    CPt2i FreePoint()
    {
        for (;;) {
            const CPt2i point(200 + m_Random.Next(m_nSide - 400), 200 + m_Random.Next(m_nSide - 400));
            if (!m_Field.IsRectOnImpassableCell(CRect(point.x - 40, point.y - 40, point.x + 40, point.y + 40)))
                return point;
        }
    }

    void MakeArmy(int nUnits)
    {
        auto pArmy = std::make_unique<CArmy>(0);
        pArmy->m_nCivilization = 6;
        for (int b = 0; b * UNITS_PER_BATTALION < nUnits; ++b) {
            if (b % BATTALIONS_PER_DIVISION == 0) {
                auto pDivision = std::make_unique<CDivision>();
                pDivision->m_nNumber = static_cast<int>(m_Divisions.size()) % 25;
                m_Divisions.push_back(&pArmy->AddDivision(std::move(pDivision)));
            }
            m_Battalions.push_back(std::make_unique<CBattalion>());
            CBattalion& battalion = *m_Battalions.back();
            battalion.m_pDivision = m_Divisions.back();
            battalion.m_nBattalionNo = b % BATTALIONS_PER_DIVISION;
            battalion.m_nKind = b % 2;
            m_Divisions.back()->m_Battalions.Add(&battalion);
            const CPt2i corner = FreePoint();
            for (int i = 0; i < UNITS_PER_BATTALION; ++i) {
                const CPt2i at(corner.x + (i % 5) * 14, corner.y + (i / 5) * 14);
                m_Units.push_back(
                    std::make_unique<CUnit>(i, &m_Field, at, COrientation(), i == 0 ? 3 : 4 + b % 2, &battalion));
                battalion.m_Units.Add(m_Units.back().get());
            }
        }
        m_Field.AddArmy(std::move(pArmy));
        for (const auto& pUnit : m_Units) pUnit->SetPosition(CVector2D(pUnit->GetPosition()), true, true);
    }

    // Declared first: the units outlive the field that refers to them.
    std::vector<std::unique_ptr<CBattalion>> m_Battalions;
    std::vector<std::unique_ptr<CUnit>> m_Units;
    CBattlefield m_Field;
    std::vector<CDivision*> m_Divisions;
    CScenarioRandom m_Random{4242};
    int m_nSide = 0;
};

void BM_UnitMoveTick(benchmark::State& state)
{
    const int nUnits = static_cast<int>(state.range(0));
    CMarchScenario scenario(nUnits);
    int nTick = 0;
    for (auto _ : state) {
        if (++nTick % TICKS_PER_ORDER == 0) {
            state.PauseTiming();
            scenario.Reorder();
            state.ResumeTiming();
        }
        scenario.Tick();
    }
    state.SetItemsProcessed(state.iterations() * nUnits);
}
BENCHMARK(BM_UnitMoveTick)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_OrderListRead(benchmark::State& state)
{
    const int nOrders = static_cast<int>(state.range(0));
    COrderInformationList list;
    for (int i = 0; i < nOrders; ++i)
        list.InsertSorted(new COrderInformation(i % 2, i % 25, i / 3, new COrder(i % 19, CPt2i(i, -i), -1, {})));
    CFile out;
    out.OpenMemoryWrite();
    list.Write(out);
    const std::vector<uint8_t> bytes = out.GetMemory();
    for (auto _ : state) {
        CFile in;
        in.OpenMemory(bytes.data(), bytes.size());
        COrderInformationList read;
        if (!read.Read(in)) state.SkipWithError("the list does not read");
        benchmark::DoNotOptimize(read.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * nOrders);
}
BENCHMARK(BM_OrderListRead)->Arg(1000)->Arg(5000)->Arg(10000);

void BM_BuildMissileTables(benchmark::State& state)
{
    for (auto _ : state) {
        UNIT_FreeMissileTables();
        for (int nSpeed : {90, 135, 270}) UNIT_AddMissileSpeed(nSpeed);
        UNIT_BuildMissileTables();
        benchmark::DoNotOptimize(UNIT_GetMissileElevation(135, 0, 500));
    }
    UNIT_FreeMissileTables();
}
BENCHMARK(BM_BuildMissileTables)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

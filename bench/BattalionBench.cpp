// Benchmarks of the battalions: the army's sensing pass against the same pass written plainly (every unit
// against every rectangle), on two armies that meet in the middle of a field whose area grows with the units.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"
#include "../tests/MainCode/Army/PlainSensing.h"

namespace {

constexpr int PATH_CELL = 200;
constexpr int AREA_PER_UNIT = 4000;
constexpr int UNITS_PER_BATTALION = 20;
constexpr int BATTALIONS_PER_DIVISION = 4;
// Battalion blocks of 5 x 4 units 30 apart, one block per square of this side.
constexpr int BLOCK_PITCH = 280;
constexpr int UNIT_SPACING = 30;

// Two armies of n / 2 units each on a square field of free ground at constant density: army 0 in the west
// half facing east, army 1 in the east half facing west, so that their front battalions touch.
class CContactScenario {
public:
    explicit CContactScenario(int nUnits)
    {
        m_nSide = PATH_CELL * static_cast<int>(std::ceil(std::sqrt(double(nUnits) * AREA_PER_UNIT) / PATH_CELL));
        const int nCells = m_nSide / PATH_CELL;
        CBattlePathController& map = m_Field.GetBattlefieldInfo().m_PathController;
        map.Init(m_nSide, m_nSide, PATH_CELL, PATH_CELL, 0, false, 0);
        for (int x = 0; x < nCells; ++x)
            for (int y = 0; y < nCells; ++y)
                map.SetCell(CPt2i(x, y), 1);
        int nCellSize = 0;
        CBattlefield::FindCellSize(m_nSide, m_nSide, nCellSize);
        m_Field.InitCells(m_nSide, m_nSide, nCellSize);
        MATH_SeedRandom(RAND_STREAM_MAIN, 77);
        MakeArmy(0, nUnits / 2);
        MakeArmy(1, nUnits - nUnits / 2);
        m_apArmies[0]->m_apArmies[1] = m_apArmies[1];
        m_apArmies[1]->m_apArmies[0] = m_apArmies[0];
    }

    void Sense()
    {
        for (CArmy* pArmy : m_apArmies)
            pArmy->UpdateIntelligence(-1);
    }
    void SensePlainly()
    {
        for (int i = 0; i < 2; ++i)
            TEST_PlainSensing(*m_apArmies[i], m_Field, -1, m_Zones[i]);
    }
    // The two passes fill the same lists in the same order.
    bool AgreeWithPlainPass()
    {
        SensePlainly();
        const auto plain0 = TEST_ZoneContents(m_Zones[0]);
        const auto plain1 = TEST_ZoneContents(m_Zones[1]);
        Sense();
        return TEST_ZoneContents(m_Zones[0]) == plain0 && TEST_ZoneContents(m_Zones[1]) == plain1;
    }

private:
    void MakeArmy(int nSlot, int nUnits)
    {
        auto pArmy = std::make_unique<CArmy>(nSlot);
        m_apArmies[nSlot] = pArmy.get();
        COrientation facing;
        facing.SetAngle(nSlot == 0 ? 90.0f : 270.0f);
        const int nColumns = m_nSide / BLOCK_PITCH / 2;
        CDivision* pDivision = nullptr;
        for (int b = 0; b * UNITS_PER_BATTALION < nUnits; ++b) {
            if (b % BATTALIONS_PER_DIVISION == 0) {
                auto pNew = std::make_unique<CDivision>();
                pNew->m_nNumber = b / BATTALIONS_PER_DIVISION;
                pNew->m_Facing = facing;
                pDivision = &pArmy->AddDivision(std::move(pNew));
            }
            m_Battalions.push_back(std::make_unique<CBattalion>());
            CBattalion& battalion = *m_Battalions.back();
            battalion.m_pDivision = pDivision;
            battalion.m_pArmy = pArmy.get();
            battalion.m_pBattlefield = &m_Field;
            battalion.m_nBattalionNo = b % BATTALIONS_PER_DIVISION;
            battalion.m_nKind = b % 5 == 4 ? 3 : b % 2;
            battalion.m_Facing = facing;
            pDivision->m_Battalions.Add(&battalion);
            // Army 0 fills its columns from the middle westwards, army 1 from the middle eastwards.
            const int nColumn = b % nColumns;
            const int nRow = b / nColumns;
            const int nX = nSlot == 0 ? m_nSide / 2 - (nColumn + 1) * BLOCK_PITCH : m_nSide / 2 + nColumn * BLOCK_PITCH;
            const CPt2i corner(nX + 60, nRow * BLOCK_PITCH + 60);
            for (int i = 0; i < UNITS_PER_BATTALION; ++i) {
                const CPt2i at(corner.x + (i % 5) * UNIT_SPACING, corner.y + (i / 5) * UNIT_SPACING);
                m_Units.push_back(std::make_unique<CUnit>(i, &m_Field, at, facing, 4, &battalion));
                battalion.m_Units.Add(m_Units.back().get());
            }
            battalion.m_nUnitsInPlay = UNITS_PER_BATTALION;
            battalion.m_ptPosition = battalion.GetUnitsMeanPosition(false);
        }
        m_Field.AddArmy(std::move(pArmy));
    }

    // Declared first: the units outlive the field that refers to them.
    std::vector<std::unique_ptr<CBattalion>> m_Battalions;
    std::vector<std::unique_ptr<CUnit>> m_Units;
    CBattlefield m_Field;
    CArmy* m_apArmies[2] = {};
    std::vector<SPlainZone> m_Zones[2];
    int m_nSide = 0;
};

void BM_SensingPass(benchmark::State& state)
{
    const int nUnits = static_cast<int>(state.range(0));
    CContactScenario scenario(nUnits);
    if (!scenario.AgreeWithPlainPass())
        state.SkipWithError("the sensing pass's lists differ from the plain pass's");
    for (auto _ : state)
        scenario.Sense();
    state.SetItemsProcessed(state.iterations() * nUnits);
}
BENCHMARK(BM_SensingPass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReferenceSensing(benchmark::State& state)
{
    const int nUnits = static_cast<int>(state.range(0));
    CContactScenario scenario(nUnits);
    for (auto _ : state)
        scenario.SensePlainly();
    state.SetItemsProcessed(state.iterations() * nUnits);
}
BENCHMARK(BM_ReferenceSensing)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Benchmarks of the battalions: the army's sensing pass against the same pass written plainly (every unit
// against every rectangle), and the command frame, on two armies that meet in the middle of a field whose area
// grows with the units.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/DivSetupInfo.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/FormationSet.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"
#include "../tests/MainCode/Army/PlainSensing.h"
#include "BenchField.h"

namespace {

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
        m_nSide = BENCH_SetUpOpenField(m_Field, nUnits);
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

// The command frame: divisions made by their own constructor (commanders of 80 foot, four battalions of 20)
// on a square field of free ground at the sensing scenario's density, army 0 west facing east and army 1 east
// facing west, their front divisions touching in the middle. A frame is the sensing of one division per army,
// then the division and battalion passes; the units stand.
class CCommandScenario {
public:
    static constexpr int UNITS_PER_DIVISION = 80;
    static constexpr int DIVISION_PITCH = 560;

    explicit CCommandScenario(int nUnits)
    {
        m_nSide = BENCH_SetUpOpenField(m_Field, nUnits);
        for (int nId : {1, 16}) m_Formations.GetBattFormations().Add(std::make_unique<CBattFormation>(nId));
        m_Formations.GetDivFormations().Add(std::make_unique<CDivFormation>(8));
        B3D_SetFrameCounter(0);
        MATH_SeedRandom(RAND_STREAM_MAIN, 77);
        std::unique_ptr<CArmy> apArmies[2];
        for (int k = 0; k < 2; ++k) {
            apArmies[k] = std::make_unique<CArmy>(k);
            m_apArmies[k] = apArmies[k].get();
            m_apArmies[k]->m_nId = k;
            m_apArmies[k]->m_pBattlefield = &m_Field;
            m_apArmies[k]->m_Facing.SetAngle(k == 0 ? 90.0f : 270.0f);
        }
        m_apArmies[0]->m_apArmies[1] = m_apArmies[1];
        m_apArmies[1]->m_apArmies[0] = m_apArmies[0];
        for (int k = 0; k < 2; ++k) {
            MakeDivisions(k, (k == 0 ? nUnits / 2 : nUnits - nUnits / 2) / UNITS_PER_DIVISION);
            m_Field.AddArmy(std::move(apArmies[k]));
        }
    }

    void Frame()
    {
        B3D_AdvanceFrameCounter();
        const int nFrame = B3D_GetFrameCounter();
        for (CArmy* pArmy : m_apArmies) {
            const auto& divisions = pArmy->GetDivisions();
            pArmy->UpdateIntelligence(divisions[static_cast<size_t>(nFrame) % divisions.size()]->m_nNumber);
        }
        for (CDivision* pDivision : m_Field.GetDivisions()) pDivision->Action();
        for (CBattalion* pBattalion : m_Field.GetBattalions()) pBattalion->Action();
    }
    int CountUnits() const { return m_Field.GetUnits().GetSize(); }

private:
    void MakeDivisions(int k, int nDivisions)
    {
        const int nColumns = std::max(1, m_nSide / DIVISION_PITCH / 2);
        for (int d = 0; d < nDivisions; ++d) {
            m_Commanders.push_back(std::make_unique<CPerson>(true));
            CPerson& commander = *m_Commanders.back();
            commander.m_nId = 100 + static_cast<int>(m_Commanders.size());
            commander.m_nSoldiers = UNITS_PER_DIVISION;
            commander.SetUnitType(0);
            // Army 0 fills its columns from the middle westwards, army 1 from the middle eastwards.
            const int nColumn = d % nColumns;
            const int nOffset = (nColumn + 1) * DIVISION_PITCH - DIVISION_PITCH / 2;
            CDivSetupInfo setup;
            setup.m_pFormation = m_Formations.GetDivFormations().FindById(8);
            setup.m_pCommander = &commander;
            setup.m_Facing = m_apArmies[k]->m_Facing;
            setup.m_ptPosition = CPt2i(k == 0 ? m_nSide / 2 - nOffset : m_nSide / 2 + nOffset,
                                       (d / nColumns) * DIVISION_PITCH + DIVISION_PITCH / 2);
            setup.m_pArmy = m_apArmies[k];
            // Division numbers run 0 to 24; a larger army repeats them, which only staggers more divisions alike.
            m_apArmies[k]->AddDivision(
                std::make_unique<CDivision>(d % (CArmy::MAX_DIVISION_ID + 1), &m_Field, m_Formations, setup, nullptr));
        }
    }

    std::vector<std::unique_ptr<CPerson>> m_Commanders;
    CFormationSet m_Formations;
    CBattlefield m_Field;
    CArmy* m_apArmies[2] = {};
    int m_nSide = 0;
};

void BM_CommandFrame(benchmark::State& state)
{
    CCommandScenario scenario(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scenario.Frame();
    state.SetItemsProcessed(state.iterations() * scenario.CountUnits());
    state.counters["units"] = scenario.CountUnits();
}
BENCHMARK(BM_CommandFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

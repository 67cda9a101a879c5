// Benchmarks of the army fight: the enemy-target search and the sector counts, each against a plain reference.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/BattlefieldCell.h"
#include "MainCode/Units/BattleState.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/OrderInformationList.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "BenchField.h"
#include "BenchScenarioRandom.h"

namespace {

constexpr int UNITS_PER_BATTALION = 20;
// Searches in one benchmark iteration, and the factor that turns iterations into items processed.
constexpr int QUERIES = 10000;

// Two armies of N/2 units each in battalions of 20, mixed at constant density over a square field of free
// ground with short walls of blocked path cells scattered over it, as in a melee across a broken line.
class CMeleeScenario {
public:
    explicit CMeleeScenario(int nUnits)
    {
        // Walls are one cell wide and two cells high, repeated every 9 columns and 7 rows: cells
        // (4,0) and (4,1) are blocked, then (4,7) and (4,8), and so on, 2 cells of every 63. The
        // side returned here bounds the positions drawn in MakeArmy, so the field has to be set up
        // first.
        m_nSide = BENCH_SetUpSquareField(
            m_Field, nUnits, [](int x, int y, int) { return x % 9 == 4 && y % 7 < 2; }, true);
        MATH_SeedRandom(RAND_STREAM_MAIN, 77);
        B3D_SetFrameCounter(0);
        for (int nSlot = 0; nSlot < 2; ++nSlot) MakeArmy(nSlot, nUnits / 2);
        // The point passed is the one the unit already has; the call is made for what SetPosition
        // does besides moving, and only once both armies have been added to the field.
        for (const auto& pUnit : m_Units) pUnit->SetPosition(CVector2D(pUnit->GetPosition()), true, true);
        // Some enemies are already pressed by attackers; some stand on a rise.
        for (size_t i = 0; i < m_Units.size(); i += 7)
            for (int k = 0; k < 5; ++k) m_Units[i]->m_FirstAttackers.Add(m_Units[(i + 1) % m_Units.size()].get());
        // Against a unit at height 0 the difference of 150 exceeds the 100 that the level test in
        // ReferenceFindEnemyTarget allows, so this search rejects such a target for units that are
        // not of a missile type.
        for (size_t i = 3; i < m_Units.size(); i += 11) m_Units[i]->m_dHeight = 150.0;
        for (int q = 0; q < QUERIES; ++q) {
            // Army 0 was made first and fills the front half of m_Units, so the searching units
            // come from that army. A unit can be drawn more than once; its last facing then holds
            // for all its queries, because the facing is stored in the unit and not in the query.
            CUnit* pUnit = m_Units[static_cast<size_t>(m_Random.Next(nUnits / 2))].get();
            pUnit->m_Action.m_Facing = COrientation(8, m_Random.Next(8));
            m_Queries.push_back(pUnit);
        }
    }

    const std::vector<CUnit*>& GetQueries() const { return m_Queries; }
    CBattlefield& GetField() { return m_Field; }
    const std::vector<std::unique_ptr<CUnit>>& GetUnits() const { return m_Units; }

private:
    void MakeArmy(int nSlot, int nUnits)
    {
        auto pArmy = std::make_unique<CArmy>(nSlot);
        auto pDivision = std::make_unique<CDivision>();
        pDivision->m_nNumber = 1;
        CDivision& division = pArmy->AddDivision(std::move(pDivision));
        // The count of battalions rounds up and each is filled: 5000 units give 250 battalions,
        // while 5010 would give 251 and so 5020 units.
        for (int b = 0; b * UNITS_PER_BATTALION < nUnits; ++b) {
            m_Battalions.push_back(std::make_unique<CBattalion>());
            CBattalion& battalion = *m_Battalions.back();
            // The division belongs to the army, which is handed to the field below by moving its
            // pointer. The object itself stays where it is, so this address remains good.
            battalion.m_pDivision = &division;
            battalion.m_nBattalionNo = b + 1;
            for (int i = 0; i < UNITS_PER_BATTALION; ++i) {
                // Adding 20 to a draw over the side less 40 keeps the starting points off the
                // border. Nothing keeps two units from drawing the same point.
                const CPt2i at(20 + m_Random.Next(m_nSide - 40), 20 + m_Random.Next(m_nSide - 40));
                m_Units.push_back(std::make_unique<CUnit>(i, &m_Field, at, COrientation(), 4, &battalion));
                // The battalion gets a plain pointer; m_Units owns the unit.
                battalion.m_Units.Add(m_Units.back().get());
            }
        }
        m_Field.AddArmy(std::move(pArmy));
    }

    // Declared first: the units outlive the field that refers to them.
    std::vector<std::unique_ptr<CBattalion>> m_Battalions;
    std::vector<std::unique_ptr<CUnit>> m_Units;
    CBattlefield m_Field;
    std::vector<CUnit*> m_Queries;
    // The fixed seed gives scenarios of equal size the same layout, so the fast and the reference
    // benchmark, which each build their own, search the same field.
    CScenarioRandom m_Random{2701};
    int m_nSide = 0;
};

// The search with its tests in the written order: sight first, then level, arc, attackers, radius, the line
// from the point and the best distance, over a list collected afresh for every query.
CUnit* ReferenceFindEnemyTarget(const CUnit& self, CBattlefield& field, const CPt2i& point, int nRadius,
                                bool bLineTest, bool bIgnoreFacing, const COrientation& facing, int nMaxSectors,
                                int nNearDistance)
{
    CUnitList found;
    // One bit per army slot, with the searcher's own left clear: for slot 0, bit 0 stays zero and
    // the others are set.
    unsigned nOthers = 0;
    for (int k = 0; k < CBattlefieldCell::ARMY_SLOTS; ++k)
        if (k != self.m_nArmySlot) nOthers |= 1u << k;
    // The rectangle is only a first cut around the circle. With radius 150, a unit 140 away on
    // both axes lies inside it, though its distance is about 198; the radius test below drops it.
    field.CollectUnitsOfArmiesInRect(CRect(point.x - nRadius, point.y - nRadius, point.x + nRadius, point.y + nRadius),
                                     found, nOthers);
    long long nBest = nRadius;
    CUnit* pResult = nullptr;
    for (CUnit* pOther : found) {
        if (!pOther->m_bActive || pOther->m_nHitPoints <= 0 || !self.HasClearLineTo(pOther)) continue;
        // Units of a missile type skip the level test. For the others the heights are cut to whole
        // numbers before they are compared, and a difference of exactly 100 still passes.
        if (!self.IsMissileType() &&
            std::abs(static_cast<int>(self.m_dHeight) - static_cast<int>(pOther->m_dHeight)) > 100)
            continue;
        const long long nDistSq = MATH_SquaredDistance(point, pOther->GetPosition());
        if (!bIgnoreFacing) {
            // The direction to the candidate is taken relative to the searcher's current facing,
            // so the facing argument means an offset from straight ahead and not a compass
            // direction.
            const COrientation rel = MATH_GetOrientation(self.GetPosition(), pOther->GetPosition()) -
                                     self.m_Action.m_Facing;
            // A candidate outside the arc is dropped only from nNearDistance outwards; a closer
            // one is kept. RunQuery passes 0, and since no squared distance is below 0, the arc
            // then holds at every range.
            if (rel.GetSector16Distance(facing) > nMaxSectors &&
                nDistSq >= static_cast<long long>(nNearDistance) * nNearDistance)
                continue;
        }
        // The more important the target, the more attackers may press it: an ordinary unit that
        // already has 5 is passed over, a division commander at 7, an army general at 10.
        const int nCap = pOther->IsArmyGeneral() ? 10 : (pOther->IsDivisionCommander() ? 7 : 5);
        if (pOther->m_FirstAttackers.GetSize() >= nCap) continue;
        // The radius itself is outside: at radius 150 a squared distance of 22500 is refused and
        // 22499 passes.
        if (nDistSq >= static_cast<long long>(nRadius) * nRadius) continue;
        // This line starts at the search point, which a caller may choose apart from the unit's
        // position; the sight test above starts from the unit itself.
        if (bLineTest && field.IsLineBlocked(point, pOther->GetPosition(), self.GetLayer(), true)) continue;
        // The best distance is kept as a whole number and squared again for each comparison. A
        // squared distance of 50 stored as 7 gives 49, so a later candidate at 50, or even at 49,
        // does not replace the first. The order of the collected list can therefore decide between
        // targets at nearly the same distance, and a faster search has to keep to this to return
        // the same unit.
        if (nDistSq < nBest * nBest) {
            pResult = pOther;
            nBest = MATH_GetPointDistance(point, pOther->GetPosition());
        }
    }
    return pResult;
}

// The queries alternate a search all around (radius 150) and a charge's search ahead (radius 240, three
// sixteenths either side).
CUnit* RunQuery(const CUnit& unit, int q, CBattlefield* pReferenceField)
{
    const bool bAround = q % 2 == 0;
    const int nRadius = bAround ? 150 : 240;
    // The pointer serves as the switch: null runs the unit's own search, a field runs the
    // reference. Both get the same arguments, and the arc limit of 3 matters only for odd queries,
    // as even ones ignore the facing.
    if (pReferenceField != nullptr)
        return ReferenceFindEnemyTarget(unit, *pReferenceField, unit.GetPosition(), nRadius, true, bAround,
                                        COrientation(), 3, 0);
    return unit.FindEnemyTarget(unit.GetPosition(), nRadius, true, bAround, COrientation(), 3, 0);
}

// Both searches find the same targets; the count of queries that found one goes into the counters.
bool CheckEqualTargets(CMeleeScenario& scenario, int& nFound)
{
    nFound = 0;
    const std::vector<CUnit*>& queries = scenario.GetQueries();
    for (int q = 0; q < QUERIES; ++q) {
        CUnit* pFast = RunQuery(*queries[static_cast<size_t>(q)], q, nullptr);
        // The pointers themselves are compared, so an equally near but different unit counts as a
        // mismatch. On the early return nFound holds only the queries counted so far.
        if (pFast != RunQuery(*queries[static_cast<size_t>(q)], q, &scenario.GetField())) return false;
        nFound += pFast != nullptr;
    }
    return true;
}

void RunFindEnemyTarget(benchmark::State& state, bool bReference)
{
    CMeleeScenario scenario(10000);
    int nFound = 0;
    // The check runs in both benchmarks and before the timed loop. After SkipWithError the loop
    // does not run, so no time is reported for searches that disagree.
    if (!CheckEqualTargets(scenario, nFound)) state.SkipWithError("the two searches found different targets");
    CBattlefield* pReferenceField = bReference ? &scenario.GetField() : nullptr;
    const std::vector<CUnit*>& queries = scenario.GetQueries();
    for (auto _ : state)
        for (int q = 0; q < QUERIES; ++q)
            benchmark::DoNotOptimize(RunQuery(*queries[static_cast<size_t>(q)], q, pReferenceField));
    state.counters["found"] = nFound;
    // Items are single queries, so the rate reads as searches per second and not as passes over
    // all 10000.
    state.SetItemsProcessed(state.iterations() * QUERIES);
}

void BM_FindEnemyTarget(benchmark::State& state) { RunFindEnemyTarget(state, false); }
void BM_ReferenceFindEnemyTarget(benchmark::State& state) { RunFindEnemyTarget(state, true); }
BENCHMARK(BM_FindEnemyTarget)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceFindEnemyTarget)->Unit(benchmark::kMillisecond);

// An east-facing army's sector grid over the melee of N units.
struct SSectorScenario {
    CMeleeScenario melee;
    // This army is not added to the field. It only lends its slot, its facing and its sector grid;
    // the units that are counted belong to the two armies of the melee.
    CArmy army{0};

    explicit SSectorScenario(int nUnits) : melee(nUnits)
    {
        // The battlefield and the facing are in place before InitSectors lays the grid.
        army.m_pBattlefield = &melee.GetField();
        army.m_Facing.SetAngle(90.0f);
        army.InitSectors();
    }
};

// Every unit of the field against every sector rectangle: own attack, own defence, hostile attack, defence.
void ReferenceSectorScan(const CArmy& army, const std::vector<std::unique_ptr<CUnit>>& units,
                         long long (&sums)[CArmy::SECTOR_COUNT][4])
{
    // Cleared on each call, so the timed loop can reuse one array without adding up earlier
    // passes.
    for (auto& sector : sums)
        for (long long& n : sector) n = 0;
    for (const auto& pUnit : units) {
        if (!pUnit->m_bAlive) continue;
        const CPt2i at = pUnit->GetPosition();
        // The scan does not stop at the first hit: a unit counts in every sector that contains it.
        // All four edges belong to the rectangle, so a unit standing on an edge shared by two
        // sectors adds to both.
        for (int s = 0; s < CArmy::SECTOR_COUNT; ++s) {
            const CRect& rect = army.m_rcSector[s];
            if (at.x < rect.left || at.x > rect.right || at.y < rect.top || at.y > rect.bottom) continue;
            // A unit with an army is sorted by that army's relation to the scanning slot, where 1
            // means own; a unit without one is sorted by its slot number.
            const bool bOwn = pUnit->m_pArmy != nullptr ? pUnit->m_pArmy->GetRelation(army.m_nSlot) == 1
                                                        : pUnit->m_nArmySlot == army.m_nSlot;
            sums[s][bOwn ? 0 : 2] += pUnit->GetAttackValue();
            sums[s][bOwn ? 1 : 3] += pUnit->GetDefenceValue();
        }
    }
}

bool HaveEqualSums(SSectorScenario& scenario)
{
    long long sums[CArmy::SECTOR_COUNT][4];
    // The reference sums go into a local array and UpdateSectorStrengths writes into the army's
    // fields, so neither count can disturb the other before they are compared sector by sector.
    ReferenceSectorScan(scenario.army, scenario.melee.GetUnits(), sums);
    scenario.army.UpdateSectorStrengths();
    const CArmy& army = scenario.army;
    for (size_t s = 0; s < CArmy::SECTOR_COUNT; ++s)
        if (sums[s][0] != army.m_nSectorOwnAttack[s] || sums[s][1] != army.m_nSectorOwnDefence[s] ||
            sums[s][2] != army.m_nSectorEnemyAttack[s] || sums[s][3] != army.m_nSectorEnemyDefence[s])
            return false;
    return true;
}

void BM_SectorStrengths(benchmark::State& state)
{
    SSectorScenario scenario(static_cast<int>(state.range(0)));
    if (!HaveEqualSums(scenario)) state.SkipWithError("the sector count and the full scan differ");
    for (auto _ : state) {
        scenario.army.UpdateSectorStrengths();
        benchmark::DoNotOptimize(scenario.army.m_nTotalEnemyAttack);
    }
    state.counters["ownattack"] = scenario.army.m_nTotalOwnAttack;
    // An item is one unit of the field, the same measure as in the reference scan, which makes the
    // two rates directly comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReferenceSectorScan(benchmark::State& state)
{
    SSectorScenario scenario(static_cast<int>(state.range(0)));
    // The reference is also timed only after its sums have matched those of the army.
    if (!HaveEqualSums(scenario)) state.SkipWithError("the sector count and the full scan differ");
    long long sums[CArmy::SECTOR_COUNT][4];
    for (auto _ : state) {
        ReferenceSectorScan(scenario.army, scenario.melee.GetUnits(), sums);
        benchmark::DoNotOptimize(sums);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SectorStrengths)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceSectorScan)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Two armies of N/2 units in battalions of 20 facing each other across a front on free ground at constant
// density: half of all units mixed in a band along the front (each beside enemies) and engaging, a fifth
// archers holding right behind it on either side, the rest holding in reserve behind them.
class CFrontScenario {
public:
    static constexpr int SPACING = 60;
    static constexpr int MELEE_UNIT = 4;
    static constexpr int ARCHER_UNIT = 6;
    static constexpr int ORDER_HOLD = 0;
    static constexpr int ORDER_ENGAGE = 1;

    explicit CFrontScenario(int nUnits) : m_nUnits(nUnits)
    {
        const int nSide = BENCH_SetUpOpenField(m_Field, nUnits);
        MATH_SeedRandom(RAND_STREAM_MAIN, 91);
        B3D_SetFrameCounter(0);
        // One row fewer than fits leaves a free strip at the far edge. A side of 3000 gives 49
        // rows, the first at 30 and the last at 2910.
        LayOut(nSide / SPACING - 1);
        // MakeArmy reads the places that LayOut has filled, and GiveOrders needs the finished
        // units with their battalions, so these steps cannot change places.
        for (int nSlot = 0; nSlot < 2; ++nSlot) MakeArmy(nSlot);
        for (const auto& pUnit : m_Units) pUnit->SetPosition(CVector2D(pUnit->GetPosition()), true, true);
        GiveOrders();
    }

    CBattlefield& GetField() { return m_Field; }
    COrderInformationList& GetOrders() { return m_Orders; }

private:
    // ROLES is the number of roles: it sizes m_Places and ends the loop in MakeArmy. A new role
    // belongs before it.
    enum ERole { RESERVE, ARCHERS, MELEE, ROLES };

    // Column by column from the west: army 0's reserve and archers, the mixed band, army 1's archers and reserve.
    void LayOut(int nRows)
    {
        const int nArchers = m_nUnits / 10;
        const int nMelee = m_nUnits / 4;
        // The reserve takes what the two divisions leave over, so rounding loses no unit of a
        // half. With 1000 units each side has 100 archers, 250 in the melee and 150 in reserve.
        const int nReserve = m_nUnits / 2 - nArchers - nMelee;
        int k = 0;
        const auto place = [&](int nSlot, ERole eRole) {
            // The counter k runs on through both armies, so no place is given twice. With 49 rows,
            // k = 50 falls in column 1, row 1, at (90, 90).
            m_Places[nSlot][eRole].push_back(
                CPt2i(SPACING / 2 + (k / nRows) * SPACING, SPACING / 2 + (k % nRows) * SPACING));
            ++k;
        };
        for (int i = 0; i < nReserve; ++i) place(0, RESERVE);
        for (int i = 0; i < nArchers; ++i) place(0, ARCHERS);
        // The slots alternate down each column, which puts enemies next to each other from the
        // first frame.
        for (int i = 0; i < 2 * nMelee; ++i) place(i % 2, MELEE);
        for (int i = 0; i < nArchers; ++i) place(1, ARCHERS);
        for (int i = 0; i < nReserve; ++i) place(1, RESERVE);
    }

    void MakeArmy(int nSlot)
    {
        auto pArmy = std::make_unique<CArmy>(nSlot);
        pArmy->m_pBattlefield = &m_Field;
        // Army 0 was laid out in the west and looks east, army 1 looks west, so the two face each
        // other.
        pArmy->m_Facing.SetAngle(nSlot == 0 ? 90.0f : 270.0f);
        auto pDivision = std::make_unique<CDivision>();
        pDivision->m_nNumber = 1;
        CDivision& division = pArmy->AddDivision(std::move(pDivision));
        for (int eRole = 0; eRole < ROLES; ++eRole) {
            const std::vector<CPt2i>& places = m_Places[nSlot][eRole];
            for (size_t i = 0; i < places.size(); ++i) {
                // The index starts again with each role, so a battalion holds units of one role
                // only and the last of a role may be short: 150 reserves make seven battalions of
                // 20 and one of 10.
                if (i % UNITS_PER_BATTALION == 0) {
                    m_Battalions.push_back(std::make_unique<CBattalion>());
                    m_Battalions.back()->m_pDivision = &division;
                    // The number runs on across both armies, since they share m_Battalions. With
                    // 1000 units army 0 takes 1 to 26 and army 1 begins at 27.
                    m_Battalions.back()->m_nBattalionNo = static_cast<int>(m_Battalions.size());
                    division.m_Battalions.Add(m_Battalions.back().get());
                }
                CBattalion& battalion = *m_Battalions.back();
                m_Units.push_back(std::make_unique<CUnit>(static_cast<int>(i % UNITS_PER_BATTALION), &m_Field,
                                                          places[i], pArmy->m_Facing,
                                                          eRole == ARCHERS ? ARCHER_UNIT : MELEE_UNIT, &battalion));
                battalion.m_Units.Add(m_Units.back().get());
                // Kept in step with m_Units: GiveOrders looks up the role of a unit under the same
                // index.
                m_Roles.push_back(static_cast<ERole>(eRole));
            }
        }
        m_Field.AddArmy(std::move(pArmy));
    }

    void GiveOrders()
    {
        for (size_t i = 0; i < m_Units.size(); ++i) {
            CUnit& unit = *m_Units[i];
            const int nType = m_Roles[i] == MELEE ? ORDER_ENGAGE : ORDER_HOLD;
            // The order names the unit's present position and facing, so nobody is sent across the
            // field; the melee engages from where it stands.
            unit.m_pBattalion->GiveOrderToUnit(unit, new COrder(nType, unit.GetPosition(), -1, unit.m_Facing),
                                               true, 0);
        }
    }

    int m_nUnits;
    std::vector<CPt2i> m_Places[2][ROLES];
    // Declared first: the units outlive the field that refers to them.
    std::vector<std::unique_ptr<CBattalion>> m_Battalions;
    std::vector<std::unique_ptr<CUnit>> m_Units;
    std::vector<ERole> m_Roles;
    CBattlefield m_Field;
    COrderInformationList m_Orders;
};

// One battle frame over the front: the time per unit is the counter to compare across sizes.
void BM_FightFrame(benchmark::State& state)
{
    const int nUnits = static_cast<int>(state.range(0));
    CFrontScenario scenario(nUnits);
    // Each iteration moves the same battle on by one frame, so the figure is an average over a
    // changing fight and not the cost of one repeated state.
    for (auto _ : state) BATTLE_RunFrame(scenario.GetField(), scenario.GetOrders(), false);
    // The flags multiply the units by the iterations, divide by the time and invert the result,
    // which leaves seconds per unit and frame: 200 frames of 1000 units in 0.4 s give 2
    // microseconds.
    state.counters["per_unit"] =
        benchmark::Counter(nUnits, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["draws"] = MATH_GetRandomDrawCount();
    state.SetItemsProcessed(state.iterations() * nUnits);
}
// The count of iterations is fixed because the battle changes from frame to frame; with a free
// count, the sizes would be timed over different stretches of it.
BENCHMARK(BM_FightFrame)->Arg(1000)->Arg(5000)->Arg(10000)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

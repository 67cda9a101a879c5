// Tests of projectile traces, standing structures, platforms and turning a target until its line is free.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/Unit.h"
#include "SmallField.h"
#include "Math/RandStream.h"

namespace {

// The fixture owns the units through m_units, while the field is handed plain pointers to them.
// Growing the vector moves the owning pointers and not the units, so references from AddUnit stay
// valid as more are added.
class BattlefieldTracesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A wall along column 10 from the north edge down to row 14.
        ASSERT_TRUE(TEST_InitSmallField(m_field, [](int x, int y) {
            return x == 10 && y < 15 ? CPathMapInformation::CELL_BLOCKED : 1;
        }));
        // A fixed seed makes the hit draws repeatable. The tests compare the total draw count, so
        // an extra draw in the setup or in a helper would break them.
        MATH_SeedRandom(RAND_STREAM_MAIN, 3);
    }

    // The registered rectangle is only one wide, from x to x + 1, which lets a test place a unit
    // on or just beside a single probe.
    CUnit& AddUnit(const CPt2i& at)
    {
        m_units.push_back(std::make_unique<CUnit>(1, at, COrientation(), 0));
        m_field.UpdateUnitCells(CRect(at.x, at.y - 1, at.x + 1, at.y + 1), m_units.back().get());
        return *m_units.back();
    }

    CTerrain& AddWall(const CRect& rect, int nHitChance)
    {
        auto pTerrain = std::make_unique<CTerrain>();
        pTerrain->m_apStates[0] = std::make_unique<CTerrainState>();
        pTerrain->m_apStates[0]->m_Footprint.push_back(rect);
        pTerrain->m_apStates[0]->m_nHitChance = nHitChance;
        pTerrain->m_ptPosition = rect.GetCenter();
        pTerrain->m_nFlags = TERRAIN_WALL_PIECE;
        // The reference is taken before the move, because pTerrain is empty once the field's
        // structure list has taken ownership. AddStructureToCells then gets the address of the
        // object in that list.
        CTerrain& terrain = *pTerrain;
        m_field.GetStructures().Add(std::move(pTerrain));
        m_field.AddStructureToCells(&terrain);
        return terrain;
    }

    CBattlefield m_field;
    std::vector<std::unique_ptr<CUnit>> m_units;
};

} // namespace

TEST_F(BattlefieldTracesTest, ProbesEveryStepButTheEnd)
{
    int nPassed = 0;
    // The line is 31 long and the step 3, so there are 10 probes, the last at 500 + 9 * 3 = 527. A
    // unit that starts at 528 is just missed, though it lies before the line's end.
    CUnit& beyond = AddUnit(CPt2i(528, 500));
    EXPECT_EQ(m_field.TraceProjectile(CPt2i(500, 500), CPt2i(531, 500), nullptr, 0.0, nPassed, 0).pUnit, nullptr)
        << "probes 500, 503, ..., 527";
    CUnit& last = AddUnit(CPt2i(527, 500));
    EXPECT_EQ(m_field.TraceProjectile(CPt2i(500, 500), CPt2i(531, 500), nullptr, 0.0, nPassed, 0).pUnit, &last);
    EXPECT_EQ(m_field.TraceProjectile(CPt2i(500, 500), CPt2i(531, 500), &last, 0.0, nPassed, 0).pUnit, nullptr)
        << "not the shooter";
    // A line of length 2 is shorter than one step, so it has no probe at all.
    EXPECT_EQ(m_field.TraceProjectile(CPt2i(500, 500), CPt2i(502, 500), nullptr, 0.0, nPassed, 0).pUnit, nullptr);
    EXPECT_EQ(m_field.TraceProjectile(CPt2i(500, 500), CPt2i(531, 500), nullptr, 400.0, nPassed, 0).pUnit, nullptr)
        << "far above the unit";
    // With 2 as the last argument, the height of 400 that spared the unit above no longer does.
    EXPECT_EQ(m_field.TraceProjectile(CPt2i(500, 500), CPt2i(531, 500), nullptr, 400.0, nPassed, 2).pUnit, &last);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
    // The unit matters only for its place in the cells; the cast keeps the compiler from warning
    // about an unused variable.
    static_cast<void>(beyond);
}

TEST_F(BattlefieldTracesTest, CrowdedCellsGiveTheFirstUnitOfTheCellThatHoldsAProbe)
{
    // Overlapping units in and around cells of 100: some cells hold more than fifty of them.
    unsigned nSeed = 12345;
    // The test has its own generator so that it takes nothing from the game's random stream, whose
    // draw count must still be 0 at the end. The unsigned arithmetic wraps by definition, and
    // results run from 0 to nRange - 1.
    const auto next = [&nSeed](int nRange) {
        nSeed = nSeed * 1103515245u + 12345u;
        return static_cast<int>((nSeed >> 8) % static_cast<unsigned>(nRange));
    };
    for (int i = 0; i < 150; ++i) {
        const CPt2i at(430 + next(160), 440 + next(140));
        m_units.push_back(std::make_unique<CUnit>(1, at, COrientation(), 0));
        const int nHalf = 2 + next(6);
        m_field.UpdateUnitCells(CRect(at.x - nHalf, at.y - nHalf, at.x + nHalf, at.y + nHalf), m_units.back().get());
    }
    // The same probes by hand; all units are of one slot, so a cell lists them in the order they came.
    const auto firstHit = [&](const CPt2i& from, const CPt2i& to, const CUnit* pShooter) -> const CUnit* {
        // c is one step as a fraction of the line: a length of 30 with a step of 3 gives 0.1 and
        // so 10 probes, the first at the start point itself.
        const double d = std::sqrt(std::pow(double(to.x) - from.x, 2.0) + std::pow(double(to.y) - from.y, 2.0));
        const double c = m_field.GetProjectileTraceStep() / d;
        for (int i = 1; i <= static_cast<int>(1.0 / c); ++i) {
            // Adding 0.5 and taking the floor rounds to the nearest whole coordinate, with halves
            // going up.
            const CPt2i probe(static_cast<int>(std::floor(from.x + (i - 1) * c * (to.x - from.x) + 0.5)),
                              static_cast<int>(std::floor(from.y + (i - 1) * c * (to.y - from.y) + 0.5)));
            // Only the first unit in order of adding counts at each probe. If that is the shooter,
            // the search goes on to the next probe, even when another unit also covers this point.
            const auto it = std::find_if(m_units.begin(), m_units.end(),
                                         [&](const auto& pUnit) { return pUnit->m_rcRegistered.Contains(probe); });
            // The shooter's own rectangle does not stop the projectile.
            if (it != m_units.end() && it->get() != pShooter)
                return it->get();
        }
        return nullptr;
    };
    int nHits = 0;
    for (int k = 0; k < 400; ++k) {
        const CPt2i from(380 + next(260), 380 + next(260));
        const CPt2i to(from.x + next(121) - 60, from.y + next(121) - 60);
        // Equal points would give a length of 0, and firstHit divides by the length.
        if (from == to)
            continue;
        const CUnit* pShooter = k % 3 == 0 ? m_units[static_cast<size_t>(next(150))].get() : nullptr;
        int nPassed = 0;
        const CUnit* pHit = m_field.TraceProjectile(from, to, pShooter, 0.0, nPassed, 0).pUnit;
        const CUnit* pExpected = firstHit(from, to, pShooter);
        EXPECT_EQ(pHit, pExpected) << "from " << from.x << "," << from.y << " to " << to.x << "," << to.y;
        nHits += pHit != nullptr ? 1 : 0;
    }
    // Two nulls also compare as equal, so this makes sure that enough of the 400 lines really hit
    // a unit.
    EXPECT_GT(nHits, 100);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
}

TEST_F(BattlefieldTracesTest, StructuresAreHitByTheirChanceWithOneDrawEach)
{
    // A chance of 101 stops the projectile at the first wall, so the second is not reached and
    // only one draw is made. With 0 the wall lets it through.
    AddWall(CRect(600, 450, 610, 550), 101);
    AddWall(CRect(700, 450, 710, 550), 0);
    CUnit& target = AddUnit(CPt2i(800, 500));
    int nPassed = 0;
    const STraceHit hit = m_field.TraceProjectile(CPt2i(500, 500), CPt2i(900, 500), nullptr, 0.0, nPassed, 0);
    EXPECT_NE(hit.pStructure, nullptr);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 1);
    m_field.GetStructures().GetAt(0)->m_apStates[0]->m_nHitChance = 0;
    // With both chances at 0 the shot reaches the unit at 800, which the probes meet exactly: 500
    // + 100 * 3. nPassed is expected to be 1 although two walls are crossed, so it must not be
    // read as the number of walls.
    const STraceHit through = m_field.TraceProjectile(CPt2i(500, 500), CPt2i(900, 500), nullptr, 0.0, nPassed, 0);
    EXPECT_EQ(through.pUnit, &target);
    EXPECT_EQ(nPassed, 1);
    EXPECT_GT(MATH_GetRandomDrawCount(), 1);
}

TEST_F(BattlefieldTracesTest, TargetsTurnUntilTheirLineIsFree)
{
    COrientation north;
    // This line stays west of the wall and is already free, so the target comes back unchanged.
    EXPECT_EQ(m_field.TurnTargetUntilLineFree(CPt2i(300, 300), CPt2i(100, 100), north), CPt2i(300, 300));
    // The wall in column 10 stands between the two points. The test does not fix where the target
    // ends up, only that it has moved and that its new line is free.
    const CPt2i turned = m_field.TurnTargetUntilLineFree(CPt2i(1500, 500), CPt2i(500, 500), north);
    EXPECT_NE(turned, CPt2i(1500, 500));
    EXPECT_FALSE(m_field.IsLineBlocked(CPt2i(500, 500), turned, 0, true));
}

TEST_F(BattlefieldTracesTest, StandingStructuresAndHeights)
{
    CTerrain& keep = AddWall(CRect(300, 300, 400, 400), 10);
    keep.m_nFlags = TERRAIN_KEEP;
    // The two rectangles overlap from 350 to 400, so the point (360, 360) lies in both and the
    // keep is collected twice.
    keep.m_ExtensionRects.push_back(CRect(300, 300, 400, 400));
    keep.m_ExtensionRects.push_back(CRect(350, 350, 450, 450));
    CTerrain& piece = AddWall(CRect(600, 300, 700, 400), 10);
    piece.m_nFlags = TERRAIN_FAMILY_2000000;
    piece.m_ExtensionRects.push_back(CRect(600, 300, 700, 400));
    // Flags and extension rectangles are filled in before this call, and the lookups come after
    // it; keep that order when adding structures here.
    m_field.FinalizeTerrain();
    CTerrainList out;
    m_field.CollectStandingStructuresAt(CPt2i(360, 360), out, false);
    EXPECT_EQ(out.GetCount(), 2) << "once per rectangle that holds the point";
    // The Find calls add to the list they are given, so it is emptied first. The final count of 2
    // is the keep from the first lookup and the piece from the third; the failed one in between
    // adds nothing.
    out.Clear();
    EXPECT_TRUE(m_field.FindStructureOfBit2At(CPt2i(400, 400), out)) << "edges included";
    EXPECT_FALSE(m_field.FindListedStructureAt(CPt2i(400, 400), out));
    EXPECT_TRUE(m_field.FindListedStructureAt(CPt2i(650, 350), out));
    EXPECT_EQ(out.GetCount(), 2);

    CUnit& climber = AddUnit(CPt2i(360, 360));
    climber.m_pStandingOn = &keep;
    keep.m_nHeight = 40;
    EXPECT_EQ(m_field.GetAltitude(CPt2i(360, 360), true, true, &climber), 0.0)
        << "the keep's own height 0 at the point is above 0 - 40";
    // Away from the keep, its height of 40 is taken off the ground's 0, giving -40. Without a
    // unit, as in the last check, the third argument makes no difference.
    EXPECT_EQ(m_field.GetAltitude(CPt2i(900, 900), true, true, &climber), -40.0);
    EXPECT_EQ(m_field.GetAltitude(CPt2i(900, 900), true, true, nullptr),
              m_field.GetAltitude(CPt2i(900, 900), true, false, nullptr));
}

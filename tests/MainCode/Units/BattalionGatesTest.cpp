// Tests of the battalion's assault on gates: who is sent, how many, and which gates are left alone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/SmallField.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainState.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"

namespace {

// Sets up one gate and six units by hand, calls AssaultGates and counts the units that received an
// order. AddGate puts the gate into the field, PlaceUnits fills the battalion's unit list, and
// CountSent reads the outcome from the units themselves. A test adds its gate and units first and
// then changes single conditions. The random stream is seeded afresh for each test.
constexpr unsigned GATE_FLAG = 0x100000;

// A closed gate at (1000, 700) on an open 2000 x 2000 field, and an attacking battalion of six units.
class BattalionGatesTest : public testing::Test {
protected:
    void SetUp() override
    {
        MATH_SeedRandom(RAND_STREAM_MAIN, 3);
        ASSERT_TRUE(TEST_InitSmallField(m_field, [](int, int) { return 1; }));
        m_division.m_pArmy = &m_army;
        m_battalion.m_pDivision = &m_division;
        m_battalion.m_pArmy = &m_army;
        m_battalion.m_pBattlefield = &m_field;
        // The attacking action; the last test swaps it for type 5 and expects the gates to be
        // ignored.
        m_battalion.m_Action.m_nType = 2;
    }

    CTerrain& AddGate(const std::vector<CPt2i>& attackPoints)
    {
        auto pGate = std::make_unique<CTerrain>();
        pGate->m_apStates[0] = std::make_unique<CTerrainState>();
        pGate->m_apStates[0]->m_Footprint.push_back(CRect(950, 650, 1050, 700));
        pGate->m_ptPosition = CPt2i(1000, 675);
        pGate->m_nFlags = GATE_FLAG;
        for (const CPt2i& point : attackPoints)
            pGate->m_AttackPoints.push_back(point);
        // Taken before the move below empties pGate, so that a test can still change the gate's
        // state.
        CTerrain& gate = *pGate;
        m_field.GetStructures().Add(std::move(pGate));
        m_field.FinalizeTerrain();
        return gate;
    }

    // Six units in a row 20 apart from the point, the battalion's position at the first.
    void PlaceUnits(const CPt2i& first)
    {
        // From (960, 800) the units stand at x 960, 980 and so on to 1060, all 40 below an attack
        // point at y 760.
        for (int i = 0; i < 6; ++i) {
            m_units.push_back(std::make_unique<CUnit>(i, &m_field, CPt2i(first.x + 20 * i, first.y), COrientation(), 4,
                                                      &m_battalion));
            m_battalion.m_Units.Add(m_units.back().get());
        }
        // The units go straight into the list, so the count in play is set by hand to match it.
        m_battalion.m_nUnitsInPlay = 6;
        m_battalion.m_ptPosition = first;
    }

    // Units whose passing order set them on a way.
    int CountSent() const
    {
        // Both signs are needed: a unit free to act may start its order at once, which leaves its
        // queue empty but sets m_bActNow.
        int n = 0;
        for (const auto& pUnit : m_units)
            n += pUnit->m_OrderQueue.IsEmpty() && !pUnit->m_bActNow ? 0 : 1;
        return n;
    }

    // Declared before the battalion and so destroyed after it; the battalion's list holds only
    // plain pointers to these units.
    std::vector<std::unique_ptr<CUnit>> m_units;
    CBattlefield m_field;
    CArmy m_army;
    CDivision m_division;
    CBattalion m_battalion;
};

// Nobody is at the point yet, so the full three go and the other three of the six stay.
TEST_F(BattalionGatesTest, ThreeUnitsAtMostGoToASingleAttackPoint)
{
    AddGate({CPt2i(1000, 760)});
    PlaceUnits(CPt2i(960, 800));
    EXPECT_TRUE(m_battalion.AssaultGates());
    EXPECT_EQ(CountSent(), 3);
}

// Two units already act on the first point, so 3 - 2 = 1 more goes. The second point adds nobody
// to the total.
TEST_F(BattalionGatesTest, UnitsAlreadyAtThePointLowerTheNumberSent)
{
    AddGate({CPt2i(1000, 760), CPt2i(1200, 760)});
    PlaceUnits(CPt2i(960, 800));
    for (int i = 4; i < 6; ++i) {
        m_units[static_cast<size_t>(i)]->m_Action.m_nType = 16;
        m_units[static_cast<size_t>(i)]->m_Action.m_ptPosition = CPt2i(1000, 760);
    }
    EXPECT_TRUE(m_battalion.AssaultGates());
    EXPECT_EQ(CountSent(), 1);
}

// Each condition is put back before the next one is tried, so each refusal has a single cause. The
// first is distance: 1660 - 760 = 900.
TEST_F(BattalionGatesTest, FarOpenOrDefendedGatesAreLeftAlone)
{
    CTerrain& gate = AddGate({CPt2i(1000, 760)});
    PlaceUnits(CPt2i(960, 800));
    // The battalion 900 from the only attack point.
    m_battalion.m_ptPosition = CPt2i(1000, 1660);
    EXPECT_FALSE(m_battalion.AssaultGates());
    m_battalion.m_ptPosition = CPt2i(960, 800);
    gate.m_nCurrentState = 1;
    EXPECT_FALSE(m_battalion.AssaultGates());
    gate.m_nCurrentState = 0;
    m_army.m_bCastleGarrison = true;
    EXPECT_FALSE(m_battalion.AssaultGates());
    m_army.m_bCastleGarrison = false;
    m_battalion.m_Action.m_nType = 5;
    EXPECT_FALSE(m_battalion.AssaultGates());
    // Orders would pile up on the units, so one count at the end covers all four calls.
    EXPECT_EQ(CountSent(), 0);
}

} // namespace

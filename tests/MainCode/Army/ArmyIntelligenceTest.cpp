// Tests of the army's sensing pass: the lists it fills are the plain scan's, in the unit list's order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/SmallField.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "MainCode/Army/PlainSensing.h"
#include "Math/RandStream.h"

namespace {

// Two armies facing each other across the middle of a 2000 x 2000 field: two divisions each, two battalions
// of eight units per division (kinds 0 and 3, so that the mounted zones reach far).
class ArmyIntelligenceTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fixed seed makes each run start from the same random state.
        MATH_SeedRandom(RAND_STREAM_MAIN, 7);
        ASSERT_TRUE(TEST_InitSmallField(m_field, [](int, int) { return 1; }));
        for (int nSlot = 0; nSlot < 2; ++nSlot) {
            auto pArmy = std::make_unique<CArmy>(nSlot);
            // The plain pointer is taken before the army is moved into the field, which owns it
            // from then on.
            m_apArmies[nSlot] = pArmy.get();
            for (int nDivision = 1; nDivision <= 2; ++nDivision)
                AddDivision(*pArmy, nDivision);
            m_field.AddArmy(std::move(pArmy));
        }
        // Each army finds its enemy through this table by slot, so the links can only be made once
        // both armies exist.
        m_apArmies[0]->m_apArmies[1] = m_apArmies[1];
        m_apArmies[1]->m_apArmies[0] = m_apArmies[0];
    }

    void AddDivision(CArmy& army, int nNumber)
    {
        auto pNew = std::make_unique<CDivision>();
        pNew->m_nNumber = nNumber;
        CDivision& division = army.AddDivision(std::move(pNew));
        // With four units at 40 apart, army 0 covers x 700 to 820 and army 1 x 1150 to 1270, which
        // leaves 330 between the lines.
        const int nBaseX = army.m_nSlot == 0 ? 700 : 1150;
        COrientation facing;
        facing.SetAngle(army.m_nSlot == 0 ? 90.0f : 270.0f);
        division.m_Facing = facing;
        for (int b = 0; b < 2; ++b) {
            m_battalions.push_back(std::make_unique<CBattalion>());
            CBattalion& battalion = *m_battalions.back();
            battalion.m_nBattalionNo = b;
            battalion.m_nKind = b == 0 ? 0 : 3;
            battalion.m_pDivision = &division;
            battalion.m_pArmy = &army;
            battalion.m_pBattlefield = &m_field;
            battalion.m_Facing = facing;
            division.m_Battalions.Add(&battalion);
            // Division 1 has its battalions at y 500 and 700, division 2 at 1000 and 1200; each
            // fills two rows 40 apart.
            const int nTop = 500 + 500 * (nNumber - 1) + 200 * b;
            for (int i = 0; i < 8; ++i) {
                const CPt2i at(nBaseX + 40 * (i % 4), nTop + 40 * (i / 4));
                m_units.push_back(std::make_unique<CUnit>(i, &m_field, at, facing, 4, &battalion));
                battalion.m_Units.Add(m_units.back().get());
            }
            battalion.m_nUnitsInPlay = 8;
            // Taken last, because the mean is formed from the units just added.
            battalion.m_ptPosition = battalion.GetUnitsMeanPosition(false);
        }
    }

    // The lists after the plain scan and after the army's pass, over the same zones.
    void Compare(CArmy& army, int nDivisionId)
    {
        std::vector<SPlainZone> zones;
        TEST_PlainSensing(army, m_field, nDivisionId, zones);
        // The contents are copied out before the army's pass runs, since that pass writes to the
        // same lists and would otherwise be compared with itself.
        const auto plain = TEST_ZoneContents(zones);
        army.UpdateIntelligence(nDivisionId);
        EXPECT_EQ(TEST_ZoneContents(zones), plain);
        // Two empty results would also be equal, so at least one unit must have been filed for the
        // comparison to mean anything.
        size_t nFilled = 0;
        for (const auto& list : plain)
            nFilled += list.size();
        EXPECT_GT(nFilled, 0u);
    }

    // Declared first: the units outlive the field and the armies that refer to them.
    std::vector<std::unique_ptr<CUnit>> m_units;
    std::vector<std::unique_ptr<CBattalion>> m_battalions;
    CBattlefield m_field;
    CArmy* m_apArmies[2] = {};
};

TEST_F(ArmyIntelligenceTest, ListsAreThoseOfThePlainScanInUnitListOrder)
{
    for (CArmy* pArmy : m_apArmies) {
        // An id of -1 senses for every division, any other id for the division with that number.
        Compare(*pArmy, -1);
        Compare(*pArmy, 2);
    }
}

TEST_F(ArmyIntelligenceTest, RoutedAndDeadUnitsAreNotFiled)
{
    // The setup makes 64 units, army 0's first, so 60 and 61 belong to the last battalion of army
    // 1 and are enemies of the army that senses here.
    CUnit& routed = *m_units[60];
    CUnit& dead = *m_units[61];
    routed.m_bRouted = true;
    dead.m_bAlive = false;
    m_apArmies[0]->UpdateIntelligence(-1);
    for (const auto& pDivision : m_apArmies[0]->GetDivisions())
        for (const CBattalion* pBattalion : pDivision->m_Battalions)
            for (const auto& group : pBattalion->m_ZoneUnits)
                for (const CUnitList& list : group) {
                    EXPECT_FALSE(list.Contains(&routed));
                    EXPECT_FALSE(list.Contains(&dead));
                }
    // Checks in addition that leaving the two out does not disturb the rest of the lists or their
    // order.
    Compare(*m_apArmies[0], -1);
}

TEST_F(ArmyIntelligenceTest, OnlyTheDivisionAskedForIsSensedAnew)
{
    CArmy& army = *m_apArmies[1];
    army.UpdateIntelligence(-1);
    // Divisions are numbered from 1, so index 0 is division 1, which the later call for division 2
    // must not touch.
    const CDivision& other = *army.GetDivisions()[0];
    const CBattalion& kept = **other.m_Battalions.begin();
    const int nBefore = kept.m_ZoneUnits[7][1].GetSize() + kept.m_ZoneUnits[1][1].GetSize();
    // The count must start above zero, or its staying the same would prove nothing.
    ASSERT_GT(nBefore, 0);
    // With every unit routed, a new pass can only produce empty lists. Division 1 keeping its old
    // count shows that it was skipped, and division 2 being empty shows that it was sensed again.
    for (const auto& pUnit : m_units)
        pUnit->m_bRouted = true;
    army.UpdateIntelligence(2);
    EXPECT_EQ(kept.m_ZoneUnits[7][1].GetSize() + kept.m_ZoneUnits[1][1].GetSize(), nBefore);
    const CBattalion& sensed = **army.GetDivisions()[1]->m_Battalions.begin();
    for (const auto& group : sensed.m_ZoneUnits)
        for (const CUnitList& list : group)
            EXPECT_EQ(list.GetSize(), 0);
}

} // namespace

// Tests of the divisions settling on the battlefield at the start of a battle.
#include <gtest/gtest.h>

#include <map>

#include "MainCode/Units/DivisionFixture.h"
#include "MainCode/Units/Unit.h"
#include "Math/MathUtil.h"

namespace {

// Path cells 8 to 11 both ways are impassable: the square from 800 to 1200.
bool InBlock(int x, int y) { return x >= 8 && x <= 11 && y >= 8 && y <= 11; }

} // namespace

TEST(ArmyPlacementTest, DivisionOnBlockedGroundMovesWithItsUnitsAndOneOnFreeGroundStays)
{
    // The first division starts in cell (10, 10), inside the block, and the second in cell (4,
    // 16), on free ground.
    SDivisionWorld world(InBlock);
    CDivision& blocked = world.AddDivision(0, 0, 40, 0, CPt2i(1000, 1000));
    CDivision& free = world.AddDivision(0, 1, 20, 0, CPt2i(400, 1600));
    // Taken before the move: the field takes over the army, so world.armies[0] must not be used
    // afterwards, while this reference still reaches the same object.
    CArmy& army = *world.armies[0];
    world.field.AddArmy(std::move(world.armies[0]));
    std::map<const CUnit*, CPt2i> before;
    for (const CUnit* pUnit : world.field.GetUnits()) before[pUnit] = pUnit->GetPosition();
    std::map<const CBattalion*, CPt2i> battalionsBefore;
    for (const CBattalion* pBattalion : world.field.GetBattalions())
        battalionsBefore[pBattalion] = pBattalion->m_ptPosition;
    const CPt2i expected = world.field.GetFreePointNear(CPt2i(1000, 1000), 10000);
    // With a shift of zero, a placement that moves nothing would pass the checks below.
    ASSERT_NE(expected, CPt2i(1000, 1000));
    const int nDraws = MATH_GetRandomDrawCount();

    army.PlaceDivisionsOnField();

    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws) << "placement draws nothing";
    EXPECT_EQ(blocked.GetPosition(), expected);
    EXPECT_EQ(free.GetPosition(), CPt2i(400, 1600));
    const CPt2i shift = expected - CPt2i(1000, 1000);
    for (const CBattalion* pBattalion : blocked.m_Battalions)
        EXPECT_EQ(pBattalion->m_ptPosition, battalionsBefore[pBattalion] + shift);
    for (const CBattalion* pBattalion : free.m_Battalions)
        EXPECT_EQ(pBattalion->m_ptPosition, battalionsBefore[pBattalion]);
    for (const CUnit* pUnit : world.field.GetUnits()) {
        const bool bMoved = pUnit->m_pBattalion->m_pDivision == &blocked;
        const CPt2i aim = before[pUnit] + (bMoved ? shift : CPt2i(0, 0));
        // A shifted unit may itself land on blocked ground and need another place, so it has only
        // to be within 300 of its aim; units of the free division must not move at all.
        if (bMoved)
            EXPECT_LE(MATH_GetPointDistance(pUnit->GetPosition(), aim), 300) << "the unit keeps near its place";
        else
            EXPECT_EQ(pUnit->GetPosition(), aim);
        EXPECT_EQ(pUnit->m_rcRegistered, pUnit->m_rcOccupied.Translated(pUnit->GetPosition()))
            << "registered where it stands";
        // Dividing by 100 turns a position into its cell: x 1199 lies in blocked cell 11, 1200 in
        // free cell 12.
        EXPECT_FALSE(InBlock(pUnit->GetPosition().x / 100, pUnit->GetPosition().y / 100));
    }
}

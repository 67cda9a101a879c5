// Tests of the army's flag queries: own flag positions, the anchor, the nearest enemy flag and the anchor's
// distance to the fronts.
#include <gtest/gtest.h>

#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Units/DivisionFixture.h"
#include "MainCode/Units/Unit.h"

namespace {

// Two armies on the open field with two flags each: army 0's at (300, 800) and (300, 1200), army 1's at
// (1700, 800) and (1700, 1200).
struct SFlagWorld : SDivisionWorld {
    std::vector<std::unique_ptr<CFlag>> flags;

    SFlagWorld()
    {
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < 2; ++i) {
                flags.push_back(std::make_unique<CFlag>(500, k * 2 + i, CPt2i(300 + 1400 * k, 800 + 400 * i),
                                                        armies[k].get()));
                armies[k]->m_pFlag[i] = flags.back().get();
            }
    }

    void Fell(int k, int i) { flags[static_cast<size_t>(k * 2 + i)]->m_nTargetState = 3; }
};

} // namespace

TEST(ArmyFlagQueriesTest, OwnFlagPositions)
{
    SFlagWorld world;
    CArmy& army = *world.armies[0];
    EXPECT_EQ(army.GetFlagPosition(CPt2i(0, 1100), true), CPt2i(300, 1200));
    EXPECT_EQ(army.GetFlagPosition(CPt2i(0, 1000), true), CPt2i(300, 800));
    EXPECT_EQ(army.GetFlagPosition(PT2I_NONE, true), CPt2i(300, 800));
    world.Fell(0, 1);
    EXPECT_EQ(army.GetFlagPosition(CPt2i(0, 1100), true), CPt2i(300, 800));
    EXPECT_EQ(army.GetFlagPosition(CPt2i(0, 1100), false), CPt2i(300, 1200));
    world.Fell(0, 0);
    EXPECT_EQ(army.GetFlagPosition(CPt2i(0, 1100), true), PT2I_NONE);
    EXPECT_EQ(army.GetFlagPosition(PT2I_NONE, true), CPt2i(0, 0));
    // Without flags and without a general's unit there is no anchor.
    army.m_bHasFlags = false;
    EXPECT_EQ(army.GetAnchorPoint(CPt2i(0, 1100)), PT2I_NONE);
}

TEST(ArmyFlagQueriesTest, NearestEnemyFlag)
{
    SFlagWorld world;
    CArmy& army = *world.armies[0];
    EXPECT_EQ(army.FindNearestEnemyFlag(CPt2i(1000, 1150), true), world.flags[3].get());
    EXPECT_EQ(army.GetNearestEnemyFlagPosition(CPt2i(1000, 1150)), CPt2i(1700, 1200));
    // Without a point the field's centre (1000, 1000) measures: the first of the two equal flags.
    EXPECT_EQ(army.GetNearestEnemyFlagPosition(PT2I_NONE), CPt2i(1700, 800));
    world.Fell(1, 1);
    EXPECT_EQ(army.FindNearestEnemyFlag(CPt2i(1000, 1150), true), world.flags[2].get());
    EXPECT_EQ(army.FindNearestEnemyFlag(CPt2i(1000, 1150), false), world.flags[3].get());
    EXPECT_FALSE(army.EnemyHasNoFlags());
    // An enemy whose flags have all fallen offers no flag, even before its flag mark is cleared.
    world.Fell(1, 0);
    EXPECT_EQ(army.GetNearestEnemyFlagPosition(CPt2i(-900, -900)), PT2I_NONE);
    EXPECT_EQ(army.FindNearestEnemyFlag(CPt2i(1000, 1150), true), nullptr);
    world.armies[1]->m_bHasFlags = false;
    EXPECT_TRUE(army.EnemyHasNoFlags());
    EXPECT_EQ(army.GetNearestEnemyFlagPosition(CPt2i(1000, 1150)), PT2I_NONE);
}

TEST(ArmyFlagQueriesTest, AnchorDistanceToTheFronts)
{
    SFlagWorld world;
    CArmy& army = *world.armies[0];
    army.InitSectors();
    army.m_nSectorOwnAttack.fill(0);
    army.m_nSectorEnemyAttack.fill(0);
    for (int b = 0; b < CArmy::SECTOR_BANDS; ++b) {
        army.m_nSectorOwnAttack[static_cast<size_t>(b * CArmy::SECTOR_COLUMNS + 4)] = 500;
        army.m_nSectorEnemyAttack[static_cast<size_t>(b * CArmy::SECTOR_COLUMNS + 9)] = 500;
    }
    // East on 2000 x 2000: columns of 166; the fronts' centres at x 746 and 1576; the anchor at x 300.
    EXPECT_EQ(army.GetOwnFrontLine(0, 5), 746);
    EXPECT_EQ(army.GetEnemyFrontLine(0, 5), 1576);
    EXPECT_EQ(army.GetAnchorDistanceToOwnFront(), 446);
    EXPECT_EQ(army.GetAnchorDistanceToEnemyFront(), 1276);
}

TEST(ArmyFlagQueriesTest, FlagsArePlantedBesideTheGeneralOrTheReferencePoint)
{
    SDivisionWorld world;
    CArmy& army = *world.armies[1];
    army.m_nSlot = 1;
    army.m_ptOrigin = CPt2i(1000, 1000);
    army.m_Facing.SetAngle(90.0f);
    const int nBefore = MATH_GetRandomDrawCount();
    CFlag* pFirst = army.CreateFlag(504, 0, PT2I_NONE);
    CFlag* pSecond = army.CreateFlag(504, 1, PT2I_NONE);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    const int nDraws = MATH_GetRandomDrawCount() - nBefore;
    // East-facing: flag 0 at 202.5 degrees, behind and to the right; flag 1 at 337.5, behind and to the left.
    EXPECT_EQ(pFirst->GetPosition(), CPt2i(981, 1046));
    EXPECT_EQ(pSecond->GetPosition(), CPt2i(981, 954));
    EXPECT_EQ(pFirst->m_nId, 2);
    EXPECT_EQ(pSecond->m_nId, 3);
    EXPECT_EQ(army.m_pFlag[0], pFirst);
    EXPECT_EQ(world.field.GetStructures().GetCount(), 2);
    // On open ground the spot itself is free: no draw.
    EXPECT_EQ(nDraws, 0);
    EXPECT_EQ(army.CreateFlag(504, 2, PT2I_NONE), nullptr);

    // The general's unit is the reference when there is one; a given point is taken as it is.
    CDivision& division = world.AddDivision(0, 0, 20, 0, CPt2i(500, 1000));
    CArmy& west = *world.armies[0];
    const CPt2i general = west.GetGeneralUnit(false)->GetPosition();
    EXPECT_EQ(division.m_nNumber, 0);
    west.m_Facing.SetAngle(90.0f);
    EXPECT_EQ(west.CreateFlag(500, 0, PT2I_NONE)->GetPosition(), general + CPt2i(-19, 46));
    EXPECT_EQ(west.CreateFlag(500, 1, CPt2i(77, 88))->GetPosition(), CPt2i(77, 88));
}

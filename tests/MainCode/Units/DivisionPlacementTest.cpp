// Tests of division order execution: staggered slots of small battalions, column points, formation changes.
#include <gtest/gtest.h>

#include "DivisionFixture.h"

TEST(DivisionPlacementTest, SmallBattalionsCloseInTowardsTheCentre)
{
    SDivisionWorld world;
    CDivision& division = world.AddDivision(0, 0, 20, 0, CPt2i(1000, 1000));
    CBattalion& battalion = **division.m_Battalions.begin();
    CDivFormation formation(8);
    formation.SetSlotPosition(1, CPt2i(80, 0));
    const struct {
        int nKind;
        int nUnits;
        CPt2i offset;
    } cases[] = {{0, 5, CPt2i(62, 0)}, {4, 5, CPt2i(100, 0)}, {0, 6, CPt2i(100, 0)}, {7, 2, CPt2i(100, 0)},
                 {1, 1, CPt2i(12, 0)}};
    for (const auto& c : cases) {
        battalion.m_nKind = c.nKind;
        battalion.m_nUnitsInPlay = c.nUnits;
        EXPECT_EQ(division.GetStaggeredOffset(battalion, formation, 1, COrientation()), c.offset)
            << c.nKind << "/" << c.nUnits;
    }
}

TEST(DivisionPlacementTest, ColumnPointsAndChangeOrderTypes)
{
    COrientation east;
    east.SetAngle(90.0f);
    const CPt2i centre(500, 500);
    EXPECT_EQ(CDivision::GetColumnPoint(0, 20, COrientation(), centre, true), CPt2i(500, 430));
    EXPECT_EQ(CDivision::GetColumnPoint(0, 4, COrientation(), centre, false), CPt2i(500, 528));
    EXPECT_EQ(CDivision::GetColumnPoint(1, 10, COrientation(), centre, true), CPt2i(430, 500));
    EXPECT_EQ(CDivision::GetColumnPoint(3, 10, COrientation(), centre, true), CPt2i(500, 570));
    const CPt2i turned = CDivision::GetColumnPoint(0, 10, east, centre, true);
    EXPECT_EQ(MATH_SquaredDistance(turned, centre), 70 * 70);
    EXPECT_EQ(turned.y, 500);
    const int anTypes[][2] = {{1, 4}, {2, 2}, {16, 32}, {64, 32}, {32, 0}, {128, 2048}, {256, 4096}, {512, 8}, {7, 8}};
    for (const auto& t : anTypes) EXPECT_EQ(CDivision::GetChangeOrderType(0, t[0]), t[1]) << t[0];
}

TEST(DivisionPlacementTest, FormationChangesWaitForTheCooldownUnlessAnIdIsGiven)
{
    SDivisionWorld world;
    CDivision& division = world.AddDivision(0, 1, 80, 0, CPt2i(1000, 1000), 5);
    division.m_Action.Set(512, CPt2i(1000, 1000), division.GetFacing());
    division.m_Action.m_pFormation = division.GetFormation();
    division.ChangeFormation(true, false, 11);
    EXPECT_EQ(division.GetFormationId(), 11);
    EXPECT_EQ(division.m_nFormationCooldown, 80);
    division.ChangeFormation(true, false, -1);
    EXPECT_EQ(division.GetFormationId(), 5) << "by parent: the member switches";
    EXPECT_EQ(division.m_nFormationCooldown, 80) << "but nobody moves within the cooldown";
    division.ChangeFormation(true, false, 11);
    EXPECT_EQ(division.GetFormationId(), 11);
    division.ChangeFormation(true, false, 99);
    EXPECT_EQ(division.GetFormationId(), 11) << "a missing formation keeps the old one";
}

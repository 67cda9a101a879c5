// Tests of the flag guards: one guard ahead of the flag point or between it and a near enemy, two guards on the
// left and right fronts by number or nearness, the side of an enemy for each facing, and the guard distance.
#include <gtest/gtest.h>

#include "FormationWorld.h"
#include "Math/MathUtil.h"

namespace {

CPt2i Target(const CDivision& division) { return division.m_CurrentOrder.m_ptTarget; }
int Facing(const CDivision& division) { return MATH_RoundF(division.m_CurrentOrder.m_Facing.GetAngle()); }

// Army 0 with its flag at (1000, 1000); guards carry plan mark 0x1.
struct SGuardWorld : SFormationWorld {
    SGuardWorld() { PlantFlag(0, 0, CPt2i(1000, 1000)); }
    CDivision& Guard(int nNumber, const CPt2i& at)
    {
        CDivision& guard = Line(nNumber, at);
        guard.m_nPlanFlags = 0x1;
        return guard;
    }
};

} // namespace

TEST(ArmyFlagGuardsTest, OneGuardStandsAheadOfTheFlagOrBetweenItAndANearEnemy)
{
    {
        SGuardWorld world;
        CDivision& guard = world.Guard(5, CPt2i(1000, 1200));
        guard.m_nClass = 3;
        world.army().DeployFlagGuards();
        EXPECT_EQ(Target(guard), CPt2i(1400, 1000));
        EXPECT_EQ(Facing(guard), 90);
        EXPECT_EQ(guard.m_nPlanFlags, 0x101);
        EXPECT_EQ(guard.m_nArmyHoldOff, 200);
        EXPECT_EQ(guard.GetOrderType(), 512);
    }
    {
        // The nearest enemy 300 from the flag, the guard 500 from it: the guard goes to the flag, facing the enemy.
        SGuardWorld world;
        CDivision& guard = world.Guard(5, CPt2i(1000, 1500));
        world.AddDivision(1, 1, 20, 1, CPt2i(1000, 700));
        world.army().DeployFlagGuards();
        EXPECT_EQ(Target(guard), CPt2i(1000, 1000));
        EXPECT_EQ(Facing(guard), 0);
    }
    {
        // The guard 100 from the flag, the enemy 300: it steps 200 beyond the flag away from the enemy.
        SGuardWorld world;
        CDivision& guard = world.Guard(5, CPt2i(1000, 1100));
        guard.m_nClass = 0;
        world.AddDivision(1, 1, 20, 1, CPt2i(1300, 1000));
        world.army().DeployFlagGuards();
        EXPECT_EQ(Target(guard), CPt2i(800, 1000));
        EXPECT_EQ(guard.GetOrderType(), 128);
    }
    {
        // A farther enemy within 2000 of the guard: 400 from the flag toward it.
        SGuardWorld world;
        CDivision& guard = world.Guard(5, CPt2i(1000, 1100));
        world.AddDivision(1, 1, 20, 1, CPt2i(1000, 1800));
        world.army().DeployFlagGuards();
        EXPECT_EQ(Target(guard), CPt2i(1000, 1400));
        EXPECT_EQ(Facing(guard), 180);
    }
}

TEST(ArmyFlagGuardsTest, ThreeGuardsOrACastleDefendersGetNoOrders)
{
    for (int nGuards : {3, 1}) {
        SGuardWorld world;
        world.army().m_bDefender = nGuards == 1;
        for (int n = 1; n <= nGuards; ++n) world.Guard(n, CPt2i(800, 700 + 200 * n));
        world.army().DeployFlagGuards();
        for (const auto& pDivision : world.army().GetDivisions()) EXPECT_EQ(pDivision->GetOrderType(), -1);
    }
}

TEST(ArmyFlagGuardsTest, TwoGuardsTakeTheSidePointsByNumberAndTemperament)
{
    // Facing east the left front lies north-east of the flag, the right front south-east.
    for (int nTemperament : {2, 3}) {
        SGuardWorld world;
        world.army().m_nTemperament = nTemperament;
        CDivision& right = world.Guard(7, CPt2i(1000, 700));
        CDivision& left = world.Guard(11, CPt2i(1000, 1300));
        world.army().DeployFlagGuards();
        const int nReach = nTemperament > 2 ? 800 : 600;
        CPt2i leftPoint, rightPoint;
        COrientation heading;
        heading.SetAngle(45.0f);
        leftPoint.SetFromOrientation(heading, nReach, true);
        heading.SetAngle(135.0f);
        rightPoint.SetFromOrientation(heading, nReach, true);
        EXPECT_EQ(Target(left), CPt2i(1000, 1000) + leftPoint) << nTemperament;
        EXPECT_EQ(Target(right), CPt2i(1000, 1000) + rightPoint) << nTemperament;
        EXPECT_EQ(Facing(left), 45);
        EXPECT_EQ(Facing(right), 135);
    }
}

TEST(ArmyFlagGuardsTest, AnEnemyFarOffCountsOnlyForItsSideInEveryFacing)
{
    // An enemy 1500 from the flag on one side: the guard of that side turns to it, the other keeps its point.
    const struct {
        float fFacing;
        CPt2i enemy;
        int nSide;
    } cases[] = {{0.0f, {-500, 1000}, 0},  {0.0f, {2500, 1000}, 1}, {90.0f, {1000, -500}, 0},
                 {90.0f, {1000, 2500}, 1}, {180.0f, {2500, 1000}, 0}, {270.0f, {1000, 2500}, 0}};
    for (const auto& c : cases) {
        SGuardWorld world;
        world.army().m_Facing.SetAngle(c.fFacing);
        CDivision& left = world.Guard(11, CPt2i(900, 900));
        CDivision& right = world.Guard(7, CPt2i(1100, 1100));
        CDivision& enemy = world.AddDivision(1, 1, 20, 1, CPt2i(1000, 1000));
        enemy.m_ptPosition = c.enemy;
        world.army().DeployFlagGuards();
        const CPt2i toward = CPt2i(1000, 1000) + CPt2i(c.enemy - CPt2i(1000, 1000), 600);
        EXPECT_EQ(Target(c.nSide == 0 ? left : right), toward) << c.fFacing << " " << c.nSide;
        EXPECT_NE(Target(c.nSide == 0 ? right : left), toward) << c.fFacing << " " << c.nSide;
    }
}

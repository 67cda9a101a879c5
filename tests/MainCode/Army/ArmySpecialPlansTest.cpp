// Tests of the strike-group plan, the envelopment's open hold codes and the plan for overlapping fronts: the flag
// rushes' strict bounds, the half-open box, the strike group's box by the facing quadrant and the divisions that
// never join a strike group.
#include <gtest/gtest.h>

#include "FormationWorld.h"

namespace {

struct SSpecialWorld : SFormationWorld {
    CDivision* pGeneral = nullptr;
    explicit SSpecialWorld(float fFacing)
    {
        army().m_Facing.SetAngle(fFacing);
        army().InitSectors();
        army().m_nAITick = 8;
        army().m_nSituation = 1;
        army().m_nAIMode = 2;
        pGeneral = &AddDivision(1, 0, 20, 1, CPt2i(1500, 1000));
    }
    CPt2i Objective() { return army().GetEnemyObjectivePoint(PT2I_NONE); }
    static bool Ordered(const CDivision& division) { return division.m_CurrentOrder.m_nType != -1; }
};

} // namespace

TEST(ArmySpecialPlans, StrikeGroupRushesBelow600AndTakesTheBoxHalfOpen)
{
    // Divisions 1 and 4 span a box whose right edge is the aim point (the enemy general's division) or one beyond
    // it. A planted flag becomes the aim: below 600 the group rushes with scatter, at 600 it marches on it.
    const struct {
        int nBeyond;
        int nFlagDistance;
        bool bOrdered;
        int nDraws;
    } cases[] = {{0, -1, true, 0}, {1, -1, false, 0}, {1, 599, true, 4}, {1, 600, true, 0}};
    for (const auto& c : cases) {
        SSpecialWorld world(90.0f);
        const CPt2i p = world.Objective();
        CDivision& first = world.Line(1, CPt2i(p.x - 200, p.y - 100));
        CDivision& second = world.Line(4, CPt2i(p.x + c.nBeyond, p.y + 100));
        world.pGeneral->m_nThreatLevel = 1;
        const CPt2i centre = CRect(p.x - 200, p.y - 100, p.x + c.nBeyond, p.y + 100).GetCenter();
        if (c.nFlagDistance > 0) world.PlantFlag(1, 0, centre + CPt2i(0, -c.nFlagDistance));
        EXPECT_EQ(SFormationWorld::Draws([&] { world.army().RunStrikeGroupPlan(); }), c.nDraws) << c.nFlagDistance;
        EXPECT_EQ(SSpecialWorld::Ordered(first), c.bOrdered) << c.nBeyond << " " << c.nFlagDistance;
        EXPECT_EQ(SSpecialWorld::Ordered(second), c.bOrdered) << c.nBeyond << " " << c.nFlagDistance;
    }
}

TEST(ArmySpecialPlans, StrikeGroupWithoutDivisionsLeavesThePlan)
{
    SSpecialWorld world(90.0f);
    world.Line(6, CPt2i(900, 900));
    world.army().RunStrikeGroupPlan();
    EXPECT_EQ(world.army().m_nAIMode, 1);
}

TEST(ArmySpecialPlans, EnvelopmentUnderHoldCodesGivesNoOrder)
{
    for (int nCode : {1024, 2048}) {
        SSpecialWorld world(90.0f);
        world.army().m_nSituation = nCode;
        for (int n = 1; n <= 10; ++n) world.Line(n, CPt2i(400 + 50 * n, 900));
        world.AddDivision(1, 3, 20, 1, world.army().m_rcZone[1].GetCenter());
        EXPECT_EQ(SFormationWorld::Draws([&] { world.army().RunEnvelopmentPlan(); }), 0);
        for (int n = 1; n <= 10; ++n) EXPECT_FALSE(SSpecialWorld::Ordered(*world.army().GetDivisionById(n))) << n;
    }
}

TEST(ArmyNegativeGapPlan, StrikeBoxFollowsTheFacingQuadrantAndRushesBelow1000)
{
    // Facing north the box spans the x of the northernmost and southernmost divisions (1000 to 1200), not the
    // group's whole width (800 to 1200): its centre is (1100, 1100).
    for (int nFlagY : {100, 101}) {
        SSpecialWorld world(0.0f);
        CDivision* apOwn[] = {&world.Line(2, CPt2i(800, 1100)), &world.Line(3, CPt2i(1200, 1000)),
                              &world.Line(4, CPt2i(1000, 1200))};
        world.PlantFlag(1, 0, CPt2i(1100, nFlagY));
        const bool bRush = nFlagY == 101;
        EXPECT_EQ(SFormationWorld::Draws([&] { world.army().RunNegativeGapPlan(); }), bRush ? 6 : 0) << nFlagY;
        for (CDivision* p : apOwn) {
            // Without the rush the group attacks the division nearest the grid's centre: the general's.
            EXPECT_TRUE(SSpecialWorld::Ordered(*p));
            if (!bRush) {
                EXPECT_EQ(p->m_CurrentOrder.m_ptTarget, world.pGeneral->GetPosition());
            }
        }
    }
}

TEST(ArmyNegativeGapPlan, HoldCodesTakeTheClosestFreeDivisionButNeverTheExcludedNumbers)
{
    SSpecialWorld world(90.0f);
    world.army().m_nSituation = 1024;
    const CPt2i t = world.army().m_rcZone[1].GetCenter();
    CDivision& target = world.AddDivision(1, 3, 20, 1, t);
    CDivision& d7 = world.Line(7, t + CPt2i(50, 0));
    CDivision& d12 = world.Line(12, t + CPt2i(0, 60));
    CDivision& d0 = world.Line(0, t + CPt2i(-70, 0));
    CDivision& d3 = world.Line(3, t + CPt2i(300, 300));
    world.army().RunNegativeGapPlan();
    EXPECT_EQ(d3.m_CurrentOrder.m_ptTarget, target.GetPosition());
    for (const CDivision* p : {&d7, &d12, &d0}) EXPECT_FALSE(SSpecialWorld::Ordered(*p)) << p->m_nNumber;
}

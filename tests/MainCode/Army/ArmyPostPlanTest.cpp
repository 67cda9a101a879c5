// Tests of the post-plan orders of divisions 7 and 11: the gates, the posts by situation in all four facings, the
// lone division by temperament and the remembered hunt target.
#include <gtest/gtest.h>

#include <algorithm>

#include "MainCode/Units/ArmyFormation.h"
#include "MainCode/Units/DivisionFixture.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"

namespace {

// Army 0 facing the angle with divisions 7 and 11 (when asked) near the field's centre, a formation whose slot n
// lies 40 x n across the front, and its origin 850 back from the centre, so that every post stays on the field.
struct SPostPlanWorld : SDivisionWorld {
    CArmyFormation formation{40};
    CDivision* p7 = nullptr;
    CDivision* p11 = nullptr;

    SPostPlanWorld(float fFacing, bool b7, bool b11)
    {
        army().m_Facing.SetAngle(fFacing);
        army().InitSectors();
        for (int n = 0; n < CArmyFormation::SLOT_COUNT; ++n) formation.SetSlotPosition(n, CPt2i(40 * n, 0));
        army().m_pFormation = &formation;
        army().m_ptOrigin = CPt2i(1000, 1000) - Ahead(850);
        army().m_nAITick = 8;
        army().m_nTemperament = 1;
        army().m_dEngagementLevel = 0.5;
        if (b7) p7 = &AddDivision(0, 7, 20, 0, CPt2i(900, 900));
        if (b11) p11 = &AddDivision(0, 11, 20, 0, CPt2i(1100, 1100));
    }
    CArmy& army() { return *armies[0]; }
    // The vector of the length along the army's facing.
    CPt2i Ahead(int n) const
    {
        switch (MATH_RoundF(armies[0]->m_Facing.GetAngle())) {
        case 90: return CPt2i(n, 0);
        case 180: return CPt2i(0, n);
        case 270: return CPt2i(-n, 0);
        default: return CPt2i(0, -n);
        }
    }
    // Where a post at slot n with offset (x toward the enemy, y toward the high flank) and distance ends on the
    // field without an enemy near.
    CPt2i Post(int nSlot, int x, int y, int nDistance)
    {
        const float f = army().m_Facing.GetAngle();
        const CPt2i offset = f == 90.0f ? CPt2i(x, y) : f == 270.0f ? CPt2i(-x, -y) : CPt2i(0, 0);
        const CPt2i p = army().m_ptOrigin + formation.GetSlotOffset(nSlot, army().m_Facing, 1.0f) + offset +
                        Ahead(nDistance);
        return OnField(p);
    }
    // Orders keep their targets 200 inside the field.
    static CPt2i OnField(const CPt2i& p) { return CPt2i(std::clamp(p.x, 200, 1800), std::clamp(p.y, 200, 1800)); }
    static CPt2i Target(const CDivision* p) { return p->m_CurrentOrder.m_ptTarget; }
    static bool Ordered(const CDivision* p) { return p->m_CurrentOrder.m_nType != -1; }
};

constexpr float FACINGS[] = {0.0f, 90.0f, 180.0f, 270.0f};

} // namespace

TEST(ArmyPostPlan, CalmArmiesWaitForEngagementAndNoArmyActsBeyondAFrontGapOf1500)
{
    const struct {
        int nTemperament;
        double dLevel;
        int nGap;
        bool bOrdered;
    } cases[] = {{1, 0.04, 0, false},   {1, 0.05, 0, true},     {0, 0.04, 0, false},    {2, 0.0, 0, true},
                 {4, 0.0, 0, true},     {1, 0.05, 1500, true},  {1, 0.05, 1501, false}, {2, 0.0, 1501, false}};
    for (const auto& c : cases) {
        SPostPlanWorld world(90.0f, true, true);
        world.army().m_nTemperament = c.nTemperament;
        world.army().m_dEngagementLevel = c.dLevel;
        world.army().m_nFrontGap = c.nGap;
        world.army().GivePostPlanOrders();
        EXPECT_EQ(SPostPlanWorld::Ordered(world.p7), c.bOrdered)
            << c.nTemperament << " " << c.dLevel << " " << c.nGap;
    }
}

TEST(ArmyPostPlan, BothSpecialDivisionsTakeTheirSituationsPostsInEveryFacing)
{
    const struct {
        int nSituation;
        int nSlot7, x7, y7, nSlot11, x11, y11;
    } cases[] = {{2, 3, 100, -600, 3, 600, 0},  {32, 3, 100, -600, 3, 600, 0}, {8, 2, 100, 600, 2, 600, 0},
                 {256, 2, 100, 600, 2, 600, 0}, {4, 4, 600, 0, 8, 600, 0},     {1, 0, 0, 0, 0, 0, 0},
                 {1024, 0, 0, 0, 0, 0, 0}};
    for (float fFacing : FACINGS) {
        for (const auto& c : cases) {
            SPostPlanWorld world(fFacing, true, true);
            world.army().m_nSituation = c.nSituation;
            const int nDraws = MATH_GetRandomDrawCount();
            world.army().GivePostPlanOrders();
            EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws) << "posts draw nothing";
            EXPECT_EQ(SPostPlanWorld::Target(world.p7), world.Post(c.nSlot7, c.x7, c.y7, 1000))
                << fFacing << " " << c.nSituation;
            EXPECT_EQ(SPostPlanWorld::Target(world.p11), world.Post(c.nSlot11, c.x11, c.y11, 1000))
                << fFacing << " " << c.nSituation;
        }
    }
}

TEST(ArmyPostPlan, ACalmArmyPostsItsLoneDivisionTheOtherBeingAFlagGuardOrHeld)
{
    const struct {
        int nSituation;
        int nSlot, x, nDistance;
    } cases[] = {{2, 3, 1000, 1000}, {64, 2, 1000, 1000}, {4, 1, 1000, 1000}, {4096, 0, 0, 1200}};
    for (float fFacing : FACINGS) {
        for (const auto& c : cases) {
            SPostPlanWorld world(fFacing, true, true);
            world.p7->m_nPlanFlags = 0x1;
            world.army().m_nSituation = c.nSituation;
            world.army().GivePostPlanOrders();
            EXPECT_FALSE(SPostPlanWorld::Ordered(world.p7)) << "a flag guard is not the special division";
            EXPECT_EQ(SPostPlanWorld::Target(world.p11), world.Post(c.nSlot, c.x, 0, c.nDistance))
                << fFacing << " " << c.nSituation;
        }
    }
    SPostPlanWorld held(90.0f, true, true);
    held.p11->m_nPlanFlags = 0x100;
    held.army().GivePostPlanOrders();
    EXPECT_EQ(SPostPlanWorld::Target(held.p7), held.Post(0, 0, 0, 1200));
    EXPECT_FALSE(SPostPlanWorld::Ordered(held.p11));
}

TEST(ArmyPostPlan, TemperamentTwoAttacksAnEnemyOfTheSituationsWing)
{
    const struct {
        int nSituation;
        bool bHighEnemy;
    } cases[] = {{2, true}, {128, true}, {8, false}, {64, false}, {4, false}};
    for (const auto& c : cases) {
        SPostPlanWorld world(90.0f, true, false);
        world.army().m_nTemperament = 2;
        world.army().m_nSituation = c.nSituation;
        // The low enemy comes first in the list: the centre search (the near half) takes it among equals.
        const int x = world.army().GetSectorRect(0, 0, 3, 3).GetCenter().x;
        CDivision& low = world.AddDivision(1, 3, 20, 0, CPt2i(x, 250));
        CDivision& high = world.AddDivision(1, 4, 20, 0, CPt2i(x, 1750));
        world.army().GivePostPlanOrders();
        EXPECT_EQ(SPostPlanWorld::Target(world.p7), (c.bHighEnemy ? high : low).GetPosition()) << c.nSituation;
    }
    SPostPlanWorld quiet(90.0f, true, false);
    quiet.army().m_nTemperament = 2;
    quiet.army().m_nAITick = 9;
    quiet.p7->m_nPlanFlags = 0x4002;
    quiet.army().GivePostPlanOrders();
    EXPECT_EQ(quiet.p7->m_nPlanFlags, 0x2) << "the attack mark goes on every call, orders every fourth tick";
    EXPECT_FALSE(SPostPlanWorld::Ordered(quiet.p7));
    quiet.army().m_nAITick = 12;
    quiet.army().GivePostPlanOrders();
    EXPECT_EQ(SPostPlanWorld::Target(quiet.p7), quiet.Post(0, 0, 0, 1000)) << "no attack: to slot 0";

    SPostPlanWorld other(90.0f, false, true);
    other.army().m_nTemperament = 6;
    other.army().GivePostPlanOrders();
    EXPECT_FALSE(SPostPlanWorld::Ordered(other.p11)) << "no lone division's rule for another temperament";
}

TEST(ArmyPostPlan, TheHuntKeepsItsTargetUntilItRoutsAndForgetsOneNoLongerInTheBattle)
{
    SPostPlanWorld world(90.0f, true, false);
    world.army().m_nTemperament = 4;
    world.army().m_nSituation = 2;
    CDivision& weak = world.AddDivision(1, 3, 5, 2, CPt2i(1500, 600));
    CDivision& strong = world.AddDivision(1, 4, 40, 2, CPt2i(1500, 1400));
    world.p7->m_nPlanFlags = 0x4103 & ~0x101;
    world.army().GivePostPlanOrders();
    EXPECT_EQ(world.army().m_pPostPlanTarget, &strong);
    EXPECT_EQ(SPostPlanWorld::Target(world.p7), strong.GetPosition());
    EXPECT_EQ(world.p7->m_nPlanFlags & ~0x4000, 0) << "only the attack mark stays";

    // Kept wherever it goes: outside the watch zone, a quiet situation orders nothing.
    strong.m_ptPosition = world.army().GetSectorRect(2, 2, 9, 9).GetCenter();
    world.army().m_nSituation = 1;
    world.p7->m_CurrentOrder.m_nType = -1;
    world.army().GivePostPlanOrders();
    EXPECT_EQ(world.army().m_pPostPlanTarget, &strong);
    EXPECT_FALSE(SPostPlanWorld::Ordered(world.p7));

    // Routed: this call only forgets it and the mark; the next picks again.
    strong.m_bRouted = true;
    world.army().m_nSituation = 2;
    world.army().GivePostPlanOrders();
    EXPECT_EQ(world.army().m_pPostPlanTarget, nullptr);
    EXPECT_EQ(world.p7->m_nPlanFlags & 0x4000, 0);
    EXPECT_FALSE(SPostPlanWorld::Ordered(world.p7));
    world.army().GivePostPlanOrders();
    EXPECT_EQ(world.army().m_pPostPlanTarget, &weak);

    // A remembered division that is no longer any enemy's is never read: a new target is picked.
    CDivision stray;
    stray.m_bRouted = true;
    world.army().m_pPostPlanTarget = &stray;
    world.army().GivePostPlanOrders();
    EXPECT_EQ(world.army().m_pPostPlanTarget, &weak);
}

// Tests of the army's flag protection, the general's guard, the objective force ratio, the retreat decision and
// the detachments.
#include <gtest/gtest.h>

#include "FormationWorld.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"

namespace {

CPt2i Target(const CDivision& division) { return division.m_CurrentOrder.m_ptTarget; }

// Army 0 with flag 0 at (300, 800) hit at frame 1000 and before that at the given frame; the frame is 1010.
struct SRetreatFlagWorld : SFormationWorld {
    CFlag& flag;

    // The previous hit decides which case is tested: 700 lies 300 frames before the last one and
    // counts as a fresh attack, 950 lies only 50 before it and counts as a sustained one.
    explicit SRetreatFlagWorld(int nPreviousHit) : flag(PlantFlag(0, 0, CPt2i(300, 800)))
    {
        flag.m_nLastAttackTick = 1000;
        flag.m_nPreviousAttackTick = nPreviousHit;
        B3D_SetFrameCounter(1010);
    }
    // The frame counter is global and outlives the world, so it is put back to 0 for the tests
    // that follow.
    ~SRetreatFlagWorld() { B3D_SetFrameCounter(0); }
    // A copy would reset the global counter when destroyed, while the first world still relies on
    // it, and its flag reference would point into that other world.
    SRetreatFlagWorld(const SRetreatFlagWorld&) = delete;
    SRetreatFlagWorld& operator=(const SRetreatFlagWorld&) = delete;
};

// Units of the division whose order is a move-near to within the box about the point.
int CountSentNear(const CDivision& division, const CPt2i& point, int nBox)
{
    int n = 0;
    for (const CBattalion* pBattalion : division.m_Battalions)
        for (const CUnit* pUnit : pBattalion->m_Units) {
            const CPt2i d = pUnit->m_Order.m_ptTarget - point;
            // The box includes its edges, so a box of 0 matches only units sent to exactly this
            // point.
            if (pUnit->m_Order.m_nType == 1 && std::abs(d.x) <= nBox && std::abs(d.y) <= nBox) ++n;
        }
    return n;
}

} // namespace

// Ten units with two draws each make the 20 draws expected here. Each point lies within 100 of the
// flag on both axes, which is why the count uses a box of 100.
TEST(ArmyFlagsAndRetreatTest, FlagUnderAttackRalliesTenUnitsWithTwoDrawsEach)
{
    SRetreatFlagWorld world(700);
    CDivision& own = world.Line(1, CPt2i(400, 800));
    EXPECT_TRUE(world.army().IsFlagUnderAttack());
    // The first unit's point takes dy from the first draw, dx from the second.
    MATH_SeedRandom(RAND_STREAM_MAIN, 9);
    // dy comes first on purpose. Swapping these two lines would compare the first unit's point
    // with its axes exchanged.
    const int dy = MATH_RandInt(-100, 100, RAND_STREAM_MAIN);
    const int dx = MATH_RandInt(-100, 100, RAND_STREAM_MAIN);
    // The two draws above moved the stream on, so it is seeded again for the army to see the same
    // numbers.
    MATH_SeedRandom(RAND_STREAM_MAIN, 9);
    EXPECT_EQ(SFormationWorld::Draws([&] { world.army().ProtectFlags(); }), 20);
    EXPECT_EQ(CountSentNear(own, CPt2i(300, 800), 100), 10);
    EXPECT_EQ(CountSentNear(own, CPt2i(300 + dx, 800 + dy), 0), 1);
    // A hit 101 frames old no longer counts.
    B3D_SetFrameCounter(1101);
    EXPECT_FALSE(world.army().IsFlagUnderAttack());
}

TEST(ArmyFlagsAndRetreatTest, FlagUnderSustainedAttackSendsNobody)
{
    SRetreatFlagWorld world(950);
    CDivision& own = world.Line(1, CPt2i(400, 800));
    // No draws means that no rally points were even chosen, not merely that the units were sent
    // elsewhere.
    EXPECT_EQ(SFormationWorld::Draws([&] { world.army().ProtectFlags(); }), 0);
    EXPECT_EQ(CountSentNear(own, CPt2i(300, 800), 100), 0);
}

TEST(ArmyFlagsAndRetreatTest, UnitsInterceptOnlyEnemiesHeadingForTheFlag)
{
    for (bool bHeading : {false, true}) {
        SRetreatFlagWorld world(700);
        // Clearing the last hit switches off the rally, so a unit that moves here was sent by the
        // interception alone.
        world.flag.m_nLastAttackTick = CFlag::NO_ATTACK_TICK;
        CDivision& own = world.Line(1, CPt2i(400, 800));
        CDivision& enemy = world.AddDivision(1, 1, 20, 1, CPt2i(320, 800));
        SFormationWorld::Register(enemy);
        CUnit* pRaider = (*enemy.m_Battalions.begin())->m_Units.GetAt(0);
        // Both passes place the raider 20 from the flag. Only its action target differs, so
        // nearness alone must not trigger the interception.
        if (bHeading) pRaider->m_Action.m_pTarget = &world.flag;
        EXPECT_EQ(SFormationWorld::Draws([&] { world.army().ProtectFlags(); }), 0);
        // An interceptor is sent to the raider's exact position without scatter, hence the box of
        // 0, and only one unit goes.
        EXPECT_EQ(CountSentNear(own, pRaider->GetPosition(), 0), bHeading ? 1 : 0);
    }
}

// The first two rows differ by a single frame: 4320 is too early, 4321 is late enough. The others
// change one condition each: a share of 0.26 or a ratio of 1.21 keeps the army fighting, and a
// defender does not retreat.
TEST(ArmyFlagsAndRetreatTest, RetreatOnlyForAnEngagedWeakArmyWhoseGeneralIsThreatened)
{
    const struct {
        int nFrame;
        bool bAttacker;
        bool bDefender;
        float fOwnShare;
        double dRatio;
        // The result and the order are separate. The attacker's row returns true, yet no retreat
        // is ordered and its general's division keeps type -1.
        bool bResult;
        bool bOrdered;
    } cases[] = {{4320, false, false, 0.2f, 1.0, false, false}, {4321, false, false, 0.2f, 1.0, true, true},
                 {4321, false, false, 0.26f, 1.0, false, false}, {4321, false, false, 0.2f, 1.21, false, false},
                 {4321, false, true, 0.2f, 1.0, false, false},  {5401, true, false, 0.2f, 1.0, true, false}};
    for (const auto& c : cases) {
        SFormationWorld world;
        CDivision& general = world.Line(0, CPt2i(500, 1000));
        world.AddDivision(1, 1, 20, 1, CPt2i(1500, 1000));
        // Both sector tables are zeroed so that the set share and ratio decide the outcome, not
        // values left from the setup.
        for (auto* pValues : {&world.army().m_nSectorOwnAttack, &world.army().m_nSectorEnemyDefence}) pValues->fill(0);
        world.army().m_bEngaged = true;
        world.army().m_bAttacker = c.bAttacker;
        world.army().m_bDefender = c.bDefender;
        world.army().m_fOwnShare = c.fOwnShare;
        world.army().m_dObjectiveForceRatio = c.dRatio;
        B3D_SetFrameCounter(c.nFrame);
        EXPECT_EQ(world.army().CheckRetreat(), c.bResult) << c.nFrame << " " << c.fOwnShare;
        EXPECT_EQ(world.army().m_bRetreatOrdered, c.bOrdered) << c.nFrame;
        EXPECT_EQ(general.GetOrderType(), c.bOrdered ? 256 : -1);
        // A retreat is ordered once.
        EXPECT_FALSE(c.bOrdered && world.army().CheckRetreat());
    }
    // The loop changes the global frame counter, and this world has no destructor of its own to
    // restore it.
    B3D_SetFrameCounter(0);
}

TEST(ArmyFlagsAndRetreatTest, ObjectiveForceRatioWeighsTheSquareAboutTheEnemyGeneral)
{
    SFormationWorld world;
    // The own division stands on the very spot where the enemy general is added later, so it lies
    // inside the weighed square.
    CDivision& own = world.Line(1, CPt2i(1500, 1000));
    // Without an enemy objective the ratio is 0.
    world.army().UpdateObjectiveForceRatio();
    EXPECT_EQ(world.army().m_dObjectiveForceRatio, 0.0);
    CDivision& general = world.AddDivision(1, 0, 20, 1, CPt2i(1500, 1000));
    SFormationWorld::Register(general);
    world.army().UpdateObjectiveForceRatio();
    // The own division is already in place but not yet registered, so it adds nothing and the
    // ratio stays at 0.
    EXPECT_EQ(world.army().m_dObjectiveForceRatio, 0.0);
    SFormationWorld::Register(own);
    world.army().UpdateObjectiveForceRatio();
    EXPECT_GT(world.army().m_dObjectiveForceRatio, 0.5);
}

TEST(ArmyFlagsAndRetreatTest, ThreatenedGeneralTakesFormation11AndCallsHelpOnce)
{
    SFormationWorld world;
    world.PlantFlag(0, 0, CPt2i(300, 1000));
    CDivision& general = world.Line(0, CPt2i(500, 1000));
    CDivision& helper = world.Line(3, CPt2i(600, 1300));
    world.AddDivision(1, 1, 20, 1, CPt2i(1500, 1000));
    // The threat is set by hand; the enemy 1000 away is there so that the army has an opponent.
    general.m_bHardPressed = true;
    world.army().GuardGeneralDivision();
    EXPECT_TRUE(world.army().m_bGeneralThreatened);
    EXPECT_EQ(general.GetFormationId(), 11);
    EXPECT_TRUE(general.m_bHelpCalled);
    EXPECT_FALSE(general.m_bThreatMarker);
    EXPECT_EQ(Target(helper), CPt2i(300, 1000));
    EXPECT_EQ(helper.m_nPlanFlags, 8);
    // The helper's order is wiped so that a second call for help would show as a new order. It
    // stays at -1 because m_bHelpCalled is still set.
    helper.m_CurrentOrder.m_nType = -1;
    world.army().GuardGeneralDivision();
    EXPECT_EQ(helper.GetOrderType(), -1);
    // With the enemy gone the threat and the call are over.
    world.armies[1]->GetDivisionById(1)->m_bRouted = true;
    general.m_bHardPressed = false;
    world.army().GuardGeneralDivision();
    EXPECT_FALSE(world.army().m_bGeneralThreatened);
    EXPECT_FALSE(general.m_bHelpCalled);
}

// Number 12 moves in both passes and number 20 only once the army is engaged. Number 18 is held in
// both, and number 13 is passed over because it carries plan flag 0x1000.
TEST(ArmyFlagsAndRetreatTest, DetachmentsMoveOnTheEnemyObjectiveOnceEngagedForTheRear)
{
    for (bool bEngaged : {false, true}) {
        SFormationWorld world;
        CDivision& first = world.AddDivision(0, 12, 20, 1, CPt2i(300, 500));
        CDivision& pushing = world.AddDivision(0, 13, 20, 1, CPt2i(300, 700));
        CDivision& rear = world.AddDivision(0, 20, 20, 1, CPt2i(300, 900));
        CDivision& held = world.AddDivision(0, 18, 20, 1, CPt2i(300, 1100));
        pushing.m_nPlanFlags = 0x1000;
        CDivision& general = world.AddDivision(1, 0, 20, 1, CPt2i(1500, 1000));
        const CPt2i objective = world.army().GetEnemyObjectivePoint(PT2I_NONE);
        // If there were no objective, comparing the target with it would prove nothing, so the
        // test stops here.
        ASSERT_NE(objective, PT2I_NONE);
        world.army().m_bEngaged = bEngaged;
        world.army().CommitDetachments();
        EXPECT_EQ(Target(first), objective);
        EXPECT_EQ(first.m_nPlanFlags, 0x800);
        EXPECT_EQ(pushing.GetOrderType(), -1);
        EXPECT_EQ(held.GetOrderType(), -1);
        EXPECT_EQ(rear.GetOrderType(), bEngaged ? 2 : -1);
        // The enemy general is the objective itself and must not receive the detachments' order.
        EXPECT_NE(general.GetOrderType(), 2);
    }
}

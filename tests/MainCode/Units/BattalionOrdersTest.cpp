// Tests of how a battalion takes orders, hands its units their places and follows up until it rests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainRectRecord.h"
#include "MainCode/Units/BattalionFixture.h"
#include "Math/MathUtil.h"

namespace {

// Runs whole frames (battalion step, then every unit's) until the battalion is idle or the frames run out.
int WalkUntilIdle(CBattalion& battalion, int nMaxFrames)
{
    // Goes on from the current global frame, so a second walk in the same test would not run the
    // clock backwards.
    int nFrame = B3D_GetFrameCounter();
    for (int n = 0; n < nMaxFrames; ++n) {
        B3D_SetFrameCounter(++nFrame);
        battalion.Action();
        // The units act after the battalion, so orders it gives in this frame are already with
        // them.
        for (CUnit* pUnit : battalion.m_Units) pUnit->Action();
        // The result is the number of frames completed before the idle one: 0 means idle within
        // the first frame, and -1 that the frames ran out. Callers choose between ASSERT_GT and
        // ASSERT_GE accordingly.
        if (battalion.m_bIdle) return n;
    }
    return -1;
}

COrder MakeOrder(int nType, const CPt2i& target, float fFacing = 0.f)
{
    COrientation facing;
    facing.SetAngle(fFacing);
    return COrder(nType, target, 1, facing);
}

COrder* OrderAt(int nType, const CPt2i& target, float fFacing = 0.f)
{
    // The heap copy is for calls and queues that keep the pointer; the tests do not delete it
    // themselves.
    return new COrder(MakeOrder(nType, target, fFacing));
}

} // namespace

TEST(BattalionOrders, ReachOfTheCurrentOrder)
{
    struct SCase {
        int nType;
        int nKind;
        int nReach;
    };
    // Kind matters for some types: type 4 reaches 1000 with kind 7 but 562 with kind 0. Type 16384
    // has no reach at all.
    const SCase cases[] = {{1, 0, 625},   {4, 7, 1000},  {4, 0, 562},   {2, 2, 750},   {131072, 0, 562},
                           {8, 0, 375},   {65536, 3, 375}, {32, 0, 125}, {4096, 0, 125}, {512, 0, 312},
                           {2048, 6, 312}, {16384, 0, 0}};
    SBattalionFixture fixture(false);
    for (const SCase& c : cases) {
        CBattalion& battalion = fixture.Make(c.nKind, 3);
        // SetTargetReach works from the battalion's current order, so the type must be set before
        // the call.
        battalion.m_CurrentOrder.m_nType = c.nType;
        battalion.SetTargetReach();
        EXPECT_EQ(battalion.m_nTargetReach, c.nReach) << "type " << c.nType << " kind " << c.nKind;
    }
}

TEST(BattalionOrders, UnitsTakeStandingAndPassingOrdersUnlessLockedOrRouted)
{
    SBattalionFixture fixture;
    CBattalion& battalion = fixture.Make(0, 4);
    struct SCase {
        const char* pszName;
        int nFlagWord;
        bool bRouted;
        int nType;
        bool bStanding;
        bool bTaken;
    };
    // The last two rows differ only in order type: a routed unit refuses type 1 and takes type 5.
    const SCase cases[] = {
        {"standing", 0, false, 1, true, true},    {"passing", 0, false, 1, false, true},
        {"locked", 1, false, 1, true, false},     {"routed, not a rout order", 0, true, 1, true, false},
        {"routed, rout order", 0, true, 5, true, true},
    };
    for (const SCase& c : cases) {
        CUnit& unit = *battalion.m_Units.GetAt(1);
        unit.m_nFlagWord = c.nFlagWord;
        unit.m_bRouted = c.bRouted;
        // The same unit serves all rows, so its queue, order, ticks and flag are reset. The target
        // (1, 1) marks a standing order that was left alone.
        unit.m_OrderQueue.Clear(true);
        unit.m_Order = COrder(3, CPt2i(1, 1), 1, COrientation());
        unit.m_nBusyTicks = 0;
        unit.m_bActNow = false;
        battalion.GiveOrderToUnit(unit, OrderAt(c.nType, CPt2i(1200, 1000)), c.bStanding, 10);
        // A unit free to start starts the order at once, to act on its next step; another keeps it queued.
        EXPECT_EQ(unit.m_bActNow || !unit.m_OrderQueue.IsEmpty(), c.bTaken) << c.pszName;
        // Only a standing order that is taken replaces m_Order and sets the ticks to 10. A passing
        // one reaches the unit but leaves both as they were.
        const bool bStands = c.bTaken && c.bStanding;
        EXPECT_EQ(unit.m_Order.m_ptTarget, bStands ? CPt2i(1200, 1000) : CPt2i(1, 1)) << c.pszName;
        EXPECT_EQ(unit.m_nBusyTicks, bStands ? 10 : 0) << c.pszName;
    }
}

TEST(BattalionOrders, AnOrderWalksInStepsUntilTheBattalionRestsInItsFormation)
{
    uint32_t uFirstDraws = 0;
    CPt2i firstPosition;
    // The fixture restarts the frame counter and the seed, so the second run must repeat the first
    // exactly. A difference would mean that something outside the fixture steers the walk.
    for (int nRun = 0; nRun < 2; ++nRun) {
        SBattalionFixture fixture;
        CBattalion& battalion = fixture.Make(0, 6, CPt2i(1000, 1500));
        fixture.pDivision->m_bUrgent = false;
        // Set by hand because TakeOrder is called directly here. SetTargetReach reads this order
        // and so comes after it.
        battalion.m_CurrentOrder = MakeOrder(2, CPt2i(1000, 900));
        battalion.SetTargetReach();
        // Steady units: the walk, not a rout, is under test.
        for (CUnit* pUnit : battalion.m_Units) pUnit->m_dMorale = 3000.0;
        battalion.TakeOrder(OrderAt(2, CPt2i(1000, 900)), true);
        EXPECT_FALSE(battalion.m_bIdle);
        EXPECT_EQ(battalion.m_Action.m_nType, 256) << "600 away: a move step first";
        // Must be above 0: a battalion idle within the first frame could not have walked the 600.
        ASSERT_GT(WalkUntilIdle(battalion, 3000), 0);
        EXPECT_EQ(battalion.m_Action.m_nType, 2) << "the resting type after an attack order";
        EXPECT_TRUE(MATH_IsWithinDistance(battalion.m_ptPosition, CPt2i(1000, 900), 50));
        // Units take a new order in their own slot of twenty frames: they close up within three slots.
        for (int n = 0; n < 60; ++n) {
            // The battalion itself no longer acts here; only its units finish the orders they
            // already have.
            B3D_AdvanceFrameCounter();
            for (CUnit* pUnit : battalion.m_Units) pUnit->Action();
        }
        for (const CUnit* pUnit : battalion.m_Units)
            EXPECT_TRUE(MATH_IsWithinDistance(pUnit->GetPosition(), battalion.GetSlotPoint(*pUnit), 20));
        if (nRun == 0) {
            uFirstDraws = MATH_GetRandomDrawCount();
            firstPosition = battalion.m_Units.GetAt(3)->GetPosition();
        } else {
            // An equal number of draws shows that both runs took the same random decisions, even
            // where the final positions would not reveal it.
            EXPECT_EQ(MATH_GetRandomDrawCount(), uFirstDraws) << "the same walk twice";
            EXPECT_EQ(battalion.m_Units.GetAt(3)->GetPosition(), firstPosition);
        }
    }
}

TEST(BattalionOrders, StandGroundRestsInItsOwnType)
{
    SBattalionFixture fixture;
    CBattalion& battalion = fixture.Make(0, 4, CPt2i(1000, 1000));
    battalion.m_CurrentOrder = MakeOrder(2048, CPt2i(1000, 950));
    battalion.TakeOrder(OrderAt(2048, CPt2i(1000, 950)), true);
    // The target is only 50 away, so resting within the first frame, result 0, is accepted too.
    ASSERT_GE(WalkUntilIdle(battalion, 2000), 0);
    EXPECT_EQ(battalion.m_Action.m_nType, 2048);
}

// The new order counts as the same although its target is 100 and 50 off and its facing 5 degrees
// off; the type is equal. One unit with action 7 is enough to make the battalion fighting, which
// drops the steps still queued and holds the new order back.
TEST(BattalionOrders, TheSameOrderWhileFightingWaitsUntilTheUnitsAreReady)
{
    SBattalionFixture fixture;
    CBattalion& battalion = fixture.Make(0, 4, CPt2i(1000, 1000));
    battalion.m_LastOrder = MakeOrder(2, CPt2i(1000, 800), 5.f);
    battalion.m_StepQueue.PushBack(OrderAt(256, CPt2i(1000, 900)));
    battalion.m_Units.GetAt(2)->m_Action.m_nType = 7;
    auto pOrder = OrderAt(2, CPt2i(1100, 850), 10.f);
    battalion.TakeOrder(pOrder, true);
    EXPECT_TRUE(battalion.m_bRepeatLastOrder);
    EXPECT_TRUE(battalion.m_StepQueue.IsEmpty());
    EXPECT_EQ(battalion.m_IncomingOrders.GetFirst(), pOrder) << "waits for the follow-up";

    battalion.m_Units.GetAt(2)->m_Action.m_nType = 0;
    battalion.m_bRepeatLastOrder = false;
    // Emptied by hand, so that the empty queue checked at the end speaks for the second call
    // alone.
    battalion.m_IncomingOrders.Clear(true);
    battalion.TakeOrder(OrderAt(2, CPt2i(1100, 850), 10.f), true);
    EXPECT_EQ(battalion.m_Action.GetPosition(), CPt2i(1100, 850)) << "nobody fights: started at once";
    EXPECT_TRUE(battalion.m_IncomingOrders.IsEmpty());
}

// Neither queue may keep anything: with all units inactive nobody could carry the order out.
TEST(BattalionOrders, AnOrderForABattalionWithoutActiveUnitsIsDropped)
{
    SBattalionFixture fixture;
    CBattalion& battalion = fixture.Make(0, 3);
    for (CUnit* pUnit : battalion.m_Units) pUnit->m_bActive = false;
    battalion.TakeOrder(OrderAt(2, CPt2i(1000, 500)), true);
    EXPECT_TRUE(battalion.m_IncomingOrders.IsEmpty());
    EXPECT_TRUE(battalion.m_StepQueue.IsEmpty());
}

TEST(BattalionOrders, InColumnTheUnitsFollowTheColumnFormationOrTheCurrentOne)
{
    for (const bool bColumnKnown : {true, false}) {
        SBattalionFixture fixture;
        // Cleared before Make, so the battalion finds neither the column nor its own formation 1.
        if (!bColumnKnown) fixture.formations.GetBattFormations().Clear(true);
        CBattalion& battalion = fixture.Make(0, 4, CPt2i(1000, 1000));
        fixture.pDivision->m_bColumn = true;
        battalion.TakeOrder(OrderAt(8, CPt2i(1000, 1000)), true);
        ASSERT_EQ(battalion.m_Action.m_nType, 8);
        for (int i = 1; i < 4; ++i) {
            const CUnit& unit = *battalion.m_Units.GetAt(i);
            // The column's depth of 30 per slot is stretched by 1.25 twice, to 46.875, and then
            // cut to whole numbers: slots 1, 2 and 3 stand 46, 93 and 140 behind. With no
            // formation known the targets fall together on the battalion's point.
            const CPt2i expected = bColumnKnown ? CPt2i(1000, 1000 + static_cast<int>(30 * i * 1.25f * 1.25f))
                                                : CPt2i(1000, 1000);
            EXPECT_EQ(unit.m_Order.m_ptTarget, expected) << "slot " << i << (bColumnKnown ? "" : " without 16");
        }
    }
}

TEST(BattalionOrders, HeadingTurnsOnlyForTargetsTwoSectorsAway)
{
    SBattalionFixture fixture(false);
    CDivFormation formation(5);
    fixture.pDivision->m_pFormation = &formation;
    CBattalion& battalion = fixture.Make(0, 3, CPt2i(0, 0));
    battalion.m_bIdle = false;
    struct SCase {
        int nBearing;
        float fHeading;
    };
    // A target at bearing 40 leaves the heading at 0, while one at bearing 100 turns it fully to
    // 100.
    for (const SCase& c : {SCase{40, 0.f}, SCase{100, 100.f}}) {
        CPt2i target;
        // The battalion stands at (0, 0), so this point is also the direction to the target. Its
        // whole-number coordinates shift the angle slightly, hence the tolerance of 0.5 below.
        target.SetFromOrientation(COrientation(360, c.nBearing), 1000.0, true);
        battalion.m_CurrentOrder = MakeOrder(2, target);
        EXPECT_NEAR(battalion.GetHeading().GetAngle(), c.fHeading, 0.5) << "bearing " << c.nBearing;
    }
    // The target at bearing 100 is still set, so the result 0 shows that an idle battalion ignores
    // it.
    battalion.m_bIdle = true;
    EXPECT_EQ(battalion.GetHeading().GetAngle(), 0.f) << "idle: its facing";
}

TEST(BattalionOrders, ACastleGarrisonMansTheDefencePointsScatteredAroundThem)
{
    SBattalionFixture fixture;
    // Direction 4 of 16 is 4 x 22.5 = 90 degrees, the facing the defenders are expected to take
    // over.
    auto pWall = std::make_unique<CTerrain>(TERRAIN_TYPE_MESH, 1, COrientation(16, 4), CPt2i(1000, 900),
                                            CPt2i(1000, 950));
    pWall->m_nFlags = 0x4;
    pWall->InitStates(CTerrainRectRecord(), &fixture.field);
    pWall->AddRectToState(CRect(900, 880, 1100, 920), -1);
    // Three points for units 1 to 4, so a point may have to serve more than one unit. The scatter
    // keeps such units apart, and the check below looks only at y.
    for (int x : {950, 1050, 1100}) pWall->m_DefencePoints.push_back(CPt2i(x, 950));
    // Taken before the move empties pWall; the wall still has to be entered in the field's cells.
    CTerrain& wall = *pWall;
    fixture.field.GetStructures().Add(std::move(pWall));
    fixture.field.AddStructureToCells(&wall);
    // The garrison flag, the division's order 512 and the battalion's own order 512 together make
    // the case under test.
    fixture.pArmy->m_bCastleGarrison = true;
    fixture.pDivision->m_CurrentOrder.m_nType = 512;
    fixture.pDivision->m_bColumn = true;
    CBattalion& battalion = fixture.Make(0, 5, CPt2i(1000, 1000));
    battalion.m_CurrentOrder = MakeOrder(512, CPt2i(1000, 1000));
    battalion.SetTargetReach();
    const int nBefore = MATH_GetRandomDrawCount();
    battalion.TakeOrder(OrderAt(512, CPt2i(1000, 1000)), true);
    EXPECT_TRUE(battalion.m_bManningDefences);
    // Two draws for each of the units 1 to 4 make 8. The leader draws none, as he goes to the
    // ordered point and not to the wall.
    EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, 8) << "x and y within 5 for each of four units";
    for (int i = 1; i < 5; ++i) {
        const CUnit& unit = *battalion.m_Units.GetAt(i);
        EXPECT_EQ(unit.m_Order.m_Facing.GetAngle(), 90.f) << "the wall's facing";
        EXPECT_LE(std::abs(unit.m_Order.m_ptTarget.y - 950), 5) << "slot " << i;
    }
    EXPECT_EQ(battalion.m_Units.GetAt(0)->m_Order.m_ptTarget, CPt2i(1000, 1000)) << "the leader at the point";
}

TEST(BattalionOrders, AMountedLeaderKeepsBehindHisFirstRider)
{
    struct SCase {
        const char* pszName;
        int nKind;
        int nLeaderBusy;
        int nLeaderRole;
        bool bMoved;
    };
    // The first row is the only one that moves the leader. The last two use a mounted kind as
    // well, so it is the busy ticks or the role that keeps him where he was ordered.
    const SCase cases[] = {{"riders", 3, 0, 0, true},
                           {"foot", 0, 0, 0, false},
                           {"leader busy", 6, 5, 0, false},
                           {"leader with a role", 6, 0, 4, false}};
    for (const SCase& c : cases) {
        SBattalionFixture fixture;
        CBattalion& battalion = fixture.Make(c.nKind, 3, CPt2i(1000, 1000));
        CUnit& leader = *battalion.m_Units.GetAt(0);
        const CUnit& first = *battalion.m_Units.GetAt(1);
        leader.m_Order = MakeOrder(1, CPt2i(1000, 600));
        leader.m_nBusyTicks = c.nLeaderBusy;
        leader.m_anRoleIds[0] = c.nLeaderRole;
        battalion.KeepLeaderBehind();
        // Facing 0 looks towards smaller y, so 50 behind the rider means y + 50. It is measured
        // from where the rider stands, not from his ordered place.
        const CPt2i behind = first.GetPosition() + CPt2i(0, 50);
        EXPECT_EQ(leader.m_Order.m_ptTarget, c.bMoved ? behind : CPt2i(1000, 600)) << c.pszName;
        // Moving the leader also keeps him busy for 50 ticks; otherwise his ticks stay as the row
        // set them.
        EXPECT_EQ(leader.m_nBusyTicks, c.bMoved ? 50 : c.nLeaderBusy) << c.pszName;
    }
}

// Tests of the army's division orders: the entry every order passes, the ordered move (facing, formation pick,
// scatter, clamp, type rewrite, hold) and the moves against, toward and beside enemy divisions.
#include <gtest/gtest.h>

#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Units/DivFormationlist.h"
#include "MainCode/Units/DivisionFixture.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"

namespace {

// Army 0 (facing east) with division 1 at (500, 1000); army 1 (facing west) fills in its divisions per test.
struct SOrderWorld : SDivisionWorld {
    // The base world is built before this member, so the initialiser can already call AddDivision.
    // The reference stays tied to the division added there, and the tests set its fields directly.
    CDivision& own;

    // The AI tick starts at 8 because orders against an enemy go out only on every fourth tick.
    // With 6 or 7 those calls would leave the division's order as it was.
    SOrderWorld() : own(AddDivision(0, 1, 20, 0, CPt2i(500, 1000))) { army().m_nAITick = 8; }

    CArmy& army() { return *armies[0]; }
    CPt2i Target() const { return own.m_CurrentOrder.m_ptTarget; }
    // The angle is a float, so it is rounded to whole degrees before the tests compare it for
    // equality.
    int Facing() const { return MATH_RoundF(own.m_CurrentOrder.m_Facing.GetAngle()); }
    // Main-stream draws the call makes.
    template <typename TCall>
    int Draws(TCall call)
    {
        // The count is a difference of the running draw counter, so draws made while the world was
        // set up do not enter it, and no seeding is needed just to count.
        const int nBefore = MATH_GetRandomDrawCount();
        call();
        return MATH_GetRandomDrawCount() - nBefore;
    }
    // Three enemy units in the division's front zone: it is in contact.
    void PutInContact(CDivision& enemy)
    {
        // The units come from the enemy's first battalion, which must hold at least three. They
        // are put straight into the zone list, so contact does not depend on where the two
        // divisions stand.
        const CBattalion* pBattalion = *enemy.m_Battalions.begin();
        for (int i = 0; i < 3; ++i) own.GetZoneList(0, 1, true).Add(pBattalion->m_Units.GetAt(i));
    }
};

} // namespace

TEST(ArmyDivisionOrdersTest, MoveKeepsTheTargetOnTheField)
{
    // Each axis is corrected by itself, and the two ends differ. A negative value becomes 200
    // while 0 and 150 stay as they are; at the upper end 1950 and 1999 come back to 1800 although
    // they are still on the 2000 wide field. So (1950, 2100) gives (1800, 1800), and (0, 1999)
    // keeps its x of 0.
    const struct {
        CPt2i target;
        CPt2i expected;
    } cases[] = {{{-30, 1500}, {200, 1500}}, {{1950, 2100}, {1800, 1800}}, {{150, 150}, {150, 150}},
                 {{0, 1999}, {0, 1800}},     {{1800, -1}, {1800, 200}}};
    for (const auto& c : cases) {
        SOrderWorld world;
        // Scatter 0 and no formation pick keep random offsets out of the target, so it can be
        // compared exactly.
        world.army().OrderDivisionMove(&world.own, 2, c.target, 0x4000, 0, false, 100, 0);
        EXPECT_EQ(world.Target(), c.expected) << c.target.x << "," << c.target.y;
        EXPECT_EQ(world.own.GetOrderType(), 2);
    }
}

TEST(ArmyDivisionOrdersTest, MoveHoldsTheDivisionForThePlan)
{
    SOrderWorld world;
    // The flag is set beforehand so that the check below proves the move clears it, rather than
    // finding it false from the start.
    world.own.m_bActionDone = true;
    world.army().OrderDivisionMove(&world.own, 2, CPt2i(900, 1000), 0x101, 0, false, 77, 0);
    EXPECT_EQ(world.own.m_nArmyHoldOff, 77);
    EXPECT_TRUE(world.own.m_bHandsOff);
    EXPECT_FALSE(world.own.m_bActionDone);
    EXPECT_EQ(world.own.m_nPlanFlags, 0x101);
    // A null division is no order.
    world.army().OrderDivisionMove(nullptr, 2, CPt2i(900, 1000), 0, 0, false, 50, 0);
}

// Type 1 survives only if three limits hold together: class at most 2, fatigue below 6000 and
// distance below 1200. If one fails, the order is rewritten to type 2. Each limit is tested on
// both sides, as with 1199 against 1200 and 5999 against 6000.
TEST(ArmyDivisionOrdersTest, MoveNearStaysOnlyForAFreshLowClassDivisionCloseBy)
{
    const struct {
        int nClass;
        int nFatigue;
        int nDistance;
        int nType;
    } cases[] = {{0, 0, 1199, 1}, {0, 0, 1200, 2}, {2, 5999, 300, 1}, {2, 6000, 300, 2}, {3, 0, 300, 2}};
    for (const auto& c : cases) {
        SOrderWorld world;
        world.own.m_nClass = c.nClass;
        world.own.m_nFatigue = c.nFatigue;
        // The target lies straight east, so nDistance is the exact distance to it. The farthest
        // one, 500 + 1200 = 1700, stays below 1800, and the clamp to the field does not interfere.
        world.army().OrderDivisionMove(&world.own, 1, CPt2i(500 + c.nDistance, 1000), 0x4000, 0, false, 50, 0);
        EXPECT_EQ(world.own.GetOrderType(), c.nType) << c.nClass << "/" << c.nFatigue << "/" << c.nDistance;
    }
}

TEST(ArmyDivisionOrdersTest, StandInContactStandsWhereTheDivisionIs)
{
    SOrderWorld world;
    CDivision& enemy = world.AddDivision(1, 1, 20, 0, CPt2i(800, 1000));
    // The first order goes out without contact and keeps its target. It is the control for the
    // second, identical order, where only the contact has changed.
    world.army().OrderDivisionMove(&world.own, 128, CPt2i(1500, 1000), 0x4000, 0, false, 50, 0);
    EXPECT_EQ(world.Target(), CPt2i(1500, 1000));
    world.PutInContact(enemy);
    world.army().OrderDivisionMove(&world.own, 128, CPt2i(1500, 1000), 0x4000, 0, false, 50, 0);
    EXPECT_EQ(world.Target(), world.own.GetPosition());
}

// Codes from 0 up are eighths of a turn added to the army's facing and wrapped at 360. Army 300
// with code 3 gives 300 + 135 = 435, thus 75; army 180 with code 7 gives 180 + 315 = 495, thus
// 135.
TEST(ArmyDivisionOrdersTest, FacingCodesTurnWithTheArmy)
{
    const struct {
        float fArmy;
        int nCode;
        int nFacing;
    } cases[] = {{300.0f, 3, 75}, {0.0f, 0, 0}, {90.0f, 2, 180}, {180.0f, 7, 135}, {270.0f, 1, 315}, {270.0f, 4, 90}};
    for (const auto& c : cases) {
        SOrderWorld world;
        world.army().m_Facing.SetAngle(c.fArmy);
        world.army().OrderDivisionMove(&world.own, 2, CPt2i(900, 1000), 0x4000, c.nCode, false, 50, 0);
        EXPECT_EQ(world.Facing(), c.nFacing) << c.fArmy << "/" << c.nCode;
    }
    // -2 faces the target from the division, -3 away from the army's flag point.
    SOrderWorld world;
    // The y axis grows southward and 0 degrees is north, so a target 400 below the division gives
    // 180.
    world.army().OrderDivisionMove(&world.own, 2, CPt2i(500, 1400), 0x4000, -2, false, 50, 0);
    EXPECT_EQ(world.Facing(), 180);
    CFlag flag(500, 0, CPt2i(500, 700), &world.army());
    world.army().m_pFlag[0] = &flag;
    // The direction runs from the flag at (500, 700) to the division at (500, 1000), which is due
    // south. The move's own target at (900, 1000) plays no part, or the angle would not be 180.
    world.army().OrderDivisionMove(&world.own, 2, CPt2i(900, 1000), 0x4000, -3, false, 50, 0);
    EXPECT_EQ(world.Facing(), 180);
}

TEST(ArmyDivisionOrdersTest, FormationPickThenScatterDrawInOrder)
{
    // Replays the draws the move is expected to make, in the same order: the formation pick first,
    // then dx, then dy. Outputs that have no draw keep the values the caller put in.
    const auto expected = [](bool bPick, int nScatter, int& nFormation, CPt2i& offset) {
        MATH_SeedRandom(RAND_STREAM_MAIN, 5);
        if (bPick) nFormation = MATH_RandInt(0, 1, RAND_STREAM_MAIN) == 0 ? 8 : 11;
        if (nScatter != 0) {
            // dx is drawn in a statement of its own because C++ does not fix the order in which
            // function arguments are evaluated. With both draws inside the CPt2i call, dx and dy
            // could swap.
            const int dx = MATH_RandInt(-nScatter, nScatter, RAND_STREAM_MAIN);
            offset = CPt2i(dx, MATH_RandInt(-nScatter, nScatter, RAND_STREAM_MAIN));
        }
    };
    const struct {
        bool bPick;
        int nScatter;
        int nArmyDraws;
    } cases[] = {{false, 0, 0}, {false, 50, 2}, {true, 0, 1}, {true, 50, 3}, {true, 1, 3}};
    // The entry that takes the order may draw as well. The first case has neither pick nor
    // scatter, so its count becomes the baseline that is subtracted from the later ones; that case
    // must stay first in the table.
    int nIntakeDraws = -1;
    for (const auto& c : cases) {
        SOrderWorld world;
        // Formations 8 and 11 answer order type 2.
        world.formations.GetDivFormations().FindById(8)->m_nFlags = 2;
        // The second flag bit shows that a formation answers by containing the order type's bit,
        // not by being equal to it.
        world.formations.GetDivFormations().FindById(11)->m_nFlags = 2 | 128;
        int nFormation = world.own.GetFormationId();
        CPt2i offset(0, 0);
        expected(c.bPick, c.nScatter, nFormation, offset);
        // The replay above has used up part of the stream, so the same seed is set again before
        // the real call.
        MATH_SeedRandom(RAND_STREAM_MAIN, 5);
        const int nDraws = world.Draws([&] {
            world.army().OrderDivisionMove(&world.own, 2, CPt2i(1000, 1000), 0x4000, 0, c.bPick, 50, c.nScatter);
        });
        EXPECT_EQ(world.Target(), CPt2i(1000, 1000) + offset) << c.bPick << "/" << c.nScatter;
        EXPECT_EQ(world.own.m_CurrentOrder.m_nFormationId, nFormation) << c.bPick << "/" << c.nScatter;
        if (nIntakeDraws < 0) nIntakeDraws = nDraws;
        EXPECT_EQ(nDraws - nIntakeDraws, c.nArmyDraws) << c.bPick << "/" << c.nScatter;
    }
    // No pick for a division already of the order's type; none of the formations answering gives the first.
    SOrderWorld world;
    // The call asks for a pick, but the division's type equals the order's type 2. The draw count
    // therefore stays at the baseline.
    world.own.m_nType = 2;
    EXPECT_EQ(world.Draws([&] { world.army().OrderDivisionMove(&world.own, 2, CPt2i(900, 1000), 0, 0, true, 50, 0); }),
              nIntakeDraws);
    EXPECT_EQ(world.own.m_CurrentOrder.m_nFormationId, 8);
    // Type 1 differs from the order's type 64, so the pick is no longer skipped for a matching
    // type.
    world.own.m_nType = 1;
    world.army().OrderDivisionMove(&world.own, 64, CPt2i(900, 1000), 0, 0, true, 50, 0);
    EXPECT_EQ(world.own.m_CurrentOrder.m_nFormationId, 5);
}

// An order is refused for a routed division, for a special state other than -1 and for a running
// action of type 256. Both 0 and -2 refuse, so it is not the sign that counts. An action of type
// 512 does not block, nor does type 256 found only in the current order.
TEST(ArmyDivisionOrdersTest, EntryRefusesDivisionsThatTakeNoOrders)
{
    const struct {
        bool bRouted;
        int nSpecialState;
        int nActionType;
        bool bTaken;
        // A retreat taken but not yet started as an action: the division's type is not yet 256.
        int nOrderType = -1;
    } cases[] = {{false, -1, -1, true},  {true, -1, -1, false}, {false, 0, -1, false},       {false, -2, -1, false},
                 {false, -1, 256, false}, {false, -1, 512, true}, {false, -1, -1, true, 256}};
    for (const auto& c : cases) {
        SOrderWorld world;
        world.own.m_bRouted = c.bRouted;
        world.own.m_nSpecialState = c.nSpecialState;
        world.own.m_Action.m_nType = c.nActionType;
        world.own.m_CurrentOrder.m_nType = c.nOrderType;
        // An older order of the same type waits in the queue. A type of 2 alone would not tell
        // which order became current, so the target is compared too: it must be (900, 1000) and
        // not (700, 700).
        world.own.m_IncomingOrders.PushBack(new COrder(2, CPt2i(700, 700), 8, COrientation()));
        world.army().GiveOrderToDivision(world.own, new COrder(2, CPt2i(900, 1000), 8, COrientation()), true, true,
                                         false);
        EXPECT_EQ(world.own.GetOrderType() == 2, c.bTaken) << c.bRouted << "/" << c.nSpecialState << "/"
                                                            << c.nActionType;
        EXPECT_EQ(world.Target() == CPt2i(900, 1000), c.bTaken);
    }
}

// Tick 0 counts as a fourth tick, tick 6 does not. An enemy out of play gets no order sent against
// it even on a valid tick.
TEST(ArmyDivisionOrdersTest, OrderAgainstADivisionOnEveryFourthAITick)
{
    const struct {
        int nTick;
        bool bInPlay;
        bool bOrdered;
    } cases[] = {{6, true, false}, {8, true, true}, {0, true, true}, {8, false, false}};
    for (const auto& c : cases) {
        SOrderWorld world;
        CDivision& enemy = world.AddDivision(1, 1, 20, 0, CPt2i(1500, 600));
        enemy.m_bInPlay = c.bInPlay;
        world.army().m_nAITick = c.nTick;
        world.army().OrderDivisionAgainst(&world.own, &enemy, 2);
        EXPECT_EQ(world.own.GetOrderType() == 2, c.bOrdered) << c.nTick << "/" << c.bInPlay;
        if (!c.bOrdered) continue;
        EXPECT_EQ(world.Target(), CPt2i(1500, 600));
        EXPECT_EQ(world.own.m_nArmyHoldOff, 100);
        EXPECT_EQ(world.own.m_nPlanFlags, 0x4000);
    }
    SOrderWorld world;
    // A null on either side is ignored. The type stays at -1, the value of a division without an
    // order.
    world.army().OrderDivisionAgainst(&world.own, nullptr, 2);
    world.army().OrderDivisionAgainst(nullptr, &world.own, 2);
    EXPECT_EQ(world.own.GetOrderType(), -1);
}

TEST(ArmyDivisionOrdersTest, InterceptTowardTheFlag)
{
    // Own division at (500, 1000), the army's flag at (300, 1000); the enemy comes from the east.
    const CRect everywhere(0, 0, 2000, 2000);
    // An empty attack zone leaves the decision to the distances alone.
    const CRect nowhere(0, 0, 0, 0);
    const struct {
        CPt2i enemy;
        CRect attack;
        CRect watch;
        bool bFlag;
        int nTick;
        // The result does not say whether an order was given. It is true for an enemy that is
        // being watched, even if the tick, the distance or a fallen flag keeps the division
        // without an order. It is false for an enemy that is null, routed or outside the watch
        // zone.
        bool bResult;
        int nType;
        CPt2i target;
    } cases[] = {
        {{600, 1000}, nowhere, everywhere, true, 8, true, 2, {600, 1000}},     // 100 away: attack it
        {{1500, 1000}, {1400, 900, 1600, 1100}, everywhere, true, 8, true, 2, {1500, 1000}},
        {{1500, 1000}, nowhere, {0, 0, 1000, 2000}, true, 8, false, -1, {}},  // outside the watch zone
        {{1500, 1000}, nowhere, everywhere, true, 8, true, 128, {1100, 1000}}, // 400 short of it from the flag
        {{450, 1250}, nowhere, everywhere, true, 8, true, 2, {450, 1250}},     // within 300 of the flag
        {{800, 1000}, nowhere, everywhere, true, 8, true, -1, {}},            // within 400 + 100: nothing
        {{1500, 1000}, nowhere, everywhere, true, 6, true, -1, {}},
        {{1500, 1000}, nowhere, everywhere, false, 8, true, -1, {}},          // no standing flag: no line
        {{550, 1000}, nowhere, everywhere, false, 8, true, 2, {550, 1000}},
    };
    for (const auto& c : cases) {
        SOrderWorld world;
        CDivision& enemy = world.AddDivision(1, 1, 20, 0, c.enemy);
        CFlag flag(500, 0, CPt2i(300, 1000), &world.army());
        // Target state 3 marks the flag as fallen. It stays in the army's slot but no longer
        // serves as a point to defend.
        if (!c.bFlag) flag.m_nTargetState = 3;
        world.army().m_pFlag[0] = &flag;
        world.army().m_nAITick = c.nTick;
        EXPECT_EQ(world.army().InterceptTowardFlag(&world.own, &enemy, 400, 2, c.attack, c.watch, 0), c.bResult)
            << c.enemy.x;
        EXPECT_EQ(world.own.GetOrderType(), c.nType) << c.enemy.x;
        // Without an order there is no meaningful target, so only the type is checked in those
        // cases.
        if (c.nType != -1) {
            EXPECT_EQ(world.Target(), c.target) << c.enemy.x;
        }
    }
    // Both zones cover the whole field and the enemy is only 100 away, so nothing but the rout, or
    // the null, can make the result false.
    SOrderWorld world;
    CDivision& enemy = world.AddDivision(1, 1, 20, 0, CPt2i(600, 1000));
    enemy.m_bRouted = true;
    EXPECT_FALSE(world.army().InterceptTowardFlag(&world.own, &enemy, 400, 2, everywhere, everywhere, 0));
    EXPECT_FALSE(world.army().InterceptTowardFlag(&world.own, nullptr, 400, 2, everywhere, everywhere, 0));
}

// The offset is added to the reference first, and the point then lies 500 back from there toward
// the own division. For (0, 600) that is from (1500, 1600) along (-1000, -600), which gives (1071,
// 1343). Adding the offset last would give (1000, 1600).
TEST(ArmyDivisionOrdersTest, ApproachAnOffsetPoint)
{
    // A point less than 100 from the division leaves it where it stands. Offset -401 gives x 599,
    // only 99 away, so the target is its own 500; offset -400 gives 600, exactly 100 away, and is
    // used.
    const struct {
        CPt2i offset;
        CPt2i target;
    } cases[] = {{{0, 0}, {1000, 1000}}, {{-350, 0}, {650, 1000}}, {{-401, 0}, {500, 1000}}, {{-400, 0}, {600, 1000}},
                 {{0, 600}, {1071, 1343}}};
    for (const auto& c : cases) {
        SOrderWorld world;
        const CDivision& reference = world.AddDivision(0, 2, 20, 0, CPt2i(1500, 1000));
        EXPECT_TRUE(world.army().ApproachOffsetPoint(&world.own, &reference, 500, 2, 0, c.offset));
        EXPECT_EQ(world.Target(), c.target) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(world.own.m_nArmyHoldOff, 50);
    }
    SOrderWorld world;
    EXPECT_FALSE(world.army().ApproachOffsetPoint(&world.own, nullptr, 500, 2, 0, CPt2i(0, 0)));
}

TEST(ArmyDivisionOrdersTest, MoveBesideTheNearestEnemy)
{
    // P = (1000, 1000); the own division 500 west of it; the army faces north unless given.
    const struct {
        float fArmy;
        CPt2i enemy;
        int nSide;
        int nDir8;
        CPt2i target;
        int nFacing;
    } cases[] = {
        {0.0f, {-1, -1}, 0, 2, {1300, 1000}, 90},        // no enemy: along the turned facing
        {90.0f, {-1, -1}, 0, 0, {1300, 1000}, 90},
        {0.0f, {1200, 1000}, 0, 0, {1000, 1000}, 90},     // within the distance, nearer than the own division
        {0.0f, {1800, 990}, 1, 0, {1300, 996}, 90},       // below 1500 away: 300 toward it
        {0.0f, {1000, 1400}, 0, 0, {1000, 1300}, 180},    // side 0: below the point
        {0.0f, {1000, 600}, 0, 4, {1000, 1300}, 180},     // 400 above, side 0 refuses it: no enemy
        {0.0f, {1000, 600}, 2, 4, {1000, 700}, 0},        // other codes take those above
    };
    for (const auto& c : cases) {
        SOrderWorld world;
        world.army().m_Facing.SetAngle(c.fArmy);
        // A negative x in the table means that no enemy is placed.
        if (c.enemy.x >= 0) world.AddDivision(1, 1, 20, 0, c.enemy);
        world.army().MoveDivisionRelativeToEnemy(&world.own, c.nSide, CPt2i(1000, 1000), 300, c.nDir8, 2, false);
        EXPECT_EQ(world.Target(), c.target) << c.enemy.x << "," << c.enemy.y;
        EXPECT_EQ(world.Facing(), c.nFacing) << c.enemy.x << "," << c.enemy.y;
    }
    // The own division nearer the point than the enemy within the distance: the far side, floored.
    SOrderWorld world;
    // The enemy is (601, 2) from the point, the own division 500. The target lies 101 past the
    // point on the side away from the enemy, and y is 1000 - 0.34 = 999.66, floored to 999.
    world.AddDivision(1, 1, 20, 0, CPt2i(1601, 1002));
    world.army().MoveDivisionRelativeToEnemy(&world.own, 0, CPt2i(1000, 1000), 800, 0, 2, false);
    EXPECT_EQ(world.Target(), CPt2i(899, 999));
    // Tick 7 is no fourth tick. The changed distance of 300 would move the target, so finding the
    // old one shows that no new order was given.
    world.army().m_nAITick = 7;
    world.army().MoveDivisionRelativeToEnemy(&world.own, 0, CPt2i(1000, 1000), 300, 0, 2, false);
    EXPECT_EQ(world.Target(), CPt2i(899, 999));
}

TEST(ArmyDivisionOrdersTest, AttackAndSkirmishBesideTheEnemy)
{
    // The army faces east; P = (1000, 1000); the own division at (500, 1000).
    const struct {
        CPt2i enemy;
        int nSide;
        CPt2i target;
    } attacks[] = {
        {{1200, 1000}, 4, {1000, 1000}},  // any sector, nearer than the own division: the point
        {{1200, 1000}, 3, {1000, 1000}},  // straight ahead with dir8 0 is sector 0
        {{1200, 1000}, 1, {1400, 1000}},  // ahead is no rear sector: 400 along the facing
        {{1000, 1200}, 0, {1000, 1000}},  // south of an east-facing army: s = 12
        {{1000, 1200}, 2, {1400, 1000}},
    };
    // An enemy in a sector the side code does not accept is treated as absent, and the division
    // goes 400 along the army's facing, to (1400, 1000).
    for (const auto& c : attacks) {
        SOrderWorld world;
        world.AddDivision(1, 1, 20, 0, c.enemy);
        world.army().AttackWithDivisionRelativeToEnemy(&world.own, c.nSide, CPt2i(1000, 1000), 400, 1600, 2200, 0, 2,
                                                      false);
        EXPECT_EQ(world.Target(), c.target) << c.enemy.x << "," << c.enemy.y << "/" << c.nSide;
    }
    // The enemies stand 100, 200 and 500 from the point, on either side of the near distance 150
    // and the range 300. Backing off starts from the division's own place, not from the point: 500
    // - 300 = 200.
    const struct {
        CPt2i enemy;
        int nType;
        CPt2i target;
    } skirmishes[] = {
        {{1100, 1000}, 2, {1000, 1000}},  // near the point: held there
        {{1200, 1000}, 2, {1200, 1000}},  // within the attack range: attacked
        {{1500, 1000}, 2, {200, 1000}},   // farther: 300 away from it
        {{-1, -1}, 2, {1150, 1000}},      // none: the near distance along the facing
    };
    for (const auto& c : skirmishes) {
        SOrderWorld world;
        world.army().m_Facing.SetAngle(90.0f);
        if (c.enemy.x >= 0) world.AddDivision(1, 1, 20, 0, c.enemy);
        // Side 1 accepts an enemy straight ahead here, whereas the attack above refuses the same
        // position for side 1.
        world.army().SkirmishWithDivisionRelativeToEnemy(&world.own, 1, CPt2i(1000, 1000), 600, 300, 150, 0, c.nType,
                                                        false);
        EXPECT_EQ(world.own.GetOrderType(), c.nType) << c.enemy.x;
        EXPECT_EQ(world.Target(), c.target) << c.enemy.x;
    }
}

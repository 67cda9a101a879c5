// Tests of unit movement on a small field: arriving, steering with its draws, turning, speed, ground and crossings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/UnitFixture.h"
#include "Math/MathUtil.h"

namespace {

// Checks movement one rule at a time on a small field with one blocked column. The fixture gives
// each test a new field, a reset clock and a single battalion; Add puts units into it, and Order
// gives them a path and starts them on it. Some tests then run whole ticks through Action or
// MoveStep, while others set a unit's fields by hand and call the one step under test. Angle 0 is
// north and 90 is east, with y growing to the south, and many of the expected points rest on that.
COrientation Facing(float fAngle)
{
    COrientation facing;
    facing.SetAngle(fAngle);
    return facing;
}

class UnitMovementTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Open ground with a blocked column of path cells at x 1000..1099, rows 0..14.
        ASSERT_TRUE(TEST_InitSmallField(m_field, [](int x, int y) {
            return x == 10 && y < 15 ? CPathMapInformation::CELL_BLOCKED : 1;
        }));
        // Has to follow the field setup, as the path nodes are built from its cells; Order relies
        // on them to find a way round the column.
        m_field.GetBattlefieldInfo().m_PathController.BuildNodes(true, nullptr, nullptr);
        TEST_ResetBattleClock(7);
        m_pBattalion = &m_force.AddBattalion(0);
    }

    // Units added in one test share a battalion, so they are on the same side, and the first one
    // gets index 0.
    CUnit& Add(const CPt2i& at, int nType = 4, float fFacing = 0.0f)
    {
        COrientation facing;
        facing.SetAngle(fFacing);
        CUnit& unit = m_force.AddUnit(*m_pBattalion, &m_field, at, nType, facing);
        unit.SetPosition(CVector2D(at), true, true);
        return unit;
    }

    // The sequence matters: UpdatePath works from m_Order and may queue waypoints, and
    // StartNextOrder then moves the first leg into the action.
    void Order(CUnit& unit, const CPt2i& target, int nType = 1)
    {
        unit.m_Order = COrder(nType, target, -1, COrientation(8, 2));
        unit.UpdatePath(false);
        unit.StartNextOrder();
    }

    SUnitForce m_force;
    CBattlefield m_field;
    // Points into m_force, which owns the battalion.
    CBattalion* m_pBattalion = nullptr;
};

} // namespace

TEST_F(UnitMovementTest, AUnitMarchesToItsTargetTurnsInStepsAndTires)
{
    CUnit& unit = Add(CPt2i(200, 500), 4, 0.0f);
    // Running: its steps tire it by 4 each.
    Order(unit, CPt2i(600, 500), 4);
    ASSERT_EQ(unit.m_Action.m_ptPosition, CPt2i(600, 500));
    int nTicks = 0;
    // Arrived within its speed and reach: the behaviour takes the (empty) next order.
    for (; nTicks < 400 && (unit.m_Action.m_bStarted || unit.m_bActNow || nTicks == 0); ++nTicks) {
        B3D_AdvanceFrameCounter();
        unit.Action();
        const float fAngle = unit.m_Facing.GetAngle();
        // A full circle has 16 steps of 22.5 degrees, and a unit may not be seen at an angle
        // between them, even in mid-turn.
        EXPECT_EQ(std::fmod(fAngle, 22.5f), 0.0f) << fAngle;
    }
    EXPECT_LT(nTicks, 400);
    EXPECT_TRUE(MATH_IsWithinDistance(unit.GetPosition(), CPt2i(600, 500),
                                      static_cast<int>(unit.m_dSpeed) + unit.m_nMeleeReach));
    EXPECT_EQ(unit.m_Facing.GetAngle(), 90.0f);
    // At 4 a step, more than 50 takes at least 13 steps.
    EXPECT_GT(unit.m_nFatigue, 50);
    // The rectangle registered for the unit must have moved along with it, or others would collide
    // with the place it left.
    EXPECT_EQ(unit.m_rcRegistered, unit.GetPosition() + unit.m_rcFootprint);
}

TEST_F(UnitMovementTest, AWalledTargetGivesWaypointsAroundTheBlockedCells)
{
    CUnit& unit = Add(CPt2i(900, 500));
    Order(unit, CPt2i(1200, 500));
    // The straight line at y 500 runs through the blocked column, so at least one more leg must
    // still be waiting after the first was taken.
    ASSERT_GE(unit.m_OrderQueue.GetCount(), 1);
    for (int i = 0; i < 2000 && !MATH_IsWithinDistance(unit.GetPosition(), CPt2i(1200, 500), 20); ++i) {
        B3D_AdvanceFrameCounter();
        unit.Action();
        // The rectangle is a single point, so this checks the unit's centre and not its whole
        // footprint.
        EXPECT_FALSE(m_field.IsRectOnImpassableCell(CRect(unit.GetPosition().x, unit.GetPosition().y,
                                                          unit.GetPosition().x, unit.GetPosition().y)));
    }
    EXPECT_TRUE(MATH_IsWithinDistance(unit.GetPosition(), CPt2i(1200, 500), 20))
        << unit.GetPosition().x << "," << unit.GetPosition().y << " queue " << unit.m_OrderQueue.GetCount();
}

TEST_F(UnitMovementTest, FacingTolerancesDifferForMountedAndFoot)
{
    // 350 and 0 are only 10 degrees apart across the wrap, so both units must count as facing
    // north; a plain subtraction would give 350.
    CUnit& foot = Add(CPt2i(100, 100), 4, 350.0f);
    CUnit& rider = Add(CPt2i(300, 100), 7, 350.0f);
    const COrientation north;
    COrientation off44;
    off44.SetAngle(44.0f);
    EXPECT_TRUE(foot.IsFacing(north));
    EXPECT_TRUE(rider.IsFacing(north));
    foot.SetFacingAngle(0.0f);
    rider.SetFacingAngle(0.0f);
    // At 44 degrees off, the foot soldier still counts as facing while the rider does not.
    EXPECT_TRUE(foot.IsFacing(off44));
    EXPECT_FALSE(rider.IsFacing(off44));
    // One step back from 0 wraps round to 337.5, and the facing before the turn is kept in
    // m_PrevFacing.
    foot.Turn(false, 1);
    EXPECT_EQ(foot.m_Facing.GetAngle(), 337.5f);
    EXPECT_EQ(foot.m_PrevFacing.GetAngle(), 0.0f);
}

TEST_F(UnitMovementTest, SpeedFollowsSlopeGroundFatigueAndTheAccelerationLimit)
{
    CUnit& unit = Add(CPt2i(100, 100));
    // The slope is taken off after the factor: 3.4 * 1.05 - 1.0 = 2.57, close enough to 3.0 to be
    // reached in one update.
    unit.m_dSpeed = 3.0;
    unit.m_dSlope = 1.0;
    unit.UpdateSpeed(1.05);
    EXPECT_NEAR(unit.m_dSpeed, 3.4 * 1.05 - 1.0, 1e-9);
    // The same 2.57 is now more than 0.5 above the current speed, so this update stops at 1.5 +
    // 0.5 = 2.0.
    unit.m_dSpeed = 1.5;
    unit.UpdateSpeed(1.05);
    EXPECT_NEAR(unit.m_dSpeed, 2.0, 1e-9);
    unit.m_dSlope = 0.0;
    unit.m_bOnSlowGround = true;
    unit.UpdateSpeed(1.0);
    EXPECT_DOUBLE_EQ(unit.m_dSpeed, 1.0);
    unit.m_bOnSlowGround = false;
    // Heavy fatigue takes the speed from 10.0 to 2.2 in a single update: the limit holds back
    // speeding up, not slowing down.
    unit.m_nFatigue = 8000;
    unit.m_dSpeed = 10.0;
    unit.UpdateSpeed(1.0);
    EXPECT_NEAR(unit.m_dSpeed, 4.4 / 2.0, 1e-9);
}

TEST_F(UnitMovementTest, TheAltitudeStepNotesSlowGroundInTheSimulation)
{
    m_field.GetGround().AddSlowGround(CRect(0, 0, 400, 400));
    CUnit& unit = Add(CPt2i(100, 100));
    unit.Action();
    EXPECT_TRUE(unit.m_bOnSlowGround);
    EXPECT_DOUBLE_EQ(unit.m_dLastAltitude, 0.0);
    // The flag is part of the simulation, so a display update must leave it as the Action step set
    // it.
    unit.UpdateDisplay();
    EXPECT_TRUE(unit.m_bOnSlowGround);
}

TEST_F(UnitMovementTest, BlockedMovesSaturateAndKeepTheClimbingBits)
{
    // The unit stands inside the blocked column and its goal lies there too, so each of the 300
    // moves is refused.
    CUnit& unit = Add(CPt2i(1050, 500));
    unit.m_nStructureFlags = UNIT_CLIMBING | UNIT_FALLING;
    for (int i = 0; i < 300; ++i) EXPECT_FALSE(unit.TryMoveTo(CVector2D(1050, 520)));
    // This counter stops at 127, the most a signed byte holds, while m_nBlockedMoves goes on to
    // the full 300.
    EXPECT_EQ(unit.m_nBlockedCount, 127);
    EXPECT_EQ(unit.m_nBlockedMoves, 300);
    EXPECT_EQ(unit.m_nStructureFlags, UNIT_CLIMBING | UNIT_FALLING);
    EXPECT_EQ(unit.m_nBlockedValue, 1000);
}

TEST_F(UnitMovementTest, ACrossingPointLetsUnitsOfOneSidePassThroughEachOther)
{
    m_field.GetGround().AddCrossingPoint(CPt2i(500, 500));
    CUnit& first = Add(CPt2i(500, 500));
    CUnit& second = Add(CPt2i(520, 500));
    // The goal is only 5 from the first unit. The crossing point allows it, and the second unit's
    // wide footprint shrinks to nothing while it passes.
    EXPECT_TRUE(second.TryMoveTo(CVector2D(505, 500)));
    EXPECT_EQ(second.m_rcFootprintWide, CRect(0, 0, 0, 0));
    EXPECT_NE(second.m_nOtherFlagWord & CELL_CROSSING, 0);
    // Away from the crossing point the wide footprint must come back, or the unit would go on
    // slipping through others.
    EXPECT_TRUE(second.TryMoveTo(CVector2D(600, 500)));
    EXPECT_EQ(second.m_rcFootprintWide, CRect(-3, -3, 3, 3));
    // With the crossing point gone, the first unit blocks the way again, so the move is refused.
    m_field.GetGround().Clear();
    EXPECT_FALSE(second.TryMoveTo(CVector2D(502, 500)));
    EXPECT_NE(first.GetPosition(), second.GetPosition());
}

TEST_F(UnitMovementTest, SteeringDrawsOnlyWhenTheStraightStepFails)
{
    CUnit& unit = Add(CPt2i(500, 500));
    // The first step is free and must not draw. A surplus draw would shift each later one and with
    // it the rest of the battle.
    unit.m_Action.m_nType = 6;
    const int nBefore = MATH_GetRandomDrawCount();
    EXPECT_TRUE(unit.Move(3.0, CPt2i(600, 500), false));
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore);
    // Now a unit stands right ahead: one draw picks the side, and the velocity gains a clear
    // sideways part.
    Add(CPt2i(506, 500));
    EXPECT_TRUE(unit.Move(3.0, CPt2i(600, 500), false));
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore + 1);
    EXPECT_GT(std::fabs(unit.m_vVelocity.y), 1.0);
}

TEST_F(UnitMovementTest, AClimbOrderLeftShortGoesToTheFormationSlotOrTheBattalion)
{
    CBattFormation formation(1);
    formation.SetSlotPosition(0, CPt2i(80, 0));
    m_pBattalion->m_pFormation = &formation;
    m_pBattalion->m_ptPosition = CPt2i(500, 500);
    // Facing east is the quarter turn that swings the slot from beside the battalion to south of
    // it.
    m_pBattalion->m_Action.m_Facing.SetAngle(90.0f);
    CUnit& unit = Add(CPt2i(200, 500));
    ASSERT_EQ(unit.m_nIndex, 0);
    // Slot (80, 0) turned a quarter to (0, 80), scaled by 1.25 x 1.25 for a first battalion of kind 0.
    for (const auto& [bFormationFlag, expected] : {std::pair{false, CPt2i(500, 625)}, {true, CPt2i(500, 500)}}) {
        // With the flag set the slot is ignored and the unit heads for the battalion's own
        // position.
        m_pBattalion->m_bFormationFlag = bFormationFlag;
        // Emptied so that a leg left from the first pass cannot be taken in place of the climb
        // order.
        unit.m_OrderQueue.Clear(true);
        // The climb target is 1300 away, so the unit is far short of it, and the order is replaced
        // by a plain one of type 1.
        unit.m_Order = COrder(19, CPt2i(1500, 500), -1, COrientation());
        unit.StartNextOrder();
        EXPECT_EQ(unit.m_Order.m_nType, 1);
        EXPECT_EQ(unit.m_Order.m_ptTarget, expected) << bFormationFlag;
    }
}

TEST_F(UnitMovementTest, AtItsOrderTargetTheActionFollowsTheOrderTheUnitTypeAndTheDivision)
{
    // Read a row as unit, current action, order, division, result. A shooter goes to 11 under
    // orders 1 and 2, but to 0 in a fast division. A foot soldier under order 1 stays at 0 when
    // idle and goes from 7 to 1; under order 2 it goes from 8 to 11, while a fast division again
    // gives 0.
    struct SCase {
        int nUnitType, nAction, nOrderType, nDivisionType, nExpected;
    };
    // Type 6 shoots, type 4 fights on foot; divisions of type 16 and 64 are fast.
    const SCase cases[] = {
        {6, 0, 1, 1, 11}, {6, 0, 2, 1, 11}, {6, 0, 2, 16, 0}, {4, 0, 1, 1, 0},   {4, 7, 1, 1, 1},
        {4, 12, 6, 1, 6}, {4, 8, 2, 1, 11}, {4, 7, 2, 64, 0}, {4, 5, 2, 16, 0},
    };
    for (const SCase& c : cases) {
        m_force.pDivision->m_nType = c.nDivisionType;
        CUnit& unit = Add(CPt2i(300, 300), c.nUnitType);
        // Cleared first, so that finding it set at the end shows that StartNextOrder did it.
        unit.m_bHoldFormation = false;
        // Arrival is judged with the melee reach, so it has to be current before the order starts.
        unit.UpdateMeleeReach();
        unit.m_Action.m_nType = c.nAction;
        unit.m_Order = COrder(c.nOrderType, CPt2i(300, 300), -1, COrientation());
        unit.StartNextOrder();
        EXPECT_EQ(unit.m_Action.m_nType, c.nExpected)
            << "type " << c.nUnitType << " action " << c.nAction << " order " << c.nOrderType << " division "
            << c.nDivisionType;
        EXPECT_TRUE(unit.m_bHoldFormation);
    }
}

TEST_F(UnitMovementTest, AStructureIsApproachedBeforeTheSideOfItsNearestShapeThatFacesTheUnit)
{
    CTerrain structure;
    structure.m_apStates[0] = std::make_unique<CTerrainState>();
    structure.m_apStates[0]->m_Footprint.push_back(CRect(100, 100, 200, 120));
    structure.m_apStates[0]->m_Footprint.push_back(CRect(400, 100, 500, 120));
    // Inflated by 16, the first rectangle spans 84 to 216 by 84 to 136, with the far edges
    // exclusive. The structure's facing picks the pair of sides, the unit's position picks one of
    // the two, and its other coordinate is clamped to the rectangle. For (700, 105) the second
    // rectangle is nearer; 105 is above its middle, so y is 84, and x is clamped from 700 to 515.
    const struct {
        float fStructureFacing;
        CPt2i unit;
        CPt2i expected;
    } cases[] = {
        // Facing north: the front and back are the long sides of each rectangle, inflated by 16.
        {0.0f, CPt2i(150, 300), CPt2i(150, 135)},
        {0.0f, CPt2i(450, 10), CPt2i(450, 84)},
        {180.0f, CPt2i(700, 105), CPt2i(515, 84)},
        // Facing east: the short sides.
        {90.0f, CPt2i(140, 300), CPt2i(84, 135)},
        {270.0f, CPt2i(460, 50), CPt2i(515, 84)},
    };
    for (const auto& c : cases) {
        structure.SetOrientation(Facing(c.fStructureFacing));
        CUnit& unit = Add(c.unit);
        EXPECT_EQ(unit.GetStructureApproachPoint(&structure), c.expected) << c.unit.x << "," << c.unit.y;
    }
    CUnit& alone = Add(CPt2i(300, 300), 4, 90.0f);
    // Without a structure the point lies 32 behind the unit: facing east from x 300, that is x
    // 268.
    EXPECT_EQ(alone.GetStructureApproachPoint(nullptr), CPt2i(268, 300));
}

TEST_F(UnitMovementTest, FootstepsSoundByTypeWithTheChargeFirst)
{
    // In action 2 types 7 and 2 put sound 11 ahead of their usual 13, while type 3 keeps its
    // single sound. The order of the ids counts, not just which ones are present.
    const struct {
        int nType;
        int nAction;
        std::vector<int> expected;
    } cases[] = {
        {0, 6, {13}}, {7, 2, {11, 13}}, {2, 2, {11, 13}}, {5, 2, {12}}, {4, 6, {14}}, {3, 2, {14}},
    };
    for (const auto& c : cases) {
        CUnit& unit = Add(CPt2i(300, 300), c.nType);
        unit.m_Action.m_nType = c.nAction;
        // Two entries suffice, as no case yields more; the returned count says how many were
        // filled in.
        int anIds[2] = {};
        const int nCount = unit.GetFootstepSounds(anIds);
        EXPECT_EQ(std::vector<int>(anIds, anIds + nCount), c.expected) << c.nType << " " << c.nAction;
    }
}

TEST_F(UnitMovementTest, OnAWallAUnitStaysOnTheUpperLevelOnlyWhileItWasUp)
{
    // Adds a structure whose one rectangle serves both as footprint and as extension, so it covers
    // exactly the ground the cases below probe.
    const auto place = [this](unsigned nFlags, const CRect& rect) {
        auto pTerrain = std::make_unique<CTerrain>();
        pTerrain->m_apStates[0] = std::make_unique<CTerrainState>();
        pTerrain->m_apStates[0]->m_Footprint.push_back(rect);
        pTerrain->m_ptPosition = rect.GetCenter();
        pTerrain->m_nFlags = nFlags;
        pTerrain->m_ExtensionRects.push_back(rect);
        m_field.GetStructures().Add(std::move(pTerrain));
    };
    place(TERRAIN_WALL_PIECE, CRect(1200, 300, 1300, 400));
    place(TERRAIN_KEEP, CRect(1500, 300, 1600, 400));
    m_field.FinalizeTerrain();
    // Only the second case stays up: it was on the upper level, its last altitude was 148 and it
    // is on a wall piece. Losing any one of these, by not having been up, by a last altitude of 73
    // or by standing on the keep, puts the unit at 0. The last case stands clear of both
    // structures and has neither bit.
    const struct {
        CPt2i at;
        bool bWasUp;
        double dLastAltitude;
        double dAltitude;
        int nBits;
    } cases[] = {
        {CPt2i(1250, 350), false, 148.0, 0.0, UNIT_ON_STRUCTURE},
        {CPt2i(1250, 350), true, 148.0, 148.0, UNIT_ON_STRUCTURE | UNIT_UPPER_LEVEL},
        {CPt2i(1250, 350), true, 73.0, 0.0, UNIT_ON_STRUCTURE},
        {CPt2i(1550, 350), true, 148.0, 0.0, UNIT_ON_STRUCTURE},
        {CPt2i(1550, 600), true, 148.0, 0.0, 0},
    };
    for (const auto& c : cases) {
        CUnit& unit = Add(c.at);
        unit.m_nStructureFlags = c.bWasUp ? UNIT_UPPER_LEVEL : 0;
        unit.m_dHeight = c.dLastAltitude;
        unit.m_bAltitudeDirty = true;
        unit.UpdateAltitude();
        EXPECT_DOUBLE_EQ(unit.m_dHeight, c.dAltitude) << c.at.x << " " << c.bWasUp << " " << c.dLastAltitude;
        // Masked, because only these two bits are under test here.
        EXPECT_EQ(unit.m_nStructureFlags & (UNIT_ON_STRUCTURE | UNIT_UPPER_LEVEL), c.nBits) << c.at.x;
    }
}

TEST_F(UnitMovementTest, AStartedActionWalksToItsAimAndElseToTheActionPoint)
{
    // In the first case the action point lies behind the unit and the aim ahead, so a unit that
    // followed the wrong one would end up 400 away from where it should be.
    struct SCase {
        const char* pName;
        CPt2i actionPoint;
        CPt2i aim;
        CPt2i expected;
    };
    // From (500, 500), facing east, the way it goes.
    const SCase aCases[] = {
        {"closing in beside a target away from the order point", CPt2i(300, 500), CPt2i(700, 500), CPt2i(700, 500)},
        {"standing on the order point while the aim lies ahead", CPt2i(500, 500), CPt2i(500, 700), CPt2i(500, 700)},
        {"without an aim", CPt2i(700, 500), PT2I_NONE, CPt2i(700, 500)},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pName);
        CUnit& unit = Add(CPt2i(500, 500), 4, 90.0f);
        unit.m_Action.m_nType = 1;
        unit.m_Action.m_ptPosition = c.actionPoint;
        unit.m_Action.m_Facing = Facing(90.0f);
        unit.m_dSpeed = 3.0;
        unit.UpdateMeleeReach();
        unit.SetAction(1, 1, c.aim, false);
        // The goals are 200 away, about 67 steps at speed 3, so 120 leaves room to spare and still
        // ends the loop if the unit never stops.
        for (int i = 0; i < 120 && unit.m_Action.m_bStarted; ++i) unit.MoveStep();
        // The unit stops once its goal is within reach; the extra 3 allows for one step at its
        // speed.
        EXPECT_TRUE(MATH_IsWithinDistance(unit.GetPosition(), c.expected, unit.m_nMeleeReach + 3))
            << unit.GetPosition().x << ", " << unit.GetPosition().y;
        // The next case starts from the same spot, and a unit still standing near there could
        // block its way.
        unit.LeaveBattlefield();
    }
}

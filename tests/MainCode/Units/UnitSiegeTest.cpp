// Tests of the siege behaviours: blows on a gate, the walk to it, ladders set against a wall and climbed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "MainCode/Battle3D/StructureTurning.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainState.h"
#include "MainCode/Units/UnitFixture.h"
#include "Math/RandStream.h"

namespace {

// A soldier of army 0 on the open small field, and structures placed by the test.
struct SSiegeScene {
    CBattlefield field;
    SUnitForce own{0};
    CUnit* pUnit = nullptr;

    // The path-map cell given (column, row) is blocked, as a wall's cells are on a castle's map.
    explicit SSiegeScene(const CPt2i& at, int nType = 4, const CPt2i& blockedCell = PT2I_NONE)
    {
        TEST_ResetBattleClock(5);
        TEST_InitSmallField(field, [&](int x, int y) {
            return CPt2i(x, y) == blockedCell ? CPathMapInformation::CELL_BLOCKED : 1;
        });
        pUnit = &own.AddUnit(own.AddBattalion(0), &field, at, nType);
        pUnit->SetPosition(CVector2D(at), true, true);
    }

    CTerrain& AddStructure(unsigned nFlags, const CPt2i& at, const CRect& footprint, float fFacing)
    {
        auto pNew = std::make_unique<CTerrain>();
        for (int s = 0; s < 2; ++s) {
            pNew->m_apStates[static_cast<size_t>(s)] = std::make_unique<CTerrainState>();
            pNew->m_apStates[static_cast<size_t>(s)]->m_Footprint.push_back(footprint);
        }
        pNew->m_ptPosition = at;
        pNew->m_nFlags = nFlags;
        pNew->m_Facing.SetAngle(fFacing);
        pNew->m_bDestructible = true;
        pNew->m_nHitPoints = 1000;
        CTerrain& structure = *pNew;
        field.GetStructures().Add(std::move(pNew));
        field.AddStructureToCells(&structure);
        return structure;
    }

    // A ladder lying on the ground (tilt 270) by the given middle, that leans at 17.75 once raised.
    CTerrain& AddLyingLadder(const CPt2i& at)
    {
        CTerrain& ladder = AddStructure(0x40000000, at, CRect(at.x - 5, at.y - 5, at.x + 5, at.y + 5), 0.0f);
        ladder.m_nType = TERRAIN_TYPE_MESH;
        ladder.m_bActive = true;
        ladder.m_apStates[0]->m_fTilt = 270.0f;
        ladder.m_apStates[1]->m_fTilt = 17.75f;
        ladder.m_fTilt = 270.0f;
        return ladder;
    }
};


// A soldier 60 from a north-facing gate at (1000, 1000), the gate lying in the compass direction given, facing
// south and set on the gate where it stands.
struct SGateScene : SSiegeScene {
    CTerrain* pGate = nullptr;

    explicit SGateScene(int nDirectionToGate) : SSiegeScene(GATE_AT + Offset(nDirectionToGate))
    {
        pGate = &AddStructure(0x100000, GATE_AT, CRect(960, 990, 1040, 1010), 0.0f);
        pUnit->m_Facing.SetAngle(180.0f);
        pUnit->m_pGoal = pGate;
        pUnit->m_ptGoal = pUnit->GetPosition();
    }

    static inline const CPt2i GATE_AT{1000, 1000};
    static CPt2i Offset(int nDirectionToGate)
    {
        CPt2i at;
        at.SetFromOrientation(COrientation(8, nDirectionToGate), -60.0, true);
        return at;
    }
};

} // namespace

TEST(UnitSiege, AGateBlowIsFrontalWithinOneCompassPointCountedRoundTheCompass)
{
    struct SCase {
        int nDirectionToGate;
        int nDamage;
    };
    // The gate faces north (compass point 0); the attacker stands so that the gate lies in the direction given.
    const SCase cases[] = {{0, 50}, {1, 50}, {7, 50}, {2, 5}, {6, 5}, {4, 5}};
    for (const SCase& c : cases) {
        SGateScene scene(c.nDirectionToGate);
        CTerrain& gate = *scene.pGate;
        CUnit& unit = *scene.pUnit;
        // A strike range of one frame: the drawn frame always lands.
        unit.m_nAnimRanges[10] = unit.m_nAnimRanges[11] = static_cast<uint8_t>(unit.m_nAnimFrame);
        const int nDraws = MATH_GetRandomDrawCount();
        unit.BHVR_AttackGate();
        EXPECT_EQ(1000 - gate.m_nHitPoints, c.nDamage) << "direction " << c.nDirectionToGate;
        EXPECT_EQ(MATH_GetRandomDrawCount() - nDraws, 1);
        EXPECT_EQ(unit.m_Action.m_nAnimFirst, unit.m_nAnimRanges[10]);
        EXPECT_TRUE(unit.m_Action.m_bFlagA);
    }
}

TEST(UnitSiege, AGateAttackerStandsAtTheGateFacingItWhileItStrikes)
{
    // The order that sent the unit here ends elsewhere, facing another way: the blows keep it at the gate.
    SGateScene scene(0);
    CTerrain& gate = *scene.pGate;
    CUnit& unit = *scene.pUnit;
    unit.m_Action.m_ptPosition = unit.GetPosition() + CPt2i(400, 0);
    unit.m_Action.m_Facing.SetAngle(90.0f);
    unit.m_Action.m_nType = 16;
    unit.m_nAnimRanges[10] = unit.m_nAnimRanges[11] = static_cast<uint8_t>(unit.m_nAnimFrame);
    const CPt2i start = unit.GetPosition();
    for (int nTick = 0; nTick < 40; ++nTick) {
        if (nTick % 5 == 0) unit.BHVR_AttackGate();
        unit.MoveStep();
    }
    EXPECT_EQ(unit.GetPosition(), start);
    EXPECT_EQ(unit.m_Facing.GetAngle(), 180.0f);
    EXPECT_LT(gate.m_nHitPoints, 1000);
}

TEST(UnitSiege, AGateAttackerWalksCloseInWhenNearOrPressedAndStopsAtABrokenGate)
{
    struct SCase {
        int nDistance;
        bool bCloseToEnemies;
        int nRange;
    };
    const SCase cases[] = {{150, true, 1}, {600, false, 0}, {400, false, 1}, {600, true, 1}};
    for (const SCase& c : cases) {
        SSiegeScene scene(CPt2i(1000, 1000 + c.nDistance));
        CTerrain& gate = scene.AddStructure(0x100000, CPt2i(1000, 1000), CRect(960, 990, 1040, 1010), 0.0f);
        CUnit& unit = *scene.pUnit;
        unit.m_pGoal = &gate;
        unit.m_ptGoal = CPt2i(1000, 1000);
        unit.m_bCloseToEnemies = c.bCloseToEnemies;
        unit.BHVR_AttackGate();
        EXPECT_EQ(unit.m_Action.m_nAnimFirst, unit.m_nAnimRanges[2 * c.nRange]) << c.nDistance;
        EXPECT_EQ(unit.m_Action.m_ptAim, CPt2i(1000, 1000));
    }
    SSiegeScene scene(CPt2i(1000, 1050));
    CTerrain& gate = scene.AddStructure(0x100000, CPt2i(1000, 1000), CRect(960, 990, 1040, 1010), 0.0f);
    CUnit& unit = *scene.pUnit;
    unit.m_OrderQueue.PushBack(new COrder(12, CPt2i(500, 500), -1, COrientation()));
    gate.m_nTargetState = 3;
    // A broken gate is still taken as the goal; the next step ends the order.
    unit.BHVR_AttackGate();
    EXPECT_EQ(unit.m_pGoal, &gate);
    EXPECT_FALSE(unit.m_OrderQueue.IsEmpty());
    unit.BHVR_AttackGate();
    EXPECT_TRUE(unit.m_OrderQueue.IsEmpty());
    EXPECT_EQ(unit.m_Action.m_ptPosition, CPt2i(500, 500));
}

TEST(UnitSiege, AGateAttackerWithoutAGoalTakesTheNearGateAndOneOfItsApproachPoints)
{
    SSiegeScene scene(CPt2i(1000, 1080));
    CTerrain& gate = scene.AddStructure(0x100000, CPt2i(1000, 1000), CRect(960, 990, 1040, 1010), 0.0f);
    gate.m_AttackPoints.push_back(CPt2i(980, 1040));
    gate.m_AttackPoints.push_back(CPt2i(1020, 1040));
    CUnit& unit = *scene.pUnit;
    const int nDraws = MATH_GetRandomDrawCount();
    unit.BHVR_AttackGate();
    EXPECT_EQ(unit.m_pGoal, &gate);
    EXPECT_TRUE(unit.m_ptGoal == CPt2i(980, 1040) || unit.m_ptGoal == CPt2i(1020, 1040));
    EXPECT_EQ(MATH_GetRandomDrawCount() - nDraws, 1);

    // More than 100 from every gate's position: the order ends at once.
    SSiegeScene far(CPt2i(1000, 1150));
    far.AddStructure(0x100000, CPt2i(1000, 1000), CRect(960, 990, 1040, 1060), 0.0f);
    far.pUnit->m_OrderQueue.PushBack(new COrder(12, CPt2i(500, 500), -1, COrientation()));
    far.pUnit->BHVR_AttackGate();
    EXPECT_EQ(far.pUnit->m_pGoal, nullptr);
    EXPECT_TRUE(far.pUnit->m_OrderQueue.IsEmpty());
}

TEST(UnitSiege, AUnitBumpingIntoAWideGateDealsWithItWithin100OfItsOutlineNotOfItsMiddle)
{
    struct SCase {
        const char* pszWhere;
        CPt2i at;
        int nType;
        bool bFound;
    };
    // The gate is 600 wide: its ends lie 300 from its middle.
    const SCase cases[] = {
        {"beside its middle", {1000, 1050}, 4, true},
        {"near its end", {1250, 1050}, 4, true},
        {"past its end", {1320, 1060}, 4, true},
        {"99 beyond its end", {1399, 1000}, 4, true},
        {"100 from its side", {1250, 1110}, 4, false},
        {"beyond 100 of its middle", {1000, 1115}, 4, false},
        {"an archer near its end", {1250, 1050}, 6, true},
    };
    for (const SCase& c : cases) {
        SSiegeScene scene(c.at, c.nType);
        CTerrain& gate = scene.AddStructure(0x100000, CPt2i(1000, 1000), CRect(700, 990, 1300, 1010), 0.0f);
        scene.field.FinalizeTerrain();
        CUnit& unit = *scene.pUnit;
        const int nAction = unit.m_Action.m_nType;
        EXPECT_EQ(unit.HandleNearbyStructures(), c.bFound) << c.pszWhere;
        // Asked to open by any unit at it; a soldier turns to attack it, an archer shoots and the gate takes its blow.
        EXPECT_EQ(gate.GetTargetState(), c.bFound ? 1 : 0) << c.pszWhere;
        EXPECT_EQ(gate.m_nCloseDelay, c.bFound ? 25 : 0) << c.pszWhere;
        const bool bArcher = c.nType == 6;
        EXPECT_EQ(unit.m_Action.m_nType, !c.bFound ? nAction : bArcher ? 8 : 16) << c.pszWhere;
        EXPECT_EQ(gate.m_nHitPoints, bArcher ? 997 : 1000) << c.pszWhere;
        if (c.bFound && !bArcher) {
            EXPECT_TRUE(unit.m_bEngaged) << c.pszWhere;
            EXPECT_EQ(unit.m_Action.m_ptPosition, unit.m_ptGoal) << c.pszWhere;
            EXPECT_EQ(unit.m_ptGoal.y, 1025) << c.pszWhere;
        }
    }
}

TEST(UnitSiege, ALadderCarrierSetsItsLadderAtTheNearestFreeSpotAndGivesUpWhenNoneIsNear)
{
    SSiegeScene scene(CPt2i(1000, 1060));
    CTerrain& wall = scene.AddStructure(0x4000000, CPt2i(1000, 1000), CRect(900, 990, 1100, 1010), 90.0f);
    wall.m_aPointLists[0].push_back(CPt2i(1600, 1020));
    wall.m_aPointLists[0].push_back(CPt2i(1010, 1020));
    CTerrain& ladder = scene.AddStructure(0x40000000, CPt2i(1000, 1060), CRect(995, 1055, 1005, 1065), 0.0f);
    CUnit& unit = *scene.pUnit;
    unit.m_pLadder = &ladder;
    unit.m_Action.m_ptPosition = CPt2i(1000, 1040);
    unit.BHVR_PlaceLadder();
    EXPECT_EQ(ladder.GetPosition(), CPt2i(1010, 1020));
    EXPECT_EQ(ladder.GetOrientation().GetAngle(), 90.0f);
    EXPECT_NE(unit.m_nStructureFlags & UNIT_RAISES_LADDER, 0);
    EXPECT_TRUE(wall.m_aPointLists[3].Contains(CPt2i(1010, 1020)));
    // The spot is used: the next step heads for the other spot, which lies too far from the target and the unit.
    unit.m_OrderQueue.PushBack(new COrder(12, CPt2i(1000, 1040), -1, COrientation()));
    unit.BHVR_PlaceLadder();
    EXPECT_TRUE(unit.m_OrderQueue.IsEmpty());
}

TEST(UnitSiege, LaddersGoAgainstStraightAndLongWallPiecesNotCorners)
{
    const struct {
        unsigned nWallFlags;
        bool bSet;
    } cases[] = {{0x4000000, true}, {0x10000000, true}, {0x8000000, false}, {0x8000000 | 0x4000000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nWallFlags);
        SSiegeScene scene(CPt2i(1000, 1060));
        CTerrain& wall = scene.AddStructure(c.nWallFlags, CPt2i(1000, 1000), CRect(900, 990, 1100, 1010), 90.0f);
        wall.m_aPointLists[0].push_back(CPt2i(1010, 1020));
        CTerrain& ladder = scene.AddStructure(0x40000000, CPt2i(1000, 1060), CRect(995, 1055, 1005, 1065), 0.0f);
        CUnit& unit = *scene.pUnit;
        unit.m_pLadder = &ladder;
        unit.m_Action.m_ptPosition = CPt2i(1000, 1040);
        unit.m_OrderQueue.PushBack(new COrder(12, CPt2i(1000, 1040), -1, COrientation()));
        unit.BHVR_PlaceLadder();
        EXPECT_EQ(ladder.GetPosition() == CPt2i(1010, 1020), c.bSet);
        EXPECT_EQ(unit.m_OrderQueue.IsEmpty(), !c.bSet) << "a carrier without a wall takes its next order";
    }
}

TEST(UnitSiege, ALadderSetAtItsSpotRisesOnlyUnderTheUnitThatCarriesIt)
{
    // The carrier stands at the spot. A ladder lies (tilt 270) until its carrier sets it; raised, it leans at
    // 17.75. It enters the raised state only once it has turned up, as the battle turns its structures each frame.
    const struct
    {
        bool bCarried;
        int nRaised;
    } aCases[] = {{true, 1}, {false, 0}};
    for (const auto& c : aCases) {
        SSiegeScene scene(CPt2i(1010, 1030));
        CTerrain& wall = scene.AddStructure(0x4000000, CPt2i(1000, 1000), CRect(900, 990, 1100, 1010), 0.0f);
        wall.m_aPointLists[0].push_back(CPt2i(1010, 1020));
        CTerrain& ladder = scene.AddLyingLadder(CPt2i(1200, 1200));
        CUnit& carrier = *scene.pUnit;
        carrier.m_pLadder = &ladder;
        if (c.bCarried) ladder.SetOperator(&carrier, 0);
        carrier.m_Action.m_ptPosition = CPt2i(1010, 1020);
        for (int nFrame = 0; nFrame < 120; ++nFrame) {
            ladder.Update();
            B3D_TurnStructure(ladder, scene.field);
            carrier.BHVR_PlaceLadder();
        }
        EXPECT_EQ(ladder.GetPosition(), CPt2i(1010, 1020)) << c.bCarried;
        EXPECT_EQ(ladder.GetCurrentState(), c.nRaised) << c.bCarried;
        EXPECT_EQ((carrier.m_nStructureFlags & UNIT_RAISES_LADDER) != 0, !c.bCarried)
            << "the carrier waits for its ladder to rise";
    }
}

TEST(UnitSiege, ALadderCarrierOnItsWaySetsTheLadderAtTheSpotItWasSentToNotNearAWaypoint)
{
    // The carrier was sent to the north wall's spot by (1010, 420); its way there passes close by another wall's
    // free spot, or by the same wall's far spot, and keeps on near it for one more waypoint.
    const struct
    {
        const char* pszName;
        CPt2i aWaypoints[2];
        bool bOtherWall;
    } aCases[] = {{"by another wall", {CPt2i(1620, 1300), CPt2i(1600, 1150)}, true},
                  {"by the far end", {CPt2i(1500, 500), CPt2i(1300, 600)}, false}};
    for (const auto& c : aCases) {
        SSiegeScene scene(CPt2i(1000, 1300));
        CTerrain& wall = scene.AddStructure(0x4000000, CPt2i(1000, 400), CRect(400, 390, 1600, 410), 0.0f);
        wall.m_aPointLists[0].push_back(CPt2i(1500, 420));
        wall.m_aPointLists[0].push_back(CPt2i(1010, 420));
        if (c.bOtherWall) {
            CTerrain& other = scene.AddStructure(0x4000000, CPt2i(1700, 1300), CRect(1690, 1200, 1710, 1400), 90.0f);
            other.m_aPointLists[0].push_back(CPt2i(1670, 1300));
        }
        CTerrain& ladder = scene.AddLyingLadder(CPt2i(1000, 1300));
        CUnit& carrier = *scene.pUnit;
        carrier.m_pLadder = &ladder;
        ladder.SetOperator(&carrier, 0);
        // Setting out on the ladder order's way: its waypoints and the order's own target queued, as a path
        // lays them.
        const COrientation north(8, 0);
        carrier.m_Order = COrder(18, CPt2i(1010, 440), -1, north);
        for (const CPt2i& waypoint : c.aWaypoints) carrier.m_OrderQueue.PushBack(new COrder(18, waypoint, -1, north));
        carrier.m_OrderQueue.PushBack(new COrder(18, CPt2i(1010, 440), -1, north));
        carrier.SetActionType(18);
        carrier.m_Action.m_ptPosition = carrier.GetPosition();
        carrier.m_bNeedsOrder = false;
        carrier.m_bActNow = true;
        for (int nTick = 1; nTick <= 3000 && ladder.GetCurrentState() == 0; ++nTick) {
            B3D_SetFrameCounter(nTick);
            ladder.Update();
            B3D_TurnStructure(ladder, scene.field);
            carrier.Action();
        }
        EXPECT_EQ(ladder.GetPosition(), CPt2i(1010, 420)) << c.pszName;
        EXPECT_EQ(ladder.GetCurrentState(), 1) << c.pszName;
        EXPECT_TRUE(wall.m_aPointLists[3].Contains(CPt2i(1010, 420))) << c.pszName;
    }
}

TEST(UnitSiege, ClimbersMountAFreeRaisedLadderOneAtATimeAndStepOntoTheWallAtTheTop)
{
    // The climb leads to the ladder's top itself, also where the top's path-map cell is blocked by the wall.
    for (const CPt2i& blocked : {PT2I_NONE, CPt2i(10, 10)}) {
        SCOPED_TRACE(blocked == PT2I_NONE ? "open cells" : "the top's cell blocked");
        SSiegeScene scene(CPt2i(1000, 1100), 4, blocked);
        scene.AddStructure(0x4000000, CPt2i(1000, 1000), CRect(900, 990, 1100, 1010), 0.0f);
        // The ladder faces as the wall does (south, away from the field's top): its top leans onto the wall.
        CTerrain& ladder = scene.AddStructure(0x40000000, CPt2i(1000, 1100), CRect(995, 1095, 1005, 1105), 180.0f);
        ladder.m_nCurrentState = ladder.m_nTargetState = 1;
        ladder.m_apStates[1]->m_fTilt = 30.0f;
        CUnit& first = *scene.pUnit;
        CUnit& second = scene.own.AddUnit(*scene.own.battalions[0], &scene.field, CPt2i(1000, 1100), 4);
        first.m_Action.m_ptPosition = second.m_Action.m_ptPosition = CPt2i(1000, 1100);
        first.m_dHeight = second.m_dHeight = 0.0;
        // The climb behaviour runs for units whose action is the climb.
        first.SetActionType(19);
        second.SetActionType(19);

        first.BHVR_ClimbLadder();
        EXPECT_NE(first.m_nStructureFlags & UNIT_CLIMBING, 0);
        EXPECT_EQ(ladder.m_pOperator, &first);
        EXPECT_EQ(first.m_pLadder, &ladder);
        EXPECT_EQ(first.m_nRecoverTicks, -1);
        EXPECT_EQ(first.m_Facing.GetAngle(), 0.0f);
        // At t = 30 the top lies 164 x sin 30 = 82 from the foot, up the field, and 142 above it.
        EXPECT_EQ(first.m_Order.m_nType, 19);
        EXPECT_EQ(first.m_Order.m_ptTarget, CPt2i(1000, 1018));

        second.BHVR_ClimbLadder();
        EXPECT_EQ(second.m_nStructureFlags & UNIT_CLIMBING, 0);
        EXPECT_EQ(ladder.m_pOperator, &first);

        first.m_dHeight = 140.0;
        first.m_OrderQueue.PushBack(new COrder(1, CPt2i(1000, 900), -1, COrientation()));
        first.BHVR_ClimbLadder();
        EXPECT_EQ(first.m_nStructureFlags & UNIT_CLIMBING, 0);
        EXPECT_NE(first.m_nStructureFlags & UNIT_UPPER_LEVEL, 0);
        EXPECT_EQ(ladder.m_pOperator, nullptr);
        EXPECT_EQ(first.m_nRecoverTicks, 0);
        // The orders queued before the top are dropped; the next order leads back to the battalion.
        for (int i = 0; i < first.m_OrderQueue.GetCount(); ++i)
            EXPECT_NE(first.m_OrderQueue.GetAt(i)->m_ptTarget, CPt2i(1000, 900));
    }
}

TEST(UnitSiege, AClimberRisesWithItsWayUpTheLadderAndLeavesItAtTheTop)
{
    SSiegeScene scene(CPt2i(1000, 1100));
    // The wall stands clear of the ladder's top, so that nothing but the climb decides where the climber gets.
    scene.AddStructure(0x4000000, CPt2i(1000, 980), CRect(900, 970, 1100, 990), 0.0f);
    CTerrain& ladder = scene.AddStructure(0x40000000, CPt2i(1000, 1100), CRect(995, 1095, 1005, 1105), 180.0f);
    ladder.m_nCurrentState = ladder.m_nTargetState = 1;
    ladder.m_apStates[1]->m_fTilt = 30.0f;
    CUnit& unit = *scene.pUnit;
    unit.m_Action.m_ptPosition = CPt2i(1000, 1100);
    unit.SetActionType(19);
    unit.m_bActNow = true;
    // The top lies 82 up the field from the foot and 142 above it; the climber stands 5 over the rung it is on.
    double dLast = -1.0;
    double dHighest = 0.0;
    bool bMounted = false;
    for (int nTick = 1; nTick <= 400 && (!bMounted || (unit.m_nStructureFlags & UNIT_CLIMBING) != 0); ++nTick) {
        B3D_SetFrameCounter(nTick);
        unit.Action();
        if ((unit.m_nStructureFlags & UNIT_CLIMBING) == 0) continue;
        bMounted = true;
        EXPECT_GE(unit.m_dHeight, dLast) << "tick " << nTick;
        dLast = unit.m_dHeight;
        dHighest = std::max(dHighest, unit.m_dHeight);
    }
    ASSERT_TRUE(bMounted);
    EXPECT_EQ(unit.m_nStructureFlags & UNIT_CLIMBING, 0) << "the climb ends";
    EXPECT_GE(dHighest, 142.0 - 14.0) << "within reach of the top";
    EXPECT_EQ(ladder.m_pOperator, nullptr);
    EXPECT_EQ(unit.m_nRecoverTicks, 0);
}

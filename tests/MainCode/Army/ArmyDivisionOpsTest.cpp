// Tests of the army's division-wide operations: the battlefield factor, popups, rectangles, ready divisions,
// friendly units near a point, sound and the charge and engagement of a structure.
#include <gtest/gtest.h>

#include <string>

#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/DivisionFixture.h"
#include "MainCode/Units/Unit.h"
#include "Math/MathUtil.h"
#include "Sound/SoundX.h"

// Each test builds a small battle, calls one army operation and reads the result from the
// divisions, units or messages it touched. The searches run from a point outward: first to a
// division, then to its battalions and their units, with unready ones passed over. The structure
// orders go the other way, from a gate's approach point to an aim behind it, and the distance to
// that aim helps choose the order type. Several tables change a single condition against a plain
// first case, so a failing row names its cause.
TEST(ArmyDivisionOpsTest, BattlefieldFactorIsTheVisibilityCutToHundredths)
{
    const struct {
        float fVisibility;
        double dFactor;
    } cases[] = {{1.0f, 1.0}, {0.456f, 0.45}, {0.29f, 0.29}, {0.009f, 0.0}};
    // The factor is cut, not rounded: 0.456 gives 45.6, then 45, then 0.45. The 0.29 row guards
    // the precision: 0.29f lies just under 0.29, so an exact product with 100 would be cut to 28,
    // while a float product rounds to 29.
    for (const auto& c : cases) {
        SDivisionWorld world;
        world.field.GetWeatherParams().GetCurrentSet().m_fVisibility = c.fVisibility;
        EXPECT_DOUBLE_EQ(world.armies[0]->GetBattlefieldFactor(), c.dFactor) << c.fVisibility;
        // Without a battlefield the army answers with the value it kept.
        world.armies[0]->m_pBattlefield = nullptr;
        EXPECT_DOUBLE_EQ(world.armies[0]->GetBattlefieldFactor(), c.dFactor) << c.fVisibility;
    }
    // An army just built, with no visibility read yet, starts from the full value.
    EXPECT_DOUBLE_EQ(CArmy(0).GetBattlefieldFactor(), 1.0);
}

TEST(ArmyDivisionOpsTest, ADivisionThatAnswersAnOrderQueuesItsCommandersPopup)
{
    SDivisionWorld world;
    CDivision& division = world.AddDivision(0, 1, 20, 0, CPt2i(500, 500));
    world.armies[0]->AddDivisionPopupMessage(712, division.m_pCommander);
    ASSERT_EQ(world.armies[0]->m_PopupMessages.size(), 1u);
    const CPopupMessageData& record = *world.armies[0]->m_PopupMessages[0];
    // The caller passes only 712 and the commander; the army fills in the type, the 0 and the two
    // -1 values, and 712 lands in the fourth value.
    EXPECT_EQ(record.m_nType, 46);
    EXPECT_EQ(record.m_pSource, division.m_pCommander);
    EXPECT_EQ(record.m_nFirst, 0);
    EXPECT_EQ(record.m_nSecond, -1);
    EXPECT_EQ(record.m_nThird, -1);
    EXPECT_EQ(record.m_nFourth, 712);
}

TEST(ArmyDivisionOpsTest, NearestReadyDivision)
{
    // Divisions 1 and 2 east of the point, division 0 on it.
    const struct {
        const char* pszChange;
        int nExpected;
    } cases[] = {{"", 1}, {"routed", 2}, {"engaged", 2}, {"pushing", 2}, {"weak", 2}, {"radius", -1}};
    for (const auto& c : cases) {
        SDivisionWorld world;
        const CPt2i point(300, 1000);
        // This division is the nearest of all, yet the plain case expects 1, so it must be passed
        // over.
        world.AddDivision(0, 0, 20, 0, point);
        CDivision& first = world.AddDivision(0, 1, 20, 0, CPt2i(800, 1000));
        world.AddDivision(0, 2, 20, 0, CPt2i(1400, 1000));
        const std::string change = c.pszChange;
        int nRadius = 5000;
        if (change == "routed") first.m_bRouted = true;
        if (change == "engaged") first.m_nThreatLevel = 2;
        if (change == "pushing") first.m_nPlanFlags = 0x1000;
        // Raising the initial value to four times the current one leaves the division at a quarter
        // of its strength.
        if (change == "weak") first.m_nInitialCombatValue = first.GetCombatValue(true, true) * 4;
        // One less than the distance to the core rectangle's centre puts division 1 just out of
        // reach, and division 2 is farther still, so nothing is found.
        if (change == "radius") nRadius = MATH_GetPointDistance(first.GetCoreRect().GetCenter(), point) - 1;
        const CDivision* pFound = world.armies[0]->FindNearestReadyDivision(point, nRadius);
        EXPECT_EQ(pFound != nullptr ? pFound->m_nNumber : -1, c.nExpected) << c.pszChange;
    }
    // The radius is reached when the distance equals it; 10000 or more never.
    SDivisionWorld world;
    CDivision& far = world.AddDivision(0, 1, 20, 0, CPt2i(1000, 1000));
    const CPt2i centre = far.GetCoreRect().GetCenter();
    // The offsets are right triangles with whole distances: (300, 400) is exactly 500 away, equal
    // to the radius, and (6000, 8000) exactly 10000, refused although the radius is 20000.
    EXPECT_EQ(world.armies[0]->FindNearestReadyDivision(centre + CPt2i(300, 400), 500), &far);
    EXPECT_EQ(world.armies[0]->FindNearestReadyDivision(centre + CPt2i(6000, 8000), 20000), nullptr);
    EXPECT_EQ(world.armies[0]->GetDivisionRects().size(), 1u);
}

TEST(ArmyDivisionOpsTest, FriendlyUnitsNearAPointComeFromTheNearestBattalionsInListOrder)
{
    SDivisionWorld world;
    CDivision& division = world.AddDivision(0, 1, 60, 0, CPt2i(1000, 1000));
    world.AddDivision(0, 2, 20, 0, CPt2i(1600, 1000));
    // The second half of the test needs another battalion to follow the nearest one.
    ASSERT_GE(division.m_Battalions.Count(false), 2);
    const CPt2i point = (*division.m_Battalions.begin())->GetPosition();
    const CBattalion& nearest = *division.m_Battalions.FindNearest(point, true, 10000);
    // A busy unit is unavailable, so asking for three units must give those at 0, 2 and 3, with 1
    // skipped.
    nearest.m_Units.GetAt(1)->m_nBusyTicks = 5;
    CUnitList list;
    world.armies[0]->CollectFriendlyUnits(3, point, list, 500);
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list.GetAt(0), nearest.m_Units.GetAt(0));
    EXPECT_EQ(list.GetAt(1), nearest.m_Units.GetAt(2));
    EXPECT_EQ(list.GetAt(2), nearest.m_Units.GetAt(3));
    // More than a battalion holds: the next nearest battalions within the radius follow.
    CUnitList all;
    world.armies[0]->CollectFriendlyUnits(1000, point, all, 3000);
    // Only division 1 is counted, though division 2 stands about 600 away and well inside the
    // 3000: the units come from one division. The busy unit is left out here too.
    int nAvailable = 0;
    for (const CBattalion* pBattalion : division.m_Battalions)
        for (const CUnit* pUnit : pBattalion->m_Units) nAvailable += pUnit->IsUnavailable() ? 0 : 1;
    EXPECT_EQ(all.GetSize(), nAvailable);
    CUnitList none;
    // Asking for no units and asking far from any division must both add nothing, so one list
    // serves for both calls.
    world.armies[0]->CollectFriendlyUnits(0, point, none, 500);
    world.armies[0]->CollectFriendlyUnits(5, CPt2i(-5000, -5000), none, 500);
    EXPECT_EQ(none.GetSize(), 0);
}

TEST(ArmyDivisionOpsTest, SoundReachesEveryBattalion)
{
    SDivisionWorld world;
    CDivision& division = world.AddDivision(0, 1, 60, 0, CPt2i(1000, 1000));
    CSoundX sound;
    world.armies[0]->SetSound(&sound, 10000);
    EXPECT_EQ(division.m_pSoundManager, &sound);
    EXPECT_EQ(division.m_nSoundVolume, 10000);
    // The battalions must hold the same sound object as the division, not one of their own.
    for (const CBattalion* pBattalion : division.m_Battalions) EXPECT_EQ(pBattalion->m_pSoundManager, &sound);
}

TEST(ArmyDivisionOpsTest, ChargeAndEngageAStructure)
{
    // A gate facing north with its approach point at (1000, 500): the charge aims 30 behind it at (1000, 530),
    // the engagement 100 behind at (1000, 600).
    const struct {
        CPt2i at;
        int nClass;
        // Only the charge depends on the tick: at 6 it gives no order, while the engagement is
        // given at 6 as at 8.
        int nTick;
        // Type 1 is the near order and type 2 the far one, and -1 means none was given. The second
        // row separates the two limits: 902 still counts as near for a charge, 860 no longer for
        // an engagement.
        int nChargeType;
        int nEngageType;
    } cases[] = {
        {{500, 1000}, 0, 8, 1, 1},  // 686 and 640 away
        {{300, 1100}, 0, 8, 1, 2},  // 902 and 860 away: near for a charge, far for an engagement
        {{100, 1400}, 0, 8, 2, 2},  // 1272 away
        {{500, 1000}, 3, 8, 2, 2},  // not of the low classes
        {{500, 1000}, 0, 6, -1, 1}, // the charge waits for its AI tick
    };
    for (const auto& c : cases) {
        for (const bool bCharge : {true, false}) {
            SDivisionWorld world;
            CDivision& division = world.AddDivision(0, 1, 20, c.nClass, c.at);
            CTerrain gate(1, 7, COrientation(), CPt2i(1000, 450), CPt2i(1000, 500));
            world.armies[0]->m_nAITick = c.nTick;
            if (bCharge) world.armies[0]->OrderDivisionCharge(&division, &gate, 1);
            else world.armies[0]->OrderDivisionEngage(&division, &gate, 1);
            const int nType = bCharge ? c.nChargeType : c.nEngageType;
            EXPECT_EQ(division.GetOrderType(), nType) << c.at.x << "/" << c.nClass << "/" << bCharge;
            // Only a charge that was really given claims the gate; an engagement, or a charge
            // still waiting, leaves the division unassigned.
            EXPECT_EQ(division.m_pAssignedStructure, bCharge && nType != -1 ? &gate : nullptr);
            // Without an order there is no target, formation or facing to compare.
            if (nType == -1) continue;
            EXPECT_EQ(division.m_CurrentOrder.m_ptTarget, CPt2i(1000, bCharge ? 530 : 600));
            EXPECT_EQ(division.m_CurrentOrder.m_nFormationId, bCharge ? 17 : 15);
            // The charge faces against the gate's own direction, 180 to its 0, while the
            // engagement takes the same direction as the gate.
            EXPECT_EQ(MATH_RoundF(division.m_CurrentOrder.m_Facing.GetAngle()), bCharge ? 180 : 0);
            EXPECT_EQ(division.m_nArmyHoldOff, bCharge ? 500 : 50);
            // The exact value matters: a division with this flag is no candidate in the siege
            // attack, so a later call does not draw it off.
            EXPECT_EQ(division.m_nPlanFlags, 0x4000);
            EXPECT_TRUE(division.m_bHandsOff);
        }
    }
    // A point behind the structure off the field is kept on it.
    SDivisionWorld world;
    CDivision& division = world.AddDivision(0, 1, 20, 0, CPt2i(1000, 300));
    // This gate is turned the other way, so behind it means a smaller y: 10 - 30 = -20, which is
    // held at 0.
    CTerrain gate(1, 7, COrientation(4, 2), CPt2i(1000, 20), CPt2i(1000, 10));
    world.armies[0]->OrderDivisionCharge(&division, &gate, 2);
    EXPECT_EQ(division.m_CurrentOrder.m_ptTarget, CPt2i(1000, 0));
    // A null division or structure must be accepted without a crash; there is no result to
    // compare.
    world.armies[0]->OrderDivisionCharge(nullptr, &gate, 2);
    world.armies[0]->OrderDivisionEngage(&division, nullptr, 2);
}

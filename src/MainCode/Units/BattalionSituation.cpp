// CBattalion: the situation check: the sensing passes, the zone tests and the choice of one manoeuvre.
#include <cmath>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"
#include "System/Profiler.h"

namespace {

// Looks at the enemies around one battalion and picks its reaction. CheckSituation first runs the
// passes that look for special targets, then either keeps up a running hold, turns back a
// battalion that has strayed too far, or lets DecideFoot or DecideMounted choose by the current
// order. Those choices rest on zone tests over m_ZoneUnits, where the enemy lists of the zones
// come first and the own lists follow ZONE_COUNT further on. The lists and rectangles are only
// read here, so they must be filled before the check.
constexpr char CHECK_TIMER[] = "CUnit::CheckSituation()";
// More own units than this in a zone keep it from counting.
constexpr int CROWDED = 20;
// Own units per enemy from which a zone does not count.
constexpr int OWN_PER_ENEMY = 3;
constexpr int TARGET_NEAR = 100;
constexpr int AWAY_FROM_TARGET = 200;
constexpr int WHEEL_MARGIN_Y = 200;
constexpr int WHEEL_MARGIN_X = 350;
constexpr int WHEEL_SHIFT = 200;

int CountZone(const CUnitList (&parts)[CBattalion::ZONE_PARTS])
{
    return parts[0].GetSize() + parts[1].GetSize() + parts[2].GetSize();
}

// It has carried out its order: no waypoint left and no action under way.
bool BattalionSituationIsUnitDone(const CUnit& unit)
{
    return !unit.m_Action.m_bStarted && unit.m_OrderQueue.IsEmpty();
}

// Plain difference without wrapping at 360, so it suits directions away from 0, such as the 90 and
// 270 used below.
bool BattalionSituationIsNear(const COrientation& facing, double dDegrees)
{
    return std::fabs(facing.GetAngle() - dDegrees) <= 11.25;
}

} // namespace

bool CBattalion::IsZoneThreat(int nZone) const
{
    const int nEnemies = CountZone(m_ZoneUnits[nZone]);
    const int nOwn = CountZone(m_ZoneUnits[nZone + ZONE_COUNT]);
    // The test for more than zero enemies has to precede the division, as the threshold alone may
    // not rule out zero. The quotient is whole: against 5 enemies, 14 own units give 2 and the
    // zone counts, while 15 give 3 and it does not.
    return nEnemies >= m_nZoneThreshold && nEnemies > 0 && nOwn <= CROWDED && nOwn / nEnemies < OWN_PER_ENEMY;
}

bool CBattalion::IsEnemyClose() const
{
    const int nEnemies = CountZone(m_ZoneUnits[1]);
    if (nEnemies < m_nZoneThreshold) {
        // Even below the threshold, one enemy with only its second role id set among the first
        // three is enough.
        for (const CUnitList& part : m_ZoneUnits[1])
            for (const CUnit* pUnit : part)
                if (pUnit->m_anRoleIds[0] == 0 && pUnit->m_anRoleIds[1] != 0 && pUnit->m_anRoleIds[2] == 0)
                    return true;
        return false;
    }
    const int nOrder = m_pDivision != nullptr ? m_pDivision->GetOrderType() : -1;
    // Under division orders 512 and 128 the enemy count alone decides; the battalion's own numbers
    // in the zone are not weighed.
    return nOrder == 512 || nOrder == 128 || IsZoneThreat(1);
}

// Order 1 holds the battalion back until its target is reached, order 16 also until the division's
// action is done, and order 64 throughout. Without a division the type is -1, which has every bit
// set, so the last test refuses then too.
bool CBattalion::MayEngage() const
{
    const int nOrder = m_pDivision != nullptr ? m_pDivision->GetOrderType() : -1;
    if (nOrder == 1 && !m_bTargetReached) return false;
    if (nOrder == 16 && (m_pDivision == nullptr || !m_pDivision->m_bActionDone || !m_bTargetReached)) return false;
    return (nOrder & 64) == 0;
}

bool CBattalion::IsAwayFromTarget() const
{
    const CPt2i centre = GetMeanPosition(m_Units, false);
    return !MATH_IsWithinDistance(centre, m_CurrentOrder.m_ptTarget, AWAY_FROM_TARGET);
}

void CBattalion::CheckSituation()
{
    if (!m_bIsStillInTheBattlefield || m_bOutOfPlay) return;
    // Every return after this point has to stop the timer first.
    PROFILER_StartTimer(CHECK_TIMER, 1);
    TakeEnemyFlags();
    AttackEnemyGeneral();
    AssaultGates();
    AttackEnemyLeaders();
    JoinAttacks();
    if (m_bHoldActive) {
        if (m_Action.m_nType == 4) HoldMelee();
        PROFILER_StopTimer(CHECK_TIMER);
        return;
    }
    const CRect area = GetBattalionConcentrationRect();
    CPt2i centre = area.GetCenter();
    // The centre is moved to free ground because IsBeyondReach measures a unit path from it.
    if (m_pBattlefield != nullptr) {
        const CPt2i free = m_pBattlefield->GetFreePointNear(centre, 10000);
        if (free != PT2I_NONE) centre = free;
    }
    // Once set, the flag is not cleared here, and the reach is tested only from the next check on.
    // A battalion still marching to its target is therefore not sent back for being far from it.
    if (!m_bTargetReached) {
        m_bTargetReached = MATH_IsWithinDistance(centre, m_CurrentOrder.m_ptTarget, TARGET_NEAR);
    } else if (IsBeyondReach(centre, 100)) {
        if (IsEnemyClose()) FightAtClose();
        else HoldAt(m_CurrentOrder.m_ptTarget);
        PROFILER_StopTimer(CHECK_TIMER);
        return;
    }
    if (IsMountedKind()) DecideMounted();
    else if (m_nKind != 5) DecideFoot();
    PROFILER_StopTimer(CHECK_TIMER);
}

void CBattalion::AttackFlanksOrRear()
{
    if (IsEnemyOnLeft()) AttackLeft();
    else if (IsEnemyOnRight()) AttackRight();
    else if (IsEnemyBehind()) AttackRear();
}

// Away from its target the battalion answers only a close enemy and ignores its flanks. At the
// target the front comes first; bFlanksOnly then leaves out the rear, not the front.
void CBattalion::HoldOrAttackFront(bool bFlanksOnly)
{
    if (IsAwayFromTarget()) {
        if (IsEnemyClose()) AttackFront();
    } else if (IsEnemyInFront()) {
        PushIntoFront();
    } else if (IsEnemyClose()) {
        AttackFront();
    } else if (bFlanksOnly) {
        if (IsEnemyOnLeft()) AttackLeft();
        else if (IsEnemyOnRight()) AttackRight();
    } else {
        AttackFlanksOrRear();
    }
}

void CBattalion::DecideFoot()
{
    switch (m_CurrentOrder.m_nType) {
    case 1: case 2: case 4:
        if (m_nKind == 4) {
            if (IsEnemyFarAhead()) AdvanceOnEnemy();
            else if (IsEnemyInFront()) AttackFront();
            else if (MayEngage()) IsEnemyClose() ? FightAtClose() : AttackFlanksOrRear();
            return;
        }
        // AdvanceOnEnemy can fail; the tests below then still get their turn, unlike for kind 4
        // above, which stops after its first match.
        if (IsEnemyFarAhead() && AdvanceOnEnemy()) return;
        if (IsEnemyInFront()) AdvanceOnEnemy();
        else if (MayEngage()) IsEnemyClose() ? FightAtClose() : AttackFlanksOrRear();
        return;
    case 8:
        if (m_nKind == 0) {
            if (IsEnemyBehind()) AttackRear();
        } else {
            HoldOrAttackFront(false);
        }
        return;
    case 32: case 256:
        if (MayEngage()) HoldOrAttackFront(true);
        return;
    case 512:
        if (IsEnemyInFront()) AttackFront();
        else if (IsEnemyClose()) FightAtClose();
        else if (IsEnemyBehind()) AttackRear();
        return;
    case 2048:
        if (IsEnemyBehind()) AttackRear();
        return;
    case 65536:
        if (IsEnemyInFront() || IsEnemyClose() || IsEnemyOnLeft() || IsEnemyOnRight() ||
            (IsEnemyFarAhead() && IsMountedKind()))
            WheelToThreat();
        else if (IsEnemyFarAhead()) AttackFront();
        else if (IsEnemyBehind()) AttackRear();
        return;
    case 131072:
        // Distinguishes the fighting step from others, such as the 256 march steps of a long
        // approach. During those the battalion only advances on an enemy ahead who is not yet
        // close, and leaves flanks and rear alone.
        if (m_Action.m_nType == 131072) {
            if (IsEnemyFarAhead() || IsEnemyInFront()) AdvanceOnEnemy();
            else if (MayEngage()) IsEnemyClose() ? FightAtClose() : AttackFlanksOrRear();
        } else if ((IsEnemyFarAhead() || IsEnemyInFront()) && !IsEnemyClose()) {
            AdvanceOnEnemy();
        }
        return;
    default: return;
    }
}

void CBattalion::DecideMounted()
{
    switch (m_CurrentOrder.m_nType) {
    case 1: case 2: case 4:
        if (IsEnemyInFront()) AttackFront();
        else if (IsEnemyClose()) FightAtClose();
        else AttackFlanksOrRear();
        return;
    case 8:
        if (IsEnemyClose()) AttackFront();
        else AttackFlanksOrRear();
        return;
    case 512:
        if (IsEnemyInFront()) AttackFront();
        else if (IsEnemyClose()) FightAtClose();
        // Not an else: an enemy behind is answered even after a front or close attack was ordered
        // in the same check.
        if (IsEnemyBehind()) AttackRear();
        return;
    case 2048:
        if (IsEnemyClose()) FightAtClose();
        if (IsEnemyBehind()) AttackRear();
        return;
    case 131072:
        if (m_Action.m_nType == 131072) {
            if (IsEnemyInFront()) AttackFront();
            else if (IsEnemyClose()) FightAtClose();
            else AttackFlanksOrRear();
        } else if (IsEnemyFarAhead() && !IsEnemyInFront() && !IsEnemyClose()) {
            AdvanceOnEnemy();
        }
        return;
    default: return;
    }
}

// Only for an army facing about 90 or 270 is the point kept off the field's edges in y. On a field
// 5000 high, y 4900 becomes 4800, and x moves by 200, down for 90 and up for 270.
void CBattalion::WheelToThreat()
{
    CPt2i point = FormationPointFor(m_ZoneRects[2][1], 0.8);
    const COrientation facing = m_pArmy != nullptr ? m_pArmy->m_Facing : COrientation();
    const int nHeight = m_pBattlefield != nullptr ? m_pBattlefield->GetHeight() : 0;
    const int nWidth = m_pBattlefield != nullptr ? m_pBattlefield->GetWidth() : 0;
    const bool bEast = BattalionSituationIsNear(facing, 90.0);
    if (bEast || BattalionSituationIsNear(facing, 270.0)) {
        const int nShift = bEast ? -WHEEL_SHIFT : WHEEL_SHIFT;
        if (point.y < WHEEL_MARGIN_Y) {
            point.x += nShift;
            point.y = WHEEL_MARGIN_Y;
        } else if (point.y > nHeight - WHEEL_MARGIN_Y) {
            point.x += nShift;
            point.y = nHeight - WHEEL_MARGIN_Y;
        }
        // Tested after the shift, and also when none was needed: within 350 of the field's edge in
        // x there is no room to wheel, so the battalion fights where it is.
        if (bEast ? point.x < WHEEL_MARGIN_X : point.x > nWidth - WHEEL_MARGIN_X) {
            FightAtClose();
            return;
        }
    }
    HoldAt(point);
}

void CBattalion::HoldMelee()
{
    // One zone part is chosen for the whole battalion; the rectangle and the unit list below must
    // use the same index to describe the same ground.
    const int j = ChooseZonePart(1);
    const bool bFree = MayPickFreely();
    for (CUnit* pUnit : m_Units) {
        // Only units with no hold and nothing left to do are directed, so an attack or a walk
        // under way is not broken off at each check.
        if (pUnit->m_nBusyTicks > 0 || !BattalionSituationIsUnitDone(*pUnit)) continue;
        const CUnit* pTarget = pUnit->ChooseTargetInRect(m_ZoneRects[1][j], m_ZoneUnits[1][j], bFree);
        if (pTarget != nullptr) SendToAttack(*pUnit, *pTarget, true);
        else RallyOrReturn(*pUnit);
    }
}

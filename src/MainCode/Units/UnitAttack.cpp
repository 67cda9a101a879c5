// CUnit: the attack behaviours that close in on enemies: closing in (1), the attack move (3), the skirmish move (11),
// where a missile unit at its point shoots at the nearest enemy its battalion sees, and the advance (13).
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"

namespace {

// The bound is inclusive, unlike the strict test in CUnitAction::IsTargetInRange.
bool UnitAttackIsWithin(const CPt2i& a, const CPt2i& b, int nDistance)
{
    return MATH_GetPointDistance(a, b) <= nDistance;
}

} // namespace

// Missile types go to the skirmish move (11) and all others to behaviour 7.
void CUnit::SwitchToMelee()
{
    SwitchBehaviour(IsMissileType() ? 11 : 7, true, false);
    m_bActNow = true;
}

// The arrival test does not look at the point passed in: once the unit has arrived, the range,
// mode and point go unused and the next order starts.
void CUnit::ArriveOr(int nRange, int nMode, const CPt2i& point)
{
    if (HasArrived()) StartNextOrder();
    else SetAction(nRange, nMode, point, false);
}

// Needs a target, as the pointer is used unchecked. False means the target was dropped and the
// caller may look for another; true means this step is settled.
bool CUnit::EngageOwnTarget()
{
    CAttackableObj* pTarget = m_Action.m_pTarget;
    const int s = m_nEngageRange;
    const int d = MATH_GetPointDistance(m_ptPosition, pTarget->GetPosition());
    // With an engage range of 50 and a pursuit range of 100, the target is given up from a
    // distance of 150 on.
    if (d >= s + GetPursuitRange()) {
        m_Action.SetTarget(this, nullptr, false, false);
        return false;
    }
    if (d <= s) {
        // Integer arithmetic sets the inner limit: for a range of 50 it is 33, so distances 34 to
        // 50 switch behaviour and 33 or less step back.
        if (d > 2 * s / 3) SwitchToMelee();
        else TryStepBack(2);
        return true;
    }
    const CUnit* pUnit = m_Action.GetTargetUnit();
    if (pUnit == nullptr) {
        SetAction(1, 1, pTarget->GetPosition(), false);
        return true;
    }
    const CPt2i at = pUnit->GetPosition();
    // Both searches around the target run before the loop starts, and the nearer ring is
    // preferred. A result equal to the target's own position counts as no place found.
    for (const CPt2i& place : {pUnit->FindEscapePoint(s, m_ptPosition, s),
                               pUnit->FindEscapePoint(2 * s, m_ptPosition, 2 * s)}) {
        if (place != at) {
            SetAction(1, 1, place, false);
            return true;
        }
    }
    // Neither ring gave a place, so the search is turned round: a point around this unit, measured
    // against the target.
    const CPt2i beside = FindEscapePoint(2 * s, at, 2 * s);
    if (beside != at) {
        SetAction(1, 1, beside, false);
        return true;
    }
    // With no place to go the unit holds its position. On even battle ticks the first frame moves
    // up by one, stopping one short of the last: for a last frame of 20 it gets no further than
    // 19.
    SetAction(1, 1, m_ptPosition, false);
    if (GetBattleTick() % 2 == 0 && m_Action.m_nAnimFirst + 1 < m_Action.m_nAnimLast) ++m_Action.m_nAnimFirst;
    return true;
}

// Returns false when there is no battalion or no enemy to act on, which lets the caller go on with
// arrival and the next order.
bool CUnit::SkirmishAtPoint()
{
    if (m_pBattalion == nullptr) return false;
    // The battalion's two lists of enemies, each unit once: those of its far front zone and those its slow pass
    // gathered around it. Kept between calls so that the step allocates nothing once grown.
    static CUnitList s_Targets;
    // The list is shared by all units, so whatever the previous call left in it must go first.
    s_Targets.Clear();
    m_pBattalion->AddFarZoneUnitsTo(s_Targets);
    s_Targets.AddAllUnique(m_pBattalion->m_NearEnemies);
    CUnit* pEnemy = FindMissileTarget(s_Targets);
    if (pEnemy == nullptr) return false;
    // An enemy already within engage range is too close to shoot at, so the unit runs from it and
    // takes no target.
    if (UnitAttackIsWithin(m_ptPosition, pEnemy->GetPosition(), m_nEngageRange)) {
        RunFrom(*pEnemy);
        return true;
    }
    // Joins the enemy's second list, not the melee one, and does so before behaviour 8 is switched
    // on.
    if (!m_Action.SetTarget(this, pEnemy, false, false)) return false;
    SwitchBehaviour(8, true, false);
    m_bActNow = true;
    return true;
}

// The early exits come in order of precedence: fast division, held fire, then missile types. After
// them a target already held is dealt with before the order's point or a new search.
void CUnit::BHVR_Engage()
{
    ChangeMorale(0.0);
    if (IsInFastDivision()) {
        SwitchBehaviour(0, false, false);
        m_bActNow = true;
        return;
    }
    if (m_pBattalion != nullptr && m_pBattalion->m_bHoldFire) {
        SetActionType(0);
        m_bActNow = true;
        return;
    }
    if (IsMissileType()) {
        SwitchBehaviour(11, false, false);
        m_bActNow = true;
        return;
    }
    if (m_nUnitType > 9) return;
    UpdateSpeed(0.75);
    // When the held target has just been dropped, the same step carries on with the search below.
    if (m_Action.m_pTarget != nullptr && EngageOwnTarget()) return;
    if (!m_bCloseToEnemies) {
        ArriveOr(0, 0, m_Action.m_ptPosition);
        return;
    }
    // The unit joins the enemy's melee list without a room check and heads for a point around it.
    // Only an enemy within engage range ends the step here; otherwise control reaches the arrival
    // test at the end.
    if (CUnit* pFound = FindEnemyTargetAround(m_ptPosition, 150, true)) {
        m_Action.SetTarget(this, pFound, true, false);
        SetAction(1, 1, pFound->FindEscapePoint(50, m_ptPosition, 50), false);
        if (UnitAttackIsWithin(m_ptPosition, pFound->GetPosition(), m_nEngageRange)) {
            SwitchToMelee();
            return;
        }
    }
    ArriveOr(1, 1, m_Action.m_ptPosition);
}

// Enemies are sought around the order's point, not around the unit, and only once the unit is
// within its engage range plus 30 of that point.
void CUnit::BHVR_AttackMove()
{
    if (m_nUnitType == 6 || m_nUnitType > 8) return;
    ChangeMorale(0.0);
    // Effective morale below 350 recovers by 2 with each call.
    if (GetEffectiveMorale() < 350) ChangeMorale(2.0);
    UpdateSpeed(0.825);
    const int s = m_nEngageRange;
    const CPt2i point = m_Action.m_ptPosition;
    if (IsNear(point, s + 30, true)) {
        if (m_bCloseToEnemies) {
            if (CUnit* pFound = FindEnemyTarget(point, GetEngageRange(), true, false, COrientation(), 1, s + 5)) {
                const bool bNear = UnitAttackIsWithin(m_ptPosition, pFound->GetPosition(), s);
                const bool bMounted = IsMissileType() || IsMountedType();
                // The flag covers missile types as well as mounted ones. For them a near enemy is
                // enough even without a threat, while the others need a threat within the engage
                // range plus 80.
                if (bMounted ? IsThreatenedFrom(s + 50, true) || bNear : IsThreatenedFrom(s + 80, false)) {
                    // The order's point itself is moved onto the enemy, so later steps work from
                    // there.
                    m_Action.m_ptPosition = pFound->GetPosition();
                    SetActionType(1);
                    m_bActNow = true;
                } else if (!bMounted && bNear) {
                    SwitchToMelee();
                }
                // An enemy found at the point ends the step even if neither branch applied, so the
                // next order does not start while one is there.
                return;
            }
        }
        if (HasArrived()) {
            StartNextOrder();
            return;
        }
    }
    SetAction(m_bCloseToEnemies ? 1 : 0, 0, point, false);
}

void CUnit::BHVR_SkirmishMove()
{
    ChangeMorale(0.0);
    if (GetEffectiveMorale() < 350) ChangeMorale(2.0);
    UpdateSpeed(0.825);
    if (IsMissileType()) {
        // The unit counts as at its point within one speed's length, cut to a whole number: a
        // speed of 2.7 gives 2.
        if (!IsNear(m_Action.m_ptPosition, static_cast<int>(m_dSpeed), true)) {
            SetActionType(0);
            return;
        }
        // Shooting or running comes before arrival, so the next order waits until no enemy is left
        // to act on.
        if (!SkirmishAtPoint()) ArriveOr(0, 0, m_Action.m_ptPosition);
        return;
    }
    if (!m_bCloseToEnemies) {
        ArriveOr(0, 0, m_Action.m_ptPosition);
        return;
    }
    if (CUnit* pFound = FindEnemyTargetAround(m_ptPosition, GetEngageRange(), true)) {
        m_Action.m_ptPosition = pFound->GetPosition();
        SetActionType(1);
        return;
    }
    ArriveOr(1, 1, m_Action.m_ptPosition);
}

// Missile types are passed on to the skirmish move; the others advance and turn aside only for
// enemies near the order's target.
void CUnit::BHVR_Advance()
{
    ChangeMorale(0.0);
    if (IsMissileType()) {
        SwitchBehaviour(11, false, false);
        return;
    }
    if (m_nUnitType > 9) return;
    // A count of 20 still advances; from 21 on the unit takes action type 0 and does nothing more
    // this step.
    if (m_nBlockedCount > 20) {
        SetActionType(0);
        return;
    }
    UpdateSpeed(0.75);
    if (!m_bCloseToEnemies) {
        ArriveOr(0, 0, m_Action.m_ptPosition);
        return;
    }
    CPt2i point = m_Action.m_ptPosition;
    const int s = m_nEngageRange;
    CUnit* pFound = FindEnemyTargetAround(m_ptPosition, s + 20, true);
    // An enemy away from the order's target is ignored, which keeps the unit from being drawn off
    // its advance.
    if (pFound != nullptr && IsNearOrderTarget(pFound->GetPosition(), 0)) {
        if (UnitAttackIsWithin(m_ptPosition, pFound->GetPosition(), s)) {
            if (m_Action.SetTarget(this, pFound, true, false)) SwitchToMelee();
            return;
        }
        // The enemy is out of engage range, so its position replaces the order's point as the goal
        // of this step; no target is taken yet.
        point = pFound->GetPosition();
    }
    ArriveOr(1, 1, point);
}

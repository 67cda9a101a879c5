// CUnit: the next order as the current action, action types with their side effects, and paths as waypoint orders.
#include <algorithm>
#include <cmath>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"
#include "Math/Pt2iList.h"

// Turns orders into the unit's current action and finds the way to an order's target.
// StartNextOrder takes the front of m_OrderQueue; when the queue is empty and m_Order's target is
// still off, it calls UpdatePath, whose FollowPath refills the queue with waypoints for a later
// StartNextOrder to take. SetActionType changes the action's type together with the engaged and
// running flags, and may replace the type asked for. The arrival tests rest on m_nMeleeReach,
// which grows with m_nBlockedCount, so a blocked unit counts as arrived from farther off.
void CUnit::SetAction(uint8_t nAnimFirst, uint8_t nAnimLast, int nMode, const CPt2i& point, bool bReverse)
{
    m_Action.m_bStarted = true;
    m_Action.m_nAnimFirst = nAnimFirst;
    m_Action.m_nAnimLast = nAnimLast;
    m_Action.m_nMode = nMode;
    m_Action.m_bReverse = bReverse;
    m_Action.m_ptAim = point;
}

void CUnit::SetActionType(int nType)
{
    // The goal is dropped even when the change of type is refused below, so a caller that wants a
    // goal must set it after this call, as HandleNearbyStructures does.
    m_pGoal = nullptr;
    m_ptGoal = CPt2i();
    if (!m_bAlive || m_nHitPoints <= 0) return;
    // A climbing unit keeps its type. If its action is not 19 the flag is removed here, so the
    // next call can get through.
    if ((m_nStructureFlags & UNIT_CLIMBING) != 0) {
        if (m_Action.m_nType != 19) m_nStructureFlags &= ~UNIT_CLIMBING;
        return;
    }
    if (nType < 0 || nType > 19) {
        m_Action.m_nType = nType;
        return;
    }
    // Done before the switch, so the flags are those of type 0; the missile replacement further
    // down comes after it, so there the flags follow the type first asked for. A missile unit
    // given 7 stores 11 but is marked engaged.
    if ((nType == 1 || nType == 13) && IsInFastDivision()) nType = 0;
    switch (nType) {
    case 4: case 5:
        m_bEngaged = false;
        m_bRunning = true;
        break;
    case 7: case 8: case 10: case 14: case 16: case 18: case 19:
        m_bEngaged = true;
        m_bRunning = false;
        break;
    case 9:
        break;
    default:
        m_bEngaged = false;
        m_bRunning = false;
        break;
    }
    if (IsMissileType() && (nType == 1 || nType == 3 || nType == 7 || nType == 13)) nType = 11;
    m_Action.m_nType = nType;
}

void CUnit::StartNextOrder()
{
    if (!m_bActive || !m_bAlive) return;
    m_bActNow = true;
    m_nBlockedCount = 0;
    if (COrder* pOrder = m_OrderQueue.GetFirst()) {
        ChangeMorale(1.0);
        m_Action.SetTarget(this, nullptr, false, false);
        int nType = pOrder->m_nType;
        if (m_nUnitType == 3 && IsMissileBattalion() && nType == 2) nType = IsInFastDivision() ? 0 : 11;
        if (IsMissileType() && (nType == 1 || nType == 2 || nType == 3 || nType == 11 || nType == 13)) nType = 0;
        SetActionType(nType);
        m_Action.m_ptPosition = pOrder->m_ptTarget;
        m_Action.m_Facing = pOrder->m_Facing;
        m_nBlockedValue = 1000;
        // The blocked count was reset above, so this brings the reach back to its base of 6, or 10
        // when mounted, for the new leg.
        UpdateMeleeReach();
        // The order leaves the queue last, after its type, target and facing have been read
        // through pOrder.
        m_OrderQueue.PopFront();
        return;
    }
    if (!IsNear(m_Order.m_ptTarget, static_cast<int>(GetSpeed()), true)) {
        if (m_Order.m_nType == 2) {
            m_Order.m_nType = 0;
        } else if (m_Order.m_nType == 19) {
            m_Order.m_nType = 1;
            if (m_pBattalion == nullptr) m_Order.SetTarget(m_ptPosition);
            else if (m_pBattalion->m_bFormationFlag) m_Order.SetTarget(m_pBattalion->m_ptPosition);
            else m_Order.SetTarget(m_pBattalion->GetSlotPoint(*this));
        }
        UpdatePath(false);
        return;
    }
    m_bHoldFormation = true;
    const int nAction = m_Action.m_nType;
    if (nAction == 0 && IsMissileType()) SetActionType(11);
    else if ((nAction == 7 || nAction == 8 || nAction == 12) && m_Order.m_nType != 2) SetActionType(m_Order.m_nType);
    // At a charge's target the division decides, also for a missile unit that has just taken its shooting
    // stance: a fast division holds.
    if (m_Order.m_nType == 2) SetActionType(IsInFastDivision() ? 0 : 11);
}

bool CUnit::IsNear(const CPt2i& point, int nDistance, bool bAddReach) const
{
    // The sum and its square are kept in 64 bits. The limit itself is excluded: a distance of 10
    // with a reach of 6 accepts 15 but not 16, and a limit of 0 rejects even the unit's own
    // position, which is why IsAtPoint tests equality first.
    const long long nLimit = nDistance + static_cast<long long>(bAddReach ? m_nMeleeReach : 0);
    return MATH_SquaredDistance(point, m_ptPosition) < nLimit * nLimit;
}

bool CUnit::IsAtActionPoint(bool bSkipLevel, bool bCheckFacing) const
{
    return IsAtPoint(m_Action.m_ptPosition, bSkipLevel, bCheckFacing);
}

bool CUnit::IsAtPoint(const CPt2i& point, bool bSkipLevel, bool bCheckFacing) const
{
    if (point != m_ptPosition && !IsNear(point, m_nMeleeReach, false)) return false;
    // The height difference is held to the same reach, so a unit at the foot of a wall has not
    // arrived at a point on top of it.
    if (!bSkipLevel && m_pBattlefield != nullptr &&
        std::fabs(m_dHeight - m_pBattlefield->GetAltitude(point, false, true, this)) >= m_nMeleeReach)
        return false;
    return !bCheckFacing || IsFacing(m_ArrivalFacing);
}

void CUnit::UpdateMeleeReach()
{
    const int c = m_nBlockedCount;
    // Five blocks add nothing, 10 add 15, 21 add 48, and from 22 on the bonus stays at 50; a
    // mounted unit blocked 10 times thus reaches 25.
    const int nBonus = c >= 22 ? 50 : (c >= 5 ? 3 * c - 15 : 0);
    m_nMeleeReach = (IsMountedType() ? 10 : 6) + nBonus;
}

bool CUnit::IsUnavailable() const
{
    if (m_nBusyTicks > 0 || !m_bActive || !m_bAlive || m_nHitPoints <= 0 || m_bRunning || m_bRouted ||
        m_nRecoverTicks != 0)
        return true;
    const int a = m_Action.m_nType;
    if (a == 2 || a == 7 || a == 8 || a == 10 || a == 12 || a == 14 || a == 16 || (a == 1 && !m_bHoldFormation))
        return true;
    const int o = m_Order.m_nType;
    if (o == 2 || o == 12 || o == 19 || (o == 1 && !m_bHoldFormation)) return true;
    return (m_nStructureFlags & (UNIT_CLIMBING | UNIT_FALLING)) != 0;
}

void CUnit::UpdatePath(bool bFlag)
{
    if (m_pBattlefield == nullptr) return;
    const CPt2i start = m_pBattlefield->FindFreePoint(m_ptPosition, this, 10000, true);
    if (m_Order.m_nType == -1) {
        m_Order.m_nType = 3;
        m_Order.SetTarget(m_ptPosition);
    }
    if (!FollowPath(m_Order, start, m_OrderQueue, bFlag)) {
        m_OrderQueue.Clear(true);
        if (m_Order.m_nType == 5) {
            SetActionType(5);
            if (!m_bRouted) CountAsLost();
        }
        // Without a path the unit is pinned to where it stands, so it does not head for a stale
        // point, and m_bNeedsOrder stays set until a later path succeeds.
        m_Action.m_ptPosition = m_ptPosition;
        ++m_nPathFailures;
        m_bNeedsOrder = true;
        return;
    }
    if (m_OrderQueue.GetCount() >= 2) {
        const CPt2i first = m_OrderQueue.GetAt(0)->m_ptTarget;
        const CPt2i second = m_OrderQueue.GetAt(1)->m_ptTarget;
        // The first waypoint is skipped when the second can be reached directly and lies no
        // farther from the unit than from the first. With the unit at 0, the first at -10 and the
        // second at 100 on one line, 10000 <= 12100 saves a step backwards.
        if (!m_pBattlefield->IsLineBlocked(m_ptPosition, second, GetLayer(), true) &&
            !m_pBattlefield->IsSegmentCrossingStructure(m_ptPosition, second) &&
            MATH_SquaredDistance(m_ptPosition, second) <= MATH_SquaredDistance(first, second))
            m_OrderQueue.PopFront();
    }
    m_nPathFailures = 0;
    m_bNeedsOrder = false;
}

bool CUnit::FollowPath(const COrder& order, const CPt2i& start, COrderQueue& queue, bool bFlag)
{
    if (!m_pBattlefield->IsLineBlocked(start, order.m_ptTarget, GetLayer(), true)) {
        queue.PushBack(new COrder(&order));
        return true;
    }
    // The search budget shrinks with the load on the path finder: a load of 300 leaves 700, and
    // 1000 or more leaves 0. With bFlag set the load is ignored.
    const int nBudget = bFlag ? 100000 : 1000 - std::min(m_pBattlefield->GetGround().GetPathLoad(), 1000);
    static CPt2iList s_Path;
    s_Path.clear();
    const bool bEntry = (m_nOtherFlagWord & CELL_STRUCTURE_ENTRY) != 0;
    if (!m_pBattlefield->GetUnitPath(start, order.m_ptTarget, s_Path, GetLayer(), nBudget, bEntry, false))
        return false;
    CPt2i previous = start;
    COrientation facing = m_Facing;
    for (const CPt2i& point : s_Path) {
        auto pWaypoint = new COrder(&order);
        pWaypoint->SetTarget(point);
        // A repeated point has no direction of its own, so it keeps the facing of the leg before,
        // or the unit's own facing at the start.
        if (point != previous) facing = MATH_GetOrientation(previous, point);
        pWaypoint->m_Facing = facing;
        // The waypoints of a type 2 order are walked as type 1, while m_Order keeps its 2 for
        // StartNextOrder to find once the queue has run out.
        if (pWaypoint->m_nType == 2) pWaypoint->m_nType = 1;
        queue.PushBack(pWaypoint);
        previous = point;
    }
    return true;
}

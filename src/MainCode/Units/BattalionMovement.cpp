// CBattalion: how it orders one unit, keeps a mounted leader behind his first rider, and where it looks out.
#include <cmath>
#include <memory>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/BattleState.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"

namespace {

// The bit of the unit's flag word that refuses orders.
constexpr int UNIT_LOCKED = 0x1;
constexpr int ORDER_ROUT = 5;
constexpr int LEADER_RANGE = 600;
constexpr int LEADER_GAP = 50;
constexpr int LEADER_HOLD = 50;
constexpr int HEADING_NEAR = 50;

int Sector8(const COrientation& facing)
{
    return ((MATH_Round(facing.GetAngle() / 45.0) % 8) + 8) % 8;
}

// Sets the unit's path to its current order and starts it at once unless the unit cannot start now, in which
// case it starts once the action under way ends.
void StartCurrentOrder(CUnit& unit)
{
    const bool bStartNow = !unit.IsUnavailable();
    unit.m_OrderQueue.Clear(true);
    // Without a battlefield there is no path: the order is the one waypoint.
    if (unit.m_pBattlefield == nullptr) unit.m_OrderQueue.PushBack(new COrder(&unit.m_Order));
    else unit.UpdatePath(false);
    if (bStartNow) unit.StartNextOrder();
}

} // namespace

void CBattalion::GiveOrderToUnit(CUnit& unit, COrder* pOrder, bool bStanding, int nHold)
{
    std::unique_ptr<COrder> order(pOrder);
    if (order == nullptr || (unit.m_nFlagWord & UNIT_LOCKED) != 0 || unit.m_bBeingRemoved) return;
    if (m_pBattlefield != nullptr) {
        CPt2i target = m_pBattlefield->FindFreePoint(order->m_ptTarget, nullptr, 10000, true);
        if (target == PT2I_NONE) target = order->m_ptTarget;
        const CPt2i origin = m_Action.GetPosition();
        if (origin != PT2I_NONE) target = m_pBattlefield->TurnTargetUntilLineFree(target, origin, m_Action.m_Facing);
        order->SetTarget(target);
    }
    if (unit.m_bRouted && order->m_nType != ORDER_ROUT) return;
    ++BATTLE_GetCommandCounts().nUnitOrders;
    if (bStanding) {
        unit.m_Order = *order;
        StartCurrentOrder(unit);
        unit.m_nBusyTicks = nHold;
        return;
    }
    const COrder saved = unit.m_Order;
    unit.m_Order = *order;
    StartCurrentOrder(unit);
    unit.m_Order = saved;
}

void CBattalion::KeepLeaderBehind()
{
    if (!IsMountedKind() || m_bOutOfPlay) return;
    CUnit* pLeader = m_Units.FindByIndex(0, false, false);
    CUnit* pFirst = m_Units.FindByIndex(1, false, false);
    if (pLeader == nullptr || pFirst == nullptr || !pLeader->m_bAlive || !pFirst->m_bAlive) return;
    if (pLeader->m_nBusyTicks > 0 || pLeader->m_bRouted || pLeader->m_Order.m_nType == ORDER_ROUT || pFirst->m_bRouted)
        return;
    if (!MATH_IsWithinDistance(pLeader->GetPosition(), m_ptPosition, LEADER_RANGE) || pLeader->m_anRoleIds[0] != 0)
        return;
    if (MATH_IsWithinDistance(pFirst->GetPosition(), pLeader->m_Order.m_ptTarget, LEADER_GAP)) return;
    CPt2i back;
    back.SetFromOrientation(m_Action.m_Facing, LEADER_GAP, true);
    auto pOrder = new COrder(pLeader->m_Order);
    pOrder->SetTarget(pFirst->GetPosition() - back);
    GiveOrderToUnit(*pLeader, pOrder, true, LEADER_HOLD);
}

COrientation CBattalion::GetHeading() const
{
    const CPt2i target = m_CurrentOrder.m_ptTarget;
    if (m_bIdle || target == PT2I_NONE) return m_Facing;
    if (MATH_IsWithinDistance(m_ptPosition, target, HEADING_NEAR)) return m_CurrentOrder.m_Facing;
    const CDivFormation* pFormation = m_pDivision != nullptr ? m_pDivision->m_pFormation : nullptr;
    if (pFormation == nullptr) return m_Facing;
    const COrientation heading =
        pFormation->GetSlotFacing(m_nBattalionNo, MATH_GetOrientation(m_ptPosition, target));
    const int nApart = std::abs(Sector8(m_Facing) - Sector8(heading));
    return nApart <= 1 || nApart == 7 ? m_Facing : heading;
}

// CUnit: the movement behaviours: hold (0) with its missile and holding-under-pressure branches, run (4),
// march (6) and walk (12).
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"

namespace {

// Runs a unit's tick while it holds, runs, marches or walks: morale and speed are adjusted, then
// the unit either keeps making for its action point or, once there, asks StartNextOrder for more
// work. Run, march and walk share ArriveOrMove for that choice. Hold splits by missile type, and
// both branches first try for a ladder at the action point. With enemies about, a holding missile
// unit may flee or shoot, while one on foot may change to action type 1 or back away.
constexpr int UNIT_MOVERS_LOW_MORALE = 350;
constexpr int BACK_OFF_TICKS = 80;
constexpr int BACK_OFF_WINDOW = 8;
constexpr int ANY_ATTACKERS = 10000;

bool IsMoverType(int nType)
{
    return nType >= 0 && nType < CUnit::TYPE_COUNT;
}

} // namespace

void CUnit::ArriveOrMove(int nRange, int nMode, bool bReverse)
{
    if (!HasArrived()) {
        SetAction(nRange, nMode, m_Action.m_ptPosition, bReverse);
        return;
    }
    // Read before StartNextOrder, which pops the front order or, with the queue empty, may refill
    // it through UpdatePath; afterwards the test would describe a different queue.
    const bool bLast = m_OrderQueue.IsEmpty();
    StartNextOrder();
    // A run or a march that has reached its order's target with nothing queued stands: left running it would
    // act again at once every tick and pay the way's morale for standing still until it routs.
    const int nType = m_Action.m_nType;
    if (bLast && (nType == 4 || nType == 6) && IsNear(m_Order.m_ptTarget, static_cast<int>(m_dSpeed), true))
        SwitchBehaviour(0, false, false);
}

void CUnit::BHVR_Run()
{
    if (!IsMoverType(m_nUnitType)) return;
    ChangeMorale(-5.0);
    UpdateSpeed(m_nUnitType == 6 ? 0.42 : 1.05);
    ArriveOrMove(4, 4, false);
}

void CUnit::BHVR_March()
{
    if (!IsMoverType(m_nUnitType)) return;
    ChangeMorale(-5.0);
    UpdateSpeed(0.64);
    ArriveOrMove(1, 1, true);
}

void CUnit::BHVR_Walk()
{
    if (!IsMoverType(m_nUnitType)) return;
    UpdateSpeed(0.825);
    ArriveOrMove(0, 0, false);
}

void CUnit::BHVR_Hold()
{
    ChangeMorale(0.0);
    if (GetEffectiveMorale() < UNIT_MOVERS_LOW_MORALE) ChangeMorale(2.0);
    if (!IsMoverType(m_nUnitType)) return;
    if (IsMissileType()) HoldWithMissiles();
    else HoldOnFoot();
}

bool CUnit::TakeLadderAtActionPoint()
{
    if ((m_nStructureFlags & UNIT_TAKES_LADDER) == 0) return false;
    // The flag is spent before the search, so a missing or occupied ladder is not retried on the
    // next tick; the caller then goes on to the next order.
    m_nStructureFlags &= ~UNIT_TAKES_LADDER;
    if (m_pBattlefield == nullptr) return false;
    for (CTerrain* pLadder : m_pBattlefield->GetCategoryList(TERRAIN_LIST_LADDERS)) {
        if (pLadder->GetPosition() != m_Action.m_ptPosition || pLadder->m_pOperator != nullptr) continue;
        pLadder->SetOperator(this, 0);
        return true;
    }
    return false;
}

void CUnit::HoldWithMissiles()
{
    UpdateSpeed(0.825);
    const CPt2i point = m_Action.m_ptPosition;
    if (IsNear(point, static_cast<int>(m_dSpeed), true)) {
        if (!TakeLadderAtActionPoint()) StartNextOrder();
        return;
    }
    if (m_pBattalion != nullptr && !IsInFastDivision() && !m_pBattalion->m_bHoldFire) {
        // The battalion's enemies as its units see them: those of its far front zone.
        static CUnitList s_Enemies;
        s_Enemies.Clear();
        m_pBattalion->AddFarZoneUnitsTo(s_Enemies);
        // The arc lies around the way to the action point, not around the unit's present facing,
        // so the unit shoots at what stands in its path.
        CUnit* pEnemy = s_Enemies.GetSize() > 0 ? FindMissileTargetInArc(s_Enemies, MATH_GetOrientation(m_ptPosition, point))
                                               : nullptr;
        if (pEnemy != nullptr) {
            // An enemy this close is fled, not shot at: with m_nEngageRange at 40, one 80 away
            // triggers RunFrom and one 81 away becomes the target.
            if (MATH_GetPointDistance(m_ptPosition, pEnemy->GetPosition()) <= 2 * m_nEngageRange) {
                RunFrom(*pEnemy);
                return;
            }
            if (m_Action.SetTarget(this, pEnemy, false, false)) {
                SwitchBehaviour(8, true, false);
                m_bActNow = true;
                return;
            }
        }
    }
    SetAction(0, 0, point, false);
}

void CUnit::HoldOnFoot()
{
    const CPt2i point = m_Action.m_ptPosition;
    if (HasArrived()) {
        if (!TakeLadderAtActionPoint()) StartNextOrder();
        return;
    }
    if (!m_bCloseToEnemies || m_nUnitType == 8) {
        UpdateSpeed(0.825);
        SetAction(0, 0, point, false);
        return;
    }
    // Fast divisions are kept out because SetActionType turns type 1 back into 0 for them, which
    // would leave the unit holding.
    if (!IsInFastDivision() && (m_pBattalion == nullptr || !m_pBattalion->m_bHoldFire)) {
        SetActionType(1);
        m_bActNow = true;
        return;
    }
    UpdateSpeed(0.75);
    const COrientation backward = MATH_GetOrientation(m_ptPosition, point).GetOpposite();
    static CUnitList s_Behind;
    s_Behind.Clear();
    if (m_pBattlefield != nullptr)
        m_pBattlefield->CollectEnemiesAhead(backward, IsMountedType() ? 35 : 40, m_nArmySlot, m_ptPosition, s_Behind);
    bool bReverse = m_Action.m_bReverse;
    const bool bFacingBack = IsFacing(backward);
    if (bFacingBack || bReverse) {
        // Backing off goes on while more than one enemy is counted behind, damage is recent and
        // the counter is below 8. Once it ends, the counter is set to 80, which fails both this
        // test and the start condition below until it has run down.
        bReverse = s_Behind.Count(true, true, -1) > 1 && m_nRecentDamage > 0 && m_nBackOffTicks < BACK_OFF_WINDOW;
        if (!bReverse) m_nBackOffTicks = BACK_OFF_TICKS;
    }
    // A fresh retreat needs a counter at zero or less, recent damage and a free target behind; it
    // is not begun when the action point already brings the unit nearer its order's target.
    if (!bFacingBack && !bReverse && m_nBackOffTicks <= 0 && !IsActionPointNearer() && !IsAlignedWithDivision() &&
        m_nRecentDamage > 0)
        bReverse = s_Behind.FindNearestFreeTarget(m_ptPosition, IsMountedType() ? 35 : 45, ANY_ATTACKERS, false,
                                                  CRect()) != nullptr;
    SetAction(1, 1, point, bReverse);
}

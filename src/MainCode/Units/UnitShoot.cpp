// CUnit: the shooting behaviour (8) of missile units: keep clear of close enemies, lead the target, shoot, and
// aim at the battalion's aim point.
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"

namespace {

constexpr int CLOSE_ENEMY_MARGIN = 15;
constexpr int UNIT_SHOOT_ANY_ATTACKERS = 10000;
constexpr int FAST_DIVISION_LEASH = 200;
constexpr int SHOT_REACH = 10000;
constexpr int STEP_ASIDE = 20;
constexpr int MOST_STEP_DRAWS = 500;

// The battalion's zone whose units are its enemies as its units see them: the far front zone.
constexpr int FAR_FRONT_ZONE = 3;

// CUnitList::FindNearestFreeTarget (any number of attackers, a clear line needed) over the parts of the
// battalion's far front zone in turn, as if they were one list: the nearest enemy on the field within the reach,
// the last of equals. The distance is looked at first, as it rules out most; the other tests are plain queries.
const CUnit* FindCloseEnemy(const CBattalion& battalion, const CPt2i& from, int nReach)
{
    long long nBest = static_cast<long long>(nReach) * nReach;
    const CUnit* pBest = nullptr;
    for (const CUnitList& part : battalion.m_ZoneUnits[FAR_FRONT_ZONE])
        for (const CUnit* pUnit : part) {
            const long long nSquared = MATH_SquaredDistance(from, pUnit->GetPosition());
            if (nSquared > nBest || !pUnit->m_bActive) continue;
            const int nAllowed = pUnit->IsArmyGeneral()         ? 3 * UNIT_SHOOT_ANY_ATTACKERS
                                 : pUnit->IsDivisionCommander() ? 2 * UNIT_SHOOT_ANY_ATTACKERS
                                                                : UNIT_SHOOT_ANY_ATTACKERS;
            if (pUnit->m_FirstAttackers.GetSize() >= nAllowed) continue;
            if (pUnit->m_pBattlefield != nullptr &&
                pUnit->m_pBattlefield->IsLineBlocked(from, pUnit->GetPosition(), pUnit->GetLayer(), true))
                continue;
            nBest = nSquared;
            pBest = pUnit;
        }
    return pBest;
}

} // namespace

bool CUnit::WalkToPassablePointNear()
{
    const CRect around(-STEP_ASIDE, -STEP_ASIDE, STEP_ASIDE, STEP_ASIDE);
    for (int n = 0; n < MOST_STEP_DRAWS; ++n) {
        const CPt2i point = m_ptPosition + around.GetRandomPoint(RAND_STREAM_MAIN);
        if (m_pBattlefield != nullptr && m_pBattlefield->IsRectOnImpassableCell(CRect(point.x, point.y, point.x, point.y)))
            continue;
        m_Action.m_ptPosition = point;
        SwitchBehaviour(12, false, false);
        return true;
    }
    // Nothing passable around: the unit holds where it stands rather than search on.
    SwitchBehaviour(0, false, false);
    return false;
}

bool CUnit::AimAtTarget()
{
    const CAttackableObj* pTarget = m_Action.m_pTarget;
    if (IsInFastDivision()) {
        const CPt2i home = m_pDivision != nullptr ? m_pDivision->GetPosition() : m_ptPosition;
        if (!MATH_IsWithinDistance(m_ptPosition, m_Order.m_ptTarget, FAST_DIVISION_LEASH + 1) &&
            !MATH_IsWithinDistance(m_ptPosition, home, FAST_DIVISION_LEASH + 1)) {
            m_Action.SetTarget(this, nullptr, false, false);
            return false;
        }
    }
    const CUnit* pUnit = m_Action.GetTargetUnit();
    auto lead = [&] {
        return pUnit != nullptr ? pUnit->GetPositionAhead(GetMissileFlightTicks(pUnit->GetPosition()))
                                : pTarget->GetPosition();
    };
    if (!CanShootAt(lead(), SHOT_REACH)) {
        m_Action.SetTarget(this, nullptr, false, false);
        return false;
    }
    return true;
}

bool CUnit::ShootAtAimPoint()
{
    const CPt2i aim = m_pBattalion->m_ptFirstAimPoint != PT2I_NONE ? m_pBattalion->m_ptFirstAimPoint
                                                                   : m_pBattalion->m_ptSecondAimPoint;
    if (aim == PT2I_NONE) return true;
    CPt2i offset;
    offset.SetFromOrientation(MATH_GetOrientation(m_pBattalion->GetPosition(), aim),
                              MATH_GetPointDistance(m_pBattalion->GetPosition(), aim), true);
    return AimAndFire(m_ptPosition + offset);
}

void CUnit::BHVR_Shoot()
{
    ChangeMorale(0.0);
    if (!IsMissileType()) return;
    const int s = m_nEngageRange;
    if (m_pBattalion != nullptr) {
        if (const CUnit* pClose = FindCloseEnemy(*m_pBattalion, m_ptPosition, s + CLOSE_ENEMY_MARGIN)) {
            RunFrom(*pClose);
            return;
        }
    }
    if (m_Action.m_pTarget == nullptr) {
        StartNextOrder();
        return;
    }
    if (AimAtTarget()) {
        const CUnit* pUnit = m_Action.GetTargetUnit();
        const CPt2i point = pUnit != nullptr ? pUnit->GetPositionAhead(GetMissileFlightTicks(pUnit->GetPosition()))
                                             : m_Action.m_pTarget->GetPosition();
        if (!AimAndFire(point)) {
            WalkToPassablePointNear();
            return;
        }
    }
    if (m_pBattalion != nullptr && !ShootAtAimPoint()) WalkToPassablePointNear();
}

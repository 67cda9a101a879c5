// CUnit: the charge (2) with its impact and the chances of keeping it up, and the attack on an enemy flag (14).
#include <cmath>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"
#include "System/Log.h"

namespace {

// Runs one step of a charge and one step of an assault on a flag. The charge step first checks the
// reasons to stop, then sets the speed, picks at most one enemy and lets the impact roll and the
// holding rolls decide whether the run goes on to its destination. Ending a charge only changes
// the action type and asks for an immediate act, so the step has to return straight afterwards.
// Momentum carries over from step to step.
constexpr int CHARGE_RANGE_PAIR = 3;
constexpr int CHARGE_FATIGUE_FLOOR = 7000;
constexpr int CHARGE_END_CHANCE = 45;
constexpr int UNIT_CHARGE_FLAG_REACH = 50;

// Divisions of these types charge at what lies ahead; the others at what is near.
bool ChargesAhead(int nDivisionType)
{
    switch (nDivisionType) {
    case 1: case 2: case 4: case 8: case 16: case 0x1000: return true;
    default: return false;
    }
}

} // namespace

void CUnit::EndCharge()
{
    SetActionType(1);
    m_bActNow = true;
}

// The draw has to lie below the chance, so a chance of 0 never strikes. The blow cannot be blocked
// and costs a quarter of the momentum, truncated: 30 becomes 22.
bool CUnit::StrikeWithCharge(CUnit& target, bool bAhead)
{
    int nDamage = 0;
    const int nChance = GetChargeImpact(&target, &nDamage);
    if (RandInt(0, 100) >= nChance) return false;
    target.TakeHit(nDamage, this, true);
    m_nMomentum = static_cast<int>(m_nMomentum * 0.75);
    if (!bAhead) m_dSpeed *= 0.95;
    return true;
}

bool CUnit::HoldsChargeAfterMiss(const CUnit& target) const
{
    if (LOG_LEVEL_ERROR >= g_nLogThreshold)
        LOG_Write(LOG_LEVEL_ERROR, "CUnit::BHVR_Charge:Momentum -- %d\n",
                  static_cast<int>(m_vVelocity.GetLength() * m_dMass * 100));
    const int d = target.CanBraceAgainstCharge() ? MATH_GetPointDistance(m_ptPosition, target.GetPosition()) : 0;
    // With a leader factor of 1 a battalion of kind 2 holds on at 85 and others at 30; the halving
    // below truncates these to 42 and 15.
    int nKeep = static_cast<int>(GetLeaderSkillFactor(0.05, GetDivisionClass()) * (GetBattalionKind() == 2 ? 85 : 30));
    if (target.m_nEngageRange * 1.5 > d && IsFacingOpposite(&target)) nKeep /= 2;
    return RandInt(0, 100) <= nKeep;
}

void CUnit::BHVR_Charge()
{
    if (IsMissileBattalion()) {
        SwitchBehaviour(11, false, false);
        return;
    }
    // Fatigue up to 7000 never stops the charge, as no draw lies below that; beyond it the risk
    // grows with the fatigue.
    if (RandInt(CHARGE_FATIGUE_FLOOR, 10000) < m_nFatigue) {
        EndCharge();
        return;
    }
    m_nMomentum += 2;
    ChangeMorale(1.0);
    if (m_nUnitType == 6 || m_nUnitType > 8) return;
    if (m_nBlockedCount > 5) {
        EndCharge();
        return;
    }
    UpdateSpeed(1.3);
    m_dPressure *= 0.9;
    const int s = m_nEngageRange;
    const bool bAhead = ChargesAhead(GetDivisionType());
    CUnit* pTarget = nullptr;
    if (m_bCloseToEnemies)
        pTarget = bAhead ? FindEnemyTarget(m_ptPosition, 3 * s, true, false, COrientation(360, 0), 3, 0)
                         : FindEnemyTargetAround(m_ptPosition, 3 * s, true);
    if (pTarget != nullptr) {
        // Pressure rises before the strike is rolled, so a miss raises it too: speed 10 and mass
        // 50 give 500 * 0.0002, a rise of 10 percent.
        pTarget->m_dPressure *= 1.0 + m_vVelocity.GetLength() * m_dMass * 0.0002;
        if (!bAhead) {
            if (MATH_GetPointDistance(m_ptPosition, pTarget->GetPosition()) <= s) StrikeWithCharge(*pTarget, false);
            if (RandInt(0, 100) < CHARGE_END_CHANCE) {
                EndCharge();
                return;
            }
        } else if (StrikeWithCharge(*pTarget, true)) {
            const int nBase = m_pArmy != nullptr && m_pArmy->m_Player.IsHuman() ? 30 : 10;
            if (m_nUnitType == 4 && IsFacingOpposite(pTarget)) {
                // With a leader factor of 1 this gives 60 if the charger's army is human and 40
                // otherwise.
                const int nStop = static_cast<int>(
                    pTarget->GetLeaderSkillFactor(0.05, pTarget->GetDivisionClass()) * 30 + nBase);
                if (RandInt(0, 100) < nStop) {
                    EndCharge();
                    return;
                }
            }
        } else if (!HoldsChargeAfterMiss(*pTarget)) {
            EndCharge();
            return;
        }
    }
    ArriveOr(CHARGE_RANGE_PAIR, IsMountedType() ? 14 : 12, m_Action.m_ptPosition);
}

void CUnit::BHVR_AttackFlag()
{
    ChangeMorale(3.0);
    if (GetEffectiveMorale() < 1000) ChangeMorale(2.0);
    // The search starts from the action's point, not from the unit's own position, and is repeated
    // on each step.
    CFlag* pFlag = m_pArmy != nullptr ? m_pArmy->FindNearestEnemyFlag(m_Action.m_ptPosition, false) : nullptr;
    if (pFlag == nullptr || pFlag->GetTargetState() == 3 || pFlag->GetTargetState() == 4) {
        StartNextOrder();
        return;
    }
    UpdateSpeed(0.75);
    if (MATH_GetPointDistance(m_ptPosition, pFlag->GetPosition()) > UNIT_CHARGE_FLAG_REACH) {
        SetAction(1, 0, pFlag->GetPosition(), false);
        return;
    }
    const COrientation dir = MATH_GetOrientation(m_ptPosition, pFlag->GetPosition());
    m_ArrivalFacing = dir;
    // The strike waits until the unit faces the flag.
    if (!IsFacing(dir)) return;
    SetAnimRange(IsMissileType() ? 7 : 5);
    SetActionFlags(false, true, 1);
    MeleeStrike(pFlag);
    AddFatigue(4);
}

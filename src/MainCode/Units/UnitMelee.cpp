// CUnit: hand-to-hand fighting: one blow, one exchange with the action's target, and the melee behaviour (7).
#include <algorithm>

#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"

namespace {

// Resolves hand-to-hand fighting. BHVR_Melee rolls whether the unit breaks off, and otherwise
// calls MeleeExchange, which either starts a turn toward the target or sets up a strike animation
// and passes on to MeleeStrike for the hit roll and damage. The three share m_Action, which
// supplies the target and receives the animation frames and flags. A false result from
// MeleeExchange sends the behaviour on to close in or take the next order.
constexpr int MELEE_COOLDOWN = 16;
constexpr int STRIKE_FATIGUE = 4;
constexpr int RANGE_CLOSE_IN = 1;
constexpr int RANGE_STRIKE_RIGHT = 5;
constexpr int RANGE_STRIKE_LEFT = 6;
constexpr int RANGE_STRIKE = 7;

// A clear bit 0 means the object is not a unit. MeleeStrike relies on this test before it casts
// the target to CUnit.
bool IsStructure(const CAttackableObj& target)
{
    return (target.m_nObjFlags & 1) == 0;
}

} // namespace

void CUnit::SetAnimRange(int nRange)
{
    // First and last frames lie side by side, so range 5 reads entries 10 and 11.
    m_Action.m_nAnimFirst = m_nAnimRanges[2 * nRange];
    m_Action.m_nAnimLast = m_nAnimRanges[2 * nRange + 1];
}

bool CUnit::MeleeStrike(CAttackableObj* pTarget)
{
    if ((m_nStructureFlags & (UNIT_CLIMBING | UNIT_FALLING)) != 0) return false;
    const int nBase = GetAttackValue();
    if (IsStructure(*pTarget)) {
        // Only structures with bit 1 set take damage. An attack value of 100 deals 5, and anything
        // below 60 deals the minimum of 2.
        if ((pTarget->m_nObjFlags & 2) != 0) static_cast<CTerrain*>(pTarget)->TakeDamage(std::max(nBase / 20, 2), this);
        return true;
    }
    auto* pUnit = static_cast<CUnit*>(pTarget);
    // Both fighters get the cooldown before the hit roll, so a miss starts it too. While it runs,
    // TryMoveTo keeps testing the full footprint of a unit that has been blocked many times.
    m_nMeleeCooldown = MELEE_COOLDOWN;
    pUnit->m_nMeleeCooldown = MELEE_COOLDOWN;
    double d = 0.0;
    if (RandInt(1, 100) <= GetMeleeHitChance(pUnit)) {
        // An attack value of 50 gives 10. The limits apply before the factors below, so a fivefold
        // blow can reach 635.
        d = std::clamp(nBase * 0.2, 1.0, 127.0);
        if (pUnit->m_Action.m_nType == 5) {
            if (!pUnit->IsLeader()) d *= 5;
            else if (pUnit->m_pBattalion != nullptr && pUnit->m_pBattalion->m_pCommander != nullptr)
                d *= RandInt(1, 100) > GetCommanderSurvival(pUnit->m_pBattalion, false) ? 2.0 : 0.5;
            ChangeMorale(3.0);
        }
    }
    pUnit->TakeHit(d, this, false);
    m_bActNow = true;
    return d != 0.0;
}

// A strike animation already running is kept, so repeated exchanges do not restart it. Otherwise 5
// - 1 plus a roll of 1 to 3 picks range 5, 6 or 7.
int CUnit::ChooseStrikeRange()
{
    for (int nRange : {RANGE_STRIKE_RIGHT, RANGE_STRIKE_LEFT, RANGE_STRIKE})
        if (IsAnimFrameInRange(m_nAnimRanges[2 * nRange], m_nAnimRanges[2 * nRange + 1])) return nRange;
    return RANGE_STRIKE_RIGHT - 1 + RandInt(1, 3);
}

bool CUnit::MeleeExchange()
{
    if ((m_nStructureFlags & (UNIT_CLIMBING | UNIT_FALLING)) != 0) return false;
    CAttackableObj* pTarget = m_Action.m_pTarget;
    CUnit* pUnit = m_Action.GetTargetUnit();
    if (pTarget == nullptr || (pUnit != nullptr && pUnit->m_nHitPoints < 0)) {
        SetActionType(1);
        return false;
    }
    if (pUnit != nullptr && m_pLadder != nullptr) {
        m_pLadder->m_pOperator = nullptr;
        m_pLadder = nullptr;
    }
    const COrientation dir = MATH_GetOrientation(m_ptPosition, pTarget->GetPosition());
    if (IsMountedType()) {
        // Halving 16 sectors gives 8, so differences 4 and 5 become side 2, and 12 and 13 become
        // side 6. A mounted unit strikes only on these two sides; otherwise it turns to a heading
        // 90 degrees off the target and deals no blow this time.
        const int nSide = m_Facing.GetSector16Difference(dir) / 2;
        if (nSide != 2 && nSide != 6) {
            m_ArrivalFacing = dir + COrientation(360, 90);
            SetActionFlags(false, false, 1);
            return true;
        }
        SetAnimRange(nSide == 2 ? RANGE_STRIKE_RIGHT : RANGE_STRIKE_LEFT);
        SetActionFlags(false, true, 1);
        m_ArrivalFacing = m_Facing;
        m_Action.m_Facing = m_Facing;
    } else {
        AddFatigue(STRIKE_FATIGUE);
        m_ArrivalFacing = dir;
        m_Action.m_Facing = dir;
        const bool bFaces = IsFacing(dir);
        // A shooter must face its target. Other units may strike without facing it only when the
        // target is a missile unit; if not, they hold a first frame and turn.
        if (IsMissileType() ? !bFaces : !bFaces && (pUnit == nullptr || !pUnit->IsMissileType())) {
            HoldFirstFrame(IsMissileType() ? RANGE_STRIKE : RANGE_CLOSE_IN);
            SetActionFlags(false, false, 1);
            return true;
        }
        SetActionFlags(false, true, 1);
        SetAnimRange(IsMissileType() ? RANGE_STRIKE : ChooseStrikeRange());
    }
    MeleeStrike(pTarget);
    return true;
}

void CUnit::BHVR_Melee()
{
    ChangeMorale(0.0);
    if (m_nUnitType > 9) return;
    if (IsMissileType()) {
        SwitchBehaviour(11, false, false);
        m_bActNow = true;
        return;
    }
    if (RandInt(1, 100) < GetDisengageChance()) m_Action.SetTarget(this, nullptr, false, false);
    else if (MeleeExchange()) return;
    const CAttackableObj* pTarget = m_Action.m_pTarget;
    if (pTarget != nullptr && m_Action.IsTargetInRange()) {
        SetAction(RANGE_CLOSE_IN, 1, pTarget->GetPosition(), false);
        return;
    }
    StartNextOrder();
    const uint8_t nFrame = m_nAnimRanges[2 * RANGE_CLOSE_IN];
    m_nAnimFrame = nFrame;
    m_Action.m_nAnimFirst = m_Action.m_nAnimLast = nFrame;
}

// CUnitAction: taking and releasing a target and the target queries.
#include "MainCode/Units/UnitAction.h"

#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Units/Unit.h"

// Returns false only for a full target, and that test runs before any member changes, so a refused
// unit keeps its old target, list and tick. Asking again for the target already held renews the
// tick and leaves the list membership as it was.
bool CUnitAction::SetTarget(CUnit* pSelf, CAttackableObj* pTarget, bool bMeleeList, bool bCheckRoom)
{
    if (pTarget != nullptr && bCheckRoom && pTarget->m_FirstAttackers.GetSize() >= pTarget->GetMaxAttackers())
        return false;
    m_nTargetTick = pTarget != nullptr ? B3D_GetFrameCounter() : -1000;
    if (pTarget == m_pTarget) return true;
    // m_bMeleeList still names the list joined earlier, so this removal has to come before the
    // flag is overwritten below.
    if (m_pTarget != nullptr) (m_bMeleeList ? m_pTarget->m_FirstAttackers : m_pTarget->m_SecondAttackers).Remove(pSelf);
    // Without a new target the unit only leaves the old one's list.
    if (pTarget != nullptr) (bMeleeList ? pTarget->m_FirstAttackers : pTarget->m_SecondAttackers).Add(pSelf);
    m_bMeleeList = bMeleeList;
    m_pTarget = pTarget;
    return true;
}

bool CUnitAction::IsTargetInRange() const
{
    if (m_pTarget == nullptr) return false;
    const CPt2i d = m_pTarget->GetPosition() - m_ptPosition;
    // Widening to 64 bits before multiplying keeps large offsets from overflowing. With range 100,
    // an offset of (60, 80) gives 10000, which is not below 10000 and so is out of range.
    const long long nSquared = static_cast<long long>(d.x) * d.x + static_cast<long long>(d.y) * d.y;
    return nSquared < static_cast<long long>(m_nRange) * m_nRange;
}

CUnit* CUnitAction::GetTargetUnit() const
{
    // The flag bit is what permits the cast, since a target may also be a structure.
    return m_pTarget != nullptr && (m_pTarget->m_nObjFlags & 1) != 0 ? static_cast<CUnit*>(m_pTarget) : nullptr;
}

CAttackableObj* CUnitAction::GetTargetStructure() const
{
    return m_pTarget != nullptr && (m_pTarget->m_nObjFlags & 2) != 0 ? m_pTarget : nullptr;
}

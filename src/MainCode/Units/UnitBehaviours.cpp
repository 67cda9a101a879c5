// CUnit: the pieces of the behaviour step that the fighting behaviours share: actions by animation range,
// the direct switch of behaviour, the arrival test and running away from an enemy.
#include "MainCode/Units/Unit.h"

#include "Math/MathUtil.h"

void CUnit::SetAction(int nRange, int nMode, const CPt2i& point, bool bReverse)
{
    const int r = nRange >= 0 && nRange < ANIM_PAIRS ? nRange : 0;
    SetAction(m_nAnimRanges[2 * r], m_nAnimRanges[2 * r + 1], nMode, point, bReverse);
}

void CUnit::SetActionFlags(bool bStarted, bool bFlagA, int nCounter)
{
    m_Action.m_bStarted = bStarted;
    m_Action.m_bFlagA = bFlagA;
    m_Action.m_nCounter = nCounter;
}

void CUnit::HoldFirstFrame(int nRange)
{
    const int r = nRange >= 0 && nRange < ANIM_PAIRS ? nRange : 0;
    m_nAnimFrame = m_nAnimRanges[2 * r];
    m_Action.m_nAnimFirst = m_Action.m_nAnimLast = m_nAnimRanges[2 * r];
}

void CUnit::SwitchBehaviour(int nType, bool bEngaged, bool bRunning)
{
    m_pGoal = nullptr;
    m_ptGoal = CPt2i();
    if (!m_bAlive || m_nHitPoints <= 0) return;
    if ((m_nStructureFlags & UNIT_CLIMBING) != 0) {
        if (m_Action.m_nType != 19) m_nStructureFlags &= ~UNIT_CLIMBING;
        return;
    }
    m_bEngaged = bEngaged;
    m_bRunning = bRunning;
    m_Action.m_nType = nType;
}

bool CUnit::HasArrived() const
{
    return IsNear(m_Action.m_ptPosition, static_cast<int>(m_dSpeed), true) && IsFacing(m_ArrivalFacing);
}

void CUnit::RunFrom(const CUnit& enemy)
{
    SwitchBehaviour(4, false, true);
    m_Action.SetTarget(this, nullptr, false, false);
    m_Action.m_ptPosition = m_ptPosition + CPt2i(m_ptPosition - enemy.GetPosition(), 33.6);
    m_bActNow = true;
}

// CUnitAction: what a unit is doing now: the action with its animation pair, movement mode, aim and target.
#pragma once

#include <cstdint>

#include "MainCode/Units/Action.h"

class CAttackableObj;
class CUnit;

class CUnitAction : public CAction {
public:
    CUnitAction() = default;
    ~CUnitAction() override = default;

    // Joins the target's melee list (bMeleeList) or second list, leaving the old target's; with
    // bCheckRoom a target whose melee list is full is refused. Without a target it only leaves.
    bool SetTarget(CUnit* pSelf, CAttackableObj* pTarget, bool bMeleeList, bool bCheckRoom);
    // The target lies strictly within m_nRange of the action point; false without a target.
    bool IsTargetInRange() const;
    CUnit* GetTargetUnit() const;
    CAttackableObj* GetTargetStructure() const;

    bool m_bStarted = false;
    // Plays the pair the other way round and faces away from the motion.
    bool m_bReverse = false;
    bool m_bFlagA = false;
    bool m_bFlagB = false;
    int m_nCounter = 0;
    // Fatigue grows by it at every successful step.
    int m_nMode = 0;
    uint8_t m_nAnimFirst = 0;
    uint8_t m_nAnimLast = 0;
    CPt2i m_ptAim = PT2I_NONE;
    // The battle tick at which the target was taken; -1000 without one.
    int m_nTargetTick = -1000;
    bool m_bMeleeList = false;
    CAttackableObj* m_pTarget = nullptr;
    int m_nRange = 100;
};

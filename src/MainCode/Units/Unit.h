// CUnit: one soldier figure on the battlefield: the fields that the battlefield and its structures read.
#pragma once

#include "MainCode/Units/AttackableObj.h"
#include "Math/Orientation.h"
#include "Math/Rect.h"
#include "Math/Vector2D.h"

class CArmy;
class CBattalion;
class CTerrain;

// Bits of the unit's structure flags byte.
constexpr int UNIT_RAISES_LADDER = 0x1;
constexpr int UNIT_CLIMBING = 0x2;
// The mounted class bit of the unit's flag word.
constexpr int UNIT_MOUNTED = 0x10;
// The rectangle of a unit that is not registered in the battlefield cells.
constexpr CRect UNIT_UNREGISTERED_RECT{-1000, -1000, -1000, -1000};

class CUnit : public CAttackableObj {
public:
    CUnit() = default;
    CUnit(int nArmySlot, const CPt2i& position, const COrientation& facing, int nUnitType);

    COrientation GetOrientation() const { return m_Facing; }
    bool IsMounted() const { return (m_nFlagWord & UNIT_MOUNTED) != 0; }
    // Active, neither routed nor being taken out.
    bool IsFit() const { return m_bActive && !m_bRouted && !m_bBeingRemoved; }
    // The two position vectors differ: the unit moved since its last step.
    bool HasMoved() const { return m_ptLastPosition != m_ptPosition; }
    // The unit's strength: its int times two of its doubles, truncated, at least 14.
    int GetStrength() const;
    // The morale factor from the morale: ln((morale / 30 + 1) x 0.15) x 0.55 x 0.9 + 0.1, at most 2.
    void UpdateMoraleFactor();

    int m_nArmySlot = 0;
    int m_nUnitType = 0;
    bool m_bActive = true;
    bool m_bAlive = true;
    bool m_bRouted = false;
    bool m_bBeingRemoved = false;
    int m_nFlagWord = 0;
    int m_nOtherFlagWord = 0;
    // Bits UNIT_RAISES_LADDER and UNIT_CLIMBING.
    int m_nStructureFlags = 0;
    int m_anRoleIds[3] = {0, 0, 0};
    CArmy* m_pArmy = nullptr;
    CBattalion* m_pBattalion = nullptr;
    // The rectangle the unit occupies, relative to its position.
    CRect m_rcOccupied{-10, -10, 10, 10};
    // Where the unit is registered in the battlefield cells.
    CRect m_rcRegistered = UNIT_UNREGISTERED_RECT;
    // The position of the last step; compared with the position to see whether the unit moved.
    CPt2i m_ptLastPosition;
    double m_dHeight = 0.0;
    // The structure the unit stands on, or null.
    CTerrain* m_pStandingOn = nullptr;
    CVector2D m_vVelocity;
    // Speed of the last step (the turning of a carried ladder reads it).
    int m_nSpeed = 0;
    COrientation m_Facing;
    int m_nHitPoints = 100;
    int m_nStrengthBase = 10;
    double m_dStrengthFactorA = 1.0;
    double m_dStrengthFactorB = 1.0;
    int m_nSecondValue = 0;
    // The object the unit attacks, or null.
    CAttackableObj* m_pAttackTarget = nullptr;
    // Pass stamp of the battlefield's queries that count each unit once.
    mutable unsigned m_nQueryStamp = 0;
    // Index in the battalion (0 the leader), renumbered by the battalion; also its formation slot.
    int m_nIndex = -1;
    // 0 to 3000.
    double m_dMorale = 0.0;
    // From the morale, at most 2.
    double m_dMoraleFactor = 1.0;
    // Its behaviour is a combat one.
    bool m_bEngaged = false;
};

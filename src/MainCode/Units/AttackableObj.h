// CAttackableObj: the base of everything on the battlefield that units can attack (units, structures).
#pragma once

#include <array>

#include "MainCode/Units/UnitList.h"
#include "Math/Pt2i.h"
#include "Math/Pt2iList.h"

class CAttackableObj {
public:
    CAttackableObj() = default;
    virtual ~CAttackableObj() = default;
    CAttackableObj(const CAttackableObj&) = delete;
    CAttackableObj& operator=(const CAttackableObj&) = delete;

    // How attractive a target the object is; the derived kinds say.
    virtual int GetAttackPriority() const { return 0; }
    // How many engaged attackers the object admits at once.
    virtual int GetMaxAttackers() const { return 0x7fffffff; }

    // With bShifted, the position moved by (-5000, -5000).
    CPt2i GetPosition(bool bShifted = false) const
    {
        return bShifted ? m_ptPosition + CPt2i(-5000, -5000) : m_ptPosition;
    }
    // The attack point nearest to the point (the first of equals); the position without attack points.
    CPt2i GetNearestAttackPoint(const CPt2i& from) const;
    // The k-th attack point for k drawn from 1 to n on the main stream (one draw also for a single
    // point); the position, without a draw, when there is none.
    CPt2i GetRandomAttackPoint() const;
    // Every attacker drops the object as its target; both attacker lists end empty.
    void ReleaseAttackers();

    // Attackers counted against GetMaxAttackers, and the others.
    CUnitList m_FirstAttackers;
    CUnitList m_SecondAttackers;
    // Points at which attackers place themselves.
    CPt2iList m_AttackPoints;
    // Points from which the object is defended.
    CPt2iList m_DefencePoints;
    // Point lists 3 to 6, kept for the derived kinds.
    std::array<CPt2iList, 4> m_aPointLists;
    CPt2i m_ptPosition;
    CPt2i m_ptSecond;
    // Bits of the derived kinds (a unit tests bit 0, a structure sets bit value 2).
    int m_nObjFlags = 0;
};

// CAttackableObj: the base of everything on the battlefield that units can attack (units, structures).
#pragma once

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

    // Points at which attackers place themselves.
    CPt2iList m_AttackPoints;
    // Points from which the object is defended.
    CPt2iList m_DefencePoints;
    CPt2i m_ptPosition;
    CPt2i m_ptSecond;
    // Bits of the derived kinds (a unit tests bit 0, a structure sets bit value 2).
    int m_nObjFlags = 0;
};

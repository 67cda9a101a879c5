// COrder: an order to a unit, battalion or division: a type, a target point, a value and a facing.
#pragma once

#include "Math/Orientation.h"
#include "Math/Pt2i.h"

class COrder {
public:
    COrder() = default;
    COrder(int nType, const CPt2i& target, int nValue, const COrientation& facing)
        : m_nType(nType), m_ptTarget(target), m_nValue(nValue), m_Facing(facing)
    {
    }
    virtual ~COrder() = default;

    CPt2i GetPosition() const { return m_ptTarget; }

    // -1 for none.
    int m_nType = -1;
    // PT2I_NONE for none.
    CPt2i m_ptTarget = PT2I_NONE;
    // For battalion and division orders the formation id.
    int m_nValue = 0;
    COrientation m_Facing;
};

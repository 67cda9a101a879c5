// CAction: what a battalion, division or unit is doing now: a type, the point it concerns and a facing.
#pragma once

#include "MainCode/Units/Order.h"
#include "Math/Orientation.h"
#include "Math/Pt2i.h"

class CAction {
public:
    CAction() { Set(-1, PT2I_NONE, COrientation()); }
    virtual ~CAction() = default;

    bool Set(int nType, const CPt2i& position, const COrientation& facing)
    {
        m_nType = nType;
        m_ptPosition = position;
        m_Facing = facing;
        return true;
    }
    // The order's type, target point and facing.
    bool SetFromOrder(const COrder& order) { return Set(order.m_nType, order.m_ptTarget, order.m_Facing); }
    CPt2i GetPosition() const { return m_ptPosition; }
    void SetPosition(const CPt2i& position) { m_ptPosition = position; }

    // -1 for none; the values belong to the owner's kind of action.
    int m_nType = -1;
    // PT2I_NONE for none.
    CPt2i m_ptPosition = PT2I_NONE;
    COrientation m_Facing;
};

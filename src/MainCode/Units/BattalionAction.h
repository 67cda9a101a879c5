// CBattalionAction: what a battalion is doing now, with the battalion formation its units take for it.
#pragma once

#include "MainCode/Units/Action.h"

class CBattFormation;
class COrder;

class CBattalionAction : public CAction {
public:
    CBattalionAction() = default;
    ~CBattalionAction() override = default;

    // The order's type, target point and facing, and the formation (not owned).
    bool SetFromOrder(const COrder& order, const CBattFormation* pFormation);
    // The action's type, point and facing into the order, the formation's id as its value (-1 without one).
    void FillOrder(COrder& order) const;

    const CBattFormation* m_pFormation = nullptr;
};

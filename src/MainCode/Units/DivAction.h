// CDivAction: what a division is doing now: a type, a point, a facing and the division formation it takes.
#pragma once

#include "MainCode/Units/Action.h"

class CDivFormation;
class COrder;

class CDivAction : public CAction {
public:
    // The action's type, point as target, the formation's id as value and its facing; -1 as the value
    // when the action has no formation (logged).
    void FillOrder(COrder& order) const;

    const CDivFormation* m_pFormation = nullptr;
};

// CBattalionAction: a battalion's action taken from an order and written back into one.
#include "MainCode/Units/BattalionAction.h"

#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/Order.h"

bool CBattalionAction::SetFromOrder(const COrder& order, const CBattFormation* pFormation)
{
    CAction::SetFromOrder(order);
    m_pFormation = pFormation;
    return true;
}

void CBattalionAction::FillOrder(COrder& order) const
{
    order.Set(m_nType, m_ptPosition, m_pFormation ? m_pFormation->GetID() : -1, m_Facing);
}

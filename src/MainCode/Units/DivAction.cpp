// CDivAction: the division action's order.
#include "MainCode/Units/DivAction.h"

#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/Order.h"
#include "System/Log.h"

// Copies the division's current action into an order; a missing formation is logged yet still
// yields a usable order with value -1.
void CDivAction::FillOrder(COrder& order) const
{
    if (m_pFormation == nullptr) LOG_Write(75, "CDivAction::FillOrder - no formation\n");
    order.Set(m_nType, m_ptPosition, m_pFormation != nullptr ? m_pFormation->m_nId : -1, m_Facing);
}

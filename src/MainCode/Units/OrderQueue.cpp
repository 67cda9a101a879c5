// COrderQueue: appending another queue and emptying.
#include "MainCode/Units/OrderQueue.h"

void COrderQueue::AppendAll(COrderQueue& other)
{
    for (std::unique_ptr<COrder>& pOrder : other.m_Orders) m_Orders.push_back(std::move(pOrder));
    // The moved-from pointers are null but keep their places, so without this the other queue
    // would still count them as orders.
    other.m_Orders.clear();
}

void COrderQueue::Clear(bool bDeleteOrders)
{
    if (!bDeleteOrders)
        for (std::unique_ptr<COrder>& pOrder : m_Orders) static_cast<void>(pOrder.release());
    m_Orders.clear();
}

// COrderQueue: the orders waiting for a division, battalion or unit, first to be carried out at the head.
#pragma once

#include <deque>
#include <memory>

#include "MainCode/Units/Order.h"
#include "System/BlockRecycler.h"

class COrderQueue {
public:
    COrderQueue() = default;
    virtual ~COrderQueue() = default;
    COrderQueue(const COrderQueue&) = delete;
    COrderQueue& operator=(const COrderQueue&) = delete;

    // The queue owns the order from now on.
    void PushBack(COrder* pOrder) { m_Orders.emplace_back(pOrder); }
    void PushFront(COrder* pOrder) { m_Orders.emplace_front(pOrder); }
    // Deletes the first order; an empty queue is left alone.
    void PopFront()
    {
        if (!m_Orders.empty()) m_Orders.pop_front();
    }
    // PT2I_NONE when empty.
    CPt2i GetFirstTarget() const { return m_Orders.empty() ? PT2I_NONE : m_Orders.front()->m_ptTarget; }
    // North when empty.
    COrientation GetFirstFacing() const { return m_Orders.empty() ? COrientation() : m_Orders.front()->m_Facing; }
    COrder* GetFirst() const { return m_Orders.empty() ? nullptr : m_Orders.front().get(); }
    COrder* GetAt(int i) const { return m_Orders.at(static_cast<size_t>(i)).get(); }
    int GetCount() const { return static_cast<int>(m_Orders.size()); }
    bool IsEmpty() const { return m_Orders.empty(); }
    // Moves the other queue's orders, in their order, to the tail; the other queue ends empty.
    void AppendAll(COrderQueue& other);
    // Without bDeleteOrders the orders are let go, for whoever else holds them.
    void Clear(bool bDeleteOrders);

private:
    // The queue's blocks, taken and given back as orders come and go, come from the kept blocks.
    std::deque<std::unique_ptr<COrder>, CRecyclingAllocator<std::unique_ptr<COrder>>> m_Orders;
};

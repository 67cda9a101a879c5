// COrderInformationList: the scheduled orders, kept in the order of (start frame, army slot, division).
#pragma once

#include <list>
#include <memory>

#include "MainCode/Units/OrderInformation.h"
#include "System/BlockRecycler.h"

class CFile;

class COrderInformationList {
public:
    static constexpr int VERSION = 1;
    // The nodes come from recycled blocks: a battle's lists are filled and emptied every frame.
    using CItems = std::list<std::unique_ptr<COrderInformation>, CRecyclingAllocator<std::unique_ptr<COrderInformation>>>;

    COrderInformationList() = default;
    virtual ~COrderInformationList() = default;
    COrderInformationList(const COrderInformationList&) = delete;
    COrderInformationList& operator=(const COrderInformationList&) = delete;

    // Without bDeleteElements the elements are let go, for whoever else holds them.
    void Clear(bool bDeleteElements);
    // The list owns the element from now on; it goes after every element of an equal key.
    void InsertSorted(COrderInformation* pInfo);
    // Moves every element of the other (sorted) list in, each after the elements of an equal key
    // already held, as InsertSorted would, without copying or allocating.
    void MergeFrom(COrderInformationList& other);
    bool Contains(const COrderInformation* pInfo) const;
    // Takes the first element off the list; null when empty.
    std::unique_ptr<COrderInformation> PopFront();
    const COrderInformation* GetFirst() const { return m_Items.empty() ? nullptr : m_Items.front().get(); }
    int GetCount() const { return static_cast<int>(m_Items.size()); }
    CItems::const_iterator begin() const { return m_Items.begin(); }
    CItems::const_iterator end() const { return m_Items.end(); }

    // Version, count and the elements that hold an order.
    bool Write(CFile& file);
    // Reads the elements, each checked for the allowed army slots, and inserts them after those already
    // held. A bad element refuses the whole list ("order I at offset N: why" logged, I counted from 0)
    // and nothing is inserted.
    bool Read(CFile& file, unsigned nAllowedSlots = ORDER_ALL_SLOTS);

private:
    CItems m_Items;
};

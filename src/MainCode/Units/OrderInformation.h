// COrderInformation: a scheduled order: an order with the army slot, the division and the battle frame it is due.
#pragma once

#include <cstddef>
#include <memory>

#include "MainCode/Units/Order.h"
#include "System/BlockRecycler.h"

class CFile;

// Army slots a sender may command, bit k for slot k.
constexpr unsigned ORDER_ALL_SLOTS = 0xF;

class COrderInformation {
public:
    static constexpr int VERSION = 1;
    static constexpr int MAX_ARMY_SLOT = 3;
    static constexpr int MAX_DIVISION = 24;
    // Bytes of the stored record with its order.
    static constexpr unsigned RECORD_BYTES = 16 + COrder::RECORD_BYTES;

    COrderInformation() = default;
    COrderInformation(int nArmySlot, int nDivisionId, int nStartFrame, COrder* pOrder)
        : m_nArmySlot(nArmySlot), m_nDivisionId(nDivisionId), m_nStartFrame(nStartFrame), m_pOrder(pOrder)
    {
    }
    COrderInformation(const COrderInformation&) = delete;
    COrderInformation& operator=(const COrderInformation&) = delete;

    // A network battle reads every player's scheduled orders each frame: their memory is recycled.
    static void* operator new(std::size_t nBytes)
    {
        if (nBytes == sizeof(COrderInformation))
            return CBlockRecycler<sizeof(COrderInformation), alignof(COrderInformation)>::Take();
        return ::operator new(nBytes);
    }
    static void operator delete(void* p, std::size_t nBytes) noexcept
    {
        if (nBytes == sizeof(COrderInformation))
            CBlockRecycler<sizeof(COrderInformation), alignof(COrderInformation)>::Give(p);
        else
            ::operator delete(p);
    }

    // Slot, division and frame; the other's order copied into this one's (made first when missing).
    void CopyFrom(const COrderInformation& other);
    // Writes nothing and returns false without an order, so that a reader never meets a record
    // that lacks its order.
    bool Write(CFile& file);
    // Reads the record with its order and checks it for use: a slot among nAllowedSlots, a division
    // 0..24 for a division order, a frame not negative, a formation id not 0, a target within range.
    // Null on success, else the reason; the information is unchanged then.
    const char* ReadChecked(CFile& file, unsigned nAllowedSlots);
    // ReadChecked with the reason logged.
    bool Read(CFile& file, unsigned nAllowedSlots = ORDER_ALL_SLOTS);

    // 0..3; -1 for none.
    int m_nArmySlot = -1;
    // The division within the army; not used by army orders.
    int m_nDivisionId = -1;
    // The battle frame from which the order applies.
    int m_nStartFrame = -1;
    std::unique_ptr<COrder> m_pOrder;
    int m_nVersion = 0;
};

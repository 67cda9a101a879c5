// CMultiBttlFrameData: the orders of one lockstep frame of a network battle, and its record.
#pragma once

#include "MainCode/Units/OrderInformationList.h"

#include <cstdint>
#include <vector>

class CFile;

class CMultiBttlFrameData {
public:
    static constexpr int CURRENT_VERSION = 1;
    // A record without orders.
    static constexpr unsigned EMPTY_RECORD_BYTES = 40;
    // The spacing of frames a merged record may set.
    static constexpr int MIN_TICKS_BETWEEN_FRAMES = 1;
    static constexpr int MAX_TICKS_BETWEEN_FRAMES = 1000;

    CMultiBttlFrameData() = default;
    CMultiBttlFrameData(const CMultiBttlFrameData&) = delete;
    CMultiBttlFrameData& operator=(const CMultiBttlFrameData&) = delete;

    // Writes version 1; false when a write failed or an order entry lacks its order.
    bool Write(CFile& file);
    // Reads version 1, its orders through the checked order reader for the allowed army slots
    // (bit k for slot k). The frame number must not be negative; a merged record (the host's)
    // must set a spacing of 1..1000 ticks. Null on success, else the reason; the record is
    // unchanged then.
    const char* ReadChecked(CFile& file, unsigned nAllowedSlots, bool bMerged);
    // ReadChecked with the reason logged.
    bool Read(CFile& file, unsigned nAllowedSlots = ORDER_ALL_SLOTS, bool bMerged = false);

    // The record as a block of bytes for a network message.
    int GetWriteSize();
    // Fills exactly nBytes bytes; false (buffer untouched) when the record is not that size.
    bool WriteToBuffer(uint8_t* pBuffer, int nBytes);
    // Reads a block that holds the record and nothing more; on failure (logged) the record is
    // unchanged.
    bool ReadFromBuffer(const uint8_t* pBuffer, int nBytes, unsigned nAllowedSlots = ORDER_ALL_SLOTS,
                        bool bMerged = false);
    // Writes into a buffer the caller keeps, so that a battle's frames reuse one buffer.
    bool AppendTo(std::vector<uint8_t>& bytes);

    int32_t m_nFrameNumber = -1;
    // The main random stream's draw count when the record was made.
    int32_t m_nRandomDrawCount = 0;
    int32_t m_nTick = 0;
    COrderInformationList m_Orders;
    // Merged record: the spacing every player adopts.
    int32_t m_nTicksBetweenFrames = 0;
    // Joining player's record: the spacing it asks for.
    int32_t m_nRequestedTicksBetweenFrames = 0;
    // Written by the host, read by nobody.
    int32_t m_nHostValue = 0;
    int32_t m_nReserved = -1;
    int32_t m_nVersion = 0;

private:
    // The record's bytes into a block of GetWriteSize bytes.
    void PutBytes(uint8_t* pBuffer, int nOrders);
};

// CMultiBttlFrameData: the orders of one lockstep frame of a network battle, and its record.
#include "MainCode/Multiplayer/MultiBttlFrameData.h"

#include "System/File.h"
#include "System/Log.h"

#include <cstring>

// Turns the orders and timing values of one frame into a binary record and back, through a CFile
// or a plain byte buffer. For buffers, GetWriteSize measures the record and refuses a missing
// order, then PutBytes fills the space that AppendTo or WriteToBuffer provides. ReadFromBuffer
// goes through Read to ReadChecked on a temporary object and takes over the values only when the
// whole record is good. Write, PutBytes and ReadChecked must keep the same field order, so a
// changed field has to be changed in all three.
bool CMultiBttlFrameData::Write(CFile& file)
{
    m_nVersion = CURRENT_VERSION;
    // The orders are checked before the first byte goes out, so a missing one leaves the file
    // untouched.
    for (const auto& pInfo : m_Orders)
        if (pInfo->m_pOrder == nullptr) return false;
    bool bOk = file.WriteValue(m_nVersion);
    // The write stands before bOk, so it is attempted even after an earlier failure, while bOk
    // keeps that failure.
    bOk = file.WriteValue(m_nFrameNumber) && bOk;
    bOk = file.WriteValue(m_nRandomDrawCount) && bOk;
    bOk = m_Orders.Write(file) && bOk;
    bOk = file.WriteValue(m_nTicksBetweenFrames) && bOk;
    bOk = file.WriteValue(m_nRequestedTicksBetweenFrames) && bOk;
    bOk = file.WriteValue(m_nHostValue) && bOk;
    bOk = file.WriteValue(m_nTick) && bOk;
    bOk = file.WriteValue(m_nReserved) && bOk;
    return bOk && file.Ok();
}

// Returns null on success, otherwise the reason for the log. All values go into locals first, so a
// refused record leaves this object's fields unchanged.
const char* CMultiBttlFrameData::ReadChecked(CFile& file, unsigned nAllowedSlots, bool bMerged)
{
    int32_t nVersion = 0, nFrame = 0, nDraws = 0;
    if (!file.ReadValue(nVersion)) return "frame record cut short";
    if (nVersion != CURRENT_VERSION) {
        // The bytes themselves were read without error, so the file is marked failed by hand for
        // callers that look at its state.
        file.SetFailed();
        return "unknown frame record version";
    }
    file.ReadValue(nFrame);
    file.ReadValue(nDraws);
    if (!file.Ok()) return "frame record cut short";
    if (nFrame < 0) {
        file.SetFailed();
        return "negative frame number";
    }
    COrderInformationList orders;
    if (!orders.Read(file, nAllowedSlots)) return "orders do not read";
    int32_t nSpacing = 0, nRequested = 0, nHostValue = 0, nTick = 0, nReserved = 0;
    file.ReadValue(nSpacing);
    file.ReadValue(nRequested);
    file.ReadValue(nHostValue);
    file.ReadValue(nTick);
    file.ReadValue(nReserved);
    if (!file.Ok()) return "frame record cut short";
    // Only a merged record must have a spacing in range: 0 and 1001 are refused there, while an
    // unmerged record may carry either.
    if (bMerged && (nSpacing < MIN_TICKS_BETWEEN_FRAMES || nSpacing > MAX_TICKS_BETWEEN_FRAMES)) {
        file.SetFailed();
        return "merged spacing not 1..1000 ticks";
    }
    m_nVersion = nVersion;
    m_nFrameNumber = nFrame;
    m_nRandomDrawCount = nDraws;
    // The list is not cleared before this merge; ReadFromBuffer calls in on a fresh object.
    m_Orders.MergeFrom(orders);
    m_nTicksBetweenFrames = nSpacing;
    m_nRequestedTicksBetweenFrames = nRequested;
    m_nHostValue = nHostValue;
    m_nTick = nTick;
    m_nReserved = nReserved;
    return nullptr;
}

bool CMultiBttlFrameData::Read(CFile& file, unsigned nAllowedSlots, bool bMerged)
{
    const char* pszWhy = ReadChecked(file, nAllowedSlots, bMerged);
    if (pszWhy != nullptr) LOG_Write(LOG_LEVEL_BAD_INPUT, "Frame record: %s\n", pszWhy);
    return pszWhy == nullptr;
}

// The record's bytes are put down directly, field by field as Write puts them, in one block sized
// beforehand: a battle writes one record per frame and player.
namespace {

// Writes values one after another and moves on by the size of each. It knows no end, so the block
// must be large enough beforehand. The type of the value sets the byte count, which is why callers
// cast to fixed widths; memcpy allows for unaligned positions.
class CBytePen {
public:
    explicit CBytePen(uint8_t* pAt) : m_pAt(pAt) {}
    template <typename T>
    void Put(T value)
    {
        std::memcpy(m_pAt, &value, sizeof(T));
        m_pAt += sizeof(T);
    }

private:
    uint8_t* m_pAt;
};

} // namespace

int CMultiBttlFrameData::GetWriteSize()
{
    size_t nOrders = 0;
    for (const auto& pInfo : m_Orders) {
        // Zero means that the record cannot be written; a frame without orders still has the size
        // of the empty record.
        if (pInfo->m_pOrder == nullptr) return 0;
        ++nOrders;
    }
    return static_cast<int>(EMPTY_RECORD_BYTES + nOrders * COrderInformation::RECORD_BYTES);
}

// The buffer must hold GetWriteSize bytes, nOrders must equal the length of the list, and no order
// may be null, since each is dereferenced unchecked.
void CMultiBttlFrameData::PutBytes(uint8_t* pBuffer, int nOrders)
{
    m_nVersion = CURRENT_VERSION;
    CBytePen pen(pBuffer);
    pen.Put(int32_t(m_nVersion));
    pen.Put(m_nFrameNumber);
    pen.Put(m_nRandomDrawCount);
    pen.Put(int32_t(COrderInformationList::VERSION));
    pen.Put(int32_t(nOrders));
    for (const auto& pInfo : m_Orders) {
        COrder& order = *pInfo->m_pOrder;
        // The versions are set in the objects too, so that memory agrees with the bytes put down.
        pInfo->m_nVersion = COrderInformation::VERSION;
        order.m_nVersion = COrder::VERSION;
        pen.Put(int32_t(COrderInformation::VERSION));
        pen.Put(int32_t(pInfo->m_nArmySlot));
        pen.Put(int32_t(pInfo->m_nDivisionId));
        pen.Put(int32_t(pInfo->m_nStartFrame));
        pen.Put(int32_t(COrder::VERSION));
        pen.Put(int32_t(2));
        pen.Put(order.m_Facing.GetAngle());
        pen.Put(int32_t(order.m_nType));
        // This flag takes a single byte, so the fields after it no longer lie on four-byte steps.
        pen.Put(uint8_t(order.m_bArmyOrder ? 1 : 0));
        pen.Put(int32_t(order.m_nFormationId));
        pen.Put(order.m_ptTarget.x);
        pen.Put(order.m_ptTarget.y);
    }
    pen.Put(m_nTicksBetweenFrames);
    pen.Put(m_nRequestedTicksBetweenFrames);
    pen.Put(m_nHostValue);
    pen.Put(m_nTick);
    pen.Put(m_nReserved);
}

bool CMultiBttlFrameData::AppendTo(std::vector<uint8_t>& bytes)
{
    const int nSize = GetWriteSize();
    if (nSize == 0) return false;
    const size_t nStart = bytes.size();
    bytes.resize(nStart + static_cast<size_t>(nSize));
    // The address is taken after the resize, which may move the block. The order count is worked
    // back from the size: empty size plus three order sizes gives 3.
    PutBytes(bytes.data() + nStart, (nSize - static_cast<int>(EMPTY_RECORD_BYTES)) / static_cast<int>(COrderInformation::RECORD_BYTES));
    return true;
}

bool CMultiBttlFrameData::WriteToBuffer(uint8_t* pBuffer, int nBytes)
{
    const int nSize = GetWriteSize();
    // The length must match exactly; a larger buffer is refused as well.
    if (pBuffer == nullptr || nSize == 0 || nBytes != nSize) return false;
    PutBytes(pBuffer, (nSize - static_cast<int>(EMPTY_RECORD_BYTES)) / static_cast<int>(COrderInformation::RECORD_BYTES));
    return true;
}

bool CMultiBttlFrameData::ReadFromBuffer(const uint8_t* pBuffer, int nBytes, unsigned nAllowedSlots, bool bMerged)
{
    CFile file;
    if (pBuffer == nullptr || nBytes <= 0 || !file.OpenMemory(pBuffer, static_cast<size_t>(nBytes))) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Frame record: no bytes to read\n");
        return false;
    }
    CMultiBttlFrameData read;
    if (!read.Read(file, nAllowedSlots, bMerged)) return false;
    // A good record followed by further bytes is refused whole, before this object changes.
    if (file.GetBytesLeft() != 0) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Frame record: %u bytes after the record\n", file.GetBytesLeft());
        return false;
    }
    m_nVersion = read.m_nVersion;
    m_nFrameNumber = read.m_nFrameNumber;
    m_nRandomDrawCount = read.m_nRandomDrawCount;
    m_nTick = read.m_nTick;
    // The old orders go first, as merging alone would not replace the previous frame's list.
    m_Orders.Clear(true);
    m_Orders.MergeFrom(read.m_Orders);
    m_nTicksBetweenFrames = read.m_nTicksBetweenFrames;
    m_nRequestedTicksBetweenFrames = read.m_nRequestedTicksBetweenFrames;
    m_nHostValue = read.m_nHostValue;
    m_nReserved = read.m_nReserved;
    return true;
}

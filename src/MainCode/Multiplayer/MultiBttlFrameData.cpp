// CMultiBttlFrameData: the orders of one lockstep frame of a network battle, and its record.
#include "MainCode/Multiplayer/MultiBttlFrameData.h"

#include "System/File.h"
#include "System/Log.h"

#include <cstring>

bool CMultiBttlFrameData::Write(CFile& file)
{
    m_nVersion = CURRENT_VERSION;
    for (const auto& pInfo : m_Orders)
        if (pInfo->m_pOrder == nullptr) return false;
    bool bOk = file.WriteValue(m_nVersion);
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

const char* CMultiBttlFrameData::ReadChecked(CFile& file, unsigned nAllowedSlots, bool bMerged)
{
    int32_t nVersion = 0, nFrame = 0, nDraws = 0;
    if (!file.ReadValue(nVersion)) return "frame record cut short";
    if (nVersion != CURRENT_VERSION) {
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
    if (bMerged && (nSpacing < MIN_TICKS_BETWEEN_FRAMES || nSpacing > MAX_TICKS_BETWEEN_FRAMES)) {
        file.SetFailed();
        return "merged spacing not 1..1000 ticks";
    }
    m_nVersion = nVersion;
    m_nFrameNumber = nFrame;
    m_nRandomDrawCount = nDraws;
    while (std::unique_ptr<COrderInformation> pInfo = orders.PopFront()) m_Orders.InsertSorted(pInfo.release());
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

bool CMultiBttlFrameData::AppendTo(std::vector<uint8_t>& bytes)
{
    CFile file;
    file.OpenMemoryWrite();
    if (!Write(file)) return false;
    const std::vector<uint8_t>& written = file.GetMemory();
    bytes.insert(bytes.end(), written.begin(), written.end());
    return true;
}

int CMultiBttlFrameData::GetWriteSize()
{
    std::vector<uint8_t> bytes;
    return AppendTo(bytes) ? static_cast<int>(bytes.size()) : 0;
}

bool CMultiBttlFrameData::WriteToBuffer(uint8_t* pBuffer, int nBytes)
{
    std::vector<uint8_t> bytes;
    if (pBuffer == nullptr || !AppendTo(bytes) || nBytes < 0 || static_cast<size_t>(nBytes) != bytes.size())
        return false;
    std::memcpy(pBuffer, bytes.data(), bytes.size());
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
    if (file.GetBytesLeft() != 0) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Frame record: %u bytes after the record\n", file.GetBytesLeft());
        return false;
    }
    m_nVersion = read.m_nVersion;
    m_nFrameNumber = read.m_nFrameNumber;
    m_nRandomDrawCount = read.m_nRandomDrawCount;
    m_nTick = read.m_nTick;
    m_Orders.Clear(true);
    while (std::unique_ptr<COrderInformation> pInfo = read.m_Orders.PopFront()) m_Orders.InsertSorted(pInfo.release());
    m_nTicksBetweenFrames = read.m_nTicksBetweenFrames;
    m_nRequestedTicksBetweenFrames = read.m_nRequestedTicksBetweenFrames;
    m_nHostValue = read.m_nHostValue;
    m_nReserved = read.m_nReserved;
    return true;
}

// CHistory: a reign record of one ruler over one clan, or a head record, with its stored record.
#include "MainCode/Campaign/History.h"

#include <cstdint>
#include <cstring>

#include "System/File.h"
#include "System/Log.h"

namespace {
// Resets, compares, saves and loads one history record. Write emits version 7, while Read takes
// the fields common to versions 2 to 7 and then picks the castle rows and the head part by
// version. Fields that an older version lacks are left untouched, so a record should be fresh or
// Reset before Read. Read errors gather in the file's state, which Read judges once at the end.
constexpr int HISTORY_VERSION = 7;
// Version 5 stored the head part as a raw memory image that holds nothing usable.
constexpr unsigned OLD_HEAD_BLOCK_BYTES = 212;
} // namespace

CHistory::CHistory()
{
    Reset();
}

void CHistory::Reset()
{
    m_nID = -1;
    m_nPersonID = -1;
    m_nNationID = -1;
    m_StartDate = CDate();
    // Set before the copy below, so that both dates carry year 0.
    m_StartDate.SetYear(0);
    m_EndDate = m_StartDate;
    std::memset(m_nCounters, 0, sizeof m_nCounters);
    std::memset(m_anCastleCounters, 0, sizeof m_anCastleCounters);
    // The head date survives the reset; the other head fields return to their defaults.
    const CDate headDate = m_Head.m_Date;
    m_Head = CHistoryHead();
    m_Head.m_Date = headDate;
    m_nHeadNationID = -1;
    m_nHeadPersonID = -1;
}

bool CHistory::Write(CFile& file) const
{
    file.WriteValue(static_cast<int32_t>(HISTORY_VERSION));
    file.WriteValue(m_nID);
    file.WriteValue(m_nPersonID);
    file.WriteValue(m_nNationID);
    // The date is written through a temporary copy, so this const record cannot be changed by the
    // call.
    CDate(m_StartDate).Write(file);
    CDate(m_EndDate).Write(file);
    for (int n : m_nCounters) file.WriteValue(n);
    for (const auto& row : m_anCastleCounters)
        for (int n : row) file.WriteValue(n);
    CDate(m_Head.m_Date).Write(file);
    file.WriteValue(m_Head.m_nColourID);
    file.WriteValue(m_Head.m_nBannerID);
    file.WriteValue(m_Head.m_nTitle);
    m_Head.m_sNationName.Write(file);
    m_Head.m_sDataName.Write(file);
    m_Head.m_sPortrait.Write(file);
    m_Head.m_sName.Write(file);
    m_Head.m_sLocalName.Write(file);
    file.WriteValue(m_nHeadNationID);
    file.WriteValue(m_nHeadPersonID);
    return file.Ok();
}

// nRows must not exceed CASTLE_ROWS. Rows from nRows on keep their values.
void CHistory::ReadCastleRows(CFile& file, int nRows)
{
    for (int i = 0; i < nRows; ++i)
        for (int& n : m_anCastleCounters[i]) file.ReadValue(n);
}

void CHistory::ReadHeadPart(CFile& file, bool bWithLocalName)
{
    // A date that fails to read has to mark the file here, because this method returns nothing and
    // Read checks only file.Ok() afterwards.
    if (!m_Head.m_Date.Read(file)) file.SetFailed();
    file.ReadValue(m_Head.m_nColourID);
    file.ReadValue(m_Head.m_nBannerID);
    file.ReadValue(m_Head.m_nTitle);
    m_Head.m_sNationName.Read(file);
    m_Head.m_sDataName.Read(file);
    m_Head.m_sPortrait.Read(file);
    m_Head.m_sName.Read(file);
    // A version 6 head part ends here; the local name and the two head ids came with version 7.
    if (!bWithLocalName) return;
    m_Head.m_sLocalName.Read(file);
    file.ReadValue(m_nHeadNationID);
    file.ReadValue(m_nHeadPersonID);
}

bool CHistory::Read(CFile& file)
{
    int nVersion = 0;
    if (!file.ReadValue(nVersion)) return false;
    if (nVersion < 2 || nVersion > HISTORY_VERSION) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "History record in \"%s\": unknown version %d\n", file.GetPath().c_str(),
                  nVersion);
        file.SetFailed();
        return false;
    }
    file.ReadValue(m_nID);
    file.ReadValue(m_nPersonID);
    file.ReadValue(m_nNationID);
    if (!m_StartDate.Read(file) || !m_EndDate.Read(file)) file.SetFailed();
    for (int& n : m_nCounters) file.ReadValue(n);
    // Version 2 has no castle rows, version 3 has 36 and later versions have 37. A version 3
    // record therefore leaves the last row, index 36, as it was.
    if (nVersion == 3) ReadCastleRows(file, CASTLE_ROWS - 1);
    if (nVersion >= 4) ReadCastleRows(file, CASTLE_ROWS);
    // Read only to move past the block, so that whatever follows this record starts at the right
    // byte.
    if (nVersion == 5) {
        unsigned char block[OLD_HEAD_BLOCK_BYTES];
        file.Read(block, sizeof block);
    }
    if (nVersion >= 6) ReadHeadPart(file, nVersion >= 7);
    if (!file.Ok()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "History record in \"%s\": cut short or broken\n", file.GetPath().c_str());
        return false;
    }
    return true;
}

// Dates count by year and month alone; any other difference between two dates still leaves the
// records equal.
bool CHistory::operator==(const CHistory& other) const
{
    return m_nID == other.m_nID && m_nPersonID == other.m_nPersonID && m_nNationID == other.m_nNationID &&
           m_StartDate.GetYear() == other.m_StartDate.GetYear() &&
           m_StartDate.GetMonth() == other.m_StartDate.GetMonth() &&
           m_EndDate.GetYear() == other.m_EndDate.GetYear() && m_EndDate.GetMonth() == other.m_EndDate.GetMonth() &&
           std::memcmp(m_nCounters, other.m_nCounters, sizeof m_nCounters) == 0 &&
           std::memcmp(m_anCastleCounters, other.m_anCastleCounters, sizeof m_anCastleCounters) == 0 &&
           m_Head == other.m_Head && m_nHeadNationID == other.m_nHeadNationID &&
           m_nHeadPersonID == other.m_nHeadPersonID;
}

// CPositionedRecordList: a list of positioned records in file order, shared between the lists holding them.
#include "MainCode/Battlefield/PositionedRecordList.h"

#include <cstdint>

#include "Engine3D/RecordCheck.h"
#include "System/File.h"

namespace {
// Saves, loads and joins lists of shared markers. Each record writes and checks itself, while the
// list puts its own version and a count in front. Loading collects the records in a local list and
// joins them to the held ones only after the last has been read. This constant, the stored size of
// one record, must follow the layout in CPositionedRecord::Write.
constexpr unsigned POSITIONED_RECORD_BYTES = 40;
} // namespace

const CPositionedRecord* CPositionedRecordList::GetAt(int i) const
{
    if (i < 0 || i >= GetCount()) return nullptr;
    return m_Records[static_cast<size_t>(i)].get();
}

void CPositionedRecordList::AppendAll(const CPositionedRecordList& other)
{
    m_Records.insert(m_Records.end(), other.m_Records.begin(), other.m_Records.end());
}

bool CPositionedRecordList::Write(CFile& file) const
{
    file.WriteValue<int32_t>(1);
    file.WriteValue(static_cast<int32_t>(m_Records.size()));
    for (const Ptr& pRecord : m_Records) pRecord->Write(file);
    return file.Ok();
}

bool CPositionedRecordList::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion))
        return E3D_FailRecord(file, "Positioned record list", "cut short before its version");
    // Every stored list is version 1; another value means the bytes are not such a list.
    if (nVersion != 1) return E3D_FailRecord(file, "Positioned record list", "unknown version %d", nVersion);
    int nCount = 0;
    // The count is checked against the bytes left before any record is made: 3 records need 120
    // bytes, so a damaged count fails here and not deep in the loop.
    if (!file.ReadCount(nCount, POSITIONED_RECORD_BYTES))
        return E3D_FailRecord(file, "Positioned record list", "count negative or beyond the end");
    std::vector<Ptr> read;
    for (int i = 0; i < nCount; ++i) {
        auto pRecord = std::make_shared<CPositionedRecord>();
        if (!pRecord->Read(file))
            return E3D_FailRecord(file, "Positioned record list", "record %d of %d unreadable", i, nCount);
        read.push_back(std::move(pRecord));
    }
    m_Records.insert(m_Records.end(), read.begin(), read.end());
    return true;
}

// CTerrainObjRecordList: the terrain object placements of a battlefield info file, owned, in reading order.
#include "MainCode/Battlefield/TerrainObjRecordList.h"

#include <algorithm>
#include <cstdint>

#include "Engine3D/RecordCheck.h"
#include "System/File.h"

namespace {
// The shortest record (version 1): version, id, type, position, facing record.
constexpr unsigned MIN_OBJ_RECORD_BYTES = 28;
} // namespace

const CTerrainObjRecord* CTerrainObjRecordList::GetAt(int i) const
{
    if (i < 0 || i >= GetCount()) return nullptr;
    return m_Records[static_cast<size_t>(i)].get();
}

// Shares the range check of the const overload. Casting the const away is allowed because this
// object is itself not const.
CTerrainObjRecord* CTerrainObjRecordList::GetAt(int i)
{
    return const_cast<CTerrainObjRecord*>(static_cast<const CTerrainObjRecordList&>(*this).GetAt(i));
}

void CTerrainObjRecordList::Add(std::unique_ptr<CTerrainObjRecord> pRecord)
{
    // Keeping null out lets SortById, GetFirstFreeId and Write use the records without testing
    // them.
    if (pRecord) m_Records.push_back(std::move(pRecord));
}

// Only the owning pointers move, so record addresses stay valid while indexes change.
void CTerrainObjRecordList::SortById(bool bDescending)
{
    std::stable_sort(m_Records.begin(), m_Records.end(), [bDescending](const auto& a, const auto& b) {
        return bDescending ? a->m_nId > b->m_nId : a->m_nId < b->m_nId;
    });
}

// The list stays sorted afterwards, which also changes the order Write stores. Ids 7, 3, 12 become
// 12, 7, 3 and give 13; gaps such as 4 are not filled. If the largest id is -5, the result is -4.
int CTerrainObjRecordList::GetFirstFreeId()
{
    if (m_Records.empty()) return 0;
    SortById(true);
    return m_Records.front()->m_nId + 1;
}

bool CTerrainObjRecordList::Write(CFile& file) const
{
    file.WriteValue<int32_t>(1);
    file.WriteValue(static_cast<int32_t>(m_Records.size()));
    for (const auto& pRecord : m_Records) pRecord->Write(file);
    return file.Ok();
}

bool CTerrainObjRecordList::Read(CFile& file)
{
    Clear();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return E3D_FailRecord(file, "Terrain object list", "cut short before its version");
    if (nVersion != 1) return E3D_FailRecord(file, "Terrain object list", "unknown version %d", nVersion);
    int nCount = 0;
    // The count is held against the bytes left: 10 records need at least 280.
    if (!file.ReadCount(nCount, MIN_OBJ_RECORD_BYTES))
        return E3D_FailRecord(file, "Terrain object list", "count negative or beyond the end");
    // Records collect here and are freed if a later one fails. They reach m_Records only through
    // the swap after the last one is read.
    std::vector<std::unique_ptr<CTerrainObjRecord>> read;
    for (int i = 0; i < nCount; ++i) {
        auto pRecord = std::make_unique<CTerrainObjRecord>();
        if (!pRecord->Read(file))
            return E3D_FailRecord(file, "Terrain object list", "record %d of %d unreadable", i, nCount);
        read.push_back(std::move(pRecord));
    }
    m_Records.swap(read);
    return true;
}

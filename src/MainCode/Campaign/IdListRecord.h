// CAMPAIGN_ functions for the id form of the list records: int version 1, int count, count ids.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "System/File.h"

// Appends the stored ids. Another version, a count the bytes left cannot hold or a record cut short
// is logged (naming pszWhat), marks the file as failed and leaves ids as they were.
bool CAMPAIGN_ReadIdList(CFile& file, std::vector<int>& ids, const char* pszWhat);
void CAMPAIGN_WriteIdList(CFile& file, const std::vector<int>& ids);
// Reads the version and count of a list record whose entries follow; false (logged, file marked) on
// another version or a count the bytes left cannot hold with entries of nMinEntryBytes each.
bool CAMPAIGN_ReadListHeader(CFile& file, int& nCount, unsigned nMinEntryBytes, const char* pszWhat);

// The whole form of a list record: int version 1, the count of records, each record. Null entries
// are left out.
template <typename T, typename TAlloc>
void CAMPAIGN_WriteRecords(CFile& file, const std::list<T*, TAlloc>& list)
{
    int32_t nCount = 0;
    for (const T* pRecord : list)
        if (pRecord) ++nCount;
    file.WriteValue(static_cast<int32_t>(1));
    file.WriteValue(nCount);
    for (T* pRecord : list)
        if (pRecord) pRecord->Write(file);
}

// The id form of a list record: the ids of the records (null entries left out), then the ids still
// waiting for their records. getId gives a record's id.
template <typename T, typename TGetId, typename TAlloc>
void CAMPAIGN_WriteRecordIds(CFile& file, const std::list<T*, TAlloc>& list, const std::vector<int>& pendingIds,
                             TGetId getId)
{
    std::vector<int> ids;
    for (const T* pRecord : list)
        if (pRecord) ids.push_back(getId(*pRecord));
    ids.insert(ids.end(), pendingIds.begin(), pendingIds.end());
    CAMPAIGN_WriteIdList(file, ids);
}

// CAMPAIGN_ functions for the id form of the list records: int version 1, int count, count ids.
#include "MainCode/Campaign/IdListRecord.h"

#include <cstdint>

#include "System/File.h"
#include "System/Log.h"

namespace {
// Reads and writes the list form that opens with a version and a count. The header reader also
// serves lists of whole records, which pass their own smallest entry size; the id reader builds on
// it and appends to the caller's vector only once every id has been read.
constexpr int LIST_VERSION = 1;
}

bool CAMPAIGN_ReadListHeader(CFile& file, int& nCount, unsigned nMinEntryBytes, const char* pszWhat)
{
    nCount = 0;
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "%s in \"%s\": cut short before its version\n", pszWhat,
                  file.GetPath().c_str());
        return false;
    }
    if (nVersion != LIST_VERSION) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "%s in \"%s\": unknown version %d\n", pszWhat, file.GetPath().c_str(),
                  nVersion);
        // The version itself was read without error, so the file must be marked as failed by hand.
        file.SetFailed();
        return false;
    }
    if (!file.ReadCount(nCount, nMinEntryBytes)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "%s in \"%s\": count negative or beyond the end of the bytes\n",
                  pszWhat, file.GetPath().c_str());
        return false;
    }
    return true;
}

bool CAMPAIGN_ReadIdList(CFile& file, std::vector<int>& ids, const char* pszWhat)
{
    int nCount = 0;
    if (!CAMPAIGN_ReadListHeader(file, nCount, sizeof(int32_t), pszWhat)) return false;
    // The header check has already refused a negative count or one too large for the bytes left,
    // so the size is bounded by the file.
    std::vector<int> read(static_cast<size_t>(nCount));
    for (int& nId : read) file.ReadValue(nId);
    if (!file.Ok()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "%s in \"%s\": cut short\n", pszWhat, file.GetPath().c_str());
        return false;
    }
    // Appended, not assigned: ids from an earlier read stay in front.
    ids.insert(ids.end(), read.begin(), read.end());
    return true;
}

// Returns nothing; a caller learns of a failed write from file.Ok().
void CAMPAIGN_WriteIdList(CFile& file, const std::vector<int>& ids)
{
    file.WriteValue(static_cast<int32_t>(LIST_VERSION));
    file.WriteValue(static_cast<int32_t>(ids.size()));
    for (int nId : ids) file.WriteValue(static_cast<int32_t>(nId));
}

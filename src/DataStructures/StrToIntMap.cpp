// CStrToIntMap: an ordered map from 8-bit texts to ints and its record.
#include "DataStructures/StrToIntMap.h"

#include <string_view>

#include "DataStructures/MapRecord.h"

// Stores and finds ints by text in one ordered map, and hands that same map to the shared record
// functions for saving and loading.
void CStrToIntMap::Set(const char* pszText, int32_t nValue)
{
    if (pszText == nullptr) return;
    m_entries.insert_or_assign(std::string(pszText), nValue);
}

bool CStrToIntMap::Lookup(const char* pszText, int32_t& nValue) const
{
    if (pszText == nullptr) return false;
    // The map's transparent std::less<> compares the view directly, so a lookup builds no
    // temporary std::string.
    const auto it = m_entries.find(std::string_view(pszText));
    if (it == m_entries.end()) return false;
    nValue = it->second;
    return true;
}

bool CStrToIntMap::Write(CFile& file) const
{
    return MAP_WriteRecord(file, m_entries);
}

bool CStrToIntMap::Read(CFile& file)
{
    return MAP_ReadRecord(file, m_entries, "CStrToIntMap", sizeof(int32_t) + 1);
}

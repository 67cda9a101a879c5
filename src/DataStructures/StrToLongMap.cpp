// CStrToLongMap: an ordered map from 8-bit texts to 32-bit longs and its record.
#include "DataStructures/StrToLongMap.h"

#include <string_view>

#include "DataStructures/MapRecord.h"

// Keeps 32-bit values by text in one container, which the shared record functions write out and
// fill again.
void CStrToLongMap::Set(const char* pszText, int32_t nValue)
{
    if (pszText == nullptr) return;
    // Setting "a" to 1 and then to 2 leaves one entry holding 2.
    m_entries.insert_or_assign(std::string(pszText), nValue);
}

bool CStrToLongMap::Lookup(const char* pszText, int32_t& nValue) const
{
    if (pszText == nullptr) return false;
    const auto it = m_entries.find(std::string_view(pszText));
    // A miss returns before nValue is touched, so the caller's preset value survives.
    if (it == m_entries.end()) return false;
    nValue = it->second;
    return true;
}

bool CStrToLongMap::Write(CFile& file) const
{
    return MAP_WriteRecord(file, m_entries);
}

bool CStrToLongMap::Read(CFile& file)
{
    return MAP_ReadRecord(file, m_entries, "CStrToLongMap", sizeof(int32_t) + 1);
}

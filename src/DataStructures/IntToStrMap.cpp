// CIntToStrMap: an ordered map from int ids to 8-bit texts and its record.
#include "DataStructures/IntToStrMap.h"

#include "DataStructures/MapRecord.h"
#include "DataStructures/StrUtil.h"

// Wraps an ordered map whose lookups copy the text out to the caller, and whose record is written
// and read by the MAP_ functions shared with other keyed maps.
void CIntToStrMap::Set(int32_t nKey, const char* pszText)
{
    m_entries.insert_or_assign(nKey, pszText != nullptr ? pszText : "");
}

bool CIntToStrMap::Lookup(int32_t nKey, char* pBuffer, size_t nSize) const
{
    const auto it = m_entries.find(nKey);
    if (it == m_entries.end()) return false;
    return STR_CopyToBuffer(pBuffer, nSize, it->second);
}

bool CIntToStrMap::Lookup(int32_t nKey, std::string& text) const
{
    const auto it = m_entries.find(nKey);
    if (it == m_entries.end()) return false;
    text = it->second;
    return true;
}

bool CIntToStrMap::Write(CFile& file) const
{
    return MAP_WriteRecord(file, m_entries);
}

bool CIntToStrMap::Read(CFile& file)
{
    // The smallest entry takes 5 bytes: a 4-byte key and the zero that ends an empty text.
    return MAP_ReadRecord(file, m_entries, "CIntToStrMap", sizeof(int32_t) + 1);
}

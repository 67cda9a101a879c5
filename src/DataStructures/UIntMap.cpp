// CUIntMap: an ordered map from unsigned ids to ints and its record.
#include "DataStructures/UIntMap.h"

#include "DataStructures/MapRecord.h"

bool CUIntMap::Lookup(uint32_t nKey, int32_t& nValue) const
{
    const auto it = m_entries.find(nKey);
    if (it == m_entries.end()) return false;
    nValue = it->second;
    return true;
}

bool CUIntMap::Write(CFile& file) const
{
    return MAP_WriteRecord(file, m_entries);
}

bool CUIntMap::Read(CFile& file)
{
    return MAP_ReadRecord(file, m_entries, "CUIntMap", sizeof(uint32_t) + sizeof(int32_t));
}

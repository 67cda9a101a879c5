// CWideStrToIntMap: an ordered map from 16-bit texts to ints.
#include "DataStructures/WideStrToIntMap.h"

#include <string_view>

void CWideStrToIntMap::Set(const char16_t* pszText, int32_t nValue)
{
    // Constructing a std::u16string from a null pointer is undefined, hence the early return.
    if (pszText == nullptr) return;
    m_entries.insert_or_assign(std::u16string(pszText), nValue);
}

bool CWideStrToIntMap::Lookup(const char16_t* pszText, int32_t& nValue) const
{
    if (pszText == nullptr) return false;
    // The map's std::less<> comparator accepts a view, so the search builds no temporary string.
    const auto it = m_entries.find(std::u16string_view(pszText));
    if (it == m_entries.end()) return false;
    nValue = it->second;
    return true;
}

// CWideStringList: an ordered list of 16-bit texts.
#include "DataStructures/WideStringList.h"

void CWideStringList::AddString(const char16_t* pszText)
{
    m_texts.emplace_back(pszText != nullptr ? pszText : u"");
}

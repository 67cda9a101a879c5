// CMyString: an 8-bit text with its record reader and writer.
#include "DataStructures/MyString.h"

#include <algorithm>

#include "System/File.h"
#include "System/Log.h"

// Wraps a std::string so that null pointers are accepted wherever a C text comes in, and count as
// empty. Left and Right clamp their lengths and return new texts, while Write and Read pass the
// text through CFile.
CMyString::CMyString(const char* pszText)
{
    if (pszText != nullptr) m_strText = pszText;
}

CMyString& CMyString::operator=(const char* pszText)
{
    if (pszText == nullptr) {
        m_strText.clear();
    } else {
        m_strText = pszText;
    }
    return *this;
}

CMyString CMyString::Left(int n) const
{
    if (n <= 0) return CMyString();
    return CMyString(m_strText.substr(0, static_cast<size_t>(n)).c_str());
}

CMyString CMyString::Right(int n) const
{
    if (n <= 0) return CMyString();
    // Without the clamp the subtraction below would wrap round and substr would throw. For "abc"
    // and n = 5 the count is 3, so the whole text is returned.
    const size_t nCount = std::min(static_cast<size_t>(n), m_strText.size());
    return CMyString(m_strText.substr(m_strText.size() - nCount).c_str());
}

CMyString& CMyString::operator+=(const char* pszText)
{
    if (pszText != nullptr) m_strText += pszText;
    return *this;
}

bool CMyString::Compare(const char* pszText) const
{
    return m_strText == (pszText != nullptr ? pszText : "");
}

bool CMyString::Write(CFile& file) const
{
    return file.WriteFormatted(m_strText.c_str());
}

bool CMyString::Read(CFile& file)
{
    if (file.ReadString(m_strText, MAX_READ_LENGTH)) return true;
    // Drops the old text or whatever the failed read left behind, so the result is empty either
    // way.
    m_strText.clear();
    LOG_Write(LOG_LEVEL_BAD_INPUT,
              "CMyString: text cut short or longer than %zu characters in \"%s\"\n",
              MAX_READ_LENGTH, file.GetPath().c_str());
    return false;
}

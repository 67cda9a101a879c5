// CMyWideString: a 16-bit text with its record reader and writer.
#include "DataStructures/MyWideString.h"

#include "System/File.h"
#include "System/Log.h"

// Holds a 16-bit text that a null pointer leaves or makes empty, so other code need not test for
// null, and moves it to and from a record file.
CMyWideString::CMyWideString(const char16_t* pszText)
{
    if (pszText != nullptr) m_strText = pszText;
}

CMyWideString& CMyWideString::operator=(const char16_t* pszText)
{
    if (pszText == nullptr) {
        m_strText.clear();
    } else {
        m_strText = pszText;
    }
    return *this;
}

bool CMyWideString::Write(CFile& file) const
{
    return file.WriteFormattedWide(m_strText.c_str());
}

bool CMyWideString::Read(CFile& file)
{
    if (file.ReadWideString(m_strText, MAX_READ_LENGTH)) return true;
    // A failed read drops the old text too, so a caller that ignores the false result finds an
    // empty text, not a stale or partial one.
    m_strText.clear();
    LOG_Write(LOG_LEVEL_BAD_INPUT,
              "CMyWideString: text cut short or longer than %zu units in \"%s\"\n",
              MAX_READ_LENGTH, file.GetPath().c_str());
    return false;
}

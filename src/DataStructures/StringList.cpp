// CStringList: an ordered list of 8-bit texts and its record.
#include "DataStructures/StringList.h"

#include <iterator>
#include <utility>

#include "DataStructures/StrUtil.h"
#include "System/File.h"
#include "System/Log.h"

// A null pointer is stored as an empty text, so every call raises the count by one and the indexes
// stay in step with the calls.
void CStringList::AddString(const char* pszText)
{
    m_texts.emplace_back(pszText != nullptr ? pszText : "");
}

bool CStringList::GetLast(char* pBuffer, size_t nSize) const
{
    if (m_texts.empty()) return false;
    return STR_CopyToBuffer(pBuffer, nSize, m_texts.back());
}

bool CStringList::GetAt(int nIndex, char* pBuffer, size_t nSize) const
{
    if (nIndex < 0 || nIndex > GetCount()) return false;
    // With three texts, index 3 equals the count and gives the same text as index 2. In an empty
    // list index 0 equals the count too, and GetLast then returns false before touching the
    // buffer.
    if (nIndex == GetCount()) return GetLast(pBuffer, nSize);
    return STR_CopyToBuffer(pBuffer, nSize, m_texts[static_cast<size_t>(nIndex)]);
}

bool CStringList::Write(CFile& file) const
{
    bool bOk = file.WriteValue<int32_t>(VERSION) && file.WriteValue<int32_t>(GetCount());
    // After the first failed write bOk stays false, so the remaining texts are skipped.
    for (const std::string& text : m_texts) bOk = bOk && file.WriteFormatted(text.c_str());
    return bOk;
}

bool CStringList::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT,
                  "CStringList: record cut short before its version in \"%s\"\n",
                  file.GetPath().c_str());
        return false;
    }
    if (nVersion != VERSION) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CStringList: unknown version %d in \"%s\"\n",
                  nVersion, file.GetPath().c_str());
        // The version itself was read without trouble, so the failure has to be marked on the file
        // explicitly.
        file.SetFailed();
        return false;
    }
    int nCount = 0;
    if (!file.ReadCount(nCount, 1)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CStringList: bad or missing text count in \"%s\"\n",
                  file.GetPath().c_str());
        return false;
    }
    // The texts gather in a local vector and reach m_texts only once all of them are read, so a
    // record that breaks at text 5 of 10 adds nothing.
    std::vector<std::string> texts;
    for (int i = 0; i < nCount; ++i) {
        std::string text;
        if (!file.ReadString(text, MAX_TEXT_LENGTH)) {
            LOG_Write(LOG_LEVEL_BAD_INPUT,
                      "CStringList: text %d of %d cut short or over %zu characters in \"%s\"\n",
                      i, nCount, MAX_TEXT_LENGTH, file.GetPath().c_str());
            return false;
        }
        texts.push_back(std::move(text));
    }
    if (!file.Ok()) return false;
    m_texts.insert(m_texts.end(), std::make_move_iterator(texts.begin()),
                   std::make_move_iterator(texts.end()));
    return true;
}

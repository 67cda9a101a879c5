// CStringList: an ordered list of 8-bit texts, stored as a versioned record.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CFile;

class CStringList {
public:
    void AddString(const char* pszText);
    void Clear() { m_texts.clear(); }
    int GetCount() const { return static_cast<int>(m_texts.size()); }

    // Copies the last text into the buffer; false for an empty list or a text that does not fit.
    bool GetLast(char* pBuffer, size_t nSize) const;
    // Index counts from 0; an index equal to the count gives the last text (callers drawing
    // 1..count rely on it). A negative index or one above the count gives false and leaves the
    // buffer unchanged; a text that does not fit gives false and an empty buffer.
    bool GetAt(int nIndex, char* pBuffer, size_t nSize) const;

    auto begin() const { return m_texts.begin(); }
    auto end() const { return m_texts.end(); }

    bool Write(CFile& file) const;
    // Appends the stored texts to the list. On any failure (unknown version, bad count, a text
    // cut short or longer than MAX_TEXT_LENGTH) the list is left as it was, the file is marked as
    // failed and the result is false.
    bool Read(CFile& file);

    static constexpr int VERSION = 1;
    static constexpr size_t MAX_TEXT_LENGTH = 515;

private:
    std::vector<std::string> m_texts;
};

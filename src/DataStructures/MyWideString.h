// CMyWideString: a 16-bit (UTF-16) text that records store zero-terminated.
#pragma once

#include <cstddef>
#include <string>

class CFile;

class CMyWideString {
public:
    CMyWideString() = default;
    CMyWideString(const char16_t* pszText);
    CMyWideString(const CMyWideString& other) = default;
    CMyWideString& operator=(const CMyWideString& other) = default;
    CMyWideString& operator=(const char16_t* pszText);
    virtual ~CMyWideString() = default;

    int GetLength() const { return static_cast<int>(m_strText.size()); }
    const char16_t* GetBuffer() const { return m_strText.c_str(); }
    const std::u16string& GetText() const { return m_strText; }

    // The UTF-16 units and a zero unit, written unchanged.
    bool Write(CFile& file) const;
    // Reads units up to the zero unit, at most MAX_READ_LENGTH of them. A text cut short by the end
    // of the file, or longer than that, is a failed read that leaves the text empty.
    bool Read(CFile& file);

    static constexpr size_t MAX_READ_LENGTH = 65535;

private:
    std::u16string m_strText;
};

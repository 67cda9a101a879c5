// CMyString: an 8-bit (Windows-1252) text that records store zero-terminated.
#pragma once

#include <cstddef>
#include <string>

class CFile;

class CMyString {
public:
    CMyString() = default;
    CMyString(const char* pszText);
    CMyString(const CMyString& other) = default;
    CMyString& operator=(const CMyString& other) = default;
    CMyString& operator=(const char* pszText);
    virtual ~CMyString() = default;

    int GetLength() const { return static_cast<int>(m_strText.size()); }
    const char* GetBuffer() const { return m_strText.c_str(); }
    const std::string& GetText() const { return m_strText; }

    // The first / last min(n, length) characters; empty for n <= 0.
    CMyString Left(int n) const;
    CMyString Right(int n) const;

    CMyString& operator+=(const char* pszText);
    // True when the texts are equal byte for byte (a null text equals the empty text).
    bool Compare(const char* pszText) const;
    bool operator==(const CMyString& other) const { return m_strText == other.m_strText; }

    // The text and its zero byte, written unchanged (a '%' is not a directive).
    bool Write(CFile& file) const;
    // Reads a zero-terminated text of at most MAX_READ_LENGTH characters. A text cut short by the
    // end of the file, or longer than that, is a failed read that leaves the text empty.
    bool Read(CFile& file);

    static constexpr size_t MAX_READ_LENGTH = 65535;

private:
    std::string m_strText;
};

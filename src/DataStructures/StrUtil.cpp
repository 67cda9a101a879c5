// STR_ functions: the Windows-1252 table, text conversions and bounded copies.
#include "DataStructures/StrUtil.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Unicode characters of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> CP1252_HIGH_CONTROLS = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Converts text between Windows-1252 bytes and UTF-16 units, and copies text into fixed buffers.
// Both directions share one table for bytes 0x80 to 0x9F; other bytes equal their unit. Narrowing
// turns a surrogate pair into a single '?', so its result can be shorter than the input. Buffer
// sizes count the terminating zero.
bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Converts one character starting at text[i] and returns how many units it took (1 or 2).
size_t NarrowOne(std::u16string_view text, size_t i, char& c)
{
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        c = '?';
        return 2;
    }
    c = STR_WideToChar(text[i]);
    return 1;
}

size_t WideLength(const char16_t* pWide)
{
    size_t n = 0;
    while (pWide[n] != 0) ++n;
    return n;
}

}  // namespace

char16_t STR_CharToWide(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && byte <= 0x9F) return CP1252_HIGH_CONTROLS[byte - 0x80];
    return byte;
}

char STR_WideToChar(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
    // Searches the table in reverse: 0x20AC at index 0 gives 0x80. Its entries are all different,
    // so every byte survives widening and narrowing again.
    for (size_t i = 0; i < CP1252_HIGH_CONTROLS.size(); ++i) {
        if (CP1252_HIGH_CONTROLS[i] == u) return static_cast<char>(0x80 + i);
    }
    return '?';
}

void STR_ToWide(char16_t* pWide, const char* pszText, int nLength)
{
    if (pWide == nullptr || pszText == nullptr) return;
    const size_t nTextLength = std::strlen(pszText);
    // With -1 the caller vouches that the buffer holds the whole text and its zero.
    if (nLength == -1) nLength = static_cast<int>(nTextLength + 1);
    if (nLength <= 0) return;
    const size_t nCount = std::min(nTextLength, static_cast<size_t>(nLength - 1));
    for (size_t i = 0; i < nCount; ++i) pWide[i] = STR_CharToWide(pszText[i]);
    pWide[nCount] = 0;
    // Zeroes the last unit too, so nLength must not exceed the real buffer: with "abc" and 10,
    // units 3 and 9 become 0 while 4 to 8 keep their old content.
    pWide[nLength - 1] = 0;
}

void STR_ToNarrow(char* pszText, const char16_t* pWide, int nLength)
{
    if (pszText == nullptr || pWide == nullptr) return;
    const std::u16string_view wide(pWide, WideLength(pWide));
    if (nLength == -1) nLength = static_cast<int>(wide.size() + 1);
    if (nLength <= 0) return;
    const size_t nMax = static_cast<size_t>(nLength - 1);
    size_t nOut = 0;
    // i counts units read and nOut bytes written; they drift apart at each surrogate pair.
    for (size_t i = 0; i < wide.size() && nOut < nMax; ++nOut) {
        i += NarrowOne(wide, i, pszText[nOut]);
    }
    pszText[nOut] = 0;
    pszText[nLength - 1] = 0;
}

std::u16string STR_ToWideString(std::string_view text)
{
    std::u16string wide(text.size(), u'\0');
    for (size_t i = 0; i < text.size(); ++i) wide[i] = STR_CharToWide(text[i]);
    return wide;
}

std::string STR_ToNarrowString(std::u16string_view text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char c = 0;
        i += NarrowOne(text, i, c);
        narrow.push_back(c);
    }
    return narrow;
}

bool STR_CopyToBuffer(char* pBuffer, size_t nSize, std::string_view text)
{
    if (pBuffer == nullptr || nSize == 0) return false;
    // Text that does not fit with its zero is refused, not cut: size 4 takes "abc", but "abcd"
    // leaves an empty string.
    if (text.size() >= nSize) {
        pBuffer[0] = 0;
        return false;
    }
    std::memcpy(pBuffer, text.data(), text.size());
    pBuffer[text.size()] = 0;
    return true;
}

// STR_ functions: conversions between Windows-1252 8-bit text and UTF-16, and bounded copies.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The 8-bit code page is always Windows-1252, whatever the machine's locale. The five bytes that
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of
// the same number, so every byte converts to one unit and back unchanged.
char16_t STR_CharToWide(char c);
// Characters that Windows-1252 cannot show (surrogates included) become '?'.
char STR_WideToChar(char16_t u);

// Converts pszText into pWide: at most nLength - 1 units, followed by a zero, and element
// nLength - 1 is always zero. nLength -1 means strlen(pszText) + 1 (the caller's buffer must hold
// the whole text). Nothing happens for a null pointer or nLength 0 or below -1.
void STR_ToWide(char16_t* pWide, const char* pszText, int nLength);
// The reverse: at most nLength - 1 bytes, a zero after them and at element nLength - 1; -1 means
// the wide text's length + 1. A surrogate pair is one character and becomes a single '?'.
void STR_ToNarrow(char* pszText, const char16_t* pWide, int nLength);

// Whole-text forms for callers that hold no fixed buffer.
std::u16string STR_ToWideString(std::string_view text);
std::string STR_ToNarrowString(std::u16string_view text);

// Copies text and its zero into a buffer of nSize bytes. A text that does not fit is not cut: the
// buffer receives an empty text and the result is false (a cut file name or key would silently
// name something else).
bool STR_CopyToBuffer(char* pBuffer, size_t nSize, std::string_view text);

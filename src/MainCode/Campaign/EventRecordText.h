// EVENT_ functions: the text fields of the event database's records, zero-terminated or in fixed fields.
#pragma once

class CFile;
class CMyString;

// A text of an older record version: a field of nBytes bytes holding the text up to its first zero
// byte (all of them when it has none). False, the text empty and the file marked, when cut short.
bool EVENT_ReadFixedText(CFile& file, unsigned nBytes, CMyString& text);
// A text of the current versions (zero-terminated) or of an older one (a fixed field of nFixedBytes).
bool EVENT_ReadText(CFile& file, bool bFixed, unsigned nFixedBytes, CMyString& text);

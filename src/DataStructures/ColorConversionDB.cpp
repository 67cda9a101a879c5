// CColorConversionDB: the colour-conversion table, its look-up by name and its record.
#include "DataStructures/ColorConversionDB.h"

#include "System/File.h"
#include "System/Log.h"

namespace {
// Keeps a list of colour conversions that callers reach by index or by their composed name, and
// stores it as a version, a count and the conversions in order. Write and Read leave each entry's
// record to CColorConversion. Read builds the new list aside and moves it in at the end, so a
// failure leaves the table empty rather than half filled.
constexpr int32_t TABLE_VERSION = 1;
// Version, pair count and two empty names.
constexpr unsigned MIN_CONVERSION_BYTES = 4 + 4 + 1 + 1;

// Letter case compared the ASCII way, as the names are plain ASCII colour names.
bool EqualsIgnoringCase(const char* a, const char* b)
{
    // Only A to Z change, 'Q' (81) becoming 'q' (113); the unsigned parameter keeps bytes above
    // 127 from turning negative.
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
    for (; *a && *b; ++a, ++b)
        if (lower(static_cast<unsigned char>(*a)) != lower(static_cast<unsigned char>(*b))) return false;
    // The loop ends with the shorter text, so the two are equal only if both ended there: "Red"
    // against "Redder" compares 0 with 'd'.
    return *a == *b;
}
}  // namespace

// The pointer leads into the vector, so Add, Clear or Read can invalidate it.
const CColorConversion* CColorConversionDB::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
    return &m_conversions[nIndex];
}

int CColorConversionDB::FindByName(const char* pszName) const
{
    if (!pszName) return -1;
    // Each name is composed anew for the comparison, so the cost grows with the table; of
    // duplicate names the lowest index wins.
    for (int i = 0; i < GetCount(); ++i)
        if (EqualsIgnoringCase(m_conversions[i].GetName().GetBuffer(), pszName)) return i;
    return -1;
}

bool CColorConversionDB::Write(CFile& file) const
{
    file.WriteValue(TABLE_VERSION);
    file.WriteValue(static_cast<int32_t>(m_conversions.size()));
    for (const CColorConversion& conversion : m_conversions) conversion.Write(file);
    return true;
}

bool CColorConversionDB::Read(CFile& file)
{
    Clear();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion) || nVersion != TABLE_VERSION) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Colour conversion table: missing or unknown version %d\n", nVersion);
        file.SetFailed();
        return false;
    }
    int nCount = 0;
    if (!file.ReadCount(nCount, MIN_CONVERSION_BYTES)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Colour conversion table: bad conversion count\n");
        return false;
    }
    std::vector<CColorConversion> conversions(nCount);
    for (int i = 0; i < nCount; ++i) {
        // Conversions vary in length with their names, so after an unreadable one the start of the
        // next is unknown and reading stops.
        if (!conversions[i].Read(file)) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Colour conversion table: conversion %d of %d unreadable\n", i, nCount);
            return false;
        }
    }
    m_conversions = std::move(conversions);
    return true;
}

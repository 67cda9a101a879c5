// CEventDatabase: the campaign's scripted events, in the least form the campaign record needs: an
// empty database written and read in its stored layout, so that campaign records carry its place.
#include "MainCode/Campaign/EventDatabase.h"

#include <cstdint>
#include <initializer_list>

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

namespace {
constexpr int32_t EVENT_DATABASE_VERSION = 1;

void WriteInts(CFile& file, std::initializer_list<int32_t> values)
{
    for (int32_t n : values) file.WriteValue(n);
}

// Reads version 1, then the given header ints and an empty count.
bool ReadEmptyPart(CFile& file, int nHeaderInts, const char* pszPart)
{
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    file.ReadValue(nVersion);
    for (int i = 0; i < nHeaderInts; ++i) {
        int32_t nDropped = 0;
        file.ReadValue(nDropped);
    }
    int32_t nCount = 0;
    file.ReadValue(nCount);
    if (!file.Ok()) return RECORD_Fail(file, pszPart, nStart, "cut short");
    if (nVersion != 1) return RECORD_FailVersion(file, pszPart, nStart, nVersion);
    if (nCount != 0) return RECORD_Fail(file, pszPart, nStart, "entries this build does not keep");
    return true;
}

void WriteEmptyHolder(CFile& file)
{
    // Version, next id, then the names-to-ids, ids-to-names, name and info maps, all empty.
    WriteInts(file, {1, -1, 1, 0, 1, 0, 1, 0, 1, 0});
}

bool ReadEmptyHolder(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    int32_t anHeader[2] = {};
    file.ReadValue(anHeader);
    if (!file.Ok()) return RECORD_Fail(file, "Event function map", nStart, "cut short");
    if (anHeader[0] != 1) return RECORD_FailVersion(file, "Event function map", nStart, anHeader[0]);
    for (const char* pszMap : {"Event names map", "Event ids map", "Event name list", "Event info map"})
        if (!ReadEmptyPart(file, 0, pszMap)) return false;
    return true;
}
} // namespace

bool CEventDatabase::Write(CFile& file) const
{
    file.WriteValue(EVENT_DATABASE_VERSION);
    WriteInts(file, {1, -1, 0});
    WriteInts(file, {1, -1, 0});
    WriteEmptyHolder(file);
    WriteEmptyHolder(file);
    return file.Ok();
}

bool CEventDatabase::Read(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, "Event database", nStart, "cut short");
    if (nVersion != EVENT_DATABASE_VERSION) return RECORD_FailVersion(file, "Event database", nStart, nVersion);
    return ReadParts(file);
}

bool CEventDatabase::ReadParts(CFile& file)
{
    return ReadEmptyPart(file, 1, "Event definition list") && ReadEmptyPart(file, 1, "Event instance list") &&
           ReadEmptyHolder(file) && ReadEmptyHolder(file);
}

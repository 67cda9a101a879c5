// CIntSet: an ordered set of distinct ints (treaty partners, enemies) with its stored record.
#include "MainCode/Campaign/IntSet.h"

#include <cstdint>

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

namespace {
// Stores a set of distinct ints as a version, a count and the values, and reads it back into an
// emptied set. Both versions Read accepts share one layout, so no branch on the version follows
// its check.
constexpr int32_t INT_SET_VERSION = 2;
}

bool CIntSet::Write(CFile& file) const
{
    file.WriteValue(INT_SET_VERSION);
    file.WriteValue(static_cast<int32_t>(m_Values.size()));
    for (int n : m_Values) file.WriteValue(static_cast<int32_t>(n));
    return file.Ok();
}

bool CIntSet::Read(CFile& file)
{
    m_Values.clear();
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, "Int set", nStart, "cut short");
    if (nVersion != 1 && nVersion != 2) return RECORD_FailVersion(file, "Int set", nStart, nVersion);
    int nCount = 0;
    if (!file.ReadCount(nCount, sizeof(int32_t))) return RECORD_Fail(file, "Int set", nStart, "bad count");
    // Single reads go untested here; the check after the loop catches a short record and empties
    // the set, so no partial set survives.
    for (int i = 0; i < nCount; ++i) {
        int32_t n = 0;
        file.ReadValue(n);
        m_Values.insert(n);
    }
    if (!file.Ok()) {
        m_Values.clear();
        return RECORD_Fail(file, "Int set", nStart, "cut short");
    }
    return true;
}

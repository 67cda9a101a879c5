// CActionFnInfo: the event action record, written in version 3 and read in versions 1 to 3.
#include "MainCode/Campaign/ActionFnInfo.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

namespace {
// Stores an event action as a run of fields and loads it back, with the flag groups split around
// the description. Write lays out the newest form. Read takes the version first and lets it choose
// between texts read by CMyString and fixed-width fields, and whether group C has a tail.
// ReadFlags and ReadTailFlags mirror the two flag blocks of Write, so both sides must change
// together.
const char* const RECORD_NAME = "Event action function";
// Flags A, B and C up to these counts come before the description; the rest follow it.
constexpr int HEAD_A = 8;
constexpr int HEAD_B = 14;
constexpr int HEAD_C = 6;
} // namespace

// The defaulted copy constructor takes the version along, while this leaves the target's own. A
// new field must be added here by hand.
CActionFnInfo& CActionFnInfo::operator=(const CActionFnInfo& other)
{
    if (this == &other) return *this;
    m_nActionId = other.m_nActionId;
    m_nSecondValue = other.m_nSecondValue;
    m_strName = other.m_strName;
    std::copy(std::begin(other.m_abFlagsA), std::end(other.m_abFlagsA), m_abFlagsA);
    std::copy(std::begin(other.m_abFlagsB), std::end(other.m_abFlagsB), m_abFlagsB);
    std::copy(std::begin(other.m_abFlagsC), std::end(other.m_abFlagsC), m_abFlagsC);
    m_strDescription = other.m_strDescription;
    return *this;
}

bool CActionFnInfo::Write(CFile& file)
{
    m_nVersion = CURRENT_VERSION;
    file.WriteValue(m_nVersion);
    file.WriteValue(m_nActionId);
    file.WriteValue(m_nSecondValue);
    m_strName.Write(file);
    file.Write(m_abFlagsA, HEAD_A);
    file.Write(m_abFlagsB, HEAD_B);
    file.Write(m_abFlagsC, HEAD_C);
    m_strDescription.Write(file);
    // Two bytes are left in each group: 10 - 8, 16 - 14 and 8 - 6.
    file.Write(m_abFlagsA + HEAD_A, FLAGS_A - HEAD_A);
    file.Write(m_abFlagsB + HEAD_B, FLAGS_B - HEAD_B);
    file.Write(m_abFlagsC + HEAD_C, FLAGS_C - HEAD_C);
    return true;
}

bool CActionFnInfo::Read(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    if (!file.ReadValue(m_nVersion)) return RECORD_Fail(file, RECORD_NAME, nStart, "cut short");
    // Checked before the other fields because the version decides their layout; on failure they
    // keep their old values.
    if (m_nVersion < 1 || m_nVersion > CURRENT_VERSION) return RECORD_FailVersion(file, RECORD_NAME, nStart, m_nVersion);
    file.ReadValue(m_nActionId);
    file.ReadValue(m_nSecondValue);
    if (m_nVersion == CURRENT_VERSION)
        RECORD_Need(file, m_strName.Read(file));
    else
        m_strName = ReadFixedText(file, OLD_NAME_BYTES);
    ReadFlags(file);
    if (m_nVersion == CURRENT_VERSION)
        RECORD_Need(file, m_strDescription.Read(file));
    else
        m_strDescription = ReadFixedText(file, OLD_DESCRIPTION_BYTES);
    ReadTailFlags(file, m_nVersion >= 2);
    return RECORD_Finish(file, RECORD_NAME, nStart);
}

void CActionFnInfo::ReadFlags(CFile& file)
{
    file.Read(m_abFlagsA, HEAD_A);
    file.Read(m_abFlagsB, HEAD_B);
    file.Read(m_abFlagsC, HEAD_C);
}

void CActionFnInfo::ReadTailFlags(CFile& file, bool bWithGroupC)
{
    file.Read(m_abFlagsA + HEAD_A, FLAGS_A - HEAD_A);
    file.Read(m_abFlagsB + HEAD_B, FLAGS_B - HEAD_B);
    // Version 1 has no tail for group C, so reading one would take bytes beyond the record.
    // Zeroing m_abFlagsC[6] and [7] drops values left from an earlier use of the object.
    if (bWithGroupC)
        file.Read(m_abFlagsC + HEAD_C, FLAGS_C - HEAD_C);
    else
        std::fill(m_abFlagsC + HEAD_C, m_abFlagsC + FLAGS_C, 0);
}

// The field's bytes up to its first zero byte, never beyond the field.
CMyString CActionFnInfo::ReadFixedText(CFile& file, unsigned nBytes)
{
    std::vector<char> field(nBytes, 0);
    if (!file.Read(field.data(), nBytes)) return CMyString();
    const auto end = std::find(field.begin(), field.end(), '\0');
    // The std::string supplies the closing zero that c_str needs when the whole field is text.
    return CMyString(std::string(field.begin(), end).c_str());
}

// CBattleConditionFormation: the condition record (written as version 2, versions 1 and 2 read).
#include "MainCode/Units/BattleConditionFormation.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

namespace {
// Stores one battle condition as a flat binary record and loads it back. Write puts out the
// version 2 layout; Read has ReadNew parse the record into a temporary and copies that over the
// object only once the whole record was accepted. The record has no field tags, so the order of
// the calls in Write and ReadNew is the format and must change together, under a new version
// number.
constexpr const char* BATTLE_CONDITION_FORMATION_RECORD_NAME = "Battle condition";
} // namespace

bool CBattleConditionFormation::Write(CFile& file) const
{
    file.WriteValue(int32_t(2));
    file.WriteValue(int32_t(m_nId));
    for (int nValue : m_nValues) file.WriteValue(int32_t(nValue));
    file.WriteFormatted(static_cast<const char*>(m_szName));
    file.WriteValue(int32_t(m_nTargetFormationId));
    file.WriteValue(int32_t(m_nExtraValue));
    return true;
}

void CBattleConditionFormation::SetName(const char* pszName)
{
    // Capped at 127 characters so that the terminator still fits: a name of 200 characters keeps
    // its first 127.
    const size_t nLength = std::min(std::strlen(pszName), NAME_SIZE - 1);
    std::memcpy(m_szName, pszName, nLength);
    m_szName[nLength] = '\0';
}

bool CBattleConditionFormation::Read(CFile& file)
{
    CBattleConditionFormation read{SConditionToRead()};
    if (!read.ReadNew(file)) return false;
    *this = read;
    return true;
}

bool CBattleConditionFormation::ReadNew(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion))
        return RECORD_Fail(file, BATTLE_CONDITION_FORMATION_RECORD_NAME, nStart, "cut short");
    if (nVersion != 1 && nVersion != 2)
        return RECORD_FailVersion(file, BATTLE_CONDITION_FORMATION_RECORD_NAME, nStart, nVersion);
    // Version 1 holds the name before the values, version 2 after them.
    const bool bNameFirst = nVersion == 1;
    // The results of the plain value reads are not looked at one by one; what RECORD_Finish
    // returns decides for them at the end.
    file.ReadValue(m_nId);
    if (bNameFirst && !file.ReadString(m_szName, sizeof m_szName))
        return RECORD_Fail(file, BATTLE_CONDITION_FORMATION_RECORD_NAME, nStart, "name too long or cut short");
    file.ReadValue(m_nValues);
    if (!bNameFirst && !file.ReadString(m_szName, sizeof m_szName))
        return RECORD_Fail(file, BATTLE_CONDITION_FORMATION_RECORD_NAME, nStart, "name too long or cut short");
    file.ReadValue(m_nTargetFormationId);
    file.ReadValue(m_nExtraValue);
    return RECORD_Finish(file, BATTLE_CONDITION_FORMATION_RECORD_NAME, nStart);
}

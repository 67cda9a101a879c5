// CBattleConditionFormation: the condition record (written as version 2, versions 1 and 2 read).
#include "MainCode/Units/BattleConditionFormation.h"

#include <cstdint>

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

namespace {
constexpr const char* RECORD_NAME = "Battle condition";
} // namespace

bool CBattleConditionFormation::Write(CFile& file) const
{
    file.WriteValue(int32_t(2));
    file.WriteValue(int32_t(m_nId));
    for (int nValue : m_nValues) file.WriteValue(int32_t(nValue));
    file.WriteFormatted(m_strName.c_str());
    file.WriteValue(int32_t(m_nTargetFormationId));
    file.WriteValue(int32_t(m_nExtraValue));
    return true;
}

bool CBattleConditionFormation::Read(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, RECORD_NAME, nStart, "cut short");
    if (nVersion != 1 && nVersion != 2) return RECORD_FailVersion(file, RECORD_NAME, nStart, nVersion);
    CBattleConditionFormation read;
    file.ReadValue(read.m_nId);
    if (nVersion == 1 && !file.ReadString(read.m_strName, MAX_NAME_LENGTH))
        return RECORD_Fail(file, RECORD_NAME, nStart, "name too long or cut short");
    for (int& nValue : read.m_nValues) file.ReadValue(nValue);
    if (nVersion == 2 && !file.ReadString(read.m_strName, MAX_NAME_LENGTH))
        return RECORD_Fail(file, RECORD_NAME, nStart, "name too long or cut short");
    file.ReadValue(read.m_nTargetFormationId);
    file.ReadValue(read.m_nExtraValue);
    if (!RECORD_Finish(file, RECORD_NAME, nStart)) return false;
    *this = read;
    return true;
}

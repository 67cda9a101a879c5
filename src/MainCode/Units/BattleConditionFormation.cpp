// CBattleConditionFormation: the condition record (written as version 2, versions 1 and 2 read).
#include "MainCode/Units/BattleConditionFormation.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

namespace {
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
    const size_t nLength = std::min(std::strlen(pszName), NAME_SIZE - 1);
    std::memcpy(m_szName, pszName, nLength);
    m_szName[nLength] = '\0';
}

bool CBattleConditionFormation::Read(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, BATTLE_CONDITION_FORMATION_RECORD_NAME, nStart, "cut short");
    if (nVersion != 1 && nVersion != 2) return RECORD_FailVersion(file, BATTLE_CONDITION_FORMATION_RECORD_NAME, nStart, nVersion);
    char szName[NAME_SIZE];
    int32_t nId = 0, nValues[VALUE_COUNT] = {}, nTargetAndExtra[2] = {};
    file.ReadValue(nId);
    if (nVersion == 1 && !file.ReadString(szName, sizeof szName))
        return RECORD_Fail(file, BATTLE_CONDITION_FORMATION_RECORD_NAME, nStart, "name too long or cut short");
    file.ReadValue(nValues);
    if (nVersion == 2 && !file.ReadString(szName, sizeof szName))
        return RECORD_Fail(file, BATTLE_CONDITION_FORMATION_RECORD_NAME, nStart, "name too long or cut short");
    file.ReadValue(nTargetAndExtra);
    if (!RECORD_Finish(file, BATTLE_CONDITION_FORMATION_RECORD_NAME, nStart)) return false;
    std::memcpy(m_szName, szName, sizeof m_szName);
    m_nId = nId;
    std::copy(std::begin(nValues), std::end(nValues), m_nValues);
    m_nTargetFormationId = nTargetAndExtra[0];
    m_nExtraValue = nTargetAndExtra[1];
    return true;
}

// CBattleConditionFormationList: the list record of a formation's battle conditions.
#include "MainCode/Units/BattleConditionFormationList.h"

#include <cstdint>

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
constexpr const char* BATTLE_CONDITION_FORMATION_LIST_RECORD_NAME = "Battle condition list";
} // namespace

bool CBattleConditionFormationList::Write(CFile& file) const
{
    file.WriteValue(int32_t(1));
    file.WriteValue(int32_t(m_Conditions.size()));
    for (const Pointer& pCondition : m_Conditions) pCondition->Write(file);
    return true;
}

bool CBattleConditionFormationList::Read(CFile& file)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CBattleConditionFormationList::Read\n");
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, BATTLE_CONDITION_FORMATION_LIST_RECORD_NAME, nStart, "cut short");
    if (nVersion != 1) {
        LOG_Write(LOG_LEVEL_ERROR, "Error in CBattleConditionFormationList::Read - unknown version (%d)\n", nVersion);
        return RECORD_FailVersion(file, BATTLE_CONDITION_FORMATION_LIST_RECORD_NAME, nStart, nVersion);
    }
    int nCount = 0;
    if (!file.ReadCount(nCount, MIN_RECORD_BYTES)) return RECORD_Fail(file, BATTLE_CONDITION_FORMATION_LIST_RECORD_NAME, nStart, "bad count");
    if (nCount == 0) return true;
    const std::shared_ptr<CBattleConditionFormation[]> pBlock =
        std::make_shared<CBattleConditionFormation[]>(static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i)
        if (!pBlock[i].Read(file)) return RECORD_Fail(file, BATTLE_CONDITION_FORMATION_LIST_RECORD_NAME, nStart, "a condition does not read");
    m_Conditions.reserve(m_Conditions.size() + static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i) m_Conditions.push_back(Pointer(pBlock, &pBlock[i]));
    return true;
}

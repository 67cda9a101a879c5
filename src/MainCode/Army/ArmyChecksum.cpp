// CArmy: the army's AI state folded into the battle's state checksum, so that two machines part where it parts.
#include <cstdint>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/TerrainList.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/ArmyFormation.h"
#include "MainCode/Units/BattleState.h"
#include "MainCode/Units/Division.h"

namespace {

void AddInt(uint32_t& uCrc, int32_t n)
{
    uCrc = BATTLE_Crc32(uCrc, &n, sizeof n);
}

// A remembered division by its army's slot and its number; the pointer is only compared, never read, until the
// division is known to be one of an army's in the battle.
int32_t RememberedDivisionKey(const CDivision* pDivision, bool bInBattle)
{
    if (pDivision == nullptr || !bInBattle) return -1;
    const int nSlot = pDivision->m_pArmy != nullptr ? pDivision->m_pArmy->m_nSlot : -1;
    return nSlot * 100 + pDivision->m_nNumber;
}

// The siege target by its id while it is still one of the battlefield's castle structures.
int32_t RememberedStructureId(const CArmy& army)
{
    const CTerrain* pTarget = army.m_pSiegeTarget;
    if (pTarget == nullptr || army.m_pBattlefield == nullptr) return -1;
    return army.m_pBattlefield->GetCategoryList(TERRAIN_LIST_GATES).Contains(pTarget) ? pTarget->m_nId : -1;
}

} // namespace

uint32_t CArmy::AddToChecksum(uint32_t uCrc) const
{
    for (int32_t n : {m_nAITick, m_nAIMode, m_nSituation, m_nSituation2, m_nTemperament, m_nAILevel, m_nEngageGap,
                      m_nPlanCountdown, m_nStagePhase, m_nFormationChangeCooldown,
                      m_pFormation != nullptr ? m_pFormation->m_nId : -1, m_nRootFormationId, m_nInPlaceCalls,
                      m_nInPlacePatience, m_bSituationSet,
                      m_bEngaged ? 1 : 0, m_bActive ? 1 : 0, m_bDefeated ? 1 : 0})
        AddInt(uCrc, n);
    // The think queue in its order with each division's priority, then every division's plan flags.
    AddInt(uCrc, m_ThinkQueue.GetCount());
    for (const CDivision* pDivision : m_ThinkQueue) {
        AddInt(uCrc, pDivision->m_nNumber);
        AddInt(uCrc, pDivision->m_nThinkPriority);
    }
    for (const auto& pDivision : m_Divisions) {
        AddInt(uCrc, pDivision->m_nNumber);
        AddInt(uCrc, pDivision->m_nPlanFlags);
    }
    for (const CDivision* pTarget : {m_pPostPlanTarget, m_pHighZoneTarget, m_pLowZoneTarget})
        AddInt(uCrc, RememberedDivisionKey(pTarget, IsEnemyDivisionInBattle(pTarget)));
    AddInt(uCrc, RememberedStructureId(*this));
    return uCrc;
}

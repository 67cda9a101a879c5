// CFlag: hits on an army's flag, its fall, the taker's reward and the warnings to the local player.
#include "MainCode/Battlefield/Flag.h"

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"

namespace {

// The battalion deed that counts the flags a battalion has taken.
constexpr int DEED_FLAGS_TAKEN = 9;
constexpr int POPUP_LAST_FLAG_OWN = 1;
constexpr int POPUP_LAST_FLAG_OTHER = 2;
constexpr int POPUP_FIRST_ATTACK_OWN = 4;
constexpr int POPUP_FIRST_ATTACK_OTHER = 5;

// The commander of the division the attacker's battalion belongs to, when it belongs to one.
bool FindAttackerDivision(const CUnit* pAttacker, const CDivision*& pDivision)
{
    if (pAttacker == nullptr || pAttacker->m_pBattalion == nullptr || pAttacker->m_pBattalion->m_pDivision == nullptr)
        return false;
    pDivision = pAttacker->m_pBattalion->m_pDivision;
    return true;
}

} // namespace

CFlag::CFlag(int nType, int nId, const CPt2i& position, CArmy* pArmy)
    : CTerrain(nType, nId, COrientation(), position, PT2I_NONE), m_pArmy(pArmy)
{
    m_bPlaced = false;
    m_nFlags = TERRAIN_STANDING_FLAG;
    m_nArmySlot = pArmy->m_nSlot;
}

bool CFlag::IsUnderAttack() const
{
    // A flag counts as fallen from the blow that fells it (target state 3), before its animation reaches state 3.
    return B3D_GetFrameCounter() - m_nLastAttackTick <= ATTACK_MEMORY && IsStanding();
}

bool CFlag::IsUnderSustainedAttack() const
{
    return IsUnderAttack() && m_nLastAttackTick - m_nPreviousAttackTick <= ATTACK_MEMORY;
}

int CFlag::TakeDamage(int nDamage, CUnit* pAttacker)
{
    WarnOfFirstAttack(pAttacker);
    m_nPreviousAttackTick = m_nLastAttackTick;
    m_nLastAttackTick = B3D_GetFrameCounter();
    if (m_nHitPoints <= 0) return m_nHitPoints;
    if (m_nHitPoints > nDamage) {
        m_nHitPoints -= nDamage;
        return m_nHitPoints;
    }
    Fall(pAttacker);
    return m_nHitPoints;
}

void CFlag::WarnOfFirstAttack(const CUnit* pAttacker) const
{
    for (const CFlag* pFlag : m_pArmy->m_pFlag)
        if (pFlag != nullptr && pFlag->m_nLastAttackTick != NO_ATTACK_TICK) return;
    // Headless battles and replays have no local player: nobody is told.
    CArmy* pLocal = m_pArmy->GetLocalArmy();
    if (pLocal == nullptr) return;
    const CDivision* pDivision = nullptr;
    if (pLocal == m_pArmy)
        pLocal->AddPopupMessage(POPUP_FIRST_ATTACK_OWN, m_pArmy->m_pGeneral);
    else if (pLocal->GetRelation(m_pArmy->m_nSlot) != CArmy::RELATION_FRIEND &&
             FindAttackerDivision(pAttacker, pDivision))
        pLocal->AddPopupMessage(POPUP_FIRST_ATTACK_OTHER, pDivision->m_pCommander);
}

void CFlag::Fall(CUnit* pAttacker)
{
    m_nHitPoints = 0;
    m_nTargetState = 3;
    ReleaseAttackers();
    if (pAttacker != nullptr && pAttacker->m_pBattalion != nullptr) {
        CBattalion& battalion = *pAttacker->m_pBattalion;
        battalion.AdjustMoraleOfUnits(TAKER_MORALE_GAIN);
        battalion.m_Reward.SetDeed(DEED_FLAGS_TAKEN, battalion.m_Reward.GetDeed(DEED_FLAGS_TAKEN) + 1);
    }
    BreakArmy(pAttacker);
}

void CFlag::BreakArmy(const CUnit* pAttacker)
{
    for (const CFlag* pFlag : m_pArmy->m_pFlag)
        if (pFlag == nullptr || pFlag->m_nHitPoints > 0) return;
    if (!m_pArmy->m_bHasFlags) return;
    m_pArmy->m_bHasFlags = false;
    m_pArmy->AdjustMorale(-LAST_FLAG_MORALE_LOSS, true);
    CArmy* pLocal = m_pArmy->GetLocalArmy();
    if (pLocal == nullptr) return;
    const CDivision* pDivision = nullptr;
    if (pLocal == m_pArmy)
        pLocal->AddPopupMessage(POPUP_LAST_FLAG_OWN, nullptr);
    else if (pLocal->GetRelation(m_pArmy->m_nSlot) != CArmy::RELATION_FRIEND &&
             FindAttackerDivision(pAttacker, pDivision))
        pLocal->AddPopupMessage(POPUP_LAST_FLAG_OTHER, pDivision->m_pCommander);
}

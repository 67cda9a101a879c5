// CArmy's division command: morale to every division, lost divisions, the generals and objective points.
#include "MainCode/Army/Army.h"

#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"

void CArmy::AdjustMorale(int nChange, bool bAllDivisions)
{
    for (const auto& pDivision : m_Divisions)
        if (pDivision->m_bInPlay && !pDivision->m_bRouted && (bAllDivisions || pDivision->m_nSpecialState == -1))
            pDivision->AdjustMorale(nChange);
}

void CArmy::OnDivisionLost(CDivision& division)
{
    if (division.m_bRouted) return;
    division.m_bRouted = true;
    --m_nDivisionCount;
    AdjustMorale(-250, false);
    AdjustEnemyMorale(125);
}

CUnit* CArmy::GetGeneralUnit(bool bAllowRouted) const
{
    const CDivision* pDivision = GetDivisionById(0);
    const CBattalion* pFirst = pDivision != nullptr ? pDivision->m_Battalions.FindByNumber(0, false, true) : nullptr;
    CUnit* pLeader = pFirst != nullptr ? pFirst->m_Units.FindByIndexInBattalion(0, false, false) : nullptr;
    if (pLeader == nullptr || !pLeader->m_bAlive || (!bAllowRouted && pLeader->m_bRouted)) return nullptr;
    return pLeader;
}

CUnit* CArmy::GetEnemyGeneralUnit(bool bAllowRouted) const
{
    for (int k = 0; k < 4; ++k)
        if (m_anRelations[k] == RELATION_ENEMY && m_apArmies[k] != nullptr && m_apArmies[k] != this)
            if (CUnit* pGeneral = m_apArmies[k]->GetGeneralUnit(bAllowRouted)) return pGeneral;
    return nullptr;
}

CPt2i CArmy::GetEnemyObjectivePoint(const CPt2i& from) const
{
    if (const CUnit* pGeneral = GetEnemyGeneralUnit(false))
        if (pGeneral->m_bActive) return pGeneral->GetPosition();
    const CDivision* pNearest = nullptr;
    long long nBest = 100LL * 100;
    for (int k = 0; k < 4; ++k) {
        if (m_anRelations[k] != RELATION_ENEMY || m_apArmies[k] == nullptr || m_apArmies[k] == this) continue;
        for (const auto& pDivision : m_apArmies[k]->GetDivisions()) {
            if (pDivision->m_bRouted) continue;
            const long long d = MATH_SquaredDistance(pDivision->GetPosition(), from);
            if (d < nBest) {
                nBest = d;
                pNearest = pDivision.get();
            }
        }
    }
    return pNearest != nullptr ? pNearest->GetPosition() : PT2I_NONE;
}

int CArmy::GetEnemyDivisionCount() const
{
    int nCount = 0;
    for (int k = 0; k < 4; ++k)
        if (m_anRelations[k] == RELATION_ENEMY && m_apArmies[k] != nullptr && m_apArmies[k] != this)
            nCount += m_apArmies[k]->m_nDivisionCount;
    return nCount;
}

int CArmy::GetStrength(bool bAlive, bool bUnrouted) const
{
    int nStrength = 0;
    for (const auto& pDivision : m_Divisions) nStrength += pDivision->GetCombatValue(bAlive, bUnrouted);
    return nStrength;
}

int CArmy::GetStrengthValue() const
{
    long long nWeighted = 0;
    long long nUnits = 0;
    for (const auto& pDivision : m_Divisions) {
        if (pDivision->m_bRouted) continue;
        const int n = pDivision->CountUnits(true, true);
        nWeighted += static_cast<long long>(n) * pDivision->GetWeightedMorale();
        nUnits += n;
    }
    return nUnits > 0 ? static_cast<int>(nWeighted / nUnits) : 0;
}

// CArmy's division command: morale to every division, lost divisions, the generals and objective points.
#include "MainCode/Army/Army.h"

#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"

// Keeps the army's losses and morale in step and tells callers where the enemy can be struck.
// Losing a division marks it routed, lowers the count and shifts morale on both sides, while the
// const queries walk the divisions or the four army slots. The general is reached by number
// through division 0, its first battalion and that battalion's first unit, and the enemy's general
// is found by asking each enemy army the same question.
void CArmy::AdjustMorale(int nChange, bool bAllDivisions)
{
    // The flag bAllDivisions lifts only the special-state test; routed divisions and those not in
    // play are skipped either way.
    for (const auto& pDivision : m_Divisions)
        if (pDivision->m_bInPlay && !pDivision->m_bRouted && (bAllDivisions || pDivision->m_nSpecialState == -1))
            pDivision->AdjustMorale(nChange);
}

void CArmy::OnDivisionLost(CDivision& division)
{
    // The mark makes a second report of the same loss do nothing, so the count drops once. It is
    // set before the morale change, which therefore passes over the lost division.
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
    // A dead leader gives null whatever the caller asks; bAllowRouted waives just the routed test.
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
    // Enemy flags come first, then a steady general inside zone 4, then the nearest division, and
    // last a fixed part of the grid, so a point is returned in each case.
    if (!EnemyHasNoFlags()) return GetNearestEnemyFlagPosition(from);
    const CUnit* pGeneral = GetEnemyGeneralUnit(true);
    if (pGeneral != nullptr && pGeneral->m_bActive && !pGeneral->m_bRouted &&
        m_rcZone[4].Contains(pGeneral->GetPosition()))
        return pGeneral->GetPosition();
    if (const CDivision* pNearest = FindClosestEnemyDivision(from, true, true, 10000, -1, 360, COrientation()))
        return pNearest->GetPosition();
    // The enemy's side of the centre, deep in the grid.
    CRect aim = m_rcSector[3 * SECTOR_COLUMNS + 11];
    aim.UnionWith(m_rcSector[2 * SECTOR_COLUMNS + 10]);
    return aim.GetCenter();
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
    // Morale is averaged by unit, not by division: 100 units at 600 and 300 units at 200 give
    // 120000 / 400 = 300. The sums are 64-bit so that the products have room, and an army without
    // counted units yields 0.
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

// CDivision: its active leader, its kept battalion counts and its frame step.
#include "MainCode/Units/Division.h"

#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"

CUnit* CDivision::GetActiveLeaderUnit() const
{
    for (const CBattalion* pBattalion : m_Battalions) {
        if (pBattalion->m_bOutOfPlay) continue;
        if (CUnit* pLeader = pBattalion->m_Units.FindByIndexInBattalion(0, false, true))
            if (!pLeader->m_bRouted) return pLeader;
    }
    return nullptr;
}

void CDivision::RefreshBattalionCounts()
{
    m_nUnitsInPlay = m_Battalions.SumSoldiers(true);
    m_nFitUnits = m_Battalions.SumUnits(true);
}

void CDivision::Action()
{
    m_Battalions.ActionAll();
}

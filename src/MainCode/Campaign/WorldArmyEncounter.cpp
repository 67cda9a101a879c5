// World armies meeting enemies: enemy armies in a cell through the army-cell index, and a clan's armies near a point.
#include "MainCode/Campaign/WorldArmy.h"

#include "DataStructures/PathMapInformation.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WorldArmyList.h"
#include "Math/MathUtil.h"

namespace {

// The index's armies in the position's cell of the army's grid; null when the cell holds none.
const CWorldArmyList* ArmiesInCellOf(const CWorldArmy& army, const CPt2i& position)
{
    // The lookup needs both the campaign, which holds the index, and a grid to turn the position
    // into a cell.
    if (!army.m_pCampaign || !army.m_pGrid) return nullptr;
    const int nCell = CWorldArmy::GetCellIndexIn(*army.m_pGrid, position);
    if (nCell < 0) return nullptr;
    const auto& index = army.m_pCampaign->m_ArmiesByCell;
    const auto it = index.find(nCell);
    // The index keeps ownership of the list, so the pointer is only for use right away, before the
    // index changes.
    return it == index.end() ? nullptr : it->second.get();
}

bool IsEnemyHere(const CWorldArmy& army, const CWorldArmy* pOther, const CNationList& clans)
{
    // The index is keyed by cell number alone, and the same number can occur in two grids, so the
    // grids must be compared as well. The army never counts as its own enemy.
    if (!pOther || pOther == &army || pOther->m_pGrid != army.m_pGrid) return false;
    const CNation* pClan = pOther->GetNation();
    return pClan && clans.Contains(pClan);
}

} // namespace

// Stops at the first enemy, where FindEnemiesAt goes on to gather them all by the same test.
bool CWorldArmy::IsBlockedAt(const CPt2i& position, const CNationList& clans) const
{
    const CWorldArmyList* pHere = ArmiesInCellOf(*this, position);
    if (!pHere) return false;
    for (const CWorldArmy* pOther : *pHere)
        if (IsEnemyHere(*this, pOther, clans)) return true;
    return false;
}

// Enemies are appended and the output is not cleared; the result tells whether this call added
// one.
bool CWorldArmy::FindEnemiesAt(const CPt2i& position, const CNationList& clans, CWorldArmyList& out) const
{
    const CWorldArmyList* pHere = ArmiesInCellOf(*this, position);
    if (!pHere) return false;
    bool bFound = false;
    for (CWorldArmy* pOther : *pHere)
        if (IsEnemyHere(*this, pOther, clans)) {
            out.Add(pOther);
            bFound = true;
        }
    return bFound;
}

void CNation::CollectArmiesNear(const CPt2i& point, CWorldArmyList& out, const CNationList& excluded,
                                int nRadius) const
{
    if (!m_pCampaign) return;
    for (CWorldArmy* pArmy : m_pCampaign->m_ArmyList) {
        if (!pArmy || pArmy->m_nKind != CWorldArmy::KIND_LAND) continue;
        const CNation* pClan = pArmy->GetNation();
        // Exclusion is tested before ownership, so an excluded nation's armies stay out even when
        // it is this nation itself.
        if (!pClan || excluded.Contains(pClan)) continue;
        if (pClan != this && !IsMilitaryAlly(pClan)) continue;
        // The whole campaign list is walked here, since a radius can span many cells. Grids are
        // not compared.
        if (MATH_IsWithinDistance(pArmy->GetPosition(), point, nRadius)) out.Add(pArmy);
    }
}

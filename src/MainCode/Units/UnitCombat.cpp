// CUnit: combat resolution: the search for an enemy to strike or charge.
#include <cstdlib>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/BattlefieldCell.h"
#include "MainCode/Units/Unit.h"
#include "Math/MathUtil.h"

namespace {

// The collected enemies of one search; kept between searches so that a search allocates nothing once warm.
CUnitList& SearchScratch()
{
    static CUnitList list;
    return list;
}

int GetAttackerCap(const CUnit& unit)
{
    if (unit.IsArmyGeneral()) return 10;
    if (unit.IsDivisionCommander()) return 7;
    return 5;
}

} // namespace

CUnit* CUnit::FindEnemyTarget(const CPt2i& point, int nRadius, bool bLineTest, bool bIgnoreFacing,
                              const COrientation& facing, int nMaxSectors, int nNearDistance) const
{
    if (m_pBattlefield == nullptr || nRadius <= 0) return nullptr;
    CUnitList& found = SearchScratch();
    found.Clear();
    unsigned nOthers = 0;
    for (int k = 0; k < CBattlefieldCell::ARMY_SLOTS; ++k)
        if (k != m_nArmySlot) nOthers |= 1u << k;
    const CRect square(point.x - nRadius, point.y - nRadius, point.x + nRadius, point.y + nRadius);
    m_pBattlefield->CollectUnitsOfArmiesInRect(square, found, nOthers);
    const long long nRadiusSq = static_cast<long long>(nRadius) * nRadius;
    const long long nNearSq = static_cast<long long>(nNearDistance) * nNearDistance;
    long long nBestSq = nRadiusSq;
    CUnit* pResult = nullptr;
    // Every test but the two line tests is cheap: they come first, the distance before the facing's angle, and
    // a line is tested only for a unit that would become the result. The tests are pure, so the result is the
    // one of any test order.
    for (CUnit* pOther : found) {
        const long long nDistSq = MATH_SquaredDistance(point, pOther->m_ptPosition);
        if (nDistSq >= nRadiusSq || nDistSq >= nBestSq) continue;
        if (!pOther->m_bActive || pOther->m_nHitPoints <= 0) continue;
        if (!IsMissileType() &&
            std::abs(static_cast<int>(m_dHeight) - static_cast<int>(pOther->m_dHeight)) > 100)
            continue;
        if (!bIgnoreFacing) {
            const COrientation rel = MATH_GetOrientation(m_ptPosition, pOther->m_ptPosition) - m_Action.m_Facing;
            if (rel.GetSector16Distance(facing) > nMaxSectors && nDistSq >= nNearSq) continue;
        }
        if (pOther->m_FirstAttackers.GetSize() >= GetAttackerCap(*pOther)) continue;
        if (!HasClearLineTo(pOther)) continue;
        // From the unit's own position the second line is the first one again.
        if (bLineTest && point != m_ptPosition &&
            m_pBattlefield->IsLineBlocked(point, pOther->m_ptPosition, GetLayer(), true))
            continue;
        pResult = pOther;
        const long long nBest = MATH_GetPointDistance(point, pOther->m_ptPosition);
        nBestSq = nBest * nBest;
    }
    return pResult;
}

CUnit* CUnit::FindEnemyTargetAround(const CPt2i& point, int nRadius, bool bLineTest) const
{
    return FindEnemyTarget(point, nRadius, bLineTest, true, COrientation(360, 180), 1, 0);
}

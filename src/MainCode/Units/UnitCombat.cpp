// CUnit: combat resolution: the search for an enemy to strike or charge.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/BattlefieldCell.h"
#include "MainCode/Units/Unit.h"
#include "Math/MathUtil.h"

namespace {

int GetAttackerCap(const CUnit& unit)
{
    if (unit.IsArmyGeneral()) return 10;
    if (unit.IsDivisionCommander()) return 7;
    return 5;
}

// The two rectangles share some area (the battlefield's own test of a registered rectangle against a query).
bool UnitCombatMeets(const CRect& a, const CRect& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// How many entries ahead of the one tested a unit's position is fetched: the units lie scattered in memory.
constexpr size_t UNIT_COMBAT_PREFETCH_AHEAD = 8;

} // namespace

CUnit* CUnit::FindEnemyTarget(const CPt2i& point, int nRadius, bool bLineTest, bool bIgnoreFacing,
                              const COrientation& facing, int nMaxSectors, int nNearDistance) const
{
    if (m_pBattlefield == nullptr || nRadius <= 0) return nullptr;
    const CRect square(point.x - nRadius, point.y - nRadius, point.x + nRadius, point.y + nRadius);
    const SCellRange range = m_pBattlefield->GetCellRange(square);
    const long long nRadiusSq = static_cast<long long>(nRadius) * nRadius;
    const long long nNearSq = static_cast<long long>(nNearDistance) * nNearDistance;
    long long nBestSq = nRadiusSq;
    CUnit* pResult = nullptr;
    // The enemies of the cells the square touches, in the order the battlefield collects them (cell by cell,
    // slot by slot; a unit under several cells comes once for each). Every test but the line tests is cheap and
    // the distance comes first, so that most entries cost one look at the unit's position; a line is tested only
    // for a unit that would become the result. The tests are pure, so the result is the one of any test order.
    for (int i = range.nFirstColumn; i <= range.nLastColumn; ++i)
        for (int j = range.nFirstRow; j <= range.nLastRow; ++j) {
            const CBattlefieldCell* pCell = m_pBattlefield->GetCell(i, j);
            if (pCell == nullptr) continue;
            for (int k = 0; k < CBattlefieldCell::ARMY_SLOTS; ++k) {
                if (k == m_nArmySlot) continue;
                const CCellUnits& units = pCell->m_Units[k];
                const size_t nCount = units.size();
                for (size_t n = 0; n < nCount; ++n) {
                    if (n + UNIT_COMBAT_PREFETCH_AHEAD < nCount) __builtin_prefetch(&units[n + UNIT_COMBAT_PREFETCH_AHEAD]->m_ptPosition);
                    CUnit* pOther = units[n];
                    const long long nDistSq = MATH_SquaredDistance(point, pOther->m_ptPosition);
                    if (nDistSq >= nRadiusSq || nDistSq >= nBestSq) continue;
                    if (!pOther->m_bAlive || !UnitCombatMeets(pOther->m_rcRegistered, square)) continue;
                    if (!pOther->m_bActive || pOther->m_nHitPoints <= 0) continue;
                    if (!IsMissileType() &&
                        std::abs(static_cast<int>(m_dHeight) - static_cast<int>(pOther->m_dHeight)) > 100)
                        continue;
                    if (!bIgnoreFacing) {
                        const COrientation rel =
                            MATH_GetOrientation(m_ptPosition, pOther->m_ptPosition) - m_Action.m_Facing;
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
            }
        }
    return pResult;
}

CUnit* CUnit::FindEnemyTargetAround(const CPt2i& point, int nRadius, bool bLineTest) const
{
    return FindEnemyTarget(point, nRadius, bLineTest, true, COrientation(360, 180), 1, 0);
}

// CArmy: where its flags, its anchor and the nearest enemy flag stand, and the anchor's distance to the fronts.
#include <cstdlib>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Units/Unit.h"

namespace {

// A flag counts as lost in target state 3 or 4. The reference must be valid, so each caller tests
// its pointer for null before calling.
bool IsLost(const CFlag& flag) { return flag.GetTargetState() == 3 || flag.GetTargetState() == 4; }

} // namespace

// Works in two modes. With PT2I_NONE it takes the first flag in array order that is not lost,
// ignores bSkipLost and falls back to m_ptFallback. With a real point it picks the nearest flag
// and answers PT2I_NONE when none qualifies.
CPt2i CArmy::GetFlagPosition(const CPt2i& point, bool bSkipLost) const
{
    if (point == PT2I_NONE) {
        for (const CFlag* pFlag : m_pFlag)
            if (pFlag != nullptr && !IsLost(*pFlag)) return pFlag->GetPosition();
        return m_ptFallback;
    }
    const CFlag* pNearest = nullptr;
    long long nBest = 0;
    for (const CFlag* pFlag : m_pFlag) {
        if (pFlag == nullptr || (bSkipLost && IsLost(*pFlag))) continue;
        const long long d = MATH_SquaredDistance(pFlag->GetPosition(), point);
        // nBest means nothing until pNearest is set, hence the null test first. The strict
        // comparison keeps the earlier flag on a tie.
        if (pNearest == nullptr || d < nBest) {
            pNearest = pFlag;
            nBest = d;
        }
    }
    return pNearest != nullptr ? pNearest->GetPosition() : PT2I_NONE;
}

// An army with flags never falls through to its general: if they are all lost, a real point yields
// PT2I_NONE.
CPt2i CArmy::GetAnchorPoint(const CPt2i& point) const
{
    if (m_bHasFlags) return GetFlagPosition(point, true);
    if (const CUnit* pGeneral = GetGeneralUnit(false)) return pGeneral->GetPosition();
    return PT2I_NONE;
}

CFlag* CArmy::FindNearestEnemyFlag(const CPt2i& point, bool bSkipLost) const
{
    CFlag* pNearest = nullptr;
    long long nBest = 0;
    // Walks the flags of up to four armies, leaving out this one even if its own relation entry
    // says enemy.
    for (int k = 0; k < 4; ++k) {
        if (m_anRelations[k] != RELATION_ENEMY || m_apArmies[k] == nullptr || m_apArmies[k] == this) continue;
        for (CFlag* pFlag : m_apArmies[k]->m_pFlag) {
            if (pFlag == nullptr || (bSkipLost && IsLost(*pFlag))) continue;
            const long long d = MATH_SquaredDistance(pFlag->GetPosition(), point);
            if (pNearest == nullptr || d < nBest) {
                pNearest = pFlag;
                nBest = d;
            }
        }
    }
    return pNearest;
}

CPt2i CArmy::GetNearestEnemyFlagPosition(const CPt2i& point) const
{
    // The field's centre replaces a missing point, because GetFlagPosition would otherwise switch
    // to its first-flag mode instead of measuring.
    const CPt2i from =
        point != PT2I_NONE || m_pBattlefield == nullptr ? point : m_pBattlefield->GetBounds().GetCenter();
    CPt2i nearest = PT2I_NONE;
    long long nBest = 0;
    for (int k = 0; k < 4; ++k) {
        const CArmy* pArmy = m_apArmies[k];
        if (m_anRelations[k] != RELATION_ENEMY || pArmy == nullptr || pArmy == this || !pArmy->m_bHasFlags) continue;
        // An army whose flags have all fallen offers none, rather than the no-point mark as a place.
        const CPt2i contender = pArmy->GetFlagPosition(from, true);
        if (contender == PT2I_NONE) continue;
        const long long d = MATH_SquaredDistance(contender, from);
        if (nearest == PT2I_NONE || d < nBest) {
            nearest = contender;
            nBest = d;
        }
    }
    return nearest;
}

// Tests only m_bHasFlags, so an enemy whose flags are all lost still counts as having them. With
// no enemy at all the answer is true.
bool CArmy::EnemyHasNoFlags() const
{
    for (int k = 0; k < 4; ++k)
        if (m_anRelations[k] == RELATION_ENEMY && m_apArmies[k] != nullptr && m_apArmies[k] != this &&
            m_apArmies[k]->m_bHasFlags)
            return false;
    return true;
}

int CArmy::GetAnchorDistanceToFront(bool bEnemyFront) const
{
    const int nQuadrant = FacingQuadrantOf(m_Facing);
    if (nQuadrant < 0) return -1;
    const CPt2i anchor = GetAnchorPoint(PT2I_NONE);
    const int nLine = bEnemyFront ? GetEnemyFrontLine(0, SECTOR_BANDS - 1) : GetOwnFrontLine(0, SECTOR_BANDS - 1);
    // Even quadrants measure depth along y, odd ones along x. In quadrant 1, a line at 4200 and an
    // anchor at x 3000 give 1200; the sign is dropped, so the result does not tell which side the
    // anchor is on.
    return std::abs(nLine - (nQuadrant % 2 == 0 ? anchor.y : anchor.x));
}

int CArmy::GetAnchorDistanceToEnemyFront() const { return GetAnchorDistanceToFront(true); }

int CArmy::GetAnchorDistanceToOwnFront() const { return GetAnchorDistanceToFront(false); }

// CArmy: target selection over the enemy's divisions: filtered lists, the closest, the strongest by class, near a
// gate or in a rectangle, and the zone pickers of the battle plans.
#include "MainCode/Army/Army.h"

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainList.h"
#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "Math/MathUtil.h"

namespace {

// The enemy divisions of one query; kept between queries so that they allocate nothing once warm.
CDivList& ArmyTargetsEnemyScratch()
{
    // The queries below share this one list and clear it before filling it. A loop over it must
    // therefore not call another of these queries, which would empty the list under the loop, and
    // no caller may keep the reference for later.
    static CDivList list;
    return list;
}

bool IsGeneralsDivision(const CDivision& division) { return division.m_nNumber == 0; }

// Keeps the strictly strongest candidate; the earlier of equals stays.
void KeepStrongest(CDivision* pCandidate, CDivision*& pBest, int& nBest)
{
    // The null test lets the first candidate win even with a value of 0. With values 40, 70, 70
    // the second is kept.
    const int n = pCandidate->GetCombatValue(true, true);
    if (pBest == nullptr || n > nBest) {
        pBest = pCandidate;
        nBest = n;
    }
}

} // namespace

// Appends to out without clearing it, so callers that want a fresh list must clear it first. Each
// flag switches on one filter, and with all three false every division of the enemy armies is
// added.
void CArmy::GetEnemyDivisions(CDivList& out, bool bFreeOnly, bool bAliveOnly, bool bNotRoutedOnly) const
{
    for (int k = 0; k < 4; ++k) {
        if (m_anRelations[k] != RELATION_ENEMY || m_apArmies[k] == nullptr || m_apArmies[k] == this) continue;
        for (const auto& pDivision : m_apArmies[k]->GetDivisions()) {
            // A division counts as free only while m_nSpecialState is -1.
            if ((bAliveOnly && !pDivision->m_bActive) || (bNotRoutedOnly && pDivision->m_bRouted) ||
                (bFreeOnly && pDivision->m_nSpecialState != -1))
                continue;
            // Only a borrowed pointer goes into the list; the enemy army keeps ownership.
            out.Add(pDivision.get());
        }
    }
}

CDivision* CArmy::FindClosestEnemyDivision(const CPt2i& point, bool bAliveOnly, bool bNotRoutedOnly, int nMaxDistance,
                                           int nClassFilter, int nArcDegrees, const COrientation& facing) const
{
    CDivList& enemies = ArmyTargetsEnemyScratch();
    enemies.Clear();
    // The list is already cut to free, active, unrouted divisions, so passing false for the two
    // flags does not widen the search.
    GetEnemyDivisions(enemies, true, true, true);
    return enemies.FindClosestInArc(point, bAliveOnly, bNotRoutedOnly, nMaxDistance, nClassFilter, nArcDegrees, facing);
}

bool CArmy::IsGeneralDivisionThreatened() const
{
    const CDivision* pOwn = GetDivisionById(0);
    // A missing, inactive or routed division counts as not threatened.
    if (pOwn == nullptr || !pOwn->m_bActive || pOwn->m_bRouted) return false;
    // A threat level of 2 or more decides at once and saves the search; below that, one enemy
    // division found within 3000 is enough.
    if (pOwn->m_nThreatLevel >= 2) return true;
    return FindClosestEnemyDivision(pOwn->GetPosition(), true, true, 3000, -1, 360, pOwn->GetFacing()) != nullptr;
}

bool CArmy::HasEnemyObjectiveInField() const
{
    // Remaining enemy flags settle the answer wherever they stand; only without them does the
    // enemy general matter, and he must be active, unrouted and inside zone 4.
    if (!EnemyHasNoFlags()) return true;
    const CUnit* pGeneral = GetEnemyGeneralUnit(true);
    return pGeneral != nullptr && pGeneral->m_bActive && !pGeneral->m_bRouted &&
           m_rcZone[4].Contains(pGeneral->GetPosition());
}

CDivision* CArmy::FindStrongestEnemyClass2Division() const
{
    CDivList& enemies = ArmyTargetsEnemyScratch();
    enemies.Clear();
    GetEnemyDivisions(enemies, true, true, true);
    const CRect rear = GetSectorRect(0, 5, 0, 4);
    CDivision* pBest = nullptr;
    int nBest = 0;
    for (CDivision* pDivision : enemies) {
        if (pDivision->m_nClass != 2) continue;
        // The general's division competes only while it stands in columns 0 to 4; the others count
        // wherever they are.
        if (IsGeneralsDivision(*pDivision) && !rear.Contains(pDivision->GetPosition())) continue;
        KeepStrongest(pDivision, pBest, nBest);
    }
    return pBest;
}

bool CArmy::IsGeneralNearOwnFlag(const CDivision& division, int nLimit, bool bFromCentre) const
{
    if (!IsGeneralsDivision(division)) return false;
    // With bFromCentre the flag lookup gets PT2I_NONE instead of the division's position, so the
    // flag may differ from the one nearest the division. The distance below is still measured from
    // the division.
    const CPt2i flag = GetNearestEnemyFlagPosition(bFromCentre ? PT2I_NONE : division.GetPosition());
    // The limit is inclusive, and when no flag is found the answer is false.
    return flag != PT2I_NONE && MATH_GetPointDistance(flag, division.GetPosition()) <= nLimit;
}

CDivision* CArmy::FindStrongestEnemyDivisionAtStructure(bool bClass2Only, bool bSkipGeneralNearFlag) const
{
    CDivList& enemies = ArmyTargetsEnemyScratch();
    enemies.Clear();
    GetEnemyDivisions(enemies, true, true, true);
    CDivision* pBest = nullptr;
    int nBest = 0;
    for (CDivision* pDivision : enemies) {
        if (bClass2Only && pDivision->m_nClass != 2) continue;
        if (bSkipGeneralNearFlag && IsGeneralNearOwnFlag(*pDivision, 999, false)) continue;
        // Without a battlefield no structure can be looked up, so every candidate is dropped and
        // the result is null.
        if (m_pBattlefield == nullptr) continue;
        const CPt2i at = pDivision->GetPosition();
        CTerrain* pGate = m_pBattlefield->GetStructures().FindNearestOfKindWithin(at, 1000, 0);
        // Finding a gate is not enough: it must also confirm that the division's position is
        // within its reach.
        if (pGate == nullptr || !pGate->IsInReach(at, 1000)) continue;
        KeepStrongest(pDivision, pBest, nBest);
    }
    return pBest;
}

bool CArmy::IsRectCandidate(const CDivision& division, const CRect& rect, bool bClass2Only,
                            bool bSkipGeneralNearFlag, bool bFlagFromCentre) const
{
    if (!rect.Contains(division.GetPosition()) || (bClass2Only && division.m_nClass != 2)) return false;
    // At the limit of 299, a general's division 299 away from the flag is dropped and one at 300
    // stays. Other divisions pass this test at any distance.
    return !bSkipGeneralNearFlag || !IsGeneralNearOwnFlag(division, 299, bFlagFromCentre);
}

CDivision* CArmy::FindEnemyDivisionInRect(const CRect& rect, bool bClass2Only, bool bSkipGeneralNearFlag) const
{
    CDivList& enemies = ArmyTargetsEnemyScratch();
    enemies.Clear();
    GetEnemyDivisions(enemies, true, true, true);
    CDivision* pBest = nullptr;
    int nBest = 0;
    // The flag is looked up from the division's own position here, while the collecting and
    // closest queries below pass true for the other lookup.
    for (CDivision* pDivision : enemies)
        if (IsRectCandidate(*pDivision, rect, bClass2Only, bSkipGeneralNearFlag, false))
            KeepStrongest(pDivision, pBest, nBest);
    return pBest;
}

// Matches are added behind whatever out already holds, and strength plays no part.
void CArmy::CollectEnemyDivisionsInRect(const CRect& rect, CDivList& out, bool bClass2Only,
                                        bool bSkipGeneralNearFlag) const
{
    CDivList& enemies = ArmyTargetsEnemyScratch();
    enemies.Clear();
    GetEnemyDivisions(enemies, true, true, true);
    for (CDivision* pDivision : enemies)
        if (IsRectCandidate(*pDivision, rect, bClass2Only, bSkipGeneralNearFlag, true)) out.Add(pDivision);
}

CDivision* CArmy::FindClosestEnemyDivisionInRect(const CRect& rect, bool bClass2Only, bool bSkipGeneralNearFlag) const
{
    CDivList& enemies = ArmyTargetsEnemyScratch();
    enemies.Clear();
    GetEnemyDivisions(enemies, true, true, true);
    const CPt2i centre = rect.GetCenter();
    CDivision* pBest = nullptr;
    int nBest = 0;
    for (CDivision* pDivision : enemies) {
        if (!IsRectCandidate(*pDivision, rect, bClass2Only, bSkipGeneralNearFlag, true)) continue;
        // Closeness is measured to the centre of the rectangle, not to the own army. Distances
        // 500, 300, 300 return the second division, as a tie keeps the earlier one.
        const int d = MATH_GetPointDistance(pDivision->GetPosition(), centre);
        if (pBest == nullptr || d < nBest) {
            pBest = pDivision;
            nBest = d;
        }
    }
    return pBest;
}

CDivision* CArmy::FindEnemyInZones(int nFirst, const CRect& limit, bool bZoneOnly, int nFallbackA,
                                   int nFallbackB) const
{
    // Only the first zone is cut down by limit; the fallback zones are searched whole. Each search
    // accepts any class but skips a general's division close to its flag.
    if (CDivision* pFound = FindClosestEnemyDivisionInRect(m_rcZone[nFirst].GetIntersection(limit), false, true))
        return pFound;
    if (bZoneOnly) return nullptr;
    // The fallbacks are tried in order and the first hit ends the search, even if the other zone
    // holds a closer enemy. A negative zone means no fallback.
    for (int nZone : {nFallbackA, nFallbackB})
        if (nZone >= 0)
            if (CDivision* pFound = FindClosestEnemyDivisionInRect(m_rcZone[nZone], false, true)) return pFound;
    return nullptr;
}

CDivision* CArmy::FindEnemyInHighFlankZone(bool bZoneOnly, const CRect& limit) const
{
    // Tries zone 5, then 6; the low flank mirrors this with 7, then 6, and neither flank looks in
    // the opposite one.
    return FindEnemyInZones(5, limit, bZoneOnly, 6, -1);
}

CDivision* CArmy::FindEnemyInCentreZone(bool bZoneOnly, const CRect& limit) const
{
    // The centre borders both flanks, so it has two fallbacks, and zone 5 is preferred to zone 7.
    return FindEnemyInZones(6, limit, bZoneOnly, 5, 7);
}

CDivision* CArmy::FindEnemyInLowFlankZone(bool bZoneOnly, const CRect& limit) const
{
    return FindEnemyInZones(7, limit, bZoneOnly, 6, -1);
}

// CUnit: target searches, threats, the escape point and the handling of gates and walls next to the unit.
#include <algorithm>
#include <cmath>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainList.h"
#include "MainCode/Units/Unit.h"
#include "Math/MathUtil.h"

namespace {

// Searches the unit's surroundings: for targets to shoot or strike, for threats ahead, for a way
// out, and for gates and other structures. The searches walk a list given by the caller or collect
// one from the battlefield, and keep the best candidate by distance after filtering by state,
// crowding and line of sight. Collected lists live in static storage that is shared between calls,
// so nothing may hold on to them once a search returns. HandleNearbyStructures goes further and
// changes gates as well as the unit's action.
constexpr unsigned GATE_KIND = 0x300000;

int FlooredDistance(const CPt2i& a, const CPt2i& b)
{
    // Distances are cut to whole units, so 10.2 and 10.9 compare as equal; IsActionPointNearer
    // therefore ignores a gain that does not cross a whole unit.
    return static_cast<int>(std::floor(std::sqrt(static_cast<double>(MATH_SquaredDistance(a, b)))));
}

CRect Inflated(const CRect& rect, int n)
{
    return CRect(rect.left - n, rect.top - n, rect.right + n, rect.bottom + n);
}

// Scratch lists of the searches: filled and emptied in each call, so the searches allocate once.
CUnitList& ScratchFriends()
{
    static CUnitList s_List;
    return s_List;
}

CUnitList& ScratchOthers()
{
    static CUnitList s_List;
    return s_List;
}

} // namespace

bool CUnit::IsNearOrderTarget(const CPt2i& point, int nReach) const
{
    const CPt2i target = m_Order.m_ptTarget;
    const long long nLimit = FlooredDistance(m_ptPosition, target) + static_cast<long long>(nReach);
    // With nReach 0 the point must be strictly nearer the target than the unit is. A unit 100 away
    // with a reach of 20 accepts points less than 120 from the target.
    return MATH_SquaredDistance(point, target) < nLimit * nLimit;
}

bool CUnit::IsOrderTargetNear() const
{
    return MATH_IsWithinDistance(m_Order.m_ptTarget, m_ptPosition, 50);
}

bool CUnit::IsActionPointNearer() const
{
    const CPt2i target = m_Order.m_ptTarget;
    return FlooredDistance(m_Action.m_ptPosition, target) < FlooredDistance(m_ptPosition, target);
}

CUnit* CUnit::FindMissileTarget(const CUnitList& list) const
{
    if (!IsMissileType()) return nullptr;
    int nBest = 10000;
    CUnit* pBest = nullptr;
    for (CUnit* pUnit : list) {
        if (!pUnit->m_bAlive || !pUnit->m_bActive) continue;
        // Spreads the shooters: a unit that already has five first attackers or eight second
        // attackers is left to others.
        if (pUnit->m_FirstAttackers.GetSize() > 4 || pUnit->m_SecondAttackers.GetSize() > 7) continue;
        // The flight time is worked out for where the target stands now, and the target is then
        // moved on by that many ticks; both the shot test and the distance use this later point.
        const CPt2i ahead = pUnit->GetPositionAhead(GetMissileFlightTicks(pUnit->GetPosition()));
        // Passing nBest as the greatest distance makes this one call check both that the shot is
        // possible and that it is no farther than the best so far.
        if (!CanShootAt(ahead, nBest)) continue;
        pBest = pUnit;
        nBest = FlooredDistance(m_ptPosition, ahead);
    }
    return pBest;
}

CUnit* CUnit::FindMissileTargetInArc(const CUnitList& list, const COrientation& facing) const
{
    if (!IsMissileType()) return nullptr;
    int nBest = 10000;
    CUnit* pBest = nullptr;
    for (CUnit* pUnit : list) {
        if (!pUnit->m_bAlive || !pUnit->m_bActive) continue;
        if (pUnit->m_FirstAttackers.GetSize() > 4 || pUnit->m_SecondAttackers.GetSize() > 7) continue;
        // The arc is judged by where the target stands now, within two of sixteen sectors to
        // either side, and before the costlier flight and elevation work.
        if (facing.GetSector16Distance(MATH_GetOrientation(m_ptPosition, pUnit->GetPosition())) > 2) continue;
        const CPt2i ahead = pUnit->GetPositionAhead(GetMissileFlightTicks(pUnit->GetPosition()));
        if (!CanShootAt(ahead, nBest)) continue;
        pBest = pUnit;
        nBest = FlooredDistance(m_ptPosition, ahead);
    }
    return pBest;
}

CUnit* CUnit::ChooseTargetInRect(const CRect& area, const CUnitList& list, bool bIgnoreLine) const
{
    CUnit* pBest = nullptr;
    int nBest = 0;
    for (CUnit* pUnit : list) {
        if (!pUnit->m_bActive || !area.Contains(pUnit->GetPosition())) continue;
        const int nAttackers = pUnit->m_FirstAttackers.GetSize();
        // A leader may have ten attackers and still be chosen, others five, so leaders draw more
        // of the fight.
        if (nAttackers > (pUnit->IsLeader() ? 10 : 5)) continue;
        if (!bIgnoreLine && !HasClearLineTo(pUnit)) continue;
        int nLimit = 4;
        if (pUnit->IsLeader()) {
            // One time in three a leader is taken on sight: the search ends there, regardless of
            // distance and of how often he was chosen. Otherwise he competes by distance like the
            // rest, with a higher limit.
            if (RandInt(1, 3) == 1) {
                pBest = pUnit;
                break;
            }
            nLimit = 7;
        }
        if (pUnit->m_nChosenCount > nLimit) continue;
        const int nDistance = MATH_GetPointDistance(m_ptPosition, pUnit->GetPosition());
        if (pBest == nullptr || nDistance < nBest) {
            pBest = pUnit;
            nBest = nDistance;
        }
    }
    // Counting the choice is what lets the limit above steer later searchers to other targets; the
    // count stops at 255.
    if (pBest != nullptr && pBest->m_nChosenCount < 255) ++pBest->m_nChosenCount;
    return pBest;
}

bool CUnit::IsThreatenedFrom(int nRadius, bool bWide) const
{
    if (m_pBattlefield == nullptr) return false;
    CUnitList& others = ScratchOthers();
    others.Clear();
    const CRect square(m_ptPosition.x - nRadius, m_ptPosition.y - nRadius, m_ptPosition.x + nRadius,
                       m_ptPosition.y + nRadius);
    m_pBattlefield->CollectUnitsInRect(square, nullptr, &others, m_nArmySlot);
    bool bThreat = false;
    for (const CUnit* pUnit : others) {
        // The collection covers a square, so its corners have to be cut off to leave a circle of
        // nRadius.
        if (pUnit->m_nArmySlot == m_nArmySlot || !MATH_IsWithinDistance(m_ptPosition, pUnit->GetPosition(), nRadius))
            continue;
        const int nSectors = m_Facing.GetSector8Difference(MATH_GetOrientation(m_ptPosition, pUnit->GetPosition()));
        // Sector 0 lies straight ahead, and 1 and 7 are its neighbours on either side, which count
        // just for the wide test.
        if (nSectors == 0 || (bWide && (nSectors == 1 || nSectors == 7))) {
            bThreat = true;
            break;
        }
    }
    others.Clear();
    return bThreat;
}

CPt2i CUnit::FindEscapePoint(int nRadius, const CPt2i& goal, int nDistance) const
{
    if (m_pBattlefield == nullptr) return m_ptPosition;
    CUnitList& friends = ScratchFriends();
    CUnitList& others = ScratchOthers();
    friends.Clear();
    others.Clear();
    const CRect square(m_ptPosition.x - nRadius, m_ptPosition.y - nRadius, m_ptPosition.x + nRadius,
                       m_ptPosition.y + nRadius);
    m_pBattlefield->CollectUnitsInRect(square, &friends, &others, m_nArmySlot);
    bool abTaken[8] = {};
    // The collection lists a unit once per cell it touches; its direction is worked out once.
    const unsigned nStamp = m_pBattlefield->NextQueryStamp();
    for (const CUnitList* pList : {&friends, &others})
        for (const CUnit* pUnit : *pList) {
            if (pUnit == this || !pUnit->m_bAlive || !pUnit->m_bActive || pUnit->m_nQueryStamp == nStamp) continue;
            pUnit->m_nQueryStamp = nStamp;
            // Friends block a direction as much as enemies do, since the unit could not pass
            // through either. The mask keeps the index within the eight entries.
            abTaken[MATH_GetOrientation(m_ptPosition, pUnit->GetPosition()).GetCompass8() & 7] = true;
        }
    friends.Clear();
    others.Clear();
    CPt2i best = m_ptPosition;
    long long nBest = -1;
    for (int nSector = 0; nSector < 8; ++nSector) {
        if (abTaken[nSector]) continue;
        CPt2i offset;
        offset.SetFromOrientation(COrientation(8, nSector), nDistance, true);
        const CPt2i point = m_ptPosition + offset;
        if (m_pBattlefield->IsRectOnImpassableCell(CRect(point.x, point.y, point.x, point.y))) continue;
        const long long nSquared = MATH_SquaredDistance(point, goal);
        // Of the free directions the one that ends nearest the goal wins, and the first of equals
        // is kept; -1 marks that none has been found yet.
        if (nBest < 0 || nSquared < nBest) {
            nBest = nSquared;
            best = point;
        }
    }
    // With no usable direction left, the unit sidesteps at a right angle to its facing, to a
    // random side, rather than standing still.
    if (best == m_ptPosition) {
        COrientation side = m_Facing;
        side.SetAngle(side.GetAngle() + (RandInt(0, 1) == 1 ? 90.0f : -90.0f));
        CPt2i offset;
        offset.SetFromOrientation(side, nDistance, true);
        best = m_ptPosition + offset;
    }
    return m_pBattlefield->FindFreePoint(best, this, 10000, true);
}

CTerrain* CUnit::FindNearestStructure(int nFlags, int nRadius, CTerrainList* pOut) const
{
    if (m_pBattlefield == nullptr) return nullptr;
    static CTerrainList s_Found;
    s_Found.Clear();
    m_pBattlefield->CollectObjectsInRect(Inflated(m_rcRegistered, nRadius), s_Found, static_cast<unsigned>(nFlags));
    CTerrain* pBest = nullptr;
    // This is a squared distance, so a structure whose position is 1000 or more away is not
    // returned. It is still added to pOut, which is not emptied here and so can gather the results
    // of several calls.
    long long nBest = 1000000;
    for (CTerrain* pTerrain : s_Found) {
        const long long nSquared = MATH_SquaredDistance(pTerrain->GetPosition(), m_ptPosition);
        if (nSquared < nBest) {
            nBest = nSquared;
            pBest = pTerrain;
        }
        if (pOut != nullptr) pOut->AddUnique(pTerrain);
    }
    s_Found.Clear();
    return pBest;
}

CTerrain* CUnit::FindStructureWithin(int nRadius) const
{
    if (m_pBattlefield == nullptr) return nullptr;
    return m_pBattlefield->GetCategoryList(TERRAIN_LIST_GATES).FindNearestOfKindWithin(m_ptPosition, nRadius, 0);
}

CTerrain* CUnit::FindCastleStructureHere() const
{
    return m_pBattlefield != nullptr ? m_pBattlefield->GetGround().FindCastleStructureAt(m_ptPosition) : nullptr;
}

bool CUnit::CanReachStructure(const CTerrain* pStructure) const
{
    if (pStructure == nullptr || m_pBattlefield == nullptr) return false;
    return MATH_IsWithinDistance(m_ptPosition, pStructure->GetPosition(), GetEngageRange() + 1) &&
           !m_pBattlefield->IsLineBlocked(m_ptPosition, pStructure->GetPosition(), 1, true);
}

CPt2i CUnit::GetStructureApproachPoint(const CTerrain* pStructure) const
{
    CPt2i offset;
    if (pStructure == nullptr) {
        // Without a structure the unit is sent 32 straight back from its facing.
        offset.SetFromOrientation(m_Facing.GetOpposite(), 32, true);
        return m_ptPosition + offset;
    }
    // The nearest rectangle of the structure's shape (the first of equals), inflated by 16.
    long long nBest = -1;
    CRect nearest;
    pStructure->ForEachShapeRect([&](const CRect& rc) {
        // The right and bottom edges lie outside a rectangle, hence the -1: the clamp gives the
        // closest point that is still inside, or the unit's own position if it stands within.
        const CPt2i closest(std::clamp(m_ptPosition.x, rc.left, rc.right - 1),
                            std::clamp(m_ptPosition.y, rc.top, rc.bottom - 1));
        const long long nSquared = MATH_SquaredDistance(closest, m_ptPosition);
        if (nBest < 0 || nSquared < nBest) {
            nBest = nSquared;
            nearest = rc;
        }
    });
    if (nBest < 0) return pStructure->GetPosition();
    const CRect r = Inflated(nearest, 16);
    CPt2i point(std::clamp(m_ptPosition.x, r.left, r.right - 1), std::clamp(m_ptPosition.y, r.top, r.bottom - 1));
    // The structure faces along y (north or south) or along x: its front and back lie across that axis, and
    // the unit comes to the one on its side of the rectangle's middle.
    if (pStructure->GetOrientation().GetCompass4() % 2 == 0)
        point.y = 2LL * m_ptPosition.y < static_cast<long long>(r.top) + r.bottom ? r.top : r.bottom - 1;
    else
        point.x = 2LL * m_ptPosition.x < static_cast<long long>(r.left) + r.right ? r.left : r.right - 1;
    return point;
}

bool CUnit::HandleNearbyStructures()
{
    if (m_pBattlefield == nullptr) return false;
    static CTerrainList s_Gates;
    s_Gates.Clear();
    // A gate counts by its outline: a soldier pressed against the end of a wide gate is far from its middle.
    m_pBattlefield->GetCategoryList(TERRAIN_LIST_GATES).CollectNear(s_Gates, GATE_KIND, 100 * 100, m_ptPosition);
    const bool bGarrison = m_pArmy != nullptr && m_pArmy->m_bCastleGarrison;
    CTerrain* pExamined = nullptr;
    bool bFound = false;
    while (s_Gates.GetCount() > 0) {
        CTerrain* pNearest = nullptr;
        for (CTerrain* pTerrain : s_Gates)
            if (pNearest == nullptr || MATH_SquaredDistance(pTerrain->GetPosition(), m_ptPosition) <
                                           MATH_SquaredDistance(pNearest->GetPosition(), m_ptPosition))
                pNearest = pTerrain;
        // Taking the nearest gate off the list is what ends the loop, and it makes the gates come
        // up in order of distance.
        s_Gates.Remove(pNearest, false);
        pExamined = pNearest;
        bFound = true;
        if (pNearest->GetCurrentState() == 0) {
            if (!bGarrison) {
                pNearest->SetTargetState(1);
                pNearest->m_nCloseDelay = 25;
            } else if (CanReachStructure(pNearest)) {
                pNearest->SetTargetState(1);
                pNearest->m_nCloseDelay = 15;
            } else {
                // A garrison unit that cannot reach the gate stops where it is, since its action
                // point becomes its own position.
                m_Action.m_ptPosition = m_ptPosition;
            }
        }
        // Read after the branch above, so a target state just set there counts. A gate headed for
        // state 3 or 4 is no obstacle here and the next nearest is looked at.
        const int nTarget = pNearest->GetTargetState();
        if (nTarget != 3 && nTarget != 4) {
            if (m_Action.m_nType == 5 || IsMissileType()) break;
            // A unit already in action 16 keeps the goal it has; working it out again on each call
            // could move it from one side of the gate to the other.
            if (m_Action.m_nType != 16) {
                SetActionType(16);
                // Must follow SetActionType, which clears m_ptGoal.
                m_ptGoal = GetStructureApproachPoint(pNearest);
                m_bEngaged = true;
                m_Action.m_ptPosition = m_ptGoal;
            }
            s_Gates.Clear();
            return true;
        }
    }
    s_Gates.Clear();
    if (IsMissileType() && m_Action.m_nType != 8) SetActionType(8);
    // Only a structure that was examined takes the blow.
    if (pExamined != nullptr) pExamined->TakeDamage(3, this);
    return bFound;
}

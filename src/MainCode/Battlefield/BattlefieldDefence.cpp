// CBattlefield: the best defence point near a place, blocking flags of a rectangle, units near a rectangle
// and segments crossing structures.
#include "MainCode/Battlefield/Battlefield.h"

#include <algorithm>
#include <cmath>

#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"

namespace {

// Touching edges do not count as meeting, so a unit may stand flush against a wall or another unit
// without being blocked by it.
bool BattlefieldDefenceMeets(const CRect& a, const CRect& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// The bits a unit of another slot sets, by its type and roles.
unsigned UnitTypeBits(const CUnit& unit)
{
    switch (unit.m_nUnitType)
    {
    case 0: return 0x24;
    case 1: return 0x28;
    case 2: return 0x30;
    case 3: return 0x110;
    case 4:
    case 5: return 0x100;
    case 6: return 0x400;
    case 7: return 0x20;
    case 9: return 0x200;
    case 8:
    {
        // Type 8 is told apart by which of its three roles are zero: roles 0, 5, 0 give 0x1008,
        // roles 5, 5, 0 give 0x1010, and a third role other than zero leaves plain 0x1000.
        const int* r = unit.m_anRoleIds;
        unsigned nBits = 0x1000;
        if (r[0] == 0 && r[1] == 0 && r[2] == 0)
            nBits |= 0x4;
        else if (r[0] == 0 && r[1] != 0 && r[2] == 0)
            nBits |= 0x8;
        else if (r[0] != 0 && r[2] == 0)
            nBits |= 0x10;
        return nBits;
    }
    // Other types add no bits of their own; GetBlockingFlags still sets 0x8000 for the unit.
    default: return 0;
    }
}

} // namespace

CPt2i CBattlefield::FindBestDefencePoint(const COrientation&, const CPt2i& point, const CTerrainList& structures,
                                         CPt2iList& outPoints, int nMaxDistance, unsigned nExcludeFlags,
                                         bool bGroupMode, int nGroupSize)
{
    CTerrainList group;
    const CTerrainList* pChosen = &structures;
    // Group mode grows a cluster of overlapping structures outwards from the one nearest to the
    // point, up to nGroupSize of them.
    if (bGroupMode)
    {
        if (CTerrain* pNearest = structures.FindNearestWithoutFlags(point, 0x200C2))
        {
            group.Add(pNearest);
            CTerrainList work;
            for (CTerrain* pTerrain : structures)
                if (pTerrain != pNearest)
                    work.Add(pTerrain);
            // One pass is not enough, because a structure may touch only one that joins later in
            // the same pass. If A overlaps just B, and B overlaps the nearest, the order A, B adds
            // B in the first pass and A in the second.
            for (int nPass = 0; nPass < nGroupSize && work.GetCount() > 0 && group.GetCount() < nGroupSize; ++nPass)
                for (CTerrain* pTerrain : work)
                {
                    if (group.GetCount() >= nGroupSize)
                        break;
                    if (!group.Contains(pTerrain) && group.AnyOverlaps(*pTerrain))
                        group.Add(pTerrain);
                }
            // A cluster of one or two is no group: the search goes back to the full list and to
            // the distance limit below.
            if (group.GetCount() < 3)
                bGroupMode = false;
            else
                pChosen = &group;
        }
    }
    // Also an upper limit: a defence point 50000 or more away is never chosen, and with none
    // chosen the given point is returned.
    int nBest = 50000;
    CPt2i result = point;
    for (CTerrain* pTerrain : *pChosen)
    {
        if (pTerrain->HasFlag(nExcludeFlags))
            continue;
        const CPt2i defence = pTerrain->GetDefencePoint();
        const int d = MATH_GetPointDistance(point, defence);
        // In group mode a far member still counts for the result; the distance limit is then
        // applied only where the output points are added.
        if (d > nMaxDistance && !bGroupMode)
            continue;
        if (d < nBest)
        {
            nBest = d;
            result = defence;
        }
        // A structure without a list of its own still offers one point, the one its distance was
        // measured to.
        if (!pTerrain->m_DefencePoints.empty())
            outPoints.AddSortedByDistance(pTerrain->m_DefencePoints, point, nMaxDistance);
        else
        {
            CPt2iList single;
            single.push_back(defence);
            outPoints.AddSortedByDistance(single, point, nMaxDistance);
        }
    }
    return result;
}

unsigned CBattlefield::GetBlockingFlags(const CRect& rect, const CUnit* pUnit)
{
    unsigned nFlags = 0;
    // With no unit to compare against, only the ground is asked; units and structures in the cells
    // play no part.
    if (!pUnit)
        return IsRectOnImpassableCell(rect) ? 0x1008000u : 0u;
    ForEachCell(GetCellRange(rect), [&](CBattlefieldCell& cell) {
        // A unit of the same slot sets 0x8002; one of another slot sets 0x8000 with the bits of
        // its type, so type 0 gives 0x8024.
        for (const CCellUnits& units : cell.m_Units)
            for (const CUnit* pOther : units)
                if (pOther != pUnit && BattlefieldDefenceMeets(pOther->m_rcRegistered, rect))
                    nFlags |= 0x8000u | (pOther->m_nArmySlot == pUnit->m_nArmySlot ? 0x2u : UnitTypeBits(*pOther));
        // The flags of a structure count only if one of its rectangles meets the area; being
        // listed in the same cell is not enough.
        for (const CTerrain* pTerrain : cell.m_Structures)
            pTerrain->ForEachShapeRect([&](const CRect& rc) {
                if (!BattlefieldDefenceMeets(rc, rect))
                    return;
                nFlags |= 0x1;
                // Gates are reported only to units on foot. To a mounted unit a gate is a
                // structure like any other.
                if (pTerrain->HasFlag(TERRAIN_GATE) && !pUnit->IsMounted())
                    nFlags |= 0x2000u | (pTerrain->IsBarred() ? 0x4000u : 0u);
                if (pTerrain->HasFlag(TERRAIN_CLOSING)) nFlags |= 0x100000u;
                if (pTerrain->HasFlag(TERRAIN_FLAG_OBJECT)) nFlags |= 0x40000u;
                if (pTerrain->HasFlag(0x1C080008)) nFlags |= 0x80000u;
                if (pTerrain->HasFlag(TERRAIN_DATABASE_OBJECT)) nFlags |= 0x20000u;
            });
        for (const CBattalion* pObject : cell.m_Objects)
            if (BattlefieldDefenceMeets(pObject->m_rcConcentration, rect)) nFlags |= 0x8000u;
    });
    const bool bMayBeBlockedByGround = pUnit->IsMounted() || (pUnit->m_nOtherFlagWord & 0x4000000) == 0;
    // The ground is asked only if no unit or battalion has set 0x8000 yet, since the ground's
    // value contains that bit too. A unit on foot with bit 0x4000000 ignores the ground, a mounted
    // one does not.
    if ((nFlags & 0x8000u) == 0 && bMayBeBlockedByGround && IsRectOnImpassableCell(rect))
        nFlags |= 0x1008000u;
    return nFlags;
}

void CBattlefield::CollectUnitsNearRect(const CRect& rect, CUnitList& friendOut, CUnitList& otherOut, int nArmySlot,
                                        bool bWantFriends, bool bWantOthers)
{
    // These lists are members used as working space and emptied at both ends, so a caller must not
    // pass them as outputs.
    CUnitList& friends = m_NearFriends;
    CUnitList& others = m_NearOthers;
    friends.Clear();
    others.Clear();
    CollectUnitsInRect(rect, &friends, &others, nArmySlot);
    // The radius is the full shorter side, not half of it: a rectangle of 200 by 100 gives 100
    // around its centre. Units must also meet the rectangle itself to be looked at.
    const long long D = std::min(rect.GetWidth(), rect.GetHeight());
    const CPt2i centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    const auto Near = [&](const CUnit* pUnit) {
        // The differences are taken in 64 bits because their squares outgrow 32: 60000 squared is
        // 3.6 billion.
        const long long dx = pUnit->GetPosition().x - static_cast<long long>(centre.x);
        const long long dy = pUnit->GetPosition().y - static_cast<long long>(centre.y);
        return dx * dx + dy * dy < D * D;
    };
    if (bWantFriends)
        for (CUnit* pUnit : friends)
            if (Near(pUnit)) friendOut.Add(pUnit);
    if (bWantOthers)
        for (CUnit* pUnit : others)
            if (Near(pUnit)) otherOut.Add(pUnit);
    friends.Clear();
    others.Clear();
}

bool CBattlefield::IsSegmentCrossing(const CPt2i& a, const CPt2i& b, bool bWallsOnly)
{
    const long long dx = b.x - static_cast<long long>(a.x);
    const long long dy = b.y - static_cast<long long>(a.y);
    // Segments shorter than 8 cross nothing; comparing with 64 saves the square root.
    if (dx * dx + dy * dy < 64)
        return false;
    // The margin of 10 gives a level or upright segment a box with some area; without it the
    // strict test for shared area would find no structure.
    CRect box(std::min(a.x, b.x) - 10, std::min(a.y, b.y) - 10, std::max(a.x, b.x) + 10, std::max(a.y, b.y) + 10);
    CTerrainList& found = m_CrossingScratch;
    found.Clear();
    CollectSolidStructuresInRect(box, found);
    bool bCrossing = false;
    for (const CTerrain* pTerrain : found)
    {
        if (bWallsOnly && !pTerrain->HasFlag(0x1C080008 | TERRAIN_FIXED_FOOTPRINT))
            continue;
        // The walk over the rectangles cannot be stopped from inside, so after a hit the remaining
        // ones only skip the line test.
        pTerrain->ForEachShapeRect([&](const CRect& rc) { bCrossing = bCrossing || MATH_LineCrossesRect(a, b, rc); });
        if (bCrossing)
            break;
    }
    found.Clear();
    return bCrossing;
}

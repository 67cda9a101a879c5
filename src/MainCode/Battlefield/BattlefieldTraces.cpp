// CBattlefield: structures standing at a point, line tests, turning a target until its line is free, and
// the trace of a projectile through structures and units.
#include "MainCode/Battlefield/Battlefield.h"

#include <algorithm>
#include <cmath>

#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/Unit.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"

namespace
{

// The units of one cell whose registered rectangles meet the box of a trace, in the order the cell's own search
// takes them (slots 0 to 3, each list from its front): the first of them that holds a probe of the trace is the
// one the cell's search finds. Too many for the room: the cell is searched whole.
class CTraceCellUnits
{
public:
    // Replaces the selection made for the previous cell, so one object serves a whole trace. The
    // rectangles are compared as they stand now, so the selection is good only while the cell's
    // units stay put.
    void Fill(const CBattlefieldCell& cell, const CRect& box)
    {
        m_pCell = &cell;
        m_nCount = 0;
        m_bWhole = false;
        for (const CCellUnits& units : cell.m_Units)
            for (CUnit* pUnit : units)
            {
                const CRect& rc = pUnit->m_rcRegistered;
                // A unit's right and bottom edges count as outside it, the box's edges as inside.
                // With a box from x 10 to 20, a unit spanning 20 to 25 is kept and one spanning 5
                // to 10 is dropped.
                if (rc.left > box.right || rc.right <= box.left || rc.top > box.bottom || rc.bottom <= box.top)
                    continue;
                if (m_nCount == ROOM)
                {
                    m_bWhole = true;
                    return;
                }
                m_apUnits[m_nCount++] = pUnit;
            }
    }
    const CBattlefieldCell* GetCell() const { return m_pCell; }
    CUnit* FindUnitAt(const CPt2i& point) const
    {
        if (m_bWhole)
            return m_pCell->FindUnitAt(point);
        for (int i = 0; i < m_nCount; ++i)
            if (m_apUnits[i]->m_rcRegistered.Contains(point))
                return m_apUnits[i];
        return nullptr;
    }

private:
    static constexpr int ROOM = 32;
    const CBattlefieldCell* m_pCell = nullptr;
    CUnit* m_apUnits[ROOM];
    int m_nCount = 0;
    bool m_bWhole = false;
};

} // namespace

// Without bFirstOnly the walk goes on after a match, so a structure with several rectangles over
// the point, or in several of these lists, is passed to out.Add more than once.
void CBattlefield::CollectStandingStructuresAt(const CPt2i& point, CTerrainList& out, bool bFirstOnly) const
{
    for (const ETerrainCategory category :
         {TERRAIN_LIST_BIT_20000, TERRAIN_LIST_BIT_2000000, TERRAIN_LIST_WALLS, TERRAIN_LIST_KEEPS})
        for (CTerrain* pTerrain : m_aCategoryLists[category])
            for (const CRect& rc : pTerrain->m_ExtensionRects)
                if (rc.ContainsInclusive(point))
                {
                    out.Add(pTerrain);
                    if (bFirstOnly)
                        return;
                }
}

// Stops at the first match in list order. out is not cleared, and a miss leaves it as it was.
bool CBattlefield::FindInListAt(ETerrainCategory category, const CPt2i& point, CTerrainList& out) const
{
    for (CTerrain* pTerrain : m_aCategoryLists[category])
        for (const CRect& rc : pTerrain->m_ExtensionRects)
            if (rc.ContainsInclusive(point))
            {
                out.Add(pTerrain);
                return true;
            }
    return false;
}

bool CBattlefield::FindListedStructureAt(const CPt2i& point, CTerrainList& out) const
{
    return FindInListAt(TERRAIN_LIST_BIT_2000000, point, out);
}

bool CBattlefield::FindStructureOfBit20000At(const CPt2i& point, CTerrainList& out) const
{
    return FindInListAt(TERRAIN_LIST_BIT_20000, point, out);
}

bool CBattlefield::FindStructureOfBit2At(const CPt2i& point, CTerrainList& out) const
{
    return FindInListAt(TERRAIN_LIST_KEEPS, point, out);
}

// Tests the shape rectangles with Contains, unlike the searches above, which test the extension
// rectangles with their edges included.
bool CBattlefield::FindPlatformAt(const CPt2i& point, CTerrainList& out) const
{
    for (CTerrain* pTerrain : m_aCategoryLists[TERRAIN_LIST_PLATFORMS])
    {
        bool bFound = false;
        pTerrain->ForEachShapeRect([&](const CRect& rc) { bFound = bFound || rc.Contains(point); });
        if (bFound)
        {
            out.Add(pTerrain);
            return true;
        }
    }
    return false;
}

bool CBattlefield::IsLineBlocked(const CPt2i& from, const CPt2i& to, int, bool bWorld) const
{
    return m_BattlefieldInfo.m_PathController.IsLineBlocked(from, to, bWorld);
}

CPt2i CBattlefield::TurnTargetUntilLineFree(const CPt2i& target, const CPt2i& origin, const COrientation& facing) const
{
    if (!IsLineBlocked(origin, target, 0, true))
        return target;
    const double a = MATH_Atan2(static_cast<double>(target.y - origin.y), static_cast<double>(target.x - origin.x));
    const double dFacing = facing.GetAngle() * 0.017453292519943295;
    // The gap between facing and target line is not wrapped to a half circle. A facing of 350
    // degrees (6.11) against a line at 0.17 gives 5.94, which is above pi, so the turn is +10.
    const double dStep = std::fabs(dFacing - a) < 3.14159265358979323846 ? -10.0 : 10.0;
    int nCount = 0;
    CPt2i candidate = target;
    while (IsLineBlocked(origin, candidate, 0, true) && nCount < 10)
    {
        ++nCount;
        // Each turn starts from the point FindFreePoint gave last time, so its shifts add up over
        // the turns.
        candidate.RotateAround(origin, dStep, true);
        candidate = FindFreePoint(candidate, nullptr, 10000, true);
    }
    // A line freed only by the tenth turn counts as not freed, as the turn limit says.
    return nCount >= 1 && nCount <= 9 ? candidate : target;
}

// Probes the line one trace step at a time and returns the first structure or unit hit, or an
// empty result. nPassedStructure is only ever set to 1 here, so the caller must reset it.
// Structure rolls draw from the main random stream, so changing the number or order of probes
// changes the draws that follow.
STraceHit CBattlefield::TraceProjectile(const CPt2i& from, const CPt2i& to, const CUnit* pShooter, double dHeight,
                                        int& nPassedStructure, int nMode)
{
    const double d = std::sqrt(std::pow(static_cast<double>(to.x) - from.x, 2.0) +
                               std::pow(static_cast<double>(to.y) - from.y, 2.0));
    // Equal end points would make the division below divide by zero.
    if (!(d > 0.0))
        return {};
    const double c = m_nProjectileTraceStep / d;
    const double dSteps = 1.0 / c;
    // A path shorter than one step gets no probe at all.
    if (!(dSteps >= 1.0))
        return {};
    // For a distance of 100 and a step of 8, c is 0.08, dSteps 12.5 and n 12. The probes then lie
    // 0 to 88 along the line, so the end point itself is not probed. The cap also keeps the cast
    // within int when the step is tiny or zero.
    const int n = dSteps > 1.0e6 ? 1000000 : static_cast<int>(dSteps);
    const double sx = c * (to.x - from.x);
    const double sy = c * (to.y - from.y);
    COrientation flight;
    flight.SetFromPoints(from, to);
    // Every probe lies within a step of the segment's box (rounding), so the box grown by one holds them all.
    const CRect box(std::min(from.x, to.x) - 1, std::min(from.y, to.y) - 1, std::max(from.x, to.x) + 1,
                    std::max(from.y, to.y) + 1);
    CTraceCellUnits cellUnits;
    for (int i = 1; i <= n; ++i)
    {
        // floor of the value plus 0.5 rounds to the nearest point on both sides of zero, where a
        // plain cast would round towards zero.
        const CPt2i probe(static_cast<int>(std::floor(from.x + (i - 1) * sx + 0.5)),
                          static_cast<int>(std::floor(from.y + (i - 1) * sy + 0.5)));
        CBattlefieldCell* pCell = GetCellAt(probe);
        if (!pCell)
            continue;
        if (CTerrain* pStructure = pCell->FindStructureAt(probe, false, 0xFFFFFFFFu, false))
        {
            const bool bCounts =
                nMode == 2 ||
                std::fabs(GetAltitude(pStructure->GetPosition(), true, false, nullptr) - dHeight) < 150.0;
            // A placed structure within two of the sixteen sectors of the flight's direction is
            // passed without a roll. The probe then ends through the continue below, so units at
            // that point are not tested either. A structure at another height does let the unit
            // test run.
            if (bCounts && !(pStructure->m_bPlaced && flight.GetSector16Distance(pStructure->GetOrientation()) <= 2))
            {
                const CTerrainState* pState = pStructure->GetState(pStructure->GetCurrentState());
                const int nHitChance = pState ? pState->m_nHitChance : 0;
                // The roll must be below the chance, so a chance of 0 or 1 never hits. Each probe
                // inside the structure rolls again, so a longer crossing gives more chances of a
                // hit. After a miss the units at the same probe are still tested.
                if (MATH_RandInt(1, 100, RAND_STREAM_MAIN) < nHitChance)
                    return {nullptr, pStructure};
                nPassedStructure = 1;
            }
            else if (bCounts)
                continue;
        }
        // Refilled only when the probe enters another cell, since successive probes often share
        // one.
        if (cellUnits.GetCell() != pCell)
            cellUnits.Fill(*pCell, box);
        CUnit* pUnit = cellUnits.FindUnitAt(probe);
        if (pUnit && pUnit != pShooter &&
            (nMode == 2 || std::fabs(GetAltitude(pUnit->GetPosition(), true, false, nullptr) - dHeight) < 300.0))
            return {pUnit, nullptr};
    }
    return {};
}

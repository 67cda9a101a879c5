// CBattlefield: registering units and structures in the grid of cells, and the area queries over the cells.
#include "MainCode/Battlefield/Battlefield.h"

#include <algorithm>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/UnitList.h"
#include "Math/MathUtil.h"

namespace {

// The two rectangles share some area.
bool Meets(const CRect& a, const CRect& b)
{
    // Both comparisons are strict, so rectangles that only share an edge do not meet: for 0 to 10
    // and 10 to 20 the test is 10 < 10. A rectangle without width or height meets nothing for the
    // same reason.
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// A unit with an army takes that army's relation to the slot. One without an army has no relations
// to ask, so only its own slot counts as friendly.
bool IsFriendTo(const CUnit& unit, int nArmySlot)
{
    if (unit.m_pArmy)
        return unit.m_pArmy->GetRelation(nArmySlot) == CArmy::RELATION_FRIEND;
    return unit.m_nArmySlot == nArmySlot;
}

// The army slots taken as a set of bits, as the cells keep them.
struct SArmySlotMask {
    unsigned nMask = 0;
    // Slot k becomes bit k: inserting 0 and 2 gives 5, the form CollectUnitsOfArmiesInRect tests.
    // Inserting a slot twice changes nothing.
    void insert(int k) { nMask |= 1u << k; }
};

} // namespace

SCellRange CBattlefield::GetCellRange(const CRect& rect) const
{
    SCellRange range;
    // Without a laid out grid, or for the default rectangle, the range is returned as its
    // constructor made it.
    if (m_nCellSize <= 0 || m_Columns.empty() || rect == CRect())
        return range;
    // The right and bottom coordinates go in as they are, so a rectangle ending on a cell border
    // also takes in the cell beyond it. The range is therefore only a first choice, and the
    // collecting queries test the exact rectangles again.
    range.nFirstColumn = GetCellOf(std::max(rect.left, 0));
    range.nLastColumn = GetCellOf(std::min(rect.right, m_nWidth - 1));
    range.nFirstRow = GetCellOf(std::max(rect.top, 0));
    range.nLastRow = GetCellOf(std::min(rect.bottom, m_nHeight - 1));
    // The size of the map alone does not bound the index, so the range is also cut to the columns
    // and rows the grid has.
    range.nLastColumn = std::min(range.nLastColumn, GetColumnCount() - 1);
    range.nLastRow = std::min(range.nLastRow, GetRowCount() - 1);
    return range;
}

CBattlefieldCell* CBattlefield::GetCellAt(const CPt2i& point)
{
    // A point off the map has no cell, so callers must be ready for null.
    if (m_nCellSize <= 0 || !m_rcBounds.Contains(point))
        return nullptr;
    return GetCell(GetCellOf(point.x), GetCellOf(point.y));
}

void CBattlefield::AddStructureToCells(CTerrain* pTerrain)
{
    CRect bounds = pTerrain->GetShapeBounds(false, 1);
    // Footprints come from files: kept near the map so that the rounding cannot overflow.
    bounds.left = std::clamp(bounds.left, -32, m_nWidth + 32);
    bounds.right = std::clamp(bounds.right, -32, m_nWidth + 32);
    bounds.top = std::clamp(bounds.top, -32, m_nHeight + 32);
    bounds.bottom = std::clamp(bounds.bottom, -32, m_nHeight + 32);
    // Rounding goes outwards, so the registered area can only grow: left 37 becomes 32 and right
    // 50 becomes 64.
    bounds.left = MATH_RoundDownToMultiple(bounds.left, 16);
    bounds.top = MATH_RoundDownToMultiple(bounds.top, 16);
    bounds.right = MATH_RoundUpToMultiple(bounds.right, 16);
    bounds.bottom = MATH_RoundUpToMultiple(bounds.bottom, 16);
    ForEachCell(GetCellRange(bounds), [pTerrain](CBattlefieldCell& cell) { cell.AddStructure(pTerrain); });
}

void CBattlefield::MoveStructureInCells(CTerrain* pTerrain, int nOldState, int nNewState)
{
    // All the old rectangles are taken out before a new one is put in. The other way round, a cell
    // covered in both states would end up without the structure.
    pTerrain->ForEachStateShapeRect(nOldState, [&](const CRect& rc) {
        ForEachCell(GetCellRange(rc), [pTerrain](CBattlefieldCell& cell) { cell.RemoveStructure(pTerrain); });
    });
    // Several rectangles of one state may touch the same cell; AddStructure keeps a single entry
    // for them.
    pTerrain->ForEachStateShapeRect(nNewState, [&](const CRect& rc) {
        ForEachCell(GetCellRange(rc), [pTerrain](CBattlefieldCell& cell) { cell.AddStructure(pTerrain); });
    });
}

CTerrain* CBattlefield::FindStructureAt(const CPt2i& point, bool bUsePlacedShape, unsigned nFlagMask)
{
    // Only the cell holding the point is searched, so a structure can be found only where it was
    // registered.
    CBattlefieldCell* pCell = GetCellAt(point);
    return pCell ? pCell->FindStructureAt(point, bUsePlacedShape, nFlagMask, false) : nullptr;
}

void CBattlefield::CollectObjectsInRect(const CRect& rect, CTerrainList& out, unsigned nFlagMask)
{
    ForEachCell(GetCellRange(rect), [&](CBattlefieldCell& cell) {
        for (CTerrain* pTerrain : cell.m_Structures)
        {
            // A structure is listed in each cell it was registered in, so it can come up again;
            // the look into the output list drops it before the shape is tested. Structures the
            // caller already had in the list stay there.
            if (!pTerrain->HasFlag(nFlagMask) || out.Contains(pTerrain))
                continue;
            if (pTerrain->ShapeMeets(rect))
                out.Add(pTerrain);
        }
    });
}

void CBattlefield::CollectSolidStructuresInRect(const CRect& rect, CTerrainList& out)
{
    ForEachCell(GetCellRange(rect), [&](CBattlefieldCell& cell) {
        // The test goes rectangle by rectangle: a query that falls into a gap between the parts of
        // a structure does not collect it.
        for (CTerrain* pTerrain : cell.m_Structures)
            if (pTerrain->m_bSolid)
                pTerrain->ForEachShapeRect([&](const CRect& rc) {
                    if (Meets(rc, rect))
                        out.Add(pTerrain);
                });
    });
}

void CBattlefield::UpdateUnitCells(const CRect& newRect, CUnit* pUnit)
{
    // A unit stands in exactly the cells of its registered rectangle: taken out, it has none, so that a later
    // registration under the same cells puts it back.
    const bool bWasRegistered = pUnit->m_rcRegistered != UNIT_UNREGISTERED_RECT;
    // The old cells must be worked out before the next line overwrites the rectangle they come
    // from.
    const SCellRange oldRange = GetCellRange(pUnit->m_rcRegistered);
    pUnit->m_rcRegistered = newRect;
    if (newRect == UNIT_UNREGISTERED_RECT)
    {
        if (bWasRegistered)
            ForEachCell(oldRange, [pUnit](CBattlefieldCell& cell) { cell.RemoveUnit(pUnit); });
        ListRegisteredUnit(pUnit, false);
        return;
    }
    const SCellRange newRange = GetCellRange(newRect);
    // While a unit moves inside the same cells its lists stay as they are; only the rectangle
    // stored above has changed.
    if (bWasRegistered && newRange == oldRange)
        return;
    // Removal comes first because RemoveUnit erases every entry of the unit in a cell: after the
    // adding, it would empty the cells that belong to both ranges.
    ForEachCell(oldRange, [pUnit](CBattlefieldCell& cell) { cell.RemoveUnit(pUnit); });
    // Stays false when the new rectangle touches no cell, for instance beyond the map, and the
    // unit is then kept off the list of registered units.
    bool bInCells = false;
    ForEachCell(newRange, [pUnit, &bInCells](CBattlefieldCell& cell) {
        cell.AddUnit(pUnit);
        bInCells = true;
    });
    // A cell takes only units of the slots 0 to 3.
    ListRegisteredUnit(pUnit, bInCells && pUnit->m_nArmySlot >= 0 &&
                                  pUnit->m_nArmySlot < CBattlefieldCell::ARMY_SLOTS);
}

void CBattlefield::ListRegisteredUnit(CUnit* pUnit, bool bListed)
{
    // An index of -1 turns into a huge number here, so the sign is tested below before this value
    // is used.
    const size_t nIndex = static_cast<size_t>(pUnit->m_nRegisteredIndex);
    // The unit's place is its own only while the list holds it there: the list may have been emptied since.
    const bool bWasListed = pUnit->m_nRegisteredIndex >= 0 && nIndex < m_RegisteredUnits.size() &&
                            m_RegisteredUnits[nIndex] == pUnit;
    if (bListed == bWasListed)
        return;
    if (bListed)
    {
        pUnit->m_nRegisteredIndex = static_cast<int>(m_RegisteredUnits.size());
        m_RegisteredUnits.push_back(pUnit);
        return;
    }
    // The last unit fills the gap, so removal does not shift the list. With A, B, C, D, taking out
    // B leaves A, D, C, and D gets index 1. The order of the list is therefore not kept.
    CUnit* pLast = m_RegisteredUnits.back();
    m_RegisteredUnits[nIndex] = pLast;
    pLast->m_nRegisteredIndex = static_cast<int>(nIndex);
    m_RegisteredUnits.pop_back();
    // This must come last: if the unit is itself the last one, the lines above have just written
    // its old index back.
    pUnit->m_nRegisteredIndex = -1;
}

void CBattlefield::CollectUnitsInRect(const CRect& rect, CUnitList* pFriends, CUnitList* pOthers, int nArmySlot)
{
    // The units of one slot belong to one army: one relation for the slot, taken from the first of its units
    // met, so that a list costs no look at a unit of its own before its rectangles are tested.
    constexpr int UNKNOWN = 0;
    constexpr int FRIEND = 1;
    constexpr int OTHER = 2;
    int aRelation[CBattlefieldCell::ARMY_SLOTS] = {};
    ForEachCell(GetCellRange(rect), [&](CBattlefieldCell& cell) {
        for (int k = 0; k < CBattlefieldCell::ARMY_SLOTS; ++k)
        {
            const CCellUnits& units = cell.m_Units[k];
            // The test also guards the call of front() below, which needs at least one unit.
            if (units.empty())
                continue;
            if (aRelation[k] == UNKNOWN)
                aRelation[k] = IsFriendTo(*units.front(), nArmySlot) ? FRIEND : OTHER;
            // A caller passes null for the side it does not want, and the whole slot is then
            // skipped without a look at its units.
            CUnitList* pOut = aRelation[k] == FRIEND ? pFriends : pOthers;
            if (!pOut)
                continue;
            // Dead units can still be registered, so being in the list is not enough.
            for (CUnit* pUnit : units)
                if (Meets(pUnit->m_rcRegistered, rect) && pUnit->m_bAlive)
                    pOut->Add(pUnit);
        }
    });
}

void CBattlefield::CollectUnitsOfArmiesInRect(const CRect& rect, CUnitList& out, unsigned nSlotSet)
{
    ForEachCell(GetCellRange(rect), [&](CBattlefieldCell& cell) {
        for (int k = 0; k < CBattlefieldCell::ARMY_SLOTS; ++k)
        {
            // Only the slots whose bit is set are walked: a set of 5 takes slots 0 and 2, and a
            // set of 0 collects nothing.
            if ((nSlotSet & (1u << k)) == 0)
                continue;
            for (CUnit* pUnit : cell.m_Units[k])
                if (Meets(pUnit->m_rcRegistered, rect) && pUnit->m_bAlive)
                    out.Add(pUnit);
        }
    });
}

void CBattlefield::CollectEnemyUnitsInRect(const CRect& rect, CUnitList& out, const CArmy& army)
{
    SArmySlotMask slots;
    // The army decides which slots count as enemies; the query itself then needs no relation for
    // the units it meets.
    army.CollectEnemySlots(slots);
    CollectUnitsOfArmiesInRect(rect, out, slots.nMask);
}

void CBattlefield::CollectFriendlyUnitsInRect(const CRect& rect, CUnitList& out, const CArmy& army)
{
    SArmySlotMask slots;
    army.CollectFriendlySlots(slots);
    CollectUnitsOfArmiesInRect(rect, out, slots.nMask);
}

bool CBattlefield::IsEnemyNear(const CPt2i& point, const CArmy& army)
{
    bool bNear = false;
    const CRect square(point.x - 300, point.y - 300, point.x + 300, point.y + 300);
    ForEachCell(GetCellRange(square), [&](CBattlefieldCell& cell) {
        // The test works by whole cells: a unit counts as soon as it is registered in a cell the
        // square touches, even if it stands outside the square, and CountUnits does not ask
        // whether it is alive. The first hit ends the loop for the remaining cells too, since each
        // starts by testing bNear.
        for (int k = 0; k < CBattlefieldCell::ARMY_SLOTS && !bNear; ++k)
            if (k != army.m_nSlot && army.GetRelation(k) != CArmy::RELATION_FRIEND && cell.CountUnits(k) > 0)
                bNear = true;
    });
    return bNear;
}

float CBattlefield::GetStrengthRatioInRect(int nArmySlot, const CRect& rect, int& nFriendStrength, int& nFriendSecond,
                                           int& nOtherStrength, int& nOtherSecond)
{
    long long aSums[4] = {};
    // A unit standing over a cell border is met in several cells; the stamp of this query marks it
    // as counted, so its strength is added once.
    const unsigned nStamp = NextQueryStamp();
    ForEachCell(GetCellRange(rect), [&](CBattlefieldCell& cell) {
        for (const CCellUnits& units : cell.m_Units)
            for (const CUnit* pUnit : units)
            {
                if (!pUnit->m_bAlive || pUnit->m_nQueryStamp == nStamp || !Meets(pUnit->m_rcRegistered, rect))
                    continue;
                pUnit->m_nQueryStamp = nStamp;
                // The side is the index of its first sum: friends use 0 and 1, others 2 and 3.
                const int nSide = IsFriendTo(*pUnit, nArmySlot) ? 0 : 2;
                aSums[nSide] += pUnit->GetStrength();
                aSums[nSide + 1] += pUnit->m_nSecondValue;
            }
    });
    // The sums are kept in 64 bits and cut to the range of int only for the outputs; the ratio
    // below uses the uncut sums.
    const auto Clamp = [](long long n) { return static_cast<int>(std::clamp<long long>(n, INT32_MIN, INT32_MAX)); };
    nFriendStrength = Clamp(aSums[0]);
    nFriendSecond = Clamp(aSums[1]);
    nOtherStrength = Clamp(aSums[2]);
    nOtherSecond = Clamp(aSums[3]);
    const double dFriend = static_cast<double>(aSums[0] + aSums[1]);
    const double dOther = static_cast<double>(aSums[2] + aSums[3]);
    // With nobody on either side the division would be 0 / 0, so the answer is an even half.
    if (dFriend == 0.0 && dOther == 0.0)
        return 0.5f;
    if (dFriend == 0.0)
        return 0.0f;
    if (dOther == 0.0)
        return 1.0f;
    // The friends' share of the whole: sums of 300 and 100 against 150 and 50 give 400 / 600,
    // about 0.67.
    return static_cast<float>(dFriend / (dFriend + dOther));
}

void CBattlefield::CollectEnemiesAhead(const COrientation& facing, int nLength, int nArmySlot, const CPt2i& point,
                                       CUnitList& out)
{
    const int L = nLength;
    const int H = nLength / 2;
    const int x = point.x;
    const int y = point.y;
    // One rectangle for each compass eighth, in the order of GetCompass8. The even entries are
    // bands as wide as the length, centred on the point; the odd ones are squares with a corner at
    // the point. For length 100 at (500, 500), entry 0 spans x 450 to 550 and y 400 to 500, and
    // entry 1 spans x 500 to 600 and y 400 to 500.
    const CRect aRects[8] = {
        {x - H, y - L, x + H, y}, {x, y - L, x + L, y}, {x, y - H, x + L, y + H}, {x, y, x + L, y + L},
        {x - H, y, x + H, y + L}, {x - L, y, x, y + L}, {x - L, y - H, x, y + H}, {x - L, y - L, x, y},
    };
    // No list is given for friends, so their slots are passed over.
    CollectUnitsInRect(aRects[facing.GetCompass8()], nullptr, &out, nArmySlot);
}

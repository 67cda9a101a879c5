// CBattlefieldCell: registering units and structures in a cell of the battlefield's grid and finding them.
#include "MainCode/Battlefield/BattlefieldCell.h"

#include <algorithm>

#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/Unit.h"

// Keeps the lists of one grid cell: structures in a single vector, units in one list per army
// slot. Adding and removing work on the pointers alone, so a unit must still have the slot it was
// added under when it is removed, or it stays behind in the old list. The two Find methods walk
// the lists from the front and return the first match, or null, so the order of registration
// decides between overlapping shapes.
void CBattlefieldCell::Clear()
{
    m_Structures.clear();
    for (CCellUnits& units : m_Units) units.clear();
    m_Objects.Clear();
}

bool CBattlefieldCell::IsEmpty() const
{
    for (const CCellUnits& units : m_Units)
        if (!units.empty()) return false;
    return m_Structures.empty() && m_Objects.IsEmpty();
}

void CBattlefieldCell::AddStructure(CTerrain* pTerrain)
{
    if (std::find(m_Structures.begin(), m_Structures.end(), pTerrain) == m_Structures.end())
        m_Structures.push_back(pTerrain);
}

void CBattlefieldCell::RemoveStructure(const CTerrain* pTerrain)
{
    m_Structures.erase(std::remove(m_Structures.begin(), m_Structures.end(), pTerrain), m_Structures.end());
}

void CBattlefieldCell::AddUnit(CUnit* pUnit)
{
    if (pUnit->m_nArmySlot < 0 || pUnit->m_nArmySlot >= ARMY_SLOTS) return;
    CCellUnits& units = m_Units[pUnit->m_nArmySlot];
    // Units first entering a cell make room for a few at once: fewer allocations as the fronts move.
    if (units.capacity() == 0) units.reserve(FIRST_ROOM);
    // There is no test for duplicates here: a unit added twice is counted twice, so
    // CBattlefield::UpdateUnitCells takes it out of its old cells first.
    units.push_back(pUnit);
}

void CBattlefieldCell::RemoveUnit(const CUnit* pUnit)
{
    if (pUnit->m_nArmySlot < 0 || pUnit->m_nArmySlot >= ARMY_SLOTS)
        return;
    CCellUnits& units = m_Units[pUnit->m_nArmySlot];
    units.erase(std::remove(units.begin(), units.end(), pUnit), units.end());
    // An empty list gives its array back for the cells units enter next.
    if (units.empty()) CCellUnits().swap(units);
}

int CBattlefieldCell::CountUnits(int nSlot) const
{
    if (nSlot >= 0 && nSlot < ARMY_SLOTS)
        return static_cast<int>(m_Units[nSlot].size());
    if (nSlot != -1)
        return 0;
    int nCount = 0;
    for (const CCellUnits& units : m_Units)
        nCount += static_cast<int>(units.size());
    return nCount;
}

CUnit* CBattlefieldCell::FindUnitAt(const CPt2i& point) const
{
    for (const CCellUnits& units : m_Units)
        for (CUnit* pUnit : units)
            if (pUnit->m_rcRegistered.Contains(point))
                return pUnit;
    return nullptr;
}

CTerrain* CBattlefieldCell::FindStructureAt(const CPt2i& point, bool bUsePlacedShape, unsigned nFlagMask,
                                            bool bSkipExtension) const
{
    for (CTerrain* pTerrain : m_Structures)
    {
        if (!pTerrain->HasFlag(nFlagMask))
            continue;
        CRect bounds = pTerrain->GetShapeBounds(bUsePlacedShape, 1);
        // One bounding rectangle stands for the extensions, so a point in a gap between them
        // matches too. The rectangle grown is a local copy.
        if (!bSkipExtension && !pTerrain->m_ExtensionRects.empty())
            bounds.UnionWith(pTerrain->m_ExtensionRects.GetBoundingRect());
        if (bounds.ContainsInclusive(point))
            return pTerrain;
    }
    return nullptr;
}

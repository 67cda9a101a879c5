// CBattlefieldCell: one square of the battlefield's grid, with the structures and units that touch it.
#pragma once

#include <cstddef>
#include <vector>

#include "MainCode/Units/CellBattList.h"
#include "Math/Pt2i.h"
#include "System/BlockRecycler.h"

class CTerrain;
class CUnit;

// An army's units in a cell. The arrays come from the kept blocks and go back there when the last unit leaves, so that
// fronts moving over the field into cells never entered before take the arrays of the cells they left.
using CCellUnits = CRecyclingVector<CUnit*>;

// The cell only refers to what is registered in it: it owns and deletes nothing.
class CBattlefieldCell {
public:
    static constexpr int ARMY_SLOTS = 4;
    // The room an army's list in a cell makes when its first unit enters (and again after its last one left).
    static constexpr std::size_t FIRST_ROOM = 4;

    CBattlefieldCell() = default;
    virtual ~CBattlefieldCell() = default;
    CBattlefieldCell(CBattlefieldCell&&) = default;
    CBattlefieldCell& operator=(CBattlefieldCell&&) = default;

    void Clear();
    bool IsEmpty() const;

    // Appends the structure unless it is there already.
    void AddStructure(CTerrain* pTerrain);
    void RemoveStructure(const CTerrain* pTerrain);
    // Into the list of the unit's army slot (a slot outside 0..3 is not registered).
    void AddUnit(CUnit* pUnit);
    void RemoveUnit(const CUnit* pUnit);
    // Units of the slot, or of all four for -1 (alive or not).
    int CountUnits(int nSlot) const;
    // The first unit (slots 0 to 3, each list from its front) whose registered rectangle holds the point.
    CUnit* FindUnitAt(const CPt2i& point) const;
    // The first structure with a bit of the mask whose shape bounds (placed or current, grown by its
    // extension rectangles unless skipped) hold the point, edges included.
    CTerrain* FindStructureAt(const CPt2i& point, bool bUsePlacedShape, unsigned nFlagMask, bool bSkipExtension) const;

    // Each structure whose registered rectangle touches the cell, at most once.
    std::vector<CTerrain*> m_Structures;
    // List k holds the units of army slot k.
    CCellUnits m_Units[ARMY_SLOTS];
    // Battalions that hold a rectangle here (their concentration rectangle): the queries treat each as it.
    CCellBattList m_Objects;
};

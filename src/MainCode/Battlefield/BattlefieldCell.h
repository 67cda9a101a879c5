// CBattlefieldCell: one square of the battlefield's grid, with the structures and units that touch it.
#pragma once

#include <vector>

class CBattalion;
class CTerrain;
class CUnit;

// The cell only refers to what is registered in it: it owns and deletes nothing.
class CBattlefieldCell {
public:
    static constexpr int ARMY_SLOTS = 4;

    CBattlefieldCell() = default;
    virtual ~CBattlefieldCell() = default;
    CBattlefieldCell(CBattlefieldCell&&) = default;
    CBattlefieldCell& operator=(CBattlefieldCell&&) = default;

    void Clear();
    bool IsEmpty() const;

    // Each structure whose registered rectangle touches the cell, at most once.
    std::vector<CTerrain*> m_Structures;
    // List k holds the units of army slot k.
    std::vector<CUnit*> m_Units[ARMY_SLOTS];
    // Objects that carry a rectangle.
    std::vector<CBattalion*> m_Objects;
};

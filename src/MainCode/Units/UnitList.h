// CUnitList: an ordered list of units that refers to them without owning them.
#pragma once

#include <cstddef>
#include <vector>

class CUnit;

class CUnitList {
public:
    void Add(CUnit* pUnit) { m_Items.push_back(pUnit); }
    // Removes every entry of the unit.
    void Remove(CUnit* pUnit);
    // Empties the list; the capacity stays, so that lists filled every frame allocate once.
    void Clear() { m_Items.clear(); }
    bool Contains(const CUnit* pUnit) const;
    // With either flag the active units (with bFitOnly only those neither routed nor being taken out),
    // else every unit; class 1 counts only units on foot, 2 only mounted ones, -1 every unit.
    int GetCount(bool bFitOnly, bool bActiveOnly, int nClass) const;
    int GetSize() const { return static_cast<int>(m_Items.size()); }
    CUnit* GetAt(int i) const { return i >= 0 && i < GetSize() ? m_Items[static_cast<size_t>(i)] : nullptr; }
    std::vector<CUnit*>::const_iterator begin() const { return m_Items.begin(); }
    std::vector<CUnit*>::const_iterator end() const { return m_Items.end(); }

private:
    std::vector<CUnit*> m_Items;
};

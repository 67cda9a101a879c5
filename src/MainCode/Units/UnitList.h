// CUnitList: a list of units that refers to them without owning them: counts, sums, searches and passes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "Math/Pt2i.h"
#include "Math/Rect.h"
#include "System/BlockRecycler.h"

class CUnit;

class CUnitList {
public:
    CUnitList() = default;
    virtual ~CUnitList() = default;
    CUnitList(const CUnitList&) = default;
    CUnitList& operator=(const CUnitList&) = default;

    // The first entry makes room for a few, so that the lists filled a unit at a time in the frames (a unit's
    // neighbours and attackers, an army's zones) reach their size in fewer allocations.
    void Add(CUnit* pUnit)
    {
        if (m_Items.capacity() == 0) m_Items.reserve(FIRST_ROOM);
        m_Items.push_back(pUnit);
    }
    static constexpr size_t FIRST_ROOM = 8;
    // Removes every entry of the unit.
    void Remove(CUnit* pUnit);
    // Removes every entry for which remove (const CUnit*) holds, in one walk; the others keep their order.
    template <typename TRemove>
    void RemoveIf(TRemove remove)
    {
        m_Items.erase(std::remove_if(m_Items.begin(), m_Items.end(), remove), m_Items.end());
    }
    // Empties the list; the capacity stays, so that lists filled every frame allocate once.
    void Clear() { m_Items.clear(); }
    // With bDeleteUnits the units are deleted first (for a list that was told it owns them).
    void Clear(bool bDeleteUnits);
    bool Contains(const CUnit* pUnit) const;
    // With either flag the active units (with bFitOnly only those neither routed nor being taken out),
    // else every unit; class 1 counts only units on foot, 2 only mounted ones, -1 every unit.
    int GetCount(bool bFitOnly, bool bActiveOnly, int nClass) const;
    int GetSize() const { return static_cast<int>(m_Items.size()); }
    CUnit* GetAt(int i) const { return i >= 0 && i < GetSize() ? m_Items[static_cast<size_t>(i)] : nullptr; }
    CRecyclingVector<CUnit*>::const_iterator begin() const { return m_Items.begin(); }
    CRecyclingVector<CUnit*>::const_iterator end() const { return m_Items.end(); }

    // Before the first unit of a greater sort key; equal keys keep their order.
    void InsertByKey(CUnit* pUnit);
    // Appends the other list's units this one does not hold yet.
    void AddAllUnique(const CUnitList& other);
    // Units of the layer (-1 every layer; 2 the upper level, 1 the ground); with either flag only alive
    // ones, with bFitOnly also only those fit and not lost.
    int Count(bool bFitOnly, bool bAliveOnly, int nLayer) const;
    int SumAttackValues(bool bSkipLost) const;
    int SumDefenceValues(bool bSkipLost) const;
    int GetStrength(bool bAliveOnly, bool bSkipLost) const;
    // Averages over the units not lost, 0 when none.
    int GetAverageHitPoints() const;
    int GetAverageFatigue() const;
    int GetAverageCombinedMorale() const;
    double GetAverageMoraleFactor() const;
    int CountCoolingDown() const;
    int CountInRect(const CRect& rect) const;
    // The first unit of the index that qualifies: any with bAny; else one on the field; else an alive one
    // off the field unless bOnFieldOnly.
    CUnit* FindByIndex(int nIndex, bool bAny, bool bOnFieldOnly) const;
    CUnit* FindByIndexInBattalion(int nIndex, bool bAny, bool bOnFieldOnly) const;
    // The nearest unit on the field with room among its melee attackers (three times the allowance for
    // the army general, twice for a division commander); the last of equals.
    CUnit* FindNearestFreeTarget(const CPt2i& from, int nMaxDistance, int nMaxAttackers, bool bNeedClearLine,
                                 const CRect& area) const;
    // The last unit on the field, not lost, of index 0, that leads its division actively and whose division
    // commander has a positive value in the field chosen: the ambition with bByTrait; else with bBySkill his
    // skill for his own unit type; else ability C (attribute 3) with bByAbilityC, otherwise D (attribute 4).
    CUnit* FindQualifiedLeader(bool bByTrait, bool bBySkill, bool bByAbilityC) const;

    // The unit pass of a battle frame: CUnit::Action of every unit in list order.
    void ActionAll();
    void ChangeMoraleAll(double dDelta);
    void UpdateMoraleFactorAll();
    void SetHoldPairAll(int nA, int nB);
    void ClearMarkFlag();
    // Each unit in turn dies on its next step when the percent is above 99 or at least a draw of
    // 1..100 (one per unit below 100).
    void KillWithChance(int nPercent);

private:
    template <typename TValue>
    int AverageOverKept(TValue value) const;

    // Lists made, filled and dropped in the frames take their arrays from the kept blocks.
    CRecyclingVector<CUnit*> m_Items;
};

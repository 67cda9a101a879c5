// CBattList: an ordered list of battalions that refers to them without owning them.
#pragma once

#include <vector>

#include "Math/Pt2i.h"

class CBattalion;

class CBattList {
public:
    virtual ~CBattList() = default;

    void Add(CBattalion* pBattalion) { m_Items.push_back(pBattalion); }
    void Clear() { m_Items.clear(); }
    // The first battalion with the number; none when there is none, when it is out of play and
    // bSkipOutOfPlay is set, or when it holds and bIncludeHolding is clear.
    CBattalion* FindByNumber(int nNumber, bool bSkipOutOfPlay, bool bIncludeHolding) const;
    // The count, or with the flag those not out of play.
    int Count(bool bInPlayOnly) const;
    // The nearest battalion strictly within the distance (the earlier on ties); none when none is that near.
    CBattalion* FindNearest(const CPt2i& point, bool bSkipOutOfPlay, int nMaxDistance) const;
    // FindNearest of those in play, taken out of the list (every entry of it).
    CBattalion* TakeNearest(const CPt2i& point, int nMaxDistance);
    // CBattalion::Action of every battalion in list order; each decides whether this frame is its own.
    bool ActionAll();
    // Sums of the battalions' fighting, strength and combat values (0 for an empty list).
    int SumFightingValue() const;
    int SumStrengthValue() const;
    int SumCombatValue(bool bActiveOnly, bool bUnroutedOnly) const;
    // Every battalion's alive units recompute their morale factor, in list order.
    void RefreshUnitMorale();
    // Units in play, or with bInPlay clear every unit of each battalion.
    int SumSoldiers(bool bInPlay) const;
    // Active units of each battalion, with bFitOnly only those neither routed nor being taken out.
    int SumUnits(bool bFitOnly) const;
    std::vector<CBattalion*>::const_iterator begin() const { return m_Items.begin(); }
    std::vector<CBattalion*>::const_iterator end() const { return m_Items.end(); }
    bool IsEmpty() const { return m_Items.empty(); }
    // Removes every entry of the battalion.
    void Remove(const CBattalion* pBattalion);

private:
    std::vector<CBattalion*> m_Items;
};

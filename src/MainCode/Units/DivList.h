// CDivList: a list of divisions that refers to them without owning them: queries, removals, inserts, sorts.
#pragma once

#include <vector>

#include "Math/Orientation.h"
#include "Math/Pt2i.h"
#include "Math/Rect.h"
#include "System/BlockRecycler.h"

class CBattlefield;
class CDivision;
class CUnit;
class CUnitList;

class CDivList {
public:
    virtual ~CDivList() = default;

    void Add(CDivision* pDivision) { m_Items.push_back(pDivision); }
    void Clear() { m_Items.clear(); }
    // Keeps the divisions whose position lies in the rectangle (right and bottom excluded).
    void KeepInRect(const CRect& rect);
    int GetCount() const { return static_cast<int>(m_Items.size()); }
    CRecyclingVector<CDivision*>::const_iterator begin() const { return m_Items.begin(); }
    CRecyclingVector<CDivision*>::const_iterator end() const { return m_Items.end(); }

    // The first division of the number; none when that one is routed (bSkipRouted) or retreating
    // (bSkipRetreating): the search does not go on.
    CDivision* FindByNumber(int nNumber, bool bSkipRouted, bool bSkipRetreating) const;
    int GetCount(bool bNotRoutedOnly) const;
    // Neither routed nor in a special state.
    int CountAvailable() const;
    // n from 1; none out of range.
    CDivision* GetAt(int n) const;
    // None for an empty list.
    CDivision* GetLast() const { return m_Items.empty() ? nullptr : m_Items.back(); }
    // The nearest division strictly within the distance; class -1 any; an arc of 0 or 360 ignores the
    // facing, else the eight-point direction to the division lies within half the arc of the facing,
    // measured round the circle. The first of equals.
    CDivision* FindClosestInArc(const CPt2i& point, bool bActiveOnly, bool bSkipRouted, int nMaxDistance, int nClass,
                                int nArc, const COrientation& facing) const;
    CDivision* FindClosestInArcFrom(const CDivision& from, bool bActiveOnly, bool bSkipRouted, int nMaxDistance,
                                    int nClass, int nArc) const;
    // The first of the most engaged divisions not routed; none unless some level is above 0.
    CDivision* GetMostEngaged() const;
    // Refreshes every division's kept counts; the first with the greatest sum of the two.
    CDivision* GetStrongest() const;
    // Every division's frame step, in list order.
    void ActionAll() const;
    // The divisions' units counted with CDivision::CountUnits' filters.
    int CountUnits(bool bActive, bool bAlive) const;
    int CountUnitsOutsideField(const CBattlefield& field) const;
    // Every division's active leader within the radius into the list by squared distance (after equal
    // keys); the list's first unit, or none.
    CUnit* CollectLeadersNear(const CPt2i& point, int nRadius, CUnitList& out) const;
    // Puts at the front of the target list the divisions (active and not routed with bActiveOnly) in the
    // rectangle, with at least nMinStrength units when that is 1 or more.
    void CollectInRect(CDivList& target, const CRect& rect, bool bActiveOnly, int nMinStrength) const;

    void ClearMarks();
    // Every entry of the division.
    void Remove(const CDivision* pDivision);
    void RemoveAll(const CDivList& other);
    void AppendAll(const CDivList& other);
    CDivision* TakeOutByNumber(int nNumber);
    void RemoveNumbers12To17();
    void RemoveNumbers18And19();
    void RemoveNumbers7And11();
    CDivision* PopFront(bool bRemove);
    CDivision* TakeOutGreatestX();
    CDivision* TakeOutGreatestY();
    CDivision* TakeOutClosest(const CPt2i& point, int nMaxDistance);
    // The last division 7, else the last 11, else the nearest to the point.
    CDivision* TakeOutPreferred(const CPt2i& point);
    void RemoveNotFree();
    void RemoveInactive();
    void RemoveRouted();
    void InsertByPriority(CDivision* pDivision);
    void InsertByTargetScore(CDivision* pDivision);
    // Farthest first; a new division after those at an equal distance.
    void InsertByDistance(CDivision* pDivision, const CPt2i& point);
    void InsertByX(CDivision* pDivision);
    void InsertByY(CDivision* pDivision);
    void SortByX(bool bAscending);
    void SortByY(bool bAscending);

private:
    template <typename TBefore>
    void InsertBefore(CDivision* pDivision, TBefore before);
    template <typename TKey>
    void SortInPlace(TKey key, bool bAscending);
    CDivision* TakeOut(CDivision* pDivision);

    // Lists made and dropped in the frames take their arrays from the kept blocks.
    CRecyclingVector<CDivision*> m_Items;
};

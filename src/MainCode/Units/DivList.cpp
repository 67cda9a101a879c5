// CDivList: queries, removals, ordered inserts and sorts of a list of divisions.
#include "MainCode/Units/DivList.h"

#include <algorithm>
#include <cstdlib>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/UnitList.h"
#include "MainCode/Units/battalion.h"
#include "Math/Vector2D.h"

namespace {

// In 64 bits: two coordinates 46341 apart already overflow a 32-bit square.
long long DivListSquaredDistance(const CPt2i& a, const CPt2i& b)
{
    // Widening one operand first makes the subtraction itself 64-bit; 46341 squared is 2147488281,
    // just above the 32-bit limit of 2147483647.
    const long long dx = a.x - static_cast<long long>(b.x);
    const long long dy = a.y - static_cast<long long>(b.y);
    return dx * dx + dy * dy;
}

} // namespace

// The remaining divisions keep their order; only the pointers are dropped, the divisions live on.
void CDivList::KeepInRect(const CRect& rect)
{
    m_Items.erase(std::remove_if(m_Items.begin(), m_Items.end(),
                                 [&rect](const CDivision* p) { return !rect.Contains(p->GetPosition()); }),
                  m_Items.end());
}

CDivision* CDivList::FindByNumber(int nNumber, bool bSkipRouted, bool bSkipRetreating) const
{
    for (CDivision* pDivision : m_Items)
        if (pDivision->m_nNumber == nNumber)
            return (bSkipRouted && pDivision->m_bRouted) || (bSkipRetreating && pDivision->m_bRetreating) ? nullptr
                                                                                                          : pDivision;
    return nullptr;
}

int CDivList::GetCount(bool bNotRoutedOnly) const
{
    if (!bNotRoutedOnly) return GetCount();
    return static_cast<int>(
        std::count_if(m_Items.begin(), m_Items.end(), [](const CDivision* p) { return !p->m_bRouted; }));
}

int CDivList::CountAvailable() const
{
    return static_cast<int>(std::count_if(m_Items.begin(), m_Items.end(), [](const CDivision* p) {
        return !p->m_bRouted && p->m_nSpecialState == -1;
    }));
}

CDivision* CDivList::GetAt(int n) const
{
    // Entry n sits at index n - 1, so 1 is the front and 0 gives none.
    return n >= 1 && n <= GetCount() ? m_Items[static_cast<size_t>(n - 1)] : nullptr;
}

CDivision* CDivList::FindClosestInArc(const CPt2i& point, bool bActiveOnly, bool bSkipRouted, int nMaxDistance,
                                      int nClass, int nArc, const COrientation& facing) const
{
    // The limit serves as the first best value, and only a smaller square replaces it. With a
    // distance of 500 the start is 250000, so a division 300 by 400 away, also 250000, is not
    // found, and a distance of 0 finds nothing.
    long long nBest = static_cast<long long>(nMaxDistance) * nMaxDistance;
    CDivision* pResult = nullptr;
    for (CDivision* pDivision : m_Items) {
        if ((bActiveOnly && !pDivision->m_bActive) || (bSkipRouted && pDivision->m_bRouted) ||
            (nClass != -1 && nClass != pDivision->m_nClass))
            continue;
        // Any arc outside 1 to 359, negative ones included, also skips the direction test.
        if (nArc > 0 && nArc < 360) {
            const CVector2D direction(pDivision->GetPosition() - point);
            const int nDirection = static_cast<int>(direction.GetOrientation(8).GetAngle());
            int nDifference = std::abs(nDirection - static_cast<int>(facing.GetAngle())) % 360;
            // Round the circle: north lies 10 degrees from a facing of 350.
            nDifference = std::min(nDifference, 360 - nDifference);
            // Facing 350 and direction 0 differ by 350, which becomes min(350, 10) = 10 and passes
            // an arc of 90, whose half is 45. The half is cut to a whole number: an arc of 45
            // allows 22 degrees.
            if (nDifference > nArc / 2) continue;
        }
        const long long nSquared = DivListSquaredDistance(point, pDivision->GetPosition());
        if (nSquared < nBest) {
            nBest = nSquared;
            pResult = pDivision;
        }
    }
    return pResult;
}

CDivision* CDivList::FindClosestInArcFrom(const CDivision& from, bool bActiveOnly, bool bSkipRouted, int nMaxDistance,
                                          int nClass, int nArc) const
{
    return FindClosestInArc(from.GetPosition(), bActiveOnly, bSkipRouted, nMaxDistance, nClass, nArc, from.GetFacing());
}

CDivision* CDivList::GetMostEngaged() const
{
    CDivision* pResult = nullptr;
    int nBest = 0;
    for (CDivision* pDivision : m_Items)
        if (!pDivision->m_bRouted && pDivision->m_nThreatLevel > nBest) {
            nBest = pDivision->m_nThreatLevel;
            pResult = pDivision;
        }
    return pResult;
}

CDivision* CDivList::GetStrongest() const
{
    CDivision* pResult = nullptr;
    // Starts below zero so that a list whose divisions all have a sum of 0 still yields its first
    // one.
    int nBest = -1000;
    for (CDivision* pDivision : m_Items) {
        // The sum is read from kept counts, so they must be refreshed first. Although this method
        // is const, it therefore changes the divisions.
        pDivision->RefreshBattalionCounts();
        if (pDivision->GetBattalionCountSum() > nBest) {
            nBest = pDivision->GetBattalionCountSum();
            pResult = pDivision;
        }
    }
    return pResult;
}

void CDivList::ActionAll() const
{
    // A division's step must not add to or remove from this list, since that would invalidate the
    // running iteration.
    for (CDivision* pDivision : m_Items)
        pDivision->Action();
}

int CDivList::CountUnits(bool bActive, bool bAlive) const
{
    int nCount = 0;
    for (const CDivision* pDivision : m_Items) nCount += pDivision->CountUnits(bActive, bAlive);
    return nCount;
}

int CDivList::CountUnitsOutsideField(const CBattlefield& field) const
{
    int nCount = 0;
    for (const CDivision* pDivision : m_Items) nCount += pDivision->CountReserveUnitsOutside(field);
    return nCount;
}

// Distance is measured to the leader, not to the division's position. The output list is not
// cleared first, so leaders are merged with units already in it, and the returned first unit may
// be one of those.
CUnit* CDivList::CollectLeadersNear(const CPt2i& point, int nRadius, CUnitList& out) const
{
    const long long nLimit = static_cast<long long>(nRadius) * nRadius;
    for (const CDivision* pDivision : m_Items) {
        CUnit* pLeader = pDivision->GetActiveLeaderUnit();
        if (pLeader == nullptr) continue;
        const long long nSquared = DivListSquaredDistance(pLeader->GetPosition(), point);
        if (nSquared > nLimit) continue;
        // The key is an int while the square is 64-bit. A radius of 50000 admits squares up to
        // 2500000000, so those above 2147483647 share that greatest key and are no longer ordered
        // among themselves.
        pLeader->m_nSortKey = static_cast<int>(std::min<long long>(nSquared, 0x7FFFFFFF));
        out.InsertByKey(pLeader);
    }
    return out.GetAt(0);
}

void CDivList::CollectInRect(CDivList& target, const CRect& rect, bool bActiveOnly, int nMinStrength) const
{
    for (CDivision* pDivision : m_Items) {
        if (bActiveOnly && (!pDivision->m_bActive || pDivision->m_bRouted)) continue;
        if (!rect.Contains(pDivision->GetPosition())) continue;
        if (nMinStrength >= 1 && pDivision->CountUnits() < nMinStrength) continue;
        // Each hit goes in front of the one before, so A, B, C arrive as C, B, A ahead of the
        // target's earlier entries. The target must be a different list, because inserting into
        // the list being walked invalidates the loop.
        target.m_Items.insert(target.m_Items.begin(), pDivision);
    }
}

void CDivList::ClearMarks()
{
    for (CDivision* pDivision : m_Items) pDivision->m_nPlanMark = 0;
}

void CDivList::Remove(const CDivision* pDivision)
{
    m_Items.erase(std::remove(m_Items.begin(), m_Items.end(), pDivision), m_Items.end());
}

void CDivList::RemoveAll(const CDivList& other)
{
    // The other list must not be this one: Remove would erase from the list being walked.
    for (const CDivision* pDivision : other) Remove(pDivision);
}

void CDivList::AppendAll(const CDivList& other)
{
    // This needs a separate list too, as Add may move the array during the walk. Divisions already
    // present are added again.
    for (CDivision* pDivision : other)
        if (pDivision != nullptr) Add(pDivision);
}

// Lets a search result be removed and returned in one step: null passes straight through, and a
// division that the list does not hold is still returned. All its entries go, not just one.
CDivision* CDivList::TakeOut(CDivision* pDivision)
{
    if (pDivision != nullptr) Remove(pDivision);
    return pDivision;
}

CDivision* CDivList::TakeOutByNumber(int nNumber)
{
    // Both filters are off, so routed and retreating divisions are taken out as well.
    return TakeOut(FindByNumber(nNumber, false, false));
}

void CDivList::RemoveNumbers12To17()
{
    // Each number removes only the first division that bears it; another division with the same
    // number stays.
    for (int n = 12; n <= 17; ++n) TakeOutByNumber(n);
}

void CDivList::RemoveNumbers18And19()
{
    TakeOutByNumber(18);
    TakeOutByNumber(19);
}

void CDivList::RemoveNumbers7And11()
{
    TakeOutByNumber(7);
    TakeOutByNumber(11);
}

CDivision* CDivList::PopFront(bool bRemove)
{
    if (m_Items.empty()) return nullptr;
    CDivision* pFirst = m_Items.front();
    // Without bRemove this is a mere look at the front, and the list stays as it was.
    if (bRemove) m_Items.erase(m_Items.begin());
    return pFirst;
}

CDivision* CDivList::TakeOutGreatestX()
{
    CDivision* pBest = nullptr;
    // Divisions with x below -10000 are never picked, so the result can be null even for a filled
    // list. The >= below lets the last of equals win.
    int nBest = -10000;
    for (CDivision* pDivision : m_Items)
        if (pDivision->GetPosition().x >= nBest) {
            nBest = pDivision->GetPosition().x;
            pBest = pDivision;
        }
    return TakeOut(pBest);
}

CDivision* CDivList::TakeOutGreatestY()
{
    CDivision* pBest = nullptr;
    // Same floor and same choice among equals as for x.
    int nBest = -10000;
    for (CDivision* pDivision : m_Items)
        if (pDivision->GetPosition().y >= nBest) {
            nBest = pDivision->GetPosition().y;
            pBest = pDivision;
        }
    return TakeOut(pBest);
}

CDivision* CDivList::TakeOutClosest(const CPt2i& point, int nMaxDistance)
{
    // Only active divisions that are not routed count, of any class. The arc of 360 turns the
    // direction test off, so the default facing has no effect.
    return TakeOut(FindClosestInArc(point, true, true, nMaxDistance, -1, 360, COrientation()));
}

CDivision* CDivList::TakeOutPreferred(const CPt2i& point)
{
    CDivision* p7 = nullptr;
    CDivision* p11 = nullptr;
    CDivision* pNearest = nullptr;
    // This is 10000 squared, so the nearest division must be closer than 10000. Divisions 7 and 11
    // are taken at any distance, and no choice here looks at the active or routed state.
    long long nBest = 100000000;
    for (CDivision* pDivision : m_Items) {
        if (pDivision->m_nNumber == 7) p7 = pDivision;
        if (pDivision->m_nNumber == 11) p11 = pDivision;
        const long long nSquared = DivListSquaredDistance(point, pDivision->GetPosition());
        if (nSquared < nBest) {
            nBest = nSquared;
            pNearest = pDivision;
        }
    }
    return TakeOut(p7 != nullptr ? p7 : (p11 != nullptr ? p11 : pNearest));
}

void CDivList::RemoveNotFree()
{
    // A special state of -1 marks a free division, as in CountAvailable.
    std::erase_if(m_Items, [](const CDivision* p) { return p->m_nSpecialState != -1; });
}

void CDivList::RemoveInactive()
{
    std::erase_if(m_Items, [](const CDivision* p) { return !p->m_bActive; });
}

void CDivList::RemoveRouted()
{
    std::erase_if(m_Items, [](const CDivision* p) { return p->m_bRouted; });
}

// Puts the division ahead of the first entry that satisfies the test, or at the end if none does.
// The list stays sorted only if it was already sorted by the same rule. Null is turned away before
// the test runs, which matters because the callers' tests read the new division's fields.
template <typename TBefore>
void CDivList::InsertBefore(CDivision* pDivision, TBefore before)
{
    if (pDivision == nullptr) return;
    auto it = std::find_if(m_Items.begin(), m_Items.end(), [&](const CDivision* p) { return before(*p); });
    m_Items.insert(it, pDivision);
}

void CDivList::InsertByPriority(CDivision* pDivision)
{
    // Lowest priority first, with a new division ahead of its equals: a 3 put into 1, 3, 5 lands
    // at index 1.
    InsertBefore(pDivision, [&](const CDivision& e) { return e.m_nThinkPriority >= pDivision->m_nThinkPriority; });
}

void CDivList::InsertByTargetScore(CDivision* pDivision)
{
    InsertBefore(pDivision, [&](const CDivision& e) { return e.m_nTargetScore >= pDivision->m_nTargetScore; });
}

void CDivList::InsertByDistance(CDivision* pDivision, const CPt2i& point)
{
    // Needed in addition to the check in InsertBefore, because the division's own distance is
    // computed before that call.
    if (pDivision == nullptr) return;
    const long long nOwn = DivListSquaredDistance(pDivision->GetPosition(), point);
    // The strict comparison passes over equals: a new 400 put into squares 900, 400, 100 goes in
    // just before the 100.
    InsertBefore(pDivision, [&](const CDivision& e) { return DivListSquaredDistance(e.GetPosition(), point) < nOwn; });
}

void CDivList::InsertByX(CDivision* pDivision)
{
    InsertBefore(pDivision, [&](const CDivision& e) { return e.GetPosition().x >= pDivision->GetPosition().x; });
}

void CDivList::InsertByY(CDivision* pDivision)
{
    InsertBefore(pDivision, [&](const CDivision& e) { return e.GetPosition().y >= pDivision->GetPosition().y; });
}

// The order of inserting each division in turn before the first with an equal or greater key (equals end up in
// reverse list order), reversed for a descending sort: reversing first and then an insertion sort that keeps
// equals in place gives it without a second list, so a sort allocates nothing.
template <typename TKey>
void CDivList::SortInPlace(TKey key, bool bAscending)
{
    // Take A, B, C with keys 1, 0, 1. Reversed they are C, B, A, and the insertion sort gives B,
    // C, A. A descending sort turns that into A, C, B, so equals then stand in their former list
    // order.
    std::reverse(m_Items.begin(), m_Items.end());
    for (size_t i = 1; i < m_Items.size(); ++i) {
        CDivision* pDivision = m_Items[i];
        size_t j = i;
        // The strict > stops at an equal key; with >= equals would swap places and the resulting
        // order would change.
        for (; j > 0 && key(*m_Items[j - 1]) > key(*pDivision); --j) m_Items[j] = m_Items[j - 1];
        m_Items[j] = pDivision;
    }
    if (!bAscending) std::reverse(m_Items.begin(), m_Items.end());
}

// An ascending result can be extended with InsertByX; a descending one cannot, since that insert
// looks for the first equal or greater x from the front.
void CDivList::SortByX(bool bAscending)
{
    SortInPlace([](const CDivision& d) { return d.GetPosition().x; }, bAscending);
}

void CDivList::SortByY(bool bAscending)
{
    SortInPlace([](const CDivision& d) { return d.GetPosition().y; }, bAscending);
}

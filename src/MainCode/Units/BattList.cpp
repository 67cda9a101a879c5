// CBattList: searches, counts and sums over a list of battalions.
#include "MainCode/Units/BattList.h"

#include <algorithm>

#include "MainCode/Units/battalion.h"

// Searches, counts and sums battalions through pointers it does not own, so a battalion must be
// taken out before it is destroyed. The walks use the entries without a null test, so null must
// not be added. List order decides which match comes first and which of two equally near
// battalions wins. TakeNearest joins FindNearest and Remove, so repeated calls hand out a
// different battalion each time.
CBattalion* CBattList::FindByNumber(int nNumber, bool bSkipOutOfPlay, bool bIncludeHolding) const
{
    for (CBattalion* pBattalion : m_Items)
    {
        if (pBattalion->m_nBattalionNo != nNumber)
            continue;
        // The first battalion with the number settles the answer; when it is refused, a later one
        // with the same number is not tried.
        if ((bSkipOutOfPlay && pBattalion->m_bOutOfPlay) || (!bIncludeHolding && pBattalion->m_bHoldActive))
            return nullptr;
        return pBattalion;
    }
    return nullptr;
}

int CBattList::Count(bool bInPlayOnly) const
{
    if (!bInPlayOnly)
        return static_cast<int>(m_Items.size());
    return static_cast<int>(std::count_if(m_Items.begin(), m_Items.end(),
                                          [](const CBattalion* p) { return !p->m_bOutOfPlay; }));
}

CBattalion* CBattList::FindNearest(const CPt2i& point, bool bSkipOutOfPlay, int nMaxDistance) const
{
    CBattalion* pBest = nullptr;
    // Squares are compared, which avoids a root, and are widened first because 50000 squared
    // already exceeds an int. With a distance of 0 nothing is found, since no square is below 0.
    long long nBest = static_cast<long long>(nMaxDistance) * nMaxDistance;
    for (CBattalion* pBattalion : m_Items)
    {
        if (bSkipOutOfPlay && pBattalion->m_bOutOfPlay)
            continue;
        const long long dx = pBattalion->m_ptPosition.x - static_cast<long long>(point.x);
        const long long dy = pBattalion->m_ptPosition.y - static_cast<long long>(point.y);
        if (dx * dx + dy * dy < nBest)
        {
            nBest = dx * dx + dy * dy;
            pBest = pBattalion;
        }
    }
    return pBest;
}

CBattalion* CBattList::TakeNearest(const CPt2i& point, int nMaxDistance)
{
    CBattalion* pNearest = FindNearest(point, true, nMaxDistance);
    if (pNearest)
        Remove(pNearest);
    return pNearest;
}

void CBattList::Remove(const CBattalion* pBattalion)
{
    // Only pointers are compared, so the battalion itself is untouched, and the remaining entries
    // keep their order.
    m_Items.erase(std::remove(m_Items.begin(), m_Items.end(), pBattalion), m_Items.end());
}

bool CBattList::ActionAll()
{
    // Action must not add to or remove from this list, as that would invalidate the running loop.
    for (CBattalion* pBattalion : m_Items)
        pBattalion->Action();
    return true;
}

int CBattList::SumFightingValue() const
{
    long long nSum = 0;
    for (const CBattalion* pBattalion : m_Items)
        nSum += pBattalion->GetFightingValue(true);
    // The sum runs in 64 bits and is capped on return: two values of 1500000000 give 2147483647
    // rather than an overflow.
    return static_cast<int>(std::min<long long>(nSum, 0x7fffffff));
}

int CBattList::SumStrengthValue() const
{
    long long nSum = 0;
    for (const CBattalion* pBattalion : m_Items)
        nSum += pBattalion->GetStrengthValue(true);
    // Unlike the fighting value, this sum is limited at the lower end as well.
    return static_cast<int>(std::clamp<long long>(nSum, -0x7fffffffLL, 0x7fffffffLL));
}

int CBattList::SumCombatValue(bool bActiveOnly, bool bUnroutedOnly) const
{
    long long nSum = 0;
    for (const CBattalion* pBattalion : m_Items)
        nSum += pBattalion->GetCombatValue(bActiveOnly, bUnroutedOnly);
    return static_cast<int>(std::clamp<long long>(nSum, -0x7fffffffLL, 0x7fffffffLL));
}

void CBattList::RefreshUnitMorale()
{
    for (CBattalion* pBattalion : m_Items)
        pBattalion->RefreshUnitMorale();
}

int CBattList::SumSoldiers(bool bInPlay) const
{
    int nSum = 0;
    // In play, the battalion's own counter is used; otherwise its unit list is counted afresh.
    for (const CBattalion* pBattalion : m_Items)
        nSum += bInPlay ? pBattalion->m_nUnitsInPlay : pBattalion->m_Units.GetCount(false, false, -1);
    return nSum;
}

int CBattList::SumUnits(bool bFitOnly) const
{
    int nSum = 0;
    for (const CBattalion* pBattalion : m_Items)
        nSum += pBattalion->m_Units.GetCount(bFitOnly, true, -1);
    return nSum;
}

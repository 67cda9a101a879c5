// CAttackableObj: attack points and the release of attackers.
#include "MainCode/Units/AttackableObj.h"

#include "MainCode/Units/Unit.h"
#include "Math/RandStream.h"

CPt2i CAttackableObj::GetNearestAttackPoint(const CPt2i& from) const
{
    if (m_AttackPoints.empty())
        return m_ptPosition;
    CPt2i best;
    long long nBest = -1;
    for (const CPt2i& pt : m_AttackPoints)
    {
        const long long dx = pt.x - static_cast<long long>(from.x);
        const long long dy = pt.y - static_cast<long long>(from.y);
        const long long nSquared = dx * dx + dy * dy;
        if (nBest < 0 || nSquared < nBest)
        {
            nBest = nSquared;
            best = pt;
        }
    }
    return best;
}

CPt2i CAttackableObj::GetRandomAttackPoint() const
{
    if (m_AttackPoints.empty())
        return m_ptPosition;
    const int nPick = MATH_RandInt(1, static_cast<int>(m_AttackPoints.size()), RAND_STREAM_MAIN);
    auto it = m_AttackPoints.begin();
    for (int k = 1; k < nPick; ++k)
        ++it;
    return *it;
}

void CAttackableObj::ReleaseAttackers()
{
    // Dropping the target through the unit's action takes the unit out of the list; a unit listed
    // without aiming here (SetTarget never leaves one so) is taken out by hand, so the lists shrink
    // at every step.
    for (CUnitList* pList : {&m_FirstAttackers, &m_SecondAttackers})
    {
        while (pList->GetSize() > 0)
        {
            CUnit* pUnit = pList->GetAt(pList->GetSize() - 1);
            const int nBefore = pList->GetSize();
            if (pUnit->m_Action.m_pTarget == this)
                pUnit->m_Action.SetTarget(pUnit, nullptr, false, false);
            if (pList->GetSize() == nBefore)
                pList->Remove(pUnit);
        }
    }
}

// CUnitList: removal, membership and counts of a list of units.
#include "MainCode/Units/UnitList.h"

#include <algorithm>

#include "MainCode/Units/Unit.h"

void CUnitList::Remove(CUnit* pUnit)
{
    m_Items.erase(std::remove(m_Items.begin(), m_Items.end(), pUnit), m_Items.end());
}

bool CUnitList::Contains(const CUnit* pUnit) const
{
    return std::find(m_Items.begin(), m_Items.end(), pUnit) != m_Items.end();
}

int CUnitList::GetCount(bool bFitOnly, bool bActiveOnly, int nClass) const
{
    int nCount = 0;
    for (const CUnit* pUnit : m_Items)
    {
        if ((bFitOnly || bActiveOnly) && !pUnit->m_bActive)
            continue;
        if (bFitOnly && !pUnit->IsFit())
            continue;
        if ((nClass == 1 && pUnit->IsMounted()) || (nClass == 2 && !pUnit->IsMounted()))
            continue;
        ++nCount;
    }
    return nCount;
}

// CWorldArmyList: an ordered list of world-map armies (the campaign's list owns them).
#include "WorldArmyList.h"

#include "WorldArmy.h"

void CWorldArmyList::Clear(bool bDelete)
{
    if (bDelete)
        for (CWorldArmy* pArmy : m_List) delete pArmy;
    m_List.clear();
}

CWorldArmy* CWorldArmyList::FindByID(int nId) const
{
    for (CWorldArmy* pArmy : m_List)
        if (pArmy && pArmy->m_nId == nId) return pArmy;
    return nullptr;
}

CWorldArmy* CWorldArmyList::FindByPerson(int nPersonId) const
{
    for (CWorldArmy* pArmy : m_List)
        if (pArmy && pArmy->m_Persons.FindById(nPersonId)) return pArmy;
    return nullptr;
}

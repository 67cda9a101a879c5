// CArmyList: adding, clearing and finding the armies of a battle.
#include "MainCode/Army/ArmyList.h"

#include "MainCode/Army/Army.h"

CArmyList::CArmyList() = default;

CArmyList::~CArmyList() = default;

void CArmyList::Add(std::unique_ptr<CArmy> pArmy)
{
    // The plain pointer is taken before the move, which leaves pArmy empty.
    m_Items.push_back(pArmy.get());
    m_Owned.push_back(std::move(pArmy));
}

void CArmyList::Add(CArmy* pArmy)
{
    m_Items.push_back(pArmy);
}

void CArmyList::Clear(bool bDelete)
{
    m_Items.clear();
    if (bDelete)
        m_Owned.clear();
}

CArmy* CArmyList::FindBySlot(int nSlot) const
{
    for (CArmy* pArmy : m_Items)
        if (pArmy->m_nSlot == nSlot)
            return pArmy;
    return nullptr;
}

void CArmyList::ActionAll()
{
    // An army's Action must not add to or clear this list, since that would invalidate the
    // iterators of the running loop.
    for (CArmy* pArmy : m_Items)
        pArmy->Action();
}

// CArmyList: the armies of a battle, in the order they were added.
#pragma once

#include <memory>
#include <vector>

class CArmy;

class CArmyList {
public:
    CArmyList();
    virtual ~CArmyList();
    CArmyList(const CArmyList&) = delete;
    CArmyList& operator=(const CArmyList&) = delete;

    // Owned armies are deleted by Clear (bDelete) and with the list (one cleared without bDelete lives on
    // until then); others are only referred to.
    void Add(std::unique_ptr<CArmy> pArmy);
    void Add(CArmy* pArmy);
    void Clear(bool bDelete);
    // CArmy::Action of every army in list order.
    void ActionAll();
    // The first army of the slot, or null.
    CArmy* FindBySlot(int nSlot) const;
    int GetCount() const { return static_cast<int>(m_Items.size()); }
    std::vector<CArmy*>::const_iterator begin() const { return m_Items.begin(); }
    std::vector<CArmy*>::const_iterator end() const { return m_Items.end(); }

private:
    std::vector<CArmy*> m_Items;
    std::vector<std::unique_ptr<CArmy>> m_Owned;
};

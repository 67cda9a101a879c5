// CWorldArmyList: an ordered list of world-map armies (the campaign's list owns them).
#pragma once

#include <cstddef>

#include <list>

class CWorldArmy;

class CWorldArmyList {
public:
    using const_iterator = std::list<CWorldArmy*>::const_iterator;

    CWorldArmyList() = default;
    CWorldArmyList(const CWorldArmyList& other) = default;
    CWorldArmyList& operator=(const CWorldArmyList& other) = default;
    ~CWorldArmyList() = default;

    void Clear(bool bDelete);
    void Add(CWorldArmy* pArmy) { m_List.push_back(pArmy); }
    void Remove(const CWorldArmy* pArmy) { m_List.remove(const_cast<CWorldArmy*>(pArmy)); }
    CWorldArmy* FindByID(int nId) const;
    // The first army whose persons include the person id, or null.
    CWorldArmy* FindByPerson(int nPersonId) const;

    size_t size() const { return m_List.size(); }
    bool empty() const { return m_List.empty(); }
    const_iterator begin() const { return m_List.begin(); }
    const_iterator end() const { return m_List.end(); }

private:
    std::list<CWorldArmy*> m_List;
};

// CNationList: an ordered list of clans (the campaign's list owns them).
#pragma once

#include <cstddef>

#include <list>

class CCastle;
class CNation;
class CPt2i;

class CNationList {
public:
    using const_iterator = std::list<CNation*>::const_iterator;

    CNationList() = default;
    CNationList(const CNationList& other) = default;
    CNationList& operator=(const CNationList& other) = default;
    ~CNationList() = default;

    void Clear(bool bDelete);
    void Add(CNation* pNation) { m_List.push_back(pNation); }
    CNation* FindByID(int nId) const;
    // The capital nearest to the point (squared distance, strictly smaller replaces) of a clan other
    // than the excluded one; null when none.
    CCastle* FindNearestCapital(const CPt2i& point, int nExcludedId) const;
    // Largest population first; equal ones keep their order.
    void SortByPopulation();
    // Largest sum of the population and the second population total first.
    void SortByPopulationSum();

    size_t size() const { return m_List.size(); }
    bool empty() const { return m_List.empty(); }
    CNation* front() const { return m_List.empty() ? nullptr : m_List.front(); }
    const_iterator begin() const { return m_List.begin(); }
    const_iterator end() const { return m_List.end(); }

private:
    std::list<CNation*> m_List;
};

// CCastleList: an ordered list of castles (the campaign's list owns them, a clan's list borrows).
#pragma once

#include <cstddef>

#include <list>

class CCastle;
class CPt2i;

class CCastleList {
public:
    using const_iterator = std::list<CCastle*>::const_iterator;

    CCastleList() = default;
    CCastleList(const CCastleList& other) = default;
    CCastleList& operator=(const CCastleList& other) = default;
    ~CCastleList() = default;

    void Clear(bool bDelete);
    void Add(CCastle* pCastle) { m_List.push_back(pCastle); }
    void Remove(const CCastle* pCastle) { m_List.remove(const_cast<CCastle*>(pCastle)); }
    bool Contains(const CCastle* pCastle) const;
    CCastle* FindByID(int nId) const;
    // Castles whose position lies within nRadius of the centre (squared distance below the square);
    // the kind mask 127 takes every kind.
    void CollectWithinRadius(const CPt2i& centre, CCastleList& out, int nKindMask, int nRadius) const;
    int GetTotalStrength() const;
    // Every resident of every castle whose base popularity is below nPopularity.
    void AdjustSatisfactionOfLessPopular(int nAmount, int nPopularity, int nCause) const;

    size_t size() const { return m_List.size(); }
    bool empty() const { return m_List.empty(); }
    const_iterator begin() const { return m_List.begin(); }
    const_iterator end() const { return m_List.end(); }

private:
    std::list<CCastle*> m_List;
};

// CNationList: an ordered list of clans (the campaign's list owns them) with its record, look-ups,
// filters, sorts and the hand-out of colours and banners.
#pragma once

#include <cstddef>

#include <list>
#include <map>
#include <set>

class CCastle;
class CCastleList;
class CFile;
class CIntList;
class CNation;
class CPt2i;
class CWorldArmy;

class CNationList {
public:
    using const_iterator = std::list<CNation*>::const_iterator;
    static constexpr int WHITE = 10;
    static constexpr int NO_BANNER = 62;

    CNationList() = default;
    CNationList(const CNationList& other) = default;
    CNationList& operator=(const CNationList& other) = default;
    virtual ~CNationList() = default;

    // Version 1, count, the clans' records. Read appends; a wrong version, an impossible count, a
    // duplicate clan id or a broken clan is a failed read (logged, file marked) that adds nothing.
    virtual bool Read(CFile& file);
    virtual bool Write(CFile& file);

    void Clear(bool bDelete);
    void Add(CNation* pNation) { m_List.push_back(pNation); }
    void AddUnique(CNation* pNation);
    void AddList(const CNationList& other);
    void Assign(const CNationList& other);
    void Remove(const CNation* pNation) { m_List.remove(const_cast<CNation*>(pNation)); }
    void RemoveIds(const CIntList& ids);
    // Takes the army out of every clan's army list and its assessment's three lists.
    void RemoveArmy(const CWorldArmy* pArmy) const;
    bool Contains(const CNation* pNation) const;

    CNation* FindByID(int nId) const;
    // The largest id above 0 that is not 61 (only the filter id when it is not -1); 0 when none; 60
    // is reported as 62 so that counting up never hands out 61 or 62.
    int GetHighestId(int nFilterId) const;
    CNation* FindByName(const char* pszName) const;
    // The clan after the one with the id (the first after the last); null for an unknown id.
    CNation* GetNextAfter(int nId) const;
    int GetMaxCastleStrength(int nExcludedId) const;
    CNation* FindStrongest(int nExcludedId) const;
    CNation* FindWeakest(int nExcludedId) const;
    int SumCastleStrength() const;
    // The capital nearest to the point (squared distance, strictly smaller replaces) of a clan other
    // than the excluded one; null when none.
    CCastle* FindNearestCapital(const CPt2i& point, int nExcludedId) const;

    // Filters by the relation the given clan has towards each member.
    void GetNationsWithRelationKind(CNationList& out, const CNation* pNation, int nKind) const;
    // Empties the output first.
    void GetNationsWithRelation(CNationList& out, const CNation* pNation, int nMask) const;
    // Appended to out: clans of a relation flag in the mask (as the clan judges) that are the clan's
    // prey within the limit, or that threaten it within the limit.
    void GetWeakNationsNear(CNationList& out, const CNation* pNation, int nMask, int nLimit) const;
    void GetStrongNationsNear(CNationList& out, const CNation* pNation, int nMask, int nLimit) const;
    // The n strongest by castle strength, strongest first, into the output.
    void KeepStrongest(int n, CNationList& out) const;

    // Stable orders (CNationList::Sort puts a clan before its equals, so equals end reversed).
    void Sort();
    void SortByRelation(const CNation* pNation);
    void SortByCastleStrength();
    void SortByAlliedCastleStrength();
    void SortByNameAscending();
    void SortByNameDescending();
    void SortByRulerNameAscending();
    void SortByRulerNameDescending();
    void SortByCastleCountAscending();
    void SortByCastleCountDescending();
    void SortByArmyCountAscending();
    void SortByArmyCountDescending();
    void SortByPersonCountAscending();
    void SortByPersonCountDescending();
    void SortByPopulation(const CCastleList& castles, int nUnused, bool bColouredFirst);
    // Largest own population first; equal ones keep their order.
    void SortByPopulation();
    // Largest sum of the population and the second population total first.
    void SortByPopulationSum();

    // Unique colours for the clans, strongest first, from the free colours (White for the rest).
    void AssignColours(const std::map<int, int>& strengths, bool bKeepColoured, const std::set<int>& freeColours);
    // Unique banners, strongest first: the clan's banner, else its second banner, else a random free
    // one of 24..60 (62 when none is left).
    void AssignBanners(const std::map<int, int>& strengths, int nUnused, const CCastleList& castles);

    size_t size() const { return m_List.size(); }
    bool empty() const { return m_List.empty(); }
    CNation* front() const { return m_List.empty() ? nullptr : m_List.front(); }
    const_iterator begin() const { return m_List.begin(); }
    const_iterator end() const { return m_List.end(); }

private:
    std::list<CNation*> m_List;
};

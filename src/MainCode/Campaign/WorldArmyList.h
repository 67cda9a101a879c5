// CWorldArmyList: an ordered list of world-map armies (the campaign's list owns them).
#pragma once

#include <cstddef>

#include <list>
#include <map>
#include <utility>
#include <vector>

#include "MainCode/Campaign/ListNodeAllocator.h"

class CFile;
class CNation;
class CPerson;
class CPt2i;
class CWorldArmy;

class CWorldArmyList {
public:
    // The nodes come from a shared pool, so that the walks over the many army lists stay within a few pages.
    using CStorage = std::list<CWorldArmy*, CListNodeAllocator<CWorldArmy*>>;
    using const_iterator = CStorage::const_iterator;

    CWorldArmyList() = default;
    // A copy takes the entries and the waiting ids, never the positions of the other list's entries.
    CWorldArmyList(const CWorldArmyList& other) : m_List(other.m_List), m_PendingIds(other.m_PendingIds) {}
    CWorldArmyList& operator=(const CWorldArmyList& other);
    ~CWorldArmyList() = default;

    // With bDelete every army is destroyed first. Waiting ids are dropped too.
    void Clear(bool bDelete);
    void Add(CWorldArmy* pArmy)
    {
        m_bIndexed = false;
        m_List.push_back(pArmy);
    }
    void AddFront(CWorldArmy* pArmy)
    {
        m_bIndexed = false;
        m_List.push_front(pArmy);
    }
    void AddList(const CWorldArmyList& other);
    // Removes every entry holding the army.
    void Remove(const CWorldArmy* pArmy);
    bool Contains(const CWorldArmy* pArmy) const;
    bool ContainsArmyOfClan(int nClanId) const;

    CWorldArmy* GetFirst() const { return m_List.empty() ? nullptr : m_List.front(); }
    CWorldArmy* FindByID(int nId) const;
    // The army led by the person.
    CWorldArmy* FindByLeader(int nPersonId) const;
    // The first army whose persons include the person id, or null.
    CWorldArmy* FindByPerson(int nPersonId) const;
    // Counting from 1; null outside 1..count.
    CWorldArmy* GetNth(int n) const;
    int CountOfKind(int nKind) const;
    // The troops of a troop-count index over every army (-1: all soldiers).
    int GetTotalTroops(int nIndex) const;
    int GetTotalStrength(bool bMorale, bool bLeader) const;
    int GetTotalMarchSupplyNeed() const;
    // Before the first army of strictly lower strength, else at the end; the sort takes each
    // army's strength once and keeps equal armies in their order.
    void InsertByStrength(CWorldArmy* pArmy);
    void SortByStrength();
    // As CollectByRelation, and the cost from the city of the point's cell to the army is below the limit.
    void CollectNearby(CWorldArmyList& out, int nFlags, const CNation* pNation, int nKind, int nLimit,
                       const CPt2i& point) const;
    void CollectAtSea(CWorldArmyList& out) const;
    // The largest id, 0 for an empty list or when every id is below 0.
    int GetMaxId() const;

    // The leader highest in job value of the armies' leaders; null for an empty list.
    CPerson* GetHighestRankingLeader() const;

    // Selections appended to the output (kind -1 takes every kind).
    // Armies with a clan towards which the given clan's relation flag shares a bit with the flags.
    void CollectByRelation(CWorldArmyList& out, int nFlags, const CNation* pNation, int nKind) const;
    void CollectByAIFlags(CWorldArmyList& out, int nFlags, int nKind) const;
    // Of CollectByRelation, the army nearest to the point (the first of equals); null when none.
    CWorldArmy* FindNearestArmy(const CPt2i& point, int nFlags, const CNation* pNation, int nKind) const;
    CWorldArmy* FindNearestTo(const CWorldArmy* pArmy, int nFlags, int nKind) const;

    void AddFortifyProgress(double dAmount) const;
    // Each army's morale changed by the truncated amount.
    void AddMoraleToAll(double dAmount) const;
    // ApplyLosses on every army; true when any army reported a change.
    bool ApplyLossesToAll(double dFraction, int nCause);
    // Each army gets its share (its troop strength over the armies' total) of the gain and the loss
    // as battle experience; the factor takes no part.
    void DistributeBattleResult(double dFactor, int nLoss, int nGain, bool bWon, bool bShare) const;

    // int version 1, int count, then each army's id (bIdsOnly) or whole record.
    bool Write(CFile& file, bool bIdsOnly) const;
    // With bIdsOnly the ids wait until ConvertLinkIDsToRealPointers; otherwise each army is
    // constructed and read. A wrong version, an impossible count or a broken record is a failed read
    // (logged, file marked): nothing is added.
    bool Read(CFile& file, bool bIdsOnly);
    // The waiting ids become the armies of the map, in order; ids without an army are dropped.
    void ConvertLinkIDsToRealPointers(const std::map<int, CWorldArmy*>& armies);
    const std::vector<int>& GetPendingIds() const { return m_PendingIds; }
    // The campaign's check of its armies; false (with a log line for a person living elsewhere) at
    // the first army that fails. The second form checks the nCount armies from the list's place nFirst
    // (those that exist).
    bool CheckConsistency() const { return CheckConsistency(0, m_List.size()); }
    bool CheckConsistency(size_t nFirst, size_t nCount) const;

    size_t size() const { return m_List.size(); }
    bool empty() const { return m_List.empty(); }
    const_iterator begin() const { return m_List.begin(); }
    const_iterator end() const { return m_List.end(); }

private:
    using CPosition = std::pair<const CWorldArmy*, CStorage::iterator>;
    void BuildIndex();

    CStorage m_List;
    std::vector<int> m_PendingIds;
    // A long list's entries by army (ordered by address, for the look-up only), built at the first
    // removal after any other change: an army disbanded is removed from every clan's assessment lists,
    // which hold all the campaign's armies, and a scan of each for every army disbanded grows with the
    // square of the armies. An entry removed since holds the list's end.
    std::vector<CPosition> m_Index;
    bool m_bIndexed = false;
};

// CWorldArmyList: an ordered list of world-map armies (the campaign's list owns them).
#pragma once

#include <cstddef>

#include <list>
#include <map>
#include <vector>

class CFile;
class CPerson;
class CWorldArmy;

class CWorldArmyList {
public:
    using const_iterator = std::list<CWorldArmy*>::const_iterator;

    CWorldArmyList() = default;
    CWorldArmyList(const CWorldArmyList& other) = default;
    CWorldArmyList& operator=(const CWorldArmyList& other) = default;
    ~CWorldArmyList() = default;

    // With bDelete every army is destroyed first. Waiting ids are dropped too.
    void Clear(bool bDelete);
    void Add(CWorldArmy* pArmy) { m_List.push_back(pArmy); }
    void AddFront(CWorldArmy* pArmy) { m_List.push_front(pArmy); }
    void AddList(const CWorldArmyList& other);
    // Removes every entry holding the army.
    void Remove(const CWorldArmy* pArmy) { m_List.remove(const_cast<CWorldArmy*>(pArmy)); }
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
    // The largest id, 0 for an empty list or when every id is below 0.
    int GetMaxId() const;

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
    // the first army that fails.
    bool CheckConsistency() const;

    size_t size() const { return m_List.size(); }
    bool empty() const { return m_List.empty(); }
    const_iterator begin() const { return m_List.begin(); }
    const_iterator end() const { return m_List.end(); }

private:
    std::list<CWorldArmy*> m_List;
    std::vector<int> m_PendingIds;
};

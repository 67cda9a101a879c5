// CSpecialItemList: an ordered list of special items, stored as ids or as whole items.
#pragma once

#include <cstddef>

#include <list>
#include <map>
#include <vector>

class CCampaignData;
class CFile;
class CSpecialItem;

class CSpecialItemList {
public:
    using const_iterator = std::list<CSpecialItem*>::const_iterator;

    CSpecialItemList() = default;
    CSpecialItemList(const CSpecialItemList& other) : m_List(other.m_List) {}
    CSpecialItemList& operator=(const CSpecialItemList& other)
    {
        m_List = other.m_List;
        return *this;
    }
    ~CSpecialItemList() = default;

    // With bDelete the items are destroyed first. Waiting ids are dropped too.
    void Clear(bool bDelete);
    void Add(CSpecialItem* pItem) { m_List.push_back(pItem); }
    CSpecialItem* FindById(int nId) const;
    // An item drawn from the main stream, skipping items with id -1; null when there is none.
    CSpecialItem* GetRandomItem() const;
    int CountUnheldOfNation(int nNationId) const;
    void AddUnique(CSpecialItem* pItem);

    // int version 1, int count, then each item's id (bIdsOnly) or whole record.
    bool Write(CFile& file, bool bIdsOnly) const;
    // Appends the stored entries. A wrong version, an impossible count or an item that does not read
    // is a failed read (logged, file marked): nothing is added. Ids read with bIdsOnly wait in the
    // list (GetPendingIds) and are written back as they were read.
    bool Read(CFile& file, bool bIdsOnly);
    // Replaces the waiting ids by the items of the map; an id the map lacks is dropped with a log line.
    void ResolveIds(const std::map<int, CSpecialItem*>& items);
    const std::vector<int>& GetPendingIds() const { return m_PendingIds; }

    void SortByNameAscending();
    void SortByNameDescending();
    // By the display name of the holder among the item's campaign's persons; items without one have no key.
    void SortByHolderNameAscending();
    void SortByHolderNameDescending();

    size_t size() const { return m_List.size(); }
    bool empty() const { return m_List.empty(); }
    const_iterator begin() const { return m_List.begin(); }
    const_iterator end() const { return m_List.end(); }

private:
    std::list<CSpecialItem*> m_List;
    std::vector<int> m_PendingIds;
};

// CHistoryList: an ordered list of history records, stored as ids or as whole records.
#pragma once

#include <cstddef>

#include <list>
#include <map>
#include <vector>

class CFile;
class CHistory;

class CHistoryList {
public:
    using const_iterator = std::list<CHistory*>::const_iterator;

    CHistoryList() = default;
    CHistoryList(const CHistoryList&) = delete;
    CHistoryList& operator=(const CHistoryList&) = delete;
    ~CHistoryList() = default;

    // With bDelete the records are destroyed first. Pending ids are dropped too.
    void Clear(bool bDelete);
    void PushBack(CHistory* pHistory) { m_List.push_back(pHistory); }
    void PushFront(CHistory* pHistory) { m_List.push_front(pHistory); }
    void AppendAll(const CHistoryList& other);
    CHistory* FindByID(int nId) const;
    // Among the records of the clan, the one with the latest start date (the first of equals).
    CHistory* FindLatestForSubject(int nNationId) const;
    // The largest record id, -1 for an empty list.
    int GetHighestID() const;

    // int version 1, int count, then each record's id (bIdsOnly) or whole record.
    bool Write(CFile& file, bool bIdsOnly) const;
    // With bIdsOnly the ids wait in the list until ConvertLinkIDsToRealPointers. A broken record is a
    // failed read: nothing is added.
    bool Read(CFile& file, bool bIdsOnly);
    // Replaces the waiting ids by the records of the map, in order; an id the map lacks is dropped
    // with a log line.
    void ConvertLinkIDsToRealPointers(const std::map<int, CHistory*>& records);

    // Stable orders of the heads dialog: names by 16-bit units, dates by year then month, titles,
    // clan names by unsigned bytes.
    void SortByHeadNameAscending();
    void SortByHeadNameDescending();
    void SortByHeadDateAscending();
    void SortByHeadDateDescending();
    void SortByHeadTitleAscending();
    void SortByHeadTitleDescending();
    void SortByHeadNationAscending();
    void SortByHeadNationDescending();

    size_t size() const { return m_List.size(); }
    bool empty() const { return m_List.empty(); }
    const_iterator begin() const { return m_List.begin(); }
    const_iterator end() const { return m_List.end(); }
    const std::vector<int>& GetPendingIds() const { return m_PendingIds; }

private:
    std::list<CHistory*> m_List;
    // Ids read in the id form, after the records of m_List, until the link pass.
    std::vector<int> m_PendingIds;
};

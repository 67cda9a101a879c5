// CJobList: an ordered list of jobs; a person's list is stored as job ids.
#pragma once

#include <cstddef>

#include <list>
#include <map>
#include <vector>

class CFile;
class CJob;

class CJobList {
public:
    using const_iterator = std::list<CJob*>::const_iterator;

    CJobList() = default;
    CJobList(const CJobList&) = delete;
    CJobList& operator=(const CJobList&) = delete;
    ~CJobList() = default;

    void Clear(bool bDelete);
    void PushBack(CJob* pJob) { m_List.push_back(pJob); }
    void PushFront(CJob* pJob) { m_List.push_front(pJob); }
    CJob* FindByID(int nId) const;
    int GetHighestID() const;

    // int version 1, int count, then each job's id (bIdsOnly) or whole record.
    bool Write(CFile& file, bool bIdsOnly) const;
    // Appends the stored jobs; with bIdsOnly the ids wait until ConvertLinkIDsToRealPointers. A broken
    // record is a failed read (logged, file marked): nothing is added.
    bool Read(CFile& file, bool bIdsOnly);
    // Replaces the waiting ids by the jobs of the map, in order; an id the map lacks is dropped with
    // a log line.
    void ConvertLinkIDsToRealPointers(const std::map<int, CJob*>& jobs);

    size_t size() const { return m_List.size(); }
    bool empty() const { return m_List.empty(); }
    const_iterator begin() const { return m_List.begin(); }
    const_iterator end() const { return m_List.end(); }
    const std::vector<int>& GetPendingIds() const { return m_PendingIds; }

private:
    std::list<CJob*> m_List;
    std::vector<int> m_PendingIds;
};

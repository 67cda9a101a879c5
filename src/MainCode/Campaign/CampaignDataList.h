// CCampaignDataList: the campaign file: a list of campaign records with a table of where each starts,
// so that a reader can load some campaigns out of many.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <set>

class CCampaignData;
class CFile;

class CCampaignDataList {
public:
    static constexpr int32_t FILE_VERSION = 201;
    static constexpr int32_t OLD_FILE_VERSION = 200;

    CCampaignDataList() = default;
    CCampaignDataList(const CCampaignDataList&) = delete;
    CCampaignDataList& operator=(const CCampaignDataList&) = delete;
    ~CCampaignDataList() { Clear(true); }

    // Version 201: count, the (id, offset) table, then the records; the table is patched at the end.
    // False when any write failed.
    bool Write(CFile& file);
    // Empties the list, then reads version 200 or 201; with wanted ids only those campaigns are
    // read (201 seeks to them through the table). A wrong version, a count or table offset that
    // does not fit the file, a repeated id or a broken record fails the whole read (logged with the
    // record and offset): the list is then empty.
    bool Read(CFile& file, const std::set<int>* pWanted);
    // Writes the list to a file through a temporary file renamed over it: a failed write leaves the
    // old file as it was and returns false.
    bool WriteFile(const char* pszPath);
    // Opens and reads the file; false (logged) when it cannot be opened or read.
    bool ReadFile(const char* pszPath, const std::set<int>* pWanted);

    CCampaignData* FindByID(int nCampaignId) const;
    // Takes the first record with the id out of the list, deleting it when asked.
    void Remove(int nCampaignId, bool bDelete);
    // Appends a record; the list owns it from then on.
    void Add(CCampaignData* pCampaign) { m_List.push_back(pCampaign); }
    void Clear(bool bDelete);

    size_t size() const { return m_List.size(); }
    bool empty() const { return m_List.empty(); }
    auto begin() const { return m_List.begin(); }
    auto end() const { return m_List.end(); }

private:
    bool ReadOldVersion(CFile& file, const std::set<int>* pWanted);
    bool ReadWithTable(CFile& file, unsigned nStart, const std::set<int>* pWanted);

    std::list<CCampaignData*> m_List;
};

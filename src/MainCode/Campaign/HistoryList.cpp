// CHistoryList: an ordered list of history records, stored as ids or as whole records.
#include "MainCode/Campaign/HistoryList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/IdListRecord.h"
#include "MainCode/Campaign/KeyedOrder.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
// The smallest whole history record: version, ids and two dates.
constexpr unsigned MIN_HISTORY_BYTES = 4 * 4 + 2 * 12;
} // namespace

// The destructor frees no records, so a list that owns its records needs Clear(true). Other lists
// may hold the same pointers, and those dangle after that call.
void CHistoryList::Clear(bool bDelete)
{
    if (bDelete)
        for (CHistory* pHistory : m_List) delete pHistory;
    m_List.clear();
    m_PendingIds.clear();
}

// Copies pointers, not records, so both lists then share them. The other list's pending ids are
// not taken over.
void CHistoryList::AppendAll(const CHistoryList& other)
{
    m_List.insert(m_List.end(), other.m_List.begin(), other.m_List.end());
}

CHistory* CHistoryList::FindByID(int nId) const
{
    for (CHistory* pHistory : m_List)
        if (pHistory && pHistory->m_nID == nId) return pHistory;
    return nullptr;
}

CHistory* CHistoryList::FindLatestForSubject(int nNationId) const
{
    CHistory* pBest = nullptr;
    for (CHistory* pHistory : m_List) {
        if (!pHistory || pHistory->m_nNationID != nNationId) continue;
        // The comparison is strict, so a later entry with an equal start date does not displace
        // the earlier one.
        if (!pBest || pHistory->m_StartDate.IsLaterThan(pBest->m_StartDate)) pBest = pHistory;
    }
    return pBest;
}

int CHistoryList::GetHighestID() const
{
    // Starting at -1 gives an empty list its result, and a list of null entries gets the same.
    int nHighest = -1;
    for (CHistory* pHistory : m_List)
        if (pHistory && pHistory->m_nID > nHighest) nHighest = pHistory->m_nID;
    return nHighest;
}

// Only the id form passes the pending ids on. The whole-record form writes m_List alone, so ids
// still waiting for the link pass are not stored by it.
bool CHistoryList::Write(CFile& file, bool bIdsOnly) const
{
    if (bIdsOnly)
        CAMPAIGN_WriteRecordIds(file, m_List, m_PendingIds, [](const CHistory& record) { return record.m_nID; });
    else
        CAMPAIGN_WriteRecords(file, m_List);
    return file.Ok();
}

bool CHistoryList::Read(CFile& file, bool bIdsOnly)
{
    // The ids join those already waiting; m_List stays as it is until the link pass.
    if (bIdsOnly) return CAMPAIGN_ReadIdList(file, m_PendingIds, "History id list");
    int nCount = 0;
    if (!CAMPAIGN_ReadListHeader(file, nCount, MIN_HISTORY_BYTES, "History list")) return false;
    // Records are held here until the last one has been read. An early return then destroys them
    // all and leaves m_List unchanged.
    std::vector<std::unique_ptr<CHistory>> read;
    for (int i = 0; i < nCount; ++i) {
        read.push_back(std::make_unique<CHistory>());
        if (!read.back()->Read(file)) return false;
    }
    // Ownership passes from the unique_ptr to the raw pointers of the list.
    for (auto& pHistory : read) m_List.push_back(pHistory.release());
    return true;
}

// Linked records go behind those already in m_List. With pending ids 4, 9, 7 and no record 9 in
// the map, records 4 and 7 are appended in that order. An id mapped to null counts as missing.
void CHistoryList::ConvertLinkIDsToRealPointers(const std::map<int, CHistory*>& records)
{
    for (int nId : m_PendingIds) {
        const auto it = records.find(nId);
        if (it == records.end() || !it->second) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "History list: no history record with id %d; the link is dropped\n", nId);
            continue;
        }
        m_List.push_back(it->second);
    }
    // Emptied so that a second call does not append the same records again.
    m_PendingIds.clear();
}

namespace {
std::u16string HeadName(const CHistory* p)
{
    return p ? p->m_Head.m_sName.GetText() : std::u16string();
}

// Pairs compare by year first and month second, so (1560, 12) comes before (1561, 1). A null entry
// counts as (0, 0).
std::pair<int, int> HeadDate(const CHistory* p)
{
    return p ? std::make_pair(p->m_Head.m_Date.GetYear(), p->m_Head.m_Date.GetMonth()) : std::make_pair(0, 0);
}

int HeadTitle(const CHistory* p)
{
    return p ? p->m_Head.m_nTitle : 0;
}

// std::string compares its chars as unsigned bytes.
std::string HeadNation(const CHistory* p)
{
    return p ? p->m_Head.m_sNationName.GetText() : std::string();
}
} // namespace

// This sort and those below differ only in the key function and the last argument, false for
// ascending and true for descending. The key functions accept null entries because m_List may hold
// them.
void CHistoryList::SortByHeadNameAscending()
{
    ORDER_StableByKey<CHistory, std::u16string>(m_List, HeadName, false);
}

void CHistoryList::SortByHeadNameDescending()
{
    ORDER_StableByKey<CHistory, std::u16string>(m_List, HeadName, true);
}

void CHistoryList::SortByHeadDateAscending()
{
    ORDER_StableByKey<CHistory, std::pair<int, int>>(m_List, HeadDate, false);
}

void CHistoryList::SortByHeadDateDescending()
{
    ORDER_StableByKey<CHistory, std::pair<int, int>>(m_List, HeadDate, true);
}

void CHistoryList::SortByHeadTitleAscending()
{
    ORDER_StableByKey<CHistory, int>(m_List, HeadTitle, false);
}

void CHistoryList::SortByHeadTitleDescending()
{
    ORDER_StableByKey<CHistory, int>(m_List, HeadTitle, true);
}

// With unsigned bytes, names that start with a byte of 0x80 or more come after those starting with
// an ASCII letter.
void CHistoryList::SortByHeadNationAscending()
{
    ORDER_StableByKey<CHistory, std::string>(m_List, HeadNation, false);
}

void CHistoryList::SortByHeadNationDescending()
{
    ORDER_StableByKey<CHistory, std::string>(m_List, HeadNation, true);
}

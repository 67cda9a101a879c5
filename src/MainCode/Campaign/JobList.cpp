// CJobList: an ordered list of jobs; a person's list is stored as job ids.
#include "MainCode/Campaign/JobList.h"

#include <cstdint>
#include <memory>

#include "MainCode/Campaign/IdListRecord.h"
#include "MainCode/Campaign/Job.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
// The smallest whole job record: version, two ids, the chance and the mission type.
constexpr unsigned MIN_JOB_BYTES = 4 * 4 + 8;
} // namespace

void CJobList::Clear(bool bDelete)
{
    if (bDelete)
        for (CJob* pJob : m_List) delete pJob;
    m_List.clear();
    m_PendingIds.clear();
}

CJob* CJobList::FindByID(int nId) const
{
    for (CJob* pJob : m_List)
        if (pJob && pJob->m_nID == nId) return pJob;
    return nullptr;
}

int CJobList::GetHighestID() const
{
    int nHighest = -1;
    for (CJob* pJob : m_List)
        if (pJob && pJob->m_nID > nHighest) nHighest = pJob->m_nID;
    return nHighest;
}

bool CJobList::Write(CFile& file, bool bIdsOnly) const
{
    if (bIdsOnly)
        CAMPAIGN_WriteRecordIds(file, m_List, m_PendingIds, [](const CJob& record) { return record.m_nID; });
    else
        CAMPAIGN_WriteRecords(file, m_List);
    return file.Ok();
}

bool CJobList::Read(CFile& file, bool bIdsOnly)
{
    if (bIdsOnly) return CAMPAIGN_ReadIdList(file, m_PendingIds, "Job id list");
    int nCount = 0;
    if (!CAMPAIGN_ReadListHeader(file, nCount, MIN_JOB_BYTES, "Job list")) return false;
    std::vector<std::unique_ptr<CJob>> read;
    for (int i = 0; i < nCount; ++i) {
        // Jobs of records older than version 9 keep person id -1, result 1 and cost 0.
        read.push_back(std::make_unique<CJob>(-1, 0xFFFFFFFFu, -1));
        if (!read.back()->Read(file)) return false;
    }
    for (auto& pJob : read) m_List.push_back(pJob.release());
    return true;
}

void CJobList::ConvertLinkIDsToRealPointers(const std::map<int, CJob*>& jobs)
{
    for (int nId : m_PendingIds) {
        const auto it = jobs.find(nId);
        if (it == jobs.end() || !it->second) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Job list: no job with id %d; the link is dropped\n", nId);
            continue;
        }
        m_List.push_back(it->second);
    }
    m_PendingIds.clear();
}

// CJobList: an ordered list of jobs; a person's list is stored as job ids.
#include "JobList.h"

#include "IdListRecord.h"
#include "Job.h"
#include "System/File.h"
#include "System/Log.h"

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
    if (!bIdsOnly) {
        LOG_Write(LOG_LEVEL_ERROR, "CJobList::Write - whole job records are not stored by this list\n");
        file.SetFailed();
        return false;
    }
    std::vector<int> ids;
    for (CJob* pJob : m_List)
        if (pJob) ids.push_back(pJob->m_nID);
    ids.insert(ids.end(), m_PendingIds.begin(), m_PendingIds.end());
    CAMPAIGN_WriteIdList(file, ids);
    return file.Ok();
}

bool CJobList::Read(CFile& file, bool bIdsOnly)
{
    if (!bIdsOnly) {
        LOG_Write(LOG_LEVEL_ERROR, "CJobList::Read - whole job records are not read by this list\n");
        file.SetFailed();
        return false;
    }
    return CAMPAIGN_ReadIdList(file, m_PendingIds, "Job id list");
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

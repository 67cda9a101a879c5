// CJob: the record of one ninja mission (what was planned and what came of it).
#include "Job.h"

#include "CampaignData.h"
#include "Castle.h"
#include "WorldArmy.h"

CJob::CJob(int nTargetId, uint32_t dwMissionType, int nPersonId)
    : m_nTargetID(nTargetId), m_dwMissionType(dwMissionType), m_nPersonID(nPersonId)
{
}

int CJob::GetTargetNationID() const
{
    if (!m_pCampaignData) return -1;
    if (m_dwMissionType & NINJA_ACTION_CASTLE_MISSION) {
        const CCastle* pCastle = m_pCampaignData->m_CastleList.FindByID(m_nTargetID);
        return pCastle ? pCastle->GetNationID() : -1;
    }
    if (m_dwMissionType & NINJA_ACTION_ARMY_MISSION) {
        const CWorldArmy* pArmy = m_pCampaignData->m_ArmyList.FindByID(m_nTargetID);
        return pArmy ? pArmy->GetNationID() : -1;
    }
    return -1;
}

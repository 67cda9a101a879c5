// CJob: the record of one ninja mission (what was planned and what came of it).
#pragma once

#include <cstdint>

#include "System/Date.h"

class CCampaignData;

// Mission bits of m_dwMissionType.
constexpr uint32_t NINJA_ACTION_CASTLE_MISSION = 0x01F;
constexpr uint32_t NINJA_ACTION_ARMY_MISSION = 0x3E0;
// Values of m_dwResultType.
constexpr uint32_t JOB_RESULTS_NONE = 1;
constexpr uint32_t JOB_MISSION_SUCCEEDED = 0x0E;

class CJob {
public:
    CJob(int nTargetId = -1, uint32_t dwMissionType = 0, int nPersonId = -1);

    // The clan the mission aims at: the target castle's owner for castle missions, the target
    // army's clan for army missions; -1 without a target.
    int GetTargetNationID() const;

    int m_nID = -1;
    int m_nTargetID;
    double m_dSuccessChance = -1.0;
    uint32_t m_dwMissionType;
    uint32_t m_dwDamageType = 0;
    uint32_t m_dwResultType = JOB_RESULTS_NONE;
    CCampaignData* m_pCampaignData = nullptr;
    int m_nPersonID;
    CDate m_Date;
    int m_nDefendingNinjasKilled = 0;
    int m_nPoints = 0;
    bool m_bAttackingNinjaKilled = false;
    int m_nCost = 0;
};

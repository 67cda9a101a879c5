// CJob: the record of one ninja mission (what was planned and what came of it).
#include "MainCode/Campaign/Job.h"

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "DataStructures/StringList.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"
#include "MainCode/Campaign/WorldArmy.h"

// Holds one mission's plan and outcome, finds the clan it aims at, and moves the job to and from a
// versioned record. Write emits the newest layout, while Read walks the layouts of all earlier
// versions too, so the order of fields in the two must agree. Fields an older record lacks keep
// the values the job had before the read.
CJob::CJob(int nPersonId, uint32_t dwMissionType, int nTargetId)
    : m_nTargetID(nTargetId), m_dwMissionType(dwMissionType), m_nPersonID(nPersonId)
{
}

int CJob::GetTargetNationID() const
{
    if (!m_pCampaignData || m_nTargetID == -1) return -1;
    // Castle bits are tested first, so a type with bits of both masks counts as a castle mission.
    // For example, 0x200 & 0x01F is 0 but 0x200 & 0x3E0 is not, so the target id is looked up
    // among the armies.
    if (m_dwMissionType & NINJA_ACTION_CASTLE_MISSION) {
        const CCastle* pCastle = m_pCampaignData->m_CastleList.FindByID(m_nTargetID);
        return pCastle ? pCastle->GetNationID() : -1;
    }
    if (m_dwMissionType & NINJA_ACTION_ARMY_MISSION) {
        const CWorldArmy* pArmy = m_pCampaignData->m_ArmyList.FindByID(m_nTargetID);
        const CNation* pNation = pArmy ? pArmy->GetNation() : nullptr;
        return pNation ? pArmy->GetNationID() : -1;
    }
    return -1;
}

bool CJob::Write(CFile& file) const
{
    // A field added or moved here needs a new version number and a matching branch in Read. The
    // campaign pointer and m_bAttackingNinjaKilled are not stored.
    file.WriteValue(JOB_VERSION);
    file.WriteValue(static_cast<int32_t>(m_nID));
    file.WriteValue(static_cast<int32_t>(m_nTargetID));
    file.WriteValue(m_dSuccessChance);
    file.WriteValue(m_dwMissionType);
    m_AttackingNinjas.Write(file);
    m_DefendingNinjas.Write(file);
    file.WriteValue(static_cast<int32_t>(m_nPersonID));
    m_Dialogues.Write(file);
    CDate(m_Date).Write(file);
    file.WriteValue(m_dwDamageType);
    file.WriteValue(static_cast<int32_t>(m_nDefendingNinjasKilled));
    file.WriteValue(static_cast<int32_t>(m_nPoints));
    file.WriteValue(m_dwResultType);
    file.WriteValue(static_cast<int32_t>(m_nCost));
    return file.Ok();
}

void CJob::ReadOldPersonLists(CFile& file)
{
    // Attackers come first in the record. These lists stay apart from m_AttackingNinjas and
    // m_DefendingNinjas, which a version 1 to 6 record leaves untouched.
    RECORD_Need(file, m_OldAttackers.Read(file, true));
    RECORD_Need(file, m_OldDefenders.Read(file, true));
}

void CJob::ReadDroppedStringList(CFile& file)
{
    // The strings are read only to move the file past them; without this the date that follows
    // would be read from the wrong bytes.
    CStringList dropped;
    RECORD_Need(file, dropped.Read(file));
}

bool CJob::Read(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, "Job record", nStart, "cut short");
    if (nVersion < 1 || nVersion > JOB_VERSION) return RECORD_FailVersion(file, "Job record", nStart, nVersion);
    file.ReadValue(m_nID);
    file.ReadValue(m_nTargetID);
    file.ReadValue(m_dSuccessChance);
    file.ReadValue(m_dwMissionType);
    if (nVersion <= 6) {
        ReadOldPersonLists(file);
        // Version 4, for example, has the strings, date and damage type, but neither the killed
        // count nor the points.
        if (nVersion >= 3) {
            ReadDroppedStringList(file);
            RECORD_Need(file, m_Date.Read(file));
        }
        if (nVersion >= 4) file.ReadValue(m_dwDamageType);
        if (nVersion >= 5) file.ReadValue(m_nDefendingNinjasKilled);
        if (nVersion >= 6) file.ReadValue(m_nPoints);
        return RECORD_Finish(file, "Job record", nStart);
    }
    RECORD_Need(file, m_AttackingNinjas.Read(file));
    RECORD_Need(file, m_DefendingNinjas.Read(file));
    if (nVersion >= 9) file.ReadValue(m_nPersonID);
    // Version 7 holds strings where version 8 and later hold the dialogue indices.
    if (nVersion == 7)
        ReadDroppedStringList(file);
    else
        RECORD_Need(file, m_Dialogues.Read(file));
    RECORD_Need(file, m_Date.Read(file));
    file.ReadValue(m_dwDamageType);
    file.ReadValue(m_nDefendingNinjasKilled);
    file.ReadValue(m_nPoints);
    if (nVersion >= 10) file.ReadValue(m_dwResultType);
    if (nVersion >= 11) file.ReadValue(m_nCost);
    return RECORD_Finish(file, "Job record", nStart);
}

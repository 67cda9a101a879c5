// CDlgAINinjaMissionResult: the target line, the result message and the duel's lines.
#include "MainCode/Dialogs/DlgAINinjaMissionResult.h"

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Job.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "System/Log.h"

namespace {

// Reports a computer clan's ninja mission by turning the job's bit masks into text keys. New
// checks whether the target still exists, picks the background from the result bits and builds the
// box. The constructor looks the target up again, writes the target line if it can name it, asks
// ResultKey for the message and adds the lines about dead ninja. ResultKey and Background are
// static and work from the bits alone.
struct SNinjaKey {
    uint32_t dwBits;
    const char* pszKey;
};
// The order is the priority, as ResultKey takes the first entry that shares a bit with the damage.
// The building mask covers bits 6 to 12, so damage to a building and to supplies together is
// reported as building damage only.
const SNinjaKey NINJA_DAMAGE_KEYS[] = {
    {0x1FC0, "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_CASTLE_DAMAGE_SUCCESS_BUILDING"},
    {JOB_DAMAGE_SUPPLIES, "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_CASTLE_DAMAGE_SUCCESS_INVENTORY_SUPPLIES"},
    {JOB_DAMAGE_KSAM, "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_CASTLE_DAMAGE_SUCCESS_INVENTORY_KSAM"},
    {JOB_DAMAGE_ASHI, "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_CASTLE_DAMAGE_SUCCESS_INVENTORY_ASHI"},
    {JOB_DAMAGE_ARCHERS, "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_CASTLE_DAMAGE_SUCCESS_INVENTORY_YUMI"},
    {JOB_DAMAGE_CAVALRY, "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_CASTLE_DAMAGE_SUCCESS_INVENTORY_KISHI"},
    {JOB_DAMAGE_RIFLEMEN, "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_CASTLE_DAMAGE_SUCCESS_INVENTORY_TEPPO"},
};
// Searched the same way, but against the mission kind instead of the damage.
const SNinjaKey NINJA_ARMY_KEYS[] = {
    {NINJA_ACTION_ARMY_DELAY, "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_ARMY_DELAY_ARMY_SUCCESS"},
    {NINJA_ACTION_ARMY_FALSE_NEWS, "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_ARMY_RUMOUR_SUCCESS"},
    {NINJA_ACTION_ARMY_BURN_SUPPLIES, "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_ARMY_BURN_SUPPLIES_SUCCESS"},
    {NINJA_ACTION_ARMY_ASSASSINATION, "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_ARMY_ASSASSINATION_SUCCESS"},
};
// Either failure bit selects the duel picture; the success bit plays no part in that choice.
constexpr uint32_t NINJA_DUEL_RESULTS = JOB_RESULTS_FAILURE | JOB_RESULTS_FAILURE_CAUGHT;
constexpr int NINJA_NAME_FONT = 28;

} // namespace

const char* CDlgAINinjaMissionResult::Background(uint32_t dwResult)
{
    return (dwResult & NINJA_DUEL_RESULTS) ? BACKGROUND_DUEL : BACKGROUND_NO_DUEL;
}

// Failure is settled first and needs only castle or army. After success the castle kinds are tried
// one by one, and whatever matches none of them falls through to the army table. A null result
// means the box shows no message line.
const char* CDlgAINinjaMissionResult::ResultKey(uint32_t dwKind, uint32_t dwDamage, uint32_t dwResult,
                                                bool bCastleFound)
{
    if (!(dwResult & JOB_MISSION_SUCCEEDED)) {
        if (dwKind & NINJA_ACTION_CASTLE_MISSION) return "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_CASTLE_FAILURE";
        if (dwKind & NINJA_ACTION_ARMY_MISSION) return "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_ARMY_FAILURE";
        return nullptr;
    }
    if (dwKind & NINJA_ACTION_CASTLE_SPY) return "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_CASTLE_SPY_SUCCESS";
    if (dwKind & NINJA_ACTION_CASTLE_DAMAGE) {
        for (const SNinjaKey& key : NINJA_DAMAGE_KEYS)
            if (dwDamage & key.dwBits) return key.pszKey;
        // A successful damage mission without a listed damage bit gives no message and must not go
        // on to the army keys.
        return nullptr;
    }
    if (dwKind & NINJA_ACTION_CASTLE_RUMOUR) return "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_CASTLE_RUMOUR_SUCCESS";
    if (dwKind & NINJA_ACTION_CASTLE_ASSASSINATION) {
        // Without the castle even a successful assassination gives no message. With it, the great
        // success bit chooses the governor's text over the general's.
        if (!bCastleFound) return nullptr;
        return (dwResult & JOB_RESULTS_GREAT_SUCCESS)
                   ? "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_CASTLE_ASSASSINATION_SUCCESS_GOVERNOR"
                   : "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_CASTLE_ASSASSINATION_SUCCESS_GENERAL";
    }
    for (const SNinjaKey& key : NINJA_ARMY_KEYS)
        if (dwKind & key.dwBits) return key.pszKey;
    return nullptr;
}

// A missing target is only logged and the box is still made, so the caller always receives a
// dialog, which it then owns.
std::unique_ptr<CDlgAINinjaMissionResult> CDlgAINinjaMissionResult::New(const CJob& mission,
                                                                       const CCampaignData& campaign)
{
    const bool bCastle = (mission.m_dwMissionType & NINJA_ACTION_CASTLE_MISSION) != 0;
    // Castles and armies are kept in separate lists, so the mission kind must decide where the
    // target id is looked up.
    const bool bFound = bCastle ? campaign.m_CastleList.FindByID(mission.m_nTargetID) != nullptr
                                : campaign.m_ArmyList.FindByID(mission.m_nTargetID) != nullptr;
    if (!bFound)
        LOG_Write(LOG_LEVEL_WARNING, "Ninja mission report: the target %s %d is gone: no target line\n",
                  bCastle ? "castle" : "army", mission.m_nTargetID);
    return std::make_unique<CDlgAINinjaMissionResult>(mission, campaign, Background(mission.m_dwResultType));
}

CDlgAINinjaMissionResult::CDlgAINinjaMissionResult(const CJob& mission, const CCampaignData& campaign,
                                                   const char* pszBackgroundPath)
    : CDDDlgClickableImage(pszBackgroundPath, CPt2i(213, 171)),
      m_nMissionType(static_cast<int>(mission.m_dwMissionType)), m_nNinjaId(mission.m_nPersonID),
      m_nTargetId(mission.m_nTargetID)
{
    const uint32_t dwKind = mission.m_dwMissionType;
    const bool bCastleMission = (dwKind & NINJA_ACTION_CASTLE_MISSION) != 0;
    const CCastle* pCastle = bCastleMission ? campaign.m_CastleList.FindByID(mission.m_nTargetID) : nullptr;
    // At most one of pCastle and pArmy is set, and the lines below rely on that to tell the two
    // cases apart.
    const CWorldArmy* pArmy = bCastleMission ? nullptr : campaign.m_ArmyList.FindByID(mission.m_nTargetID);
    const CPerson* pLeader = pArmy ? pArmy->GetLeader() : nullptr;
    // An army is named by its leader, so a leaderless army loses the target line just as a
    // vanished target does. This test also makes the dereference of pLeader below valid: when
    // pCastle is null, pLeader is not.
    if (pCastle || pLeader) {
        DLG_NewKeyText(*this, m_ShownKeys, 0,
                       bCastleMission ? "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_TARGET_CASTLE_LABEL"
                                      : "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_TARGET_ARMY_LABEL",
                       CPt2i(50, 170));
        DLG_NewPlainText(*this, 1, pCastle ? DLG_CityName(pCastle) : DLG_PersonName(*pLeader), NINJA_NAME_FONT,
                         CPt2i(250, 170));
    }
    // The message does not depend on the target line: a mission against a vanished army can still
    // report its success or failure.
    if (const char* pszKey = ResultKey(dwKind, mission.m_dwDamageType, mission.m_dwResultType, pCastle != nullptr))
        DLG_NewKeyText(*this, m_ShownKeys, 2, pszKey, CPt2i(50, 190));
    const bool bKilledOne = mission.m_bAttackingNinjaKilled;
    if (bKilledOne)
        DLG_NewKeyText(*this, m_ShownKeys, 3, "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_KILLED_ONE_ENEMY_NINJA",
                       CPt2i(50, 230));
    const int nDead = mission.m_nDefendingNinjasKilled;
    // One death and several have separate texts, and zero adds no line. The line moves down to y
    // 270 when the killed ninja line already stands at 230, and otherwise takes 230 itself. The
    // text ids stay fixed whichever lines are shown.
    if (nDead >= 1)
        DLG_NewKeyText(*this, m_ShownKeys, 4,
                       nDead == 1 ? "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_ONE_DEFENDING_NINJA_DIED"
                                  : "LOCALTEXT_VRS_NINJA_MISSION_RESULT_AI_MULTIPLE_DEFENDING_NINJA_DIED",
                       CPt2i(50, bKilledOne ? 270 : 230));
}

// CJob: the texts that report a ninja mission's outcome to the player.
#include "MainCode/Campaign/Job.h"

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignServices.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {
// Chooses the texts that tell the player how a ninja mission ended and appends their indices to
// m_Dialogues. BuildListOfDialogues reads the job's mission, result and damage types and its
// defender fields, so these must be set before the call. GetMainText supplies the line about the
// outcome, from the damage type, the ruler's death or the table of missions. Lines on killed
// defenders, the attacker's capture and sometimes the sexes of the two sides follow in that order.
// A null key means there is nothing to say and adds no line. The list is not cleared first, so a
// second call would append again.
const char* GetDamageText(uint32_t dwDamage)
{
    switch (dwDamage) {
    case JOB_DAMAGE_SUPPLIES: return "LOCALTEXT_VRS_NINJA_MISSION_RESULT_CASTLE_DAMAGE_INVENTORY_SUPPLIES";
    case JOB_DAMAGE_KSAM: return "LOCALTEXT_VRS_NINJA_MISSION_RESULT_CASTLE_DAMAGE_INVENTORY_KSAM";
    case JOB_DAMAGE_ASHI: return "LOCALTEXT_VRS_NINJA_MISSION_RESULT_CASTLE_DAMAGE_INVENTORY_ASHI";
    case JOB_DAMAGE_ARCHERS: return "LOCALTEXT_VRS_NINJA_MISSION_RESULT_CASTLE_DAMAGE_INVENTORY_ARCHERS";
    case JOB_DAMAGE_CAVALRY: return "LOCALTEXT_VRS_NINJA_MISSION_RESULT_CASTLE_DAMAGE_INVENTORY_CAVALRY";
    case JOB_DAMAGE_RIFLEMEN: return "LOCALTEXT_VRS_NINJA_MISSION_RESULT_CASTLE_DAMAGE_INVENTORY_RIFLEMEN";
    default: return nullptr;
    }
}

// Texts of a mission: great success, other success, failure.
struct SMissionTexts {
    uint32_t dwMission;
    // Used only if the result equals JOB_RESULTS_GREAT_SUCCESS exactly; any other succeeded code
    // takes pszSuccess.
    const char* pszGreat;
    const char* pszSuccess;
    const char* pszFailure;
};

// Castle damage has no row because GetMainText answers it earlier, from the damage type. A mission
// without a row gets no main text. Spying, army delay and army assassination repeat one success
// text, as they don't tell the grades apart.
const SMissionTexts s_missionTexts[] = {
    {NINJA_ACTION_CASTLE_SPY,
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_CASTLE_SPY_SUCCESS",
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_CASTLE_SPY_SUCCESS",
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_CASTLE_SPY_FAILURE"},
    {NINJA_ACTION_CASTLE_RUMOUR,
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_CASTLE_RUMOUR_GREAT_SUCCESS",
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_CASTLE_RUMOUR_SUCCESS",
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_CASTLE_RUMOUR_FAILURE"},
    {NINJA_ACTION_CASTLE_ASSASSINATION,
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_CASTLE_ASSASSINATION_KILLED_GOVERNOR",
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_CASTLE_ASSASSINATION_KILLED_GENERAL",
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_CASTLE_ASSASSINATION_FAILURE"},
    {NINJA_ACTION_ARMY_DELAY,
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_ARMY_ARMY_DELAY_SUCCESS",
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_ARMY_ARMY_DELAY_SUCCESS",
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_ARMY_ARMY_DELAY_FAILURE"},
    {NINJA_ACTION_ARMY_FALSE_NEWS,
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_ARMY_RUMOUR_GREAT_SUCCESS",
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_ARMY_RUMOUR_SUCCESS",
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_ARMY_RUMOUR_FAILURE"},
    {NINJA_ACTION_ARMY_BURN_SUPPLIES,
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_ARMY_BURN_SUPPLIES_GREAT_SUCCESS",
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_ARMY_BURN_SUPPLIES_SUCCESS",
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_ARMY_BURN_SUPPLIES_FAILURE"},
    {NINJA_ACTION_ARMY_ASSASSINATION,
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_ARMY_ASSASSINATION_KILLED_MARSHALL",
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_ARMY_ASSASSINATION_KILLED_MARSHALL",
     "LOCALTEXT_VRS_NINJA_MISSION_RESULT_ARMY_ASSASSINATION_FAILURE"},
};

// Special cases come first and the table last; null means that no outcome can be reported.
const char* GetMainText(uint32_t dwMission, uint32_t dwResult, uint32_t dwDamage)
{
    // Takes out the ruler mark that HandleCastleMissionAssassination adds, so that the comparison
    // with the great success code below still works.
    const uint32_t dwPlain = dwResult & ~JOB_RESULTS_RULER_KILLED;
    const bool bSuccess = (dwPlain & JOB_MISSION_SUCCEEDED) != 0;
    const bool bFailure = (dwPlain & JOB_MISSION_FAILED) != 0;
    // A result with neither bit set has no outcome yet and gets no text.
    if (!bSuccess && !bFailure) return nullptr;
    // A success whose damage type is unknown yields null, and so no main line.
    if (dwMission == NINJA_ACTION_CASTLE_DAMAGE)
        return bSuccess ? GetDamageText(dwDamage) : "LOCALTEXT_VRS_NINJA_MISSION_RESULT_CASTLE_DAMAGE_FAILURE";
    // Must come before the table, whose great success text for this mission speaks of a governor.
    if (dwMission == NINJA_ACTION_CASTLE_ASSASSINATION && bSuccess && (dwResult & JOB_RESULTS_RULER_KILLED))
        return "LOCALTEXT_VRS_NINJA_MISSION_RESULT_CASTLE_ASSASSINATION_KILLED_RULER";
    for (const SMissionTexts& texts : s_missionTexts) {
        if (texts.dwMission != dwMission) continue;
        // Success is tested first, so pszFailure is reached only with the failed bit set and the
        // succeeded bit clear.
        if (!bSuccess) return texts.pszFailure;
        return dwPlain == JOB_RESULTS_GREAT_SUCCESS ? texts.pszGreat : texts.pszSuccess;
    }
    return nullptr;
}
} // namespace

// Without campaign data or the ninja's person record nothing is added, not even the main text,
// because the later lines depend on the ninja's sex.
void CJob::BuildListOfDialogues()
{
    LOG_Write(25, "Entering CJob::BuildListOfDialogues():\n");
    // The return below also guarantees that m_pCampaignData is not null when the defenders are
    // looked up further down.
    const CPerson* pNinja = m_pCampaignData ? m_pCampaignData->m_PersonList.FindById(m_nPersonID) : nullptr;
    if (!pNinja) {
        LOG_Write(100, "CJob::BuildListOfDialogues(): bad pPersonCarryingOutThisJob pointer\n");
        return;
    }
    auto add = [this](const char* pszKey) {
        if (pszKey) m_Dialogues.push_back(CAMPAIGN_GetTextIndex(pszKey));
    };
    add(GetMainText(m_dwMissionType, m_dwResultType, m_dwDamageType));
    if (m_nDefendingNinjasKilled == 1) add("LOCALTEXT_VRS_NINJA_MISSION_RESULT_DEFENDING_NINJA_KILLED_ONE");
    // Two or more dead defenders share one line: 3 killed adds this text once, and 0 adds neither.
    if (m_nDefendingNinjasKilled >= 2) add("LOCALTEXT_VRS_NINJA_MISSION_RESULT_DEFENDING_NINJA_KILLED_MULTIPLE");
    const bool bMale = pNinja->m_bMale != 0;
    // The capture lines need the exact caught codes, and at most one of the two can be added. The
    // text differs by whether the mission was completed before the capture.
    if (m_dwResultType == JOB_RESULTS_SUCCESS_CAUGHT)
        add(bMale ? "LOCALTEXT_VRS_NINJA_MISSION_RESULT_ATTACKER_MALE_CAUGHT_AFTER_COMPLETION_OF_MISSION"
                  : "LOCALTEXT_VRS_NINJA_MISSION_RESULT_ATTACKER_FEMALE_CAUGHT_AFTER_COMPLETION_OF_MISSION");
    if (m_dwResultType == JOB_RESULTS_FAILURE_CAUGHT)
        add(bMale ? "LOCALTEXT_VRS_NINJA_MISSION_RESULT_ATTACKER_MALE_CAUGHT_BEFORE_COMPLETION_OF_MISSION"
                  : "LOCALTEXT_VRS_NINJA_MISSION_RESULT_ATTACKER_FEMALE_CAUGHT_BEFORE_COMPLETION_OF_MISSION");

    // Drawn on every call that gets this far, whether or not a remark follows, so the stream
    // advances equally. 0 to 25 passes, which is 26 in 100.
    const int r = MATH_RandInt(0, 99, RAND_STREAM_MAIN);
    if (r <= 25) {
        // The stored flag is the starting point and the loop can only turn it on: one woman among
        // several defenders is enough. An id that finds no person is skipped.
        bool bFemaleDefender = m_bFemaleDefender;
        for (int nId : m_DefendingNinjas) {
            const CPerson* pDefender = m_pCampaignData->m_PersonList.FindById(nId);
            if (pDefender && !pDefender->m_bMale) bFemaleDefender = true;
        }
        const bool bSuccess = (m_dwResultType & JOB_MISSION_SUCCEEDED) != 0;
        // The remark is only for opposite sexes; a man against a woman or a woman against no known
        // woman. Otherwise the passed draw adds nothing.
        if (bFemaleDefender && bMale)
            add(bSuccess ? "LOCALTEXT_VRS_NINJA_MISSION_RESULT_ATTACKER_MALE_DEFENDER_FEMALE_SUCCESS"
                         : "LOCALTEXT_VRS_NINJA_MISSION_RESULT_ATTACKER_MALE_DEFENDER_FEMALE_FAILURE");
        else if (!bFemaleDefender && !bMale)
            add(bSuccess ? "LOCALTEXT_VRS_NINJA_MISSION_RESULT_ATTACKER_FEMALE_DEFENDER_MALE_SUCCESS"
                         : "LOCALTEXT_VRS_NINJA_MISSION_RESULT_ATTACKER_FEMALE_DEFENDER_MALE_FAILURE");
    }
    LOG_Write(25, "Leaving CJob::BuildListOfDialogues()\n");
}

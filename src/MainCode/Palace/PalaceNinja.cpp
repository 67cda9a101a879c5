// Ninja missions from the palace.
#include "MainCode/Palace/PalaceNinja.h"

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Job.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "System/Log.h"

namespace palace_ninja {

// Holds the rules for sending a ninja from the palace, apart from the page that asks for it.
// PALACE_CheckNinjaTarget turns a target into a refusal or an introduction text, and that text's
// number later serves as the question's tag, which the two tag tests sort into city and army.
// PALACE_StartNinjaMission then turns the chosen option into a mission bit, makes every check
// before it changes anything, and creates, runs and charges the job. Refusals and reports alike
// reach the player through the sink.
void ShowRefusal(CPalaceSink& sink, int nTextIndex)
{
    sink.ShowMessage(PALACE_Message(nTextIndex));
}

} // namespace palace_ninja

using namespace palace_ninja;

int PALACE_CheckNinjaTarget(const CCampaignData& campaign, const CNation* pTargetClan, bool bArmy, int* pnIntro)
{
    const CNation* pPlayer = PALACE_PlayerClan(campaign);
    // A target without a clan is refused like one of the player's own, and pnIntro is then left
    // untouched.
    if (!pTargetClan || pTargetClan == pPlayer) return bArmy ? 3519 : 3512;
    int nIntro = bArmy ? 3524 : 3517;
    // Friendship is tested first, so a friendly clan that is also a valid war target gets the
    // friendly introduction.
    if (pPlayer && pPlayer->IsFriendlyWith(pTargetClan))
        nIntro = bArmy ? 3527 : 3525;
    else if (pPlayer && pPlayer->IsValidWarTarget(pTargetClan))
        nIntro = bArmy ? 3528 : 3526;
    if (pnIntro) *pnIntro = nIntro;
    return 0;
}

bool PALACE_IsNinjaCityTag(int nTag)
{
    // These numbers, and those of the army test below, must stay in step with the introductions
    // chosen in PALACE_CheckNinjaTarget; an unlisted one would leave its question unanswered.
    return nTag == 3517 || nTag == 3525 || nTag == 3526;
}

bool PALACE_IsNinjaArmyTag(int nTag)
{
    return nTag == 3524 || nTag == 3527 || nTag == 3528;
}

uint32_t PALACE_GetNinjaMissionKind(bool bArmy, int nOption)
{
    static const uint32_t s_city[4] = {NINJA_ACTION_CASTLE_SPY, NINJA_ACTION_CASTLE_DAMAGE, NINJA_ACTION_CASTLE_RUMOUR,
                                       NINJA_ACTION_CASTLE_ASSASSINATION};
    static const uint32_t s_army[4] = {NINJA_ACTION_ARMY_DELAY, NINJA_ACTION_ARMY_FALSE_NEWS,
                                       NINJA_ACTION_ARMY_BURN_SUPPLIES, NINJA_ACTION_ARMY_ASSASSINATION};
    // Options count from 1 and the tables from 0: option 2 against an army reads s_army[1], the
    // false news.
    if (nOption < 1 || nOption > 4) return 0;
    return bArmy ? s_army[nOption - 1] : s_city[nOption - 1];
}

CJob* PALACE_StartNinjaMission(CCampaignData& campaign, CPalaceSink& sink, int nNinjaId, bool bArmy, int nTargetId,
                               int nOption)
{
    const uint32_t dwKind = PALACE_GetNinjaMissionKind(bArmy, nOption);
    CPerson* pNinja = campaign.m_PersonList.FindById(nNinjaId);
    CNation* pClan = PALACE_PlayerClan(campaign);
    if (!dwKind || !pNinja || !pClan) {
        LOG_Write(LOG_LEVEL_WARNING, "Palace: ninja mission (ninja %d, option %d) without its ninja, clan or "
                                     "mission: dropped\n", nNinjaId, nOption);
        return nullptr;
    }
    // Asked before the job exists, because the cost is later taken from the capital's gold without
    // another test.
    if (!pClan->CanAffordMission(static_cast<int>(dwKind))) {
        ShowRefusal(sink, 3997);
        return nullptr;
    }
    if (bArmy) {
        const CWorldArmy* pArmy = campaign.m_ArmyList.FindByID(nTargetId);
        if (!pArmy) {
            LOG_Write(LOG_LEVEL_WARNING, "Palace: ninja mission against army %d, which is gone: dropped\n", nTargetId);
            return nullptr;
        }
        if (dwKind == NINJA_ACTION_ARMY_DELAY && pArmy->m_dDelay != 0.0) {
            ShowRefusal(sink, 3625);
            return nullptr;
        }
    } else {
        const CCastle* pCity = campaign.m_CastleList.FindByID(nTargetId);
        if (!pCity) {
            LOG_Write(LOG_LEVEL_WARNING, "Palace: ninja mission against city %d, which is gone: dropped\n", nTargetId);
            return nullptr;
        }
        // Only the spy mission is barred by a spy already there; the other three may still be sent
        // to that city.
        if (dwKind == NINJA_ACTION_CASTLE_SPY && pCity->HasSpyFromNation(pNinja->GetNation())) {
            ShowRefusal(sink, 3625);
            return nullptr;
        }
    }
    CJob* pJob = campaign.CreateNewJob(pNinja, static_cast<int>(dwKind), nTargetId, -1);
    // The ninja holds the job before it is carried out.
    pNinja->m_Jobs.PushBack(pJob);
    pJob->ExecuteMission(static_cast<int>(dwKind), nTargetId);
    // The cost is read from the job after it has run, and the capital pays it; a clan without a
    // capital is not charged.
    if (CCastle* pCapital = pClan->GetCapital()) pCapital->m_Resource.m_nGold -= pJob->m_nCost;
    SPalaceMessage report;
    // The job's lines are copied only now, after the mission has run, so that the report tells its
    // outcome.
    for (int nText : pJob->m_Dialogues) report.lines.push_back(nText);
    sink.ShowMessage(report);
    return pJob;
}

const char* PALACE_GetNinjaMissionKey(const CPerson& ninja)
{
    if (ninja.m_nInactiveState < 1) return "LOCALTEXT_VRS_PALACE_NINJAMODE_CURRENT_MISSION_AVAILABLE";
    const CJob* pJob = ninja.GetLatestJob();
    if (!pJob) return "";
    static const struct {
        uint32_t dwBit;
        const char* pszKey;
    } s_missions[] = {
        {0x1, "LOCALTEXT_VRS_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_SPY"},
        {0x2, "LOCALTEXT_VRS_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_DAMAGE"},
        {0x10, "LOCALTEXT_VRS_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_ASSASSINATION"},
        {0x8, "LOCALTEXT_VRS_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_RUMOUR"},
        {0x20, "LOCALTEXT_VRS_PALACE_NINJAMODE_CURRENT_MISSION_ARMY_DELAY"},
        {0x40, "LOCALTEXT_VRS_PALACE_NINJAMODE_CURRENT_MISSION_ARMY_FALSE_NEWS"},
        {0x200, "LOCALTEXT_VRS_PALACE_NINJAMODE_CURRENT_MISSION_ARMY_ASSASSINATION"},
        {0x100, "LOCALTEXT_VRS_PALACE_NINJAMODE_CURRENT_MISSION_ARMY_BURN_SUPPLIES"},
    };
    // The first matching row wins, so the order counts: a type of 0x3 would be named as spying,
    // not as damage.
    for (const auto& mission : s_missions)
        if (pJob->m_dwMissionType & mission.dwBit) return mission.pszKey;
    return "";
}

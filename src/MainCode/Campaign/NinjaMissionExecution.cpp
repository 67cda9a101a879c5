// CJob: carrying out a ninja mission: defenders, chance, result, points and the ninja's fate.
#include "MainCode/Campaign/Job.h"

#include <algorithm>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {
// Carries a ninja mission from finding its target to the ninja's death or return. The target's
// clan supplies the defenders, both sides' skills give a base chance, and a random draw turns that
// into the success chance stored on the job. That chance selects a result, which the mission
// handler turns into the final one, and it later also sets the defenders' losses and the points.
// The steps must keep this order, since they pass their results on through the job's fields.
constexpr int NINJA_TRAINED_FLAG = 0x2000;
constexpr int DEATH_CAUGHT_NINJA = 10;
constexpr int DEATH_DEFENDING_NINJA = 3;

// The attacker of the highest ninja skill among the ids (the first of equals); null when no id names
// a person.
CPerson* FindBestNinja(const CCampaignData& campaign, const CIntList& ids)
{
    CPerson* pBest = nullptr;
    for (int nId : ids) {
        CPerson* pPerson = campaign.m_PersonList.FindById(nId);
        if (pPerson && (!pBest || pPerson->GetCombatSkill() > pBest->GetCombatSkill())) pBest = pPerson;
    }
    return pBest;
}

// His ninja skill plus the points of his other jobs.
int GetNinjaValue(const CPerson* pNinja, int nThisJobId)
{
    // Without a ninja the value is 0, so a side with nobody found still yields a usable number.
    if (!pNinja) return 0;
    int nValue = pNinja->GetCombatSkill();
    // The current job is left out, so points already stored on it do not feed back into its own
    // chance.
    for (const CJob* pJob : pNinja->m_Jobs)
        if (pJob && pJob->m_nID != nThisJobId) nValue = CAMPAIGN_AddClamped(nValue, pJob->m_nPoints);
    return nValue;
}

// Both conditions are needed: a trained person who currently holds another job does not defend.
bool IsDefendingNinja(const CPerson& person)
{
    return (person.m_nNinjaSpeciality & NINJA_TRAINED_FLAG) && person.m_nJob == JOB_NINJA;
}
} // namespace

// The target id alone does not tell a castle from an army; the castle bit of the mission type
// decides which lookup applies, so test it before calling.
CCastle* CJob::FindTargetCastle() const
{
    return m_pCampaignData ? m_pCampaignData->m_CastleList.FindByID(m_nTargetID) : nullptr;
}

CWorldArmy* CJob::FindTargetArmy() const
{
    return m_pCampaignData ? m_pCampaignData->m_ArmyList.FindByID(m_nTargetID) : nullptr;
}

void CJob::ExecuteMission(int nMissionType, int nTargetId)
{
    (void)nMissionType;
    (void)nTargetId;
    LOG_Write(25, "Entering CJob::ExecuteMission():\n");
    if (!m_pCampaignData) return;
    // Has to precede the chance calculation, which looks for the best attacker in this list.
    m_AttackingNinjas.push_back(m_nPersonID);
    CPerson* pNinja = m_pCampaignData->m_PersonList.FindById(m_nPersonID);
    // A mission without the castle bit is handled as an army mission, and its target id is looked
    // up among the armies.
    const bool bCastleMission = (m_dwMissionType & NINJA_ACTION_CASTLE_MISSION) != 0;
    const CCastle* pTargetCastle = bCastleMission ? FindTargetCastle() : nullptr;
    const CWorldArmy* pTargetArmy = bCastleMission ? nullptr : FindTargetArmy();
    if (bCastleMission && !pTargetCastle) {
        LOG_Write(100, "CJob::ExecuteMission(): bad pTargetCastle pointer\n");
        return;
    }
    if (!bCastleMission && !pTargetArmy) {
        LOG_Write(100, "CJob::ExecuteMission(): bad pTargetArmy pointer\n");
        return;
    }
    // Taken as a value before the handler runs, so the log lines and the way home need not read
    // the target again afterwards.
    const CPt2i ptTarget = bCastleMission ? pTargetCastle->GetPosition() : pTargetArmy->GetPosition();
    // A target without an owning clan, or whose clan has no capital, has no defenders.
    const CNation* pTargetClan = bCastleMission ? pTargetCastle->GetNation() : pTargetArmy->GetNation();
    // Defenders come from the capital of the target's clan, even when the target is another castle
    // or an army in the field.
    if (const CCastle* pHome = pTargetClan ? pTargetClan->GetCapital() : nullptr) {
        CPersonList residents;
        pHome->CollectPersons(residents, true, true, -1, true);
        for (const CPerson* pResident : residents)
            if (IsDefendingNinja(*pResident)) {
                m_DefendingNinjas.push_back(pResident->m_nId);
                m_bFemaleDefender = m_bFemaleDefender || !pResident->m_bMale;
            }
    }

    // Stored on the job because KillDefendingNinjas and GetMissionPoints read it again; a second
    // calculation would make a new draw and give another value.
    m_dSuccessChance = CalculateSuccessChance(m_AttackingNinjas, m_DefendingNinjas);
    // The handler gets the result chosen from the chance, but the value it returns is what counts
    // from here on.
    m_dwResultType = RunMissionHandler(DetermineResultType(m_dSuccessChance));
    LOG_Write(100, "CJob::ExecuteMission(): finished the handle fcn\n");
    m_Date = CDate(m_pCampaignData->m_CampaignMonth.GetYear(), m_pCampaignData->m_CampaignMonth.GetMonth());

    KillDefendingNinjas();
    BuildListOfDialogues();
    if (bCastleMission)
        LOG_Write(100, "m_dwMissionType & NINJA_ACTION_CASTLE_MISSION == true; ptNinjaTargetsLocation = (%d, %d)\n",
                  ptTarget.x, ptTarget.y);
    else
        LOG_Write(100, "m_dwMissionType & NINJA_ACTION_ARMY_MISSION == true; ptNinjaTargetsLocation = (%d, %d)\n",
                  ptTarget.x, ptTarget.y);
    LOG_Write(100, "m_dwResultType = %d\n", static_cast<int>(m_dwResultType));
    LOG_Write(100, "m_bAttackingNinjaKilled = %d\n", m_bAttackingNinjaKilled ? 1 : 0);

    // Points and experience require both success and survival; a ninja who succeeds but is killed
    // earns neither.
    if ((m_dwResultType & JOB_MISSION_SUCCEEDED) && !m_bAttackingNinjaKilled) {
        m_nPoints = GetMissionPoints();
        if (pNinja && pNinja->m_bAlive) AddNinjaExperience(*pNinja, m_nPoints);
    }
    if (m_bAttackingNinjaKilled) {
        LOG_Write(100, "ninja killed\n");
        if (pNinja) pNinja->Die(DEATH_CAUGHT_NINJA, -1, true);
    } else {
        LOG_Write(100, "ninja not killed; transfer him back to capital\n");
        SendNinjaHome(pNinja, ptTarget);
    }
    LOG_Write(25, "Leaving CJob::ExecuteMission()\n");
}

void CJob::AddNinjaExperience(CPerson& ninja, int nPoints)
{
    ninja.m_nCombatExperience = CAMPAIGN_AddClamped(ninja.m_nCombatExperience, nPoints);
    // Experience of exactly 100 is kept; a point of skill needs more. A total of 135 gives one
    // point and leaves 35. At skill 100 the experience is still used up, though the skill no
    // longer rises.
    while (ninja.m_nCombatExperience > 100) {
        ninja.m_nCombatSkill = CAMPAIGN_Clamp(ninja.m_nCombatSkill + 1, 0, 100);
        ninja.m_nCombatExperience -= 100;
    }
}

// Without a person, a clan or a capital nothing happens and he is not moved.
void CJob::SendNinjaHome(CPerson* pNinja, const CPt2i& ptFrom)
{
    const CNation* pClan = pNinja ? pNinja->GetNation() : nullptr;
    CCastle* pCapital = pClan ? pClan->GetCapital() : nullptr;
    if (!pCapital) return;
    // His job is remembered before the move and set again after it, so he arrives with the job he
    // had whatever the move does to it.
    const int nJob = pNinja->m_nJob;
    pCapital->SendPersonTo(pNinja, pCapital, ptFrom, true);
    pNinja->SetJobFlag(nJob);
}

// Attack value divided by attack plus resistance. Attacker 60 against a defending ninja of 40 and
// a target skill of 50 gives 60 / 150 = 0.4. Only the best ninja of each side counts, so further
// ninjas do not raise the value.
double CJob::CalculateBaseChance(const CIntList& attackers, const CIntList& defenders) const
{
    LOG_Write(25, "Entering CJob::CalculateBaseChance():\n");
    if (!m_pCampaignData) return 0.0;
    const int a = GetNinjaValue(FindBestNinja(*m_pCampaignData, attackers), m_nID);
    const int d = GetNinjaValue(FindBestNinja(*m_pCampaignData, defenders), m_nID);
    int t = 0;
    if (m_dwMissionType & NINJA_ACTION_CASTLE_MISSION) {
        if (const CCastle* pCastle = FindTargetCastle()) {
            // A capital is defended by the clan's ruler, another castle by its governor; if there
            // is none, this part of the resistance is 0.
            const CPerson* pDefender =
                pCastle->IsCapital() ? pCastle->GetNation()->m_pRuler : pCastle->GetGovernor();
            t = pDefender ? pDefender->m_nPoliticalSkill : 0;
        }
    } else if (const CWorldArmy* pArmy = FindTargetArmy()) {
        const CPerson* pCommander = pArmy->m_Persons.FindById(pArmy->m_nLeaderId);
        t = pCommander ? pCommander->m_nLeadership : 0;
    }
    int s = CAMPAIGN_AddClamped(d, t);
    // An undefended target still resists with 25; otherwise an attacker with any positive value
    // would reach a chance of 1. Attacker 60 then gets 60 / 85, about 0.71.
    if (s == 0) s = 25;
    LOG_Write(25, "Leaving CJob::CalculateBaseChance()\n");
    const double dSum = static_cast<double>(a) + s;
    return dSum == 0.0 ? 0.0 : a / dSum;
}

double CJob::CalculateSuccessChance(const CIntList& attackers, const CIntList& defenders) const
{
    LOG_Write(25, "Entering CJob::CalculateSuccessChance():\n");
    const double dBase = CalculateBaseChance(attackers, defenders);
    // The base chance sets the spread, not the centre: a base of 0.4 gives 0.6, and a higher base
    // keeps the draw closer to 1.
    const double x = MATH_RandNormal(1.0, 1.0 - dBase, false, true, 0.0, 2.0);
    LOG_Write(25, "Leaving CJob::CalculateSuccessChance()\n");
    // Values above 1 are mirrored below it, so 1.3 becomes 0.7 and the result does not exceed 1.
    return x <= 1.0 ? x : 2.0 - x;
}

uint32_t CJob::DetermineResultType(double dChance) const
{
    // These two person ids get the great success whatever the chance. The stored chance is left as
    // drawn, so points and defenders' losses still depend on it.
    if (m_nPersonID == 611 || m_nPersonID == 612) return JOB_RESULTS_GREAT_SUCCESS;
    if (dChance > 1.0) return JOB_RESULTS_GREAT_SUCCESS;
    // Each limit belongs to the band above it: 0.2 is a plain failure, 0.45 a success in which he
    // is caught, 0.55 a plain success and 0.95 a great one.
    if (dChance < 0.2) return JOB_RESULTS_FAILURE_CAUGHT;
    if (dChance < 0.45) return JOB_RESULTS_FAILURE;
    if (dChance < 0.55) return JOB_RESULTS_SUCCESS_CAUGHT;
    if (dChance < 0.95) return JOB_RESULTS_SUCCESS;
    return JOB_RESULTS_GREAT_SUCCESS;
}

void CJob::KillDefendingNinjas()
{
    LOG_Write(25, "Entering CJob::KillDefendingNinjas():\n");
    // Half the success chance in percent: 0.8 gives 40, so draws from 0 to 39 kill the first
    // defender.
    int n = MATH_Round(m_dSuccessChance * 100.0 * 0.5);
    int r = MATH_RandInt(0, 99, RAND_STREAM_MAIN);
    auto it = m_DefendingNinjas.begin();
    while (r < n) {
        CPerson* pDefender = nullptr;
        for (; it != m_DefendingNinjas.end(); ++it) {
            pDefender = m_pCampaignData ? m_pCampaignData->m_PersonList.FindById(*it) : nullptr;
            // The dead are passed over, while an id that names no person ends the search and with
            // it the whole round.
            if (!pDefender || pDefender->m_bAlive) break;
        }
        if (it == m_DefendingNinjas.end() || !pDefender) break;
        // Moves on before the next round, so the search does not return to an entry already
        // handled.
        ++it;
        pDefender->Die(DEATH_DEFENDING_NINJA, -1, true);
        ++m_nDefendingNinjasKilled;
        // Each death halves the limit, 40 then 20 then 10, so further deaths become less likely;
        // at 0 no draw passes and the loop ends.
        n /= 2;
        r = MATH_RandInt(0, 99, RAND_STREAM_MAIN);
    }
    LOG_Write(25, "Leaving CJob::KillDefendingNinjas()\n");
}

// Percentage of the success chance times a factor for the mission: a chance of 0.8 on a castle spy
// mission gives 80 * 0.075 = 6. The result is -1 where no factor applies.
int CJob::GetMissionPoints() const
{
    const int q = MATH_Round(m_dSuccessChance * 100.0);
    // The ruler-killed bit is removed first, as the comparisons below match whole values and would
    // miss a success that carries it.
    const uint32_t dwResult = m_dwResultType & ~JOB_RESULTS_RULER_KILLED;
    const bool bSuccess = (dwResult & JOB_MISSION_SUCCEEDED) != 0;
    double dFactor = -1.0;
    switch (m_dwMissionType) {
    case NINJA_ACTION_CASTLE_SPY:
    case NINJA_ACTION_ARMY_DELAY: dFactor = 0.075; break;
    case NINJA_ACTION_CASTLE_RUMOUR:
    case NINJA_ACTION_ARMY_FALSE_NEWS:
    case NINJA_ACTION_ARMY_BURN_SUPPLIES: dFactor = 0.1; break;
    case NINJA_ACTION_ARMY_ASSASSINATION: dFactor = 0.3; break;
    case NINJA_ACTION_CASTLE_DAMAGE:
        dFactor = dwResult == JOB_RESULTS_SUCCESS ? 0.125 : dwResult == JOB_RESULTS_GREAT_SUCCESS ? 0.25 : -1.0;
        break;
    case NINJA_ACTION_CASTLE_ASSASSINATION:
        if (dwResult == JOB_RESULTS_GREAT_SUCCESS) {
            const CCastle* pCastle = FindTargetCastle();
            // A great success at a capital earns a third of the percentage instead of a quarter:
            // 96 gives 32 rather than 24.
            dFactor = pCastle && pCastle->IsCapital() ? 0.33333 : 0.25;
        } else if (bSuccess) {
            dFactor = 0.166666;
        }
        break;
    default: break;
    }
    // The starting factor of -1.0 marks that no case applied, which keeps it apart from a real
    // result of 0 points.
    return dFactor < 0.0 ? -1 : MATH_Round(q * dFactor);
}

// CNation: the computer's ninja missions against the clan's first war target.
#include "MainCode/Campaign/Nation.h"

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Job.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {
// Turns part of the ninjas in the clan's capital into missions against its first war target.
// AI_HandleNinjaMissions takes ninjas from the front of a squad, and a draw hands each to one of
// three choosers, which answer with an SNinjaTarget. The loop then puts the ninja back, drops him,
// or creates and runs a job and takes its cost from the capital's gold. The draws share
// RAND_STREAM_MAIN, so adding or reordering one changes the later ones.
constexpr int NINJA_MISSION_PLANNING_NINJA_TRAINED_FLAG = 0x2000;

// What one ninja's try found: a target and the mission against it, or that the ninja goes back to
// the end of the squad.
struct SNinjaTarget {
    // With -1 and bPutBack false, the default value, the ninja gets no mission and does not return
    // to the squad during this call.
    int nTargetId = -1;
    uint32_t dwKind = 0;
    bool bPutBack = false;
};

// Leaves nTargetId at -1, so the loop returns the ninja to the squad and starts no mission.
SNinjaTarget PutBack()
{
    SNinjaTarget target;
    target.bPutBack = true;
    return target;
}

SNinjaTarget Target(int nTargetId, uint32_t dwKind)
{
    SNinjaTarget target;
    target.nTargetId = nTargetId;
    target.dwKind = dwKind;
    return target;
}

int Draw100()
{
    return MATH_RandInt(1, 100, RAND_STREAM_MAIN);
}

// The armies of the target clan near the clan's castles that their defence cannot match: a castle
// without hostile strength near it is never threatened.
void CollectThreateningArmies(const CNation& clan, const CNation& target, CWorldArmyList& out)
{
    // A higher leader factor lowers the threshold, so fewer castles count as threatened: 0.25
    // gives 1.5, 0.5 gives 1.0. A castle counts only while its ratio is below this.
    const double dThreshold = 2.0 - 2.0 * clan.GetLeaderTraitFactor();
    for (CCastle* pCastle : clan.m_Castles) {
        if (!pCastle) continue;
        int nHostile = 0;
        const double dRatio = pCastle->GetThreatRatio(2, &nHostile, nullptr);
        if (nHostile <= 0 || dRatio >= dThreshold) continue;
        for (CWorldArmy* pArmy : pCastle->m_ArmiesB)
            if (pArmy && pArmy->GetNationID() == target.m_nId) out.Add(pArmy);
    }
}

// Half of the draws pick a random threatening army, the other half the head of the target clan's
// home armies sorted by strength. Without a threatening army the ninja is put back; without a home
// army he is dropped.
SNinjaTarget ChooseArmyMission(const CNation& clan, const CNation& target, int nPlayerClanId)
{
    CWorldArmy* pArmy = nullptr;
    if (Draw100() <= 50) {
        CWorldArmyList threatening;
        CollectThreateningArmies(clan, target, threatening);
        int nCount = 0;
        for (const CWorldArmy* p : threatening) nCount += p ? 1 : 0;
        if (nCount == 0) return PutBack();
        pArmy = threatening.GetNth(MATH_RandInt(1, nCount, RAND_STREAM_MAIN));
    } else {
        CWorldArmyList strongest;
        for (const CCastle* pCastle : target.m_Castles)
            if (pCastle) strongest.AddList(pCastle->m_ArmiesHome);
        strongest.SortByStrength();
        pArmy = strongest.GetFirst();
    }
    if (!pArmy) return {};
    const CPerson* pLeader = pArmy->GetLeader();
    // Keeps the computer from assassinating a player's ruler who leads an army. Draws 51 to 75
    // then fall through to burning supplies, which rises from 25 to 50 in 100.
    const bool bLeaderIsPlayerRuler = pLeader && pLeader->IsRuler() && pArmy->GetNationID() == nPlayerClanId;
    const int r3 = Draw100();
    uint32_t dwKind = NINJA_ACTION_ARMY_BURN_SUPPLIES;
    if (r3 <= 25)
        dwKind = NINJA_ACTION_ARMY_DELAY;
    else if (r3 <= 50)
        dwKind = NINJA_ACTION_ARMY_FALSE_NEWS;
    else if (r3 <= 75 && !bLeaderIsPlayerRuler)
        dwKind = NINJA_ACTION_ARMY_ASSASSINATION;
    return Target(pArmy->m_nId, dwKind);
}

// A castle of the target clan that an army of the clan is near, once per such army.
SNinjaTarget ChooseCastleMission(const CNation& clan, const CNation& target)
{
    // The repeated entries weight the draw: a castle with three of the clan's armies near it is
    // three times as likely as a castle with one.
    CCastleList besieged;
    for (CCastle* pCastle : target.m_Castles) {
        if (!pCastle) continue;
        for (const CWorldArmy* pArmy : pCastle->m_ArmiesB)
            if (pArmy && pArmy->GetNationID() == clan.m_nId) besieged.Add(pCastle);
    }
    if (besieged.empty()) return PutBack();
    const CCastle* pCastle =
        besieged.GetNth(MATH_RandInt(1, static_cast<int>(besieged.size()), RAND_STREAM_MAIN));
    const int r4 = Draw100();
    // Draws 1 to 33 give damage, 34 to 66 assassination and the rest rumour. A capital never gets
    // assassination here, so its 34 to 66 become rumour too.
    uint32_t dwKind = NINJA_ACTION_CASTLE_RUMOUR;
    if (r4 <= 33)
        dwKind = NINJA_ACTION_CASTLE_DAMAGE;
    else if (r4 <= 66 && !pCastle->IsCapital())
        dwKind = NINJA_ACTION_CASTLE_ASSASSINATION;
    return Target(pCastle->m_nId, dwKind);
}

SNinjaTarget ChooseMissionByMood(const CNation& target)
{
    // 69 draws in 100 do nothing, 20 spread a rumour at the castle of the first governor in the
    // loyalty order, and 11 try an assassination.
    const int r5 = Draw100();
    if (r5 < 70) return {};
    if (r5 < 90) {
        CPersonList governors;
        target.CollectGovernors(governors);
        if (governors.empty()) return PutBack();
        governors.SortByLoyaltyAscending(false);
        const CCastle* pCastle = governors.GetNth(1)->GetCastle();
        return pCastle ? Target(pCastle->m_nId, NINJA_ACTION_CASTLE_RUMOUR) : SNinjaTarget{};
    }
    // Capitals are left out because a great success there strikes the ruler; the other castles
    // need a governor to be worth the attempt.
    CCastleList governed;
    for (CCastle* pCastle : target.m_Castles)
        if (pCastle && !pCastle->IsCapital() && pCastle->GetGovernor()) governed.Add(pCastle);
    if (governed.empty()) return PutBack();
    const CCastle* pCastle =
        governed.GetNth(MATH_RandInt(1, static_cast<int>(governed.size()), RAND_STREAM_MAIN));
    return Target(pCastle->m_nId, NINJA_ACTION_CASTLE_ASSASSINATION);
}
} // namespace

// Returns the job as soon as one was run against the player's clan, leaving the remaining missions
// undone. Against other clans it runs up to the full number and returns null.
CJob* CNation::AI_HandleNinjaMissions()
{
    LOG_Write(25, "Entering CNation::AI_HandleNinjaMissions:\n");
    const int nTargetId = m_Assessment.m_nFirstWarTarget;
    CNation* pTarget = nTargetId == -1 || !m_pCampaign ? nullptr : m_pCampaign->m_NationList.FindByID(nTargetId);
    if (!pTarget) return nullptr;
    CCastle* pCapital = GetCapital();
    CPersonList squad;
    if (pCapital) {
        CPersonList ninjas;
        pCapital->CollectNinjas(ninjas, NINJA_MISSION_PLANNING_NINJA_TRAINED_FLAG);
        for (CPerson* pNinja : ninjas)
            if (pNinja->m_nInactiveState == 0) squad.Add(pNinja);
    }
    const double dShare = (m_nPolicyFlags & (0x80000 | 0x100)) ? 0.6 : 0.4;
    // The cast drops the fraction: 7 ninjas at 0.4 give 2 missions, while 2 ninjas give 0.8 and so
    // none.
    int nMissions = static_cast<int>(squad.CountAlive(true, false) * dShare);
    // Ninjas that are put back could circle forever, so tries are capped up front: 2 missions
    // allow 20 tries.
    const int nTries = 10 * nMissions;
    int nTaken = 0;
    while (nMissions > 0 && nTaken < nTries && !squad.empty()) {
        CPerson* pNinja = squad.PopFront();
        ++nTaken;
        // 1 to 32 aims at an army, 33 to 65 at a besieged castle, 66 to 100 goes to
        // ChooseMissionByMood.
        const int r1 = Draw100();
        const SNinjaTarget target = r1 <= 32   ? ChooseArmyMission(*this, *pTarget, m_pCampaign->m_nPlayerNationID)
                                    : r1 <= 65 ? ChooseCastleMission(*this, *pTarget)
                                               : ChooseMissionByMood(*pTarget);
        if (target.bPutBack) squad.Add(pNinja);
        // A ninja whose mission is too dear is not put back, so he is spent for this call.
        if (target.nTargetId == -1 || !CanAffordMission(static_cast<int>(target.dwKind))) continue;
        CJob* pJob = m_pCampaign->CreateNewJob(pNinja, static_cast<int>(target.dwKind), target.nTargetId, -1);
        pNinja->m_Jobs.PushFront(pJob);
        pJob->ExecuteMission(static_cast<int>(target.dwKind), target.nTargetId);
        // The cost is read after the mission has run, since the mission handlers set it. pCapital
        // can't be null here, because without a capital the squad stays empty and the loop is
        // never entered.
        pCapital->m_Resource.m_nGold -= pJob->m_nCost;
        --nMissions;
        if (pTarget->m_nId == m_pCampaign->m_nPlayerNationID) {
            LOG_Write(25, "Leaving CNation::AI_HandleNinjaMissions\n");
            return pJob;
        }
    }
    LOG_Write(25, "Leaving CNation::AI_HandleNinjaMissions\n");
    return nullptr;
}

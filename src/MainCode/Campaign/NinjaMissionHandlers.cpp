// CJob: the effect of each ninja mission on its target castle or world army.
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
// Works out what a ninja mission does once its result code is known. RunMissionHandler passes the
// code to the handler for m_dwMissionType, which sets m_nCost, looks up the target castle or army,
// applies the effect on success and records a caught ninja in m_bAttackingNinjaKilled. The code
// that comes back can differ from the one passed in, because a mission without a valid target or
// victim becomes a failure. The cost is set before the target lookup, so even a mission whose
// target is gone has its price.
constexpr int DEATH_ASSASSINATED = 2;

// Tests one bit rather than the whole code, so every grade of success passes, also with the
// ruler's death added to it.
bool IsSuccess(uint32_t dwResult)
{
    return (dwResult & JOB_MISSION_SUCCEEDED) != 0;
}

bool IsCaught(uint32_t dwResult)
{
    return (dwResult & JOB_ATTACKER_KILLED) != 0;
}

// A store loses the amount, never below 0.
void TakeFromStore(int& nStore, int nAmount)
{
    // A store of 20 that should lose 45 ends at 0, not at -25.
    nStore = std::max(0, nStore - nAmount);
}

// The store of a commander's unit type: 0 ashigaru, 1 samurai, 2 cavalry, 3 rifles, 4 archers.
int* GetStoreOfUnitType(CCastleResource& resource, int nUnitType)
{
    switch (nUnitType) {
    case 0: return &resource.m_nAshigaruInventory;
    case 1: return &resource.m_nSamuraiInventory;
    case 2: return &resource.m_nCavalryInventory;
    case 3: return &resource.m_nRifleInventory;
    case 4: return &resource.m_nArcherInventory;
    // Another unit type has no store here, so the caller must test for null before adding
    // soldiers.
    default: return nullptr;
    }
}

// A person's morale stays within 1 and 99.
void AdjustMorale(CPerson& person, int nAmount)
{
    // A morale of 20 with a loss of 32 ends at 1.
    person.m_nMorals = CAMPAIGN_Clamp(CAMPAIGN_AddClamped(person.m_nMorals, nAmount), 1, 99);
}
} // namespace

// An unknown mission type gets its code back unchanged and leaves m_nCost as it was.
uint32_t CJob::RunMissionHandler(uint32_t dwResult)
{
    switch (m_dwMissionType) {
    case NINJA_ACTION_CASTLE_SPY:
        m_nCost = 40;
        // A spy caught after succeeding is reported as a plain success and is not marked killed;
        // only a failed and caught spy is.
        if (dwResult == JOB_RESULTS_SUCCESS_CAUGHT) dwResult = JOB_RESULTS_SUCCESS;
        if (dwResult == JOB_RESULTS_FAILURE_CAUGHT) m_bAttackingNinjaKilled = true;
        return dwResult;
    case NINJA_ACTION_CASTLE_DAMAGE: return HandleCastleMissionDamage(dwResult);
    case NINJA_ACTION_CASTLE_RUMOUR: return HandleCastleMissionRumour(dwResult);
    case NINJA_ACTION_CASTLE_ASSASSINATION: return HandleCastleMissionAssassination(dwResult);
    case NINJA_ACTION_ARMY_DELAY: return HandleArmyMissionDelay(dwResult);
    case NINJA_ACTION_ARMY_FALSE_NEWS: return HandleArmyMissionFalseNews(dwResult);
    case NINJA_ACTION_ARMY_BURN_SUPPLIES: return HandleArmyMissionBurnSupplies(dwResult);
    case NINJA_ACTION_ARMY_ASSASSINATION: return HandleArmyMissionAssassination(dwResult);
    default: return dwResult;
    }
}

// On success one store of the castle shrinks, chosen by a single draw, and m_dwDamageType records
// which one so that GetDamageText can name it. The type is recorded even if the store was already
// empty.
uint32_t CJob::HandleCastleMissionDamage(uint32_t dwResult)
{
    m_nCost = 100;
    CCastle* pCastle = FindTargetCastle();
    if (!pCastle) {
        LOG_Write(100, "CJob::HandleCastleMissionDamage(): bad pTargetCastle pointer\n");
        return JOB_RESULTS_FAILURE;
    }
    if (IsSuccess(dwResult)) {
        // The chance as a percentage scales the loss: at 0.6, p is 60, which costs 30 rifles at
        // factor 0.5 or 45 of another store at 0.75.
        const double p = m_dSuccessChance * 100.0;
        const int r = MATH_RandInt(1, 4, RAND_STREAM_MAIN);
        CCastleResource& stores = pCastle->m_Resource;
        // Compares the whole code, so any other succeeded code falls to the else branch and its
        // four ordinary stores.
        if (dwResult == JOB_RESULTS_GREAT_SUCCESS) {
            if (r <= 2) {
                TakeFromStore(stores.m_nRifleInventory, MATH_Round(p * 0.5));
                m_dwDamageType = JOB_DAMAGE_RIFLEMEN;
            } else {
                TakeFromStore(stores.m_nCavalryInventory, MATH_Round(p * 0.75));
                m_dwDamageType = JOB_DAMAGE_CAVALRY;
            }
        } else {
            // The order of the rows ties the draw to a store: r = 1 takes row 0, food, and r = 4
            // takes row 3, archers. The draw's range must match the number of rows.
            static const struct {
                int CCastleResource::*pStore;
                uint32_t dwBit;
            } s_stores[4] = {{&CCastleResource::m_nFoodInventory, JOB_DAMAGE_SUPPLIES},
                             {&CCastleResource::m_nSamuraiInventory, JOB_DAMAGE_KSAM},
                             {&CCastleResource::m_nAshigaruInventory, JOB_DAMAGE_ASHI},
                             {&CCastleResource::m_nArcherInventory, JOB_DAMAGE_ARCHERS}};
            TakeFromStore(stores.*(s_stores[r - 1].pStore), MATH_Round(p * 0.75));
            m_dwDamageType = s_stores[r - 1].dwBit;
        }
    }
    if (IsCaught(dwResult)) m_bAttackingNinjaKilled = true;
    return dwResult;
}

// Lowers the loyalty of the castle's residents of high standing by one common amount; the others
// keep theirs.
uint32_t CJob::HandleCastleMissionRumour(uint32_t dwResult)
{
    m_nCost = 100;
    const CCastle* pCastle = FindTargetCastle();
    if (!pCastle) {
        LOG_Write(100, "CJob::HandleCastleMissionRumour(): bad pTargetCastle pointer\n");
        return JOB_RESULTS_FAILURE;
    }
    if (IsSuccess(dwResult)) {
        // At a success chance of 0.8 a great success costs 32 points of loyalty and another
        // success 20.
        const double f = dwResult == JOB_RESULTS_GREAT_SUCCESS ? 0.4 : 0.25;
        const int nLoss = MATH_Round(m_dSuccessChance * 100.0 * f);
        CPersonList residents;
        pCastle->CollectPersons(residents, true, true, -1, true);
        for (CPerson* pPerson : residents)
            if (pPerson->HasHighStanding()) pPerson->AdjustLoyalty(-nLoss);
    }
    if (IsCaught(dwResult)) m_bAttackingNinjaKilled = true;
    return dwResult;
}

// Chooses one victim by the grade of success and the kind of castle, and turns the result into a
// failure if nobody can die.
uint32_t CJob::HandleCastleMissionAssassination(uint32_t dwResult)
{
    m_nCost = 200;
    const CCastle* pCastle = FindTargetCastle();
    if (!pCastle) {
        LOG_Write(100, "CJob::HandleCastleMissionAssassination(): pTargetCastle bad pointer\n");
        return JOB_RESULTS_FAILURE;
    }
    // The given code is kept because dwResult may be overwritten below. The capture test at the
    // end needs the original, so a ninja caught on a mission that found no victim is still marked
    // killed.
    const uint32_t dwGiven = dwResult;
    if (IsSuccess(dwGiven)) {
        LOG_Write(100, "CJob::HandleCastleMissionAssassination(): JOB_MISSION_SUCCEEDED\n");
        LOG_Write(100, "CJob::HandleCastleMissionAssassination(): pTargetCastle->GetID() = %d\n", pCastle->m_nId);
        CPersonList residents;
        pCastle->CollectPersons(residents, true, true, -1, true);
        // Governors, the ruler, ninjas and non-historical persons are left out of the random draw;
        // the first two can die only through the great success branch.
        CPersonList candidates;
        for (CPerson* pPerson : residents)
            if (!pPerson->CheckGovernorJob() && !pPerson->IsRuler() && pPerson->m_nJob != JOB_NINJA &&
                pPerson->m_bHistorical)
                candidates.AddFront(pPerson);
        const int nCandidates = static_cast<int>(candidates.size());
        CPerson* pVictim = nullptr;
        bool bRuler = false;
        if (dwGiven == JOB_RESULTS_GREAT_SUCCESS) {
            LOG_Write(100, "CJob::HandleCastleMissionAssassination(): JOB_RESULTS_GREAT_SUCCESS\n");
            // A great success goes for the highest target: the ruler in a capital, else the
            // governor, else a drawn candidate.
            if (pCastle->IsCapital()) {
                pVictim = pCastle->GetNation()->m_pRuler;
                bRuler = true;
            } else if (pCastle->GetGovernor()) {
                pVictim = pCastle->GetGovernor();
            } else {
                // The draw is made even without a candidate; it then names no one.
                pVictim = candidates.GetNth(MATH_RandInt(1, std::max(nCandidates, 1), RAND_STREAM_MAIN));
            }
        } else if (nCandidates > 0) {
            // Here no draw is made without a candidate, unlike in the great success branch, so the
            // two use up the random stream differently.
            pVictim = candidates.GetNth(MATH_RandInt(1, nCandidates, RAND_STREAM_MAIN));
        }
        // A castle without a usable resident keeps its draws but loses nobody: the mission failed.
        if (residents.empty() || !pVictim || !pVictim->m_bAlive) {
            dwResult = JOB_RESULTS_FAILURE;
        } else {
            pVictim->Die(DEATH_ASSASSINATED, -1, true);
            // Added only after the death, so a ruler who was missing or already dead is not
            // reported as killed.
            if (bRuler) dwResult |= JOB_RESULTS_RULER_KILLED;
        }
    }
    if (IsCaught(dwGiven)) {
        LOG_Write(100, "CJob::HandleCastleMissionAssassination(): JOB_ATTACKER_KILLED\n");
        m_bAttackingNinjaKilled = true;
    }
    return dwResult;
}

// Every grade of success has the same effect: fortifying progress is lost and the countdown is set
// to 2.
uint32_t CJob::HandleArmyMissionDelay(uint32_t dwResult)
{
    m_nCost = 100;
    CWorldArmy* pArmy = FindTargetArmy();
    if (!pArmy) {
        LOG_Write(100, "CJob::HandleArmyMissionDelay(): bad pTargetArmy pointer\n");
        return JOB_RESULTS_FAILURE;
    }
    if (IsSuccess(dwResult)) {
        pArmy->m_dFortifyProgress = 0.0;
        pArmy->m_nFortifyCountdown = 2;
    }
    if (IsCaught(dwResult)) m_bAttackingNinjaKilled = true;
    return dwResult;
}

// The counterpart of the castle rumour: the same factors, but the loss hits the morale of the
// army's persons of high standing.
uint32_t CJob::HandleArmyMissionFalseNews(uint32_t dwResult)
{
    m_nCost = 100;
    const CWorldArmy* pArmy = FindTargetArmy();
    if (!pArmy) {
        LOG_Write(100, "CJob::HandleArmyMissionFalseNews(): bad pTargetArmy pointer\n");
        return JOB_RESULTS_FAILURE;
    }
    if (IsSuccess(dwResult)) {
        const double f = dwResult == JOB_RESULTS_GREAT_SUCCESS ? 0.4 : 0.25;
        const int nLoss = MATH_Round(m_dSuccessChance * 100.0 * f);
        for (CPerson* pPerson : pArmy->m_Persons)
            if (pPerson && pPerson->HasHighStanding()) AdjustMorale(*pPerson, -nLoss);
    }
    if (IsCaught(dwResult)) m_bAttackingNinjaKilled = true;
    return dwResult;
}

uint32_t CJob::HandleArmyMissionBurnSupplies(uint32_t dwResult)
{
    m_nCost = 100;
    CWorldArmy* pArmy = FindTargetArmy();
    if (!pArmy) {
        LOG_Write(100, "CJob::HandleArmyMissionBurnSupplies(): bad pTargetArmy pointer\n");
        return JOB_RESULTS_FAILURE;
    }
    // All supplies are lost whatever the success chance or the grade of success.
    if (IsSuccess(dwResult)) pArmy->m_nSupplies = 0;
    if (IsCaught(dwResult)) m_bAttackingNinjaKilled = true;
    return dwResult;
}

// Only a great success kills the commander. Lesser successes are rewritten as failures, and a
// commander or home castle that can't be found also ends in failure, before anything is changed.
uint32_t CJob::HandleArmyMissionAssassination(uint32_t dwResult)
{
    m_nCost = 200;
    const CWorldArmy* pArmy = FindTargetArmy();
    if (!pArmy) {
        LOG_Write(100, "CJob::HandleArmyMissionAssassination(): bad pTargetArmy pointer\n");
        return JOB_RESULTS_FAILURE;
    }
    if (dwResult == JOB_RESULTS_GREAT_SUCCESS) {
        CPerson* pCommander = pArmy->m_Persons.FindById(pArmy->m_nLeaderId);
        if (!pCommander) {
            LOG_Write(100, "CJob::HandleArmyMissionAssassination(): bad pTargetPerson pointer\n");
            return JOB_RESULTS_FAILURE;
        }
        CCastle* pHome = pCommander->GetCastle();
        if (!pHome) {
            LOG_Write(100, "CJob::HandleArmyMissionAssassination(): bad pTargetPersonsHomeCastle pointer\n");
            return JOB_RESULTS_FAILURE;
        }
        // The commander's soldiers go back to his home castle before he dies. With 50 soldiers, 49
        // join the store and he keeps 1; the max keeps a count of 0 from taking one out of the
        // store.
        if (int* pStore = GetStoreOfUnitType(pHome->m_Resource, pCommander->m_nUnitType))
            *pStore = CAMPAIGN_AddClamped(*pStore, std::max(0, pCommander->GetSoldierCount() - 1));
        pCommander->SetSoldierCount(1);
        pCommander->Die(DEATH_ASSASSINATED, -1, true);
    } else if (dwResult == JOB_RESULTS_SUCCESS) {
        dwResult = JOB_RESULTS_FAILURE;
    } else if (dwResult == JOB_RESULTS_SUCCESS_CAUGHT) {
        // Uses the caught form of failure so that the capture is not lost when the success is
        // withdrawn.
        dwResult = JOB_RESULTS_FAILURE_CAUGHT;
    }
    if (IsCaught(dwResult)) m_bAttackingNinjaKilled = true;
    return dwResult;
}

// CWorldArmy: battle losses, fame and experience from a battle, and disbanding at the home castle.
#include <algorithm>
#include <climits>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/Reward.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/MathUtil.h"

namespace {
// The only cause given for popularity changes in this file. It goes to AdjustPopularity together
// with the source file and line of the call.
constexpr int FAME_CAUSE = 1;
// A bit of m_nAIFlags. With it set, disbanding leaves each returning person one soldier and puts
// the others into the castle's inventory.
constexpr int KEEP_ONE_SOLDIER = 0x10000;
constexpr int NO_KIND = -1;
constexpr int KIND_TOTAL_ONLY = 5;
constexpr int DEED_EXPERIENCE = 6;
constexpr int DEED_LOSS = 7;

// The reward counter a unit type's experience is booked under.
int RewardKindOfUnitType(int nUnitType)
{
    // The mapping is not one to one by number: type 3 books under 6 and type 4 under 3. Types
    // outside 0..4 have no counter, and BookExperience then books nothing.
    switch (nUnitType) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 3: return 6;
    case 4: return 3;
    default: return NO_KIND;
    }
}

void BookExperience(CPerson& person, int nValue)
{
    const int nKind = RewardKindOfUnitType(person.m_nUnitType);
    if (nKind != NO_KIND) person.m_Reward.AddToKind(nKind, nValue);
}

// The leader is left out because AwardBattleFame handles him in its loop over the army's persons.
// Without the test, a leader who is also ruler, minister or governor would be paid a second time
// for the same battle.
void AddFame(CPerson* pPerson, int nAmount, const CPerson* pLeader)
{
    if (pPerson && pPerson != pLeader) pPerson->AdjustPopularity(nAmount, FAME_CAUSE, __FILE__, __LINE__);
}
} // namespace

// Compares the address only, so it can be asked about an army that is already destroyed. The
// campaign comes as an argument because the army's own m_pCampaign can't be read by then. Without
// a campaign there is no list to ask, and the army counts as existing.
bool CWorldArmy::StillExists(const CCampaignData* pCampaign, const CWorldArmy* pArmy)
{
    return !pCampaign || pCampaign->m_ArmyList.Contains(pArmy);
}

// The list must be a copy taken before the losses. A person is dropped when the army still lists
// him but the campaign no longer does.
void CWorldArmy::DropDeletedPersons(const CPersonList& before)
{
    if (!m_pCampaign) return;
    bool bLeaderGone = false;
    for (CPerson* pPerson : before) {
        // Only pointers are compared: a person who died in play may no longer exist.
        if (!pPerson || m_pCampaign->m_PersonList.Contains(pPerson) || !m_Persons.Contains(pPerson)) continue;
        m_Persons.Remove(pPerson, false);
        bLeaderGone = bLeaderGone || !m_Persons.FindById(m_nLeaderId);
    }
    // The new leader is chosen once, after the loop, so that the choice can't fall on a person who
    // is about to be dropped.
    if (bLeaderGone) ChooseLeader(-1);
}

// Supplies shrink by the same fraction as the troops and are then capped at three months of what
// the survivors need. With a fraction of 0.25, supplies of 1000 become 750; if the upkeep is 200
// after the losses, the cap leaves 600.
bool CWorldArmy::ApplyLosses(double dFraction, int nCause)
{
    m_nSupplies = MATH_Round((1 - dFraction) * m_nSupplies);
    // The walk needs its own copy, since deaths can change m_Persons or end the army.
    // DropDeletedPersons uses the same copy afterwards.
    const CPersonList persons(m_Persons);
    CCampaignData* pCampaign = m_pCampaign;
    bool bChanged = false;
    for (CPerson* pPerson : persons) {
        // A death may take the army's last person and with him the army itself.
        if (pPerson && pPerson->TakeDamage(dFraction, nCause != 0)) bChanged = true;
        // No member may be touched once the army is gone, so the result is returned from a local.
        if (!StillExists(pCampaign, this)) return bChanged;
    }
    DropDeletedPersons(persons);
    if (bChanged) m_nSupplies = std::min(m_nSupplies, 3 * GetMonthlyUpkeep());
    return bChanged;
}

// Example of a win with gain 5000, loss 2500 and factor 1: d and v are 100, p is 300 and q is 30.
// The leader gets 300, each other person 30, the ruler 10, the prime minister 15 and the military
// minister 30.
void CWorldArmy::AwardBattleFame(int nGain, int nLoss, double dFactor, bool bWon)
{
    // The difference is taken in 64 bits, because two ints of opposite sign could overflow;
    // divided by 25 it fits an int again.
    const int d = static_cast<int>((static_cast<long long>(nGain) - nLoss) / 25);
    const int v = CAMPAIGN_Trunc(d * dFactor);
    int p = 0;
    int q = 0;
    bool bPersonsGain = true;
    if (bWon) {
        p = std::max(CAMPAIGN_MulClamped(3, v), 50);
        q = p / 10;
    } else {
        // A defeat with a negative balance costs the office holders more than a positive one
        // brings: v of -100 gives q -20, v of 100 gives 5. The persons' amount p stays at least 1,
        // and is paid only when the factor is above 1.5.
        q = v < 0 ? v / 5 : v / 20;
        p = std::max(v / 2, 1);
        bPersonsGain = dFactor > 1.5;
    }
    const CPerson* pLeader = GetLeader();
    if (bPersonsGain) {
        for (CPerson* pPerson : CPersonList(m_Persons)) {
            if (!pPerson) continue;
            const int s = pPerson == pLeader ? p : p / 10;
            pPerson->m_nFame = CAMPAIGN_AddClamped(pPerson->m_nFame, s);
            pPerson->AdjustPopularity(s, FAME_CAUSE, __FILE__, __LINE__);
        }
    }
    if (!m_pBaseCastle) return;
    CNation* pClan = GetNation();
    // An army serving the clan passes fame to the ruler and two ministers; any other army passes
    // it to the ruler and the governor of its base castle. Someone holding two of these posts gets
    // both amounts.
    if (m_bServesClan && pClan) {
        AddFame(pClan->m_pRuler, q / 3, pLeader);
        AddFame(pClan->m_pPrimeMinister, q / 2, pLeader);
        AddFame(pClan->m_pMilitaryMinister, q, pLeader);
        return;
    }
    if (pClan) AddFame(pClan->m_pRuler, q / 3, pLeader);
    AddFame(m_pBaseCastle->GetGovernor(), q, pLeader);
}

void CWorldArmy::ApplyBattleExperience(int nGain, int nLoss, bool bWon, bool bShare)
{
    CPerson* pLeader = GetLeader();
    if (pLeader && nGain != 0) {
        // The first experience counter is the reward's kind total, which a kind without a counter raises alone.
        pLeader->m_Reward.AddToKind(KIND_TOTAL_ONLY, nGain);
        // A separate reward values this battle alone, without the deeds the leader has gathered
        // before.
        CReward scratch;
        scratch.SetDeed(DEED_EXPERIENCE, nGain);
        scratch.SetDeed(DEED_LOSS, nLoss);
        // Each full 5000 of value is worth 3 points of leadership: 12000 gives 2 steps, so 6
        // points. The clamp to 1..99 comes before the narrowing cast, so the result fits int8_t.
        const int v = scratch.GetValue() / 5000;
        pLeader->m_nLeadership = static_cast<int8_t>(CAMPAIGN_Clamp(pLeader->m_nLeadership + 3 * v, 1, 99));
    }
    const int T = m_Persons.GetTotalBattleWorth();
    const CPersonList persons(m_Persons);
    if (bShare && pLeader && T > 0) {
        // The shares are all worked out before anyone is updated, so that each is measured against
        // the same total T. Null persons get a 0 entry, which keeps the shares in step with the
        // list.
        std::vector<int> shares;
        shares.reserve(persons.size());
        for (CPerson* pPerson : persons) shares.push_back(pPerson ? ShareOfGain(*pPerson, T, nGain) : 0);
        size_t i = 0;
        for (CPerson* pPerson : persons) {
            const int g = shares[i++];
            if (pPerson && !IsSkippedInSharing(*pPerson) && pPerson->IsNotable()) {
                CReward scratch;
                scratch.SetDeed(DEED_EXPERIENCE, g);
                BookExperience(*pPerson, scratch.GetPositiveValue());
                pPerson->UpdateSkillsFromExperience();
            }
        }
        i = 0;
        for (CPerson* pPerson : persons) {
            const int g = shares[i++];
            if (!pPerson) continue;
            CReward& reward = pPerson->m_Reward;
            reward.SetDeed(DEED_EXPERIENCE, CAMPAIGN_AddClamped(reward.GetDeed(DEED_EXPERIENCE), g));
            BookExperience(*pPerson, reward.GetPositiveValue());
            pPerson->UpdateSkillsFromExperience();
        }
    }
    // Outside the sharing branch, so the battle is counted for everyone even when nothing was
    // shared.
    for (CPerson* pPerson : persons) {
        if (!pPerson) continue;
        CReward& reward = pPerson->m_Reward;
        reward.SetBattles(reward.GetBattlesWon() + (bWon ? 1 : 0), reward.GetBattlesLost() + (bWon ? 0 : 1));
    }
}

// The percentage is truncated before it is applied: a worth of 50 in a total of 300 is 16 percent,
// which makes 160 of a gain of 1000. A worth below one percent gives 0. The total must not be 0;
// the caller checks that.
int CWorldArmy::ShareOfGain(CPerson& person, int nTotal, int nGain)
{
    const long long nPercent = static_cast<long long>(person.GetBattleWorth(person.m_nUnitType, -1)) * 100 / nTotal;
    const long long g = nPercent * nGain / 100;
    return static_cast<int>(std::clamp<long long>(g, INT_MIN, INT_MAX));
}

// Applies to persons of nations other than the player's whose skill with their unit type is above
// 90. Without a campaign nobody is skipped.
bool CWorldArmy::IsSkippedInSharing(const CPerson& person) const
{
    return m_pCampaign && person.m_nNationId != m_pCampaign->m_nPlayerNationID &&
           person.GetUnitTypeSkill(person.m_nUnitType) > 90;
}

bool CWorldArmy::HoldsClanPost(const CPerson& person, const CCastle& castle)
{
    if (castle.GetGovernor() == &person) return true;
    const CNation* pClan = castle.GetNation();
    if (!pClan) return false;
    for (const CPerson* pHolder : {pClan->m_pRuler, pClan->m_pSuccessor, pClan->m_pPrimeMinister,
                                   pClan->m_pEconomicMinister, pClan->m_pMilitaryMinister, pClan->m_pCultureMinister})
        if (pHolder == &person) return true;
    return false;
}

void CWorldArmy::SendHomeFromDisband(CPerson& person, CCastle& castle)
{
    // Read before the move and set again after it, so that the person comes home with the job he
    // had in the army.
    const int nJob = person.m_nJob;
    castle.SendPersonTo(&person, &castle, CPt2i(-1000, -1000), true);
    person.SetJobFlag(nJob);
    if (!HoldsClanPost(person, castle)) {
        person.SetJobFlag(JOB_GENERAL);
        if (!castle.m_Generals.Contains(&person)) castle.m_Generals.Add(&person);
        const CPerson* pCandidate = castle.ChooseBestGovernorCandidate();
        person.m_nLordId = pCandidate ? pCandidate->m_nId : -1;
    }
    // A person with 500 soldiers hands 499 to the store of his unit type and keeps 1.
    if ((m_nAIFlags & KEEP_ONE_SOLDIER) && person.m_nSoldiers > 1) {
        if (int* pnStore = castle.m_Resource.GetInventoryOfUnitType(person.m_nUnitType))
            *pnStore = CAMPAIGN_AddClamped(*pnStore, person.m_nSoldiers - 1);
        person.m_nSoldiers = 1;
    }
}

void CWorldArmy::Disband(double dLossFraction, bool bApplyLoss, int nDeathCause)
{
    CCastle* pCastle = m_pBaseCastle;
    if (!pCastle) return;
    // Keeps 1 - dLoss within 0..1, so neither supplies nor soldiers can grow or turn negative.
    const double dLoss = std::clamp(dLossFraction, 0.0, 1.0);
    if (pCastle->m_pWorldGrid) {
        int& nFood = pCastle->m_Resource.m_nFoodInventory;
        nFood = CAMPAIGN_AddClamped(nFood, CAMPAIGN_Trunc(m_nSupplies * (bApplyLoss ? 1 - dLoss : 1.0)));
    } else {
        m_nSupplies = 0;
    }
    CPersonList returners;
    CPersonList fallen;
    for (CPerson* pPerson : CPersonList(m_Persons)) {
        if (!pPerson) continue;
        if (bApplyLoss) pPerson->m_nSoldiers = CAMPAIGN_Trunc((1 - dLoss) * pPerson->m_nSoldiers);
        // Truncation can turn a small troop into a fallen one: 1 soldier at a loss of 0.25 leaves
        // 0.75, which becomes 0.
        if (pPerson->m_nSoldiers > 0 && pPerson->m_bAlive) {
            SendHomeFromDisband(*pPerson, *pCastle);
            returners.Add(pPerson);
        } else {
            fallen.Add(pPerson);
        }
    }
    // Residents who carry this army's id without being among its persons are released too. This
    // has to come before FinishDisband, which may destroy the army whose id is compared here.
    for (CPerson* pResident : pCastle->m_Residents) {
        if (pResident && pResident->m_nWorldArmyId == m_nId && !m_Persons.Contains(pResident)) {
            pResident->m_nWorldArmyId = -1;
            pResident->m_nInactiveState = 0;
        }
    }
    FinishDisband(returners, fallen, nDeathCause);
}

void CWorldArmy::FinishDisband(const CPersonList& returners, const CPersonList& fallen, int nDeathCause)
{
    CCampaignData* pCampaign = m_pCampaign;
    if (returners.empty() && fallen.empty()) {
        if (pCampaign) pCampaign->DestroyWorldArmy(this);
        return;
    }
    // The returners leave first, while the fallen are still listed, so that an army with fallen
    // persons is not emptied before their deaths are handled.
    for (CPerson* pPerson : returners)
        if (!RemovePerson(pPerson, true)) return;
    for (CPerson* pPerson : fallen) {
        pPerson->Die(nDeathCause, -1, true);
        // The last death takes the army away when it is listed at its castle or clan.
        if (!StillExists(pCampaign, this)) return;
    }
    DropDeletedPersons(fallen);
    // Those whose record survived the death are still listed and are taken out here. The test
    // compares pointers, so a person already dropped above is not read.
    for (CPerson* pPerson : fallen)
        if (m_Persons.Contains(pPerson)) RemovePerson(pPerson, false);
    if (m_Persons.empty() && pCampaign) pCampaign->DestroyWorldArmy(this);
}

// CNation: the computer's clan and castle policies, the visit to the emperor and the war targets.
#include <algorithm>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {
// The clan's own policy word uses this bit; the castle bit below has the same value but is tested
// in a castle's m_nPolicyFlags, so the two must not be mixed up.
constexpr int POLICY_JOINT_ATTACK = 0x80000;
constexpr int CASTLE_BY_PERSON_IN_CHARGE = 0x80000;
constexpr int OFFENSIVE_MARKER = 0x10000;
constexpr int EMPEROR_CASTLE_ID = 5;
// The low four bits of an army policy hold the size class. Trait flags are masked with the
// complement before a size is added, so the sum cannot carry into the trait bits.
constexpr int SIZE_BITS = 0xF;

// The ruler's personal policy word is the person's trait-flag word.
int PersonalPolicy(const CPerson& person)
{
    return person.m_nTraitFlags;
}

bool IsLandArmy(const CWorldArmy* pArmy)
{
    return pArmy && pArmy->m_nKind == CWorldArmy::KIND_LAND;
}
} // namespace

// Rebuilds the policy word and the tax rate from the person in charge; without such a person both
// keep their last values. AI_SetCastlePolicy reads the policy word, so a change here reaches the
// castles through that call.
void CNation::AI_SetNationPolicy(CCampaignData& campaign)
{
    LOG_Write(25, "Entering CNation::AI_SetNationPolicy:\n");
    const CPerson* pR = GetPersonInCharge(true);
    if (!pR) {
        LOG_Write(25, "Leaving CNation::AI_SetNationPolicy:\n");
        return;
    }
    m_nPolicyFlags = PersonalPolicy(*pR);
    // A stored target id counts while its clan is still in the campaign's list. A stale id is
    // reset together with the partner id, so later look-ups do not chase a clan that is gone.
    if (m_nJointTargetId != -1 && campaign.m_NationList.FindByID(m_nJointTargetId)) {
        m_nPolicyFlags |= POLICY_JOINT_ATTACK;
    } else {
        if (m_nJointTargetId != -1) m_nJointPartnerId = m_nJointTargetId = -1;
        m_nPolicyFlags &= ~POLICY_JOINT_ATTACK;
    }
    const int nCastles = GetCastleCount();
    // This branch moves the rate in steps of five per cent instead of setting it. With ambition 80
    // the threshold is 50, so an average loyalty of 60 turns a rate of 0.20 into 0.21; a loyalty
    // equal to the threshold lowers it.
    if (pR->m_nTrait5 < 25) {
        const double dLoyalty = campaign.m_CastleList.GetAverageLoyalty(m_nId);
        const double dThreshold = pR->m_nAmbition > 75 ? 50 : pR->m_nAmbition > 50 ? 65 : 75;
        m_dTaxRate *= dLoyalty > dThreshold ? 1.05 : 0.95;
    } else if (pR->m_nTrait6 > 50 && pR->m_nTrait2 < 90) {
        const int nProblems = m_Assessment.m_nProblemFlags;
        m_nPolicyFlags = 0;
        // Problem bit 0x1 takes precedence: when both bits are set, the 0x10 set of flags is not
        // added.
        if (nProblems & 0x1)
            m_nPolicyFlags |= 0x198;
        else if (nProblems & 0x10)
            m_nPolicyFlags |= 0x21a;
        if (nCastles < 5) m_nPolicyFlags |= 0x1000000;
        if (nCastles > 30) m_nPolicyFlags |= 0x2000000;
        m_nPolicyFlags |= 0x8008900;
        // Reads the size bits set just above: 4 castles give 0.35, 31 give 0.05, and 5 to 30
        // castles set neither bit and give 0.15.
        m_dTaxRate = (m_nPolicyFlags & 0x1000000) ? 0.35 : (m_nPolicyFlags & 0x2000000) ? 0.05 : 0.15;
    } else {
        // Here the two size bits come from the person's trait flags, not from the castle count.
        m_dTaxRate = (m_nPolicyFlags & 0x1000000) ? 0.25 : (m_nPolicyFlags & 0x2000000) ? 0.05 : 0.15;
    }
    // The step branch multiplies the old rate on each call and would drift without limit; 0.49
    // raised to 0.5145 is cut to 0.5 here.
    m_dTaxRate = std::clamp(m_dTaxRate, 0.05, 0.5);
    LOG_Write(25, "Leaving CNation::AI_SetNationPolicy:\n");
}

namespace {
CNation* FindIn(const CNationList& list, int nId)
{
    return nId == -1 ? nullptr : list.FindByID(nId);
}

// The capital of the clan, or (without clan) the capital nearest to the point among the list's clans.
CCastle* TargetCity(const CNation* pTarget, const CNationList& enemies, const CPt2i& from, int nOwnId)
{
    // A given clan without a capital yields null; the nearest-capital search is used solely when
    // no clan is given.
    if (pTarget) return pTarget->GetCapital();
    return enemies.FindNearestCapital(from, nOwnId);
}

// The clans and rulers that keep nine defensive castles for one offensive one.
bool IsInFixedDefence(const CNation& clan, const CCampaignData& campaign)
{
    // The id -1 stands for a missing ruler, so the two ruler rules cannot match while the clan
    // rules below still apply.
    const int nRulerId = clan.m_pRuler ? clan.m_pRuler->m_nId : -1;
    const int nYear = campaign.GetYear();
    if (nRulerId == 266 && nYear < 1559) {
        const CNation* pClan9 = campaign.m_NationList.FindByID(9);
        if (pClan9 && pClan9->GetCastleCount() <= 3 && !(campaign.m_EventWords[1] & 0x10)) return true;
    }
    if (nRulerId == 367 && nYear < 1551) return true;
    // Depends on the countdown, which FormCastleGroups may have started just before it calls this;
    // a running countdown lifts the rule for this clan.
    if (clan.m_nId == 2 && clan.m_nOffensiveCountdown <= 0) return true;
    if (clan.m_nId == 4) return true;
    return clan.m_nId == 3 && nYear < 1570;
}

// The n best of rest by the criterion join the group, which is then ordered by it as a whole.
void TakeBest(CCastleList& rest, CCastleList& group, int n, int nCriterion)
{
    if (n <= 0 || rest.empty()) return;
    // The snapshot tells the newcomers from the castles that were in the group before. The
    // newcomers then leave rest, so the next call cannot put the same castle into a second group.
    const CCastleList before = group;
    rest.SelectBest(nCriterion, group, n);
    for (const CCastle* pCastle : group)
        if (!before.Contains(pCastle)) rest.Remove(pCastle);
}

void SetMode(CCastle& castle, int nMode)
{
    // Replaces the three mode bits and keeps the others, among them the person-in-charge bit.
    castle.m_nPolicyFlags = (castle.m_nPolicyFlags & ~0x7) | nMode;
}

// Offensive and defensive castles and those left over; the number of offensive castles that get
// the war garrison.
int FormCastleGroups(CNation& clan, CCastleList& offensive, CCastleList& defensive, CCastleList& rest)
{
    // The campaign is used without a test, so callers must make sure it is set; AI_SetCastlePolicy
    // returns early without one.
    CCampaignData& campaign = *clan.m_pCampaign;
    const int nPolicy = clan.m_nPolicyFlags;
    // Starts with all the clan's castles; each one that joins a group is taken out, and what
    // remains at the end is handled like the defensive ones.
    rest = clan.m_Castles;
    const double dTraitFactor = clan.GetLeaderTraitFactor();
    // An offensive can start by chance when none is running and no joint attack is on. A trait
    // factor of 0.5 gives a threshold of 50, so the roll between 1 and 1000 has to come below 50.
    if (clan.m_nOffensiveCountdown <= 0 && !(nPolicy & POLICY_JOINT_ATTACK)) {
        const int nThreshold = CAMPAIGN_Trunc(dTraitFactor * 100);
        if (campaign.TurnRandom(1, 1000) < nThreshold)
            clan.m_nOffensiveCountdown = MATH_RandInt(4, 12, RAND_STREAM_MAIN);
    }
    // x to y is the ratio of offensive to defensive castles. Ten castles at 2 to 1 give 6 and 3
    // after truncation, and the tenth is left over; at 4 to 1 they give 8 and 2.
    double x = (nPolicy & POLICY_JOINT_ATTACK) || clan.m_nOffensiveCountdown > 0 ? 4.0 : 2.0;
    double y = 1.0;
    if (IsInFixedDefence(clan, campaign)) {
        x = 1.0;
        y = 9.0;
    }
    const double n = static_cast<double>(clan.GetCastleCount());
    int nOff = CAMPAIGN_Trunc(n * (x * (1.0 / (x + y))));
    int nDef = CAMPAIGN_Trunc(n * (y * (1.0 / (x + y))));
    // A single castle truncates to zero on both sides at any of these ratios, so one place is
    // given by hand: offensive during a joint attack, a countdown or with policy bit 0x100,
    // defensive otherwise.
    if (nOff == 0 && nDef == 0) {
        if ((nPolicy & (POLICY_JOINT_ATTACK | 0x100)) || clan.m_nOffensiveCountdown > 0)
            nOff = 1;
        else
            nDef = 1;
    }
    if (clan.m_pRuler && clan.m_pRuler->m_nTrait5 > 50) {
        // The loop walks a copy because it removes castles from rest, which would disturb a walk
        // over rest itself. Castles not ready for war fill the defensive places, and the places
        // still open are filled by TakeBest below.
        const CCastleList walk = rest;
        for (CCastle* pCastle : walk) {
            if (!pCastle) continue;
            if (nOff > 0 && pCastle->IsReadyForWar(dTraitFactor)) {
                offensive.Add(pCastle);
                --nOff;
            } else if (nDef > 0) {
                defensive.Add(pCastle);
                --nDef;
            } else {
                continue;
            }
            rest.Remove(pCastle);
        }
    }
    // With policy bit 0x200 an offensive group holding less than half the combined strength goes
    // over to the defence: 300 of 800 is 0.375, so it does. The places it used are not given back
    // to nOff. The test for dAll also keeps two empty groups from dividing by zero.
    if (nPolicy & 0x200) {
        const double dOff = offensive.GetTotalStrength();
        const double dAll = dOff + defensive.GetTotalStrength();
        if (dAll > 0 && dOff / dAll < 0.5) {
            defensive.AddList(offensive);
            offensive.Clear(false);
        }
    }
    // The offensive group picks first by military strength; the defensive one chooses by food
    // limit from what that leaves, so swapping the calls changes both groups.
    TakeBest(rest, offensive, nOff, CCastleList::CRITERION_MILITARY_STRENGTH);
    TakeBest(rest, defensive, nDef, CCastleList::CRITERION_FOOD_LIMIT);
    for (CCastle* pCastle : offensive) {
        SetMode(*pCastle, 1);
        // The target is read from the clan, so AI_SetCastlePolicy has to choose its targets before
        // it forms the groups. It is -1 when no target was found.
        pCastle->m_nTargetId = clan.m_anTargetCastleIds[0];
        pCastle->m_nPolicyFlagsB |= OFFENSIVE_MARKER;
    }
    for (const CCastleList* pList : {&defensive, &rest})
        for (CCastle* pCastle : *pList) {
            SetMode(*pCastle, 2);
            pCastle->m_nTargetId = -1;
            pCastle->m_nPolicyFlagsB &= ~OFFENSIVE_MARKER;
        }
    // A clan without enemies reports zero, which keeps WriteGroupPolicies from giving any
    // offensive castle the war garrison.
    return clan.m_Enemies.empty() ? 0 : static_cast<int>(offensive.size());
}

// The size class of the clan's armies; the stance changes with it.
int ChooseSizeClassAndStance(CNation& clan)
{
    int nLand = 0;
    CWorldArmyList land;
    for (CWorldArmy* pArmy : clan.m_ArmyList)
        if (IsLandArmy(pArmy)) {
            land.Add(pArmy);
            ++nLand;
        }
    // Strength is averaged over the land armies alone; none gives 0 instead of a division by zero.
    const int nAverage = nLand > 0 ? land.GetTotalStrength(true, true) / nLand : 0;
    // The three policy bits are tested in order and the first one set decides. Without any of them
    // the stance keeps its old value and the size class is 1.
    if (clan.m_nPolicyFlags & 0x400) {
        clan.m_nStanceCode = 5;
        return 3;
    }
    if (clan.m_nPolicyFlags & 0x800) {
        clan.m_nStanceCode = 4;
        return 5;
    }
    if (clan.m_nPolicyFlags & 0x1000) {
        clan.m_nStanceCode = 2;
        // An average of 5000 gives 1.0 and class 5, 4000 gives 0.8 and class 1, 3000 gives 0.6 and
        // class 3. An average of zero ends at class 1.
        const double v = nAverage * 0.0002;
        return v > 0.85 ? 5 : v > 0.7 ? 1 : v > 0.5 ? 3 : v > 0 ? 7 : 1;
    }
    return 1;
}

// Needs the groups and the count from FormCastleGroups and the class from
// ChooseSizeClassAndStance, and turns them into army and garrison policies for each castle.
void WriteGroupPolicies(const CNation& clan, const CCastleList& offensive, const CCastleList& defensive,
                        const CCastleList& rest, int nOffCount, int nSizeClass)
{
    const CPerson* pInCharge = clan.GetPersonInCharge(true);
    const int nPolicy = clan.m_nPolicyFlags;
    int i = 0;
    for (CCastle* pCastle : offensive) {
        ++i;
        pCastle->m_nGarrisonPolicy = 0;
        const bool bInCharge = pInCharge && (pCastle->m_nPolicyFlags & CASTLE_BY_PERSON_IN_CHARGE);
        // The person in charge lends his battle traits to castles that carry his bit, the ruler to
        // the others; with neither, the policy is the bare size class.
        const CPerson* pG = bInCharge ? pInCharge : clan.m_pRuler;
        const int nBits = pG ? pG->GetBattleTraitFlags() & ~SIZE_BITS : 0;
        pCastle->SetArmyPolicy(nBits + nSizeClass);
        // A joint attack outranks the war garrison. Otherwise the first nOffCount castles in group
        // order get garrison 4, and policy bit 0x2000 decides what the rest get.
        if (nPolicy & POLICY_JOINT_ATTACK)
            pCastle->m_nGarrisonPolicy = 0x400;
        else if (i <= nOffCount)
            pCastle->m_nGarrisonPolicy = 4;
        else
            pCastle->m_nGarrisonPolicy = (nPolicy & 0x2000) ? 0x4000 : 2;
    }
    for (const CCastleList* pList : {&defensive, &rest})
        for (CCastle* pCastle : *pList) {
            // Castles that the player runs himself keep their army and garrison policies.
            if (!pCastle->IsComputerManaged()) continue;
            pCastle->SetArmyPolicy(1);
            pCastle->m_nGarrisonPolicy = 2;
        }
}

// The player's castles that he handed to his person in charge or to the computer by their mode.
void ApplyPlayerCastleAutomation(const CNation& clan, int nSizeClass)
{
    for (CCastle* pCastle : clan.m_Castles) {
        if (!pCastle || !pCastle->IsComputerManaged()) continue;
        if (pCastle->m_nPolicyFlags & CASTLE_BY_PERSON_IN_CHARGE) {
            // The old mode is cleared first because both branches below add the new one with OR.
            pCastle->m_nPolicyFlags &= ~0x7;
            const CPerson* pG = clan.GetPersonInCharge(true);
            if (pG) {
                pCastle->SetArmyPolicy((pCastle->m_nArmyPolicy | pG->GetBattleTraitFlags()) & ~SIZE_BITS);
                // The mode bits are set anew each turn, so the old ones go first.
                pCastle->m_nGarrisonPolicy &= ~(2 | 4);
                pCastle->m_nGarrisonPolicy |= pG->m_nAmbition > 75 && pG->m_nLeadership > 75 ? 4 : 2;
                int nMode = 2;
                // Up to 30000 people the mode stays 2. In a larger castle loyalty above 75 gives
                // 1, below 40 gives 4, and 40 to 75 gives 2.
                if (pCastle->GetPopulation() > 30000) nMode = pG->m_nLoyalty > 75 ? 1 : pG->m_nLoyalty < 40 ? 4 : 2;
                pCastle->m_nPolicyFlags |= nMode;
            } else {
                // Without a person in charge the castle gets mode 4 and the clan's size class,
                // while the upper bits of its army policy stay.
                pCastle->m_nPolicyFlags |= 4;
                pCastle->SetArmyPolicy((pCastle->m_nArmyPolicy & ~SIZE_BITS) + nSizeClass);
                pCastle->m_nGarrisonPolicy = 2;
            }
            continue;
        }
        const int nMode = pCastle->m_nPolicyFlags;
        // Mode bit 1 wins over bits 2 and 4: it gives army policy 5 and garrison 4, the other two
        // give 7 and 2, and no mode bit gives 3 and 0x4000.
        const int nPolicy = (nMode & 1) ? 5 : (nMode & 6) ? 7 : 3;
        pCastle->SetArmyPolicy(nPolicy);
        pCastle->m_nGarrisonPolicy = (nMode & 1) ? 4 : (nMode & 6) ? 2 : 0x4000;
    }
}
} // namespace

// Chooses up to two target castles, then either forms castle groups and writes their policies or,
// for a clan the computer does not control, updates just the castles the player handed over.
// bForce sends such a clan through the full path too. The policy word must already be up to date,
// since the target choice, the groups and the size class all read it.
void CNation::AI_SetCastlePolicy(bool bForce)
{
    LOG_Write(25, "Entering CNation::AI_SetCastlePolicy():\n");
    if (!m_pCampaign) {
        LOG_Write(25, "Leaving CNation::AI_SetCastlePolicy()\n");
        return;
    }
    CNationList enemies;
    m_pCampaign->m_NationList.GetNationsWithRelationKind(enemies, this, 0);
    const CCastle* pCapital = GetCapital();
    if (pCapital) {
        m_anTargetCastleIds[0] = m_anTargetCastleIds[1] = -1;
        if (!enemies.empty()) {
            // A stored target counts only while it is among the enemies. Otherwise policy bit
            // 0x1000 picks the strongest enemy and its absence the weakest, and the choice is
            // stored so that the next call keeps to it.
            CNation* pT1 = FindIn(enemies, m_Assessment.m_nFirstWarTarget);
            if (!pT1) pT1 = (m_nPolicyFlags & 0x1000) ? enemies.FindStrongest(-1) : enemies.FindWeakest(-1);
            if (pT1) m_Assessment.m_nFirstWarTarget = pT1->m_nId;
            CNation* pT2 = FindIn(enemies, m_Assessment.m_nSecondWarTarget);
            if (const CCastle* pCity = TargetCity(pT1, enemies, pCapital->GetPosition(), m_nId)) {
                m_anTargetCastleIds[0] = pCity->m_nId;
                // Taking the first target out lets the nearest-capital search for the second one
                // find a different clan.
                if (pT1) enemies.Remove(pT1);
            }
            if (const CCastle* pCity = TargetCity(pT2, enemies, pCapital->GetPosition(), m_nId)) {
                m_anTargetCastleIds[1] = pCity->m_nId;
                if (pT2) enemies.Remove(pT2);
            }
        }
    }
    const bool bGovern = IsComputerControlled() || bForce;
    CCastleList offensive;
    CCastleList defensive;
    CCastleList rest;
    int nOffCount = 0;
    if (bGovern) nOffCount = FormCastleGroups(*this, offensive, defensive, rest);
    const int nSizeClass = ChooseSizeClassAndStance(*this);
    const CPerson* pInCharge = GetPersonInCharge(true);
    // A person in charge with trait 5 above 50 gets army policy 5 while the clan has fewer than
    // two armies; in every other case the size class is used.
    SetArmyPolicy(pInCharge && pInCharge->m_nTrait5 > 50 && m_ArmyList.size() < 2 ? 5 : nSizeClass);
    if (bGovern)
        WriteGroupPolicies(*this, offensive, defensive, rest, nOffCount, nSizeClass);
    else
        ApplyPlayerCastleAutomation(*this, nSizeClass);
    LOG_Write(25, "Leaving CNation::AI_SetCastlePolicy()\n");
}

// Tries a visit in month 3 when the capital holds more than 2000 gold, so more than 1000 remains
// after the gift. A failed visit leaves m_bEmperorVisited clear and may be tried again.
void CNation::AI_VisitingEmperor()
{
    LOG_Write(25, "Entering CNation::AI_VisitingEmperor:\n");
    const CCastle* pCapital = GetCapital();
    if (pCapital && !m_bEmperorVisited && pCapital->m_Resource.m_nGold > 2000 && m_pCampaign &&
        m_pCampaign->m_CampaignMonth.GetMonth() == 3)
        VisitEmperor(1000);
    LOG_Write(25, "Leaving CNation::AI_VisitingEmperor:\n");
}

bool CNation::VisitEmperor(int nGold)
{
    CCastle* pCapital = GetCapital();
    const CCastle* pEmperor = m_pCampaign ? m_pCampaign->m_CastleList.FindByID(EMPEROR_CASTLE_ID) : nullptr;
    if (!pCapital || !pEmperor) {
        LOG_Write(100, "Clan %d cannot visit the emperor: %s\n", m_nId,
                  pCapital ? "the emperor's city is not in the campaign" : "it has no capital");
        return false;
    }
    int& nTreasury = pCapital->m_Resource.m_nGold;
    // The gold is taken before the roll and is lost even when the visit fails. A negative gift
    // counts as zero, and a treasury of 600 asked for 1000 ends at 0.
    nTreasury = std::max(0, CAMPAIGN_AddClamped(nTreasury, -std::max(0, nGold)));
    const int nCost = CCastle::GetMoveCostToPoint(pEmperor, pCapital->GetPosition());
    const int r = m_pCampaign->TurnRandom(-20, 250);
    // The roll must beat three times the move cost: a cost of 40 needs more than 120. A roll of
    // 100 succeeds at any distance. The long long factor keeps a large cost from overflowing.
    if (r > 3LL * nCost || r == 100) {
        m_nImperialFavour = std::min(100, CAMPAIGN_AddClamped(m_nImperialFavour, 3));
        m_bEmperorVisited = 1;
        return true;
    }
    return false;
}

// Works like VisitEmperor, with the capital's travel time in place of the move cost.
bool CNation::PayEmperor(int nGold)
{
    CCastle* pCapital = GetCapital();
    const CCastle* pEmperor = m_pCampaign ? m_pCampaign->m_CastleList.FindByID(EMPEROR_CASTLE_ID) : nullptr;
    if (!pCapital || !pEmperor) {
        LOG_Write(100, "Clan %d cannot pay the emperor: %s\n", m_nId,
                  pCapital ? "the emperor's city is not in the campaign" : "it has no capital");
        return false;
    }
    int& nTreasury = pCapital->m_Resource.m_nGold;
    nTreasury = std::max(0, CAMPAIGN_AddClamped(nTreasury, -std::max(0, nGold)));
    const int nTime = pCapital->GetTravelTimeToPoint(pEmperor, pEmperor->GetPosition());
    const int r = m_pCampaign->TurnRandom(-20, 250);
    // The failure test is the reverse of the one in VisitEmperor: a time of 30 fails on rolls up
    // to 90, and a roll of 100 passes regardless.
    if (3LL * nTime >= r && r != 100) return false;
    m_nImperialFavour = std::min(100, CAMPAIGN_AddClamped(m_nImperialFavour, 3));
    m_bEmperorVisited = 1;
    return true;
}

// Clears date, partner and target on both sides, so neither clan keeps pointing at an agreement
// the other has dropped. A null partner leaves just this clan's side to clear.
void CNation::CancelJointAttack(CNation* pPartner)
{
    m_JointTargetDate = CDate(1, 0);
    m_nJointPartnerId = m_nJointTargetId = -1;
    if (!pPartner) return;
    pPartner->m_JointTargetDate = CDate(1, 0);
    pPartner->m_nJointPartnerId = pPartner->m_nJointTargetId = -1;
    // A computer partner also drops its joint policy bit, countdown and first war target, which
    // makes its next AI_SetCastlePolicy choose a target afresh. Other partners keep theirs.
    if (pPartner->IsComputerControlled()) {
        pPartner->m_nPolicyFlags &= ~POLICY_JOINT_ATTACK;
        pPartner->m_nOffensiveCountdown = -1;
        pPartner->m_Assessment.m_nFirstWarTarget = -1;
    }
}

void CNation::SetWarTarget(CNation* pTarget)
{
    // Naming the current joint target changes nothing, so the joint attack goes on.
    if (!pTarget || pTarget->m_nId == m_nJointTargetId) return;
    // The partner is looked up first because CancelJointAttack resets the id it is found by.
    CNation* pPartner = m_pCampaign ? m_pCampaign->m_NationList.FindByID(m_nJointPartnerId) : nullptr;
    CancelJointAttack(pPartner);
    m_Assessment.m_nFirstWarTarget = pTarget->m_nId;
}

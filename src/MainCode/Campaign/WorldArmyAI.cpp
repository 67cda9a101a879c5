// CWorldArmy: the army's own decision of the turn: engage a near enemy, defend, relieve a castle in
// revolt, march on an enemy castle, fetch supplies, go home or fortify; fleets pursue enemies at sea.
#include <algorithm>
#include <climits>
#include <iterator>

#include "MainCode/Campaign/ArmyDecisionScope.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WorldArmyList.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"

namespace {
// Relation masks, combined by OR: 48 is own plus ally (0x20 + 0x10), 0x21 is own plus war.
constexpr int WORLD_ARMY_AI_FLAG_WAR = 0x1;
constexpr int FLAG_ALLY = 0x10;
constexpr int FLAG_OWN = 0x20;
constexpr int FLAG_OWN_OR_ALLY = 48;
constexpr int FLAG_OWN_OR_WAR = 0x21;
// Role bits of m_nAIFlags. 0xC covers two bits, and either one is enough for the role. An army
// starts with m_nAIFlags 2, the front line role.
constexpr int WORLD_ARMY_AI_ROLE_CAPITAL_GUARD = 0x1;
constexpr int WORLD_ARMY_AI_ROLE_FRONT_LINE_GUARD = 0x2;
constexpr int WORLD_ARMY_AI_ROLE_FIELD_ARMY = 0xC;
constexpr int ROLE_INNER_GUARD = 0x4000;
constexpr int AI_OFFENSIVE = 0x400;
// These bits are read from the base castle's m_nPolicyFlags, not from the army's m_nAIFlags, so
// equal values in the two sets do not clash.
constexpr int POLICY_OFFENSIVE = 0x1;
constexpr int POLICY_DEFENSIVE = 0x2;
constexpr int POLICY_THIRD_MODE = 0x4;
constexpr int COST_STEP = 300;
constexpr int NO_LIMIT = INT_MAX;

// Each call takes a number from the main random stream, so adding, dropping or reordering a draw
// changes what later draws return.
int WorldArmyAIDraw(int nHi)
{
    return MATH_RandInt(1, nHi, RAND_STREAM_MAIN);
}

// The range factor of the army's role: how many steps of 300 its targets may lie away.
int GetRoleRangeFactor(int nAIFlags)
{
    // The first matching role wins: an army with both 0x2 and 0x1 gets 4 steps (cost 1200), not 1
    // (cost 300). ClanArmyBehaviour tests the roles in the same order.
    if (nAIFlags & WORLD_ARMY_AI_ROLE_FRONT_LINE_GUARD) return 4;
    if (nAIFlags & WORLD_ARMY_AI_ROLE_FIELD_ARMY) return 5000;
    if (nAIFlags & ROLE_INNER_GUARD) return 6;
    if (nAIFlags & WORLD_ARMY_AI_ROLE_CAPITAL_GUARD) return 1;
    return 12;
}

// Without a leader the loyalty counts as 0, which puts DefendCastle in its lowest loyalty band and
// makes CollectWeakTargets demand the most pressure before it picks an own castle.
int GetLoyalty(const CPerson* pLeader)
{
    return pLeader ? pLeader->m_nLoyalty : 0;
}
} // namespace

// Steps run by urgency, and the first one that settles the turn ends it. The delay is cleared
// first because only RunBehaviour sets it, so a turn that ends earlier carries none over.
void CWorldArmy::DecideTurn()
{
    m_dDelay = 0.0;
    const CNation* pClan = GetNation();
    // The helpers below use the campaign, the clan and its capital without testing them again.
    if (!m_pCampaign || !pClan || !pClan->GetCapital()) return;
    if (m_nKind == KIND_FLEET) {
        PursueAtSea();
        return;
    }
    if (m_nKind != KIND_LAND) return;
    const CPerson* pLeader = GetLeader();
    // The decisions weigh the leader's values; an army that has lost its leader returns to its castle.
    if (!pLeader) {
        GoHome();
        return;
    }
    // True means the matter is settled, not that the army attacks: it may also have chosen to
    // fortify or go home before a stronger enemy.
    if (EngageNearestEnemy(&m_pCampaign->m_CastleList, 300)) return;
    if (ShouldRetreat(*pLeader)) {
        if (!FindSupplyCastle(3)) GoHome();
        return;
    }
    // The draw comes first, so only about every second turn looks at the castles to defend. When
    // none needs the army, the behaviour still runs.
    if (WorldArmyAIDraw(100) > 50 && DefendHomeCastles()) return;
    RunBehaviour(*pLeader);
}

// A ruler turns back below half strength, a leader with leadership above 85 below 0.3. The morale
// limit falls as the trait factor rises: 35 at factor 0, 25 at 0.5, 15 at 1.
bool CWorldArmy::ShouldRetreat(const CPerson& leader) const
{
    const double f = GetStrengthFill();
    if (leader.IsRuler() && f < 0.5) return true;
    if (leader.m_nLeadership > 85 && f < 0.3) return true;
    return m_nMorale < 35 - 20 * leader.GetTraitFactor();
}

bool CWorldArmy::DefendHomeCastles()
{
    // Whole steps of 300, rounded up past the cost and capped at 2: cost 250 gives 1, cost 300
    // gives 2. DefendCastle refuses to march beyond range x 300, so an army more than 600 away is
    // not called back here.
    const int nBaseRange = std::min(CCastle::GetMoveCostToPoint(m_pBaseCastle, m_Position) / COST_STEP + 1, 2);
    if (DefendCastle(m_pBaseCastle, nBaseRange, 1.0)) return true;
    CCastle* pCapital = GetNation()->GetCapital();
    // A base castle that is also the capital was already asked above; a second call would take
    // another draw.
    if (pCapital != m_pBaseCastle) {
        const int nRange = std::min(CCastle::GetMoveCostToPoint(pCapital, m_Position) / COST_STEP + 1, 2);
        if (DefendCastle(pCapital, nRange, 1.0)) return true;
    }
    return DefendFriendlyCastles(&m_pCampaign->m_CastleList, 2, 0.85);
}

void CWorldArmy::RunBehaviour(const CPerson& leader)
{
    enum EBehaviour { OFFENSIVE, DEFENSIVE, THIRD_MODE, CLAN_ARMY };
    struct SChoice {
        int nThreshold;
        double c;
        EBehaviour behaviour;
    };
    const int nMode = m_pBaseCastle->m_nPolicyFlags;
    SChoice choice{50, 0.2, CLAN_ARMY};
    // The army's own offensive flag outranks service to the clan, which outranks the base castle's
    // policy. With none of them set, the clan behaviour runs with threshold 50.
    if (m_nAIFlags & AI_OFFENSIVE)
        choice = {90, 0.15, OFFENSIVE};
    else if (m_bServesClan)
        choice = {75, 0.15, CLAN_ARMY};
    else if (nMode & POLICY_OFFENSIVE)
        choice = {85, 0.15, OFFENSIVE};
    else if (nMode & POLICY_DEFENSIVE)
        choice = {25, 0.25, DEFENSIVE};
    else if (nMode & POLICY_THIRD_MODE)
        choice = {25, 0.25, THIRD_MODE};
    // The threshold is the chance in 100 of no delay: 90 delays about one turn in ten, 25 three in
    // four. With trait factor 0.5, fortify time 15 and c 0.25 the delay is 0.5 x 15 x 0.25 =
    // 1.875.
    if (WorldArmyAIDraw(100) > choice.nThreshold) m_dDelay = (1.0 - leader.GetTraitFactor()) * m_dFortifyTime * choice.c;
    switch (choice.behaviour) {
    case OFFENSIVE: OffensiveBehaviour(); break;
    case DEFENSIVE: DefensiveBehaviour(); break;
    case THIRD_MODE: ThirdModeBehaviour(); break;
    case CLAN_ARMY: ClanArmyBehaviour(); break;
    }
}

// Enemy fleets come first. Only when there is none are land armies at sea considered, and without
// those the fleet heads for its base castle.
void CWorldArmy::PursueAtSea()
{
    const CNation* pClan = GetNation();
    const CWorldArmyList& all = m_pCampaign->m_ArmyList;
    CWorldArmy* pTarget = all.FindNearestArmy(m_Position, WORLD_ARMY_AI_FLAG_WAR, pClan, KIND_FLEET);
    if (!pTarget) {
        CWorldArmyList atSea;
        all.CollectAtSea(atSea);
        // The order is the priority: an enemy army at sea is chosen over a nearer own one, and an
        // own one over an ally's.
        for (int nFlags : {WORLD_ARMY_AI_FLAG_WAR, FLAG_OWN, FLAG_ALLY}) {
            pTarget = atSea.FindNearestArmy(m_Position, nFlags, pClan, KIND_LAND);
            if (pTarget) break;
        }
    }
    if (!pTarget) {
        if (m_pBaseCastle) m_ptTarget = m_ptDestination = m_pBaseCastle->GetPosition();
        return;
    }
    // Target army and target castle exclude each other, so setting one resets the other to -1.
    m_nTargetArmyId = pTarget->m_nId;
    m_nTargetCastleId = -1;
    m_ptTarget = m_ptDestination = pTarget->GetPosition();
}

bool CWorldArmy::EngageNearestEnemy(CCastleList* pCastles, int nMaxCost)
{
    CNation* pClan = GetNation();
    if (!pCastles || pCastles->empty() || !m_pCampaign || !pClan) return false;
    // Used only to ask for the move cost to the enemy army. The empty list was turned away above,
    // so begin() can be dereferenced.
    const CCastle* pAny = *pCastles->begin();
    // Within a decision scope the searches start from the clan's enemies alone: the same in the same order.
    const CWorldArmyList* pEnemies = CArmyDecisionScope::FindArmiesAtWarWith(*pClan);
    const CWorldArmyList& armies = pEnemies ? *pEnemies : m_pCampaign->m_ArmyList;
    const CCastleList* pEnemyCastles = CArmyDecisionScope::FindCastlesAtWarWith(*pClan);
    // Only the full campaign list may be swapped for the scope's enemy castles. A list the caller
    // has narrowed, such as the weak targets, must stay or the army would march on castles left
    // out of it.
    const CCastleList& targets = pEnemyCastles && pCastles == &m_pCampaign->m_CastleList ? *pEnemyCastles : *pCastles;
    CWorldArmy* pEnemy = pCastles->FindNearestArmy(m_Position, armies, m_nKind, pClan, WORLD_ARMY_AI_FLAG_WAR, nMaxCost, NO_LIMIT);
    CCastle* pTarget = targets.FindNearestCastle(m_Position, pClan, WORLD_ARMY_AI_FLAG_WAR, NO_LIMIT, true);
    const CPerson* pLeader = GetLeader();
    // An able leader looks past a nearest castle with a threat ratio above 1 for one below 0.25
    // within cost 600 of it. The first in list order is taken, not the nearest; if there is none,
    // the original target stays.
    if (pLeader && pLeader->m_nLeadership > 60 && pTarget && CArmyDecisionScope::GetThreatRatio(*pTarget, 2) > 1.0) {
        CCastleList near;
        targets.CollectWithinTravelCost(near, pTarget->GetPosition(), 600, pClan, WORLD_ARMY_AI_FLAG_WAR);
        for (CCastle* pCastle : near)
            if (CArmyDecisionScope::GetThreatRatio(*pCastle, 2) < 0.25) {
                pTarget = pCastle;
                break;
            }
    }
    // A missing candidate costs NO_LIMIT. Since the enemy must be strictly cheaper than the
    // castle, the branch below is entered only with a real enemy; on equal cost the castle is
    // preferred.
    const int cE = pEnemy && pAny ? pAny->GetMoveCostBetween(m_Position, pEnemy->GetPosition()) : NO_LIMIT;
    const int cK = pTarget ? CCastle::GetMoveCostToPoint(pTarget, m_Position) : NO_LIMIT;
    if (cE < cK && cE <= nMaxCost) {
        if (cE < 450 && pLeader && AvoidsStrongerEnemy(*pLeader)) return true;
        m_nTargetArmyId = pEnemy->m_nId;
        m_nTargetCastleId = -1;
        m_ptTarget = m_ptDestination = pEnemy->GetPosition();
        return true;
    }
    // The castle search above had no cost limit, so the caller's limit is applied here, after a
    // possible change of target. False means no order was given and the caller may try something
    // else.
    if (!pTarget || cK > nMaxCost) return false;
    if (cK < 270 && pLeader && StopsBeforeCastle(*pLeader, *pTarget)) return true;
    SetDestination(pTarget->GetPosition(), pTarget);
    return true;
}

// The mask lets in only own and hostile armies, so whatever is not of the own clan can be added to
// the hostile sum.
void CWorldArmy::SumNearbyStrengths(double& dOwn, double& dHostile) const
{
    dOwn = dHostile = 0.0;
    const CNation* pClan = GetNation();
    CWorldArmyList nearby;
    m_pCampaign->m_ArmyList.CollectNearby(nearby, FLAG_OWN_OR_WAR, pClan, m_nKind, 300, m_Position);
    for (const CWorldArmy* pArmy : nearby)
        (pArmy->GetNation() == pClan ? dOwn : dHostile) += pArmy->GetStrength(true, true);
}

bool CWorldArmy::AvoidsStrongerEnemy(const CPerson& leader)
{
    double f = 0.0;
    double h = 0.0;
    SumNearbyStrengths(f, h);
    double dBravery = leader.IsRuler() ? 0.9 : 0.75;
    // The factor is 1/75, so the needed ratio grows smoothly from leadership 75: at 90 it is 0.9
    // instead of 0.75, and 1.08 instead of 0.9 for a ruler. Better leaders thus avoid a fight
    // sooner.
    if (leader.m_nLeadership > 75) dBravery = leader.m_nLeadership * dBravery * 0.013333333333333334;
    // The + 1 keeps the division valid when no hostile army is near. At sea the army does not
    // avoid the enemy.
    if (f / (h + 1) >= dBravery || IsOnMarkedCell()) return false;
    // One time in ten the army pursues all the same.
    if (WorldArmyAIDraw(100) <= 10) return false;
    if (WorldArmyAIDraw(100) <= 50)
        Fortify();
    else
        GoHome();
    return true;
}

bool CWorldArmy::StopsBeforeCastle(const CPerson& leader, const CCastle& castle)
{
    if (leader.m_nTrait2 >= 90 && leader.m_nTrait5 <= 75) return false;
    double f = 0.0;
    double h = 0.0;
    SumNearbyStrengths(f, h);
    if (IsOnMarkedCell()) return false;
    // An empty garrison deters nobody.
    const int g = castle.GetGarrisonCount(0);
    const bool bOutmatched = (g > 0 && f < 0.75 * g) || f / (h + 1) < 0.75;
    // The draw stands first and is taken even when the army is not outmatched; swapping the
    // operands would shift the random stream. About one outmatched army in five goes on
    // regardless.
    if (WorldArmyAIDraw(100) <= 20 || !bOutmatched) return false;
    Fortify();
    return true;
}

// Gathers two sorts of castle in one list: hostile ones that do not yet have enough attackers, and
// own ones under heavy pressure. Castles of other clans, allies included, are left out.
void CWorldArmy::CollectWeakTargets(const CCastleList& source, CCastleList& out, bool bAtMost) const
{
    const CNation* pClan = GetNation();
    const int nLoyalty = GetLoyalty(GetLeader());
    for (CCastle* pCastle : source) {
        if (!pCastle || !pCastle->m_pNation) continue;
        const double dComing = pCastle->m_ArmiesC.GetTotalStrength(true, true);
        if (pClan->IsAtWarWith(pCastle->m_pNation)) {
            double dAttackers = 0.0;
            for (const CWorldArmy* pArmy : pCastle->m_ArmiesB)
                if (pArmy && pArmy->m_nTargetCastleId == pCastle->m_nId) dAttackers += pArmy->GetStrength(true, true);
            // Armies count as attackers only if this castle is their target. bAtMost decides the
            // equal case: with both strengths 0, the clan behaviour takes the castle and the
            // offensive one does not.
            if (bAtMost ? dAttackers <= 3 * dComing : dAttackers < 3 * dComing) out.Add(pCastle);
        } else if (pCastle->m_pNation == pClan) {
            const int h = pCastle->m_ArmiesB.GetTotalStrength(true, true);
            // Higher loyalty lowers the bar. With dComing 600, loyalty 99 needs h of 300, loyalty
            // 49 needs 600; h must exceed 250 in any case.
            if (h > 250 && h >= dComing * 50.0 / (nLoyalty + 1)) out.Add(pCastle);
        }
    }
}

void CWorldArmy::SendToNearest(const CCastleList& castles)
{
    CCastle* pNearest = castles.FindNearestByTravelCost(m_Position);
    if (pNearest)
        SetDestination(pNearest->GetPosition(), pNearest);
    else
        GoHome();
}

void CWorldArmy::OffensiveBehaviour()
{
    CNation* pClan = GetNation();
    if (!m_pCampaign || !pClan) return;
    const int n = GetRoleRangeFactor(m_nAIFlags);
    if (EngageNearestEnemy(&m_pCampaign->m_CastleList, 600) || MarchToRevoltingCastle(300)) return;
    const CNation* pTargetClan = m_pCampaign->m_NationList.FindByID(pClan->m_Assessment.m_nFirstWarTarget);
    // With a war target the search, including the fallback to the nearest enemy castle below,
    // stays among that clan's castles.
    const CCastleList& source = pTargetClan ? pTargetClan->m_Castles : m_pCampaign->m_CastleList;
    CCastleList targets;
    CollectWeakTargets(source, targets, false);
    if (targets.empty()) {
        targets.Add(source.FindNearestCastle(m_Position, pClan, WORLD_ARMY_AI_FLAG_WAR, NO_LIMIT, true));
        if (targets.empty()) {
            GoHome();
            return;
        }
    }
    if (!EngageNearestEnemy(&targets, n * COST_STEP) && !FindSupplyCastle(3)) GoHome();
}

// Each step is tried only when the one before gave no order; going home is the last resort.
void CWorldArmy::DefensiveBehaviour()
{
    CNation* pClan = GetNation();
    if (!pClan) return;
    if (EngageNearestEnemy(&pClan->m_Castles, 600) || MarchToRevoltingCastle(800) || FindSupplyCastle(3)) return;
    GoHome();
}

// Differs from DefensiveBehaviour only in how far it goes to a castle in revolt: 3600 instead of
// 800.
void CWorldArmy::ThirdModeBehaviour()
{
    CNation* pClan = GetNation();
    if (!pClan) return;
    if (EngageNearestEnemy(&pClan->m_Castles, 600) || MarchToRevoltingCastle(3600) || FindSupplyCastle(3)) return;
    GoHome();
}

void CWorldArmy::ClanArmyBehaviour()
{
    CNation* pClan = GetNation();
    if (!m_pCampaign || !pClan) return;
    CCastle* pCapital = pClan->GetCapital();
    // Declared outside the role branches because pSource may point to it until the targets are
    // collected.
    CCastleList capitalOnly;
    const CCastleList* pSource = &m_pCampaign->m_CastleList;
    // Keep this order equal to GetRoleRangeFactor's, or an army with two roles would take its
    // castles from one and its range from the other.
    if (m_nAIFlags & WORLD_ARMY_AI_ROLE_FRONT_LINE_GUARD) {
        pSource = &pClan->m_FrontLineCastles;
    } else if (m_nAIFlags & WORLD_ARMY_AI_ROLE_FIELD_ARMY) {
        pSource = &m_pCampaign->m_CastleList;
    } else if (m_nAIFlags & ROLE_INNER_GUARD) {
        pSource = &pClan->m_InnerCastles;
    } else if (m_nAIFlags & WORLD_ARMY_AI_ROLE_CAPITAL_GUARD) {
        capitalOnly.Add(pCapital);
        pSource = &capitalOnly;
    }
    CCastleList targets;
    CollectWeakTargets(*pSource, targets, true);
    if (EngageNearestEnemy(&targets, GetRoleRangeFactor(m_nAIFlags) * COST_STEP)) return;
    CCastleList threatened;
    targets.CollectThreatened(threatened, INT_MAX);
    if (!threatened.empty()) {
        SendToNearest(threatened);
        return;
    }
    CCastleList inRevolt;
    pClan->m_Castles.CollectInRevolt(inRevolt);
    CCastleList unrelieved;
    inRevolt.CollectByNearbyArmies(unrelieved, true, 1, -1);
    // An unrelieved revolt ends the decision even if no such castle is found within 200; the army
    // then keeps the orders it has.
    if (!unrelieved.empty()) {
        CCastle* pNearest = unrelieved.FindNearestCastle(m_Position, pClan, FLAG_OWN_OR_ALLY, 200, true);
        if (pNearest) SetDestination(pNearest->GetPosition(), pNearest);
        return;
    }
    if (m_nAIFlags & WORLD_ARMY_AI_ROLE_FRONT_LINE_GUARD) {
        SendToNearest(targets);
    } else if (m_nAIFlags & WORLD_ARMY_AI_ROLE_FIELD_ARMY) {
        GoHome();
    } else if (m_nAIFlags & ROLE_INNER_GUARD) {
        // A copy, so that sorting and removing leave the clan's own castle list untouched.
        CCastleList populous(pClan->m_Castles);
        populous.SortByPopulation();
        // Keeps the first fifth of the sorted list, rounded down: 12 castles leave 2. A clan with
        // fewer than 5 keeps none, and SendToNearest then sends the army home.
        const size_t nKeep = pClan->m_Castles.size() / 5;
        while (populous.size() > nKeep) populous.Remove(*std::prev(populous.end()));
        SendToNearest(populous);
    } else if ((m_nAIFlags & WORLD_ARMY_AI_ROLE_CAPITAL_GUARD) && pCapital) {
        SetDestination(pCapital->GetPosition(), pCapital);
    }
}

bool CWorldArmy::DefendCastle(CCastle* pCastle, int nRange, double dFactor)
{
    if (!pCastle) return false;
    const CPerson* pLeader = GetLeader();
    const int c = CCastle::GetMoveCostToPoint(pCastle, m_Position);
    double b = dFactor;
    // b is the threat ratio below which the castle is defended. With factor 1 a capital gets 3.0,
    // cut to 1.5 at loyalty 40 and to 0.75 at loyalty 20.
    if (pCastle->IsCapital()) b *= 3.0;
    const int nLoyalty = GetLoyalty(pLeader);
    if (nLoyalty < 35)
        b *= 0.25;
    else if (nLoyalty < 50)
        b *= 0.5;
    const double q = CArmyDecisionScope::GetThreatRatio(*pCastle, nRange);
    if (q < b && c < 10000) {
        // Factor 1 draws up to 5, factor 0.85 up to 4 (4.25 cut). With factor 1 the ratio is below
        // 3, so r x q stays under 15 and a trait factor of 0.15 always passes; a factor of 0 does
        // not.
        const int r = WorldArmyAIDraw(static_cast<int>(std::min(5.0 * dFactor, 100.0)));
        const double t = pLeader ? pLeader->GetTraitFactor() : 0.0;
        // t x 100 / q > r, without dividing by a threat ratio of 0.
        if (t * 100.0 > r * q) {
            if (c < 40 && !IsOnMarkedCell()) {
                Fortify();
                return true;
            }
            // Leaving the fortification uses up this decision; the march order has to wait for a
            // later one. This comes before the range check, so it applies to a distant castle too.
            if (Unfortify()) return true;
            if (c > nRange * COST_STEP) return false;
            if (pCastle == m_pBaseCastle)
                GoHome();
            else
                MarchToCastle(pCastle);
            return true;
        }
    }
    // The castle does not call for this army, so it need not stay fortified for it. True here also
    // stops the caller from asking about further castles.
    return Unfortify();
}

bool CWorldArmy::DefendFriendlyCastles(CCastleList* pCastles, int nRange, double dFactor)
{
    const CNation* pClan = GetNation();
    if (!pCastles || !pClan) return false;
    for (CCastle* pCastle : *pCastles) {
        if (!pCastle || !pCastle->m_pNation) continue;
        if (pCastle->m_pNation != pClan && !pClan->IsMilitaryAlly(pCastle->m_pNation)) continue;
        // Castles out of range must be skipped before DefendCastle, which could otherwise
        // unfortify the army on their account. The first castle in list order that yields an order
        // wins, not the nearest.
        if (CCastle::GetMoveCostToPoint(pCastle, m_Position) > nRange * COST_STEP) continue;
        if (DefendCastle(pCastle, nRange, dFactor)) return true;
    }
    return false;
}

// Goes only to castles of the own clan in revolt that CollectByNearbyArmies lets through; with
// none within nLimit it returns false and leaves the orders as they are.
bool CWorldArmy::MarchToRevoltingCastle(int nLimit)
{
    const CNation* pClan = GetNation();
    if (!pClan) return false;
    CCastleList inRevolt;
    pClan->m_Castles.CollectInRevolt(inRevolt);
    CCastleList unrelieved;
    inRevolt.CollectByNearbyArmies(unrelieved, true, 1, -1);
    CCastle* pNearest = unrelieved.FindNearestCastle(m_Position, pClan, FLAG_OWN_OR_ALLY, nLimit, true);
    if (!pNearest) return false;
    SetDestination(pNearest->GetPosition(), pNearest);
    return true;
}

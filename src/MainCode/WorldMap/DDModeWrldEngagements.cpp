// CDDModeWrld: engagements settled by the battle formula, their consequences and the losers' retreat.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "DataStructures/PathMapInformation.h"
#include "MainCode/Campaign/BattleResult.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgBattleReport.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Campaign/UnitFactors.h"
#include "MainCode/WorldMap/WrldEngagement.h"
#include "Math/MathUtil.h"
#include "System/Log.h"

namespace {

// Settles an engagement between two lists of armies by formula, or hands it over to a battle.
// HandleEngagement first sorts out armies found on both sides and lowers the relations of the
// clans involved. ResolveEngagement then turns strength, leadership and clan rules into a result
// and applies the losses. Without the player, or in quiet mode, the consequences follow at once:
// battles counted, armies disbanded or retreating, deaths; otherwise a battle report is shown
// instead. Armies can disappear while the consequences run, so those steps keep ids and look each
// army up again.
constexpr int CLAN_2 = 2;
constexpr int CLAN_9 = 9;
constexpr int CLAN_10 = 10;
constexpr int MARCH_FLAG = 0x10;
constexpr int ENGAGEMENTS_GARRISON_ARMY = 0x10000;
constexpr int ENGAGEMENTS_RETREAT_TROOPS = 320;
constexpr int RETREAT_CASTLE_RADIUS = 40;
constexpr int HOSTILE_CASTLE_FLAGS = 0x4f;
constexpr int DEATH_CAUSE_BATTLE = 9;
constexpr int DEATH_CAUSE_CUT_OFF = 10;

int TroopsOf(const CWorldArmyList& list) { return list.GetTotalTroops(-1); }

bool IsGarrisonArmy(const CWorldArmy& army) { return (army.m_nAIFlags & ENGAGEMENTS_GARRISON_ARMY) != 0; }

// The clan a side fights for: its leader's, else its first army's.
const CNation* SideClan(const CPerson* pLeader, const CWorldArmyList& side, const CCampaignData& campaign)
{
    if (pLeader) {
        if (const CNation* pClan = campaign.m_NationList.FindByID(pLeader->m_nNationId)) return pClan;
    }
    // Also reached when the leader's clan is not in the list, not only when there is no leader.
    const CWorldArmy* pFirst = side.GetFirst();
    return pFirst ? pFirst->GetNation() : nullptr;
}

// -1 for a missing clan matches none of the numbered clan rules.
int ClanIdOf(const CNation* pClan) { return pClan ? pClan->m_nId : -1; }

// Each side's damage factor, with the player's handicap and the rules of the historical clans.
void ApplyClanRules(const CCampaignData& campaign, const CNation* pAttacker, const CNation* pDefender, int nCastleId,
                    double dDefence, double& dFA, double& dFD)
{
    const int nA = ClanIdOf(pAttacker);
    const int nD = ClanIdOf(pDefender);
    // Against an attacking player the defender's factor grows by a fifth and is at least 0.35:
    // 0.25 would become 0.30 and is raised to 0.35, while 0.40 becomes 0.48.
    if (nA == campaign.m_nPlayerNationID) dFD = std::max(dFD * 1.2, 0.35);
    if (nA == CLAN_2 || nD == CLAN_2) {
        // Both cases lower the attacker's factor, as the campaign's balance was tuned with.
        if (nA == CLAN_2) dFA *= 0.75;
        if (nD == CLAN_2) dFA *= 0.75;
        // When clan 2 takes part and castle 3 is missing or in other hands, the rules below are
        // skipped, but the changes made so far stay.
        const CCastle* pCastle3 = campaign.m_CastleList.FindByID(3);
        if (!pCastle3 || pCastle3->GetNationID() != CLAN_2) return;
    }
    // The remaining rules are for engagements between two computer clans; a missing clan on either
    // side also ends here.
    if (!pAttacker || !pDefender || !pAttacker->IsComputerControlled() || !pDefender->IsComputerControlled()) return;
    if (nA == campaign.m_nPlayerNationID || nD == campaign.m_nPlayerNationID) return;
    const bool bEarly = campaign.GetYear() < 1560;
    // The castle rules multiply the whole factor by k, on top of the doubling. With dDefence at
    // 1.5, castles 12 and 13 give k = 3 and 6 times the factor in all; castles 3, 9 and 14 give k
    // = 6 and 12 times.
    double k = dDefence;
    if (nD == CLAN_9 && bEarly) {
        dFD *= 2.0;
        if (nCastleId == 12 || nCastleId == 13) {
            k = 2.0 * dDefence;
            dFD *= k;
        }
    } else if (nD == CLAN_2) {
        dFD *= 2.0;
        if (nCastleId == 3 || nCastleId == 9) {
            k *= 4.0;
            dFD *= k;
        }
    } else if (nD == CLAN_10 && bEarly) {
        dFD *= 2.0;
        if (nCastleId == 14) {
            k *= 4.0;
            dFD *= k;
        }
    }
}

// The share of strength lost: from 800 down to 600 gives 0.25. A start of zero gives 0 and avoids
// the division.
double LossFraction(int nStart, int nRemaining)
{
    return nStart > 0 ? static_cast<double>(nStart - nRemaining) / nStart : 0.0;
}

int SkillOf(const CPerson* pLeader) { return pLeader ? pLeader->m_nLeadership : 0; }

// The count is kept in the latest history record about this clan held by its person in charge. If
// the clan, the person or the record is missing, nothing is counted.
void CountBattle(CCampaignData& campaign, int nClanId, bool bWon)
{
    CNation* pClan = campaign.m_NationList.FindByID(nClanId);
    CPerson* pInCharge = pClan ? pClan->GetPersonInCharge(true) : nullptr;
    CHistory* pRecord = pInCharge ? pInCharge->m_HistoryRefs.FindLatestForSubject(nClanId) : nullptr;
    if (pRecord) ++pRecord->m_nCounters[bWon ? HISTORY_BATTLES_WON : HISTORY_BATTLES_LOST];
}

} // namespace

// Works in two passes: the first only collects armies that stand in both lists, since removing
// them there would disturb the list being walked. The second takes each one out of the side where
// it does not belong, judged by the first other army on that side.
void CDDModeWrld::TakeOutDuplicatedArmies(CWorldArmyList& attackers, CWorldArmyList& defenders)
{
    std::vector<CWorldArmy*> duplicates;
    for (CWorldArmy* pArmy : attackers) {
        if (!pArmy || !defenders.Contains(pArmy)) continue;
        if (std::find(duplicates.begin(), duplicates.end(), pArmy) != duplicates.end()) continue;
        LOG_Write(100, "Error in handle engagement:  an army is contained in both listArmies and listEnemyArmies\n");
        const CNation* pClan = pArmy->GetNation();
        LOG_Write(100, "CDDModeWrld::HandleEngagement - duplicated army nation -- %s\n",
                  pClan ? pClan->m_strName.GetBuffer() : "");
        duplicates.push_back(pArmy);
    }
    // Runs before the removal, so the troops of a duplicated army still count on both sides here.
    CountMarchBattle(attackers, defenders);
    // Every duplicated army is taken out, not the last one alone, so that no army fights on both sides.
    for (CWorldArmy* pDuplicate : duplicates)
        for (CWorldArmyList* pList : {&attackers, &defenders}) {
            // An army alone on its side stays, so the removal cannot leave a side empty.
            if (pList->size() < 2) continue;
            const CNation* pOther = nullptr;
            for (const CWorldArmy* pArmy : *pList)
                if (pArmy && pArmy != pDuplicate) {
                    pOther = pArmy->GetNation();
                    break;
                }
            if (!pOther) continue;
            const CNation* pClan = pDuplicate->GetNation();
            // The army keeps its place beside its own clan or a military ally.
            if (pClan && (pClan == pOther || pClan->IsMilitaryAlly(pOther))) continue;
            pList->Remove(pDuplicate);
            LOG_Write(100, "CDDModeWrld::HandleEngagement - duplicated army removed\n");
        }
}

// Counts only while the march flag is set, and only for clans 9 and 10 on opposite sides with more
// than 200 troops each. The chance grows by one for every 50 troops of both sides together: 1000
// against 1500 adds 50.
void CDDModeWrld::CountMarchBattle(const CWorldArmyList& attackers, const CWorldArmyList& defenders)
{
    CCampaignData& campaign = *m_pCampaignData;
    if (!(campaign.m_nGeneralEventFlags & MARCH_FLAG)) return;
    const bool bPair = (attackers.ContainsArmyOfClan(CLAN_10) && defenders.ContainsArmyOfClan(CLAN_9)) ||
                       (attackers.ContainsArmyOfClan(CLAN_9) && defenders.ContainsArmyOfClan(CLAN_10));
    const int nA = TroopsOf(attackers);
    const int nD = TroopsOf(defenders);
    if (bPair && nA > 200 && nD > 200) campaign.m_nOkehazamaChance += (nA + nD) / 50;
}

// Entry point for an engagement. The return value tells whether the attackers won when it is
// resolved here, and is whatever HandOverToBattle returns otherwise; without a campaign it is
// false.
bool CDDModeWrld::HandleEngagement(CWorldArmyList& attackers, CWorldArmyList& defenders, CWorldArmy* pArmy,
                                   bool bResolve, int nAtCastle, int nCastleId, int nDefenderLeaderId,
                                   int nPlayerArmyId, double dDefence)
{
    LOG_Write(100, "CDDModeWrld::HandleEngagement - start\n");
    if (!m_pCampaignData) return false;
    ++m_nEngagementCount;
    TakeOutDuplicatedArmies(attackers, defenders);
    // The relation drops once per pair of armies, not once per pair of clans: two armies of one
    // clan against three of another make six calls. Pairs of the same clan are passed over.
    for (CWorldArmy* pA : attackers)
        for (CWorldArmy* pD : defenders) {
            CNation* pClanA = pA ? pA->GetNation() : nullptr;
            CNation* pClanD = pD ? pD->GetNation() : nullptr;
            if (!pClanA || !pClanD || pClanA == pClanD) continue;
            // One call lowers the pair's shared value, both ways.
            pClanA->AdjustRelation(pClanD, -1, 0);
        }
    if (!bResolve)
        return HandOverToBattle(attackers, defenders, pArmy, nAtCastle, nCastleId, nDefenderLeaderId, nPlayerArmyId,
                                dDefence);
    return ResolveEngagement(attackers, defenders, nCastleId, nDefenderLeaderId, dDefence);
}

// Computes the result from both strengths and factors, then applies it in steps that build on each
// other: shares of the result first, then the losses, then either the report or the consequences.
// nDefenderLeaderId is only passed on to the report; the skill used comes from the highest-ranking
// leader.
bool CDDModeWrld::ResolveEngagement(CWorldArmyList& attackers, CWorldArmyList& defenders, int nCastleId,
                                    int nDefenderLeaderId, double dDefence)
{
    CCampaignData& campaign = *m_pCampaignData;
    LOG_Write(100, "CDDModeWrld::HandleEngagement - simulating..\n");
    const int nSA = attackers.GetTotalStrength(true, false);
    const int nSD = defenders.GetTotalStrength(true, false);
    // A side without a leader fights with skill 0 rather than not at all.
    const CPerson* pLeaderA = attackers.GetHighestRankingLeader();
    const CPerson* pLeaderD = defenders.GetHighestRankingLeader();
    // A leadership of 60 gives 0.25 + 0.45 = 0.70. For the defender dDefence scales the skill part
    // alone: with 1.5 the same leader gives 0.25 + 0.675 = 0.925, while a side without a leader
    // stays at 0.25 whatever the castle adds.
    double dFA = 0.25 + 0.0075 * SkillOf(pLeaderA);
    double dFD = 0.25 + 0.0075 * SkillOf(pLeaderD) * dDefence;
    ApplyClanRules(campaign, SideClan(pLeaderA, attackers, campaign), SideClan(pLeaderD, defenders, campaign),
                   nCastleId, dDefence, dFA, dFD);

    SWrldEngagementResult result;
    int nRA = 0;
    int nRD = 0;
    // nRA and nRD come back as the strength each side has left, which the loss fractions below are
    // taken from.
    GAME_ComputeBattleResult(nSA, nSD, dFA, dFD, false, nRA, nRD, result.dRatio, result.dInverseRatio,
                             result.bAttackerWon);
    // A side that starts without strength loses nothing (no division by its zero strength).
    result.dAttackerLoss = LossFraction(nSA, nRA);
    result.dDefenderLoss = LossFraction(nSD, nRD);
    result.nAttackerStrength = nSA;
    result.nDefenderStrength = nSD;
    LOG_Write(100, "CDDModeWrld::HandleEngagement - analysis..\n");
    LOG_Write(100, "CDDModeWrld::HandleEngagement - ... attacker begin with %d STR\n", nSA);
    LOG_Write(100, "CDDModeWrld::HandleEngagement - ... defender begin with %d STR\n", nSD);
    LOG_Write(100, "CDDModeWrld::HandleEngagement - ... attacker damage %f \n", result.dAttackerLoss);
    LOG_Write(100, "CDDModeWrld::HandleEngagement - ... defender damage %f \n", result.dDefenderLoss);

    const int nPlayer = campaign.m_nPlayerNationID;
    const bool bPlayerAttacks = attackers.ContainsArmyOfClan(nPlayer);
    const bool bPlayerDefends = defenders.ContainsArmyOfClan(nPlayer);
    // The two calls mirror each other: each side gets its own ratio, its own loss, the enemy's
    // loss and whether it won. The last argument is true for a side without an army of the player.
    attackers.DistributeBattleResult(result.dRatio, nSA - nRA, nSD - nRD, result.bAttackerWon, !bPlayerAttacks);
    defenders.DistributeBattleResult(result.dInverseRatio, nSD - nRD, nSA - nRA, !result.bAttackerWon,
                                     !bPlayerDefends);
    // This is the static function of CWrldEngagement, not this class's method of the same name,
    // which runs the consequences further down.
    CWrldEngagement::ApplyEngagementResult(attackers, defenders, result);

    // Troop numbers have to be noted before the losses are applied, because ShowBattleReport works
    // out each army's dead from the difference.
    std::vector<std::pair<int, int>> troopsBefore;
    for (const CWorldArmyList* pList : {&attackers, &defenders})
        for (const CWorldArmy* p : *pList)
            if (p) troopsBefore.emplace_back(p->m_nId, p->GetSoldierTotal());
    attackers.ApplyLossesToAll(result.dAttackerLoss, 0);
    defenders.ApplyLossesToAll(result.dDefenderLoss, 0);
    LOG_Write(100, "CDDModeWrld::HandleEngagement - damage applied..\n");

    // With the player involved outside quiet mode only the report is shown here;
    // ApplyEngagementResult is not called on this path, so no army is disbanded or sent into
    // retreat yet.
    if ((bPlayerAttacks || bPlayerDefends) && !m_bQuietMode) {
        ShowBattleReport(bPlayerAttacks ? attackers : defenders, bPlayerAttacks ? defenders : attackers,
                         troopsBefore, nCastleId, nDefenderLeaderId, result, bPlayerAttacks);
    } else {
        ApplyEngagementResult(attackers, defenders, result.bAttackerWon);
    }
    return result.bAttackerWon;
}

// Turns the attacker and defender view into the player's and the enemy's before filling the
// report. Both lists are sorted in place, so the caller's lists change order, and the first army
// named in the report is the first after sorting.
void CDDModeWrld::ShowBattleReport(CWorldArmyList& own, CWorldArmyList& enemy,
                                   const std::vector<std::pair<int, int>>& troopsBefore, int nCastleId,
                                   int nDefenderLeaderId, const SWrldEngagementResult& result, bool bPlayerAttacks)
{
    own.SortByStrength();
    enemy.SortByStrength();
    CUIntMap lost;
    for (const auto& [nId, nTroops] : troopsBefore) {
        const CWorldArmy* p = m_pCampaignData->m_ArmyList.FindByID(nId);
        // An army no longer found counts as wholly lost: 500 troops before and none now give 500.
        lost.Set(static_cast<uint32_t>(nId), nTroops - (p ? p->GetSoldierTotal() : 0));
    }
    // The player has won when attacking and the attacker won, or when defending and the attacker
    // lost.
    const bool bWon = bPlayerAttacks == result.bAttackerWon;
    const double dFactor = UNITS_GetDefaultPersonFactor();
    const int nOwnStart = bPlayerAttacks ? result.nAttackerStrength : result.nDefenderStrength;
    const int nEnemyStart = bPlayerAttacks ? result.nDefenderStrength : result.nAttackerStrength;
    const double dOwnLoss = bPlayerAttacks ? result.dAttackerLoss : result.dDefenderLoss;
    const double dEnemyLoss = bPlayerAttacks ? result.dDefenderLoss : result.dAttackerLoss;
    // Castle id 0 is a real castle here; only negative ids mean that no castle is involved.
    const bool bCastle = nCastleId >= 0;
    const int nFileId = bWon ? (bCastle ? 10096 : 10097) : (bCastle ? 10098 : 10099);
    // Strength is turned back into men through the default person factor. With a factor of 2.0, a
    // strength of 1000 is shown as 500 men at the start, and as 375 after a loss of 0.25.
    auto pReport = std::make_unique<CDDDlgBattleReport>(
        bWon, CPt2i(213, 171), bPlayerAttacks ? result.dRatio : result.dInverseRatio,
        bPlayerAttacks ? result.dInverseRatio : result.dRatio, own.GetFirst(), own, enemy, lost,
        MATH_Round(nOwnStart / dFactor), MATH_Round(nEnemyStart / dFactor),
        MATH_Round(nOwnStart * (1.0 - dOwnLoss) / dFactor), MATH_Round(nEnemyStart * (1.0 - dEnemyLoss) / dFactor),
        nFileId);
    pReport->m_bPlayerAttacked = bPlayerAttacks;
    pReport->m_nCastleId = nCastleId;
    pReport->m_nDefenderLeaderId = nDefenderLeaderId;
    pReport->m_nPlayerFirstArmyId = own.GetFirst() ? own.GetFirst()->m_nId : -1;
    pReport->m_dPlayerLoss = dOwnLoss;
    pReport->m_dEnemyLoss = dEnemyLoss;
    LogBattleReport(*pReport, "resolved");
    // Copied first because the report is moved away in the next call, and the text passed beside
    // it has to outlive that move.
    const std::string background = pReport->m_strBackground;
    ShowEventDialog(std::move(pReport), background.c_str());
}

// Runs the consequences in a fixed order: note the dead, count the battle, disband empty armies,
// send the losers away, disband garrison armies, and only then let persons die. Both lists are
// changed, as empty armies are taken out of them.
void CDDModeWrld::ApplyEngagementResult(CWorldArmyList& attackers, CWorldArmyList& defenders, bool bAttackersWon)
{
    CCampaignData& campaign = *m_pCampaignData;
    // The dead are noted by id before any army is disbanded, because afterwards the army that
    // listed them may be gone.
    std::vector<int> fallen;
    for (const CWorldArmyList* pList : {&attackers, &defenders})
        for (const CWorldArmy* pArmy : *pList)
            if (pArmy)
                for (const CPerson* pPerson : pArmy->m_Persons)
                    if (pPerson && !pPerson->m_bAlive) fallen.push_back(pPerson->m_nId);

    // A clan is counted once however many armies it brought. The attackers are walked first, so a
    // clan standing on both sides is counted with them.
    std::vector<int> counted;
    for (const CWorldArmyList* pList : {&attackers, &defenders}) {
        const bool bWon = (pList == &attackers) == bAttackersWon;
        for (const CWorldArmy* pArmy : *pList) {
            const int nClanId = pArmy ? pArmy->GetNationID() : -1;
            if (nClanId < 0 || std::find(counted.begin(), counted.end(), nClanId) != counted.end()) continue;
            counted.push_back(nClanId);
            CountBattle(campaign, nClanId, bWon);
        }
    }

    // Collected before anything is removed, since Remove would change the lists being walked. The
    // search keeps an army found in both lists from being disbanded twice.
    std::vector<CWorldArmy*> empty;
    for (const CWorldArmyList* pList : {&attackers, &defenders})
        for (CWorldArmy* pArmy : *pList)
            if (pArmy && pArmy->GetSoldierTotal() == 0 &&
                std::find(empty.begin(), empty.end(), pArmy) == empty.end())
                empty.push_back(pArmy);
    LOG_Write(100, "CDDModeWrld::HandleEngagement - destroy empty armies..\n");
    for (CWorldArmy* pArmy : empty) {
        // Taken out of both lists before disbanding, so that neither keeps a pointer to it and the
        // id lists below do not name it.
        attackers.Remove(pArmy);
        defenders.Remove(pArmy);
        pArmy->Disband(1.0, true, DEATH_CAUSE_BATTLE);
    }

    LOG_Write(100, "CDDModeWrld::HandleEngagement - apply retreating..\n");
    const CWorldArmyList& losers = bAttackersWon ? defenders : attackers;
    const CWorldArmyList& winners = bAttackersWon ? attackers : defenders;
    // Ids rather than pointers, since disbanding or retreating one army can take it out of the
    // campaign; the lookups below then skip it.
    const std::vector<int> loserIds = IdsOf(losers);
    const std::vector<int> winnerIds = IdsOf(winners);
    for (int nId : loserIds) {
        CWorldArmy* pArmy = campaign.m_ArmyList.FindByID(nId);
        if (!pArmy) continue;
        // Garrison armies never retreat, and other losers need at least 320 soldiers: with 319 an
        // army is disbanded, with 320 it tries to retreat.
        if (IsGarrisonArmy(*pArmy) || pArmy->GetSoldierTotal() < ENGAGEMENTS_RETREAT_TROOPS)
            pArmy->Disband(0.0, false, DEATH_CAUSE_BATTLE);
        else
            RetreatArmy(pArmy);
    }
    // Garrison armies on the winning side are disbanded as well, so none remains on the map after
    // the engagement.
    for (int nId : winnerIds) {
        CWorldArmy* pArmy = campaign.m_ArmyList.FindByID(nId);
        if (pArmy && IsGarrisonArmy(*pArmy)) pArmy->Disband(0.0, false, DEATH_CAUSE_BATTLE);
    }

    for (int nId : fallen)
        if (CPerson* pPerson = campaign.m_PersonList.FindById(nId)) pPerson->Die(DEATH_CAUSE_BATTLE, -1, true);

    // Only the first losing army that is still in the campaign gets the morale check. It comes
    // after the retreats, so armies disbanded there are no longer considered.
    for (int nId : loserIds)
        if (CWorldArmy* pArmy = campaign.m_ArmyList.FindByID(nId)) {
            CheckMoraleBoostAbility(pArmy);
            break;
        }
}

std::vector<int> CDDModeWrld::IdsOf(const CWorldArmyList& list)
{
    std::vector<int> ids;
    for (const CWorldArmy* pArmy : list)
        if (pArmy) ids.push_back(pArmy->m_nId);
    return ids;
}

// Picks the cell with the lowest cost from m_RetreatReach, which RetreatArmy has to fill first;
// among equal costs the one nearest to the army wins. When no cell will do it returns false and
// leaves best unchanged.
bool CDDModeWrld::FindRetreatCell(const CWorldArmy& army, const CNationList& enemies, CPt2i& best)
{
    const CPathMapInformation& grid = *army.m_pGrid;
    const CNation* pClan = army.GetNation();
    m_CastleBuckets.Refresh(m_pCampaignData->m_CastleList);
    int nBestCost = INT_MAX;
    int64_t nBestDistance = 0;
    bool bFound = false;
    const int nColumns = grid.GetColumns();
    for (const auto& [nCell, nValue] : m_RetreatReach) {
        // The low 14 bits hold the cost, so 0x4005 is a cost of 5. The higher bits are masked off
        // and would spoil the comparison.
        const int nCost = nValue & 0x3fff;
        if (nCost > nBestCost) continue;
        // Cells are numbered row by row: with 100 columns, cell 250 is column 50 of row 2.
        const CPt2i centre = grid.CellToWorld(CPt2i(static_cast<int>(nCell) % nColumns,
                                                     static_cast<int>(nCell) / nColumns));
        const int64_t nDistance = MATH_SquaredDistance(centre, army.GetPosition());
        if (nCost == nBestCost && nDistance >= nBestDistance) continue;
        // The two map checks run only for cells that would beat the best so far, which spares the
        // search for most of the reach.
        if (army.IsBlockedAt(centre, enemies)) continue;
        // Refuses a cell that has a castle matching the hostile flags within the radius. An army
        // without a clan skips this check.
        if (pClan && m_CastleBuckets.FindNearest(centre, pClan, HOSTILE_CASTLE_FLAGS, RETREAT_CASTLE_RADIUS)) continue;
        nBestCost = nCost;
        nBestDistance = nDistance;
        best = centre;
        bFound = true;
    }
    return bFound;
}

// Moves a beaten army to the cell found by FindRetreatCell at the price of further losses. If
// there is no such cell, the army is cut off and disbanded.
void CDDModeWrld::RetreatArmy(CWorldArmy* pArmy)
{
    if (!pArmy || !m_pCampaignData) return;
    CCampaignData& campaign = *m_pCampaignData;
    CNationList enemies;
    campaign.m_NationList.GetNationsWithRelation(enemies, pArmy->GetNation(), 1);
    // Emptied first, as the member still holds the reach of the last army that retreated.
    m_RetreatReach.Clear();
    if (pArmy->m_pGrid && pArmy->m_pGrid->GetColumns() > 0)
        m_Geography.GetPathFinder().ComputeCosts(pArmy->GetPosition(), pArmy->m_dFortifyTime, m_RetreatReach,
                                                 *pArmy->m_pGrid);
    CPt2i target;
    if (!FindRetreatCell(*pArmy, enemies, target)) {
        pArmy->Disband(0.9, true, DEATH_CAUSE_CUT_OFF);
        return;
    }
    pArmy->ApplyLosses(0.2, 0);
    // The losses can end the army. The list is asked first, so the soldier count is read only from
    // an army that is still there.
    if (!campaign.m_ArmyList.Contains(pArmy) || pArmy->GetSoldierTotal() <= 0) return;
    // The army leaves its cell while it still has the old position and is entered again after the
    // move, so the cell records and the position agree.
    campaign.RemoveArmyFromCell(pArmy, -1);
    pArmy->SetPosition(target);
    campaign.AddArmyToCell(pArmy, -1);
    StopArmy(pArmy);
}

// CDDModeWrld: the answers of the battle command and the closing of the battle report; armies looked up by id.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <algorithm>
#include <vector>

#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgBattleReport.h"
#include "MainCode/Dialogs/DDDlgWrldCommandBttle.h"
#include "MainCode/Persons/Person.h"
#include "System/Log.h"

namespace {

// Above the game's log threshold: lines that reach "result.txt" in every game, for whoever follows its play.
constexpr int BATTLE_PLAY_LOG = LOG_LEVEL_ERROR + 1;

// A single bit tested in m_nAIFlags, so other flags may be set beside it.
constexpr int GARRISON_ARMY = 0x10000;
// An army of 319 soldiers is disbanded after the battle, while one of 320 may still retreat.
constexpr int RETREAT_TROOPS = 320;
// The three tallies are offsets into a castle's counter array in the history record, so their
// values must match its layout.
constexpr int TALLY_TAKEN = 0;
constexpr int TALLY_LOST = 1;
constexpr int TALLY_DEFENDED = 2;
// The leader's person id is added to find the portrait sprite: leader 12 has sprite 342199.
constexpr int LEADER_PORTRAIT_BASE = 342187;

// The record is reached through the person in charge of the clan. A clan that is unknown or has
// nobody in charge gives null, and callers then count nothing.
CHistory* LatestRecordOf(CCampaignData& campaign, int nClanId)
{
    CNation* pClan = campaign.m_NationList.FindByID(nClanId);
    CPerson* pInCharge = pClan ? pClan->GetPersonInCharge(true) : nullptr;
    return pInCharge ? pInCharge->m_HistoryRefs.FindLatestForSubject(nClanId) : nullptr;
}

void CountTally(CCampaignData& campaign, int nClanId, int nCastleId, int nTally)
{
    CHistory* pRecord = LatestRecordOf(campaign, nClanId);
    int* pnCounters = pRecord ? pRecord->GetCastleCounters(nCastleId) : nullptr;
    if (pnCounters) ++pnCounters[nTally];
}

} // namespace

// The dialogs keep ids instead of pointers, because an army may vanish while one is open. Missing
// armies are logged and left out, so the result may be shorter than ids, or empty; the order is
// kept.
void CDDModeWrld::CollectArmiesById(const std::vector<int>& ids, CWorldArmyList& out) const
{
    for (int nId : ids) {
        if (CWorldArmy* pArmy = m_pCampaignData->m_ArmyList.FindByID(nId))
            out.Add(pArmy);
        else
            LOG_Write(100, "CDDModeWrld::HandleDialogClosing - army %d no longer exists, passed over\n", nId);
    }
}

// Rebuilds the engagement from the dialog's ids and passes it on. The moving army is cleared even
// if a side has vanished and nothing is fought.
void CDDModeWrld::HandleBattleCommandClosing(const CDDDlgWrldCommandBttle& dialog)
{
    if (!m_pCampaignData) return;
    CWorldArmyList attackers;
    CWorldArmyList defenders;
    CollectArmiesById(dialog.m_AttackerIds, attackers);
    CollectArmiesById(dialog.m_DefenderIds, defenders);
    CWorldArmy* pArmy = m_pCampaignData->m_ArmyList.FindByID(dialog.m_nArmyId);
    const CCastle* pCastle = m_pCampaignData->m_CastleList.FindByID(dialog.m_nCastleId);
    m_pMovingArmy = nullptr;
    if (attackers.empty() || defenders.empty()) {
        LOG_Write(100, "CDDModeWrld::HandleDialogClosing - a side of the engagement is gone, nothing to settle\n");
        return;
    }
    // A fortification of 1.5 gives a defence factor of 1.5, and one of 3 gives 2; without a castle
    // it is 1.
    const double dDefence = pCastle ? 1.0 + pCastle->m_dFortification / 3.0 : 1.0;
    HandleEngagement(attackers, defenders, pArmy, !dialog.m_bAnswerYes, pCastle ? 1 : 0, pCastle ? pCastle->m_nId : -1,
                     dialog.m_nLeaderId, dialog.m_nSelectedArmy, dDefence);
}

void CDDModeWrld::LogBattleReport(const CDDDlgBattleReport& report, const char* pszHow)
{
    LOG_Write(BATTLE_PLAY_LOG,
              "CDDModeWrld: battle report (%s): %s, castle %d, defender %d, efficiency %.2f / %.2f, strength %d / %d "
              "-> %d / %d, kind %d\n",
              pszHow, report.m_bPlayerWon ? "victory" : "defeat", report.m_nCastleId, report.m_nDefenderLeaderId,
              report.m_dEfficiencyA, report.m_dEfficiencyB, report.m_anFigures[0], report.m_anFigures[1],
              report.m_anFigures[2], report.m_anFigures[3], report.m_nBackgroundFileId);
}

// Counts the results first, then settles the armies, and changes the castle's owner last. The
// order matters: settling may disband armies, and the tallies need the castle's former holder.
void CDDModeWrld::HandleBattleReportClosing(const CDDDlgBattleReport& report)
{
    if (!m_pCampaignData) return;
    CCampaignData& campaign = *m_pCampaignData;
    CWorldArmyList own;
    CWorldArmyList enemy;
    CollectArmiesById(report.m_PlayerArmyIds, own);
    CollectArmiesById(report.m_EnemyArmyIds, enemy);
    const bool bPlayerDefends = own.FindByLeader(report.m_nDefenderLeaderId) != nullptr;
    // Each clan is counted once, however many armies it brought. The player's list is read first,
    // so a clan found in both would be counted with the player's result.
    std::vector<int> counted;
    for (const CWorldArmyList* pList : {&own, &enemy}) {
        const bool bWon = (pList == &own) == report.m_bPlayerWon;
        for (const CWorldArmy* pArmy : *pList) {
            const int nClanId = pArmy->GetNationID();
            if (std::find(counted.begin(), counted.end(), nClanId) != counted.end()) continue;
            counted.push_back(nClanId);
            if (CHistory* pRecord = LatestRecordOf(campaign, nClanId))
                ++pRecord->m_nCounters[bWon ? HISTORY_BATTLES_WON : HISTORY_BATTLES_LOST];
        }
    }
    CCastle* pCastle = campaign.m_CastleList.FindByID(report.m_nCastleId);
    // The attackers won when exactly one of the two holds: a player who defended and lost gives
    // false != true, so the castle was taken.
    const bool bAttackersWon = report.m_bPlayerWon != bPlayerDefends;
    if (pCastle) {
        const CWorldArmy* pFirstEnemy = enemy.GetFirst();
        const int nAttacker = bPlayerDefends ? (pFirstEnemy ? pFirstEnemy->GetNationID() : -1) : GetPlayerNationID();
        CountTally(campaign, nAttacker, pCastle->m_nId, bAttackersWon ? TALLY_TAKEN : TALLY_LOST);
        CountTally(campaign, pCastle->GetNationID(), pCastle->m_nId, bAttackersWon ? TALLY_LOST : TALLY_DEFENDED);
    }
    // The enemy's clan and both id lists are saved before settling. From here on armies are looked
    // up by id again, as the pointers in own and enemy may no longer be valid.
    const int nEnemyClan = enemy.GetFirst() ? enemy.GetFirst()->GetNationID() : -1;
    const std::vector<int> ownIds = IdsOf(own);
    const std::vector<int> enemyIds = IdsOf(enemy);
    int nFirstLeaderId = -1;
    for (const std::vector<int>* pIds : {&ownIds, &enemyIds})
        for (int nId : *pIds) {
            CWorldArmy* pArmy = campaign.m_ArmyList.FindByID(nId);
            if (!pArmy) continue;
            // For the player's armies this is true when he lost, for the enemy's when he won.
            const bool bLost = (pIds == &ownIds) != report.m_bPlayerWon;
            SettleReportedArmy(pArmy, bLost, nId == report.m_nPlayerFirstArmyId ? &nFirstLeaderId : nullptr);
        }
    // The castle is checked again after settling. The player takes it only if his first army had a
    // survivor to report its leader id; otherwise nFirstLeaderId is still -1 and the castle keeps
    // its holder.
    if (pCastle && campaign.m_CastleList.Contains(pCastle)) {
        CPerson* pLeader = campaign.m_PersonList.FindById(nFirstLeaderId);
        if (report.m_bPlayerWon && !bPlayerDefends && pLeader)
            ChangeCityClan(pCastle, GetPlayerNationID(), true, false, pLeader);
        else if (!report.m_bPlayerWon && bPlayerDefends && nEnemyClan >= 0)
            ChangeCityClan(pCastle, nEnemyClan, true, false, nullptr);
        campaign.CheckConsistency();
    }
    const CCastle* pAfter = campaign.m_CastleList.FindByID(report.m_nCastleId);
    LOG_Write(BATTLE_PLAY_LOG, "CDDModeWrld: battle settled: %s, armies left %d of %d own and %d of %d enemy, castle %d held by %d\n",
              report.m_bPlayerWon ? "victory" : "defeat", CountExisting(ownIds), static_cast<int>(ownIds.size()),
              CountExisting(enemyIds), static_cast<int>(enemyIds.size()), report.m_nCastleId,
              pAfter ? pAfter->GetNationID() : -1);
    // Only the first army of the losing side that still exists is checked.
    for (int nId : report.m_bPlayerWon ? enemyIds : ownIds)
        if (CWorldArmy* pArmy = campaign.m_ArmyList.FindByID(nId)) {
            CheckMoraleBoostAbility(pArmy);
            break;
        }
}

int CDDModeWrld::CountExisting(const std::vector<int>& armyIds) const
{
    return static_cast<int>(std::count_if(armyIds.begin(), armyIds.end(), [this](int nId) {
        return m_pCampaignData->m_ArmyList.FindByID(nId) != nullptr;
    }));
}

// An army with survivors is disbanded if it is a garrison or has under 320 soldiers, whether it
// won or lost; a larger one retreats only after a defeat. With no survivors, the army is neither
// disbanded nor retreated here, and the leader id is not reported.
void CDDModeWrld::SettleReportedArmy(CWorldArmy* pArmy, bool bLost, int* pnLeaderId)
{
    UpdateArmySprites(pArmy, nullptr);
    ClearPathLines();
    if (CDDScene* pScene = WorkScene())
        if (CDDSprite* pPortrait = pScene->GetSprite(pArmy->m_nLeaderId + LEADER_PORTRAIT_BASE))
            pPortrait->SetVisible(false);
    // The fallen are noted as ids before the army is changed, because Disband and Die may alter
    // m_Persons. Each one is looked up again before Die is called.
    std::vector<int> fallen;
    for (const CPerson* pPerson : pArmy->m_Persons)
        if (pPerson && !pPerson->m_bAlive) fallen.push_back(pPerson->m_nId);
    if (fallen.size() < pArmy->m_Persons.size()) {
        if (pnLeaderId) *pnLeaderId = pArmy->m_nLeaderId;
        if ((pArmy->m_nAIFlags & GARRISON_ARMY) || pArmy->GetSoldierTotal() < RETREAT_TROOPS)
            pArmy->Disband(0.0, false, 0);
        else if (bLost)
            RetreatArmy(pArmy);
    }
    for (int nId : fallen)
        if (CPerson* pPerson = m_pCampaignData->m_PersonList.FindById(nId)) pPerson->Die(9, -1, true);
}

// CDDModeWrld: an army's step meeting warrior monks, enemy armies or an enemy castle, and the garrisons' sorties.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <memory>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgWrldCommandBttle.h"
#include "MainCode/Persons/Person.h"
#include "Math/MathUtil.h"
#include "System/Log.h"

namespace {

// Decides what an army runs into after a step of its walk. HasEngagedAfterStep tries
// CheckArmyEngagement first, for an uprising and then for enemy armies in the cell, and sends a
// land army that is still listed on to CheckCastleEngagement. Both ways build a list of attackers
// and one of defenders, may add armies from a castle's garrison, and cut the defenders down to one
// army. The battle is then settled by HandleEngagement, or handed to the player through
// AskBattleCommand. After a settled castle battle CountCastleBattle writes the tallies and passes
// the castle on.
constexpr int FIELD_ENGAGEMENTS_GARRISON_ARMY = 0x10000;
// This reaches further than CASTLE_RADIUS: an army 45 from an enemy castle can meet its sortie in
// a field battle, yet does not engage the castle itself.
constexpr int SORTIE_RADIUS = 50;
constexpr int CASTLE_RADIUS = 40;
constexpr int DEFENDERS_RADIUS = 80;
constexpr const char* COMMAND_KEY = "LOCALTEXT_VRS_WRLD_COMMAND_BTTLE";
// The castle tallies of a clan's reign record, per castle: battles there that took it, battles there the
// clan lost (a failed attack or the castle lost), and defences that held.
constexpr int FIELD_ENGAGEMENTS_TALLY_TAKEN = 0;
constexpr int FIELD_ENGAGEMENTS_TALLY_LOST = 1;
constexpr int FIELD_ENGAGEMENTS_TALLY_DEFENDED = 2;

// Gives -1 for a null army or one without a leader, so the result of GetFirst() can be passed in
// directly.
int LeaderIdOf(const CWorldArmy* pArmy)
{
    const CPerson* pLeader = pArmy ? pArmy->GetLeader() : nullptr;
    return pLeader ? pLeader->m_nId : -1;
}

// Goes from the clan to the person in charge, to his latest record for that clan, to the castle's
// counters. A missing link drops the tally silently. nTally is used as an index unchecked and must
// be one of the three tally constants.
void CountCastleTally(CCampaignData& campaign, int nClanId, int nCastleId, int nTally)
{
    CNation* pClan = campaign.m_NationList.FindByID(nClanId);
    CPerson* pInCharge = pClan ? pClan->GetPersonInCharge(true) : nullptr;
    CHistory* pRecord = pInCharge ? pInCharge->m_HistoryRefs.FindLatestForSubject(nClanId) : nullptr;
    int* pnCounters = pRecord ? pRecord->GetCastleCounters(nCastleId) : nullptr;
    if (pnCounters) ++pnCounters[nTally];
}

// Keeps the list's strongest army alone; true when armies were dropped.
bool KeepStrongest(CWorldArmyList& list)
{
    // With no army or one there is nothing to drop, and false spares GarrisonSortie its search for
    // armies to disband.
    if (list.size() < 2) return false;
    list.SortByStrength();
    CWorldArmy* pFirst = list.GetFirst();
    list.Clear(false);
    list.Add(pFirst);
    return true;
}

} // namespace

// Raises up to two armies and leaves one defender in the list, which may be an army that was
// already there. True therefore means that an army was raised, not that it is the one defending.
bool CDDModeWrld::GarrisonSortie(CCastle* pCastle, CWorldArmyList& defenders)
{
    if (!pCastle || !pCastle->CanRaiseArmy(5, 0.99, 0)) return false;
    // Clears bits 0x2 and 0x8 of the castle's policy and sets 0x1 and 0x4, leaving the rest: 0x1F
    // becomes 0x15, and 0xA becomes 0x5. The castle's own policy is not changed.
    const int nPolicy = (pCastle->m_nArmyPolicy & ~0xA) | 0x5;
    std::vector<CWorldArmy*> made;
    for (int n = 0; n < 2; ++n) {
        CWorldArmy* pArmy = RaiseWorldArmy(pCastle, CWorldArmy::KIND_LAND, nPolicy, 4, 16, false, 0, 1, -1);
        if (!pArmy) break;
        pArmy->m_nAIFlags |= FIELD_ENGAGEMENTS_GARRISON_ARMY;
        defenders.Add(pArmy);
        made.push_back(pArmy);
    }
    // Only armies raised just now are disbanded when they lose their place. Field armies dropped
    // from the list stay on the map and merely sit this battle out.
    if (KeepStrongest(defenders))
        for (CWorldArmy* pArmy : made)
            if (!defenders.Contains(pArmy)) pArmy->Disband(0.0, false, 9);
    return !made.empty();
}

// True ends the walk, also when the battle still waits for the player's answer; false lets the
// caller look for a castle.
bool CDDModeWrld::CheckArmyEngagement(CWorldArmy* pArmy)
{
    if (!pArmy || !m_pCampaignData) return false;
    CCampaignData& campaign = *m_pCampaignData;
    int nLost = 0;
    double dFraction = 0.0;
    double dRatio = 0.0;
    bool bHeld = false;
    if (pArmy->CheckReligiousUprising(&nLost, &dFraction, &dRatio, &bHeld)) {
        if (pArmy == m_pMovingArmy) StopArmy(pArmy);
        // Taken before ApplyLosses, so that the result reports the strength the army had going in.
        const int nTroops = pArmy->GetSoldierTotal();
        pArmy->ApplyLosses(dFraction, 0);
        CWorldArmyList alone;
        alone.Add(pArmy);
        CWorldArmyList none;
        SWrldEngagementResult result;
        result.bAttackerWon = bHeld;
        result.dAttackerLoss = dFraction;
        result.dDefenderLoss = 0.0;
        result.dRatio = dRatio;
        result.dInverseRatio = 0.0;
        result.nAttackerStrength = nTroops;
        result.nDefenderStrength = 0;
        CWrldEngagement::ApplyEngagementResult(alone, none, result);
        if (m_pMovingArmy && m_pMovingArmy->GetNationID() == GetPlayerNationID() && !m_bQuietMode) {
            auto pBox = CDDDlgClickableImage::MakeMonkAttack(pArmy->GetLeader(), nLost);
            ShowEventDialog(std::move(pBox), CDDDlgClickableImage::MONK_ATTACK_KEY);
        }
        ApplyEngagementResult(alone, none, bHeld);
        return true;
    }
    // A cheap look at the army's own cell, which spares most steps the building of the clan and
    // enemy lists.
    if (!IsEnemyInCell(*pArmy)) return false;
    CNationList clans;
    campaign.m_NationList.GetNationsWithRelation(clans, pArmy->GetNation(), 1);
    CWorldArmyList enemies;
    if (!pArmy->FindEnemiesAt(pArmy->GetPosition(), clans, enemies)) return false;
    if (pArmy == m_pMovingArmy) StopArmy(pArmy);
    // On a marked cell no garrison comes out, and even the player's battle is settled by formula.
    const bool bMarked = pArmy->IsOnMarkedCell();
    if (!bMarked) {
        CCastle* pCastle = campaign.m_CastleList.FindNearestCastle(pArmy->GetPosition(), pArmy->GetNation(), 1,
                                                                   SORTIE_RADIUS, false);
        if (pCastle) GarrisonSortie(pCastle, enemies);
    }
    // Still needed after the sortie: with no castle near, or no army raised, the list has not been
    // cut yet.
    KeepStrongest(enemies);
    CWorldArmyList attackers;
    attackers.Add(pArmy);
    const int nPlayer = GetPlayerNationID();
    // Asked after the cut, so a player's army that was dropped as the weaker one no longer brings
    // up the dialog.
    const bool bPlayer = attackers.ContainsArmyOfClan(nPlayer) || enemies.ContainsArmyOfClan(nPlayer);
    // In automatic play an engagement of the player's armies is settled by formula like any other.
    if (!bPlayer || bMarked || m_bQuietMode)
        HandleEngagement(attackers, enemies, pArmy, true, 0, -1, -1, -1, 1.0);
    else
        AskBattleCommand(attackers, enemies, pArmy, nullptr, -1);
    return true;
}

// Tells WalkMovingArmy to let go of the army.
bool CDDModeWrld::HasEngagedAfterStep(CWorldArmy* pArmy)
{
    if (CheckArmyEngagement(pArmy)) return true;
    // An army that has left the list counts as engaged, so the walk does not step it again. The
    // test must come before pArmy is read below.
    if (!m_pCampaignData || !m_pCampaignData->m_ArmyList.Contains(pArmy)) return true;
    return pArmy->m_nKind == CWorldArmy::KIND_LAND && CheckCastleEngagement(pArmy);
}

// Needs campaign data, which the caller has checked. War is judged from this army's clan alone, so
// an army without a clan or a grid finds no enemy.
bool CDDModeWrld::IsEnemyInCell(const CWorldArmy& army) const
{
    if (!army.m_pGrid) return false;
    const auto it = m_pCampaignData->m_ArmiesByCell.find(army.GetCellIndex());
    if (it == m_pCampaignData->m_ArmiesByCell.end()) return false;
    const CNation* pClan = army.GetNation();
    for (const CWorldArmy* pOther : *it->second)
        if (pOther && pOther != &army && pClan && pClan->IsAtWarWith(pOther->GetNation())) return true;
    return false;
}

// Only opens the dialog; no losses, tallies or change of owner happen here. The army is kept by
// id, since the answer comes later and a pointer might not outlive the wait.
void CDDModeWrld::AskBattleCommand(const CWorldArmyList& attackers, const CWorldArmyList& defenders,
                                   CWorldArmy* pArmy, const CCastle* pCastle, int nDefenderLeaderId)
{
    auto pDialog = std::make_unique<CDDDlgWrldCommandBttle>(
        CPt2i(213, 171), m_pCampaignData->m_NationList.FindByID(GetPlayerNationID()), attackers, defenders,
        GetEventTextIndex(COMMAND_KEY), pCastle, nDefenderLeaderId,
        CDDDlgConfirm::BUTTON_FLAG_OK | CDDDlgConfirm::BUTTON_FLAG_CANCEL);
    pDialog->m_nArmyId = pArmy ? pArmy->m_nId : -1;
    ShowEventDialog(std::move(pDialog), COMMAND_KEY);
}

bool CDDModeWrld::CheckCastleEngagement(CWorldArmy* pArmy)
{
    if (!pArmy || !m_pCampaignData || pArmy->IsOnMarkedCell()) return false;
    const CNation* pClan = pArmy->GetNation();
    if (!pClan) return false;
    // The buckets must follow the current castle list before they are searched.
    m_CastleBuckets.Refresh(m_pCampaignData->m_CastleList);
    CCastle* pCastle = m_CastleBuckets.FindNearest(pArmy->GetPosition(), pClan, 1, CASTLE_RADIUS);
    return pCastle && HandleCastleEngagement(pArmy, pCastle);
}

// For a battle settled by formula. If clan 3 takes a castle from clan 5, clan 3 counts it as taken
// and clan 5 as lost; if the attack fails, clan 3 counts it as lost and clan 5 as defended.
void CDDModeWrld::CountCastleBattle(CWorldArmy* pArmy, CCastle* pCastle, bool bAttackersWon)
{
    CCampaignData& campaign = *m_pCampaignData;
    // The battle may have removed the army, so both pointers are looked up in their lists before
    // use. An army that is gone takes no castle, even if it won.
    if (!campaign.m_ArmyList.Contains(pArmy) || !campaign.m_CastleList.Contains(pCastle)) return;
    const int nAttacker = pArmy->GetNationID();
    const int nOwner = pCastle->GetNationID();
    CountCastleTally(campaign, nAttacker, pCastle->m_nId, bAttackersWon ? FIELD_ENGAGEMENTS_TALLY_TAKEN : FIELD_ENGAGEMENTS_TALLY_LOST);
    CountCastleTally(campaign, nOwner, pCastle->m_nId, bAttackersWon ? FIELD_ENGAGEMENTS_TALLY_LOST : FIELD_ENGAGEMENTS_TALLY_DEFENDED);
    // Comes after the tallies, because the owner's clan may vanish with its last castle and could
    // then no longer be found.
    if (bAttackersWon) ChangeCityClan(pCastle, nAttacker, true, false, pArmy->GetLeader());
}

bool CDDModeWrld::HandleCastleEngagement(CWorldArmy* pArmy, CCastle* pCastle)
{
    LOG_Write(25, "CDDModeWrld::HandleCastleEngagement - start\n");
    if (!pArmy || !pCastle || !m_pCampaignData) return false;
    if (!MATH_IsWithinDistance(pArmy->GetPosition(), pCastle->GetPosition(), CASTLE_RADIUS)) {
        LOG_Write(100, "CDDModeWrld::HandleCastleEngagement - end4\n");
        return false;
    }
    CCampaignData& campaign = *m_pCampaignData;
    campaign.CheckConsistency();
    if (pArmy == m_pMovingArmy) StopArmy(pArmy);
    CWorldArmyList attackers;
    attackers.Add(pArmy);
    CWorldArmyList defenders;
    CNationList attackingClans;
    if (CNation* pClan = pArmy->GetNation()) attackingClans.Add(pClan);
    // Armies are gathered around the castle, not the attacker, so a defender can stand up to 80
    // from the walls.
    if (CNation* pOwner = pCastle->GetNation())
        pOwner->CollectArmiesNear(pCastle->GetPosition(), defenders, attackingClans, DEFENDERS_RADIUS);
    // GarrisonSortie repeats this test, but it is needed here too, so that officers are recruited
    // only for a castle able to raise an army.
    if (pCastle->CanRaiseArmy(5, 0.99, 0)) {
        pCastle->RecruitOfficers(true);
        if (GarrisonSortie(pCastle, defenders)) {
            const int nLeaderId = LeaderIdOf(defenders.GetFirst());
            attackers.CheckConsistency();
            defenders.CheckConsistency();
            const int nPlayer = GetPlayerNationID();
            const bool bPlayer = attackers.ContainsArmyOfClan(nPlayer) || defenders.ContainsArmyOfClan(nPlayer);
            if (m_bQuietMode || !bPlayer) {
                // A fortification of 2.0 gives 1.5. The extra quarter, here 1.875, can only apply
                // in quiet mode, as the player's attack otherwise goes to the dialog.
                double dDefence = 1.0 + 0.25 * pCastle->m_dFortification;
                if (pArmy->GetNationID() == nPlayer) dDefence *= 1.25;
                const bool bWon = HandleEngagement(attackers, defenders, pArmy, true, 1, pCastle->m_nId, nLeaderId,
                                                   -1, dDefence);
                CountCastleBattle(pArmy, pCastle, bWon);
            } else {
                AskBattleCommand(attackers, defenders, pArmy, pCastle, nLeaderId);
            }
            return true;
        }
    }
    return HandleUngarrisonedCastle(pArmy, pCastle, attackers, defenders);
}

// Reached when the castle raised no army. Without defenders near, it changes hands at once, with
// no battle and no tally.
bool CDDModeWrld::HandleUngarrisonedCastle(CWorldArmy* pArmy, CCastle* pCastle, CWorldArmyList& attackers,
                                           CWorldArmyList& defenders)
{
    if (defenders.empty()) {
        ChangeCityClan(pCastle, pArmy->GetNationID(), true, false, pArmy->GetLeader());
        LOG_Write(100, "CDDModeWrld::HandleCastleEngagement - end3\n");
        return true;
    }
    KeepStrongest(defenders);
    const int nPlayer = GetPlayerNationID();
    const bool bPlayer = attackers.ContainsArmyOfClan(nPlayer) || defenders.ContainsArmyOfClan(nPlayer);
    const int nLeaderId = LeaderIdOf(defenders.GetFirst());
    // In automatic play the player's castle battle is settled by formula like any other.
    if (!bPlayer || m_bQuietMode) {
        // Fortification weighs more here than behind a sortie: 1.5 gives 1.5 instead of 1.375, and
        // the player's attack gets no surcharge.
        const double dDefence = 1.0 + pCastle->m_dFortification / 3.0;
        const bool bWon = HandleEngagement(attackers, defenders, pArmy, true, 1, pCastle->m_nId, nLeaderId, -1,
                                           dDefence);
        CountCastleBattle(pArmy, pCastle, bWon);
    } else {
        AskBattleCommand(attackers, defenders, pArmy, pCastle, nLeaderId);
    }
    return true;
}

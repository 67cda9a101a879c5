// CDDModeWrld: the castles' month and new armies, supplies and morale at a clan's turn, special abilities, statistics.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "DataStructures/PathMapInformation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DlgConfirmDevAbility.h"
#include "MainCode/Dialogs/DlgConfirmTacticAbility.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "Platform/PathResolver.h"
#include "System/Log.h"

namespace {

constexpr int ABILITY_DEVELOPMENT = 0x80;
constexpr int ABILITY_TACTIC = 0x100;
// CheckMoraleBoostAbility tests this bit in a person's special ability flags. It stands apart from
// the two abilities above, which end in a question for the player, since the boost takes effect
// without asking.
constexpr int ABILITY_MORALE_BOOST = 1 << 29;
// Set on a castle when its clan's capital cannot pay for the development ability, and cleared
// again by the next check in CheckDevelopmentAbility that finds enough gold.
constexpr int STATE_DEVELOPMENT_BLOCKED = 0x10000;
constexpr int RELATION_AT_WAR = 1;
constexpr int TROOP_KIND_RIFLES = 6;
const char* const KEY_DEVELOPMENT = "LOCALTEXT_VRS_WRLD_SPEC_ABILITY_DEVELOPMENT_QUESTION";
const char* const KEY_TACTIC = "LOCALTEXT_VRS_WRLD_SPEC_ABILITY_TACTIC_QUESTION";
const char* const MORALE_BOOST_BACKGROUND = "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp";
const char* const MORALE_BOOST_PICTURE = "images\\wrld\\dlgEventWithOptions_DialogRight.bmp";
// The morale-boost notices of the five texts, by the draw 1 to 5.
const char* const KEYS_MORALE_BOOST[] = {
    "LOCALTEXT_VRS_WRLD_SPEC_ABILITY_MORALE_BOOST_1", "LOCALTEXT_VRS_WRLD_SPEC_ABILITY_MORALE_BOOST_2",
    "LOCALTEXT_VRS_WRLD_SPEC_ABILITY_MORALE_BOOST_3", "LOCALTEXT_VRS_WRLD_SPEC_ABILITY_MORALE_BOOST_4",
    "LOCALTEXT_VRS_WRLD_SPEC_ABILITY_MORALE_BOOST_5"};

// A clan id of -1 matches armies and castles of any clan, so one loop can serve a single clan or
// the whole campaign.
bool IsClanOf(int nArmyClan, int nClanId)
{
    return nClanId == -1 || nArmyClan == nClanId;
}

// Counts only what stands in the castle's own home list, so the limits in AI_MainCastles apply per
// castle and not per clan. Null entries are skipped.
int CountArmiesOfKind(const CCastle& castle, int nKind)
{
    int nCount = 0;
    for (const CWorldArmy* pArmy : castle.m_ArmiesHome)
        if (pArmy && pArmy->m_nKind == nKind) ++nCount;
    return nCount;
}

} // namespace

// True for a castle of any clan but the player's. The player's own castle counts too once either
// of the two bits in 0x180000 is set; one of them is enough.
bool CDDModeWrld::IsCastleComputerRun(const CCastle& castle) const
{
    return castle.GetNationID() != GetPlayerNationID() || (castle.m_nPolicyFlags & 0x180000) != 0;
}

void CDDModeWrld::AI_MainCastles()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDModeWrld::AI_MainCastles():\n");
    if (m_pCampaignData) {
        // The cast makes a temporary list and the loop walks that, so the campaign's own list is
        // not the one being iterated while armies are raised.
        for (CCastle* pCastle : CCastleList(m_pCampaignData->m_CastleList)) {
            if (!pCastle) continue;
            // Comes before the filter below, so the player's own castles get their monthly army
            // update as well, though they may raise nothing here.
            pCastle->UpdateArmiesMonthly();
            // A castle the player runs himself is left alone, except in quiet mode, where it
            // raises armies like the others.
            if (!IsCastleComputerRun(*pCastle) && !m_bQuietMode) continue;
            // Three things end the loop: the castle can raise no more, three land armies are at
            // home, or a raise returns null. With one land army at home, at most two more are
            // tried successfully. The break matters, because a failed raise changes no count and
            // the same conditions would hold again.
            while (pCastle->CanRaiseArmyNow(true, false) &&
                   CountArmiesOfKind(*pCastle, CWorldArmy::KIND_LAND) < 3)
                if (!RaiseWorldArmy(pCastle, CWorldArmy::KIND_LAND, pCastle->m_nArmyPolicy, 3, 16, false, 0, 0, -1))
                    break;
            // The same pattern for fleets, with a limit of four and its own troop test. It runs
            // after the land armies, so it sees the castle as they left it.
            while (pCastle->HasEnoughNavyTroops(pCastle->m_nArmyPolicy, 0.0, 0) &&
                   CountArmiesOfKind(*pCastle, CWorldArmy::KIND_FLEET) < 4)
                if (!RaiseWorldArmy(pCastle, CWorldArmy::KIND_FLEET, pCastle->m_nArmyPolicy, 4, 16, false, 0, 0, -1))
                    break;
        }
    }
    LOG_Write(LOG_LEVEL_TRACE, "Leaving CDDModeWrld::AI_MainCastles()\n");
}

// Picks the maker by kind and by bByClan, then gives the new army what the map needs: control
// flag, sprites, supply path and first supplies. Returns null without a castle or campaign, for an
// unhandled kind, or when the maker yields nothing; callers use that null to stop their loops. A
// clan can raise land armies only, so bByClan with a fleet also gives null.
CWorldArmy* CDDModeWrld::RaiseWorldArmy(CCastle* pCastle, int nKind, int nPolicy, int nCount, int nFlags,
                                        bool bByClan, int nTroops, int nSpare1, int nSpare2)
{
    if (!pCastle || !m_pCampaignData) return nullptr;
    (void)nTroops;
    CWorldArmy* pArmy = nullptr;
    if (bByClan) {
        CNation* pClan = pCastle->GetNation();
        if (nKind == CWorldArmy::KIND_LAND && pClan) pArmy = pClan->RaiseClanArmy(nPolicy, 0);
    } else if (nKind == CWorldArmy::KIND_LAND) {
        pArmy = pCastle->RaiseArmy(0, nPolicy, nCount, nFlags, false, 0, false, nSpare2, nSpare1, false);
    } else if (nKind == CWorldArmy::KIND_FLEET) {
        pArmy = pCastle->RaiseFleet(5, nPolicy, nCount, nSpare1, 0);
    }
    if (!pArmy) return nullptr;
    // The army takes over the castle's way of being run: automatic for another clan's castle, and
    // for a player's castle with one of the policy bits set.
    pArmy->m_bAutomatic = pCastle->GetNationID() != GetPlayerNationID() || IsCastleComputerRun(*pCastle);
    CreateArmySprites(pArmy);
    // An army without a grid, or whose grid has no columns, goes without both the reach and the
    // supply path.
    if (pArmy->m_pGrid && pArmy->m_pGrid->GetColumns() > 0) {
        m_Geography.FloodReach(*pArmy, *pArmy->m_pGrid);
        m_Geography.ComputeSupplyPath(*pArmy);
    }
    if (pArmy->GetSoldierTotal() > 0) pArmy->TopUpSupplies(3.0, pCastle);
    return pArmy;
}

// Runs the supply month for one clan, or for all clans with -1, in separate passes whose order
// matters: upkeep reset, consumption, topping up, morale, and last the castles' food loss.
void CDDModeWrld::ConsumeArmySupplies(int nClanId)
{
    if (!m_pCampaignData) return;
    CCampaignData& campaign = *m_pCampaignData;
    // Zeroed before the armies consume, so that the month's upkeep starts from nothing and last
    // month's figure is not carried on.
    for (CCastle* pCastle : campaign.m_CastleList)
        if (pCastle && IsClanOf(pCastle->GetNationID(), nClanId)) pCastle->m_Resource.m_nArmyFoodUpkeep = 0;
    // The three army passes share this copy of the pointers and do not look the armies up again,
    // so nothing called in them may destroy an army.
    const std::vector<CWorldArmy*> armies(campaign.m_ArmyList.begin(), campaign.m_ArmyList.end());
    for (CWorldArmy* pArmy : armies)
        if (pArmy && IsClanOf(pArmy->GetNationID(), nClanId)) {
            pArmy->ConsumeMonthlySupplies();
            pArmy->ResupplyForMarch(pArmy->m_pBaseCastle);
        }
    // A pass of its own, so no army is topped up before all the clan's armies have consumed and
    // resupplied.
    for (CWorldArmy* pArmy : armies)
        if (pArmy && IsClanOf(pArmy->GetNationID(), nClanId)) pArmy->TopUpSupplies(2.0, nullptr);
    // Only the clan's own armies: every army at every clan's turn would lose morale once per clan.
    for (CWorldArmy* pArmy : armies)
        if (pArmy && IsClanOf(pArmy->GetNationID(), nClanId)) pArmy->DecayHighMorale();
    // One hundredth of the stock is lost, so 5000 shrinks by 50. It is taken from what the army
    // passes have left.
    for (CCastle* pCastle : campaign.m_CastleList)
        if (pCastle && IsClanOf(pCastle->GetNationID(), nClanId))
            pCastle->m_Resource.m_nFoodInventory -= pCastle->m_Resource.m_nFoodInventory / 100;
}

// Gives the first army in list order whose turn is not done, or null when the clan has finished.
// The caller must see that m_bTurnDone gets set, or the same army comes back. Here -1 does not
// stand for all clans.
CWorldArmy* CDDModeWrld::GetNextArmyToMove(int nClanId) const
{
    if (!m_pCampaignData) return nullptr;
    for (CWorldArmy* pArmy : m_pCampaignData->m_ArmyList)
        if (pArmy && pArmy->GetNationID() == nClanId && !pArmy->m_bTurnDone) return pArmy;
    return nullptr;
}

// Lets at most one person act per call: the first in the army's list with the ability and a
// service counter of 0. The return after him keeps a second holder from boosting the same army
// again.
void CDDModeWrld::CheckMoraleBoostAbility(CWorldArmy* pArmy)
{
    if (!pArmy || !m_pCampaignData) return;
    for (CPerson* pPerson : pArmy->m_Persons) {
        if (!pPerson || pPerson->m_nServiceCounter != 0 || !(pPerson->GetSpecialAbilityFlags() & ABILITY_MORALE_BOOST))
            continue;
        const int nMorale = pArmy->GetMorale();
        if (nMorale >= 45) continue;
        // The gain is one and a half times the morale, but never takes it past 75. Morale 20 gains
        // min(30, 55) = 30 and reaches 50; morale 40 gains min(60, 35) = 35 and reaches 75. The
        // two limits meet at 30.
        pArmy->AddMorale(std::min(static_cast<int>(nMorale * 1.5), 75 - nMorale));
        // Bars the person from a further boost until the counter is back at 0.
        pPerson->m_nServiceCounter += 10;
        if (!m_bQuietMode && pArmy->GetNationID() == GetPlayerNationID()) {
            // The draw runs from 1 to 5 and the table from 0 to 4. A longer or shorter table needs
            // the upper bound changed with it.
            const char* pszKey = KEYS_MORALE_BOOST[MATH_RandInt(1, 5, RAND_STREAM_MAIN) - 1];
            auto pNotice = std::make_unique<CDDDlgClickableImage>(MORALE_BOOST_BACKGROUND, MORALE_BOOST_PICTURE,
                                                                  CPt2i(213, 171), CPt2i(0, 0), CPt2i(50, 200),
                                                                  CPt2i(50, 50), pszKey, pPerson);
            // The notice waits in a queue, so it is left without the person's pointer and carries
            // the army by its id.
            pNotice->m_pPerson = nullptr;
            pNotice->m_nArmyId = pArmy->m_nId;
            pNotice->m_nEventTextIndex = GetEventTextIndex(pszKey);
            QueueEventDialog(std::move(pNotice), pszKey);
        } else {
            m_bEndTurnInProgress = false;
            m_ArmyAnimListA.Add(pArmy);
        }
        return;
    }
}

void CDDModeWrld::CheckDevelopmentAbility(CPerson* pPerson)
{
    if (!pPerson || !m_pCampaignData) return;
    // Draws of 51 to 100 end the check, so half the calls go on. The draw comes before the tests
    // and uses up a number of the main stream even for a person without the ability; moving it
    // would shift the later draws.
    if (MATH_RandInt(1, 100, RAND_STREAM_MAIN) > 50) return;
    CCastle* pCastle = pPerson->GetCastle();
    // Only the governor of the castle he is in can use the ability, and only while the castle is
    // not blocked and his counter is 0.
    if (!pCastle || (pCastle->m_nStateFlags & CCastle::STATE_BLOCKED) || pCastle->GetGovernor() != pPerson ||
        pPerson->m_nServiceCounter != 0 || !(pPerson->GetSpecialAbilityFlags() & ABILITY_DEVELOPMENT))
        return;
    // Seven tenths of the castle's stock of kind 5, rounded: a stock of 1000 costs 700.
    const int nCost = MATH_Round(0.7 * *pCastle->m_Resource.GetInventoryOfKind(5));
    const CNation* pClan = pPerson->GetNation();
    const CCastle* pCapital = pClan ? pClan->GetCapital() : nullptr;
    // The clan's capital pays, not the castle being developed. Without a clan or capital the gold
    // counts as 0, so any positive cost is too high.
    const int nGold = pCapital ? pCapital->m_Resource.m_nGold : 0;
    // Too little gold marks the castle and adds 6 to the person's counter, which keeps him from
    // being checked through again until it is back at 0.
    if (nGold < nCost) {
        pCastle->m_nStateFlags |= STATE_DEVELOPMENT_BLOCKED;
        pPerson->m_nServiceCounter += 6;
        return;
    }
    pCastle->m_nStateFlags &= ~STATE_DEVELOPMENT_BLOCKED;
    if (!m_bQuietMode && pCastle->GetNationID() == GetPlayerNationID()) {
        auto pAsk = std::make_unique<CDlgConfirmDevAbility>(pCastle, pPerson, nCost, nGold);
        pAsk->m_nEventTextIndex = GetEventTextIndex(KEY_DEVELOPMENT);
        QueueEventDialog(std::move(pAsk), KEY_DEVELOPMENT);
    } else if (MATH_RandInt(1, 100, RAND_STREAM_MAIN) <= 75) {
        pPerson->UseCastleBoostAbility(nCost);
    }
}

// Looks along the path of the person's army for an enemy castle to win over. The player gets a
// question, while others take the castle on a draw of 50 or less. Without an army or a target
// nothing happens and the counter stays as it is.
void CDDModeWrld::CheckTacticAbility(CPerson* pPerson)
{
    if (!pPerson || !m_pCampaignData) return;
    CCampaignData& campaign = *m_pCampaignData;
    CWorldArmy* pArmy = campaign.m_ArmyList.FindByPerson(pPerson->m_nId);
    if (!pArmy) return;
    const CNation* pPlayer = campaign.m_NationList.FindByID(campaign.m_nPlayerNationID);
    const CCastle* pPlayerCapital = pPlayer ? pPlayer->GetCapital() : nullptr;
    CCastle* pTarget = nullptr;
    for (const CPt2i& point : pArmy->m_Path) {
        const CPt2i cell = campaign.m_LandPathMap.WorldToCell(point);
        const int nCode = campaign.m_InfluenceMap.GetCellCode(cell);
        // Points whose influence cell has a code from 55 to 59 are passed over without a castle
        // search.
        if (nCode >= 55 && nCode <= 59) continue;
        pTarget = campaign.m_CastleList.FindNearestCastle(point, pArmy->GetNation(), RELATION_AT_WAR, 40, false);
        // The first point searched normally decides, whether it yields a castle or none. Only the
        // player's capital is refused as a target, and then the walk goes on.
        if (!pTarget || pTarget != pPlayerCapital) break;
        // Cleared so that a path ending here leaves no target, instead of the refused capital.
        pTarget = nullptr;
    }
    if (!pTarget) return;
    const int nPersonId = pPerson->m_nId;
    if (!m_bQuietMode && pPerson->m_nNationId == campaign.m_nPlayerNationID) {
        auto pAsk = std::make_unique<CDlgConfirmTacticAbility>(pTarget, pPerson);
        pAsk->m_nEventTextIndex = GetEventTextIndex(KEY_TACTIC);
        QueueEventDialog(std::move(pAsk), KEY_TACTIC);
    } else if (MATH_RandInt(1, 100, RAND_STREAM_MAIN) <= 50) {
        ChangeCityClan(pTarget, pPerson->m_nNationId, true, false, pArmy->GetLeader());
    }
    // The conquest may have cost the person his life: he is looked up again.
    if (CPerson* pStill = campaign.m_PersonList.FindById(nPersonId)) pStill->m_nServiceCounter += 6;
}

// The chance grows as the population falls below 3000 and as the threat ratio rises. With 1500
// people and a ratio of 1.5 it is 50 * (0.5 + 0.5) = 50, and the strict comparison lets draws 1 to
// 49 succeed. With 3000 people or more only the ratio counts.
bool CDDModeWrld::TacticAbilitySucceeds(CCastle* pCastle)
{
    if (!pCastle) return false;
    const double p = pCastle->m_Resource.m_nPopulation;
    const double r = pCastle->GetThreatRatio(2, nullptr, nullptr);
    const int nChance = static_cast<int>(50 * ((1 - std::min(1.0, p / 3000)) + r / 3));
    return MATH_RandInt(1, 100, RAND_STREAM_MAIN) < nChance;
}

bool CDDModeWrld::NewArmyHasRulerOrGovernor() const
{
    if (!m_pCampaignData || !m_pNewArmyPersonIds) return false;
    // The new army is held as person ids; an id that no longer finds anyone is ignored.
    for (int nId : *m_pNewArmyPersonIds) {
        CPerson* pPerson = m_pCampaignData->m_PersonList.FindById(nId);
        if (pPerson && (pPerson->IsRuler() || pPerson->CheckGovernorJob())) return true;
    }
    return false;
}

bool CDDModeWrld::WriteCityStatistics()
{
    if (!m_pCampaignData) return false;
    char szName[96];
    // The name carries the absolute month, so a second call in the same month replaces the earlier
    // file.
    std::snprintf(szName, sizeof szName, "stats\\results_wrld_cities_month%d.xls",
                  CCampaignData::GetAbsoluteMonth(m_pCampaignData->m_CampaignMonth));
    // The stream does not create folders, so this has to come before it is opened.
    if (!PLAT_CreateFoldersFor(szName)) return false;
    std::ofstream out(PLAT_ResolvePath(szName), std::ios::trunc);
    if (!out) return false;
    // The local time in the locale's own full form.
    const std::time_t now = std::time(nullptr);
    char szTime[128] = {};
    std::strftime(szTime, sizeof szTime, "%c", std::localtime(&now));
    out << szName << "\n" << "Time: " << szTime << "\n";
    out << "CASTLE NAME:\tCASTLE ID:\tNATIONID:\tRIFLE RESERVE:\tRIFLE IN ARMY:\t\n";
    for (const CCastle* pCastle : m_pCampaignData->m_CastleList) {
        if (!pCastle) continue;
        // Rifles are summed over the armies in the castle's home list and written beside the
        // castle's own reserve, which does not include this sum.
        int nRifles = 0;
        for (const CWorldArmy* pArmy : pCastle->m_ArmiesHome)
            if (pArmy) nRifles += pArmy->GetTroopCount(TROOP_KIND_RIFLES);
        out << pCastle->GetName().GetText() << "\t" << pCastle->m_nId << "\t" << pCastle->GetNationID() << "\t"
            << pCastle->m_Resource.m_nRifleInventory << "\t" << nRifles << "\t\n";
    }
    PLAT_NoteFileCreated(PLAT_ResolvePath(szName));
    return static_cast<bool>(out);
}

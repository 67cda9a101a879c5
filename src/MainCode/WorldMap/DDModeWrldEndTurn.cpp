// CDDModeWrld: the end of the player's turn, the computer's turn clan by clan, the season end and
// the player's turn.
#include <algorithm>
#include <memory>
#include <vector>

#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "Engine/Renderer.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DlgStrongestNations.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldCastleFlags.h"
#include "MainCode/WorldMap/WrldSupply.h"
#include "System/Log.h"

namespace {

// Above the game's log threshold: lines that reach "result.txt" in every game, for whoever follows its play.
constexpr int TURN_PLAY_LOG = LOG_LEVEL_ERROR + 1;

constexpr int CLAN_WITHOUT_COLOUR_REFRESH = 22;
constexpr int END_TURN_ABILITY_TACTIC = 0x100;
constexpr int OLD_AGE = 45;
constexpr int FIRST_YEAR = 1548;
constexpr int STRONGEST_COUNT = 3;
const char* const OLD_AGE_KEY = "LOCALTEXT_VRS_WRLD_OLDAGE_WARNING";
const char* const OLD_AGE_BACKGROUND = "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp";
const char* const STRONGEST_KEY = "LOCALTEXT_VRS_WRLD_STRONGEST_CLANS";
// The city panel's clan flag and the city name of the status area, hidden while the computer plays.
constexpr int CITY_PANEL_CLAN_FLAG = 1532433;
constexpr int CITY_PANEL_NAME = 1392280;

// Armies without a base castle are left out, as in TakeNextArmyToWalk, so both methods agree on
// which armies still have to act.
bool HasArmyNotDone(const CCampaignData& campaign, int nClanId)
{
    for (const CWorldArmy* pArmy : campaign.m_ArmyList)
        if (pArmy && pArmy->m_pBaseCastle && pArmy->GetNationID() == nClanId && !pArmy->m_bTurnDone) return true;
    return false;
}

// The log is closed and begun afresh each January of a new decade of the campaign, from 1558 on.
void RestartLogInANewDecade(const CDate& date)
{
    const int nYear = date.GetYear();
    // Months count from 0, so January is 0. The first year needs its own test because its
    // difference of 0 would also pass the division: 1568 gives 20 and passes, 1560 gives 12 and
    // does not.
    if (date.GetMonth() != 0 || nYear == FIRST_YEAR || (nYear - FIRST_YEAR) % 10 != 0) return;
    LOG_Reopen();
}

} // namespace

// Plays the computer's turn in instalments. Each call goes on from the current clan and returns
// when an army has to walk, when a clan starts without an army that can act, or when the season
// has ended. The economic step belongs to the first call of a round, guarded by
// m_bComputerTurnStarted, which EndSeason clears.
void CDDModeWrld::ProceddEndTurn()
{
    if (!m_pCampaignData || m_bLeaving) return;
    CCampaignData& campaign = *m_pCampaignData;
    m_bEndTurnInProgress = true;
    m_bHeldAtPlayerTurn = false;
    HideCitySelectionForTurn();
    if (!m_bComputerTurnStarted) {
        DeselectArmy();
        m_bComputerTurnStarted = true;
        UpdateDateDisplay();
        // The computer's turn is on screen before its economic step runs, not only after it.
        if (CRenderer* pRenderer = GAME_GetRenderer(); pRenderer && WorkScene()) pRenderer->RenderScene(WorkScene());
        // With -1 no clan has played yet: TakeNextArmyToWalk finds nothing and FindNextClanToPlay
        // begins at the front of the list. The list of turns taken is emptied along with it, since
        // it decides who follows when the current clan disappears.
        SetCurrentClan(-1);
        m_ClanTurnsTaken.clear();
        LOG_Write(LOG_LEVEL_ERROR, "World Mode::ProceddEndTurn:Entering From AI_Main\n");
        AI_MainProductionAndSpending();
        LOG_Write(LOG_LEVEL_ERROR, "World Mode::ProceddEndTurn:Exited From AI_Main\n");
    }
    while (!m_bLeaving) {
        // The current clan's walks come first. Only when none of its armies has a path left is its
        // territory checked and the next clan looked for.
        if (TakeNextArmyToWalk()) return;
        CNation* pCurrent = campaign.m_NationList.FindByID(campaign.m_nCurrentNationID);
        if (pCurrent) AI_CheckForArmiesInNationsTerritory(pCurrent);
        CNation* pNext = FindNextClanToPlay();
        if (!pNext) {
            EndSeason();
            return;
        }
        // Must be set before the loop comes round again, because TakeNextArmyToWalk picks armies
        // by the current clan.
        SetCurrentClan(pNext->m_nId);
        m_ClanTurnsTaken.push_back(pNext->m_nId);
        StartClanTurn(pNext->m_nId);
        // StartClanTurn has just cleared the done marks, so this returns for a clan that has no
        // army with a base castle. The next call then moves on to the following clan.
        if (!HasArmyNotDone(campaign, pNext->m_nId)) return;
    }
}

// Finds the current clan's first army with a path and makes it the moving army. Armies met before
// it without a path are marked done. The army chosen keeps its open mark, so it is found again
// until its path is empty or it is marked done.
bool CDDModeWrld::TakeNextArmyToWalk()
{
    CCampaignData& campaign = *m_pCampaignData;
    const int nClanId = campaign.m_nCurrentNationID;
    if (nClanId == -1) return false;
    for (CWorldArmy* pArmy : campaign.m_ArmyList) {
        if (!pArmy || !pArmy->m_pBaseCastle || pArmy->m_bTurnDone || pArmy->GetNationID() != nClanId) continue;
        if (!pArmy->m_Path.empty()) {
            m_pMovingArmy = pArmy;
            return true;
        }
        pArmy->m_bTurnDone = 1;
    }
    return false;
}

// Follows the order of the clan list and returns null when the round is over. With clans 1, 4 and
// 7, -1 leads to 1, 4 leads to 7, and 7 gives null, which makes ProceddEndTurn end the season.
CNation* CDDModeWrld::FindNextClanToPlay() const
{
    const CCampaignData& campaign = *m_pCampaignData;
    const CNationList& clans = campaign.m_NationList;
    if (clans.empty()) return nullptr;
    const int nCurrent = campaign.m_nCurrentNationID;
    const CNation* pLast = nullptr;
    for (const CNation* pClan : clans) pLast = pClan;
    // Tested before the lookup below, so GetNextAfter is not asked to go past the end of the list.
    if (pLast && nCurrent == pLast->m_nId) return nullptr;
    if (nCurrent == -1) return clans.front();
    if (clans.FindByID(nCurrent)) return clans.GetNextAfter(nCurrent);
    // The current clan went during its own turn: the first one not yet played follows.
    for (CNation* pClan : clans)
        if (pClan && std::find(m_ClanTurnsTaken.begin(), m_ClanTurnsTaken.end(), pClan->m_nId) == m_ClanTurnsTaken.end())
            return pClan;
    return nullptr;
}

// Prepares one clan's turn: its AI step, then supply, consumption and attrition. The army loop
// comes last, so it sees the army list as those steps have left it.
void CDDModeWrld::StartClanTurn(int nClanId)
{
    CCampaignData& campaign = *m_pCampaignData;
    AI_MainNations(nClanId);
    CWrldSupply::ComputeAllCastleSupply(campaign, nClanId);
    ConsumeArmySupplies(nClanId);
    CWrldSupply::ApplyDemoralisedAttrition(campaign, nClanId);
    const bool bPlayers = nClanId == campaign.m_nPlayerNationID;
    for (CWorldArmy* pArmy : campaign.m_ArmyList) {
        if (!pArmy || !pArmy->m_pBaseCastle || pArmy->GetNationID() != nClanId) continue;
        // The player's armies are skipped here because StartPlayerTurn ticks their countdown at
        // the season's end; doing both would count twice in one round.
        if (!bPlayers) pArmy->TickFortifyCountdown();
        // The player's own armies are replanned only when placed or in quiet mode; those of the
        // other clans always are.
        if (!bPlayers || pArmy->m_bPlaced || m_bQuietMode) m_Geography.ReplanArmyPath(*pArmy);
        pArmy->m_bTurnDone = 0;
    }
}

// Closes the round after the last clan and opens the player's turn. The started flag has to be
// cleared before StartPlayerTurn, which in quiet mode may call ProceddEndTurn directly; that call
// would otherwise skip the economic step of the new round.
void CDDModeWrld::EndSeason()
{
    CCampaignData& campaign = *m_pCampaignData;
    DeselectArmy();
    m_bComputerTurnStarted = false;
    {
        // The map's long work shows the wait cursor.
        const CWaitCursor wait;
        campaign.m_InfluenceMap.ComputeNearestCities();
        // The current clan is still the last one played at this point, since StartPlayerTurn
        // changes it further down.
        if (campaign.m_nCurrentNationID != CLAN_WITHOUT_COLOUR_REFRESH) RefreshClanColors();
        WriteCityStatistics();
    }
    // One round lasts three months. The date moves first, so the abilities, the events and the
    // January test below work with the new season.
    campaign.AdvanceMonths(3);
    campaign.m_CastleList.UpdateConstruction();
    RunSeasonAbilities();
    UpdateDateDisplay();
    CheckForEvents();
    ++m_nSeasonsEnded;
    StartPlayerTurn(true);
    UpdateCityIcons();
    if (campaign.m_CampaignMonth.GetMonth() == 0 && !m_bQuietMode) QueueStrongestClans();
    RestartLogInANewDecade(campaign.m_CampaignMonth);
}

// Counts service down and then runs the abilities. A counter of 1 reaches 0 and is ready in the
// same season, one already at 0 stays ready, and a negative one is not. Ids are kept between the
// passes, so a person no longer in the list when the tactics are checked is skipped.
void CDDModeWrld::RunSeasonAbilities()
{
    CCampaignData& campaign = *m_pCampaignData;
    std::vector<int> ready;
    for (CPerson* pPerson : campaign.m_PersonList) {
        if (!pPerson) continue;
        if (pPerson->m_nServiceCounter > 0) --pPerson->m_nServiceCounter;
        if (pPerson->m_nServiceCounter == 0 && (pPerson->GetSpecialAbilityFlags() & END_TURN_ABILITY_TACTIC))
            ready.push_back(pPerson->m_nId);
    }
    for (CPerson* pPerson : campaign.m_PersonList) CheckDevelopmentAbility(pPerson);
    for (int nId : ready)
        if (CPerson* pPerson = campaign.m_PersonList.FindById(nId)) CheckTacticAbility(pPerson);
}

void CDDModeWrld::QueueStrongestClans()
{
    CNationList strongest;
    m_pCampaignData->m_NationList.KeepStrongest(STRONGEST_COUNT, strongest);
    auto pDialog = std::make_unique<CDlgStrongestNations>(strongest, CDlgStrongestNations::KIND_MILITARY);
    pDialog->m_nEventTextIndex = GetEventTextIndex(STRONGEST_KEY);
    QueueEventDialog(std::move(pDialog), STRONGEST_KEY);
}

// Gives the turn to the player's clan. The done marks are cleared in either case, while the
// fortify countdown moves only with bResetArmies, so a call without it does not use up a season.
void CDDModeWrld::StartPlayerTurn(bool bResetArmies)
{
    if (!m_pCampaignData) return;
    CCampaignData& campaign = *m_pCampaignData;
    const int nPlayer = campaign.m_nPlayerNationID;
    for (CWorldArmy* pArmy : campaign.m_ArmyList) {
        if (!pArmy || !pArmy->m_pBaseCastle || pArmy->GetNationID() != nPlayer) continue;
        if (bResetArmies) pArmy->TickFortifyCountdown();
        pArmy->m_bTurnDone = 0;
    }
    if (auto* pScroll = dynamic_cast<CDDScrollScene*>(WorkScene())) pScroll->CenterOn(m_ptViewCentre);
    SetCurrentClan(nPlayer);
    UpdateDateDisplay();
    LOG_Write(TURN_PLAY_LOG, "CDDModeWrld: the player's turn, date=%d/%d\n", campaign.m_CampaignMonth.GetYear(),
              campaign.m_CampaignMonth.GetMonth());
    if (!m_bQuietMode) WarnOfOldAge();
    if (!m_bQuietMode) return;
    // Quiet mode does not wait for the player: unless a hold is set, the next round starts from
    // here. The held flag records the stop, and ProceddEndTurn clears it when play goes on.
    if (m_bHoldAtPlayerTurn) {
        m_bHeldAtPlayerTurn = true;
        return;
    }
    ProceddEndTurn();
}

// Sets the clan in the campaign and passes it to the mode in one place, so that the two stay in
// step. -1 stands for no clan.
void CDDModeWrld::SetCurrentClan(int nClanId)
{
    m_pCampaignData->m_nCurrentNationID = nClanId;
    SetTurnClan(nClanId);
}

void CDDModeWrld::HideCitySelectionForTurn()
{
    // The selection is dropped even without a scene; only the display work below needs one.
    m_pSelectedCity = nullptr;
    m_nSelectedCityId = -1;
    m_bCityPanelOpen = false;
    CDDScene* pScene = WorkScene();
    if (!pScene) return;
    // The status area and its panel buttons go with the selection: they would show a city no longer chosen.
    SetCityStatusArea(nullptr);
    for (int nId : {CITY_PANEL_CLAN_FLAG, CITY_PANEL_NAME})
        if (CDDSprite* pSprite = pScene->GetSprite(nId)) pSprite->SetVisible(false);
}

void CDDModeWrld::UpdateCityIcons()
{
    if (auto* pScroll = dynamic_cast<CDDScrollScene*>(WorkScene()); pScroll && m_pCampaignData)
        CWrldCastleFlags::UpdateCityIcons(*pScroll, m_pCampaignData->m_CastleList);
}

void CDDModeWrld::WarnOfOldAge()
{
    CCampaignData& campaign = *m_pCampaignData;
    const CNation* pPlayer = campaign.m_NationList.FindByID(campaign.m_nPlayerNationID);
    const CPerson* pHead = pPlayer ? pPlayer->GetPersonInCharge(true) : nullptr;
    const int nYear = campaign.GetYear();
    // The warning comes once per campaign, for a living, active adult head. 1550 is still too
    // early because 1550 - 1548 is 2, so 1551 is the first possible year; an age of 45 is not
    // enough, 46 is.
    if (!pHead || !pHead->IsAliveAdult() || pHead->m_nInactiveState != 0 || campaign.m_bOldAgeWarningShown ||
        nYear - FIRST_YEAR <= 2 || pHead->GetAge(nYear) <= OLD_AGE)
        return;
    campaign.m_bOldAgeWarningShown = 1;
    auto pWarning =
        std::make_unique<CDDDlgClickableImage>(CPt2i(213, 171), OLD_AGE_BACKGROUND, OLD_AGE_KEY, CPt2i(50, 50), false);
    pWarning->m_nEventTextIndex = GetEventTextIndex(OLD_AGE_KEY);
    ShowEventDialog(std::move(pWarning), OLD_AGE_KEY);
}

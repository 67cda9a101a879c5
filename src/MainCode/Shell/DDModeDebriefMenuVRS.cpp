// CDDModeDebriefMenuVRS: builds the opening battle of a starting campaign and asks for the deployment.
#include "MainCode/Shell/DDModeDebriefMenuVRS.h"

#include <array>
#include <string>

#include "MainCode/BattleSetup/EngagementData.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/Orientation.h"
#include "Math/RandStream.h"
#include "MainCode/Shell/NetworkHooks.h"
#include "Platform/Clock.h"
#include "Platform/WindowMessages.h"
#include "System/Log.h"

namespace {

// Builds the opening battle of a starting campaign as soon as the mode is constructed. The
// constructor requests the deployment mode, the base class's SetNextMode calls
// HandleEngagementData, and that picks clans and sides, stocks both capitals, raises an army from
// each, loads a battlefield and fills the engagement. The random choices share the main stream, so
// their order affects the result. The campaign leaves m_briefing only at the very end, so a
// failure on the way leaves it there, possibly already changed.
constexpr int UNSET = -1;
using StoreAmounts = std::array<int, CDDModeDebriefMenuVRS::MAX_ARMY_STORE_KINDS>;

// Stores of kinds 0 to 4 given to the capitals before the armies are raised (-1: left alone).
StoreAmounts PlayerCapitalStores(int nCampaignNumber)
{
    switch (nCampaignNumber) {
    case 1: return {80, 2000, 160, 80, UNSET};
    // Zero is a real amount here: kind 3 is emptied, whereas UNSET in the other rows leaves kind 4
    // as it was.
    case 2: return {80, 2000, 120, 0, 80};
    default: return {80, 2000, 40, 80, UNSET};
    }
}

constexpr StoreAmounts ENEMY_CAPITAL_STORES = {80, 2000, 120, 80, UNSET};

constexpr const char* RIVER_MAP = "bttl_data_TerrainData_VRS_River1";

// The relations of sides 0 and 1 to the four sides: each is the other's enemy.
constexpr int SIDE_RELATIONS[2][4] = {{1, 3, 0, 0}, {3, 1, 0, 0}};

int LocalSeconds()
{
    return PLAT_GetLocalTime().tm_sec;
}

void SetStores(CCastle& castle, const StoreAmounts& amounts)
{
    for (int nKind = 0; nKind < CDDModeDebriefMenuVRS::MAX_ARMY_STORE_KINDS; ++nKind) {
        // A skipped kind keeps its maximum as well as its amount; the others have both
        // overwritten.
        if (amounts[nKind] == UNSET) continue;
        *castle.m_Resource.GetInventoryOfKind(nKind) = amounts[nKind];
        *castle.m_Resource.GetMaxInventoryOfKind(nKind) = CDDModeDebriefMenuVRS::STORE_CAP;
    }
}

CCastle* FindCapital(CCampaignData& campaign, int nClanId, const char* pszWhose)
{
    CNation* pClan = campaign.m_NationList.FindByID(nClanId);
    CCastle* pCapital = pClan ? pClan->GetCapital() : nullptr;
    if (!pCapital)
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeDebriefMenuVRS: the %s clan %d %s\n", pszWhose, nClanId,
                  pClan ? "has no capital" : "does not exist in the campaign");
    return pCapital;
}

// Side 1 deploys at the battlefield's edge c, side 0 at the opposite one; each faces the other.
void SetDirections(CEngagementData& engagement, int nDirection)
{
    // The opposite edge is four steps away on a ring of eight, and facings use a ring of sixteen.
    // With direction 2, side 0 deploys at (2 + 4) % 8 = 6 and faces sector (12 + 8) % 16 = 4,
    // while side 1 stays at 2 and faces sector (4 + 8) % 16 = 12. For any other code side 0 gets
    // -1, side 1 keeps the code and both face sector 0.
    const bool bCompassEdge = nDirection == 0 || nDirection == 2 || nDirection == 4 || nDirection == 6;
    const int anCodes[2] = {bCompassEdge ? (nDirection + 4) % 8 : -1, nDirection};
    for (int nSide = 0; nSide < 2; ++nSide) {
        engagement.m_nDeployDirs[nSide] = anCodes[nSide];
        const int nSector = bCompassEdge ? (2 * anCodes[nSide] + 8) % 16 : 0;
        engagement.m_Facings[nSide].SetAngle(ORIENT_GetSector16(nSector).GetAngle());
    }
}

void FillSide(CEngagementData& engagement, int nSide, const CWorldArmy& army, int nPlayerSide)
{
    // Strength and troop count are keyed by army id, unlike the fields below, which are indexed by
    // side.
    engagement.m_StrengthBefore.Set(static_cast<uint32_t>(army.m_nId), army.GetStrength(true, true));
    engagement.m_TroopsBefore.Set(static_cast<uint32_t>(army.m_nId), army.GetTroopCount(-1));
    engagement.m_nNationIDs[nSide] = army.GetNationID();
    // An army without a base castle counts as civilization 0.
    engagement.m_eCivilizations[nSide] = army.m_pBaseCastle ? army.m_pBaseCastle->GetCastleType() : 0;
    if (const CNation* pClan = army.GetNation()) {
        engagement.m_nNationColors[nSide] = pClan->m_nColourId;
        engagement.m_nNationFlagIDs[nSide] = pClan->m_nSecondBannerId;
    }
    engagement.m_nMorales[nSide] = army.GetMorale();
    engagement.m_nLordIDs[nSide] = army.m_nLeaderId;
    CPlayer& player = *engagement.m_SidePlayers.GetAt(nSide);
    player.m_nSideIndex = nSide;
    player.m_nControllerKind = nSide == nPlayerSide ? CPlayer::CONTROLLER_HUMAN : CPlayer::CONTROLLER_COMPUTER;
    // Both sides carry the local player's id, so the controller kind set above is what tells human
    // from computer.
    player.m_nPlayerId = PLAYER_GetLocalPlayerId();
    for (int nOther = 0; nOther < CPlayer::SIDE_COUNT; ++nOther)
        player.SetRelation(nOther, SIDE_RELATIONS[nSide][nOther]);
}

} // namespace

CDDModeDebriefMenuVRS::SecondsFunction CDDModeDebriefMenuVRS::s_pfnSeconds = LocalSeconds;

void CDDModeDebriefMenuVRS::SetSecondsFunction(SecondsFunction pfnSeconds)
{
    // Null brings back the local clock, so the pointer can be called without a check.
    s_pfnSeconds = pfnSeconds ? pfnSeconds : LocalSeconds;
}

CDDModeDebriefMenuVRS::CDDModeDebriefMenuVRS(std::unique_ptr<CModeTransition> pPrevious)
    : CDDModeDebriefMenu(std::move(pPrevious))
{
    // During construction virtual calls reach this class's overrides at the deepest, so a class
    // derived from this one could not replace HandleEngagementData for this request.
    SetNextMode(MODE_DEPLOYMENT);
}

MSG_RESULT CDDModeDebriefMenuVRS::SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage,
                                                        MSG_WPARAM wParam, MSG_LPARAM lParam)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDModeDebriefMenuVRS::HandleMessage\n");
    // Messages go straight to the default window procedure, bypassing the base mode's handler.
    return PLAT_DefWindowProc(hWindow, nMessage, wParam, lParam);
}

int CDDModeDebriefMenuVRS::GetPlayerClan(int nCampaignNumber)
{
    switch (nCampaignNumber) {
    case 2: return 9;
    case 3: return 22;
    default: return 12;
    }
}

int CDDModeDebriefMenuVRS::PickEnemyClan(int nCampaignNumber)
{
    if (nCampaignNumber == 3) return 12;
    // The draw is made once and remembered, so that side choice, capital stores and army all
    // concern the same clan. Drawing the player's own clan falls back to 0, which is never a
    // player clan: in campaign 2 a draw of 9 becomes 0.
    if (m_nEnemyClan == NO_CLAN) {
        m_nEnemyClan = MATH_RandInt(0, CLAN_COUNT - 1, RAND_STREAM_MAIN);
        if (m_nEnemyClan == GetPlayerClan(nCampaignNumber)) m_nEnemyClan = 0;
    }
    return m_nEnemyClan;
}

int CDDModeDebriefMenuVRS::PickSideZeroClan(int nCampaignNumber)
{
    // Depends on m_bPlayerFirst being set already; when it is false, this call may be the one that
    // draws the enemy clan.
    return m_bPlayerFirst ? GetPlayerClan(nCampaignNumber) : PickEnemyClan(nCampaignNumber);
}

const char* CDDModeDebriefMenuVRS::GetTerrainName(int nCampaignNumber)
{
    if (nCampaignNumber == 3) return RIVER_MAP;
    // Campaign 3 has returned before this reseeding. For the others the terrain draw starts from
    // the seconds value, while side and enemy clan were drawn earlier from the previous state.
    MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(s_pfnSeconds()));
    switch (MATH_RandInt(1, 5, RAND_STREAM_MAIN)) {
    case 2: return "bttl_data_TerrainData_VRS_Plain7_b";
    case 3: return "bttl_data_TerrainData_VRS_Plain1_Winter";
    case 4: return "bttl_data_TerrainData_VRS_Hill4_b";
    case 5: return "bttl_data_TerrainData_VRS_CastleMimowa";
    default: return "bttl_data_TerrainData_VRS_Plain11_b";
    }
}

bool CDDModeDebriefMenuVRS::PrepareCapitals(CCampaignData& campaign, int nCampaignNumber)
{
    CCastle* pPlayerCapital = FindCapital(campaign, GetPlayerClan(nCampaignNumber), "player's");
    if (!pPlayerCapital) return false;
    SetStores(*pPlayerCapital, PlayerCapitalStores(nCampaignNumber));
    // The player's stores have already been changed when a missing enemy capital makes this fail.
    CCastle* pEnemyCapital = FindCapital(campaign, PickEnemyClan(nCampaignNumber), "enemy");
    if (!pEnemyCapital) return false;
    SetStores(*pEnemyCapital, ENEMY_CAPITAL_STORES);
    return true;
}

CWorldArmy* CDDModeDebriefMenuVRS::RaiseClanArmy(CCampaignData& campaign, int nClanId)
{
    CNation* pClan = campaign.m_NationList.FindByID(nClanId);
    CCastle* pCapital = pClan ? pClan->GetCapital() : nullptr;
    if (!pCapital) return nullptr;
    // A clan without a ruler still raises its army, with -1 passed as the leader.
    const int nLeaderId = pClan->m_pRuler ? pClan->m_pRuler->m_nId : -1;
    CWorldArmy* pArmy = pCapital->RaiseArmy(0, 5, 4, 16, false, 0, false, nLeaderId, 0, false);
    if (!pArmy) LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeDebriefMenuVRS: clan %d could raise no army\n", nClanId);
    return pArmy;
}

std::unique_ptr<CEngagementData> CDDModeDebriefMenuVRS::HandleEngagementData()
{
    // Ownership stays with m_briefing while the armies are raised and read; this pointer only
    // borrows the campaign.
    CCampaignData* pCampaign = m_briefing.m_pCampaign.get();
    if (!pCampaign) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeDebriefMenuVRS: no starting campaign was handed in\n");
        return CannotStart("no starting campaign was handed to the engagement briefing");
    }
    CCampaignData& campaign = *pCampaign;
    const int n = campaign.m_nStartChoice;
    // Everything the opening battle draws follows from this state (campaign 3 keeps the stream as the menus
    // left it): a run is reproduced from it.
    LOG_Write(LOG_LEVEL_ERROR + 1, "CDDModeDebriefMenuVRS: the opening battle draws from main stream state %u\n",
              g_MainRandStream.GetState());
    // This has to come before PickSideZeroClan, which reads the flag.
    m_bPlayerFirst = MATH_RandInt(0, 1, RAND_STREAM_MAIN) == 1;
    const int nPlayerClan = GetPlayerClan(n);
    campaign.m_nPlayerNationID = nPlayerClan;
    const int nSideZeroClan = PickSideZeroClan(n);
    if (!PrepareCapitals(campaign, n)) return CannotStart("a clan of its opening battle or its capital is missing");
    CWorldArmy* pPlayerArmy = RaiseClanArmy(campaign, nPlayerClan);
    if (!pPlayerArmy) return CannotStart("the player's clan " + std::to_string(nPlayerClan) + " could raise no army");
    CWorldArmy* pEnemyArmy = RaiseClanArmy(campaign, PickEnemyClan(n));
    if (!pEnemyArmy)
        return CannotStart("the enemy clan " + std::to_string(PickEnemyClan(n)) + " could raise no army");
    // The comparison is unambiguous because PickEnemyClan never returns the player's clan. In
    // campaign 3 with the player not first, side zero is clan 12, so player clan 22 becomes side
    // 1.
    const bool bPlayerOnSideZero = nSideZeroClan == nPlayerClan;
    const CWorldArmy* apSides[2] = {bPlayerOnSideZero ? pPlayerArmy : pEnemyArmy,
                                    bPlayerOnSideZero ? pEnemyArmy : pPlayerArmy};
    const int nPlayerSide = bPlayerOnSideZero ? 0 : 1;

    auto pEngagement = std::make_unique<CEngagementData>();
    CEngagementData& engagement = *pEngagement;
    engagement.m_nNumArmies = 2;
    engagement.m_nEngagementKind = CEngagementData::KIND_BRIEFING;
    const char* pszTerrain = GetTerrainName(n);
    engagement.m_strBattlefieldName = pszTerrain;
    engagement.m_nEngagementExtra = GetEngagementExtra();

    auto pBattlefield = std::make_unique<CBattlefield>();
    if (!pBattlefield->Init(pszTerrain)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeDebriefMenuVRS: the battlefield \"%s\" could not be loaded\n",
                  pszTerrain);
        return CannotStart(std::string("its battlefield \"") + pszTerrain + "\" could not be read");
    }
    engagement.m_nTerrainID = pBattlefield->GetTerrainId();
    engagement.m_nWeather = pBattlefield->GetWeather();
    int nDirection = pBattlefield->GetDefaultDeployDirection();
    // A map without a default direction gets one by draw: 1 to 49 gives 4, 50 to 100 gives 0. Both
    // are compass edges, so the sides end up opposite each other.
    if (nDirection == -1) nDirection = MATH_RandInt(1, 100, RAND_STREAM_MAIN) < 50 ? 4 : 0;
    SetDirections(engagement, nDirection);
    for (int nSide = 0; nSide < 2; ++nSide) FillSide(engagement, nSide, *apSides[nSide], nPlayerSide);

    // The sides are filled before this hand-over, while the briefing still holds the campaign
    // their armies belong to.
    engagement.TakeOwnership(std::move(m_briefing.m_pCampaign), std::move(pBattlefield));
    // The local pBattlefield was given away above, so the briefing's pointer is taken from the
    // engagement.
    m_briefing.m_pBattlefield = engagement.m_pBattlefield;
    LOG_Write(LOG_LEVEL_ERROR, "CDDModeDebrief::HandleEngagementData - end (go to battle)\n");
    return pEngagement;
}

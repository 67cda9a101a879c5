// World map input: the left button's release (the buttons' commands) and the clicks on the map itself:
// a planned move committed, a city, a city's waiting notices, an army, or nothing.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <iterator>
#include <memory>

#include "DataStructures/PathMapInformation.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/WorldMap/WrldEventForms.h"
#include "MainCode/WorldMap/WrldPanelTexts.h"
#include "Platform/WindowMessages.h"
#include "System/Log.h"

using namespace WrldPanelTexts;

namespace {

constexpr int INPUT_RELEASE_MOVE = 50159, INPUT_RELEASE_DISBAND = 50161, INPUT_RELEASE_GO_HOME = 50162, INPUT_RELEASE_FORTIFY = 50163, INPUT_RELEASE_REFILL = 50169;
constexpr int INPUT_RELEASE_MOVE_RADIUS = 50164, INPUT_RELEASE_DEFENCE_RADIUS = 50165, INPUT_RELEASE_SUPPLY_LINE = 50166, INPUT_RELEASE_CURRENT_PATH = 50167,
              INPUT_RELEASE_ARMY_CONTROL = 50168;
constexpr int INPUT_RELEASE_ARMY_BUTTONS[] = {INPUT_RELEASE_MOVE, INPUT_RELEASE_GO_HOME, INPUT_RELEASE_FORTIFY, INPUT_RELEASE_MOVE_RADIUS, INPUT_RELEASE_DEFENCE_RADIUS, INPUT_RELEASE_SUPPLY_LINE, INPUT_RELEASE_CURRENT_PATH,
                                INPUT_RELEASE_ARMY_CONTROL, INPUT_RELEASE_REFILL, INPUT_RELEASE_DISBAND};
constexpr int INPUT_RELEASE_CYCLE_BACK = 70193, INPUT_RELEASE_CYCLE_FORWARD = 70194;
constexpr int INPUT_RELEASE_RAISE_CITY = 82046, INPUT_RELEASE_LOWER_CITY = 82047, INPUT_RELEASE_RAISE_ARMY = 82048, INPUT_RELEASE_LOWER_ARMY = 82049;
constexpr int INPUT_RELEASE_POLICY_FIRST = 82042;
constexpr int INPUT_RELEASE_CITY_NAME = 1392280;
constexpr int INPUT_RELEASE_CLAN_PLATE = 50170, INPUT_RELEASE_CLAN_FLAG = 50171;
constexpr int INPUT_RELEASE_MARSHAL_BADGE_BASE = 1342227, INPUT_RELEASE_MARSHAL_BADGE_SET = 152956, INPUT_RELEASE_LEADER_PORTRAIT_BASE = 342187;
constexpr int INPUT_RELEASE_NEAR_BASE = 40;
constexpr int INPUT_RELEASE_ALARM_WAITING_ROW = 2;
constexpr int INPUT_RELEASE_DISBAND_PICTURE = 3723;
constexpr const char* INPUT_RELEASE_KEY_DISBAND = "LOCALTEXT_VRS_WRLD_CONFIRM_DISBAND_ARMY";
constexpr double INPUT_RELEASE_ZOOM_STEP = 0.05;
// Above the game's log threshold: the player's orders reach "result.txt" in every game.
constexpr int INPUT_RELEASE_PLAY_LOG = LOG_LEVEL_ERROR + 1;

// The release list, in the order the buttons are looked at.
constexpr int INPUT_RELEASE_RELEASE_ORDER[] = {50186, 50187, 50188, 50189, 50190, 50174, 50175, 50176, 50168,
                                 50161, 50162, 50169, 70193, 70194, 82046, 82047, 82048, 82049};
constexpr int INPUT_RELEASE_HEADER_RANGES[][2] = {{92144, 92152}, {92154, 92161}, {92163, 92173}};
constexpr int INPUT_RELEASE_RELEASE_TAIL[] = {142181, 142182, 792206, 792204, 792205};

// A move order: the army's path leads to its target, and every later turn's replanning heads for the same
// point until a new order. An order without a path leaves both points as they were.
void OrderArmyAlongPath(CWorldArmy& army)
{
    if (army.m_Path.empty()) return;
    army.m_ptTarget = *std::prev(army.m_Path.end());
    army.m_ptDestination = army.m_ptTarget;
}

} // namespace

MSG_RESULT CDDModeWrld::HandleLeftButtonUp(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                           MSG_LPARAM lParam)
{
    const CPt2i point(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    for (int nId : INPUT_RELEASE_RELEASE_ORDER) ReleaseButton(nId, point);
    for (const auto& range : INPUT_RELEASE_HEADER_RANGES)
        for (int nId = range[0]; nId <= range[1]; ++nId) ReleaseButton(nId, point);
    for (int nId : INPUT_RELEASE_RELEASE_TAIL) ReleaseButton(nId, point);
    m_nDragSpriteId = -1;
    return PLAT_DefWindowProc(hWindow, nMessage, wParam, lParam);
}

bool CDDModeWrld::ReleaseButton(int nId, const CPt2i& point)
{
    CDDSprite* pButton = InputSprite(nId);
    if (!pButton || pButton->GetCol() != 1) return false;
    OnArmyManagementHeaderClick(point);
    // The command runs only while the pointer is still over the button pressed.
    pButton = InputSprite(nId);
    if (!pButton) return false;
    if (pButton->ContainsPoint(point, true)) RunReleaseCommand(nId);
    if (CDDSprite* pStill = InputSprite(nId)) pStill->SetCol(0);
    return true;
}

void CDDModeWrld::RunReleaseCommand(int nId)
{
    const bool bFree = IsMapInputFree();
    auto* pScene = dynamic_cast<CDDScrollScene*>(GetScene());
    switch (nId) {
    case INPUT_RELEASE_DISBAND: {
        if (!m_pSelectedArmy) break;
        auto pQuestion = WRLD_NewEventQuestion(INPUT_RELEASE_DISBAND_PICTURE, INPUT_RELEASE_KEY_DISBAND, 0);
        pQuestion->m_bEventFlag = false;
        ShowEventDialog(std::move(pQuestion), INPUT_RELEASE_KEY_DISBAND);
        break;
    }
    case INPUT_RELEASE_GO_HOME:
        if (m_pSelectedArmy) SendArmyHome(*m_pSelectedArmy);
        break;
    case INPUT_RELEASE_REFILL:
        if (m_pSelectedArmy) EditInfoPanelArmy();
        break;
    case 50174:
        if (bFree) EndTurnFromInput();
        break;
    case 50175:
        if (bFree) OpenPalace();
        break;
    case 50176:
        NewEscMenu(true);
        break;
    case 50186:
    case 50188:
    case 50190:
        if (bFree && pScene) pScene->SetZoom(nId == 50186 ? -2.0 : nId == 50188 ? -1.0 : -3.0);
        break;
    case 50187:
    case 50189:
        if (bFree) ZoomBy(nId == 50187 ? INPUT_RELEASE_ZOOM_STEP : -INPUT_RELEASE_ZOOM_STEP);
        break;
    case INPUT_RELEASE_CYCLE_BACK:
    case INPUT_RELEASE_CYCLE_FORWARD:
        RotateArmiesOnCell(nId == INPUT_RELEASE_CYCLE_FORWARD);
        break;
    case INPUT_RELEASE_RAISE_CITY:
        OpenCityPanel();
        break;
    case INPUT_RELEASE_LOWER_CITY:
        CloseCityPanel();
        break;
    case INPUT_RELEASE_RAISE_ARMY:
        OpenArmyManagementPanel();
        break;
    case INPUT_RELEASE_LOWER_ARMY:
        CloseArmyManagementPanel();
        break;
    case 142181:
    case 142182:
        StepPersonList(nId == 142181 ? -1 : 1, nId);
        break;
    default:
        ReleaseCompositionButton(nId);
        break;
    }
}

void CDDModeWrld::SendArmyHome(CWorldArmy& army)
{
    // A fleet's home is its castle's harbour. With no way there the army holds where it stands: the route
    // it walked before is not the way home.
    CPt2i home;
    if (!m_Geography.GetHomePoint(army, home) || !m_Geography.FindArmyPath(army, home, false)) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld: army %d finds no way home and holds where it stands\n",
                  army.m_nId);
        army.m_Path.clear();
        army.m_PointsA.clear();
    }
    // Go home is no march of the Move button's.
    army.m_nStoredA = 0;
    OrderArmyAlongPath(army);
    if (army.m_bFortified) {
        army.m_bFortified = 0;
        army.m_dFortifyProgress = 0.0;
        FaceArmyAlongPath(army);
        if (SpriteColumn(INPUT_RELEASE_DEFENCE_RADIUS) == 1) ShowDefenseRadius(&army);
    }
    if (army.m_dFortifyProgress > 0.0 && !army.m_Path.empty()) m_pMovingArmy = &army;
    SetSpriteColumn(INPUT_RELEASE_FORTIFY, 0);
}

void CDDModeWrld::RotateArmiesOnCell(bool bForward)
{
    CWorldArmy* pShown = m_pSelectedArmy;
    CWorldArmyList here;
    if (!pShown || !m_pCampaignData || !m_pCampaignData->GetArmiesInCell(pShown->GetCellIndex(), here) ||
        here.size() < 2)
        return;
    std::vector<CWorldArmy*> armies(here.begin(), here.end());
    size_t i = 0;
    while (i < armies.size() && armies[i] != pShown) ++i;
    if (i == armies.size()) return;
    const size_t nNext = bForward ? (i + 1) % armies.size() : (i + armies.size() - 1) % armies.size();
    ClickArmy(armies[nNext]);
}

bool CDDModeWrld::IsSelectionSprite(const CDDSprite* pSprite) const
{
    if (!pSprite) return false;
    const int nId = pSprite->GetID();
    return (nId >= CITY_ALARM_BASE && nId <= CITY_ALARM_BASE + MAX_CITY_INDEX) || DecodeCitySprite(nId) >= 0 ||
           DecodeArmySprite(nId) >= 0;
}

bool CDDModeWrld::ClickOrdersMove(CDDSprite* pSprite)
{
    CWorldArmy* pSelected = m_pSelectedArmy;
    if (!m_bArmyMoveMode || !pSelected || !IsArmyInPlayersHand(*pSelected) || pSelected->m_bFortified) return false;
    // With Move pressed the click orders the march wherever it lands; without, a click on a city or an army
    // selects it.
    const bool bMoveArmed = SpriteColumn(INPUT_RELEASE_MOVE) == 1;
    if (!bMoveArmed && IsSelectionSprite(pSprite)) return false;
    if (!pSelected->m_PointsA.empty()) {
        CommitPlannedMove(*pSelected);
        return true;
    }
    // Nothing planned to the point (out of reach): an order by the Move button waits for a point it can reach.
    return bMoveArmed;
}

void CDDModeWrld::ClickMap(CDDSprite* pSprite)
{
    if (ClickOrdersMove(pSprite)) return;
    if (!IsMapInputFree()) return;
    // The portrait goes with the city's figures and flag: a plain frame shows that no city is chosen, and none
    // is (the army management's key would open the panel of a city the player no longer sees).
    ShowCityPortrait(nullptr);
    SetSelectedCity(nullptr);
    SetCityStatusFrame(nullptr);
    SetCityStatusArea(nullptr);
    ShowCityClanFlag(nullptr);
    if (CDDSprite* pName = InputSprite(INPUT_RELEASE_CITY_NAME)) pName->SetVisible(false);
    const int nId = pSprite ? pSprite->GetID() : -1;
    if (!pSprite || m_bArmyPanelOpen) {
        if (m_pSelectedArmy) {
            ClearPathLines();
            SelectArmy(nullptr, false, false, false, false, false);
            SetArmyInfoPanelUp(false, -1);
        }
        return;
    }
    if (nId >= CITY_ALARM_BASE && nId <= CITY_ALARM_BASE + MAX_CITY_INDEX) {
        ClickCityAlarm(nId - CITY_ALARM_BASE);
        return;
    }
    if (const int nCity = DecodeCitySprite(nId); nCity >= 0) {
        ClickCity(nCity);
        return;
    }
    if (const int nArmy = DecodeArmySprite(nId); nArmy >= 0) ClickArmy(m_pCampaignData->m_ArmyList.FindByID(nArmy));
}

void CDDModeWrld::CommitPlannedMove(CWorldArmy& army)
{
    // Sent by the Move button it spends all its points; sent by a click alone it keeps a share of them.
    army.m_nStoredA = SpriteColumn(INPUT_RELEASE_MOVE) == 1 ? ARMY_PLAYER_ORDERED : 0;
    army.m_Path = army.m_PointsA;
    DropPlannedPath(army);
    OrderArmyAlongPath(army);
    if (army.m_pGrid) {
        CPt2iList route = army.m_Path;
        route.push_front(army.m_Position);
        const double dMax = army.m_dFortifyTime;
        LOG_Write(INPUT_RELEASE_PLAY_LOG,
                  "CDDModeWrld: army %d ordered to (%d, %d), route cost %.1f, %.1f points a turn of which it spends %.2f\n",
                  army.m_nId, army.m_ptDestination.x, army.m_ptDestination.y, army.m_pGrid->GetPathCost(route), dMax,
                  dMax > 0.0 ? 1.0 - GetKeptPoints(army) / dMax : 0.0);
    }
    if (army.m_dFortifyProgress > 0.0 && !army.m_Path.empty()) m_pMovingArmy = &army;
    SetSpriteColumn(INPUT_RELEASE_MOVE, 0);
    m_bArmyMoveMode = false;
}

void CDDModeWrld::ClickCityAlarm(int nCityId)
{
    CCastle* pCity = m_pCampaignData ? m_pCampaignData->m_CastleList.FindByID(nCityId) : nullptr;
    if (!pCity) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld: the mark of city %d, which is gone: nothing done\n", nCityId);
        return;
    }
    const CDDSprite* pMark = InputSprite(CITY_ALARM_BASE + nCityId);
    if (pMark && pMark->GetRow() == INPUT_RELEASE_ALARM_WAITING_ROW) {
        ReleaseDeathNotices(nCityId);
        return;
    }
    // The mark over a city of the player's where a resident has a grievance: he voices it.
    if (pCity->GetNationID() == GetPlayerNationID() && ShowFirstComplaint(nCityId)) return;
    OpenCityManagement(nCityId);
}

void CDDModeWrld::ClickCity(int nCityId)
{
    CCastle* pCity = m_pCampaignData->m_CastleList.FindByID(nCityId);
    if (!pCity) return;
    ShowCityPortrait(nullptr);
    SelectArmy(nullptr, false, false, false, false, false);
    SetArmyInfoPanelUp(false, -1);
    SetSelectedCity(pCity);
    m_nPanelPersonCount = CountOfficeCandidates(pCity);
    SetCityStatusFrame(pCity);
    SetCityStatusArea(pCity);
    const int nPlayer = GetPlayerNationID();
    const bool bOwn = pCity->GetNationID() == nPlayer;
    const bool bManual = pCity->HasNoPolicyMode();
    const CNation* pPlayer = m_pCampaignData->m_NationList.FindByID(nPlayer);
    if (bOwn && bManual && !pCity->m_bFlagB) OpenCityManagement(nCityId);
    if (bOwn || pCity->IsKnownToNation(pPlayer))
        ShowCityStatus(pCity);
    else
        ShowUnscoutedCityStatus(pCity);
    m_bPlayerCitySelected = bOwn && bManual;
    if (bOwn) {
        if (CDDSprite* p = InputSprite(INPUT_RELEASE_RAISE_CITY)) p->SetVisible(true);
        if (CDDSprite* p = InputSprite(INPUT_RELEASE_LOWER_CITY)) p->SetVisible(false);
        if (bManual) {
            if (CDDSprite* p = InputSprite(INPUT_RELEASE_RAISE_ARMY)) p->SetVisible(true);
            if (CDDSprite* p = InputSprite(INPUT_RELEASE_LOWER_ARMY)) p->SetVisible(false);
        }
    } else {
        for (int nButton : {INPUT_RELEASE_RAISE_CITY, INPUT_RELEASE_LOWER_CITY, INPUT_RELEASE_RAISE_ARMY, INPUT_RELEASE_LOWER_ARMY})
            if (CDDSprite* p = InputSprite(nButton)) p->SetVisible(false);
    }
    ShowCityPortrait(pCity);
    ShowCityClanFlag(pCity);
    if (CDDSprite* pName = SetLabelText(INPUT_RELEASE_CITY_NAME, CityName(*pCity))) pName->SetVisible(true);
    const int nPolicy = pCity->m_nPolicyFlags & 1 ? 0 : pCity->m_nPolicyFlags & 2 ? 1 : 2;
    for (int i = 0; i < 3; ++i) SetSpriteColumn(INPUT_RELEASE_POLICY_FIRST + i, i == nPolicy ? 1 : 0);
}

void CDDModeWrld::HideShownArmy()
{
    CWorldArmy* pShown = m_pCampaignData ? m_pCampaignData->m_ArmyList.FindByID(m_nArmyInfoArmyId) : nullptr;
    if (!pShown) return;
    ShowArmyLeader(pShown, false);
    ShowArmyGenerals(pShown, false);
    ShowArmyClanSprites(false);
    for (int nId : {INPUT_RELEASE_CLAN_PLATE, INPUT_RELEASE_CLAN_FLAG})
        if (CDDSprite* p = InputSprite(nId)) p->SetVisible(false);
}

void CDDModeWrld::ClickArmy(CWorldArmy* pArmy)
{
    if (!pArmy) return;
    HideShownArmy();
    const bool bCommanded = pArmy->GetNationID() == GetPlayerNationID() && !pArmy->m_bAutomatic;
    const bool bFree = !pArmy->m_bFortified;
    // The army lies under the pointer: the view stays where it is, so that the next click lands where aimed.
    SelectArmy(pArmy, false, bCommanded && bFree && SpriteColumn(INPUT_RELEASE_CURRENT_PATH) == 1,
               bCommanded && bFree && SpriteColumn(INPUT_RELEASE_MOVE_RADIUS) == 1, bCommanded && SpriteColumn(INPUT_RELEASE_DEFENCE_RADIUS) == 1,
               bCommanded && SpriteColumn(INPUT_RELEASE_SUPPLY_LINE) == 1);
    // Move shows pressed only once the player presses it: then the next click orders the march wherever it
    // lands. Until then a click on the open map orders it, and one on a city or an army selects.
    SetSpriteColumn(INPUT_RELEASE_FORTIFY, pArmy->m_bFortified ? 1 : 0);
    SetSpriteColumn(INPUT_RELEASE_MOVE, 0);
    m_bArmyMoveMode = true;
    SetArmyInfoPanelUp(true, pArmy->m_nId);
    m_bArmyInfoPanelClearing = false;
    ShowArmyInPanel(pArmy);
    if (m_bCityPanelOpen) {
        CloseCityPanel();
        if (CDDSprite* p = InputSprite(INPUT_RELEASE_RAISE_CITY)) p->SetVisible(false);
    }
    m_nArmyInfoArmyId = pArmy->m_nId;
}

void CDDModeWrld::ShowArmyInPanel(CWorldArmy* pArmy)
{
    ShowArmyLeaderPortrait(pArmy);
    const bool bOwn = pArmy->GetNationID() == GetPlayerNationID();
    if (bOwn) ShowArmyGenerals(pArmy, true);
    const bool bNearHome = pArmy->m_pBaseCastle && pArmy->IsNearCastle(pArmy->m_pBaseCastle, INPUT_RELEASE_NEAR_BASE);
    for (int nId : INPUT_RELEASE_ARMY_BUTTONS)
        if (CDDSprite* p = InputSprite(nId)) p->SetVisible(bOwn && ((nId != INPUT_RELEASE_REFILL && nId != INPUT_RELEASE_DISBAND) || bNearHome));
    ShowArmyValues(pArmy);
    ShowArmyClan(pArmy);
    ShowArmyClanSprites(true);
    const CPerson* pLeader = pArmy->GetLeader();
    CDDScene* pScene = WorkScene();
    if (!pLeader || !pScene || pLeader->m_nId < 0 || pLeader->m_nId > MAX_PERSON_ID) return;
    CDDSprite* pPortrait = pScene->GetSprite(pLeader->m_nId + INPUT_RELEASE_LEADER_PORTRAIT_BASE);
    if (pPortrait && !pScene->GetSprite(pLeader->m_nId + INPUT_RELEASE_MARSHAL_BADGE_BASE))
        pScene->NewSprite1(pPortrait, INPUT_RELEASE_MARSHAL_BADGE_SET, pLeader->m_nId + INPUT_RELEASE_MARSHAL_BADGE_BASE, 56, 71, 1);
}

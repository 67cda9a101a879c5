// The city status area's values, the panel buttons, the city panel's slide and the turn emblem.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <algorithm>

#include "Engine/DDImageSet.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Shell/TextFit.h"
#include "MainCode/WorldMap/WrldPanelTexts.h"
#include "Math/MathUtil.h"

using namespace WrldPanelTexts;

namespace {

// Keeps the selected city's status area, its panel buttons, clan flag and turn emblem in step with
// the campaign data. ShowCityStatus and ShowUnscoutedCityStatus write the label texts, while
// SetCityStatusArea decides which of those sprites are visible, so a city change needs both.
// Closing the city panel only sets flags; UpdateCityPanel reads them on later calls, moves the
// panel one step at a time and changes the buttons and labels once it is at rest. The work on
// sprites goes through the work scene and is skipped when there is none.
constexpr int CITY_STATUS_MANAGEMENT_PANEL = CDDModeWrld::MANAGEMENT_PANEL_ID;
constexpr int CITY_STATUS_STATUS_FRAME = CDDModeWrld::STATUS_AREA_ID;
constexpr int RAISE_CITY = 82046;
constexpr int LOWER_CITY = 82047;
constexpr int RAISE_ARMY = 82048;
constexpr int LOWER_ARMY = 82049;
constexpr int FIRST_STATUS_LABEL = 92065;
constexpr int LAST_STATUS_LABEL = 92078;
constexpr int CLAN_FLAG = 1532433;
constexpr int CLAN_FLAG_SET_BASE = 152987;
constexpr int CITY_STATUS_SCREEN_HEIGHT = 768;
constexpr int CITY_STATUS_SLIDE_STEP = 30;
constexpr int HEAD_NAME_WIDTH = 96;
constexpr int ELLIPSIS_DOTS = 3;

// A missing sprite is passed over, so callers can run through whole lists of ids without testing
// each one.
void CityStatusShow(CDDScene& scene, int nId, bool bVisible)
{
    if (CDDSprite* pSprite = scene.GetSprite(nId)) pSprite->SetVisible(bVisible);
}

} // namespace

// Joins the fourteen labels in id order with a bar between neighbours, thirteen bars in all.
std::string CDDModeWrld::DescribeCityStatus() const
{
    std::string out;
    for (int nId = FIRST_STATUS_LABEL; nId <= LAST_STATUS_LABEL; ++nId)
        out += (nId == FIRST_STATUS_LABEL ? "" : "|") + GetSpriteLabelText(nId);
    return out;
}

void CDDModeWrld::SetSelectedCity(CCastle* pCity)
{
    m_pSelectedCity = pCity;
    // The id follows the pointer, with -1 for no city; both are set before the ring is updated.
    m_nSelectedCityId = pCity ? pCity->m_nId : -1;
    UpdateCitySelectionRing();
}

void CDDModeWrld::ShowCityStatus(CCastle* pCity)
{
    if (!pCity || !WorkScene() || !m_pCampaignData) return;
    const CNation* pClan = pCity->GetNation();
    SetLabelText(92065, ClanName(pClan));
    const bool bCapital = pCity->IsCapital();
    const CPerson* pHead = bCapital ? (pClan ? pClan->m_pRuler : nullptr) : pCity->GetGovernor();
    CDDSprite* pHeadLabel = SetLabelText(92066, pHead ? PersonName(*pHead) : std::u16string(u"??"));
    // The name is wrapped to the column and a word wider than the column cut with an ellipsis.
    if (pHead && pHeadLabel && pHeadLabel->GetLabel())
        GAME_FitTextWithEllipsis(*pHeadLabel->GetLabel(), HEAD_NAME_WIDTH, -1, ELLIPSIS_DOTS);
    // Only a capital keeps the clan's gold: another city's area shows none, not the last capital's.
    SetLabelText(92067, bCapital ? NumberText("%d", pCity->m_Resource.m_nGold) : std::u16string());
    int nGenerals = 0;
    for (const CPerson* pPerson : pCity->m_Residents)
        if (pPerson && pPerson->m_nJob == JOB_GENERAL) ++nGenerals;
    SetLabelText(92068, NumberText("%d", nGenerals));
    // Armies are counted by their base castle over the whole campaign list, so one that is away on
    // the map still counts for its home city.
    int nArmies = 0;
    for (const CWorldArmy* pArmy : m_pCampaignData->m_ArmyList)
        if (pArmy && pArmy->m_pBaseCastle == pCity) ++nArmies;
    SetLabelText(92069, NumberText("%d", nArmies));
    const CCastleResource& stock = pCity->m_Resource;
    const std::pair<int, int> values[] = {{92070, stock.m_nFoodInventory},     {92071, stock.m_nAshigaruInventory},
                                          {92072, stock.m_nSamuraiInventory},  {92073, stock.m_nArcherInventory},
                                          {92074, stock.m_nRifleInventory},    {92075, stock.m_nCavalryInventory}};
    for (const auto& [nId, nValue] : values) SetLabelText(nId, NumberText("%d", nValue));
    // The label order is not the share order: 92076 shows share 2, 92077 share 0 and 92078 share
    // 1. Shares are fractions, so 0.256 becomes 26%. Each is rounded alone, so three shares of
    // 0.333 show 33% each and add up to 99.
    const std::pair<int, int> shares[] = {{92076, 2}, {92077, 0}, {92078, 1}};
    for (const auto& [nId, nIndex] : shares)
        SetLabelText(nId, NumberText("%d%%", MATH_Round(pCity->m_adReligionShare[nIndex] * 100.0)));
    CDDScene& scene = *WorkScene();
    // Sprite and set numbers do not run in parallel: 92052 goes with 153056 and 92053 with 153055.
    // Icons are only switched on here; SetCityStatusArea is what hides them.
    const std::pair<int, int> icons[] = {{92051, 153054}, {92052, 153056}, {92053, 153055}};
    for (const auto& [nId, nSet] : icons)
        if (scene.GetImageSet(nSet)) CityStatusShow(scene, nId, true);
}

void CDDModeWrld::ShowUnscoutedCityStatus(CCastle* pCity)
{
    if (!pCity || !WorkScene()) return;
    SetLabelText(92065, ClanName(pCity->GetNation()));
    for (int nId = 92066; nId <= LAST_STATUS_LABEL; ++nId) SetLabelText(nId, u"??");
}

// Passing null hides the whole area together with the four panel buttons. Texts are left
// untouched, only visibility changes.
void CDDModeWrld::SetCityStatusArea(CCastle* pCity)
{
    CDDScene* pScene = WorkScene();
    if (!pScene) return;
    if (pCity) {
        // Set for whichever city is passed, with no look at its owner; UpdateCityPanel compares
        // the nation itself before it offers the raise button.
        m_bPlayerCitySelected = true;
        // For each panel the raise and lower buttons are opposites, so exactly one of the pair is
        // shown.
        CityStatusShow(*pScene, LOWER_CITY, m_bCityPanelOpen);
        CityStatusShow(*pScene, RAISE_CITY, !m_bCityPanelOpen);
        CityStatusShow(*pScene, LOWER_ARMY, m_bArmyPanelOpen);
        CityStatusShow(*pScene, RAISE_ARMY, !m_bArmyPanelOpen);
    } else {
        m_bPlayerCitySelected = false;
        for (int nId : {RAISE_CITY, LOWER_CITY, RAISE_ARMY, LOWER_ARMY}) CityStatusShow(*pScene, nId, false);
    }
    const bool bShown = pCity != nullptr;
    for (int nId : {92054, 92055, 92057, 92058, 92065, 92066, 92051, 92052, 92053}) CityStatusShow(*pScene, nId, bShown);
    for (int nId = 92059; nId <= 92064; ++nId) CityStatusShow(*pScene, nId, bShown);
    for (int nId = 92068; nId <= 92078; ++nId) CityStatusShow(*pScene, nId, bShown);
    for (int nId = 1532427; nId <= 1532431; ++nId) CityStatusShow(*pScene, nId, bShown);
    // Sprites 92056 and 92067, the latter holding the gold text, are left out of the lists above
    // because they appear for a capital only.
    const bool bCapital = pCity && pCity->IsCapital();
    CityStatusShow(*pScene, 92056, bCapital);
    CityStatusShow(*pScene, 92067, bCapital);
}

void CDDModeWrld::ShowCityClanFlag(CCastle* pCity)
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    CDDSprite* pFrame = pScene ? pScene->GetSprite(CITY_STATUS_STATUS_FRAME) : nullptr;
    if (!pFrame) return;
    if (!pCity) {
        CityStatusShow(*pScene, CLAN_FLAG, false);
        return;
    }
    const CNation* pClan = pCity->GetNation();
    // No clan or a negative flag number falls back to the base set; flag number 3 gives 152990.
    const int nSet = CLAN_FLAG_SET_BASE + (pClan ? std::max(pClan->m_nFlagNumber, 0) : 0);
    CDDSprite* pFlag = pScene->GetSprite(CLAN_FLAG);
    if (!pFlag) {
        pFlag = pScene->NewScreenSprite1(pFrame, nSet, CLAN_FLAG, 360, 10, 1);
        if (!pFlag) return;
        pFlag->SetKeepsOwnVisibility(true);
    }
    // Set again even on an existing sprite, which may still carry the flag of the city shown
    // before.
    pFlag->SetImageSet(pScene->GetImageSet(nSet));
    pFlag->SetVisible(true);
}

// Only starts the closing; UpdateCityPanel does the moving. Refused while either panel is sliding,
// so a slide under way is not turned round halfway.
void CDDModeWrld::CloseCityPanel()
{
    if (!m_bCityPanelOpen || m_bCityPanelSliding || m_bArmyPanelSliding || !m_pSelectedCity) return;
    m_nCityPanelToggleTime = static_cast<uint32_t>(m_nLogicalTime);
    m_bCityPanelOpen = false;
    // The raise button stays hidden during the slide; UpdateCityPanel brings it back when the
    // panel is down.
    if (CDDScene* pScene = WorkScene()) CityStatusShow(*pScene, RAISE_CITY, false);
    // The labels and values are cleared only once the panel has left the screen, so they do not
    // vanish while it is still in view.
    m_bCityPanelDirty = true;
}

// Moves the panel by at most 30 per call. Y grows downwards: 768 is closed and 768 less the
// panel's height is open. A panel 300 high opens from 768 to 468 in ten calls, and the eleventh
// finds it at rest and ends the slide.
void CDDModeWrld::UpdateCityPanel()
{
    CDDScene* pScene = WorkScene();
    CDDSprite* pPanel = pScene ? pScene->GetSprite(CITY_STATUS_MANAGEMENT_PANEL) : nullptr;
    if (!pPanel) return;
    const int y = pPanel->GetY();
    const int nUp = CITY_STATUS_SCREEN_HEIGHT - pPanel->GetHeight();
    if (!m_bCityPanelOpen && y > CITY_STATUS_SCREEN_HEIGHT - 1) {
        CityStatusShow(*pScene, RAISE_CITY,
             m_bPlayerCitySelected && m_pSelectedCity && m_pSelectedCity->m_nNationId == GetPlayerNationID());
        CityStatusShow(*pScene, LOWER_CITY, false);
        // An army panel that was asked for waits until the city panel is fully down, so the two do
        // not overlap.
        if (m_bArmyPanelPending) {
            m_nArmyPanelToggleTime = static_cast<uint32_t>(m_nLogicalTime);
            m_bArmyPanelOpen = true;
            m_bCityPanelOpen = false;
            CityStatusShow(*pScene, LOWER_ARMY, false);
            m_bArmyPanelPending = false;
        }
        if (m_bCityPanelDirty) {
            m_bCityPanelDirty = false;
            ClearCityManagementLabels();
            ClearCityManagementValues();
        }
        m_bCityPanelSliding = false;
        return;
    }
    if (m_bCityPanelOpen && y <= nUp) {
        if (!m_bArmyPanelOpen) {
            CityStatusShow(*pScene, LOWER_CITY, true);
            CityStatusShow(*pScene, RAISE_CITY, false);
        }
        m_bCityPanelSliding = false;
        return;
    }
    m_bCityPanelSliding = true;
    const int nTarget = m_bCityPanelOpen ? nUp : CITY_STATUS_SCREEN_HEIGHT;
    // The step is clamped to the target: from 480 towards 468 the panel stops at 468, not 450.
    const int nNext = nTarget < y ? std::max(y - CITY_STATUS_SLIDE_STEP, nTarget) : std::min(y + CITY_STATUS_SLIDE_STEP, nTarget);
    pPanel->SetY(nNext);
    // The status frame rides on the panel's top edge: with the panel at 468, a frame 100 high goes
    // to 368.
    if (CDDSprite* pStatus = pScene->GetSprite(CITY_STATUS_STATUS_FRAME)) pStatus->SetY(nNext - pStatus->GetHeight());
}

// The old clan's emblem is hidden before the new id is stored, since that id is the only record of
// which one was showing. -1 stands for no clan.
void CDDModeWrld::SetTurnClan(int nClanId)
{
    CDDScene* pScene = WorkScene();
    if (pScene && m_nTurnClanId != -1) CityStatusShow(*pScene, m_nTurnClanId + STATUS_FLAG_FIRST, false);
    m_nTurnClanId = nClanId;
    if (pScene && nClanId != -1) CityStatusShow(*pScene, nClanId + STATUS_FLAG_FIRST, true);
}

void CDDModeWrld::CreateTurnEmblem(CNation* pClan)
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    if (!pScene || !pClan) return;
    const int nId = pClan->m_nId + STATUS_FLAG_FIRST;
    CDDSprite* pEmblem = pScene->GetSprite(nId);
    if (pEmblem) {
        pEmblem->SetImageSet(pScene->GetImageSet(2675 + pClan->m_nId));
    } else {
        CDDSprite* pFrame = pScene->GetSprite(STATUS_FRAME_ID);
        pEmblem = pScene->NewScreenSprite1(pFrame, 2509 + pClan->m_nId, nId, 213, 26, 1);
        if (!pEmblem) return;
        pEmblem->SetKeepsOwnVisibility(true);
    }
    // An emblem made after the turn was set still comes out right, because the stored turn clan
    // decides.
    pEmblem->SetVisible(m_nTurnClanId == pClan->m_nId);
}

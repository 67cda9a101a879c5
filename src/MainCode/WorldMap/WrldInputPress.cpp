// World map input: the left button's press: the troop slider, the army info panel's commands and
// toggles, the minimap, the map's buttons and the army management panel's buttons.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <algorithm>
#include <memory>

#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "Engine/DDRenderObject.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/WorldMap/WrldCastleFlags.h"
#include "MainCode/WorldMap/WrldSupply.h"
#include "Platform/WindowMessages.h"
#include "System/Log.h"

namespace {

constexpr int INPUT_PRESS_MINIMAP_SPRITE = 0;
constexpr int INPUT_PRESS_SLIDER_TRACK = 792207, INPUT_PRESS_SLIDER_KNOB = 792209, INPUT_PRESS_KNOB_OFFSET = 9;
constexpr int INPUT_PRESS_MOVE = 50159, INPUT_PRESS_DISBAND = 50161, INPUT_PRESS_GO_HOME = 50162, INPUT_PRESS_FORTIFY = 50163, INPUT_PRESS_REFILL = 50169;
constexpr int INPUT_PRESS_MOVE_RADIUS = 50164, INPUT_PRESS_DEFENCE_RADIUS = 50165, INPUT_PRESS_SUPPLY_LINE = 50166, INPUT_PRESS_CURRENT_PATH = 50167,
              INPUT_PRESS_ARMY_CONTROL = 50168;
constexpr int INPUT_PRESS_INFLUENCE_MAP = 50178, INPUT_PRESS_TREATY_MAP = 50185, INPUT_PRESS_NINJA = 50184;
constexpr int INPUT_PRESS_RAISE_CITY = 82046, INPUT_PRESS_LOWER_CITY = 82047, INPUT_PRESS_RAISE_ARMY = 82048, INPUT_PRESS_LOWER_ARMY = 82049;
constexpr int INPUT_PRESS_POLICY_FIRST = 82042, INPUT_PRESS_POLICY_LAST = 82044;
// Clears bits 0 to 2, 19 and 20 and leaves the city's other flags alone.
constexpr int INPUT_PRESS_POLICY_KEEP = static_cast<int>(0xFFE7FFF8u);
// Indexed by the button's distance from INPUT_PRESS_POLICY_FIRST, so the order must follow the
// button ids.
constexpr int INPUT_PRESS_POLICY_SET[] = {0x100001, 0x100002, 0};
constexpr int INPUT_PRESS_TAB_FIRST = 92176, INPUT_PRESS_TAB_LAST = 92178;
constexpr int INPUT_PRESS_CITY_ARMY_ENTRY = 82050;
constexpr int INPUT_PRESS_NINJA_MARK_BASE = 1432301, INPUT_PRESS_NINJA_MARK_SET = 152969;
constexpr int INPUT_PRESS_NOTICE_PICTURE = 3723;
const CPt2i INPUT_PRESS_NOTICE_POS(213, 171), INPUT_PRESS_NOTICE_TEXT_POS(50, 50);
constexpr const char* INPUT_PRESS_KEY_FORTIFIED_AFTER_MOVING = "LOCALTEXT_VRS_WRLD_FORTIFIED_AFTER_HAVING_MOVED_ALREADY";

// The buttons pressed and released by the map's own table (pressed on press, their command on release).
bool InputPressIsPlainButton(int nId)
{
    return nId == 50174 || nId == 50175 || nId == 50176 || (nId >= 50186 && nId <= 50190) || nId == 70193 ||
           nId == 70194;
}

// The list headers, list arrows and the composition's marshal, OK and cancel buttons.
bool InputPressIsPanelButton(int nId)
{
    return (nId >= 92144 && nId <= 92152) || (nId >= 92154 && nId <= 92161) || (nId >= 92163 && nId <= 92173) ||
           nId == 142181 || nId == 142182 || (nId >= 792204 && nId <= 792206);
}

// nCount is the highest offset, not the number of ids: the sprite at nBase + nCount still belongs.
bool InputPressInFamily(int nId, int nBase, int nCount)
{
    return nId >= nBase && nId <= nBase + nCount;
}

} // namespace

// Decides whether a press goes to a button or to the map. A button without the render flag must be
// listed here, or HandleLeftButtonDown hands its press to ClickMap.
bool CDDModeWrld::IsInputButton(const CDDSprite& sprite) const
{
    const int nId = sprite.GetID();
    if (sprite.HasFlags(RENDER_FLAG_BUTTON) || nId == INPUT_PRESS_MINIMAP_SPRITE) return true;
    return (nId >= INPUT_PRESS_MOVE && nId <= INPUT_PRESS_REFILL) || InputPressIsPlainButton(nId) || nId == INPUT_PRESS_INFLUENCE_MAP || nId == INPUT_PRESS_TREATY_MAP ||
           (nId >= 50179 && nId <= 50181) || nId == INPUT_PRESS_NINJA || (nId >= INPUT_PRESS_POLICY_FIRST && nId <= INPUT_PRESS_LOWER_ARMY) ||
           InputPressIsPanelButton(nId) || (nId >= INPUT_PRESS_TAB_FIRST && nId <= INPUT_PRESS_TAB_LAST) || nId == 1342222 ||
           (nId >= 1392291 && nId <= 1392295) || (nId >= 792197 && nId <= 792201) ||
           InputPressInFamily(nId, STATUS_FLAG_FIRST, CITY_FIRE_BASE - STATUS_FLAG_FIRST - 1) ||
           InputPressInFamily(nId, 92180, MAX_PERSON_ID) || InputPressInFamily(nId, 192184, MAX_PERSON_ID) ||
           InputPressInFamily(nId, INPUT_PRESS_CITY_ARMY_ENTRY, MAX_ARMY_ID);
}

// Tries the targets in a fixed order: troop slider, plain map, status flag, army info panel,
// minimap, then the other buttons. The slider and status flag steps do not end the handling, while
// the others return. Every path ends in the default window procedure.
MSG_RESULT CDDModeWrld::HandleLeftButtonDown(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                             MSG_LPARAM lParam)
{
    const CPt2i point(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    CDDSprite* pSprite = GetSpriteAtPoint(point);
    // The track is looked up by id and not taken from the sprite under the pointer, so a press
    // that lands on the knob lying over it counts as well.
    if (CDDSprite* pTrack = InputSprite(INPUT_PRESS_SLIDER_TRACK); pTrack && pTrack->ContainsPoint(point, true)) {
        if (CDDSprite* pKnob = InputSprite(INPUT_PRESS_SLIDER_KNOB)) {
            // Keeps the pointer position between the track's two ends; the knob's left edge then
            // sits 9 pixels before it, so x = 300 puts the knob at 291.
            const int x = std::clamp(point.x, pTrack->GetX(), pTrack->GetX() + pTrack->GetWidth());
            pKnob->SetX(x - INPUT_PRESS_KNOB_OFFSET);
            OnDivisionSliderDrag(INPUT_PRESS_SLIDER_KNOB);
            // Dragging starts only if the moved knob really lies under the pointer.
            if (pKnob->ContainsPoint(point, true)) m_nDragSpriteId = INPUT_PRESS_SLIDER_KNOB;
        }
    }
    auto* pScroll = dynamic_cast<CDDScrollScene*>(GetScene());
    // The minimap counts as a button, its frame and dots included.
    const bool bOnMiniMap = pScroll && pScroll->HasMiniMap() && pScroll->GetMiniMapRect().Contains(point);
    if (!bOnMiniMap && (!pSprite || !IsInputButton(*pSprite))) {
        ClickMap(pSprite);
        return PLAT_DefWindowProc(hWindow, nMessage, wParam, lParam);
    }
    // A press on a button or the minimap calls off the path planned for the selected army, and the
    // display is refreshed at once to match.
    if (m_pSelectedArmy) {
        DropPlannedPath(*m_pSelectedArmy);
        ShowPlannedPath(m_pSelectedArmy);
    }
    // -1 stands for no sprite, possible here only on the minimap, and matches none of the id
    // ranges below.
    const int nId = pSprite ? pSprite->GetID() : -1;
    // The count makes CITY_FIRE_BASE - 1 the last id of the family. Such a press centres the view
    // on the capital of the selected city's clan and selects that capital's id.
    if (InputPressInFamily(nId, STATUS_FLAG_FIRST, CITY_FIRE_BASE - STATUS_FLAG_FIRST - 1) && !m_bArmyPanelOpen) {
        const CNation* pClan = m_pSelectedCity ? m_pSelectedCity->GetNation() : nullptr;
        const CCastle* pCapital = pClan ? pClan->GetCapital() : nullptr;
        auto* pScene = dynamic_cast<CDDScrollScene*>(GetScene());
        if (pCapital && pScene) {
            pScene->CenterOn(pCapital->GetPosition());
            m_nSelectedCityId = pCapital->m_nId;
        }
    }
    if (m_bArmyInfoPanelUp && PressArmyInfoButton(nId)) return PLAT_DefWindowProc(hWindow, nMessage, wParam, lParam);
    if (bOnMiniMap) {
        // pScroll cannot be null here, since bOnMiniMap is true only with a scroll scene. With a
        // panel open or sliding the press is still used up, but the view stays put.
        if (IsMapInputFree()) pScroll->CenterOnMiniMapPoint(pScroll->ScreenToMiniMap(point));
        return PLAT_DefWindowProc(hWindow, nMessage, wParam, lParam);
    }
    if (pSprite && !pSprite->IsHidden()) PressMapButton(*pSprite, point);
    return PLAT_DefWindowProc(hWindow, nMessage, wParam, lParam);
}

// True means the press is used up, even if nothing could be done; false lets the caller try the
// minimap and the map buttons.
bool CDDModeWrld::PressArmyInfoButton(int nId)
{
    const bool bCommand = nId == INPUT_PRESS_MOVE || nId == INPUT_PRESS_DISBAND || nId == INPUT_PRESS_GO_HOME || nId == INPUT_PRESS_FORTIFY || nId == INPUT_PRESS_REFILL;
    const bool bToggle = nId >= INPUT_PRESS_MOVE_RADIUS && nId <= INPUT_PRESS_ARMY_CONTROL;
    if (!bCommand && !bToggle) return false;
    CWorldArmy* pArmy = m_pSelectedArmy;
    if (!pArmy) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld: army button %d pressed with no army shown: nothing done\n", nId);
        return true;
    }
    if (nId == INPUT_PRESS_MOVE) {
        // A second press on Move leaves the mode. Entering it needs an army that is not fortified
        // and is in the player's hand; leaving it has no such condition.
        if (SpriteColumn(INPUT_PRESS_MOVE) == 1) {
            SetSpriteColumn(INPUT_PRESS_MOVE, 0);
            m_bArmyMoveMode = false;
        } else if (!pArmy->m_bFortified && IsArmyInPlayersHand(*pArmy)) {
            // The army is marked as sent by the Move button once the click orders its march: a press called off
            // leaves the order it walks on as it was.
            m_bArmyMoveMode = true;
            SetSpriteColumn(INPUT_PRESS_MOVE, 1);
        }
    } else if (nId == INPUT_PRESS_FORTIFY) {
        PressFortify(*pArmy);
    } else if (bCommand) {
        // Disband, go home and refill only show as pressed here; no order is given on the press.
        SetSpriteColumn(nId, 1);
    } else {
        PressDisplayToggle(nId, *pArmy);
    }
    return true;
}

// Switches between fortified and not. An army may always leave the state, but enters it only once
// its progress has reached the required time.
void CDDModeWrld::PressFortify(CWorldArmy& army)
{
    if (!army.m_bFortified && army.m_dFortifyProgress < army.m_dFortifyTime) {
        auto pNotice = std::make_unique<CDDDlgClickableImage>(INPUT_PRESS_NOTICE_PICTURE, INPUT_PRESS_NOTICE_POS, CPt2i(-1, -1), nullptr,
                                                              INPUT_PRESS_KEY_FORTIFIED_AFTER_MOVING, INPUT_PRESS_NOTICE_TEXT_POS);
        pNotice->m_nEventTextIndex = GetEventTextIndex(INPUT_PRESS_KEY_FORTIFIED_AFTER_MOVING);
        QueueEventDialog(std::move(pNotice), INPUT_PRESS_KEY_FORTIFIED_AFTER_MOVING);
        return;
    }
    // Cleared in both directions, so an army that gives up its fortification has to build up the
    // full time again before the next one.
    army.m_dFortifyProgress = 0.0;
    army.m_bFortified = army.m_bFortified ? 0 : 1;
    SetSpriteColumn(INPUT_PRESS_FORTIFY, army.m_bFortified ? 1 : 0);
    if (army.m_bFortified) {
        // A fortified army does not march, so its planned path and the drawn lines go before its
        // sprites are updated.
        DropPlannedPath(army);
        ClearPathLines();
        UpdateArmySprites(&army, nullptr);
    } else {
        FaceArmyAlongPath(army);
    }
    // Move mode ends either way, so that a march begun before the switch is not ordered by the
    // next click.
    SetSpriteColumn(INPUT_PRESS_MOVE, 0);
    m_bArmyMoveMode = false;
    // If the defence radius is on display, it is drawn again for the army's new state.
    if (SpriteColumn(INPUT_PRESS_DEFENCE_RADIUS) == 1) ShowDefenseRadius(&army);
}

void CDDModeWrld::PressDisplayToggle(int nId, CWorldArmy& army)
{
    // Read before any column changes, because the button's column is the only record of its state;
    // a missing sprite counts as off.
    const bool bOn = SpriteColumn(nId) != 1;
    if (nId == INPUT_PRESS_ARMY_CONTROL) {
        // Control changes only for the player's own army with a base castle. The test comes before
        // the column is set, so a refused press leaves the button as it was.
        if (army.GetNationID() != GetPlayerNationID() || !army.m_pBaseCastle) return;
        SetSpriteColumn(nId, bOn ? 1 : 0);
        army.m_bAutomatic = army.m_bAutomatic ? 0 : 1;
        if (army.m_bAutomatic) {
            // From now on the computer orders its marches.
            army.m_nStoredA = 0;
            // Covers 50164 to 50167, the four display buttons, and stops before the control button
            // itself, which keeps the column just set.
            for (int nToggle = INPUT_PRESS_MOVE_RADIUS; nToggle <= INPUT_PRESS_CURRENT_PATH; ++nToggle) SetSpriteColumn(nToggle, 0);
            HideRangeMarkers();
            HideRouteMarkers();
            ClearPathLines();
        }
        UpdateArmySprites(&army, nullptr);
        return;
    }
    SetSpriteColumn(nId, bOn ? 1 : 0);
    switch (nId) {
    case INPUT_PRESS_MOVE_RADIUS:
        if (bOn)
            ShowMovementRadius(&army);
        else
            HideRangeMarkers();
        break;
    case INPUT_PRESS_DEFENCE_RADIUS:
        if (bOn)
            ShowDefenseRadius(&army);
        else
            HideRouteMarkers();
        break;
    case INPUT_PRESS_SUPPLY_LINE:
        m_bShowSupplyLine = bOn;
        if (CDDScene* pScene = WorkScene()) CWrldSupply::ShowSupplyLine(*pScene, &army, bOn, m_nPathDotCount2);
        break;
    default:
        // The current-path button shows or leaves out the planned path; the preview stays either way.
        ShowPlannedPath(&army);
        break;
    }
}

// Sends a visible button's press to its action by id; the first matching branch wins. Many buttons
// only take column 1, the pressed look, here.
void CDDModeWrld::PressMapButton(CDDSprite& sprite, const CPt2i& point)
{
    (void)point;
    const int nId = sprite.GetID();
    const bool bFree = IsMapInputFree();
    // Unlike bFree, this allows an open panel, since the raise and lower buttons must work in both
    // states; it also needs a selected city.
    const bool bPanelsStill = !m_bArmyPanelSliding && !m_bCityPanelSliding && m_nSelectedCityId != -1;
    if (InputPressIsPlainButton(nId)) {
        if (bFree) sprite.SetCol(1);
    } else if (nId == INPUT_PRESS_INFLUENCE_MAP || nId == INPUT_PRESS_TREATY_MAP || nId == INPUT_PRESS_NINJA) {
        if (bFree) PressToggleButton(nId);
    } else if (nId >= 50179 && nId <= 50181) {
        if (bFree) OnOverlayButton(&sprite);
    } else if (nId == INPUT_PRESS_RAISE_CITY || nId == INPUT_PRESS_LOWER_CITY || nId == INPUT_PRESS_RAISE_ARMY || nId == INPUT_PRESS_LOWER_ARMY) {
        // The city pair has the two lower ids, so one comparison tells which panel is meant.
        const bool bRaised = nId <= INPUT_PRESS_LOWER_CITY ? m_bCityPanelOpen : m_bArmyPanelOpen;
        const bool bRaising = nId == INPUT_PRESS_RAISE_CITY || nId == INPUT_PRESS_RAISE_ARMY;
        // A button reacts only if it would change something: raise for a lowered panel, lower for
        // a raised one.
        if (bPanelsStill && bRaised != bRaising) sprite.SetCol(1);
    } else if (InputPressIsPanelButton(nId)) {
        sprite.SetCol(1);
    } else if (nId >= INPUT_PRESS_TAB_FIRST && nId <= INPUT_PRESS_TAB_LAST) {
        // Sprites 92176 to 92178 become tabs 1 to 3.
        m_nArmyPanelTab = nId - INPUT_PRESS_TAB_FIRST + 1;
        RefreshArmyManagementPanel();
    } else if (nId >= INPUT_PRESS_POLICY_FIRST && nId <= INPUT_PRESS_POLICY_LAST) {
        PressPolicy(nId);
    } else if (InputPressInFamily(nId, INPUT_PRESS_CITY_ARMY_ENTRY, MAX_ARMY_ID)) {
        PressCityArmyEntry(nId);
    } else {
        PressCompositionSprite(nId);
    }
}

// Flips the button first and acts afterwards. The order matters for PressNinja, which reads the
// new state back from the button's column.
void CDDModeWrld::PressToggleButton(int nId)
{
    const bool bOn = SpriteColumn(nId) != 1;
    SetSpriteColumn(nId, bOn ? 1 : 0);
    if (nId == INPUT_PRESS_NINJA) {
        PressNinja();
        return;
    }
    if (bOn) {
        // The influence and treaty buttons exclude each other: switching one on releases the
        // other.
        SetSpriteColumn(nId == INPUT_PRESS_INFLUENCE_MAP ? INPUT_PRESS_TREATY_MAP : INPUT_PRESS_INFLUENCE_MAP, 0);
        // The values match CWrldInfluenceDisplay's DISPLAY_INFLUENCE and DISPLAY_TREATY. The map
        // is redrawn only when a button goes on.
        m_nInfluenceDisplay = nId == INPUT_PRESS_INFLUENCE_MAP ? 1 : 2;
        UpdateInfluenceMap();
    }
    ShowPointerMarker(bOn);
}

// Shows or hides a mark at each city where the player's clan has a spy. Marks are created when
// first needed and afterwards only change visibility.
void CDDModeWrld::PressNinja()
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    if (!pScene || !m_pCampaignData) return;
    const bool bShown = SpriteColumn(INPUT_PRESS_NINJA) == 1;
    const CNation* pPlayer = m_pCampaignData->m_NationList.FindByID(GetPlayerNationID());
    for (const CCastle* pCity : m_pCampaignData->m_CastleList) {
        // The range test keeps the mark's id, base plus city id, inside its own family.
        if (!pCity || pCity->m_nId < 0 || pCity->m_nId > MAX_CITY_INDEX || !pCity->HasSpyFromNation(pPlayer)) continue;
        const int nId = INPUT_PRESS_NINJA_MARK_BASE + pCity->m_nId;
        CDDSprite* pMark = pScene->GetSprite(nId);
        if (!pMark) {
            const CDDSprite* pFlag = pScene->GetSprite(pCity->m_nId + CWrldCastleFlags::FLAG_BASE);
            // The city's flag gives the position if it has one, otherwise the city itself. The
            // mark is shifted from there: a flag at (400, 300) puts it at (423, 259).
            const CPt2i at = pFlag ? CPt2i(pFlag->GetX(), pFlag->GetY()) : pCity->GetPosition();
            pMark = pScene->NewFieldSprite1(INPUT_PRESS_NINJA_MARK_SET, nId, at.x + 23, at.y - 41, -1);
            // If no sprite could be made, this city goes without a mark and the loop carries on.
            if (!pMark) continue;
        }
        pMark->SetVisible(bShown);
    }
}

void CDDModeWrld::PressPolicy(int nId)
{
    // The three buttons work as one choice, and their columns change even when no city is
    // selected.
    for (int nPolicy = INPUT_PRESS_POLICY_FIRST; nPolicy <= INPUT_PRESS_POLICY_LAST; ++nPolicy) SetSpriteColumn(nPolicy, nPolicy == nId ? 1 : 0);
    if (!m_pSelectedCity) return;
    // Old choice bits are cleared before the new ones go in: flags 0x180104 with button 82043
    // become 0x100, then 0x100102.
    m_pSelectedCity->m_nPolicyFlags = (m_pSelectedCity->m_nPolicyFlags & INPUT_PRESS_POLICY_KEEP) | INPUT_PRESS_POLICY_SET[nId - INPUT_PRESS_POLICY_FIRST];
}

// At most one army entry stays pressed; pressing the same one again releases it.
void CDDModeWrld::PressCityArmyEntry(int nId)
{
    const int nArmyId = nId - INPUT_PRESS_CITY_ARMY_ENTRY;
    CWorldArmy* pArmy = m_pCampaignData ? m_pCampaignData->m_ArmyList.FindByID(nArmyId) : nullptr;
    if (!pArmy) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld: the city's army entry %d names army %d, which is gone\n", nId,
                  nArmyId);
        return;
    }
    // Read before the loop, which leaves this entry out and clears those of the other armies.
    const bool bPressed = SpriteColumn(nId) != 1;
    for (const CWorldArmy* pOther : m_pCampaignData->m_ArmyList)
        if (pOther && pOther != pArmy) SetSpriteColumn(INPUT_PRESS_CITY_ARMY_ENTRY + pOther->m_nId, 0);
    SetSpriteColumn(nId, bPressed ? 1 : 0);
    // Called for a release as well as for a press, after the columns have been set, so the entry's
    // column already shows which of the two it was.
    SelectExistingArmy(nId);
}

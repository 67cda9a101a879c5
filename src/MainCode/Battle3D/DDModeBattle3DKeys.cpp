// CDDModeBattle3D: the battle's keys (speed, zoom, camera, help, pause, division hot keys and the letter
// commands), the minimap switch, ESC and the ESC menu's way out of a battle with a remote player.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include <algorithm>
#include <cstdio>

#include "Engine/DDCmb.h"
#include "Engine/DDScene.h"
#include "Engine/Renderer.h"
#include "Engine/TextBlock.h"
#include "Engine3D/3DScrollScene.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battle3D/BattleSceneIds.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DlgHelp.h"
#include "MainCode/Shell/DDDlgEscMenu.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Order.h"
#include "MainCode/Units/OrderInformation.h"
#include "MainCode/Units/Unit.h"
#include "Platform/Cursor.h"
#include "Platform/MessageCodes.h"
#include "Sound/SoundX.h"
#include "System/Log.h"

namespace {

constexpr int KEYS_HELP_KIND_BATTLE = 4;
// The slots run from 0 to 11: the digits 1 to 9, then 0, then the minus and plus keys beside them,
// as GetHotkeySlot maps them.
constexpr int KEYS_HOTKEY_COUNT = 12;
constexpr int KEYS_SPEED_STEP = 10;
constexpr int KEYS_ZOOM_STEP = 5;
constexpr float KEYS_TURN_STEP = 2.0f;
constexpr const char* KEYS_PAUSED_PICTURE = "images\\bttl\\bttl_icon_paused_multiplay_game.bmp";
const CPt2i KEYS_PAUSED_AT(974, 547);
// The first (army) and second (division) panels' sprites, unpressed by ESC.
constexpr int KEYS_FIRST_PANEL_SPRITES[2] = {5, 13};
constexpr int KEYS_SECOND_PANEL_SPRITES[2] = {121, 129};

// The orders a letter waits with for its target (or gives at once): letter, sound, kind.
struct SLetterOrder
{
    // Upper case only, because HandleChar folds the typed letter before it compares.
    char cLetter;
    int nSound;
    int nKind;
    // True for an order that needs no target: it is issued on the key press instead of waiting for
    // a click on the field.
    bool bAtOnce;
};
// The sounds and kinds repeat those of the order buttons in HandleLButtonDown, where 0x40 and
// 0x100 are likewise the two kinds given without a target. A change to one input path has to be
// made in the other as well, or key and button will differ.
constexpr SLetterOrder KEYS_LETTER_ORDERS[] = {
    {'A', 23, 0x2, false},  {'C', 21, 0x1, false},  {'D', 25, 0x200, false}, {'M', 27, 0x10, false},
    {'S', 24, 0x80, false}, {'G', 22, 0x40, true}, {'R', 26, 0x100, true},
};

void KeysPlaySound(int nSound)
{
    if (CSoundX* pSound = GAME_GetSound()) pSound->Play(nSound, false, SOUNDX_FULL_LEVEL, SOUNDX_FULL_LEVEL);
}

void KeysSetShown(CDDScene& scene, int nId, bool bShown)
{
    if (CDDSprite* pSprite = scene.GetSprite(nId)) pSprite->SetVisible(bShown);
}

// Both ends of the range are included. The cast gives null for a missing sprite and for one that
// is not a button, so gaps in the range are skipped.
void KeysUnpress(CDDScene* pScene, const int (&range)[2])
{
    if (pScene == nullptr) return;
    for (int nId = range[0]; nId <= range[1]; ++nId)
        if (auto* pButton = dynamic_cast<CDDCmb*>(pScene->GetSprite(nId))) pButton->SetPressed(false);
}

} // namespace

// True means that the message was a key message, even if the key itself does nothing;
// SpecificHandleMessage then skips its mouse switch and goes straight to the base class. Without a
// scroll scene no key is taken.
bool CDDModeBattle3D::HandleBattleKeyMessage(uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM /*lParam*/)
{
    if (GetScrollScene() == nullptr) return false;
    switch (nMessage) {
    case MSG_KEYDOWN: HandleKeyDown(static_cast<int>(wParam)); return true;
    case MSG_KEYUP: OnKeyUp(static_cast<int>(wParam)); return true;
    case MSG_CHAR: HandleChar(static_cast<int>(wParam)); return true;
    default: return false;
    }
}

bool CDDModeBattle3D::IsRecordingKey(uint32_t nMessage, MSG_WPARAM wParam) const
{
    return nMessage == MSG_KEYDOWN && wParam == VK_F12;
}

// The key '3' gives slot 2 and '0' gives slot 9, following the order of the keys on the keyboard.
// A result of -1 means that the key is no hot key, and callers must test for it before indexing.
int CDDModeBattle3D::GetHotkeySlot(int nVirtualKey)
{
    if (nVirtualKey >= '1' && nVirtualKey <= '9') return nVirtualKey - '1';
    if (nVirtualKey == '0') return 9;
    if (nVirtualKey == VK_OEM_MINUS) return 10;
    if (nVirtualKey == VK_OEM_PLUS) return 11;
    return -1;
}

void CDDModeBattle3D::HandleKeyDown(int nVirtualKey)
{
    C3DScrollScene* pScene = GetScrollScene();
    COptionsInfo* pOptions = GAME_GetOptions();
    switch (nVirtualKey) {
    // The two modifier flags are kept from key down to key up, since the other key messages carry
    // no modifier state. The zoom keys and the division hot keys read them.
    case VK_SHIFT: m_bShiftHeld = true; return;
    case VK_CONTROL: m_bCtrlHeld = true; return;
    case VK_PRIOR:
    case VK_NEXT: {
        // The value is the time between ticks, so Page Up shortens it and speeds the battle up. A
        // step that would cross a limit is refused, not clamped: 5 above the minimum, Page Up
        // changes nothing.
        const int nInterval = m_nTickInterval + (nVirtualKey == VK_PRIOR ? -KEYS_SPEED_STEP : KEYS_SPEED_STEP);
        if (nInterval < MIN_TICK_INTERVAL || nInterval > MAX_TICK_INTERVAL) return;
        m_nTickInterval = nInterval;
        // The options must follow, because OnEscMenuClosed reads the speed back from them;
        // otherwise opening and closing the menu would undo the change made here.
        if (pOptions != nullptr) pOptions->m_nGameSpeed = nInterval;
        return;
    }
    case VK_SUBTRACT:
        if (pScene == nullptr) return;
        if (m_bCtrlHeld) pScene->SetZoom(static_cast<int>(m_fZoomMin), false);
        else pScene->ZoomBy(-KEYS_ZOOM_STEP);
        return;
    case VK_ADD:
        if (pScene == nullptr) return;
        if (m_bCtrlHeld) pScene->ZoomBy(static_cast<int>(m_fZoomMax));
        else if (m_bShiftHeld) pScene->SetZoom(static_cast<int>(m_fZoomMin + 0.1f * (m_fZoomMax - m_fZoomMin)), false);
        else pScene->ZoomBy(KEYS_ZOOM_STEP);
        return;
    case VK_F1: ShowDialog(std::make_unique<CDlgHelp>(KEYS_HELP_KIND_BATTLE)); return;
    // These are F3 and F4; F3 passes true and F4 false.
    case VK_F1 + 2:
    case VK_F1 + 3:
        if (pScene != nullptr) pScene->SetCameraPreset(nVirtualKey == VK_F1 + 2);
        return;
    case VK_PAUSE: {
        // A battle between two players ignores the Pause key.
        if (m_BattleInfo.m_nGameKind == GAME_KIND_TWO_PLAYERS || GetScene() == nullptr) return;
        // An image dialog that is already up is told to close before the next is queued, so
        // repeated presses do not pile up pause pictures on the screen.
        if (auto* pOpen = dynamic_cast<CDDDlgClickableImage*>(GetDialog()))
            if (pOpen->GetDialogID() == DIALOG_ID_CLICKABLE_IMAGE) pOpen->SetClosing(true);
        auto pPaused = std::make_unique<CDDDlgClickableImage>(
            (std::string(GAME_GetDataPrefix()) + KEYS_PAUSED_PICTURE).c_str(), KEYS_PAUSED_AT);
        pPaused->m_bCloseOnAnyKey = 1;
        pPaused->m_bCloseOnRightClick = 1;
        pPaused->SetModal(true);
        // The queue takes ownership and pPaused is null afterwards, so the dialog has to be fully
        // set up before this line.
        m_PendingDialogs.Push(std::move(pPaused));
        return;
    }
    default: break;
    }
    // Digits and the two keys beside them are typed into an open chat line, not taken as hot keys.
    const int nSlot = GetHotkeySlot(nVirtualKey);
    if (nSlot >= 0 && !m_bChatEntryOpen) UseDivisionHotkey(nSlot);
}

void CDDModeBattle3D::OnKeyUp(int nVirtualKey)
{
    if (nVirtualKey == VK_SHIFT) m_bShiftHeld = false;
    if (nVirtualKey == VK_CONTROL) m_bCtrlHeld = false;
}

// Selects the division stored in the slot and brings the camera to it. With Ctrl held it is added
// to the selection and the camera stays. Nothing happens if the division is not found in the local
// army or its portrait is missing or hidden.
void CDDModeBattle3D::UseDivisionHotkey(int nSlot)
{
    if (nSlot < 0 || nSlot >= KEYS_HOTKEY_COUNT || nSlot >= static_cast<int>(m_DivisionHotkeys.size())) return;
    const int n = m_DivisionHotkeys[static_cast<size_t>(nSlot)];
    const CArmy* pArmy = m_pBattlefield ? m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot) : nullptr;
    const CDivision* pDivision = pArmy ? pArmy->GetDivisionById(n) : nullptr;
    const CDDSprite* pPortrait = GetPanelPortrait(n);
    if (pDivision == nullptr || pPortrait == nullptr || pPortrait->IsHidden()) return;
    C3DScrollScene* pScene = GetScrollScene();
    if (!m_bCtrlHeld && pScene != nullptr) {
        const CRect& field = pScene->GetFieldRect();
        // Division positions count from the field's own corner, while the camera takes scene
        // coordinates. With the field's left edge at 500, a division at x 120 is centred at 620.
        pScene->CentreOnPoint(pDivision->GetPosition() + CPt2i(field.left, field.top));
    }
    SelectDivision(n, true, !m_bCtrlHeld);
}

void CDDModeBattle3D::HandleChar(int nChar)
{
    const bool bNetwork = m_BattleInfo.m_nGameKind == GAME_KIND_TWO_PLAYERS;
    // This test comes before all others: an open chat line takes every character, so that typing a
    // word gives no orders and switches nothing.
    if (bNetwork && m_bChatEntryOpen) {
        HandleChatChar(nChar);
        return;
    }
    CDDScene* pScene = GetScene();
    if (!bNetwork && (nChar == 'P' || nChar == 'p')) {
        // Upper case raises the number of actions per rendered frame and lower case lowers it,
        // never below 1. From 2, 'p' gives 1, and the "FFx" text is hidden again since the battle
        // runs at its normal rate.
        m_nActionsPerRender = std::clamp(m_nActionsPerRender + (nChar == 'P' ? 1 : -1), 1, MAX_ACTIONS_PER_RENDER);
        if (CTextBlock* pText = pScene ? pScene->GetText(5) : nullptr) {
            char szText[16];
            std::snprintf(szText, sizeof szText, "FFx%d", m_nActionsPerRender);
            pText->SetText(szText);
            if (m_nActionsPerRender > 1) pText->RemoveFlags(RENDER_FLAG_HIDDEN);
            else pText->AddFlags(RENDER_FLAG_HIDDEN);
        }
    }
    const char c = static_cast<char>(nChar >= 'a' && nChar <= 'z' ? nChar - 'a' + 'A' : nChar);
    for (const SLetterOrder& order : KEYS_LETTER_ORDERS) {
        if (order.cLetter != c) continue;
        // An order letter without a selection ends here, leaving any waiting army order untouched.
        if (m_SelectedDivisions.empty()) return;
        KeysPlaySound(order.nSound);
        m_DivisionOrder.m_bAwaitingTarget = !order.bAtOnce;
        m_DivisionOrder.m_bDraggingFacing = false;
        // The kind must be stored before IssueDivisionOrders runs below, as the call is not given
        // it.
        m_nDivisionOrderKind = order.nKind;
        SetBattleCursor(order.bAtOnce ? PLAT_CURSOR_ARROW : PLAT_CURSOR_CROSS);
        if (order.bAtOnce) IssueDivisionOrders(true);
        return;
    }
    C3DScrollScene* pScroll = GetScrollScene();
    switch (c) {
    case 'Y': GiveWaitingOrderInPlace(); break;
    case 'T':
        if (bNetwork) OpenChatEntry();
        break;
    case 'F': m_bShowFPS = !m_bShowFPS; break;
    case 'V': m_bRestrictedView = !m_bRestrictedView; break;
    case '/':
    case '?':
        m_bMiniMapVisible = !m_bMiniMapVisible;
        // SetMiniMapVisible only applies the state to the sprites and units; the flag itself is
        // flipped by the caller.
        SetMiniMapVisible(m_bMiniMapVisible);
        break;
    case ',':
    case '<':
    case '.':
    case '>':
        if (pScroll != nullptr) {
            COrientation heading = pScroll->GetCameraOrientation();
            heading.SetAngle(heading.GetAngle() + (c == ',' || c == '<' ? -KEYS_TURN_STEP : KEYS_TURN_STEP));
            pScroll->SetHeading(heading);
        }
        break;
    default: break;
    }
}

// Completes an order that waits for its target by using the place where the troops already stand,
// so no click is needed. A waiting division order comes first; the army order is looked at only
// when no division order waits or no division is selected.
void CDDModeBattle3D::GiveWaitingOrderInPlace()
{
    CArmy* pArmy = m_pBattlefield ? m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot) : nullptr;
    if (m_DivisionOrder.m_bAwaitingTarget && !m_SelectedDivisions.empty()) {
        CPt2i sum(0, 0);
        double dAngles = 0.0;
        int nCount = 0;
        const CDivision* pOnly = nullptr;
        for (int n : m_SelectedDivisions)
            if (const CDivision* pDivision = pArmy ? pArmy->GetDivisionById(n) : nullptr) {
                sum = sum + pDivision->GetPosition();
                dAngles += pDivision->GetFacing().GetAngle();
                pOnly = pDivision;
                ++nCount;
            }
        // If none of the selected divisions can be found, the order goes on waiting; this also
        // keeps the divisions below from dividing by zero.
        if (nCount == 0) return;
        if (nCount == 1) {
            m_DivisionOrder.m_Facing = pOnly->GetFacing();
        } else {
            m_DivisionOrder.m_Facing.SetAngle(static_cast<float>(dAngles / nCount));
            m_DivisionOrder.m_bKey = true;
        }
        // The target is the mean position: divisions at (100, 200) and (300, 400) give (200, 300).
        // A single division gets its own position and keeps its exact facing.
        m_DivisionOrder.m_ptTarget = CPt2i(sum.x / nCount, sum.y / nCount);
        // The waiting state ends before the order is issued, so the next click on the field is not
        // taken as a second target.
        m_DivisionOrder.m_bAwaitingTarget = false;
        m_DivisionOrder.m_bDraggingFacing = false;
        SetBattleCursor(PLAT_CURSOR_ARROW);
        IssueDivisionOrders(false);
        return;
    }
    if (m_LocalArmyOrder.m_bAwaitingTarget && pArmy != nullptr) {
        m_LocalArmyOrder.m_ptTarget = pArmy->CalculatePosition();
        m_LocalArmyOrder.m_Facing = pArmy->m_Facing;
        m_LocalArmyOrder.m_bAwaitingTarget = false;
        m_LocalArmyOrder.m_bDraggingFacing = false;
        SetBattleCursor(PLAT_CURSOR_ARROW);
        IssueLocalArmyOrder();
    }
}

void CDDModeBattle3D::SetMiniMapVisible(bool bVisible)
{
    C3DScrollScene* pScene = GetScrollScene();
    if (pScene == nullptr) return;
    KeysSetShown(*pScene, 295, bVisible);
    KeysSetShown(*pScene, 294, bVisible);
    // The dots follow their flag at the next drawn frame; hidden now so that none lingers.
    if (m_pBattlefield)
        for (CUnit* pUnit : m_pBattlefield->GetUnits()) {
            pUnit->m_bMarkerVisible = bVisible;
            if (!bVisible && pUnit->m_pMapMarker != nullptr) pUnit->m_pMapMarker->SetVisible(false);
        }
    for (int nId = 297; nId <= 305; ++nId) KeysSetShown(*pScene, nId, bVisible);
    const CArmy* pArmy = m_pBattlefield ? m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot) : nullptr;
    for (int k = 0; k < PORTRAIT_COUNT; ++k) {
        CDDSprite* pArrow = pScene->GetSprite(BATTLE_RESERVE_MARKER_SPRITE_FIRST + k);
        if (pArrow == nullptr) continue;
        const CDivision* pDivision = pArmy ? pArmy->GetDivisionById(k) : nullptr;
        if (pDivision == nullptr) break;
        const CDDSprite* pPortrait = GetPanelPortrait(k);
        // An arrow needs more than the map being on: its division's portrait must be showing and
        // the division must not be routed. Switching the map back on therefore does not bring back
        // arrows of routed divisions.
        pArrow->SetVisible(bVisible && pPortrait != nullptr && !pPortrait->IsHidden() && !pDivision->m_bRouted);
    }
    pScene->SetViewConeShown(bVisible);
    pScene->RefreshMiniMapView();
}

// --- ESC ---

bool CDDModeBattle3D::IsFirstPanelOpen() const
{
    const CPendingLocalArmyOrder& o = m_LocalArmyOrder;
    // An order still waiting for its target or being turned counts as open too, so ESC cancels it
    // even when no panel is on screen.
    return o.m_bPanelOpen || o.m_bAwaitingTarget || o.m_bDraggingFacing || IsPanelShown(m_ArmyPanel);
}

bool CDDModeBattle3D::IsSecondPanelOpen() const
{
    const CPendingDivisionOrder& o = m_DivisionOrder;
    return o.m_bPanelOpen || o.m_bAwaitingTarget || o.m_bDraggingFacing || IsPanelShown(m_DivisionPanel);
}

void CDDModeBattle3D::CloseFirstPanel()
{
    HideArmyFormationPanel();
    // The buttons are released here because no mouse release may follow an ESC, and they would
    // stay drawn as pressed.
    KeysUnpress(GetScene(), KEYS_FIRST_PANEL_SPRITES);
    CancelLocalArmyOrder();
    SetBattleCursor(PLAT_CURSOR_ARROW);
}

void CDDModeBattle3D::CloseSecondPanel()
{
    HideDivisionFormationPanel();
    KeysUnpress(GetScene(), KEYS_SECOND_PANEL_SPRITES);
    CancelDivisionOrder();
    // A division order waiting for its target shows the cross cursor, so the arrow has to be put
    // back.
    SetBattleCursor(PLAT_CURSOR_ARROW);
}

bool CDDModeBattle3D::IsEscBlocked() const
{
    return m_bChatEntryOpen || m_bBattleOver || m_bLeaving;
}

// Each press undoes one thing: the army panel or order first, then the division's, so with both
// open two presses are needed. True means that ESC has been used up here. The blocking states are
// tested last and so do not stop a panel from closing.
bool CDDModeBattle3D::HandleEscapeFirst()
{
    if (!IsEscapeAllowed()) {
        SetNextMode(MODE_MAIN_MENU);
        return true;
    }
    if (IsFirstPanelOpen()) {
        CloseFirstPanel();
        return true;
    }
    if (IsSecondPanelOpen()) {
        CloseSecondPanel();
        return true;
    }
    return IsEscBlocked();
}

void CDDModeBattle3D::OnEscMenuClosed(CDDDialog* pEscMenu)
{
    // The menu's options may have changed the game speed and the scroll speed.
    if (const COptionsInfo* pOptions = GAME_GetOptions()) {
        // Whole-number division: a scroll speed of 42 gives 8, and one below 5 gives 0.
        m_nKeyScrollInterval = pOptions->m_nScrollSpeed / 5;
        m_nTickInterval = pOptions->m_nGameSpeed;
    }
    CDDMode::OnEscMenuClosed(pEscMenu);
    MP_SendEscMenuState(false);
}

void CDDModeBattle3D::RunPlayerSteps(uint32_t dwNow)
{
    // Chat is handled only in a battle between two players, while the popup step runs in every
    // kind of battle.
    if (m_BattleInfo.m_nGameKind == GAME_KIND_TWO_PLAYERS) ProcessChat(dwNow);
    ShowNextPopup();
}
// --- end of ESC ---

// CDDModeBattle3D: the battle's mouse: the message dispatcher, the hit tests of a click in their order (the
// minimap, the sprites, the units, the ground), selection by click and rubber band, the order gestures (button,
// target, facing drag) and the army order buttons, and the camera's drags, buttons and wheel. Orders go only
// through RoutePlayerOrder; the rest changes nothing the simulation reads, but for the special cheat click,
// which a replay, a recording or a network battle never allows.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include <algorithm>
#include <cstdio>

#include "Engine/DDCmb.h"
#include "Engine/DDSprite.h"
#include "Engine/Renderer.h"
#include "Engine/TextBlock.h"
#include "Engine3D/3DScrollScene.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Dialogs/DlgBttlDivInfo.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Order.h"
#include "MainCode/Units/OrderInformation.h"
#include "MainCode/Units/Unit.h"
#include "Platform/Cursor.h"
#include "Platform/MessageCodes.h"
#include "Sound/SoundX.h"
#include "System/Log.h"

namespace {

constexpr int FIRST_ARMY_ORDER_BUTTON = 5;
// The army order buttons that give their order on release (5 to 11); 12 opens the army formation panel.
constexpr int LAST_ARMY_RELEASE_BUTTON = 11;
constexpr int ARMY_FORMATION_BUTTON = 12;
constexpr int ARMY_FORMATION_ORDER = 10;
constexpr int FIRST_DIVISION_ORDER_BUTTON = 121;
constexpr int DIVISION_FORMATION_BUTTON = 128;
constexpr int FIRST_CAMERA_BUTTON = 130;
constexpr int LAST_CAMERA_BUTTON = 138;
constexpr int CAMERA_VIEWS_BUTTON = 22310;
constexpr int PORTRAIT_FIRST = 142;
constexpr int STATUS_ICON_FIRST = 243;
constexpr int SECOND_STATUS_ICON_FIRST = 268;
constexpr int MINIMAP_FRAME = 295;
constexpr int MINIMAP_MARKER_FIRST = 20307;
constexpr int DIVISION_PANEL_FRAME = 20536;
constexpr int POSITION_TEXT = 37;

// The army order buttons 5 to 11: the army order type and its target.
// The sounds of the division order buttons 121 to 128.
constexpr int DIVISION_BUTTON_SOUNDS[] = {27, 21, 23, 24, 25, 22, 26, 20};

// The division a portrait stands for, by the portrait, its two status icons or any icon laid on it; -1 for
// another sprite.
int B3DPortraitDivision(const CDDSprite& sprite)
{
    for (const CDDSprite* p = &sprite; p != nullptr; p = p->GetParent())
        for (int nFirst : {PORTRAIT_FIRST, STATUS_ICON_FIRST, SECOND_STATUS_ICON_FIRST})
            if (p->GetID() >= nFirst && p->GetID() < nFirst + CDDModeBattle3D::PORTRAIT_COUNT) return p->GetID() - nFirst;
    return -1;
}

CDDCmb* B3DButton(const CDDScene& scene, int nId)
{
    CDDSprite* pSprite = scene.GetSprite(nId);
    return pSprite && pSprite->HasFlags(RENDER_FLAG_BUTTON) ? static_cast<CDDCmb*>(pSprite) : nullptr;
}

bool B3DIsShownPressed(const CDDCmb* pButton)
{
    return pButton != nullptr && pButton->GetCol() == BUTTON_COLUMN_HIGHLIGHTED;
}

void B3DSetPressed(const CDDScene& scene, int nId, bool bPressed)
{
    if (CDDCmb* pButton = B3DButton(scene, nId)) pButton->SetPressed(bPressed);
}

} // namespace

void CDDModeBattle3D::SetBattleCursor(int nCursor)
{
    if (CRenderer* pRenderer = GAME_GetRenderer()) pRenderer->SetCursorByName(nCursor);
    else PLAT_SetCursor(nCursor);
}

MSG_RESULT CDDModeBattle3D::SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                                  MSG_LPARAM lParam)
{
    // The keys first (an open chat line takes the characters); then the mouse.
    if (HandleBattleKeyMessage(nMessage, wParam, lParam))
        return CDDMode::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
    switch (nMessage) {
    case MSG_MOUSEMOVE: HandleMouseMove(wParam); break;
    case MSG_LBUTTONDOWN:
        // A formation panel closes on a click outside it before any other hit test; its entries and page
        // buttons are pressed after the other buttons'.
        FormationPanelsLButtonDownFirst(GetMousePosition());
        HandleLButtonDown(wParam);
        FormationPanelsLButtonDownLast(GetMousePosition());
        PressEndButton(GetMousePosition());
        break;
    case MSG_LBUTTONUP:
        HandleLButtonUp(wParam);
        ReleaseEndButton(GetMousePosition());
        break;
    case MSG_RBUTTONDOWN: HandleRButtonDown(wParam); break;
    case MSG_MBUTTONDOWN: m_ptMiddleDragAnchor = CPt2i(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam)); break;
    case MSG_MBUTTONUP: m_ptMiddleDragAnchor = CPt2i(NO_ANCHOR, NO_ANCHOR); break;
    case MSG_MOUSEWHEEL:
        if (C3DScrollScene* pScene = GetScrollScene()) pScene->ZoomBy(GetWheelZoomStep(wParam));
        break;
    default: break;
    }
    return CDDMode::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
}

COrientation CDDModeBattle3D::GetDivisionTargetFacing(const CPt2i& ptTarget) const
{
    const CArmy* pArmy = m_pBattlefield ? m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot) : nullptr;
    if (pArmy == nullptr) return COrientation();
    if (m_SelectedDivisions.size() == 1)
        if (const CDivision* pDivision = pArmy->GetDivisionById(m_SelectedDivisions.front())) {
            if (ptTarget == pDivision->GetPosition()) return pDivision->GetFacing();
            return MATH_GetOrientation(pDivision->GetPosition(), ptTarget);
        }
    return pArmy->m_Facing;
}

namespace {

// The display point of a field point: on the ground, in scene coordinates.
CVec3f B3DDisplayPoint(const CBattlefield& field, const CPt2i& ptField, const CPt2i& corner)
{
    return CVec3f(float(ptField.x + corner.x), float(field.GetAltitude(ptField, true, false, nullptr)),
                  float(ptField.y + corner.y));
}

} // namespace

void CDDModeBattle3D::HandleMouseMove(MSG_WPARAM)
{
    m_bPointerKnown = true;
    C3DScrollScene* pScene = GetScrollScene();
    if (pScene == nullptr || !m_pBattlefield) return;
    RotateCameraByMiddleDrag();
    RotateCameraByMiniMapDrag();
    const CPt2i& pt = GetMousePosition();
    const CFloatRect band = pScene->GetSelectionRect();
    if (band.left != 0.0f || band.top != 0.0f || band.right != 0.0f || band.bottom != 0.0f)
        pScene->SetSelectionRect(band.left, band.top, float(pt.x), float(pt.y));
    if (!m_DivisionOrder.m_bDraggingFacing && !m_LocalArmyOrder.m_bDraggingFacing) return;
    const CPt2i ptField = PickFieldPoint(pt);
    const CPt2i& target = m_DivisionOrder.m_bDraggingFacing ? m_DivisionOrder.m_ptTarget : m_LocalArmyOrder.m_ptTarget;
    const COrientation facing = MATH_GetOrientation(target, ptField);
    if (m_DivisionOrder.m_bDraggingFacing) m_DivisionOrder.m_Facing = facing;
    else m_LocalArmyOrder.m_Facing = facing;
    pScene->SetOrderLine(pScene->GetOrderLineStart(), B3DDisplayPoint(*m_pBattlefield, ptField, GetFieldCorner()));
}

void CDDModeBattle3D::HandleLButtonDown(MSG_WPARAM wParam)
{
    C3DScrollScene* pScene = GetScrollScene();
    if (pScene == nullptr || !m_pBattlefield) return;
    C3DScrollScene& scene = *pScene;
    m_bDivisionPanelPicked = false;
    const bool bControl = (wParam & MK_CONTROL) != 0, bShift = (wParam & MK_SHIFT) != 0;
    const bool bReplay = m_BattleInfo.m_bPlayReplay;
    const CPt2i pt = GetMousePosition();

    // The minimap turns with the view: its sprites are tested where they stand unturned.
    if (scene.HasMiniMap()) {
        const CPt2i ptMap = scene.ScreenToMiniMap(pt, true);
        CDDSprite* pHit = scene.GetSpriteAtPoint(scene.MiniMapToScreen(ptMap), false, nullptr);
        if (pHit != nullptr && pHit->HasFlags(RENDER_FLAG_TURNS_WITH_VIEW)) {
            const int nId = pHit->GetID();
            if (nId == MINIMAP_FRAME) {
                m_ptMiniMapDragAnchor = pt;
            } else if (nId >= MINIMAP_MARKER_FIRST && nId < MINIMAP_MARKER_FIRST + PORTRAIT_COUNT) {
                SelectDivision(nId - MINIMAP_MARKER_FIRST, true, !bControl);
            } else if ((nId >= FIRST_CAMERA_BUTTON && nId <= LAST_CAMERA_BUTTON) || nId == CAMERA_VIEWS_BUTTON) {
                B3DSetPressed(scene, nId, true);
                if (nId != CAMERA_VIEWS_BUTTON) m_nPressedCameraButton = nId;
            } else {
                // The map itself: a waiting order takes its target there at once, else the camera looks there.
                const CPt2i ptField = scene.MiniMapToField(ptMap) - GetFieldCorner();
                if (m_DivisionOrder.m_bAwaitingTarget) {
                    m_DivisionOrder.m_ptTarget = ptField;
                    m_DivisionOrder.m_Facing = GetDivisionTargetFacing(ptField);
                    IssueDivisionOrders(!bControl);
                } else if (m_LocalArmyOrder.m_bAwaitingTarget) {
                    const CArmy* pArmy = m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot);
                    m_LocalArmyOrder.m_ptTarget = ptField;
                    m_LocalArmyOrder.m_Facing = pArmy ? pArmy->m_Facing : COrientation();
                    IssueLocalArmyOrder();
                } else if (!m_bRestrictedView || IsInRestrictedView(ptField, false)) {
                    scene.CentreOnMiniMapPoint(ptMap);
                }
            }
            return;
        }
    }

    if (bControl && IsCheatClickAllowed()) RunCheatClick(pt);
    CDDSprite* pSprite = scene.GetSpriteAtPoint(pt, false, nullptr);
    if (m_DivisionOrder.m_bAwaitingTarget || m_LocalArmyOrder.m_bAwaitingTarget) {
        if (pSprite == nullptr || !pSprite->HasFlags(RENDER_FLAG_SCREEN)) {
            // The target on the field; a drag from it now turns the facing.
            const CPt2i ptField = PickFieldPoint(pt);
            if (m_DivisionOrder.m_bAwaitingTarget) {
                m_DivisionOrder.m_ptTarget = ptField;
                m_DivisionOrder.m_bAwaitingTarget = false;
                m_DivisionOrder.m_bDraggingFacing = true;
                m_DivisionOrder.m_Facing = GetDivisionTargetFacing(ptField);
            } else {
                m_LocalArmyOrder.m_ptTarget = ptField;
                m_LocalArmyOrder.m_bAwaitingTarget = false;
                m_LocalArmyOrder.m_bDraggingFacing = true;
            }
            const CVec3f ground = B3DDisplayPoint(*m_pBattlefield, ptField, GetFieldCorner());
            scene.SetOrderLine(ground, ground);
            return;
        }
        // A screen sprite cancels the waiting order; the click then acts on the sprite.
        if (m_DivisionOrder.m_bAwaitingTarget) CancelDivisionOrder();
        else CancelLocalArmyOrder();
    }

    const int nId = pSprite ? pSprite->GetID() : -1;
    if (bReplay) {
        // A replay lets the camera buttons work and nothing else.
        if (nId >= FIRST_CAMERA_BUTTON && nId <= LAST_CAMERA_BUTTON) {
            B3DSetPressed(scene, nId, true);
            m_nPressedCameraButton = nId;
        }
        return;
    }
    if (pSprite == nullptr) {
        const CUnit* pUnit = PickUnitAt(pt);
        if (pUnit != nullptr && pUnit->m_nArmySlot == m_nLocalArmySlot && pUnit->m_bActive && !pUnit->m_bRouted)
            SelectDivision(pUnit->m_nDivisionNo, true, !bControl);
        else
            scene.SetSelectionRect(float(pt.x), float(pt.y), float(pt.x), float(pt.y));
    } else if (nId == -1) {
        scene.SetSelectionRect(float(pt.x), float(pt.y), float(pt.x), float(pt.y));
    } else if (nId >= FIRST_DIVISION_ORDER_BUTTON && nId <= DIVISION_FORMATION_BUTTON) {
        if (!m_SelectedDivisions.empty()) {
            B3DSetPressed(scene, nId, true);
            if (CSoundX* pSound = GAME_GetSound())
                pSound->Play(DIVISION_BUTTON_SOUNDS[nId - FIRST_DIVISION_ORDER_BUTTON], false, SOUNDX_FULL_LEVEL,
                             SOUNDX_PAN_CENTER);
            const int nKind = GetDivisionOrderKind(nId);
            if (nId == DIVISION_FORMATION_BUTTON) {
                // The panel shows while the button is held; the release shows it again.
                m_DivisionOrder.m_bPanelOpen = true;
                ShowDivisionFormationPanel();
            } else if (nKind == 0x40 || nKind == 0x100) {
                m_DivisionOrder.m_bImmediate = true;
                m_DivisionOrder.m_bAwaitingTarget = false;
                SetBattleCursor(PLAT_CURSOR_ARROW);
            } else {
                m_DivisionOrder.m_bAwaitingTarget = true;
                SetBattleCursor(PLAT_CURSOR_CROSS);
            }
            m_DivisionOrder.m_bDraggingFacing = false;
            m_nDivisionOrderKind = nKind;
        }
    } else if (nId == ARMY_FORMATION_BUTTON) {
        // The panel shows while the button is held; the release shows it again.
        m_LocalArmyOrder.m_bPanelOpen = true;
        m_LocalArmyOrder.m_bDraggingFacing = false;
        m_nLocalArmyOrderType = ARMY_FORMATION_ORDER;
        ShowArmyFormationPanel();
        B3DSetPressed(scene, nId, true);
    } else if ((nId >= FIRST_CAMERA_BUTTON && nId <= LAST_CAMERA_BUTTON) || nId == CAMERA_VIEWS_BUTTON) {
        B3DSetPressed(scene, nId, true);
        if (nId != CAMERA_VIEWS_BUTTON) m_nPressedCameraButton = nId;
    } else if (const int n = B3DPortraitDivision(*pSprite); n >= 0) {
        const bool bExclusive = !bControl && !bShift;
        const bool bRaise = !IsPortraitRaised(n);
        SelectDivision(n, bRaise, bExclusive);
        // A division selected alone brings the camera to it.
        const CArmy* pArmy = m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot);
        if (const CDivision* pDivision = pArmy ? pArmy->GetDivisionById(n) : nullptr; pDivision && bRaise && bExclusive)
            scene.CentreOnPoint(pDivision->GetPosition() + GetFieldCorner());
    }
    // The army order buttons under the pointer show pressed; they act on the release.
    for (int nButton = FIRST_ARMY_ORDER_BUTTON; nButton <= LAST_ARMY_RELEASE_BUTTON; ++nButton) {
        CDDCmb* pButton = B3DButton(scene, nButton);
        if (pButton == nullptr || pButton->IsHidden() || !pButton->ContainsPoint(pt, false)) continue;
        pButton->SetPressed(true);
        if (nButton == 8) LOG_Write(LOG_LEVEL_ERROR, "Received Hit Message for army move right order\n");
    }
}

void CDDModeBattle3D::HandleLButtonUp(MSG_WPARAM wParam)
{
    C3DScrollScene* pScene = GetScrollScene();
    m_ptMiniMapDragAnchor = CPt2i(NO_ANCHOR, NO_ANCHOR);
    if (pScene == nullptr || !m_pBattlefield) return;
    C3DScrollScene& scene = *pScene;
    const bool bControl = (wParam & MK_CONTROL) != 0, bShift = (wParam & MK_SHIFT) != 0;
    const CPt2i pt = GetMousePosition();

    // The rubber band: a click clears the selection, a drag selects what it caught.
    CFloatRect band = scene.GetSelectionRect();
    if (band.left != 0.0f || band.top != 0.0f || band.right != 0.0f || band.bottom != 0.0f) {
        band.Normalize();
        if (band.right - band.left < 1.0f && band.bottom - band.top < 1.0f) {
            const CDDSprite* pPanel = scene.GetSprite(DIVISION_PANEL_FRAME);
            if (!m_bDivisionPanelPicked && (pPanel == nullptr || pPanel->IsHidden())) ClearDivisionSelection();
        } else if (!m_BattleInfo.m_bPlayReplay) {
            scene.SetSelectionRect(band.left, band.top, band.right, band.bottom);
            std::vector<int> caught;
            CollectDivisionsInSelectionRect(caught);
            if (!bShift && !bControl) ClearDivisionSelection();
            for (int n : caught) SelectDivision(n, true, false);
        }
        scene.SetSelectionRect(0.0f, 0.0f, 0.0f, 0.0f);
    }

    if (m_DivisionOrder.m_bImmediate) {
        IssueDivisionOrders(true);
    } else if (m_DivisionOrder.m_bPanelOpen) {
        m_DivisionOrder.m_bPanelOpen = false;
        CancelDivisionOrder();
        ShowDivisionFormationPanel();
    } else if (m_DivisionOrder.m_bDraggingFacing) {
        const CPt2i ptField = PickFieldPoint(pt);
        m_DivisionOrder.m_bDraggingFacing = false;
        scene.SetOrderLine(CVec3f(), CVec3f());
        // Released on the target itself: the facing of the target click stays.
        if (ptField != m_DivisionOrder.m_ptTarget) m_DivisionOrder.m_Facing = MATH_GetOrientation(m_DivisionOrder.m_ptTarget, ptField);
        IssueDivisionOrders(!bControl);
    } else if (m_LocalArmyOrder.m_bPanelOpen) {
        m_LocalArmyOrder.m_bPanelOpen = false;
        CancelLocalArmyOrder();
        ShowArmyFormationPanel();
    } else if (m_LocalArmyOrder.m_bDraggingFacing) {
        const CPt2i ptField = PickFieldPoint(pt);
        m_LocalArmyOrder.m_bDraggingFacing = false;
        scene.SetOrderLine(CVec3f(), CVec3f());
        m_LocalArmyOrder.m_Facing = MATH_GetOrientation(m_LocalArmyOrder.m_ptTarget, ptField);
        IssueLocalArmyOrder();
    } else {
        // The zoom and view buttons act wherever the pointer is released; the camera-views button only while it
        // shows pressed.
        if (m_nPressedCameraButton != -1) {
            B3DSetPressed(scene, m_nPressedCameraButton, false);
            RunCameraButton(m_nPressedCameraButton);
            m_nPressedCameraButton = -1;
        }
        if (CDDCmb* pViews = B3DButton(scene, CAMERA_VIEWS_BUTTON); B3DIsShownPressed(pViews)) {
            pViews->SetPressed(false);
            ViewFromBehindArmy();
        }
    }

    // The first army order button still pressed and under the pointer gives its order; all are released.
    bool bGiven = false;
    for (int nButton = FIRST_ARMY_ORDER_BUTTON; nButton <= LAST_ARMY_RELEASE_BUTTON; ++nButton) {
        CDDCmb* pButton = B3DButton(scene, nButton);
        if (pButton == nullptr) continue;
        if (!bGiven && B3DIsShownPressed(pButton) && pButton->ContainsPoint(pt, false) && !m_BattleInfo.m_bPlayReplay) {
            OnArmyOrderButtonClicked(nButton);
            bGiven = true;
        }
        pButton->SetPressed(false);
    }
    // The formation panels' pages and picks.
    FormationPanelsLButtonUp(pt);
    for (int nButton : {ARMY_FORMATION_BUTTON, CAMERA_VIEWS_BUTTON}) B3DSetPressed(scene, nButton, false);
    for (int nButton = FIRST_CAMERA_BUTTON; nButton <= LAST_CAMERA_BUTTON; ++nButton) B3DSetPressed(scene, nButton, false);
}

void CDDModeBattle3D::HandleRButtonDown(MSG_WPARAM wParam)
{
    C3DScrollScene* pScene = GetScrollScene();
    if (pScene == nullptr || !m_pBattlefield) return;
    C3DScrollScene& scene = *pScene;
    const bool bControl = (wParam & MK_CONTROL) != 0, bShift = (wParam & MK_SHIFT) != 0;
    const CPt2i pt = GetMousePosition();
    if (bShift)
        if (CTextBlock* pText = scene.GetText(POSITION_TEXT)) {
            const CPt2i ptField = PickFieldPoint(pt);
            char szText[96];
            std::snprintf(szText, sizeof szText, "Position in 2D Field Coords: x: %d, y: %d", ptField.x, ptField.y);
            pText->SetText(szText);
            pText->RemoveFlags(RENDER_FLAG_HIDDEN);
        }
    // Ctrl on a standing unit of any army: its division's information box.
    if (bControl)
        if (CUnit* pUnit = PickUnitAt(pt); pUnit != nullptr && pUnit->m_bActive) {
            ShowDialog(std::make_unique<CDlgBttlDivInfo>(*pUnit));
            return;
        }
    CDDSprite* pSprite = scene.GetSpriteAtPoint(pt, false, nullptr);
    if (pSprite == nullptr) {
        if (!bControl) scene.CentreOnScreenPoint(pt);
        return;
    }
    const int n = B3DPortraitDivision(*pSprite);
    if (n < 0) return;
    // Ctrl on a portrait: the information box of the division's leading unit.
    if (bControl) {
        const CArmy* pArmy = m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot);
        const CDivision* pDivision = pArmy ? pArmy->GetDivisionById(n) : nullptr;
        if (CUnit* pLeader = pDivision ? pDivision->GetActiveLeaderUnit() : nullptr)
            ShowDialog(std::make_unique<CDlgBttlDivInfo>(*pLeader));
        return;
    }
    if (m_BattleInfo.m_bPlayReplay) return;
    SelectDivision(n, !IsPortraitRaised(n), !bShift);
}

bool CDDModeBattle3D::IsCheatClickAllowed() const
{
    const CBattleInfo& info = m_BattleInfo;
    return info.m_pCampaign != nullptr && (info.m_pCampaign->m_nHiddenSpotFlags & CHEAT_SPOT_BIT) != 0 &&
           !info.m_bRecordReplay && !info.m_bPlayReplay && info.m_nGameKind != GAME_KIND_TWO_PLAYERS;
}

void CDDModeBattle3D::RunCheatClick(const CPt2i& pt)
{
    const CUnit* pUnit = PickUnitAt(pt);
    CUnit* pLeader = pUnit && pUnit->m_pDivision ? pUnit->m_pDivision->GetLeaderUnit() : nullptr;
    if (pLeader == nullptr || !pLeader->m_bAlive || !pLeader->m_bActive) return;
    pLeader->m_nHitPoints = std::max(1, pLeader->m_nHitPoints - CHEAT_WOUND);
}

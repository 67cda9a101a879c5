// CDDModeBattle3D: the camera moved by the player: the middle-button and minimap-frame drags, the zoom and view
// buttons, the view from behind the army, the arrow keys and screen edges, and the restricted view. Nothing
// here touches what the battle's simulation reads.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include <algorithm>

#include "Engine/Renderer.h"
#include "Engine3D/3DScrollScene.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/Division.h"
#include "Math/Degrees.h"
#include "Math/MathUtil.h"
#include "Platform/KeyState.h"
#include "Platform/MessageCodes.h"

namespace {

CDDModeBattle3D::KeyStateReader s_pfnB3DKeyState = PLAT_GetAsyncKeyState;

constexpr int CAMERA_SCREEN_WIDTH = 1024;
constexpr int CAMERA_SCREEN_HEIGHT = 768;
// The ground behind the army's lead division that the view from behind looks at.
constexpr double VIEW_BEHIND_DISTANCE = 800.0;

CPt2i B3DScreenSize()
{
    const CRenderer* pRenderer = GAME_GetRenderer();
    if (pRenderer == nullptr || pRenderer->GetWidth() <= 0 || pRenderer->GetHeight() <= 0)
        return CPt2i(CAMERA_SCREEN_WIDTH, CAMERA_SCREEN_HEIGHT);
    return CPt2i(pRenderer->GetWidth(), pRenderer->GetHeight());
}

bool B3DKeyDown(int nVirtualKey)
{
    return (s_pfnB3DKeyState(nVirtualKey) & 0x8000) != 0;
}

// The camera's heading turned by some degrees, brought into [0, 360).
void B3DTurnCamera(C3DScrollScene& scene, float fDegrees)
{
    COrientation heading;
    heading.SetAngle(scene.GetCameraOrientation().GetAngle() + fDegrees);
    scene.SetHeading(heading);
}

// The local army's lead division: division 0, else its first in play; null for none.
const CDivision* B3DLeadDivision(const CArmy& army)
{
    if (const CDivision* pLord = army.GetDivisionById(0)) return pLord;
    for (const auto& pDivision : army.GetDivisions())
        if (pDivision->m_bInPlay) return pDivision.get();
    return nullptr;
}

} // namespace

void CDDModeBattle3D::SetKeyStateReader(KeyStateReader pfnReader)
{
    s_pfnB3DKeyState = pfnReader ? pfnReader : PLAT_GetAsyncKeyState;
}

int CDDModeBattle3D::GetWheelZoomStep(MSG_WPARAM wParam)
{
    const int nNotches = static_cast<int16_t>(static_cast<uint16_t>(wParam >> 16)) / WHEEL_DELTA;
    // The single-precision constants of the step: one notch forward gives 2, four give 9.
    return static_cast<int>(static_cast<float>(nNotches) * 0.15f * -1.0f * -15.0f);
}

void CDDModeBattle3D::RotateCameraByMiddleDrag()
{
    C3DScrollScene* pScene = GetScrollScene();
    if (pScene == nullptr || m_ptMiddleDragAnchor == CPt2i(NO_ANCHOR, NO_ANCHOR)) return;
    const CPt2i screen = B3DScreenSize();
    const CPt2i& pt = GetMousePosition();
    // A full screen's width turns the view by 180 degrees, a full height tilts it by 50.
    B3DTurnCamera(*pScene, float(m_ptMiddleDragAnchor.x - pt.x) * 180.0f / float(screen.x));
    pScene->PitchBy(float(m_ptMiddleDragAnchor.y - pt.y) * 50.0f / float(screen.y));
    m_ptMiddleDragAnchor = pt;
}

void CDDModeBattle3D::RotateCameraByMiniMapDrag()
{
    C3DScrollScene* pScene = GetScrollScene();
    if (pScene == nullptr || m_ptMiniMapDragAnchor == CPt2i(NO_ANCHOR, NO_ANCHOR)) return;
    const CRect& map = pScene->GetMiniMapRect();
    const CPt2i centre((map.left + map.right) >> 1, (map.top + map.bottom) >> 1);
    const CPt2i& pt = GetMousePosition();
    const float a = (m_ptMiniMapDragAnchor - centre).GetOrientation().GetAngle();
    const float b = (pt - centre).GetOrientation().GetAngle();
    COrientation turn;
    turn.SetAngle(a - b);
    B3DTurnCamera(*pScene, turn.GetAngle());
    m_ptMiniMapDragAnchor = pt;
}

void CDDModeBattle3D::RunCameraButton(int nId)
{
    C3DScrollScene* pScene = GetScrollScene();
    if (pScene == nullptr) return;
    const float fMax = m_fZoomMax, fMin = m_fZoomMin;
    switch (nId) {
    case 130: pScene->ZoomBy(static_cast<int>(fMax)); break;
    case 131: pScene->ZoomBy(5); break;
    case 132: pScene->SetZoom(static_cast<int>(fMin + 0.1 * (fMax - fMin)), false); break;
    case 133: pScene->ZoomBy(-5); break;
    case 134: pScene->SetZoom(static_cast<int>(fMin), false); break;
    case 135:
    case 136:
    case 137:
    case 138: {
        // The view turns about the ground point in the middle of the screen: north, south, west, east.
        static constexpr int COMPASS16[4] = {0, 8, 12, 4};
        const CPt2i screen = B3DScreenSize();
        const CPt2i ground = pScene->PickGroundPoint(CPt2i(screen.x / 2, screen.y / 2), false);
        pScene->SetHeading(ORIENT_GetSector16(COMPASS16[nId - 135]));
        pScene->CentreOnPoint(ground);
        break;
    }
    default: break;
    }
}

void CDDModeBattle3D::ViewFromBehindArmy()
{
    C3DScrollScene* pScene = GetScrollScene();
    const CArmy* pArmy = m_pBattlefield ? m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot) : nullptr;
    const CDivision* pLead = pArmy ? B3DLeadDivision(*pArmy) : nullptr;
    if (pScene == nullptr || pLead == nullptr) return;
    pScene->SetHeading(pArmy->m_Facing);
    CPt2i offset;
    offset.SetFromOrientation(pArmy->m_Facing, VIEW_BEHIND_DISTANCE, true);
    pScene->CentreOnPoint(pLead->GetPosition() + offset + GetFieldCorner());
    pScene->ZoomBy(static_cast<int>(m_fZoomMax));
    pScene->PitchBy(-90.0f);
}

bool CDDModeBattle3D::IsInRestrictedView(const CPt2i& pt, bool bIsScreenPoint) const
{
    const CArmy* pArmy = m_pBattlefield ? m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot) : nullptr;
    // Without an army of its own the player's view has nothing to stay near.
    if (pArmy == nullptr || pArmy->GetDivisions().empty()) return true;
    CRect area = pArmy->GetDivisionsBoundingRect();
    const CPt2i field = bIsScreenPoint ? PickFieldPoint(pt) : pt;
    const int m = MATH_Round(m_pBattlefield->GetWidth() * 0.2);
    const int s = MATH_RoundF(pArmy->m_Facing.GetAngle() * (1.0f / 45.0f)) % 8;
    // Widened on every side but the one the army faces; a diagonal facing widens nothing.
    switch (s) {
    case 0: area.Inflate4(m, m, 0, m); break;
    case 2: area.Inflate4(m, 0, m, m); break;
    case 4: area.Inflate4(m, m, m, 0); break;
    case 6: area.Inflate4(0, m, m, m); break;
    default: break;
    }
    return area.left <= field.x && field.x <= area.right && area.top <= field.y && field.y <= area.bottom;
}

void CDDModeBattle3D::ScrollCameraByKeys()
{
    C3DScrollScene* pScene = GetScrollScene();
    if (pScene == nullptr) return;
    const uint32_t dwNow = s_pfnMillisecondClock();
    if (dwNow - m_dwLastKeyScrollTime < static_cast<uint32_t>(m_nKeyScrollInterval)) return;
    m_dwLastKeyScrollTime = dwNow;
    const bool bShift = B3DKeyDown(VK_SHIFT), bControl = B3DKeyDown(VK_CONTROL);
    const bool bLeft = B3DKeyDown(VK_LEFT), bUp = B3DKeyDown(VK_UP), bRight = B3DKeyDown(VK_RIGHT),
               bDown = B3DKeyDown(VK_DOWN);
    const float fYawStep = bShift ? 6.0f : 3.0f, fPitchStep = bShift ? 5.0f : 2.5f;
    const int nScrollStep = bShift ? 100 : 50;
    C3DScrollScene& scene = *pScene;
    // Turns and tilts for a pair of directions; opposite ones cancel.
    auto turnAndTilt = [&](bool bTurnLeft, bool bTurnRight, bool bTiltUp, bool bTiltDown) {
        if (bTurnLeft && !bTurnRight) B3DTurnCamera(scene, -fYawStep);
        if (bTurnRight && !bTurnLeft) B3DTurnCamera(scene, fYawStep);
        if (bTiltUp && !bTiltDown) scene.PitchBy(-fPitchStep);
        if (bTiltDown && !bTiltUp) scene.PitchBy(fPitchStep);
    };
    auto scroll = [&](bool bLeftward, bool bUpward, bool bRightward, bool bDownward) {
        CPt2i step(bRightward ? nScrollStep : 0, bDownward ? nScrollStep : 0);
        if (bUpward) step.y -= nScrollStep;
        if (bLeftward) step.x -= nScrollStep;
        if (step == CPt2i(0, 0)) return;
        if (m_bRestrictedView) {
            // The field point the view would look at: the ground under the screen's middle moved by the step
            // as the scroll turns it.
            const CPt2i screen = B3DScreenSize();
            CPt2i turned = step;
            turned.Rotate(-(double(scene.GetCameraOrientation().GetAngle()) * MATH_DEG_TO_RAD), true);
            if (!IsInRestrictedView(PickFieldPoint(CPt2i(screen.x / 2, screen.y / 2)) + turned, false)) return;
        }
        scene.Scroll(step, true);
        scene.SetFrameDrawn(false);
    };
    if (bControl) turnAndTilt(bLeft, bRight, bUp, bDown);
    else scroll(bLeft, bUp, bRight, bDown);
    if (!m_bPointerKnown) return;
    const CPt2i screen = B3DScreenSize();
    const CPt2i& pt = GetMousePosition();
    const bool bAtLeft = pt.x <= 1, bAtRight = pt.x >= screen.x - 1, bAtTop = pt.y <= 1, bAtBottom = pt.y >= screen.y - 1;
    if (bControl) turnAndTilt(bAtLeft, bAtRight, bAtTop, bAtBottom);
    else scroll(bAtLeft, bAtTop, bAtRight, bAtBottom);
}

// World map input: the key table, key release, the wheel, the character keys, edge scrolling and the
// sprite-id decoding every click handler uses.
#include "MainCode/WorldMap/DDModeWrld.h"

#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DlgHelp.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/WorldMap/WrldCastleFlags.h"
#include "Platform/MessageCodes.h"
#include "Platform/WindowMessages.h"
#include "System/Log.h"

namespace {

constexpr double INPUT_KEYS_ZOOM_STEP = 0.05;
// These go to SetZoom through ZoomToPreset, while the step goes to Zoom through ZoomBy, so the two
// kinds of value are not interchangeable.
constexpr double INPUT_KEYS_ZOOM_MAX = -2.0, INPUT_KEYS_ZOOM_MIN = -3.0, INPUT_KEYS_ZOOM_MIDDLE = -1.0;
constexpr int INPUT_KEYS_WHEEL_NOTCH = 120;
constexpr int INPUT_KEYS_LIST_PAGE = 12;
constexpr int INPUT_KEYS_ARROW_UP = 142181, INPUT_KEYS_ARROW_DOWN = 142182;
constexpr int INPUT_KEYS_KEY_E = 0x45, INPUT_KEYS_KEY_F = 0x46, INPUT_KEYS_NUMPAD_5 = 0x65, INPUT_KEYS_NUMPAD_6 = 0x66;
constexpr int INPUT_KEYS_EDGE_STEP = 30;
constexpr int INPUT_KEYS_SCREEN_RIGHT = 1023, INPUT_KEYS_SCREEN_BOTTOM = 767;
// Above the game's log threshold: the designer's save reaches "result.txt".
constexpr int INPUT_KEYS_PLAY_LOG = LOG_LEVEL_ERROR + 1;
// The army sprite families: id = army id + base.
constexpr int INPUT_KEYS_ARMY_SPRITE_BASES[] = {154, 20156, 40158};

} // namespace

// Works in two stages: the first switch handles keys that do not need the army list and returns,
// and the second is reached only while that list is open and still. A key added to the first
// switch therefore never gets to the list.
void CDDModeWrld::OnKeyDown(int nKey)
{
    switch (nKey) {
    case VK_F1:
        QueueEventDialog(std::make_unique<CDlgHelp>(0), "");
        return;
    case VK_CONTROL:
        m_bCtrlDown = true;
        return;
    case VK_SHIFT:
        m_bShiftDown = true;
        return;
    case INPUT_KEYS_KEY_F:
    case INPUT_KEYS_NUMPAD_6:
        if (m_bCtrlDown && WorkScene() && m_pCampaignData)
            CWrldCastleFlags::ToggleCityFlags(*WorkScene(), m_pCampaignData->m_CastleList);
        return;
    case INPUT_KEYS_KEY_E:
    case INPUT_KEYS_NUMPAD_5:
        if (m_bCtrlDown) m_bCityStatusIcons = !m_bCityStatusIcons;
        return;
    case VK_ADD:
        // Ctrl is tested first and wins when Shift is held too.
        if (m_bCtrlDown)
            ZoomToPreset(INPUT_KEYS_ZOOM_MAX);
        else if (m_bShiftDown)
            ZoomToPreset(INPUT_KEYS_ZOOM_MIDDLE);
        else
            ZoomBy(INPUT_KEYS_ZOOM_STEP);
        return;
    case VK_SUBTRACT:
        if (m_bCtrlDown)
            ZoomToPreset(INPUT_KEYS_ZOOM_MIN);
        else
            ZoomBy(-INPUT_KEYS_ZOOM_STEP);
        return;
    case VK_RETURN:
        // Enter ends the turn only with both panels closed and at rest.
        if (IsMapInputFree()) EndTurnFromInput();
        return;
    default:
        break;
    }
    if (!IsArmyListActive()) return;
    switch (nKey) {
    case VK_UP:
        StepPersonList(-1, INPUT_KEYS_ARROW_UP);
        break;
    case VK_DOWN:
        StepPersonList(1, INPUT_KEYS_ARROW_DOWN);
        break;
    case VK_PRIOR:
        StepPersonList(-INPUT_KEYS_LIST_PAGE, INPUT_KEYS_ARROW_UP);
        break;
    case VK_NEXT:
        StepPersonList(INPUT_KEYS_LIST_PAGE, INPUT_KEYS_ARROW_DOWN);
        break;
    case VK_RIGHT:
        NextArmyPanelTab();
        break;
    case VK_LEFT:
        PreviousArmyPanelTab();
        break;
    default:
        break;
    }
}

// The modifier flags are cleared before the list test, because Ctrl or Shift may be let go while a
// panel is closed or sliding and would otherwise stay set.
void CDDModeWrld::OnKeyUp(int nKey)
{
    if (nKey == VK_CONTROL) m_bCtrlDown = false;
    if (nKey == VK_SHIFT) m_bShiftDown = false;
    if (!IsArmyListActive()) return;
    if (nKey == VK_UP || nKey == VK_PRIOR) SetSpriteColumn(INPUT_KEYS_ARROW_UP, 0);
    if (nKey == VK_DOWN || nKey == VK_NEXT) SetSpriteColumn(INPUT_KEYS_ARROW_DOWN, 0);
}

void CDDModeWrld::OnWheel(MSG_WPARAM wParam)
{
    if (m_bArmyPanelOpen || m_bCityPanelOpen) return;
    // The high word is signed: 0xFF88 is -120, one notch back. Without the 16-bit cast it would
    // read as 65416 and zoom far the other way.
    const int nDelta = static_cast<int16_t>((wParam >> 16) & 0xFFFF);
    // Whole notches only, the remainder dropped toward zero.
    const int nNotches = nDelta / INPUT_KEYS_WHEEL_NOTCH;
    if (nNotches != 0) ZoomBy(nNotches * INPUT_KEYS_ZOOM_STEP);
}

// Every key, handled or not, ends in the default window procedure. The panel keys are ignored
// while either panel slides, so a slide is not reversed halfway.
MSG_RESULT CDDModeWrld::OnCharKey(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam)
{
    const int c = static_cast<int>(wParam & 0xFFFF);
    const bool bSliding = m_bArmyPanelSliding || m_bCityPanelSliding;
    switch (c) {
    case 'A':
    case 'a':
        if (bSliding) break;
        if (IsArmyPanelActive())
            CloseArmyManagementPanel();
        else
            OpenArmyManagementPanel();
        break;
    case 'C':
    case 'c':
        if (bSliding) break;
        if (IsCityPanelActive())
            CloseCityPanel();
        else
            OpenCityPanel();
        break;
    case 'P':
    case 'p':
        if (IsNoPanelActive()) OpenPalace();
        break;
    case 'Q':
    case 'q':
        m_bQuietMode = !m_bQuietMode;
        break;
    case 'S':
        // The designer's key: the running campaign becomes every new campaign's start. A player's game
        // leaves the master list alone.
        if (!GAME_AreDesignerKeysOn()) break;
        if (SaveCampaign(FILEID_MASTER_LIST))
            LOG_Write(INPUT_KEYS_PLAY_LOG, "CDDModeWrld::OnCharKey: the campaign start master list was written\n");
        else
            LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::OnCharKey: the campaign could not be saved\n");
        [[fallthrough]];
    case 'T':
    case 't':
        for (int nCity = 1; nCity <= MAX_CITY_INDEX; ++nCity)
            if (CDDSprite* pPlate = InputSprite(nCity + CITY_NAME_BASE)) pPlate->SetVisible(pPlate->IsHidden());
        break;
    default:
        break;
    }
    return PLAT_DefWindowProc(hWindow, nMessage, wParam, lParam);
}

// Moves the view while the pointer rests at a screen edge, at most once per scroll interval and
// not while a panel is open.
void CDDModeWrld::EdgeScroll()
{
    if (m_bArmyPanelOpen || m_bCityPanelOpen) return;
    // Unsigned subtraction gives the right elapsed time even after the clock wraps around.
    if (static_cast<uint32_t>(m_nLogicalTime) - static_cast<uint32_t>(m_nLastScrollTime) <
        static_cast<uint32_t>(m_nScrollInterval))
        return;
    // The time is stored even when the pointer is away from the edges, so reaching an edge may
    // wait out the rest of an interval before the first step.
    m_nLastScrollTime = m_nLogicalTime;
    const CPt2i& pointer = m_ptPointer;
    // Both axes are judged separately, so a corner scrolls diagonally: pointer (0, 767) gives dx =
    // -30 and dy = 30.
    const int dy = pointer.y <= 1 ? -INPUT_KEYS_EDGE_STEP : pointer.y >= INPUT_KEYS_SCREEN_BOTTOM ? INPUT_KEYS_EDGE_STEP : 0;
    const int dx = pointer.x <= 1 ? -INPUT_KEYS_EDGE_STEP : pointer.x >= INPUT_KEYS_SCREEN_RIGHT ? INPUT_KEYS_EDGE_STEP : 0;
    auto* pScene = dynamic_cast<CDDScrollScene*>(GetScene());
    if ((dx == 0 && dy == 0) || !pScene) return;
    pScene->Scroll(dx, dy);
    // Read back after the scroll, so the stored centre is the one the scene really reached and not
    // the one asked for.
    m_ViewOrigin = pScene->GetView().GetCenter();
}

bool CDDModeWrld::IsMapInputFree() const
{
    return !m_bArmyPanelOpen && !m_bCityPanelOpen && !m_bArmyPanelSliding && !m_bCityPanelSliding;
}

bool CDDModeWrld::IsArmyListActive() const
{
    return m_bArmyPanelOpen && !m_bArmyPanelSliding && !m_bCityPanelSliding;
}

double CDDModeWrld::GetZoom() const
{
    const auto* pScene = dynamic_cast<const CDDScrollScene*>(GetScene());
    return pScene ? pScene->GetZoom() : 1.0;
}

void CDDModeWrld::ZoomBy(double dStep)
{
    if (auto* pScene = dynamic_cast<CDDScrollScene*>(GetScene())) pScene->Zoom(dStep);
}

void CDDModeWrld::ZoomToPreset(double dPreset)
{
    if (auto* pScene = dynamic_cast<CDDScrollScene*>(GetScene())) pScene->SetZoom(dPreset);
}

// The new top may leave the list's range for a moment; ScrollArmyManagementList clamps it. From
// top 5, a page up gives -7 and ends at 0. The arrow stays pressed until OnKeyUp resets its
// column.
void CDDModeWrld::StepPersonList(int nDelta, int nArrowId)
{
    SetSpriteColumn(nArrowId, 1);
    m_nPersonListTop += nDelta;
    ScrollArmyManagementList(m_nPersonListTop);
    RefreshArmyManagementPanel();
}

void CDDModeWrld::EndTurnFromInput()
{
    // The view centre is stored before the turn ends, while the scene still shows what the player
    // was looking at.
    if (const auto* pScene = dynamic_cast<const CDDScrollScene*>(GetScene()))
        m_ptViewCentre = pScene->GetView().GetCenter();
    ProceddEndTurn();
}

CDDSprite* CDDModeWrld::InputSprite(int nId) const
{
    const CDDScene* pScene = WorkScene();
    return pScene ? pScene->GetSprite(nId) : nullptr;
}

// Returns -1 for a missing sprite, so toggles that test for column 1 treat it as switched off.
int CDDModeWrld::SpriteColumn(int nId) const
{
    const CDDSprite* pSprite = InputSprite(nId);
    return pSprite ? pSprite->GetCol() : -1;
}

void CDDModeWrld::SetSpriteColumn(int nId, int nColumn)
{
    if (CDDSprite* pSprite = InputSprite(nId)) pSprite->SetCol(nColumn);
}

// Takes the first family whose range holds the id and subtracts its base. Both ends count, and -1
// means that no family matched or that the city no longer exists.
int CDDModeWrld::DecodeCitySprite(int nSpriteId) const
{
    const int anBases[] = {CWrldCastleFlags::ICON_BASE, CWrldCastleFlags::FLAG_BASE, CWrldCastleFlags::FLAG_BACK_BASE,
                           CITY_STATUS_BASE,           CITY_PRODUCTION_BASE,         CITY_ARMY_STATUS_BASE};
    for (int nBase : anBases) {
        if (nSpriteId < nBase || nSpriteId > nBase + MAX_CITY_INDEX) continue;
        const int nCity = nSpriteId - nBase;
        if (m_pCampaignData && m_pCampaignData->m_CastleList.FindByID(nCity)) return nCity;
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld: sprite %d names city %d, which is gone: nothing done\n", nSpriteId,
                  nCity);
        // A stale id ends the search here; the remaining families are not tried.
        return -1;
    }
    return -1;
}

// Works like DecodeCitySprite with the three army families: sprite 161 less base 154 is army 7,
// returned only if the army list still has it.
int CDDModeWrld::DecodeArmySprite(int nSpriteId) const
{
    for (int nBase : INPUT_KEYS_ARMY_SPRITE_BASES) {
        if (nSpriteId < nBase || nSpriteId > nBase + MAX_ARMY_ID) continue;
        const int nArmy = nSpriteId - nBase;
        if (m_pCampaignData && m_pCampaignData->m_ArmyList.FindByID(nArmy)) return nArmy;
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld: sprite %d names army %d, which is gone: nothing done\n", nSpriteId,
                  nArmy);
        return -1;
    }
    return -1;
}

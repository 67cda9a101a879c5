// CDDMode: construction, the mode request, the per-frame and message drivers, tooltips and screenshots.
#include "MainCode/Shell/DDMode.h"
#include "MainCode/Shell/DDDlgEscMenuVRS.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Engine/DDCmb.h"
#include "Engine/DDDialog.h"
#include "Engine/DDScene.h"
#include "Engine/Renderer.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/GameExit.h"
#include "OpenGL/GLRenderer.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "Platform/Clock.h"
#include "Platform/Cursor.h"
#include "Platform/ErrorStream.h"
#include "Platform/FileSystem.h"
#include "Platform/KeyState.h"
#include "Platform/MessageCodes.h"
#include "Platform/PathResolver.h"
#include "Sound/SoundX.h"
#include "System/Log.h"
#include "System/Profiler.h"

namespace {

constexpr int TOOLTIP_GAP_BELOW = 25;
constexpr MSG_WPARAM KEY_T = 0x54;
constexpr char SCREENSHOT_FOLDER[] = "screenshots";
constexpr const char* GAME_ABORTED_BACKGROUND = "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp";
constexpr const char* GAME_ABORTED_KEY = "LOCALTEXT_MULTIPLAY_GAME_ABORTED";

} // namespace

CDDMode::ClockFunction CDDMode::s_pfnClock = PLAT_GetTickCount;
CDDMode::FreeSpaceFunction CDDMode::s_pfnFreeSpace = PLAT_GetFreeDiskSpace;
// The lambda captures nothing and so converts to the plain function pointer that SetEscMenuFactory
// can replace.
CDDMode::EscMenuFactory CDDMode::s_pfnEscMenuFactory = [](bool bSavingAllowed, CDDMode* pOwner) -> std::unique_ptr<CDDDialog> {
    return std::make_unique<CDDDlgEscMenuVRS>(bSavingAllowed, pOwner);
};

// The video gets a callback that calls OnVideoEnd virtually, so a derived mode's override runs
// when a video ends. The transition record exists from the start, ready for SetModeID and
// SetNextMode.
CDDMode::CDDMode()
    : m_video([this] { OnVideoEnd(); }, GAME_GetRenderer()), m_pTransition(std::make_unique<CModeTransition>())
{
    if (const CRenderer* pRenderer = GAME_GetRenderer()) m_nSavedColourDepth = pRenderer->GetColourDepth();
}

CDDMode::~CDDMode()
{
    // The scene owns the dialog; the scene goes first so nothing points into a deleted mode.
    m_pDialog = nullptr;
    m_pScene.reset();
}

// Null puts the platform's clock back. The clock is static, so a change applies to all modes at
// once.
void CDDMode::SetClock(ClockFunction pfnClock)
{
    s_pfnClock = pfnClock ? pfnClock : PLAT_GetTickCount;
}

uint32_t CDDMode::Now()
{
    return s_pfnClock();
}

void CDDMode::SetFreeSpaceFunction(FreeSpaceFunction pfnFreeSpace)
{
    s_pfnFreeSpace = pfnFreeSpace ? pfnFreeSpace : PLAT_GetFreeDiskSpace;
}

void CDDMode::PrepareForRendering()
{
    if (m_pScene) m_pScene->PrepareForRendering();
}

// The first request wins. Nothing in this class sets m_bModeRequestAllowed back to true, so a mode
// that has accepted one request refuses the rest.
bool CDDMode::SetNextMode(int nNextMode)
{
    if (!m_bModeRequestAllowed) return false;
    // TakeTransition or DeleteTransition may have left the mode without a record.
    if (!m_pTransition) m_pTransition = std::make_unique<CModeTransition>();
    m_pTransition->SetNextMode(nNextMode);
    SetFinished();
    m_bModeRequestAllowed = false;
    return true;
}

// Works from the last stored pointer position in each frame, so hover stays right even when no
// mouse message arrives.
HRESULT CDDMode::SpecificAction()
{
    if (!m_pScene) return S_OK;
    for (CDDSprite* pSprite : m_pScene->GetSprites().ButtonsInOrder()) {
        // The flag is what makes the cast to CDDCmb valid, so it has to be tested first.
        if (!pSprite->HasFlags(RENDER_FLAG_BUTTON)) continue;
        auto* pButton = static_cast<CDDCmb*>(pSprite);
        if (!pButton->IsPushButton()) continue;
        if (pButton->ContainsPoint(m_ptMouse, false)) {
            // A button held down keeps its pressed look and does not turn to hover.
            if (pButton->GetCol() != BUTTON_COLUMN_PRESSED && !pButton->IsDisabled()) pButton->SetHover(true);
        } else {
            // Moving off a button releases it, which covers a mouse button let go elsewhere, where
            // the message handler would not find this sprite.
            pButton->SetPressed(false);
        }
    }
    return S_OK;
}

// A playing video replaces the scene for the frame. Without a renderer or a scene there is nothing
// to draw, and that counts as success.
HRESULT CDDMode::Draw()
{
    if (m_video.IsPlaying()) return m_video.Draw();
    CRenderer* pRenderer = GAME_GetRenderer();
    if (!pRenderer || !m_pScene) return S_OK;
    return pRenderer->Render(m_pScene.get());
}

// HandleMessage comes here when no dialog is open or the dialog passed the message on. Just the
// sprite under the pointer is changed; SpecificAction releases a button that the pointer has left.
MSG_RESULT CDDMode::SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                          MSG_LPARAM lParam)
{
    if (m_pScene && (nMessage == MSG_LBUTTONDOWN || nMessage == MSG_LBUTTONUP)) {
        const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
        CDDSprite* pSprite = m_pScene->GetSpriteAtPoint(pt, false, nullptr);
        if (pSprite && pSprite->HasFlags(RENDER_FLAG_BUTTON)) {
            auto* pButton = static_cast<CDDCmb*>(pSprite);
            if (pButton->IsPushButton() && !pButton->IsDisabled()) pButton->SetPressed(nMessage == MSG_LBUTTONDOWN);
        }
    }
    return PLAT_DefWindowProc(hWindow, nMessage, wParam, lParam);
}

// Does nothing by default. CloseDialog ignores the result, so an override cannot stop the closing
// through it.
int CDDMode::HandleDialogClosing(CDDDialog*)
{
    return 0;
}

// CloseDialog calls this while the menu still exists, so its answer can be read here.
void CDDMode::OnEscMenuClosed(CDDDialog* pEscMenu)
{
    m_bSceneActive = true;
    // A menu of another class gives null from the cast and counts as no request for the main menu.
    if (const auto* pMenu = dynamic_cast<const CDDDlgEscMenu*>(pEscMenu); pMenu && pMenu->IsMainMenuRequested())
        SetNextMode(MODE_MAIN_MENU);
    CRenderer* pRenderer = GAME_GetRenderer();
    if (pRenderer) pRenderer->PopCursor();
    // The options dialog may have changed the video options in the menu.
    CopyVideoOptionsToRenderer();
}

void CDDMode::CopyVideoOptionsToRenderer()
{
    auto* pGLRenderer = dynamic_cast<CGLRenderer*>(GAME_GetRenderer());
    const COptionsInfo* pOptions = GAME_GetOptions();
    // With another renderer, or no options record, the call changes nothing.
    if (pGLRenderer && pOptions) {
        pGLRenderer->SetAnisotropicOn(pOptions->m_bAnisotropicFiltering != 0);
        pGLRenderer->SetFogOn(pOptions->m_bFog != 0);
        pGLRenderer->SetBillboardSortByHeading(pOptions->m_bBillboardSorting != 0);
        pGLRenderer->SetFullSizeTextures(pOptions->m_bFullSizeTextures != 0);
        // The sense is turned round here: the option says compression is on, the renderer is told
        // whether it is off.
        pGLRenderer->SetCompressionOff(pOptions->m_bTextureCompression == 0);
    }
}

// The order matters: a video's end is handled first, then the dialog, and then the scene's own
// work if the dialog allows it.
HRESULT CDDMode::Action()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDMode::Action()\n");
    m_video.CheckEnd();
    if (m_pDialog) {
        CDDDialog* pDialog = m_pDialog;
        pDialog->Action();
        // A dialog marks itself as closing and is deleted here, after its own Action has returned,
        // so it is not destroyed while its code still runs.
        if (pDialog->IsClosing()) {
            CloseDialog();
            // Closing can ask for another mode, as the game-aborted box does; the rest of the
            // frame is then skipped.
            if (IsFinished()) return S_OK;
        } else if (pDialog->IsModal() || IsFinished()) {
            return S_OK;
        }
    }
    // Sound streams, recording, tooltips and SpecificAction all wait while a modal dialog stays
    // open.
    if (CSoundX* pSound = GAME_GetSound()) pSound->PollStreams();
    if (m_bScreenshotsOn && GAME_GetRenderer()) SaveScreenshot();
    if (m_pScene) UpdateTooltip();
    return SpecificAction();
}

void CDDMode::SaveScreenshot()
{
    // The count is tested before saving: 600 frames are written, and the next call stops the
    // recording.
    if (m_nRecordedFrames >= MAX_RECORDED_FRAMES) {
        StopRecording("after " + std::to_string(MAX_RECORDED_FRAMES) + " frames");
        return;
    }
    uint64_t nFree = 0;
    // When the free space cannot be found out, the recording goes on and the frame limit alone
    // ends it.
    if (s_pfnFreeSpace(SCREENSHOT_FOLDER, nFree) && nFree < MIN_FREE_BYTES_TO_RECORD) {
        StopRecording("with less than 1 GB free on the disk of " + PLAT_ResolvePath(SCREENSHOT_FOLDER));
        return;
    }
    ++m_nRecordedFrames;
    char path[260];
    // On the world map, frame 12 goes to screenshots\screen_wrld-frame12.bmp.
    std::snprintf(path, sizeof path, "screenshots\\screen_%s-frame%d.bmp", GetModeName(), m_nScreenshotFrame);
    // A screenshot that cannot be written is skipped; the count goes on.
    GAME_GetRenderer()->SaveImageBuffer(path);
    // Unlike m_nRecordedFrames, this number is not reset when recording starts again, so a second
    // recording in the same mode does not overwrite the first.
    ++m_nScreenshotFrame;
}

void CDDMode::StopRecording(const std::string& why)
{
    m_bScreenshotsOn = false;
    // For the frame limit and the default key this reads "recording stopped by itself after 600
    // frames: 'r' records again".
    const std::string line = "recording stopped by itself " + why + ": " + GetRecordingKeyName() + " records again";
    // Said for the player, not a cause of a later failure.
    std::vector<std::string> problems = GAME_SetProblemsAside();
    LOG_Write(LOG_LEVEL_BAD_INPUT, "%s\n", line.c_str());
    GAME_RestoreProblems(std::move(problems));
    PLAT_WriteErrorLine(line);
}

// Needs a scene; Action checks for one before it calls UpdateTooltip.
void CDDMode::HideSceneTooltip()
{
    if (CDDSprite* pTooltip = m_pScene->GetTooltipSprite()) pTooltip->SetVisible(false);
}

// The scene holds the tooltip that is waiting or showing. Moving to a sprite with a different
// tooltip swaps it and restarts the delay, while moving within one sprite does not.
void CDDMode::UpdateTooltip()
{
    CDDSprite* pSprite = m_pScene->GetSpriteAtPoint(m_ptMouse, false, nullptr);
    if (pSprite) {
        CDDSprite* pOwnTooltip = pSprite->GetTooltip();
        if (pSprite != m_pHoveredSprite) m_pHoveredSprite = pOwnTooltip ? pSprite : nullptr;
        if (m_pScene->GetTooltipSprite() != pOwnTooltip) {
            HideSceneTooltip();
            // A sprite whose tooltip is switched off leaves the scene with none, so the delay is
            // not started.
            const bool bShow = pOwnTooltip && pSprite->GetTooltipEnabled() != 0;
            m_pScene->SetTooltipSprite(bShow ? pOwnTooltip : nullptr);
            if (bShow) {
                m_nTooltipTime = Now();
                m_bTooltipPlaced = false;
            }
        } else if (pOwnTooltip && pSprite->GetTooltipEnabled() == 0) {
            HideSceneTooltip();
            m_pScene->SetTooltipSprite(nullptr);
        }
    } else {
        HideSceneTooltip();
        m_pScene->SetTooltipSprite(nullptr);
        m_pHoveredSprite = nullptr;
    }
    CDDSprite* pTooltip = m_pScene->GetTooltipSprite();
    // The delay has to be exceeded, so with 999 the tooltip appears from 1000 ms on. The unsigned
    // difference also holds when the clock wraps.
    if (!pTooltip || Now() - m_nTooltipTime <= TOOLTIP_DELAY) return;
    // Placed once, where the pointer is when the delay ends; it does not follow later moves.
    if (!m_bTooltipPlaced) {
        PlaceTooltip(pTooltip);
        m_bTooltipPlaced = true;
    }
    pTooltip->SetVisible(true);
}

// The tooltip sits above the pointer. If it would pass the right edge it moves left by its own
// width: on a screen 1024 wide, x 900 with width 200 becomes 700.
void CDDMode::PlaceTooltip(CDDSprite* pTooltip)
{
    int x = m_ptMouse.x;
    if (x + pTooltip->GetWidth() > GAME_SCREEN_WIDTH) x -= pTooltip->GetWidth();
    if (x < 0) x = 0;
    int y = m_ptMouse.y - pTooltip->GetHeight();
    if (y < 0) {
        // Without room above it goes below the pointer: at pointer y 10 with height 40, the first
        // try of -30 becomes 10 + 40 + 25 = 75.
        y = m_ptMouse.y + pTooltip->GetHeight() + TOOLTIP_GAP_BELOW;
        if (y > GAME_SCREEN_HEIGHT) y = 0;
    }
    pTooltip->SetPosition(x, y, false);
}

// Follows the chain of child dialogs, since a text prompt may be open over another dialog, as in
// the save-game dialog.
bool CDDMode::DialogTakesText() const
{
    for (const CDDDialog* pDialog = m_pDialog; pDialog; pDialog = pDialog->GetChild())
        if (pDialog->GetDialogID() == DIALOG_ID_TEXT_ENTRY) return true;
    return false;
}

bool CDDMode::IsRecordingKey(uint32_t nMessage, MSG_WPARAM wParam) const
{
    // Typing a name into a text box must not start screenshots.
    return nMessage == MSG_CHAR && (wParam == 'r' || wParam == 'R') && !DialogTakesText() && !ModeTakesText();
}

// The switch runs before the dialog gets the message, so the pointer position, the cursor and the
// video stay up to date while a dialog is open.
MSG_RESULT CDDMode::HandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDMode::HandleMessage\n");
    // The high bit of the key state means that the key is down now.
    if ((PLAT_GetAsyncKeyState(VK_CONTROL) & 0x8000) && (wParam & 0xFF) == KEY_T) PROFILER_Dump("timerdata.txt");
    switch (nMessage) {
    case MSG_KEYDOWN:
        if (wParam == VK_ESCAPE) HandleEscape();
        break;
    case MSG_MOUSEMOVE:
        m_ptPreviousMouse = m_ptMouse;
        m_ptMouse = CPt2i(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
        break;
    case MSG_SETCURSOR:
        if (const CRenderer* pRenderer = GAME_GetRenderer()) {
            PLAT_SetCursor(pRenderer->GetCursorName());
            // The cursor is settled here, and neither the dialog nor the mode sees this message.
            return 1;
        }
        break;
    case MSG_LBUTTONDOWN:
    case MSG_PAINT:
        m_video.HandleMessage(nMessage, wParam);
        break;
    default:
        break;
    }
    if (IsRecordingKey(nMessage, wParam)) {
        m_bScreenshotsOn = !m_bScreenshotsOn;
        // The frame limit counts from the latest switch.
        m_nRecordedFrames = 0;
    }
    // The dialog pointer is read after the switch, so the ESC that opens the menu also reaches
    // that menu.
    if (m_pDialog) {
        bool bPassOn = false;
        const MSG_RESULT result = m_pDialog->HandleMessage(hWindow, nMessage, wParam, lParam, bPassOn);
        // With bPassOn left at false, the dialog's result is final and the mode's handler is not
        // called.
        if (!bPassOn) return result;
    }
    return SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
}

// ESC is offered in turn to the mode's own panels, to a playing video and last to the ESC menu.
// The menu needs permission and no open dialog, and it allows saving on the world map alone.
void CDDMode::HandleEscape()
{
    if (HandleEscapeFirst()) return;
    // While a video plays ESC ends it.
    if (m_video.HandleMessage(MSG_KEYDOWN, VK_ESCAPE)) return;
    if (m_bEscapeAllowed && !m_pDialog && m_nModeID != MODE_EXIT) NewEscMenu(m_nModeID == MODE_WORLD_MAP);
}

// An earlier dialog is closed even if the new one is null. The scene takes ownership, and
// m_pDialog is a plain pointer that must be cleared whenever the scene lets the dialog go.
void CDDMode::NewDialog(std::unique_ptr<CDDDialog> pDialog)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDMode::NewDialog\n");
    if (CRenderer* pRenderer = GAME_GetRenderer()) pRenderer->PushCursor(PLAT_CURSOR_ARROW);
    CloseDialog();
    if (!pDialog || !m_pScene) return;
    m_pDialog = pDialog.get();
    m_bDialogOpen = true;
    m_pScene->SetDialog(std::move(pDialog));
}

void CDDMode::CloseDialog()
{
    if (CRenderer* pRenderer = GAME_GetRenderer()) pRenderer->PopCursor();
    // The flag blocks a second closing from inside the callbacks below. A callback can still call
    // NewDialog: the inner CloseDialog returns here and the new dialog takes over.
    if (!m_pDialog || m_bClosingDialog) return;
    m_bClosingDialog = true;
    CDDDialog* pClosing = m_pDialog;
    if (CRenderer* pRenderer = GAME_GetRenderer()) pRenderer->ReleaseDialogResources(pClosing);
    // Ownership moves from the scene to this function, which keeps the dialog alive while the
    // callbacks read its answers.
    std::unique_ptr<CDDDialog> pOwned = m_pScene->ClearDialog();
    if (pClosing == m_pGameAbortedBox) {
        m_pGameAbortedBox = nullptr;
        SetNextMode(MODE_MAIN_MENU);
    } else if (pClosing->GetDialogID() == DIALOG_ID_ESC_MENU) {
        OnEscMenuClosed(pClosing);
    } else {
        HandleDialogClosing(pClosing);
    }
    pOwned.reset();
    // The callback may have opened another dialog, which stays current.
    if (m_pDialog == pClosing) {
        m_pDialog = nullptr;
        m_bDialogOpen = false;
    }
    m_bClosingDialog = false;
}

bool CDDMode::ShowGameAborted()
{
    if (!m_pScene) return false;
    // Asking again while the box is open succeeds without a second box.
    if (m_pGameAbortedBox) return true;
    auto pBox = std::make_unique<CDDDlgClickableImage>(GAME_ABORTED_BACKGROUND, CPt2i(213, 171), CPt2i(-1, -1), nullptr,
                                                       GAME_ABORTED_KEY, CPt2i(50, 50));
    // The pointer is taken before ownership moves on, because CloseDialog later recognises the box
    // by it.
    CDDDialog* pShown = pBox.get();
    NewDialog(std::move(pBox));
    m_pGameAbortedBox = pShown;
    return true;
}

// The menu gets its owner mode on the world map and null elsewhere. The scene counts as inactive
// until OnEscMenuClosed.
void CDDMode::NewEscMenu(bool bSavingAllowed)
{
    if (!s_pfnEscMenuFactory) return;
    NewDialog(s_pfnEscMenuFactory(bSavingAllowed, m_nModeID == MODE_WORLD_MAP ? this : nullptr));
    m_bSceneActive = false;
    OnEscMenuOpened();
}

void CDDMode::PlayVideo(int nFileID, bool bSkippable)
{
    // The renderer is handed over again for each video, as the one known at construction may have
    // been null.
    m_video.SetRenderer(GAME_GetRenderer());
    m_video.PlayVideo(nFileID, bSkippable);
}

void CDDMode::StopVideo()
{
    m_video.StopVideo();
}

// Keeps three copies of the id in step: the transition record's, the mode's own and the shell's.
// Setting m_nModeID alone would leave the others behind.
void CDDMode::SetModeID(int nModeID)
{
    if (m_pTransition) m_pTransition->SetCurrentMode(nModeID);
    m_nModeID = nModeID;
    GAME_SetCurrentModeID(nModeID);
}

const char* CDDMode::GetModeName() const
{
    return GetModeName(m_nModeID);
}

// An id without a case gets "UnknownMode", so the result is never null. The strings are literals
// and must not be freed.
const char* CDDMode::GetModeName(int nModeID)
{
    switch (nModeID) {
    case MODE_BATTLE3D: return "bttl3D";
    case MODE_DEPLOYMENT: return "tctc";
    case MODE_WORLD_MAP: return "wrld";
    case MODE_AFTER_BATTLE: return "afbt";
    case MODE_CREDITS: return "credits";
    case MODE_CAMPAIGN_MENU: return "cmenu";
    case MODE_MAIN_MENU: return "menu";
    case MODE_CAMPAIGN_END: return "cmpgnend";
    case MODE_MULTI_CONNECT: return "mconn";
    case MODE_MULTI_CREATE_GAME: return "mcreategame";
    case MODE_MULTI_SETUP: return "msetup";
    case MODE_MISSION: return "mission";
    case MODE_ENGAGEMENT_BRIEFING: return "debrief";
    default: return "UnknownMode";
    }
}

int CDDMode::GetPortraitIndex(const char* pszPath)
{
    int32_t nIndex = 0;
    if (m_portraitPaths.Lookup(pszPath, nIndex)) return nIndex;
    // The count before the insertion is the new index: the first path gets 0, the second 1, and a
    // repeated path its old number.
    nIndex = m_portraitPaths.GetCount();
    m_portraitPaths.Set(pszPath, nIndex);
    return nIndex;
}

// The old scene deletes its dialog with it, so the pointers to the dialog are cleared first.
// HandleDialogClosing is not called on this way.
void CDDMode::SetScene(std::unique_ptr<CDDScene> pScene)
{
    m_pDialog = nullptr;
    m_pGameAbortedBox = nullptr;
    m_bDialogOpen = false;
    m_pScene = std::move(pScene);
}

void CDDMode::ReleaseScene()
{
    SetScene(nullptr);
}

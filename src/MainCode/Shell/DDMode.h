// CDDMode: the base of every screen: its scene, the one dialog over it, the hand-over record, the
// per-frame and message drivers, tooltips, screenshots and the push buttons' hover and press.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "DataStructures/StrToIntMap.h"
#include "Math/Pt2i.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/Shell/ModeVideo.h"
#include "MainCode/Shell/NetworkMode.h"
#include "Platform/Status.h"
#include "Platform/WindowMessages.h"

class CDDDialog;
class CDDScene;
class CDDSprite;

// Dialog ids the mode base knows.
constexpr int DIALOG_ID_OPTIONS = 0;
constexpr int DIALOG_ID_TEXT_ENTRY = 10;
constexpr int DIALOG_ID_ESC_MENU = 57;

class CDDMode : public CNetworkMode {
public:
    using ClockFunction = uint32_t (*)();
    // The bytes free on the disk of a game path; false when unknown.
    using FreeSpaceFunction = bool (*)(const char* pszPath, uint64_t& nFreeBytes);
    // Makes the ESC menu (saving allowed, owner mode or null); set by the library that has it.
    using EscMenuFactory = std::unique_ptr<CDDDialog> (*)(bool bSavingAllowed, CDDMode* pOwner);

    // More than this many milliseconds over a sprite show its tooltip.
    static constexpr uint32_t TOOLTIP_DELAY = 999;
    // A recording ('r') stops by itself after this many frames (about 100 MB a second are written)
    // or when less than this room is left on the screenshots' disk.
    static constexpr int MAX_RECORDED_FRAMES = 600;
    static constexpr uint64_t MIN_FREE_BYTES_TO_RECORD = uint64_t(1) << 30;

    CDDMode();
    // Deletes the dialog, the scene and the transition record with any payload still in it.
    virtual ~CDDMode();

    CDDMode(const CDDMode&) = delete;
    CDDMode& operator=(const CDDMode&) = delete;

    virtual void PrepareForRendering();
    // Accepted once: stores the id in the transition record and finishes the mode, which changes at
    // the start of the next frame. False (and nothing changes) for any later request.
    virtual bool SetNextMode(int nNextMode);
    virtual HRESULT Init() = 0;
    // Hover and release of the scene's push buttons.
    virtual HRESULT SpecificAction();
    virtual HRESULT Draw();
    // Press and release of push buttons, then the default handling.
    virtual MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                             MSG_LPARAM lParam);
    virtual int HandleDialogClosing(CDDDialog* pDialog);
    virtual void OnVideoEnd() {}
    virtual void OnEscMenuClosed(CDDDialog* pEscMenu);
    virtual void OnEscMenuOpened() {}
    // The mode itself takes typed characters (one of its entry boxes has the focus).
    virtual bool ModeTakesText() const { return false; }
    // The key that starts and stops recording frames: the character 'r' on every screen whose own keys leave
    // that letter free; a screen that gives the letter a meaning of its own names another key.
    virtual bool IsRecordingKey(uint32_t nMessage, MSG_WPARAM wParam) const;
    // The recording key's name as the player is told it.
    virtual const char* GetRecordingKeyName() const { return "'r'"; }
    virtual void Release() = 0;

    // The video of a file id over the mode's screen; a click ends it when skippable. The mode's
    // OnVideoEnd follows however it ends.
    void PlayVideo(int nFileID, bool bSkippable);
    void StopVideo();
    bool IsVideoPlaying() const { return m_video.IsPlaying(); }

    // The per-frame driver: video end, the dialog, sound streams, screenshots, tooltips, then
    // SpecificAction.
    HRESULT Action();
    // The message driver: profiler dump, ESC, mouse position, cursor, screenshot switch, then the
    // dialog and the mode's own handler.
    MSG_RESULT HandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam);

    // Makes the dialog the current one over the scene (closing an earlier one).
    void NewDialog(std::unique_ptr<CDDDialog> pDialog);
    // Closes and deletes the current dialog; the mode learns of it through HandleDialogClosing (or
    // OnEscMenuClosed for the ESC menu).
    void CloseDialog();
    void NewEscMenu(bool bSavingAllowed);
    // A two-player game ended before its battle could begin: the box saying the game was aborted opens
    // over the scene (closing the dialog that was open); closing it goes to the main menu. False, and no
    // box, without a scene.
    bool ShowGameAborted();
    bool IsGameAbortedShown() const { return m_pGameAbortedBox != nullptr; }
    static void SetEscMenuFactory(EscMenuFactory pfnFactory) { s_pfnEscMenuFactory = pfnFactory; }
    static EscMenuFactory GetEscMenuFactory() { return s_pfnEscMenuFactory; }
    // The options record's video options (anisotropic filtering, fog, billboard sorting, full-size textures,
    // compression) copied into the OpenGL renderer, if that is the renderer.
    static void CopyVideoOptionsToRenderer();

    // The record's current mode, the mode's id and the shell's current mode id.
    void SetModeID(int nModeID);
    int GetModeID() const override { return m_nModeID; }
    // The short name used in screenshot file names.
    const char* GetModeName() const;
    static const char* GetModeName(int nModeID);
    // The index of a picture path among those seen so far (a new path gets the next index).
    int GetPortraitIndex(const char* pszPath);

    bool IsFinished() const { return HasFinished(); }
    bool IsModeRequestAllowed() const { return m_bModeRequestAllowed; }
    CModeTransition* GetTransition() const { return m_pTransition.get(); }
    // Hands the transition record over (the mode change keeps it for the next mode).
    std::unique_ptr<CModeTransition> TakeTransition() { return std::move(m_pTransition); }
    void DeleteTransition() { m_pTransition.reset(); }
    CDDScene* GetScene() const { return m_pScene.get(); }
    CDDDialog* GetDialog() const { return m_pDialog; }
    bool IsDialogOpen() const { return m_bDialogOpen; }
    bool IsEscapeAllowed() const { return m_bEscapeAllowed; }
    bool AreScreenshotsOn() const { return m_bScreenshotsOn; }
    int GetScreenshotFrame() const { return m_nScreenshotFrame; }
    const CPt2i& GetMousePosition() const { return m_ptMouse; }
    // Where the pointer was before its last move.
    const CPt2i& GetPreviousMousePosition() const { return m_ptPreviousMouse; }
    bool IsSceneActive() const { return m_bSceneActive; }

    // The millisecond clock of every mode; the platform's by default, replaced by tests.
    static void SetClock(ClockFunction pfnClock);
    // The clock set (the platform's when none was).
    static ClockFunction GetClock() { return s_pfnClock; }
    static uint32_t Now();
    // The platform's free-space query by default (null puts it back), replaced by tests.
    static void SetFreeSpaceFunction(FreeSpaceFunction pfnFreeSpace);

protected:
    void SetScene(std::unique_ptr<CDDScene> pScene);
    // Where the pointer is taken to be until it next moves.
    void SetMousePosition(const CPt2i& pt) { m_ptMouse = pt; }
    // The shared release of the front-end modes: deletes the scene (and the dialog over it).
    void ReleaseScene();
    void SetEscapeAllowed(bool bAllowed) { m_bEscapeAllowed = bAllowed; }
    // A mode with panels of its own (the battle) may take ESC first; true when it did.
    virtual bool HandleEscapeFirst() { return false; }

private:
    void UpdateTooltip();
    void PlaceTooltip(CDDSprite* pTooltip);
    void HideSceneTooltip();
    void SaveScreenshot();
    // Ends the recording with a line in the log and on the error stream naming why.
    void StopRecording(const std::string& why);
    void HandleEscape();
    // A dialog in the chain open over the scene takes typed text.
    bool DialogTakesText() const;

    static ClockFunction s_pfnClock;
    static FreeSpaceFunction s_pfnFreeSpace;
    static EscMenuFactory s_pfnEscMenuFactory;

    CModeVideo m_video;
    std::unique_ptr<CDDScene> m_pScene;
    // Owned by the scene while it is open.
    CDDDialog* m_pDialog = nullptr;
    std::unique_ptr<CModeTransition> m_pTransition;
    CStrToIntMap m_portraitPaths;
    int m_nSavedColourDepth = 0;
    bool m_bEscapeAllowed = true;
    CPt2i m_ptMouse;
    CPt2i m_ptPreviousMouse;
    CDDSprite* m_pHoveredSprite = nullptr;
    uint32_t m_nTooltipTime = 0;
    bool m_bDialogOpen = false;
    bool m_bModeRequestAllowed = true;
    bool m_bTooltipPlaced = false;
    int m_nScreenshotFrame = 0;
    bool m_bScreenshotsOn = false;
    // Frames saved since 'r' last turned the recording on.
    int m_nRecordedFrames = 0;
    int m_nModeID = 0;
    bool m_bClosingDialog = false;
    // The game-aborted box while it is open.
    CDDDialog* m_pGameAbortedBox = nullptr;
    // False while the ESC menu is open.
    bool m_bSceneActive = true;
};

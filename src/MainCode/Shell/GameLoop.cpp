// The program's spine: start-up order, the main loop, the frame, the mode change and the window procedure.
#include "MainCode/Shell/CommandLine.h"
#include "MainCode/Shell/DDMode.h"
#include "Engine/Renderer.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/GameExit.h"
#include "MainCode/Shell/GameGlobals.h"
#include "MainCode/Shell/InputParams.h"
#include "MainCode/Shell/NetworkHooks.h"
#include "MainCode/Shell/VideoWindow.h"
#include "MainCode/Multiplayer/HostGameRequest.h"
#include "MainCode/Multiplayer/JoinGameRequest.h"
#include "Platform/Clock.h"
#include "Platform/DisplayConnection.h"
#include "Platform/ErrorStream.h"
#include "Platform/MessageCodes.h"
#include "Platform/MessageQueue.h"
#include "Platform/Window.h"
#include "Sound/SoundX.h"
#include "System/Log.h"
#include "System/Profiler.h"

#include <cstdio>

namespace {

// Runs the program from its command line to its exit status. GAME_Main opens the log, the display,
// the renderer, the first mode and the sound in that order, then hands over to GAME_RunMainLoop,
// which empties the message queue and runs one frame in turn. A frame is GAME_Action, which moves
// the current mode on or replaces it, then GAME_DrawScene. GAME_WindowProc passes messages to the
// mode and keeps the active flag that decides whether frames run. A failed start or frame releases
// everything before its cause goes to the error stream.
constexpr MSG_WPARAM SC_SIZE = 0xF000;
constexpr MSG_WPARAM SC_MOVE = 0xF010;
constexpr MSG_WPARAM SC_MAXIMIZE = 0xF030;
constexpr MSG_WPARAM SC_MONITORPOWER = 0xF170;

// Needs the renderer, so messages are put together before ReleaseAll; after it the answer is just
// "no renderer".
const char* ErrorText(HRESULT hr)
{
    const CRenderer* pRenderer = GAME_GetRenderer();
    return pRenderer ? pRenderer->GetErrorText(hr) : "no renderer";
}

void StartTimer(const char* pszLabel)
{
    if (GAME_IsProfiling()) PROFILER_StartTimer(pszLabel, 0);
}

void StopTimer(const char* pszLabel)
{
    if (GAME_IsProfiling()) PROFILER_StopTimer(pszLabel);
}

void AskForRepaint()
{
    if (CRenderer* pRenderer = GAME_GetRenderer()) pRenderer->AskForRepaint();
}

WINDOW_HANDLE GameWindow()
{
    CPlatWindow* pWindow = CPlatWindow::GetMain();
    return pWindow ? pWindow->GetHandle() : nullptr;
}

// The window's one accelerator: Alt+X is the exit command.
bool TranslateAccelerator(WINDOW_HANDLE hWindow, const SPlatMessage& message)
{
    if (message.nMessage != MSG_SYSKEYDOWN || message.wParam != 'X' || !(message.lParam & KEYPARAM_ALT)) return false;
    // The window procedure turns this command into a posted MSG_CLOSE, so the window closes when
    // that message is taken from the queue, not inside this call.
    GAME_WindowProc(hWindow, MSG_COMMAND, GAME_COMMAND_EXIT, 0);
    return true;
}

void DispatchMessage(const SPlatMessage& message)
{
    const WINDOW_HANDLE hGame = GameWindow();
    // Tested before the window is looked at, so Alt+X also works from another window of ours, and
    // the mode never sees that key press.
    if (TranslateAccelerator(hGame, message)) return;
    // A message that names no window is treated as one for the game window.
    if (!message.hWindow || message.hWindow == hGame) {
        GAME_WindowProc(hGame, message.nMessage, message.wParam, message.lParam);
        return;
    }
    // Keys and clicks in another window of ours (a video) still reach the mode.
    CDDMode* pMode = GAME_GetCurrentMode();
    if (pMode && (message.nMessage == MSG_KEYDOWN || message.nMessage == MSG_LBUTTONDOWN))
        pMode->HandleMessage(message.hWindow, message.nMessage, message.wParam, message.lParam);
}

// "what (the renderer's text for the code)", without the brackets when it has none.
std::string FailureCause(const char* pszWhat, HRESULT hr)
{
    const std::string text = ErrorText(hr);
    return text.empty() ? pszWhat : std::string(pszWhat) + " (" + text + ")";
}

// GAME_Release comes first because it deletes the mode, which may still use sound and network
// while it goes.
void ReleaseAll()
{
    GAME_Release();
    GAME_FreeSound();
    GAME_FreeDirectPlay();
}

// Names the cause, with the problems the log saw in the failed step, on the error stream once
// everything is released.
int EndAfterFailure(const std::string& cause)
{
    // Put together before the release, so that errors logged while releasing do not get into the
    // cause.
    const std::string line = GAME_WithProblems(cause);
    ReleaseAll();
    return GAME_ExitWithError(GAME_EXIT_FAILURE, line);
}

std::unique_ptr<CModeTransition> MakeFirstTransition(const SCommandLine& commandLine)
{
    if (commandLine.nFirstMode == MODE_MULTI_CREATE_GAME) {
        auto pRequest = std::make_unique<CHostGameRequest>();
        // The command line sets no length limit here, so each text is cut to what its request
        // holds; a shorter one passes unchanged.
        pRequest->m_strPlayerName = commandLine.strPlayerName.substr(0, CHostGameRequest::MAX_NAME);
        pRequest->m_strPort = commandLine.strPort.substr(0, CHostGameRequest::MAX_PORT);
        return std::make_unique<CModeTransition>(std::move(pRequest));
    }
    if (commandLine.nFirstMode == MODE_MULTI_CONNECT) {
        auto pRequest = std::make_unique<CJoinGameRequest>();
        pRequest->m_strPlayerName = commandLine.strPlayerName.substr(0, CJoinGameRequest::MAX_NAME);
        pRequest->m_strHostAddress = commandLine.strHostAddress.substr(0, CJoinGameRequest::MAX_ADDRESS);
        pRequest->m_strPort = commandLine.strPort.substr(0, CJoinGameRequest::MAX_PORT);
        return std::make_unique<CModeTransition>(std::move(pRequest));
    }
    // Other first modes get a transition that carries no request.
    return std::make_unique<CModeTransition>();
}

} // namespace

HRESULT GAME_Action()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering GAME_Action\n");
    CDDMode* pMode = GAME_GetCurrentMode();
    if (!pMode) return E_FAIL;
    if (!pMode->IsFinished()) {
        const HRESULT hr = pMode->Action();
        // Other success codes become S_OK, so the caller sees either a failure or S_OK.
        return FAILED(hr) ? hr : S_OK;
    }
    const CModeTransition* pTransition = pMode->GetTransition();
    // A finished mode without a transition ends the program.
    const int nNextMode = pTransition ? pTransition->GetNextMode() : MODE_QUIT;
    if (nNextMode != MODE_QUIT) {
        GAME_ClearProblems();
        return GAME_ChangeModes(nNextMode);
    }
    // This only queues the quit: the finished mode stays current and is drawn once more, and the
    // main loop ends when it takes MSG_QUIT from the queue.
    PLAT_PostQuitMessage(0);
    pMode->DeleteTransition();
    return S_OK;
}

HRESULT GAME_ChangeModes(int nNextMode)
{
    CDDMode* pMode = GAME_GetCurrentMode();
    LOG_Write(LOG_LEVEL_TRACE, "::GAME_ChangeModes(old mode:%d, new mode:%d)\n", pMode ? pMode->GetModeID() : 0,
              nNextMode);
    std::unique_ptr<CModeTransition> pTransition;
    if (pMode) {
        // The transition carries data to the next mode and belongs to the old one, so it is taken
        // out before that mode is deleted. pMode must not be used after the deletion.
        pTransition = pMode->TakeTransition();
        LOG_Write(LOG_LEVEL_TRACE, "::GAME_ReleaseCurrentMode() - current mode=%d\n", pMode->GetModeID());
        GAME_DeleteCurrentMode();
    }
    return GAME_InitMode(nNextMode, std::move(pTransition));
}

HRESULT GAME_DrawScene()
{
    LOG_Write(LOG_LEVEL_TRACE, "::GAME_DrawScene\n");
    StartTimer("gamedefs::Rendering");
    CDDMode* pMode = GAME_GetCurrentMode();
    CRenderer* pRenderer = GAME_GetRenderer();
    if (!pMode || !pRenderer) return S_OK;
    StartTimer("gamedefs::SpriteSort");
    pMode->PrepareForRendering();
    StopTimer("gamedefs::SpriteSort");
    const HRESULT hrDraw = pMode->Draw();
    // A failed draw is logged and the frame is still presented; only the presenting decides the
    // result of this function.
    if (FAILED(hrDraw)) LOG_Write(LOG_LEVEL_WARNING, "Drawing the frame failed: %s\n", ErrorText(hrDraw));
    StopTimer("gamedefs::Rendering");
    StartTimer("gamedefs::Drawing");
    // A frame at rest is not presented again: a still screen costs the display nothing.
    const HRESULT hr = pRenderer->PresentIfChanged(PLAT_GetTickCount());
    if (SUCCEEDED(hr)) {
        StopTimer("gamedefs::Drawing");
        return S_OK;
    }
    LOG_Write(LOG_LEVEL_WARNING, "Error flipping surfaces: %s\n", ErrorText(hr));
    // Lost surfaces end the program only if they cannot be restored; otherwise the loop goes on to
    // the next frame.
    if (hr == GAME_E_SURFACE_LOST) return pRenderer->RestoreSurfaces();
    return hr;
}

MSG_RESULT GAME_WindowProc(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam)
{
    // A case that returns keeps the message from the mode; one that breaks lets the mode see it as
    // well.
    switch (nMessage) {
    case MSG_DESTROY:
        PLAT_PostQuitMessage(0);
        return 0;
    case MSG_SIZE:
        // The main loop runs frames only while this is set. It starts as false, so the first size
        // message that is neither minimized nor hidden gets the frames going.
        GAME_Globals().bWindowActive = !(wParam == SIZE_MINIMIZED || wParam == SIZE_MAXHIDE);
        AskForRepaint();
        break;
    case MSG_PAINT:
    case MSG_ACTIVATE:
        AskForRepaint();
        break;
    case MSG_COMMAND:
        // The command is in the low 16 bits; whatever the upper bits hold is ignored.
        if ((wParam & 0xFFFF) == GAME_COMMAND_EXIT) {
            PLAT_PostMessage(hWindow, MSG_CLOSE, 0, 0);
            return 0;
        }
        break;
    case MSG_SYSCOMMAND:
        // Returning here keeps sizing, moving, maximizing and monitor power-down from both the
        // mode and the default handling.
        if (wParam == SC_SIZE || wParam == SC_MOVE || wParam == SC_MAXIMIZE || wParam == SC_MONITORPOWER) return 1;
        break;
    default:
        break;
    }
    // With a mode present its answer is final, and the default procedure is not called from here.
    if (CDDMode* pMode = GAME_GetCurrentMode()) return pMode->HandleMessage(hWindow, nMessage, wParam, lParam);
    return PLAT_DefWindowProc(hWindow, nMessage, wParam, lParam);
}

int GAME_RunMainLoop()
{
    for (;;) {
        SPlatMessage message;
        bool bHadMessage = false;
        // The whole queue is emptied before a frame, so a frame acts on all input that has arrived
        // and the active flag below is current.
        while (PLAT_PeekMessage(message, true)) {
            bHadMessage = true;
            if (message.nMessage == MSG_QUIT) {
                GAME_Release();
                GAME_FreeSound();
                GAME_FreeDirectPlay();
                // The status is the one given to PLAT_PostQuitMessage, 0 for the calls in here.
                // Messages queued behind the quit are not handled.
                return static_cast<int>(message.wParam);
            }
            DispatchMessage(message);
        }
        if (!GAME_IsWindowActive()) {
            // Sleeps only after a pass that found nothing, since handling a message may have
            // queued another one. Without the wait an inactive window would keep the processor
            // busy.
            if (!bHadMessage) PLAT_WaitMessage();
            continue;
        }
        HRESULT hr = GAME_Action();
        if (FAILED(hr)) {
            // Taken before the log line below, which is an error line too and would otherwise be
            // kept and repeated in the cause.
            const std::string cause = GAME_WithProblems(FailureCause("the frame failed", hr));
            LOG_Write(LOG_LEVEL_ERROR, "frame action failed: %s\n  The program will now exit.\n", ErrorText(hr));
            ReleaseAll();
            return GAME_ExitWithError(GAME_EXIT_FAILURE, cause);
        }
        StartTimer("gamedefs::TotalGraphics");
        hr = GAME_DrawScene();
        if (FAILED(hr)) {
            // The renderer supplies the text for the code, so this comes before ReleaseAll.
            const std::string cause = FailureCause("the frame could not be shown", hr);
            ReleaseAll();
            LOG_Write(LOG_LEVEL_ERROR, "Displaying the next frame failed. The program will now exit.\n");
            return GAME_ExitWithError(GAME_EXIT_FAILURE, cause);
        }
        StopTimer("gamedefs::TotalGraphics");
    }
}

int GAME_Main(const std::vector<std::string>& commandLine)
{
    // Answered before the log, the display or the window is opened, so help works without any of
    // them and leaves nothing to release.
    if (GAME_IsHelpAsked(commandLine)) {
        std::fputs(GAME_CommandLineHelp().c_str(), stdout);
        // The flush shows whether the text really got out; if not, the status is 1 instead of 0.
        return std::fflush(stdout) == 0 ? 0 : GAME_EXIT_FAILURE;
    }
    GAME_SetFlags(GAME_FLAG_RUNNING);
    CInputParams inputParams;
    LOG_Open("result.txt");
    GAME_WatchProblems(true);
    GAME_LogMessageBoxes(true);
    inputParams.Read(GAME_FILEID_INPUT_PARAMS);
    GAME_LoadFontFileNames();
    // A video takes the sound device while it plays.
    CVideoWindow::SetSoundFunctions(GAME_FreeSound, [] { return GAME_InitSound(GameWindow()); });
    // Without a display nothing could be seen: no running on an off-screen driver. The display is
    // held until the end.
    CPlatDisplayConnection display;
    std::string why;
    if (!display.Open(why)) {
        LOG_Write(LOG_LEVEL_ERROR, "No display: %s\n", why.c_str());
        ReleaseAll();
        return GAME_ExitWithError(GAME_EXIT_FAILURE, "no display to open the window on: " + why);
    }
    // From here on, problems belong to opening the window; lines logged by the steps above are no
    // part of its cause.
    GAME_ClearProblems();
    if (FAILED(GAME_CreateRenderer(true, PLAT_PROGRAM_NAME))) return EndAfterFailure("the window could not be opened");
    SCommandLine parsed;
    if (!GAME_ParseCommandLine(commandLine, parsed)) {
        ReleaseAll();
        std::string text;
        // Joins the words with single spaces, without their quotes: "-playersName" and "A B" show
        // as -playersName A B.
        for (const std::string& word : commandLine) text += (text.empty() ? "" : " ") + word;
        return GAME_ExitWithError(GAME_EXIT_USAGE, "the command line '" + text + "' is not valid; " + GAME_USAGE);
    }
    GAME_SetDesignerKeys(parsed.bDesigner);
    GAME_ClearProblems();
    if (FAILED(GAME_Init(MakeFirstTransition(parsed), parsed.nFirstMode))) {
        return EndAfterFailure("the first screen (mode " + std::to_string(parsed.nFirstMode) + ") could not start");
    }
    // The sound may be there already: a video played by the first mode can have brought it back
    // through the functions set above.
    if (!GAME_GetSound() && FAILED(GAME_InitSound(GameWindow()))) {
        ReleaseAll();
        LOG_Write(LOG_LEVEL_ERROR, "DirectSound init failed. \nExiting program.\n");
        return GAME_ExitWithError(GAME_EXIT_FAILURE, "no sound output could be opened, not even the silent one");
    }
    return GAME_RunMainLoop();
}

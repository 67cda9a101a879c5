// The shell's global objects and the GAME_ functions: start-up, the frame, mode changes and release.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Status.h"
#include "Platform/WindowMessages.h"
#include "System/GameFlags.h"

class CDDMode;
class CDDScene;
class CLocalTextManager;
class CModeTransition;
class COptionsInfo;
class CRenderer;
class CSoundX;
class CStrToIntMap;

// The command of the window's one accelerator, Alt+X.
constexpr MSG_WPARAM GAME_COMMAND_EXIT = 40001;
constexpr int GAME_TEXT_BLOCK_COUNT = 4313;
constexpr int GAME_SCREEN_WIDTH = 1024;
constexpr int GAME_SCREEN_HEIGHT = 768;
// The input parameters file and the local text file.
constexpr int GAME_FILEID_INPUT_PARAMS = 9998;
constexpr int GAME_FILEID_LOCAL_TEXT = 10000;
constexpr int GAME_FILEID_FIRST_FONT_PICTURE = 9897;
constexpr int GAME_FILEID_FIRST_FONT_LOOKUP = 9796;
// The return code of a lost display surface, which is restored instead of ending the program.
constexpr HRESULT GAME_E_SURFACE_LOST = static_cast<HRESULT>(0x887601C2u);

// The global objects (null while they do not exist).
CDDMode* GAME_GetCurrentMode();
int GAME_GetCurrentModeID();
void GAME_SetCurrentModeID(int nModeID);
CRenderer* GAME_GetRenderer();
// The wait cursor over a stretch of long work: shown while the object lives (nothing without a renderer).
class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
CSoundX* GAME_GetSound();
CLocalTextManager* GAME_GetTextManager();
COptionsInfo* GAME_GetOptions();
const CStrToIntMap* GAME_GetTextKeyMap();
// The current mode's scene, or null.
CDDScene* GAME_GetCurrentScene();

// The game flag word (System/GameFlags.h).
uint32_t GAME_GetFlags();
void GAME_SetFlags(uint32_t nFlags);
// Set once the shell begins to release its objects; it stays set. From any thread.
bool GAME_IsReleasing();
// While set, the frame times its phases with the profiler.
bool GAME_IsProfiling();
void GAME_SetProfiling(bool bProfiling);
// "-designer" on the command line: the designer's keys act (the world map's S saves the master list).
bool GAME_AreDesignerKeysOn();
void GAME_SetDesignerKeys(bool bOn);
// Frames run only while the window is active (not minimised).
bool GAME_IsWindowActive();

// The data-folder functions; the formatting ones return a buffer of their own that the next call of
// the same function overwrites.
const char* GAME_GetDataPrefix();
const char* GAME_AddDataPrefix(const char* pszPath);
const char* GAME_GetOptionsFileName();
const char* GAME_GetTerrainFolder();
const char* GAME_GetReplayFolder();

// Makes the renderer of a kind (OpenGL or the software display); the program hands it in at start-up,
// tests hand in the in-memory renderer.
using RendererFactory = std::function<std::unique_ptr<CRenderer>(bool bUseOpenGL)>;
void GAME_SetRendererFactory(RendererFactory factory);

// Creates the renderer, its window and the 1024 x 768 display; on failure the renderer is deleted
// and the failure returned.
HRESULT GAME_CreateRenderer(bool bUseOpenGL, const char* pszTitle);
// Text manager, text-key map, fonts names, local text and options; then the first mode.
HRESULT GAME_Init(std::unique_ptr<CModeTransition> pTransition, int nFirstMode);
// Creates the sound manager and applies the sound options; the failure code of the device when it
// cannot be opened (the manager is then kept until GAME_FreeSound).
HRESULT GAME_InitSound(void* pWindow);
void GAME_FreeSound();
// One frame of the current mode, or the mode change it asked for.
HRESULT GAME_Action();
// Draws and presents the current mode's frame.
HRESULT GAME_DrawScene();
HRESULT GAME_ChangeModes(int nNextMode);
// Releases the mode, the renderer, the profiler, the fonts, the text manager, the options and the
// text-key map.
void GAME_Release();
MSG_RESULT GAME_WindowProc(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam);

void GAME_LoadFontFileNames();
void GAME_RegisterFontNames();
// Fills the map from the text-key map file; false (map empty, logged) when the file is missing or
// broken.
bool GAME_LoadTextKeyMap(CStrToIntMap& map);
// The same over the file's bytes; pszName names them in log lines.
bool GAME_ReadTextKeyMap(const uint8_t* pData, size_t nSize, const char* pszName, CStrToIntMap& map);

// The program: start-up, main loop and shut-down over the words of the command line; the exit code.
int GAME_Main(const std::vector<std::string>& commandLine);
// Runs the main loop until the quit message; its exit code, or 0 after a failed frame.
int GAME_RunMainLoop();

// The mode factory: a constructor per mode id, which takes over the previous mode's record. The
// shell registers its own modes; the program registers the modes of the other libraries.
using ModeConstructor = std::function<std::unique_ptr<CDDMode>(std::unique_ptr<CModeTransition>)>;
void GAME_RegisterMode(int nModeID, ModeConstructor constructor);
void GAME_UnregisterMode(int nModeID);
// Builds the mode of the id and starts it (CDDMode::Init); an unknown id shows "Invalid Mode
// specified" and leaves no current mode, which ends the program at the next frame.
HRESULT GAME_InitMode(int nModeID, std::unique_ptr<CModeTransition> pTransition);

// For tests: objects the start-up would make.
void GAME_SetRenderer(std::unique_ptr<CRenderer> pRenderer);
void GAME_SetSound(std::unique_ptr<CSoundX> pSound);
void GAME_SetOptions(std::unique_ptr<COptionsInfo> pOptions);
void GAME_SetTextManager(std::unique_ptr<CLocalTextManager> pTexts, std::unique_ptr<CStrToIntMap> pKeyMap);

// The shell's global objects, their accessors and the data-folder functions.
#include <cstdio>

#include "MainCode/Shell/DDMode.h"
#include "MainCode/Shell/DebugPrint.h"
#include "DataStructures/StrToIntMap.h"
#include "Engine/LocalTextManager.h"
#include "Engine/Renderer.h"
#include "MainCode/Campaign/CampaignServices.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/GameGlobals.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "Platform/Cursor.h"
#include "Sound/SoundX.h"

// Builds one SGameGlobals on the first call, and most of the functions below just read or write a
// field of it. The pointer getters lend out objects the struct still owns: they give null before
// the object is set and after release, so callers test the result and must not keep it across a
// replacement. The game flags go through the SYS_ functions instead, and the debug-print switches
// sit in an array of their own.
SGameGlobals& GAME_Globals()
{
    // Never destroyed: an exit from inside a library (a lost display) must not release the window
    // or the mode behind the program's back.
    static SGameGlobals* s_pGlobals = new SGameGlobals;
    return *s_pGlobals;
}

CDDMode* GAME_GetCurrentMode()
{
    return GAME_Globals().pCurrentMode.get();
}

int GAME_GetCurrentModeID()
{
    return GAME_Globals().nCurrentModeID;
}

void GAME_SetCurrentModeID(int nModeID)
{
    GAME_Globals().nCurrentModeID = nModeID;
}

CRenderer* GAME_GetRenderer()
{
    return GAME_Globals().pRenderer.get();
}

CWaitCursor::CWaitCursor()
{
    // Without a renderer the object does nothing. The destructor looks the renderer up afresh, so
    // push and pop pair up as long as the renderer stays the same while the object lives.
    if (CRenderer* pRenderer = GAME_GetRenderer()) pRenderer->PushCursor(PLAT_CURSOR_WAIT);
}

CWaitCursor::~CWaitCursor()
{
    if (CRenderer* pRenderer = GAME_GetRenderer()) pRenderer->PopCursor();
}

CSoundX* GAME_GetSound()
{
    return GAME_Globals().pSound.get();
}

CLocalTextManager* GAME_GetTextManager()
{
    return GAME_Globals().pTextManager.get();
}

COptionsInfo* GAME_GetOptions()
{
    return GAME_Globals().pOptions.get();
}

const CStrToIntMap* GAME_GetTextKeyMap()
{
    return GAME_Globals().pTextKeyMap.get();
}

CDDScene* GAME_GetCurrentScene()
{
    const CDDMode* pMode = GAME_GetCurrentMode();
    return pMode ? pMode->GetScene() : nullptr;
}

uint32_t GAME_GetFlags()
{
    return SYS_GetGameFlags();
}

void GAME_SetFlags(uint32_t nFlags)
{
    SYS_SetGameFlags(nFlags);
}

bool GAME_IsReleasing()
{
    // GAME_Release sets this before it deletes anything and GAME_Init clears it again.
    return GAME_Globals().bReleasing.load();
}

bool GAME_IsProfiling()
{
    return GAME_Globals().bProfiling;
}

void GAME_SetProfiling(bool bProfiling)
{
    GAME_Globals().bProfiling = bProfiling;
}

bool GAME_AreDesignerKeysOn()
{
    return GAME_Globals().bDesignerKeys;
}

void GAME_SetDesignerKeys(bool bOn)
{
    GAME_Globals().bDesignerKeys = bOn;
}

namespace {
bool s_abDebugPrint[2] = {false, false};
} // namespace

bool GAME_IsDebugPrintOn(int nSwitch)
{
    // Switches 0 and 1 exist; any other number reads as off here and is ignored by the setter.
    return nSwitch >= 0 && nSwitch < 2 && s_abDebugPrint[nSwitch];
}

void GAME_SetDebugPrint(int nSwitch, bool bOn)
{
    if (nSwitch >= 0 && nSwitch < 2) s_abDebugPrint[nSwitch] = bOn;
}

bool GAME_IsWindowActive()
{
    return GAME_Globals().bWindowActive;
}

void GAME_SetRenderer(std::unique_ptr<CRenderer> pRenderer)
{
    GAME_Globals().pRenderer = std::move(pRenderer);
}

void GAME_SetSound(std::unique_ptr<CSoundX> pSound)
{
    GAME_Globals().pSound = std::move(pSound);
}

void GAME_SetOptions(std::unique_ptr<COptionsInfo> pOptions)
{
    GAME_Globals().pOptions = std::move(pOptions);
}

void GAME_SetTextManager(std::unique_ptr<CLocalTextManager> pTexts, std::unique_ptr<CStrToIntMap> pKeyMap)
{
    SGameGlobals& globals = GAME_Globals();
    // The old manager goes before the old key map, because it was given a plain pointer to that
    // map. GAME_Release keeps the same order.
    globals.pTextManager = std::move(pTexts);
    globals.pTextKeyMap = std::move(pKeyMap);
    if (globals.pTextManager) globals.pTextManager->SetTagMap(globals.pTextKeyMap.get());
    // The campaign's own reports (the ninjas' mission results) name their texts by key.
    PFN_TEXT_INDEX pfnLookup = [](const char* pszKey) {
        // Asks for the manager at each call rather than holding a pointer, so a lookup after the
        // manager is released gives index 0.
        const CLocalTextManager* pTexts = GAME_GetTextManager();
        return pTexts ? pTexts->GetTextIndex(pszKey) : 0;
    };
    // Passing no manager also takes the lookup away from the campaign.
    CAMPAIGN_SetTextIndexLookup(globals.pTextManager ? pfnLookup : nullptr);
}

const char* GAME_GetDataPrefix()
{
    return "";
}

const char* GAME_AddDataPrefix(const char* pszPath)
{
    static char s_buffer[260];
    // A null path gives the prefix alone. Text beyond 259 characters is cut, and the next call
    // overwrites the result, so a caller that needs two paths at once must copy the first.
    std::snprintf(s_buffer, sizeof s_buffer, "%s%s", GAME_GetDataPrefix(), pszPath ? pszPath : "");
    return s_buffer;
}

const char* GAME_GetOptionsFileName()
{
    static char s_buffer[260];
    std::snprintf(s_buffer, sizeof s_buffer, "%sdata\\cmn\\cmn_data_option_settings.opt", GAME_GetDataPrefix());
    return s_buffer;
}

const char* GAME_GetTerrainFolder()
{
    return "terrain\\";
}

const char* GAME_GetReplayFolder()
{
    static char s_buffer[260];
    std::snprintf(s_buffer, sizeof s_buffer, "%sdata\\bttl3d\\replays\\", GAME_GetDataPrefix());
    return s_buffer;
}

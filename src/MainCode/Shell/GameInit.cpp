// Start-up and release of the shell's objects: renderer, fonts, texts, options and the sound manager.
#include <string>
#include <vector>

#include "DataStructures/StrToIntMap.h"
#include "DataStructures/StrUtil.h"
#include "Engine/LocalTextManager.h"
#include "Engine/Renderer.h"
#include "MainCode/Shell/FileDefs.h"
#include "Fonts/FontManager.h"
#include "Fonts/FontNames.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/GameTexts.h"
#include "MainCode/Shell/GameExit.h"
#include "MainCode/Shell/GameGlobals.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "Math/IntList.h"
#include "Math/MathUtil.h"
#include "MainCode/Shell/NetworkHooks.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "Sound/SoundX.h"
#include "System/File.h"
#include "System/Log.h"
#include "System/Profiler.h"

namespace {

// Brings the shell's objects up in steps and takes them down again. GAME_CreateRenderer needs the
// factory to be set beforehand; GAME_Init then loads texts and options and starts the first mode,
// and GAME_InitSound applies those options to a new sound manager. The text-key map, from a file
// or from memory, goes through one reader that checks each record before storing it. GAME_Release
// drops everything but the sound, which GAME_FreeSound handles because it is also released on its
// own.
const char* const TEXT_KEY_MAP_FORMAT = "%sdata\\cmn\\cmn_data_EnglishTextDefs.map";
// A key is at least its zero byte, an index 4 bytes.
constexpr unsigned MIN_TEXT_KEY_RECORD = 5;
constexpr size_t MAX_TEXT_KEY_LENGTH = 1023;

// Stores records as it goes and stops at the first bad one, so after a false result the map can
// hold the records before it. Both callers clear the map then, which leaves either a whole map or
// an empty one.
bool ReadTextKeys(CFile& file, const char* pszName, CStrToIntMap& map)
{
    int nCount = 0;
    // The smallest record size lets a false count be refused before the loop: 100 records need at
    // least 500 bytes.
    if (!file.ReadCount(nCount, MIN_TEXT_KEY_RECORD)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Text-key map \"%s\": the record count is negative or larger than the file\n",
                  pszName);
        return false;
    }
    for (int i = 0; i < nCount; ++i) {
        std::string key;
        int32_t nIndex = 0;
        if (!file.ReadString(key, MAX_TEXT_KEY_LENGTH) || !file.ReadValue(nIndex)) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Text-key map \"%s\": record %d is cut short or its key is too long\n",
                      pszName, i);
            return false;
        }
        // The text manager is created with GAME_TEXT_BLOCK_COUNT blocks, so the last valid index
        // is one less than that.
        if (nIndex < 0 || nIndex >= GAME_TEXT_BLOCK_COUNT) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Text-key map \"%s\": record %d (%s) names text block %d, outside 0 to %d\n",
                      pszName, i, key.c_str(), int(nIndex), GAME_TEXT_BLOCK_COUNT - 1);
            return false;
        }
        map.Set(key.c_str(), nIndex);
    }
    return file.Ok();
}

} // namespace

void GAME_SetRendererFactory(RendererFactory factory)
{
    GAME_Globals().rendererFactory = std::move(factory);
}

HRESULT GAME_CreateRenderer(bool bUseOpenGL, const char* pszTitle)
{
    SGameGlobals& globals = GAME_Globals();
    if (!globals.rendererFactory) return E_FAIL;
    globals.pRenderer = globals.rendererFactory(bUseOpenGL);
    if (!globals.pRenderer) return E_FAIL;
    // Nothing can be shown without the window: the renderer goes and start-up ends.
    HRESULT hr = globals.pRenderer->CreateAppWindow(pszTitle, true);
    if (FAILED(hr)) {
        // The error text comes from the renderer, so it is logged before the renderer is dropped.
        // At this level the line is also kept as a problem and ends up in the cause the program
        // exits with.
        LOG_Write(LOG_LEVEL_ERROR, "Window creation failed: %s\n", globals.pRenderer->GetErrorText(hr));
        globals.pRenderer.reset();
        return hr;
    }
    CIntList depths;
    for (int nDepth : {24, 32, 16}) depths.push_back(nDepth);
    hr = globals.pRenderer->Init(&depths, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, true);
    if (FAILED(hr)) {
        globals.pRenderer.reset();
        LOG_Write(LOG_LEVEL_ERROR, "Renderer init failed. \nExiting program.\n");
    }
    return hr;
}

void GAME_LoadFontFileNames()
{
    // Font i takes the file IDs i places after the first picture and the first lookup, so both ID
    // ranges must be unbroken and in font order.
    for (int i = 0; i < FONT_COUNT; ++i) {
        g_FontManager.GetPicturePaths().Set(i, FILE_MapFileName(FILE_GetFileName(GAME_FILEID_FIRST_FONT_PICTURE + i)).c_str());
        g_FontManager.GetLookupPaths().Set(i, FILE_MapFileName(FILE_GetFileName(GAME_FILEID_FIRST_FONT_LOOKUP + i)).c_str());
    }
}

void GAME_RegisterFontNames()
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    // Does nothing without a text manager, so it has to run after GAME_SetTextManager.
    if (!pTexts) return;
    for (int i = 0; i < FONT_COUNT; ++i) pTexts->GetFontNames().Set(STR_ToWideString(FONT_GetFontName(i)).c_str(), i);
}

// The name serves only the log messages; the bytes come from pData.
bool GAME_ReadTextKeyMap(const uint8_t* pData, size_t nSize, const char* pszName, CStrToIntMap& map)
{
    CFile file;
    if (!file.OpenMemory(pData, nSize) || !ReadTextKeys(file, pszName, map)) {
        map.Clear();
        return false;
    }
    return true;
}

bool GAME_LoadTextKeyMap(CStrToIntMap& map)
{
    char path[260];
    std::snprintf(path, sizeof path, TEXT_KEY_MAP_FORMAT, GAME_GetDataPrefix());
    CFile file;
    if (!file.Open(path, "rb")) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Text-key map \"%s\" not found: every text shows the missing-text block\n", path);
        return false;
    }
    if (!ReadTextKeys(file, path, map)) {
        map.Clear();
        return false;
    }
    return true;
}

void GAME_LoadTexts()
{
    auto pTexts = std::make_unique<CLocalTextManager>(GAME_TEXT_BLOCK_COUNT);
    auto pKeyMap = std::make_unique<CStrToIntMap>();
    // The result is not needed: on failure the map is empty, the reason is logged and start-up
    // goes on with it.
    GAME_LoadTextKeyMap(*pKeyMap);
    // Has to come before the next two calls, which reach the manager through its accessor.
    GAME_SetTextManager(std::move(pTexts), std::move(pKeyMap));
    GAME_RegisterFontNames();
    GAME_GetTextManager()->Read(FILE_MapFileName(FILE_GetFileName(GAME_FILEID_LOCAL_TEXT)).c_str(), 0);
}

HRESULT GAME_Init(std::unique_ptr<CModeTransition> pTransition, int nFirstMode)
{
    LOG_Write(LOG_LEVEL_TRACE, "::GAME_Init\n");
    // A game started after an earlier one was released takes network messages again.
    GAME_Globals().bReleasing = false;
    PROFILER_Create();
    MATH_InitTrigTables();
    GAME_LoadTexts();
    CBattlefield::SetTerrainFolderFunction(GAME_GetTerrainFolder);
    CBattlefield::SetFileNameFunction(FILE_MapFileName);
    GAME_Globals().pCurrentMode.reset();
    auto pOptions = std::make_unique<COptionsInfo>();
    pOptions->LoadFromFile(GAME_GetOptionsFileName());
    GAME_SetOptions(std::move(pOptions));
    // Texts and options are in place by now, so the first mode can use them from its start. Its
    // result is the result of the whole start.
    return GAME_InitMode(nFirstMode, std::move(pTransition));
}

HRESULT GAME_InitSound(void* pWindow)
{
    SGameGlobals& globals = GAME_Globals();
    // The assignment destroys an earlier sound manager, so that one is gone before Init runs on
    // the new one.
    globals.pSound = std::make_unique<CSoundX>();
    globals.pSound->SetFileNameFunction([](int nFileID) { return FILE_MapFileName(FILE_GetFileName(nFileID)); });
    // Without a sound device the game plays on silently: that warning is no cause of a later failure.
    std::vector<std::string> problems = GAME_SetProblemsAside();
    const HRESULT hr = globals.pSound->Init(pWindow, true);
    GAME_RestoreProblems(std::move(problems));
    if (FAILED(hr)) {
        // Logged after the earlier problems are put back, so this line can be kept as a problem
        // itself, unlike those from inside Init.
        LOG_Write(LOG_LEVEL_ERROR, "Could not initialize direct sound!\n");
        return hr;
    }
    if (const COptionsInfo* pOptions = GAME_GetOptions()) {
        globals.pSound->EnableEffects(pOptions->m_bSoundEffectsOn != 0);
        globals.pSound->EnableMusic(pOptions->m_bMusicOn != 0);
        // The options hold a single effects volume, which fills the first two of the three values.
        globals.pSound->SetVolumes(pOptions->m_nSoundEffectsVolume, pOptions->m_nSoundEffectsVolume,
                                   pOptions->m_nMusicVolume);
    }
    return S_OK;
}

void GAME_FreeSound()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering GAME_FreeSound()\n");
    GAME_Globals().pSound.reset();
}

// Also runs when start-up stopped early, so the mode and the renderer may be missing.
void GAME_Release()
{
    LOG_Write(LOG_LEVEL_TRACE, "::GAME_Release\n");
    SGameGlobals& globals = GAME_Globals();
    // Set first, so that the network threads can see the release coming before the mode is
    // deleted.
    globals.bReleasing = true;
    if (CDDMode* pMode = GAME_GetCurrentMode()) {
        pMode->DeleteTransition();
        LOG_Write(LOG_LEVEL_TRACE, "::GAME_ReleaseCurrentMode() - current mode=%d\n", pMode->GetModeID());
        // The mode goes while renderer, fonts, texts and options still exist, so its clean-up can
        // still use them.
        GAME_DeleteCurrentMode();
    }
    if (globals.pRenderer) {
        globals.pRenderer->Close();
        globals.pRenderer.reset();
    }
    PROFILER_Destroy();
    g_FontManager.ClearFonts();
    g_FontManager.GetPicturePaths().Clear();
    g_FontManager.GetLookupPaths().Clear();
    // The manager holds a plain pointer to the key map, so the map is released after it.
    globals.pTextManager.reset();
    globals.pOptions.reset();
    globals.pTextKeyMap.reset();
}

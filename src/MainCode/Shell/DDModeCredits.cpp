// CDDModeCredits: the credits screen.
#include "MainCode/Shell/DDModeCredits.h"

#include <string>

#include "Engine/DDStaticScene.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "Platform/MessageCodes.h"
#include "Sound/SoundX.h"
#include "System/Log.h"

// Shows a still picture with a sound until any key press or left click asks for the main menu.
// Init builds the scene and starts the sound under SOUND_ID; Release stops the sound by that same
// id and drops the scene. The destructor calls Release as well, so both are gone even if nobody
// released the mode first.
CDDModeCredits::CDDModeCredits(std::unique_ptr<CModeTransition> pPrevious)
{
    pPrevious.reset();
    SetEscapeAllowed(false);
    SetModeID(MODE_CREDITS);
}

CDDModeCredits::~CDDModeCredits()
{
    CDDModeCredits::Release();
}

HRESULT CDDModeCredits::Init()
{
    auto pScene = std::make_unique<CDDStaticScene>();
    const bool bHasBackground =
        pScene->NewBackground(FILE_MapFileName(FILE_GetFileName(FILEID_BACKGROUND)).c_str()) != nullptr;
    SetScene(std::move(pScene));
    const std::string sound = std::string(GAME_GetDataPrefix()) + "sound\\cmn\\effects\\cmnl_sfx_Credit.wav";
    FRONTEND_PlaySound(sound.c_str(), SOUND_ID);
    // A missing background is reported only here, after the scene was handed over and the sound
    // started, so Release has both to undo even when Init fails.
    return bHasBackground ? S_OK : E_FAIL;
}

MSG_RESULT CDDModeCredits::SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                                 MSG_LPARAM lParam)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDModeCredits::HandleMessage\n");
    if (nMessage == MSG_KEYDOWN || nMessage == MSG_CHAR || nMessage == MSG_LBUTTONDOWN) SetNextMode(MODE_MAIN_MENU);
    return CDDMode::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
}

void CDDModeCredits::Release()
{
    if (CSoundX* pSound = GAME_GetSound()) pSound->Stop(SOUND_ID, true);
    ReleaseScene();
}

// CDDModeExit: the farewell screen.
#include "MainCode/Shell/DDModeExit.h"

#include "Engine/DDStaticScene.h"
#include "MainCode/Shell/FrontEnd.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"

// Shows one background picture with a sound and asks for MODE_QUIT at the first key or left click.
// The message still goes on to the base class afterwards, and the scene is given up in Release,
// which the destructor runs as well.
CDDModeExit::CDDModeExit(std::unique_ptr<CModeTransition> pPrevious)
{
    pPrevious.reset();
    SetEscapeAllowed(false);
    SetModeID(MODE_EXIT);
}

CDDModeExit::~CDDModeExit()
{
    CDDModeExit::Release();
}

HRESULT CDDModeExit::Init()
{
    // The scene is handed over and the sound started even when the picture fails to load; the
    // failure shows in the return value alone.
    auto pScene = std::make_unique<CDDStaticScene>();
    // In the program's folder, without the data prefix.
    const bool bHasBackground = pScene->NewBackground("New_Project_Promotion.JPG") != nullptr;
    SetScene(std::move(pScene));
    FRONTEND_PlaySound("sound\\cmn\\effects\\cmnl_sfx_ExitGame.wav", SOUND_ID);
    return bHasBackground ? S_OK : E_FAIL;
}

MSG_RESULT CDDModeExit::SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                              MSG_LPARAM lParam)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDModeExit::HandleMessage\n");
    if (nMessage == MSG_KEYDOWN || nMessage == MSG_CHAR || nMessage == MSG_LBUTTONDOWN) SetNextMode(MODE_QUIT);
    return CDDMode::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
}

void CDDModeExit::Release()
{
    ReleaseScene();
}

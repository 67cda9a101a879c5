// Helpers shared by the front-end screens.
#include "MainCode/Shell/FrontEnd.h"

#include "Engine/DDScene.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/GameExit.h"
#include "Math/Pt2i.h"
#include "Platform/ErrorStream.h"
#include "Platform/MessageBox.h"
#include "Sound/SoundX.h"

void FRONTEND_PlaySound(const char* pszPath, int nSoundID)
{
    CSoundX* pSound = GAME_GetSound();
    if (!pSound) return;
    // Play gets only the id, so the path has to be loaded under that id first.
    pSound->NewSound(pszPath, nSoundID);
    pSound->Play(nSoundID, false, SOUNDX_FULL_LEVEL, SOUNDX_PAN_CENTER);
}

const CTextBlock* FRONTEND_GetTextBlock(const char* pszKey)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    return pTexts ? pTexts->GetTextBlockByTag(pszKey) : nullptr;
}

std::unique_ptr<CTextBlock> FRONTEND_MakeLabel(const char* pszKey, int nID, const CPt2i& pos)
{
    // The block may be null here when there is no text manager; it is passed on unchecked, and
    // MakeTextBlock then gives an empty block.
    return CDDScene::MakeTextBlock(nID, FRONTEND_GetTextBlock(pszKey), pos);
}

void FRONTEND_TellCampaignCannotStart(const std::string& reason)
{
    // The full stop is added here, so the reason comes without one: "no map" gives "The campaign
    // cannot start: no map. Back to the main menu."
    const std::string text =
        "The campaign cannot start: " + GAME_ResolvePathsInText(reason) + ". Back to the main menu.";
    // The temporary title string lives until the call returns, so its c_str() stays valid
    // throughout.
    PLAT_MessageBox(text.c_str(), (std::string(PLAT_PROGRAM_NAME) + " - Error").c_str());
}

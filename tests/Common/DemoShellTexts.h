// The demo texts, and with them the fonts by name, loaded from the current folder as the shell loads them:
// for screen tests that check the words a screen draws.
#pragma once

#include <memory>

#include "DataStructures/StrToIntMap.h"
#include "Engine/LocalTextManager.h"
#include "Fonts/FontManager.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"

// False when the text-key map or the texts cannot be read. The fonts are named before the texts are read,
// since the texts name theirs.
inline bool DEMO_LoadShellTextsAndFonts()
{
    auto pKeys = std::make_unique<CStrToIntMap>();
    if (!GAME_LoadTextKeyMap(*pKeys)) return false;
    auto pTexts = std::make_unique<CLocalTextManager>(GAME_TEXT_BLOCK_COUNT);
    pTexts->SetTagMap(pKeys.get());
    CLocalTextManager& texts = *pTexts;
    GAME_SetTextManager(std::move(pTexts), std::move(pKeys));
    g_FontManager.ClearFonts();
    GAME_RegisterFontNames();
    GAME_LoadFontFileNames();
    return SUCCEEDED(texts.Read(FILE_GetFileName(FILEID_LOCAL_TEXT).c_str(), 0));
}

// Texts of the world map's panels: a key's text, a city's, clan's and person's localised names, and
// label sprites that own their text block.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/NameLookup.h"

namespace WrldPanelTexts {

inline std::u16string BlockText(const CTextBlock* pBlock)
{
    return pBlock && pBlock->GetText() ? std::u16string(pBlock->GetText()) : std::u16string();
}

inline std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A figure printed with a format of one int ("%d", "+%d", "%d%%") as a label's text.
inline std::u16string NumberText(const char* pszFormat, int nValue)
{
    char szText[32];
    std::snprintf(szText, sizeof szText, pszFormat, nValue);
    return Ascii(szText);
}

// The key's text; empty without local texts.
inline std::u16string KeyText(const char* pszKey)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    return pTexts ? BlockText(pTexts->GetTextBlockByTag(pszKey)) : std::u16string();
}

inline std::u16string CityName(const CCastle& city)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    return pTexts ? BlockText(pTexts->GetTextBlock(GAME_GetCityNameTextIndex(city.GetName().GetBuffer(), *pTexts)))
                  : std::u16string();
}

inline std::u16string ClanName(const CNation* pClan)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    if (!pClan || !pTexts) return {};
    return GAME_GetClanNameText(pClan->m_strName.GetBuffer(), *pTexts);
}

inline std::u16string PersonName(const CPerson& person)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    std::u16string name;
    if (pTexts) GAME_GetLocalPersonName(person.m_szFullName, person, *pTexts, name);
    return name;
}

constexpr int LABEL_INSET_X = 3;

// The sprite's own text block: made in the scene with the id, font and empty text, then taken out of
// the scene's text map and given to the sprite.
inline void GiveOwnLabel(CDDScene& scene, CDDSprite* pSprite, int nTextId, int nFont)
{
    if (!pSprite) return;
    // The label's place is an offset inside its sprite: the renderer adds the sprite's own place.
    scene.NewText(nTextId, nFont, u"", CPt2i(LABEL_INSET_X, 0));
    std::unique_ptr<CTextBlock> pLabel = scene.DeleteText(nTextId, false);
    if (pLabel) pSprite->SetLabel(std::move(pLabel));
}

// The tooltip of a text key, when local texts are loaded.
inline void AddTooltip(CDDScene& scene, CDDSprite* pSprite, const char* pszKey)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    if (pSprite && pTexts) scene.NewTooltip(pSprite, pTexts->GetTextBlockByTag(pszKey));
}

} // namespace WrldPanelTexts

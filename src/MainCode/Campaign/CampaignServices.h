// CAMPAIGN_ services that the shell above the campaign model hands in at start-up.
#pragma once

#include <string>

// The world map's mode id: persons queue themselves for display refresh only while it runs.
constexpr int MODE_ID_WORLD_MAP = 6;

// The id of the running game mode (0 until the shell sets one).
int CAMPAIGN_GetCurrentModeId();
void CAMPAIGN_SetCurrentModeId(int nModeId);

// Localised form of a person's name: false when the text tables do not know it. Without a lookup
// handed in, every name is its own localised form (Windows-1252 to UTF-16).
using PFN_LOCAL_PERSON_NAME = bool (*)(const char* pszName, std::u16string& out);
void CAMPAIGN_SetLocalPersonNameLookup(PFN_LOCAL_PERSON_NAME pfnLookup);
bool CAMPAIGN_GetLocalPersonName(const char* pszName, std::u16string& out);

// The text block index of a text key (the shell hands in its local text manager's lookup); 0
// without a lookup, as for a key the texts lack.
using PFN_TEXT_INDEX = int (*)(const char* pszKey);
void CAMPAIGN_SetTextIndexLookup(PFN_TEXT_INDEX pfnLookup);
int CAMPAIGN_GetTextIndex(const char* pszKey);

// The data folder prefix put before data paths ("" until the shell sets one).
void CAMPAIGN_SetDataPrefix(const char* pszPrefix);
std::string CAMPAIGN_AddDataPrefix(const char* pszPath);

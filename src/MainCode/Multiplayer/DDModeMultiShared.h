// The network screens' shared rules: the player-name file, minimap paths, the battlefield list and
// the typing rules of their entry boxes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDDScene;
class CFile;
class CTextBlock;

// The player-name file both network screens share: int32 version 1, then the name as zero-terminated
// UTF-16 text.
constexpr const char* MULTI_PLAYER_NAME_FILE = "data\\cmn\\cmn_multiplay_playersName.mpn";
constexpr int32_t MULTI_PLAYER_NAME_FILE_VERSION = 1;
constexpr size_t MULTI_MAX_PLAYER_NAME = 10;
// The minimap shown for a battlefield without one of its own (or with a refused name).
constexpr const char* MULTI_DEFAULT_MINIMAP = "Images\\bttl\\mapdata\\bttl_data_TerrainDataDefaultMinimap.bmp";
// The create-game screen's battlefield sprites run from 9 to 508: more battlefields are not listed.
constexpr size_t MULTI_MAX_BATTLEFIELDS = 500;

// The name of the file (at most 10 characters); false, the name empty, for a missing file, a cut one
// or another version.
bool MULTI_ReadPlayerNameFile(std::u16string& strName);
// The same from a file opened for reading.
bool MULTI_ReadPlayerNameFile(CFile& file, std::u16string& strName);
// Replaces the file in one step; a failure is logged and the old file stays.
bool MULTI_WritePlayerNameFile(const std::u16string& strName);

// The minimap picture of a battlefield: its own when the name is a valid battlefield name and the
// picture opens, else the default; a refused name is logged.
std::string MULTI_GetMinimapPath(const char* pszBattlefield);

// A battlefield's name as the screens show it: the file name's words after "TerrainData_" and its
// "VRS_" ("bttl_data_TerrainData_VRS_Hill4_b" reads "Hill 4 b").
std::string MULTI_GetBattlefieldTitle(const std::string& name);

// The battlefield names of the terrain folder: the files whose names end in ".ted", without it, in
// name order; at most 500 (the rest are logged as left out).
std::vector<std::string> MULTI_ListBattlefields(const char* pszTerrainFolder);

// What an entry box takes.
enum class EMultiBox { ADDRESS, PORT, PLAYER_NAME, SESSION_NAME, MONEY };
// What a typed character did to a box's text.
enum class EMultiEdit { IGNORED, CHANGED, ENDED };
// One typed character: Enter or carriage return ends the editing (a player name only when it is not
// empty); Backspace removes the last character; a character the box takes is appended while the text
// is shorter than the box's limit. The address takes digits and '.', the port and the money digits, the
// names 32 to 126.
EMultiEdit MULTI_TypeInto(std::u16string& strText, char16_t ch, EMultiBox box);
size_t MULTI_GetBoxLimit(EMultiBox box);

// The screens' texts: a local text block's font, or the default font when the block names none;
// an 8-bit text widened; a scene text shown or hidden, or given a text (nothing for a missing one).
int MULTI_GetFont(const CTextBlock* pBlock);
std::u16string MULTI_Widen(const std::string& text);
void MULTI_ShowText(CDDScene* pScene, int nID, bool bShow);
void MULTI_SetText(CDDScene* pScene, int nID, const std::u16string& text);

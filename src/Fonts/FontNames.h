// The table of the game's fonts: ids 0 to 30, their names and the paths of their two files.
#pragma once

#include <string>

constexpr int FONT_COUNT = 31;

// The name under which local texts refer to the font; null for an id outside 0 to FONT_COUNT - 1.
const char* FONT_GetFontName(int nFontID);
// "images\\cmn\\fonts\\cmn_anim_EnglishFont" + name + ".bmp"; empty for an unknown id.
std::string FONT_GetPicturePath(int nFontID);
// "data\\cmn\\fonts\\cmn_data_EnglishFont" + name + ".luf"; empty for an unknown id.
std::string FONT_GetLookupPath(int nFontID);

// Texts of the campaign's boxes by key, the keys shown remembered by text id, and the clan flags.
#pragma once

#include <map>
#include <string>

class CDDDialog;
class CDDImageSet;
class CPt2i;
class CTextBlock;

// Text id -> the key of the text shown under it.
using CBoxKeys = std::map<int, std::string>;

// The key's text as text nID at the point; a key that names no text adds nothing (logged).
CTextBlock* BOX_AddKeyText(CDDDialog& dialog, CBoxKeys& keys, int nID, const char* pszKey, const CPt2i& pt);
// A text of the font written by a number format ("%d", "%.2f").
CTextBlock* BOX_AddIntText(CDDDialog& dialog, int nID, int nFont, const char* pszFormat, int nValue,
                           const CPt2i& pt);
CTextBlock* BOX_AddRealText(CDDDialog& dialog, int nID, int nFont, const char* pszFormat, double dValue,
                            const CPt2i& pt);
// The flag picture of a flag number (62 when negative): "...cmn_btn_NationFlag%.3d.bmp".
std::string BOX_FlagPath(int nFlagNumber);
// The small flag backgrounds of the 18 colours as image sets nFirstSetID + colour (one row, two cells).
void BOX_LoadFlagBackgrounds(CDDDialog& dialog, int nFirstSetID);

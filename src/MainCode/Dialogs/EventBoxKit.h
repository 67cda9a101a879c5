// Pieces the world's event boxes share: key texts that remember their keys, figures, clan banners and
// the names of clans, cities and persons.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Engine/DDDialog.h"

class CCastle;
class CNation;
class CPerson;
class CPt2i;
class CTextBlock;

// The keys of a box's texts by text id, for whoever reports what the box shows.
class CDlgShownKeys {
public:
    void Note(int nTextID, const char* pszKey) { m_keys[nTextID] = pszKey ? pszKey : ""; }
    // In text-id order.
    std::vector<std::string> InIdOrder() const;
    const std::string& At(int nTextID) const;

private:
    std::map<int, std::string> m_keys;
};

// The flag number a banner shows where a negative one stands for "no banner".
constexpr int DLG_NO_FLAG = 62;
// "images\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd%sMini.bmp" of the colour id.
std::string DLG_PlatePath(int nColour);
// "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp" of the flag number.
std::string DLG_FlagPath(int nFlag);

// The key's text (a copy of its block) at the point. With local texts that do not know the key nothing
// is made (logged); without local texts an empty block stands in. The key is noted when made.
CTextBlock* DLG_NewKeyText(CDDDialog& dialog, CDlgShownKeys& keys, int nID, const char* pszKey, const CPt2i& pos);
// A whole number written with "%d" in the font.
CTextBlock* DLG_NewNumberText(CDDDialog& dialog, int nID, int nValue, int nFont, const CPt2i& pos);
CTextBlock* DLG_NewPlainText(CDDDialog& dialog, int nID, const std::u16string& text, int nFont, const CPt2i& pos);
// A whole number written with "%d".
std::u16string DLG_Number(int n);
// A title from its key and 5 pixels right of it the value in font 28; returns the title (null when left out,
// the value then stands at the point).
CTextBlock* DLG_NewTitleAndValue(CDDDialog& dialog, CDlgShownKeys& keys, int nTitleID, const char* pszKey,
                                 int nValueID, const std::u16string& value, const CPt2i& pos);

// A clan banner: the colour plate (one row, two columns) and one layer above it the flag. A negative
// flag number shows flag 62 when bNoFlagAs62, else it is used unchanged.
struct SDlgBannerIds {
    int nPlateSet;
    int nPlateSprite;
    int nFlagSet;
    int nFlagSprite;
    int nPlateLayer;
    int nFlagLayer;
};
void DLG_NewBanner(CDDDialog& dialog, int nColour, int nFlag, const SDlgBannerIds& ids, const CPt2i& pos,
                   bool bNoFlagAs62);
// The width of a banner's flag picture (0 when not made).
int DLG_FlagWidth(const CDDDialog& dialog, int nFlagSprite);

// Local names; empty without local texts or object.
std::u16string DLG_ClanName(const CNation* pClan);
std::u16string DLG_ClanNameOf(const std::string& name);
// Gives the dialog's text of the id, placed from the clan name's text index, the clan's shown name.
void DLG_ShowClanName(CDDDialog& dialog, int nTextId, const CNation& clan);
// The same with the shown name taken earlier (of a clan that may be gone by now).
void DLG_ShowClanName(CDDDialog& dialog, int nTextId, const std::u16string& name);
std::u16string DLG_CityName(const CCastle* pCastle);
std::u16string DLG_CityNameOf(const std::string& name);
std::u16string DLG_PersonName(const CPerson& person);
// The block's wrapped height (0 for none).
int DLG_TextHeight(const CTextBlock* pText);
// The block's widest line (0 for none).
int DLG_TextWidthOf(const CTextBlock* pText);

// The person panel's division icon on a portrait made by GAME_NewPersonPortraitSprite (same icon sprite base)
// keeps its own visibility and starts hidden: showing the portrait does not show it.
void DLG_HideDivisionIcon(CDDDialog& dialog, int nIconSpriteBase);

// A report built directly on the dialog: a left click anywhere closes it; keys do nothing.
class CDlgLeftClickReport : public CDDDialog {
public:
    CDlgLeftClickReport(const char* pszBackgroundPath, int nDialogID);

    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    CDlgShownKeys m_ShownKeys;
};

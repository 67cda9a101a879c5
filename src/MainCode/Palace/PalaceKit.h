// Small helpers of the palace's pages: labels and tooltips by key or text index, pictures with a stand-in,
// the persons' and cities' sorts, and whose a person or city is.
#pragma once

#include <cstddef>
#include <string>

#include "Engine/DDDialog.h"
#include "Engine/DDSprite.h"

class CCampaignData;
class CCastle;
class CCastleList;
class CNation;
class CPerson;
class CPersonList;
class CPt2i;
class CTextBlock;

// The lettering of the lists' inner tabs, titles and counts and of the column headers: the page tabs' small
// bold font. The title fonts stand taller than the 20-pixel headers and the 24-pixel inner tabs they letter.
constexpr int PALACE_SMALL_FONT = 13;
// The header labels' drop below the header's top edge.
constexpr int PALACE_HEADER_LABEL_DY = 3;

// The key's text as the sprite's label (which moves and hides with it), 5 pixels right of and nDy below its
// corner, in the font (-1: the text's own).
void PALACE_AttachKeyLabel(CDDSprite& sprite, const char* pszKey, int nLabelId, int nFont, int nDy = 5);
// The key's text as the sprite's tooltip (nothing for a key without a text).
void PALACE_AttachTooltip(CDDDialog& dialog, CDDSprite& sprite, const char* pszKey);
// Cuts the text with dots to one line of the width (a row's cell holds one line).
void PALACE_FitToLine(CTextBlock& text, int nWidth);
// Shows or hides a text (nothing for none).
void PALACE_ShowText(CTextBlock* pText, bool bShown);
// The text of a text index as the dialog's text nID.
CTextBlock* PALACE_NewIndexText(CDDDialog& dialog, int nID, int nTextIndex, int nFont, const CPt2i& pos);
// The picture's path when its file exists, else the stand-in's.
std::string PALACE_PictureOr(const std::string& path, const char* pszStandIn);
// The person lives in a city of the clan.
bool PALACE_IsPlayersPerson(const CPerson& person, const CNation* pPlayer);
// The person list's row state on a page (a page tab's sprite id): a disabled row is shaded, never shown
// selected and never dragged. A person of another clan, or one who cannot be posted now (a child, one
// travelling, one in an army, a ninja, the ruler: CPerson::IsAssignable), is disabled, except on the items
// and marriage pages; the persons page takes only generals, the items page no ninja, the marriage page no
// married person. On the ninja page a ninja is disabled while away or not a living adult.
bool PALACE_IsPersonRowDisabled(const CPerson& person, const CNation* pPlayer, int nPage);
// The person list's orders by sort type 0 to 27 (bUp: the header's flag set).
void PALACE_SortPersons(CPersonList& list, int nSortType, bool bUp, const CPerson* pRuler);
// The city list's orders by sort type 0 to 16.
void PALACE_SortCities(CCastleList& list, int nSortType, bool bUp, const CNation* pPlayer);
// Soldiers of a city as its list shows them: the garrison, its world armies and, for the capital, the clan's
// armies.
int PALACE_CitySoldiers(const CCastle& city);
// Where a person of the clan is, as the lists' status icon shows it: 0 arriving (away and 15 or older), 2 in an
// army of the campaign, else 1 in his city; and the icon's image set.
int PALACE_PersonStatus(const CPerson& person, const CCampaignData* pCampaign);
constexpr int PALACE_STATUS_SETS[3] = {153102, 153103, 153104};
// Hides a person's row sprites and texts of every tab.
void PALACE_HidePersonRow(CDDDialog& dialog, int nPersonId);

// The frame of a list of three inner tabs: the tabs with their labels, the list's title and count, the
// background under the headers and the two arrows.
struct SPalaceListFrame {
    int nTabFirst;
    const char* apszTabKeys[3];
    int nTabLabelOffset; // a tab's label: tab id + this
    int nTitleText;
    int nTitleIndex;
    int nCountText;
    int nBackground;
    int nBackgroundSet;
    int nArrowUp;
    int nArrowDown;
};
// Builds the frame's sprites and texts, hidden; returns the headers' top.
int PALACE_BuildListFrame(CDDDialog& dialog, const SPalaceListFrame& frame);
// Shows or hides the tabs (nTab to the front), the background and the arrows (up again).
void PALACE_ShowListFrame(CDDDialog& dialog, const SPalaceListFrame& frame, int nTab, bool bVisible);
// The inner tab (1 to 3) the sprite is, 0 for another sprite.
int PALACE_ListTabOf(const SPalaceListFrame& frame, int nSpriteId);
// The list's count shown (or hidden) beside its title.
void PALACE_ShowListCount(CDDDialog& dialog, const SPalaceListFrame& frame, int nCount, bool bVisible);

// Every header of the table goes up; returns the sort type of the shown header that was down (-1 none).
template <class TColumn, size_t N>
int PALACE_ReleaseHeaders(CDDDialog& dialog, const TColumn (&columns)[N])
{
    int nSortType = -1;
    for (const TColumn& column : columns)
        if (CDDSprite* pHeader = dialog.GetSprite(column.nHeaderId)) {
            if (nSortType < 0 && pHeader->GetCol() == 1 && !pHeader->IsHidden()) nSortType = column.nSortType;
            pHeader->SetCol(0);
        }
    return nSortType;
}
// Shows a table's headers of the inner tab, hides the others'.
template <class TColumn, size_t N>
void PALACE_ShowHeaders(CDDDialog& dialog, const TColumn (&columns)[N], int nTab, bool bVisible)
{
    for (const TColumn& column : columns)
        if (CDDSprite* pHeader = dialog.GetSprite(column.nHeaderId)) pHeader->SetVisible(bVisible && column.nTab == nTab);
}

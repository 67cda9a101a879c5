// Small helpers of the palace's pages: labels and tooltips by key or text index, pictures with a stand-in,
// the persons' and cities' sorts, and whose a person or city is.
#pragma once

#include <string>

class CCastle;
class CCastleList;
class CDDDialog;
class CDDSprite;
class CNation;
class CPerson;
class CPersonList;
class CPt2i;
class CTextBlock;

// The key's text as the sprite's label (which moves and hides with it), 5 pixels right of and nDy below its
// corner, in the font (-1: the text's own).
void PALACE_AttachKeyLabel(CDDSprite& sprite, const char* pszKey, int nLabelId, int nFont, int nDy = 5);
// The key's text as the sprite's tooltip (nothing for a key without a text).
void PALACE_AttachTooltip(CDDDialog& dialog, CDDSprite& sprite, const char* pszKey);
// Shows or hides a text (nothing for none).
void PALACE_ShowText(CTextBlock* pText, bool bShown);
// The text of a text index as the dialog's text nID.
CTextBlock* PALACE_NewIndexText(CDDDialog& dialog, int nID, int nTextIndex, int nFont, const CPt2i& pos);
// The picture's path when its file exists, else the stand-in's.
std::string PALACE_PictureOr(const std::string& path, const char* pszStandIn);
// The person lives in a city of the clan.
bool PALACE_IsPlayersPerson(const CPerson& person, const CNation* pPlayer);
// The person list's orders by sort type 0 to 27 (bUp: the header's flag set).
void PALACE_SortPersons(CPersonList& list, int nSortType, bool bUp, const CPerson* pRuler);
// The city list's orders by sort type 0 to 16.
void PALACE_SortCities(CCastleList& list, int nSortType, bool bUp, const CNation* pPlayer);
// Soldiers of a city as its list shows them: the garrison, its world armies and, for the capital, the clan's
// armies.
int PALACE_CitySoldiers(const CCastle& city);
// Hides a person's row sprites and texts of every tab.
void PALACE_HidePersonRow(CDDDialog& dialog, int nPersonId);

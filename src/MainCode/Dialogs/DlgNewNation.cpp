// CDlgNewNation: the civil war's report with the two clans side by side.
#include "MainCode/Dialogs/DlgNewNation.h"

#include <algorithm>

#include "Engine/TextBlock.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/Portraits.h"
#include "Math/MathUtil.h"

namespace {

// Reports a split clan by setting the rebels' figures beside the old clan's. The constructor first
// stacks the opening lines, each placed by the measured height of those above, then fills a table
// at fixed heights. Column gathers one clan's figures, and this row table says which text ids and
// height each of them gets. The portrait comes last because its place depends on where the opening
// lines ended.
struct SNewNationRow {
    const char* pszTitleKey;
    int nTitleID;
    int nRebelID;
    int nOldID;
    int y;
};
// The order and the title ids 8..12 are fixed by the constructor, which turns the id into an index
// into the figures. Titles use 8..12, the rebels' values 13..17 and the old clan's 18..22, after
// the head texts 0..7.
const SNewNationRow NEW_NATION_ROWS[] = {
    {"LOCALTEXT_VRS_WRLD_NEWNATIONDLG_REBELNATIONDATA_MILITARY_TITLE", 8, 13, 18, 213},
    {"LOCALTEXT_VRS_WRLD_NEWNATIONDLG_REBELNATIONDATA_ECONOMY_TITLE", 9, 14, 19, 231},
    {"LOCALTEXT_VRS_WRLD_NEWNATIONDLG_REBELNATIONDATA_POPULATION_TITLE", 10, 15, 20, 249},
    {"LOCALTEXT_VRS_WRLD_NEWNATIONDLG_REBELNATIONDATA_CITYCOUNT_TITLE", 11, 16, 21, 267},
    {"LOCALTEXT_VRS_WRLD_NEWNATIONDLG_REBELNATIONDATA_CAPITALCITY_TITLE", 12, 17, 22, 285},
};
constexpr int NEW_NATION_PORTRAIT_ID = 0;
constexpr int NEW_NATION_ICON_BASE = 30;
constexpr int NEW_NATION_PORTRAIT_GAP = 4;

// The value as a copy of its row's title block (same font and style).
void NewNationValue(CDDDialog& dialog, int nID, const CTextBlock* pTitle, const std::u16string& text, int x, int y)
{
    // The new block starts with the title's words, so they must be replaced at once.
    CTextBlock* pValue = dialog.NewText(nID, pTitle, CPt2i(x, y));
    if (pValue) pValue->SetText(text.c_str());
}

std::u16string NewNationNumber(int n)
{
    // The decimal text holds only ASCII digits and perhaps a minus sign, so widening each char
    // gives valid UTF-16.
    const std::string text = std::to_string(n);
    return std::u16string(text.begin(), text.end());
}

} // namespace

int CDlgNewNation::MilitaryPercent(int nStrengthTotal)
{
    // Clamping first makes zero or a negative total count as 1, which gives 0 percent. A total of
    // 50000 gives 49999 * 0.0000100001 = 0.499995, shown as 50; 100000 and above give 100.
    const double dRating = (std::clamp(nStrengthTotal, 1, 100000) - 1) * 0.0000100001;
    return MATH_Round(100.0 * dRating);
}

// Reads the clan and touches no dialog, so it can be used without a box.
CDlgNewNation::SColumn CDlgNewNation::Column(const CNation& clan)
{
    SColumn column;
    column.nMilitary = MilitaryPercent(clan.GetCastleStrength());
    // The rating is a fraction, turned into percent here: 0.37 becomes 37.
    column.nEconomy = MATH_Round(100.0 * clan.GetOutputRating());
    column.nPopulation = clan.GetPopulation();
    column.nCities = clan.GetCastleCount();
    column.capital = DLG_CityName(clan.GetCapital());
    return column;
}

CDlgNewNation::CDlgNewNation(CNation& rebel, CNation& old)
    : CDDDlgClickableImage(BACKGROUND, CPt2i(213, 171)), m_nNewClanId(rebel.m_nId), m_nOldClanId(old.m_nId)
{
    SetDialogID(DIALOG_ID_NEW_NATION);
    // The description, then each line below the measured one before.
    int y = 20;
    y += DLG_TextHeight(DLG_NewKeyText(*this, m_ShownKeys, 0, "LOCALTEXT_VRS_WRLD_NEWNATIONDLG_MAINDESC",
                                       CPt2i(50, y)));
    y += DLG_TextHeight(DLG_NewPlainText(*this, 1, DLG_ClanName(&old), 28, CPt2i(50, y)));
    const CTextBlock* pNameTitle =
        DLG_NewKeyText(*this, m_ShownKeys, 4, "LOCALTEXT_VRS_WRLD_NEWNATIONDLG_REBELNATIONNAME_TITLE", CPt2i(50, y));
    // The name shares its title's line, so only the title's height moves y on.
    DLG_NewPlainText(*this, 5, DLG_ClanName(&rebel), 28, CPt2i(50 + DLG_TextWidthOf(pNameTitle) + 5, y));
    y += DLG_TextHeight(pNameTitle);
    const CTextBlock* pRulerTitle =
        DLG_NewKeyText(*this, m_ShownKeys, 2, "LOCALTEXT_VRS_WRLD_NEWNATIONDLG_REBELRULER_TITLE", CPt2i(50, y));
    // Without a ruler the value is empty, but the title stays and still takes up its line.
    DLG_NewPlainText(*this, 3, rebel.m_pRuler ? DLG_PersonName(*rebel.m_pRuler) : std::u16string(), 28,
                     CPt2i(50 + DLG_TextWidthOf(pRulerTitle) + 5, y));
    y += DLG_TextHeight(pRulerTitle);

    DLG_NewKeyText(*this, m_ShownKeys, 6, "LOCALTEXT_VRS_WRLD_NEWNATIONDLG_REBELNATIONDATA_TITLE", CPt2i(58, 189));
    DLG_NewKeyText(*this, m_ShownKeys, 7, "LOCALTEXT_VRS_WRLD_NEWNATIONDLG_OLDNATIONDATA_TITLE", CPt2i(380, 189));
    // The order matters: index 0 is the rebels and index 1 the old clan, as k is read below.
    const SColumn columns[2] = {Column(rebel), Column(old)};
    for (const SNewNationRow& row : NEW_NATION_ROWS) {
        const CTextBlock* pTitle = DLG_NewKeyText(*this, m_ShownKeys, row.nTitleID, row.pszTitleKey, CPt2i(58, row.y));
        for (int k = 0; k < 2; ++k) {
            const SColumn& c = columns[k];
            const int nValues[] = {c.nMilitary, c.nEconomy, c.nPopulation, c.nCities};
            const int nRow = row.nTitleID - 8;
            // Title id 10 gives row 2, the population; id 12 gives row 4, which lies past the four
            // numbers and takes the capital's name. The test keeps the index within the array.
            const std::u16string text = nRow < 4 ? NewNationNumber(nValues[nRow]) : c.capital;
            NewNationValue(*this, k == 0 ? row.nRebelID : row.nOldID, pTitle, text, k == 0 ? 190 : 379, row.y);
        }
    }
    // The ruler's portrait stands below the lines that name him, never higher than its usual place.
    if (rebel.m_pRuler) {
        // Opening lines that end at y 70 would give 74, so 80 is used; lines that end at 110 put
        // the portrait at 114.
        GAME_NewPersonPortraitSprite(*this, *rebel.m_pRuler, CPt2i(58, std::max(y + NEW_NATION_PORTRAIT_GAP, 80)),
                                     NEW_NATION_PORTRAIT_ID, NEW_NATION_PORTRAIT_ID, NEW_NATION_ICON_BASE,
                                     NEW_NATION_ICON_BASE);
        DLG_HideDivisionIcon(*this, NEW_NATION_ICON_BASE);
    }
    // The two banners need separate ids, 1 and 2 against 3 and 4, since both live in this dialog.
    DLG_NewBanner(*this, rebel.m_nColourId, rebel.m_nFlagNumber, {1, 1, 2, 2, 100, 101}, CPt2i(170, 170), false);
    DLG_NewBanner(*this, old.m_nColourId, old.m_nFlagNumber, {3, 3, 4, 4, 200, 201}, CPt2i(475, 170), false);
}

// The palace's main information panel: the clan's flag, its ruler and six figures summed over its cities,
// refreshed every frame (a text is written again only when its figure changed).

#include "Engine/DDImageSet.h"
#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/TextIds.h"
#include "MainCode/WorldMap/WrldPanelTexts.h"

using namespace WrldPanelTexts;

namespace {

// These ids have to stay apart because sprites and texts are found again by id. Labels take
// PALACE_PANEL_LABEL_FIRST + i and values PALACE_PANEL_VALUE_FIRST + i; the two bases are 7 apart,
// so an eighth label would take the id of the first value.
constexpr int PALACE_PANEL_BACKGROUND = 8310244;
constexpr int PALACE_PANEL_FLAG = 8310243;
constexpr int PALACE_PANEL_PORTRAIT = 508066;
constexpr int PALACE_PANEL_BADGE_OFFSET = 303512;
constexpr int PALACE_PANEL_LABEL_FIRST = 2331457;
constexpr int PALACE_PANEL_VALUE_FIRST = 2331464;
constexpr int PALACE_PANEL_LAYER = 0x7fff;
constexpr int PALACE_PANEL_FONT = 28;
// The position of a key is its row in the panel and must match the order of anValues in
// RefreshInfoPanel: ruler, gold, supply, cities, generals, units, armies.
constexpr const char* PALACE_PANEL_KEYS[CDDDlgPalace::INFO_VALUE_COUNT] = {
    "LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_TITLE_LABEL",  "LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_GOLD_LABEL",
    "LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_SUPPLY_LABEL", "LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_CITIES_LABEL",
    "LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_GENS_LABEL",   "LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_UNITS_LABEL",
    "LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_ARMY_LABEL",
};

} // namespace

// Recounts everything from the campaign on each call. Without a campaign or a player nation the
// figures keep their defaults. bRuler is assigned from the nation's ruler pointer, and
// RefreshInfoPanel tests it before it reads that ruler's identity.
CDDDlgPalace::SInfoFigures CDDDlgPalace::SumInfoFigures() const
{
    SInfoFigures figures;
    const CCampaignData* pCampaign = GetCampaign();
    if (!pCampaign || !m_pPlayerNation) return figures;
    for (const CCastle* pCity : pCampaign->m_CastleList) {
        if (!pCity || pCity->GetNation() != m_pPlayerNation) continue;
        ++figures.nCities;
        figures.nSupply += pCity->m_Resource.m_nFoodInventory;
        // A resident counts from the age of 15, with an inactive state of 0 and at least one of
        // the three job bits. The bits are tested together, so a governor who is also a general
        // counts once.
        for (const CPerson* pPerson : pCity->m_Residents)
            if (pPerson && pPerson->GetAge(PERSON_CURRENT_YEAR) > 14 && pPerson->m_nInactiveState == 0 &&
                (pPerson->m_nJob & (JOB_GENERAL | JOB_RULER | JOB_GOVERNOR)) != 0)
                ++figures.nGenerals;
        // The armies come from each city's home list, so an army in no such list adds neither
        // soldiers nor itself to the totals.
        for (const CWorldArmy* pArmy : pCity->m_ArmiesHome) {
            if (!pArmy) continue;
            figures.nUnits += pArmy->GetSoldierTotal();
            ++figures.nArmies;
        }
    }
    // Gold is not summed like the supply: it is the stock of the capital alone, and bCapital tells
    // a capital with 0 gold from no capital at all.
    figures.nGold = m_pPlayerCapital ? m_pPlayerCapital->m_Resource.m_nGold : 0;
    figures.bRuler = m_pPlayerNation->m_pRuler != nullptr;
    figures.bCapital = m_pPlayerCapital != nullptr;
    return figures;
}

void CDDDlgPalace::BuildInfoPanel()
{
    NewSprite3("images\\wrld\\dlgPalace_icon_mainPlayersInfoBkgnd.bmp", 155216, PALACE_PANEL_BACKGROUND, 1, 1, 4, 4,
               32766, true);
    // nRight is the right edge of what has been placed so far. A missing flag or portrait does not
    // move it, so the texts close up: with neither, x0 is 25 and the columns start at 25, 191 and
    // 341.
    int nRight = 20;
    if (m_pPlayerNation)
        if (CDDSprite* pFlag = NewSprite2(GetClanFlagSet(*m_pPlayerNation), PALACE_PANEL_FLAG, 20, 22, PALACE_PANEL_LAYER))
            nRight = pFlag->GetX() + pFlag->GetWidth();
    if (CPerson* pRuler = m_pPlayerNation ? m_pPlayerNation->m_pRuler : nullptr)
        if (CDDSprite* pPortrait = NewSprite2(GetPortraitSet(*pRuler, 1), PALACE_PANEL_PORTRAIT, nRight + 5, 22,
                                              PALACE_PANEL_LAYER)) {
            nRight = pPortrait->GetX() + pPortrait->GetWidth();
            SetMiniBadges(*pPortrait, *pRuler, PALACE_PANEL_PORTRAIT + PALACE_PANEL_BADGE_OFFSET);
        }
    const int x0 = nRight + 5;
    constexpr int Y0 = 17;
    const int anColumnX[3] = {x0, x0 + 166, x0 + 316};
    int anColumnY[3] = {Y0, Y0, Y0};
    for (int i = 0; i < INFO_VALUE_COUNT; ++i) {
        // Rows 0 to 2 go to the first column, 3 to 5 to the second and row 6 to the third; each
        // column keeps its own running height in anColumnY.
        const int nColumn = i < 3 ? 0 : i < 6 ? 1 : 2;
        CTextBlock* pLabel = NewText(PALACE_PANEL_LABEL_FIRST + i, FRONTEND_GetTextBlock(PALACE_PANEL_KEYS[i]),
                                     CPt2i(anColumnX[nColumn], anColumnY[nColumn]));
        // The value starts 10 pixels after the measured end of its label, so longer translations
        // push it right: a label at 25 that is 60 wide puts the value at 95. Without a label the
        // width counts as 0, the line height as 16, and the value is still created.
        int nLabelRight = anColumnX[nColumn];
        int nLineHeight = 16;
        int nFont = PALACE_PANEL_FONT;
        if (pLabel) {
            pLabel->SetLayer(PALACE_PANEL_LAYER);
            const char16_t* pszText = pLabel->GetText() ? pLabel->GetText() : u"";
            nLabelRight += DLG_TextWidth(pLabel->GetFont(), pszText);
            if (pLabel->GetHeight() > 0) nLineHeight = pLabel->GetHeight();
            // The first row's value takes over its label's font; the other values stay with
            // PALACE_PANEL_FONT.
            if (i == 0) nFont = pLabel->GetFont();
        }
        if (CTextBlock* pValue = NewText(PALACE_PANEL_VALUE_FIRST + i, nFont, u"",
                                         CPt2i(nLabelRight + 10, anColumnY[nColumn])))
            pValue->SetLayer(PALACE_PANEL_LAYER);
        anColumnY[nColumn] += nLineHeight;
    }
    // -2 matches neither a count nor the -1 that stands for a missing ruler or capital, so the
    // refresh below writes all the values. Filling with -1 would leave the "--" texts unwritten.
    m_InfoShown.fill(-2);
    RefreshInfoPanel();
}

void CDDDlgPalace::RefreshInfoPanel()
{
    const SInfoFigures figures = SumInfoFigures();
    // Without a ruler or a capital the panel shows "--" for what it cannot tell.
    const int anValues[INFO_VALUE_COUNT] = {
        figures.bRuler ? m_pPlayerNation->m_pRuler->m_nIdentity : -1, figures.bCapital ? figures.nGold : -1,
        figures.nSupply, figures.nCities, figures.nGenerals, figures.nUnits, figures.nArmies};
    for (int i = 0; i < INFO_VALUE_COUNT; ++i) {
        // An unchanged figure ends the row here, before the text lookup and the formatting, which
        // keeps a call on each frame cheap.
        if (m_InfoShown[static_cast<size_t>(i)] == anValues[i]) continue;
        m_InfoShown[static_cast<size_t>(i)] = anValues[i];
        CTextBlock* pValue = GetText(PALACE_PANEL_VALUE_FIRST + i);
        if (!pValue) continue;
        // Asks the flags and not the value, so that -1 is just a key for the comparison above and
        // is never printed for these two rows.
        const bool bMissing = (i == 0 && !figures.bRuler) || (i == 1 && !figures.bCapital);
        if (bMissing) {
            pValue->SetText(u"--");
        } else if (i == 0) {
            CLocalTextManager* pTexts = GAME_GetTextManager();
            pValue->SetText(pTexts ? BlockText(GAME_GetTitleText(anValues[i], *pTexts)).c_str() : u"");
        } else {
            pValue->SetText(NumberText("%d", anValues[i]).c_str());
        }
    }
}

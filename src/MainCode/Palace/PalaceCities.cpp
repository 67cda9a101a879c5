// The palace's city list: government, production and stocks of the cities the map view chose, in three
// inner tabs of twelve rows, sorted by any header.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Engine/DDImageSet.h"
#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Palace/PalaceKit.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/TextFit.h"
#include "MainCode/WorldMap/WrldPanelTexts.h"
#include "System/Log.h"

using namespace WrldPanelTexts;

namespace {

// Gathers cities according to the map mode, sorts them, and draws the visible part of the list as
// rows of texts and portraits. The column table drives nearly everything: headers, the text of
// each cell, sorting and hiding all read it. Sprite and text ids are a city's id plus an offset,
// so rows are made once and reused. BuildCityList has to run first, as it makes the headers the
// rows are aligned to; after that RebuildCityList fills the list and RefreshCityList draws it. A
// press switches tabs or marks a button, and the release sorts.
enum ECityValue { CVAL_NAME, CVAL_GOVERNOR, CVAL_STATUS, CVAL_GENERALS, CVAL_SOLDIERS, CVAL_FOOD_RATE, CVAL_RATE,
                  CVAL_STORE };

// One column of one tab. The name column appears in all three tabs, each time with its own header
// and text ids but the same sort type, so its sort direction is shared.
struct SPalaceCityColumn {
    int nTab;
    int nHeaderId;
    int nImageSet;
    const char* pszLabel;   // suffix of "LOCALTEXT_VRS_PALACE_CITYMODE_"
    const char* pszTooltip; // a whole key
    int nTextOffset;        // city id + this: the row's text
    ECityValue value;
    int nKind;              // the rate's or store's kind: 0 food, 1 samurai, 2 ashigaru, 3 archers, 4 cavalry, 5 rifles
    int nSortType;
};

// Joins the two literals at compile time, so the tooltip keys in the table stay constant
// expressions; it is undefined again after the table.
#define PALACE_CITY_TIP(NAME) "LOCALTEXT_VRS_TOOLTIP_PALACE_CITYMODE_" NAME
constexpr const char* PALACE_NAME_TIP = "LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_NAME";
constexpr const char* PALACE_STATUS_TIP = "LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_STATUS";

// Text offsets lie at least 501 apart, which leaves each column room for city ids 0 to 500. City
// 12 has its name on the first tab at 112208 + 12 = 112220. A new column needs a free block of the
// same size, and a sort type that has an entry in PALACE_CITY_ORDERS.
constexpr SPalaceCityColumn PALACE_CITY_COLUMNS[] = {
    {1, 6603091, 153155, "CITYNAME", PALACE_NAME_TIP, 112208, CVAL_NAME, 0, 0},
    {1, 6603092, 153156, "GOVERNOR", PALACE_CITY_TIP("GOVERNOR"), 112709, CVAL_GOVERNOR, 0, 1},
    {1, 6603093, 153157, "STATUS", PALACE_STATUS_TIP, 113210, CVAL_STATUS, 0, 2},
    {1, 6603094, 153158, "NUM_GENS", PALACE_CITY_TIP("NUM_GENS"), 113711, CVAL_GENERALS, 0, 3},
    {1, 6603095, 153159, "MASTER", PALACE_CITY_TIP("MASTER"), 114212, CVAL_SOLDIERS, 0, 4},
    {2, 6603097, 153155, "CITYNAME", PALACE_NAME_TIP, 114714, CVAL_NAME, 0, 0},
    {2, 6603098, 153160, "FOOD", PALACE_CITY_TIP("FOOD"), 115215, CVAL_FOOD_RATE, 0, 5},
    {2, 6603099, 153162, "KSAM", PALACE_CITY_TIP("KSAM"), 115716, CVAL_RATE, 1, 6},
    {2, 6603100, 153162, "ASHI", PALACE_CITY_TIP("ASHI"), 116217, CVAL_RATE, 2, 7},
    {2, 6603101, 153162, "YUM", PALACE_CITY_TIP("YUM"), 116718, CVAL_RATE, 3, 8},
    {2, 6603102, 153162, "KIS", PALACE_CITY_TIP("KIS"), 117219, CVAL_RATE, 4, 9},
    {2, 6603103, 153161, "RIFLE", PALACE_CITY_TIP("RIFLE"), 117720, CVAL_RATE, 5, 10},
    {3, 6603105, 153155, "CITYNAME", PALACE_NAME_TIP, 118222, CVAL_NAME, 0, 0},
    {3, 6603106, 153160, "FOOD", PALACE_CITY_TIP("FOOD"), 118723, CVAL_STORE, 0, 11},
    {3, 6603107, 153162, "KSAM", PALACE_CITY_TIP("KSAM"), 119224, CVAL_STORE, 1, 12},
    {3, 6603108, 153162, "ASHI", PALACE_CITY_TIP("ASHI"), 119725, CVAL_STORE, 2, 13},
    {3, 6603109, 153162, "YUM", PALACE_CITY_TIP("YUM"), 120226, CVAL_STORE, 3, 14},
    {3, 6603110, 153162, "KIS", PALACE_CITY_TIP("KIS"), 120727, CVAL_STORE, 4, 15},
    {3, 6603111, 153161, "RIFLE", PALACE_CITY_TIP("RIFLE"), 121228, CVAL_STORE, 5, 16},
};
#undef PALACE_CITY_TIP

struct SPalaceCityPicture {
    int nSet;
    const char* pszPath;
};
// Every image set named in the column table must be listed here, since BuildCityList loads these
// before it makes the headers. Several columns may share one picture.
constexpr SPalaceCityPicture PALACE_CITY_HEADER_PICTURES[] = {
    {153155, "images\\wrld\\dlgPalace_btn_cityMode_CityName.bmp"},
    {153156, "images\\wrld\\dlgPalace_btn_cityMode_Governor.bmp"},
    {153157, "images\\wrld\\dlgPalace_btn_cityMode_City-Status.bmp"},
    {153158, "images\\wrld\\dlgPalace_btn_cityMode_No-Of-General.bmp"},
    {153159, "images\\wrld\\dlgPalace_btn_cityMode_Master-Castle.bmp"},
    {153160, "images\\wrld\\dlgPalace_btn_cityMode_food.bmp"},
    {153161, "images\\wrld\\dlgPalace_btn_cityMode_rifle.bmp"},
    {153162, "images\\wrld\\dlgPalace_btn_cityMode_OtherDivTypes.bmp"},
};

// The same frame description goes to the helpers that build, show, hit-test and count the list, so
// they all mean the same sprites.
constexpr SPalaceListFrame PALACE_CITY_FRAME = {
    6603082,
    {"LOCALTEXT_VRS_PALACE_CITYMODE_TAB1_TITLE", "LOCALTEXT_VRS_PALACE_CITYMODE_TAB2_TITLE",
     "LOCALTEXT_VRS_PALACE_CITYMODE_TAB3_TITLE"},
    1377332, 1089, 3498, 1090, 6603087, 153137, CDDDlgPalace::CITY_ARROW_UP, CDDDlgPalace::CITY_ARROW_DOWN};
// One block of row ids for each tab, again 501 apart: city 500 on the first tab has 2038, and the
// second tab starts at 2039.
constexpr int PALACE_CITY_ROW_OFFSETS[3] = {1538, 2039, 2540};
// A single block is enough for the portraits, because only the first tab has a governor column.
constexpr int PALACE_CITY_GOVERNOR_PORTRAIT = 658573;
// Rows lie on this layer, portraits one above and texts two above, so the row's background does
// not cover them.
constexpr int PALACE_CITY_LAYER = 10;
// Ascending and descending orders of the list's sort types 0..16 (type 4 is sorted here).
constexpr int PALACE_CITY_ORDERS[17][2] = {
    {CCastleList::ORDER_NAME_ASCENDING, CCastleList::ORDER_NAME_DESCENDING},
    {CCastleList::ORDER_GOVERNOR_NAME_ASCENDING, CCastleList::ORDER_GOVERNOR_NAME_DESCENDING},
    {CCastleList::ORDER_POLICY_FLAGS_ASCENDING, CCastleList::ORDER_POLICY_FLAGS_DESCENDING},
    {CCastleList::ORDER_COMMANDERS_ASCENDING, CCastleList::ORDER_COMMANDERS_DESCENDING},
    {-1, -1},
    {CCastleList::ORDER_FOOD_RATE_ASCENDING, CCastleList::ORDER_FOOD_RATE_DESCENDING},
    {CCastleList::ORDER_SAMURAI_RATE_ASCENDING, CCastleList::ORDER_SAMURAI_RATE_DESCENDING},
    {CCastleList::ORDER_ASHIGARU_RATE_ASCENDING, CCastleList::ORDER_ASHIGARU_RATE_DESCENDING},
    {CCastleList::ORDER_ARCHER_RATE_ASCENDING, CCastleList::ORDER_ARCHER_RATE_DESCENDING},
    {CCastleList::ORDER_CAVALRY_RATE_ASCENDING, CCastleList::ORDER_CAVALRY_RATE_DESCENDING},
    {CCastleList::ORDER_RIFLE_RATE_ASCENDING, CCastleList::ORDER_RIFLE_RATE_DESCENDING},
    {CCastleList::ORDER_FOOD_ASCENDING, CCastleList::ORDER_FOOD_DESCENDING},
    {CCastleList::ORDER_SAMURAI_ASCENDING, CCastleList::ORDER_SAMURAI_DESCENDING},
    {CCastleList::ORDER_ASHIGARU_ASCENDING, CCastleList::ORDER_ASHIGARU_DESCENDING},
    {CCastleList::ORDER_ARCHERS_ASCENDING, CCastleList::ORDER_ARCHERS_DESCENDING},
    {CCastleList::ORDER_CAVALRY_ASCENDING, CCastleList::ORDER_CAVALRY_DESCENDING},
    {CCastleList::ORDER_RIFLES_ASCENDING, CCastleList::ORDER_RIFLES_DESCENDING},
};

// Rounds halves upwards: 2.5 gives 3 and -2.5 gives -2.
int PalaceRound(double d)
{
    return static_cast<int>(std::floor(d + 0.5));
}

// nKind is used as an index without a check and must be 0 to 5, as in the column table; the order
// of the array must match the kinds listed there.
double PalaceRateOf(const CCastleResource& r, int nKind)
{
    const double adRates[6] = {r.m_dFoodProductionRate,   r.m_dSamuraiProductionRate, r.m_dAshigaruProductionRate,
                               r.m_dArcherProductionRate, r.m_dCavalryProductionRate, r.m_dRifleProductionRate};
    return adRates[nKind];
}

// Returns the stock first and its maximum second. The same range and order of kinds apply as for
// the rates, and both arrays must keep that order.
std::pair<int, int> PalaceStoreOf(const CCastleResource& r, int nKind)
{
    const int anStores[6] = {r.m_nFoodInventory,   r.m_nSamuraiInventory, r.m_nAshigaruInventory,
                             r.m_nArcherInventory, r.m_nCavalryInventory, r.m_nRifleInventory};
    const int anMax[6] = {r.m_nFoodMaxInventory,   r.m_nSamuraiMaxInventory, r.m_nAshigaruMaxInventory,
                          r.m_nArcherMaxInventory, r.m_nCavalryMaxInventory, r.m_nRifleMaxInventory};
    return {anStores[nKind], anMax[nKind]};
}

// Counts residents aged 15 or more who are not inactive and hold at least one of the three posts.
// Someone who holds two of them still counts once.
int PalaceCityGenerals(const CCastle& city)
{
    int nCount = 0;
    for (const CPerson* pPerson : city.m_Residents)
        if (pPerson && pPerson->GetAge(PERSON_CURRENT_YEAR) > 14 && pPerson->m_nInactiveState == 0 &&
            (pPerson->m_nJob & (JOB_GENERAL | JOB_RULER | JOB_GOVERNOR)) != 0)
            ++nCount;
    return nCount;
}

// The lowest set flag decides: 6 has both 2 and 4 set and gives 3502, while 0 gives 3504.
int PalaceStatusTextIndex(int nFlags)
{
    if (nFlags & 1) return 3501;
    if (nFlags & 2) return 3502;
    if (nFlags & 4) return 3503;
    return 3504;
}

} // namespace

// Adds the five troop stocks, food left out, to the soldiers of the armies at home here. Stocks of
// 100 each and one home army of 250 make 750.
int PALACE_CitySoldiers(const CCastle& city)
{
    const CCastleResource& r = city.m_Resource;
    // The first term is widened so that the whole sum is done in 64 bits and cannot overflow an
    // int on the way.
    long long nSoldiers = static_cast<long long>(r.m_nSamuraiInventory) + r.m_nAshigaruInventory +
                          r.m_nArcherInventory + r.m_nCavalryInventory + r.m_nRifleInventory;
    for (const CWorldArmy* pArmy : city.m_ArmiesHome)
        if (pArmy) nSoldiers += pArmy->GetSoldierTotal();
    const CNation* pClan = city.GetNation();
    // A capital is also credited with the armies in its clan's own list, so its figure can be far
    // above that of the clan's other cities.
    if (pClan && city.IsCapital())
        for (const CWorldArmy* pArmy : pClan->m_ArmyList)
            if (pArmy) nSoldiers += pArmy->GetSoldierTotal();
    // Brings the total back into the range of an int; a negative sum becomes 0.
    return static_cast<int>(std::clamp<long long>(nSoldiers, 0, 2147483647LL));
}

// Sorts the list in place. A sort type out of range leaves it untouched, and types with an order
// of their own are left to the list's sort.
void PALACE_SortCities(CCastleList& list, int nSortType, bool bUp, const CNation*)
{
    if (nSortType < 0 || nSortType >= CDDDlgPalace::CITY_SORT_COUNT) return;
    const int nOrder = PALACE_CITY_ORDERS[nSortType][bUp ? 0 : 1];
    if (nOrder >= 0) {
        list.SortByOrder(nOrder);
        return;
    }
    // Soldiers as the column shows them; equal keys keep their order.
    std::vector<std::pair<int, CCastle*>> keyed;
    // Each total is worked out once here rather than in every comparison, as it walks through
    // armies.
    keyed.reserve(list.size());
    for (CCastle* pCity : list)
        if (pCity) keyed.emplace_back(PALACE_CitySoldiers(*pCity), pCity);
    std::stable_sort(keyed.begin(), keyed.end(), [bUp](const auto& a, const auto& b) {
        return bUp ? a.first < b.first : a.first > b.first;
    });
    // The pointers are kept in keyed, so the list can be emptied and filled again in the new
    // order. Null entries were not collected and drop out.
    list.Clear(false);
    for (const auto& entry : keyed) list.Add(entry.second);
}

// Makes the frame and the headers of all three tabs up front, overlapping in the same strip;
// showing the list then picks the tab's own.
void CDDDlgPalace::BuildCityList()
{
    const int nHeaderY = PALACE_BuildListFrame(*this, PALACE_CITY_FRAME);
    for (const SPalaceCityPicture& picture : PALACE_CITY_HEADER_PICTURES)
        NewImageSet(picture.pszPath, picture.nSet, 1, 2, true);
    // The next free x for each tab, indexed by tab number, so entry 0 is unused. Headers are laid
    // edge to edge: if the first is 100 wide, the second starts at 119.
    int nHeaderX[4] = {0, 19, 19, 19};
    for (const SPalaceCityColumn& column : PALACE_CITY_COLUMNS) {
        CDDSprite* pHeader = NewSprite2(GetImageSet(column.nImageSet), column.nHeaderId, nHeaderX[column.nTab],
                                        nHeaderY, PALACE_CITY_LAYER);
        if (!pHeader) continue;
        nHeaderX[column.nTab] = pHeader->GetX() + pHeader->GetWidth();
        const std::string label = std::string("LOCALTEXT_VRS_PALACE_CITYMODE_") + column.pszLabel;
        // Label ids follow from the header ids by a fixed distance, 6603091 giving 1377336, so
        // they are as distinct as the headers.
        PALACE_AttachKeyLabel(*pHeader, label.c_str(), column.nHeaderId - 5225755, -1, 3);
        if (CTextBlock* pLabel = pHeader->GetLabel()) GAME_FitTextWithEllipsis(*pLabel, pHeader->GetWidth() - 5, -1, 3);
        PALACE_AttachTooltip(*this, *pHeader, column.pszTooltip);
        // Headers stay hidden until ShowCityList shows those of the current tab.
        pHeader->SetVisible(false);
    }
    m_nCityListTab = 1;
}

// Fills the list anew from the map's mode and selection, then sorts it. A mode not handled here,
// or a nation mode without a clan, leaves the list empty.
void CDDDlgPalace::RebuildCityList(int nSortType)
{
    m_CityList.Clear(false);
    CCampaignData* pCampaign = GetCampaign();
    if (pCampaign && m_nMapMode == MAP_MODE_NATION && m_nSelectedClan >= 0) {
        std::vector<CCastle*> cities;
        for (CCastle* pCity : pCampaign->m_CastleList)
            if (pCity && pCity->GetNationID() == m_nSelectedClan) cities.push_back(pCity);
        // Gives a fixed starting order by id, which the stable sort by soldiers keeps among cities
        // with equal totals.
        std::stable_sort(cities.begin(), cities.end(), [](const CCastle* a, const CCastle* b) { return a->m_nId < b->m_nId; });
        for (CCastle* pCity : cities) m_CityList.Add(pCity);
    } else if (m_nMapMode == MAP_MODE_CITY || m_nMapMode == MAP_MODE_GOVERNOR) {
        if (CCastle* pCity = FindCity(m_nSelectedCity)) m_CityList.Add(pCity);
    } else if (m_nMapMode == MAP_MODE_ARMIES) {
        for (int nArmy : m_SelectedArmies)
            if (const CWorldArmy* pArmy = FindArmy(nArmy); pArmy && pArmy->m_pBaseCastle) {
                m_CityList.AddUnique(pArmy->m_pBaseCastle);
                // Only the first selected army that has a base castle counts, so this mode lists
                // one city at most.
                break;
            }
    }
    SortCityList(nSortType);
}

// Uses the direction stored for the type and remembers the type only after sorting; an invalid one
// changes neither the list nor the remembered type.
void CDDDlgPalace::SortCityList(int nSortType)
{
    if (nSortType < 0 || nSortType >= CITY_SORT_COUNT) return;
    PALACE_SortCities(m_CityList, nSortType, m_CitySortUp[static_cast<size_t>(nSortType)] != 0, m_pPlayerNation);
    m_nCitySortType = nSortType;
}

// Frame, headers and rows must change together, so this is also the way to redraw after a change
// of tab.
void CDDDlgPalace::ShowCityList(bool bVisible)
{
    PALACE_ShowListFrame(*this, PALACE_CITY_FRAME, m_nCityListTab, bVisible);
    PALACE_ShowHeaders(*this, PALACE_CITY_COLUMNS, m_nCityListTab, bVisible);
    RefreshCityList(bVisible);
}

// Draws the rows afresh from the current tab, scroll position and selection; with false it only
// hides them and updates the count.
void CDDDlgPalace::RefreshCityList(bool bVisible)
{
    // Old rows are hidden by the ids noted last time, because the list may since have been
    // refilled with other cities.
    for (int nCityId : m_ShownCityRows) HideCityRow(nCityId);
    m_ShownCityRows.clear();
    // The first tab's name header serves as origin for all tabs, since their headers start at the
    // same place; the fixed numbers stand in if it is missing.
    const CDDSprite* pOrigin = GetSprite(6603091);
    const int nOriginX = pOrigin ? pOrigin->GetX() : 19;
    const int nOriginY = pOrigin ? pOrigin->GetY() + pOrigin->GetHeight() : 420;
    // Keeps the tab a valid index into the three row offsets.
    const int nTab = std::clamp(m_nCityListTab, 1, 3);
    int i = 0;
    for (CCastle* pCity : m_CityList) {
        // Counts every entry, also those skipped below, so that nIndex stays the position in the
        // list that m_Selection and the scroll position refer to.
        const int nIndex = i++;
        // With twelve rows and a first row of 5, the entries 5 to 16 are drawn.
        if (!bVisible || nIndex < m_nFirstVisibleRow || nIndex >= m_nFirstVisibleRow + VISIBLE_ROWS || !pCity)
            continue;
        // A larger id would run into the next column's block: 501 + 112208 is 112709, the governor
        // text of city 0.
        if (pCity->m_nId < 0 || pCity->m_nId > MAX_CITY_ID) {
            LOG_Write(LOG_LEVEL_WARNING, "CDDDlgPalace: city id %d out of range, no row\n", pCity->m_nId);
            continue;
        }
        // City 12 on the second tab gets 12 + 2039 = 2051.
        const int nRowId = pCity->m_nId + PALACE_CITY_ROW_OFFSETS[nTab - 1];
        CDDSprite* pRow = GetSprite(nRowId);
        // A row is made the first time its city is shown on this tab and reused afterwards; image
        // set 19 is loaded only if it is not there yet.
        if (!pRow) {
            CDDImageSet* pSet = GetImageSet(19);
            if (!pSet) pSet = NewImageSet("images\\cmn\\cmn_info_slot.bmp", 19, 1, 2, true);
            pRow = NewSprite2(pSet, nRowId, nOriginX, nOriginY, PALACE_CITY_LAYER);
        }
        if (!pRow) continue;
        const bool bSelected = std::find(m_Selection.begin(), m_Selection.end(), nIndex) != m_Selection.end();
        pRow->SetCol(bSelected && !pRow->IsDisabled() ? 1 : 0);
        // Placed by its distance from the first visible entry: entry 7 with first row 5 lies two
        // row heights below the top. Reused rows need this after each scroll or sort.
        pRow->SetPosition(nOriginX, nOriginY + (nIndex - m_nFirstVisibleRow) * pRow->GetHeight());
        pRow->SetVisible(true);
        FillCityRow(*pCity, *pRow, nTab);
        // Noted only once the row is really drawn, so that the next refresh knows what to hide.
        m_ShownCityRows.push_back(pCity->m_nId);
    }
    // The count is of the whole list, not of the rows drawn.
    PALACE_ShowListCount(*this, PALACE_CITY_FRAME, static_cast<int>(m_CityList.size()), bVisible);
}

// Gives the text of one cell; nColumn is an index into PALACE_CITY_COLUMNS and is not checked.
std::u16string CDDDlgPalace::CityValue(const CCastle& city, int nColumn) const
{
    const SPalaceCityColumn& column = PALACE_CITY_COLUMNS[nColumn];
    const bool bOwn = m_pPlayerNation && city.GetNation() == m_pPlayerNation;
    // Of a foreign city only the name and the governor are told. Without a player's clan every
    // city counts as foreign.
    if (!bOwn && column.value != CVAL_NAME && column.value != CVAL_GOVERNOR) return u"?";
    const CCastleResource& r = city.m_Resource;
    char szText[64];
    switch (column.value) {
    case CVAL_NAME: return CityName(city);
    case CVAL_GOVERNOR: {
        const CNation* pClan = city.GetNation();
        // In a capital the clan's ruler stands in the governor's place. FillCityRow makes the same
        // choice for the portrait, and the two must agree.
        const CPerson* pGovernor = city.IsCapital() && pClan ? pClan->m_pRuler : city.GetGovernor();
        return pGovernor ? const_cast<CPerson*>(pGovernor)->GetDisplayName() : std::u16string();
    }
    case CVAL_STATUS: {
        CLocalTextManager* pTexts = GAME_GetTextManager();
        return pTexts ? BlockText(pTexts->GetTextBlock(PalaceStatusTextIndex(city.m_nPolicyFlags))) : u"";
    }
    case CVAL_GENERALS: return NumberText("%d", PalaceCityGenerals(city));
    case CVAL_SOLDIERS:
        // The first number includes armies while the second adds up only the stock limits, so a
        // text such as "750 / 500" is possible.
        std::snprintf(szText, sizeof szText, "%d / %d", PALACE_CitySoldiers(city),
                      r.m_nSamuraiMaxInventory + r.m_nAshigaruMaxInventory + r.m_nArcherMaxInventory +
                          r.m_nCavalryMaxInventory + r.m_nRifleMaxInventory);
        break;
    case CVAL_FOOD_RATE: {
        const CPerson* pGovernor = city.GetGovernor();
        // Each point of political skill adds a tenth: skill 6 gives 1.60, and no governor gives
        // 1.00. A rate of 12.4 with skill 6 reads "12 + 1.60".
        const double dFactor = pGovernor ? 1.0 + 0.1 * pGovernor->m_nPoliticalSkill : 1.0;
        std::snprintf(szText, sizeof szText, "%d + %.2f", PalaceRound(r.m_dFoodProductionRate), dFactor);
        break;
    }
    case CVAL_RATE: return NumberText("%d", PalaceRound(PalaceRateOf(r, column.nKind)));
    case CVAL_STORE: {
        const std::pair<int, int> store = PalaceStoreOf(r, column.nKind);
        std::snprintf(szText, sizeof szText, "%d/%d", store.first, store.second);
        break;
    }
    }
    // Reached only by the cases that wrote into szText; the others have returned already. A new
    // case must do one or the other.
    return Ascii(szText);
}

// Sets the texts of one row for the given tab, and the portrait where the tab has a governor
// column. The row must already be in position, since the texts are placed from it.
void CDDDlgPalace::FillCityRow(CCastle& city, CDDSprite& row, int nTab)
{
    for (int nColumn = 0; nColumn < static_cast<int>(std::size(PALACE_CITY_COLUMNS)); ++nColumn) {
        const SPalaceCityColumn& column = PALACE_CITY_COLUMNS[nColumn];
        if (column.nTab != nTab) continue;
        const CDDSprite* pHeader = GetSprite(column.nHeaderId);
        // Cells line up with their header, so the columns follow the header widths; the row's own
        // left edge is used if the header is missing.
        const int x = pHeader ? pHeader->GetX() : row.GetX();
        const int nTextId = city.m_nId + column.nTextOffset;
        CTextBlock* pText = GetText(nTextId);
        // Made empty once and filled below, so new and reused texts go through the same steps.
        if (!pText) pText = NewText(nTextId, 28, u"", CPt2i(x, row.GetY()));
        if (!pText) continue;
        pText->SetText(CityValue(city, nColumn).c_str());
        pText->SetPosition(x + 4, row.GetY() + 3);
        pText->SetLayer(PALACE_CITY_LAYER + 2);
        // Names can be of any length and are cut to the column; the other values are not fitted.
        if (pHeader && (column.value == CVAL_NAME || column.value == CVAL_GOVERNOR))
            PALACE_FitToLine(*pText, pHeader->GetWidth() - 4);
        PALACE_ShowText(pText, true);
        if (column.value != CVAL_GOVERNOR) continue;
        const CNation* pClan = city.GetNation();
        CPerson* pGovernor = city.IsCapital() && pClan ? pClan->m_pRuler : city.GetGovernor();
        CDDSprite* pPortrait = GetSprite(city.m_nId + PALACE_CITY_GOVERNOR_PORTRAIT);
        if (pGovernor) {
            CDDImageSet* pSet = GetPortraitSet(*pGovernor, 0);
            if (!pPortrait) pPortrait = NewSprite2(pSet, city.m_nId + PALACE_CITY_GOVERNOR_PORTRAIT, 0, 0,
                                                   PALACE_CITY_LAYER + 1);
            else
                pPortrait->SetImageSet(pSet);
        }
        if (pPortrait) {
            // The portrait sits 20 to the left of its column's start, so the name beside it keeps
            // the full column width.
            pPortrait->SetPosition(x - 20, row.GetY() + 1);
            // Hides a portrait left over from an earlier governor when the post is empty.
            pPortrait->SetVisible(pGovernor != nullptr);
        }
    }
}

// Clears the rows and texts of all three tabs, because a press changes m_nCityListTab before the
// old rows are hidden and the former tab is no longer known.
void CDDDlgPalace::HideCityRow(int nCityId)
{
    for (int nOffset : PALACE_CITY_ROW_OFFSETS)
        if (CDDSprite* pRow = GetSprite(nCityId + nOffset)) pRow->SetVisible(false);
    for (const SPalaceCityColumn& column : PALACE_CITY_COLUMNS)
        PALACE_ShowText(GetText(nCityId + column.nTextOffset), false);
    if (CDDSprite* pPortrait = GetSprite(nCityId + PALACE_CITY_GOVERNOR_PORTRAIT)) pPortrait->SetVisible(false);
}

// Tabs act at once on the press. Headers and arrows only take their pressed picture here; their
// action follows on the release.
void CDDDlgPalace::OnCityListPress(const CPt2i& pt)
{
    const CDDSprite* pHit = GetSpriteAtPoint(pt, false);
    if (!pHit) return;
    const int nId = pHit->GetID();
    if (const int nTab = PALACE_ListTabOf(PALACE_CITY_FRAME, nId)) {
        m_nCityListTab = nTab;
        ShowCityList(true);
        return;
    }
    const bool bHeader = std::any_of(std::begin(PALACE_CITY_COLUMNS), std::end(PALACE_CITY_COLUMNS),
                                     [nId](const SPalaceCityColumn& c) { return c.nHeaderId == nId; });
    if (bHeader || nId == CITY_ARROW_UP || nId == CITY_ARROW_DOWN)
        if (CDDSprite* pSprite = GetSprite(nId)) pSprite->SetCol(1);
}

// Runs on release: lets the headers go and sorts by the one that was pressed, if there was one.
void CDDDlgPalace::OnCityListClick(const CPt2i& /*pt*/)
{
    const int nSortType = PALACE_ReleaseHeaders(*this, PALACE_CITY_COLUMNS);
    if (nSortType >= 0 && !m_CityList.empty()) {
        const CCastle* pFirst = *m_CityList.begin();
        // Looking at the first city is enough, as RebuildCityList puts in either one clan's cities
        // or a single city.
        const bool bForeign = !pFirst || !m_pPlayerNation || pFirst->GetNation() != m_pPlayerNation;
        uint8_t& bUp = m_CitySortUp[static_cast<size_t>(nSortType)];
        bUp = bUp ? 0 : 1;
        // The other columns of a foreign clan show only "?", and sorting by them would give away
        // the order of the hidden values; the name may still be sorted.
        if (!bForeign || nSortType == 0) {
            // The wait cursor lasts to the end of this block, covering both the sorting and the
            // redrawing.
            const CWaitCursor wait;
            // The list is gathered again rather than just sorted, so cities gained or lost since
            // then are taken into account.
            RebuildCityList(nSortType);
            RefreshCityList(true);
        }
    }
    // Done whether or not a header was pressed, so an arrow does not stay in its pressed picture.
    ReleaseListArrows(CITY_ARROW_UP, CITY_ARROW_DOWN);
}

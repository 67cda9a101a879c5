// The city panels: the status area's frame and sprites, the management panel with its policy and
// panel buttons, and the management panel's rows for a city.
#include "MainCode/WorldMap/DDModeWrld.h"

#include "Engine/DDImageSet.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CastleResource.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/WorldMap/WrldPanelTexts.h"
#include "Math/MathUtil.h"
#include "System/Log.h"

using namespace WrldPanelTexts;

namespace {

// Builds the city panels out of sprites and labels with fixed ids, which is how later calls find,
// refill or delete them. BuildCityPanelFrame creates the status frame and the management panel;
// these are the parents of what the other methods add, and those methods return quietly when their
// parent is missing. OpenCityManagement selects one of the player's cities and goes through
// OpenCityPanel, or refills a panel that is already open. Refilling means clearing both label
// ranges and then calling BuildCityManagementPanel, which writes the captions, separators and
// figures from the city's armies, stock and production.
constexpr int MANAGEMENT_PANEL = CDDModeWrld::MANAGEMENT_PANEL_ID;
constexpr int CITY_PANEL_STATUS_FRAME = CDDModeWrld::STATUS_AREA_ID;
constexpr int MANAGEMENT_SET = 2823;
constexpr int STATUS_FRAME_SET = 2827;
constexpr int CITY_PANEL_LABEL_SET = 2884;
constexpr int SMALL_LABEL_SET = 2885;
constexpr int CITY_PANEL_VALUE_FONT = 28;
constexpr int CITY_NAME_LABEL = 1392280;

// The two lists and the five ids handled in GetCityStatusFramePicture do not overlap and together
// cover the ids 1 to 37. A new city id must be added to one of them, or its city gets no frame
// picture.
constexpr int FRAME_GENERIC1[] = {1, 3, 8, 10, 15, 17, 20, 21, 23, 25, 27, 29, 31, 33, 35, 37};
constexpr int FRAME_GENERIC2[] = {2, 5, 7, 9, 11, 14, 16, 18, 22, 24, 26, 28, 30, 32, 34, 36};

struct SSymbol {
    int nSetId;
    const char* pszPicture;
};
constexpr SSymbol UNIT_SYMBOLS[] = {
    {152939, "images\\wrld\\wrld_icon_symbol_supply.BMP"},   {152940, "images\\wrld\\wrld_icon_symbol_Hinfantry.BMP"},
    {152941, "images\\wrld\\wrld_icon_symbol_Linfantry.BMP"}, {152942, "images\\wrld\\wrld_icon_symbol_archer.BMP"},
    {152943, "images\\wrld\\wrld_icon_symbol_rifle.BMP"},    {152944, "images\\wrld\\wrld_icon_symbol_cavalry.BMP"},
};
// The set ids here are the ones STATUS_ROWS names in its last column, so the two tables must
// change together.
constexpr SSymbol TINY_SYMBOLS[] = {
    {152947, "images\\wrld\\wrld_icon_symbol_Hinfantry_tiny.BMP"},
    {152948, "images\\wrld\\wrld_icon_symbol_Linfantry_tiny.BMP"},
    {152949, "images\\wrld\\wrld_icon_symbol_archer_tiny.BMP"},
    {152950, "images\\wrld\\wrld_icon_symbol_rifle_tiny.BMP"},
    {152951, "images\\wrld\\wrld_icon_symbol_cavalry_tiny.BMP"},
};

// The management panel's unit rows: caption key, tooltip, resource kind and troop kind.
struct SUnitRow {
    const char* pszKey;
    const char* pszTooltip;
    int nResourceKind;
    int nTroopKind;
};
// A row's index fixes its height on the panel, its caption id and its block of value ids, and
// ShowAshigaruRow to ShowRifleRow pass fixed indexes. Reordering the table therefore means
// changing those methods too. The two kinds are separate numberings: the last row reads stock of
// kind 4 but counts troops of kind 6.
constexpr SUnitRow UNIT_ROWS[] = {
    {"LOCALTEXT_VRS_CITY_MANAGEMENT_ASHIGARU_LABEL", "LOCALTEXT_VRS_TOOLTIP_CITY_MANAGEMENT_ASHIGARU_LABEL", 1, 0},
    {"LOCALTEXT_VRS_CITY_MANAGEMENT_KSAMURAI_LABEL", "LOCALTEXT_VRS_TOOLTIP_CITY_MANAGEMENT_KSAMURAI_LABEL", 0, 1},
    {"LOCALTEXT_VRS_CITY_MANAGEMENT_YUMI_LABEL", "LOCALTEXT_VRS_TOOLTIP_CITY_MANAGEMENT_YUMI_LABEL", 3, 3},
    {"LOCALTEXT_VRS_CITY_MANAGEMENT_KISHI_LABEL", "LOCALTEXT_VRS_TOOLTIP_CITY_MANAGEMENT_KISHI_LABEL", 2, 2},
    {"LOCALTEXT_VRS_CITY_MANAGEMENT_TEPPO_LABEL", "LOCALTEXT_VRS_TOOLTIP_CITY_MANAGEMENT_TEPPO_LABEL", 4, 6},
};

struct SCaption {
    int nId;
    const char* pszKey;   // null: the separator "/"
    int x;
    int y;
};
// The ids fill 92085 to 92097 without gaps, right after the five unit captions at 92080 to 92084.
// ClearCityManagementLabels deletes exactly that span, so a caption added outside it would survive
// a clear.
constexpr SCaption MANAGEMENT_CAPTIONS[] = {
    {92088, "LOCALTEXT_VRS_CITY_MANAGEMENT_ARMY_LABEL", 176, 13},
    {92089, nullptr, 239, 13},
    {92090, "LOCALTEXT_VRS_CITY_MANAGEMENT_RESERVE_ARMY_LABEL", 245, 13},
    {92091, nullptr, 320, 13},
    {92092, "LOCALTEXT_VRS_CITY_MANAGEMENT_MAX_ARMY_LABEL", 326, 13},
    {92087, "LOCALTEXT_VRS_CITY_MANAGEMENT_RECRUIT_RATE_LABEL", 407, 13},
    {92086, "LOCALTEXT_VRS_CITY_MANAGEMENT_MODIFIER_LABEL", 500, 13},
    {92085, "LOCALTEXT_VRS_CITY_MANAGEMENT_SUPPLIES_LABEL", 47, 168},
    {92095, "LOCALTEXT_VRS_CITY_MANAGEMENT_SUPPLIES_LABEL", 181, 148},
    {92096, nullptr, 281, 148},
    {92097, "LOCALTEXT_VRS_CITY_MANAGEMENT_MAX_SUPPLIES_LABEL", 292, 148},
    {92094, "LOCALTEXT_VRS_CITY_MANAGEMENT_PRODUCTION_RATE_LABEL", 407, 148},
    {92093, "LOCALTEXT_VRS_CITY_MANAGEMENT_MODIFIER_LABEL", 500, 148},
};

// The status area's captions with their value labels (and the small unit symbol of a unit row).
struct SStatusRow {
    int nCaption;
    const char* pszKey;
    int x;
    int y;
    int nValue;
    int nValueX;
    int nSymbol;
    int nSymbolSet;
};
// A symbol of -1 marks a row without a picture. Value ids are not in step with the caption ids:
// the fourth row pairs caption 92059 with value 92070, so look them up here instead of computing
// them.
constexpr SStatusRow STATUS_ROWS[] = {
    {92054, "LOCALTEXT_VRS_CITY_INFO_NATION_LABEL", 153, 45, 92065, 249, -1, -1},
    {92055, "LOCALTEXT_VRS_CITY_INFO_GOVERNOR_LABEL", 153, 63, 92066, 249, -1, -1},
    {92056, "LOCALTEXT_VRS_CITY_INFO_GOLD_LABEL", 153, 97, 92067, 249, -1, -1},
    {92059, "LOCALTEXT_VRS_CITY_INFO_SUPPLIES_LABEL", 153, 115, 92070, 249, -1, -1},
    {92057, "LOCALTEXT_VRS_CITY_INFO_GENERALS_LABEL", 153, 133, 92068, 249, -1, -1},
    {92058, "LOCALTEXT_VRS_CITY_INFO_ARMIES_LABEL", 153, 151, 92069, 249, -1, -1},
    {92060, "LOCALTEXT_VRS_CITY_INFO_ASHIGARU_LABEL", 405, 45, 92071, 543, 1532428, 152948},
    {92061, "LOCALTEXT_VRS_CITY_INFO_KSAMURAI_LABEL", 405, 63, 92072, 543, 1532427, 152947},
    {92062, "LOCALTEXT_VRS_CITY_INFO_YUMI_LABEL", 405, 81, 92073, 543, 1532429, 152949},
    {92064, "LOCALTEXT_VRS_CITY_INFO_KISHI_LABEL", 405, 99, 92075, 543, 1532431, 152951},
    {92063, "LOCALTEXT_VRS_CITY_INFO_TEPPO_LABEL", 405, 117, 92074, 543, 1532430, 152950},
};

// A production or modifier figure: "+5", and "-5" (not "+-5") for a negative one.
std::u16string Signed(int nValue) { return NumberText(nValue < 0 ? "%d" : "+%d", nValue); }

} // namespace

const char* CDDModeWrld::GetCityStatusFramePicture(int nCityId)
{
    switch (nCityId) {
        case 4: return "images\\wrld\\wrld_icon_CityStatusAreaFrame_Kishiwada.BMP";
        case 6: return "images\\wrld\\wrld_icon_CityStatusAreaFrame_Azuchi.BMP";
        case 12: return "images\\wrld\\wrld_icon_CityStatusAreaFrame_Nagoya.BMP";
        case 13: return "images\\wrld\\wrld_icon_CityStatusAreaFrame_Kiyosu.BMP";
        case 19: return "images\\wrld\\wrld_icon_CityStatusAreaFrame_Odawara.BMP";
        default: break;
    }
    for (int nId : FRAME_GENERIC1)
        if (nId == nCityId) return "images\\wrld\\wrld_icon_CityStatusAreaFrame_Genetic1.BMP";
    for (int nId : FRAME_GENERIC2)
        if (nId == nCityId) return "images\\wrld\\wrld_icon_CityStatusAreaFrame_Genetic2.BMP";
    // Null tells the caller that the id has no picture; SetCityStatusFrame logs it and carries on.
    return nullptr;
}

void CDDModeWrld::SetCityStatusFrame(CCastle* pCity)
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    if (!pScene) return;
    CDDImageSet* pSet = nullptr;
    // Null stands for no city and brings back the plain frame, which is also how
    // BuildCityPanelFrame first creates the sprite.
    if (!pCity) {
        pSet = NewSet("images\\wrld\\wrld_icon_CityStatusAreaFrame.bmp", STATUS_FRAME_SET, 1, 1, true);
    } else if (const char* pszPicture = GetCityStatusFramePicture(pCity->m_nId)) {
        // Each city has a set id of its own, so one city's picture is not taken for another's.
        // City 4 uses 2831, and city 37 uses 2864, still below the button sets that start at 2882.
        pSet = NewSet(pszPicture, STATUS_FRAME_SET + pCity->m_nId, 1, 1, true);
    } else {
        LOG_Write(LOG_LEVEL_WARNING, "World map: city %d has no status frame picture\n", pCity->m_nId);
    }
    CDDSprite* pFrame = pScene->GetSprite(CITY_PANEL_STATUS_FRAME);
    if (!pFrame) pFrame = pScene->NewScreenSprite2(nullptr, pSet, CITY_PANEL_STATUS_FRAME, 410, 599, -1);
    // Without a picture pSet is null and an existing frame keeps what it showed before.
    if (pFrame && pSet) pFrame->SetImageSet(pSet);
}

void CDDModeWrld::LoadUnitSymbols()
{
    for (const SSymbol& symbol : UNIT_SYMBOLS) NewSet(symbol.pszPicture, symbol.nSetId, 1, 1, true);
}

void CDDModeWrld::LoadTinyUnitSymbols()
{
    for (const SSymbol& symbol : TINY_SYMBOLS) NewSet(symbol.pszPicture, symbol.nSetId, 1, 1, true);
}

void CDDModeWrld::BuildCityPanelFrame()
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    if (!pScene) return;
    // The status frame comes first because the layers of the panel and of the four raise and lower
    // buttons are taken from it.
    SetCityStatusFrame(nullptr);
    LoadUnitSymbols();
    const CDDSprite* pStatus = pScene->GetSprite(CITY_PANEL_STATUS_FRAME);
    const int nStatusLayer = pStatus ? pStatus->GetLayer() : -1;
    CDDSprite* pPanel = pScene->GetSprite(MANAGEMENT_PANEL);
    if (!pPanel)
        pPanel = pScene->NewScreenSprite2(
            nullptr, NewSet("images\\wrld\\wrld_icon_CityStatusAreaFrame_citymanagement.bmp", MANAGEMENT_SET, 1, 1, true),
            MANAGEMENT_PANEL, 410, 769, nStatusLayer);
    if (!pPanel) return;
    const SSymbol policies[] = {{153492, "images\\wrld\\wrld_btn_city_attack.bmp"},
                                {153493, "images\\wrld\\wrld_btn_city_defense.bmp"},
                                {153494, "images\\wrld\\wrld_btn_city_manualcontrol.bmp"}};
    const char* const tooltips[] = {"LOCALTEXT_VRS_TOOLTIP_WRLD_CASTLE_POLICY_AGGRESSIVE",
                                    "LOCALTEXT_VRS_TOOLTIP_WRLD_CASTLE_POLICY_DEFENSIVE",
                                    "LOCALTEXT_VRS_TOOLTIP_WRLD_CASTLE_POLICY_MANUAL_CONTROL"};
    int x = 45;
    for (int i = 0; i < 3; ++i) {
        CDDImageSet* pSet = NewSet(policies[i].pszPicture, policies[i].nSetId, 1, 2, true);
        CDDSprite* pButton = pScene->NewScreenSprite2(pPanel, pSet, 82042 + i, x, 207, 1);
        AddTooltip(*pScene, pButton, tooltips[i]);
        // Each button is placed by the width of the one before it plus a gap of 5. With buttons 30
        // wide they would stand at 45, 80 and 115. A button that could not be created adds the gap
        // alone.
        x += (pButton ? pButton->GetWidth() : 0) + 5;
    }
    CDDImageSet* pCitySet = NewSet("images\\wrld\\wrld_btn_City_Management.bmp", 2882, 1, 2, true);
    CDDImageSet* pArmySet = NewSet("images\\wrld\\wrld_btn_Army_Management.bmp", 2883, 1, 2, true);
    struct SButton {
        int nId;
        CDDImageSet* pSet;
        int x;
        const char* pszTooltip;
    };
    // Raise and lower buttons come in pairs that share a picture and a position, so just one of
    // each pair should be visible at a time.
    const SButton buttons[] = {{82046, pCitySet, 904, "LOCALTEXT_VRS_TOOLTIP_WRLD_RAISE_CITY_MANAGEMENT_PANEL"},
                               {82047, pCitySet, 904, "LOCALTEXT_VRS_TOOLTIP_WRLD_LOWER_CITY_MANAGEMENT_PANEL"},
                               {82048, pArmySet, 847, "LOCALTEXT_VRS_TOOLTIP_WRLD_RAISE_ARMY_MANAGEMENT_PANEL"},
                               {82049, pArmySet, 847, "LOCALTEXT_VRS_TOOLTIP_WRLD_LOWER_ARMY_MANAGEMENT_PANEL"}};
    for (const SButton& button : buttons) {
        // A button that exists is left alone, which also preserves its current visibility when the
        // frame is built again.
        if (pScene->GetSprite(button.nId)) continue;
        // The buttons go one layer above the status frame. A layer of -1 is passed on unchanged,
        // because adding one would turn it into the real layer 0.
        CDDSprite* pButton = pScene->NewScreenSprite2(nullptr, button.pSet, button.nId, button.x, 739,
                                                      nStatusLayer == -1 ? -1 : nStatusLayer + 1);
        AddTooltip(*pScene, pButton, button.pszTooltip);
        // The buttons start hidden and have to be shown by whoever decides which half of a pair
        // applies.
        if (pButton) pButton->SetVisible(false);
    }
}

void CDDModeWrld::BuildReligionIcons()
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    CDDSprite* pFrame = pScene ? pScene->GetSprite(CITY_PANEL_STATUS_FRAME) : nullptr;
    if (!pFrame) return;
    struct SIcon {
        int nId;
        int nSetId;
        const char* pszPicture;
        const char* pszTooltip;
        int y;
        int nValue;
    };
    const SIcon icons[] = {
        {92051, 153054, "images\\wrld\\wrld_icon_city_religion_christian.bmp",
         "LOCALTEXT_VRS_TOOLTIP_CITY_INFO_RELIGION_CHRISTIANITY", 105, 92076},
        {92053, 153055, "images\\wrld\\wrld_icon_city_religion_ikkoshu_buddhism.bmp",
         "LOCALTEXT_VRS_TOOLTIP_CITY_INFO_RELIGION_IKKOSHU_BUDDHISM", 125, 92078},
        {92052, 153056, "images\\wrld\\wrld_icon_city_religion_shintoism.bmp",
         "LOCALTEXT_VRS_TOOLTIP_CITY_INFO_RELIGION_SHINTOISM", 145, 92077},
    };
    for (const SIcon& icon : icons) {
        // An icon that exists is skipped together with its value label, so a second call does not
        // hide icons that have been shown since.
        if (pScene->GetSprite(icon.nId)) continue;
        CDDSprite* pIcon = pScene->NewScreenSprite2(pFrame, NewSet(icon.pszPicture, icon.nSetId, 1, 1, true), icon.nId,
                                                    43, icon.y, 1);
        AddTooltip(*pScene, pIcon, icon.pszTooltip);
        if (pIcon) {
            pIcon->SetKeepsOwnVisibility(true);
            // New icons stay hidden until a city's figures call for them; this method knows
            // nothing about the selected city.
            pIcon->SetVisible(false);
        }
        NewValueLabel(pFrame, icon.nValue, CITY_PANEL_LABEL_SET, 73, icon.y, CITY_PANEL_VALUE_FONT);
    }
}

void CDDModeWrld::BuildCityStatusArea()
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    CDDSprite* pFrame = pScene ? pScene->GetSprite(CITY_PANEL_STATUS_FRAME) : nullptr;
    if (!pFrame) return;
    // This set has to be loaded before the first label, since the religion values, the city name
    // and the rows below all refer to it by id.
    NewSet("images\\options\\options_btn_MenuItem.bmp", CITY_PANEL_LABEL_SET, 1, 2, true);
    BuildReligionIcons();
    // The symbol sprites in the loop name their image sets by id, so the tiny pictures must be
    // loaded by then.
    LoadTinyUnitSymbols();
    NewValueLabel(pFrame, CITY_NAME_LABEL, CITY_PANEL_LABEL_SET, 154, 22, 0);
    // Without a selected city the name label is created but gets no text here.
    if (m_pSelectedCity) SetLabelText(CITY_NAME_LABEL, CityName(*m_pSelectedCity));
    for (const SStatusRow& row : STATUS_ROWS) {
        if (!pScene->GetSprite(row.nCaption)) {
            CDDSprite* pCaption = NewValueLabel(pFrame, row.nCaption, CITY_PANEL_LABEL_SET, row.x, row.y, CITY_PANEL_VALUE_FONT);
            SetLabelText(row.nCaption, KeyText(row.pszKey));
            if (pCaption) pCaption->SetKeepsOwnVisibility(true);
        }
        if (CDDSprite* pValue = NewValueLabel(pFrame, row.nValue, CITY_PANEL_LABEL_SET, row.nValueX, row.y, CITY_PANEL_VALUE_FONT))
            pValue->SetKeepsOwnVisibility(true);
        // The symbols stand in a column at x 380, left of the unit captions at 405. One that
        // exists is not created again.
        if (row.nSymbol != -1 && !pScene->GetSprite(row.nSymbol))
            if (CDDSprite* pSymbol = pScene->NewScreenSprite1(pFrame, row.nSymbolSet, row.nSymbol, 380, row.y, 1))
                pSymbol->SetKeepsOwnVisibility(true);
    }
}

void CDDModeWrld::OpenCityPanel()
{
    // Requests made during a slide of either panel are dropped, not queued; so are those made with
    // the panel already open or with no city selected.
    if (m_bCityPanelSliding || m_bCityPanelOpen || m_bArmyPanelSliding || !m_pSelectedCity) return;
    if (m_bArmyPanelOpen) {
        // The two panels are not opened together. This call marks the army panel closed and notes
        // that the city panel is wanted, then returns with m_bCityPanelOpen still false.
        m_bCityPanelPending = true;
        m_bArmyPanelOpen = false;
        return;
    }
    m_nCityPanelToggleTime = static_cast<uint32_t>(m_nLogicalTime);
    m_bCityPanelOpen = true;
    if (CDDScene* pScene = WorkScene())
        if (CDDSprite* pLower = pScene->GetSprite(82047)) pLower->SetVisible(false);
    const CNation* pPlayer = m_pCampaignData ? m_pCampaignData->m_NationList.FindByID(GetPlayerNationID()) : nullptr;
    // The panel opens for any selected city, but its captions and figures are rebuilt just for one
    // the player's clan knows.
    if (m_pSelectedCity->IsKnownToNation(pPlayer)) {
        // The labels of the city shown before are deleted first, so the build starts from free
        // ids.
        ClearCityManagementLabels();
        ClearCityManagementValues();
        BuildCityManagementPanel(m_pSelectedCity);
    }
}

void CDDModeWrld::OpenCityManagement(int nCityIndex)
{
    CCastle* pCity = m_pCampaignData ? m_pCampaignData->m_CastleList.FindByID(nCityIndex) : nullptr;
    // An unknown id and a city of another clan are treated alike: a log line, with the selection
    // and the panels left as they were.
    if (!pCity || pCity->GetNationID() != GetPlayerNationID()) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld::OpenCityManagement: city %d is not the player's: nothing opened\n",
                  nCityIndex);
        return;
    }
    // Both the id and the pointer must match for the selection to count as unchanged. Otherwise
    // the status area is brought over to the new city before the panel is dealt with.
    if (m_nSelectedCityId != pCity->m_nId || m_pSelectedCity != pCity) {
        SetSelectedCity(pCity);
        m_nPanelPersonCount = CountOfficeCandidates(pCity);
        SetCityStatusFrame(pCity);
        SetCityStatusArea(pCity);
        ShowCityStatus(pCity);
    }
    // OpenCityPanel returns at once when the panel is open, so a panel at rest has to be refilled
    // here to show the newly chosen city.
    if (m_bCityPanelOpen && !m_bCityPanelSliding) {
        ClearCityManagementLabels();
        ClearCityManagementValues();
        BuildCityManagementPanel(pCity);
        return;
    }
    OpenCityPanel();
}

void CDDModeWrld::BuildCityManagementSeparators()
{
    CDDScene* pScene = WorkScene();
    CDDSprite* pPanel = pScene ? pScene->GetSprite(MANAGEMENT_PANEL) : nullptr;
    if (!pPanel) return;
    auto separator = [&](int nId, int x, int y) {
        NewValueLabel(pPanel, nId, CITY_PANEL_LABEL_SET, x, y, CITY_PANEL_VALUE_FONT);
        SetLabelText(nId, u"/");
    };
    // Each unit row owns seven ids from 92098 on, and the separators take the fourth and fifth.
    // Row 2 gets 92115 and 92116 at y 72. ShowUnitRow leaves those two ids out.
    for (int r = 0; r < 5; ++r) {
        separator(92101 + 7 * r, 239, 32 + 20 * r);
        separator(92102 + 7 * r, 320, 32 + 20 * r);
    }
    // The supplies row has a single separator, between its stock at 92134's left and its maximum,
    // which have the ids 92133 and 92134.
    separator(92135, 281, 168);
}

void CDDModeWrld::BuildCityManagementPanel(CCastle* pCity)
{
    CDDScene* pScene = WorkScene();
    CDDSprite* pPanel = pScene ? pScene->GetSprite(MANAGEMENT_PANEL) : nullptr;
    if (!pPanel || !pCity) return;
    // Both label sets are loaded before any label is made: the small one serves the captions, the
    // other the figures and separators.
    NewSet("images\\options\\options_btn_MenuItem_small.bmp", SMALL_LABEL_SET, 1, 2, true);
    NewSet("images\\options\\options_btn_MenuItem.bmp", CITY_PANEL_LABEL_SET, 1, 2, true);
    for (int r = 0; r < 5; ++r) {
        CDDSprite* pCaption = NewValueLabel(pPanel, 92080 + r, SMALL_LABEL_SET, 47, 32 + 20 * r, CITY_PANEL_VALUE_FONT);
        SetLabelText(92080 + r, KeyText(UNIT_ROWS[r].pszKey));
        // The tooltip is attached to the caption alone; the figures in the row have none.
        AddTooltip(*pScene, pCaption, UNIT_ROWS[r].pszTooltip);
    }
    for (const SCaption& caption : MANAGEMENT_CAPTIONS) {
        NewValueLabel(pPanel, caption.nId, SMALL_LABEL_SET, caption.x, caption.y, CITY_PANEL_VALUE_FONT);
        SetLabelText(caption.nId, caption.pszKey ? KeyText(caption.pszKey) : std::u16string(u"/"));
    }
    BuildCityManagementSeparators();
    ShowAshigaruRow(pCity);
    ShowSamuraiRow(pCity);
    ShowArcherRow(pCity);
    ShowCavalryRow(pCity);
    ShowRifleRow(pCity);
    ShowSuppliesRow(pCity);
}

// The index is the row's place in UNIT_ROWS, and it must stay within 0 to 4 or ShowUnitRow does
// nothing.
void CDDModeWrld::ShowAshigaruRow(CCastle* pCity) { ShowUnitRow(pCity, 0); }
void CDDModeWrld::ShowSamuraiRow(CCastle* pCity) { ShowUnitRow(pCity, 1); }
void CDDModeWrld::ShowArcherRow(CCastle* pCity) { ShowUnitRow(pCity, 2); }
void CDDModeWrld::ShowCavalryRow(CCastle* pCity) { ShowUnitRow(pCity, 3); }
void CDDModeWrld::ShowRifleRow(CCastle* pCity) { ShowUnitRow(pCity, 4); }

namespace {

// The person whose skill modifies the city's production: the clan's ruler in the capital, else the governor.
const CPerson* ProductionPerson(const CCastle& city)
{
    const CNation* pClan = city.GetNation();
    // A capital never falls back to its governor. With no clan or no ruler the result is null, and
    // ProductionOf then reports a modifier of 0.
    if (city.IsCapital()) return pClan ? pClan->m_pRuler : nullptr;
    return city.GetGovernor();
}

// The production figure and the modifier of the person's skill on it.
std::pair<int, int> ProductionOf(const CCastle& city, int nKind)
{
    const int p = MATH_Round(city.GetProductionRate(nKind));
    const CPerson* pPerson = ProductionPerson(city);
    // The modifier is worked out from the rounded production, so it agrees with the figure beside
    // it. A production of 20 with a factor of 1.25 gives +5, and a factor of 1 gives 0, shown as
    // "+0".
    const int m = pPerson ? MATH_Round((CCastle::GetPersonSkillFactor(pPerson, nKind) - 1.0) * p) : 0;
    return {p, m};
}

} // namespace

void CDDModeWrld::ShowUnitRow(CCastle* pCity, int nRow)
{
    CDDScene* pScene = WorkScene();
    CDDSprite* pPanel = pScene ? pScene->GetSprite(MANAGEMENT_PANEL) : nullptr;
    if (!pPanel || !pCity || nRow < 0 || nRow > 4) return;
    const SUnitRow& row = UNIT_ROWS[nRow];
    const int y = 32 + 20 * nRow;
    // Seven ids a row: row 0 starts at 92098 and row 4 at 92126, ending at 92132, just before the
    // supplies row's 92133.
    const int b = 92098 + 7 * nRow;
    int nTroops = 0;
    // Troops are summed over the armies in m_ArmiesHome, and empty entries are skipped. The
    // reserve beside this figure comes from the city's stock instead.
    for (const CWorldArmy* pArmy : pCity->m_ArmiesHome)
        if (pArmy) nTroops += pArmy->GetTroopCount(row.nTroopKind);
    // Null means the stock has no entry for that kind, and the cell then shows 0.
    const int* pReserve = pCity->m_Resource.GetInventoryOfKind(row.nResourceKind);
    const int* pLimit = pCity->m_Resource.GetMaxInventoryOfKind(row.nResourceKind);
    const auto [p, m] = ProductionOf(*pCity, row.nResourceKind);
    // The x positions repeat those of the captions at y 13, which keeps each figure under its
    // heading. Move one and the other has to follow.
    const std::pair<int, std::u16string> cells[] = {{176, NumberText("%d", nTroops)},
                                                    {245, NumberText("%d", pReserve ? *pReserve : 0)},
                                                    {326, NumberText("%d", pLimit ? *pLimit : 0)},
                                                    {407, Signed(p)},
                                                    {500, Signed(m)}};
    // Paired with cells by index. Offsets 3 and 4 are missing because
    // BuildCityManagementSeparators uses them for the two slashes.
    const int offsets[] = {0, 1, 2, 5, 6};
    for (int i = 0; i < 5; ++i) {
        NewValueLabel(pPanel, b + offsets[i], CITY_PANEL_LABEL_SET, cells[i].first, y, CITY_PANEL_VALUE_FONT);
        SetLabelText(b + offsets[i], cells[i].second);
    }
}

void CDDModeWrld::ShowSuppliesRow(CCastle* pCity)
{
    CDDScene* pScene = WorkScene();
    CDDSprite* pPanel = pScene ? pScene->GetSprite(MANAGEMENT_PANEL) : nullptr;
    if (!pPanel || !pCity) return;
    const auto [p, m] = ProductionOf(*pCity, CCastleResource::KIND_FOOD);
    const CCastleResource& stock = pCity->m_Resource;
    // The supplies row has no army figure, so it holds four cells. 92135 is left out for the
    // separator, and the x positions match the captions 20 higher at y 148.
    const std::tuple<int, int, std::u16string> cells[] = {{92133, 181, NumberText("%d", stock.m_nFoodInventory)},
                                                          {92134, 292, NumberText("%d", stock.m_nFoodMaxInventory)},
                                                          {92136, 407, Signed(p)},
                                                          {92137, 500, Signed(m)}};
    for (const auto& [nId, x, text] : cells) {
        NewValueLabel(pPanel, nId, CITY_PANEL_LABEL_SET, x, 168, CITY_PANEL_VALUE_FONT);
        SetLabelText(nId, text);
    }
}

void CDDModeWrld::ClearCityManagementLabels()
{
    CDDScene* pScene = WorkScene();
    CDDSprite* pPanel = pScene ? pScene->GetSprite(MANAGEMENT_PANEL) : nullptr;
    if (!pPanel) return;
    // The span covers the unit captions and all of MANAGEMENT_CAPTIONS. Ids with no sprite are
    // passed over, so clearing an empty panel does nothing.
    for (int nId = 92080; nId <= 92097; ++nId)
        if (CDDSprite* pSprite = pScene->GetSprite(nId)) {
            // The sprite leaves the panel's child list first, while its pointer is still valid,
            // and the scene deletes it afterwards.
            pPanel->GetChildren().Remove(pSprite);
            pScene->DeleteSprite(nId, true);
        }
}

void CDDModeWrld::ClearCityManagementValues()
{
    CDDScene* pScene = WorkScene();
    CDDSprite* pPanel = pScene ? pScene->GetSprite(MANAGEMENT_PANEL) : nullptr;
    if (!pPanel) return;
    // These 40 ids are five unit rows of seven, separators included, plus the five of the supplies
    // row. A longer row or a sixth unit would need the span, the row bases and the supplies ids
    // moved together.
    for (int nId = 92098; nId <= 92137; ++nId)
        if (CDDSprite* pSprite = pScene->GetSprite(nId)) {
            pPanel->GetChildren().Remove(pSprite);
            pScene->DeleteSprite(nId, true);
        }
}

// The palace's map view: a marker for every city and field army, four modes choosing what the lists show,
// two overlays (clan colours, relations to a clan), and a small box describing the selection.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Engine/DDImageSet.h"
#include "Engine/DDSprite.h"
#include "Graphics/Image.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "MainCode/Dialogs/BoxTexts.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Palace/PalaceKit.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldPanelTexts.h"
#include "System/Log.h"

using namespace WrldPanelTexts;

namespace {

// The map picture's rectangle in the dialog. It spans x 15 to 608 and y 16 to 368; OnMapPress
// tests the same edges as the plain numbers 609 (15 + 594) and 369 (16 + 353), so a change here
// must be made there too.
constexpr int PALACE_MAP_LEFT = 15;
constexpr int PALACE_MAP_TOP = 16;
constexpr int PALACE_MAP_WIDTH = 594;
constexpr int PALACE_MAP_HEIGHT = 353;
// Markers lie on 1200 + their y (cities) or 1205 + their y (armies), down to the map's bottom edge: the mode
// buttons and the switches on the map's foot lie above the lowest of them, so that no southern city or army
// hides a button's word.
constexpr int PALACE_MODE_LAYER = 1205 + PALACE_MAP_TOP + PALACE_MAP_HEIGHT + 1;
constexpr int PALACE_TRADE_SWITCH = 26;
constexpr int PALACE_RELATION_SWITCH = 27;
constexpr int PALACE_COLOUR_SWITCH = 28;
// The overlay ids lie outside 22 to 29, the range OnMapPress takes for buttons and switches, so a
// press that hits an overlay counts as one on bare map.
constexpr int PALACE_COLOUR_OVERLAY = 31;
constexpr int PALACE_RELATION_OVERLAY = 32;
constexpr int PALACE_INFO_BOX = 1263186;
// Marker sprites are numbered base + city id, and OnMapPress subtracts the base to get the city
// back. Ids outside 0 to MAX_CITY_ID would run into other ranges, which is why the loops below
// skip them.
constexpr int PALACE_CITY_MARKER = 204053;
constexpr int PALACE_CITY_MARKER_SET = 150545;
constexpr int PALACE_GOVERNOR_MARKER = 508069;
// One clan marker sprite per city, but one image set per clan: the sprite number adds the city id
// to this base, the set number adds the clan id to the next.
constexpr int PALACE_CLAN_MARKER = 909581;
constexpr int PALACE_CLAN_MARKER_SET = 151046;
constexpr int PALACE_ARMY_MARKER = 1261685;
constexpr int PALACE_ARMY_MARKER_SET = 151570;
constexpr int PALACE_BOX_PORTRAIT = 1269800;
// The order matters: entry 0 is the city box's name, 1 to 4 are the governor box's lines and 5 to
// 8 the army box's. InitMapImagesAndSprites works out each line's height from its index here.
constexpr int PALACE_BOX_LINES[] = {10641, 10646, 10647, 10648, 10649, 10651, 10652, 10653, 10654};
constexpr int PALACE_BOX_LINE_X = 95;
// A city's name in the city and governor boxes is cut with dots to this width.
constexpr int PALACE_BOX_NAME_WIDTH = 140;
constexpr int PALACE_BOX_LAYER = 1201;

// The boxes' icons beside their lines: the governor box's loyalty, influence and satisfaction, the army box's
// units, morale and supply.
struct SPalaceBoxIcon {
    // Used both as the sprite's id and as the number of its image set.
    int nId;
    const char* pszPath;
    int nTooltipIndex;
    // The text line whose height the icon takes.
    int nLine;
};
// Three governor icons, then three army icons, with consecutive ids inside each three.
// ShowMapBoxes starts from entry 0 or 3 and shows that id and the next two, so neither the order
// nor the numbering can change alone.
constexpr SPalaceBoxIcon PALACE_BOX_ICONS[] = {
    {1265699, "images\\wrld\\dlgPalace_icon_loyalty.bmp", 3846, 10647},
    {1265700, "images\\wrld\\dlgPalace_icon_influence.bmp", 2749, 10648},
    {1265701, "images\\wrld\\dlgPalace_icon_satisfaction.bmp", 3031, 10649},
    {1266704, "images\\wrld\\dlgPalace_icon_armyUnits.bmp", 2750, 10652},
    {1266705, "images\\wrld\\dlgPalace_icon_armyMorale.bmp", 2751, 10653},
    {1266706, "images\\wrld\\dlgPalace_icon_armySupply.bmp", 3847, 10654},
};
// The boxes' clan flags (city id or army id + these): the flag and its background, for the city, governor and
// army boxes.
constexpr int PALACE_BOX_FLAGS[3][2] = {{1264697, 1265198}, {1265702, 1266203}, {1266707, 1268208}};
// Valid colour ids run from 0 to 17; GetClanCrestSet returns no picture for others.
constexpr int PALACE_COLOUR_COUNT = 18;
const CPt2i PALACE_BOX_FLAG_AT(32, 310);

// A button on the map's foot. Its picture has two cells side by side, and the column shown, 0 or
// 1, doubles as the on or off state of the overlay switches.
struct SPalaceMapButton {
    int nId;
    int nSet;
    const char* pszPath;
    int x;
    int nTooltipIndex;
};

// The first four are the mode buttons. OnMapPress gets the mode by subtracting
// MAP_MODE_BUTTON_FIRST from the id, so their ids must stay consecutive and in the order of the
// mode numbers.
constexpr SPalaceMapButton PALACE_MAP_BUTTONS[] = {
    {22, 24, "images\\wrld\\dlgPalace_btn_MapViewNation.bmp", 25, 2987},
    {23, 25, "images\\wrld\\dlgPalace_btn_MapViewCity.bmp", 60, 2988},
    {24, 26, "images\\wrld\\dlgPalace_btn_MapViewGovernor.bmp", 95, 2989},
    {25, 27, "images\\wrld\\dlgPalace_btn_MapViewArmies.bmp", 130, 2990},
    {PALACE_TRADE_SWITCH, 28, "images\\wrld\\dlgPalace_btn_MapViewTrade.bmp", 200, 2991},
    {PALACE_COLOUR_SWITCH, 30, "images\\wrld\\wrld_btn_MiniMap_ShowInfluence.bmp", 235, 2723},
    {PALACE_RELATION_SWITCH, 29, "images\\wrld\\wrld_btn_MiniMap_ShowTreaty.bmp", 270, 2724},
};

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
int PalaceRoundHalfUp(double d)
{
    return static_cast<int>(std::floor(d + 0.5));
}

// Armies of other kinds get no marker, and OnMapPress does not accept them as a selection.
bool PalaceIsFieldArmy(const CWorldArmy& army)
{
    return army.m_nKind == CWorldArmy::KIND_LAND || army.m_nKind == CWorldArmy::KIND_FLEET;
}

// The flag number of a clan's small flags: its id for clans 0-23 and 61, else its banner.
int PalaceFlagNumber(const CNation& clan)
{
    if ((clan.m_nId >= 0 && clan.m_nId <= 23) || clan.m_nId == 61) return clan.m_nId;
    // A negative number means no banner and gives flag 62, the one a city without a clan gets as
    // well.
    return clan.m_nFlagNumber < 0 ? 62 : clan.m_nFlagNumber;
}

} // namespace

// Works in three passes: the clan of each map cell, then the colour of each cell with borders left
// at 0, then the cells stretched over the picture's pixels. colourOfClan must cope with -1, which
// stands for a cell without a known city or clan.
void PALACE_PaintOverlay(CMyImage& picture, const CWrldInfluenceMap& map, const std::vector<int>& cityClans,
                         const std::function<uint32_t(int)>& colourOfClan)
{
    const int nColumns = map.GetColumns();
    const int nRows = map.GetRows();
    // A picture smaller than the map is filled with the map's upper left part, not with a shrunken
    // map, because the scaling below divides by the full map size.
    const int nWidth = std::min(picture.GetWidth(), PALACE_MAP_WIDTH);
    const int nHeight = std::min(picture.GetHeight(), PALACE_MAP_HEIGHT);
    if (nColumns <= 0 || nRows <= 0 || nWidth <= 0 || nHeight <= 0) return;
    // Each cell's clan and colour once; a border cell (a neighbour of a higher clan id, or a black or sea
    // cell) is drawn in colour 0.
    const size_t nCells = static_cast<size_t>(nColumns) * static_cast<size_t>(nRows);
    // Cells without a city, or whose city index lies beyond cityClans, keep -1.
    std::vector<int> clanOf(nCells, -1);
    for (int y = 0; y < nRows; ++y)
        for (int x = 0; x < nColumns; ++x) {
            const int nCity = map.GetCityIndexAtCell(CPt2i(x, y));
            if (nCity >= 0 && static_cast<size_t>(nCity) < cityClans.size())
                clanOf[static_cast<size_t>(y * nColumns + x)] = cityClans[static_cast<size_t>(nCity)];
        }
    std::vector<uint32_t> colourOf(nCells, 0);
    int nLastClan = -1;
    uint32_t nLastColour = 0;
    // Needed because -1 is a real value in clanOf: without it a first cell of clan -1 would match
    // the starting nLastClan and take colour 0 without asking.
    bool bLastKnown = false;
    for (int y = 0; y < nRows; ++y)
        for (int x = 0; x < nColumns; ++x) {
            const size_t nCell = static_cast<size_t>(y * nColumns + x);
            const int nClan = clanOf[nCell];
            const int nCode = map.GetCellCode(CPt2i(x, y));
            bool bBorder = nCode >= 54 && nCode <= 59;
            constexpr int DX[4] = {0, 1, 0, -1};
            constexpr int DY[4] = {-1, 0, 1, 0};
            // Just the cell with the lower clan id becomes border, so the line is one cell thick.
            // Where clan 3 meets clan 7, the cell of 3 turns to colour 0 and the cell of 7 keeps
            // its colour; beside a clan, a cell of -1 is the border.
            for (int k = 0; k < 4 && !bBorder; ++k) {
                const int nx = x + DX[k], ny = y + DY[k];
                // The map's outer edge is no border.
                if (nx < 0 || ny < 0 || nx >= nColumns || ny >= nRows) continue;
                bBorder = clanOf[static_cast<size_t>(ny * nColumns + nx)] > nClan;
            }
            if (bBorder) continue;
            // Neighbouring cells mostly share a clan: its colour is asked once for each run of it.
            if (nClan != nLastClan || !bLastKnown) {
                nLastColour = colourOfClan(nClan);
                nLastClan = nClan;
                bLastKnown = true;
            }
            colourOf[nCell] = nLastColour;
        }
    // The cell column for each pixel column, worked out once for all rows. With 100 columns, pixel
    // 297 gives 50, while pixel 593 gives 99.8, rounds to 100 and is cut to 99; without the cut it
    // would read past the row.
    std::vector<int> cellX(static_cast<size_t>(nWidth));
    for (int i = 0; i < nWidth; ++i)
        cellX[static_cast<size_t>(i)] =
            std::min(PalaceRoundHalfUp(static_cast<double>(i) * nColumns / PALACE_MAP_WIDTH), nColumns - 1);
    // A picture row whose cell row is the previous one's is a copy of it; 24- and 32-bit rows are written
    // directly, other formats pixel by pixel.
    const int nFormat = picture.GetFormat();
    // 0 marks the formats that go through SetPixel.
    const int nBytes = nFormat == IMAGE_FORMAT_BGR24 ? 3 : nFormat == IMAGE_FORMAT_BGRA32 ? 4 : 0;
    // No cell row is -1, so the first picture row is written in full and the copy below never asks
    // for row -1.
    int nPreviousCellY = -1;
    for (int j = 0; j < nHeight; ++j) {
        const int nCellY = std::min(PalaceRoundHalfUp(static_cast<double>(j) * nRows / PALACE_MAP_HEIGHT), nRows - 1);
        const uint32_t* pRow = colourOf.data() + static_cast<size_t>(nCellY) * static_cast<size_t>(nColumns);
        if (nBytes == 0) {
            for (int i = 0; i < nWidth; ++i) picture.SetPixel(i, j, pRow[cellX[static_cast<size_t>(i)]]);
            continue;
        }
        uint8_t* pOut = picture.GetRow(j);
        if (nCellY == nPreviousCellY) {
            std::memcpy(pOut, picture.GetRow(j - 1), static_cast<size_t>(nWidth) * static_cast<size_t>(nBytes));
            continue;
        }
        nPreviousCellY = nCellY;
        for (int i = 0; i < nWidth; ++i, pOut += nBytes) {
            const uint32_t nColour = pRow[cellX[static_cast<size_t>(i)]];
            // The colour holds red in its lowest byte and blue in its third, while the picture's
            // bytes start with blue. So 0x0000FF is written as 0, 0, 255 and shows red.
            pOut[0] = static_cast<uint8_t>(nColour >> 16);
            pOut[1] = static_cast<uint8_t>(nColour >> 8);
            pOut[2] = static_cast<uint8_t>(nColour);
            if (nBytes == 4) pOut[3] = static_cast<uint8_t>(nColour >> 24);
        }
    }
}

// Scales a world position to the map's rectangle. Without a world mode, or while its map size is
// not above zero, the campaign's fixed world size is used, which also keeps the division from
// meeting a zero. A point at half the world's width lands at x 15 + 297 = 312. The result is not
// cut to the map's edges.
CPt2i CDDDlgPalace::MapToDialog(const CPt2i& world) const
{
    const int nW = m_pWorldMode && m_pWorldMode->GetMapWidth() > 0 ? m_pWorldMode->GetMapWidth()
                                                                   : CCampaignData::WORLD_WIDTH;
    const int nH = m_pWorldMode && m_pWorldMode->GetMapHeight() > 0 ? m_pWorldMode->GetMapHeight()
                                                                    : CCampaignData::WORLD_HEIGHT;
    return CPt2i(PALACE_MAP_LEFT + PalaceRoundHalfUp(static_cast<double>(world.x) * PALACE_MAP_WIDTH / nW),
                 PALACE_MAP_TOP + PalaceRoundHalfUp(static_cast<double>(world.y) * PALACE_MAP_HEIGHT / nH));
}

// Hides the city and army markers of other clans and shows none itself, so it has to follow a
// ShowMap call, which sets visibility anew. Governor markers are left as they are.
void CDDDlgPalace::ShowOnlyClanMarkers(int nClanId)
{
    CCampaignData* pCampaign = GetCampaign();
    if (!pCampaign) return;
    for (const CCastle* pCity : pCampaign->m_CastleList)
        if (pCity && pCity->GetNationID() != nClanId && pCity->m_nId >= 0 && pCity->m_nId <= MAX_CITY_ID)
            if (CDDSprite* pMarker = GetSprite(PALACE_CITY_MARKER + pCity->m_nId)) pMarker->SetVisible(false);
    for (const CWorldArmy* pArmy : pCampaign->m_ArmyList)
        if (pArmy && pArmy->GetNationID() != nClanId && pArmy->m_nId >= 0 && pArmy->m_nId <= MAX_ARMY_ID)
            if (CDDSprite* pMarker = GetSprite(PALACE_ARMY_MARKER + pArmy->m_nId)) pMarker->SetVisible(false);
}

// Tests the visible city markers in the order of the castle list, and the first hit wins where two
// overlap. ShowMap hides these markers in governor mode, so nothing is found then.
CCastle* CDDDlgPalace::CityMarkerAt(const CPt2i& pt) const
{
    CCampaignData* pCampaign = GetCampaign();
    if (!pCampaign) return nullptr;
    for (CCastle* pCity : pCampaign->m_CastleList) {
        if (!pCity || pCity->m_nId < 0 || pCity->m_nId > MAX_CITY_ID) continue;
        const CDDSprite* pMarker = GetSprite(PALACE_CITY_MARKER + pCity->m_nId);
        if (pMarker && !pMarker->IsHidden() && pMarker->ContainsPoint(pt, true)) return pCity;
    }
    return nullptr;
}

// Creates the buttons, the box's parts and the markers hidden; ShowMap later decides what is seen.
// Overlays, governor markers, box flags and the box portrait are made on first use instead.
void CDDDlgPalace::InitMapImagesAndSprites()
{
    for (const SPalaceMapButton& button : PALACE_MAP_BUTTONS) {
        CDDSprite* pButton = NewSprite3(button.pszPath, button.nSet, button.nId, 1, 2, button.x, 335,
                                        PALACE_MODE_LAYER, true);
        if (!pButton) continue;
        if (const CTextBlock* pTip = DLG_GetTextBlock(button.nTooltipIndex)) NewTooltip(pButton, pTip);
        pButton->SetCol(button.nId == MAP_MODE_BUTTON_FIRST ? 1 : 0);
        pButton->SetVisible(false);
    }
    if (CDDSprite* pBox = NewSprite3("images\\wrld\\dlgPalace_icon_mainInfoBkgnd.bmp", 152071, PALACE_INFO_BOX, 1, 1,
                                     25, 245, 1200, true))
        pBox->SetVisible(false);
    // A box's name on the first line, its three figures on the next ones.
    for (size_t i = 0; i < std::size(PALACE_BOX_LINES); ++i) {
        // Index 0 stands at y 255. Indexes 1 to 4 and again 5 to 8 stand at 255, 271, 287 and 303,
        // so the lines of different boxes share places and must not be shown together.
        CTextBlock* pLine = NewText(PALACE_BOX_LINES[i], 28, u"",
                                    CPt2i(PALACE_BOX_LINE_X, 255 + 16 * (i == 0 ? 0 : static_cast<int>((i - 1) % 4))));
        // Over the box's background.
        if (pLine) pLine->SetLayer(PALACE_BOX_LAYER + 1);
        PALACE_ShowText(pLine, false);
    }
    for (const SPalaceBoxIcon& icon : PALACE_BOX_ICONS) {
        // The icons take their height from the text lines, so the lines have to be created before
        // this loop.
        const CTextBlock* pLine = GetText(icon.nLine);
        CDDSprite* pIcon = NewSprite3(icon.pszPath, icon.nId, icon.nId, 1, 1, PALACE_BOX_LINE_X - 18,
                                      pLine ? pLine->GetY() : 255, PALACE_BOX_LAYER, true);
        if (!pIcon) continue;
        if (const CTextBlock* pTip = DLG_GetTextBlock(icon.nTooltipIndex)) NewTooltip(pIcon, pTip);
        pIcon->SetVisible(false);
    }
    CCampaignData* pCampaign = GetCampaign();
    // Without a campaign the buttons and the box still exist; just the markers are left out.
    if (!pCampaign) return;
    for (CCastle* pCity : pCampaign->m_CastleList) {
        if (!pCity) continue;
        if (pCity->m_nId < 0 || pCity->m_nId > MAX_CITY_ID) {
            LOG_Write(LOG_LEVEL_WARNING, "CDDDlgPalace: city id %d out of range, no marker\n", pCity->m_nId);
            continue;
        }
        const CNation* pClan = pCity->GetNation();
        char szPath[128];
        // The number is padded to three digits, so clan 5's capital uses
        // NationFlag005MiniVertical_Capital. A city without a clan gets 062 and no capital
        // picture.
        std::snprintf(szPath, sizeof szPath, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dMiniVertical%s.bmp",
                      pClan ? PalaceFlagNumber(*pClan) : 62, pClan && pCity->IsCapital() ? "_Capital" : "");
        const CPt2i at = MapToDialog(pCity->GetPosition());
        // The corner lies 8 pixels up and left of the city's point. The layer grows with y, so a
        // marker further south is drawn over its northern neighbour. The two cells stand one above
        // the other, hence SetRow for this marker in ShowMap.
        CDDSprite* pMarker = NewSprite3(szPath, pCity->m_nId + PALACE_CITY_MARKER_SET, pCity->m_nId + PALACE_CITY_MARKER,
                                        2, 1, at.x - 8, at.y - 8, 1200 + at.y, true);
        if (pMarker) pMarker->SetVisible(false);
    }
    for (CWorldArmy* pArmy : pCampaign->m_ArmyList) CreateArmyMarker(pArmy);
}

// Returns the army's marker, creating it hidden if there is none yet. ShowMap calls this for the
// field armies on each pass, so an army that joins the list later gets its marker then. The result
// is null for a null army, another kind, or an army or clan id out of range.
CDDSprite* CDDDlgPalace::CreateArmyMarker(CWorldArmy* pArmy)
{
    if (!pArmy || !PalaceIsFieldArmy(*pArmy)) return nullptr;
    if (pArmy->m_nId < 0 || pArmy->m_nId > MAX_ARMY_ID) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDDlgPalace: army id %d out of range, no marker\n", pArmy->m_nId);
        return nullptr;
    }
    if (CDDSprite* pMarker = GetSprite(pArmy->m_nId + PALACE_ARMY_MARKER)) return pMarker;
    const int nClan = pArmy->GetNationID();
    if (nClan < 0 || nClan > MAX_CLAN_ID) return nullptr;
    // The armies of a clan share one image set, so the recolouring runs once, when the set is
    // loaded. Clan 7 uses set 151577.
    CDDImageSet* pSet = GetImageSet(nClan + PALACE_ARMY_MARKER_SET);
    if (!pSet) {
        pSet = NewImageSet("images\\wrld\\dlgPalace_btn_ArmySmallGeneric.bmp", nClan + PALACE_ARMY_MARKER_SET, 1, 2,
                           true);
        const CNation* pClan = FindClan(nClan);
        if (m_pWorldMode && pClan) m_pWorldMode->RecolourPurple(pSet, pClan->m_nColourId);
    }
    const CPt2i at = MapToDialog(pArmy->GetPosition());
    // Five layers above a city at the same height, so an army standing on a city is drawn over the
    // city's marker.
    CDDSprite* pMarker = NewSprite2(pSet, pArmy->m_nId + PALACE_ARMY_MARKER, at.x - 8, at.y - 8, 1205 + at.y);
    if (pMarker) pMarker->SetVisible(false);
    return pMarker;
}

// ShowMap and PaintOverlay read the selected clan, so this has to run before either of them is to
// show the new choice.
void CDDDlgPalace::FocusClan(int nClanId)
{
    m_nSelectedClan = nClanId;
    m_nFocusClan = nClanId;
}

// Brings the map in line with the current mode, selection and switches. Overlays are painted
// before their visibility is set, because PaintOverlay creates a missing overlay hidden. Calling
// it with false hides the markers, overlays and boxes again.
void CDDDlgPalace::ShowMap(bool bVisible)
{
    const int nPage = GetCurrentPage();
    for (int nId : {PALACE_TRADE_SWITCH})
        if (CDDSprite* pSwitch = GetSprite(nId)) pSwitch->SetVisible(false);
    for (int nId : {PALACE_RELATION_SWITCH, PALACE_COLOUR_SWITCH})
        if (CDDSprite* pSwitch = GetSprite(nId)) pSwitch->SetVisible(bVisible);
    const CDDSprite* pRelationSwitch = GetSprite(PALACE_RELATION_SWITCH);
    const CDDSprite* pColourSwitch = GetSprite(PALACE_COLOUR_SWITCH);
    // The switch's shown column is where the overlay's on or off state is kept.
    const bool bRelation = bVisible && pRelationSwitch && pRelationSwitch->GetCol() == 1;
    const bool bColour = bVisible && pColourSwitch && pColourSwitch->GetCol() == 1;
    // Relations depend on the chosen clan, so this overlay is painted again when the clan differs
    // from the one it was last painted for.
    if (bRelation && m_nRelationOverlayClan != m_nSelectedClan) PaintOverlay(true);
    // The colour overlay does not depend on the selection and is painted just once, when its
    // sprite does not exist yet.
    if (bColour && !GetSprite(PALACE_COLOUR_OVERLAY)) PaintOverlay(false);
    if (CDDSprite* pOverlay = GetSprite(PALACE_RELATION_OVERLAY)) pOverlay->SetVisible(bRelation);
    if (CDDSprite* pOverlay = GetSprite(PALACE_COLOUR_OVERLAY)) pOverlay->SetVisible(bColour);

    CCampaignData* pCampaign = GetCampaign();
    if (!pCampaign) return;
    for (CCastle* pCity : pCampaign->m_CastleList) {
        if (!pCity || pCity->m_nId < 0 || pCity->m_nId > MAX_CITY_ID) continue;
        bool bSelected = false;
        // Nation mode marks each city of the chosen clan. The test for 0 or more keeps a cleared
        // selection of -1 from matching cities whose clan id is -1.
        if (m_nMapMode == MAP_MODE_NATION)
            bSelected = m_nSelectedClan >= 0 && pCity->GetNationID() == m_nSelectedClan;
        else if (m_nMapMode == MAP_MODE_ARMIES)
            bSelected = pCity->m_nId == m_nListCity;
        else
            bSelected = pCity->m_nId == m_nSelectedCity;
        const bool bGovernorMode = m_nMapMode == MAP_MODE_GOVERNOR;
        if (CDDSprite* pMarker = GetSprite(pCity->m_nId + PALACE_CITY_MARKER)) {
            pMarker->SetVisible(bVisible && !bGovernorMode);
            pMarker->SetRow(bSelected ? 1 : 0);
        }
        // Called in the other modes too, since that is what hides the portraits after leaving
        // governor mode.
        ShowGovernorMarker(*pCity, bVisible && bGovernorMode, bSelected);
    }
    for (CWorldArmy* pArmy : pCampaign->m_ArmyList) {
        CDDSprite* pMarker = pArmy && PalaceIsFieldArmy(*pArmy) ? CreateArmyMarker(pArmy) : nullptr;
        if (!pMarker) continue;
        bool bShown = bVisible && m_nMapMode == MAP_MODE_ARMIES;
        bool bSelected = false;
        // With no city selected, armies mode shows the field armies and marks the chosen ones.
        // With a city selected, it shows those based in the list's city and marks none.
        if (m_nSelectedCity < 0) {
            bSelected = std::find(m_SelectedArmies.begin(), m_SelectedArmies.end(), pArmy->m_nId) !=
                        m_SelectedArmies.end();
        } else {
            bShown = bShown && pArmy->m_pBaseCastle && pArmy->m_pBaseCastle->m_nId == m_nListCity;
        }
        const CPt2i at = MapToDialog(pArmy->GetPosition());
        // The marker may have been created before the army moved, so its place is set again on
        // each pass.
        pMarker->SetPosition(at.x - 8, at.y - 8);
        pMarker->SetVisible(bShown);
        pMarker->SetCol(bSelected ? 1 : 0);
    }
    ShowMapBoxes(bVisible, nPage);
}

// Shows a city's portrait with its clan marker, creating both sprites when first needed. Hiding
// creates nothing, so sprites for governors nobody has looked at are not made.
void CDDDlgPalace::ShowGovernorMarker(CCastle& city, bool bShown, bool bSelected)
{
    const int nId = city.m_nId + PALACE_GOVERNOR_MARKER;
    CDDSprite* pPortrait = GetSprite(nId);
    CDDSprite* pClanMarker = GetSprite(city.m_nId + PALACE_CLAN_MARKER);
    if (!bShown) {
        if (pPortrait) pPortrait->SetVisible(false);
        if (pClanMarker) pClanMarker->SetVisible(false);
        return;
    }
    const CNation* pClan = city.GetNation();
    // A capital shows its clan's ruler, other cities their governor. ShowMapBoxes picks the person
    // by the same rule, so marker and box agree.
    CPerson* pPerson = city.IsCapital() && pClan ? pClan->m_pRuler : city.GetGovernor();
    CDDImageSet* pSet = pPerson ? GetPortraitSet(*pPerson, 0) : GetImageSet(153100);
    const CPt2i at = MapToDialog(city.GetPosition());
    if (!pPortrait) pPortrait = NewSprite2(pSet, nId, at.x - 8, at.y - 8, 1200 + at.y);
    if (pPortrait) {
        // The sprite is reused, so its picture is set each time and follows a change of governor.
        pPortrait->SetImageSet(pSet);
        pPortrait->SetVisible(true);
        // A set with a single column has no cell for the selected state, so column 1 is chosen
        // just when it exists.
        pPortrait->SetCol(bSelected && pSet && pSet->GetColumns() > 1 ? 1 : 0);
    }
    if (!pClanMarker && pClan && pClan->m_nId >= 0 && pClan->m_nId <= MAX_CLAN_ID) {
        CDDImageSet* pClanSet = GetImageSet(pClan->m_nId + PALACE_CLAN_MARKER_SET);
        if (!pClanSet) {
            pClanSet = NewImageSet("images\\wrld\\dlgPalace_icon_CityNationFlagGeneric.bmp",
                                   pClan->m_nId + PALACE_CLAN_MARKER_SET, 1, 1, true);
            // Done right after loading and not again, because the set is kept under the clan's
            // number and shared by its cities.
            if (m_pWorldMode) m_pWorldMode->RecolourPurple(pClanSet, pClan->m_nColourId);
        }
        // Sits 16 pixels below the portrait's top and one layer above it, so the portrait does not
        // cover it.
        pClanMarker = NewSprite2(pClanSet, city.m_nId + PALACE_CLAN_MARKER, at.x - 8, at.y + 8, 1201 + at.y);
    }
    if (pClanMarker) pClanMarker->SetVisible(true);
}

// The set is kept under CLAN_FLAG_SET + clan id, so a clan's flag is loaded on first use and
// looked up afterwards. A clan id out of range gives null, which ShowClanFlag takes as a sign to
// hide the flag.
CDDImageSet* CDDDlgPalace::GetClanFlagSet(const CNation& clan)
{
    if (clan.m_nId < 0 || clan.m_nId > MAX_CLAN_ID) return nullptr;
    if (CDDImageSet* pSet = GetImageSet(CLAN_FLAG_SET + clan.m_nId)) return pSet;
    // Two cells, normal and chosen, as the flag pictures are everywhere; the normal one shows.
    return NewImageSet(PALACE_PictureOr(BOX_FlagPath(clan.m_nFlagNumber), "images\\cmn\\nationflags\\cmn_btn_NationFlag062.bmp")
                           .c_str(),
                       CLAN_FLAG_SET + clan.m_nId, 1, 2, true);
}

// Kept by colour and not by clan, so clans of the same colour share one background.
CDDImageSet* CDDDlgPalace::GetClanCrestSet(const CNation& clan)
{
    if (clan.m_nColourId < 0 || clan.m_nColourId >= PALACE_COLOUR_COUNT) return nullptr;
    if (CDDImageSet* pSet = GetImageSet(CLAN_CREST_SET + clan.m_nColourId)) return pSet;
    char szPath[128];
    std::snprintf(szPath, sizeof szPath, "images\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd%sMini.bmp",
                  GAME_GetColourName(clan.m_nColourId));
    return NewImageSet(szPath, CLAN_CREST_SET + clan.m_nColourId, 1, 2, true);
}

// Shows a flag over its background: the background goes on nLayer and the flag on nLayer + 1. The
// two parts are handled separately, so a missing picture hides just its own sprite, and a null
// clan hides both.
void CDDDlgPalace::ShowClanFlag(int nCrestId, int nFlagId, const CNation* pClan, const CPt2i& at, int nLayer)
{
    const std::pair<int, CDDImageSet*> parts[2] = {{nCrestId, pClan ? GetClanCrestSet(*pClan) : nullptr},
                                                   {nFlagId, pClan ? GetClanFlagSet(*pClan) : nullptr}};
    for (int k = 0; k < 2; ++k) {
        const auto& [nId, pSet] = parts[k];
        CDDSprite* pSprite = GetSprite(nId);
        if (!pSet) {
            if (pSprite) pSprite->SetVisible(false);
            continue;
        }
        if (!pSprite) pSprite = NewSprite2(pSet, nId, at.x, at.y, nLayer + k);
        if (!pSprite) continue;
        // An existing sprite may come from an earlier call with another clan or place, so picture,
        // position and layer are all set again.
        pSprite->SetImageSet(pSet);
        pSprite->SetPosition(at.x, at.y);
        pSprite->SetLayer(nLayer + k);
        pSprite->SetVisible(true);
    }
}

// nBox is the row in PALACE_BOX_FLAGS: 0 city, 1 governor, 2 army. Army 5 gets flag 1266712 and
// background 1268213. The pair is remembered in m_ShownBoxFlag, since the next ShowMapBoxes call
// could not otherwise tell which object's flag to hide.
void CDDDlgPalace::ShowBoxFlag(int nBox, int nObjectId, const CNation* pClan)
{
    const int nFlagId = PALACE_BOX_FLAGS[nBox][0] + nObjectId;
    const int nBackgroundId = PALACE_BOX_FLAGS[nBox][1] + nObjectId;
    if (!pClan || pClan->m_nId < 0 || pClan->m_nId > MAX_CLAN_ID) return;
    ShowClanFlag(nBackgroundId, nFlagId, pClan, PALACE_BOX_FLAG_AT, PALACE_BOX_LAYER);
    m_ShownBoxFlag = {nFlagId, nBackgroundId};
}

// Hides the parts of the three boxes first and then shows those of the one that applies, so
// nothing of an earlier selection stays behind.
void CDDDlgPalace::ShowMapBoxes(bool bVisible, int /*nPage*/)
{
    for (int nId : PALACE_BOX_LINES) PALACE_ShowText(GetText(nId), false);
    for (const SPalaceBoxIcon& icon : PALACE_BOX_ICONS)
        if (CDDSprite* pIcon = GetSprite(icon.nId)) pIcon->SetVisible(false);
    for (int nId : m_ShownBoxFlag)
        if (CDDSprite* pSprite = GetSprite(nId)) pSprite->SetVisible(false);
    // Reset after the hiding above, which still needs the old ids.
    m_ShownBoxFlag = {-1, -1};
    if (CDDSprite* pPortrait = GetSprite(PALACE_BOX_PORTRAIT)) pPortrait->SetVisible(false);
    CCastle* pCity = FindCity(m_nSelectedCity);
    const bool bCityBox = m_nMapMode == MAP_MODE_CITY && pCity;
    const bool bGovernorBox = m_nMapMode == MAP_MODE_GOVERNOR && pCity;
    // The army box needs exactly one chosen army; with several there is no single set of figures
    // to show.
    CWorldArmy* pArmy = m_nMapMode == MAP_MODE_ARMIES && m_SelectedArmies.size() == 1
                            ? FindArmy(m_SelectedArmies.front())
                            : nullptr;
    // In nation mode a chosen clan gets the background alone from this method; the branches below
    // add no lines for it.
    const bool bBackground = bCityBox || bGovernorBox || pArmy || (m_nMapMode == MAP_MODE_NATION && m_nSelectedClan >= 0);
    if (CDDSprite* pBox = GetSprite(PALACE_INFO_BOX)) pBox->SetVisible(bVisible && bBackground);
    if (!bVisible) return;
    const auto setLine = [this](int nId, const std::u16string& text) {
        if (CTextBlock* pLine = GetText(nId)) {
            pLine->SetText(text.c_str());
            PALACE_ShowText(pLine, true);
        }
    };
    const auto showIcons = [this](int nFirst) {
        for (int nId = nFirst; nId < nFirst + 3; ++nId)
            if (CDDSprite* pIcon = GetSprite(nId)) pIcon->SetVisible(true);
    };
    CPerson* pPerson = nullptr;
    if (bCityBox || bGovernorBox) {
        const CNation* pClan = pCity->GetNation();
        pPerson = pCity->IsCapital() && pClan ? pClan->m_pRuler : pCity->GetGovernor();
        const int nNameLine = bCityBox ? 10641 : 10646;
        setLine(nNameLine, CityName(*pCity));
        // The fitting works on the text the line holds, so it has to come after setLine.
        if (CTextBlock* pName = GetText(nNameLine)) PALACE_FitToLine(*pName, PALACE_BOX_NAME_WIDTH);
        ShowBoxFlag(bCityBox ? 0 : 1, pCity->m_nId, pClan);
        if (bGovernorBox && pPerson) {
            // A ruler has no loyalty figure to show and gets dashes instead.
            setLine(10647, pPerson->IsRuler() ? u"--" : NumberText("%18d", pPerson->m_nLoyalty));
            setLine(10648, NumberText("%18d", pPerson->GetPopularity()));
            setLine(10649, NumberText("%18d", pPerson->m_nPoliticalSkill));
            showIcons(PALACE_BOX_ICONS[0].nId);
        }
    } else if (pArmy) {
        // An army without a base leaves this line hidden, as set at the top.
        if (pArmy->m_pBaseCastle) setLine(10651, CityName(*pArmy->m_pBaseCastle));
        setLine(10652, NumberText("%18d", pArmy->GetSoldierTotal()));
        setLine(10653, NumberText("%18d", pArmy->GetMorale()));
        // The ratio is shown as a whole percentage: 0.757 becomes 76.
        setLine(10654, NumberText("%18d", PalaceRoundHalfUp(pArmy->GetSupplyRatio() * 100.0)));
        showIcons(PALACE_BOX_ICONS[3].nId);
        ShowBoxFlag(2, pArmy->m_nId, pArmy->GetNation());
        pPerson = pArmy->GetLeader();
    } else {
        return;
    }
    // A city without a governor or an army without a leader falls back to set 153101. It is merely
    // looked up here, not loaded.
    CDDImageSet* pSet = pPerson ? GetPortraitSet(*pPerson, 1) : GetImageSet(153101);
    CDDSprite* pPortrait = GetSprite(PALACE_BOX_PORTRAIT);
    if (!pPortrait) pPortrait = NewSprite2(pSet, PALACE_BOX_PORTRAIT, 32, 255, 1201);
    if (pPortrait) {
        pPortrait->SetImageSet(pSet);
        pPortrait->SetCol(0);
        pPortrait->SetVisible(true);
    }
}

// Paints one overlay straight into its sprite's own picture, creating the sprite on first use. It
// does not make the overlay visible; ShowMap does that from the switches.
void CDDDlgPalace::PaintOverlay(bool bRelation)
{
    CCampaignData* pCampaign = GetCampaign();
    if (!pCampaign) return;
    const int nSprite = bRelation ? PALACE_RELATION_OVERLAY : PALACE_COLOUR_OVERLAY;
    CDDSprite* pOverlay = GetSprite(nSprite);
    if (!pOverlay) {
        // The same mask picture is loaded under two set numbers, 22 and 23, so that painting one
        // overlay does not change the other.
        pOverlay = NewSprite3("images\\wrld\\dlgPalace_icon_MapMask.bmp", bRelation ? 23 : 22, nSprite, 1, 1,
                              PALACE_MAP_LEFT, PALACE_MAP_TOP, 1000, false);
        if (!pOverlay) return;
        pOverlay->SetDisabled(true);
        pOverlay->SetAlphaFactor(0.4f);
        pOverlay->SetVisible(false);
    }
    CMyImage* pPicture = pOverlay->GetImageSet() ? pOverlay->GetImageSet()->GetImage() : nullptr;
    if (!pPicture) return;
    const CWaitCursor wait;
    const CWrldInfluenceMap& map = pCampaign->m_InfluenceMap;
    // Indexed by the influence map's city index, not by city id, as PALACE_PaintOverlay expects.
    // Indexes without a city keep -1.
    std::vector<int> cityClans(static_cast<size_t>(std::max(map.GetCityCount(), 0)), -1);
    for (int i = 0; i < map.GetCityCount(); ++i)
        if (const CCastle* pCity = map.GetCity(i)) cityClans[static_cast<size_t>(i)] = pCity->GetNationID();
    const CNation* pGiven = bRelation ? FindClan(m_nSelectedClan) : nullptr;
    // ShowMap compares this with the selected clan to decide whether the overlay has to be painted
    // again.
    if (bRelation) m_nRelationOverlayClan = m_nSelectedClan;
    // For relations, the chosen clan and its military allies are green, clans at war with it red
    // and the rest white. The ally test comes first. With no clan chosen, or for land without one,
    // the answer is white.
    PALACE_PaintOverlay(*pPicture, map, cityClans, [&](int nClan) -> uint32_t {
        if (!bRelation) return m_pWorldMode ? static_cast<uint32_t>(m_pWorldMode->LookupClanColor(nClan)) : 0xFFFFFFu;
        const CNation* pClan = FindClan(nClan);
        if (!pGiven || !pClan) return 0xFFFFFFu;
        if (pClan == pGiven || pGiven->IsMilitaryAlly(pClan)) return 0x00FF00u;
        return pGiven->IsAtWarWith(pClan) ? 0x0000FFu : 0xFFFFFFu;
    });
}

// The lists are rebuilt first, then scrolling and row selection are reset, since the old row
// numbers may no longer fit, and the page is drawn last. Callers must have set mode and selection
// before.
void CDDDlgPalace::RebuildListsAndShow(bool bWaitCursor)
{
    // The optional keeps the wait cursor alive until the method returns; an object made inside the
    // if would end at once.
    std::optional<CWaitCursor> wait;
    if (bWaitCursor) wait.emplace();
    RebuildPersonList(m_nPersonSortType);
    RebuildCityList(m_nCitySortType);
    m_nFirstVisibleRow = 0;
    m_Selection.clear();
    ShowPage(true, true);
}

// Sorts a press by the sprite's id: city, army, mode button, switch, and last the bare map. It
// returns true when the press was used and false when it was not a matter for the map.
bool CDDDlgPalace::OnMapPress(const CPt2i& pt, CDDSprite* pHit)
{
    const int nId = pHit ? pHit->GetID() : -1;
    const auto cityOf = [](int n) {
        if (n >= PALACE_CITY_MARKER && n <= PALACE_CITY_MARKER + MAX_CITY_ID) return n - PALACE_CITY_MARKER;
        // A further range of city ids that ends just below PALACE_CITY_MARKER: 203560 means city
        // 8.
        if (n >= 203552 && n <= 204052) return n - 203552;
        if (n >= PALACE_GOVERNOR_MARKER && n <= PALACE_GOVERNOR_MARKER + MAX_CITY_ID) return n - PALACE_GOVERNOR_MARKER;
        return -1;
    };
    // City 0 is valid, so -1 stands for no city here.
    if (const int nCityId = cityOf(nId); nCityId >= 0) {
        CCastle* pCity = FindCity(nCityId);
        if (!pCity) return false;
        m_nSelectedCity = nCityId;
        m_nListCity = nCityId;
        FocusClan(pCity->GetNationID());
        // Comes after FocusClan, because the painting reads the newly selected clan.
        if (GetSprite(PALACE_RELATION_OVERLAY)) PaintOverlay(true);
        RebuildListsAndShow(false);
        return true;
    }
    if (nId >= PALACE_ARMY_MARKER && nId <= PALACE_ARMY_MARKER + MAX_ARMY_ID) {
        const CWorldArmy* pArmy = FindArmy(nId - PALACE_ARMY_MARKER);
        if (!pArmy || !PalaceIsFieldArmy(*pArmy)) return false;
        m_SelectedArmies.clear();
        m_SelectedArmies.push_back(pArmy->m_nId);
        // Clearing the city lets ShowMap mark the chosen army, which it does just while no city is
        // selected.
        m_nSelectedCity = -1;
        m_nSelectedClan = -1;
        m_nFocusClan = -1;
        RebuildListsAndShow(false);
        return true;
    }
    if (nId >= MAP_MODE_BUTTON_FIRST && nId < MAP_MODE_BUTTON_FIRST + 4) {
        m_nMapMode = nId - MAP_MODE_BUTTON_FIRST;
        RebuildListsAndShow(true);
        return true;
    }
    if (nId == PALACE_RELATION_SWITCH || nId == PALACE_COLOUR_SWITCH) {
        const bool bWasOff = pHit->GetCol() == 0;
        pHit->SetCol(bWasOff ? 1 : 0);
        // The two overlays exclude each other: switching one on turns the other off, while
        // switching one off leaves the other alone, so both can be off.
        if (bWasOff)
            if (CDDSprite* pOther = GetSprite(nId == PALACE_RELATION_SWITCH ? PALACE_COLOUR_SWITCH : PALACE_RELATION_SWITCH))
                pOther->SetCol(0);
        // The switches leave the selection as it was, so the lists need no rebuilding.
        ShowPage(true, true);
        return true;
    }
    if (nId == PALACE_TRADE_SWITCH) {
        pHit->SetCol(pHit->GetCol() == 0 ? 1 : 0);
        return true;
    }
    const bool bInside = pt.x >= PALACE_MAP_LEFT && pt.x < 609 && pt.y >= PALACE_MAP_TOP && pt.y < 369;
    // Ids 22 to 29 are the controls on the map's foot; a press on them must not clear the
    // selection.
    const bool bOther = !pHit || nId < 22 || nId > 29 || nId == PALACE_COLOUR_OVERLAY || nId == PALACE_RELATION_OVERLAY;
    if (!bInside || !bOther) return false;
    // A press on bare map clears clan, city and armies together but keeps the mode.
    m_nSelectedClan = -1;
    m_nFocusClan = -1;
    m_nSelectedCity = -1;
    m_nListCity = -1;
    m_SelectedArmies.clear();
    RebuildListsAndShow(false);
    return true;
}

// CDDModeWrld: the sprites, buttons and texts of the map on screen, found again later by their ids.
#include "MainCode/WorldMap/DDModeWrld.h"

#include "Engine/DDCmb.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/WorldMap/WrldCastleFlags.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

// Creates the map's sprites, buttons and texts under fixed ids, many of them hidden until wanted.
// InitSprites drives the work: cities first, then rings, buttons, status frame, marker pools and
// ports, then the panels, and the armies last. Its test of the scene and the campaign also covers
// the helpers, several of which use them untested. Static tables hold ids, paths and tooltip keys,
// and ListScreenPictures walks the same tables that the creating code reads. A picture that does
// not load costs only its own sprite; the rest goes on.
constexpr int BUTTON_LAYER = 32667;
// One below BUTTON_LAYER, which the season pictures and texts within this frame use.
constexpr int STATUS_FRAME_LAYER = 32666;
constexpr int MARKER_LAYER = 0x4000;
constexpr int MINIMAP_DOT_LAYER = 25374;
// A base rather than a layer: InitPortSprites adds the port's y, so y 300 gives 16784.
constexpr int PORT_LAYER = 16484;

struct SScreenButton {
    // Serves as both the image set id and the sprite id of the button.
    int nId;
    // Used for the zoom column only; InitButtons works out the places of the minimap buttons, so
    // theirs stay 0.
    int nY;
    const char* pszPath;
    const char* pszTooltip;
};

const SScreenButton ZOOM_BUTTONS[] = {
    {50186, 611, "images\\wrld\\wrld_btn_ZoomMax.bmp", "LOCALTEXT_VRS_TOOLTIP_ZOOMIN_MAX"},
    {50187, 642, "images\\wrld\\wrld_btn_ZoomIn.bmp", "LOCALTEXT_VRS_TOOLTIP_ZOOMIN_GRAD"},
    {50188, 673, "images\\wrld\\wrld_btn_ZoomNorm.bmp", "LOCALTEXT_VRS_TOOLTIP_ZOOM_CENTRE"},
    {50189, 704, "images\\wrld\\wrld_btn_ZoomOut.bmp", "LOCALTEXT_VRS_TOOLTIP_ZOOMOUT_GRAD"},
    {50190, 735, "images\\wrld\\wrld_btn_ZoomMin.bmp", "LOCALTEXT_VRS_TOOLTIP_ZOOMOUT_MAX"},
};

// In their order right of the minimap; the fourth starts the second row.
const SScreenButton MINIMAP_BUTTONS[] = {
    {50178, 0, "images\\wrld\\wrld_btn_MiniMap_ShowInfluence.bmp", "LOCALTEXT_VRS_TOOLTIP_INFLUENCE_MAP"},
    {50185, 0, "Images\\wrld\\wrld_btn_MiniMap_ShowTreaty.bmp", "LOCALTEXT_VRS_TOOLTIP_TREATY_MAP"},
    {50180, 0, "Images\\wrld\\wrld_btn_MiniMap_ShowGovernment.bmp", "LOCALTEXT_VRS_TOOLTIP_WRLD_GOVERNMENT"},
    {50181, 0, "Images\\wrld\\wrld_btn_MiniMap_ShowArmy.bmp", "LOCALTEXT_VRS_TOOLTIP_WRLD_ARMY"},
    {50179, 0, "Images\\wrld\\wrld_btn_MiniMap_ShowSupply.bmp", "LOCALTEXT_VRS_TOOLTIP_WRLD_SUPPLIES"},
    {50184, 0, "Images\\wrld\\wrld_btn_MiniMap_ShowNinja.bmp", "LOCALTEXT_VRS_TOOLTIP_WRLD_SHOW_NINJA"},
};

struct SScreenPicture {
    int nSetId;
    const char* pszPath;
    int nRows;
    int nColumns;
    bool bColourKey;
};

const SScreenPicture STATUS_FRAME = {2879, "images\\wrld\\Wrld_icon_GameStatus.bmp", 1, 1, true};
// InitButtons repeats the 1 by 2 grid as literals, so a new grid has to be entered there as well.
const SScreenPicture NEXT_ARMY = {2397, "images\\wrld\\wrld_btn_NextArmy.bmp", 1, 2, true};
const SScreenPicture END_TURN = {2386, "images\\wrld\\wrld_btn_NextTurn.bmp", 1, 2, true};
const SScreenPicture PALACE = {2398, "images\\wrld\\wrld_btn_Palace.bmp", 1, 2, true};
const SScreenPicture PERSON_LIST_SETS[] = {
    {2903, "images\\cmn\\cmn_info_slot.bmp", 1, 2, true},
    {152910, "images\\wrld\\dlgPalace_icon_arrivingPerson.bmp", 1, 1, true},
    {152912, "images\\wrld\\dlgPalace_icon_inArmy.bmp", 1, 1, true},
    {152911, "images\\wrld\\dlgPalace_icon_inCity.bmp", 1, 1, true},
    {152913, "images\\wrld\\wrld_icon_personSpecialAblEscFrmBttl.bmp", 1, 1, false},
    {152914, "images\\wrld\\wrld_icon_personSpecialAblDev.bmp", 1, 1, false},
    {152915, "images\\wrld\\wrld_icon_personSpecialAblTctc.bmp", 1, 1, false},
    {152916, "images\\wrld\\wrld_icon_personSpecialAblScout.bmp", 1, 1, false},
    {152917, "images\\wrld\\wrld_icon_personSpecialAblMorale.bmp", 1, 1, false},
    {152918, "images\\wrld\\wrld_icon_personSpecialAblFear.bmp", 1, 1, false},
};

// The city icon's cell by the population.
int CitySizeColumn(int nPopulation)
{
    // Each limit belongs to the next size up: 24999 gives 0, 25000 gives 1 and 150000 gives 4.
    if (nPopulation < 25000) return 0;
    if (nPopulation < 50000) return 1;
    if (nPopulation < 80000) return 2;
    if (nPopulation < 150000) return 3;
    return 4;
}

// Returns its argument, null included, so a creating call can be wrapped and its result still
// tested.
CDDSprite* Hidden(CDDSprite* pSprite)
{
    if (pSprite) pSprite->SetVisible(false);
    return pSprite;
}

// Returns null when the picture does not load, so a caller that goes on to use the button must
// test it. A tooltip key without a text block leaves the button without a tooltip.
CDDCmb* NewButton(CDDScrollScene& scene, const char* pszPath, int nSetId, int nId, int x, int y,
                  const char* pszTooltip)
{
    CDDCmb* pButton = scene.NewCmb3(pszPath, nSetId, nId, x, y, BUTTON_LAYER, true);
    if (!pButton) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld::InitSprites: the button \"%s\" does not load\n", pszPath);
        return nullptr;
    }
    pButton->AddFlags(RENDER_FLAG_SCREEN);
    if (const CTextBlock* pTip = FRONTEND_GetTextBlock(pszTooltip)) scene.NewTooltip(pButton, pTip);
    return pButton;
}

} // namespace

// Hands each table entry's path, set id, rows and columns to the visitor and loads nothing itself.
// Buttons are reported as 1 by 2, whatever their picture holds.
void CDDModeWrld::ListScreenPictures(const ImageSetVisitor& visit)
{
    for (const SScreenButton& button : ZOOM_BUTTONS) visit(button.pszPath, button.nId, 1, 2);
    for (const SScreenButton& button : MINIMAP_BUTTONS) visit(button.pszPath, button.nId, 1, 2);
    for (const SScreenPicture* p : {&STATUS_FRAME, &NEXT_ARMY, &END_TURN, &PALACE})
        visit(p->pszPath, p->nSetId, p->nRows, p->nColumns);
    for (const SScreenPicture& p : PERSON_LIST_SETS) visit(p.pszPath, p.nSetId, p.nRows, p.nColumns);
}

// Gives a city's sprites ids of base plus city id, the numbering GetCitySprite relies on. The
// scene is cast without a test, so call this only once a scroll scene is known to exist.
void CDDModeWrld::CreateCitySprites(CCastle& city)
{
    auto& scene = static_cast<CDDScrollScene&>(*GetScene());
    const int k = city.m_nId;
    if (k < 0 || k > MAX_CITY_INDEX) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld::InitSprites: castle %d lies outside the city indexes: no sprite\n",
                  k);
        return;
    }
    const CPt2i p = city.GetPosition();
    CDDSprite* pIcon = nullptr;
    // City image sets start at 3, so city 5 uses set 8. Half a cell is taken off both ways to
    // centre the icon on the city's point.
    if (const CDDImageSet* pSet = scene.GetImageSet(k + 3)) {
        pIcon = scene.NewFieldSprite1(k + 3, k + CWrldCastleFlags::ICON_BASE, p.x - pSet->GetCellWidth() / 2,
                                      p.y - pSet->GetCellHeight() / 2, -1);
        if (pIcon) pIcon->SetCol(CitySizeColumn(city.GetPopulation()));
    }
    // Without an icon the name still gets a place: the width counts as 0 and the layer comes from
    // y. At x 1000 the name then stands at 1050, against 990 beside an icon 120 wide.
    const int nIconWidth = pIcon ? pIcon->GetWidth() : 0;
    const int nIconLayer = pIcon ? pIcon->GetLayer() : p.y + SCROLL_FIELD_LAYER_BASE;
    // The name rows start with city 1, so city 5 takes row 4; the test keeps city 0 from asking
    // for row -1.
    if (CDDSprite* pName = scene.NewFieldSprite1(153058, k + CITY_NAME_BASE, p.x - nIconWidth / 2 + 50, p.y + 50,
                                                 nIconLayer + 1))
        pName->SetRow(k > 0 ? k - 1 : 0);
    const int nColour = GetClanColorIndex(city.GetNationID());
    // The dot is a screen sprite, so the field position goes through minimap coordinates to screen
    // ones.
    const CPt2i dot = scene.MiniMapToScreen(scene.FieldToMiniMap(p));
    if (CDDSprite* pDot = scene.NewScreenSprite1(nullptr, CWrldCastleFlags::DOT_SET_BASE + nColour,
                                                 k + CWrldCastleFlags::DOT_BASE, dot.x, dot.y, MINIMAP_DOT_LAYER))
        (void)pDot;
    Hidden(scene.NewScreenSprite1(nullptr, 2867, k + CITY_MINI_ALARM_BASE, dot.x, dot.y - 7, MINIMAP_DOT_LAYER + 1));
    scene.NewFieldSprite1(CWrldCastleFlags::FLAG_SET_BASE + city.GetNationID(), k + CWrldCastleFlags::FLAG_BASE, p.x,
                          p.y, -1);
    scene.NewFieldSprite1(CWrldCastleFlags::FLAG_BACK_SET_BASE, k + CWrldCastleFlags::FLAG_BACK_BASE, p.x, p.y, -1);
    if (m_pCampaignData)
        CWrldCastleFlags::PlaceCastleFlags(scene, city, m_pCampaignData->m_NationList,
                                           [this](const CNation& clan) { ReloadClanFlagImageSets(clan); });
    if (CDDSprite* pFire = Hidden(scene.NewFieldSprite1(2865, k + CITY_FIRE_BASE, p.x, p.y, -1))) {
        // A random starting cell keeps the cities' fires from all showing the same one. A sprite
        // without an image set counts as one column, which gives cell 0.
        const int nColumns = pFire->GetImageSet() ? pFire->GetImageSet()->GetColumns() : 1;
        pFire->SetCol(MATH_RandInt(0, nColumns - 1, RAND_STREAM_EFFECTS));
    }
    Hidden(scene.NewFieldSprite1(2866, k + CITY_ALARM_BASE, p.x, p.y - 10, -1));
    Hidden(scene.NewFieldSprite1(2868, k + CITY_STATUS_BASE, p.x + 25, p.y + 25, p.y + 25 + SCROLL_FIELD_LAYER_BASE - 1));
    Hidden(scene.NewFieldSprite1(2869, k + CITY_PRODUCTION_BASE, p.x - 20, p.y + 10, -1));
    Hidden(scene.NewFieldSprite1(1176, k + CITY_ARMY_STATUS_BASE, p.x - 20, p.y + 20, -1));
}

// Does nothing without a scroll scene and campaign data, so both must be in place before the call.
void CDDModeWrld::InitSprites()
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(GetScene());
    if (!pScene || !m_pCampaignData) return;
    CDDScrollScene& scene = *pScene;
    CCampaignData& campaign = *m_pCampaignData;
    for (CCastle* pCity : campaign.m_CastleList)
        if (pCity) CreateCitySprites(*pCity);
    // Six rings from sets 2870 to 2875, parked hidden at -1000.
    for (int j = 0; j < 6; ++j) Hidden(scene.NewFieldSprite1(2870 + j, SELECTION_RING_FIRST + j, -1000, -1000, -1));
    InitButtons(scene);
    InitStatusFrame(scene);
    InitMarkerPools(scene);
    InitPortSprites(scene);
    for (const SScreenPicture& p : PERSON_LIST_SETS)
        if (!scene.NewImageSet(p.pszPath, p.nSetId, p.nRows, p.nColumns, nullptr, p.bColourKey))
            LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld::InitSprites: \"%s\" does not load\n", p.pszPath);
    // The panels and the armies' sprites, built and placed with the selected city known.
    InitArmyInfoPanel();
    BuildCityPanelFrame();
    if (m_pSelectedCity) SetCityStatusFrame(m_pSelectedCity);
    BuildCityStatusArea();
    BuildArmyManagementPanel();
    // The capital's status area, its figures, its ruler's portrait and its clan's flag, is what the player first
    // sees of his clan.
    if (m_pSelectedCity) {
        SetCityStatusArea(m_pSelectedCity);
        ShowCityStatus(m_pSelectedCity);
        ShowCityPortrait(m_pSelectedCity);
        ShowCityClanFlag(m_pSelectedCity);
    }
    for (CWorldArmy* pArmy : campaign.m_ArmyList) UpdateArmySprites(pArmy, nullptr);
}

void CDDModeWrld::InitButtons(CDDScrollScene& scene)
{
    for (const SScreenButton& button : ZOOM_BUTTONS)
        NewButton(scene, button.pszPath, button.nId, button.nId, 11, button.nY, button.pszTooltip);
    const CDDSprite* pMiniMap = scene.GetSprite(0);
    // The fallback of 302 is what a minimap 252 wide at x 47 gives: 47 + 252 + 3.
    const int nLeft = pMiniMap ? pMiniMap->GetX() + pMiniMap->GetWidth() + 3 : 302;
    int x = nLeft, y = pMiniMap ? pMiniMap->GetY() : 612, nRowBottom = y;
    for (size_t i = 0; i < std::size(MINIMAP_BUTTONS); ++i) {
        // The second row goes back to the left edge, 1 below the lowest button of the first:
        // buttons 40 high from y 612 put it at 653.
        if (i == 3) {
            x = nLeft;
            y = nRowBottom + 1;
        }
        const SScreenButton& button = MINIMAP_BUTTONS[i];
        CDDCmb* pButton = NewButton(scene, button.pszPath, button.nId, button.nId, x, y, button.pszTooltip);
        // A button that failed takes no room, so the next one moves into its place.
        if (!pButton) continue;
        pButton->SetCol(0);
        x = pButton->GetX() + pButton->GetWidth() + 1;
        nRowBottom = std::max(nRowBottom, pButton->GetY() + pButton->GetHeight());
    }
    if (!scene.NewImageSet(NEXT_ARMY.pszPath, NEXT_ARMY.nSetId, 1, 2, nullptr, true))
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld::InitSprites: \"%s\" does not load\n", NEXT_ARMY.pszPath);
    // Unlike the table buttons, these two have a sprite id that differs from their set id.
    NewButton(scene, END_TURN.pszPath, END_TURN.nSetId, 50174, 300, 723, "LOCALTEXT_VRS_TOOLTIP_END_TURN");
    NewButton(scene, PALACE.pszPath, PALACE.nSetId, 50175, 300, 682, "LOCALTEXT_VRS_TOOLTIP_PALACE_MODE");
}

void CDDModeWrld::InitStatusFrame(CDDScrollScene& scene)
{
    if (!scene.NewScreenSprite3(nullptr, STATUS_FRAME.pszPath, STATUS_FRAME.nSetId, STATUS_FRAME_ID, 1, 1, 15, 15,
                                STATUS_FRAME_LAYER, true))
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld::InitSprites: \"%s\" does not load\n", STATUS_FRAME.pszPath);
    const struct {
        int nId, nFont, x;
    } texts[] = {{10, 28, 123}, {11, 0, 88}, {1250172, 0, 155}};
    for (const auto& text : texts)
        if (CTextBlock* pText = scene.NewText(text.nId, text.nFont, u"", CPt2i(text.x, 41))) {
            pText->AddFlags(RENDER_FLAG_SCREEN);
            pText->SetLayer(BUTTON_LAYER);
        }
    // Each pair is sprite id, then image set id, the reverse of their order in the call. All four
    // lie hidden on one spot, so one can be shown in place of another.
    const int seasonSets[4][2] = {{1392282, 152964}, {1392283, 152965}, {1392284, 152966}, {1392281, 152963}};
    for (const auto& season : seasonSets)
        Hidden(scene.NewScreenSprite1(nullptr, season[1], season[0], 17, 17, BUTTON_LAYER));
    // The turn emblems: the player's shows.
    SetTurnClan(GetPlayerNationID());
    for (CNation* pClan : m_pCampaignData->m_NationList) CreateTurnEmblem(pClan);
}

void CDDModeWrld::InitMarkerPools(CDDScrollScene& scene)
{
    // Unlike the pooled markers below, this one is not hidden at creation; GetSpriteAtPoint hides
    // it for the length of its hit test.
    if (CDDSprite* pOverlay = scene.NewFieldSprite1(2405, POINTER_MARKER_ID, 0, 0, SCROLL_FIELD_LAYER_BASE)) {
        pOverlay->SetDisabled(true);
        pOverlay->SetZoom(OVERLAY_ZOOM);
    }
    const CDDImageSet* pSet = scene.GetImageSet(2406);
    // Both pools share set 2406 and differ by column, 0 for range and 2 for defence. Ids run on
    // from each pool's first, so a marker is reached by adding its number.
    const auto newMarker = [&](int nId, int nColumn) {
        CDDSprite* pMarker = Hidden(scene.NewFieldSprite1(2406, nId, -1000, -1000, MARKER_LAYER));
        if (!pMarker || !pSet) return;
        pMarker->SetCol(nColumn);
        pMarker->SetDisabled(true);
        pMarker->SetZoom(MARKER_ZOOM);
    };
    for (int n = 0; n < RANGE_MARKER_COUNT; ++n) newMarker(RANGE_MARKER_FIRST + n, 0);
    for (int n = 0; n < DEFENCE_MARKER_COUNT; ++n) newMarker(DEFENCE_MARKER_FIRST + n, 2);
}

void CDDModeWrld::InitPortSprites(CDDScrollScene& scene)
{
    const std::vector<CWrldSite>& ports = m_Geography.GetHarbours();
    // Ports beyond PORT_SPRITE_COUNT get no sprite, which keeps the ids within their block.
    const int nCount = static_cast<int>(std::min<size_t>(ports.size(), PORT_SPRITE_COUNT));
    if (ports.size() > PORT_SPRITE_COUNT)
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld::InitSprites: %zu ports, sprites for the first %d\n", ports.size(),
                  PORT_SPRITE_COUNT);
    for (int n = 0; n < nCount; ++n) {
        const CWrldSite& port = ports[static_cast<size_t>(n)];
        CDDSprite* pSprite =
            scene.NewFieldSprite1(2739, PORT_SPRITE_FIRST + n, port.m_Position.x, port.m_Position.y,
                                  port.m_Position.y + PORT_LAYER);
        if (!pSprite) continue;
        const CCastle* pOwner = port.m_nCastleId >= 0 ? m_pCampaignData->m_CastleList.FindByID(port.m_nCastleId)
                                                      : nullptr;
        // Column 0 is for a port without an owner, so the clan colours start one later: colour 0
        // is column 1. A castle id that finds no castle also gives column 0.
        pSprite->SetCol(pOwner ? GetClanColorIndex(pOwner->GetNationID()) + 1 : 0);
    }
}

// CDDModeBattle3D: the battle scene's construction: terrain, sky, the HUD's sprites and texts, the side panel's
// portraits, the minimap and the reserves' minimap markers.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include "MainCode/Battle3D/BattleSceneIds.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

#include "DataStructures/IntToStrMap.h"
#include "Engine/DDCmb.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "Engine3D/3DScrollScene.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/BattleDisplay.h"
#include "MainCode/Shell/DebugPrint.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/GamePaths.h"
#include "MainCode/Shell/Portraits.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "Math/MathUtil.h"
#include "OpenGL/GLRenderer.h"
#include "System/File.h"
#include "System/Log.h"
#include "System/Profiler.h"

namespace {

// The side panel's corner, the lower-left corner of the view buttons, the first portrait.
const CPt2i PANEL_CORNER(896, 644);
const CPt2i VIEW_CORNER(0, 599);
const CPt2i FIRST_PORTRAIT(10, 670);
constexpr int PORTRAIT_STEP = 74;
// A portrait's sprite id is this base plus the division's number, not its place in the row:
// division 3 is sprite 145 wherever it stands.
constexpr int PORTRAIT_SPRITE_BASE = 142;
constexpr int PORTRAIT_SET_BASE = 318;
// Portrait image sets stay below the formation panels' sets from 419 (a battle shows 25 portraits at most, each
// in two sizes); the last is the blank portrait of a picture that cannot be used.
constexpr int PORTRAIT_SET_COUNT = 101;
// Works out at 318 + 101 - 1 = 418, the last id before the formation panels' 419. Real pictures
// must stay below it, so they have the 100 ids from 318 to 417.
constexpr int BLANK_PORTRAIT_SET = PORTRAIT_SET_BASE + PORTRAIT_SET_COUNT - 1;
constexpr int PORTRAIT_LAYER = 32667;
// Upper limit of m_DivisionHotkeys. Portraits beyond the twelfth are still built, they just get no
// entry in that list.
constexpr int HOTKEY_PORTRAITS = 12;

constexpr int TERRAIN_MESH_ID_OFFSET = 15102;
constexpr int TERRAIN_TEXTURE_ID_OFFSET = 32476500;
constexpr int SKY_BOX_ID = 35104;
// The floor needs an id of its own, because InitScene splits it from the box so that it can be
// drawn or left out separately.
constexpr int SKY_BOX_FLOOR_ID = 35105;
constexpr int SKY_BOX_TEXTURE_BASE = 33979500;
constexpr int TERRAIN_SKIRT_ID = 45108;

constexpr int RESERVE_MARKER_SPRITE_BASE = BATTLE_RESERVE_MARKER_SPRITE_FIRST;
constexpr int RESERVE_MARKER_LAYER = 25075;

// The scene whose minimap the units' markers stand on, and the field corner its field points are measured from
// (the units' mapping is a plain function).
const C3DScrollScene* s_pB3DMarkerScene = nullptr;
// Holds a meaningful value only while s_pB3DMarkerScene is set: InitScene assigns both together,
// and ForgetMarkerScene resets the pointer alone.
CPt2i s_B3DMarkerCorner;

// Shifts the field point by the field's corner, converts it to minimap coordinates and then to the
// screen. With no marker scene the point comes back unchanged, so a late call does not reach
// through a null pointer.
CPt2i B3D_MarkerOnMiniMap(const CPt2i& ptField)
{
    const C3DScrollScene* pScene = s_pB3DMarkerScene;
    if (pScene == nullptr) return ptField;
    return pScene->MiniMapToScreen(pScene->FieldToMiniMap(ptField + s_B3DMarkerCorner));
}

std::string WithDataPrefix(const std::string& path)
{
    return std::string(GAME_GetDataPrefix()) + path;
}

// A tooltip from the text tables; an unknown key gives an empty tip.
void AddHudTooltip(CDDScene& scene, CDDSprite* pSprite, const char* pszKey)
{
    // Callers may pass on the result of a failed sprite creation directly; nothing is added then.
    // The empty block below is static so that its address stays valid after this function returns,
    // however long the tooltip refers to it.
    if (pSprite == nullptr) return;
    static const CTextBlock s_Empty;
    const CTextBlock* pTip = FRONTEND_GetTextBlock(pszKey);
    scene.NewTooltip(pSprite, pTip ? pTip : &s_Empty);
}

// One row of an image set table. The rows are written as plain brace lists, so the order of the
// fields here has to match the order of the values in each list.
struct SHudImageSet
{
    const char* pszPath;
    int nId;
    int nRows;
    int nColumns;
    bool bColourKey;
};

// Loads a table of sets under fixed ids. The paths are given without the data prefix, which is
// added here; a path that already carries it would get it twice.
void LoadHudImageSets(CDDScene& scene, std::initializer_list<SHudImageSet> sets)
{
    for (const SHudImageSet& set : sets)
        scene.NewImageSet(WithDataPrefix(set.pszPath).c_str(), set.nId, set.nRows, set.nColumns, nullptr, set.bColourKey);
}

// A reserve that has not come yet: numbered above 11 with a frame of arrival.
bool IsWaitingReserve(const CDivision& division)
{
    // Only the state is tested here; the division's number is checked by CreateReserveMarkers. Any
    // value other than the three constants counts as a reserve on its way.
    const int n = division.m_nSpecialState;
    return n != CDDModeBattle3D::ACTIVATION_NONE && n != CDDModeBattle3D::ACTIVATION_HELD_BACK &&
           n != CDDModeBattle3D::ACTIVATION_NEVER;
}

} // namespace

// Fills fileName with the shared lookup's answer and then puts the data prefix in front, so the
// caller must not add the prefix again.
void CDDModeBattle3D::GetMinimapFileName(const char* pszBattlefieldName, std::string& fileName)
{
    GAME_GetMinimapFileName(pszBattlefieldName, fileName);
    fileName = WithDataPrefix(fileName);
}

// Builds the whole scene in one pass and can run again for a new scene. It needs a scroll scene
// and a battlefield, and returns false without them or when the minimap cannot be made. Terrain
// and sky come first, then the panels and portraits, then the minimap and what depends on it. A
// missing decorative sprite is skipped and does not fail the build. After a false return from the
// minimap step, the sprites made so far stay in the scene and the unit marker mapping has not been
// set.
bool CDDModeBattle3D::InitScene()
{
    C3DScrollScene* pScene = GetScrollScene();
    if (pScene == nullptr || !m_pBattlefield) return false;
    C3DScrollScene& scene = *pScene;
    LOG_Write(LOG_LEVEL_TRACE, "CDDModeBattle3D::InitScene()\n");
    // The sprites of an earlier scene went with it.
    std::fill(std::begin(m_apArmyOrderButtons), std::end(m_apArmyOrderButtons), nullptr);
    std::fill(std::begin(m_apPanelPortraits), std::end(m_apPanelPortraits), nullptr);
    for (CUnit* pUnit : m_pBattlefield->GetUnits()) pUnit->SetMapMarker(nullptr);
    PROFILER_StartTimer("CDDMB3D::Init-Scene (NewBkgnd)", 0);
    CBattlefieldInfo& info = m_pBattlefield->GetBattlefieldInfo();
    scene.SetAltitudeMap(&info.m_AltitudeMap);
    // Whatever the screens before left set, the battle draws from a known fixed-function state.
    if (auto* pGL = dynamic_cast<CGLRenderer*>(GAME_GetRenderer()))
        pGL->Setup3DState();
    // The eye looks down at 45 degrees, along (0, -1000, -1000). The up vector (0, 1, -1) is at
    // right angles to that, since -1000 + 1000 gives 0, so the view starts without any tilt.
    C3DCamera camera;
    camera.m_vLookAt = CVec3f(0.0f, 0.0f, 0.0f);
    camera.m_vEye = CVec3f(0.0f, 1000.0f, 1000.0f);
    camera.m_vUp = CVec3f(0.0f, 1.0f, -1.0f);
    scene.SetCamera(camera);
    const std::string terrainFolder = WithDataPrefix("terrain");
    if (!info.m_Meshes.IsEmpty()) {
        // Turns the battlefield's table of texture names into full paths under the same keys,
        // which is how CreateTerrainObjects is given the picture for each key.
        CIntToStrMap textures;
        for (const auto& [nKey, name] : info.m_TextMap) textures.Set(nKey, (terrainFolder + "\\" + name).c_str());
        // The skirts follow the tiles' borders; the tiles then move into the scene.
        scene.BuildTerrainSkirts(TERRAIN_SKIRT_ID, TERRAIN_SKIRT_ID, &info.m_Meshes);
        scene.CreateTerrainObjects(info.m_Meshes, textures, TERRAIN_MESH_ID_OFFSET, TERRAIN_MESH_ID_OFFSET,
                                   TERRAIN_TEXTURE_ID_OFFSET);
    } else {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeBattle3D::InitScene - the battlefield has no terrain tiles\n");
        // Without tiles the ground is a single background made from two of the battlefield's file
        // names. It uses the same mesh and texture id offsets as the tiles, so only one of the two
        // branches may run for a scene.
        scene.NewBackground((terrainFolder + "\\" + info.m_strFirstName).c_str(),
                            (terrainFolder + "\\" + info.m_strThirdName).c_str(), TERRAIN_MESH_ID_OFFSET,
                            TERRAIN_MESH_ID_OFFSET, TERRAIN_TEXTURE_ID_OFFSET);
    }
    // The floor of the box under the field is drawn only when the eye is outside the field (the ground hides it
    // from over the field), rather than rejected pixel by pixel under the terrain each frame.
    scene.SplitSkyBoxFloor(
        scene.BuildSkyBox(&info.m_SkyBox, SKY_BOX_ID, SKY_BOX_ID, SKY_BOX_TEXTURE_BASE, terrainFolder.c_str()),
        SKY_BOX_FLOOR_ID, SKY_BOX_FLOOR_ID);
    PROFILER_StopTimer("CDDMB3D::Init-Scene (NewBkgnd)");
    PROFILER_StartTimer("CDDMB3D::Init-Scene (Other)", 0);
    LoadHudImageSets(scene, {{"images\\bttl\\interface\\bttl_icon_IfcBigRedX.bmp", 832, 1, 1, true},
                          {"images\\cmn\\cmn_icon_GoldRewardStar.bmp", 840, 5, 1, true},
                          {"images\\cmn\\cmn_icon_JobType.bmp", 841, 1, 15, true},
                          {"images\\cmn\\cmn_icon_DivType.bmp", 839, 5, 5, true}});
    if (CDDSprite* pPanel = scene.NewSprite3(
            WithDataPrefix("images\\bttl\\interface\\bttl_icon_IfcRomePanelRight.bmp").c_str(), 20, 22, 1, 1,
            PANEL_CORNER.x, PANEL_CORNER.y, C3DScrollScene::SCREEN_LAYER, true)) {
        pPanel->AddFlags(RENDER_FLAG_SCREEN);
        // A play-back takes no orders from the player, so the panel is created but kept hidden.
        // BuildTextsAndCameraButtons hides its buttons by the same test.
        pPanel->SetVisible(!m_BattleInfo.m_bPlayReplay);
    }
    // Until the pointer moves, it is taken to stand over the field, away from every button.
    SetMousePosition(CPt2i(500, 500));
    BuildNationFlags();
    SetLoadingProgress(25);
    BuildTextsAndCameraButtons();
    InitArmyOrderPanel(PANEL_CORNER);
    InitDivisionOrderPanel(PANEL_CORNER);
    InitFormationOrderPanels(PANEL_CORNER);
    LoadHudImageSets(scene, {{"images\\cmn\\cmn_icon_MiniGoldRewardStar.bmp", 837, 5, 1, true},
                          {"images\\cmn\\cmn_icon_MiniJobType.bmp", 838, 1, 15, true},
                          {"images\\cmn\\cmn_icon_bigRuler.bmp", 842, 1, 1, true},
                          {"images\\cmn\\cmn_icon_bigSpouse.bmp", 843, 1, 1, true},
                          {"images\\cmn\\cmn_icon_bigChild.bmp", 844, 1, 1, true},
                          {"images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp", 845, 1, 1, true},
                          {"images\\cmn\\cmn_icon_miniRuler.bmp", 846, 1, 1, true},
                          {"images\\cmn\\cmn_icon_miniSpouse.bmp", 847, 1, 1, true},
                          {"images\\cmn\\cmn_icon_miniChild.bmp", 848, 1, 1, true},
                          {"images\\cmn\\cmn_icon_miniOtherRoyalFamilyMember.bmp", 849, 1, 1, true}});
    // The position in this list decides the image set id, so reordering the names would put the
    // wrong picture on a button. The small pictures take 254 to 261 and the big ones 262 to 269:
    // "Retreat" is entry 6, so its big picture is 254 + 8 + 6 = 268. A ninth order would not fit,
    // as the small ids would run into the big ones and the big ones into the zoom buttons' sets
    // from 270.
    static const char* const s_apszOrders[] = {"Move",    "Charge", "Attack",  "StandGround",
                                               "Defense", "Regroup", "Retreat", "Formation"};
    for (int i = 0; i < 8; ++i)
        for (int nBig = 0; nBig < 2; ++nBig) {
            const std::string path = std::string("images\\bttl\\interface\\bttl_btn_IfcDivOrders") +
                                     s_apszOrders[i] + (nBig ? "Big.bmp" : "Mini.bmp");
            scene.NewImageSet(WithDataPrefix(path).c_str(), 254 + 8 * nBig + i, 1, 1, nullptr, true);
        }
    LoadHudImageSets(scene, {{"images\\bttl\\interface\\bttl_icon_IfcMoraleStrengthBar.bmp", 830, 20, 5, false},
                          {"images\\bttl\\interface\\bttl_icon_IfcLittleRedX.bmp", 831, 1, 1, true},
                          {"images\\bttl\\interface\\bttl_icon_IfcHealthBar.bmp", 834, 20, 1, false},
                          {"images\\bttl\\interface\\bttl_icon_IfcMoraleStrengthPortraitFrame.bmp", 833, 1, 1, false},
                          {"images\\bttl\\interface\\bttl_icon_IfcHealthPortraitFrame.bmp", 835, 1, 1, false}});
    SetLoadingProgress(30);
    BuildPanelPortraits();
    std::string minimap;
    GetMinimapFileName(m_BattleInfo.m_strBattlefieldName.c_str(), minimap);
    if (CDDSprite* pFrame = scene.NewSprite3(WithDataPrefix("images\\bttl\\interface\\bttl_icon_IfcMiniMapFrame.bmp").c_str(),
                                             245, 295, 1, 1, 35, 35, 35 + C3DScrollScene::SCREEN_LAYER, false))
        pFrame->AddFlags(RENDER_FLAG_SCREEN | RENDER_FLAG_TURNS_WITH_VIEW);
    // The map starts 5 pixels right of and below the frame's corner at (35, 35), which leaves the
    // frame's border visible. Moving one means moving the other.
    const CRect miniMapRect(40, 40, 160, 160);
    if (!scene.NewMiniMap(minimap.c_str(), nullptr, 244, -1, 294, -1, 0, 0, &miniMapRect)) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeBattle3D::InitScene() - Error creating mini map\n");
        // This way out has to stop the timer itself, because the stop at the end of the function
        // is not reached.
        PROFILER_StopTimer("CDDMB3D::Init-Scene (Other)");
        return false;
    }
    // Set only once the minimap exists, because the mapping converts through it. The scene and the
    // corner are stored before the function is handed to the units, so its first call already
    // finds both. ForgetMarkerScene takes the mapping back.
    s_pB3DMarkerScene = &scene;
    s_B3DMarkerCorner = GetFieldCorner();
    CUnit::SetMarkerMapping(B3D_MarkerOnMiniMap);
    scene.SetCameraPreset(false);
    m_fZoomMax = scene.GetZoomMax();
    m_fZoomMin = scene.GetZoomMin();
    // The battle opens a tenth of the way up from the smallest zoom value: limits of 100 and 1100,
    // for example, would give 200. The cast drops any fraction.
    scene.SetZoom(static_cast<int>(m_fZoomMin + 0.1 * (m_fZoomMax - m_fZoomMin)), false);
    if (CDDSprite* pPaused = scene.NewSprite3("images\\bttl\\bttl_icon_paused_multiplay_game.bmp", 2, 2, 1, 1, 974,
                                              584, 1000000, true)) {
        pPaused->AddFlags(RENDER_FLAG_SCREEN);
        pPaused->SetVisible(false);
    }
    // The chat line of a two-player battle: the input and its cursor, hidden until the player types.
    if (m_BattleInfo.m_nGameKind == 2)
        for (const auto& [nId, pszText] : {std::pair{36, u""}, std::pair{35, u"_"}})
            if (CTextBlock* pText = scene.NewText(nId, 0, pszText, CPt2i(5, 0))) {
                // 0x7fff is 32767, a hundred above the portraits' layer. Both texts share one
                // starting point, and ReadReplay sets the game kind to 0, so a play-back has
                // neither.
                pText->SetLayer(0x7fff);
                pText->AddFlags(RENDER_FLAG_HIDDEN);
            }
    // A scene built again keeps the minimap as the player last switched it.
    SetMiniMapVisible(m_bMiniMapVisible);
    m_nPanelPage = 0;
    SetLoadingProgress(35);
    PROFILER_StopTimer("CDDMB3D::Init-Scene (Other)");
    return true;
}

// Creates three flags, each from a nation picture and a backing in the nation's colour, and leaves
// them all hidden. Slot -1, no local army, is replaced by 0 before it is used as an index.
void CDDModeBattle3D::BuildNationFlags()
{
    C3DScrollScene& scene = *GetScrollScene();
    // Without a local army (a replay, a tool) the flags stay hidden: the first side's are made.
    const CArmyInfo& side = m_BattleInfo.m_Sides[m_nLocalArmySlot >= 0 ? m_nLocalArmySlot : 0];
    const char* pszColour = GAME_GetColourName(side.m_nNationColor);
    // A colour without a name becomes an empty string, because building a std::string from a null
    // pointer is undefined. The backing's file name then simply lacks the colour part.
    const std::string colour = pszColour ? pszColour : "";
    char szFlag[64];
    // The precision pads the number to three digits, so flag 7 reads NationFlag007.bmp. The fixed
    // text takes 45 characters and an int at most 11, which fits the 64 bytes with the terminator.
    std::snprintf(szFlag, sizeof szFlag, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp", side.mm_nNationFlagID);
    const std::string flag = WithDataPrefix(szFlag);
    const std::string miniBack = WithDataPrefix("images\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd" + colour + "Mini.bmp");
    const std::string back = WithDataPrefix("images\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd" + colour + ".bmp");
    const int nHeight = 768;
    const CPt2i corner(262, nHeight - 96);
    struct SFlagSprite
    {
        const std::string* pPath;
        int nSet;
        int nId;
        CPt2i pt;
        int nLayer;
    };
    // Each picture and its backing share a point, with the backing one layer lower (0x5fff against
    // 0x6000). The points are (262, 672), (282, 712) and (360, 635). The rows hold the addresses
    // of the path strings above, which therefore must outlive the loop.
    const SFlagSprite sprites[] = {{&flag, 24, 28, corner, 0x6000},
                                   {&miniBack, 28, 35, corner, 0x5fff},
                                   {&flag, 23, 25, corner + CPt2i(20, 40), 0x6000},
                                   {&back, 27, 31, corner + CPt2i(20, 40), 0x5fff},
                                   {&miniBack, 1, 1, CPt2i(360, 635), 0x5fff},
                                   {&flag, 0, 0, CPt2i(360, 635), 0x6000}};
    for (const SFlagSprite& s : sprites)
        if (CDDSprite* pSprite = scene.NewSprite3(s.pPath->c_str(), s.nSet, s.nId, 1, 2, s.pt.x, s.pt.y, s.nLayer,
                                                  false)) {
            pSprite->AddFlags(RENDER_FLAG_SCREEN);
            pSprite->SetVisible(false);
        }
}

// Creates the text lines, the pitch slider with its knob and the camera buttons under fixed ids.
// Each piece is tested separately, so one that cannot be made does not stop the rest.
void CDDModeBattle3D::BuildTextsAndCameraButtons()
{
    C3DScrollScene& scene = *GetScrollScene();
    struct SText
    {
        int nId;
        const char16_t* pszText;
        CPt2i pt;
    };
    static const SText s_Texts[] = {{5, u"FFx1", {10, 10}}, {6, u"", {800, 10}}, {7, u"", {800, 25}},
                                    {8, u"", {800, 40}},    {37, u"", {5, 10}}};
    for (const SText& t : s_Texts)
        if (CTextBlock* pText = scene.NewText(t.nId, 0, t.pszText, t.pt)) pText->AddFlags(RENDER_FLAG_HIDDEN);
    // The debug-print notices, shown while their switch is on as the scene is built.
    static const SText s_DebugTexts[] = {{38, u"Printing World Mode Debug Info to file", {300, 10}},
                                         {39, u"Printing Battle Mode Debug Info to file", {300, 25}}};
    // The index ties each notice to its switch: entry 0 belongs to the world's debug print and
    // entry 1 to the battle's. Swapping the rows of the table would swap the notices.
    for (int i = 0; i < 2; ++i)
        if (CTextBlock* pText = scene.NewText(s_DebugTexts[i].nId, 0, s_DebugTexts[i].pszText, s_DebugTexts[i].pt))
            if (!GAME_IsDebugPrintOn(i == 0 ? GAME_DEBUG_PRINT_WORLD : GAME_DEBUG_PRINT_BATTLE))
                pText->AddFlags(RENDER_FLAG_HIDDEN);
    CDDSprite* pSlider = scene.NewSprite3(WithDataPrefix("images\\bttl\\interface\\bttl_icon_ifcpitchslider.bmp").c_str(),
                                          31, 139, 1, 1, 849, 642, C3DScrollScene::SCREEN_LAYER, false);
    if (pSlider) {
        pSlider->AddFlags(RENDER_FLAG_SCREEN);
        pSlider->SetVisible(false);
        // The knob is placed from the slider's own position and layer, so it follows when the
        // slider is moved in the code. From (849, 642) it lands at (875, 715), one layer higher.
        // Without a slider no knob is made.
        if (CDDSprite* pKnob = scene.NewSprite3(
                WithDataPrefix("images\\bttl\\interface\\bttl_icon_ifcpitchsliderknob.bmp").c_str(), 32, 140, 1, 1,
                pSlider->GetX() + 26, pSlider->GetY() + 73, pSlider->GetLayer() + 1, false)) {
            pKnob->AddFlags(RENDER_FLAG_SCREEN);
            pKnob->SetVisible(false);
        }
    }
    // A button's picture comes from pszPath or, when that is null, from the file table through
    // nFileId. The member that is not used holds -1 or nullptr.
    struct SButton
    {
        int nId;
        int nSet;
        const char* pszPath;
        int nFileId;
        CPt2i pt;
        bool bShownOutsideReplay;
        bool bView;
        const char* pszTip;
    };
    // Places are offsets from the two corners, so a whole group moves with its corner: the camera
    // button stands at (896 + 86, 644 + 92) = (982, 736). The table is static and filled at the
    // first call, so it must hold nothing that differs from battle to battle; that is decided in
    // the loop.
    static const SButton s_Buttons[] = {
        {22310, 850, "images\\bttl\\interface\\bttl_btn_IfcCamera.bmp", -1, PANEL_CORNER + CPt2i(86, 92), true, false,
         "LOCALTEXT_VRS_TOOLTIP_BTTL3D_CAMERA_VIEWS"},
        {130, 270, nullptr, 9781, PANEL_CORNER + CPt2i(2, 2), true, false, "LOCALTEXT_VRS_TOOLTIP_ZOOMIN_MAX"},
        {131, 271, nullptr, 9782, PANEL_CORNER + CPt2i(27, 2), true, false, "LOCALTEXT_VRS_TOOLTIP_ZOOMIN_GRAD"},
        {132, 272, nullptr, 9783, PANEL_CORNER + CPt2i(52, 2), true, false, "LOCALTEXT_VRS_TOOLTIP_ZOOM_CENTRE"},
        {133, 273, nullptr, 9784, PANEL_CORNER + CPt2i(77, 2), true, false, "LOCALTEXT_VRS_TOOLTIP_ZOOMOUT_GRAD"},
        {134, 274, nullptr, 9785, PANEL_CORNER + CPt2i(102, 2), true, false, "LOCALTEXT_VRS_TOOLTIP_ZOOMOUT_MAX"},
        {135, 33, "images\\bttl\\interface\\bttl_btn_IfcViewNorth.bmp", -1, VIEW_CORNER + CPt2i(79, 9), false, true,
         "LOCALTEXT_VRS_TOOLTIP_BTTL_CHANGE_VIEW"},
        {136, 34, "images\\bttl\\interface\\bttl_btn_IfcViewSouth.bmp", -1, VIEW_CORNER + CPt2i(79, 151), false,
         true, "LOCALTEXT_VRS_TOOLTIP_BTTL_CHANGE_VIEW"},
        {137, 35, "images\\bttl\\interface\\bttl_btn_IfcViewWest.bmp", -1, VIEW_CORNER + CPt2i(13, 76), false, true,
         "LOCALTEXT_VRS_TOOLTIP_BTTL_CHANGE_VIEW"},
        {138, 36, "images\\bttl\\interface\\bttl_btn_IfcViewEast.bmp", -1, VIEW_CORNER + CPt2i(160, 76), false, true,
         "LOCALTEXT_VRS_TOOLTIP_BTTL_CHANGE_VIEW"},
    };
    for (const SButton& b : s_Buttons) {
        const std::string path = b.pszPath ? WithDataPrefix(b.pszPath) : WithDataPrefix(FILE_GetFileName(b.nFileId));
        CDDImageSet* pSet = scene.NewImageSet(path.c_str(), b.nSet, 1, 2, nullptr, false);
        CDDCmb* pButton = scene.NewScreenCmb1(pSet, b.nId, b.pt.x, b.pt.y, -1);
        if (pButton == nullptr) continue;
        if (b.bView) pButton->AddFlags(RENDER_FLAG_TURNS_WITH_VIEW);
        // The four compass buttons have false in the table and so start hidden in every battle,
        // while the others are hidden only in a play-back.
        pButton->SetVisible(b.bShownOutsideReplay && !m_BattleInfo.m_bPlayReplay);
        AddHudTooltip(scene, pButton, b.pszTip);
    }
}

// Gives the local army's divisions their portraits and refills m_apPanelPortraits and
// m_DivisionHotkeys. InitScene has emptied the portrait array beforehand, so divisions skipped
// here keep a null entry.
void CDDModeBattle3D::BuildPanelPortraits()
{
    C3DScrollScene& scene = *GetScrollScene();
    // Cleared before the early return below, so that a scene without a local army does not keep
    // the previous scene's list.
    m_DivisionHotkeys.clear();
    CArmy* pArmy = m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot);
    // No local army (a replay, a tool): no portraits.
    if (m_nLocalArmySlot < 0 || pArmy == nullptr) return;
    // Counts places in the row, while n is the division's number. Divisions 0, 2 and 5 alone would
    // stand at x = 10, 84 and 158, without gaps for the missing numbers.
    int nPlaced = 0;
    for (int n = 0; n < PORTRAIT_COUNT; ++n) {
        CDivision* pDivision = pArmy->GetDivisionById(n);
        // A division held back gets no portrait at this point, and numbers 18 and 19 get none at
        // all. Neither uses up a place in the row.
        if (pDivision == nullptr || pDivision->m_nSpecialState == ACTIVATION_HELD_BACK || n == 18 || n == 19) continue;
        CPerson* pCommander = pDivision->m_pCommander;
        if (pCommander == nullptr) continue;
        const std::string picture = GAME_GetBattlePortraitPath(pCommander->GetPortraitFileName(true));
        CDDImageSet* pSet = nullptr;
        if (!picture.empty() && GAME_CheckGamePath(picture, "portrait")) {
            const int nIndex = GetPortraitIndex(picture.c_str());
            // Index 99 gives set 417, the last one allowed. Index 100 would give 418, the blank
            // portrait's own set, so from there on the warning is logged and the blank is used.
            if (nIndex >= 0 && PORTRAIT_SET_BASE + nIndex < BLANK_PORTRAIT_SET) {
                // A set already loaded under this id is used again, so generals whose pictures
                // have the same index share one image.
                pSet = scene.GetImageSet(PORTRAIT_SET_BASE + nIndex);
                if (pSet == nullptr)
                    pSet = scene.NewImageSet(WithDataPrefix(picture).c_str(), PORTRAIT_SET_BASE + nIndex, 1, 1, nullptr,
                                             false);
            } else {
                LOG_Write(LOG_LEVEL_WARNING, "CDDModeBattle3D::InitScene - portrait %d of \"%s\" has no image set id\n",
                          nIndex, picture.c_str());
            }
        }
        // A picture that cannot be used leaves the portrait blank (a placeholder picture).
        if (pSet == nullptr) pSet = scene.GetImageSet(BLANK_PORTRAIT_SET);
        // The blank set is made when the first portrait needs it and found by its id afterwards.
        if (pSet == nullptr) pSet = scene.NewImageSet("", BLANK_PORTRAIT_SET, 1, 1, nullptr, false);
        const std::u16string name = pCommander->GetDisplayName();
        const CPt2i pt = FIRST_PORTRAIT + CPt2i(PORTRAIT_STEP * nPlaced, 0);
        // The place counts as taken before the sprite is made, so a portrait that fails leaves a
        // gap and does not shift those after it.
        ++nPlaced;
        CDDSprite* pPortrait = scene.NewScreenLabelSprite(pSet, PORTRAIT_SPRITE_BASE + n, name.c_str(), 30, pt.x, pt.y,
                                                          PORTRAIT_LAYER, CPt2i(4, 63));
        if (pPortrait == nullptr) continue;
        // Numbers above 11 are the reserves. Their portraits are made now but hidden, and they
        // still take a place in the row and can take a hotkey.
        if (n > 11) pPortrait->SetVisible(false);
        m_apPanelPortraits[n] = pPortrait;
        RefreshIconsOnPanelPortrait(pPortrait, n, pCommander, true, m_nLocalArmySlot, false);
        // The entry's position is the hotkey and its value the division's number. With divisions
        // 0, 2 and 5 the list is {0, 2, 5}, so the third key means division 5.
        if (static_cast<int>(m_DivisionHotkeys.size()) < HOTKEY_PORTRAITS) m_DivisionHotkeys.push_back(n);
    }
}

// Withdraws the marker mapping before the scene goes away. It has to be called while
// GetScrollScene still returns that scene, or the comparison fails and the static pointer is left
// behind. If the mapping belongs to another scene by now, nothing is changed.
void CDDModeBattle3D::ForgetMarkerScene()
{
    if (s_pB3DMarkerScene == nullptr || s_pB3DMarkerScene != GetScrollScene()) return;
    s_pB3DMarkerScene = nullptr;
    CUnit::SetMarkerMapping(nullptr);
}

// Gives null both for a number outside the array and for a division without a portrait, so callers
// have to test the result.
CDDSprite* CDDModeBattle3D::GetPanelPortrait(int nDivision) const
{
    return nDivision >= 0 && nDivision < PORTRAIT_COUNT ? m_apPanelPortraits[nDivision] : nullptr;
}

// Puts a hidden arrow on the minimap for each of the local army's reserves still to come. It needs
// the minimap from InitScene, and the divisions must already have their position and facing,
// because both are read once, here.
void CDDModeBattle3D::CreateReserveMarkers()
{
    C3DScrollScene* pScene = GetScrollScene();
    if (pScene == nullptr || !m_pBattlefield) return;
    CArmy* pArmy = m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot);
    if (m_nLocalArmySlot < 0 || pArmy == nullptr) return;
    const CRect& field = pScene->GetFieldRect();
    for (const auto& pDivision : pArmy->GetDivisions()) {
        if (pDivision->m_nNumber <= 11 || pDivision->m_nNumber >= PORTRAIT_COUNT || !IsWaitingReserve(*pDivision))
            continue;
        // Rounds the facing to the nearest eighth of a turn. In C++ the remainder of a negative
        // number is negative, hence the added 8 and the second remainder: -90 degrees gives -2 and
        // then 6, while 350 degrees rounds to 8 and wraps to 0.
        const int nEighth = ((MATH_RoundF(pDivision->GetFacing().GetAngle() / 45.0f) % 8) + 8) % 8;
        // Four pictures serve eight directions, two neighbouring eighths each. A facing of 100
        // degrees falls in eighth 2 and takes set 315.
        static const int s_anSets[8] = {316, 316, 315, 315, 317, 317, 314, 314};
        // Positions are measured from the field's corner, so the corner is added before the
        // conversion, as B3D_MarkerOnMiniMap does for the units.
        const CPt2i ptField = pDivision->GetPosition() + CPt2i(field.left, field.top);
        const CPt2i pt = pScene->MiniMapToScreen(pScene->FieldToMiniMap(ptField));
        // The sprite id comes from the division's number, so a marker can be found again without a
        // list. The layer grows with the screen y, which gives overlapping markers a fixed order
        // from top to bottom.
        CDDSprite* pMarker = pScene->NewSprite2(pScene->GetImageSet(s_anSets[nEighth]),
                                                RESERVE_MARKER_SPRITE_BASE + pDivision->m_nNumber, pt.x, pt.y,
                                                RESERVE_MARKER_LAYER + pt.y);
        if (pMarker == nullptr) continue;
        pMarker->AddFlags(RENDER_FLAG_SCREEN | RENDER_FLAG_TURNS_WITH_VIEW);
        pMarker->SetVisible(false);
    }
}

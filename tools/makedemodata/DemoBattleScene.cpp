// The battle screen's HUD pictures (side panel, order, zoom, camera and view buttons, the pitch slider, the
// portraits' icons, the minimap frame, the paused sign), the nation flags' large backgrounds, the end boxes'
// backgrounds and the battle screen's texts.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "DemoData.h"
#include "Engine3D/FrameData.h"
#include "Engine3D/Mesh.h"
#include "Graphics/Image.h"
#include "MainCode/Battlefield/BattlefieldInfo.h"
#include "MainCode/Shell/FileDefs.h"

// A named namespace: the maker is built in batches, and these helpers' names are common ones.
namespace demo_battle_scene {

constexpr uint32_t KEY_COLOUR = 0x00FF00FF;
constexpr uint32_t EDGE = 0x00101010;
const std::string INTERFACE = "images\\bttl\\interface\\";
// The HUD's buttons are small: a word of four letters fits a 40-pixel cell.
constexpr SDemoPen HUD_PEN = {"DejaVuSans-Bold.ttf", 10, 0x00C8F0FF, 0x00101010};
// The paused sign stands 50 pixels from the screen's right edge (at x 974), so it is no wider.
constexpr int PAUSED_SIGN_WIDTH = 50;
const SDemoLettering PAUSED_SIGN_WORDS[] = {{{1, 1, PAUSED_SIGN_WIDTH - 2, 32}, HUD_PEN, u"Game\npaused"}};

// A framed plain picture; with bKeyed its top-left pixel is the colour key.
std::unique_ptr<CMyImage> Plain(int nWidth, int nHeight, uint32_t nFace, bool bKeyed)
{
    return DEMO_Draw(nWidth, nHeight, [=](int x, int y) {
        if (bKeyed && x == 0 && y == 0) return KEY_COLOUR;
        const bool bEdge = x == 0 || y == 0 || x == nWidth - 1 || y == nHeight - 1;
        return bEdge ? EDGE : nFace;
    });
}

// A button of two cells (plain and highlighted) with a word in each.
bool SaveButton(const std::string& path, int nCellWidth, int nHeight, uint32_t nFace, const char16_t* pszWord)
{
    const uint32_t nLight = nFace + 0x00202020;
    auto pCells = DEMO_Draw(2 * nCellWidth, nHeight, [=](int x, int y) {
        const int cx = x % nCellWidth;
        const bool bEdge = cx == 0 || y == 0 || cx == nCellWidth - 1 || y == nHeight - 1;
        return bEdge ? EDGE : (x < nCellWidth ? nFace : nLight);
    });
    return DEMO_Save(path, DEMO_Worded(std::move(pCells), 2, pszWord, HUD_PEN));
}

// A red cross over the key colour.
bool SaveCross(const std::string& path, int nWidth, int nHeight)
{
    return DEMO_Save(path, DEMO_Draw(nWidth, nHeight, [=](int x, int y) {
        const int d1 = x * nHeight - y * nWidth, d2 = x * nHeight - (nHeight - 1 - y) * nWidth;
        const int nBand = 3 * (nWidth + nHeight);
        return (d1 > -nBand && d1 < nBand) || (d2 > -nBand && d2 < nBand) ? DEMO_Rgb(220, 20, 20) : KEY_COLOUR;
    }));
}

bool WriteButtons()
{
    struct SButton
    {
        std::string path;
        int nCellWidth, nHeight;
        uint32_t nFace;
        const char16_t* pszWord;
    };
    const uint32_t ARMY = DEMO_Rgb(70, 60, 40), DIVISION = DEMO_Rgb(40, 60, 80), CAMERA = DEMO_Rgb(50, 50, 50);
    const SButton buttons[] = {
        {INTERFACE + "bttl_btn_IfcArmyMoveUp.bmp", 40, 30, ARMY, u"Up"},
        {INTERFACE + "bttl_btn_IfcArmyMoveDown.bmp", 40, 30, ARMY, u"Dn"},
        {INTERFACE + "bttl_btn_IfcArmyMoveLeft.bmp", 40, 30, ARMY, u"Lt"},
        {INTERFACE + "bttl_btn_IfcArmyMoveRight.bmp", 40, 30, ARMY, u"Rt"},
        {FILE_GetFileName(9789), 40, 30, ARMY, u"Halt"},
        {FILE_GetFileName(9790), 40, 30, ARMY, u"Back"},
        {FILE_GetFileName(9791), 40, 30, ARMY, u"Drum"},
        {FILE_GetFileName(9792), 40, 30, ARMY, u"Form"},
        {FILE_GetFileName(9752), 40, 30, DIVISION, u"Move"},
        {FILE_GetFileName(9753), 40, 30, DIVISION, u"Chrg"},
        {FILE_GetFileName(9754), 40, 30, DIVISION, u"Atk"},
        {FILE_GetFileName(9755), 40, 30, DIVISION, u"Hold"},
        {FILE_GetFileName(9756), 40, 30, DIVISION, u"Def"},
        {FILE_GetFileName(9757), 40, 30, DIVISION, u"Rgrp"},
        {FILE_GetFileName(9758), 40, 30, DIVISION, u"Rtrt"},
        {FILE_GetFileName(9759), 40, 30, DIVISION, u"Form"},
        {FILE_GetFileName(9781), 24, 22, CAMERA, u"++"},
        {FILE_GetFileName(9782), 24, 22, CAMERA, u"+"},
        {FILE_GetFileName(9783), 24, 22, CAMERA, u"="},
        {FILE_GetFileName(9784), 24, 22, CAMERA, u"-"},
        {FILE_GetFileName(9785), 24, 22, CAMERA, u"--"},
        {INTERFACE + "bttl_btn_IfcCamera.bmp", 40, 30, CAMERA, u"Cam"},
        {INTERFACE + "bttl_btn_IfcViewNorth.bmp", 30, 30, CAMERA, u"N"},
        {INTERFACE + "bttl_btn_IfcViewSouth.bmp", 30, 30, CAMERA, u"S"},
        {INTERFACE + "bttl_btn_IfcViewWest.bmp", 30, 30, CAMERA, u"W"},
        {INTERFACE + "bttl_btn_IfcViewEast.bmp", 30, 30, CAMERA, u"E"},
        // The formation panels' cells (the formation drawn in dots over them) and page buttons.
        {INTERFACE + "bttl_btn_IfcFormOrderSq.bmp", 32, 24, DIVISION, u""},
        {INTERFACE + "bttl_btn_IfcFormOrderPrevPage.bmp", 32, 16, CAMERA, u"<"},
        {INTERFACE + "bttl_btn_IfcFormOrderNextPage.bmp", 32, 16, CAMERA, u">"},
    };
    for (const SButton& b : buttons)
        if (b.path.empty() || !SaveButton(b.path, b.nCellWidth, b.nHeight, b.nFace, b.pszWord)) return false;
    return true;
}

// The order pictures of the portraits: a small and a large square of the order's colour.
bool WriteOrderPictures()
{
    static const char* const s_apszOrders[] = {"Move",    "Charge", "Attack",  "StandGround",
                                               "Defense", "Regroup", "Retreat", "Formation"};
    static const int s_anColours[8][3] = {{60, 160, 60},  {200, 60, 40}, {200, 120, 40}, {120, 120, 200},
                                          {60, 90, 160},  {160, 160, 60}, {120, 80, 60}, {150, 90, 170}};
    for (int i = 0; i < 8; ++i) {
        const uint32_t nFace = DEMO_Rgb(s_anColours[i][0], s_anColours[i][1], s_anColours[i][2]);
        const std::string stem = INTERFACE + "bttl_btn_IfcDivOrders" + s_apszOrders[i];
        if (!DEMO_Save(stem + "Mini.bmp", Plain(14, 14, nFace, true)) ||
            !DEMO_Save(stem + "Big.bmp", Plain(24, 24, nFace, true)))
            return false;
    }
    return true;
}

// The health bar: 20 rows of 66 x 6, empty in row 0, full in row 19.
bool WriteHealthBar()
{
    return DEMO_Save(INTERFACE + "bttl_icon_IfcHealthBar.bmp", DEMO_Draw(66, 120, [](int x, int y) {
                         const int nRow = y / 6;
                         const int nFull = 66 * nRow / 19;
                         return x < nFull ? DEMO_Rgb(40, 200, 40) : DEMO_Rgb(90, 20, 20);
                     }));
}

bool WritePanels()
{
    return DEMO_Save(INTERFACE + "bttl_icon_IfcRomePanelRight.bmp", Plain(128, 124, DEMO_Rgb(96, 72, 44), true)) &&
           DEMO_Save(INTERFACE + "bttl_icon_IfcMiniMapFrame.bmp", Plain(130, 130, DEMO_Rgb(96, 72, 44), false)) &&
           DEMO_Save(INTERFACE + "bttl_icon_IfcHealthPortraitFrame.bmp", Plain(70, 10, DEMO_Rgb(30, 30, 30), false)) &&
           DEMO_Save(INTERFACE + "bttl_icon_ifcpitchslider.bmp", Plain(44, 100, DEMO_Rgb(70, 60, 40), false)) &&
           DEMO_Save(INTERFACE + "bttl_icon_ifcpitchsliderknob.bmp", Plain(18, 10, DEMO_Rgb(200, 180, 120), false)) &&
           DEMO_Save(INTERFACE + "bttl_icon_IfcFormOrderBorder.bmp", Plain(166, 166, DEMO_Rgb(96, 72, 44), false)) &&
           SaveCross(INTERFACE + "bttl_icon_IfcBigRedX.bmp", 70, 98) &&
           SaveCross(INTERFACE + "bttl_icon_IfcLittleRedX.bmp", 40, 40) &&
           DEMO_Save("images\\bttl\\bttl_icon_paused_multiplay_game.bmp",
                     DEMO_Lettered(Plain(PAUSED_SIGN_WIDTH, 34, DEMO_Rgb(40, 40, 40), false), PAUSED_SIGN_WORDS));
}

// The large backgrounds of the nation flags (two cells), one per clan colour.
bool WriteFlagBackgrounds()
{
    for (int nColour = 0; nColour < 18; ++nColour) {
        const std::string name = GAME_GetColourName(nColour);
        if (name.empty()) continue;
        const uint32_t nFace = DEMO_Rgb(40 + 11 * nColour, 200 - 9 * nColour, 60 + 7 * nColour);
        if (!DEMO_Save("images\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd" + name + ".bmp", Plain(80, 40, nFace, false)))
            return false;
    }
    return true;
}

// The end boxes cover the screen: a dark field around the box in the middle.
bool WriteEndBoxes()
{
    const auto box = [](uint32_t nFace) {
        return DEMO_Draw(1024, 768, [=](int x, int y) {
            const bool bInside = x >= 292 && x < 732 && y >= 350 && y < 520;
            const bool bEdge = bInside && (x < 296 || x >= 728 || y < 354 || y >= 516);
            return bEdge ? DEMO_Rgb(200, 170, 90) : bInside ? nFace : EDGE;
        });
    };
    const SDemoLettering victory[] = {{{292, 356, 440, 24}, DEMO_HEADING_PEN, u"Victory"}};
    const SDemoLettering defeat[] = {{{292, 356, 440, 24}, DEMO_HEADING_PEN, u"Defeat"}};
    return DEMO_Save("images\\bttl\\bttl_bkgnd_dlgEndBattleVictory.bmp",
                     DEMO_Lettered(box(DEMO_Rgb(40, 70, 40)), victory)) &&
           DEMO_Save("images\\bttl\\bttl_bkgnd_dlgEndBattleDefeat.bmp", DEMO_Lettered(box(DEMO_Rgb(80, 30, 30)), defeat));
}

// The ground of the demo battlefields: flat tiles of 2000 x 2000 over the 20000 x 16000 field, each showing
// its texture once (the tiles' materials clamp); the battle's heights stay those of the field (0).
constexpr int TILE = 2000;
constexpr int TILE_COLUMNS = 10;
constexpr int TILE_ROWS = 8;
constexpr int GROUND_TEXTURE = 1;
const char* const GROUND_NAME = "bttl_tex_DemoGround.bmp";
const char* const SNOW_NAME = "bttl_tex_DemoSnow.bmp";
const char* const SKY_NAMES[6] = {"bttl_tex_DemoSkyTop.bmp",   "bttl_tex_DemoSkyBottom.bmp",
                                  "bttl_tex_DemoSkyNorth.bmp", "bttl_tex_DemoSkySouth.bmp",
                                  "bttl_tex_DemoSkyEast.bmp",  "bttl_tex_DemoSkyWest.bmp"};

CFace Face(CMesh* pMesh, int a, int b, int c)
{
    CFace face;
    face.m_pMesh = pMesh;
    const int corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        face.m_anVertex[i] = corners[i];
        face.m_anTexCoord[i] = corners[i];
        face.m_anNormal[i] = 0;
    }
    return face;
}

std::unique_ptr<CMesh> MakeTile(int nId, int x0, int z0)
{
    auto pMesh = std::make_unique<CMesh>();
    pMesh->SetId(nId);
    pMesh->InitFrames(1);
    pMesh->SetVertexCount(4);
    pMesh->SetNormalCount(1);
    auto pFrame = std::make_unique<CFrameData>(4, 1);
    const float fx0 = float(x0), fz0 = float(z0), fx1 = float(x0 + TILE), fz1 = float(z0 + TILE);
    pFrame->m_vertices = {CVec3f(fx0, 0.0f, fz0), CVec3f(fx0, 0.0f, fz1), CVec3f(fx1, 0.0f, fz1),
                          CVec3f(fx1, 0.0f, fz0)};
    pFrame->m_normals[0] = CVec3f(0.0f, 1.0f, 0.0f);
    pFrame->ComputeBounds();
    pMesh->SetFrame(0, std::move(pFrame));
    pMesh->GetTexCoords() = {CVec2f(0, 0), CVec2f(0, 1), CVec2f(1, 1), CVec2f(1, 0)};
    // Counter-clockwise seen from above.
    pMesh->GetFaces() = {Face(pMesh.get(), 0, 1, 2), Face(pMesh.get(), 0, 2, 3)};
    pMesh->GetMaterials().assign(1, CMaterial());
    pMesh->SetMaterialTexture(GROUND_TEXTURE, 0);
    pMesh->MakeSingleGroup();
    return pMesh;
}

// Grass (or snow) with a few darker tufts. Every tile of the field shows the whole picture, clamped at its edges,
// so the picture is mirrored about its middle both ways: its first and last rows and columns are alike, and the
// ground runs on from tile to tile without a seam.
bool WriteGroundTextures()
{
    const auto ground = [](int r, int g, int b) {
        return DEMO_Draw(64, 64, [=](int x0, int y0) {
            const int x = std::min(x0, 63 - x0), y = std::min(y0, 63 - y0);
            const int n = ((x * 7 + y * 13) ^ (x * y)) % 11;
            return n == 0 ? DEMO_Rgb(r - 30, g - 30, b - 30) : DEMO_Rgb(r + n, g + n, b + n);
        });
    };
    if (!DEMO_Save(std::string("terrain\\") + GROUND_NAME, ground(80, 130, 60)) ||
        !DEMO_Save(std::string("terrain\\") + SNOW_NAME, ground(220, 225, 235)))
        return false;
    // The sky box's faces, where the battlefields' sky box names them.
    for (int i = 0; i < 6; ++i) {
        const bool bGround = i == 1;
        if (!DEMO_Save(std::string("terrain\\") + SKY_NAMES[i], DEMO_Draw(32, 32, [=](int, int y) {
                           return bGround ? DEMO_Rgb(70, 110, 60) : DEMO_Rgb(120 + y, 160 + y, 230);
                       })))
            return false;
    }
    return true;
}

const SDemoText s_battleSceneTexts[] = {
    {"LOCALTEXT_VRS_GENDBATTLE_VICTORY", 400, 0, "Default", nullptr, u"The enemy is beaten."},
    {"LOCALTEXT_VRS_GENDBATTLE_DEFEAT", 400, 0, "Default", nullptr, u"Your army is beaten."},
    {"LOCALTEXT_VRS_TOOLTIP_BTTL3D_CAMERA_VIEWS", 0, 0, "Tooltip", nullptr, u"Camera views"},
    {"LOCALTEXT_VRS_TOOLTIP_BTTL_CHANGE_VIEW", 0, 0, "Tooltip", nullptr, u"Turn the view"},
    {"LOCALTEXT_VRS_TOOLTIP_BTTL_ARMY_ORDER_MOVE", 0, 0, "Tooltip", nullptr, u"Move the army"},
    {"LOCALTEXT_VRS_TOOLTIP_BTTL_ARMY_ORDER_HALT", 0, 0, "Tooltip", nullptr, u"Halt the army"},
    {"LOCALTEXT_VRS_TOOLTIP_BTTL_ARMY_ORDER_FORMATION", 0, 0, "Tooltip", nullptr, u"Army formation"},
    {"LOCALTEXT_VRS_TOOLTIP_BTTL_ARMY_ORDER_MORALE", 0, 0, "Tooltip", nullptr, u"Beat the drum"},
    {"LOCALTEXT_VRS_TOOLTIP_BTTL_ARMY_ORDER_RETREAT", 0, 0, "Tooltip", nullptr, u"Retreat the army"},
    {"LOCALTEXT_VRS_TOOLTIP_BTTL_DIVISION_ORDER_FORMATION", 0, 0, "Tooltip", nullptr, u"Formation"},
    {"LOCALTEXT_VRS_TOOLTIP_BTTL_DIVISION_ORDER_CHARGE", 0, 0, "Tooltip", nullptr, u"Charge"},
    {"LOCALTEXT_VRS_TOOLTIP_BTTL_DIVISION_ORDER_REGROUP", 0, 0, "Tooltip", nullptr, u"Regroup"},
    {"LOCALTEXT_VRS_TOOLTIP_BTTL_DIVISION_ORDER_ATTACK", 0, 0, "Tooltip", nullptr, u"Attack"},
    {"LOCALTEXT_VRS_TOOLTIP_BTTL_DIVISION_ORDER_STAND_GUARD", 0, 0, "Tooltip", nullptr, u"Stand ground"},
    {"LOCALTEXT_VRS_TOOLTIP_BTTL_DIVISION_ORDER_DEFEND", 0, 0, "Tooltip", nullptr, u"Defend"},
    {"LOCALTEXT_VRS_TOOLTIP_BTTL_DIVISION_ORDER_RETREAT", 0, 0, "Tooltip", nullptr, u"Retreat"},
    {"LOCALTEXT_VRS_TOOLTIP_BTTL_DIVISION_ORDER_MOVE", 0, 0, "Tooltip", nullptr, u"Move"},
};

const SDemoIndexedText s_battleSceneIndexedTexts[] = {
    {2781, {"LOCALTEXT_VRS_BTTL_END_BATTLE", 0, 0, "Default", nullptr, u"End the battle"}},
    {2782, {"LOCALTEXT_VRS_BTTL_KEEP_WATCHING", 0, 0, "Default", nullptr, u"Watch on"}},
    {3599, {"LOCALTEXT_VRS_BTTL_LOADING_CAPTION", 0, 0, "Default", nullptr, u"Loading"}},
};

} // namespace demo_battle_scene

std::span<const SDemoText> DEMO_GetBattleSceneTexts()
{
    using namespace demo_battle_scene;
    return {std::begin(s_battleSceneTexts), std::end(s_battleSceneTexts)};
}

std::span<const SDemoIndexedText> DEMO_GetBattleSceneIndexedTexts()
{
    using namespace demo_battle_scene;
    return {std::begin(s_battleSceneIndexedTexts), std::end(s_battleSceneIndexedTexts)};
}

bool DEMO_WriteBattleScene()
{
    using namespace demo_battle_scene;
    return WriteButtons() && WriteOrderPictures() && WriteHealthBar() && WritePanels() && WriteFlagBackgrounds() &&
           WriteEndBoxes() && WriteGroundTextures();
}

void DEMO_AddTerrainTiles(CBattlefieldInfo& info, bool bWinter, const CPt2i& corner)
{
    using namespace demo_battle_scene;
    info.m_TextMap.Set(GROUND_TEXTURE, bWinter ? SNOW_NAME : GROUND_NAME);
    for (int row = 0; row < TILE_ROWS; ++row)
        for (int column = 0; column < TILE_COLUMNS; ++column)
            info.m_Meshes.Append(
                MakeTile(row * TILE_COLUMNS + column, corner.x + column * TILE, corner.y + row * TILE));
}

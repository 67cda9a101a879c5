// The network screens' demo pictures and texts: the connect and create-game backgrounds with their
// grids and headings, entry boxes, buttons and arrows, the list entry, the option box, a minimap for
// every demo battlefield and the default one, and the screens' message texts.
#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "DemoData.h"
#include "DemoFieldWater.h"
#include "Graphics/Image.h"
#include "Platform/FileSystem.h"

namespace {

constexpr int NETWORK_SCREENS_SCREEN_WIDTH = 1024;
constexpr int NETWORK_SCREENS_SCREEN_HEIGHT = 768;
constexpr uint32_t NETWORK_SCREENS_KEY_COLOUR = 0x00FF00FF;
constexpr int MINIMAP_SIZE = 120;

using NetworkScreensPixelFunction = DemoPixelFunction;

// A dark backdrop under a grid of fine lines.
NetworkScreensPixelFunction Grid(uint32_t nFace, int nGrid)
{
    return [=](int x, int y) {
        const int nLine = (x % nGrid == 0 || y % nGrid == 0) ? 24 : 0;
        const int nShade = y * 30 / NETWORK_SCREENS_SCREEN_HEIGHT;
        return DEMO_Rgb(int(nFace & 0xFF) + nLine - nShade, int((nFace >> 8) & 0xFF) + nLine - nShade,
                   int((nFace >> 16) & 0xFF) + nLine - nShade);
    };
}

// Cells side by side, one face per cell, framed, with key-coloured corners.
NetworkScreensPixelFunction NetworkScreensCells(int nCellWidth, int nCellHeight, std::vector<uint32_t> faces)
{
    return [=](int x, int y) {
        const int cx = x % nCellWidth;
        const int nEdgeX = std::min(cx, nCellWidth - 1 - cx), nEdgeY = std::min(y, nCellHeight - 1 - y);
        if (nEdgeX + nEdgeY < 2) return NETWORK_SCREENS_KEY_COLOUR;
        if (nEdgeX == 0 || nEdgeY == 0) return 0x00C8D8E0u;
        return faces[size_t(x / nCellWidth)];
    };
}

bool SaveCells(const std::string& path, int nCellWidth, int nCellHeight, std::vector<uint32_t> faces,
               std::u16string_view word = {})
{
    const int nCells = int(faces.size());
    auto pImage = DEMO_Draw(nCellWidth * nCells, nCellHeight, NetworkScreensCells(nCellWidth, nCellHeight, std::move(faces)));
    if (!word.empty()) pImage = DEMO_Worded(std::move(pImage), nCells, word, DEMO_SMALL_BUTTON_PEN);
    return DEMO_Save(path, pImage);
}

// The screens' headings: every other word (labels, buttons, the chosen game's lines) is the screen's own
// text, drawn by the game where the screen places it.
const SDemoLettering s_connectWords[] = {
    {{0, 10, NETWORK_SCREENS_SCREEN_WIDTH, 40}, DEMO_HEADING_PEN, u"Network game"},
};

const SDemoLettering s_createWords[] = {
    {{0, 10, NETWORK_SCREENS_SCREEN_WIDTH, 40}, DEMO_HEADING_PEN, u"Host a network game"},
};

// A minimap: the battlefield's ground in its own tint and its water. No lettering: the battle turns the minimap
// with the view, where words would stand on their heads; the field's name reads on its deployment map.
bool SaveMinimap(const std::string& name, int nIndex)
{
    const uint32_t nFace = DEMO_Rgb(40 + 20 * (nIndex % 5), 90 + 15 * (nIndex % 4), 40 + 25 * (nIndex % 3));
    auto pImage = DEMO_Draw(MINIMAP_SIZE, MINIMAP_SIZE, [=](int x, int y) {
        const bool bFrame = x < 2 || y < 2 || x >= MINIMAP_SIZE - 2 || y >= MINIMAP_SIZE - 2;
        const bool bGrid = x % 20 == 0 || y % 20 == 0;
        return bFrame ? 0x00C8D8E0u
                      : DEMO_GetFieldLookColour(DEMO_GetMapLook(name, x, y, MINIMAP_SIZE, MINIMAP_SIZE),
                                                bGrid ? nFace + 0x00101010u : nFace);
    });
    return DEMO_Save("Images\\bttl\\mapdata\\" + name + "Minimap.bmp", pImage);
}

const SDemoText s_networkTexts[] = {
    {"LOCALTEXT_MULTICONNECT_NO_DP", 260, 0, "Default", nullptr, u"The network cannot be used on this computer."},
    {"LOCALTEXT_MULTICONNECT_ENTER_PLAYER_NAME", 260, 0, "Default", nullptr, u"Type your name first."},
};

} // namespace

std::span<const SDemoText> DEMO_GetNetworkScreenTexts()
{
    return s_networkTexts;
}

bool DEMO_WriteNetworkScreens()
{
    if (!DEMO_SaveJpeg("images\\multiconnect\\multiconnect_bkgnd.jpg",
                       DEMO_Lettered(DEMO_Draw(NETWORK_SCREENS_SCREEN_WIDTH, NETWORK_SCREENS_SCREEN_HEIGHT, Grid(0x00302018, 32)), s_connectWords)) ||
        !DEMO_SaveJpeg("images\\multicreategame\\multicreategame_bkgnd.jpg",
                       DEMO_Lettered(DEMO_Draw(NETWORK_SCREENS_SCREEN_WIDTH, NETWORK_SCREENS_SCREEN_HEIGHT, Grid(0x00183020, 32)), s_createWords)))
        return false;
    const uint32_t nBox = 0x00282828, nFocus = 0x00404860;
    const uint32_t nFace = 0x00604020, nHover = 0x00805830, nPressed = 0x00402810;
    const std::string connect = "images\\multiconnect\\multiconnect_btn_", create = "images\\multicreategame\\";
    const bool bWidgets =
        SaveCells(connect + "players_name_entry_box.bmp", 240, 26, {nBox, nFocus}) &&
        SaveCells(connect + "port_entry_box.bmp", 100, 26, {nBox, nFocus}) &&
        SaveCells(connect + "name_entry_box.bmp", 200, 26, {nBox, nFocus}) &&
        SaveCells(connect + "ip_entry_box.bmp", 400, 26, {nBox, nFocus}) &&
        SaveCells(connect + "HostJoin.bmp", 120, 32, {nFace, nHover, nPressed}) &&
        SaveCells(connect + "uparrow.bmp", 32, 32, {nFace, nHover}, u"\u25B2") &&
        SaveCells(connect + "dnarrow.bmp", 32, 32, {nFace, nHover}, u"\u25BC") &&
        SaveCells(connect + "gameList_entry.bmp", 420, 28, {nBox, 0x00383838, nFocus}) &&
        SaveCells(connect + "arrow_left.bmp", 24, 24, {nFace, nHover}, u"\u25C0") &&
        SaveCells(connect + "arrow_right.bmp", 24, 24, {nFace, nHover}, u"\u25B6") &&
        SaveCells(create + "multicreategame_btn_uparrow.bmp", 32, 60, {nFace, nHover, nPressed}, u"\u25C0") &&
        SaveCells(create + "multicreategame_btn_dnarrow.bmp", 32, 60, {nFace, nHover, nPressed}, u"\u25B6") &&
        SaveCells("images\\multisetup\\multisetup_box1.bmp", 146, 26, {nBox});
    if (!bWidgets || !SaveMinimap("bttl_data_TerrainDataDefault", 0)) return false;
    int nIndex = 1;
    for (const std::string& file : PLAT_FindFiles("terrain\\*.ted"))
        if (!SaveMinimap(file.substr(0, file.size() - 4), nIndex++)) return false;
    return true;
}

// The lobby's demo pictures and texts: the background with its areas named, the available generals'
// dialog with its header buttons, row slot and scroll arrows, the row frames, ready icons and the purple
// colour swatch, the army panel's holder and buttons, the chat entry box, the portraits a random general
// may draw beside the demo set, and the texts of the lobby and the dialog.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "DemoData.h"
#include "Graphics/Image.h"
#include "MainCode/Shell/Portraits.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/WorldMap/WrldClanColors.h"

namespace {

constexpr int LOBBY_SCREEN_WIDTH = 1024;
constexpr int LOBBY_SCREEN_HEIGHT = 768;
constexpr int GENERALS_DIALOG_WIDTH = 660;
constexpr int GENERALS_DIALOG_HEIGHT = 370;
constexpr uint32_t LOBBY_KEY_COLOUR = 0x00FF00FF;
constexpr uint32_t LOBBY_FRAME_COLOUR = 0x00C8D8E0;
constexpr uint32_t LOBBY_PANEL_COLOUR = 0x00141414;
constexpr SDemoPen LOBBY_LABEL_PEN = {"DejaVuSans-Bold.ttf", 14, 0x00C3E1EB, 0x00101010};
constexpr SDemoPen LOBBY_TINY_PEN = {"DejaVuSans-Bold.ttf", 10, 0x00C8F0FF, 0x00101010};
constexpr SDemoPen LOBBY_ICON_PEN = {"DejaVuSans-Bold.ttf", 16, 0x00FFFFFF, 0x00101010};
// The portraits a random person may draw are numbered 1 to 12; the demo set holds 0 to 7.
constexpr int FIRST_RANDOM_ONLY_PORTRAIT = 8;
constexpr int LAST_RANDOM_PORTRAIT = 12;

struct SLobbyPanel {
    int x, y, nWidth, nHeight;
};

// A dark backdrop under a grid of fine lines, with framed panels where the screen puts its lists.
DemoPixelFunction LobbyBackdrop(uint32_t nFace, int nHeight, std::vector<SLobbyPanel> panels)
{
    return [=](int x, int y) {
        for (const SLobbyPanel& panel : panels) {
            if (x < panel.x || y < panel.y || x >= panel.x + panel.nWidth || y >= panel.y + panel.nHeight) continue;
            const bool bEdge = x == panel.x || y == panel.y || x == panel.x + panel.nWidth - 1 ||
                               y == panel.y + panel.nHeight - 1;
            return bEdge ? LOBBY_FRAME_COLOUR : LOBBY_PANEL_COLOUR;
        }
        const int nLine = (x % 32 == 0 || y % 32 == 0) ? 24 : 0;
        const int nShade = y * 30 / nHeight;
        return DEMO_Rgb(int(nFace & 0xFF) + nLine - nShade, int((nFace >> 8) & 0xFF) + nLine - nShade,
                        int((nFace >> 16) & 0xFF) + nLine - nShade);
    };
}

// Cells side by side, one face per cell, framed, with key-coloured corners.
DemoPixelFunction LobbyCells(int nCellWidth, int nCellHeight, std::vector<uint32_t> faces)
{
    return [=](int x, int y) {
        const int cx = x % nCellWidth;
        const int nEdgeX = std::min(cx, nCellWidth - 1 - cx), nEdgeY = std::min(y, nCellHeight - 1 - y);
        if (nEdgeX + nEdgeY < 2) return LOBBY_KEY_COLOUR;
        if (nEdgeX == 0 || nEdgeY == 0) return LOBBY_FRAME_COLOUR;
        return faces[size_t(x / nCellWidth)];
    };
}

bool SaveLobbyCells(const std::string& path, int nCellWidth, int nCellHeight, std::vector<uint32_t> faces,
                    std::u16string_view word = {}, const SDemoPen& pen = DEMO_SMALL_BUTTON_PEN)
{
    const int nCells = int(faces.size());
    auto pImage = DEMO_Draw(nCellWidth * nCells, nCellHeight, LobbyCells(nCellWidth, nCellHeight, std::move(faces)));
    if (!word.empty()) pImage = DEMO_Worded(std::move(pImage), nCells, word, pen);
    return DEMO_Save(path, pImage);
}

// A scroll arrow's cells: the cells' faces with a light triangle, its tip two pixels in from the top (up) or
// the bottom (down), widening by a pixel on each side per row.
bool SaveArrowCells(const std::string& path, int nCellWidth, int nCellHeight, std::vector<uint32_t> faces, bool bUp)
{
    const DemoPixelFunction cells = LobbyCells(nCellWidth, nCellHeight, faces);
    const uint32_t nArrow = DEMO_Rgb(255, 240, 200);
    return DEMO_Save(path, DEMO_Draw(nCellWidth * int(faces.size()), nCellHeight, [=](int x, int y) {
        const int nRow = bUp ? y - 2 : nCellHeight - 3 - y;
        const int nFromMiddle = std::abs(x % nCellWidth - nCellWidth / 2);
        return nRow >= 0 && nRow < nCellHeight - 4 && nFromMiddle <= nRow ? nArrow : cells(x, y);
    }));
}

// The row slot of the available generals: two cells (plain, chosen), each with a line where a column of
// the header ends.
bool SaveGeneralSlot(const std::string& path, int nWidth, int nHeight, std::vector<int> columnEnds)
{
    const DemoPixelFunction cells = LobbyCells(nWidth, nHeight, {0x00302820, 0x00605030});
    return DEMO_Save(path, DEMO_Draw(nWidth * 2, nHeight, [=](int x, int y) {
        const int cx = x % nWidth;
        const bool bColumn =
            y > 2 && y < nHeight - 3 && std::find(columnEnds.begin(), columnEnds.end(), cx) != columnEnds.end();
        return bColumn ? 0x00706050u : cells(x, y);
    }));
}

// The purple swatch that the lobby recolours: purple with a frame of its shade, as the colour table turns
// both.
bool SaveColourSwatch(const std::string& path)
{
    const uint32_t nPurple = CWrldClanColors::SOURCE_PURPLE;
    const uint32_t nShade = (nPurple >> 1) & 0x7F7F7F;
    return DEMO_Save(path, DEMO_Draw(60, 14, [=](int x, int y) {
        return x < 2 || y < 2 || x >= 58 || y >= 12 ? nShade : nPurple;
    }));
}

// A ready mark: a disc of the colour with the sign written on it, on the key colour.
bool SaveReadyIcon(const std::string& path, uint32_t nColour, std::u16string_view sign)
{
    constexpr int WIDTH = 36, HEIGHT = 26;
    auto pImage = DEMO_Draw(WIDTH, HEIGHT, [=](int x, int y) {
        const int dx = 2 * x - WIDTH + 1, dy = 2 * y - HEIGHT + 1;
        return dx * dx + dy * dy <= (HEIGHT - 2) * (HEIGHT - 2) ? nColour : LOBBY_KEY_COLOUR;
    });
    const std::u16string text(sign);
    const SDemoLettering lettering[] = {{{0, 0, WIDTH, HEIGHT}, LOBBY_ICON_PEN, text.c_str()}};
    return DEMO_Save(path, DEMO_Lettered(std::move(pImage), lettering));
}

// A portrait of a random person: a head and shoulders on a background of its own, its number written in the
// top right corner where the picture is large enough (clear of the head, of the family crest the dialogs set
// at the top left and of the name they write along the bottom).
bool SaveRandomPortrait(int nPortrait, int nWidth, int nHeight, int nCells, const std::string& path)
{
    const uint32_t nBackground =
        DEMO_Rgb(40 + 18 * (nPortrait % 5), 60 + 14 * (nPortrait % 4), 90 - 9 * (nPortrait % 6));
    const int nCellWidth = nWidth / nCells;
    auto pImage = DEMO_Draw(nWidth, nHeight, [=](int x, int y) {
        const int cx = x % nCellWidth;
        const double dHeadX = (cx - nCellWidth * 0.5) / (nCellWidth * 0.2);
        const double dHeadY = (y - nHeight * 0.35) / (nHeight * 0.2);
        const double dBodyX = (cx - nCellWidth * 0.5) / (nCellWidth * 0.4), dBodyY = (y - nHeight) / (nHeight * 0.4);
        if (dHeadX * dHeadX + dHeadY * dHeadY <= 1.0) return DEMO_Rgb(225, 190, 150);
        if (dBodyX * dBodyX + dBodyY * dBodyY <= 1.0) return DEMO_Rgb(60, 50, 40);
        return nBackground;
    });
    if (nHeight >= 80) {
        const std::u16string number = u"#" + std::u16string(1, char16_t(u'0' + nPortrait / 10)) +
                                      std::u16string(1, char16_t(u'0' + nPortrait % 10));
        const SDemoLettering lettering[] = {{{nWidth - 30, 0, 30, 14}, LOBBY_TINY_PEN, number.c_str()}};
        pImage = DEMO_Lettered(std::move(pImage), lettering);
    }
    return DEMO_Save(path, pImage);
}

// Portraits 8 to 12 in the sizes the demo set has (the tiny and mini ones two cells wide, as the set's).
bool WriteRandomPortraits()
{
    for (int n = FIRST_RANDOM_ONLY_PORTRAIT; n <= LAST_RANDOM_PORTRAIT; ++n) {
        const std::string path = FILE_GetFileName(FILEID_FIRST_PORTRAIT + n);
        const std::string stem = path.substr(0, path.size() - 4);
        if (!SaveRandomPortrait(n, 64, 80, 1, path) ||
            !SaveRandomPortrait(n, 64, 80, 1, GAME_GetBattlePortraitPath(path)) ||
            !SaveRandomPortrait(n, 64, 40, 2, FILE_GetFileName(FILEID_FIRST_MINI_PORTRAIT + n)) ||
            !SaveRandomPortrait(n, 32, 20, 2, stem + "Tiny.bmp"))
            return false;
    }
    return true;
}

// The player rows' captions, the battlefield, the army and the chat, named over their places.
const SDemoLettering s_lobbyWords[] = {
    {{0, 8, LOBBY_SCREEN_WIDTH, 36}, DEMO_HEADING_PEN, u"Network battle"},
    {{49, 52, 146, 22}, LOBBY_LABEL_PEN, u"Player"},
    {{194, 52, 146, 22}, LOBBY_LABEL_PEN, u"Clan"},
    {{339, 52, 146, 22}, LOBBY_LABEL_PEN, u"Team"},
    {{487, 52, 146, 22}, LOBBY_LABEL_PEN, u"Colour"},
    {{679, 60, 240, 22}, LOBBY_LABEL_PEN, u"Battlefield"},
    {{57, 372, 400, 22}, LOBBY_LABEL_PEN, u"Your army"},
    {{675, 356, 315, 22}, LOBBY_LABEL_PEN, u"Chat"},
};

const SDemoLettering s_generalsWords[] = {
    {{0, 4, GENERALS_DIALOG_WIDTH, 22}, LOBBY_LABEL_PEN, u"Available generals"},
};

const SDemoText s_lobbyTexts[] = {
    {"LOCALTEXT_MULTICREATEGAME_HOST_ERR", 500, 0, "Default", nullptr, u"The game could not be hosted."},
    {"LOCALTEXT_MULTISETUP_JOIN_ERR", 500, 0, "Default", nullptr, u"The game could not be joined."},
    {"LOCALTEXT_MULTISETUP_REINT_DP_FAILED", 500, 0, "Default", nullptr, u"The network could not be started again."},
    {"LOCALTEXT_MULTISETUP_EMPTY_ARMY", 500, 0, "Default", nullptr, u"Hire at least one general first."},
    {"LOCALTEXT_MULTISETUP_NOT_EVERYONE_IS_READY", 500, 0, "Default", nullptr, u"Not every player is ready."},
    {"LOCALTEXT_MULTISETUP_ONLY_ONE_PLAYER", 500, 0, "Default", nullptr,
     u"A battle needs a player on each team."},
    {"LOCALTEXT_MULTISETUP_TOO_MANY_ON_A_TEAM", 500, 0, "Default", nullptr, u"A team holds too many players."},
    {"LOCALTEXT_MULTISETUP_RECEIVED_BONUS_GOLD", 500, 0, "Default", nullptr,
     u"Your last victory earned you bonus gold."},
    {"LOCALTEXT_MULTISETUP_RECEIVED_BONUS_GOLD_LABEL", 0, 0, "Default", nullptr, u"Bonus:"},
    {"LOCALTEXT_MULTISETUP_SHOW_AVAILABLE_GENERALS", 120, 0, "Default", "CENTRE", u"Hire a general"},
    {"LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_MAIN_MSG", 600, 0, "Default", nullptr,
     u"Choose a general for your army."},
    {"LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_COST_LABEL", 52, 0, "Default", "CENTRE", u"Cost"},
    {"LOCALTEXT_MULTISETUP_BATTLEFIELD_NOT_LOADED", 500, 0, "Default", nullptr,
     u"The battlefield could not be loaded. The battle cannot start."},
    {"LOCALTEXT_MULTISETUP_BATTLE_FILE_NOT_WRITTEN", 500, 0, "Default", nullptr,
     u"The battle's file could not be written. The battle cannot start."},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_NAME", 132, 0, "Default", "CENTRE", u"Name"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_ASHI_SKILL", 76, 0, "Default", "CENTRE", u"Spear"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_KSAM_SKILL", 76, 0, "Default", "CENTRE", u"Sword"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_YUMI_SKILL", 76, 0, "Default", "CENTRE", u"Archer"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_KIS_SKILL", 76, 0, "Default", "CENTRE", u"Rider"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_RIFLE_SKILL", 76, 0, "Default", "CENTRE", u"Musket"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_LEADERSHIP", 52, 0, "Default", "CENTRE", u"Lead"},
};

// The labels of the money and the two buttons, the rows' words, the clan question, the chat notices and
// the army buttons' tooltips, at the blocks the lobby reads.
const SDemoIndexedText s_lobbyIndexedTexts[] = {
    {3905, {"LOCALTEXT_MULTISETUP_MONEY_LABEL", 0, 0, "Default", nullptr, u"Money"}},
    {3906, {"LOCALTEXT_MULTISETUP_START_LABEL", 0, 0, "Default", nullptr, u"Start"}},
    {3907, {"LOCALTEXT_MULTISETUP_READY_LABEL", 0, 0, "Default", nullptr, u"Ready"}},
    {3911, {"LOCALTEXT_MULTISETUP_TEAM_1", 0, 0, "Default", nullptr, u"Team 1"}},
    {3912, {"LOCALTEXT_MULTISETUP_TEAM_2", 0, 0, "Default", nullptr, u"Team 2"}},
    {3913, {"LOCALTEXT_MULTISETUP_SLOT_COMPUTER", 0, 0, "Default", nullptr, u"Computer"}},
    {3914, {"LOCALTEXT_MULTISETUP_SLOT_CLOSED", 0, 0, "Default", nullptr, u"Closed"}},
    {3915, {"LOCALTEXT_MULTISETUP_SLOT_OPEN", 0, 0, "Default", nullptr, u"Open"}},
    {3916, {"LOCALTEXT_MULTISETUP_CLAN_VORSAN", 0, 0, "Default", nullptr, u"Vorsan"}},
    {3917, {"LOCALTEXT_MULTISETUP_CLAN_DUVANE", 0, 0, "Default", nullptr, u"Duvane"}},
    {3918, {"LOCALTEXT_MULTISETUP_CLAN_KESRITH", 0, 0, "Default", nullptr, u"Kesrith"}},
    {3919, {"LOCALTEXT_MULTISETUP_CHANGE_CLAN", 500, 0, "Default", nullptr,
            u"A new clan dismisses your army. Change the clan?"}},
    {3935, {"LOCALTEXT_MULTISETUP_PLAYER_JOINED", 0, 0, "Default", nullptr, u"has joined."}},
    {3936, {"LOCALTEXT_MULTISETUP_PLAYER_LEFT", 0, 0, "Default", nullptr, u"has left."}},
    {4182, {"LOCALTEXT_MULTISETUP_DISBAND_TIP", 0, 0, "Tooltip", nullptr, u"Dismiss every general"}},
    {4183, {"LOCALTEXT_MULTISETUP_REFILL_TIP", 0, 0, "Tooltip", nullptr, u"Buy soldiers with the money left"}},
};

} // namespace

std::span<const SDemoText> DEMO_GetLobbyTexts()
{
    return {std::begin(s_lobbyTexts), std::end(s_lobbyTexts)};
}

std::span<const SDemoIndexedText> DEMO_GetLobbyIndexedTexts()
{
    return {std::begin(s_lobbyIndexedTexts), std::end(s_lobbyIndexedTexts)};
}

bool DEMO_WriteLobby()
{
    const std::vector<SLobbyPanel> screenPanels = {
        {679, 85, 122, 122}, {675, 382, 315, 196}, {50, 424, 466, 182}};
    const std::vector<SLobbyPanel> dialogPanels = {{25, 70, 616, 240}};
    const uint32_t nFace = 0x00604020, nPressed = 0x00402810, nBox = 0x00282828, nFocus = 0x00404860;
    const std::string setup = "images\\multisetup\\", world = "images\\wrld\\";
    return DEMO_SaveJpeg(setup + "multisetup_bkgnd.jpg",
                         DEMO_Lettered(DEMO_Draw(LOBBY_SCREEN_WIDTH, LOBBY_SCREEN_HEIGHT,
                                                 LobbyBackdrop(0x00283020, LOBBY_SCREEN_HEIGHT, screenPanels)),
                                       s_lobbyWords)) &&
           DEMO_Save(setup + "multisetup_bkgnd_available_generals.bmp",
                     DEMO_Lettered(DEMO_Draw(GENERALS_DIALOG_WIDTH, GENERALS_DIALOG_HEIGHT,
                                             LobbyBackdrop(0x00302418, GENERALS_DIALOG_HEIGHT, dialogPanels)),
                                   s_generalsWords)) &&
           SaveLobbyCells(setup + "multisetup_box2.bmp", 146, 26, {0x00302830}) &&
           SaveLobbyCells(setup + "multisetup_btn_ChatMessEntry_box.bmp", 340, 26, {nBox, nFocus}) &&
           SaveColourSwatch(setup + "multisetup_icon_CivColorGeneric.bmp") &&
           SaveReadyIcon(setup + "multisetup_icon_ready.bmp", DEMO_Rgb(40, 150, 50), u"\u2713") &&
           SaveReadyIcon(setup + "multisetup_icon_NotReady.bmp", DEMO_Rgb(170, 40, 40), u"\u2717") &&
           SaveGeneralSlot(setup + "multisetup_info_slot.bmp", 616, 20, {132, 184, 260, 336, 412, 488, 564}) &&
           // Thirteen pixels high: the army management panel's arrows end above its create-army panel.
           SaveArrowCells(world + "wld_btn_arrowUp.bmp", 24, 13, {nFace, nPressed}, true) &&
           SaveArrowCells(world + "wld_btn_arrowDown.bmp", 24, 13, {nFace, nPressed}, false) &&
           SaveLobbyCells(world + "dlgCityMain_btn_ArmyReFill.bmp", 36, 36, {nFace, nPressed}, u"Fill",
                          LOBBY_TINY_PEN) &&
           SaveLobbyCells(world + "dlgCityMain_btn_ArmyDisband.bmp", 36, 36, {nFace, nPressed}, u"Drop",
                          LOBBY_TINY_PEN) &&
           SaveLobbyCells(world + "dlgCityMain_btn_PortraitHolder_NewGeneral.bmp", 130, 56, {nFace, nPressed}) &&
           SaveLobbyCells(world + "dlgCityMain_icon_PortraitHolder.bmp", 64, 80, {0x00383030}) &&
           WriteRandomPortraits();
}

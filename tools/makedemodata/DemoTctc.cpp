// The deployment screen's demo pictures and texts: the background, the buttons, the detachment arrows and
// delay marks, the slot markers and handles, the unit preview dot, the army formation icons, a map picture
// of each demo battlefield and the default one, the strength frame and bar, the chat boxes, and the
// screen's tooltips and messages.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <span>
#include <string>

#include "DemoData.h"
#include "DemoFieldWater.h"
#include "Graphics/Image.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Units/FormationSet.h"
#include "Platform/FileSystem.h"
#include "System/File.h"

namespace {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
// The map pictures: 30 field units a pixel on the demo fields of 20000 x 16000 (the map's top-left corner
// stands at (33, 187) on the screen).
constexpr int MAP_WIDTH = 600;
constexpr int MAP_HEIGHT = 480;
constexpr uint32_t KEY = 0x00000000;
constexpr SDemoPen MAP_PEN = {"DejaVuSans-Bold.ttf", 18, 0x00E0F0F0, 0x00101010};
constexpr SDemoPen ICON_PEN = {"DejaVuSans-Bold.ttf", 13, 0x00C8F0FF, 0x00101010};

// Button cells side by side: the released face and the pressed one, each framed.
DemoPixelFunction ButtonCells(int nCellWidth, int nHeight, uint32_t nFace, uint32_t nPressed)
{
    return [=](int x, int y) {
        const int cx = x % nCellWidth;
        const bool bFrame = cx < 2 || y < 2 || cx >= nCellWidth - 2 || y >= nHeight - 2;
        return bFrame ? 0x00A0C0D0u : x < nCellWidth ? nFace : nPressed;
    };
}

bool SaveButton(const std::string& path, int nCellWidth, int nHeight, std::u16string_view word,
                const SDemoPen& pen = DEMO_SMALL_BUTTON_PEN)
{
    return DEMO_Save(path, DEMO_Worded(DEMO_Draw(nCellWidth * 2, nHeight,
                                                 ButtonCells(nCellWidth, nHeight, 0x00405870, 0x00283848)),
                                       2, word, pen));
}

// A triangle pointing down (0), up (1), left (2) or right (3) on the colour key; a delay mark has a bar
// across its base.
bool SaveArrow(int nFileId, int nDirection, uint32_t nColour, bool bDelay)
{
    constexpr int SIZE = 24;
    return DEMO_Save(FILE_GetFileName(nFileId), DEMO_Draw(SIZE, SIZE, [=](int x, int y) {
        // Along the arrow (0 at its base) and across it (0 at its axis).
        int along = y, across = x - SIZE / 2;
        if (nDirection == 1) along = SIZE - 1 - y;
        if (nDirection == 2) along = SIZE - 1 - x, across = y - SIZE / 2;
        if (nDirection == 3) along = x, across = y - SIZE / 2;
        const bool bHead = along >= 2 && along < SIZE - 2 && 2 * (across < 0 ? -across : across) < SIZE - 2 - along;
        const bool bBar = bDelay && along >= 1 && along <= 3 && across > -10 && across < 10;
        return x == 0 && y == 0 ? KEY : bHead || bBar ? nColour : KEY;
    }));
}

// A ring on the colour key, a mark in its middle for the headquarters.
bool SaveRing(const std::string& path, uint32_t nColour, bool bCentre)
{
    constexpr int SIZE = 26;
    return DEMO_Save(path, DEMO_Draw(SIZE, SIZE, [=](int x, int y) {
        const int dx = 2 * x - (SIZE - 1), dy = 2 * y - (SIZE - 1);
        const int d2 = dx * dx + dy * dy;
        const bool bRing = d2 <= 24 * 24 && d2 >= 18 * 18;
        const bool bMark = bCentre && d2 <= 6 * 6;
        return bRing || bMark ? nColour : KEY;
    }));
}

// A slot handle: a framed square of its colour with its sign drawn dark: a cross of arrows to move the slot
// (file 323), a broken ring to turn it (324), a triangle to the right for the next division formation (325),
// to the left for the previous one (326).
bool SaveHandle(int nFileId, uint32_t nColour)
{
    constexpr int SIZE = 10;
    const auto sign = [nFileId](double x, double y) {
        const double dx = x - 5, dy = y - 5;
        switch (nFileId) {
        case 323: return (std::abs(dx) <= 1 && std::abs(dy) <= 4) || (std::abs(dy) <= 1 && std::abs(dx) <= 4);
        case 324: {
            const double r2 = dx * dx + dy * dy;
            return r2 >= 4 && r2 <= 12.5 && !(dx > 0 && dy < 0);
        }
        case 325: return x >= 2.5 && x <= 7.5 && std::abs(dy) <= (7.5 - x) * 0.8;
        default: return x >= 2.5 && x <= 7.5 && std::abs(dy) <= (x - 2.5) * 0.8;
        }
    };
    return DEMO_Save(FILE_GetFileName(nFileId), DEMO_Draw(SIZE, SIZE, [=](int x, int y) {
        if (x == 0 || y == 0 || x == SIZE - 1 || y == SIZE - 1) return 0x00F0F0F0u;
        return sign(x + 0.5, y + 0.5) ? 0x00101010u : nColour;
    }));
}

bool WriteBackground()
{
    auto pixel = [](int x, int y) {
        const bool bMapFrame = x >= 28 && x < 638 && y >= 182 && y < 672;
        const bool bPanel = x >= 660 && x < 1010 && y >= 200 && y < 700;
        const bool bStrip = y >= 20 && y < 150 && x >= 20 && x < 1010;
        if (bMapFrame) return 0x00586878u;
        if (bPanel || bStrip) return 0x00303C48u;
        return (x / 32 + y / 32) % 2 ? 0x00201810u : 0x00241C14u;
    };
    const SDemoLettering words[] = {{{660, 150, 350, 40}, DEMO_HEADING_PEN, u"Deployment"}};
    return DEMO_SaveJpeg(FILE_GetFileName(280), DEMO_Lettered(DEMO_Draw(SCREEN_WIDTH, SCREEN_HEIGHT, pixel), words));
}

bool WriteButtons()
{
    return SaveButton(FILE_GetFileName(282), 96, 40, u"Start", DEMO_BUTTON_PEN) &&
           SaveButton(FILE_GetFileName(283), 96, 40, u"Quit", DEMO_BUTTON_PEN) &&
           SaveButton("images\\tctc\\tctc_btn_autodeploy.bmp", 88, 32, u"Auto") &&
           SaveButton("images\\tctc\\tctc_btn_BttlReplay.bmp", 96, 40, u"Record", DEMO_BUTTON_PEN) &&
           SaveButton("images\\tctc\\tctc_btn_delCustArmyFormation.bmp", 88, 32, u"Delete") &&
           SaveButton("images\\tctc\\tctc_btn_Next_General_Arrow.bmp", 26, 26, u"\u25B6") &&
           SaveButton("images\\tctc\\tctc_btn_Prev_General_Arrow.bmp", 26, 26, u"\u25C0");
}

bool WriteMarks()
{
    const uint32_t nStrike = DEMO_Rgb(230, 80, 60), nFaded = DEMO_Rgb(120, 70, 60), nDelay = DEMO_Rgb(80, 160, 230);
    for (int d = 0; d < 4; ++d)
        if (!SaveArrow(284 + d, d, nStrike, false) || !SaveArrow(288 + d, d, nFaded, false)) return false;
    // Delay left, right, up, down.
    const int delays[4] = {2, 3, 1, 0};
    for (int n = 0; n < 4; ++n)
        if (!SaveArrow(292 + n, delays[n], nDelay, true)) return false;
    return SaveRing(FILE_GetFileName(322), DEMO_Rgb(235, 235, 220), false) &&
           SaveRing("images\\tctc\\tctc_icon_HQDivSlot.bmp", DEMO_Rgb(250, 200, 60), true) &&
           SaveRing("images\\tctc\\tctc_icon_ReserveDivSlot.bmp", DEMO_Rgb(120, 180, 250), false) &&
           SaveHandle(323, DEMO_Rgb(60, 200, 80)) && SaveHandle(324, DEMO_Rgb(240, 210, 60)) &&
           SaveHandle(325, DEMO_Rgb(70, 120, 240)) && SaveHandle(326, DEMO_Rgb(180, 90, 220)) &&
           // A unit dot: no dot (never drawn), a unit standing there, an empty place.
           DEMO_Save(FILE_GetFileName(302), DEMO_Draw(12, 4, [](int x, int) {
               return x < 4 ? 0x00000000u : x < 8 ? 0x0060F0FFu : 0x00506070u;
           }));
}

// The numbered army formations as the formations step wrote them (the default file), to draw their layouts.
bool ReadDefaultFormations(CFormationSet& set)
{
    const std::string path = FILE_GetFileName(3725);
    CFile file;
    if (!file.Open(path.c_str(), "rb") || !set.Read(file)) return DEMO_Fail("cannot read %s", path.c_str());
    return true;
}

// A formation's slots seen from above, front up, in the icon's lower part: the headquarters gold, the reserves
// blue, the others white, as the map marks them.
uint32_t FormationDiagramPixel(const CArmyFormation* pFormation, int x, int y)
{
    if (!pFormation) return 0;
    constexpr int LEFT = 8, TOP = 33, WIDTH = 104, HEIGHT = 50;
    // The slots where the map lays them out (widened across the front), for a side facing north.
    const auto slotAt = [pFormation](int i) { return pFormation->GetSlotOffset(i, COrientation(), 1.0f); };
    int nMostX = 1, nMostY = 1;
    for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i) {
        nMostX = std::max(nMostX, std::abs(slotAt(i).x));
        nMostY = std::max(nMostY, std::abs(slotAt(i).y));
    }
    const double dScale = std::min(double(WIDTH / 2) / nMostX, double(HEIGHT / 2) / nMostY);
    for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i) {
        const CPt2i at = slotAt(i);
        const int cx = LEFT + WIDTH / 2 + int(std::lround(at.x * dScale));
        const int cy = TOP + HEIGHT / 2 + int(std::lround(at.y * dScale));
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > 9) continue;
        if (i == 0) return DEMO_Rgb(250, 200, 60);
        return i == 7 || i == 11 ? DEMO_Rgb(120, 180, 250) : DEMO_Rgb(235, 235, 220);
    }
    return 0;
}

// The castle formation whose ring the castle icon draws.
constexpr int CASTLE_ICON_FORMATION_ID = 38;

bool WriteFormationIcons()
{
    static const char16_t* const s_names[] = {u"Default", u"Fish",   u"Wing",  u"Half Moon", u"Circle",
                                              u"Yoke",    u"Geese",  u"Spear", u"Wheel",     u"Tiger",
                                              u"Dragon",  u"Open Wing", u"Custom", u"Castle"};
    static const char* const s_files[] = {"Default", "Fish",   "Wing",  "Half Moon", "Circle", "Yoke",      "Geese",
                                          "Spear",   "Wheel",  "Tiger", "Dragon",    "Open Wing", "Custom", "Castle"};
    CFormationSet set;
    if (!ReadDefaultFormations(set)) return false;
    for (size_t n = 0; n < std::size(s_files); ++n) {
        const int nShade = 40 + 8 * static_cast<int>(n);
        // Formations 1 to 12 and the castle formations (all of one ring) show their layout under the name; the
        // custom icon its name alone.
        const CArmyFormation* pFormation = n < 12  ? set.m_ArmyFormations.FindFirstById(int(n) + 1)
                                           : n == 13 ? set.m_ArmyFormations.FindFirstById(CASTLE_ICON_FORMATION_ID)
                                                     : nullptr;
        if (n == 13 && !pFormation) return DEMO_Fail("the default formations lack castle formation %d", CASTLE_ICON_FORMATION_ID);
        auto pIcon = DEMO_Draw(120, 90, [=](int x, int y) {
            const bool bFrame = x < 2 || y < 2 || x >= 118 || y >= 88;
            if (bFrame) return 0x00A0C0D0u;
            if (const uint32_t nSlot = FormationDiagramPixel(pFormation, x, y)) return nSlot;
            return DEMO_Rgb(nShade, 60, 100 - nShade / 2);
        });
        const SDemoLettering words[] = {{{4, pFormation ? 6 : 30, 112, 26}, ICON_PEN, s_names[n]}};
        if (!DEMO_Save(std::string("images\\tctc\\tctc_icon_Army_Formation_") + s_files[n] + ".bmp",
                       DEMO_Lettered(std::move(pIcon), words)))
            return false;
    }
    return true;
}

bool SaveMap(const std::string& name, int nIndex)
{
    const uint32_t nField = DEMO_Rgb(70 + 12 * (nIndex % 4), 110 + 10 * (nIndex % 3), 60 + 15 * (nIndex % 2));
    auto pMap = DEMO_Draw(MAP_WIDTH, MAP_HEIGHT, [=](int x, int y) {
        const bool bFrame = x < 2 || y < 2 || x >= MAP_WIDTH - 2 || y >= MAP_HEIGHT - 2;
        const bool bGrid = x % 60 == 0 || y % 60 == 0;
        return bFrame ? 0x00C8D8E0u
                      : DEMO_GetFieldLookColour(DEMO_GetMapLook(name, x, y, MAP_WIDTH, MAP_HEIGHT),
                                                bGrid ? nField + 0x00101010u : nField);
    });
    const char16_t* pszLabel = DEMO_GetBattlefieldName(name);
    if (!pszLabel) return DEMO_Fail("the battlefield %s has no name to show", name.c_str());
    // The name stands above the row of detachment markers that the deployment screen lays 30 pixels inside the
    // map's bottom edge (their 24 pixels from 42 to 18 above it), clear of their tops.
    const SDemoLettering words[] = {{{8, MAP_HEIGHT - 74, MAP_WIDTH - 16, 28}, MAP_PEN, pszLabel}};
    return DEMO_Save("images\\tctc\\tctc_" + name + ".bmp", DEMO_Lettered(std::move(pMap), words));
}

bool WriteMaps()
{
    if (!SaveMap("bttl_data_TerrainDataDefault", 0)) return false;
    int nIndex = 1;
    for (const std::string& file : PLAT_FindFiles("terrain\\*.ted"))
        if (!SaveMap(file.substr(0, file.size() - 4), nIndex++)) return false;
    return true;
}

// The strength frame under a portrait, the strength bar's cells (row 0 full, the last row empty) and the
// chat boxes of a battle between two players.
bool WriteStrengthAndChat()
{
    constexpr int BAR_WIDTH = 60, BAR_HEIGHT = 4, BAR_ROWS = 20, BAR_COLUMNS = 5;
    const uint32_t nFull = DEMO_Rgb(90, 210, 90), nEmpty = DEMO_Rgb(40, 40, 40);
    return DEMO_Save("images\\bttl\\interface\\bttl_icon_IfcMoraleStrengthPortraitFrame.bmp",
                     DEMO_Draw(64, 6, [](int x, int y) {
                         return x < 2 || x >= 62 || y >= 4 ? 0x00C0B080u : 0x00181818u;
                     })) &&
           DEMO_Save("images\\bttl\\interface\\bttl_icon_IfcMoraleStrengthBar.bmp",
                     DEMO_Draw(BAR_WIDTH * BAR_COLUMNS, BAR_HEIGHT * BAR_ROWS, [=](int x, int y) {
                         const int nFilled = BAR_WIDTH * (BAR_ROWS - 1 - y / BAR_HEIGHT) / (BAR_ROWS - 1);
                         return x % BAR_WIDTH < nFilled ? nFull : nEmpty;
                     })) &&
           DEMO_Save("Images\\tctc\\tctc_multiplayChatBox.bmp", DEMO_Draw(160, 120, [](int x, int y) {
               const bool bFrame = x < 2 || y < 2 || x >= 158 || y >= 118;
               return x == 0 && y == 0 ? KEY : bFrame ? 0x00A0C0D0u : 0x00202830u;
           })) &&
           DEMO_Save("images\\tctc\\tctc_btn_multiplayChatEntryBox.bmp", DEMO_Draw(2 * 156, 20, [](int x, int y) {
               const int cx = x % 156;
               const bool bFrame = cx < 1 || y < 1 || cx >= 155 || y >= 19;
               return x == 0 && y == 0 ? KEY : bFrame ? 0x00A0C0D0u : x < 156 ? 0x00101418u : 0x00182028u;
           }));
}

const SDemoText s_tctcTexts[] = {
    {"LOCALTEXT_VRS_TOOLTIP_TCTC_RECORD_BATTLE", 200, 0, "Tooltip", nullptr, u"Record the battle"},
    {"LOCALTEXT_VRS_TOOLTIP_TCTC_NEXT_GENERAL_PAGE", 200, 0, "Tooltip", nullptr, u"More generals"},
    {"LOCALTEXT_VRS_TOOLTIP_TCTC_PREV_GENERAL_PAGE", 200, 0, "Tooltip", nullptr, u"The first generals"},
    {"LOCALTEXT_VRS_TOOLTIP_TCTC_AUTODEPLOY", 200, 0, "Tooltip", nullptr, u"Fill the empty slots"},
    {"LOCALTEXT_VRS_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY", 200, 0, "Tooltip", nullptr, u"Change the formation"},
    {"LOCALTEXT_VRS_TOOLTIP_TCTC_SAVE_FORMATION", 200, 0, "Tooltip", nullptr, u"Delete this formation"},
    {"LOCALTEXT_VRS_TOOLTIP_TCTC_DIVISION_SLOT_MARSHAL", 200, 0, "Tooltip", nullptr, u"Headquarters: the lord only"},
    {"LOCALTEXT_VRS_TOOLTIP_TCTC_DIVISION_SLOT_RESERVE", 200, 0, "Tooltip", nullptr, u"Reserve"},
    {"LOCALTEXT_VRS_TOOLTIP_TCTC_DETACHMENT_STRIKE", 200, 0, "Tooltip", nullptr, u"Strike detachment"},
    {"LOCALTEXT_VRS_TOOLTIP_TCTC_DETACHMENT_DELAY", 200, 0, "Tooltip", nullptr, u"Delay detachment"},
    {"LOCALTEXT_VRS_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY_ROTATE", 200, 0, "Tooltip", nullptr, u"Turn the slot"},
    {"LOCALTEXT_VRS_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY_MOVE", 200, 0, "Tooltip", nullptr, u"Move the slot"},
    {"LOCALTEXT_VRS_TCTC_ARMY_FORMATION_DESC_FORMATION_ID", 292, 0, "Default", nullptr, u"Army formation "},
    {"LOCALTEXT_VRS_TCTC_ARMY_FORMATION_DESC_NONE", 292, 0, "Default", nullptr, u"A formation of your own."},
    {"LOCALTEXT_VRS_TCTC_NO_MORE_THAN_MAXGEN_DETACHMENT", 500, 0, "Default", nullptr,
     u"No more generals may be deployed on this field: those left in the list stay out of the battle."},
    {"LOCALTEXT_VRS_TCTC_NO_MORE_THAN_3_DETACHMENT", 500, 0, "Default", nullptr, u"At most three detachments."},
    {"LOCALTEXT_VRS_TCTC_LEFT_STRIKE_DETACH_NOT_ALLOWED", 500, 0, "Default", nullptr,
     u"This field allows no strike on the left."},
    {"LOCALTEXT_VRS_TCTC_RIGHT_STRIKE_DETACH_NOT_ALLOWED", 500, 0, "Default", nullptr,
     u"This field allows no strike on the right."},
    {"LOCALTEXT_VRS_TCTC_LEFT_DELAY_DETACH_NOT_ALLOWED", 500, 0, "Default", nullptr,
     u"This field allows no delay on the left."},
    {"LOCALTEXT_VRS_TCTC_RIGHT_DELAY_DETACH_NOT_ALLOWED", 500, 0, "Default", nullptr,
     u"This field allows no delay on the right."},
    {"LOCALTEXT_VRS_TCTC_MARSHAL_MUST_BE_HQ", 500, 0, "Default", nullptr, u"Only the lord may command the headquarters."},
    {"LOCALTEXT_VRS_TCTC_NO_3D_SUPPORT", 500, 0, "Default", nullptr, u"This computer cannot show the battle."},
    {"LOCALTEXT_VRS_TCTC_DEL_CUST_ARMY_FORMATION", 320, 0, "Default", nullptr, u"Delete this formation of yours?"},
};

} // namespace

std::span<const SDemoText> DEMO_GetTctcTexts()
{
    return {std::begin(s_tctcTexts), std::end(s_tctcTexts)};
}

std::span<const SDemoText> DEMO_GetTwoPlayerBoxTexts()
{
    static const SDemoText s_boxes[] = {
        {"LOCALTEXT_MULTIPLAY_WAITING_FOR_OPPONENT_DN", 500, 0, "Default", nullptr,
         u"Waiting for the other player..."},
        {"LOCALTEXT_MULTIPLAY_GAME_ABORTED", 500, 0, "Default", nullptr,
         u"The other player has gone: the game is over."},
    };
    return {std::begin(s_boxes), std::end(s_boxes)};
}

bool DEMO_WriteTctcScreen()
{
    return WriteBackground() && WriteButtons() && WriteMarks() && WriteFormationIcons() && WriteMaps() &&
           WriteStrengthAndChat();
}

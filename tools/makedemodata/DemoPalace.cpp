// The palace's demo pictures and texts: its background with the map's area, the page tabs, the lists' arrows
// and city headers, the map's mode buttons, switches, mask and markers (every clan's small upright flags, of
// the capital too), the panels' backgrounds and icons, and the labels, tooltips and statuses of the pages.
// A picture another part of the demo data already writes is left as it is.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "DemoData.h"
#include "Graphics/Image.h"
#include "MainCode/WorldMap/WrldClanColors.h"
#include "Platform/PathResolver.h"

namespace {

// Draws the palace's demo pictures in code and hands out its texts. DEMO_WritePalace goes through
// the picture table, then makes the background, the flags and the markers, and stops at the first
// one that fails. A picture starts as a function from a pixel's place to its colour, which
// DEMO_Draw turns into an image for DEMO_Save. The texts take another path: they stay in constant
// tables, which three getters expose as spans. The world map's part has to run before this one,
// because the background is made from the picture it writes.
constexpr uint32_t PALACE_KEY_COLOUR = 0x00000000;
// Dark grey and not black: an edge pixel equal to PALACE_KEY_COLOUR would count as part of the
// colour key.
constexpr uint32_t PALACE_EDGE = 0x00202020;
// Flags are numbered from 0, so the last one is 62. With a plain and a capital picture for each
// number, SavePalaceFlags writes 126 files.
constexpr int PALACE_FLAG_COUNT = 63;
// The world map's picture the palace's map shows shrunk (written by the world map's part before this one).
constexpr const char* PALACE_WORLD_PICTURE = "images\\wrld\\CampaignLong\\wrld_bkgnd_big.bmp";

// A picture of cells (columns x rows), each further cell a shade lighter, with a dark edge and a black colour
// key at every cell's top left.
struct SPalacePicture {
    // Serves both for the test whether the picture is already there and as the name it is saved
    // under.
    const char* pszPath;
    // The size of one cell, not of the whole picture, which is this times the columns and rows. It
    // must not be 0, since PalaceCells divides by it. The width also picks the lettering: below 40
    // pixels the word is written with PALACE_TINY_PEN.
    int nCellWidth;
    int nCellHeight;
    int nColumns;
    int nRows;
    // The colour of the first cell, with red in the lowest byte: 0x00305878 is red 120, green 88,
    // blue 48, a wooden brown. The further cells are worked out from it.
    uint32_t nFace;
    // Rows that leave this out get null, and their cells stay without lettering.
    const char16_t* pszWord = nullptr; // lettered into every cell
};

// The lettering of the map's small mode buttons and switches.
constexpr SDemoPen PALACE_TINY_PEN = {"DejaVuSans-Bold.ttf", 9, 0x00C8F0FF, 0x00101010};

// Each row gives the path, the cell's width and height, the columns and rows, the face colour and
// perhaps a word. The first row therefore makes a picture of 220 by 36 pixels: two cells of 110 by
// 36, the second 30 steps lighter in each colour. When changing a row, keep in mind that the
// numbers describe a single cell; doubling the width for a two-state button would double the
// picture again.
const SPalacePicture PALACE_PICTURES[] = {
    {"images\\cmn\\cmn_btn_blankWooden.bmp", 110, 36, 2, 1, 0x00305878},
    {"images\\wrld\\dlgpalace_icon_PortraitHolder.bmp", 60, 70, 1, 1, 0x00404040},
    {"images\\wrld\\dlgpalace_btn_uparrow.bmp", 24, 24, 2, 1, 0x00607080, u"\u25B2"},
    {"images\\wrld\\dlgpalace_btn_dnarrow.bmp", 24, 24, 2, 1, 0x00607080, u"\u25BC"},
    {"images\\wrld\\dlgPalace_btn_menuItemAction.bmp", 140, 24, 2, 1, 0x00506070},
    {"images\\wrld\\dlgPalace_icon_capital.bmp", 16, 16, 1, 1, 0x0020C0E0},
    {"Images\\cmn\\dlgEventWithOptions_btn_radio.bmp", 16, 16, 2, 1, 0x00808080},
    {"Images\\wrld\\dlgPalace_btn_tinyCheckBox.bmp", 14, 14, 2, 1, 0x00808080},
    {"images\\wrld\\dlgPalace_icon_noGovernorPortraitTiny.bmp", 20, 20, 1, 1, 0x00505050},
    {"images\\wrld\\dlgPalace_icon_noGovernorPortraitMini.bmp", 40, 48, 1, 1, 0x00505050},
    {"images\\cmn\\cmn_icon_GoldRewardStar.bmp", 14, 14, 1, 5, 0x0020B0E0},
    {"images\\cmn\\cmn_icon_MiniGoldRewardStar.bmp", 10, 10, 1, 5, 0x0020B0E0},
    {"images\\cmn\\cmn_icon_JobType.bmp", 16, 16, 15, 1, 0x00604020},
    {"images\\cmn\\cmn_icon_MiniJobType.bmp", 10, 10, 15, 1, 0x00604020},
    {"images\\cmn\\cmn_icon_DivType.bmp", 16, 16, 5, 5, 0x00206040},
    {"images\\cmn\\cmn_icon_bigRuler.bmp", 14, 14, 1, 1, 0x000000C0},
    {"images\\cmn\\cmn_icon_bigSpouse.bmp", 14, 14, 1, 1, 0x00C000C0},
    {"images\\cmn\\cmn_icon_bigChild.bmp", 14, 14, 1, 1, 0x0000C0C0},
    {"images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp", 14, 14, 1, 1, 0x00C0C000},
    {"images\\cmn\\cmn_icon_miniRuler.bmp", 8, 8, 1, 1, 0x000000C0},
    {"images\\cmn\\cmn_icon_miniSpouse.bmp", 8, 8, 1, 1, 0x00C000C0},
    {"images\\cmn\\cmn_icon_miniChild.bmp", 8, 8, 1, 1, 0x0000C0C0},
    {"images\\cmn\\cmn_icon_miniOtherRoyalFamilyMember.bmp", 8, 8, 1, 1, 0x00C0C000},
    {"images\\cmn\\cmn_icon_bigPortraitStatus.bmp", 12, 12, 5, 20, 0x00406080},
    {"images\\wrld\\dlgPalace_btn_sortingName.bmp", 60, 20, 2, 1, 0x00486070},
    {"images\\wrld\\dlgPalace_btn_sortingLeadership.bmp", 60, 20, 2, 1, 0x00486070},
    {"images\\wrld\\dlgPalace_btn_sortingPop.bmp", 60, 20, 2, 1, 0x00486070},
    {"images\\wrld\\dlgPalace_btn_sortingParty.bmp", 60, 20, 2, 1, 0x00486070},
    {"images\\wrld\\dlgPalace_btn_sortingJob.bmp", 60, 20, 2, 1, 0x00486070},
    {"images\\wrld\\dlgPalace_btn_sortingHappiness.bmp", 60, 20, 2, 1, 0x00486070},
    {"images\\wrld\\dlgPalace_btn_sortingCtrlStatus.bmp", 60, 20, 2, 1, 0x00486070},
    // The map's mode buttons, 35 pixels apart (its overlay switches are the world map's own pictures).
    {"images\\wrld\\dlgPalace_btn_MapViewNation.bmp", 34, 26, 2, 1, 0x00806040, u"Clan"},
    {"images\\wrld\\dlgPalace_btn_MapViewCity.bmp", 34, 26, 2, 1, 0x00408060, u"City"},
    {"images\\wrld\\dlgPalace_btn_MapViewGovernor.bmp", 34, 26, 2, 1, 0x00604080, u"Gov"},
    {"images\\wrld\\dlgPalace_btn_MapViewArmies.bmp", 34, 26, 2, 1, 0x00406080, u"Army"},
    {"images\\wrld\\dlgPalace_btn_MapViewTrade.bmp", 34, 26, 2, 1, 0x00606060, u"Deal"},
    {"images\\wrld\\dlgPalace_icon_mainInfoBkgnd.bmp", 200, 84, 1, 1, 0x00303840},
    // The pages' own pictures: the treaties page's ranking panel and buttons, the special items, governor and
    // marriage panels, their rows and column headers.
    {"images\\wrld\\dlgPalace_rankingInterface.bmp", 390, 360, 1, 1, 0x00283440},
    {"images\\wrld\\dlgPalace_btn_makeTreaty.bmp", 130, 40, 2, 1, 0x00306850, u"Make treaty"},
    {"images\\wrld\\dlgPalace_btn_TreatyMode_numCities.bmp", 80, 20, 2, 1, 0x00486070},
    {"images\\wrld\\dlgPalace_btn_TreatyMode_numArmies.bmp", 80, 20, 2, 1, 0x00486070},
    {"images\\wrld\\dlgPalace_bkgnd_Specialitems.BMP", 390, 480, 1, 1, 0x00303830},
    {"images\\wrld\\dlgPalace_bkgnd_Specialitems_portraits.BMP", 390, 200, 1, 1, 0x00383030},
    {"images\\wrld\\dlgPalace_btn_Specialitems.BMP", 360, 20, 2, 1, 0x00405048},
    {"images\\wrld\\dlgPalace_btn_Column_header1.bmp", 180, 20, 2, 1, 0x00486070},
    {"images\\wrld\\dlgPalace_btn_Column_header2.bmp", 180, 20, 2, 1, 0x00486070},
    {"images\\wrld\\dlgPalace_bkgnd_assign_governor_upper.BMP", 390, 470, 1, 1, 0x00303840},
    {"images\\wrld\\dlgPalace_bkgnd_assign_governor_lower.BMP", 390, 180, 1, 1, 0x00383840},
    {"images\\wrld\\dlgPalace_bkgnd_marriage1.BMP", 390, 470, 1, 1, 0x00403038},
    {"images\\wrld\\dlgPalace_bkgnd_marriage2.BMP", 390, 180, 1, 1, 0x00383038},
    {"images\\wrld\\dlgPalace_icon_loyalty.bmp", 14, 14, 1, 1, 0x00A06020},
    {"images\\wrld\\dlgPalace_icon_influence.bmp", 14, 14, 1, 1, 0x0020A060},
    {"images\\wrld\\dlgPalace_icon_satisfaction.bmp", 14, 14, 1, 1, 0x006020A0},
    {"images\\wrld\\dlgPalace_icon_armyUnits.bmp", 14, 14, 1, 1, 0x00A02060},
    {"images\\wrld\\dlgPalace_icon_armyMorale.bmp", 14, 14, 1, 1, 0x0060A020},
    {"images\\wrld\\dlgPalace_icon_armySupply.bmp", 14, 14, 1, 1, 0x002060A0},
    {"images\\wrld\\dlgPalace_icon_mainPlayersInfoBkgnd.bmp", 620, 84, 1, 1, 0x00283038},
    {"images\\wrld\\dlgPalace_btn_cityMode_CityName.bmp", 132, 20, 2, 1, 0x00486070},
    {"images\\wrld\\dlgPalace_btn_cityMode_Governor.bmp", 132, 20, 2, 1, 0x00486070},
    {"images\\wrld\\dlgPalace_btn_cityMode_City-Status.bmp", 80, 20, 2, 1, 0x00486070},
    {"images\\wrld\\dlgPalace_btn_cityMode_No-Of-General.bmp", 56, 20, 2, 1, 0x00486070},
    {"images\\wrld\\dlgPalace_btn_cityMode_Master-Castle.bmp", 110, 20, 2, 1, 0x00486070},
    {"images\\wrld\\dlgPalace_btn_cityMode_food.bmp", 90, 20, 2, 1, 0x00486070},
    {"images\\wrld\\dlgPalace_btn_cityMode_rifle.bmp", 70, 20, 2, 1, 0x00486070},
    {"images\\wrld\\dlgPalace_btn_cityMode_OtherDivTypes.bmp", 70, 20, 2, 1, 0x00486070},
    {"images\\cmn\\cmn_btn_284.bmp", 142, 20, 2, 1, 0x00486070},
    // The ninja list's own headers and the governor candidates' name and city headers.
    {"images\\wrld\\dlgPalace_btn_NinjaMode_skill.bmp", 60, 20, 2, 1, 0x00486070},
    {"images\\wrld\\dlgPalace_btn_NinjaMode_succ_rate.bmp", 70, 20, 2, 1, 0x00486070},
    {"images\\wrld\\dlgPalace_btn_NinjaMode_mission.bmp", 110, 20, 2, 1, 0x00486070},
    {"images\\cmn\\cmn_btn_362.bmp", 181, 20, 2, 1, 0x00486070},
    {"images\\cmn\\cmn_btn_258.bmp", 129, 20, 2, 1, 0x00486070},
    // The special items' kind icons, the picture of an item without one of its own (and its two-cell mini
    // picture) and the bonus icon.
    {"images\\cmn\\SpecialItems\\cmn_specialitems_icon_helmet.bmp", 16, 14, 1, 1, 0x00607080},
    {"images\\cmn\\SpecialItems\\cmn_specialitems_icon_eagle.bmp", 16, 14, 1, 1, 0x00306090},
    {"images\\cmn\\SpecialItems\\cmn_specialitems_icon_book.bmp", 16, 14, 1, 1, 0x00204080},
    {"images\\cmn\\SpecialItems\\cmn_specialitems_icon_horse.bmp", 16, 14, 1, 1, 0x00305030},
    {"images\\cmn\\SpecialItems\\cmn_specialitems_icon_art.bmp", 16, 14, 1, 1, 0x00803060},
    {"images\\cmn\\SpecialItems\\cmn_specialitems_icon_weapon.bmp", 16, 14, 1, 1, 0x00707070},
    {"images\\cmn\\SpecialItems\\cmn_specialitems_icon_drawing.bmp", 16, 14, 1, 1, 0x00408070},
    {"images\\cmn\\specialitems\\cmn_specialitems_Other001.bmp", 100, 80, 1, 1, 0x00405060},
    {"images\\cmn\\specialitems\\cmn_specialitems_Other001Mini.bmp", 40, 40, 2, 1, 0x00405060},
    {"images\\wrld\\dlgpalace_icon_specialitem_bonus_effect.bmp", 14, 14, 1, 1, 0x0020C0C0},
    // The governor move's cost question.
    {"Images\\wrld\\wrld_dlg_bkgnd_treatyOfferWithTopBubble.BMP", 600, 360, 1, 1, 0x00504038},
};

// Used by SavePalacePicture alone; the background, the flags and the markers are drawn without
// asking whether they are there.
bool PalacePictureExists(const char* pszPath)
{
    // With an error code passed in, exists reports a failed lookup as false and does not throw for
    // it, so such a picture is treated as absent and gets drawn.
    std::error_code error;
    return std::filesystem::exists(PLAT_ResolvePath(pszPath, true), error);
}

// Builds the pixel function for one table row. The tests run from the most special pixel to the
// plainest: key corner, edge, face. Their order matters, because the corner also meets the edge's
// condition.
DemoPixelFunction PalaceCells(const SPalacePicture& picture)
{
    // The row is captured by copy, so the returned function does not depend on the reference
    // passed in and can be kept after this call ends.
    return [picture](int x, int y) {
        // The place within the cell, which repeats the corner and the edge in every cell. With
        // cells of 16 by 16, the pixel (33, 17) is at (1, 1) of its cell, just inside the edge.
        const int cx = x % picture.nCellWidth, cy = y % picture.nCellHeight;
        if (cx == 0 && cy == 0) return PALACE_KEY_COLOUR;
        // The edge is one pixel thick on all four sides, so an 8 by 8 icon keeps a face of 6 by 6.
        // Neighbouring cells each have their own, which makes a line two pixels thick between
        // them.
        if (cx == 0 || cy == 0 || cx == picture.nCellWidth - 1 || cy == picture.nCellHeight - 1) return PALACE_EDGE;
        // The column and the row count alike. In a sheet of 16 by 16 cells, the pixel (33, 17)
        // lies in column 2, row 1, and gets 3 * 30 = 90. Column 1, row 2 gets 90 as well, so cells
        // on the same diagonal share a shade and the colour alone does not tell which cell is
        // shown.
        const int nLight = (x / picture.nCellWidth + y / picture.nCellHeight) * 30;
        const uint32_t f = picture.nFace;
        // Takes the face apart from its lowest byte up, in the order red, green, blue. The face
        // 0x00206040 with a light of 90 gives 64 + 90, 96 + 90 and 32 + 90, that is (154, 186,
        // 122). The sums are passed on without a limit here: the last cell of the sheet with 5
        // columns and 20 rows adds (4 + 19) * 30 = 690.
        return DEMO_Rgb(int(f & 0xFF) + nLight, int((f >> 8) & 0xFF) + nLight, int((f >> 16) & 0xFF) + nLight);
    };
}

// Handles one table row: leaves an existing file alone, otherwise draws the cells, letters them if
// the row has a word, and saves.
bool SavePalacePicture(const SPalacePicture& picture)
{
    // An existing file counts as success, so DEMO_WritePalace goes on to the next row. The test
    // cannot tell who wrote the file: one that remains from an earlier run is kept too, even if
    // its row has changed since. Remove it to see the new look.
    if (PalacePictureExists(picture.pszPath)) return true;
    // The whole sheet is drawn in one go; PalaceCells finds the cell from the pixel's place. The
    // 12 by 12 cells in 5 columns and 20 rows make an image of 60 by 240.
    auto pImage = DEMO_Draw(picture.nCellWidth * picture.nColumns, picture.nCellHeight * picture.nRows,
                            PalaceCells(picture));
    // DEMO_Worded takes over the image and gives back the one to save, hence the move and the
    // assignment to the same variable. The arrows (24 pixels wide) and the map's mode buttons (34)
    // get the tiny pen, while the treaty button (130) gets the normal button pen.
    if (picture.pszWord)
        pImage = DEMO_Worded(std::move(pImage), picture.nColumns, picture.pszWord,
                             picture.nCellWidth < 40 ? PALACE_TINY_PEN : DEMO_BUTTON_PEN);
    // A missing image gives false before DEMO_Save is called, and this ends the whole run of
    // DEMO_WritePalace.
    return pImage && DEMO_Save(picture.pszPath, pImage);
}

// The background: dark wood with the map's area (15, 16)-(609, 369) and the pages' area below. The map's area
// shows the campaign's world picture shrunk to it (where the map view places the cities), or land green
// when there is none.
bool SavePalaceBackground()
{
    // The right and bottom bounds are exclusive: 15 + 594 = 609 and 16 + 353 = 369 are the first
    // column and row outside the map. SavePalaceMarkers draws the map's mask with the same 594 by
    // 353 as plain numbers, so a change of the map's size has to be made there too.
    constexpr int MAP_LEFT = 15, MAP_TOP = 16, MAP_WIDTH = 594, MAP_HEIGHT = 353;
    CMyImage world;
    // A picture that fails to load is no error: bWorld becomes false and the map is painted green.
    // The size tests matter as well, because worldPixel limits its coordinates to the width and
    // height less one, which would be -1 for an empty picture.
    const bool bWorld = SUCCEEDED(world.LoadBmp(PLAT_ResolvePath(PALACE_WORLD_PICTURE, true).c_str())) &&
                        world.GetWidth() > 0 && world.GetHeight() > 0;
    // Picks the one world pixel under the centre of each map pixel, without averaging its
    // neighbours; the 0.5 moves from the pixel's corner to its centre. With a world 1188 pixels
    // wide, x = 15 gives 0.5 * 1188 / 594 = 1 and x = 608 gives 593.5 * 2 = 1187, the last column.
    // It is meant for places inside the map's area, since a smaller x would give a negative
    // column.
    const auto worldPixel = [&world](int x, int y) {
        const int wx = static_cast<int>((x - MAP_LEFT + 0.5) * world.GetWidth() / MAP_WIDTH);
        const int wy = static_cast<int>((y - MAP_TOP + 0.5) * world.GetHeight() / MAP_HEIGHT);
        // The scaled place is already below the width and height, as the largest factor is 593.5 /
        // 594; the limit is a guard for the last column and row.
        return world.GetPixelColour(std::min(wx, world.GetWidth() - 1), std::min(wy, world.GetHeight() - 1));
    };
    return DEMO_Save("images\\wrld\\dlgPalace_bkgnd.bmp", DEMO_Draw(1024, 768, [&](int x, int y) {
                         // The map is tested first, the pages' area next, and what is left is
                         // wood. Without a world picture the green has upright stripes 40 pixels
                         // wide, whose red goes 70, 78, 86 and starts again: x = 39 gives 70, x =
                         // 40 gives 78, x = 120 gives 70. The stripes are counted from the
                         // picture's left edge, not the map's, so the first one shows only 25
                         // pixels.
                         if (x >= MAP_LEFT && x < MAP_LEFT + MAP_WIDTH && y >= MAP_TOP && y < MAP_TOP + MAP_HEIGHT)
                             return bWorld ? worldPixel(x, y) : DEMO_Rgb(70 + (x / 40) % 3 * 8, 110, 60);
                         // The pages' area is 1004 by 340 pixels and begins seven rows below the
                         // map's last row, so a strip of wood separates the two.
                         if (x >= 10 && x < 1014 && y >= 376 && y < 716) return DEMO_Rgb(48, 40, 32);
                         return DEMO_Rgb(90, 60, 36);
                     }));
}

// Every flag number's small upright flag (two rows: plain, chosen), the capital's with a gold top.
bool SavePalaceFlags()
{
    // Goes through each number twice, plain and capital, and gives up at the first picture that
    // cannot be saved; those written before it stay.
    for (int nFlag = 0; nFlag < PALACE_FLAG_COUNT; ++nFlag)
        for (bool bCapital : {false, true}) {
            char szPath[128];
            // The number is padded with zeros to three digits, as in
            // cmn_btn_NationFlag007MiniVertical_Capital.bmp. The longest path has 68 characters,
            // well within the buffer.
            std::snprintf(szPath, sizeof szPath, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dMiniVertical%s.bmp",
                          nFlag, bCapital ? "_Capital" : "");
            // The remainder is taken before the 60 is added, so each part lies between 60 and 249,
            // and neither flag colour can equal the black key. Flag 1 gets (113, 157, 89). The
            // multipliers share no factor with 190, so no two of the 63 flags have the same red,
            // or the same green or blue. Keep that in mind when changing them or the 190.
            const uint32_t nFirst = DEMO_Rgb(60 + nFlag * 53 % 190, 60 + nFlag * 97 % 190, 60 + nFlag * 29 % 190);
            // Runs downwards from 250 with other multipliers, so its parts lie between 61 and 250.
            // Flag 1 gets (179, 213, 137) here, and flag 0 is dark grey (60, 60, 60) over near
            // white (250, 250, 250).
            const uint32_t nSecond = DEMO_Rgb(250 - nFlag * 71 % 190, 250 - nFlag * 37 % 190, 250 - nFlag * 113 % 190);
            // Two cells of 16 by 24, one above the other. The drawing function returns at the
            // first match, so a rule further up covers those below it: key, gold, white frame,
            // flag colours.
            if (!DEMO_Save(szPath, DEMO_Draw(16, 48, [&](int x, int y) {
                               const int cy = y % 24;
                               if (x == 0 && cy == 0) return PALACE_KEY_COLOUR;
                               // Comes before the frame on purpose or not, with a visible effect:
                               // on a chosen capital flag the gold covers the frame's top line at
                               // row 1 of the cell, and the white sides begin at row 4.
                               if (bCapital && cy < 4) return DEMO_Rgb(230, 190, 40);
                               // Only the lower cell gets the frame, one pixel in from its border:
                               // columns 1 and 14, and the picture's rows 25 and 46. The lines run
                               // on to the cell's outer border instead of stopping where they
                               // meet.
                               if (y >= 24 && (x == 1 || x == 14 || cy == 1 || cy == 22)) return DEMO_Rgb(255, 255, 255);
                               return cy < 12 ? nFirst : nSecond;
                           })))
                return false;
        }
    return true;
}

// The markers the map recolours from purple to the clan's colour.
bool SavePalaceMarkers()
{
    // Taken from the map's own constant, so the markers carry exactly the purple that the
    // recolouring starts from. The cast keeps the type equal to the other colours: the drawing
    // function below has no written return type, so all its returns must agree.
    const uint32_t nPurple = static_cast<uint32_t>(CWrldClanColors::SOURCE_PURPLE);
    // Makes a pixel function for markers with cells nCell wide. The inner function copies both
    // values, because nCell is gone once the outer one returns.
    const auto purple = [nPurple](int nCell) {
        return [nPurple, nCell](int x, int y) {
            if (x % nCell == 0 && y == 0) return PALACE_KEY_COLOUR;
            // Only the second cell, the columns from nCell to 2 * nCell - 1, gets a white line
            // down its left side and one along its top, each a pixel in. For cells of 16 these are
            // column 17 and row 1.
            if (x / nCell == 1 && (x % nCell == 1 || y == 1)) return DEMO_Rgb(255, 255, 255);
            return nPurple;
        };
    };
    // The army marker is 32 wide and so has two cells, the second with the white lines. The city
    // flag is 16 wide and drawn with the same cell width: it is a single cell, purple but for its
    // key corner. The mask is black all over, the same value as the colour key.
    return DEMO_Save("images\\wrld\\dlgPalace_btn_ArmySmallGeneric.bmp", DEMO_Draw(32, 16, purple(16))) &&
           DEMO_Save("images\\wrld\\dlgPalace_icon_CityNationFlagGeneric.bmp", DEMO_Draw(16, 8, purple(16))) &&
           DEMO_Save("images\\wrld\\dlgPalace_icon_MapMask.bmp", DEMO_Draw(594, 353, [](int, int) { return 0u; }));
}

// Keep the rows' order: some of these texts are known by index, and a row put in between would
// move the ones behind it. New keyed texts are better added at the end of s_palacePageTexts.
const SDemoText s_palaceTexts[] = {
    // The title's words run long: a smaller font keeps them clear of the cities' column.
    {"LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_TITLE_LABEL", 0, 0, "DialogText11", nullptr, u"Title:"},
    {"LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_GOLD_LABEL", 0, 0, "Default", nullptr, u"Gold:"},
    {"LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_SUPPLY_LABEL", 0, 0, "Default", nullptr, u"Supply:"},
    {"LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_CITIES_LABEL", 0, 0, "Default", nullptr, u"Cities:"},
    {"LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_GENS_LABEL", 0, 0, "Default", nullptr, u"Generals:"},
    {"LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_UNITS_LABEL", 0, 0, "Default", nullptr, u"Units:"},
    {"LOCALTEXT_PALACE_MAIN_PLAYERS_INFO_ARMY_LABEL", 0, 0, "Default", nullptr, u"Armies:"},
    {"LOCALTEXT_VRS_PALACE_CITYMODE_TAB1_TITLE", 110, 0, "Default", "CENTRE", u"Government"},
    {"LOCALTEXT_VRS_PALACE_CITYMODE_TAB2_TITLE", 110, 0, "Default", "CENTRE", u"Production"},
    {"LOCALTEXT_VRS_PALACE_CITYMODE_TAB3_TITLE", 110, 0, "Default", "CENTRE", u"Stocks"},
    {"LOCALTEXT_VRS_PALACE_CITYMODE_CITYNAME", 0, 0, "Default", nullptr, u"City"},
    {"LOCALTEXT_VRS_PALACE_CITYMODE_GOVERNOR", 0, 0, "Default", nullptr, u"Governor"},
    {"LOCALTEXT_VRS_PALACE_CITYMODE_STATUS", 0, 0, "Default", nullptr, u"Status"},
    {"LOCALTEXT_VRS_PALACE_CITYMODE_NUM_GENS", 0, 0, "Default", nullptr, u"Gens"},
    {"LOCALTEXT_VRS_PALACE_CITYMODE_MASTER", 0, 0, "Default", nullptr, u"Soldiers"},
    {"LOCALTEXT_VRS_PALACE_CITYMODE_FOOD", 0, 0, "Default", nullptr, u"Food"},
    {"LOCALTEXT_VRS_PALACE_CITYMODE_KSAM", 0, 0, "Default", nullptr, u"Sword"},
    {"LOCALTEXT_VRS_PALACE_CITYMODE_ASHI", 0, 0, "Default", nullptr, u"Spear"},
    {"LOCALTEXT_VRS_PALACE_CITYMODE_YUM", 0, 0, "Default", nullptr, u"Archer"},
    {"LOCALTEXT_VRS_PALACE_CITYMODE_KIS", 0, 0, "Default", nullptr, u"Rider"},
    {"LOCALTEXT_VRS_PALACE_CITYMODE_RIFLE", 0, 0, "Default", nullptr, u"Musket"},
    {"LOCALTEXT_VRS_TOOLTIP_PALACE_CITYMODE_GOVERNOR", 0, 0, "Tooltip", nullptr, u"Who governs the city"},
    {"LOCALTEXT_VRS_TOOLTIP_PALACE_CITYMODE_NUM_GENS", 0, 0, "Tooltip", nullptr, u"Generals in the city"},
    {"LOCALTEXT_VRS_TOOLTIP_PALACE_CITYMODE_MASTER", 0, 0, "Tooltip", nullptr, u"Soldiers and room for them"},
    {"LOCALTEXT_VRS_TOOLTIP_PALACE_CITYMODE_FOOD", 0, 0, "Tooltip", nullptr, u"Food"},
    {"LOCALTEXT_VRS_TOOLTIP_PALACE_CITYMODE_KSAM", 0, 0, "Tooltip", nullptr, u"Swordsmen"},
    {"LOCALTEXT_VRS_TOOLTIP_PALACE_CITYMODE_ASHI", 0, 0, "Tooltip", nullptr, u"Spearmen"},
    {"LOCALTEXT_VRS_TOOLTIP_PALACE_CITYMODE_YUM", 0, 0, "Tooltip", nullptr, u"Archers"},
    {"LOCALTEXT_VRS_TOOLTIP_PALACE_CITYMODE_KIS", 0, 0, "Tooltip", nullptr, u"Riders"},
    {"LOCALTEXT_VRS_TOOLTIP_PALACE_CITYMODE_RIFLE", 0, 0, "Tooltip", nullptr, u"Musketeers"},
    // The questions, known by their keys' indices.
    {"LOCALTEXT_VRS_GPALACE_TRANSFERRING_CONFIRMATION", 0, 0, "Default", nullptr, u"Send them to this city?"},
    {"LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_ASSIGN_USER_TO_ITEM_CONFIRM", 0, 0, "Default", nullptr,
     u"Give him this treasure?"},
    {"LOCALTEXT_VRS_PALACE_VISITEMPEROR_CONFIRM_GIVE_GOLD", 0, 0, "Default", nullptr,
     u"Send the emperor a gift of 1000 gold?"},
    {"LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_CONFIRM_MOVE_GOVERNOR", 0, 0, "Default", nullptr,
     u"Make him governor of this city?"},
    {"LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_CONFIRM_MOVE_RULER", 0, 0, "Default", nullptr,
     u"Shall the ruler himself govern this city?"},
};

// The pages' own displays: the ninja list, the governor candidates and their panel, the special items'
// details, the marriage couple (after every other keyed text: no index moves).
const SDemoText s_palacePageTexts[] = {
    {"LOCALTEXT_VRS_PALACE_NINJA_HEADER_SKILL", 0, 0, "Default", nullptr, u"Skill"},
    {"LOCALTEXT_VRS_PALACE_NINJA_HEADER_SUCC_RATE", 0, 0, "Default", nullptr, u"Record"},
    {"LOCALTEXT_VRS_PALACE_NINJA_HEADER_MISSION", 0, 0, "Default", nullptr, u"Mission"},
    {"LOCALTEXT_VRS_TOOLTIP_SKILL", 0, 0, "Tooltip", nullptr, u"The ninja's skill"},
    {"LOCALTEXT_VRS_TOOLTIP_SUCC_RATE", 0, 0, "Tooltip", nullptr, u"Missions carried out, of all sent on"},
    {"LOCALTEXT_VRS_TOOLTIP_MISSION", 0, 0, "Tooltip", nullptr, u"What the ninja does now"},
    {"LOCALTEXT_VRS_PALACE_NINJAMODE_CURRENT_MISSION_AVAILABLE", 0, 0, "Default", nullptr, u"Ready"},
    {"LOCALTEXT_VRS_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_SPY", 0, 0, "Default", nullptr, u"Spying"},
    {"LOCALTEXT_VRS_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_DAMAGE", 0, 0, "Default", nullptr, u"Sabotage"},
    {"LOCALTEXT_VRS_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_ASSASSINATION", 0, 0, "Default", nullptr, u"Murder"},
    {"LOCALTEXT_VRS_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_RUMOUR", 0, 0, "Default", nullptr, u"Rumours"},
    {"LOCALTEXT_VRS_PALACE_NINJAMODE_CURRENT_MISSION_ARMY_DELAY", 0, 0, "Default", nullptr, u"Delaying"},
    {"LOCALTEXT_VRS_PALACE_NINJAMODE_CURRENT_MISSION_ARMY_FALSE_NEWS", 0, 0, "Default", nullptr, u"False news"},
    {"LOCALTEXT_VRS_PALACE_NINJAMODE_CURRENT_MISSION_ARMY_ASSASSINATION", 0, 0, "Default", nullptr, u"Murder"},
    {"LOCALTEXT_VRS_PALACE_NINJAMODE_CURRENT_MISSION_ARMY_BURN_SUPPLIES", 0, 0, "Default", nullptr, u"Burning stores"},
    {"LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_MODE_NAME", 0, 0, "Default", nullptr, u"Candidate"},
    {"LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_MODE_CITY", 0, 0, "Default", nullptr, u"Governs"},
    {"LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_MODE_STATUS", 0, 0, "Default", nullptr, u"Where"},
    {"LOCALTEXT_VRS_TOOLTIP_PALACE_ASSIGN_GOVERNOR_MODE_CANDIDATE_NAME", 0, 0, "Tooltip", nullptr, u"Who may govern"},
    {"LOCALTEXT_VRS_TOOLTIP_PALACE_ASSIGN_GOVERNOR_MODE_CITY", 0, 0, "Tooltip", nullptr, u"The city he governs now"},
    {"LOCALTEXT_VRS_TOOLTIP_PALACE_ASSIGN_GOVERNOR_MODE_STATUS", 0, 0, "Tooltip", nullptr, u"Where he is"},
    {"LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_MODE_POPULARITY", 0, 0, "Default", nullptr, u"Popularity"},
    {"LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_MODE_POL_SKILL", 0, 0, "Default", nullptr, u"Politics"},
    {"LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_MODE_LOYALTY", 0, 0, "Default", nullptr, u"Loyalty"},
    {"LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_MODE_AGE", 0, 0, "Default", nullptr, u"Age"},
    {"LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_SPECIALITEM_NAME", 0, 0, "Default", nullptr, u"Treasure"},
    {"LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_SPECIALITEM_OWNER", 0, 0, "Default", nullptr, u"Holder"},
    {"LOCALTEXT_VRS_TOOLTIP_PALACE_SPECIAL_ITEM_MODE_NAME", 0, 0, "Tooltip", nullptr, u"The clan's treasures"},
    {"LOCALTEXT_VRS_TOOLTIP_PALACE_SPECIAL_ITEM_MODE_OWNER", 0, 0, "Tooltip", nullptr, u"Who holds it"},
    {"LOCALTEXT_VRS_TOOLTIP_PALACE_SPECIAL_ITEM_SEE_ENTIRE_DESCRIPTION", 0, 0, "Tooltip", nullptr, u"Read it all"},
    {"LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_CAVALRY_SKILL", 0, 0, "Default", nullptr,
     u"Raises the skill leading riders"},
    {"LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_POPULARITY", 0, 0, "Default", nullptr,
     u"Raises the popularity"},
    {"LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_COMBAT_SKILL", 0, 0, "Default", nullptr,
     u"Raises the combat skill"},
    {"LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_LEADERSHIP", 0, 0, "Default", nullptr,
     u"Raises the leadership"},
    {"LOCALTEXT_VRS_PALACE_SPECIALITEMSMODE_BONUS_INCREASES_EDUCATION", 0, 0, "Default", nullptr, u"Teaches the young"},
    {"LOCALTEXT_VRS_PALACE_MARRIAGEMODE_ROYAL_FAMILY_MEMBER_NAME", 0, 0, "Default", nullptr, u"Family"},
    {"LOCALTEXT_VRS_PALACE_MARRIAGEMODE_ROYAL_FAMILY_MEMBER_SPOUSE", 0, 0, "Default", nullptr, u"Spouse"},
    {"LOCALTEXT_VRS_TOOLTIP_PALACE_MARRIAGE_MODE_NAME", 0, 0, "Tooltip", nullptr, u"The ruling family"},
    {"LOCALTEXT_VRS_TOOLTIP_PALACE_MARRIAGE_MODE_SPOUSE", 0, 0, "Tooltip", nullptr, u"Whom they married"},
    {"LOCALTEXT_DEMO_PALACE_ITEM_BOOK", 0, 0, "Default", nullptr,
     u"Forty chapters on the art of war, copied by hand in the old capital, each with a commentary longer than "
     u"the chapter it explains."},
};

// These texts are tied to a fixed number rather than to their place in the table. The number
// stands twice in each row, first as the index and again at the end of the key, so both must be
// changed together. The rows rise by number, with gaps, which makes a number used twice easy to
// spot.
const SDemoIndexedText s_palaceIndexedTexts[] = {
    {2723, {"LOCALTEXT_DEMO_PALACE_2723", 0, 0, "Tooltip", nullptr, u"Clan colours"}},
    {2724, {"LOCALTEXT_DEMO_PALACE_2724", 0, 0, "Tooltip", nullptr, u"Relations to the clan"}},
    {2749, {"LOCALTEXT_DEMO_PALACE_2749", 0, 0, "Tooltip", nullptr, u"Popularity"}},
    {2750, {"LOCALTEXT_DEMO_PALACE_2750", 0, 0, "Tooltip", nullptr, u"Troops"}},
    {2751, {"LOCALTEXT_DEMO_PALACE_2751", 0, 0, "Tooltip", nullptr, u"Morale"}},
    {2987, {"LOCALTEXT_DEMO_PALACE_2987", 0, 0, "Tooltip", nullptr, u"Whole clans"}},
    {2988, {"LOCALTEXT_DEMO_PALACE_2988", 0, 0, "Tooltip", nullptr, u"One city"}},
    {2989, {"LOCALTEXT_DEMO_PALACE_2989", 0, 0, "Tooltip", nullptr, u"Governors"}},
    {2990, {"LOCALTEXT_DEMO_PALACE_2990", 0, 0, "Tooltip", nullptr, u"Armies"}},
    {2991, {"LOCALTEXT_DEMO_PALACE_2991", 0, 0, "Tooltip", nullptr, u"Trade"}},
    {2998, {"LOCALTEXT_DEMO_PALACE_2998", 0, 0, "Default", nullptr, u"Persons:"}},
    {3031, {"LOCALTEXT_DEMO_PALACE_3031", 0, 0, "Tooltip", nullptr, u"Political skill"}},
    {3403, {"LOCALTEXT_DEMO_PALACE_3403", 0, 0, "Default", nullptr, u"Persons"}},
    {3405, {"LOCALTEXT_DEMO_PALACE_3405", 0, 0, "Default", nullptr, u"Marriage"}},
    {3406, {"LOCALTEXT_DEMO_PALACE_3406", 0, 0, "Default", nullptr, u"Ninja"}},
    {3407, {"LOCALTEXT_DEMO_PALACE_3407", 0, 0, "Default", nullptr, u"Cities"}},
    {3408, {"LOCALTEXT_DEMO_PALACE_3408", 0, 0, "Default", nullptr, u"Items"}},
    {3498, {"LOCALTEXT_DEMO_PALACE_3498", 0, 0, "Default", nullptr, u"Cities:"}},
    {3501, {"LOCALTEXT_DEMO_PALACE_3501", 0, 0, "Default", nullptr, u"Unrest"}},
    {3502, {"LOCALTEXT_DEMO_PALACE_3502", 0, 0, "Default", nullptr, u"Siege"}},
    {3503, {"LOCALTEXT_DEMO_PALACE_3503", 0, 0, "Default", nullptr, u"Famine"}},
    {3504, {"LOCALTEXT_DEMO_PALACE_3504", 0, 0, "Default", nullptr, u"Calm"}},
    {3548, {"LOCALTEXT_DEMO_PALACE_3548", 0, 0, "Default", nullptr, u"Treaties"}},
    {3718, {"LOCALTEXT_DEMO_PALACE_3718", 0, 0, "Default", nullptr, u"Husband"}},
    {3719, {"LOCALTEXT_DEMO_PALACE_3719", 0, 0, "Default", nullptr, u"Wife"}},
    {3720, {"LOCALTEXT_DEMO_PALACE_3720", 0, 0, "Default", nullptr, u"Relation"}},
    {3778, {"LOCALTEXT_DEMO_PALACE_3778", 0, 0, "Default", nullptr, u"Emperor"}},
    {3846, {"LOCALTEXT_DEMO_PALACE_3846", 0, 0, "Tooltip", nullptr, u"Loyalty"}},
    {3847, {"LOCALTEXT_DEMO_PALACE_3847", 0, 0, "Tooltip", nullptr, u"Supply"}},
};

} // namespace

// The span points straight into the constant table, which lives as long as the program, so the
// caller has nothing to free and the view stays valid.
std::span<const SDemoText> DEMO_GetPalaceTexts()
{
    return {std::begin(s_palaceTexts), std::end(s_palaceTexts)};
}

// Kept apart from DEMO_GetPalaceTexts so that the caller can put these texts behind all other
// keyed ones.
std::span<const SDemoText> DEMO_GetPalacePageTexts()
{
    return {std::begin(s_palacePageTexts), std::end(s_palacePageTexts)};
}

// Its elements pair a text with its index, so they are of another type than those of the other two
// getters and cannot be joined to them.
std::span<const SDemoIndexedText> DEMO_GetPalaceIndexedTexts()
{
    return {std::begin(s_palaceIndexedTexts), std::end(s_palaceIndexedTexts)};
}

// True only if every picture is in place, whether drawn now or found there. After a failure the
// files already written stay.
bool DEMO_WritePalace()
{
    for (const SPalacePicture& picture : PALACE_PICTURES)
        if (!SavePalacePicture(picture)) return false;
    // The calls run from left to right and each one only if those before it succeeded, so a
    // background that cannot be saved also means no flags and no markers.
    return SavePalaceBackground() && SavePalaceFlags() && SavePalaceMarkers();
}

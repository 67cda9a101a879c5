// Demo pictures of the world map's panels (each with the grid its image set reads), and the panels' and
// talk texts.
#include <iterator>
#include <string>

#include "DemoData.h"
#include "Graphics/Image.h"
#include "MainCode/Shell/FileDefs.h"

namespace {

// Draws the pictures of the world map's panels, icons and buttons, and holds the labels and talk
// lines that go with them. A table gives each picture's path, cell size, grid, face colour and
// optional word. The writer first saves plain cells for each row, drawing a worded button again at
// once, then goes back to the city status frames and last to the army control button. These later
// steps return to paths already written, so their order decides what is left on disk. The first
// failure ends the run with false. The texts do not pass through the writer: they are handed out
// as a view of a constant table.
constexpr uint32_t WORLD_PANELS_KEY_COLOUR = 0x00FF00FF;

// One picture of the table. Its size in pixels is the cell size times the grid: a 40 x 24 cell in
// 1 row and 2 columns makes an 80 x 24 picture.
struct SPanelPicture {
    const char* pszPath;
    int nCellWidth;
    int nCellHeight;
    // A row with a word must have 1 here, because WordPanelButton draws a single row of cells
    // whatever this says.
    int nRows;
    int nColumns;
    // The colour of the first column. Each further column adds 0x10 to all three channels, so a
    // channel needs room for that: 0xF0 in a picture of two columns would carry into its
    // neighbour.
    uint32_t nFace;
    const char16_t* pszWord = nullptr;   // the word a button shows in each cell
};

// The order matters little, as each path occurs once. The grid must agree with what the image set
// reads, or its cells are cut in the wrong places. The row for ArmyMenuArmyCtrlType has no word
// because DEMO_WriteWorldPanels draws that button again at its end.
const SPanelPicture s_pictures[] = {
    {"images\\wrld\\wrld_icon_armyinterface1.bmp", 614, 169, 1, 1, 0x00304050},
    {"images\\options\\options_btn_MenuItem_small.bmp", 60, 16, 1, 2, 0x00203040},
    {"images\\wrld\\wrld_icon_symbol_units.BMP", 20, 20, 1, 1, 0x00406080},
    {"images\\wrld\\wrld_icon_symbol_moral.BMP", 20, 20, 1, 1, 0x00408060},
    {"images\\wrld\\wrld_icon_symbol_supply.BMP", 20, 20, 1, 1, 0x00806040},
    {"images\\wrld\\wrld_icon_symbol_Hinfantry.BMP", 20, 20, 1, 1, 0x00604080},
    {"images\\wrld\\wrld_icon_symbol_Linfantry.BMP", 20, 20, 1, 1, 0x00804060},
    {"images\\wrld\\wrld_icon_symbol_archer.BMP", 20, 20, 1, 1, 0x00608040},
    {"images\\wrld\\wrld_icon_symbol_rifle.BMP", 20, 20, 1, 1, 0x00404080},
    {"images\\wrld\\wrld_icon_symbol_cavalry.BMP", 20, 20, 1, 1, 0x00804040},
    {"images\\wrld\\wrld_icon_symbol_Hinfantry_tiny.BMP", 12, 12, 1, 1, 0x00604080},
    {"images\\wrld\\wrld_icon_symbol_Linfantry_tiny.BMP", 12, 12, 1, 1, 0x00804060},
    {"images\\wrld\\wrld_icon_symbol_archer_tiny.BMP", 12, 12, 1, 1, 0x00608040},
    {"images\\wrld\\wrld_icon_symbol_rifle_tiny.BMP", 12, 12, 1, 1, 0x00404080},
    {"images\\wrld\\wrld_icon_symbol_cavalry_tiny.BMP", 12, 12, 1, 1, 0x00804040},
    {"images\\wrld\\wrld_icon_city_religion_christian.bmp", 24, 18, 1, 1, 0x00A0A0F0},
    {"images\\wrld\\wrld_icon_city_religion_ikkoshu_buddhism.bmp", 24, 18, 1, 1, 0x0060C0F0},
    {"images\\wrld\\wrld_icon_city_religion_shintoism.bmp", 24, 18, 1, 1, 0x00F0C060},
    {"images\\wrld\\wrld_icon_CityStatusAreaFrame_citymanagement.bmp", 614, 230, 1, 1, 0x00283848},
    {"images\\wrld\\wrld_icon_CityStatusAreaFrame.bmp", 614, 169, 1, 1, 0x00385868},
    {"images\\wrld\\wrld_icon_CityStatusAreaFrame_Genetic1.BMP", 614, 169, 1, 1, 0x00386858},
    {"images\\wrld\\wrld_icon_CityStatusAreaFrame_Genetic2.BMP", 614, 169, 1, 1, 0x00586838},
    {"images\\wrld\\wrld_icon_CityStatusAreaFrame_Kishiwada.BMP", 614, 169, 1, 1, 0x00485868},
    {"images\\wrld\\wrld_icon_CityStatusAreaFrame_Azuchi.BMP", 614, 169, 1, 1, 0x00684858},
    {"images\\wrld\\wrld_icon_CityStatusAreaFrame_Nagoya.BMP", 614, 169, 1, 1, 0x00586848},
    {"images\\wrld\\wrld_icon_CityStatusAreaFrame_Kiyosu.BMP", 614, 169, 1, 1, 0x00485848},
    {"images\\wrld\\wrld_icon_CityStatusAreaFrame_Odawara.BMP", 614, 169, 1, 1, 0x00584868},
    {"images\\wrld\\wrld_btn_city_attack.bmp", 40, 24, 1, 2, 0x002040A0},
    {"images\\wrld\\wrld_btn_city_defense.bmp", 40, 24, 1, 2, 0x00A04020},
    {"images\\wrld\\wrld_btn_city_manualcontrol.bmp", 40, 24, 1, 2, 0x0040A020},
    {"images\\wrld\\wrld_btn_City_Management.bmp", 50, 24, 1, 2, 0x00505080, u"City"},
    {"images\\wrld\\wrld_btn_Army_Management.bmp", 50, 24, 1, 2, 0x00508050, u"Army"},
    {"images\\wrld\\wrld_btn_ArmyMenuMove.bmp", 40, 30, 1, 2, 0x00604830, u"Move"},
    {"images\\wrld\\wrld_btn_ArmyMenuHold.bmp", 40, 30, 1, 2, 0x00604830, u"Fort"},
    {"images\\wrld\\wrld_btn_ArmyMenuReturnHome.bmp", 40, 30, 1, 2, 0x00604830, u"Home"},
    {"images\\wrld\\wrld_btn_ArmyMenuDisband.bmp", 40, 30, 1, 2, 0x00604830, u"Disb."},
    {"images\\wrld\\wrld_btn_ArmyMenuMoveArea.bmp", 40, 30, 1, 2, 0x00486030, u"Area"},
    {"images\\wrld\\wrld_btn_ArmyMenuAttackArea.bmp", 40, 30, 1, 2, 0x00486030, u"Def"},
    {"images\\wrld\\wrld_btn_ArmyMenuShowSupply.bmp", 40, 30, 1, 2, 0x00486030, u"Supp"},
    {"images\\wrld\\wrld_btn_ArmyMenuShowPath.bmp", 40, 30, 1, 2, 0x00486030, u"Path"},
    {"images\\wrld\\wrld_btn_ArmyMenuArmyCtrlType.bmp", 40, 30, 1, 2, 0x00304860},
    {"images\\wrld\\wrld_btn_ArmyMenuRefill.bmp", 40, 30, 1, 2, 0x00304860, u"Refill"},
    {"images\\wrld\\wrld_btn_MultipleArmiesCycleBack.bmp", 40, 30, 1, 2, 0x00304860, u"Prev"},
    {"images\\wrld\\wrld_btn_MultipleArmiesCycle.bmp", 40, 30, 1, 2, 0x00304860, u"Next"},
};

// Cells of one face with a dark edge; pixel (0, 0) holds the key colour.
bool WorldPanelsSaveCells(const std::string& path, int nCellWidth, int nCellHeight, int nRows, int nColumns, uint32_t nFace)
{
    const int nWidth = nCellWidth * nColumns;
    const int nHeight = nCellHeight * nRows;
    CMyImage image;
    // Height comes before width here. The third argument is the bytes of one line, three for each
    // pixel, rounded up to a multiple of 4: a width of 614 gives 1842, rounded to 1844.
    if (FAILED(image.Create(nHeight, nWidth, (nWidth * 3 + 3) / 4 * 4, IMAGE_FORMAT_BGR24)))
        return DEMO_Fail("cannot make a picture for %s", path.c_str());
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            const int cx = x % nCellWidth;
            const int cy = y % nCellHeight;
            // The edge is tested inside the cell, not the picture, so neighbouring cells each have
            // their own: with cells 40 wide, both x = 39 and x = 40 are dark.
            const bool bEdge = cx == 0 || cy == 0 || cx == nCellWidth - 1 || cy == nCellHeight - 1;
            // Column 0 keeps the face colour and column 1 is a step lighter, which tells a
            // button's two states apart: 0x00203040 becomes 0x00304050. Rows do not change the
            // shade.
            const uint32_t nShade = static_cast<uint32_t>((x / nCellWidth) * 0x101010);
            image.SetPixel(x, y, bEdge ? 0x00101010 : nFace + nShade);
        }
    // This has to follow the loop, which gives the corner the edge colour. The key is set in the
    // first cell alone, not in the corner of each cell.
    image.SetPixel(0, 0, WORLD_PANELS_KEY_COLOUR);
    if (!DEMO_PrepareFile(path)) return false;
    // Save takes the mapped name, while DEMO_PrepareFile and the messages get the path as the
    // table spells it.
    if (FAILED(image.Save(FILE_MapFileName(path).c_str()))) return DEMO_Fail("cannot write %s", path.c_str());
    return true;
}

// A button's cells drawn again with its word in each.
bool WordPanelButton(const SPanelPicture& picture)
{
    constexpr SDemoPen PEN = {"DejaVuSansCondensed-Bold.ttf", 11, 0x00C8F0FF, 0x00101010};
    const int nWidth = picture.nCellWidth * picture.nColumns;
    // Repeats the colour rule of WorldPanelsSaveCells for one row, so y needs no remainder. A
    // change to the edge or shade there must be made here too, or worded and plain buttons will
    // differ.
    auto pImage = DEMO_Draw(nWidth, picture.nCellHeight, [&](int x, int y) {
        // The key test comes first, since the corner also counts as edge. Without a stated return
        // type, both returns must give the same type, here uint32_t.
        if (x == 0 && y == 0) return WORLD_PANELS_KEY_COLOUR;
        const int cx = x % picture.nCellWidth;
        const bool bEdge = cx == 0 || y == 0 || cx == picture.nCellWidth - 1 || y == picture.nCellHeight - 1;
        return bEdge ? 0x00101010u : picture.nFace + static_cast<uint32_t>(x / picture.nCellWidth) * 0x00101010u;
    });
    // Saves over the plain picture of the same path. The word must not be null, which the caller
    // checks.
    return DEMO_Save(picture.pszPath, DEMO_Worded(std::move(pImage), picture.nColumns, picture.pszWord, PEN));
}

// The troop names stand twice, under the CITY_INFO and the CITY_MANAGEMENT keys, with the same
// word in both; change them together.
const SDemoText s_panelTexts[] = {
    {"LOCALTEXT_VRS_WRLD_ARMYMENU_MONTHTAG", 0, 0, "Default", nullptr, u"months"},
    {"LOCALTEXT_VRS_CITY_INFO_NATION_LABEL", 0, 0, "Default", nullptr, u"Clan"},
    {"LOCALTEXT_VRS_CITY_INFO_GOVERNOR_LABEL", 0, 0, "Default", nullptr, u"Governor"},
    {"LOCALTEXT_VRS_CITY_INFO_GOLD_LABEL", 0, 0, "Default", nullptr, u"Gold"},
    {"LOCALTEXT_VRS_CITY_INFO_GENERALS_LABEL", 0, 0, "Default", nullptr, u"Generals"},
    {"LOCALTEXT_VRS_CITY_INFO_ARMIES_LABEL", 0, 0, "Default", nullptr, u"Armies"},
    {"LOCALTEXT_VRS_CITY_INFO_SUPPLIES_LABEL", 0, 0, "Default", nullptr, u"Supplies"},
    {"LOCALTEXT_VRS_CITY_INFO_ASHIGARU_LABEL", 0, 0, "Default", nullptr, u"Spearmen"},
    {"LOCALTEXT_VRS_CITY_INFO_KSAMURAI_LABEL", 0, 0, "Default", nullptr, u"Swordsmen"},
    {"LOCALTEXT_VRS_CITY_INFO_YUMI_LABEL", 0, 0, "Default", nullptr, u"Archers"},
    {"LOCALTEXT_VRS_CITY_INFO_TEPPO_LABEL", 0, 0, "Default", nullptr, u"Musketeers"},
    {"LOCALTEXT_VRS_CITY_INFO_KISHI_LABEL", 0, 0, "Default", nullptr, u"Riders"},
    {"LOCALTEXT_VRS_CITY_MANAGEMENT_ASHIGARU_LABEL", 0, 0, "Default", nullptr, u"Spearmen"},
    {"LOCALTEXT_VRS_CITY_MANAGEMENT_KSAMURAI_LABEL", 0, 0, "Default", nullptr, u"Swordsmen"},
    {"LOCALTEXT_VRS_CITY_MANAGEMENT_YUMI_LABEL", 0, 0, "Default", nullptr, u"Archers"},
    {"LOCALTEXT_VRS_CITY_MANAGEMENT_KISHI_LABEL", 0, 0, "Default", nullptr, u"Riders"},
    {"LOCALTEXT_VRS_CITY_MANAGEMENT_TEPPO_LABEL", 0, 0, "Default", nullptr, u"Musketeers"},
    {"LOCALTEXT_VRS_CITY_MANAGEMENT_ARMY_LABEL", 0, 0, "Default", nullptr, u"Army"},
    {"LOCALTEXT_VRS_CITY_MANAGEMENT_RESERVE_ARMY_LABEL", 0, 0, "Default", nullptr, u"Reserve"},
    {"LOCALTEXT_VRS_CITY_MANAGEMENT_MAX_ARMY_LABEL", 0, 0, "Default", nullptr, u"Limit"},
    {"LOCALTEXT_VRS_CITY_MANAGEMENT_RECRUIT_RATE_LABEL", 0, 0, "Default", nullptr, u"Recruits"},
    {"LOCALTEXT_VRS_CITY_MANAGEMENT_MODIFIER_LABEL", 0, 0, "Default", nullptr, u"Bonus"},
    {"LOCALTEXT_VRS_CITY_MANAGEMENT_SUPPLIES_LABEL", 0, 0, "Default", nullptr, u"Supplies"},
    {"LOCALTEXT_VRS_CITY_MANAGEMENT_MAX_SUPPLIES_LABEL", 0, 0, "Default", nullptr, u"Limit"},
    {"LOCALTEXT_VRS_CITY_MANAGEMENT_PRODUCTION_RATE_LABEL", 0, 0, "Default", nullptr, u"Harvest"},
    {"LOCALTEXT_VRS_CMN_TALK_C_GENETIC_COMPLAIN", 320, 0, "Default", nullptr, u"I am not content, my lord."},
    {"LOCALTEXT_VRS_CMN_TALK_C_NOT_ENOUGH_REWARD", 320, 0, "Default", nullptr,
     u"My service has gone unrewarded for too long."},
    {"LOCALTEXT_CMN_TALK_C_WEAK_RULER", 320, 0, "Default", nullptr, u"The people whisper that our ruler is weak."},
};

} // namespace

// The span points into the constant table, so it stays valid for the whole run and the caller
// frees nothing.
std::span<const SDemoText> DEMO_GetWorldPanelTexts()
{
    return {std::begin(s_panelTexts), std::end(s_panelTexts)};
}

// Pictures saved before a failure stay on disk; nothing is rolled back. Running it again writes
// them all anew.
bool DEMO_WriteWorldPanels()
{
    // The plain save must come before the word, as both write the same file. A row without a word
    // stops at the null test and keeps its plain cells.
    for (const SPanelPicture& picture : s_pictures)
        if (!WorldPanelsSaveCells(picture.pszPath, picture.nCellWidth, picture.nCellHeight, picture.nRows, picture.nColumns,
                       picture.nFace) ||
            (picture.pszWord && !WordPanelButton(picture)))
            return false;
    // The cities' status frames (not the frame without a city) show a view of the city at their top left.
    for (const SPanelPicture& picture : s_pictures) {
        const std::string path = picture.pszPath;
        // The prefix ends in an underscore, which leaves out CityStatusAreaFrame.bmp. The
        // citymanagement frame does have the prefix and needs the second test. Both tests heed
        // upper and lower case, so a new city's row must spell the prefix exactly so.
        if (path.rfind("images\\wrld\\wrld_icon_CityStatusAreaFrame_", 0) != 0 || path.find("citymanagement") != std::string::npos)
            continue;
        if (!DEMO_WriteCityStatusFrame(path, picture.nCellWidth, picture.nCellHeight, picture.nFace, WORLD_PANELS_KEY_COLOUR))
            return false;
    }
    // The army control button carries its word: an army is led by the computer until the player takes it.
    constexpr int CONTROL_WIDTH = 40, CONTROL_HEIGHT = 30;
    // Two cells of 40 x 30, the same size, grid and face colour as this button's row in
    // s_pictures. The numbers are repeated here, so a change to that row must be made here as
    // well.
    auto pControl = DEMO_Draw(2 * CONTROL_WIDTH, CONTROL_HEIGHT, [](int x, int y) {
        const int cx = x % CONTROL_WIDTH;
        const bool bEdge = cx == 0 || y == 0 || cx == CONTROL_WIDTH - 1 || y == CONTROL_HEIGHT - 1;
        if (x == 0 && y == 0) return WORLD_PANELS_KEY_COLOUR;
        // The first cell's face is 0x00304860 and the second's 0x00405870.
        return bEdge ? 0x00101010u : 0x00304860u + static_cast<uint32_t>(x / CONTROL_WIDTH) * 0x00101010u;
    });
    // Must come after the loop over s_pictures, which saves this path without a word and would
    // otherwise wipe out the one drawn here.
    if (!DEMO_Save("images\\wrld\\wrld_btn_ArmyMenuArmyCtrlType.bmp",
                   DEMO_Worded(std::move(pControl), 2, u"Cmd", DEMO_SMALL_BUTTON_PEN)))
        return false;
    return true;
}

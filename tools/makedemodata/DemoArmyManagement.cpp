// The army management panel's demo pictures and texts: the frame that slides up beside the other bottom
// panels, its tabs, list background, column headers, person row and status icons, the create-army panel
// with its marshal button, the division editor box and its slider, the city's army icon, and
// the labels, tooltips and messages of the panel, the composition and the map's clicks.
#include <algorithm>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "DemoData.h"
#include "Graphics/Image.h"
#include "Math/Rect.h"

namespace {

constexpr uint32_t ARMY_PANEL_KEY_COLOUR = 0x00FF00FF;
constexpr uint32_t ARMY_PANEL_EDGE_COLOUR = 0x00202830;
constexpr int HEADER_HEIGHT = 20;
constexpr uint32_t HEADER_FACE = 0x00486070;
constexpr int NOTICE_WIDTH = 470;

// A picture of cells side by side: the first cell's face, each further cell a shade lighter (a pressed or
// chosen look), a dark edge and a key-coloured corner in every cell; a word drawn into each cell when given.
struct SArmyPanelPicture {
    const char* pszPath;
    int nCellWidth;
    int nCellHeight;
    int nCells;
    uint32_t nFace;
    const char16_t* pszWord;
};

// The frame (614 x 540) stands at x 410 and slides up by its height to y 228: the tabs at (11, 13), the list
// background at (11, 37) with twelve 20-pixel rows from its y 28 under the 20-pixel headers at its y 8, the
// scroll arrows at y 310, the create-army panel at (11, 323) with the marshal, OK and cancel buttons at x 410,
// 435 and 507, the city's army icons from (423, 398) and the division editor at (12, 428) below them (drawn
// below, with its kind buttons).
const SArmyPanelPicture ARMY_PANEL_PICTURES[] = {
    {"images\\wrld\\Wrld_icon_create_army_interface.BMP", 614, 540, 1, 0x00283848, nullptr},
    {"images\\wrld\\dlgArmyManagement_tab_top.BMP", 120, 24, 2, 0x00586878, nullptr},
    {"images\\wrld\\dlgArmyManagement_tab_bkgrnd.BMP", 596, 272, 1, 0x00384858, nullptr},
    {"images\\cmn\\cmn_info_slot.bmp", 585, 20, 2, 0x00303C48, nullptr},
    {"images\\wrld\\wrld_icon_personSpecialAblEscFrmBttl.bmp", 32, 14, 1, 0x00806020, nullptr},
    {"images\\wrld\\wrld_icon_personSpecialAblDev.bmp", 32, 14, 1, 0x00208060, nullptr},
    {"images\\wrld\\wrld_icon_personSpecialAblTctc.bmp", 32, 14, 1, 0x00602080, nullptr},
    {"images\\wrld\\wrld_icon_personSpecialAblScout.bmp", 32, 14, 1, 0x00808020, nullptr},
    {"images\\wrld\\wrld_icon_personSpecialAblMorale.bmp", 32, 14, 1, 0x00208080, nullptr},
    {"images\\wrld\\wrld_icon_personSpecialAblFear.bmp", 32, 14, 1, 0x00802080, nullptr},
    {"images\\wrld\\wrld_icon_Army_create_panel.BMP", 580, 74, 2, 0x00304050, nullptr},
    {"images\\wrld\\wrld_btn_marshall.BMP", 24, 28, 2, 0x00206090, u"M"},
    {"images\\cmn\\cmn_sliding_bar_short.BMP", 80, 10, 1, 0x00606060, nullptr},
    {"images\\cmn\\cmn_gold_slider.BMP", 18, 24, 1, 0x0030B0D0, nullptr},
    // The city's army icons: a banner each.
    {"images\\wrld\\wrld_icon_army_icon.BMP", 32, 24, 2, 0x00405070, u"\u2691"},
};

// The column headers' pictures "images\\cmn\\cmn_btn_N.bmp": two cells of N / 2 x 20. Those of 104, 152 and
// 264 are the lobby's.
// All fifteen headers in one look, the lobby's and the palace's columns too (they share the three widest).
const int HEADER_WIDTHS[] = {62, 64, 74, 78, 82, 84, 104, 106, 108, 110, 152, 160, 172, 224, 264};

// The create-army panel says what a click on it does (cell 0) and, in create-army mode (cell 1), what comes
// next: the picked persons' portraits fill its top from the left and the marshal, OK and cancel buttons stand
// at its lower right from x 410, so the hint takes the lower left.
constexpr const char* CREATE_ARMY_PANEL_PICTURE = "images\\wrld\\wrld_icon_Army_create_panel.BMP";
constexpr int CREATE_ARMY_PANEL_WIDTH = 580;
const SDemoLettering CREATE_ARMY_PANEL_WORDS[] = {
    {{0, 0, CREATE_ARMY_PANEL_WIDTH, 74}, DEMO_BUTTON_PEN, u"New army: click here, then pick its generals in the list"},
    {{CREATE_ARMY_PANEL_WIDTH + 6, 48, 398, 22}, DEMO_SMALL_BUTTON_PEN,
     u"Click generals in the list, choose a marshal, then OK"},
};

DemoPixelFunction ArmyPanelCells(int nCellWidth, int nCellHeight, uint32_t nFace)
{
    return [=](int x, int y) {
        const int nCell = x / nCellWidth;
        const int cx = x % nCellWidth;
        if (cx == 0 && y == 0) return ARMY_PANEL_KEY_COLOUR;
        if (cx == 0 || y == 0 || cx == nCellWidth - 1 || y == nCellHeight - 1) return ARMY_PANEL_EDGE_COLOUR;
        const int nLight = nCell * 40;
        return DEMO_Rgb(int(nFace & 0xFF) + nLight, int((nFace >> 8) & 0xFF) + nLight,
                        int((nFace >> 16) & 0xFF) + nLight);
    };
}

bool SaveArmyPanelPicture(const SArmyPanelPicture& picture)
{
    auto pImage = DEMO_Draw(picture.nCellWidth * picture.nCells, picture.nCellHeight,
                            ArmyPanelCells(picture.nCellWidth, picture.nCellHeight, picture.nFace));
    if (picture.pszWord) pImage = DEMO_Worded(std::move(pImage), picture.nCells, picture.pszWord, DEMO_SMALL_BUTTON_PEN);
    if (std::string(picture.pszPath) == CREATE_ARMY_PANEL_PICTURE)
        pImage = DEMO_Lettered(std::move(pImage), CREATE_ARMY_PANEL_WORDS);
    return DEMO_Save(picture.pszPath, pImage);
}

// The division editor's box (490 x 100): the general's portrait at (5, 5) with his name under it, the five kind
// buttons of one picture at (70, 4), (178, 4), (286, 4), (286, 32) and (178, 32) for the kinds the city status
// area counts (spearmen, swordsmen, riders, musketeers and archers), the slider's bar at (180, 72) and the size at (275, 67). The button is a round mark with a
// see-through plate to its right (the dialogs write an option's words at x 35 on it); each kind's word is written
// on the box under its button's plate.
constexpr const char* DIVISION_BOX_PICTURE = "images\\wrld\\dlg_Army_selection.bmp";
constexpr int DIVISION_BOX_WIDTH = 490;
constexpr int DIVISION_BOX_HEIGHT = 100;
constexpr uint32_t DIVISION_BOX_FACE = 0x00404840;
constexpr const char* KIND_BUTTON_PICTURE = "images\\wrld\\wrld_btn_selection_button.bmp";
constexpr int KIND_BUTTON_WIDTH = 104;
constexpr int KIND_BUTTON_HEIGHT = 24;
constexpr int KIND_MARK_RADIUS = 9;
constexpr int KIND_WORD_X = 22;
const SDemoLettering DIVISION_BOX_WORDS[] = {
    {{70 + KIND_WORD_X, 4, KIND_BUTTON_WIDTH - KIND_WORD_X, KIND_BUTTON_HEIGHT}, DEMO_SMALL_BUTTON_PEN, u"Spearmen"},
    {{178 + KIND_WORD_X, 4, KIND_BUTTON_WIDTH - KIND_WORD_X, KIND_BUTTON_HEIGHT}, DEMO_SMALL_BUTTON_PEN, u"Swordsmen"},
    {{286 + KIND_WORD_X, 4, KIND_BUTTON_WIDTH - KIND_WORD_X, KIND_BUTTON_HEIGHT}, DEMO_SMALL_BUTTON_PEN, u"Riders"},
    {{286 + KIND_WORD_X, 32, KIND_BUTTON_WIDTH - KIND_WORD_X, KIND_BUTTON_HEIGHT}, DEMO_SMALL_BUTTON_PEN, u"Musketeers"},
    {{178 + KIND_WORD_X, 32, KIND_BUTTON_WIDTH - KIND_WORD_X, KIND_BUTTON_HEIGHT}, DEMO_SMALL_BUTTON_PEN, u"Archers"},
    {{96, 66, 76, 20}, DEMO_SMALL_BUTTON_PEN, u"Soldiers"},
};

// The persons' status icons (the rows' last column, the palace's too): a light sign on each one's colour, so
// that the three read apart by more than their colours: an arrow for one away, a house for one in the
// city, a banner for one in an army.
constexpr int STATUS_ICON_SIDE = 14;
struct SStatusIcon {
    const char* pszPath;
    uint32_t nFace;
    const char* pszSign[STATUS_ICON_SIDE];
};
const SStatusIcon STATUS_ICONS[] = {
    {"images\\wrld\\dlgPalace_icon_arrivingPerson.bmp", 0x002060C0,
     {"", "", "", "        #", "        ##", "  #########", "  ##########", "  ##########", "  #########",
      "        ##", "        #", "", "", ""}},
    {"images\\wrld\\dlgPalace_icon_inCity.bmp", 0x0040B040,
     {"", "      ##", "     ####", "    ######", "   ########", "  ##########", "   ########", "   ##    ##",
      "   ##    ##", "   ##    ##", "   ########", "", "", ""}},
    {"images\\wrld\\dlgPalace_icon_inArmy.bmp", 0x00B04040,
     {"", "   #######", "   ########", "   #######", "   ######", "   #", "   #", "   #", "   #", "   #",
      "  ###", "", "", ""}},
};

bool SaveStatusIcon(const SStatusIcon& icon)
{
    const DemoPixelFunction face = ArmyPanelCells(STATUS_ICON_SIDE, STATUS_ICON_SIDE, icon.nFace);
    return DEMO_Save(icon.pszPath, DEMO_Draw(STATUS_ICON_SIDE, STATUS_ICON_SIDE, [&](int x, int y) {
        const std::string_view row = icon.pszSign[y];
        return size_t(x) < row.size() && row[size_t(x)] == '#' ? DEMO_Rgb(0xF0, 0xF0, 0xE8) : face(x, y);
    }));
}

// The size beside the slider is written in the tooltips' dark font: it stands on a pale field.
constexpr CRect SIZE_FIELD(270, 64, 380, 88);

// The kind button's two cells: a round mark, dark with a pale ring, lit with a gold ring and dot in the chosen
// cell; to its right a plate faint enough not to show (the box's word, or a dialog's option, reads on it) yet
// solid enough to take a click.
uint32_t KindButtonPixel(int x, int y)
{
    const int nCell = x / KIND_BUTTON_WIDTH;
    const int cx = x % KIND_BUTTON_WIDTH;
    const int dx = cx - KIND_BUTTON_HEIGHT / 2, dy = y - KIND_BUTTON_HEIGHT / 2;
    const int nDistance2 = dx * dx + dy * dy;
    constexpr uint32_t OPAQUE = 0xFF000000;
    const uint32_t nGold = DEMO_Rgb(0xFF, 0xC8, 0x30);
    if (nDistance2 <= KIND_MARK_RADIUS * KIND_MARK_RADIUS) {
        if (nDistance2 >= (KIND_MARK_RADIUS - 2) * (KIND_MARK_RADIUS - 2))
            return OPAQUE | (nCell == 1 ? nGold : DEMO_Rgb(0xD8, 0xC8, 0x90));
        if (nCell == 1 && nDistance2 <= 16) return OPAQUE | nGold;
        return OPAQUE | DEMO_Rgb(0x20, 0x20, 0x18);
    }
    return 0x18000000 | DEMO_Rgb(0x10, 0x10, 0x10);
}

bool SaveDivisionEditor()
{
    const DemoPixelFunction face = ArmyPanelCells(DIVISION_BOX_WIDTH, DIVISION_BOX_HEIGHT, DIVISION_BOX_FACE);
    auto pBox = DEMO_Draw(DIVISION_BOX_WIDTH, DIVISION_BOX_HEIGHT, [&](int x, int y) {
        if (!SIZE_FIELD.Contains(CPt2i(x, y))) return face(x, y);
        const bool bEdge = x == SIZE_FIELD.left || y == SIZE_FIELD.top || x == SIZE_FIELD.right - 1 ||
                           y == SIZE_FIELD.bottom - 1;
        return bEdge ? ARMY_PANEL_EDGE_COLOUR : DEMO_Rgb(0xEB, 0xE1, 0xC3);
    });
    return DEMO_Save(DIVISION_BOX_PICTURE, DEMO_Lettered(std::move(pBox), DIVISION_BOX_WORDS)) &&
           DEMO_Save(KIND_BUTTON_PICTURE,
                     DEMO_Draw(2 * KIND_BUTTON_WIDTH, KIND_BUTTON_HEIGHT, IMAGE_FORMAT_BGRA32, KindButtonPixel));
}

const SDemoText s_armyManagementTexts[] = {
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_TAB1_TITLE", 110, 0, "Default", "CENTRE", u"Persons"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_TAB2_TITLE", 110, 0, "Default", "CENTRE", u"Troops"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_TAB3_TITLE", 110, 0, "Default", "CENTRE", u"Service"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_JOB", 80, 0, "Default", "CENTRE", u"Job"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_AGE", 41, 0, "Default", "CENTRE", u"Age"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_POLITICAL_SKILL", 41, 0, "Default", "CENTRE", u"Pol"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_INFLUENCE", 55, 0, "Default", "CENTRE", u"Infl"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_MORALS", 41, 0, "Default", "CENTRE", u"Mor"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_LOYALTY", 42, 0, "Default", "CENTRE", u"Loy"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_LOCATION", 112, 0, "Default", "CENTRE", u"Location"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_STATUS", 41, 0, "Default", "CENTRE", u"Stat"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_FAMILY", 26, 0, "Default", "CENTRE", u"Kin"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_BRAVERY", 52, 0, "Default", "CENTRE", u"Brav"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_BATTLES", 52, 0, "Default", "CENTRE", u"Batt"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_FLAGS", 53, 0, "Default", "CENTRE", u"Flags"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_HEADS", 53, 0, "Default", "CENTRE", u"Heads"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_SPECIAL_SKILL1", 39, 0, "Default", "CENTRE", u"Sp1"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_SPECIAL_SKILL2", 39, 0, "Default", "CENTRE", u"Sp2"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_SPECIAL_SKILL3", 39, 0, "Default", "CENTRE", u"Sp3"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_NAME", 0, 0, "Tooltip", nullptr, u"Name"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_JOB", 0, 0, "Tooltip", nullptr, u"Office held"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_AGE", 0, 0, "Tooltip", nullptr, u"Age in years"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_POLITICAL_SKILL", 0, 0, "Tooltip", nullptr, u"Political skill"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_POPULARITY", 0, 0, "Tooltip", nullptr, u"Popularity"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_MORALS", 0, 0, "Tooltip", nullptr, u"Morals"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_LOYALTY", 0, 0, "Tooltip", nullptr, u"Loyalty to the clan"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_LOCATION", 0, 0, "Tooltip", nullptr, u"City where the person is"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_STATUS", 0, 0, "Tooltip", nullptr,
     u"Arrow: away; house: in the city and free; banner: in an army"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_ASHI_SKILL", 0, 0, "Tooltip", nullptr, u"Skill leading spearmen"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_KSAM_SKILL", 0, 0, "Tooltip", nullptr, u"Skill leading swordsmen"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_YUMI_SKILL", 0, 0, "Tooltip", nullptr, u"Skill leading archers"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_KIS_SKILL", 0, 0, "Tooltip", nullptr, u"Skill leading riders"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_RIFLE_SKILL", 0, 0, "Tooltip", nullptr, u"Skill leading musketeers"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_FAMILY", 0, 0, "Tooltip", nullptr, u"The ruler and his close family"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_LEADERSHIP", 0, 0, "Tooltip", nullptr, u"Leadership"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_BRAVERY", 0, 0, "Tooltip", nullptr, u"Bravery"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_BATTLES", 0, 0, "Tooltip", nullptr, u"Battles fought"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_FLAGS", 0, 0, "Tooltip", nullptr, u"Enemy flags taken"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_HEADS", 0, 0, "Tooltip", nullptr, u"Enemy heads taken"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_SPECIAL_SKILLS1", 0, 0, "Tooltip", nullptr, u"Special abilities"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_SPECIAL_SKILLS2", 0, 0, "Tooltip", nullptr, u"Two special abilities"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_SPECIAL_SKILLS3", 0, 0, "Tooltip", nullptr, u"Three special abilities"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_MODE", 0, 0, "Tooltip", nullptr,
     u"Raise a new army from the persons of this city"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_ASSIGN_MARSHALL", 0, 0, "Tooltip", nullptr,
     u"Make the chosen general the marshal"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_OK", 0, 0, "Tooltip", nullptr, u"Raise the army"},
    {"LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_CANCEL", 0, 0, "Tooltip", nullptr, u"Give up this army"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_TOO_MANY_GENERALS_FOR_ARMY", NOTICE_WIDTH, 0, "Default", nullptr,
     u"An army cannot hold more than sixteen generals."},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY", NOTICE_WIDTH, 0, "Default", nullptr,
     u"This person cannot join the army:"},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY_IS_GUEST", NOTICE_WIDTH, 0, "Default", nullptr,
     u"- a guest of the clan does not fight for it."},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY_NOT_ACTIVE", NOTICE_WIDTH, 0, "Default", nullptr,
     u"- the person is not fit for service now."},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY_NOT_OLD_ENOUGH", NOTICE_WIDTH, 0, "Default",
     nullptr, u"- the person is younger than fifteen."},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY_NOT_IN_CITY", NOTICE_WIDTH, 0, "Default", nullptr,
     u"- the person is not in the city."},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_SELECT_A_MARSHALL_TO_ASSIGN", NOTICE_WIDTH, 0, "Default", nullptr,
     u"Choose a general's portrait first, then make him marshal."},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_RULER_MUST_BE_MARSHALL", NOTICE_WIDTH, 0, "Default", nullptr,
     u"The ruler leads any army he marches with: he must be its marshal."},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_GOVERNOR_MUST_BE_MARSHALL", NOTICE_WIDTH, 0, "Default", nullptr,
     u"A governor leads any army he marches with: he must be its marshal."},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_ASSIGN_MARSHALL", NOTICE_WIDTH, 0, "Default", nullptr,
     u"Every army needs a marshal. Choose one before you raise it."},
    {"LOCALTEXT_VRS_ARMY_MANAGEMENT_CANNOT_CREATE_ANYMORE_ARMIES", NOTICE_WIDTH, 0, "Default", nullptr,
     u"This city already keeps four armies and cannot raise another."},
    {"LOCALTEXT_VRS_WRLD_FORTIFIED_AFTER_HAVING_MOVED_ALREADY", NOTICE_WIDTH, 0, "Default", nullptr,
     u"This army has already moved this turn: it can fortify next turn."},
    {"LOCALTEXT_VRS_WRLD_CONFIRM_DISBAND_ARMY", NOTICE_WIDTH, 0, "Default", nullptr,
     u"Disband this army? Its generals return to their city."},
};

} // namespace

std::span<const SDemoText> DEMO_GetArmyManagementTexts()
{
    return {std::begin(s_armyManagementTexts), std::end(s_armyManagementTexts)};
}

bool DEMO_IsArmyManagementPicture(const std::string& path)
{
    return path == DIVISION_BOX_PICTURE || path == KIND_BUTTON_PICTURE ||
           std::any_of(std::begin(STATUS_ICONS), std::end(STATUS_ICONS),
                       [&](const SStatusIcon& icon) { return path == icon.pszPath; }) ||
           std::any_of(std::begin(ARMY_PANEL_PICTURES), std::end(ARMY_PANEL_PICTURES),
                       [&](const SArmyPanelPicture& picture) { return path == picture.pszPath; });
}

bool DEMO_WriteArmyManagement()
{
    for (const SArmyPanelPicture& picture : ARMY_PANEL_PICTURES)
        if (!SaveArmyPanelPicture(picture)) return false;
    if (!SaveDivisionEditor()) return false;
    for (const SStatusIcon& icon : STATUS_ICONS)
        if (!SaveStatusIcon(icon)) return false;
    for (int nWidth : HEADER_WIDTHS) {
        const std::string path = "images\\cmn\\cmn_btn_" + std::to_string(nWidth) + ".bmp";
        if (!DEMO_Save(path, DEMO_Draw(nWidth, HEADER_HEIGHT, ArmyPanelCells(nWidth / 2, HEADER_HEIGHT, HEADER_FACE))))
            return false;
    }
    return true;
}

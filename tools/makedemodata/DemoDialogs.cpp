// The dialog kit's demo pictures: help pages, the text entry's field, the options, file selection,
// loading, recruitment, heads-taken and person sheet pictures (buttons with a transparent corner), the sheet's
// demo person's portrait in three sizes, and a few replays.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DemoData.h"
#include "Graphics/Image.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"

namespace {

constexpr uint32_t KEY_COLOUR = 0x00FF00FF;
// The person sheet's demo person (the dialog host's 'personnel' kind shows him).
constexpr const char* DEMO_SHEET_PORTRAIT_STEM = "images\\cmn\\portraits\\cmn_icon_PortraitSheet";

// Cells side by side, each a framed face of its own colour with the key colour in its top-left pixel.
std::unique_ptr<CMyImage> Cells(int nCellWidth, int nHeight, std::initializer_list<uint32_t> faces, bool bKeyed)
{
    const std::vector<uint32_t> colours(faces);
    return DEMO_Draw(nCellWidth * static_cast<int>(colours.size()), nHeight, [=](int x, int y) {
        const int cx = x % nCellWidth;
        if (bKeyed && cx == 0 && y == 0) return KEY_COLOUR;
        const bool bEdge = cx == 0 || y == 0 || cx == nCellWidth - 1 || y == nHeight - 1;
        return bEdge ? 0x00101010u : colours[size_t(x / nCellWidth)];
    });
}

bool SaveButton(const std::string& path, int nCellWidth, int nHeight, const char16_t* pszWord = nullptr)
{
    auto pCells = Cells(nCellWidth, nHeight, {0x00604830, 0x00A07040}, true);
    if (pszWord) pCells = DEMO_Worded(std::move(pCells), 2, pszWord, DEMO_SMALL_BUTTON_PEN);
    return DEMO_Save(path, pCells);
}

bool WriteHelpPages()
{
    return DEMO_WriteHelpPages() && SaveButton("images\\menu\\menu_btn_ToCLoad.bmp", 112, 36);
}

bool WriteRecruitment()
{
    static const struct {
        const char* pszName;
        const char16_t* pszWord;
    } types[] = {{"HInf", u"Sam"}, {"LInf", u"Ash"}, {"Arc", u"Arc"}, {"Cav", u"Cav"}, {"ACav", u"Rif"}};
    for (const auto& type : types)
        if (!SaveButton(std::string("images\\wrld\\dlgRecruit_btn_") + type.pszName + ".bmp", 48, 40, type.pszWord))
            return false;
    return DEMO_Save("images\\wrld\\dlgRecruit_bkgnd.bmp", Cells(700, 240, {0x00383020}, false)) &&
           DEMO_Save("images\\cmn\\cmn_btn_Horizontal_Slider.BMP", Cells(12, 28, {0x00C0C0C0}, true)) &&
           SaveButton("images\\cmn\\cmn_btn_OkSmall.bmp", 56, 28, u"OK") &&
           SaveButton("images\\cmn\\cmn_btn_cancelSmall.bmp", 56, 28, u"Cancel");
}

bool WriteFileSelection()
{
    for (int n = 1; n <= 3; ++n) {
        const std::string path = std::string(GAME_GetReplayFolder()) + "battle0" + std::to_string(n) + ".rpd";
        if (!DEMO_PrepareFile(path)) return false;
        std::string real = path;
        for (char& c : real)
            if (c == '\\') c = '/';
        std::ofstream(real, std::ios::binary).put('\0');
    }
    return DEMO_Save("Images\\cmn\\dlgFileSel_bkgnd.bmp", Cells(720, 330, {0x00302830}, false)) &&
           SaveButton("Images\\cmn\\dlgFileSel_btn_entrySel.bmp", 400, 22) &&
           SaveButton("images\\cmn\\cmn_btn_randomReplay.bmp", 72, 28, u"Random") &&
           SaveButton(FILE_GetFileName(300), 28, 28, u"^") && SaveButton(FILE_GetFileName(299), 28, 28, u"v");
}

// The headers (name, year, title, clan) span the rows' 470 pixels, clear of the arrows and Return at the right;
// a title as long as "Supreme General" fits its column.
bool WriteHeadsTaken()
{
    return DEMO_Save("images\\wrld\\wrld_dlg_bkgnd_HeadsCut.bmp", Cells(600, 330, {0x00282838}, false)) &&
           SaveButton("images\\wrld\\wrld_dlg_content_HeadsCut.bmp", 470, 22) &&
           SaveButton("images\\cmn\\cmn_btn_100.bmp", 60, 22) && SaveButton("images\\cmn\\cmn_btn_200.bmp", 130, 22) &&
           SaveButton("images\\cmn\\cmn_btn_620.bmp", 150, 22) &&
           SaveButton("images\\cmn\\cmn_btn_uparrow.bmp", 22, 22, u"^") &&
           SaveButton("images\\cmn\\cmn_btn_dnarrow.bmp", 22, 22, u"v") &&
           SaveButton("images\\cmn\\cmn_btn_more.bmp", 44, 22, u"More");
}

// Whether (x, y) lies within d pixels of the segment from a to b.
bool NearSegment(double x, double y, double ax, double ay, double bx, double by, double d)
{
    const double vx = bx - ax, vy = by - ay;
    const double len2 = vx * vx + vy * vy;
    double t = len2 > 0 ? ((x - ax) * vx + (y - ay) * vy) / len2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const double dx = x - (ax + t * vx), dy = y - (ay + t * vy);
    return dx * dx + dy * dy <= d * d;
}

// The person sheet's troop and battle record symbols, each a small drawing of what it counts on the colour
// key (the sheet names them only in their tooltips): a horseshoe for the riders, a spear, a sword, a bow with
// its arrow, a musket; crossed swords for the battles, a star for bravery, a flag, a head.
struct SSheetSymbol {
    const char* pszName;
    uint32_t nColour;
    bool (*pShape)(double x, double y);
};
const SSheetSymbol SHEET_SYMBOLS[] = {
    {"cavalry", 0x0040A0E0,
     [](double x, double y) {
         const double dx = x - 8.5, dy = y - 8.5, r2 = dx * dx + dy * dy;
         return r2 >= 16 && r2 <= 49 && y <= 14;
     }},
    {"Linfantry", 0x00C0C0C0,
     [](double x, double y) {
         const bool bHead = NearSegment(x, y, 11, 6, 15, 2, 2.2);
         return bHead || NearSegment(x, y, 2, 15, 12, 5, 0.8);
     }},
    {"Hinfantry", 0x00E0E0F0,
     [](double x, double y) {
         const bool bBlade = x >= 7.5 && x <= 9.5 && y >= 1 && y <= 11;
         const bool bGuard = y >= 11.5 && y <= 13 && x >= 4 && x <= 13;
         const bool bHilt = x >= 7.5 && x <= 9.5 && y > 13 && y <= 16;
         return bBlade || bGuard || bHilt;
     }},
    {"archer", 0x0030B0E8,
     [](double x, double y) {
         const double dx = x - 4, dy = y - 8.5, r2 = dx * dx + dy * dy;
         const bool bBow = x >= 4 && r2 >= 42 && r2 <= 64;
         const bool bString = x >= 3.5 && x <= 4.5 && y >= 1 && y <= 16;
         const bool bArrow = NearSegment(x, y, 2, 8.5, 15, 8.5, 0.6) || NearSegment(x, y, 15, 8.5, 12, 5.5, 0.6) ||
                             NearSegment(x, y, 15, 8.5, 12, 11.5, 0.6);
         return bBow || bString || bArrow;
     }},
    {"rifle", 0x00508CB4,
     [](double x, double y) {
         const bool bBarrel = y >= 6 && y <= 7.5 && x >= 5 && x <= 16;
         const bool bStock = NearSegment(x, y, 6, 8.5, 1.5, 12, 1.6);
         return bBarrel || bStock;
     }},
    {"battlefield", 0x00D0D0E8,
     [](double x, double y) {
         return NearSegment(x, y, 2, 2, 15, 15, 0.9) || NearSegment(x, y, 15, 2, 2, 15, 0.9) ||
                NearSegment(x, y, 3, 12, 6, 15, 0.9) || NearSegment(x, y, 14, 12, 11, 15, 0.9);
     }},
    {"bravery", 0x0020C8F0,
     [](double x, double y) {
         const double dx = x - 8.5 < 0 ? 8.5 - x : x - 8.5, dy = y - 8.5 < 0 ? 8.5 - y : y - 8.5;
         return dx + dy <= 4.5 || (dx <= 1.2 && dy <= 8) || (dy <= 1.2 && dx <= 8);
     }},
    {"flag", 0x003030D8,
     [](double x, double y) {
         const bool bPole = x >= 3 && x <= 4.5 && y >= 1 && y <= 16;
         const bool bCloth = x > 4.5 && x <= 15 && y >= 2 && y <= 9;
         return bPole || bCloth;
     }},
    {"head", 0x0090B4D8,
     [](double x, double y) {
         const double hx = x - 8.5, hy = y - 5.5, sx = (x - 8.5) / 7, sy = (y - 17) / 5;
         return hx * hx + hy * hy <= 13 || (y >= 11 && sx * sx + sy * sy <= 1);
     }},
};

bool WritePersonnelSheet()
{
    constexpr int SYMBOL_SIZE = 18;
    for (const SSheetSymbol& symbol : SHEET_SYMBOLS) {
        const std::string path = std::string("images\\wrld\\wrld_icon_symbol_") + symbol.pszName + ".BMP";
        if (!DEMO_Save(path, DEMO_Draw(SYMBOL_SIZE, SYMBOL_SIZE, [&symbol](int x, int y) {
                if (x == 0 && y == 0) return KEY_COLOUR;
                const double px = x + 0.5, py = y + 0.5;
                if (symbol.pShape(px, py)) return symbol.nColour;
                // A dark rim one pixel round the drawing keeps it clear on any panel.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (symbol.pShape(px + dx, py + dy)) return 0x00101010u;
                return KEY_COLOUR;
            })))
            return false;
    }
    const struct {
        const char* pszSuffix;
        int nWidth, nHeight;
    } sizes[] = {{"", 64, 80}, {"Mini", 32, 40}, {"Tiny", 16, 20}};
    for (const auto& size : sizes)
        if (!DEMO_Save(std::string(DEMO_SHEET_PORTRAIT_STEM) + size.pszSuffix + ".bmp",
                       Cells(size.nWidth, size.nHeight, {0x00507090}, false)))
            return false;
    return DEMO_Save("images\\cmn\\dlgPersonalInfo_bkgnd.bmp", Cells(600, 330, {0x00283038}, false)) &&
           DEMO_Save("images\\cmn\\dlgPersonalInfo_bkgnd_blank.bmp", Cells(600, 330, {0x00283038}, false)) &&
           SaveButton("images\\cmn\\dlgPersonalInfo_heads_cut_btn.bmp", 60, 22, u"Heads");
}

} // namespace

bool DEMO_WriteDialogs()
{
    return WriteHelpPages() && WriteRecruitment() && WriteFileSelection() && WriteHeadsTaken() &&
           WritePersonnelSheet() &&
           DEMO_Save("images\\cmn\\dlgUserInput_EntryBar.bmp", Cells(300, 24, {0x00202020, 0x00303030}, false)) &&
           DEMO_SaveJpeg("images\\cmn\\dlgloading_bkgnd.jpg", Cells(1024, 768, {0x00101828}, false)) &&
           DEMO_SaveJpeg("images\\cmn\\dlgloading_icon_bkgnd.jpg", Cells(1024, 768, {0x00304060}, false)) &&
           // The loading bar's hundred slots start 118 pixels left of the battle's caption (x 893): two
           // pixels each keep the bar on the screen.
           DEMO_Save("images\\cmn\\dlgLoading_icon_redSlot.bmp", Cells(2, 12, {0x002020C0}, false));
}

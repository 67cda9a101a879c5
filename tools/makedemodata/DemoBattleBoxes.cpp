// The campaign's battle boxes' demo pictures: the battle reports and the command panel, the captured-city
// question, the popularity rewards with their medal, arrows and tree lines, the successor panels' icons and
// the battle's popup frame.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "DemoData.h"
#include "Graphics/Image.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/Portraits.h"

namespace {

constexpr uint32_t BATTLE_BOX_KEY = 0x00FF00FF;
constexpr uint32_t BATTLE_BOX_EDGE = DEMO_BUTTON_PEN.nShadow;

// A light frame around a face that darkens downwards.
std::unique_ptr<CMyImage> BattleBox(int nWidth, int nHeight, int r, int g, int b)
{
    return DEMO_Draw(nWidth, nHeight, [=](int x, int y) {
        if (x < 3 || y < 3 || x >= nWidth - 3 || y >= nHeight - 3) return DEMO_Rgb(200, 176, 120);
        const int nShade = y * 40 / nHeight;
        return DEMO_Rgb(r - nShade, g - nShade, b - nShade);
    });
}

// A keyed picture of cells side by side, each framed, the face lighter in each further cell.
std::unique_ptr<CMyImage> BattleCells(int nCellWidth, int nHeight, int nCells, int r, int g, int b)
{
    return DEMO_Draw(nCellWidth * nCells, nHeight, [=](int x, int y) {
        if (x == 0 && y == 0) return BATTLE_BOX_KEY;
        const int cx = x % nCellWidth, nCell = x / nCellWidth;
        const bool bEdge = cx == 0 || y == 0 || cx == nCellWidth - 1 || y == nHeight - 1;
        return bEdge ? BATTLE_BOX_EDGE : DEMO_Rgb(r + 25 * nCell, g + 25 * nCell, b + 25 * nCell);
    });
}

// The medal an official is given: a gold disc lit from the top left, with a raised inner ring, hanging from a
// red and a blue strap; the rest keyed. Its middle is opaque, where the player takes it.
std::unique_ptr<CMyImage> RewardMedal()
{
    constexpr int SIZE = 24;
    return DEMO_Draw(SIZE, SIZE, [](int x, int y) {
        const double dx = x - 11.5, dy = y - 14.0, r = std::sqrt(dx * dx + dy * dy);
        if (r <= 9.0) {
            if (r > 7.8) return DEMO_Rgb(110, 78, 10);
            if (r > 4.2 && r < 5.3) return DEMO_Rgb(175, 125, 25);
            const int nLight = static_cast<int>(std::lround(28.0 * (-dx - dy) / 9.0));
            return DEMO_Rgb(std::clamp(222 + nLight, 0, 255), std::clamp(178 + nLight, 0, 255),
                            std::clamp(48 + nLight / 2, 0, 255));
        }
        if (y < 7 && x >= 6 && x <= 10) return x == 6 ? DEMO_Rgb(110, 20, 20) : DEMO_Rgb(190, 40, 40);
        if (y < 7 && x >= 13 && x <= 17) return x == 17 ? DEMO_Rgb(20, 30, 110) : DEMO_Rgb(50, 80, 190);
        return BATTLE_BOX_KEY;
    });
}

// A page arrow's two cells, up and pressed: a round-cornered blue button with a pale triangle pointing right
// (or left), the pressed cell darker with its triangle a pixel lower.
std::unique_ptr<CMyImage> PageArrow(bool bRight)
{
    constexpr int CELL = 24;
    return DEMO_Draw(CELL * 2, CELL, [bRight](int x, int y) {
        const int nCell = x / CELL, cx = x % CELL, cy = y - nCell;
        const int ex = std::min(cx, CELL - 1 - cx), ey = std::min(y, CELL - 1 - y);
        if (ex + ey < 3) return BATTLE_BOX_KEY;
        if (ex == 0 || ey == 0 || ex + ey == 3) return BATTLE_BOX_EDGE;
        // The triangle: 10 pixels long, its tip at the button's middle row.
        const int tx = bRight ? cx - 7 : CELL - 1 - cx - 7, half = 5 - tx / 2;
        if (tx >= 0 && tx < 10 && std::abs(cy - CELL / 2) <= half) return DEMO_Rgb(235, 230, 205);
        const int nShade = y * 30 / CELL + (nCell ? 35 : 0);
        return DEMO_Rgb(70 - nShade / 2, 100 - nShade, 160 - nShade);
    });
}

// The small reward stars in the grid the game loads them with: a framed 12-pixel cell for each number of
// stars, lighter with each further one.
std::unique_ptr<CMyImage> MiniRewardStars()
{
    constexpr int CELL = 12;
    const SPortraitIconSet& set = GAME_GetMiniRewardStarsSet();
    return DEMO_Draw(CELL * set.nColumns, CELL * set.nRows, [&set](int x, int y) {
        if (x == 0 && y == 0) return BATTLE_BOX_KEY;
        const int cx = x % CELL, cy = y % CELL, nCell = y / CELL * set.nColumns + x / CELL;
        const bool bEdge = cx == 0 || cy == 0 || cx == CELL - 1 || cy == CELL - 1;
        return bEdge ? BATTLE_BOX_EDGE : DEMO_Rgb(150 + 25 * nCell, 120 + 25 * nCell, 20 + 25 * nCell);
    });
}

} // namespace

bool DEMO_WriteBattleBoxes()
{
    // The report's backgrounds: won or lost, at a city or in the field.
    for (int nId = 10096; nId <= 10099; ++nId)
        if (!DEMO_Save(FILE_GetFileName(nId), BattleBox(600, 260, nId % 2 ? 60 : 90, 70, nId < 10098 ? 50 : 40)))
            return false;
    return DEMO_Save(FILE_GetFileName(3457), BattleBox(600, 360, 70, 80, 60)) &&
           DEMO_Save("images\\wrld\\dlgEventWithOptions_bkgndEliminationPersonnel.bmp", BattleBox(600, 360, 80, 50, 50)) &&
           DEMO_Save("images\\wrld\\dlgPopularityReward_bkgnd.bmp", BattleBox(600, 560, 60, 60, 80)) &&
           DEMO_Save("images\\wrld\\wrld_icon_civilReward.bmp", RewardMedal()) &&
           DEMO_Save("images\\wrld\\dlgPalace_btn_nextarrow.bmp", PageArrow(true)) &&
           DEMO_Save("images\\wrld\\dlgPalace_btn_prevarrow.bmp", PageArrow(false)) &&
           DEMO_Save("images\\wrld\\dlgPopularityReward_icon_Hline.bmp", BattleCells(50, 4, 1, 180, 180, 180)) &&
           DEMO_Save("images\\wrld\\dlgPopularityReward_icon_LongHline.bmp", BattleCells(30, 4, 1, 180, 180, 180)) &&
           DEMO_Save("images\\wrld\\dlgPopularityReward_icon_Vline.bmp", BattleCells(4, 126, 1, 180, 180, 180)) &&
           DEMO_Save("images\\cmn\\cmn_icon_MiniJobType.bmp", BattleCells(12, 12, 15, 60, 60, 60)) &&
           DEMO_Save(GAME_GetMiniRewardStarsSet().pszPath, MiniRewardStars()) &&
           DEMO_Save("images\\cmn\\cmn_icon_miniChild.bmp", BattleCells(10, 10, 1, 60, 140, 60)) &&
           DEMO_Save("images\\cmn\\cmn_icon_miniPortraitStatus.bmp", BattleCells(10, 10, 1, 140, 60, 60)) &&
           DEMO_Save("images\\bttl\\bttl_bkgnd_dlgPopup.bmp", BattleBox(260, 150, 50, 50, 60));
}

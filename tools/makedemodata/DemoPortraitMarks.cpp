// The marks drawn on a general's portrait wherever it shows (deployment, after-battle, battle): the title
// rank's gold stars (large and small), the royal family's crests (ruler, spouse, child, other relative) and the
// grade badges of the troop types. Black, every picture's top-left pixel, is the colour key.
#include <algorithm>
#include <cmath>
#include <string>

#include "DemoData.h"
#include "Graphics/Image.h"

namespace {

constexpr uint32_t MARK_KEY = 0;
constexpr double MARK_PI = 3.14159265358979;

// Whether (x, y) lies inside the five-pointed star of outer radius R about (cx, cy), point up.
bool MarkInStar(double x, double y, double cx, double cy, double R)
{
    const double r = R * 0.42;
    double px[10], py[10];
    for (int k = 0; k < 10; ++k) {
        const double a = -MARK_PI / 2 + k * MARK_PI / 5;
        const double d = k % 2 == 0 ? R : r;
        px[k] = cx + d * std::cos(a);
        py[k] = cy + d * std::sin(a);
    }
    bool bIn = false;
    for (int i = 0, j = 9; i < 10; j = i++)
        if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) bIn = !bIn;
    return bIn;
}

// Row r of a stars picture shows r + 1 stars of the cell height side by side.
bool WriteMarkStars(const char* pszPath, int nStar)
{
    const int nWidth = 5 * (nStar + 1), nHeight = nStar * 5;
    return DEMO_Save(pszPath, DEMO_Draw(nWidth, nHeight, [nStar](int x, int y) {
                         const int nRow = y / nStar, nIndex = x / (nStar + 1);
                         if (nIndex > nRow || x % (nStar + 1) == nStar) return MARK_KEY;
                         const double c = (nStar - 1) / 2.0;
                         const double sx = x % (nStar + 1), sy = y % nStar;
                         if (!MarkInStar(sx, sy + 0.5, c, c + 0.5, nStar / 2.0 + 0.3)) return MARK_KEY;
                         // A lit upper half, a deeper lower one, a dark rim where the neighbour is outside.
                         const bool bRim = !MarkInStar(sx + 1, sy + 0.5, c, c + 0.5, nStar / 2.0 + 0.3) ||
                                           !MarkInStar(sx, sy + 1.5, c, c + 0.5, nStar / 2.0 + 0.3);
                         if (bRim) return DEMO_Rgb(120, 80, 10);
                         return sy < c ? DEMO_Rgb(255, 226, 90) : DEMO_Rgb(232, 176, 30);
                     }));
}

// A crest of 14 pixels: a gold-rimmed shield of the member's colour with his sign in it.
struct SMarkCrest {
    const char* pszPath;
    uint32_t nField;
    // 0 crown (the ruler), 1 two rings (the spouse), 2 small star (a child), 3 bar (another relative).
    int nSign;
};

bool MarkInSign(int nSign, int x, int y)
{
    switch (nSign) {
    case 0: return (y >= 8 && y <= 9 && x >= 3 && x <= 10) || (y >= 5 && y <= 7 && (x == 3 || x == 4 || x == 9 || x == 10)) ||
                   (y >= 4 && y <= 7 && (x == 6 || x == 7));
    case 1: {
        const double d1 = std::hypot(x - 5.5, y - 7.0), d2 = std::hypot(x - 8.5, y - 7.0);
        return (d1 > 1.3 && d1 < 2.5) || (d2 > 1.3 && d2 < 2.5);
    }
    case 2: return MarkInStar(x + 0.5, y + 0.5, 7.0, 7.0, 3.6);
    default: return y >= 6 && y <= 8 && x >= 4 && x <= 9;
    }
}

bool WriteMarkCrest(const SMarkCrest& crest)
{
    return DEMO_Save(crest.pszPath, DEMO_Draw(14, 14, [&crest](int x, int y) {
                         // The shield: square above, pointed below.
                         const double dHalf = y < 8 ? 6.0 : 6.0 - (y - 7) * 1.0;
                         const double dx = std::fabs(x - 6.5);
                         if (y < 1 || y > 13 || dx > dHalf) return MARK_KEY;
                         if (y == 1 || dx > dHalf - 1.0) return DEMO_Rgb(230, 190, 60);
                         return MarkInSign(crest.nSign, x, y) ? DEMO_Rgb(250, 240, 200) : crest.nField;
                     }));
}

// The grade badges: a column per troop type (cavalry, heavy infantry, light infantry, archers, mounted
// archers), a row per grade from the best (gold, five pips) to the least (iron, one pip).
bool MarkInTroopSign(int nColumn, int x, int y)
{
    const double dx = x - 11.5, dy = y - 10.5;
    const bool bHorseshoe = std::hypot(dx, dy + 1) >= 3.5 && std::hypot(dx, dy + 1) <= 5.5 && dy >= -2.5;
    const bool bArrow = (x == y + 1 && x >= 6 && x <= 16) || (x >= 14 && x <= 16 && y >= 13 && y <= 15 && x + y <= 30);
    switch (nColumn) {
    case 0: return bHorseshoe;
    case 1: {
        // A helmet: its dome on a wide brim, a crest of two horns above.
        const bool bDome = std::hypot(dx, y - 13.0) <= 5.5 && y <= 13;
        const bool bBrim = (y == 13 || y == 14) && std::fabs(dx) <= 7.5;
        const bool bCrest = std::fabs(std::fabs(dx) - (9.5 - y)) <= 0.6 && y >= 4 && y <= 8;
        return bDome || bBrim || bCrest;
    }
    case 2: return (x >= 11 && x <= 12 && y >= 5 && y <= 16) || (y == 6 && x >= 9 && x <= 14);
    case 3: {
        // A bow drawn to the right, its string upright, an arrow across.
        const double d = std::hypot(x - 8.0, y - 10.5);
        return (d >= 5.0 && d <= 6.4 && x >= 9) || (x == 9 && y >= 5 && y <= 16) || (y == 10 && x >= 5 && x <= 17);
    }
    default: return bHorseshoe || bArrow;
    }
}

bool WriteGradeBadges()
{
    constexpr int CELL = 24;
    const uint32_t aRims[5] = {DEMO_Rgb(240, 196, 60), DEMO_Rgb(210, 214, 222), DEMO_Rgb(196, 120, 60),
                               DEMO_Rgb(120, 124, 132), DEMO_Rgb(86, 80, 74)};
    return DEMO_Save("images\\cmn\\cmn_icon_DivType.bmp", DEMO_Draw(5 * CELL, 5 * CELL, [&aRims](int x, int y) {
                         const int nColumn = x / CELL, nRow = y / CELL, cx = x % CELL, cy = y % CELL;
                         const double d = std::hypot(cx - 11.5, cy - 10.5);
                         // The pips under the disc: five for the best grade, one for the least.
                         if (cy >= 21 && cy <= 22) {
                             const int nPips = 5 - nRow, nLeft = 12 - nPips * 2;
                             const int k = cx - nLeft;
                             return k >= 0 && k < nPips * 4 && k % 4 < 2 ? aRims[nRow] : MARK_KEY;
                         }
                         if (d > 10.5) return MARK_KEY;
                         if (d > 8.6) return aRims[nRow];
                         return MarkInTroopSign(nColumn, cx, cy) ? DEMO_Rgb(250, 246, 230) : DEMO_Rgb(40, 52, 80);
                     }));
}

} // namespace

bool DEMO_WriteRewardStarButton(const std::string& path)
{
    // Three cells of 40 pixels: the star as it rests, lit under the pointer, and pressed (darker).
    constexpr int CELL = 40;
    return DEMO_Save(path, DEMO_Draw(3 * CELL, CELL, [](int x, int y) {
                         const int nCell = x / CELL;
                         const double sx = x % CELL + 0.5, sy = y + 0.5, c = CELL / 2.0, R = CELL / 2.0 - 1.0;
                         if (!MarkInStar(sx, sy + 1.0, c, c + 1.0, R)) return MARK_KEY;
                         const bool bRim = !MarkInStar(sx - 1.5, sy + 1.0, c, c + 1.0, R) || !MarkInStar(sx + 1.5, sy + 1.0, c, c + 1.0, R) ||
                                           !MarkInStar(sx, sy + 2.5, c, c + 1.0, R) || !MarkInStar(sx, sy - 0.5, c, c + 1.0, R);
                         if (bRim) return DEMO_Rgb(110, 70, 10);
                         const int nLift = nCell == 1 ? 25 : nCell == 2 ? -50 : 0;
                         const bool bUpper = sy < c;
                         return DEMO_Rgb(std::min(255, (bUpper ? 250 : 226) + nLift), std::min(255, (bUpper ? 214 : 168) + nLift),
                                         std::max(0, (bUpper ? 80 : 24) + nLift));
                     }));
}

bool DEMO_WritePortraitMarks()
{
    const SMarkCrest crests[] = {{"images\\cmn\\cmn_icon_bigRuler.bmp", DEMO_Rgb(170, 30, 30), 0},
                             {"images\\cmn\\cmn_icon_bigSpouse.bmp", DEMO_Rgb(150, 40, 130), 1},
                             {"images\\cmn\\cmn_icon_bigChild.bmp", DEMO_Rgb(30, 110, 60), 2},
                             {"images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp", DEMO_Rgb(40, 70, 150), 3}};
    for (const SMarkCrest& crest : crests)
        if (!WriteMarkCrest(crest)) return false;
    return WriteMarkStars("images\\cmn\\cmn_icon_GoldRewardStar.bmp", 10) &&
           WriteMarkStars("images\\cmn\\cmn_icon_MiniGoldRewardStar.bmp", 5) && WriteGradeBadges();
}

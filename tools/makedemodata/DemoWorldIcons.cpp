// The world map's small pictures: castles that grow with the city (a tower, walls, side towers, a keep), soldiers
// in the clan's purple facing their march (behind a palisade when fortified), and boats with a purple sail.
// Black is the pictures' colour key: every pixel outside the figure is black. The selected army's ring and the
// map's small marks are 32-bit pictures, see-through round their shapes (the map draws them without a colour key).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DemoData.h"
#include "Graphics/Image.h"
#include "MainCode/WorldMap/WrldClanColors.h"

namespace {

constexpr uint32_t IconRgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

const uint32_t PURPLE = static_cast<uint32_t>(CWrldClanColors::SOURCE_PURPLE);
const uint32_t PURPLE_SHADE = (PURPLE >> 1) & 0x7F7F7F;
const uint32_t OUTLINE = IconRgb(48, 40, 32);
const uint32_t STONE_LIT = IconRgb(200, 190, 168), STONE_DARK = IconRgb(140, 128, 110);
const uint32_t ROOF = IconRgb(160, 56, 40);
const uint32_t SKIN = IconRgb(232, 192, 150), WOOD = IconRgb(124, 88, 48), STEEL = IconRgb(210, 214, 220);

bool InBox(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

// The castle's body by size: 0 a lone tower, 1 a walled yard, 2 with side towers, 3 with a keep, 4 the great castle.
// Returns 0 outside, 1 wall, 2 roof.
int CastlePart(int nSize, int x, int y, int nCell)
{
    const int nMid = nCell / 2, nGround = nCell - 2;
    const int nHalfWall = 3 + nSize * 2, nWallTop = nGround - 5 - nSize;
    if (nSize == 0) {
        if (InBox(x, y, nMid - 3, nGround - 10, nMid + 3, nGround)) return 1;
        return y >= nGround - 14 && y < nGround - 10 && std::abs(x - nMid) <= y - (nGround - 14) ? 2 : 0;
    }
    // Battlements: every other pixel on the wall's top row.
    if (InBox(x, y, nMid - nHalfWall, nWallTop, nMid + nHalfWall, nGround) && (y > nWallTop || (x & 1) == 0)) return 1;
    if (nSize >= 2)
        for (int nSide : {-1, 1}) {
            const int tx = nMid + nSide * nHalfWall;
            if (InBox(x, y, tx - 2, nWallTop - 4, tx + 2, nGround)) return 1;
            if (y >= nWallTop - 7 && y < nWallTop - 4 && std::abs(x - tx) <= y - (nWallTop - 7) + 0) return 2;
        }
    if (nSize >= 3) {
        const int nKeepTop = nWallTop - 5 - (nSize - 3) * 3;
        if (InBox(x, y, nMid - 3, nKeepTop, nMid + 3, nWallTop)) return 1;
        if (y >= nKeepTop - 5 && y < nKeepTop && std::abs(x - nMid) <= y - (nKeepTop - 5) + 1) return 2;
    }
    return 0;
}

} // namespace

uint32_t DEMO_CastleIconPixel(int nSize, int x, int y, int nCell)
{
    const int nPart = CastlePart(nSize, x, y, nCell);
    if (nPart == 0) {
        // A dark outline around the castle, so that it stands out on grass.
        for (int d = 0; d < 4; ++d)
            if (CastlePart(nSize, x + (d == 0) - (d == 1), y + (d == 2) - (d == 3), nCell)) return OUTLINE;
        return 0;
    }
    const bool bLit = x < nCell / 2;
    if (nPart == 2) return bLit ? ROOF : IconRgb(120, 40, 30);
    // The gate in the wall's middle.
    if (nSize > 0 && std::abs(x - nCell / 2) <= 1 && y >= nCell - 6) return IconRgb(70, 50, 30);
    return bLit ? STONE_LIT : STONE_DARK;
}

uint32_t DEMO_ArmyFigurePixel(int nRow, int nColumn, int x, int y, bool bImperial)
{
    // Rows 4 to 7 march to the other side: the figure mirrored.
    const int fx = nRow >= 4 && nRow < 8 ? 11 - x : x;
    if (nRow == 8 && y >= 9) return (x & 1) == 0 || y == 10 ? WOOD : 0;   // the palisade of a fortified camp
    if (InBox(fx, y, 9, 0, 12, 3)) return PURPLE;                              // the banner
    if (fx == 8 && y < 11) return y == 0 ? STEEL : WOOD;                     // its pole
    if (InBox(fx, y, 3, 0, 6, 1)) return bImperial ? IconRgb(236, 200, 60) : STEEL;  // helmet (golden for the imperial)
    if (InBox(fx, y, 3, 1, 6, 3)) return SKIN;
    if (InBox(fx, y, 2, 3, 7, 8)) return fx == 2 || fx == 6 ? PURPLE_SHADE : PURPLE;
    const int nStride = nColumn == 0 ? 0 : 1;
    if (InBox(y, 0, 8, 0, 11, 1) && (fx == 3 + nStride || fx == 5 - nStride)) return PURPLE_SHADE;
    return 0;
}

uint32_t DEMO_BoatPixel(int x, int y)
{
    if (y >= 8 && y < 11 && x >= (y - 8) && x < 12 - (y - 8)) return y == 8 ? IconRgb(160, 120, 70) : WOOD;
    if (x == 6 && y < 8) return WOOD;
    if (y >= 1 && y < 7 && x >= 2 && x < 6 && x >= 6 - y) return y == 6 ? PURPLE_SHADE : PURPLE;
    return 0;
}

namespace {

// A mark's pixel, see-through outside its shape: d is the distance from the shape's edge (negative inside), the
// rim a dark band of nRim pixels inside the edge, which is smoothed over a pixel.
uint32_t MarkPixel(double d, uint32_t nFill, uint32_t nRimColour, double dRim = 1.0)
{
    const double dAlpha = std::clamp(0.5 - d, 0.0, 1.0);
    if (dAlpha <= 0.0) return 0;
    const double dRimShare = std::clamp(d + dRim + 0.5, 0.0, 1.0);
    uint32_t nColour = 0;
    for (int nShift : {0, 8, 16}) {
        const double a = (nFill >> nShift) & 0xFF, b = (nRimColour >> nShift) & 0xFF;
        nColour |= uint32_t(std::lround(a + (b - a) * dRimShare)) << nShift;
    }
    return nColour | uint32_t(std::lround(dAlpha * 255.0)) << 24;
}

uint32_t Scaled(uint32_t nColour, double dFactor)
{
    uint32_t nOut = 0;
    for (int nShift : {0, 8, 16})
        nOut |= uint32_t(std::clamp(std::lround(((nColour >> nShift) & 0xFF) * dFactor), 0L, 255L)) << nShift;
    return nOut;
}

uint32_t Lighter(uint32_t nColour)
{
    uint32_t nOut = 0;
    for (int nShift : {0, 8, 16}) nOut |= (((nColour >> nShift) & 0xFF) * 3 + 255) / 4 << nShift;
    return nOut;
}

// The distance from a point to the edge of a disc and of a square with rounded corners (negative inside).
double DiscDistance(double x, double y, double cx, double cy, double r) { return std::hypot(x - cx, y - cy) - r; }
double RoundedSquareDistance(double x, double y, double cx, double cy, double dHalf, double r)
{
    const double qx = std::abs(x - cx) - (dHalf - r), qy = std::abs(y - cy) - (dHalf - r);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

constexpr int MARK_CELL = 12;
constexpr double MARK_MID = MARK_CELL / 2.0;

// A round badge in a cell, see-through round it, with a word on it.
std::unique_ptr<CMyImage> Badges(int nCells, bool bRound, uint32_t nFill, uint32_t nRim, const std::vector<std::u16string>& words)
{
    auto pImage = DEMO_Draw(MARK_CELL * nCells, MARK_CELL, IMAGE_FORMAT_BGRA32, [=](int x, int y) {
        const double px = x % MARK_CELL + 0.5, py = y + 0.5;
        const double d = bRound ? DiscDistance(px, py, MARK_MID, MARK_MID, MARK_MID - 0.3)
                                : RoundedSquareDistance(px, py, MARK_MID, MARK_MID, MARK_MID - 0.3, 3.5);
        return MarkPixel(d, nFill, nRim);
    });
    const SDemoPen pen = {"DejaVuSansCondensed-Bold.ttf", 8, IconRgb(250, 240, 210), IconRgb(0, 0, 0)};
    for (size_t n = 0; pImage && n < words.size(); ++n)
        if (!DEMO_DrawText(*pImage, {int(n) * MARK_CELL + 1, 1, MARK_CELL - 2, MARK_CELL - 2}, pen, words[n])) return nullptr;
    return pImage;
}

} // namespace

// The marks beside an army on the map: its strength and morale as two bars (rows: strength from full down;
// columns: morale from low to high), the number of armies on its cell (2 to 11) on a small dark tag and the
// computer's control as a blue badge marked "C", both see-through round their shapes.
bool DEMO_WriteArmyMarks()
{
    constexpr int CELL = MARK_CELL;
    auto pStatus = DEMO_Draw(CELL * 5, CELL * 10, [](int x, int y) -> uint32_t {
        const int nRow = y / CELL, nColumn = x / CELL, lx = x % CELL, ly = y % CELL;
        const int nStrength = (10 - nRow) - (nRow == 9 ? 1 : 0), nMorale = 2 * (nColumn + 1);
        if (lx < 1 || lx > 10 || ly < 3 || ly > 10 || ly == 6 || ly == 7) return 0;
        if (lx == 1 || lx == 10 || ly == 3 || ly == 5 || ly == 8 || ly == 10) return IconRgb(30, 30, 30);
        if (ly == 4) return lx - 2 < nStrength * 8 / 10 ? IconRgb(60, 200, 70) : IconRgb(90, 40, 40);
        return lx - 2 < nMorale * 8 / 10 ? IconRgb(240, 200, 40) : IconRgb(90, 40, 40);
    });
    std::vector<std::u16string> numbers;
    for (int n = 2; n <= 11; ++n) {
        const std::string number = std::to_string(n);
        numbers.emplace_back(number.begin(), number.end());
    }
    auto pCount = Badges(10, false, IconRgb(40, 32, 24), IconRgb(200, 180, 120), numbers);
    auto pComputer = Badges(2, true, IconRgb(30, 60, 120), IconRgb(150, 195, 240), {u"C", u"C"});
    if (!pStatus || !pCount || !pComputer) return DEMO_Fail("cannot make the armies' marks");
    return DEMO_Save("images\\cmn\\cmn_icon_ArmyStatus.bmp", pStatus) &&
           DEMO_Save("images\\wrld\\wrld_icon_multiplearmies.bmp", pCount) &&
           DEMO_Save("images\\wrld\\wrld_icon_aicontrolledarmy.bmp", pComputer);
}

namespace {

// The alarm mark's rows: a grievance (yellow), an alarm (red) and notices waiting (blue).
constexpr uint32_t ALARM_FACES[3] = {IconRgb(240, 190, 30), IconRgb(225, 45, 30), IconRgb(50, 110, 225)};

// A round sign with an exclamation mark, its colour by row, pulsing over the 24 steps of its row; the mini-map's
// is a plain dot a third of its size.
std::unique_ptr<CMyImage> AlarmMarks(bool bMini)
{
    constexpr int STEPS = 24;
    constexpr double PI = 3.14159265358979;
    return DEMO_Draw(MARK_CELL * STEPS, MARK_CELL * 3, IMAGE_FORMAT_BGRA32, [=](int x, int y) -> uint32_t {
        const int nRow = y / MARK_CELL, lx = x % MARK_CELL, ly = y % MARK_CELL;
        const double dPulse = 0.5 + 0.5 * std::cos(2.0 * PI * (x / MARK_CELL) / STEPS);
        const uint32_t nFace = Scaled(ALARM_FACES[nRow], 0.8 + 0.25 * dPulse);
        const double dRadius = bMini ? 2.6 + 0.6 * dPulse : MARK_MID - 0.9 + 0.6 * dPulse;
        const uint32_t nPixel = MarkPixel(DiscDistance(lx + 0.5, ly + 0.5, MARK_MID, MARK_MID, dRadius), nFace, IconRgb(40, 20, 10));
        const bool bSign = !bMini && (lx == 5 || lx == 6) && ((ly >= 2 && ly <= 6) || ly == 8 || ly == 9);
        if (!bSign) return nPixel;
        return (nRow == 0 ? IconRgb(50, 30, 10) : IconRgb(255, 255, 255)) | 0xFF000000u;
    });
}

} // namespace

// The map's small animated marks, see-through round their shapes: the arrow that bobs over the selected city's
// armies, the alarm's sign that pulses (and its dot on the mini-map), and the mark under the selected city that
// points up at it in the colour of its owner's standing (ally, enemy, neutral, and each great clan's own). The map
// puts that mark's top 30 pixels below the middle of the city's icon: the mark rises from there towards the city.
bool DEMO_WriteMapMarks()
{
    constexpr int CELL = MARK_CELL;
    // A triangle pointing down or up under a short shaft: the distance to its edge.
    const auto arrow = [](double px, double py, double dTop, bool bDown) {
        const double dHalf = 5.2, dHead = 5.6, dShaftHalf = 1.9, dShaft = 3.2;
        const double y = bDown ? py - dTop : dTop + dHead + dShaft - py;   // 0 at the shaft's end
        const double dx = std::abs(px - MARK_MID);
        const double dShaftEdge = std::max({dx - dShaftHalf, -y, y - dShaft - 0.5});
        const double t = y - dShaft;   // 0 at the head's wide side, dHead at its point
        const double dSide = (dx - dHalf * (1.0 - t / dHead)) * dHead / std::hypot(dHead, dHalf);
        const double dHeadEdge = std::max({dSide, -t, t - dHead});
        return std::min(dShaftEdge, dHeadEdge);
    };
    const uint32_t DARK = IconRgb(45, 30, 10);
    auto pArrow = DEMO_Draw(CELL * 13, CELL, IMAGE_FORMAT_BGRA32, [&](int x, int y) {
        const double dBob = std::abs(x / CELL - 6) / 2.0;   // 0 to 3 pixels down and back
        return MarkPixel(arrow(x % CELL + 0.5, y + 0.5, dBob * 0.6 + 0.3, true), IconRgb(255, 215, 60), DARK, 0.8);
    });
    auto pAlarm = AlarmMarks(false);
    auto pAlarmMini = AlarmMarks(true);
    if (!pArrow || !pAlarm || !pAlarmMini) return DEMO_Fail("cannot make the map's marks");
    const char* const RINGS[] = {"", "_enemy", "_neutral", "_vorsan", "_kesrith", "_duvane"};
    const int GREAT_CLANS[] = {12, 9, 22};   // the clans of the last three marks
    for (size_t r = 0; r < std::size(RINGS); ++r) {
        int nColourId = -1;
        if (r >= 3) DEMO_ClanName(GREAT_CLANS[r - 3], nColourId);
        const uint32_t STANDING[] = {IconRgb(60, 200, 90), IconRgb(220, 50, 40), IconRgb(220, 220, 220)};
        // A little lighter than the colour itself, so that a dark clan colour still reads on grass.
        const uint32_t nColour = Lighter(r < 3 ? STANDING[r] : DEMO_ClanColour(nColourId));
        auto pMark = DEMO_Draw(CELL * 7, CELL, IMAGE_FORMAT_BGRA32, [&](int x, int y) {
            const double dRise = std::abs(x / CELL - 3) / 1.5;   // 0 to 2 pixels up and back
            return MarkPixel(arrow(x % CELL + 0.5, y + 0.5, 2.0 - dRise, false), nColour, DARK, 0.8);
        });
        const std::string path = std::string("images\\wrld\\wrld_anim_city_selection") + RINGS[r] + ".BMP";
        if (!pMark || !DEMO_Save(path, pMark)) return DEMO_Fail("cannot write %s", path.c_str());
    }
    return DEMO_Save("images\\wrld\\wrld_armyindicator.bmp", pArrow) && DEMO_Save("images\\cmn\\cmn_anim_exclamation_45.bmp", pAlarm) &&
           DEMO_Save("images\\cmn\\cmn_anim_exclamation_45Mini.bmp", pAlarmMini);
}

// The selected army's ring, 13 steps of a light running round it: a ring on the ground about the soldier's feet,
// its far half ("Upper", drawn under the soldier, over a faint glow of the ground it encloses) and its near half
// ("Lower", drawn over his feet), in 32-bit pictures that are see-through off the ring. The map centres the pair
// 8 pixels right of and 2 above the army's place, where a soldier stands centred: the ring is drawn that much
// left of and below the cell's middle.
bool DEMO_WriteArmySelection()
{
    constexpr int CELL_W = 40, CELL_H = 28, STEPS = 13;
    constexpr double RING_X = CELL_W / 2 - 8, RING_Y = CELL_H / 2 + 2 + 4;   // the feet: 4 below the soldier's middle
    constexpr double RADIUS_X = 10.0, RADIUS_Y = 4.5, PI = 3.14159265358979;
    struct SStanding {
        const char* pszSuffix;
        uint32_t nColour;
    };
    const SStanding standings[] = {{"", IconRgb(70, 220, 100)},
                                   {"_ally", IconRgb(80, 170, 255)},
                                   {"_neutral", IconRgb(225, 225, 225)},
                                   {"_enemy", IconRgb(235, 60, 45)}};
    const auto pixel = [&](uint32_t nColour, bool bNear, int x, int y) -> uint32_t {
        const int nStep = x / CELL_W;
        const double dx = (x % CELL_W + 0.5 - RING_X) / RADIUS_X, dy = (y + 0.5 - RING_Y) / RADIUS_Y;
        const double e = std::sqrt(dx * dx + dy * dy);
        // The distance to the ring in pixels: the ellipse's value over its slope.
        const double gx = dx / RADIUS_X, gy = dy / RADIUS_Y;
        const double dSlope = e > 0.0 ? std::sqrt(gx * gx + gy * gy) / e : 1.0;
        const double dLine = std::clamp(1.0 - std::abs(e - 1.0) / std::max(dSlope, 1e-6) / 1.4, 0.0, 1.0);
        const double dLight = std::pow(std::max(0.0, std::cos(std::atan2(dy, dx) - 2.0 * PI * nStep / STEPS)), 8.0);
        const bool bNearHalf = y + 0.5 > RING_Y;
        double dAlpha = bNearHalf == bNear ? dLine * (0.75 + 0.25 * dLight) : 0.0;
        if (!bNear && e < 1.0) dAlpha = std::max(dAlpha, 0.28 * (1.0 - e * e) * (0.8 + 0.2 * std::cos(2.0 * PI * nStep / STEPS)));
        const auto mix = [&](int nShift) {
            const double c = (nColour >> nShift) & 0xFF;
            return uint32_t(std::lround(c + (255.0 - c) * dLight * dLine)) << nShift;
        };
        return mix(0) | mix(8) | mix(16) | (uint32_t(std::lround(std::clamp(dAlpha, 0.0, 1.0) * 255.0)) << 24);
    };
    for (const SStanding& standing : standings)
        for (const bool bNear : {false, true}) {
            const std::string path = std::string("images\\wrld\\wrld_anim_soldier_selection_") + (bNear ? "Lower" : "Upper") +
                                     standing.pszSuffix + ".bmp";
            auto pRing = DEMO_Draw(CELL_W * STEPS, CELL_H, IMAGE_FORMAT_BGRA32,
                                   [&](int x, int y) { return pixel(standing.nColour, bNear, x, y); });
            if (!DEMO_Save(path, pRing)) return false;
        }
    return true;
}

// A city's status frame: the panel's face with a dark rim and, at its top left, a view of the city (a great
// castle on a green hill under the sky), framed, in the part of the panel the figures leave free.
bool DEMO_WriteCityStatusFrame(const std::string& path, int nWidth, int nHeight, uint32_t nFace, uint32_t nKey)
{
    constexpr int VIEW_X = 12, VIEW_Y = 10, VIEW_W = 128, VIEW_H = 88, SCALE = 4;
    auto pFrame = DEMO_Draw(nWidth, nHeight, [=](int x, int y) -> uint32_t {
        if (x == 0 && y == 0) return nKey;
        if (x < 2 || y < 2 || x >= nWidth - 2 || y >= nHeight - 2) return IconRgb(16, 16, 16);
        const int vx = x - VIEW_X, vy = y - VIEW_Y;
        if (vx < -2 || vy < -2 || vx >= VIEW_W + 2 || vy >= VIEW_H + 2) return nFace;
        if (vx < 0 || vy < 0 || vx >= VIEW_W || vy >= VIEW_H) return IconRgb(200, 180, 120);
        const int cx = (vx - (VIEW_W - 24 * SCALE) / 2) / SCALE, cy = (vy - 2) / SCALE;
        if (vx >= (VIEW_W - 24 * SCALE) / 2 && cx < 24 && vy >= 2 && cy < 24)
            if (const uint32_t nCastle = DEMO_CastleIconPixel(4, cx, cy, 24)) return nCastle;
        const int nHill = VIEW_H - 14 + (vx - VIEW_W / 2) * (vx - VIEW_W / 2) / 300;
        if (vy >= nHill) return IconRgb(70 + vx % 7, 130 + vy % 5, 60);
        return IconRgb(150 + vy, 190 + vy / 2, 235);
    });
    return pFrame && DEMO_Save(path, pFrame);
}

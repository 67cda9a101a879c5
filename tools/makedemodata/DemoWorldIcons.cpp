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

namespace {

// A city's castle on the map, painted back to front into a cell: stone lit from the left, round towers under
// cone roofs, a keep of plastered storeys under hipped roofs, and a dark outline round the whole so that it
// reads on grass and fields. Black (0) is the colour key.
class CCastleCanvas {
public:
    CCastleCanvas(int nWidth, int nHeight) : m_nWidth(nWidth), m_nHeight(nHeight), m_pixels(size_t(nWidth) * nHeight, 0) {}
    uint32_t At(int x, int y) const { return Inside(x, y) ? m_pixels[size_t(y) * m_nWidth + x] : 0; }
    void Put(int x, int y, uint32_t nColour)
    {
        if (Inside(x, y)) m_pixels[size_t(y) * m_nWidth + x] = nColour ? nColour : IconRgb(1, 1, 1);
    }
    // Stone courses: a mortar line every third row, joints staggered, a shade from the lit left to the right.
    void Wall(int x0, int y0, int x1, int y1, uint32_t nStone, bool bBattlements)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const int nCourse = (y - y0) / 3;
                double f = 1.08 - 0.2 * (x - x0) / std::max(1, x1 - x0);
                if ((y - y0) % 3 == 2 || (x + nCourse * 2) % 5 == 0) f *= 0.88;
                Put(x, y, Scaled(nStone, f));
            }
        if (bBattlements)
            for (int x = x0; x < x1; ++x)
                if ((x - x0) % 3 < 2)
                    for (int y = y0 - 2; y < y0; ++y) Put(x, y, Scaled(nStone, 1.12 - 0.2 * (x - x0) / std::max(1, x1 - x0)));
    }
    // A round tower: lit on its left, a window slit, a cone roof with eaves a pixel wider than the tower.
    void Tower(int cx, int r, int yTop, int yBottom, uint32_t nStone, uint32_t nRoof, int nRoofHeight)
    {
        for (int x = cx - r; x <= cx + r; ++x) {
            const double t = (x - cx) / (r + 0.5);
            const double f = 0.95 - 0.35 * t - 0.15 * t * t;
            for (int y = yTop; y < yBottom; ++y) Put(x, y, Scaled(nStone, (y - yTop) % 3 == 2 ? f * 0.9 : f));
        }
        for (int y = yTop + 2; y < std::min(yTop + 5, yBottom - 1); ++y) Put(cx, y, IconRgb(40, 30, 25));
        Cone(cx, r + 1, yTop, nRoofHeight, nRoof);
    }
    void Cone(int cx, int nHalf, int yBase, int nHeight, uint32_t nRoof)
    {
        for (int y = yBase - nHeight; y <= yBase; ++y) {
            const double dHalf = nHalf * double(y - (yBase - nHeight) + 0.5) / (nHeight + 0.5);
            for (int x = cx - nHalf; x <= cx + nHalf; ++x) {
                const double t = (x - cx) / (nHalf + 0.5);
                if (std::abs(x - cx) > dHalf + 0.25) continue;
                Put(x, y, Scaled(nRoof, y == yBase ? 0.7 : 1.15 - 0.45 * (t + 1.0) / 2.0 - 0.1 * (x == cx)));
            }
        }
    }
    // A storey of the keep: plastered walls with a row of dark windows, under a hipped roof whose eaves stand
    // two pixels out; the top storey's roof rises to a ridge.
    void Storey(int x0, int x1, int yBottom, int nHeight, uint32_t nRoof, bool bTop)
    {
        const uint32_t PLASTER = IconRgb(232, 226, 210);
        for (int y = yBottom - nHeight; y < yBottom; ++y)
            for (int x = x0; x < x1; ++x) {
                const bool bWindow = y == yBottom - nHeight / 2 - 1 && (x - x0) % 3 == 1 && x < x1 - 1;
                Put(x, y, bWindow ? IconRgb(50, 40, 35) : Scaled(PLASTER, x >= x1 - 2 ? 0.78 : 1.0 - 0.1 * (x - x0) / (x1 - x0)));
            }
        const int nRoofHeight = bTop ? 5 : 3, yEave = yBottom - nHeight;
        for (int y = yEave - nRoofHeight; y <= yEave; ++y) {
            const int nIn = (yEave - y) * (bTop ? 2 : 1);
            const int a = x0 - 2 + nIn, b = x1 + 1 - nIn;
            for (int x = a; x <= b; ++x) {
                const double t = double(x - a) / std::max(1, b - a);
                Put(x, y, Scaled(nRoof, y == yEave ? 0.65 : t < 0.5 ? 1.15 : 0.8));
            }
        }
    }
    // A house: a timber front under a roof that overhangs it.
    void House(int x0, int x1, int yBottom, int nHeight, uint32_t nRoof)
    {
        for (int y = yBottom - nHeight; y < yBottom; ++y)
            for (int x = x0; x < x1; ++x)
                Put(x, y, x == (x0 + x1) / 2 && y >= yBottom - 3 ? IconRgb(70, 45, 25)
                                                                   : Scaled(IconRgb(196, 170, 128), x >= x1 - 1 ? 0.78 : 1.0));
        for (int y = yBottom - nHeight - 3; y < yBottom - nHeight; ++y) {
            const int nIn = yBottom - nHeight - 1 - y;
            for (int x = x0 - 1 + nIn; x <= x1 - nIn; ++x) Put(x, y, Scaled(nRoof, x < (x0 + x1) / 2 ? 1.1 : 0.8));
        }
    }
    // The gate: a dark arch in the wall.
    void Gate(int cx, int yBottom, int nHeight)
    {
        for (int y = yBottom - nHeight; y < yBottom; ++y)
            for (int x = cx - 2; x <= cx + 1; ++x)
                if (y > yBottom - nHeight || (x != cx - 2 && x != cx + 1)) Put(x, y, IconRgb(56, 38, 24));
    }
    // A dark outline round the painted figure.
    void Outline()
    {
        std::vector<uint32_t> outlined = m_pixels;
        for (int y = 0; y < m_nHeight; ++y)
            for (int x = 0; x < m_nWidth; ++x)
                if (!At(x, y) && (At(x - 1, y) || At(x + 1, y) || At(x, y - 1) || At(x, y + 1)))
                    outlined[size_t(y) * m_nWidth + x] = OUTLINE;
        m_pixels = std::move(outlined);
    }

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight; }
    int m_nWidth, m_nHeight;
    std::vector<uint32_t> m_pixels;
};

// The roofs the cities' castles take, one by the city's index, and the stone a little warmer or greyer.
constexpr uint32_t CITY_ROOFS[] = {IconRgb(168, 58, 40), IconRgb(74, 88, 120), IconRgb(52, 110, 92), IconRgb(112, 76, 60),
                                   IconRgb(150, 96, 40)};
constexpr uint32_t CITY_STONES[] = {IconRgb(206, 196, 172), IconRgb(190, 190, 184), IconRgb(212, 190, 158)};

// The castle of city nCity at size nSize (0 a walled village to 4 the great castle) in a cell the map centres on
// the city's point. The castle stands on the cell's lower middle, so that the city's selection mark below it and
// the name plate below right stay clear; a pole on its right rises to where the map flies the clan's flag, 20
// pixels right of and 10 above the point.
void PaintCityCastle(CCastleCanvas& canvas, int nCity, int nSize, int nCellWidth, int nCellHeight)
{
    const uint32_t nRoof = CITY_ROOFS[size_t(nCity) % std::size(CITY_ROOFS)];
    const uint32_t nStone = CITY_STONES[size_t(nCity / 5) % std::size(CITY_STONES)];
    const int nMid = nCellWidth / 2 - 1, nGround = nCellHeight - 4;
    const int nHalf = 17 + nSize * 2, nWallHeight = 8 + nSize;
    const int x0 = nMid - nHalf, x1 = nMid + nHalf, yWall = nGround - nWallHeight;
    const int nShift = (nCity / 2) % 3 - 1;   // where the keep stands in the yard
    const int nTowerRadius = 3 + nSize / 2;
    // The flag's pole beside the right tower (behind it where they meet), up to the flag's corner.
    for (int y = nCellHeight / 2 - 12; y < nGround; ++y) canvas.Put(nCellWidth / 2 + 19, y, IconRgb(96, 74, 52));
    // The yard's back wall and its corner towers, a few rows up: the castle's depth.
    const int yBack = yWall - 6 - nSize;
    canvas.Wall(x0 + 4, yBack, x1 - 4, yBack + 5, Scaled(nStone, 0.82), nSize >= 1);
    if (nSize >= 3 || nCity % 2 == 1)
        for (int cx : {x0 + 5, x1 - 5}) canvas.Tower(cx, nTowerRadius - 1, yBack - 4, yBack + 5, Scaled(nStone, 0.85), nRoof, 4);
    // In the yard: houses, and from size 2 the keep, a storey more for each size.
    if (nSize <= 2) {
        const int nHouses = 4 + (nCity % 2) - nSize;
        for (int n = 0; n < nHouses; ++n) {
            const int hx = x0 + 4 + n * (2 * nHalf - 10) / std::max(1, nHouses - 1) - (n == nHouses - 1 ? 3 : 0);
            canvas.House(hx, hx + 7, yWall + 1 - (n % 2) * 3, 5, n % 2 ? Scaled(nRoof, 0.9) : IconRgb(126, 90, 52));
        }
    }
    // The village's and the small town's tall middle: a wooden lookout or a stone tower, up past the cell's middle
    // (where the map takes a click on the city).
    const int yMiddle = nCellHeight / 2 - 3;
    if (nSize == 0) {
        for (int y = yMiddle; y < yWall; ++y)
            for (int x = nMid - 2; x <= nMid + 3; ++x)
                canvas.Put(x, y, (y - yMiddle) % 4 == 3 ? IconRgb(80, 56, 32) : Scaled(IconRgb(150, 108, 64), x > nMid ? 0.8 : 1.05));
        canvas.Cone(nMid, 4, yMiddle, 5, nRoof);
    } else if (nSize == 1) {
        canvas.Tower(nMid, 4, yMiddle, yWall, nStone, nRoof, 6);
    }
    if (nSize >= 2) {
        const int nStoreys = nSize - 1;
        int kx0 = nMid - 6 - nSize + nShift * 3, kx1 = nMid + 6 + nSize + nShift * 3, yBottom = yWall + 1;
        // The keep's stone base, battered outwards.
        for (int y = yBottom - 5; y < yBottom; ++y) {
            const int nOut = (y - (yBottom - 5)) / 2;
            for (int x = kx0 - 1 - nOut; x <= kx1 + nOut; ++x)
                canvas.Put(x, y, Scaled(nStone, (y % 2 ? 0.8 : 0.9) * (x < (kx0 + kx1) / 2 ? 1.0 : 0.85)));
        }
        yBottom -= 5;
        for (int n = 0; n < nStoreys; ++n) {
            const int nHeight = n == 0 ? 6 : 5;
            canvas.Storey(kx0, kx1, yBottom, nHeight, nRoof, n == nStoreys - 1);
            yBottom -= nHeight + 3;
            kx0 += 2;
            kx1 -= 2;
        }
    }
    // The front wall with its battlements and gate, its towers at the corners (and between them on the larger).
    canvas.Wall(x0, yWall, x1, nGround, nStone, true);
    canvas.Gate(nMid, nGround, std::min(7, nWallHeight - 1));
    const int nTowerTop = yWall - 5 - nSize;
    if (nSize > 0) {
        for (int cx : {x0 + nTowerRadius - 1, x1 - nTowerRadius})
            canvas.Tower(cx, nTowerRadius, nTowerTop, nGround, nStone, nRoof, 5 + nSize / 2);
        if (nSize >= 3 || nCity % 3 == 0)
            canvas.Tower(nMid - nHalf / 2 - 1, nTowerRadius - 1, yWall - 3, nGround, nStone, nRoof, 4);
    }
    canvas.Outline();
}

} // namespace

bool DEMO_WriteCityIcon(const std::string& path, int nCity, int nColumns)
{
    constexpr int CELL_WIDTH = 56, CELL_HEIGHT = 48;
    std::vector<CCastleCanvas> cells;
    for (int c = 0; c < nColumns; ++c) {
        cells.emplace_back(CELL_WIDTH, CELL_HEIGHT);
        PaintCityCastle(cells.back(), nCity, std::min(c, 4), CELL_WIDTH, CELL_HEIGHT);
    }
    auto pIcon = DEMO_Draw(CELL_WIDTH * nColumns, CELL_HEIGHT,
                           [&](int x, int y) { return cells[size_t(x / CELL_WIDTH)].At(x % CELL_WIDTH, y); });
    return pIcon && DEMO_Save(path, pIcon);
}

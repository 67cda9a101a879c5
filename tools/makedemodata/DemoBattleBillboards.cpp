// The battle's billboards: unit sheets with their frame-data files (the recoloured groups in the team purple, the
// playable clans' own sheets in the clan's colour), effect and marker sheets, the minimap dots, the detachment buttons and the terrain icons of the demo battlefields' structures.
#include <map>
#include <string>

#include "DemoData.h"
#include "Engine/ImageShrinkData.h"
#include "Graphics/Image.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/WorldMap/WrldClanColors.h"
#include "System/File.h"

namespace {

constexpr int FIGURE_WIDTH = 16;
constexpr int FIGURE_HEIGHT = 24;
// Every civilisation (the opening battles' armies come from several), and the clans with sheets of their own.
constexpr int DEMO_CIVILIZATIONS[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr int DEMO_CLANS[] = {-1, 12, 9, 22};
constexpr int EFFECT_FILE_IDS[][2] = {{9662, 9677}, {9686, 9686}, {9699, 9702},
                                      {9707, 9714}, {9723, 9724}, {9774, 9776}, {9786, 9786}};
constexpr int EFFECT_CELL = 16;
constexpr int SNOW_PICTURE = 9653;
constexpr int RAIN_PICTURE = 9654;

uint32_t OpaqueBillboardPixel(uint32_t nRgb)
{
    return 0xff000000u | nRgb;
}

// A small figure: a skin-coloured head over a body in nBody, its shade on the right half.
uint32_t FigurePixel(int x, int y, uint32_t nBody)
{
    if (y < 7) return x >= 5 && x < 11 && y >= 1 ? OpaqueBillboardPixel(DEMO_Rgb(230, 190, 150)) : 0;
    if (x < 3 || x >= 13) return 0;
    return OpaqueBillboardPixel(x < 8 ? nBody : (nBody >> 1) & 0x7F7F7F);
}

bool SaveSheetCells(const std::string& path, const CImageShrinkData& cells)
{
    if (!DEMO_PrepareFile(path)) return false;
    CFile file;
    if (!file.Open(path.c_str(), "wb")) return DEMO_Fail("cannot create %s", path.c_str());
    const bool bWritten = cells.Write(file);
    if (!file.Close() || !bWritten) return DEMO_Fail("cannot write %s", path.c_str());
    return true;
}

// A unit sheet: every cell of the grid shows the one packed figure. The sheet's anchor moves a cell's tile by
// half the cell back and down, so a cell is twice the anchor in size and the figure stands in it with its feet at
// the cell's middle, centred across it: drawn, the feet touch the unit's place.
bool WriteUnitSheet(int nFileId, uint32_t nBody)
{
    CDDModeBattle3D::SBillboardInfo info;
    CDDModeBattle3D::GetBillboardInfo(nFileId, info);
    if (info.nFrameDataFileId < 0) return DEMO_Fail("unit sheet %d has no frame data", nFileId);
    CImageShrinkData cells;
    if (!cells.Allocate(info.nRows, info.nColumns)) return DEMO_Fail("cannot size unit sheet %d", nFileId);
    const CRect packed(0, 0, FIGURE_WIDTH, FIGURE_HEIGHT);
    const CPt2i cell(-2 * info.anchor.x, -2 * info.anchor.y);
    const CPt2i feet(-info.anchor.x - FIGURE_WIDTH / 2, -info.anchor.y - FIGURE_HEIGHT);
    for (int r = 0; r < info.nRows; ++r)
        for (int c = 0; c < info.nColumns; ++c) {
            const CPt2i corner(c * cell.x, r * cell.y);
            const CRect full(corner.x, corner.y, corner.x + cell.x, corner.y + cell.y);
            cells.SetCell(r, c, full, packed.Translated(corner + feet), packed);
        }
    const auto pixel = [nBody](int x, int y) { return FigurePixel(x, y, nBody); };
    return DEMO_Save(FILE_GetFileName(nFileId), DEMO_Draw(FIGURE_WIDTH, FIGURE_HEIGHT, IMAGE_FORMAT_BGRA32, pixel)) &&
           SaveSheetCells(FILE_GetFileName(info.nFrameDataFileId), cells);
}

// The body's colour of a clan's own sheets: the clan's colour on the world map, so that armies of two playable
// clans are told apart by their soldiers whatever colours their sides are given.
uint32_t ClanSheetColour(int nClan)
{
    int nColourId = -1;
    DEMO_ClanName(nClan, nColourId);
    return DEMO_ClanColour(nColourId);
}

bool WriteUnitSheets()
{
    std::map<int, uint32_t> sheets;
    for (int nCivilization : DEMO_CIVILIZATIONS)
        for (int nClan : DEMO_CLANS)
            for (int nType = 0; nType < 10; ++nType) {
                const int nFileId = CDDModeBattle3D::GetUnitSheetFileId(nCivilization, nType, 0, nClan);
                if (nFileId < 0) continue;
                CDDModeBattle3D::SBillboardInfo info;
                CDDModeBattle3D::GetBillboardInfo(nFileId, info);
                // Every colour of a group reads the group's one picture, in the purple the colour table turns.
                if (info.nColourIndex >= 0)
                    sheets[nFileId - info.nColourIndex] = static_cast<uint32_t>(CWrldClanColors::SOURCE_PURPLE);
                else
                    sheets[nFileId] = ClanSheetColour(nClan);
            }
    for (const auto& [nFileId, nBody] : sheets)
        if (!WriteUnitSheet(nFileId, nBody)) return false;
    return true;
}

// An effect or marker sheet: its grid of plain cells, a disc in each, lighter from cell to cell.
bool WriteEffectSheet(int nFileId)
{
    CDDModeBattle3D::SBillboardInfo info;
    CDDModeBattle3D::GetBillboardInfo(nFileId, info);
    const auto pixel = [&info, nFileId](int x, int y) -> uint32_t {
        const int dx = x % EFFECT_CELL - EFFECT_CELL / 2, dy = y % EFFECT_CELL - EFFECT_CELL / 2;
        if (dx * dx + dy * dy > (EFFECT_CELL / 2 - 1) * (EFFECT_CELL / 2 - 1)) return 0;
        const int nStep = (x / EFFECT_CELL + (y / EFFECT_CELL) * info.nColumns) * 7 % 100;
        const int nTone = 120 + (nFileId % 7) * 15 + nStep;
        return OpaqueBillboardPixel(DEMO_Rgb(nTone % 256, (nTone * 2) % 256, 200));
    };
    return DEMO_Save(FILE_GetFileName(nFileId),
                     DEMO_Draw(info.nColumns * EFFECT_CELL, info.nRows * EFFECT_CELL, IMAGE_FORMAT_BGRA32, pixel));
}

// The weather's particles: a picture's pixels are its size in the field, where the particles fall around the eye.
// A snowflake, a white cross of 3 x 3; a raindrop's streak of 1 x 12, grey-blue, a little see-through. Each stands in
// a border of its own colour made transparent, so that the texture's filtering fades its edges instead of darkening them.
bool WriteParticlePictures()
{
    const uint32_t nFlake = DEMO_Rgb(240, 244, 250), nDrop = DEMO_Rgb(200, 210, 230);
    const auto flake = [nFlake](int x, int y) -> uint32_t {
        return (x == 2 && y >= 1 && y <= 3) || (y == 2 && x >= 1 && x <= 3) ? OpaqueBillboardPixel(nFlake) : nFlake;
    };
    const auto drop = [nDrop](int x, int y) -> uint32_t {
        return x == 1 && y >= 1 && y <= 12 ? 0xCC000000u | nDrop : nDrop;
    };
    return DEMO_Save(FILE_GetFileName(SNOW_PICTURE), DEMO_Draw(5, 5, IMAGE_FORMAT_BGRA32, flake)) &&
           DEMO_Save(FILE_GetFileName(RAIN_PICTURE), DEMO_Draw(3, 14, IMAGE_FORMAT_BGRA32, drop));
}

// A picture of 1 x 2 cells: the first plain, the second (pressed or blinking) darker.
bool WriteTwoCells(const std::string& path, int nCell, uint32_t nColour)
{
    const auto pixel = [nCell, nColour](int x, int) { return OpaqueBillboardPixel(x < nCell ? nColour : (nColour >> 1) & 0x7F7F7F); };
    return DEMO_Save(path, DEMO_Draw(2 * nCell, nCell, IMAGE_FORMAT_BGR24, pixel));
}

bool WriteInterfacePictures()
{
    const uint32_t nPurple = static_cast<uint32_t>(CWrldClanColors::SOURCE_PURPLE);
    if (!WriteTwoCells(FILE_GetFileName(CDDModeBattle3D::FILEID_UNIT_DOT), 4, nPurple) ||
        !WriteTwoCells("images\\bttl\\interface\\bttl_anim_IfcFlagDotGeneric.bmp", 6, nPurple))
        return false;
    for (int i = 0; i < 4; ++i)
        if (!WriteTwoCells(FILE_GetFileName(CDDModeBattle3D::FILEID_DETACHMENT_BUTTONS + i), 20,
                           DEMO_Rgb(90 + 30 * i, 110, 140)))
            return false;
    return true;
}

// The icons of the demo battlefields' structure kinds (tree, hut, mill: their names in the terrain object
// database), a frame a cell.
bool WriteTerrainIcons()
{
    const struct {
        const char* pszName;
        int nFrames;
        uint32_t nColour;
    } icons[] = {{"Tree", 1, DEMO_Rgb(40, 120, 40)}, {"Hut", 6, DEMO_Rgb(150, 110, 70)}, {"Mill", 8, DEMO_Rgb(180, 170, 150)}};
    for (const auto& icon : icons) {
        const uint32_t nColour = icon.nColour;
        const auto pixel = [nColour](int x, int y) -> uint32_t {
            return (x % 32) >= 4 && (x % 32) < 28 && y >= 8 ? OpaqueBillboardPixel(nColour + static_cast<uint32_t>(x / 32) * 0x080808) : 0;
        };
        const std::string path = std::string("images\\bttl\\terrain\\bttl_icon_") + icon.pszName + ".bmp";
        if (!DEMO_Save(path, DEMO_Draw(32 * icon.nFrames, 40, IMAGE_FORMAT_BGRA32, pixel))) return false;
    }
    return true;
}

} // namespace

bool DEMO_WriteBattleBillboards()
{
    if (!WriteUnitSheets() || !WriteInterfacePictures() || !WriteTerrainIcons() || !WriteParticlePictures()) return false;
    for (const auto& run : EFFECT_FILE_IDS)
        for (int f = run[0]; f <= run[1]; ++f)
            if (!WriteEffectSheet(f)) return false;
    return true;
}

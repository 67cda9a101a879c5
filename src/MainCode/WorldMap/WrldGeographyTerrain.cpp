// CWrldGeography: the terrain grid from the summer or the winter terrain map.
#include "MainCode/WorldMap/WrldGeography.h"

#include <algorithm>
#include <array>
#include <string>

#include "Graphics/Image.h"
#include "MainCode/Campaign/WrldTerrainMapInfo.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/WorldMap/WrldUndefinedColours.h"
#include "System/Log.h"

namespace {

// Fills the terrain grid from a picture with one pixel per cell, translating exact colours into
// terrain types. The month picks the season, and the season picks both the picture and its colour
// table, which have to match. One entry method works on pictures already loaded; the other loads
// the file and reports its undefined colours together before both hand over to FillTerrainMap.
constexpr uint32_t GeographyTerrainRgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

const char* const SUMMER_MAP = "data\\wrld\\CampaignLong\\wrld_data_TerrainMap.bmp";
const char* const WINTER_MAP = "data\\wrld\\CampaignLong\\wrld_data_TerrainMapWinter.bmp";

struct STerrainColour {
    uint32_t nColour;
    uint8_t nType;
};

const std::array<STerrainColour, 4> SUMMER_COLOURS = {
    {{GeographyTerrainRgb(0, 0, 0), 0}, {GeographyTerrainRgb(28, 238, 63), 1}, {GeographyTerrainRgb(226, 28, 238), 2}, {GeographyTerrainRgb(239, 195, 42), 3}}};
// Types 4 to 6 are used only here and 1 to 3 only in summer; black is type 0 in both. Adding a
// type means giving it a colour in the table of its season.
const std::array<STerrainColour, 4> WINTER_COLOURS = {
    {{GeographyTerrainRgb(0, 0, 0), 0}, {GeographyTerrainRgb(149, 184, 22), 4}, {GeographyTerrainRgb(179, 87, 73), 5}, {GeographyTerrainRgb(222, 155, 0), 6}}};

// Months 0, 1 and 2 count as winter; any other number, negative ones included, gives summer.
bool IsWinterMonth(int nMonth) { return nMonth >= 0 && nMonth <= 2; }

} // namespace

void CWrldGeography::FillTerrainMap(CWrldTerrainMapInfo& terrain, const CMyImage& picture, bool bWinter)
{
    const auto& colours = bWinter ? WINTER_COLOURS : SUMMER_COLOURS;
    const CSize2i& cells = terrain.GetCellCount();
    // Cleared first, so that nothing from the previous season remains in cells a smaller picture
    // does not cover.
    terrain.Clear();
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const uint32_t nColour = picture.GetPixelColour(x, y);
            // -1 marks a colour not found, since 0 is itself a valid type. Such a pixel is logged
            // and stored as type 0.
            int nType = -1;
            for (const STerrainColour& row : colours)
                if (row.nColour == nColour) nType = row.nType;
            if (nType < 0)
                LOG_Write(LOG_LEVEL_WARNING,
                          "CDDModeWrld::InitTerrainMapData() - undefined color found in color map at pixel (%d, %d)\n",
                          x, y);
            // Pixels beyond the grid are dropped rather than moved onto its edge.
            if (x < cells.width && y < cells.height)
                terrain.SetTerrain(CPt2i(x, y), static_cast<uint8_t>(nType < 0 ? 0 : nType));
        }
}

// Reads only the picture of the season; the other one is ignored.
int CWrldGeography::InitTerrainMapData(CWrldTerrainMapInfo& terrain, const CMyImage& summer, const CMyImage& winter,
                                       int nMonth)
{
    const bool bWinter = IsWinterMonth(nMonth);
    FillTerrainMap(terrain, bWinter ? winter : summer, bWinter);
    return 0;
}

int CWrldGeography::InitTerrainMapData(CWrldTerrainMapInfo& terrain, int nMonth)
{
    const bool bWinter = IsWinterMonth(nMonth);
    CMyImage picture;
    const std::string path = FILE_MapFileName(bWinter ? WINTER_MAP : SUMMER_MAP);
    picture.LoadBmp(path.c_str());
    // The file's undefined colours, told above any threshold (each pixel's own line lies below the default).
    const auto& colours = bWinter ? WINTER_COLOURS : SUMMER_COLOURS;
    // Gathered in a pass of its own before the grid is filled, so the report sums up the whole
    // picture, including pixels beyond the grid.
    SWrldUndefinedColours undefined;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const uint32_t nColour = picture.GetPixelColour(x, y);
            if (std::none_of(colours.begin(), colours.end(),
                             [nColour](const STerrainColour& row) { return row.nColour == nColour; }))
                undefined.Add(x, y, nColour);
        }
    undefined.Report(path.c_str(), "terrain type 0");
    FillTerrainMap(terrain, picture, bWinter);
    return 0;
}

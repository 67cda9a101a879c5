// Small world grids for the geography tests: pictures drawn cell by cell and path grids of their size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Common/LogFolderTest.h"
#include "DataStructures/PathMapInformation.h"
#include "Graphics/Image.h"

namespace WorldMapFixture {

constexpr int CELL = 15;

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

constexpr uint32_t SEA = Rgb(0, 84, 166);
constexpr uint32_t DEEP_SEA = Rgb(0, 22, 44);
constexpr uint32_t BLACK = Rgb(0, 0, 0);
constexpr uint32_t PLAIN = Rgb(25, 123, 48);
constexpr uint32_t FOREST = Rgb(163, 211, 156);
constexpr uint32_t MOUNTAIN = Rgb(117, 76, 36);
constexpr uint32_t SNOW = Rgb(230, 230, 230);
constexpr uint32_t ROAD = Rgb(237, 28, 36);
constexpr uint32_t LIGHT_BLUE = Rgb(125, 167, 217);
constexpr uint32_t HARBOUR = Rgb(255, 162, 0);
constexpr uint32_t ODD = Rgb(1, 2, 3);

// A 24-bit picture from rows of letters, one letter per pixel, each looked up in the legend.
inline void Draw(CMyImage& image, const std::vector<std::string>& rows,
                 const std::vector<std::pair<char, uint32_t>>& legend)
{
    const int nHeight = static_cast<int>(rows.size());
    const int nWidth = static_cast<int>(rows[0].size());
    image.Create(nHeight, nWidth, nWidth * 3, IMAGE_FORMAT_BGR24);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            for (const auto& [c, colour] : legend)
                if (rows[y][x] == c) image.SetPixel(x, y, colour);
}

// The legend of the path map letters used by the tests.
inline const std::vector<std::pair<char, uint32_t>>& PathLegend()
{
    static const std::vector<std::pair<char, uint32_t>> legend = {
        {'~', SEA}, {'=', DEEP_SEA}, {'#', BLACK}, {'.', PLAIN}, {'f', FOREST}, {'M', MOUNTAIN},
        {'S', SNOW}, {'r', ROAD}, {'b', LIGHT_BLUE}, {'h', HARBOUR}, {'?', ODD}};
    return legend;
}

// A world grid as the campaign makes it, of the given cells.
inline void InitGrid(CPathMapInformation& grid, int nColumns, int nRows)
{
    grid.Init(nColumns * CELL, nRows * CELL, CELL, CELL, 2, true, 16);
}

} // namespace WorldMapFixture

// The geography's pictures are outside input: a colour that none of their tables defines is told in the log at
// the default threshold, in one line that names the picture's file, the colour and its first pixel.
#include "MainCode/WorldMap/WrldGeography.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "MainCode/Campaign/WrldTerrainMapInfo.h"
#include "MainCode/Shell/FileDefs.h"
#include "WorldMapFixture.h"

namespace {

using namespace WorldMapFixture;

constexpr int FILEID_PATH_MAP = 2333;
const char* const SUMMER_TERRAIN_MAP = "data\\wrld\\CampaignLong\\wrld_data_TerrainMap.bmp";

class WrldUndefinedColourLogTest : public CLogFolderTest {
protected:
    // Writes the picture where the game reads it; its path as the log names it.
    static std::string Save(const CMyImage& picture, const std::string& gamePath)
    {
        const std::string path = FILE_MapFileName(gamePath);
        std::string folderPath = path;
        std::replace(folderPath.begin(), folderPath.end(), '\\', '/');
        const std::filesystem::path folder = std::filesystem::path(folderPath).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder);
        EXPECT_EQ(picture.Save(path.c_str()), 0) << path;
        return path;
    }
    // The one log line about the picture's undefined colours ("" when there is none).
    std::string LineAbout(const std::string& path) const
    {
        const std::string log = LogText();
        const size_t nAt = log.find("\"" + path + "\": ");
        return nAt == std::string::npos ? std::string() : log.substr(nAt, log.find('\n', nAt) - nAt);
    }
};

TEST_F(WrldUndefinedColourLogTest, EachReaderNamesTheFileAndTheColourWhateverTheThreshold)
{
    // One pixel of (1, 2, 3) among defined colours: the path grids' reader and the cell codes' reader.
    CMyImage pathMap;
    Draw(pathMap, {"~..", ".?."}, PathLegend());
    const std::string pathFile = Save(pathMap, FILE_GetFileName(FILEID_PATH_MAP));
    CPathMapInformation land, sea;
    InitGrid(land, 3, 2);
    InitGrid(sea, 3, 2);
    CWrldGeography geography;
    geography.InitPathfinder(land, sea);
    const std::string pathLine = LineAbout(pathFile);
    EXPECT_NE(pathLine.find("1 pixel(s)"), std::string::npos) << pathLine;
    EXPECT_NE(pathLine.find("(1, 2, 3) at pixel (1, 1)"), std::string::npos) << pathLine;
    EXPECT_NE(pathLine.find("land cost 1"), std::string::npos) << pathLine;

    CWrldInfluenceMap map;
    map.Init(&land, nullptr, nullptr);
    geography.InitInfMapTerrainTypes(map);
    EXPECT_NE(LogText().find("(1, 2, 3) at pixel (1, 1); taken as cell code 1"), std::string::npos) << LogText();

    // The terrain reader: two pixels of a colour of neither season, the first at (2, 0).
    CMyImage summer;
    Draw(summer, {"#.?", "?##"}, {{'#', Rgb(0, 0, 0)}, {'.', Rgb(28, 238, 63)}, {'?', ODD}});
    const std::string terrainFile = Save(summer, SUMMER_TERRAIN_MAP);
    CWrldTerrainMapInfo terrain;
    terrain.Allocate(3 * CELL, 2 * CELL, CELL, CELL);
    EXPECT_EQ(CWrldGeography::InitTerrainMapData(terrain, 5), 0);
    const std::string terrainLine = LineAbout(terrainFile);
    EXPECT_NE(terrainLine.find("2 pixel(s)"), std::string::npos) << terrainLine;
    EXPECT_NE(terrainLine.find("(1, 2, 3) at pixel (2, 0); taken as terrain type 0"), std::string::npos)
        << terrainLine;
    // The line of each pixel stays below the default threshold: a map of many such pixels adds one line.
    EXPECT_EQ(LogText().find("undefined color found"), std::string::npos);
}

TEST_F(WrldUndefinedColourLogTest, AMapOfDefinedColoursOnlyIsNotTold)
{
    CMyImage pathMap;
    Draw(pathMap, {"~.#", "fMr"}, PathLegend());
    const std::string pathFile = Save(pathMap, FILE_GetFileName(FILEID_PATH_MAP));
    CPathMapInformation land, sea;
    InitGrid(land, 3, 2);
    InitGrid(sea, 3, 2);
    CWrldGeography().InitPathfinder(land, sea);
    EXPECT_EQ(LineAbout(pathFile), "");
}

} // namespace

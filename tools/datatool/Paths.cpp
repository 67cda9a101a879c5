// datatool paths: routes the scenarios of a grid-benchmark scenario file over its map with CPathFinder.
#include "ArgParse.h"
#include "Commands.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DataStructures/PathFinder.h"
#include "DataStructures/PathMapInformation.h"

namespace {
// Sides beyond this are taken as a broken file rather than a map.
constexpr int MAX_SIDE = 16384;

struct CScenario {
    CPt2i start;
    CPt2i goal;
};

// Both files are opened in binary mode, so a line ending in CR LF arrives with its '\r'. Left in
// place, it would keep "map" from matching and make each row one character too wide.
bool ReadLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// The ".map" text form: "type octile", "height H", "width W", "map", then H rows of W characters.
// '.' and 'G' are passable, everything else blocked. Passable cells keep the plain cost: straight
// steps 2, diagonal steps 3.
int LoadMap(const char* pszPath, CPathMapInformation& map)
{
    std::ifstream in(pszPath, std::ios::binary);
    if (!in) return DATATOOL_Fail("cannot open map file '%s'", pszPath);
    int nWidth = 0;
    int nHeight = 0;
    std::string line;
    // Height and width may come in either order, and lines with other keys, such as "type octile",
    // are passed over.
    while (ReadLine(in, line) && line != "map") {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "height") fields >> nHeight;
        if (key == "width") fields >> nWidth;
    }
    // The loop stops at "map" or at the end of the file, so any other text left in line means the
    // header never ended.
    if (line != "map") return DATATOOL_Fail("%s: no 'map' line", pszPath);
    // Also catches a missing or unreadable size, which leaves 0. It runs before Init, so no map is
    // set up from a bad header.
    if (nWidth <= 0 || nHeight <= 0 || nWidth > MAX_SIDE || nHeight > MAX_SIDE)
        return DATATOOL_Fail("%s: width %d and height %d must lie within 1..%d", pszPath, nWidth, nHeight, MAX_SIDE);
    if (!map.Init(nWidth, nHeight, 1, 1, 1, true, 0))
        return DATATOOL_Fail("%s: a map of %d x %d cells is too large", pszPath, nWidth, nHeight);
    for (int y = 0; y < nHeight; ++y) {
        if (!ReadLine(in, line)) return DATATOOL_Fail("%s: %d of %d rows", pszPath, y, nHeight);
        // The exact width is required, which keeps line[x] in range for the loop below.
        if (static_cast<int>(line.size()) != nWidth)
            return DATATOOL_Fail("%s: row %d has %zu characters, not %d", pszPath, y, line.size(), nWidth);
        for (int x = 0; x < nWidth; ++x)
            if (line[x] != '.' && line[x] != 'G') map.SetCell(CPt2i(x, y), CPathMapInformation::CELL_BLOCKED_HARD);
    }
    return 0;
}

// The ".scen" text form: "version 1", then lines "bucket map width height startx starty goalx
// goaly optimal" (the map name may hold spaces, so the numbers are taken from the end).
int LoadScenarios(const char* pszPath, const CPathMapInformation& map, std::vector<CScenario>& scenarios)
{
    std::ifstream in(pszPath, std::ios::binary);
    if (!in) return DATATOOL_Fail("cannot open scenario file '%s'", pszPath);
    std::string line;
    if (!ReadLine(in, line) || line.rfind("version", 0) != 0) return DATATOOL_Fail("%s: no 'version' line", pszPath);
    for (int nLine = 2; ReadLine(in, line); ++nLine) {
        std::istringstream fields(line);
        std::vector<std::string> tokens;
        for (std::string token; fields >> token;) tokens.push_back(token);
        if (tokens.empty()) continue;
        int anValues[4];
        char* pEnd = nullptr;
        // A map name with spaces gives more than nine tokens, so this is a minimum. It also guards
        // the subtraction below, which would wrap for a short line.
        bool bOk = tokens.size() >= 9;
        for (int i = 0; bOk && i < 4; ++i) {
            // Counts back from the end: with 9 tokens it reads 4 to 7, and with a two-word map
            // name, 10 tokens, it reads 5 to 8. The last token, the optimal length, is not read.
            const std::string& token = tokens[tokens.size() - 5 + i];
            const long nValue = std::strtol(token.c_str(), &pEnd, 10);
            // The whole token must be a number, so "12x" fails. The range test is on the long,
            // before the cast, so a value too big for an int is refused too.
            bOk = *pEnd == '\0' && nValue >= 0 && nValue <= MAX_SIDE;
            anValues[i] = static_cast<int>(nValue);
        }
        if (!bOk) return DATATOOL_Fail("%s: line %d is not 'bucket map width height startx starty goalx goaly optimal'",
                                       pszPath, nLine);
        const CScenario scenario{CPt2i(anValues[0], anValues[1]), CPt2i(anValues[2], anValues[3])};
        // The test above allows values up to MAX_SIDE whatever the map's size; this one holds both
        // cells to the loaded map.
        if (!map.IsInside(scenario.start) || !map.IsInside(scenario.goal))
            return DATATOOL_Fail("%s: line %d has a cell outside the %d x %d map", pszPath, nLine, map.GetColumns(),
                                 map.GetRows());
        scenarios.push_back(scenario);
    }
    return 0;
}
}  // namespace

int DATATOOL_Paths(int argc, char** argv)
{
    if (!DATATOOL_ArgCountIs(argc, 2)) return DATATOOL_Fail("usage: datatool paths MAPFILE SCENFILE");
    CPathMapInformation map;
    // The map comes first because LoadScenarios checks its cells against it. Both loaders give
    // their reason through DATATOOL_Fail, so only the status is passed on here.
    if (LoadMap(argv[0], map) != 0) return 1;
    std::vector<CScenario> scenarios;
    if (LoadScenarios(argv[1], map, scenarios) != 0) return 1;

    CPathFinder finder(500);
    std::vector<std::pair<double, int>> results;
    // Room is reserved before the clock starts and printing waits until it has stopped, so the
    // time is almost wholly that of the searches.
    results.reserve(scenarios.size());
    const auto start = std::chrono::steady_clock::now();
    for (const CScenario& scenario : scenarios) {
        int nIterations = 0;
        const CPathNode* pNode = finder.FindPath(scenario.start, scenario.goal, INT32_MAX, &nIterations, map);
        // The cost is copied out at once, so no node pointer is kept across searches. A cost of -1
        // marks a scenario with no route.
        results.emplace_back(pNode ? pNode->m_dG : -1.0, nIterations);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    for (size_t i = 0; i < scenarios.size(); ++i) {
        const CScenario& scenario = scenarios[i];
        // Prints one line per scenario, in file order: start, goal, cost, iterations. With 17
        // significant digits a double reads back exactly, so two runs can be compared as text.
        std::printf("%d %d %d %d %.17g %d\n", scenario.start.x, scenario.start.y, scenario.goal.x, scenario.goal.y,
                    results[i].first, results[i].second);
    }
    std::printf("total_ms %lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
    return 0;
}

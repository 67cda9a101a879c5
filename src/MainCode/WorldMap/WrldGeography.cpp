// CWrldGeography: the path map's colours, the land and sea path grids, mountain waypoints and nearest open cells.
#include "MainCode/WorldMap/WrldGeography.h"

#include <array>
#include <vector>

#include "DataStructures/PathMapInformation.h"
#include "Graphics/Image.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/WorldMap/WrldRingSearch.h"
#include "MainCode/WorldMap/WrldUndefinedColours.h"
#include "Math/Pt2iList.h"
#include "System/AtomicWrite.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// Turns the path map's pixels into two cost grids, one for land and one for sea, with a fixed
// colour table deciding both costs. From the finished land costs it then derives two helpers: a
// link from each mountain cell to a nearby cell off the mountains, and a map from blocked cells to
// their nearest open ones. Both helpers search outwards over a mask of accepted cells, so they
// have to run after the land grid is filled. The mountain links are cached in a waypoints file,
// which is searched again and rewritten when it can't be opened or fails its checks.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

constexpr int FILEID_PATH_MAP = 2333;
constexpr int FILEID_WAYPOINTS = 2340;
constexpr uint8_t BLOCKED = CPathMapInformation::CELL_BLOCKED_HARD;

// Each row gives colour, land cost, sea cost, mountain flag and the cell codes for the three bands
// of rows. Lookup takes the first row with an equal colour, so a colour must appear once only.
// Black is the one row closed to both land and sea.
const std::array<SWrldPathColour, 20> PATH_COLOURS = {{
    {Rgb(0, 84, 166), 2, 1, false, {55, 55, 55}},
    {Rgb(0, 64, 128), 2, BLOCKED, false, {56, 56, 56}},
    {Rgb(0, 44, 88), 2, BLOCKED, false, {57, 57, 57}},
    {Rgb(0, 37, 73), 2, BLOCKED, false, {58, 58, 58}},
    {Rgb(0, 22, 44), 2, BLOCKED, false, {59, 59, 59}},
    {Rgb(0, 0, 0), BLOCKED, BLOCKED, false, {54, 54, 54}},
    {Rgb(125, 167, 217), 3, BLOCKED, false, {29, 29, 29}},
    {Rgb(25, 123, 48), 2, BLOCKED, false, {0, 1, 2}},
    {Rgb(199, 178, 153), 3, BLOCKED, false, {3, 3, 3}},
    {Rgb(153, 134, 117), 6, BLOCKED, false, {7, 7, 7}},
    {Rgb(163, 211, 156), 4, BLOCKED, false, {4, 5, 6}},
    {Rgb(230, 149, 71), 7, BLOCKED, false, {4, 5, 6}},
    {Rgb(117, 76, 36), 9, BLOCKED, true, {8, 9, 10}},
    {Rgb(89, 89, 89), 10, BLOCKED, true, {12, 12, 12}},
    {Rgb(130, 123, 0), 9, BLOCKED, true, {13, 13, 13}},
    {Rgb(230, 230, 230), 8, BLOCKED, true, {-1, -1, -1}},
    {Rgb(237, 28, 36), 1, BLOCKED, false, {15, 15, 15}},
    {Rgb(255, 255, 0), 9, 3, false, {46, 47, 48}},
    {Rgb(255, 162, 0), 9, 3, false, {50, 51, 52}},
    {Rgb(225, 225, 0), 9, BLOCKED, false, {42, 43, 44}},
}};

// Tests the cost, not the mountain flag. The three yellow and orange rows cost 9 on land without
// being flagged, so their cells get no waypoint of their own and also can't serve as the target of
// one.
bool IsMountainCost(uint8_t nCost) { return nCost == 8 || nCost == 9 || nCost == 10; }

// Every cell of the grid whose byte passes the test, row by row.
template <typename Test>
std::vector<uint8_t> AcceptedCells(const CPathMapInformation& grid, Test test)
{
    const int nColumns = grid.GetColumns();
    const int nRows = grid.GetRows();
    // One byte for each cell, at index x + columns * y: with 100 columns, cell (5, 2) is entry
    // 205.
    std::vector<uint8_t> accepted(static_cast<size_t>(nColumns) * static_cast<size_t>(nRows), 0);
    for (int y = 0; y < nRows; ++y)
        for (int x = 0; x < nColumns; ++x)
            accepted[static_cast<size_t>(x) + static_cast<size_t>(nColumns) * y] = test(grid.GetCell(CPt2i(x, y)));
    return accepted;
}

bool IsGridCell(const CPathMapInformation& grid, const CPt2i& cell)
{
    return cell.x >= 0 && cell.y >= 0 && cell.x < grid.GetColumns() && cell.y < grid.GetRows();
}

} // namespace

CWrldGeography::CWrldGeography() : m_PathFinder(PATHFINDER_LIMIT) {}

const SWrldPathColour* CWrldGeography::FindPathColour(uint32_t nColour)
{
    // An exact match on all three channels; a shade that is off by one counts as undefined. The
    // returned pointer is into the constant table, so callers may keep it.
    for (const SWrldPathColour& row : PATH_COLOURS)
        if (row.nColour == nColour) return &row;
    return nullptr;
}

int CWrldGeography::GetCellCodeOf(uint32_t nColour, int y, int nHeight)
{
    const SWrldPathColour* pRow = FindPathColour(nColour);
    if (!pRow) return -1;
    // Integer division sets the bands: for a height of 100, rows 0 to 32 are the top, 33 to 65 the
    // middle and 66 to 99 the bottom. A defined colour can still yield -1, as the row for (230,
    // 230, 230) does.
    const int nThird = y < nHeight / 3 ? 0 : (y >= 2 * nHeight / 3 ? 2 : 1);
    return pRow->anCode[nThird];
}

void SWrldUndefinedColours::Add(int x, int y, uint32_t nPixel)
{
    // The old count is tested, so position and colour are stored for the first pixel only, while
    // the count goes on rising.
    if (nCount++ == 0) {
        first = CPt2i(x, y);
        nColour = nPixel;
    }
}

void SWrldUndefinedColours::Report(const char* pszPath, const char* pszTaken) const
{
    if (nCount == 0) return;
    LOG_Write(LOG_LEVEL_BAD_INPUT,
              "\"%s\": %d pixel(s) of a colour the map does not define, the first (%u, %u, %u) at pixel (%d, %d); "
              "taken as %s\n",
              pszPath, nCount, unsigned(nColour & 0xFF), unsigned((nColour >> 8) & 0xFF),
              unsigned((nColour >> 16) & 0xFF), first.x, first.y, pszTaken);
}

void CWrldGeography::InitPathfinder(CPathMapInformation& land, CPathMapInformation& sea)
{
    CMyImage pathMap;
    const std::string path = FILE_MapFileName(FILE_GetFileName(FILEID_PATH_MAP));
    pathMap.LoadBmp(path.c_str());
    // The file's undefined colours, told above any threshold (each pixel's own line lies below the default).
    SWrldUndefinedColours undefined;
    // A pass of its own before the grids are filled, so that one summary covers the whole picture.
    // The fallback named in the report must match the costs set for unknown colours in the other
    // overload.
    for (int y = 0; y < pathMap.GetHeight(); ++y)
        for (int x = 0; x < pathMap.GetWidth(); ++x)
            if (!FindPathColour(pathMap.GetPixelColour(x, y))) undefined.Add(x, y, pathMap.GetPixelColour(x, y));
    undefined.Report(path.c_str(), "land cost 1, closed to ships");
    InitPathfinder(pathMap, land, sea, FILE_MapFileName(FILE_GetFileName(FILEID_WAYPOINTS)));
}

void CWrldGeography::InitPathfinder(const CMyImage& pathMap, CPathMapInformation& land, CPathMapInformation& sea,
                                    const std::string& waypointsPath)
{
    // Leaving here also keeps the waypoints file and the nearest-open-cell map as they were, so a
    // picture that failed to load can't overwrite the cache with empty lists.
    if (pathMap.IsEmpty()) return;
    CPt2iList mountainCells;
    for (int y = 0; y < pathMap.GetHeight(); ++y)
        for (int x = 0; x < pathMap.GetWidth(); ++x) {
            const SWrldPathColour* pRow = FindPathColour(pathMap.GetPixelColour(x, y));
            if (!pRow)
                LOG_Write(LOG_LEVEL_WARNING,
                          "CDDModeWrld::InitPathfinder Data() - undefined color found in color map at pixel (%d, %d)\n",
                          x, y);
            // Pixel (x, y) is cell (x, y), without scaling. An undefined colour becomes the
            // cheapest land but stays closed to ships.
            land.SetCell(CPt2i(x, y), pRow ? pRow->nLandCost : 1);
            sea.SetCell(CPt2i(x, y), pRow ? pRow->nSeaCost : BLOCKED);
            if (pRow && pRow->bMountain) mountainCells.push_back(CPt2i(x, y));
        }
    SetMountainWaypoints(land, mountainCells, waypointsPath);
    BuildNearestOpenCells(land);
}

bool CWrldGeography::ReadWaypoints(CFile& file, const CPathMapInformation& grid, CPt2iList& mountains,
                                   CPt2iList& targets)
{
    // Reading goes into local lists, so the caller's lists change only after every check has
    // passed.
    CPt2iList readMountains;
    CPt2iList readTargets;
    if (!readMountains.Read(file) || !readTargets.Read(file)) return false;
    // The lists are paired by position, entry n of one with entry n of the other, so unequal
    // lengths make the whole file useless.
    if (readMountains.size() != readTargets.size()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Waypoints \"%s\": %zu mountain cells but %zu targets\n",
                  file.GetPath().c_str(), readMountains.size(), readTargets.size());
        return false;
    }
    for (const CPt2iList* pList : {&readMountains, &readTargets})
        for (const CPt2i& cell : *pList)
            if (!IsGridCell(grid, cell)) {
                LOG_Write(LOG_LEVEL_BAD_INPUT, "Waypoints \"%s\": cell (%d, %d) outside the %d x %d grid\n",
                          file.GetPath().c_str(), cell.x, cell.y, grid.GetColumns(), grid.GetRows());
                return false;
            }
    mountains = std::move(readMountains);
    targets = std::move(readTargets);
    return true;
}

void CWrldGeography::SetMountainWaypoints(CPathMapInformation& land, const CPt2iList& mountainCells,
                                          const std::string& waypointsPath) const
{
    CPt2iList mountains;
    CPt2iList targets;
    CFile file;
    if (file.Open(waypointsPath.c_str(), "rb")) {
        if (ReadWaypoints(file, land, mountains, targets)) {
            auto target = targets.begin();
            // Both iterators advance together without an end test on the targets; the equal
            // lengths checked by ReadWaypoints keep this in range. The cached pairs are used as
            // they stand, and mountainCells is not consulted.
            for (const CPt2i& mountain : mountains) land.SetCellLink(mountain, *target++);
            return;
        }
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Waypoints \"%s\" do not fit the map: searched again\n",
                  waypointsPath.c_str());
    }
    // Reached when the file did not open or was rejected. The handle is released before the same
    // path is written below.
    file.Close();
    CWrldRingSearch search;
    // Targets must be passable and off the mountains; otherwise a mountain cell would find itself
    // or a mountain neighbour.
    search.Init(land.GetColumns(), land.GetRows(),
                AcceptedCells(land, [](uint8_t n) { return !IsMountainCost(n) && n != BLOCKED; }));
    mountains.clear();
    for (const CPt2i& mountain : mountainCells) {
        CPt2i found;
        // A mountain without any accepted cell to find gets no link and enters neither list, which
        // keeps the two lists equal in length for the next read.
        if (!search.Find(mountain, found)) continue;
        land.SetCellLink(mountain, found);
        mountains.push_back(mountain);
        targets.push_back(found);
    }
    // The links are already in the grid by now, so a failed write is only logged and this run goes
    // on with them.
    if (!FILE_WriteAtomically(waypointsPath.c_str(),
                              [&](CFile& out) { return mountains.Write(out) && targets.Write(out); }))
        LOG_Write(LOG_LEVEL_ERROR, "Waypoints \"%s\" could not be written\n", waypointsPath.c_str());
}

void CWrldGeography::BuildNearestOpenCells(const CPathMapInformation& land)
{
    m_NearestOpenCellMap.Clear();
    CWrldRingSearch search;
    // Here mountains count as open, unlike in the waypoint search: only blocked cells are refused.
    search.Init(land.GetColumns(), land.GetRows(), AcceptedCells(land, [](uint8_t n) { return n != BLOCKED; }));
    // Each black cell's search is its own, so the cells are taken in ascending index, which keeps the
    // map's insertions at its end.
    for (int y = 0; y < land.GetRows(); ++y)
        for (int x = 0; x < land.GetColumns(); ++x) {
            const CPt2i cell(x, y);
            CPt2i found;
            // Open cells get no entry, nor do blocked cells whose search fails, so a missing key
            // does not by itself mean that the cell is open.
            if (land.GetCell(cell) != BLOCKED || !search.Find(cell, found)) continue;
            m_NearestOpenCellMap.Set(static_cast<uint32_t>(land.GetCellIndex(cell)), land.GetCellIndex(found));
        }
}

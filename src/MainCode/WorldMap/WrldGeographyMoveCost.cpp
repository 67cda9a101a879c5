// CWrldGeography: each city's move-cost table and trade paths, read from the cache files or flooded and written.
#include "MainCode/WorldMap/WrldGeography.h"

#include <algorithm>
#include <atomic>
#include <span>
#include <cstdio>
#include <thread>
#include <vector>

#include "DataStructures/PathMapInformation.h"
#include "Graphics/Image.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "Math/MathUtil.h"
#include "Math/Pt2iList.h"
#include "System/AtomicWrite.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// Gives each city a row of move costs to the cells of the map, and the trade paths between cities.
// One master file is tried first; failing that, each city is read from its own file or flooded by
// the path finder, and the files are written anew. Floods run on several threads that share the
// map, each filling the row of the city it has drawn, while file work stays on the calling thread.
// The nearest-city partition comes last, once the costs are in place.
constexpr double FLOOD_LIMIT = 10000000.0;
// A flood value holds the cost in its low 14 bits and the predecessor's cell index above them.
// Predecessor 5 at cost 300 is 5 * 16384 + 300 = 82220; shifting right by 14 gives 5 again and the
// mask gives 300.
constexpr int COST_BITS = 14;
constexpr int COST_MASK = (1 << COST_BITS) - 1;
// The packed flood result holds 18 bits of predecessor index.
constexpr int MAX_FLOOD_CELLS = 1 << 18;
// The file ids 2341 to 2841: the master file and the files of the first 500 cities.
const char* const MOVE_COST_FILES = "data\\wrld\\CampaignLong\\wrld_data_MoveCostTable%d.tbl";
// Number 0 is the master file and city k has number k + 1, so the last city with a file is 499.
constexpr int MOVE_COST_FILE_COUNT = 2841 - 2341;
// Cities flood at once on up to this many threads.
constexpr int MAX_FLOOD_THREADS = 4;

// The format must hold one int placeholder; a result longer than 511 characters is cut off.
std::string Numbered(const std::string& format, int n)
{
    char szPath[512];
    std::snprintf(szPath, sizeof szPath, format.c_str(), n);
    return szPath;
}

// Shifted as unsigned, because an index from 131072 upwards sets the sign bit and a signed shift
// would make it negative.
int PredecessorOf(int32_t nValue) { return static_cast<int>(static_cast<uint32_t>(nValue) >> COST_BITS); }

void WriteCostImage(const CWrldInfluenceMap& map, int nCity, int nCastleCell, const std::string& path)
{
    CMyImage image;
    const int nColumns = map.GetColumns();
    if (image.Create(map.GetRows(), nColumns, nColumns * 3, IMAGE_FORMAT_BGR24) < 0) return;
    for (int c = 0; c < map.GetCellCount(); ++c) {
        const int nCost = map.GetMoveCostByIndex(nCity, c);
        // Green grows with the cost and is full from 1500 on: 750 gives 127, 3000 gives 510 and is
        // capped at 255.
        const uint32_t nGreen = static_cast<uint32_t>(std::min(255, nCost * 255 / 1500));
        image.SetPixel(c % nColumns, c / nColumns, c == nCastleCell ? 0x0000FFu : nGreen << 8);
    }
    if (image.Save(path.c_str()) < 0) LOG_Write(LOG_LEVEL_ERROR, "\"%s\" could not be written\n", path.c_str());
}

// Every cell of the map weighs every city: the player waits.
void ComputePartition(CWrldInfluenceMap& map)
{
    const CWaitCursor wait;
    map.ComputeNearestCities();
}

} // namespace

bool CWrldGeography::InitMoveCostTables(CWrldInfluenceMap& map, const CPathMapInformation& land)
{
    const std::string format = FILE_MapFileName(MOVE_COST_FILES);
    return InitMoveCostTables(map, land, format, "data\\wrld\\campaignlong\\test_Cost%d.bmp",
                              MOVE_COST_FILE_COUNT);
}

// Returns false only if the grid can not be flooded; files that are absent, do not fit or can not
// be written do not stop it.
bool CWrldGeography::InitMoveCostTables(CWrldInfluenceMap& map, const CPathMapInformation& land,
                                        const std::string& tableFormat, const std::string& imageFormat,
                                        int nMaxFiles)
{
    const int nCells = map.GetCellCount();
    // Both grids must have the same number of cells, because flood results are keyed by land cell
    // and stored by map cell.
    if (nCells != land.GetColumns() * land.GetRows() || nCells > MAX_FLOOD_CELLS) {
        LOG_Write(LOG_LEVEL_ERROR, "Move-cost tables: a grid of %d cells can not be flooded\n", nCells);
        return false;
    }
    const std::string masterPath = Numbered(tableFormat, 0);
    CFile file;
    if (file.Open(masterPath.c_str(), "rb")) {
        if (map.ReadAll(file)) {
            ComputePartition(map);
            return true;
        }
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Move-cost tables \"%s\" do not fit the map: built again\n", masterPath.c_str());
    }
    // Closed before the master file is written again under the same path.
    file.Close();
    ComputeAllCityCosts(map, land, tableFormat, imageFormat, nMaxFiles);
    if (!FILE_WriteAtomically(masterPath.c_str(), [&](CFile& out) { return map.WriteAll(out); }))
        LOG_Write(LOG_LEVEL_ERROR, "Move-cost tables \"%s\" could not be written\n", masterPath.c_str());
    ComputePartition(map);
    return true;
}

void CWrldGeography::ComputeAllCityCosts(CWrldInfluenceMap& map, const CPathMapInformation& land,
                                         const std::string& tableFormat, const std::string& imageFormat,
                                         int nMaxFiles)
{
    std::vector<int> cityAtCell(static_cast<size_t>(map.GetCellCount()), -1);
    for (int k = 0; k < map.GetCityCount(); ++k) {
        const int nCell = map.GetCellIndex(land.WorldToCell(map.GetCity(k)->GetPosition()));
        // A city outside the grid gets no entry, and of two cities on one cell the later one is
        // kept.
        if (nCell >= 0) cityAtCell[static_cast<size_t>(nCell)] = k;
    }
    // Files are read and written in city order on this thread; only the floods run side by side.
    std::vector<int> flooded;
    // The number is tested first, so a city beyond the limit has no file looked up and goes
    // straight to the floods.
    for (int k = 0; k < map.GetCityCount(); ++k)
        if (k + 1 > nMaxFiles || !ReadCityCosts(map, k, Numbered(tableFormat, k + 1))) flooded.push_back(k);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each thread has its own finder and buffers, reused from city to city.
        SFloodWork flood;
        // The atomic counter hands out each list position once, so no two threads flood the same
        // city.
        for (size_t n = next++; n < flooded.size(); n = next++)
            ComputeCityCosts(map, land, flooded[n], cityAtCell, flood);
    };
    // hardware_concurrency may return 0 when the number is unknown; the clamp makes that 1.
    const int nThreads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, MAX_FLOOD_THREADS);
    std::vector<std::thread> threads;
    // Starts at 1 because this thread works too: two cities to flood need one extra thread, and an
    // empty list needs none.
    for (int t = 1; t < std::min<int>(nThreads, static_cast<int>(flooded.size())); ++t) threads.emplace_back(work);
    work();
    // The threads use locals of this method and write into the map, so they must end before the
    // costs are used below.
    for (std::thread& thread : threads) thread.join();
    // The floods wrote the cost rows directly: the city-to-city costs kept from before are stale.
    map.ForgetCityToCityCosts();
    for (int k : flooded) {
        if (k + 1 > nMaxFiles) continue;
        const std::string cityPath = Numbered(tableFormat, k + 1);
        LOG_Write(LOG_LEVEL_TRACE, "Writing city move costs\n");
        if (!FILE_WriteAtomically(cityPath.c_str(), [&](CFile& out) {
                // Costs first, then routes: ReadCityCosts reads them back in this order.
                return map.WriteCityTable(out, k) && map.WriteCityRoutes(out, k);
            }))
            LOG_Write(LOG_LEVEL_ERROR, "Move-cost table \"%s\" could not be written\n", cityPath.c_str());
        LOG_Write(LOG_LEVEL_TRACE, "Done Computing cost table for castle #%d out of %d\n", k, map.GetCityCount());
    }
    // Pictures are drawn for cities read from files as well, and numbered from 0, unlike the table
    // files.
    for (int k = 0; k < map.GetCityCount(); ++k)
        WriteCostImage(map, k, map.GetCellIndex(land.WorldToCell(map.GetCity(k)->GetPosition())),
                       Numbered(imageFormat, k));
}

// False sends the city to the floods, whether the file is absent or does not fit. A cost row read
// in part does no harm there, as the flood path fills the row again.
bool CWrldGeography::ReadCityCosts(CWrldInfluenceMap& map, int k, const std::string& path) const
{
    CFile file;
    if (!file.Open(path.c_str(), "rb")) return false;
    LOG_Write(LOG_LEVEL_TRACE, "Reading cost table, at castle #%d out of %d\n", k, map.GetCityCount());
    if (!map.ReadCityTable(file, k) || !map.ReadCityRoutes(file, k)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Move-cost table \"%s\" does not fit the map: built again\n", path.c_str());
        return false;
    }
    LOG_Write(LOG_LEVEL_TRACE, "Done reading cost table, for castle #%d out of %d\n", k, map.GetCityCount());
    return true;
}

// Works in two passes: cells the flood reached take their cost from it, then the remaining cells
// borrow or estimate one. The order matters, since a borrowed cost is read from this same row.
void CWrldGeography::ComputeCityCosts(CWrldInfluenceMap& map, const CPathMapInformation& land, int k,
                                      const std::vector<int>& cityAtCell, SFloodWork& work) const
{
    const int nCells = map.GetCellCount();
    const int nColumns = map.GetColumns();
    const CPt2i castle = map.GetCity(k)->GetPosition();
    LOG_Write(LOG_LEVEL_TRACE, "Computing cost table, at castle #%d out of %d\n", k, map.GetCityCount());
    LOG_Write(LOG_LEVEL_TRACE, "Finding paths for castle #%d .. ", k);
    work.result.Clear();
    work.finder.ComputeCosts(castle, FLOOD_LIMIT, work.result, land);
    LOG_Write(LOG_LEVEL_TRACE, "Done\n");
    // Only this city's row is written: the other floods write theirs at the same time.
    const std::span<uint16_t> costs = map.GetCostRow(k);
    if (costs.size() != static_cast<size_t>(nCells)) return;
    work.reached.assign(static_cast<size_t>(nCells), 0);
    for (const auto& [nKey, nValue] : work.result) {
        const int nCell = static_cast<int>(nKey);
        if (nCell >= nCells) continue;
        work.reached[static_cast<size_t>(nCell)] = 1;
        costs[static_cast<size_t>(nCell)] = static_cast<uint16_t>(nValue & COST_MASK);
        const int d = cityAtCell[static_cast<size_t>(nCell)];
        if (d < 0) continue;
        LOG_Write(LOG_LEVEL_TRACE, "Found castle #%d at index %d, saving trade path\n", d, nCell);
        const CPt2i centre = land.CellIndexToWorld(nCell);
        LOG_Write(LOG_LEVEL_TRACE, "SrcCastle:%d(%d,%d), DestCastle%d(%d,%d)\n", k, castle.x, castle.y, d, centre.x,
                  centre.y);
        CPt2iList path;
        // A pair is stored once, under the lower city number: the flood of city 2 stores its path
        // to city 5, while the flood of city 5 walks the path to city 2 but does not keep it.
        if (WalkTradePath(land, work.result, nCell, path) && d >= k) map.SetRoute(k, d, &path);
    }
    for (int c = 0; c < nCells; ++c) {
        if (work.reached[static_cast<size_t>(c)]) continue;
        int32_t nOpen = -1;
        // A cell the flood did not reach takes the cost of the open cell assigned to it, if there
        // is one.
        if (m_NearestOpenCellMap.Lookup(static_cast<uint32_t>(c), nOpen) && nOpen >= 0 && nOpen < nCells) {
            costs[static_cast<size_t>(c)] = costs[static_cast<size_t>(nOpen)];
            continue;
        }
        LOG_Write(LOG_LEVEL_ERROR, "Warning: Non occupied point found in pathfinder with no cost defined\n");
        const CPt2i centre = land.CellToWorld(CPt2i(c % nColumns, c / nColumns));
        const int nDistance = MATH_ApproxDistance(centre.x - castle.x, centre.y - castle.y);
        // Capped because the cast would wrap: a distance of 70000 would otherwise turn into 4464.
        costs[static_cast<size_t>(c)] = static_cast<uint16_t>(std::min(nDistance, 0xFFFF));
    }
}

// Follows the predecessors from the given cell back to the flooded city, so the path lists the
// destination first. Only a complete path returns true; otherwise the list is emptied.
bool CWrldGeography::WalkTradePath(const CPathMapInformation& land, const CUIntMap& flood, int nCell, CPt2iList& path)
{
    path.clear();
    // A chain of predecessors longer than the grid has cells would go round in a circle.
    for (int nSteps = land.GetColumns() * land.GetRows(); nSteps >= 0; --nSteps) {
        int32_t nValue = 0;
        if (!flood.Lookup(static_cast<uint32_t>(nCell), nValue)) break;
        const CPt2i centre = land.CellIndexToWorld(nCell);
        LOG_Write(LOG_LEVEL_TRACE, "pt(%d, %d)<-", centre.x, centre.y);
        path.push_back(centre);
        const int nPredecessor = PredecessorOf(nValue);
        // The flood's starting cell is its own predecessor, which marks the end of the walk.
        if (nPredecessor == nCell) {
            LOG_Write(LOG_LEVEL_TRACE, "\n");
            return true;
        }
        nCell = nPredecessor;
    }
    LOG_Write(LOG_LEVEL_ERROR, "\nTrade path broken off: not kept\n");
    path.clear();
    return false;
}

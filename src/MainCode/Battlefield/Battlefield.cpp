// CBattlefield: construction, reset, loading of the battlefield file and its companions, the grid.
#include "MainCode/Battlefield/Battlefield.h"

#include <cstdint>
#include <cstring>
#include <numeric>

#include "MainCode/Units/Unit.h"
#include "System/File.h"
#include "System/Log.h"
#include "System/Profiler.h"

namespace {

// Ends in a separator because GetFilePath joins folder and name without adding one.
const char* const DEFAULT_TERRAIN_FOLDER = "terrain\\";
const char* const TIMER_INIT = "CDDModeBattle::Init-Battlefield";
const char* const TIMER_READ = "CDDModeBattle::Init-Battlefield - Read";
const char* const TIMER_ALTMAP = "CDDModeBattle::Init-Battlefield - Altmap";

CBattlefield::TerrainFolderFunction& TerrainFolder()
{
    // A local static is constructed on first use, so the hook can be set even while other globals
    // are still being initialised.
    static CBattlefield::TerrainFolderFunction s_function;
    return s_function;
}

CBattlefield::FileNameFunction& FileNameHook()
{
    static CBattlefield::FileNameFunction s_function;
    return s_function;
}

} // namespace

std::string CBattlefield::MapFileName(const std::string& path)
{
    // With no hook set, the path is used unchanged.
    return FileNameHook() ? FileNameHook()(path) : path;
}

namespace {

constexpr int CASTLE_TERRAIN_IDS[] = {1, 2, 10, 17, 18, 22, 23, 25, 33, 36, 42};

} // namespace

CBattlefield::CBattlefield()
{
    LOG_Write(LOG_LEVEL_ERROR, "Entering CBattlefield::CBattlefield()\n");
    Reset();
    // Reset does not set this value, so the constructor has to.
    m_nProjectileTraceStep = 3;
    LOG_Write(LOG_LEVEL_ERROR, "Exiting CBattlefield::CBattlefield()\n");
}

CBattlefield::~CBattlefield()
{
    // Reset empties the cells but keeps the grid; FreeCells then drops the grid itself.
    Reset();
    FreeCells();
}

void CBattlefield::SetTerrainFolderFunction(TerrainFolderFunction function)
{
    // Passing an empty function brings back the default folder.
    TerrainFolder() = std::move(function);
}

void CBattlefield::SetFileNameFunction(FileNameFunction function)
{
    FileNameHook() = std::move(function);
}

// The name becomes part of a path, so anything that could lead out of the terrain folder is
// refused: "field1" passes, while "a/b", "c:x" and "a..b" do not. Null and empty names are refused
// too.
bool CBattlefield::IsValidName(const char* pszName)
{
    if (!pszName) return false;
    const size_t nLength = std::strlen(pszName);
    return nLength > 0 && nLength <= MAX_NAME_LENGTH && std::strpbrk(pszName, "/\\:") == nullptr &&
           std::strstr(pszName, "..") == nullptr;
}

std::string CBattlefield::GetFilePath(const char* pszName)
{
    // A folder from the hook must end in its own separator, as the name is appended directly.
    const std::string folder = TerrainFolder() ? TerrainFolder()() : std::string(DEFAULT_TERRAIN_FOLDER);
    return MapFileName(folder + pszName + ".ted");
}

// Empties the battlefield but keeps the grid's size and cells, so Init and Fail need further steps
// to replace or drop the grid.
void CBattlefield::Reset()
{
    m_BattlefieldInfo.Clear();
    // Projectiles in flight and those waiting for their release name their shooters: they go before the armies.
    for (CUnit* pShooter : m_ShootingUnits) pShooter->m_pNewMissile = nullptr;
    m_ShootingUnits.Clear();
    m_NewMissiles.clear();
    m_Projectiles.Clear();
    // A map loaded again starts without the fires and effects of the last one.
    m_WeatherParams.Reset();
    m_Armies.Clear(true);
    m_Divisions.Clear();
    m_Battalions.Clear();
    m_Units.Clear();
    m_UnitsInPlay.clear();
    m_bUnitsInPlayStale = true;
    NoteUnitChange();
    m_SecondUnits.Clear();
    m_pLocalArmy = nullptr;
    for (CTerrainList& list : m_aCategoryLists) list.Clear();
    m_Structures.Clear();
    m_RoutePoints.clear();
    for (std::vector<CBattlefieldCell>& column : m_Columns)
        for (CBattlefieldCell& cell : column) cell.Clear();
    m_RegisteredUnits.clear();
}

// Loads in a fixed order: the info is read first, the grid is sized from it, and altitude map and
// terrain objects come last. Any failure up to the grid ends in Fail, so even a refused name
// discards the battlefield that was loaded before.
bool CBattlefield::Init(const char* pszName)
{
    const CProfilerScope timer(TIMER_INIT);
    if (!IsValidName(pszName)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT,
                  "CBattlefield::Init - Error: battlefield name \"%.200s\" refused (empty, longer than %d "
                  "characters, or holding '/', '\\', ':' or \"..\")\n",
                  pszName ? pszName : "", int(MAX_NAME_LENGTH));
        Fail();
        return false;
    }
    const std::string path = GetFilePath(pszName);
    // Has to come before ReadInfo, because it clears the info that ReadInfo fills.
    Reset();
    if (!ReadInfo(path, pszName)) {
        Fail();
        return false;
    }
    m_BattlefieldInfo.SetTerrainId(-1, pszName);
    if (!SizeGrid(pszName)) {
        Fail();
        return false;
    }
    // Copied only after SetTerrainId, so that it takes the id as that call left it.
    m_nTerrainId = m_BattlefieldInfo.m_nTerrainId;
    {
        const CProfilerScope altitudeTimer(TIMER_ALTMAP);
        // The result is not used: a map without altitude data still loads.
        InitAltitudeMap();
    }
    {
        const CProfilerScope objectsTimer("CDDModeBattle::Init-Battlefield - Terrainobjs");
        InitTerrainObjects();
    }
    return true;
}

bool CBattlefield::ReadInfo(const std::string& path, const char* pszName)
{
    const CProfilerScope timer(TIMER_READ);
    CFile file;
    if (!file.Open(path.c_str(), "rb")) {
        LOG_Write(LOG_LEVEL_ERROR, "CBattlefield::Init(%s) - Error: could not load battlefieldinfo (%s)!\n", pszName,
                  path.c_str());
        return false;
    }
    if (!m_BattlefieldInfo.Read(file)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CBattlefield::Init(%s) - Error: battlefield file %s is broken\n", pszName,
                  path.c_str());
        return false;
    }
    // Closed before the companions are opened. What becomes of them does not affect the result,
    // since they are optional.
    file.Close();
    ReadCompanions(path);
    return true;
}

// Each companion is read only when the battlefield file did not already hold its table; a missing
// one is skipped. The table readers log what is wrong with a broken one and leave the table absent.
void CBattlefield::ReadCompanions(const std::string& path)
{
    // Cuts off the four characters of ".ted", so "terrain\x.ted" gives "terrain\x", to which each
    // companion's extension is added.
    const std::string base = path.size() >= 4 ? path.substr(0, path.size() - 4) : path;
    CBattlePathController& controller = m_BattlefieldInfo.m_PathController;
    const auto readCompanion = [&](const char* pszExtension, bool bPresent, auto read) {
        if (bPresent) return;
        CFile file;
        if (file.Open((base + pszExtension).c_str(), "rb")) read(file);
    };
    readCompanion(".tnf", controller.HasNodeFindingTable(),
                  [this](CFile& file) { m_BattlefieldInfo.ReadNodeFindingTable(file); });
    readCompanion(".tlf", controller.HasLineIsFreeTable(),
                  [this](CFile& file) { m_BattlefieldInfo.ReadLineIsFreeTable(file); });
    readCompanion(".tnv", controller.HasVicinityTable(),
                  [this](CFile& file) { m_BattlefieldInfo.ReadVicinityTable(file); });
    readCompanion(".tfz", !controller.GetFreeBands().empty(),
                  [&controller](CFile& file) { controller.ReadFreeBands(file); });
    // At most the last two bands are kept, whether they came from the battlefield file or the
    // companion: of five, the first three are dropped.
    CRectList& freeBands = controller.GetRectList(0);
    while (freeBands.size() > 2) freeBands.PopFront();
}

bool CBattlefield::SizeGrid(const char* pszName)
{
    const CBattlePathController& controller = m_BattlefieldInfo.m_PathController;
    // Multiplied in 64 bits, so that large counts from the file cannot overflow before they are
    // compared with MAX_EXTENT.
    const int64_t nWidth = int64_t(controller.GetColumns()) * controller.GetCellSize().width;
    const int64_t nHeight = int64_t(controller.GetRows()) * controller.GetCellSize().height;
    int nCellSize = 0;
    // The order of the tests matters: the limits come first so that the casts to int fit, and
    // FindCellSize must set nCellSize before InitCells uses it.
    if (nWidth > MAX_EXTENT || nHeight > MAX_EXTENT || nHeight <= 0 ||
        !FindCellSize(int(nWidth), int(nHeight), nCellSize) || !InitCells(int(nHeight), int(nWidth), nCellSize)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT,
                  "CBattlefield::Init(%s) - Error: a map of %lld x %lld has no grid (width %d to %d, a cell size "
                  "from width / 100 that divides both, at most %d cells)\n",
                  pszName, static_cast<long long>(nWidth), static_cast<long long>(nHeight), MIN_WIDTH, MAX_EXTENT,
                  MAX_CELLS);
        return false;
    }
    return true;
}

// Finds the smallest size from width / 100 upwards that divides both sides. For 1920 x 1440 the
// search starts at 19, which does not divide 1920, and ends at 20, giving 96 x 72 cells.
bool CBattlefield::FindCellSize(int nWidth, int nHeight, int& nCellSize)
{
    if (nWidth < MIN_WIDTH || nHeight <= 0) return false;
    // Every common divisor divides the greatest one, so the search ends there at the latest.
    const int nGreatest = std::gcd(nWidth, nHeight);
    // MIN_WIDTH must be at least 100, or this could be 0 and the remainders below would divide by
    // zero.
    int nSize = nWidth / 100;
    // No common divisor is larger than the greatest one, so a start beyond it has no answer: 1000
    // x 7 starts at 10, but the greatest is 1.
    if (nSize > nGreatest) return false;
    while (nWidth % nSize != 0 || nHeight % nSize != 0) ++nSize;
    nCellSize = nSize;
    return true;
}

bool CBattlefield::InitCells(int nHeight, int nWidth, int nCellSize)
{
    // The old grid goes first, so a false return leaves no grid at all.
    FreeCells();
    if (nWidth <= 0 || nHeight <= 0 || nCellSize <= 0 || nWidth > MAX_EXTENT || nHeight > MAX_EXTENT) return false;
    // Rounds up so that a partly filled last cell still counts: 1000 with cells of 30 gives 34
    // columns. Sizes from FindCellSize divide evenly.
    const int nColumns = (nWidth + nCellSize - 1) / nCellSize;
    const int nRows = (nHeight + nCellSize - 1) / nCellSize;
    if (int64_t(nColumns) * nRows > MAX_CELLS) return false;
    m_nHeight = nHeight;
    m_nWidth = nWidth;
    m_nCellSize = nCellSize;
    m_CellDivider = CIntDivider(nCellSize);
    m_rcBounds = CRect(0, 0, nWidth, nHeight);
    // Cells are stored column by column, so the first index is x and the second is the row.
    m_Columns.resize(size_t(nColumns));
    for (std::vector<CBattlefieldCell>& column : m_Columns) column.resize(size_t(nRows));
    return true;
}

void CBattlefield::FreeCells()
{
    m_Columns.clear();
    m_RegisteredUnits.clear();
    m_nWidth = 0;
    m_nHeight = 0;
    m_nCellSize = 0;
    m_CellDivider = CIntDivider();
    m_rcBounds = CRect(0, 0, 0, 0);
}

void CBattlefield::Fail()
{
    Reset();
    FreeCells();
}

// Returns 1 only when a map was loaded; 0 covers both a battlefield that names none and a failed
// load.
int CBattlefield::InitAltitudeMap()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CBattlefield::InitAltitudeMap()\n");
    if (m_BattlefieldInfo.m_strAltitudeMapName.empty()) return 0;
    const std::string path = "terrain\\" + m_BattlefieldInfo.m_strAltitudeMapName;
    return m_BattlefieldInfo.m_AltitudeMap.LoadData(path.c_str()) ? 1 : 0;
}

// Returns null outside the grid, so callers must check. The pointer leads into the column vectors
// and is no longer valid once InitCells or FreeCells has run.
CBattlefieldCell* CBattlefield::GetCell(int nColumn, int nRow)
{
    if (nColumn < 0 || nColumn >= GetColumnCount() || nRow < 0 || nRow >= GetRowCount()) return nullptr;
    return &m_Columns[size_t(nColumn)][size_t(nRow)];
}

bool CBattlefield::IsCastleBattlefield() const
{
    // Compares the id that Init copied from the battlefield info, so the answer is meaningful only
    // after a successful load.
    for (int nId : CASTLE_TERRAIN_IDS)
        if (m_nTerrainId == nId) return true;
    return false;
}

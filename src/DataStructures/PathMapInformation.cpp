// CPathMapInformation: cells, passability, step costs, line tests, free bands and the map record.
#include "DataStructures/PathMapInformation.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "Math/MathUtil.h"
#include "Math/Pt2iList.h"
#include "Platform/Clock.h"
#include "System/File.h"
#include "System/Log.h"

// Holds one cost byte per cell and answers from it: passability, step and path costs, and whether
// a straight line is free. Init builds the grid from world and cell sizes, or Read takes it from a
// record. Both pass through SetSizes, whose limits the later index and position arithmetic relies
// on. Passability tests and SetCell go through ResolveCell, which either moves an outside cell to
// the bounds or refuses it. Where this code replaces or edits the cost grid it also takes a new
// stamp. Read and Write handle the parts in one fixed order, so a change to either needs the same
// change in the other.
const double g_dDiagonalFactor = 1.4142135623730951;

namespace {
constexpr int32_t MIN_VERSION = 1;
// Write stores this version. The layout depends on the version: from 2 there is a high-traffic
// table, from 3 flags tell which parts are present, from 4 free bands follow, and from 5 two link
// grids come after the cost grid.
constexpr int32_t MAX_VERSION = 5;
// Lines are traced into a buffer of this many cells; longer lines use a larger one.
constexpr int LINE_BUFFER_CELLS = 2048;
// A traced line longer than this is taken as blocked (only positions far off the map give one).
constexpr int64_t MAX_LINE_CELLS = int64_t(1) << 22;
constexpr int FREE_BAND_MIN_ROWS = 10;
// One counter serves all maps, so two maps do not get the same stamp, and 0 is not handed out
// because StampCostGrid adds one.
std::atomic<uint64_t> g_nLastCostGridStamp{0};
}  // namespace

void CPathMapInformation::StampCostGrid()
{
    // Relaxed order is enough: the addition is atomic, so each stamp is unique, and no other data
    // is published through the counter.
    m_nCostGridStamp = g_nLastCostGridStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

CPathMapInformation::CPathMapInformation()
{
    ResetValues();
}

CPathMapInformation::~CPathMapInformation()
{
    Clear();
}

void CPathMapInformation::ResetValues()
{
    std::fill(std::begin(m_anUnsetIds), std::end(m_anUnsetIds), -1);
    std::fill(std::begin(m_anCounters), std::end(m_anCounters), 0);
}

// Empties the per-cell data but leaves the sizes, bounds and free bands alone. Read resets those
// itself when a record fails.
void CPathMapInformation::Clear()
{
    m_costGrid.clear();
    StampCostGrid();
    m_linkGrids[0].clear();
    m_linkGrids[1].clear();
    m_highTraffic.clear();
    m_bHighTraffic = false;
    m_NearbyVertices.Clear();
}

bool CPathMapInformation::SetSizes(const CSize2i& cellSize, const CSize2i& gridSize)
{
    // The product is taken in 64 bits. In 32 bits a grid of 65536 x 65536 would wrap to 0 and slip
    // under the cell limit.
    const int64_t nCells = int64_t(gridSize.width) * gridSize.height;
    const bool bCellOk = cellSize.width > 0 && cellSize.height > 0 && cellSize.width <= MAX_CELL_SIZE &&
                         cellSize.height <= MAX_CELL_SIZE;
    const bool bGridOk = gridSize.width > 0 && gridSize.height > 0 && nCells <= MAX_CELLS;
    // World positions of every cell must fit an int.
    const bool bWorldOk = bCellOk && bGridOk && int64_t(gridSize.width + 1) * cellSize.width < INT_MAX &&
                          int64_t(gridSize.height + 1) * cellSize.height < INT_MAX;
    // Nothing is stored unless all tests pass, so a refused size leaves the old ones in place. The
    // one extra cell in the world test leaves room for the half cell that CellToWorld adds to
    // reach a centre.
    if (!bWorldOk) return false;
    m_CellSize = cellSize;
    m_GridSize = gridSize;
    return true;
}

bool CPathMapInformation::Init(int nWorldWidth, int nWorldHeight, int nCellWidth, int nCellHeight,
                               uint8_t nUniformSteps, bool bNoClamping, int nKeptValue)
{
    Clear();
    ResetValues();
    // The division drops a partial cell at the right or bottom edge: a world 1000 wide in cells of
    // 64 gets 15 columns, which cover 960. A cell size of zero or less gives 0 columns, which
    // SetSizes then refuses.
    const int nColumns = nCellWidth > 0 ? nWorldWidth / nCellWidth : 0;
    const int nRows = nCellHeight > 0 ? nWorldHeight / nCellHeight : 0;
    if (!SetSizes(CSize2i(nCellWidth, nCellHeight), CSize2i(nColumns, nRows))) {
        LOG_Write(LOG_LEVEL_ERROR, "CPathMapInformation::Init: world %d x %d in cells of %d x %d is not a usable grid\n",
                  nWorldWidth, nWorldHeight, nCellWidth, nCellHeight);
        // With the sizes at zero and the grid already emptied by Clear, a map that failed to
        // initialise answers each passability test with false.
        m_CellSize = CSize2i();
        m_GridSize = CSize2i();
        m_Bounds = CRect();
        return false;
    }
    m_nUniformSteps = nUniformSteps;
    m_bNoClamping = bNoClamping;
    m_nKeptValue = nKeptValue;
    m_Bounds = CRect(0, 0, nColumns - 1, nRows - 1);
    const size_t nCells = static_cast<size_t>(nColumns) * static_cast<size_t>(nRows);
    m_costGrid.assign(nCells, CELL_UNSET);
    StampCostGrid();
    // Both link grids get the cost grid's cell count, because Write stores a link grid only when
    // its size matches the map.
    m_linkGrids[0].assign(nCells, CLinkPair());
    m_linkGrids[1].assign(nCells, CLinkPair());
    return true;
}

CPt2i CPathMapInformation::WorldToCell(const CPt2i& position) const
{
    // A map without sizes gives cell (0, 0) instead of dividing by zero.
    if (m_CellSize.width <= 0 || m_CellSize.height <= 0) return CPt2i();
    return CPt2i(position.x / m_CellSize.width, position.y / m_CellSize.height);
}

CPt2i CPathMapInformation::CellToWorld(const CPt2i& cell) const
{
    // Half a cell is added to reach the centre: cell 3 of width 32 gives 96 + 16 = 112, and
    // WorldToCell takes 112 back to cell 3.
    return CPt2i(cell.x * m_CellSize.width + (m_CellSize.width >> 1),
                 cell.y * m_CellSize.height + (m_CellSize.height >> 1));
}

CPt2i CPathMapInformation::CellIndexToWorld(int nIndex) const
{
    if (m_GridSize.width <= 0) return CellToWorld(CPt2i());
    // The index counts along rows: with 40 columns, index 85 is cell (5, 2), since 85 = 2 x 40 +
    // 5.
    return CellToWorld(CPt2i(nIndex % m_GridSize.width, nIndex / m_GridSize.width));
}

// The bounds include their right column and bottom row: the grid has columns x rows cells and the
// bounds are (0, 0, columns - 1, rows - 1).
bool CPathMapInformation::ResolveCell(const CPt2i& cell, CPt2i& resolved) const
{
    // This test must come first: bounds can be set while no cost bytes are held, and a resolved
    // cell is used to index the grid at once.
    if (m_costGrid.empty()) return false;
    if (IsInside(cell)) {
        resolved = cell;
        return true;
    }
    // Without clamping an outside cell is refused, so it counts as not passable. With clamping and
    // bounds (0, 0, 39, 29), cell (45, -2) is answered as (39, 0).
    if (m_bNoClamping) return false;
    resolved = m_Bounds.ClampPoint(cell);
    return true;
}

bool CPathMapInformation::IsCellPassable(const CPt2i& cell) const
{
    CPt2i resolved;
    return ResolveCell(cell, resolved) && IsPassableByte(m_costGrid[GridOffset(resolved)]);
}

bool CPathMapInformation::IsCellClear(const CPt2i& cell) const
{
    CPt2i resolved;
    if (!ResolveCell(cell, resolved)) return false;
    const uint8_t nByte = m_costGrid[GridOffset(resolved)];
    // Exact byte values are compared here, not IsPassableByte, so a passable cell with another
    // cost byte is not clear.
    return nByte == 1 || nByte == 250 || nByte == 251;
}

bool CPathMapInformation::IsCellPassable(const CPt2i& cell, bool bClearOnly) const
{
    return bClearOnly ? IsCellClear(cell) : IsCellPassable(cell);
}

bool CPathMapInformation::IsWorldPosPassable(const CPt2i& position) const
{
    return IsCellPassable(WorldToCell(position));
}

void CPathMapInformation::SetCell(const CPt2i& cell, uint8_t nValue)
{
    CPt2i resolved;
    // With clamping, a write outside the bounds changes the nearest cell on their edge. Without it
    // the write is dropped and no stamp is taken.
    if (!ResolveCell(cell, resolved)) return;
    m_costGrid[GridOffset(resolved)] = nValue;
    StampCostGrid();
}

uint8_t CPathMapInformation::GetCell(const CPt2i& cell) const
{
    // Unlike ResolveCell this tests the whole grid, not the bounds, and does not clamp. After a
    // read the bounds may be smaller than the grid, and cells between the two still give their own
    // byte.
    const bool bInGrid = cell.x >= 0 && cell.x < m_GridSize.width && cell.y >= 0 && cell.y < m_GridSize.height;
    if (!bInGrid || m_costGrid.empty()) return CELL_BLOCKED_HARD;
    return m_costGrid[GridOffset(cell)];
}

double CPathMapInformation::GetStepCost(const CPt2i& a, const CPt2i& b) const
{
    CPt2i cellA = a;
    CPt2i cellB = b;
    if (!m_bNoClamping) {
        cellA = m_Bounds.ClampPoint(a);
        cellB = m_Bounds.ClampPoint(b);
    }
    // The cells are taken as neighbours: only whether both coordinates differ counts, not how far.
    // From (0, 0) to (5, 5) is priced as one diagonal step.
    const bool bDiagonal = cellA.x != cellB.x && cellA.y != cellB.y;
    // Uniform steps of 1 need no cell bytes, so the lookup is skipped and zeros are passed.
    if (m_nUniformSteps == 1) return StepCostFromBytes(1, bDiagonal, 0, 0);
    return StepCostFromBytes(m_nUniformSteps, bDiagonal, GetCell(cellA), GetCell(cellB));
}

double CPathMapInformation::GetPathCost(const CPt2iList& positions) const
{
    double dTotal = 0.0;
    bool bFirst = true;
    CPt2i previous;
    for (const CPt2i& position : positions) {
        const CPt2i cell = WorldToCell(position);
        // Each pair of positions in sequence is priced as one step, so the list should name each
        // cell on the way. A list thinned to its turns is charged per leg, not per cell. An empty
        // list or a single position costs 0.
        if (!bFirst) dTotal += GetStepCost(previous, cell);
        previous = cell;
        bFirst = false;
    }
    return dTotal;
}

// A band is a rectangle, so a line with both ends in the same band stays inside it and needs no
// tracing. Ends in two different bands are traced as usual. The unnamed flag has no effect.
bool CPathMapInformation::IsLineFree(const CPt2i& a, const CPt2i& b, bool) const
{
    for (const CRect& band : m_FreeBands)
        if (band.ContainsInclusive(a) && band.ContainsInclusive(b)) return true;
    return IsTracedLineFree(a, b);
}

// Every cell of the line is tested, however long it is.
bool CPathMapInformation::IsTracedLineFree(const CPt2i& a, const CPt2i& b) const
{
    // A line has as many cells as its longer side plus one: (2, 3) to (7, 5) spans 5 and 2, so 6
    // cells. The differences are taken in 64 bits because two far-apart int coordinates could
    // overflow an int.
    const int64_t nCells = std::max(std::llabs(int64_t(b.x) - a.x), std::llabs(int64_t(b.y) - a.y)) + 1;
    if (nCells > MAX_LINE_CELLS) return false;
    CPt2i buffer[LINE_BUFFER_CELLS];
    std::vector<CPt2i> longLine;
    CPt2i* pPoints = buffer;
    // Lines of up to 2048 cells stay in the stack buffer and allocate nothing. The limit tested
    // above keeps the larger buffer bounded and the count within an int.
    if (nCells > LINE_BUFFER_CELLS) {
        longLine.resize(static_cast<size_t>(nCells));
        pPoints = longLine.data();
    }
    const int nCount = MATH_GetLinePoints(a.x, a.y, b.x, b.y, pPoints, static_cast<int>(nCells));
    // Cells off the map follow ResolveCell: they block the line without clamping and count as the
    // nearest edge cell with it.
    for (int i = 0; i < nCount; ++i)
        if (!IsCellPassable(pPoints[i])) return false;
    return true;
}

bool CPathMapInformation::IsLineBlocked(const CPt2i& a, const CPt2i& b, bool bWorld) const
{
    if (bWorld) return !IsLineFree(WorldToCell(a), WorldToCell(b), false);
    return !IsLineFree(a, b, false);
}

// Walks clockwise from the upper left and leaves the last blocked neighbour in out: with the cells
// above and to the left blocked, the result is 2 and out is the left one. With no blocked
// neighbour out keeps its value, so test the count first. Off-map neighbours count as blocked only
// when clamping is off.
int CPathMapInformation::CountBlockedNeighbours(int x, int y, CPt2i& out) const
{
    static constexpr int OFFSETS[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    int nBlocked = 0;
    for (const auto& offset : OFFSETS) {
        const CPt2i cell(x + offset[0], y + offset[1]);
        if (!IsCellPassable(cell)) {
            ++nBlocked;
            out = cell;
        }
    }
    return nBlocked;
}

void CPathMapInformation::SetCellLink(const CPt2i& a, const CPt2i& b)
{
    // The link runs one way, from a to b. The way back needs a call of its own.
    m_CellLinks.Set(static_cast<uint32_t>(GetCellIndex(a)), GetCellIndex(b));
}

// Finds the unbroken runs of free rows at the top and at the bottom of the grid and adds each as a
// band for IsLineFree. Free rows in the middle are not looked for. When all rows are free, both
// scans give the same rectangle.
void CPathMapInformation::ComputeFreeBands()
{
    if (m_costGrid.empty()) return;
    const int nColumns = m_GridSize.width;
    const int nRows = m_GridSize.height;
    auto rowIsFree = [&](int y) {
        // A row is free only when each of its bytes is exactly 1. One passable cell with a
        // different cost ends the run.
        for (int x = 0; x < nColumns; ++x)
            if (m_costGrid[GridOffset(CPt2i(x, y))] != 1) return false;
        return true;
    };
    int y = 0;
    while (y < nRows && rowIsFree(y)) ++y;
    // Here y is the number of free rows, so y - 1 is the last of them. The run must have at least
    // 12 rows: 12 rows end at row 11, which is above 10, while 11 rows end at row 10 and are left
    // out.
    if (y - 1 > FREE_BAND_MIN_ROWS) m_FreeBands.push_back(CRect(0, 0, nColumns - 1, y - 1));
    int p = nRows - 1;
    while (p >= 0 && rowIsFree(p)) --p;
    // The scan stops at p, the last row that is not free, so the band starts at p + 1. With 100
    // rows it must start before row 89, which again asks for at least 12 rows.
    if (p + 1 < nRows - 1 - FREE_BAND_MIN_ROWS) m_FreeBands.push_back(CRect(0, p + 1, nColumns - 1, nRows - 1));
}

void CPathMapInformation::InitHighTrafficDB()
{
    const uint32_t nStart = PLAT_GetTickCount();
    // The bands are copied out, sorted by top, left, bottom and right, and put back, so their
    // order does not depend on how they were added. New ones are computed only when there are
    // none.
    std::vector<CRect> bands(m_FreeBands.begin(), m_FreeBands.end());
    std::sort(bands.begin(), bands.end(), [](const CRect& a, const CRect& b) {
        return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
    });
    m_FreeBands.clear();
    for (const CRect& band : bands) m_FreeBands.push_back(band);
    if (m_FreeBands.empty()) ComputeFreeBands();
    m_highTraffic.clear();
    // The table now counts as present although it holds no cells. Write then stores a zero flag
    // for each cell.
    m_bHighTraffic = true;

    CFile report;
    // The report is optional: bands and table are already set up, so a file that cannot be opened
    // changes nothing else.
    if (!report.Open("HighTrafficProgressData.txt", "wb")) return;
    char text[256];
    const long nSeconds = static_cast<long>((PLAT_GetTickCount() - nStart) / 1000u);
    const int nLength = std::snprintf(text, sizeof text,
                                      "\n-----\nFinished initialized high traffic DB:\nTotal time: %ld seconds\n"
                                      "Total memory used: %d bytes\n\n-----\n",
                                      nSeconds, 0);
    report.Write(text, static_cast<unsigned>(nLength));
    report.Close();
}

const int16_t* CPathMapInformation::GetHighTrafficList(int x, int y, int k, int& nCount) const
{
    nCount = 0;
    // Here k is a row number, since each stored cell has one list per grid row. Out-of-range
    // arguments and cells without data give null and a count of 0.
    if (x < 0 || x >= m_GridSize.width || y < 0 || y >= m_GridSize.height || k < 0 || k >= m_GridSize.height)
        return nullptr;
    const auto it = m_highTraffic.find(static_cast<uint32_t>(GetCellIndex(CPt2i(x, y))));
    if (it == m_highTraffic.end()) return nullptr;
    const CTrafficCell& cell = it->second;
    // List k lies between two neighbouring offsets: offsets 0, 2, 2, 5 give lists of 2, 0 and 3
    // values. The pointer leads into the map's own storage and is invalid once the table is
    // cleared or read again.
    nCount = static_cast<int>(cell.offsets[k + 1] - cell.offsets[k]);
    return cell.values.data() + cell.offsets[k];
}

// ---- The record ----

bool CPathMapInformation::Read(CFile& file)
{
    // Starting from an empty map keeps parts that the record lacks from holding data of the
    // previous map.
    Clear();
    ResetValues();
    m_FreeBands.clear();
    int32_t nVersion = 0;
    // Reading stops at the first part that fails. The closing test of the file catches a failure
    // that was marked there but not returned.
    const bool bOk = ReadHeader(file, nVersion) && ReadBody(file, nVersion) && file.Ok();
    if (!bOk) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Path map: record of version %d unreadable; map left empty\n", nVersion);
        file.SetFailed();
        // A failure can come after some parts are already filled, so all of them are dropped,
        // together with the sizes and bounds that describe them.
        Clear();
        m_FreeBands.clear();
        m_CellSize = CSize2i();
        m_GridSize = CSize2i();
        m_Bounds = CRect();
    }
    return bOk;
}

bool CPathMapInformation::ReadHeader(CFile& file, int32_t& nVersion)
{
    if (!file.ReadValue(nVersion)) return false;
    if (nVersion < MIN_VERSION || nVersion > MAX_VERSION) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Path map: unknown version %d\n", nVersion);
        return false;
    }
    uint8_t nNoClamping = 0;
    CSize2i cellSize;
    CSize2i gridSize;
    CRect bounds;
    // These results are not tested one by one: the file.Ok() test below covers all three.
    file.ReadValue(m_nKeptValue);
    file.ReadValue(m_nUniformSteps);
    file.ReadValue(nNoClamping);
    m_bNoClamping = nNoClamping != 0;
    if (!cellSize.Read(file) || !gridSize.Read(file) || !bounds.Read(file) || !file.Ok()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Path map: header cut short or holding a bad size or bounds record\n");
        return false;
    }
    if (!SetSizes(cellSize, gridSize)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Path map: %d x %d cells of %d x %d is not a usable grid\n", gridSize.width,
                  gridSize.height, cellSize.width, cellSize.height);
        return false;
    }
    // Right and bottom are trimmed to the last column and row: in a grid of 40 columns a stored
    // right of 40 becomes 39. Left and top are not trimmed, and a negative one fails the record.
    // Cells inside the bounds therefore have a place in the grid.
    bounds.right = std::min(bounds.right, gridSize.width - 1);
    bounds.bottom = std::min(bounds.bottom, gridSize.height - 1);
    if (bounds.left < 0 || bounds.top < 0 || bounds.left > bounds.right || bounds.top > bounds.bottom) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Path map: bounds %s lie outside the grid\n", bounds.ToString());
        return false;
    }
    m_Bounds = bounds;
    return true;
}

bool CPathMapInformation::ReadBody(CFile& file, int nVersion)
{
    // The default matters for versions 1 and 2, which have no flag because their cost grid is
    // always there. The high-traffic table of version 2 is handled the same way below.
    bool bCostGrid = true;
    if (nVersion >= 3 && !ReadFlag(file, bCostGrid, "cost grid")) return false;
    if (bCostGrid && !ReadCostGrid(file)) return false;
    if (nVersion >= 5) {
        for (auto& grid : m_linkGrids)
            if (!ReadLinkGrid(file, grid)) return false;
    }
    if (!ReadNearbyVertices(file)) return false;
    if (nVersion >= 2) {
        bool bTable = true;
        if (nVersion >= 3 && !ReadFlag(file, bTable, "high-traffic table")) return false;
        if (bTable && !ReadHighTraffic(file, nVersion >= 3)) return false;
    }
    if (nVersion >= 4 && !m_FreeBands.Read(file)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Path map: free bands unreadable\n");
        return false;
    }
    return true;
}

bool CPathMapInformation::ReadFlag(CFile& file, bool& bPresent, const char* pszWhat)
{
    uint8_t nFlag = 0;
    if (!file.ReadValue(nFlag)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Path map: record cut short before the %s flag\n", pszWhat);
        return false;
    }
    // Any byte other than zero means present, which is looser than the flag test in
    // CNearbyVertexTable::Read.
    bPresent = nFlag != 0;
    return true;
}

bool CPathMapInformation::ReadCostGrid(CFile& file)
{
    const size_t nCells = static_cast<size_t>(m_GridSize.width) * static_cast<size_t>(m_GridSize.height);
    // The size is checked against the bytes left before memory is taken, so a damaged header that
    // claims a huge grid fails here instead of at the allocation.
    if (nCells > file.GetBytesLeft()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Path map: cost grid of %zu cells cut short\n", nCells);
        return false;
    }
    m_costGrid.resize(nCells);
    StampCostGrid();
    return file.Read(m_costGrid.data(), static_cast<unsigned>(nCells));
}

bool CPathMapInformation::ReadLinkGrid(CFile& file, std::vector<CLinkPair>& grid)
{
    bool bPresent = false;
    if (!ReadFlag(file, bPresent, "link grid")) return false;
    // An absent grid is no failure. It stays empty, as Clear left it.
    if (!bPresent) return true;
    const size_t nCells = static_cast<size_t>(m_GridSize.width) * static_cast<size_t>(m_GridSize.height);
    if (nCells * sizeof(CLinkPair) > file.GetBytesLeft()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Path map: link grid of %zu cells cut short\n", nCells);
        return false;
    }
    grid.resize(nCells);
    // The two fields are read singly, in the order Write stores them, and one test after the loop
    // covers them all.
    for (CLinkPair& pair : grid) {
        file.ReadValue(pair.nFirst);
        file.ReadValue(pair.nSecond);
    }
    return file.Ok();
}

// A record without a table leaves the table empty; a broken one fails the map.
bool CPathMapInformation::ReadNearbyVertices(CFile& file)
{
    // Binding must come before the read so that the table can compare its entry count with this
    // map, and after ReadHeader, which sets the sizes it compares with.
    m_NearbyVertices.Bind(this);
    if (m_NearbyVertices.Read(file)) return true;
    // This also unbinds the table, so a later Write records it as absent.
    m_NearbyVertices.Clear();
    if (!file.Ok()) LOG_Write(LOG_LEVEL_BAD_INPUT, "Path map: nearby vertex table unreadable\n");
    return file.Ok();
}

bool CPathMapInformation::ReadHighTraffic(CFile& file, bool bFlags)
{
    const int nColumns = m_GridSize.width;
    const int nRows = m_GridSize.height;
    // Every present cell holds at least one int16 count per row.
    const uint64_t nCellBytes = uint64_t(nRows) * sizeof(int16_t);
    // The smallest possible table is one flag byte per cell, or without flags one count per row
    // for each cell. A grid of 40 x 30 needs at least 1200 bytes with flags, and 1200 x 60 = 72000
    // without.
    const uint64_t nMinBytes = uint64_t(nColumns) * nRows * (bFlags ? 1 : nCellBytes);
    if (nMinBytes > file.GetBytesLeft()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Path map: high-traffic table of %d x %d cells cut short\n", nColumns, nRows);
        return false;
    }
    m_bHighTraffic = true;
    for (int x = 0; x < nColumns; ++x) {
        for (int y = 0; y < nRows; ++y) {
            bool bPresent = true;
            if (bFlags && !ReadFlag(file, bPresent, "high-traffic cell")) return false;
            // A cell without data gets no map entry, which GetHighTrafficList reports as null.
            if (!bPresent) continue;
            CTrafficCell cell;
            if (!ReadTrafficCell(file, cell)) {
                LOG_Write(LOG_LEVEL_BAD_INPUT, "Path map: high-traffic cell (%d, %d) unreadable\n", x, y);
                return false;
            }
            m_highTraffic.emplace(static_cast<uint32_t>(GetCellIndex(CPt2i(x, y))), std::move(cell));
        }
    }
    return true;
}

bool CPathMapInformation::ReadTrafficCell(CFile& file, CTrafficCell& cell)
{
    const int nRows = m_GridSize.height;
    if (uint64_t(nRows) * sizeof(int16_t) > file.GetBytesLeft()) return false;
    // Starting with a 0 and adding one offset per row gives rows + 1 offsets, so list k can always
    // look up k + 1. Counts of 2, 0 and 3 become 0, 2, 2, 5, with the five values in one array.
    cell.offsets.assign(1, 0);
    for (int k = 0; k < nRows; ++k) {
        int16_t nCount = 0;
        // A negative count must stop here, because the cast to unsigned below would turn it into a
        // huge size.
        if (!file.ReadValue(nCount) || nCount < 0) return false;
        const unsigned nBytes = static_cast<unsigned>(nCount) * sizeof(int16_t);
        if (nBytes > file.GetBytesLeft()) return false;
        const size_t nStart = cell.values.size();
        cell.values.resize(nStart + static_cast<size_t>(nCount));
        if (nCount > 0 && !file.Read(cell.values.data() + nStart, nBytes)) return false;
        cell.offsets.push_back(static_cast<uint32_t>(cell.values.size()));
    }
    return true;
}

bool CPathMapInformation::Write(CFile& file) const
{
    // The newest layout is written whatever version the map was read from, so each optional part
    // below gets its flag. The order must stay that of ReadHeader and ReadBody.
    file.WriteValue(MAX_VERSION);
    file.WriteValue(static_cast<int32_t>(m_nKeptValue));
    file.WriteValue(m_nUniformSteps);
    file.WriteValue(static_cast<uint8_t>(m_bNoClamping ? 1 : 0));
    m_CellSize.Write(file);
    m_GridSize.Write(file);
    m_Bounds.Write(file);
    file.WriteValue(static_cast<uint8_t>(HasCostGrid() ? 1 : 0));
    if (HasCostGrid()) file.Write(m_costGrid.data(), static_cast<unsigned>(m_costGrid.size()));
    const size_t nCells = static_cast<size_t>(m_GridSize.width) * static_cast<size_t>(m_GridSize.height);
    for (const auto& grid : m_linkGrids) {
        // The empty test matters for a map without cells, where 0 equals 0 and the grid would
        // otherwise be marked present.
        const bool bPresent = !grid.empty() && grid.size() == nCells;
        file.WriteValue(static_cast<uint8_t>(bPresent ? 1 : 0));
        if (!bPresent) continue;
        for (const CLinkPair& pair : grid) {
            file.WriteValue(pair.nFirst);
            file.WriteValue(pair.nSecond);
        }
    }
    m_NearbyVertices.Write(file);
    WriteHighTraffic(file);
    m_FreeBands.Write(file);
    // A map without cells gives false even when the bytes were written, since SetSizes would
    // refuse its sizes on reading.
    return nCells > 0 && file.Ok();
}

void CPathMapInformation::WriteHighTraffic(CFile& file) const
{
    file.WriteValue(static_cast<uint8_t>(m_bHighTraffic ? 1 : 0));
    // Without a table the single zero flag is the whole part.
    if (!m_bHighTraffic) return;
    const int nRows = m_GridSize.height;
    // Cells go column by column, as ReadHighTraffic expects them. They carry no coordinates, so
    // the order alone tells which cell is which.
    for (int x = 0; x < m_GridSize.width; ++x) {
        for (int y = 0; y < nRows; ++y) {
            const auto it = m_highTraffic.find(static_cast<uint32_t>(GetCellIndex(CPt2i(x, y))));
            file.WriteValue(static_cast<uint8_t>(it != m_highTraffic.end() ? 1 : 0));
            if (it == m_highTraffic.end()) continue;
            const CTrafficCell& cell = it->second;
            for (int k = 0; k < nRows; ++k) {
                const uint32_t nStart = cell.offsets[k];
                const uint32_t nEnd = cell.offsets[k + 1];
                // The count is worked out from two offsets because the record stores lengths, and
                // ReadTrafficCell adds them up again.
                file.WriteValue(static_cast<int16_t>(nEnd - nStart));
                if (nEnd > nStart) file.Write(cell.values.data() + nStart, (nEnd - nStart) * sizeof(int16_t));
            }
        }
    }
}

bool CPathMapInformation::ReadFreeBands(CFile& file)
{
    // Takes only the bands from where the file stands, with no version or sizes before them.
    // Unlike ReadBody it logs nothing on failure.
    return m_FreeBands.Read(file);
}

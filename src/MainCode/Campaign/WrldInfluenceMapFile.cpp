// CWrldInfluenceMap: the move-cost table records (one per city, or the whole file) and their checks.
#include <cmath>
#include <string>

#include "MainCode/Campaign/RecordCheck.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "Math/Pt2iList.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
// Writes and reads the travel-cost tables and the city routes as binary records, each led by its
// own version number. WriteAll puts a version and the city count first and then, city by city, a
// table record and a routes record; ReadAll walks the same order and also accepts an older layout.
// A step that fails turns the running success flag false, the later steps are skipped, and the
// reader resets what it was filling before it returns the failure. The map must already be sized
// for its grid and cities, because a table record does not say how many cells it holds.
constexpr const char* TABLE_RECORD = "MoveCost city table";
constexpr const char* ROUTES_RECORD = "MoveCost city routes";
constexpr const char* WHOLE_RECORD = "MoveCost table";

bool WriteInt(CFile& file, int32_t n)
{
    return file.WriteValue(n);
}
} // namespace

bool CWrldInfluenceMap::WriteCityTable(CFile& file, int nCityIndex) const
{
    if (!IsCityIndex(nCityIndex)) return false;
    const std::vector<uint16_t>& table = m_aCost[static_cast<size_t>(nCityIndex)];
    WriteInt(file, CITY_TABLE_VERSION);
    // No cell count goes before the costs, so the reader takes the length from its own table: both
    // sides need a grid of the same size.
    file.Write(table.data(), static_cast<unsigned>(table.size() * sizeof(uint16_t)));
    return file.Ok();
}

bool CWrldInfluenceMap::WriteCityRoutes(CFile& file, int nCityIndex) const
{
    if (!IsCityIndex(nCityIndex)) return false;
    WriteInt(file, CITY_ROUTES_VERSION);
    // A route is stored once per pair, under the lower index, so only j from the city upwards is
    // written: city 2 of 4 writes its routes to 2 and 3. An empty route is a count of 0 with
    // nothing after it.
    for (int j = nCityIndex; j < m_nCityCount; ++j) {
        const std::vector<int>& route = Route(nCityIndex, j);
        WriteInt(file, static_cast<int32_t>(route.size()));
        if (!route.empty()) file.Write(route.data(), static_cast<unsigned>(route.size() * sizeof(int)));
    }
    return file.Ok();
}

bool CWrldInfluenceMap::WriteAll(CFile& file) const
{
    WriteInt(file, WHOLE_FILE_VERSION);
    WriteInt(file, m_nCityCount);
    for (int i = 0; i < m_nCityCount; ++i) {
        WriteCityTable(file, i);
        WriteCityRoutes(file, i);
    }
    return file.Ok();
}

bool CWrldInfluenceMap::ReadTableBody(CFile& file, int nCityIndex, int nVersion)
{
    std::vector<uint16_t>& table = m_aCost[static_cast<size_t>(nCityIndex)];
    // The kept costs between cities were copied from these tables, so they are dropped before the
    // table changes, even if the read then fails.
    ForgetCityToCityCosts();
    const size_t nCells = table.size();
    const unsigned nOffset = file.GetPosition();
    const size_t nElement = nVersion == 2 ? sizeof(uint16_t) : sizeof(float);
    // Tested before anything is read or the float buffer is made. A grid of 1000 cells needs 2000
    // bytes in version 2 and 4000 in version 1, which holds floats.
    if (static_cast<uint64_t>(nCells) * nElement > file.GetBytesLeft())
        return RECORD_Fail(file, TABLE_RECORD, nOffset, "cut short");
    if (nVersion == 2) return file.Read(table.data(), static_cast<unsigned>(nCells * nElement));
    std::vector<float> costs(nCells);
    if (!file.Read(costs.data(), static_cast<unsigned>(nCells * nElement)))
        return RECORD_Fail(file, TABLE_RECORD, nOffset, "cut short");
    for (size_t n = 0; n < nCells; ++n) {
        // Rounds to the nearest whole cost, halves upwards: 12.4 gives 12 and 12.5 gives 13.
        const double dCost = std::floor(static_cast<double>(costs[n]) + 0.5);
        // Written as a negated range test so that a NaN is refused too, since its comparisons are
        // false. It must stand before the cast, which is undefined for a value that does not fit.
        if (!(dCost >= 0.0 && dCost <= 65535.0)) {
            const std::string reason = "cost of cell " + std::to_string(n) + " outside 0..65535";
            return RECORD_Fail(file, TABLE_RECORD, nOffset, reason.c_str());
        }
        table[n] = static_cast<uint16_t>(dCost);
    }
    return true;
}

bool CWrldInfluenceMap::ReadCityTable(CFile& file, int nCityIndex)
{
    const unsigned nOffset = file.GetPosition();
    if (!IsCityIndex(nCityIndex)) return RECORD_Fail(file, TABLE_RECORD, nOffset, "no such city");
    int32_t nVersion = 0;
    bool bOk = file.ReadValue(nVersion);
    if (bOk && nVersion != 1 && nVersion != 2) bOk = RECORD_FailVersion(file, TABLE_RECORD, nOffset, nVersion);
    if (bOk) bOk = ReadTableBody(file, nCityIndex, nVersion);
    if (bOk && file.Ok()) return true;
    // The body may have overwritten part of the table before it failed, so the whole city is reset
    // rather than left half read.
    ResetCity(nCityIndex);
    return RECORD_Fail(file, TABLE_RECORD, nOffset, "table refused");
}

bool CWrldInfluenceMap::CheckRoute(const std::vector<int>& cells) const
{
    for (size_t n = 0; n < cells.size(); ++n) {
        // The range test comes first, so AreNeighbours is handed only cells of the grid. An empty
        // route passes.
        if (!IsCell(cells[n])) return false;
        if (n > 0 && !AreNeighbours(cells[n - 1], cells[n])) return false;
    }
    return true;
}

// One route entry of the version; with bKeep false the entry is read and dropped.
bool CWrldInfluenceMap::ReadRoute(CFile& file, int nVersion, std::vector<int>& cells, bool bKeep)
{
    const unsigned nOffset = file.GetPosition();
    cells.clear();
    // Version 1 holds world points instead of cells; once converted they pass the same CheckRoute
    // as stored cells.
    if (nVersion == 1) {
        CPt2iList points;
        if (!RECORD_Need(file, points.Read(file))) return RECORD_Fail(file, ROUTES_RECORD, nOffset, "bad point list");
        if (!bKeep) return true;
        cells.reserve(points.size());
        for (const CPt2i& pt : points) cells.push_back(WorldToCellIndex(pt));
    } else {
        int nCount = 0;
        // In version 2 an entry that will be dropped has 2 bytes per element and a kept one 4, so
        // a dropped route of 10 is passed over by seeking 20 bytes. Version 3 has no entries to
        // drop.
        const bool bShort = nVersion == 2 && !bKeep;
        if (!file.ReadCount(nCount, bShort ? 2u : 4u))
            return RECORD_Fail(file, ROUTES_RECORD, nOffset, "route longer than the bytes left");
        if (bShort) {
            file.Seek(file.GetPosition() + static_cast<unsigned>(nCount) * 2u);
            return file.Ok();
        }
        cells.resize(static_cast<size_t>(nCount));
        if (nCount > 0 && !file.Read(cells.data(), static_cast<unsigned>(nCount) * 4u))
            return RECORD_Fail(file, ROUTES_RECORD, nOffset, "cut short");
    }
    if (!CheckRoute(cells))
        return RECORD_Fail(file, ROUTES_RECORD, nOffset, "cell outside the grid or step to a cell not adjacent");
    return true;
}

bool CWrldInfluenceMap::ReadCityRoutes(CFile& file, int nCityIndex)
{
    const unsigned nOffset = file.GetPosition();
    if (!IsCityIndex(nCityIndex)) return RECORD_Fail(file, ROUTES_RECORD, nOffset, "no such city");
    int32_t nVersion = 0;
    bool bOk = file.ReadValue(nVersion);
    if (bOk && (nVersion < 1 || nVersion > 3)) bOk = RECORD_FailVersion(file, ROUTES_RECORD, nOffset, nVersion);
    std::vector<int> cells;
    // Versions 1 and 2 have an entry for every city from 0, and those before the city itself must
    // be read to reach the rest. For city 2 of 4 they hold four entries, two of them dropped;
    // version 3 holds just the two.
    for (int j = nVersion == 3 ? nCityIndex : 0; bOk && j < m_nCityCount; ++j) {
        bOk = ReadRoute(file, nVersion, cells, j >= nCityIndex);
        // Swapping hands the cells over without a copy; the old route left in the buffer is
        // cleared by the next ReadRoute.
        if (bOk && j >= nCityIndex) Route(nCityIndex, j).swap(cells);
    }
    if (bOk && file.Ok()) return true;
    ResetRoutesOf(nCityIndex);
    return RECORD_Fail(file, ROUTES_RECORD, nOffset, "routes refused");
}

bool CWrldInfluenceMap::ReadAll(CFile& file)
{
    const unsigned nOffset = file.GetPosition();
    LOG_Write(LOG_LEVEL_TRACE, "Reading MoveCost Table (start)\n");
    int32_t nVersion = 0;
    int32_t nCount = 0;
    bool bOk = file.ReadValue(nVersion);
    if (bOk && nVersion != 3 && nVersion != 4) bOk = RECORD_FailVersion(file, WHOLE_RECORD, nOffset, nVersion);
    if (bOk) bOk = file.ReadValue(nCount);
    // The loop below uses the file's count as city indexes, so it has to equal the map's.
    if (bOk && nCount != m_nCityCount) {
        const std::string reason =
            "city count " + std::to_string(nCount) + ", the map has " + std::to_string(m_nCityCount);
        bOk = RECORD_Fail(file, WHOLE_RECORD, nOffset, reason.c_str());
    }
    for (int i = 0; bOk && i < nCount; ++i) {
        LOG_Write(LOG_LEVEL_TRACE, "Reading MoveCost Table for city #%d\n", i);
        // Version 3 has table records only, and reading it leaves the routes as they were; version
        // 4 has both.
        bOk = ReadCityTable(file, i) && (nVersion == 3 || ReadCityRoutes(file, i));
    }
    if (!bOk || !file.Ok()) {
        // One bad record discards every city, including those read well before it, so the map
        // never mixes loaded and reset cities.
        for (int i = 0; i < m_nCityCount; ++i) {
            ResetCity(i);
            ResetRoutesOf(i);
        }
        return RECORD_Fail(file, WHOLE_RECORD, nOffset, "tables refused");
    }
    LOG_Write(LOG_LEVEL_TRACE, "Done MoveCost Tables\n");
    return true;
}

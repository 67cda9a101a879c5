// CWrldInfluenceMap: per-city travel-cost tables, nearest cities, trade routes and cell codes.
#include "MainCode/Campaign/WrldInfluenceMap.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "DataStructures/PathMapInformation.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "Math/Pt2iList.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
// The nearest-city grid holds 16-bit indices.
constexpr int MAX_CITIES = 32767;

// An item's index is its position in the list, and the map leads from its id to that index. Null
// items keep a slot under id -1, so the later indices still match the list order.
template <typename TList, typename TItem>
void NumberList(const TList* pList, std::vector<TItem*>& items, CUIntMap& index, int nLimit)
{
    if (!pList) return;
    for (TItem* pItem : *pList) {
        if (static_cast<int>(items.size()) >= nLimit) break;
        index.Set(static_cast<uint32_t>(pItem ? pItem->m_nId : -1), static_cast<int>(items.size()));
        items.push_back(pItem);
    }
}
std::atomic<uint64_t> g_nLastCodeStamp{0};
} // namespace

uint64_t CWrldInfluenceMap::NextCodeStamp()
{
    // The counter is shared by all maps, so no two code changes get the same stamp, even in
    // different maps. Uniqueness is all that is needed, hence the relaxed order.
    return g_nLastCodeStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

void CWrldInfluenceMap::Clear()
{
    // The cell codes are dropped below, so anything remembered under the old stamp must stop
    // matching.
    m_nCodeStamp = NextCodeStamp();
    m_aRoute.clear();
    m_aSecondPartition.clear();
    m_aNearestCity.clear();
    m_aCost.clear();
    ForgetCityToCityCosts();
    m_aCellCode.clear();
    m_pGrid = nullptr;
    m_nColumns = m_nRows = m_nCellWidth = m_nCellHeight = 0;
    m_nNationCount = m_nCityCount = 0;
    m_apCity.clear();
    m_apNation.clear();
    m_CityIndex.Clear();
    m_NationIndex.Clear();
}

// Sizes the tables but computes nothing: costs start at NO_COST and nearest cities at -1. The cost
// tables must be filled before ComputeNearestCities is run. Without a usable grid there are no
// cells, yet cities and nations still get their indices.
void CWrldInfluenceMap::Init(CPathMapInformation* pGrid, const CNationList* pNations, const CCastleList* pCities)
{
    Clear();
    m_pGrid = pGrid;
    if (pGrid && pGrid->GetColumns() > 0 && pGrid->GetRows() > 0) {
        m_nColumns = pGrid->GetColumns();
        m_nRows = pGrid->GetRows();
        m_nCellWidth = pGrid->GetCellSize().width;
        m_nCellHeight = pGrid->GetCellSize().height;
    }
    NumberList(pNations, m_apNation, m_NationIndex, 1 << 30);
    NumberList(pCities, m_apCity, m_CityIndex, MAX_CITIES);
    if (pCities && pCities->size() > static_cast<size_t>(MAX_CITIES))
        LOG_Write(LOG_LEVEL_ERROR, "CWrldInfluenceMap::Init: only the first %d cities are mapped\n", MAX_CITIES);
    m_nNationCount = static_cast<int>(m_apNation.size());
    m_nCityCount = static_cast<int>(m_apCity.size());
    const size_t nCells = static_cast<size_t>(GetCellCount());
    m_aCellCode.assign(nCells, 0);
    m_aNearestCity.assign(nCells, -1);
    m_aSecondPartition.assign(nCells, -1);
    // One 16-bit cost per cell and city: 100 cities on a 200 by 150 grid take 6 MB.
    m_aCost.assign(static_cast<size_t>(m_nCityCount), std::vector<uint16_t>(nCells, NO_COST));
    m_aRoute.assign(static_cast<size_t>(m_nCityCount) * m_nCityCount, {});
}

int CWrldInfluenceMap::GetCityIndex(int nCastleId) const
{
    int32_t nIndex = -1;
    if (!m_CityIndex.Lookup(static_cast<uint32_t>(nCastleId), nIndex)) {
        LOG_Write(LOG_LEVEL_WARNING, "CWrldInfluenceMap::GetCityIndex could not find specified city\n");
        return -1;
    }
    return nIndex;
}

int CWrldInfluenceMap::GetNationIndex(int nNationId) const
{
    int32_t nIndex = -1;
    return m_NationIndex.Lookup(static_cast<uint32_t>(nNationId), nIndex) ? nIndex : -1;
}

CCastle* CWrldInfluenceMap::GetCity(int nIndex) const
{
    return IsCityIndex(nIndex) ? m_apCity[static_cast<size_t>(nIndex)] : nullptr;
}

CNation* CWrldInfluenceMap::GetNationAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_nNationCount ? m_apNation[static_cast<size_t>(nIndex)] : nullptr;
}

int CWrldInfluenceMap::GetCellIndex(const CPt2i& cell) const
{
    if (cell.x < 0 || cell.y < 0 || cell.x >= m_nColumns || cell.y >= m_nRows) return -1;
    // Cells are numbered row by row: with 200 columns, column 5 of row 2 is 405.
    return cell.y * m_nColumns + cell.x;
}

uint16_t CWrldInfluenceMap::GetMoveCost(int nCastleId, const CPt2i& cell) const
{
    const int nCity = GetCityIndex(nCastleId);
    if (nCity < 0) {
        LOG_Write(LOG_LEVEL_WARNING, "CWrldInfluenceMap::GetMoveCost: castle %d has no cost table\n", nCastleId);
        return NO_COST;
    }
    // A cell outside the grid becomes index -1 here, which also yields NO_COST.
    return GetMoveCostByIndex(nCity, GetCellIndex(cell));
}

void CWrldInfluenceMap::SetMoveCost(int nCastleId, const CPt2i& cell, uint16_t nCost)
{
    const int nCity = GetCityIndex(nCastleId);
    if (nCity < 0) {
        LOG_Write(LOG_LEVEL_WARNING, "CWrldInfluenceMap::SetMoveCost: castle %d has no cost table\n", nCastleId);
        return;
    }
    SetMoveCostByIndex(nCity, GetCellIndex(cell), nCost);
}

void CWrldInfluenceMap::SetMoveCostByIndex(int nCityIndex, int nCellIndex, uint16_t nCost)
{
    if (IsCityIndex(nCityIndex) && IsCell(nCellIndex)) {
        m_aCost[static_cast<size_t>(nCityIndex)][static_cast<size_t>(nCellIndex)] = nCost;
        // The kept city-to-city table is a copy of these costs, so any write makes it stale.
        ForgetCityToCityCosts();
    }
}

uint16_t CWrldInfluenceMap::GetMoveCostByIndex(int nCityIndex, int nCellIndex) const
{
    if (!IsCityIndex(nCityIndex) || !IsCell(nCellIndex)) return NO_COST;
    return m_aCost[static_cast<size_t>(nCityIndex)][static_cast<size_t>(nCellIndex)];
}

// Writes through the span do not drop the kept city-to-city costs as SetMoveCostByIndex does. Run
// ComputeNearestCities after filling rows, which rebuilds both results. An invalid index gives an
// empty span.
std::span<uint16_t> CWrldInfluenceMap::GetCostRow(int nCityIndex)
{
    if (!IsCityIndex(nCityIndex)) return {};
    return m_aCost[static_cast<size_t>(nCityIndex)];
}

const uint16_t* CWrldInfluenceMap::GetCostTable(int nCityIndex) const
{
    return IsCityIndex(nCityIndex) ? m_aCost[static_cast<size_t>(nCityIndex)].data() : nullptr;
}

int CWrldInfluenceMap::GetCellCode(const CPt2i& cell) const
{
    const int nCell = GetCellIndex(cell);
    return nCell < 0 ? -1 : m_aCellCode[static_cast<size_t>(nCell)];
}

void CWrldInfluenceMap::SetCellCode(const CPt2i& cell, int nCode)
{
    const int nCell = GetCellIndex(cell);
    if (nCell < 0) return;
    m_aCellCode[static_cast<size_t>(nCell)] = nCode;
    // A new stamp is drawn even if the code is unchanged.
    m_nCodeStamp = NextCodeStamp();
}

bool CWrldInfluenceMap::IsSeaCell(const CPt2i& cell) const
{
    const int nCode = GetCellCode(cell);
    // A cell outside the grid has code -1 and so is not sea.
    return nCode >= 55 && nCode <= 59;
}

void CWrldInfluenceMap::ComputeNearestCities()
{
    if (m_nCityCount == 0) return;
    const size_t nCells = m_aNearestCity.size();
    std::fill(m_aNearestCity.begin(), m_aNearestCity.end(), int16_t(0));
    // City 0 is the starting best for every cell, which is why the loop begins at 1.
    std::vector<uint16_t> best(m_aCost[0]);
    for (int nCity = 1; nCity < m_nCityCount; ++nCity) {
        const uint16_t* pCost = m_aCost[static_cast<size_t>(nCity)].data();
        for (size_t n = 0; n < nCells; ++n) {
            // Only a strictly lower cost wins, so ties stay with the lower index: costs 40, 25 and
            // 25 choose city 1. A cell that no city reaches stays with city 0.
            if (pCost[n] < best[n]) {
                best[n] = pCost[n];
                m_aNearestCity[n] = static_cast<int16_t>(nCity);
            }
        }
    }
    KeepCityToCityCosts();
}

void CWrldInfluenceMap::KeepCityToCityCosts()
{
    // Up to 1024 cities (a table of 2 MB).
    constexpr int MAX_KEPT_CITIES = 1024;
    ForgetCityToCityCosts();
    if (m_nCityCount == 0 || m_nCityCount > MAX_KEPT_CITIES) return;
    const auto nCount = static_cast<size_t>(m_nCityCount);
    m_aCityCell.resize(nCount);
    // A null city gets cell -1, and its column then fills with NO_COST.
    for (size_t j = 0; j < nCount; ++j)
        m_aCityCell[j] = m_apCity[j] ? WorldToCellIndex(m_apCity[j]->GetPosition()) : -1;
    m_aCityToCityCost.resize(nCount * nCount);
    for (size_t i = 0; i < nCount; ++i)
        for (size_t j = 0; j < nCount; ++j)
            m_aCityToCityCost[i * nCount + j] = GetMoveCostByIndex(static_cast<int>(i), m_aCityCell[j]);
    // Set last, so GetCostToCityCell answers only from a finished table.
    m_bCityCostsKept = true;
}

// A shortcut that holds only for the cell the target city stood on when the table was kept. On
// false, nCost is untouched and the caller has to use the full cost table.
bool CWrldInfluenceMap::GetCostToCityCell(int nFromCity, int nToCity, int nCell, uint16_t& nCost) const
{
    if (!m_bCityCostsKept || !IsCityIndex(nFromCity) || !IsCityIndex(nToCity)) return false;
    if (m_aCityCell[static_cast<size_t>(nToCity)] != nCell) return false;
    // Rows belong to the starting city: with 3 cities, going from 2 to 1 reads entry 7.
    nCost = m_aCityToCityCost[static_cast<size_t>(nFromCity) * static_cast<size_t>(m_nCityCount) + nToCity];
    return true;
}

int CWrldInfluenceMap::GetNearestCityIndex(int nCellIndex) const
{
    return IsCell(nCellIndex) ? m_aNearestCity[static_cast<size_t>(nCellIndex)] : -1;
}

CCastle* CWrldInfluenceMap::GetCityAtCell(const CPt2i& cell, bool bSecond) const
{
    // An empty grid must leave here, since std::clamp needs an upper bound not below the lower
    // one.
    if (GetCellCount() == 0) return nullptr;
    if (!bSecond) return GetCity(GetCityIndexAtCell(cell));
    const CPt2i clamped(std::clamp(cell.x, 0, m_nColumns - 1), std::clamp(cell.y, 0, m_nRows - 1));
    return GetCity(m_aSecondPartition[static_cast<size_t>(GetCellIndex(clamped))]);
}

int CWrldInfluenceMap::GetCityIndexAtCell(const CPt2i& cell) const
{
    if (GetCellCount() == 0) return -1;
    // A cell beyond the border takes the answer of the nearest edge cell, whereas
    // GetNearestCityIndex returns -1 for a bad index.
    const CPt2i clamped(std::clamp(cell.x, 0, m_nColumns - 1), std::clamp(cell.y, 0, m_nRows - 1));
    return m_aNearestCity[static_cast<size_t>(GetCellIndex(clamped))];
}

int CWrldInfluenceMap::WorldToCellIndex(const CPt2i& position) const
{
    // Negative positions are refused before dividing, because division truncates towards zero and
    // -5 / 16 would land in column 0.
    if (m_nCellWidth <= 0 || m_nCellHeight <= 0 || position.x < 0 || position.y < 0) return -1;
    return GetCellIndex(CPt2i(position.x / m_nCellWidth, position.y / m_nCellHeight));
}

void CWrldInfluenceMap::SetRoute(int i, int j, const CPt2iList* pPath)
{
    // A route is stored once per pair, under the lower index first; a call with the indices
    // swapped is ignored.
    if (i > j || !IsCityIndex(i) || !IsCityIndex(j)) return;
    std::vector<int>& route = Route(i, j);
    route.clear();
    if (!pPath) return;
    route.reserve(pPath->size());
    for (const CPt2i& pt : *pPath) {
        const int nCell = WorldToCellIndex(pt);
        if (nCell < 0) {
            LOG_Write(LOG_LEVEL_ERROR, "CWrldInfluenceMap::SetRoute: route %d-%d leaves the grid\n", i, j);
            // A route is kept whole or not at all, so one point off the grid empties it.
            route.clear();
            return;
        }
        route.push_back(nCell);
    }
}

int CWrldInfluenceMap::GetRouteLength(int i, int j) const
{
    if (!IsCityIndex(i) || !IsCityIndex(j)) return 0;
    return static_cast<int>(Route(std::min(i, j), std::max(i, j)).size());
}

CPt2i CWrldInfluenceMap::GetRoutePoint(int i, int j, int k) const
{
    const int n = GetRouteLength(i, j);
    if (k < 0 || k >= n) return CPt2i(-1000, -1000);
    const std::vector<int>& route = Route(std::min(i, j), std::max(i, j));
    // The stored route runs from the lower to the higher index and is read backwards for the other
    // direction. With 5 points and i above j, k = 1 reads entry 3.
    const int nCell = route[static_cast<size_t>(i <= j ? k : n - 1 - k)];
    const int nColumn = nCell % m_nColumns;
    const int nRow = nCell / m_nColumns;
    // The result is the middle of the cell: cell 405 on 200 columns of 16 by 16 gives (88, 40).
    return CPt2i(nColumn * m_nCellWidth + m_nCellWidth / 2, nRow * m_nCellHeight + m_nCellHeight / 2);
}

bool CWrldInfluenceMap::AreNeighbours(int nCellA, int nCellB) const
{
    // Columns and rows are compared apart, so the end of one row does not touch the start of the
    // next: with 200 columns, cells 199 and 200 are 199 columns apart. Diagonal cells count, and
    // so does the same cell.
    const int dx = nCellA % m_nColumns - nCellB % m_nColumns;
    const int dy = nCellA / m_nColumns - nCellB / m_nColumns;
    return std::abs(dx) <= 1 && std::abs(dy) <= 1;
}

// The index is not checked, so the caller must pass a valid one. The nearest-city grid keeps its
// old answers until ComputeNearestCities runs again.
void CWrldInfluenceMap::ResetCity(int nCityIndex)
{
    std::vector<uint16_t>& table = m_aCost[static_cast<size_t>(nCityIndex)];
    std::fill(table.begin(), table.end(), NO_COST);
    ForgetCityToCityCosts();
}

void CWrldInfluenceMap::ResetRoutesOf(int nCityIndex)
{
    // Covers the pairs stored under this city as the lower index. With 4 cities, index 2 clears
    // 2-2 and 2-3, while 0-2 and 1-2 stay under their lower partners.
    for (int j = nCityIndex; j < m_nCityCount; ++j) Route(nCityIndex, j).clear();
}

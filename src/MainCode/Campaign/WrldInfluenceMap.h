// CWrldInfluenceMap: per-city travel-cost tables over the world grid, the cells' nearest cities, the
// trade routes between cities, the cell codes and the move-cost table files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "DataStructures/UIntMap.h"
#include "Math/Pt2i.h"

class CCastle;
class CCastleList;
class CFile;
class CNation;
class CNationList;
class CPathMapInformation;
class CPt2iList;

class CWrldInfluenceMap {
public:
    static constexpr uint16_t NO_COST = 0xFFFF;
    // A castle's travel cost is its table's cost times this.
    static constexpr int TRAVEL_COST_FACTOR = 16;
    static constexpr int32_t WHOLE_FILE_VERSION = 4;
    static constexpr int32_t CITY_TABLE_VERSION = 2;
    static constexpr int32_t CITY_ROUTES_VERSION = 3;

    CWrldInfluenceMap() = default;
    CWrldInfluenceMap(const CWrldInfluenceMap&) = delete;
    CWrldInfluenceMap& operator=(const CWrldInfluenceMap&) = delete;

    // Sizes the tables for the grid and the cities (every cost NO_COST, no nearest city, no routes,
    // every cell code 0) and numbers the clans and the cities in list order.
    void Init(CPathMapInformation* pGrid, const CNationList* pNations, const CCastleList* pCities);
    // Back to the state of a map that was never initialised.
    void Clear();

    int GetCityCount() const { return m_nCityCount; }
    int GetNationCount() const { return m_nNationCount; }
    int GetCellCount() const { return m_nColumns * m_nRows; }
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    // -1 (logged) for a castle the map does not hold.
    int GetCityIndex(int nCastleId) const;
    // -1 for a clan the map does not hold.
    int GetNationIndex(int nNationId) const;
    CCastle* GetCity(int nIndex) const;
    CNation* GetNationAt(int nIndex) const;
    // -1 for a cell outside the grid.
    int GetCellIndex(const CPt2i& cell) const;

    // NO_COST (logged) for a castle the map does not hold; NO_COST for a cell outside the grid.
    uint16_t GetMoveCost(int nCastleId, const CPt2i& cell) const;
    // An unknown castle or a cell outside the grid changes nothing (an unknown castle is logged).
    void SetMoveCost(int nCastleId, const CPt2i& cell, uint16_t nCost);
    void SetMoveCostByIndex(int nCityIndex, int nCellIndex, uint16_t nCost);
    uint16_t GetMoveCostByIndex(int nCityIndex, int nCellIndex) const;
    // The city's whole table (cell index order); null for an index outside the cities.
    const uint16_t* GetCostTable(int nCityIndex) const;
    // The city's whole table to write, one cell per entry; empty for an index outside the cities.
    // Floods on several threads each write their own cities' tables through it and touch nothing
    // else: whoever runs them calls ForgetCityToCityCosts once they are done.
    std::span<uint16_t> GetCostRow(int nCityIndex);
    void ForgetCityToCityCosts() { m_bCityCostsKept = false; }

    // -1 for a cell outside the grid, where setting changes nothing.
    int GetCellCode(const CPt2i& cell) const;
    void SetCellCode(const CPt2i& cell, int nCode);
    bool IsSeaCell(const CPt2i& cell) const;
    // Moves with every change of the grid or its cell codes (Init, Clear, SetCellCode); no two maps share
    // one, so what was read of the codes holds while the stamp is the one it was read under.
    uint64_t GetCodeStamp() const { return m_nCodeStamp; }
    static bool IsSiteCode(int nCode) { return nCode >= 42 && nCode <= 53; }

    // Each cell goes to the city of the smallest cost; the lowest index wins a tie. Also keeps the cost from
    // every city to the cell of every city (see GetCostToCityCell).
    void ComputeNearestCities();
    // GetMoveCostByIndex (nFromCity, nCell) where nCell is the cell city nToCity stood on when the cities'
    // costs to each other were last kept; false (and nCost untouched) when they are not kept (a cost was
    // set or read since, or too many cities) or the cell differs.
    bool GetCostToCityCell(int nFromCity, int nToCity, int nCell, uint16_t& nCost) const;
    // The cell is first clamped into the grid; null where no city was assigned.
    CCastle* GetCityAtCell(const CPt2i& cell, bool bSecond) const;
    // The nearest city's index for the cell clamped into the grid; -1 where none was assigned.
    int GetCityIndexAtCell(const CPt2i& cell) const;
    int GetNearestCityIndex(int nCellIndex) const;

    // For i <= j the route becomes the cells of the path's world points; nothing is stored for i > j.
    // A point outside the grid leaves the route empty (logged).
    void SetRoute(int i, int j, const CPt2iList* pPath);
    // The same route in either order; 0 for an index outside the cities.
    int GetRouteLength(int i, int j) const;
    // The centre of cell k of the route from city i to city j (walked from its end for i > j);
    // (-1000, -1000) for an index outside the cities or k outside the route.
    CPt2i GetRoutePoint(int i, int j, int k) const;

    // Table and routes records, one per city or the whole file. Readers refuse an unknown version,
    // a city count not the map's, a count longer than the bytes left, a cell outside the grid, a
    // route step to a cell that is not a neighbour and a cost outside 0..65535: the failure is
    // logged with the file and offset, the file is marked, and the tables read are reset to NO_COST
    // and empty routes.
    bool WriteCityTable(CFile& file, int nCityIndex) const;
    bool WriteCityRoutes(CFile& file, int nCityIndex) const;
    bool WriteAll(CFile& file) const;
    bool ReadCityTable(CFile& file, int nCityIndex);
    bool ReadCityRoutes(CFile& file, int nCityIndex);
    bool ReadAll(CFile& file);

private:
    std::vector<int>& Route(int i, int j) { return m_aRoute[static_cast<size_t>(i) * m_nCityCount + j]; }
    const std::vector<int>& Route(int i, int j) const
    {
        return m_aRoute[static_cast<size_t>(i) * m_nCityCount + j];
    }
    bool IsCityIndex(int n) const { return n >= 0 && n < m_nCityCount; }
    bool IsCell(int n) const { return n >= 0 && n < GetCellCount(); }
    bool AreNeighbours(int nCellA, int nCellB) const;
    int WorldToCellIndex(const CPt2i& position) const;
    void ResetCity(int nCityIndex);
    void ResetRoutesOf(int nCityIndex);
    bool ReadTableBody(CFile& file, int nCityIndex, int nVersion);
    bool ReadRoute(CFile& file, int nVersion, std::vector<int>& cells, bool bKeep);
    bool CheckRoute(const std::vector<int>& cells) const;

    std::vector<std::vector<int>> m_aRoute;   // city count x city count, only j >= i used
    std::vector<int16_t> m_aSecondPartition; // nothing fills it
    std::vector<int16_t> m_aNearestCity;
    std::vector<std::vector<uint16_t>> m_aCost;
    std::vector<int> m_aCellCode;
    static uint64_t NextCodeStamp();
    uint64_t m_nCodeStamp = NextCodeStamp();
    CPathMapInformation* m_pGrid = nullptr;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    int m_nNationCount = 0;
    int m_nCityCount = 0;
    std::vector<CCastle*> m_apCity;
    std::vector<CNation*> m_apNation;
    CUIntMap m_CityIndex;
    CUIntMap m_NationIndex;

    // The costs between cities: a small table that the clans' distances read instead of one cost table
    // per city.
    void KeepCityToCityCosts();
    std::vector<uint16_t> m_aCityToCityCost; // row: the city from; column: the city to
    std::vector<int> m_aCityCell;            // the cell of each city when the table was made
    bool m_bCityCostsKept = false;
};

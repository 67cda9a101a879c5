// CWrldGeography: the world map's grids built from its colour-coded bitmaps and their cached tables.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DataStructures/PathFinder.h"
#include "DataStructures/UIntMap.h"
#include "MainCode/WorldMap/WrldSite.h"
#include "Math/Pt2i.h"

class CCastleList;
class CFile;
class CMyImage;
class CPathMapInformation;
class CPt2iList;
class CWrldInfluenceMap;
class CWrldTerrainMapInfo;
class CWorldArmy;

// What one colour of the path map makes of a cell.
struct SWrldPathColour {
    uint32_t nColour;        // 0x00BBGGRR, as pictures give it
    uint8_t nLandCost;
    uint8_t nSeaCost;
    bool bMountain;          // gets a waypoint to the nearest cell off the mountains
    int anCode[3];           // cell code in the top, middle and bottom third of the rows; -1 undefined
};

// The world's geography, without any display: the mode hands in a progress function that shows the
// loading texts. The file names are the game's own; tests hand in their own files.
class CWrldGeography {
public:
    static constexpr int PATHFINDER_LIMIT = 500;
    // Vertex ids are stored as 16-bit entries of the nearest-vertex table.
    static constexpr int MAX_HIGHWAY_VERTICES = 32767;
    static constexpr int HIGHWAY_RADIUS = 1000;
    static constexpr int NEAREST_VERTEX_CANDIDATES = 5;

    using ProgressFn = std::function<void(const char*)>;

    CWrldGeography();

    // Called with each loading text the long steps show; none by default.
    void SetProgress(ProgressFn progress) { m_Progress = std::move(progress); }

    // The colour's row of the path map's table; null for a colour the table does not hold.
    static const SWrldPathColour* FindPathColour(uint32_t nColour);
    // The cell code of a colour on a row of a map nHeight rows high; -1 when the table gives none.
    static int GetCellCodeOf(uint32_t nColour, int y, int nHeight);

    // Fills both grids' cost bytes from the path map, registers the mountain waypoints (read from
    // the waypoints file when it holds a sound pair of lists, else searched and written) and builds
    // the nearest-open-cell map. An empty picture leaves the grids as they were.
    void InitPathfinder(const CMyImage& pathMap, CPathMapInformation& land, CPathMapInformation& sea,
                        const std::string& waypointsPath);
    // The same from the game's path map and waypoints file.
    void InitPathfinder(CPathMapInformation& land, CPathMapInformation& sea);
    // Cell codes of the influence map from the path map, with the road and light-blue cells tagged
    // with the land region beside them.
    void InitInfMapTerrainTypes(const CMyImage& pathMap, CWrldInfluenceMap& map) const;
    void InitInfMapTerrainTypes(CWrldInfluenceMap& map) const;

    // Reloads the terrain grid from the summer or winter map (winter in months 0 to 2). Returns 0.
    static int InitTerrainMapData(CWrldTerrainMapInfo& terrain, const CMyImage& summer, const CMyImage& winter,
                                  int nMonth);
    static int InitTerrainMapData(CWrldTerrainMapInfo& terrain, int nMonth);
    // Fills the terrain grid from one picture; bWinter picks the colours.
    static void FillTerrainMap(CWrldTerrainMapInfo& terrain, const CMyImage& picture, bool bWinter);

    // The grid's highway graph and nearest-vertex table: each read from its cache file when that
    // holds a record that fits the map, else built from the highway bitmap and written for the next
    // start. A table that is built marks its cells in the highway bitmap, which is saved as the
    // result image when a passable cell reaches no vertex. False, with the graph and table cleared,
    // when the bitmap yields more vertices than the table's entries can name.
    bool InitHighwayGraph(CPathMapInformation& grid, bool bLand, int nMapWidth, int nMapHeight,
                          CMyImage& highwayMap, const std::string& graphPath, const std::string& tablePath,
                          const std::string& resultImagePath);
    bool InitHighwayGraph(CPathMapInformation& grid, bool bLand, int nMapWidth, int nMapHeight);

    // Cache checks, for the readers and their fuzz targets: false (logged) when the record does not
    // fit the grid. The graph's vertices must be ids 0 .. N - 1 with N at most MAX_HIGHWAY_VERTICES,
    // positions inside the map and costs finite and not negative; the table's entries -1 or a vertex.
    static bool ReadHighwayGraph(CFile& file, CPathMapInformation& grid, int nMapWidth, int nMapHeight);
    static bool ReadNearestVertexTable(CFile& file, CPathMapInformation& grid);
    // Both lists read whole, of equal length, every point a cell of the grid.
    static bool ReadWaypoints(CFile& file, const CPathMapInformation& grid, CPt2iList& mountains,
                              CPt2iList& targets);

    // A harbour record for every cell of code 42 to 53, columns from the left and within a column
    // rows from the top; then every harbour of code 50 to 53 goes to its nearest castle (the first of
    // equal distances), a later harbour taking the castle over from an earlier one.
    void BuildHarbours(const CWrldInfluenceMap& map, const CPathMapInformation& land);
    void AssignHarbours(CCastleList& castles);
    const std::vector<CWrldSite>& GetHarbours() const { return m_Harbours; }
    // The harbour of the id, or null.
    const CWrldSite* FindHarbour(int nId) const;

    // The army's reach map: the flood from its position up to its movement range on the grid.
    void FloodReach(CWorldArmy& army, const CPathMapInformation& grid);
    // Builds the path to the target in the army's preview path (emptied first): through its reach
    // map, else one cell path, else over the highway graph; with bKeepAsPreview false the path then
    // replaces the planned path. False, the planned path untouched, when no way is found.
    bool FindArmyPath(CWorldArmy& army, const CPt2i& target, bool bKeepAsPreview);
    // A new planned path to the army's move target.
    bool ReplanArmyPath(CWorldArmy& army);
    // The supply path: the path to the army's home point followed by the army's own position; the
    // preview path is kept.
    bool ComputeSupplyPath(CWorldArmy& army);
    // Replaces the start of a preview path of more than two points by the reach map's chain up to
    // the last point that the reach map holds.
    void StraightenPathStart(CWorldArmy& army) const;
    // A fleet's harbour or any other army's base castle; false without either.
    bool GetHomePoint(const CWorldArmy& army, CPt2i& home) const;

    // Every city's move-cost table and trade paths: from the master file when it reads whole, else
    // per city from its own file or flooded over the land grid (and that file written), then the
    // master file written; at last each cell goes to its cheapest city. tableFormat numbers the
    // files: 0 the master file, k + 1 city k (up to nMaxFiles); imageFormat the debug image of each
    // city's costs. False, with nothing computed, for a grid the flood's packing can not hold.
    bool InitMoveCostTables(CWrldInfluenceMap& map, const CPathMapInformation& land, const std::string& tableFormat,
                            const std::string& imageFormat, int nMaxFiles);
    bool InitMoveCostTables(CWrldInfluenceMap& map, const CPathMapInformation& land);

    // The steps that the caches spare, for tools and benchmarks: the nearest-open-cell map of the
    // land grid; the highway graph from its bitmap (stopping past MAX_HIGHWAY_VERTICES vertices);
    // the nearest-vertex table, marking each cell in the result image.
    void BuildNearestOpenCells(const CPathMapInformation& land);
    void BuildHighwayGraph(CPathMapInformation& grid, bool bLand, int nMapWidth, const CMyImage& highwayMap);
    void BuildNearestVertexTable(CPathMapInformation& grid, bool bLand, CMyImage& resultImage);

    // Key: cell index of a land cell of cost 255; value: cell index of its nearest land cell that is not.
    const CUIntMap& GetNearestOpenCellMap() const { return m_NearestOpenCellMap; }
    CUIntMap& GetNearestOpenCellMap() { return m_NearestOpenCellMap; }
    CPathFinder& GetPathFinder() { return m_PathFinder; }
    bool HadDetachedCells() const { return m_bDetached; }

private:
    void Progress(const char* pszText) const
    {
        if (m_Progress) m_Progress(pszText);
    }
    void SetMountainWaypoints(CPathMapInformation& land, const CPt2iList& mountainCells,
                              const std::string& waypointsPath) const;
    // The cost of the cheapest cell path between two world positions within the search limit.
    bool FindPathCost(const CPathMapInformation& grid, const CPt2i& from, const CPt2i& to, double& dCost);
    // The cells of a cell path from one world position to another into m_pathCells, target first.
    bool FindPathCells(const CPathMapInformation& grid, const CPt2i& from, const CPt2i& to);

    // Appends the centres of a cell path's cells after the start's; false (nothing appended) when no
    // path is found within the limit. The cost counts every step, the first one included.
    bool AppendLeg(const CPathMapInformation& grid, const CPt2i& from, const CPt2i& to, CPt2iList& out,
                   double& dCost);
    bool AppendLeg(const CPathMapInformation& grid, const CPt2i& from, const CPt2i& to, CPt2iList& out);
    // Puts the centres of the reach map's chain in front of the list: from the predecessor of the
    // cell back to the army's own cell, which is left out. False when the chain breaks off.
    bool PrependReachChain(const CWorldArmy& army, int nCellIndex, CPt2iList& out) const;
    bool FindHighwayPath(CWorldArmy& army, const CPt2i& target);
    bool ReadCityCosts(CWrldInfluenceMap& map, int k, const std::string& path) const;
    // One flood's state; each thread that floods cities has its own.
    struct SFloodWork {
        SFloodWork() : finder(PATHFINDER_LIMIT) {}
        CPathFinder finder;
        CUIntMap result;              // the last city's flood
        std::vector<uint8_t> reached; // the cells that flood reached
    };
    // Each city's table from its file or its flood; the floods run on several threads, each city's
    // table and its routes to the cities after it written by its own thread only.
    void ComputeAllCityCosts(CWrldInfluenceMap& map, const CPathMapInformation& land, const std::string& tableFormat,
                             const std::string& imageFormat, int nMaxFiles);
    void ComputeCityCosts(CWrldInfluenceMap& map, const CPathMapInformation& land, int k,
                          const std::vector<int>& cityAtCell, SFloodWork& work) const;
    // The centres from the cell back along the flood's predecessors to the flood's start, which is
    // its own predecessor; false (the path emptied) when the chain breaks off or goes round.
    static bool WalkTradePath(const CPathMapInformation& land, const CUIntMap& flood, int nCell, CPt2iList& path);

    CPathFinder m_PathFinder;
    std::vector<CWrldSite> m_Harbours;
    std::vector<CPt2i> m_pathCells;  // the cells of the last path whose cost was taken
    CUIntMap m_NearestOpenCellMap;
    ProgressFn m_Progress;
    bool m_bDetached = false;
};

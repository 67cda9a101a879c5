// CWrldGeography: the land and sea highway graphs and their nearest-vertex tables, read from or built into caches.
#include "MainCode/WorldMap/WrldGeography.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "DataStructures/Graph.h"
#include "DataStructures/PathMapInformation.h"
#include "Graphics/Image.h"
#include "MainCode/Shell/FileDefs.h"
#include "System/AtomicWrite.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// Prepares a highway graph and a nearest-vertex table for land or for sea, taking each from its
// cache file when that fits and building it otherwise. Vertices come from the non-zero pixels of a
// highway picture, edges from path searches between vertices within the radius. The table gives a
// passable grid cell the vertex it reaches most cheaply. The graph has to be in place before the
// table, because both reading and building the table rely on its vertices. Path searches share
// m_pathCells, and m_bDetached carries the news of cells without a vertex from the table build to
// its caller.
constexpr int FILEID_HIGHWAY_MAP_LAND = 2334;
constexpr int FILEID_TABLE_LAND = 2336;
constexpr int FILEID_GRAPH_LAND = 2338;
// Kept squared so that distances can be compared without taking a root.
constexpr int64_t RADIUS_SQUARED = int64_t(CWrldGeography::HIGHWAY_RADIUS) * CWrldGeography::HIGHWAY_RADIUS;
// The three values painted into the result picture: a cell that can not be entered, a cell that
// got a vertex, and a cell for which no vertex was reached.
constexpr uint8_t PIXEL_BLOCKED = 29;
constexpr uint8_t PIXEL_JOINED = 156;
constexpr uint8_t PIXEL_DETACHED = 9;

int64_t GeographyHighwaySquaredDistance(const CPt2i& a, const CPt2i& b)
{
    // Widened before subtracting: a difference of 50000 squares to 2.5 billion, more than a 32-bit
    // int holds.
    const int64_t dx = int64_t(a.x) - b.x;
    const int64_t dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

const char* TrueFalse(bool b) { return b ? "true" : "false"; }

// Vertices sorted into square buckets of the search radius, so that the vertices within the radius
// of a point lie in the 3 x 3 buckets around the point's own.
class CVertexBuckets {
public:
    // Goes over the positions twice, because Index depends on the final column count and nothing
    // may be stored before that is known. An empty graph leaves both counts at 0, and the loops of
    // CollectNear then have no bucket to visit.
    explicit CVertexBuckets(const CGraph& graph)
    {
        for (const auto& [nId, pos] : graph.GetPositions()) {
            m_nColumns = std::max(m_nColumns, BucketOf(pos.x) + 1);
            m_nRows = std::max(m_nRows, BucketOf(pos.y) + 1);
        }
        m_buckets.resize(static_cast<size_t>(m_nColumns) * m_nRows);
        for (const auto& [nId, pos] : graph.GetPositions())
            m_buckets[Index(BucketOf(pos.x), BucketOf(pos.y))].push_back({nId, pos});
    }

    // The vertices closer than the radius to the point, ascending by distance and, of equal
    // distances, descending by id (the graph's own nearest-vertex order).
    void CollectNear(const CPt2i& point, std::vector<std::pair<int64_t, int>>& out) const
    {
        out.clear();
        const int bx = BucketOf(point.x);
        const int by = BucketOf(point.y);
        for (int y = std::max(0, by - 1); y <= std::min(m_nRows - 1, by + 1); ++y)
            for (int x = std::max(0, bx - 1); x <= std::min(m_nColumns - 1, bx + 1); ++x)
                for (const SEntry& entry : m_buckets[Index(x, y)]) {
                    const int64_t nDistance = GeographyHighwaySquaredDistance(entry.pos, point);
                    // The id is negated so that one ascending sort also puts the higher id first
                    // among equal distances. Ids 3 and 7 at distance 100 become (100, -7) and
                    // (100, -3), so 7 leads once the sign is turned back.
                    if (nDistance < RADIUS_SQUARED) out.push_back({nDistance, -entry.nId});
                }
        std::sort(out.begin(), out.end());
        for (auto& entry : out) entry.second = -entry.second;
    }

private:
    struct SEntry {
        int nId;
        CPt2i pos;
    };
    // Positions are checked to lie inside the map, so they are not negative.
    static int BucketOf(int n) { return std::max(0, n) / CWrldGeography::HIGHWAY_RADIUS; }
    size_t Index(int x, int y) const { return static_cast<size_t>(x) + static_cast<size_t>(m_nColumns) * y; }

    int m_nColumns = 0;
    int m_nRows = 0;
    std::vector<std::vector<SEntry>> m_buckets;
};

void MarkResult(CMyImage& image, const CPt2i& cell, uint8_t nValue)
{
    // A palette picture takes the value as an index; in other formats it is passed on as the
    // pixel's colour value.
    if (image.GetFormat() == IMAGE_FORMAT_PAL8)
        image.SetPixel8(cell.x, cell.y, nValue);
    else
        image.SetPixel(cell.x, cell.y, nValue);
}

} // namespace

// Accepts a cached graph only if the later code can use it unchecked: ids that serve as indices,
// positions inside the map and finite, non-negative costs. On failure the graph is cleared, so no
// half-read graph is left in the grid.
bool CWrldGeography::ReadHighwayGraph(CFile& file, CPathMapInformation& grid, int nMapWidth, int nMapHeight)
{
    CGraph& graph = grid.GetGraph();
    auto fail = [&](const char* pszWhy) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Highway graph \"%s\": %s\n", file.GetPath().c_str(), pszWhy);
        graph.Clear();
        return false;
    };
    if (!graph.Read(file)) return fail("not a graph record");
    const auto& positions = graph.GetPositions();
    const int nCount = graph.GetVertexCount();
    if (nCount > MAX_HIGHWAY_VERTICES) return fail("more vertices than the table can name");
    // With distinct ids in ascending order, the two ends settle the whole range: if 4 vertices
    // start at 0 and end at 3, only 1 and 2 fit between. BuildHighwayGraph numbers its vertices
    // the same way.
    if (nCount > 0 && (positions.begin()->first != 0 || positions.rbegin()->first != nCount - 1))
        return fail("vertex ids are not 0 to the count - 1");
    for (const auto& [nId, pos] : positions) {
        if (pos.x < 0 || pos.y < 0 || pos.x >= nMapWidth || pos.y >= nMapHeight)
            return fail("a vertex lies outside the map");
        for (const auto& pEdge : *graph.GetEdgeList(nId))
            if (!std::isfinite(pEdge->GetCost()) || pEdge->m_dFirst < 0.0 || pEdge->m_dSecond < 0.0)
                return fail("an edge cost is not a finite cost");
    }
    return true;
}

// Expects the graph to be loaded already, since entries are checked against its vertex count. A
// table that fails is cleared and false tells the caller to build it.
bool CWrldGeography::ReadNearestVertexTable(CFile& file, CPathMapInformation& grid)
{
    CNearbyVertexTable& table = grid.GetNearbyVertices();
    table.Bind(&grid);
    bool bOk = table.Read(file) && table.GetCount() == grid.GetColumns() * grid.GetRows();
    const int nVertices = grid.GetGraph().GetVertexCount();
    for (int c = 0; bOk && c < table.GetCount(); ++c) {
        const int nVertex = table.GetVertex(c);
        // -1 is a valid entry: the cell has no vertex.
        bOk = nVertex == -1 || (nVertex >= 0 && nVertex < nVertices);
    }
    if (!bOk) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Nearest-vertex table \"%s\" does not fit the map and its %d vertices\n",
                  file.GetPath().c_str(), nVertices);
        table.Clear();
    }
    return bOk;
}

bool CWrldGeography::InitHighwayGraph(CPathMapInformation& grid, bool bLand, int nMapWidth, int nMapHeight)
{
    // Each land file id is followed by its sea counterpart, so sea uses 2335, 2337 and 2339.
    const int nOffset = bLand ? 0 : 1;
    CMyImage highwayMap;
    highwayMap.LoadBmp(FILE_MapFileName(FILE_GetFileName(FILEID_HIGHWAY_MAP_LAND + nOffset)).c_str());
    return InitHighwayGraph(grid, bLand, nMapWidth, nMapHeight, highwayMap,
                            FILE_MapFileName(FILE_GetFileName(FILEID_GRAPH_LAND + nOffset)),
                            FILE_MapFileName(FILE_GetFileName(FILEID_TABLE_LAND + nOffset)),
                            bLand ? "highwaymapresult_land.bmp" : "highwaymapresult_sea.bmp");
}

// Returns false only when the picture yields too many vertices; a cache that can not be written is
// logged and the data in memory is used. The picture serves twice, first as the source of the
// vertices and then as the canvas the table build paints on, so the graph must be built before the
// table.
bool CWrldGeography::InitHighwayGraph(CPathMapInformation& grid, bool bLand, int nMapWidth, int nMapHeight,
                                      CMyImage& highwayMap, const std::string& graphPath,
                                      const std::string& tablePath, const std::string& resultImagePath)
{
    CFile file;
    if (!file.Open(graphPath.c_str(), "rb") || !ReadHighwayGraph(file, grid, nMapWidth, nMapHeight)) {
        // An open file here means it was found but did not fit. A file that could not be opened is
        // simply built, without this message.
        if (file.IsOpen()) LOG_Write(LOG_LEVEL_BAD_INPUT, "Highway graph \"%s\" is built again\n", graphPath.c_str());
        file.Close();
        BuildHighwayGraph(grid, bLand, nMapWidth, highwayMap);
        if (grid.GetGraph().GetVertexCount() > MAX_HIGHWAY_VERTICES) {
            LOG_Write(LOG_LEVEL_ERROR, "Highway map of %s: more than %d vertices, the map is refused\n",
                      bLand ? "land" : "sea", MAX_HIGHWAY_VERTICES);
            grid.GetGraph().Clear();
            grid.GetNearbyVertices().Clear();
            return false;
        }
        if (!FILE_WriteAtomically(graphPath.c_str(), [&](CFile& out) { return grid.GetGraph().Write(out); }))
            LOG_Write(LOG_LEVEL_ERROR, "Highway graph \"%s\" could not be written\n", graphPath.c_str());
    }
    file.Close();
    if (file.Open(tablePath.c_str(), "rb") && ReadNearestVertexTable(file, grid)) return true;
    if (file.IsOpen())
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Nearest-vertex table \"%s\" is built again\n", tablePath.c_str());
    file.Close();
    // Cleared for each build, so that detached land cells do not cause a sea picture to be saved.
    m_bDetached = false;
    BuildNearestVertexTable(grid, bLand, highwayMap);
    if (m_bDetached && highwayMap.Save(resultImagePath.c_str()) < 0)
        LOG_Write(LOG_LEVEL_ERROR, "\"%s\" could not be written\n", resultImagePath.c_str());
    if (!FILE_WriteAtomically(tablePath.c_str(), [&](CFile& out) { return grid.GetNearbyVertices().Write(out); }))
        LOG_Write(LOG_LEVEL_ERROR, "Nearest-vertex table \"%s\" could not be written\n", tablePath.c_str());
    return true;
}

// Leaves the path in m_pathCells with the destination first, as the parent links run back to the
// start. When no path is found, the cells of the previous search stay there, so callers must heed
// the result.
bool CWrldGeography::FindPathCells(const CPathMapInformation& grid, const CPt2i& from, const CPt2i& to)
{
    const CPathNode* pNode =
        m_PathFinder.FindPath(grid.WorldToCell(from), grid.WorldToCell(to), PATHFINDER_LIMIT, nullptr, grid);
    if (!pNode) return false;
    m_pathCells.clear();
    for (; pNode; pNode = pNode->m_pParent) m_pathCells.push_back(pNode->m_Cell);
    return true;
}

bool CWrldGeography::FindPathCost(const CPathMapInformation& grid, const CPt2i& from, const CPt2i& to, double& dCost)
{
    if (!FindPathCells(grid, from, to)) return false;
    // Summed from the start, as the cost of the path's list of points is.
    dCost = 0.0;
    // The cells are stored backwards, so counting down walks the path forwards: with 3 cells the
    // steps are 2 to 1, then 1 to 0. A path of a single cell costs 0.
    for (size_t n = m_pathCells.size() - 1; n > 0; --n) dCost += grid.GetStepCost(m_pathCells[n], m_pathCells[n - 1]);
    return true;
}

// Turns each non-zero pixel into a vertex, numbered row by row from 0, then joins vertices closer
// than the radius wherever a path exists. An empty picture gives an empty graph.
void CWrldGeography::BuildHighwayGraph(CPathMapInformation& grid, bool bLand, int nMapWidth, const CMyImage& highwayMap)
{
    CGraph& graph = grid.GetGraph();
    graph.Clear();
    if (highwayMap.IsEmpty()) return;
    // Whole map units per pixel: a map 4000 wide and a picture 1000 wide give 4, so pixel (10, 20)
    // becomes the vertex at (40, 80).
    const int nScale = nMapWidth / highwayMap.GetWidth();
    int nId = 0;
    for (int y = 0; y < highwayMap.GetHeight(); ++y)
        for (int x = 0; x < highwayMap.GetWidth(); ++x) {
            if (highwayMap.GetRawPixel(x, y) == 0) continue;
            graph.AddVertex(nId++, CPt2i(x * nScale, y * nScale));
            // Stops one vertex past the limit, which is enough for the caller to see the excess
            // and refuse the map, and spares the long edge search.
            if (nId > MAX_HIGHWAY_VERTICES) return;
        }
    const CVertexBuckets buckets(graph);
    std::vector<std::pair<int64_t, int>> near;
    std::vector<int> targets;
    char szText[160];
    for (int i = 0; i < nId; ++i) {
        std::snprintf(szText, sizeof szText, "Creating highway graph (bLand?%s)- %.4f percent complete",
                      TrueFalse(bLand), static_cast<float>(i * 100.0 / nId));
        Progress(szText);
        const CPt2i from = graph.GetVertexPosition(i);
        buckets.CollectNear(from, near);
        targets.clear();
        for (const auto& entry : near)
            if (entry.second != i) targets.push_back(entry.second);
        // Back from distance order to id order, so that edges are added by ascending target id.
        // Nearness works both ways, so each pair comes up twice, costed once from either end.
        std::sort(targets.begin(), targets.end());
        for (const int j : targets) {
            double dCost = 0.0;
            if (FindPathCost(grid, from, graph.GetVertexPosition(j), dCost)) graph.AddEdge(i, j, dCost, 0.0, false);
        }
    }
}

// Weighs the near vertices of each passable cell by path cost rather than by distance, since the
// closest one may lie behind an obstacle. Each cell visited is also marked in the picture.
void CWrldGeography::BuildNearestVertexTable(CPathMapInformation& grid, bool bLand, CMyImage& resultImage)
{
    CNearbyVertexTable& table = grid.GetNearbyVertices();
    table.Init(&grid);
    const CGraph& graph = grid.GetGraph();
    const CVertexBuckets buckets(graph);
    std::vector<std::pair<int64_t, int>> near;
    const int nColumns = grid.GetColumns();
    const int nCells = nColumns * grid.GetRows();
    char szText[160];
    for (int c = 0; c < nCells; ++c) {
        if (c % 50 == 0) {
            std::snprintf(szText, sizeof szText,
                          "computing closest highway vertices for all points on map (Land?%s): %.4f percent complete",
                          TrueFalse(bLand), static_cast<float>(c * 100.0 / nCells));
            Progress(szText);
        }
        // Cells are numbered row by row: with 100 columns, cell 250 is (50, 2).
        const CPt2i cell(c % nColumns, c / nColumns);
        if (!grid.IsCellPassable(cell)) {
            MarkResult(resultImage, cell, PIXEL_BLOCKED);
            continue;
        }
        const CPt2i centre = grid.CellToWorld(cell);
        buckets.CollectNear(centre, near);
        int nBest = -1;
        double dBest = std::numeric_limits<double>::max();
        // Only the first few vertices by straight distance get a path search, which bounds the
        // work per cell. An entry of -1 thus means that none of these was reached.
        const size_t nCandidates = std::min(near.size(), size_t(NEAREST_VERTEX_CANDIDATES));
        for (size_t n = 0; n < nCandidates; ++n) {
            double dCost = 0.0;
            // Strictly less, so of equal costs the earlier candidate stays: the nearer vertex or,
            // at the same distance, the one with the higher id.
            if (FindPathCost(grid, centre, graph.GetVertexPosition(near[n].second), dCost) && dCost < dBest) {
                dBest = dCost;
                nBest = near[n].second;
            }
        }
        table.SetVertex(c, nBest);
        MarkResult(resultImage, cell, nBest >= 0 ? PIXEL_JOINED : PIXEL_DETACHED);
        if (nBest >= 0) continue;
        LOG_Write(LOG_LEVEL_ERROR,
                  "CDDModeWorld::InitHighwayGraph(bLand?%s) - found a detached map pos: (%d,%d).  See "
                  "'highwaymapresult.bmp'\n",
                  TrueFalse(bLand), cell.x, cell.y);
        m_bDetached = true;
    }
}

// CWrldGeography: harbours, army reach maps, and the preview, planned and supply paths of world armies.
#include "MainCode/WorldMap/WrldGeography.h"

#include <limits>
#include <vector>

#include "DataStructures/Graph.h"
#include "DataStructures/PathMapInformation.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "Math/IntList.h"
#include "Math/Pt2iList.h"

namespace {

// Places the harbours and ties them to castles, floods an army's reach, and builds its preview,
// planned and supply paths. A path is sought first in the reach map, then as one direct cell path,
// and last over the highway graph. All of them are assembled in the army's m_PointsA, which the
// callers then keep, move to the planned path or copy to the supply path. Harbours must be built
// before they are assigned, and assigned before a fleet's home can be found. The reach map has to
// be flooded from the army's present position, because its chains are followed back to that cell.
constexpr double NOT_FOUND = std::numeric_limits<double>::infinity();

bool IsHarbourOfCastle(int nCode) { return nCode >= 50 && nCode <= 53; }

int64_t GeographyArmySquaredDistance(const CPt2i& a, const CPt2i& b)
{
    // Widened before subtracting and squaring: a difference of 50000 squares to 2500000000, more
    // than a 32-bit int holds. Only comparisons use the result, so no root is taken.
    const int64_t dx = int64_t(a.x) - b.x;
    const int64_t dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

// The predecessor cell index of a reach map value (its low 14 bits hold the cost).
int Predecessor(int32_t nValue) { return static_cast<int>(static_cast<uint32_t>(nValue) >> 14); }

} // namespace

void CWrldGeography::BuildHarbours(const CWrldInfluenceMap& map, const CPathMapInformation& land)
{
    m_Harbours.clear();
    for (int x = 0; x < map.GetColumns(); ++x)
        for (int y = 0; y < map.GetRows(); ++y) {
            const int nCode = map.GetCellCode(CPt2i(x, y));
            // The id is the list's size before the insertion, hence the harbour's own index;
            // FindHarbour relies on this, so the list must not be reordered or thinned out.
            if (CWrldInfluenceMap::IsSiteCode(nCode))
                m_Harbours.emplace_back(static_cast<int>(m_Harbours.size()), land.CellToWorld(CPt2i(x, y)), nCode);
        }
}

void CWrldGeography::AssignHarbours(CCastleList& castles)
{
    for (CWrldSite& harbour : m_Harbours) {
        if (!IsHarbourOfCastle(harbour.m_nCode)) continue;
        CCastle* pNearest = nullptr;
        int64_t nBest = std::numeric_limits<int64_t>::max();
        for (CCastle* pCastle : castles) {
            if (!pCastle) continue;
            const int64_t nDistance = GeographyArmySquaredDistance(pCastle->GetPosition(), harbour.m_Position);
            if (nDistance < nBest) {
                nBest = nDistance;
                pNearest = pCastle;
            }
        }
        if (!pNearest) continue;
        // The castle keeps only the last harbour given to it, but earlier harbours keep its id. If
        // harbours 2 and 5 both lie nearest to castle 1, both name castle 1 while its port is 5.
        pNearest->m_nPortSiteId = harbour.m_nId;
        pNearest->m_PortSitePosition = harbour.m_Position;
        harbour.m_nCastleId = pNearest->m_nId;
    }
}

const CWrldSite* CWrldGeography::FindHarbour(int nId) const
{
    // The pointer leads into the harbour list and is invalid once BuildHarbours runs again.
    return nId >= 0 && nId < static_cast<int>(m_Harbours.size()) ? &m_Harbours[static_cast<size_t>(nId)] : nullptr;
}

void CWrldGeography::FloodReach(CWorldArmy& army, const CPathMapInformation& grid)
{
    army.m_ReachMap.Clear();
    // The value handed over as the flood's limit is m_dFortifyTime. After a change of position or
    // of this value the map is stale until it is flooded again.
    m_PathFinder.ComputeCosts(army.m_Position, army.m_dFortifyTime, army.m_ReachMap, grid);
}

bool CWrldGeography::GetHomePoint(const CWorldArmy& army, CPt2i& home) const
{
    if (!army.m_pBaseCastle) return false;
    if (army.m_nKind != CWorldArmy::KIND_FLEET) {
        home = army.m_pBaseCastle->GetPosition();
        return true;
    }
    // A fleet goes home to the port that AssignHarbours stored in its castle; a port id that
    // matches no harbour means no home, and the output is left alone.
    const CWrldSite* pHarbour = FindHarbour(army.m_pBaseCastle->m_nPortSiteId);
    if (!pHarbour) return false;
    home = pHarbour->m_Position;
    return true;
}

bool CWrldGeography::AppendLeg(const CPathMapInformation& grid, const CPt2i& from, const CPt2i& to, CPt2iList& out,
                               double& dCost)
{
    if (!FindPathCells(grid, from, to)) return false;
    dCost = 0.0;
    // The cells run from target to start, so the walk goes from the back: for C, B, A it appends
    // B, then C, adding the steps A to B and B to C. A single cell appends nothing and costs 0.
    // The list must not be empty here, as size() - 1 would wrap.
    for (size_t n = m_pathCells.size() - 1; n > 0; --n) {
        dCost += grid.GetStepCost(m_pathCells[n], m_pathCells[n - 1]);
        out.push_back(grid.CellToWorld(m_pathCells[n - 1]));
    }
    return true;
}

bool CWrldGeography::AppendLeg(const CPathMapInformation& grid, const CPt2i& from, const CPt2i& to, CPt2iList& out)
{
    double dCost = 0.0;
    return AppendLeg(grid, from, to, out, dCost);
}

bool CWrldGeography::PrependReachChain(const CWorldArmy& army, int nCellIndex, CPt2iList& out) const
{
    // The grid is not checked here; callers must have made sure that the army has one.
    const CPathMapInformation& grid = *army.m_pGrid;
    const int nArmyCell = grid.GetCellIndex(grid.WorldToCell(army.m_Position));
    const int nColumns = grid.GetColumns();
    int32_t nValue = 0;
    if (!army.m_ReachMap.Lookup(static_cast<uint32_t>(nCellIndex), nValue)) return false;
    // A chain longer than the grid has cells would go round in a circle.
    for (int nSteps = grid.GetColumns() * grid.GetRows(); nSteps >= 0; --nSteps) {
        // A value of 81930 splits into predecessor 5 (5 * 16384 = 81920) and cost 10.
        const int nCell = Predecessor(nValue);
        if (nCell == nArmyCell) return true;
        if (!army.m_ReachMap.Lookup(static_cast<uint32_t>(nCell), nValue)) return false;
        // Each step is nearer to the army, so pushing to the front leaves the points in marching
        // order. When the chain breaks later, the points already added stay in the list.
        out.push_front(grid.CellToWorld(CPt2i(nCell % nColumns, nCell / nColumns)));
    }
    return false;
}

bool CWrldGeography::FindArmyPath(CWorldArmy& army, const CPt2i& target, bool bKeepAsPreview)
{
    if (!army.m_pGrid || army.m_pGrid->GetColumns() <= 0) return false;
    const CPathMapInformation& grid = *army.m_pGrid;
    CPt2iList& preview = army.m_PointsA;
    preview.clear();
    const int nTargetCell = grid.GetCellIndex(grid.WorldToCell(target));
    int32_t nValue = 0;
    if (army.m_ReachMap.Lookup(static_cast<uint32_t>(nTargetCell), nValue)) {
        // The exact target point ends the path, and the chain goes in front of it. The chain
        // leaves out the target's own cell, so that cell isn't entered twice.
        preview.push_front(target);
        PrependReachChain(army, nTargetCell, preview);
    } else {
        // The highway is tried only after the direct search fails, and a failed leg appends
        // nothing, so it starts from an empty preview.
        if (!AppendLeg(grid, army.m_Position, target, preview) && !FindHighwayPath(army, target)) return false;
        StraightenPathStart(army);
    }
    if (!bKeepAsPreview) {
        army.m_Path = preview;
        preview.clear();
    }
    return true;
}

bool CWrldGeography::FindHighwayPath(CWorldArmy& army, const CPt2i& target)
{
    CPathMapInformation& grid = *army.m_pGrid;
    const CNearbyVertexTable& table = grid.GetNearbyVertices();
    const int nFrom = table.GetVertex(grid.GetCellIndex(grid.WorldToCell(army.m_Position)));
    const int nTo = table.GetVertex(grid.GetCellIndex(grid.WorldToCell(target)));
    CIntList vertexPath;
    // A negative vertex means that the table has none for that cell, so the highway can't be
    // joined or left there.
    if (nFrom < 0 || nTo < 0 || !grid.GetGraph().FindVertexPath(nFrom, nTo, vertexPath, CGraph::MODE_DIJKSTRA))
        return false;
    std::vector<CPt2i> pos;
    for (const int nId : vertexPath) pos.push_back(grid.GetGraph().GetVertexPosition(nId));
    CPt2iList& preview = army.m_PointsA;
    preview.clear();
    const CPt2i& army0 = army.m_Position;
    const size_t n = pos.size();
    if (n == 1) {
        AppendLeg(grid, army0, pos[0], preview);
        AppendLeg(grid, pos[0], target, preview);
    } else if (n == 2) {
        // Over the first or the last vertex, whichever is cheaper (the first on a tie); over both
        // when neither joins the army to the target.
        CPt2iList viaFirst;
        CPt2iList viaLast;
        auto costVia = [&](const CPt2i& via, CPt2iList& out) {
            double dA = 0.0;
            double dB = 0.0;
            // A failed route may leave half its points in its list, but its infinite cost keeps it
            // from being chosen over a complete one.
            return AppendLeg(grid, army0, via, out, dA) && AppendLeg(grid, via, target, out, dB) ? dA + dB : NOT_FOUND;
        };
        const double dFirst = costVia(pos[0], viaFirst);
        const double dLast = costVia(pos[1], viaLast);
        if (dFirst != NOT_FOUND || dLast != NOT_FOUND) {
            // Costs of 12 and 9 pick the last vertex, 9 and 9 the first. A single failed route
            // loses because infinity exceeds any real cost.
            preview = dFirst > dLast ? viaLast : viaFirst;
        } else {
            AppendLeg(grid, army0, pos[0], preview);
            AppendLeg(grid, pos[0], pos[1], preview);
            AppendLeg(grid, pos[1], target, preview);
        }
    } else {
        // With three or more vertices the end ones are skipped where possible, which avoids a
        // detour back to them. For five vertices the route is army, 1, 2, 3, target; vertex 0 or 4
        // is added only when the leg past it fails.
        if (!AppendLeg(grid, army0, pos[1], preview)) {
            AppendLeg(grid, army0, pos[0], preview);
            AppendLeg(grid, pos[0], pos[1], preview);
        }
        // Joins the inner vertices 1 to n - 2. With three vertices there is only one of these and
        // the loop does nothing.
        for (size_t k = 1; k + 2 < n; ++k) AppendLeg(grid, pos[k], pos[k + 1], preview);
        if (!AppendLeg(grid, pos[n - 2], target, preview)) {
            AppendLeg(grid, pos[n - 2], pos[n - 1], preview);
            AppendLeg(grid, pos[n - 1], target, preview);
        }
    }
    return true;
}

void CWrldGeography::StraightenPathStart(CWorldArmy& army) const
{
    CPt2iList& preview = army.m_PointsA;
    if (preview.size() <= 2 || !army.m_pGrid) return;
    const CPathMapInformation& grid = *army.m_pGrid;
    const std::vector<CPt2i> points(preview.begin(), preview.end());
    // Runs from the last point to the first, so the first hit is the farthest point along the path
    // within reach. The decrement inside the test lets the unsigned index stop after 0.
    for (size_t k = points.size(); k-- > 0;) {
        const int nCell = grid.GetCellIndex(grid.WorldToCell(points[k]));
        int32_t nValue = 0;
        if (!army.m_ReachMap.Lookup(static_cast<uint32_t>(nCell), nValue)) continue;
        CPt2iList straight;
        // Built in a separate list, so a broken chain leaves the preview untouched.
        if (!PrependReachChain(army, nCell, straight)) return;
        // Point k is kept because the chain stops short of it: with six points and k = 3, the
        // result is the chain followed by points 3, 4 and 5.
        for (size_t n = k; n < points.size(); ++n) straight.push_back(points[n]);
        preview = straight;
        return;
    }
}

bool CWrldGeography::ReplanArmyPath(CWorldArmy& army)
{
    // The old plan is dropped first, so an army whose target can't be reached ends up without a
    // planned path.
    army.m_Path.clear();
    army.m_PointsA.clear();
    return FindArmyPath(army, army.m_ptDestination, false);
}

bool CWrldGeography::ComputeSupplyPath(CWorldArmy& army)
{
    // FindArmyPath works in m_PointsA, so the preview on show is set aside here and put back at
    // the end.
    const CPt2iList kept = army.m_PointsA;
    army.m_PointsA.clear();
    CPt2i home;
    // Keeping the result as a preview leaves the planned path alone.
    const bool bFound = GetHomePoint(army, home) && FindArmyPath(army, home, true);
    army.m_PointsB = army.m_PointsA;
    // Added on failure too; the supply path is then the army's position alone, and the return
    // value tells the cases apart.
    army.m_PointsB.push_back(army.m_Position);
    army.m_PointsA = kept;
    return bFound;
}

// CBattlefield: free points on the path map, unit placement, blocked rectangles and defence points.
#include "MainCode/Battlefield/Battlefield.h"

#include <algorithm>
#include <cmath>

#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

// The comparisons are strict, so rectangles that only share an edge do not meet: 0 to 10 and 10 to
// 20 give 10 < 10, which is false. A rectangle without width or height meets nothing.
bool BattlefieldPointsMeets(const CRect& a, const CRect& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

} // namespace

// A cell outside the bounds is never free when the map forbids clamping; otherwise the nearest
// edge cell answers for it.
bool CBattlefield::IsCellFree(const CPt2i& cell, bool bStrict) const
{
    const CBattlePathController& map = m_BattlefieldInfo.m_PathController;
    CPt2i tested = cell;
    if (!map.GetBounds().ContainsInclusive(cell))
    {
        if (map.IsNoClamping())
            return false;
        // The inner max keeps the upper limit from falling below 0 on a map without columns or
        // rows, since std::clamp is undefined when its limits are reversed.
        tested = CPt2i(std::clamp(cell.x, 0, std::max(map.GetColumns() - 1, 0)),
                       std::clamp(cell.y, 0, std::max(map.GetRows() - 1, 0)));
    }
    const uint8_t nByte = map.GetCell(tested);
    if (bStrict)
        return nByte == 1 || nByte == 250 || nByte == 251;
    return CPathMapInformation::IsPassableByte(nByte);
}

// The sources are tried in a fixed order: the table, the source cell itself, the walk for points
// off the map, then rings of growing radius. If all fail, the answer is the unit's position, or
// PT2I_NONE without a unit, which callers have to expect.
CPt2i CBattlefield::FindFreePoint(const CPt2i& src, const CUnit* pUnit, int nDepth, bool bStrict) const
{
    const CBattlePathController& map = m_BattlefieldInfo.m_PathController;
    if (map.GetColumns() <= 0 || map.GetCellSize().width <= 0)
        return pUnit ? pUnit->GetPosition() : PT2I_NONE;
    // A depth of 10000 stands for no special limit. For a unit that already stands on a free cell
    // it shrinks to the unit's distance from the goal, as a spot farther from the goal than that
    // would be no gain.
    if (pUnit && nDepth == 10000 && IsCellFree(map.WorldToCell(pUnit->GetPosition()), bStrict))
        nDepth = MATH_GetPointDistance(pUnit->GetPosition(), src);
    const CPt2i source = map.WorldToCell(src);
    CPt2i tabled;
    // The table comes before the test of the source cell, so its entry wins even where that cell
    // is free. Its point is returned without conversion from cell to world.
    if (LookUpFreePointTable(source, pUnit && pUnit->IsMounted() ? 1 : 0, tabled))
        return tabled;
    // The exact point is kept here, whereas the rings answer with the world point of a cell.
    if (IsCellFree(source, bStrict))
        return src;
    const int X = map.GetColumns() - 1;
    const int Y = map.GetRows() - 1;
    CPt2i centre = source;
    if (source.x < 0 || source.x > X || source.y < 0 || source.y > Y)
    {
        CPt2i found;
        if (WalkFromOutside(source, bStrict, src, found))
            return found;
        // Beside the map (not only above or below it) the rings go round the row brought onto the map, so that
        // they start at its edge rather than as far out as the point lies.
        if (source.x <= 0 || source.x >= X)
            centre.y = std::clamp(source.y, 0, Y);
    }
    // Callers bound the rings through the depth; the grid bounds them too.
    const int nRings = std::min(std::max(nDepth, 0) / map.GetCellSize().width + 1, std::max(X, Y) + 2);
    // A depth of 100 with cells 20 wide allows 100 / 20 + 1 = 6 rings, if the grid is large
    // enough. Rings are tried from the inside out, so the first hit lies on the smallest free
    // ring.
    for (int r = SkipBlockedRings(centre, nRings, bStrict); r <= nRings; ++r)
    {
        CPt2i cell;
        if (FindFreeOnRing(centre, r, bStrict, cell))
            return map.CellToWorld(cell);
    }
    return pUnit ? pUnit->GetPosition() : PT2I_NONE;
}

// Ring r is the border of the square of radius r; a square inside the grid holds a free cell besides the
// centre exactly when one of its rings does, so the first such square, found by halving, names the ring.
// The centre is left out of the counts: a cell outside the bounds may be free by its byte and not as a source.
int CBattlefield::SkipBlockedRings(const CPt2i& c, int nRings, bool bStrict) const
{
    const CBattlePathController& map = m_BattlefieldInfo.m_PathController;
    // Without a grid, or with a centre off it, nothing can be counted and the search starts at
    // ring 1.
    if (!map.GetCostGrid() || c.x < 0 || c.y < 0 || c.x >= map.GetColumns() || c.y >= map.GetRows())
        return 1;
    // This is the largest radius whose square still lies wholly inside the grid. A centre at (10,
    // 4) on 50 by 40 cells gives at most 4, because row 0 is four rows away.
    const int nInside = std::min({nRings, c.x, c.y, map.GetColumns() - 1 - c.x, map.GetRows() - 1 - c.y});
    const int nCentre = m_FreeCellCounts.Count(map, bStrict, c.x, c.y, c.x, c.y);
    const auto HoldsFree = [&](int r) {
        return m_FreeCellCounts.Count(map, bStrict, c.x - r, c.y - r, c.x + r, c.y + r) > nCentre;
    };
    // All the inner rings are blocked, so the search resumes at the first one that leaves the
    // grid. The result may exceed nRings, in which case the caller's loop does not run.
    if (nInside < 1 || !HoldsFree(nInside))
        return std::max(nInside, 0) + 1;
    // Halving works because a larger square contains the smaller ones, so once a square holds a
    // free cell all larger ones do. With the first free cell on ring 5 and nInside 8, radius 4
    // fails, 6 and 5 succeed, and 5 is returned.
    int nLow = 1;
    int nHigh = nInside;
    while (nLow < nHigh)
    {
        const int nMiddle = nLow + (nHigh - nLow) / 2;
        if (HoldsFree(nMiddle))
            nHigh = nMiddle;
        else
            nLow = nMiddle + 1;
    }
    return nLow;
}

// A table entry without a point sends the search on rather than answering the source point itself,
// which may be blocked: a free source cell still gives the source point.
bool CBattlefield::LookUpFreePointTable(const CPt2i& source, int nClass, CPt2i& found) const
{
    const CBattlePathController& map = m_BattlefieldInfo.m_PathController;
    const std::vector<CPathMapInformation::CLinkPair>& table = map.GetLinkGrid(nClass);
    const size_t nRows = static_cast<size_t>(map.GetRows());
    // The size check also turns away a table that is empty or was built for a grid of other
    // dimensions, so the index below stays in range.
    if (source.x < 0 || source.x >= map.GetColumns() || source.y < 0 || source.y >= map.GetRows() ||
        table.size() != static_cast<size_t>(map.GetColumns()) * nRows)
        return false;
    // Entries are stored column by column: with 40 rows, cell (3, 2) is entry 3 x 40 + 2 = 122.
    const size_t nIndex = static_cast<size_t>(source.x) * nRows + static_cast<size_t>(source.y);
    const CPathMapInformation::CLinkPair& entry = table[nIndex];
    // Only a pair with both numbers at -1, or both at -10000, means no point.
    if ((entry.nFirst == -1 && entry.nSecond == -1) || (entry.nFirst == -10000 && entry.nSecond == -10000))
        return false;
    found = CPt2i(entry.nFirst, entry.nSecond);
    return true;
}

// Expects a source cell off the grid. It looks along that cell's own row or column in both
// directions, nearest first, and changes just one coordinate of src.
bool CBattlefield::WalkFromOutside(const CPt2i& source, bool bStrict, const CPt2i& src, CPt2i& found) const
{
    const CBattlePathController& map = m_BattlefieldInfo.m_PathController;
    const int X = map.GetColumns() - 1;
    const int Y = map.GetRows() - 1;
    // Here the source lies above or below the map, so the walk goes sideways along its row. With
    // clamping on, the cells tested stand for those of the top or bottom edge.
    if (source.x > 0 && source.x < X)
    {
        for (int k = 1; k <= X - source.x + 1; ++k)
            for (const int nColumn : {source.x - k, source.x + k})
                if (IsCellFree(CPt2i(nColumn, source.y), bStrict))
                {
                    // Only x moves to the free column; y stays that of src, so the point found is
                    // still level with the source.
                    found = CPt2i(map.CellToWorld(CPt2i(nColumn, source.y)).x, src.y);
                    return true;
                }
        return false;
    }
    const int nRow = std::clamp(source.y, 0, Y);
    // Row 0 also covers sources beyond the top corners, because of the clamp. No walk is made for
    // them, and FindFreePoint goes on to the rings.
    if (nRow == 0)
        return false;
    for (int k = 1; k <= Y - nRow + 1; ++k)
        for (const int nCellRow : {nRow - k, nRow + k})
            if (IsCellFree(CPt2i(source.x, nCellRow), bStrict))
            {
                found = CPt2i(src.x, map.CellToWorld(CPt2i(source.x, nCellRow)).y);
                return true;
            }
    return false;
}

// Needs r of at least 1. Test writes each cell it tries into the output, so on success that is the
// free cell, and after false it is merely the last one tried.
bool CBattlefield::FindFreeOnRing(const CPt2i& c, int r, bool bStrict, CPt2i& cell) const
{
    const CBattlePathController& map = m_BattlefieldInfo.m_PathController;
    const uint8_t* pGrid = map.GetCostGrid();
    const int nColumns = map.GetColumns();
    const int nRows = map.GetRows();
    // Cells of the grid are read directly (column by column); the others follow the out-of-bounds rule.
    const auto Test = [&](int dx, int dy) {
        cell = CPt2i(c.x + dx, c.y + dy);
        // This check also protects the direct read below, since a ring may reach past the edge of
        // the grid.
        if (!pGrid || cell.x < 0 || cell.x >= nColumns || cell.y < 0 || cell.y >= nRows)
            return IsCellFree(cell, bStrict);
        const uint8_t nByte = pGrid[static_cast<size_t>(cell.x) * static_cast<size_t>(nRows) + cell.y];
        return bStrict ? (nByte == 1 || nByte == 250 || nByte == 251) : CPathMapInformation::IsPassableByte(nByte);
    };
    // Each side leaves out its last corner, which the next side starts with, so the 8r cells are
    // tested once each: 8 for r = 1. The order of the sides decides which of several free cells on
    // a ring is returned.
    for (int dx = -r; dx <= r - 1; ++dx)
        if (Test(dx, -r)) return true;
    for (int dy = -r; dy <= r - 1; ++dy)
        if (Test(r, dy)) return true;
    for (int dx = r; dx >= -r + 1; --dx)
        if (Test(dx, r)) return true;
    for (int dy = r; dy >= -r + 1; --dy)
        if (Test(-r, dy)) return true;
    return false;
}

// The result is not proof of a passable point: if both searches fail, the original point comes
// back and only the log tells.
CPt2i CBattlefield::GetValidPoint(const CPt2i& point, const CTerrain* pTerrain) const
{
    const CBattlePathController& map = m_BattlefieldInfo.m_PathController;
    const auto Passable = [&](const CPt2i& p) { return map.IsCellPassable(map.WorldToCell(p)); };
    if (Passable(point))
        return point;
    if (pTerrain && pTerrain->m_bPlaced)
    {
        CPt2i v;
        v.SetFromOrientation(pTerrain->GetOrientation(), 5.0, true);
        CPt2i p = point;
        // For a placed terrain the point first moves in a straight line against the terrain's
        // orientation, for at most 100 steps. The search in all directions follows only when this
        // line leaves the bounds or finds nothing.
        for (int i = 0; i < 100 && m_rcBounds.Contains(p); ++i)
        {
            p = p - v;
            if (m_rcBounds.Contains(p) && Passable(p))
                return p;
        }
    }
    bool bInside = m_rcBounds.Contains(point);
    for (int i = 1; i < 100 && bInside; ++i)
    {
        // Eight directions, 45 degrees apart, are tried at distance i before i grows, so a hit at
        // a smaller distance wins. A point that starts out of bounds skips this search altogether.
        for (int j = 0; j < 8; ++j)
        {
            COrientation direction;
            direction.SetAngle(static_cast<float>(j * 45));
            CPt2i v;
            v.SetFromOrientation(direction, 5.0, true);
            const CPt2i p = point - CPt2i(v.x * i, v.y * i);
            bInside = m_rcBounds.Contains(p);
            if (bInside && Passable(p))
                return p;
        }
    }
    LOG_Write(LOG_LEVEL_WARNING, "Invalid Pt at (%d, %d)\n", point.x, point.y);
    return point;
}

CPt2i CBattlefield::FindOpenSpotNear(const CPt2i& point)
{
    const CRect base(point.x - 5, point.y - 5, point.x + 5, point.y + 5);
    CRect r = base;
    // Without a bound the search would never end near a point with no open spot.
    for (int k = 1; IsRectBlocked(r, nullptr); ++k)
    {
        // The fallback looks at the path map alone, so units and structures registered in the
        // cells are not considered, and it may yield PT2I_NONE.
        if (k > MAX_OPEN_SPOT_TRIES)
            return FindFreePoint(point, nullptr, 10000, true);
        // Each try shifts the original box, not the last one, so the spot stays within 3k of the
        // point on either axis: 12 at the fourth try. Every try also draws from the main random
        // stream.
        const CPt2i offset = CRect(-3 * k, -3 * k, 3 * k, 3 * k).GetRandomPoint(RAND_STREAM_MAIN);
        r = base.Translated(offset);
    }
    return CPt2i((r.left + r.right) >> 1, (r.top + r.bottom) >> 1);
}

// The rectangle is relative to the point. The cells are updated only after every test has passed,
// so a refusal leaves the registration as it was.
bool CBattlefield::TryPlaceUnit(const CRect& rect, const CPt2i& point, CUnit* pUnit)
{
    const CRect r = rect.Translated(point);
    if (IsRectBlocked(r, pUnit))
        return false;
    const CBattlePathController& map = m_BattlefieldInfo.m_PathController;
    for (const CPt2i& p : {point, CPt2i(r.left, r.top), CPt2i(r.right, r.top), CPt2i(r.left, r.bottom),
                           CPt2i(r.right, r.bottom)})
        if (!map.IsWorldPosPassable(p))
            return false;
    // FindFreePoint must return this very point, so a table entry that leads elsewhere refuses the
    // place even when the cell is free.
    if (FindFreePoint(point, nullptr, 10000, true) != point)
        return false;
    UpdateUnitCells(r, pUnit);
    return true;
}

bool CBattlefield::IsRectBlocked(const CRect& rect, const CUnit* pUnit)
{
    bool bBlocked = false;
    // No unit at all counts as unmounted. Kind 1 is blocked by a structure's shape, while a
    // mounted unit is blocked only by the footprint of state 1, and not at all by a structure
    // without that state.
    const int nKind = pUnit && pUnit->IsMounted() ? 2 : 1;
    ForEachCell(GetCellRange(rect), [&](CBattlefieldCell& cell) {
        // ForEachCell goes on after a hit, so this flag makes the remaining cells cheap to visit.
        if (bBlocked)
            return;
        for (const CCellUnits& units : cell.m_Units)
            for (const CUnit* pOther : units)
                bBlocked = bBlocked || (pOther != pUnit && BattlefieldPointsMeets(pOther->m_rcRegistered, rect));
        for (const CTerrain* pTerrain : cell.m_Structures)
        {
            if (nKind == 1)
                bBlocked = bBlocked || pTerrain->ShapeMeets(rect);
            else if (const CTerrainState* pOpen = pTerrain->GetState(1))
                for (const CRect& rc : pOpen->m_Footprint)
                    bBlocked = bBlocked || BattlefieldPointsMeets(rc, rect);
        }
        for (const CBattalion* pObject : cell.m_Objects)
            bBlocked = bBlocked || BattlefieldPointsMeets(pObject->m_rcConcentration, rect);
    });
    return bBlocked || IsRectOnImpassableCell(rect);
}

// Both corner cells are included, and one impassable cell is enough. The rectangle must have its
// sides in order; a reversed one covers no cells and gives false.
bool CBattlefield::IsRectOnImpassableCell(const CRect& rect) const
{
    const CBattlePathController& map = m_BattlefieldInfo.m_PathController;
    const CPt2i a = map.WorldToCell(CPt2i(rect.left, rect.top));
    const CPt2i b = map.WorldToCell(CPt2i(rect.right, rect.bottom));
    for (int x = a.x; x <= b.x; ++x)
        for (int y = a.y; y <= b.y; ++y)
            if (!map.IsCellPassable(CPt2i(x, y)))
                return true;
    return false;
}

void CBattlefield::ValidAllDefensePoints()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CBattlefield::ValidAllDefensePoints\n");
    for (CTerrain* pTerrain : m_Structures)
    {
        // The points are taken out one by one and collected here in the same order. GetValidPoint
        // returns a point in every case, so their number does not change.
        CPt2iList valid;
        while (!pTerrain->m_DefencePoints.empty())
            valid.push_back(GetValidPoint(pTerrain->m_DefencePoints.PopFront(), pTerrain));
        // GetDefencePoint is called while the terrain's list is drained; the corrected points go
        // back only afterwards.
        pTerrain->m_ptDefence = GetValidPoint(pTerrain->GetDefencePoint(), pTerrain);
        if (!valid.empty())
            pTerrain->m_DefencePoints = valid;
    }
}

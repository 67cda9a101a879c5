// CArmy: the sensing pass: standing divisions' zones laid out, then every living, unrouted unit filed into them.
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "System/Log.h"

namespace {

// One rectangle of a zone with the lists that take the units it holds.
struct SZoneTarget {
    CRect rect;
    CUnitList* pOwn;
    CUnitList* pEnemy;
};

// Scratch of the pass, kept between passes so that a pass allocates nothing once the battle has warmed up:
// the rectangles, and per battlefield cell the rectangles that reach into it (offsets into one array).
struct SSensingScratch {
    std::vector<SZoneTarget> targets;
    std::vector<size_t> cellStart;
    std::vector<size_t> cellTargets;
};

SSensingScratch& Scratch()
{
    static SSensingScratch scratch;
    return scratch;
}

// The division's own perimeter zones that take units: zones 0 to 3.
constexpr int DIVISION_FILLED_ZONES = 4;

void AddBattalionTargets(CBattalion& battalion, std::vector<SZoneTarget>& targets)
{
    constexpr int OWN = CBattalion::ZONE_COUNT;
    for (int nZone = 0; nZone < CBattalion::ZONE_COUNT; ++nZone)
        for (int k = 0; k < 3; ++k)
            targets.push_back({battalion.m_ZoneRects[nZone][k], &battalion.m_ZoneUnits[nZone + OWN][k],
                               &battalion.m_ZoneUnits[nZone][k]});
}

void AddDivisionTargets(CDivision& division, std::vector<SZoneTarget>& targets)
{
    for (int nZone = 0; nZone < DIVISION_FILLED_ZONES; ++nZone)
        for (int k = 0; k < 3; ++k)
            targets.push_back({division.GetZoneRect(nZone, k), &division.GetZoneList(nZone, k, false),
                               &division.GetZoneList(nZone, k, true)});
}

// Files each rectangle under the cells it reaches into: the rectangles of cell n are
// cellTargets[cellStart[n]] up to cellTargets[cellStart[n + 1]].
void IndexTargets(const CBattlefield& field, SSensingScratch& scratch)
{
    const size_t nColumns = static_cast<size_t>(field.GetColumnCount());
    const size_t nCells = nColumns * static_cast<size_t>(field.GetRowCount());
    std::vector<size_t>& start = scratch.cellStart;
    start.assign(nCells + 1, 0);
    auto forEachCell = [&](const CRect& rect, auto visit) {
        const SCellRange range = field.GetCellRange(rect);
        for (int c = range.nFirstColumn; c <= range.nLastColumn; ++c)
            for (int r = range.nFirstRow; r <= range.nLastRow; ++r)
                visit(static_cast<size_t>(r) * nColumns + static_cast<size_t>(c));
    };
    for (const SZoneTarget& target : scratch.targets)
        forEachCell(target.rect, [&](size_t nCell) { ++start[nCell + 1]; });
    for (size_t i = 0; i < nCells; ++i)
        start[i + 1] += start[i];
    scratch.cellTargets.resize(start.back());
    // start[n] runs ahead while filling and is moved back by one cell afterwards.
    for (size_t t = 0; t < scratch.targets.size(); ++t)
        forEachCell(scratch.targets[t].rect, [&](size_t nCell) { scratch.cellTargets[start[nCell]++] = t; });
    for (size_t i = nCells; i > 0; --i)
        start[i] = start[i - 1];
    start[0] = 0;
}

void FileUnit(CUnit* pUnit, const CArmy& army, const SZoneTarget& target)
{
    if (!target.rect.Contains(pUnit->GetPosition()))
        return;
    const bool bOwn = army.GetRelation(pUnit->m_nArmySlot) == CArmy::RELATION_FRIEND;
    (bOwn ? target.pOwn : target.pEnemy)->Add(pUnit);
}

} // namespace

void CArmy::UpdateIntelligence(int nDivisionId)
{
    if (nDivisionId != -1) {
        const CDivision* pChosen = GetDivisionById(nDivisionId);
        if (pChosen == nullptr || pChosen->m_bRouted) {
            LOG_Write(LOG_LEVEL_WARNING, "[CArmy::UpdateIntelligence] got invalid nDivID:%d\n", nDivisionId);
            return;
        }
    }
    SSensingScratch& scratch = Scratch();
    scratch.targets.clear();
    for (const std::unique_ptr<CDivision>& pDivision : m_Divisions) {
        if ((nDivisionId != -1 && pDivision->m_nNumber != nDivisionId) || pDivision->m_bRouted)
            continue;
        for (CBattalion* pBattalion : pDivision->m_Battalions) {
            if (pBattalion->m_bOutOfPlay)
                continue;
            pBattalion->LayOutZones(CRect());
            AddBattalionTargets(*pBattalion, scratch.targets);
        }
        pDivision->SetPerimeters(CRect());
        AddDivisionTargets(*pDivision, scratch.targets);
    }
    const CBattlefield* pField = nullptr;
    for (const std::unique_ptr<CDivision>& pDivision : m_Divisions)
        for (const CBattalion* pBattalion : pDivision->m_Battalions)
            pField = pField ? pField : pBattalion->m_pBattlefield;
    if (pField == nullptr || scratch.targets.empty())
        return;
    const CBattlefield& field = *pField;
    IndexTargets(field, scratch);
    const int nCellSize = field.GetCellSize();
    const int nColumns = field.GetColumnCount();
    const CRect bounds = field.GetBounds();
    for (CUnit* pUnit : field.GetUnits()) {
        if (!pUnit->m_bAlive || pUnit->m_bRouted)
            continue;
        const CPt2i at = pUnit->GetPosition();
        if (nCellSize <= 0 || !bounds.Contains(at)) {
            for (const SZoneTarget& target : scratch.targets)
                FileUnit(pUnit, *this, target);
            continue;
        }
        const size_t nCell = static_cast<size_t>((at.y / nCellSize) * nColumns + at.x / nCellSize);
        for (size_t i = scratch.cellStart[nCell]; i < scratch.cellStart[nCell + 1]; ++i)
            FileUnit(pUnit, *this, scratch.targets[scratch.cellTargets[i]]);
    }
}

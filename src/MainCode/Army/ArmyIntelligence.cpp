// CArmy: the sensing pass: standing divisions' zones laid out, then every living, unrouted unit filed into them.
#include <cstdint>
#include <utility>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/UnitsInPlay.h"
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
// the rectangles, and per battlefield cell the chain of rectangles that reach into it. A cell's chain counts
// only when the cell's bit is set in this pass's mask, so that no pass walks every cell of the field: the
// mask, a bit a cell, is small enough to clear each pass and to stay near at hand while the units are filed.
struct SSensingScratch {
    std::vector<SZoneTarget> targets;
    std::vector<uint64_t> cellMarks;
    // Per cell the first link of its chain; a link is a rectangle's index and the next link (or NO_LINK).
    std::vector<uint32_t> cellFirst;
    std::vector<std::pair<uint32_t, uint32_t>> links;

    bool IsMarked(size_t nCell) const { return (cellMarks[nCell >> 6] >> (nCell & 63)) & 1; }
};

constexpr uint32_t NO_LINK = UINT32_MAX;

SSensingScratch& ArmyIntelligenceScratch()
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

// Files each rectangle under the cells it reaches into, each cell's chain in the rectangles' order.
void IndexTargets(const CBattlefield& field, SSensingScratch& scratch)
{
    const size_t nColumns = static_cast<size_t>(field.GetColumnCount());
    const size_t nCells = nColumns * static_cast<size_t>(field.GetRowCount());
    if (scratch.cellFirst.size() != nCells)
        scratch.cellFirst.assign(nCells, NO_LINK);
    scratch.cellMarks.assign((nCells + 63) / 64, 0);
    scratch.links.clear();
    // Last rectangle first, each put in front of its cells' chains.
    for (size_t t = scratch.targets.size(); t-- > 0;) {
        const SCellRange range = field.GetCellRange(scratch.targets[t].rect);
        for (int c = range.nFirstColumn; c <= range.nLastColumn; ++c)
            for (int r = range.nFirstRow; r <= range.nLastRow; ++r) {
                const size_t nCell = static_cast<size_t>(r) * nColumns + static_cast<size_t>(c);
                if (!scratch.IsMarked(nCell)) {
                    scratch.cellMarks[nCell >> 6] |= uint64_t{1} << (nCell & 63);
                    scratch.cellFirst[nCell] = NO_LINK;
                }
                scratch.links.emplace_back(static_cast<uint32_t>(t), scratch.cellFirst[nCell]);
                scratch.cellFirst[nCell] = static_cast<uint32_t>(scratch.links.size() - 1);
            }
    }
}

// Into the rectangle's own or enemy list when it holds the point.
inline void FileUnit(CUnit* pUnit, const CPt2i& at, bool bOwn, const SZoneTarget& target)
{
    if (target.rect.Contains(at)) (bOwn ? target.pOwn : target.pEnemy)->Add(pUnit);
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
    SSensingScratch& scratch = ArmyIntelligenceScratch();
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
    CBattlefield* pField = nullptr;
    for (const std::unique_ptr<CDivision>& pDivision : m_Divisions)
        for (const CBattalion* pBattalion : pDivision->m_Battalions)
            pField = pField ? pField : pBattalion->m_pBattlefield;
    if (pField == nullptr || scratch.targets.empty())
        return;
    CBattlefield& field = *pField;
    IndexTargets(field, scratch);
    const int nCellSize = field.GetCellSize();
    const int nColumns = field.GetColumnCount();
    const CRect bounds = field.GetBounds();
    // A lost unit is never filed: the walk goes over the units still in play.
    field.ForEachLivingUnitInPlay([&](CUnit* pUnit, const CPt2i& at, int nArmySlot) {
        if (nCellSize <= 0 || !bounds.Contains(at)) {
            const bool bOwn = GetRelation(nArmySlot) == RELATION_FRIEND;
            for (const SZoneTarget& target : scratch.targets)
                FileUnit(pUnit, at, bOwn, target);
            return;
        }
        const size_t nCell = static_cast<size_t>(field.GetCellOf(at.y) * nColumns + field.GetCellOf(at.x));
        if (!scratch.IsMarked(nCell))
            return;
        const bool bOwn = GetRelation(nArmySlot) == RELATION_FRIEND;
        for (uint32_t i = scratch.cellFirst[nCell]; i != NO_LINK; i = scratch.links[i].second)
            FileUnit(pUnit, at, bOwn, scratch.targets[scratch.links[i].first]);
    });
}

// CArmy: settling the divisions on the battlefield at the start of a battle.
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/Vector2D.h"
#include "System/Log.h"

namespace {

constexpr int PLACEMENT_DEPTH = 10000;

// The unit moves by the shift onto free ground near its new point; where none takes it, it stays.
void ShiftUnit(CBattlefield& field, CUnit& unit, const CPt2i& shift)
{
    // The unit's own registration is taken off the field before the search, and its rectangle is
    // kept so that the failure path can put the same one back. A unit that was not registered
    // skips both steps.
    const CRect registered = unit.m_rcRegistered;
    const bool bRegistered = registered != UNIT_UNREGISTERED_RECT;
    if (bRegistered) field.UpdateUnitCells(UNIT_UNREGISTERED_RECT, &unit);
    CPt2i point = unit.GetPosition() + shift;
    // The exact shifted point is tried first, so the unit keeps its place in the formation where
    // it can. After a refusal, the point found nearby must pass the same placing test.
    if (!field.TryPlaceUnit(unit.m_rcOccupied, point, &unit)) {
        point = field.FindFreePoint(point, &unit, PLACEMENT_DEPTH, true);
        if (point == PT2I_NONE || !field.TryPlaceUnit(unit.m_rcOccupied, point, &unit)) {
            if (bRegistered) field.UpdateUnitCells(registered, &unit);
            return;
        }
    }
    unit.SetPosition(CVector2D(point), false, true);
}

} // namespace

// Each division is settled in list order: the way from its position to a free point becomes one
// shift for its battalions and units, which keeps their layout. From (1000, 2000) to (1300, 1900)
// the shift is (300, -100).
void CArmy::PlaceDivisionsOnField()
{
    if (m_pBattlefield == nullptr) return;
    for (const auto& pDivision : m_Divisions) {
        const CPt2i from = pDivision->GetPosition();
        const CPt2i to = m_pBattlefield->GetFreePointNear(from, PLACEMENT_DEPTH);
        if (to == PT2I_NONE) {
            LOG_Write(LOG_LEVEL_WARNING, "CArmy::PlaceDivisionsOnField() - division %d: no free ground near (%d, %d)\n",
                      pDivision->m_nNumber, from.x, from.y);
            continue;
        }
        const CPt2i shift = to - from;
        if (shift == CPt2i(0, 0)) continue;
        pDivision->m_ptPosition = to;
        for (CBattalion* pBattalion : pDivision->m_Battalions) {
            pBattalion->m_ptPosition = pBattalion->m_ptPosition + shift;
            for (CUnit* pUnit : pBattalion->m_Units) ShiftUnit(*m_pBattlefield, *pUnit, shift);
        }
    }
}

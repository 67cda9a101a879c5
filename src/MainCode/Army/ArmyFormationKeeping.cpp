// CArmy: formation keeping: putting the line divisions into the slots of an army formation, the in-place check,
// the advance as a formation or as a block, re-forming from an army order and the stored army orders.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Order.h"
#include "System/Log.h"

namespace {

constexpr int LINE_DIVISIONS = 12;
constexpr int SHIFT_DEAD_BAND = 100;
constexpr int MOVE_MARGIN = 250;
constexpr int ARMY_FORMATION_KEEPING_IN_PLACE_PATIENCE = 200;
constexpr float DEFAULT_IN_PLACE_RATIO = 0.9f;
constexpr int PLAN_HELD = 0x1 | 0x100;
constexpr int ARMY_FORMATION_KEEPING_PLAN_GUARD = 0x1;
constexpr int ARMY_FORMATION_KEEPING_PLAN_ATTACK_MARK = 0x4000;
constexpr int PLAN_AREA_SPARED = 0x8000;
constexpr int TYPE_NO_ORDERS = 64;

// SetFormation places these three slots relative to m_ptOrigin alone, without the formation shift,
// and several routines can leave them out on request.
bool IsSpecialSlot(int n) { return n == 0 || n == 7 || n == 11; }

// The depth axis of the army's facing is x for east and west, y for north and south.
bool DepthIsX(const COrientation& facing)
{
    const int q = CArmy::FacingQuadrantOf(facing);
    return q == 1 || q == 3;
}

// A move-near (1) becomes a move (2) when no enemy division stands close ahead.
int AdjustNearType(const CDivision& division, int nType)
{
    // Types other than 1 pass through unchanged.
    return nType == 1 && division.HasNoEnemyAhead() ? 2 : nType;
}

} // namespace

// A null search result is harmless here, since SetFormation returns at once on null.
void CArmy::SetFormationById(int nId, bool bAllSlots)
{
    if (m_pArmyFormationList != nullptr) SetFormation(m_pArmyFormationList->FindById(nId), bAllSlots, false);
}

// Measures how far the army has moved along its depth axis, then orders each eligible line
// division to its slot, moved by that shift. A null formation leaves all state as it was;
// otherwise the formation is stored even if no division could be ordered.
void CArmy::SetFormation(CArmyFormation* pFormation, bool bAllSlots, bool bResetShift)
{
    if (pFormation == nullptr) return;
    // On a reset the position equals the origin, so the depth shift ends at 0 either way: a shift
    // above 100 is recomputed as 0, a smaller one takes the last shift, which was just zeroed.
    if (m_ptPosition == PT2I_NONE || bResetShift) {
        m_ptLastShift = CPt2i(0, 0);
        m_ptPosition = m_ptOrigin;
    } else {
        m_ptPosition = CalculatePosition();
    }
    const bool bX = DepthIsX(m_Facing);
    // A reference, so the assignments below write straight into the x or y of m_ptFormationShift.
    int& nShift = bX ? m_ptFormationShift.x : m_ptFormationShift.y;
    const int nOrigin = bX ? m_ptOrigin.x : m_ptOrigin.y;
    const int nPosition = bX ? m_ptPosition.x : m_ptPosition.y;
    // The dead band stops small drifts from moving the slots. With origin 1000 and shift 300, a
    // position of 1450 is 150 off and makes the shift 450; a position of 1380 is only 80 off, so
    // the last stored shift is used again.
    if (std::abs(nOrigin + nShift - nPosition) > SHIFT_DEAD_BAND) {
        nShift = nPosition - nOrigin;
        m_ptLastShift = m_ptFormationShift;
    } else {
        nShift = bX ? m_ptLastShift.x : m_ptLastShift.y;
    }
    const CRect bounds = m_pBattlefield != nullptr ? m_pBattlefield->GetBounds() : CRect();
    for (const auto& pDivision : m_Divisions) {
        CDivision& division = *pDivision;
        const int n = division.m_nNumber;
        if (n < 0 || n >= LINE_DIVISIONS) continue;
        // Cleared before the filters below, so divisions that get no order lose their under-attack
        // count too.
        division.m_nUnderAttack = 0;
        // Unless all slots are asked for, a human army keeps its special slots out, while a
        // computer army keeps out divisions with either PLAN_HELD bit set.
        if (!bAllSlots && ((m_bHuman && IsSpecialSlot(n)) || (!m_bHuman && (division.m_nPlanFlags & PLAN_HELD) != 0)))
            continue;
        if (division.m_bHandsOff || division.HasLostHalfBattalions() || !division.m_bActionDone) continue;
        division.m_bFormationFlag = true;
        CPt2i target = pFormation->GetSlotOffset(n, m_Facing, 1.0f) + m_ptOrigin;
        if (!IsSpecialSlot(n)) target = target + m_ptFormationShift;
        // A slot outside the field is not clamped: the division stays where it is and takes only
        // the order type, formation and facing.
        if (!bounds.Contains(target)) target = division.GetPosition();
        const COrientation facing = pFormation->GetSlotFacing(n, m_Facing);
        auto pOrder = std::make_unique<COrder>(pFormation->m_SlotOrderTypes[n], target,
                                               pFormation->m_SlotDivFormations[n], facing);
        GiveOrderToDivision(division, pOrder.release(), true, true, false);
    }
    m_pFormation = pFormation;
    for (int n = 0; n < LINE_DIVISIONS; ++n) m_anSlotOrderTypes[n] = pFormation->m_SlotOrderTypes[n];
    m_nFormationChangeCooldown = 5;
}

// Not a pure query: it updates two counters. It passes when enough divisions are in place, when
// m_nInPlacePatience has run out, or when more than nPatience calls have failed.
bool CArmy::AreDivisionsInPlace(int nPatience)
{
    int n = 0;
    int k = 0;
    for (const auto& pDivision : m_Divisions) {
        const CDivision& division = *pDivision;
        // Stands before the number filter, so a division outside the twelve line slots also blocks
        // the check. This exit leaves both counters untouched.
        if (division.m_nUnderAttack > 0) return false;
        if (division.m_nNumber < 0 || division.m_nNumber >= LINE_DIVISIONS) continue;
        if ((division.m_nPlanFlags & ARMY_FORMATION_KEEPING_PLAN_GUARD) != 0 || division.m_bHandsOff || division.HasLostHalfBattalions() ||
            division.m_bRouted || !division.m_bActionDone || division.m_bHold)
            continue;
        ++n;
        if (division.m_bInPlace) ++k;
    }
    if (n > 0) {
        // With the default 0.9, 11 of 12 divisions (0.917) pass and 10 of 12 (0.833) do not. The
        // test on n above prevents a division by zero.
        const float fRatio = m_pFormation != nullptr ? m_pFormation->m_fInPlaceRatio : DEFAULT_IN_PLACE_RATIO;
        // A patience of 0 (its start value) lets the first check pass.
        if (static_cast<float>(k) / static_cast<float>(n) >= fRatio || m_nInPlacePatience <= 0) {
            // After this reload, 200 failed checks bring the value to 0 and the next one passes
            // whatever the ratio.
            m_nInPlacePatience = ARMY_FORMATION_KEEPING_IN_PLACE_PATIENCE;
            m_nInPlaceCalls = 0;
            return true;
        }
        --m_nInPlacePatience;
    }
    // With nPatience 3 the fourth failed call returns true. When no division could be counted,
    // this is the only way to pass.
    if (++m_nInPlaceCalls > nPatience) {
        m_nInPlaceCalls = 0;
        return true;
    }
    return false;
}

// Shared by both ways of advancing, so a division barred here gets no order from either.
bool CArmy::PassesAdvanceFilter(const CDivision& division, bool bSkipSpecialSlots) const
{
    const int n = division.m_nNumber;
    return n >= 0 && n < LINE_DIVISIONS && !(bSkipSpecialSlots && IsSpecialSlot(n)) && !division.m_bHandsOff &&
           division.m_bActionDone && !division.m_bRouted && !division.m_bHalt && division.GetType() != TYPE_NO_ORDERS &&
           (division.m_nPlanFlags & ARMY_FORMATION_KEEPING_PLAN_ATTACK_MARK) == 0;
}

// A zero shift is worked out from the facing and nDistance; a shift given by the caller is used as
// it stands. The block advance moves each division from its own place, the formation advance moves
// the slots.
void CArmy::Advance(bool bKeepFormation, bool bSkipSpecialSlots, int nDistance, CPt2i shift)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CArmy::Advance\n");
    if (shift == CPt2i(0, 0)) {
        if (nDistance != 0) shift.SetFromOrientation(m_Facing, nDistance, true);
        m_nLastAdvanceDistance = nDistance;
        m_ptPosition = CalculatePosition();
    }
    if (m_pBattlefield == nullptr) return;
    if (!bKeepFormation) {
        AdvanceAsBlock(bSkipSpecialSlots, shift);
        return;
    }
    // Only the formation advance is held back by m_bAdvanced; the block advance has already
    // returned.
    if (m_bAdvanced) return;
    m_ptPosition = CalculatePosition();
    // For a distance of 10 or less the measured position is adopted even inside the dead band.
    TakeMeasuredShift(std::abs(nDistance) <= 10);
    if (nDistance != 0) {
        m_ptFormationShift = m_ptFormationShift + shift;
        // Splits the circle into eight parts of 45 degrees: an angle of 100 gives 2.22, so octant
        // 2. The new shift is remembered on one axis only, x for octant 2 or compass value 6,
        // otherwise y.
        const int nOctant = static_cast<int>(std::floor(static_cast<double>(m_Facing.GetAngle()) * 8.0 / 360.0));
        if (nOctant == 2 || m_Facing.GetCompass8() == 6) m_ptLastShift.x = m_ptFormationShift.x;
        else m_ptLastShift.y = m_ptFormationShift.y;
    }
    const CRect bounds = m_pBattlefield->GetBounds();
    const CPt2i base = bounds.ClampPointInside(m_ptOrigin + m_ptFormationShift, MOVE_MARGIN);
    const CArmyFormation* pFormation = m_pFormation;
    if (pFormation == nullptr) return;
    for (const auto& pDivision : m_Divisions) {
        CDivision& division = *pDivision;
        if (!PassesAdvanceFilter(division, bSkipSpecialSlots)) continue;
        division.m_bFormationFlag = true;
        const int n = division.m_nNumber;
        // With nDistance 0 each division is ordered to its own position, so only type, formation
        // and facing change. A shift passed along with distance 0 has no effect on this path.
        CPt2i target = nDistance != 0 ? base + pFormation->GetSlotOffset(n, m_Facing, 1.0f) : division.GetPosition();
        // The base is already clamped, but a slot offset can carry the target out again.
        target = bounds.ClampPointInside(target, MOVE_MARGIN);
        auto pOrder =
            std::make_unique<COrder>(AdjustNearType(division, pFormation->m_SlotOrderTypes[n]), target,
                                     pFormation->m_SlotDivFormations[n], pFormation->GetSlotFacing(n, m_Facing));
        GiveOrderToDivision(division, pOrder.release(), true, true, true);
    }
}

// Compares the expected place with the measured one, axis by axis. Origin 2000, shift 500 and
// position 2350 give a drift of 150, so the shift becomes 350. Taking x stores the whole shift, so
// a y inside the dead band then keeps its present value.
void CArmy::TakeMeasuredShift(bool bAlways)
{
    const CPt2i drift = m_ptOrigin + m_ptFormationShift - m_ptPosition;
    if (bAlways || std::abs(drift.x) > SHIFT_DEAD_BAND) {
        m_ptFormationShift.x = m_ptPosition.x - m_ptOrigin.x;
        m_ptLastShift = m_ptFormationShift;
    } else {
        m_ptFormationShift.x = m_ptLastShift.x;
    }
    if (bAlways || std::abs(drift.y) > SHIFT_DEAD_BAND) {
        m_ptFormationShift.y = m_ptPosition.y - m_ptOrigin.y;
        m_ptLastShift = m_ptFormationShift;
    } else {
        m_ptFormationShift.y = m_ptLastShift.y;
    }
}

// Needs a battlefield; Advance checks for it before calling. Each division keeps its own formation
// and facing.
void CArmy::AdvanceAsBlock(bool bSkipSpecialSlots, const CPt2i& shift)
{
    const CRect bounds = m_pBattlefield->GetBounds();
    for (const auto& pDivision : m_Divisions) {
        CDivision& division = *pDivision;
        if (!PassesAdvanceFilter(division, bSkipSpecialSlots)) continue;
        division.m_bFormationFlag = true;
        if (!bounds.Contains(division.GetPosition()) || !division.IsWellInsideField()) continue;
        const CPt2i target = bounds.ClampPointInside(division.GetPosition() + shift, MOVE_MARGIN);
        auto pOrder = std::make_unique<COrder>(AdjustNearType(division, division.GetType()), target,
                                               division.GetFormationId(), division.GetFacing());
        GiveOrderToDivision(division, pOrder.release(), true, true, true);
    }
}

void CArmy::AdvanceInPlace()
{
    m_ptPosition = CalculatePosition();
    Advance(true, true, 0, CPt2i(0, 0));
    m_nLastAdvanceDistance = 0;
}

// Lays the slots around the given point and facing without the formation shift. It neither stores
// the formation nor tests a division's state or the field bounds; only the number decides who is
// ordered.
void CArmy::ReformFromOrder(int nFormationId, const CPt2i& point, const COrientation& facing, bool bAllSlots)
{
    const CArmyFormation* pFormation =
        m_pArmyFormationList != nullptr ? m_pArmyFormationList->FindById(nFormationId) : nullptr;
    if (pFormation == nullptr) return;
    for (const auto& pDivision : m_Divisions) {
        CDivision& division = *pDivision;
        const int n = division.m_nNumber;
        if (n < 0 || n >= LINE_DIVISIONS || (!bAllSlots && IsSpecialSlot(n))) continue;
        auto pOrder = std::make_unique<COrder>(pFormation->m_SlotOrderTypes[n],
                                               pFormation->GetSlotOffset(n, facing, 1.0f) + point,
                                               pFormation->m_SlotDivFormations[n],
                                               pFormation->GetSlotFacing(n, facing));
        GiveOrderToDivision(division, pOrder.release(), true, true, false);
    }
}

// Keeps copies, one for types 13, 15 and 17 and one for the rest; a newer order overwrites the
// older one in its place.
void CArmy::StoreArmyOrder(const COrder* pOrder)
{
    if (pOrder == nullptr) return;
    const int t = pOrder->m_nType;
    if (t == 13 || t == 15 || t == 17) m_ArmyOrderA = *pOrder;
    else m_ArmyOrderB = *pOrder;
}

void CArmy::CarryOutArmyOrder()
{
    const int t = m_ArmyOrderA.m_nType;
    // Type -1 marks an empty order: nothing moves, and the spared-area mark is taken off all
    // divisions.
    if (t == -1) {
        for (const auto& pDivision : m_Divisions) pDivision->m_nPlanFlags &= ~PLAN_AREA_SPARED;
        return;
    }
    Advance(true, true, 0, CPt2i(0, 0));
    // Type 13 leaves the situation alone if bit 0x2 or 0x1000 is set, as in situation 4096. Types
    // 15 and 17 set 1024 unconditionally.
    if (t == 13 && (m_nSituation & (0x2 | 0x1000)) == 0) m_nSituation = 4;
    else if (t == 15 || t == 17) m_nSituation = 1024;
}

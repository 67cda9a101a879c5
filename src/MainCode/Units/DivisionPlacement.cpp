// CDivision's order execution: battalion order types, slots of the formation, columns in broken ground.
#include "MainCode/Units/Division.h"

#include <cmath>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/TerrainList.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/DivFormationlist.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"
#include "System/Log.h"

namespace {

// Turns a division's orders and actions into orders for its battalions. ExecuteOrder writes the
// battalions' current orders directly. ExecuteAction rebuilds the path first, then either hands
// over to DeployInColumn or places the battalions on formation slots; from there, as in
// ChangeFormation, each order passes through GiveBattalionOrder. m_pFormation is the state they
// share: it may be exchanged before slots are worked out, so code that needs the former formation
// saves the pointer first. A slot position is the division's target plus an offset turned by the
// division's facing.
struct SBattalionTypes {
    int anTypes[CDivision::MAX_BATTALIONS];
    bool bVariant;
};

// Battalion order types of battalions 0 to 3 and the variant flag for a division order type.
SBattalionTypes GetBattalionTypes(int nDivisionType, int nCurrentType)
{
    switch (nDivisionType) {
    case 1: return {{4, 4, 4, 4}, true};
    case 2: return {{2, 2, 2, 2}, true};
    // The one type that splits the battalions: 0 and 3 get 8, while 1 and 2 get 2.
    case 4: return {{8, 2, 2, 8}, true};
    case 8: return {{0x10000, 0x10000, 0x10000, 0x10000}, true};
    // The mask 0x1c0f holds the bits 1, 2, 4, 8, 1024, 2048 and 4096, so a current type of 8 sets
    // the flag and a current type of 64 leaves it false.
    case 16: return {{256, 256, 256, 256}, (nCurrentType & 0x1c0f) != 0};
    case 32:
    case 4096:
    case 2048: return {{8, 8, 8, 8}, true};
    case 64: return {{32, 32, 32, 32}, false};
    case 128:
    case 1024: return {{2048, 2048, 2048, 2048}, false};
    case 256: return {{4096, 4096, 4096, 4096}, false};
    default: return {{8, 8, 8, 8}, false};
    }
}


} // namespace

// Looks for a relative of m_pFormation, its parent or its first follow-up. An id below 1 or one
// the list does not hold counts as no relative; nId is then looked up instead, and -1 gives null.
// Callers have to cope with a null result.
const CDivFormation* CDivision::GetVariantFormation(bool bUseParent, int nId, bool bKeepFlag) const
{
    // Class 4 gets the parent whatever the caller asked for, unless bKeepFlag is set.
    if (m_nClass == 4 && !bKeepFlag) bUseParent = true;
    if (m_pFormationList == nullptr) return nullptr;
    if (m_pFormation != nullptr) {
        const int nVariant = bUseParent ? m_pFormation->m_nParentId : m_pFormation->GetFirstFollowUpId();
        if (nVariant >= 1)
            if (const CDivFormation* pVariant = m_pFormationList->FindById(nVariant)) return pVariant;
    }
    return nId == -1 ? nullptr : m_pFormationList->FindById(nId);
}

// Draws a small battalion's slot in toward the centre: with 5 units or fewer in play the offset
// shrinks to units / 8 of its rounded length and keeps its direction. With 4 units (0, 100)
// becomes (0, 50). Kinds 4 and 7 keep the full offset.
CPt2i CDivision::GetStaggeredOffset(const CBattalion& battalion, const CDivFormation& formation, int nSlot,
                                    const COrientation& facing) const
{
    const CPt2i offset = formation.GetSlotOffset(nSlot, facing, static_cast<float>(GetSlotScale()));
    const int nUnits = battalion.m_nUnitsInPlay;
    if (nUnits > 5 || battalion.m_nKind == 4 || battalion.m_nKind == 7) return offset;
    const double dLength =
        std::sqrt(static_cast<double>(offset.x) * offset.x + static_cast<double>(offset.y) * offset.y);
    const int nLength = MATH_Round(dLength);
    // A zero offset has no direction to keep, and dLength is the divisor below.
    if (nLength == 0) return offset;
    const double dNew = static_cast<double>(nLength) * nUnits / 8.0;
    // floor goes down for negative values too: (-30, 40) with 3 units has the new length 18.75 and
    // gives (-12, 15).
    return CPt2i(static_cast<int>(std::floor(offset.x * dNew / dLength)),
                 static_cast<int>(std::floor(offset.y * dNew / dLength)));
}

// Lays the four slots out as a cross round the centre, 7 per unit in play and at most 70 away,
// then turns the cross in steps of 45 degrees. With 4 units and bFlag set, slots 0 and 3 start at
// (0, -28) and (0, 28), slots 1 and 2 at (-28, 0) and (28, 0); without bFlag, 0 and 3 trade
// places.
CPt2i CDivision::GetColumnPoint(int nSlot, int nUnits, const COrientation& facing, const CPt2i& centre, bool bFlag)
{
    const int c = std::min(nUnits, 10) * 7;
    CPt2i d;
    switch (nSlot) {
    case 0: d = CPt2i(0, bFlag ? -c : c); break;
    case 1: d = CPt2i(-c, 0); break;
    case 2: d = CPt2i(c, 0); break;
    case 3: d = CPt2i(0, bFlag ? c : -c); break;
    default: LOG_Write(75, "CDivision::GetColumnPoint - slot %d\n", nSlot); break;
    }
    CPt2i point = centre + d;
    point.RotateAround(centre, facing.GetCompass8() * 45.0, true);
    return point;
}

// Maps the division's action type to the order type its battalions get on a change of formation.
// The slot has no influence, so they all get the same type; types not listed, such as 8 or 1024,
// give 8.
int CDivision::GetChangeOrderType(int /*nSlot*/, int nActionType)
{
    switch (nActionType) {
    case 1: return 4;
    case 2: return 2;
    case 16:
    case 64: return 32;
    case 32: return 0;
    case 128: return 2048;
    case 256: return 4096;
    default: return 8;
    }
}

// Gives the battalion with this number its own copy of the order. Returns 0, or -1 with a log line
// when no such battalion is found, in which case nothing is changed.
int CDivision::GiveBattalionOrder(int nNumber, const COrder& order, bool bClearQueue, bool bReplaceQueue,
                                  bool bCopyAsCurrent, bool bRepeat)
{
    CBattalion* pBattalion = m_Battalions.FindByNumber(nNumber, false, true);
    if (pBattalion == nullptr) {
        LOG_Write(75, "CDivision::GiveBattalionOrder - no battalion %d\n", nNumber);
        return -1;
    }
    if (bClearQueue) pBattalion->m_IncomingOrders.Clear(true);
    auto pOrder = std::make_unique<COrder>(order);
    // Only the copy's target moves to a free point; the caller's order stays as it was. This comes
    // first so that the current order and the action below get the moved target as well.
    if (m_pBattlefield != nullptr) pOrder->SetTarget(m_pBattlefield->GetFreePointNear(pOrder->m_ptTarget, 10000));
    if (bCopyAsCurrent) pBattalion->m_CurrentOrder = *pOrder;
    // Only an action of type -1 is filled from the order at once; one of another type is left
    // alone here.
    if (pBattalion->m_Action.m_nType == -1) pBattalion->m_Action.SetFromOrder(*pOrder, pBattalion->m_pFormation);
    // release() leaves pOrder empty, so whatever reads *pOrder has to stand before this call.
    pBattalion->TakeOrder(pOrder.release(), bReplaceQueue);
    if (bRepeat) pBattalion->m_bRepeatLastOrder = true;
    return 0;
}

// Writes the current order of each battalion in play directly, without GiveBattalionOrder. A
// formation id the list does not know leaves m_pFormation as it is, and the order is still carried
// out.
void CDivision::ExecuteOrder(const COrder& order)
{
    const SBattalionTypes types = GetBattalionTypes(order.m_nType, GetOrderType());
    if (m_pFormationList != nullptr) {
        if (const CDivFormation* pFormation = m_pFormationList->FindById(order.m_nFormationId))
            m_pFormation = pFormation;
        else
            LOG_Write(50, "CDivision::ExecuteOrder - formation %d missing, the old one kept\n", order.m_nFormationId);
    }
    // Looked up after the exchange above, so the variant is a relative of the new formation.
    // Without one, the slots of m_pFormation itself serve.
    const CDivFormation* pSlots = GetVariantFormation(types.bVariant, GetFormationId(), false);
    if (pSlots == nullptr) pSlots = m_pFormation;
    const bool bSingle = m_Battalions.Count(true) == 1;
    for (CBattalion* pBattalion : m_Battalions) {
        const int i = pBattalion->m_nBattalionNo;
        if (pBattalion->m_bOutOfPlay || i < 0 || i >= MAX_BATTALIONS) continue;
        CPt2i target = order.m_ptTarget;
        COrientation facing = order.m_Facing;
        // A lone battalion takes the division's own target and facing instead of a slot beside
        // them.
        if (!bSingle && pSlots != nullptr) {
            target = order.m_ptTarget + pSlots->GetSlotOffset(i, order.m_Facing, static_cast<float>(GetSlotScale()));
            facing = pSlots->GetSlotFacing(i, order.m_Facing);
        }
        if (m_pBattlefield != nullptr)
            target = m_pBattlefield->TurnTargetUntilLineFree(target, order.m_ptTarget, facing);
        const int nValue = pSlots != nullptr ? pSlots->m_SlotBattFormations[i] : 1;
        // The former order must be saved before the next line overwrites it.
        pBattalion->m_LastOrder = pBattalion->m_CurrentOrder;
        pBattalion->m_CurrentOrder = COrder(types.anTypes[i], target, nValue, facing);
        pBattalion->SetTargetReach();
        pBattalion->m_bTargetReached = false;
    }
}

// Carries out m_Action: finds the path from the leader, or from the division's position when there
// is no leader, then chooses between column and formation slots. bLast is passed down to
// GiveBattalionOrder, where it makes the new order the battalion's current one too.
void CDivision::ExecuteAction(bool bLast)
{
    const CUnit* pLeader = GetLeaderUnit();
    const CPt2i from = pLeader != nullptr ? pLeader->GetPosition() : m_ptPosition;
    m_Path.clear();
    if (m_pBattlefield != nullptr) m_pBattlefield->GetPathBetweenFreePoints(from, m_Action.m_ptPosition, 3000, m_Path);
    m_bColumn = !HasOpenGround();
    // The column branch takes every action type, even 4, 32, 4096 and 0x4000, for which the switch
    // below gives no battalion orders. It leaves m_pFormation unchanged.
    if (m_bColumn) {
        DeployInColumn(bLast);
        return;
    }
    const int nType = m_Action.m_nType;
    // Kept from before the exchange, because type 1 below compares the action's formation with it.
    const CDivFormation* pPrevious = m_pFormation;
    const int nActionFormationId = m_Action.m_pFormation != nullptr ? m_Action.m_pFormation->m_nId : -1;
    if (nType != 16 && m_Action.m_pFormation != nullptr) m_pFormation = m_Action.m_pFormation;
    // A division without an army counts as human. Battalions with m_bHoldActive are passed over
    // only in armies that are not human.
    const bool bHuman = m_pArmy == nullptr || m_pArmy->m_bHuman;
    const auto Each = [&](auto place) {
        for (CBattalion* pBattalion : m_Battalions) {
            if (pBattalion->m_bOutOfPlay || pBattalion->m_nBattalionNo < 0 || pBattalion->m_nBattalionNo >= 4) continue;
            if (!bHuman && pBattalion->m_bHoldActive) continue;
            place(*pBattalion);
        }
    };
    const auto PlaceAll = [&](int nBattalionType, bool bMark) {
        Each([&](CBattalion& b) { PlaceBattalion(b, nBattalionType, bMark, bLast); });
    };
    // Orders the battalions to the slots of the variant, or of m_pFormation when there is none;
    // with neither, no order is given.
    const auto SlotAll = [&](const CDivFormation* pVariant, int nBattalionType) {
        const CDivFormation* pSlots = pVariant != nullptr ? pVariant : m_pFormation;
        if (pSlots == nullptr) return;
        const bool bSingle = m_Battalions.Count(true) == 1;
        Each([&](CBattalion& b) {
            const int i = b.m_nBattalionNo;
            const CPt2i slot =
                m_Action.m_ptPosition + pSlots->GetSlotOffset(i, m_Action.m_Facing, static_cast<float>(GetSlotScale()));
            CPt2i target = m_Action.m_ptPosition + GetStaggeredOffset(b, *pSlots, i, m_Action.m_Facing);
            COrientation facing = pSlots->GetSlotFacing(i, m_Action.m_Facing);
            // A lone battalion goes to the division's position, unless it is idle and its action
            // already lies on the plain, unstaggered slot; then it keeps to its slot.
            if (bSingle && (!b.m_bIdle || b.m_Action.m_ptPosition != slot)) {
                target = m_Action.m_ptPosition;
                facing = m_Action.m_Facing;
            }
            GiveBattalionOrder(i, COrder(nBattalionType, target, pSlots->m_SlotBattFormations[i], facing), true, true,
                               bLast, false);
            b.m_bMayAdvance = true;
        });
    };
    switch (nType) {
    // With the action's formation already in use the battalions get 4; when it differs from the
    // previous one they get 2.
    case 1: PlaceAll(m_Action.m_pFormation == pPrevious ? 4 : 2, true); break;
    case 2: PlaceAll(2, true); break;
    case 4:
    case 32:
    case 4096:
    case 0x4000: break;
    case 8: SlotAll(GetVariantFormation(true, nActionFormationId, false), 0x10000); break;
    case 16: {
        // The parent is asked for when the current order type has a bit of 0x1c0f or the action's
        // formation has the id -999 or 8, otherwise the first follow-up. If the lookup finds
        // nothing, m_pFormation stays.
        const bool bParent = (GetOrderType() & 0x1c0f) != 0 || nActionFormationId == -999 || nActionFormationId == 8;
        if (const CDivFormation* pVariant = GetVariantFormation(bParent, nActionFormationId, false))
            m_pFormation = pVariant;
        PlaceAll(256, true);
        break;
    }
    case 64: PlaceAll(32, true); break;
    case 128: PlaceAll(2048, false); break;
    case 256: PlaceAll(4096, false); break;
    case 1024:
        SlotAll(GetVariantFormation(false, nActionFormationId, false), 2048);
        m_nWithdrawalDelay = 150;
        break;
    case 2048: SlotAll(GetVariantFormation(true, nActionFormationId, false), 8); break;
    default: PlaceAll(8, true); break;
    }
}

// Orders one battalion to its slot, taking the action's own formation before m_pFormation. The
// battalion number indexes the slot arrays unchecked, so it must be 0 to 3, as the loop in
// ExecuteAction ensures. With no formation the battalion gets the division's position and the
// value 1.
void CDivision::PlaceBattalion(CBattalion& battalion, int nBattalionType, bool bMark, bool bLast)
{
    const CDivFormation* pSlots = m_Action.m_pFormation != nullptr ? m_Action.m_pFormation : m_pFormation;
    const int i = battalion.m_nBattalionNo;
    CPt2i target = m_Action.m_ptPosition;
    COrientation facing = m_Action.m_Facing;
    int nValue = 1;
    if (pSlots != nullptr) {
        nValue = pSlots->m_SlotBattFormations[i];
        const CPt2i slot =
            m_Action.m_ptPosition + pSlots->GetSlotOffset(i, m_Action.m_Facing, static_cast<float>(GetSlotScale()));
        const bool bSingle = m_Battalions.Count(true) == 1;
        // The same rule for a lone battalion as in ExecuteAction: the slot counts only if it is
        // idle and already there.
        if (!bSingle || (battalion.m_bIdle && battalion.m_Action.m_ptPosition == slot)) {
            target = m_Action.m_ptPosition + GetStaggeredOffset(battalion, *pSlots, i, m_Action.m_Facing);
            facing = pSlots->GetSlotFacing(i, m_Action.m_Facing);
        }
    }
    if (m_pBattlefield != nullptr)
        target = m_pBattlefield->TurnTargetUntilLineFree(target, m_Action.m_ptPosition, facing);
    GiveBattalionOrder(i, COrder(nBattalionType, target, nValue, facing), true, true, bLast, false);
    battalion.m_bMayAdvance = bMark;
}

// Places the battalions on the cross of GetColumnPoint, or on defence points when the division
// holds among enough structures. The list of points starts empty, so the first battalion handled
// always comes through the else branch, which may fill it for those that follow.
void CDivision::DeployInColumn(bool bLast)
{
    const SBattalionTypes types = GetBattalionTypes(m_Action.m_nType, GetOrderType());
    const CPt2i centre =
        m_pBattlefield != nullptr ? m_pBattlefield->GetFreePointNear(m_Action.m_ptPosition, 10000)
                                  : m_Action.m_ptPosition;
    const COrder* pNextLeg = m_PendingLegs.GetFirst();
    const CDivFormation* pSlots = m_Action.m_pFormation != nullptr ? m_Action.m_pFormation : m_pFormation;
    const bool bHuman = m_pArmy == nullptr || m_pArmy->m_bHuman;
    const bool bSingle = m_Battalions.Count(true) == 1;
    // 0x22e0 holds the bits 32, 64, 128, 512 and 8192.
    const bool bGroupMode = m_nClass == 4 && (GetOrderType() & 0x22e0) != 0;
    CPt2iList defencePoints;
    int q = 0;
    bool bSearched = false;
    bool bFirstTaker = true;
    for (CBattalion* pBattalion : m_Battalions) {
        const int i = pBattalion->m_nBattalionNo;
        if (pBattalion->m_bOutOfPlay || i < 0 || i >= MAX_BATTALIONS) continue;
        if (!bHuman && pBattalion->m_bHoldActive) continue;
        pBattalion->m_bStuck = false;
        CPt2i target;
        COrientation facing = pSlots != nullptr ? pSlots->GetSlotFacing(i, m_Action.m_Facing) : m_Action.m_Facing;
        if (!defencePoints.empty()) {
            // Skips q - 1 points between takers to spread the battalions over the whole list. With
            // 8 points and 4 battalions q is 2, so in group mode they take points 0, 2, 4 and 6.
            // The size test leaves one point for the PopFront below.
            if (!bFirstTaker)
                for (int k = 0; k < q - 1 && defencePoints.size() > 1; ++k) defencePoints.PopFront();
            target = defencePoints.PopFront();
            bFirstTaker = false;
        } else {
            target = GetColumnPoint(i, pBattalion->m_nUnitsInPlay, m_Action.m_Facing, centre, types.bVariant);
            if (pNextLeg != nullptr) {
                const CPt2i next = GetColumnPoint(i, pBattalion->m_nUnitsInPlay, pNextLeg->m_Facing,
                                                  pNextLeg->m_ptTarget, types.bVariant);
                const CPt2i at = pBattalion->GetPosition();
                // A battalion already nearer to its point on the next leg than this leg's point is
                // would only walk back, so it heads for the next one directly. If this leg's point
                // is 1000 from the next and the battalion 800, it skips this leg.
                if (MATH_SquaredDistance(at, next) < MATH_SquaredDistance(target, next)) {
                    target = next;
                    pBattalion->m_bStuck = true;
                }
            }
            if (bSingle) {
                target = m_Action.m_ptPosition;
                facing = m_Action.m_Facing;
            } else if (!bSearched) {
                // Set before the conditions are tested, so the search is tried at most once per
                // call.
                bSearched = true;
                if (m_bHold && m_pBattlefield != nullptr) {
                    CRect area = GetGroupRect(1);
                    area.CenterOn(centre);
                    if (m_pBattlefield->GetStructures().CountInRect(area) > 5) {
                        m_pBattlefield->FindBestDefencePoint(facing, centre, m_pBattlefield->GetStructures(),
                                                             defencePoints, 300, 0, bGroupMode, 15);
                        q = static_cast<int>(defencePoints.size()) / std::max(1, m_Battalions.Count(true));
                        // Only in group mode does the searching battalion take the first point
                        // itself; otherwise it keeps its column point and the next battalion
                        // starts the list.
                        if (!defencePoints.empty() && bGroupMode) {
                            target = defencePoints.PopFront();
                            bFirstTaker = false;
                        }
                    }
                }
            }
        }
        if (m_pBattlefield != nullptr) target = m_pBattlefield->TurnTargetUntilLineFree(target, centre, facing);
        const int nValue = pSlots != nullptr ? pSlots->m_SlotBattFormations[i] : 1;
        GiveBattalionOrder(i, COrder(types.anTypes[i], target, nValue, facing), true, true, bLast, false);
        pBattalion->m_bMayAdvance = true;
    }
}

// Changes to the formation with the given id or, for a negative id, to the parent or first
// follow-up of the present one, and sends the battalions to their new slots. When nothing is found
// the old formation is put back and no order goes out.
void CDivision::ChangeFormation(bool bUseParent, bool bLongCooldown, int nFormationId)
{
    const CDivFormation* pOld = m_pFormation;
    const CDivFormation* pNew = nullptr;
    if (m_pFormationList != nullptr) {
        if (nFormationId >= 0) {
            pNew = m_pFormationList->FindById(nFormationId);
        } else if (pOld != nullptr) {
            const int nVariant = bUseParent ? pOld->m_nParentId : pOld->GetFirstFollowUpId();
            if (nVariant >= 1) pNew = m_pFormationList->FindById(nVariant);
        }
    }
    m_pFormation = pNew;
    // Asking again for the formation in use is held back while a cooldown runs. The long cooldown
    // counts only for callers that pass bLongCooldown.
    if (pNew == pOld && ((bLongCooldown && m_nLongFormationCooldown > 0) || m_nFormationCooldown > 0)) return;
    if (pNew == nullptr) {
        m_pFormation = pOld;
        return;
    }
    if (nFormationId < 0 && m_nFormationCooldown > 0) return;
    const bool bSingle = m_Battalions.Count(true) == 1;
    for (CBattalion* pBattalion : m_Battalions) {
        const int i = pBattalion->m_nBattalionNo;
        // Unlike in ExecuteAction, battalions with m_bHoldActive are left out for human armies as
        // well.
        if (pBattalion->m_bOutOfPlay || pBattalion->m_bHoldActive || i < 0 || i >= MAX_BATTALIONS) continue;
        const CPt2i slot =
            m_Action.m_ptPosition + pNew->GetSlotOffset(i, m_Action.m_Facing, static_cast<float>(GetSlotScale()));
        CPt2i target = m_Action.m_ptPosition + GetStaggeredOffset(*pBattalion, *pNew, i, m_Action.m_Facing);
        COrientation facing = pNew->GetSlotFacing(i, m_Action.m_Facing);
        if (bSingle && (!pBattalion->m_bIdle || pBattalion->m_Action.m_ptPosition != slot)) {
            target = m_Action.m_ptPosition;
            facing = m_Action.m_Facing;
        }
        const int nType = GetChangeOrderType(i, m_Action.m_nType);
        // The order replaces the queue but not the current order, and the last argument sets the
        // repeat mark.
        GiveBattalionOrder(i, COrder(nType, target, pNew->m_SlotBattFormations[i], facing), true, true, false, true);
    }
    // Reached only after the orders went out, so a refused change does not start the cooldowns
    // anew.
    m_nFormationCooldown = 80;
    if (bLongCooldown) m_nLongFormationCooldown = 200;
}

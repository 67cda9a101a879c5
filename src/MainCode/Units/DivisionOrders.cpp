// CDivision's order intake: incoming orders broken into route legs, manoeuvre legs, the leg check, idle fallback.
#include "MainCode/Units/Division.h"

#include <cmath>
#include <memory>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/BattleState.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/DivFormationlist.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"
#include "System/Log.h"

namespace {

// A plan never holds more legs than this; a route that would need more ends with the order itself.
constexpr int MAX_LEGS = 200;
// Each try reaches 25 further, so the search for a step ends 625 from the start.
constexpr int DIVISION_ORDERS_MAX_LENGTHENINGS = 25;

// Expects a difference within 0 to 360; 168.75 to 191.25 counts as an about-face.
bool DivisionOrdersIsAboutFace(float fDifference)
{
    return std::fabs(fDifference - 180.0f) <= 11.25f;
}

// The facing turned by half the difference in 16-point steps (a half turn of an about-face is a quarter turn).
COrientation DivisionOrdersHalfTurn(const COrientation& facing, float fDifference)
{
    // A difference of 180 is 8 steps; half of that is 4, which turns the facing by 90 degrees.
    const int nSector = MATH_RoundF(fDifference / 22.5f) % 16;
    COrientation turned;
    turned.SetAngle(facing.GetAngle() + static_cast<float>(nSector / 2) * 22.5f);
    return turned;
}

// The subtraction goes through COrientation because a raw -180 would fail the about-face test.
float Difference(const COrientation& a, const COrientation& b)
{
    COrientation d;
    d.SetAngle(a.GetAngle() - b.GetAngle());
    return d.GetAngle();
}

} // namespace

// Takes ownership of pOrder, which may be null to ask for the next piece of work. In order of
// preference it starts a pending leg (1), plans the next incoming order and starts its first leg,
// gives the current order again (2), or falls back to an idle order (3). 4 means that nothing is
// left to do, and 0 that no battalion is left, in which case the order is freed.
int CDivision::TakeOrder(COrder* pOrder, bool bClearPending, bool bUrgent)
{
    std::unique_ptr<COrder> pOwned(pOrder);
    m_bUrgent = bUrgent;
    if (m_Battalions.Count(true) == 0) return 0;
    if (pOwned != nullptr) {
        COrder* pTaken = pOwned.release();
        m_IncomingOrders.PushBack(pTaken);
        m_CurrentOrder = *pTaken;
        ExecuteOrder(*pTaken);
    }
    // Dropping the old legs lets the new order be planned at once. Without this it waits in the
    // queue until the remaining legs are done.
    if (bClearPending) m_PendingLegs.Clear(true);
    if (const COrder* pLeg = m_PendingLegs.GetFirst()) {
        m_bActionDone = false;
        m_Action.SetFromOrder(*pLeg);
        const CDivFormation* pFormation =
            m_pFormationList != nullptr ? m_pFormationList->FindById(pLeg->m_nFormationId) : nullptr;
        // An unknown formation does not stop the leg. The action's own one is kept, then the
        // division's is tried, then the first in the list.
        if (pFormation == nullptr)
            LOG_Write(50, "CDivision::TakeOrder - formation %d missing, the current one kept\n", pLeg->m_nFormationId);
        else
            m_Action.m_pFormation = pFormation;
        if (m_Action.m_pFormation == nullptr) m_Action.m_pFormation = m_pFormation;
        if (m_Action.m_pFormation == nullptr && m_pFormationList != nullptr && m_pFormationList->GetCount() > 0)
            m_Action.m_pFormation = m_pFormationList->Get(0);
        // pLeg points into the list, so it is popped only after its last use.
        m_PendingLegs.PopFront();
        ++BATTLE_GetCommandCounts().nLegs;
        m_bHold = m_Action.m_nType == 512 || m_Action.m_nType == 128;
        // The argument is true only for the last leg, when no further order is waiting either.
        ExecuteAction(m_PendingLegs.IsEmpty() && m_IncomingOrders.IsEmpty());
        return 1;
    }
    if (!m_IncomingOrders.IsEmpty()) {
        auto pFirst = std::make_unique<COrder>(*m_IncomingOrders.GetFirst());
        m_IncomingOrders.PopFront();
        PlanOrder(pFirst.release());
        // This recursion is one level deep: PlanOrder leaves at least one pending leg for an order
        // that is not null, and the call then starts it.
        return TakeOrder(nullptr, false, bUrgent);
    }
    if (m_bReissue && GetOrderType() != -1) {
        if (m_pArmy != nullptr) m_pArmy->GiveOrderToDivision(*this, new COrder(m_CurrentOrder), true, true, false);
        m_bReissue = m_bHandsOff = m_bActionDone = false;
        return 2;
    }
    if (m_nWithdrawalDelay < 0) m_nWithdrawalDelay = 0;
    const int t = GetOrderType();
    const int a = m_Action.m_nType;
    int nNew = a;
    if (t == 1 || t == 2 || t == 8 || t == 128 || t == 1024 || t == 2048) {
        nNew = t;
    } else if (t == 16 || t == 64) {
        // A finished move or regroup turns into 128 at the place reached. The types listed above
        // carry on as they are; any other becomes 512, unless it is the army's standing type for
        // this division's slot, which leaves the action unchanged.
        nNew = 128;
    } else {
        const bool bSlotType = m_pArmy != nullptr && m_nNumber >= 0 && m_nNumber < 12 &&
                               m_pArmy->m_anSlotOrderTypes[m_nNumber] == t;
        if (!bSlotType) nNew = 512;
    }
    // A division that has never had an action has no point to hold: nothing to do.
    if (nNew != a && m_Action.m_ptPosition != PT2I_NONE) {
        // The action itself is rewritten and sent back through TakeOrder as a fresh order. Once
        // that has run out with action and order of the same type, nNew equals a and the result is
        // 4, which ends the cycle.
        m_Action.m_nType = nNew;
        auto pIdle = std::make_unique<COrder>();
        m_Action.FillOrder(*pIdle);
        m_bRegrouping = m_bHandsOff = false;
        m_bAvailable = true;
        TakeOrder(pIdle.release(), true, false);
        return 3;
    }
    m_bActionDone = true;
    m_bRegrouping = m_bHandsOff = false;
    m_bAvailable = true;
    return 4;
}

// Splits an order into legs in m_PendingLegs and takes ownership of it. Types 1, 64 and 256 stay
// in one piece, as does any order given without open ground around the division.
void CDivision::PlanOrder(COrder* pOrder)
{
    std::unique_ptr<COrder> pFinal(pOrder);
    if (pFinal == nullptr) return;
    if (pFinal->m_nFormationId <= 0) LOG_Write(50, "CDivision::PlanOrder - order without a formation\n");
    if (pFinal->m_nType == -1) pFinal->m_nType = 2;
    m_PendingLegs.Clear(true);
    const int t = pFinal->m_nType;
    if (t == 1 || t == 64 || t == 256 || m_pBattlefield == nullptr || !HasOpenGround()) {
        m_PendingLegs.PushBack(pFinal.release());
        return;
    }
    const CPt2i waypoint = m_pBattlefield->GetFreePointNear(pFinal->m_ptTarget, 10000);
    CPt2i start = m_pBattlefield->GetFreePointNear(m_ptPosition, 10000);
    COrientation startFacing = m_Facing;
    // If the target itself is not free, the order is replaced by a move of type 16 to the nearest
    // free point, facing the way of travel. The original is freed by the assignment.
    if (waypoint != pFinal->m_ptTarget) {
        auto pMove = std::make_unique<COrder>(16, waypoint, pFinal->m_nFormationId,
                                              MATH_GetOrientation(start, waypoint));
        pFinal = std::move(pMove);
    }
    COrder* pFinalLeg = pFinal.release();
    // Each leg is planned from where the one before it ends. The loop stops when MakeManoeuvreLeg
    // hands back the final leg itself, and at MAX_LEGS that leg is taken without asking. Until it
    // is pushed, pFinalLeg belongs to nobody else, so an early exit would have to free it.
    for (int nLegs = 0;; ++nLegs) {
        COrder* pLeg = nLegs < MAX_LEGS ? MakeManoeuvreLeg(start, startFacing, pFinalLeg) : pFinalLeg;
        if (pLeg != pFinalLeg) pLeg->SetTarget(m_pBattlefield->GetFreePointNear(pLeg->m_ptTarget, 10000));
        m_PendingLegs.PushBack(pLeg);
        if (pLeg == pFinalLeg) break;
        start = pLeg->m_ptTarget;
        startFacing = pLeg->m_Facing;
    }
}

// Returns pLeg if the rest can be done in one go, otherwise a new order that the caller owns. It
// must differ from the start in place or facing, or PlanOrder would ask the same question again
// until its leg limit.
COrder* CDivision::MakeManoeuvreLeg(const CPt2i& start, const COrientation& facing, COrder* pLeg)
{
    m_Path.clear();
    m_pBattlefield->GetUnitPath(start, pLeg->m_ptTarget, m_Path, GetPathMode(), 5000, false, false);
    CPt2i w = pLeg->m_ptTarget;
    if (m_Path.size() > 1) w = *std::next(m_Path.begin());
    const int d = MATH_GetPointDistance(start, w);
    std::unique_ptr<COrder> pNew;
    // Below 600 the leg is taken directly, unless it needs an about-face; that gets a leg with
    // half the turn first.
    if (d < 600) {
        const float j = Difference(pLeg->m_Facing, facing);
        if (!DivisionOrdersIsAboutFace(j)) return pLeg;
        pNew = std::make_unique<COrder>(pLeg->m_nType, w, pLeg->m_nFormationId, DivisionOrdersHalfTurn(facing, j));
    } else if (d < 1200 || m_bUrgent) {
        const float j = Difference(pLeg->m_Facing, facing);
        const CPt2i step = start + CPt2i(w - start, 200.0);
        pNew = std::make_unique<COrder>(pLeg->m_nType, step, pLeg->m_nFormationId,
                                        DivisionOrdersIsAboutFace(j) ? DivisionOrdersHalfTurn(facing, j) : pLeg->m_Facing);
    } else {
        // On a long way it marches with type 16, facing the next path point. If that point lies
        // behind, it first makes half the turn on the spot.
        const COrientation toward = MATH_GetOrientation(start, w);
        const float j = Difference(toward, facing);
        if (DivisionOrdersIsAboutFace(j))
            pNew = std::make_unique<COrder>(16, start, pLeg->m_nFormationId, DivisionOrdersHalfTurn(facing, j));
        else
            pNew = std::make_unique<COrder>(16, start + CPt2i(w - start, 200.0), pLeg->m_nFormationId, toward);
    }
    pNew->SetTarget(m_pBattlefield->GetFreePointNear(pNew->m_ptTarget, 10000));
    // Moving to a free point can bring the step back to the start. Without a change of facing that
    // leg would achieve nothing, so the step is lengthened along the line to the target until it
    // lands elsewhere.
    if (pNew->m_Facing.GetCompass16() != facing.GetCompass16() || pNew->m_ptTarget != start) return pNew.release();
    const CPt2i along = pLeg->m_ptTarget - start;
    const long long nLegDistance = MATH_SquaredDistance(start, pLeg->m_ptTarget);
    for (int k = 1; k <= DIVISION_ORDERS_MAX_LENGTHENINGS; ++k) {
        const CPt2i target = m_pBattlefield->GetFreePointNear(start + CPt2i(along, 25.0 * k), 10000);
        // Within 50 of the target, or beyond its distance, a step in between makes no sense and
        // the leg itself is used.
        if (MATH_SquaredDistance(target, pLeg->m_ptTarget) < 2500 ||
            MATH_SquaredDistance(start, target) > nLegDistance)
            return pLeg;
        if (target != start) {
            pNew->SetTarget(target);
            return pNew.release();
        }
    }
    LOG_Write(50, "CDivision::MakeManoeuvreLeg - no step after %d tries, the leg itself taken\n", DIVISION_ORDERS_MAX_LENGTHENINGS);
    return pLeg;
}

// Tells PlanOrder whether manoeuvre legs are worth planning. With 6 soldiers or fewer, or
// impassable ground within 300 of the contact zone, the order is followed directly.
bool CDivision::HasOpenGround() const
{
    if (m_Battalions.SumSoldiers(true) <= 6) return false;
    if (m_pBattlefield == nullptr) return true;
    CRect area = GetGroupRect(1);
    if (area.GetWidth() <= 0 && area.GetHeight() <= 0) area = CRect(m_ptPosition, m_ptPosition);
    area.Inflate(300, 300);
    return !m_pBattlefield->IsRectOnImpassableCell(area);
}

// Sorts the battalions in play into idle, busy and arrived. The leg is done when all of them fall
// into one of these and at least one is idle: 2 idle, 1 busy and 1 arrived out of 4 will do, but
// one still marching holds up the rest.
void CDivision::CheckLegDone()
{
    int nIdle = 0, nBusy = 0, nArrived = 0, nCounted = 0;
    for (CBattalion* pBattalion : m_Battalions) {
        if (pBattalion->m_bOutOfPlay) continue;
        ++nCounted;
        if (pBattalion->m_bIdle) {
            ++nIdle;
            pBattalion->m_nIdleCounter = 0;
        } else if (pBattalion->m_bHoldActive || pBattalion->m_bEngaged || pBattalion->m_bStuck ||
                   (pBattalion->IsMountedKind() && pBattalion->GetFightingShare() > 0.5)) {
            ++nBusy;
            pBattalion->m_nIdleCounter = 0;
        } else if (pBattalion->IsAtRest()) {
            ++nArrived;
            // More than 500 turns that are neither idle nor busy mark a battalion as stuck once it
            // is not at rest. It then counts as busy, so it cannot hold up the division forever.
            ++pBattalion->m_nIdleCounter;
        } else if (++pBattalion->m_nIdleCounter > 500) {
            pBattalion->m_bStuck = true;
        }
    }
    if (nIdle == 0 || nIdle + nBusy + nArrived != nCounted) return;
    // Formation and facing are taken over before TakeOrder, which may overwrite m_Action with the
    // next leg.
    if (m_Action.m_pFormation != nullptr) m_pFormation = m_Action.m_pFormation;
    m_Facing = m_Action.m_Facing;
    TakeOrder(nullptr, false, false);
}

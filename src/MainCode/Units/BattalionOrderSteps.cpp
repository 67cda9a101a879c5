// CBattalion: an order split into steps of about 200 along the unit paths, with turns about in two halves.
#include <cmath>
#include <iterator>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/BattleState.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"
#include "Math/Pt2iList.h"
#include "System/Log.h"

namespace {

// Cuts one battalion order into a queue of shorter ones to be carried out in turn. PlanSteps moves
// an assumed start point and facing forward: MakeStep looks from there along the unit path and
// yields the next leg, LengthenStep keeps that leg from going nowhere, and the leg's end and
// facing become the next start. The plan is complete when the given order itself comes back in
// place of a new one, so that order is the last entry of m_StepQueue.
constexpr int ORDER_APPROACH = 0x20000;
constexpr int ORDER_MOVE_STEP = 256;
constexpr int ORDER_AS_IS = 4096;
constexpr int ORDER_STRAIGHT = 4;
constexpr int BATTALION_ORDER_STEPS_STEP_LENGTH = 200;
constexpr int SHORT_LEG = 300;
constexpr int LONG_LEG = 600;
constexpr int LENGTHEN_STEP = 25;
constexpr int MAX_LENGTHENINGS = 25;
constexpr int LENGTHEN_NEAR = 50;
// Steps of one order (a 20000 field's diagonal takes some 140); a route that never closes in on its
// target, as on ground walled in all round, ends with the order itself.
constexpr int MAX_STEPS = 200;
constexpr int PATH_SPARE = 5000;

bool IsAboutFace(const COrientation& turn)
{
    return std::fabs(turn.GetAngle() - 180.0) <= 11.25;
}

// A turn of 180 degrees is sector 8, halved to 4 sectors of 22.5, so a facing of 0 first becomes
// 90. The quarter turn that remains is no about-face, so a later step can finish it.
COrientation HalfTurn(const COrientation& facing, const COrientation& turn)
{
    return BATT_TurnBySectors(facing, BATT_GetCompass16(turn) / 2);
}

CPt2i Towards(const CPt2i& from, const CPt2i& to, int nLength)
{
    return from + CPt2i(to - from, nLength);
}

} // namespace

// Takes over pOrder: unless null, it ends up in m_StepQueue, so the caller must not delete it.
bool CBattalion::PlanSteps(COrder* pOrder)
{
    if (pOrder == nullptr) return false;
    if (pOrder->m_nType == -1 || pOrder->m_nFormationId <= 0)
        LOG_Write(LOG_LEVEL_BAD_INPUT, "[CBattalion::PlanSteps] Army %d Div %d Batt %d: order type %d formation %d\n",
                  m_nArmyNo, m_nDivisionNo, m_nBattalionNo, pOrder->m_nType, pOrder->m_nFormationId);
    m_StepQueue.Clear(true);
    RecomputePosition();
    CPt2i start = m_pBattlefield != nullptr ? m_pBattlefield->GetFreePointNear(m_ptPosition, 10000) : m_ptPosition;
    if (start == PT2I_NONE) start = m_ptPosition;
    COrientation facing = m_Facing;
    for (int nStep = 0;; ++nStep) {
        // After 200 steps the order itself is queued without asking MakeStep, which bounds the
        // plan at 201 entries.
        COrder* pStep = nStep < MAX_STEPS ? MakeStep(start, facing, pOrder) : pOrder;
        if (m_pBattlefield != nullptr) {
            const CPt2i free = m_pBattlefield->GetFreePointNear(pStep->m_ptTarget, 10000);
            if (free != PT2I_NONE) pStep->SetTarget(free);
        }
        m_StepQueue.PushBack(pStep);
        ++BATTLE_GetCommandCounts().nSteps;
        // MakeStep hands back pOrder itself to say that nothing is left to split, so comparing the
        // pointers is the end test.
        if (pStep == pOrder) return true;
        start = pStep->m_ptTarget;
        facing = pStep->m_Facing;
    }
}

// Without a battlefield, urgency or turns about, a target 1000 away gives three steps of type 256
// ending 800, 600 and 400 from it, one of the order's own type ending at 200, and then the order
// itself.
COrder* CBattalion::MakeStep(const CPt2i& start, const COrientation& facing, COrder* pOrder)
{
    const CPt2i target = pOrder->m_ptTarget;
    if (pOrder->m_nType == ORDER_APPROACH) {
        if (MATH_SquaredDistance(start, target) < static_cast<long long>(SHORT_LEG) * SHORT_LEG) return pOrder;
        // Measured back from the target, so one step covers all but the last 200: from 1000 away
        // it goes 800, and the next call finds less than 300 left.
        const CPt2i point = Towards(target, start, BATTALION_ORDER_STEPS_STEP_LENGTH);
        return new COrder(ORDER_MOVE_STEP, point, pOrder->m_nFormationId, MATH_GetOrientation(start, point));
    }
    if (pOrder->m_nType == ORDER_AS_IS) return pOrder;

    // Kept between calls: a step planned allocates only the path's own points.
    static CPt2iList s_Path;
    s_Path.clear();
    CPt2i waypoint = target;
    if (m_pBattlefield != nullptr) {
        m_pBattlefield->GetUnitPath(start, target, s_Path, (m_nFlags & 0x10) != 0 ? 2 : 1, PATH_SPARE, false, false);
        if (s_Path.size() == 2 && pOrder->m_nType == ORDER_STRAIGHT) return pOrder;
        // The second path point is the next place to head for; a path with fewer than two points
        // leaves the target as waypoint.
        if (s_Path.size() >= 2) waypoint = *std::next(s_Path.begin());
    }
    const int nDistance = MATH_Round(MATH_GetDistance(start.x, start.y, waypoint.x, waypoint.y));
    const COrientation turn = pOrder->m_Facing - facing;
    COrder* pStep = nullptr;
    if (nDistance < SHORT_LEG) {
        if (!IsAboutFace(turn)) return pOrder;
        pStep = new COrder(pOrder->m_nType, waypoint, pOrder->m_nFormationId, HalfTurn(facing, turn));
    } else if (nDistance < LONG_LEG || (m_pDivision != nullptr && m_pDivision->m_bUrgent && !m_bHoldActive)) {
        CPt2i point = Towards(start, waypoint, BATTALION_ORDER_STEPS_STEP_LENGTH);
        if (m_pBattlefield != nullptr) {
            const CPt2i free = m_pBattlefield->GetFreePointNear(point, 10000);
            if (free != PT2I_NONE) point = free;
        }
        pStep = new COrder(pOrder->m_nType, point, pOrder->m_nFormationId,
                           IsAboutFace(turn) ? HalfTurn(facing, turn) : pOrder->m_Facing);
    } else {
        const COrientation direction = MATH_GetOrientation(start, waypoint);
        const COrientation moveTurn = direction - facing;
        // A march that begins with a turn about first gets a step on the spot. Only its facing
        // differs from the start, which LengthenStep accepts as progress.
        pStep = IsAboutFace(moveTurn)
                    ? new COrder(ORDER_MOVE_STEP, start, pOrder->m_nFormationId, HalfTurn(facing, moveTurn))
                    : new COrder(ORDER_MOVE_STEP, Towards(start, waypoint, BATTALION_ORDER_STEPS_STEP_LENGTH), pOrder->m_nFormationId,
                                 direction);
    }
    return LengthenStep(start, facing, pStep, pOrder);
}

// Takes over pStep and returns either it or pOrder. A step that changes neither place nor 16-point
// facing would make PlanSteps plan the same leg again until its cap, so its target is pushed
// ahead.
COrder* CBattalion::LengthenStep(const CPt2i& start, const COrientation& facing, COrder* pStep, COrder* pOrder)
{
    if (m_pBattlefield != nullptr) {
        const CPt2i free = m_pBattlefield->GetFreePointNear(pStep->m_ptTarget, 10000);
        if (free != PT2I_NONE) pStep->SetTarget(free);
    }
    if (BATT_GetCompass16(pStep->m_Facing) != BATT_GetCompass16(facing) || pStep->m_ptTarget != start) return pStep;
    const CPt2i target = pOrder->m_ptTarget;
    const long long nToTarget = MATH_SquaredDistance(start, target);
    // Tries 25, 50, 75 and so on up to 625 straight towards the target, until the resulting point
    // differs from start. With the target 100 away it gives up by 75 at the latest, being only 25
    // short there.
    for (int k = 1; k <= MAX_LENGTHENINGS && pStep->m_ptTarget == start; ++k) {
        CPt2i point = Towards(start, target, LENGTHEN_STEP * k);
        if (MATH_IsWithinDistance(point, target, LENGTHEN_NEAR) || MATH_SquaredDistance(start, point) > nToTarget)
            break;
        if (m_pBattlefield != nullptr) {
            const CPt2i free = m_pBattlefield->GetFreePointNear(point, 10000);
            if (free != PT2I_NONE) point = free;
        }
        pStep->SetTarget(point);
    }
    if (pStep->m_ptTarget != start) return pStep;
    delete pStep;
    return pOrder;
}

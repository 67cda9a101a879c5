// The wing routines' orders: each step of a call through the division order of its operation, aimed from the
// division's formation slot, and the zone intercepts with their remembered targets.
#include "MainCode/Army/Army.h"
#include "MainCode/Army/WingSteps.h"
#include "MainCode/Units/Division.h"

namespace {

constexpr int ARMY_WING_ORDERS_PLAN_ATTACK_MARK = 0x4000;
constexpr int ORDER_HOLD_TICKS = 500;
constexpr int ORDER_SCATTER = 20;
constexpr int ARMY_WING_ORDERS_HIGH_FLANK_ZONE = 5;
constexpr int ARMY_WING_ORDERS_LOW_FLANK_ZONE = 7;

// Slot n's place plus the offset (x toward the enemy, y toward the high flank; only for an army facing east or west).
CPt2i GetStepPoint(const CArmy& army, const SWingStep& step)
{
    return army.GetSlotPoint(step.nDivision) + army.GetFacingRelativeOffset(step.y, step.x);
}

void GiveStepOrder(CArmy& army, CDivision* pDivision, const SWingStep& s)
{
    const CPt2i p = GetStepPoint(army, s);
    const int* d = s.anDistance;
    switch (s.eOperation) {
    case WING_MOVE:
        army.MoveDivisionRelativeToEnemy(pDivision, s.nSideCode, p, d[0], s.nDir8, s.nOrderType, s.bPickFormation);
        break;
    case WING_ATTACK:
        army.AttackWithDivisionRelativeToEnemy(pDivision, s.nSideCode, p, d[0], d[1], d[2], s.nDir8, s.nOrderType,
                                               s.bPickFormation);
        break;
    case WING_SKIRMISH:
        army.SkirmishWithDivisionRelativeToEnemy(pDivision, s.nSideCode, p, d[0], d[1], d[2], s.nDir8, s.nOrderType,
                                                 s.bPickFormation);
        break;
    case WING_ORDER:
        army.OrderDivisionMove(pDivision, s.nOrderType, p, ARMY_WING_ORDERS_PLAN_ATTACK_MARK, 0, s.bPickFormation, ORDER_HOLD_TICKS,
                               ORDER_SCATTER);
        break;
    default: break;
    }
}

// The remembered target, searched for while there is none. Once found it stays remembered for the rest of the
// battle, whatever becomes of it: when it has routed or left the watch zone the intercept orders nothing and no
// fallback follows. (The divisions live as long as their army, so the pointer stays good.) True when a target
// was there to intercept, which skips the fallback step.
bool Intercept(CArmy& army, CDivision* pDivision, const SWingStep& s)
{
    const bool bHigh = s.eOperation == WING_INTERCEPT_HIGH;
    CDivision*& pTarget = bHigh ? army.m_pHighZoneTarget : army.m_pLowZoneTarget;
    if (pTarget == nullptr)
        pTarget = army.FindClosestEnemyDivisionInRect(army.m_rcZone[bHigh ? ARMY_WING_ORDERS_HIGH_FLANK_ZONE : ARMY_WING_ORDERS_LOW_FLANK_ZONE], false,
                                                      true);
    if (pTarget == nullptr) return false;
    const int nBandFrom = bHigh ? 3 : 0;
    const int nBandTo = bHigh ? 5 : 2;
    army.InterceptTowardFlag(pDivision, pTarget, s.anDistance[0], s.nOrderType,
                             army.GetSectorRect(nBandFrom, nBandTo, 0, 2), army.GetSectorRect(nBandFrom, nBandTo, 0, 4),
                             0);
    return true;
}

} // namespace

void WING_GiveOrders(CArmy& army, EWingRoutine eRoutine, int nRootId)
{
    if (army.m_pFormation == nullptr) return;
    SWingState state;
    state.nAILevel = army.m_nAILevel;
    state.nTemperament = army.m_nTemperament;
    state.uPresent = WING_GetPresentDivisions(army);
    SWingSteps steps;
    WING_GetSteps(eRoutine, nRootId, state, steps);
    for (int i = 0; i < steps.nCount; ++i) {
        const SWingStep& s = steps.aSteps[i];
        CDivision* pDivision = army.GetDivisionById(s.nDivision);
        const bool bIntercept = s.eOperation == WING_INTERCEPT_HIGH || s.eOperation == WING_INTERCEPT_LOW;
        if (!bIntercept) GiveStepOrder(army, pDivision, s);
        else if (Intercept(army, pDivision, s)) ++i;
    }
}

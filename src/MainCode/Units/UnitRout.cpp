// CUnit: the rout: the twenty-tick rout check with its chance table, the flight's start with its flee point,
// and the rout behaviour (5) that runs off the field.
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"

namespace {

// Decides whether a unit breaks, and then drives it off the field. CheckRout shifts morale by
// leadership and fatigue, then draws against a chance; a hit strikes the morale of nearby friends
// and calls StartRout. That replaces the unit's orders with a type 5 order to a far point behind
// its army and paths to it. BHVR_Rout then keeps the unit running until it is past the field's
// edge, and may call StartRout again when it is stuck. A unit already in action 5 is passed over
// by CheckRout, so the blow is not repeated while it runs.
constexpr int ROUT_TYPE = 5;
constexpr int INSPIRING_LEADER = 0x40000000;
constexpr int ROUT_DRAW_RANGE = 10000;
constexpr int ROUT_MORALE_BLOW = -500;
constexpr double FLEE_DISTANCE = 10000.0;
constexpr int FIRST_DEVIATION = 45;
constexpr int WIDER_DEVIATION = 8;
constexpr int DEVIATION_STEP = 5;
constexpr int LAST_DEVIATION = 63;
constexpr int UNIT_ROUT_FIELD_MARGIN = 10;
constexpr int TRAPPED_BLOCKS = 100;
constexpr int REPATH_CHANCE = 5;

bool Inspires(const CPerson* pPerson)
{
    return pPerson != nullptr && (pPerson->GetSpecialAbilityFlags() & INSPIRING_LEADER) != 0;
}

// Out of 10000, for a unit whose effective morale is not above its limit.
int RoutChanceByMorale(int nEffective)
{
    if (nEffective <= 50) return 1000;
    if (nEffective <= 200) return 750;
    if (nEffective <= 400) return 500;
    if (nEffective <= 600) return 250;
    if (nEffective <= 800) return 100;
    return 50;
}

CPt2i FleePoint(const CUnit& unit, float fArmyFacing, int nDeviation)
{
    COrientation direction;
    // Half a turn from the army's facing, give or take the deviation, so that fleeing units
    // scatter instead of sharing one point.
    direction.SetAngle(fArmyFacing + 180.0f + static_cast<float>(CUnit::RandInt(-nDeviation, nDeviation)));
    CPt2i offset;
    offset.SetFromOrientation(direction, FLEE_DISTANCE, true);
    const CPt2i point = unit.GetPosition() + offset;
    if (unit.m_pBattlefield == nullptr) return point;
    const CPt2i free = unit.m_pBattlefield->FindFreePoint(point, &unit, 10000, true);
    return free == PT2I_NONE ? point : free;
}

} // namespace

void CUnit::CheckRout()
{
    if (m_Action.m_nType == ROUT_TYPE || m_nHitPoints < 1) return;
    // Taken once, before the changes of morale below, so what this check adds or removes does not
    // alter its own comparisons with the limit.
    const int nEffective = GetEffectiveMorale();
    // Good leadership lowers the morale at which a unit starts to waver: a factor of 0.5 gives a
    // limit of 1000, a factor of 1 gives 500. The general's share is 70 percent.
    const int nLimit = static_cast<int>((1.5 - GetLeaderSkillFactor(0.7, -1)) * 1000.0);
    CUnit* pLeader = m_pDivision != nullptr ? m_pDivision->GetActiveLeaderUnit() : nullptr;
    if (m_pDivision != nullptr) {
        if (m_pDivision->CountUnits(true, true) <= 3 && nEffective > 500) m_dMorale -= 1.0;
        if (pLeader == nullptr) ChangeMorale(-50.0);
    }
    const CUnit* pGeneral = m_pArmy != nullptr ? m_pArmy->GetGeneralUnit(false) : nullptr;
    // A living general settles the matter even if he does not inspire; the division's commander is
    // looked at just when the general is absent or nearly dead.
    if (pGeneral != nullptr && pGeneral->m_nHitPoints > 1) {
        if (Inspires(m_pArmy->m_pGeneral)) ChangeMorale(25.0);
    } else if (pLeader != nullptr && pLeader->m_nHitPoints > 1 && Inspires(m_pDivision->m_pCommander)) {
        ChangeMorale(25.0);
    }
    const double f = m_nFatigue * 0.0001;
    // The loss grows with the square of fatigue: 5000 makes f 0.5 and costs 0.3125, while 3000 or
    // less costs nothing.
    if (f > 0.3 && nEffective > nLimit) ChangeMorale(-1.25 * f * f);
    int nChance = 1000;
    if (nEffective > nLimit) {
        // A unit above its limit is done here unless it is down to its last hit point; that one
        // draws at 1000 whatever its morale.
        if (m_nHitPoints > 1) {
            const bool bDefender = m_pArmy != nullptr && m_pArmy->m_bDefender;
            if (!bDefender && m_dMorale > 1500.0) ChangeMorale(-0.05);
            return;
        }
    } else if (m_nHitPoints != 1) {
        nChance = RoutChanceByMorale(nEffective);
        const double dRatio = m_pArmy != nullptr ? m_pArmy->m_dObjectiveForceRatio : 0.0;
        // The cut sets in abruptly: a ratio of 2 turns 500 into 35, and a ratio just over 1
        // already divides by about 7.
        if (dRatio > 1.0) nChance = static_cast<int>(nChance / (dRatio * 7.0));
    }
    if (RandInt(0, ROUT_DRAW_RANGE) < nChance) {
        m_NearbyFriends.ChangeMoraleAll(ROUT_MORALE_BLOW);
        StartRout();
    }
}

void CUnit::StartRout()
{
    m_bHoldFormation = false;
    m_Action.SetTarget(this, nullptr, false, false);
    m_OrderQueue.Clear(true);
    const COrientation armyFacing = m_pArmy != nullptr ? m_pArmy->m_Facing : COrientation();
    COrder order(ROUT_TYPE, m_ptPosition, -1, armyFacing);
    const float fFacing = armyFacing.GetAngle();
    CPt2i point = FleePoint(*this, fFacing, FIRST_DEVIATION);
    const CBattlePathController* pMap =
        m_pBattlefield != nullptr ? &m_pBattlefield->GetBattlefieldInfo().m_PathController : nullptr;
    // A blocked point is drawn again with the deviation widening from 8 to 63 in steps of 5,
    // twelve tries at most. If none is passable the last one is kept.
    for (int nDeviation = WIDER_DEVIATION; nDeviation <= LAST_DEVIATION && pMap != nullptr &&
                                           !pMap->IsWorldPosPassable(point);
         nDeviation += DEVIATION_STEP)
        point = FleePoint(*this, fFacing, nDeviation);
    order.SetTarget(point);
    m_Order.SetEqualTo(&order);
    // The old queue was emptied above, so UpdatePath fills it with the flight alone, and
    // StartNextOrder must follow to make the first waypoint the action.
    UpdatePath(false);
    StartNextOrder();
}

void CUnit::BHVR_Rout()
{
    if (m_nUnitType < 0 || m_nUnitType >= TYPE_COUNT) return;
    if (m_pBattlefield != nullptr) {
        const CRect& rc = m_rcRegistered;
        if (rc.left < -UNIT_ROUT_FIELD_MARGIN || rc.top < -UNIT_ROUT_FIELD_MARGIN || rc.right >= m_pBattlefield->GetWidth() + UNIT_ROUT_FIELD_MARGIN ||
            rc.bottom >= m_pBattlefield->GetHeight() + UNIT_ROUT_FIELD_MARGIN) {
            LeaveBattlefield();
            return;
        }
    }
    ChangeMorale(-5.0);
    if (!m_bRouted) CountAsLost();
    UpdateSpeed(m_nUnitType == 6 || m_nUnitType == 9 ? 0.825 : 1.05);
    // A stuck unit redraws its flight point now and then, not each tick, which spares path
    // searches. A successful restart also resets the blocked count, so the count has to climb past
    // 100 anew before the unit is given up.
    if (!HasMoved() && RandInt(1, 100) < REPATH_CHANCE) {
        if (m_nBlockedCount > TRAPPED_BLOCKS) m_nHitPoints = 0;
        else StartRout();
    }
    ArriveOrMove(4, 4, false);
}

// CBattalion: taking orders into its action, handing its units their places (slots or defence points), follow-up.
#include <algorithm>
#include <memory>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainList.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"
#include "Math/Pt2iList.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

// Carries a battalion from a received order to places for its single units. TakeOrder queues the
// order, PlanSteps splits it, and StartFirstStep puts one step into m_Action and hands out places,
// either by formation slot or through DeployAtDefences. FollowUpOrders later calls TakeOrder with
// null once enough units have arrived, which starts the next step; when no step is left,
// TakeOrderWhenDry fetches a waiting order, repeats the current one or puts the battalion to rest.
// TakeOrder and TakeOrderWhenDry call each other, and each round relies on the queues having been
// filled or emptied before the call.
constexpr int UNIT_HOLD = 10;
constexpr int SAME_ORDER_RANGE = 200;
constexpr int ORDER_NEAR = 50;
constexpr int COLUMN_FORMATION_ID = 16;
constexpr unsigned DEFENCE_STRUCTURES = 0x1C30000C;
constexpr unsigned MOUNTED_EXCLUDE = 0x1C300004;
constexpr unsigned FOOT_EXCLUDE = 0x1C000008;
constexpr unsigned SCATTER_BY_COMPASS = 0x8000000;
constexpr int NEAR_STRUCTURE = 1000;

// A unit has carried out its order when no waypoint is left and no action is under way.
bool IsUnitDone(const CUnit& unit)
{
    return !unit.m_Action.m_bStarted && unit.m_OrderQueue.IsEmpty();
}

int BattalionOrdersRandMain(int nLo, int nHi)
{
    return MATH_RandInt(nLo, nHi, RAND_STREAM_MAIN);
}

// The scatter of a defence point: by the facing's 4-point compass, or a little either way beside a
// structure that is not scattered by compass. Draws x, then y.
CPt2i ScatterDefencePoint(const CPt2i& point, const COrientation& facing, const CTerrain* pStructure)
{
    int dx = 0;
    int dy = 0;
    if (pStructure != nullptr && !pStructure->HasFlag(SCATTER_BY_COMPASS)) {
        // The two draws are separate statements because C++ does not fix the order in which the
        // arguments of one call are evaluated.
        dx = BattalionOrdersRandMain(-5, 5);
        dy = BattalionOrdersRandMain(-5, 5);
        return CPt2i(point.x + dx, point.y + dy);
    }
    // The same strip, 50 wide and 20 deep, turned with the compass: its depth runs to +y, -x, -y
    // and +x in turn. For case 0 the point (100, 100) can land at x 75 to 125 and y 100 to 120.
    switch (facing.GetCompass4()) {
    case 0: dx = BattalionOrdersRandMain(-25, 25); dy = BattalionOrdersRandMain(0, 20); break;
    case 1: dx = BattalionOrdersRandMain(-20, 0); dy = BattalionOrdersRandMain(-25, 25); break;
    case 2: dx = BattalionOrdersRandMain(-25, 25); dy = BattalionOrdersRandMain(-20, 0); break;
    default: dx = BattalionOrdersRandMain(0, 20); dy = BattalionOrdersRandMain(-25, 25); break;
    }
    return CPt2i(point.x + dx, point.y + dy);
}

} // namespace

// Sectors are centred on their direction, so 350 degrees rounds to 16 and wraps to 0. Adding 16
// before the second remainder folds negative angles in as well: -22.5 gives 15.
int BATT_GetCompass16(const COrientation& facing)
{
    return ((MATH_Round(facing.GetAngle() / 22.5) % 16) + 16) % 16;
}

COrientation BATT_TurnBySectors(const COrientation& facing, int nSectors)
{
    COrientation turned;
    turned.SetAngle(static_cast<float>(facing.GetAngle() + nSectors * 22.5));
    return turned;
}

void CBattalion::SetTargetReach()
{
    int nReach = 0;
    switch (m_CurrentOrder.m_nType) {
    case 1: nReach = 500; break;
    case 2: case 4: case 131072: nReach = m_nKind == 2 ? 600 : (m_nKind == 7 ? 800 : 450); break;
    case 8: case 16: case 256: case 65536: nReach = 300; break;
    case 32: case 64: case 128: case 1024: case 4096: nReach = 100; break;
    case 512: case 2048: nReach = 250; break;
    default: break;
    }
    // The fraction is cut off: 450 becomes 562 and 250 becomes 312. An order type not listed above
    // leaves a reach of 0.
    m_nTargetReach = static_cast<int>(nReach * 1.25);
}

// Measures along the unit path and not in a straight line, so a detour counts in full. With a
// reach of 562 and a margin of 100, a path of 700 is beyond and one of 600 is not.
bool CBattalion::IsBeyondReach(const CPt2i& point, int nMargin) const
{
    if (m_pBattlefield == nullptr) return false;
    return m_pBattlefield->GetUnitPathLength(point, m_CurrentOrder.m_ptTarget) > m_nTargetReach + nMargin;
}

double CBattalion::GetFightingShare() const
{
    int nUnrouted = 0;
    int nFighting = 0;
    for (const CUnit* pUnit : m_Units) {
        if (pUnit->m_bRouted) continue;
        ++nUnrouted;
        const int nType = pUnit->m_Action.m_nType;
        nFighting += nType == 7 || nType == 8 || nType == 10 ? 1 : 0;
    }
    return nUnrouted == 0 ? 0.0 : static_cast<double>(nFighting) / nUnrouted;
}

// Takes over pOrder on every path. Null means "go on with what is queued". With bReplaceQueue
// false and steps left, the new order waits in m_IncomingOrders while the next step starts.
void CBattalion::TakeOrder(COrder* pOrder, bool bReplaceQueue)
{
    if (pOrder != nullptr && m_pBattlefield != nullptr) {
        const CPt2i target = m_pBattlefield->GetFreePointNear(pOrder->m_ptTarget, 10000);
        if (target != PT2I_NONE) pOrder->SetTarget(target);
    }
    if (m_Units.GetCount(false, true, -1) == 0) {
        delete pOrder;
        return;
    }
    m_bStuck = false;
    if (pOrder != nullptr) {
        m_IncomingOrders.PushBack(pOrder);
        if (bReplaceQueue) {
            // An order that nearly repeats the last one while some units are fighting must not
            // pull them out to new places. It stays in m_IncomingOrders, and the return below
            // comes before any unit gets an order.
            const bool bSameAsLast = m_LastOrder.m_nType == pOrder->m_nType &&
                                     MATH_IsWithinDistance(m_LastOrder.m_ptTarget, pOrder->m_ptTarget, SAME_ORDER_RANGE) &&
                                     GetFightingShare() > 0.0 &&
                                     BATT_GetCompass16(m_LastOrder.m_Facing) == BATT_GetCompass16(pOrder->m_Facing);
            m_StepQueue.Clear(true);
            if (bSameAsLast) {
                m_bRepeatLastOrder = true;
                return;
            }
        }
    }
    if (m_StepQueue.GetFirst() == nullptr) {
        TakeOrderWhenDry();
        return;
    }
    StartFirstStep();
}

void CBattalion::TakeOrderWhenDry()
{
    if (!m_IncomingOrders.IsEmpty()) {
        auto pNext = new COrder(*m_IncomingOrders.GetFirst());
        m_IncomingOrders.PopFront();
        // PlanSteps queues at least one step for an order that is not null, so the TakeOrder call
        // that follows finds a step to start and does not come back here.
        PlanSteps(pNext);
        TakeOrder(nullptr, false);
        return;
    }
    if (m_bRepeatLastOrder && m_CurrentOrder.m_nType != -1) {
        auto pCopy = new COrder(m_CurrentOrder);
        SetTargetReach();
        m_StepQueue.Clear(true);
        TakeOrder(pCopy, true);
        // Cleared only after TakeOrder, since that call can set the flag again; cleared earlier,
        // it could stay set and cause another repeat.
        m_bRepeatLastOrder = false;
        m_bHoldActive = false;
        m_nHoldPasses = 0;
        return;
    }
    const int nOrder = m_CurrentOrder.m_nType;
    // The type to rest in: 2048 keeps itself, 2 and 131072 rest as 2, and others such as 4 or 256
    // rest as 8.
    const int nRest = nOrder == 2048 ? 2048 : ((nOrder & (2 | 131072)) != 0 ? 2 : 8);
    if (m_Action.m_nType == nRest) {
        // m_bIdle makes this happen once per rest: the division is told on the first dry call, and
        // StartFirstStep resets the flag when a new step begins.
        if (!m_bIdle) {
            m_bIdle = true;
            if (m_pDivision != nullptr) m_pDivision->CheckLegDone();
        }
    } else {
        m_Action.m_nType = nRest;
        auto pRest = new COrder();
        m_Action.FillOrder(*pRest);
        if (pRest->m_nFormationId <= 0 && m_pFormation != nullptr) pRest->m_nFormationId = m_pFormation->m_nId;
        TakeOrder(pRest, true);
    }
    m_bHoldActive = false;
    m_nHoldPasses = 0;
}

void CBattalion::StartFirstStep()
{
    const COrder& step = *m_StepQueue.GetFirst();
    // The step is a reference into the queue, so the action must take it over before PopFront. The
    // queue must not be empty on entry.
    m_Action.SetFromOrder(step, FindFormation(step.m_nFormationId));
    m_bIdle = false;
    m_StepQueue.PopFront();
    int nBehaviour = 11;
    switch (m_Action.m_nType) {
    case 2: case 65536: case 131072:
        // For these orders kind 5 takes the step into its action, but its units get no orders from
        // it.
        if (m_nKind == 5) return;
        nBehaviour = IsMountedKind() ? 11 : 1;
        break;
    case 4: nBehaviour = IsMountedKind() ? 11 : 2; break;
    case 32: case 256: nBehaviour = 0; break;
    case 2048: nBehaviour = 3; break;
    case 4096: nBehaviour = 5; break;
    default: break;
    }
    if (MayPlaceDirectly()) PlaceUnitsDirectly(nBehaviour);
    else DeployAtDefences(nBehaviour);
}

// Slots are used only with more than 3 units, outside a column and where few defence points lie in
// the way. The garrison's division 0 tolerates 10 within its own area; others tolerate 3, counted
// in an area widened by 200.
bool CBattalion::MayPlaceDirectly() const
{
    if ((m_pDivision != nullptr && m_pDivision->m_bColumn) || m_nUnitsInPlay <= 3) return false;
    if (m_pBattlefield == nullptr) return true;
    const CTerrainList& obstacles = m_pBattlefield->GetCategoryList(TERRAIN_LIST_OBSTACLES);
    CRect area = GetBattalionConcentrationRect();
    if (m_nDivisionNo == 0 && m_pArmy != nullptr && m_pArmy->m_bCastleGarrison)
        return obstacles.CountDefencePointsInRect(area) <= 10;
    area.Inflate(200, 200);
    return obstacles.CountDefencePointsInRect(area) <= 3;
}

void CBattalion::PlaceUnitsDirectly(int nBehaviour)
{
    const float fScale = static_cast<float>(GetFormationScale());
    const CBattFormation* pFormation = m_Action.m_pFormation;
    for (CUnit* pUnit : m_Units) {
        if (pUnit->m_bRouted) continue;
        CPt2i point = m_Action.GetPosition();
        COrientation facing = m_Action.m_Facing;
        const int nSlot = pUnit->m_nIndex;
        if (pFormation != nullptr && nSlot >= 0 && nSlot < CBattFormation::SLOT_COUNT) {
            point = point + pFormation->GetSlotOffset(nSlot, m_Action.m_Facing, fScale);
            facing = m_Action.m_Facing + pFormation->GetSlotFacing(nSlot);
        }
        // The hold of 10 becomes the unit's m_nBusyTicks, and while that is above zero HoldMelee
        // leaves the unit alone.
        GiveOrderToUnit(*pUnit, new COrder(nBehaviour, point, -1, facing), true, UNIT_HOLD);
    }
}

void CBattalion::DeployAtDefences(int nBehaviour)
{
    // Kept between calls so that a deployment allocates only while the lists grow.
    static CTerrainList s_Structures;
    static CPt2iList s_Points;
    s_Structures.Clear();
    s_Points.clear();
    const CPt2i target = m_Action.GetPosition();
    m_bManningDefences = false;
    const bool bDefence = m_dEnemyPressure <= 0.25 && m_pArmy != nullptr && m_pArmy->m_bCastleGarrison &&
                          m_pDivision != nullptr && (m_pDivision->GetOrderType() & (128 | 512)) != 0;
    if (bDefence && m_pBattlefield != nullptr) {
        // Half the side of the search square: a reach of 312 gives 468 each way from the target.
        const int nHalf = 3 * m_nTargetReach / 2;
        m_pBattlefield->CollectObjectsInRect(CRect(target.x - nHalf, target.y - nHalf, target.x + nHalf,
                                                   target.y + nHalf),
                                             s_Structures, DEFENCE_STRUCTURES);
        if (s_Structures.GetCount() > 0) {
            if (IsMountedKind()) {
                const int nMax = m_nDivisionNo == 0 ? 375 : static_cast<int>(2.5 * m_nTargetReach);
                m_pBattlefield->FindBestDefencePoint(m_Action.m_Facing, target, s_Structures, s_Points, nMax,
                                                     MOUNTED_EXCLUDE, true, 1);
            }
            // Also the second try for mounted kinds whose own search above found nothing.
            if (s_Points.empty())
                m_pBattlefield->FindBestDefencePoint(m_Action.m_Facing, target, s_Structures, s_Points,
                                                     2 * m_nTargetReach, FOOT_EXCLUDE, false, 10);
        }
    }
    static std::vector<CPt2i> s_Places;
    s_Places.assign(s_Points.begin(), s_Points.end());
    const int nUnits = m_nUnitsInPlay;
    const int nPoints = static_cast<int>(s_Places.size());
    // Worked out before the list is padded below. 12 points for 5 units give a stride of 2,
    // spreading the units out; 3 points for 7 units give 0, and the list is repeated to 9 entries.
    const int nStride = nUnits > 0 ? nPoints / nUnits : 0;
    if (nPoints > 0) {
        while (static_cast<int>(s_Places.size()) < nUnits)
            for (int i = 0; i < nPoints; ++i) s_Places.push_back(s_Places[static_cast<size_t>(i)]);
        m_bManningDefences = true;
    }
    COrientation facing = m_Action.m_Facing;
    const CTerrain* pNearest = s_Structures.FindNearestWithoutFlags(target, 0);
    if (pNearest != nullptr && MATH_IsWithinDistance(pNearest->GetPosition(), target, NEAR_STRUCTURE))
        facing = pNearest->GetOrientation();
    else
        pNearest = nullptr;
    HandOutDefencePlaces(nBehaviour, facing, pNearest, s_Places, nStride);
}

void CBattalion::HandOutDefencePlaces(int nBehaviour, const COrientation& facing, const CTerrain* pStructure,
                                      const std::vector<CPt2i>& points, int nStride)
{
    const CPt2i target = m_Action.GetPosition();
    const CBattFormation* pColumn = FindFormation(COLUMN_FORMATION_ID);
    const float fScale = static_cast<float>(GetFormationScale());
    int nColumn = 1;
    size_t nPoint = 0;
    for (int nSlot = 0; nSlot < m_nUnitsInPlay; ++nSlot) {
        CUnit* pUnit = m_Units.FindByIndex(nSlot, false, false);
        if (pUnit == nullptr || !pUnit->m_bAlive) continue;
        // The unit in slot 0 stands on the target itself and uses up neither a point nor a column
        // place.
        if (nSlot == 0) {
            if (!pUnit->m_bRouted) GiveOrderToUnit(*pUnit, new COrder(nBehaviour, target, -1, facing), true, UNIT_HOLD);
            continue;
        }
        if (points.empty()) {
            CPt2i place = target;
            COrientation slotFacing = m_Action.m_Facing;
            if (pColumn != nullptr && nColumn < CBattFormation::SLOT_COUNT) {
                place = place + pColumn->GetSlotOffset(nColumn, m_Action.m_Facing, fScale);
                slotFacing = m_Action.m_Facing + pColumn->GetSlotFacing(nColumn);
            }
            // Counts living units and not slots, so the column closes up: if slot 2 is dead, the
            // unit in slot 3 takes column place 2.
            ++nColumn;
            GiveOrderToUnit(*pUnit, new COrder(nBehaviour, place, -1, slotFacing), true, UNIT_HOLD);
            continue;
        }
        if (nPoint >= points.size()) continue;
        const CPt2i place = ScatterDefencePoint(points[nPoint], facing, pStructure);
        // A stride of 0 still has to move on by one. With 3 points repeated to 9, slots 1 to 6
        // take entries 0 to 5, so each point is used twice and only the scatter keeps the pairs
        // apart.
        nPoint += static_cast<size_t>(std::max(1, nStride));
        GiveOrderToUnit(*pUnit, new COrder(nBehaviour, place, -1, facing), true, UNIT_HOLD);
    }
}

bool CBattalion::IsReadyForNextOrder()
{
    int nCounted = 0;
    int nDone = 0;
    int nArrived = 0;
    for (const CUnit* pUnit : m_Units) {
        if (pUnit->m_bRouted && pUnit->m_bBeingRemoved) continue;
        ++nCounted;
        const bool bDone = IsUnitDone(*pUnit);
        nDone += bDone ? 1 : 0;
        nArrived += bDone || MATH_IsWithinDistance(pUnit->GetPosition(), pUnit->m_Order.m_ptTarget, ORDER_NEAR) ? 1 : 0;
    }
    m_bAllUnitsLost = nCounted == 0;
    // Needs one unit completely done and half the counted ones done or within 50 of their target.
    // The half is rounded down, so 3 of 7 are enough. With nobody counted the answer is false, and
    // m_bAllUnitsLost records why.
    return nDone > 0 && nArrived >= nCounted / 2;
}

void CBattalion::FollowUpOrders()
{
    if (!IsReadyForNextOrder()) return;
    // The facing must be brought up to date before TakeOrder, because PlanSteps starts its turns
    // from m_Facing.
    m_Facing = m_Action.m_Facing;
    if (m_Action.m_pFormation != nullptr) m_pFormation = m_Action.m_pFormation;
    TakeOrder(nullptr, false);
}

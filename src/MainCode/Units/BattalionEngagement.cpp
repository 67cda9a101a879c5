// CBattalion: the engagement steps: zone attacks, the close fight, advance, push, hold, rally, and the passes
// that send single units against enemy leaders and into attacks under way.
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

// Turns the enemies noted in the battalion's zones into orders for single units or for the
// battalion as a whole. The zone attacks and the close fight settle on one part of a zone by its
// enemy count and let each free unit choose a target there. Push, hold and advance instead give
// one battalion order through StartHold, whose m_bHoldActive then shuts off the side and rear
// attacks and any further hold. The passes against leaders and into attacks under way both fill
// m_LeaderScratch afresh, so nothing may be kept in it between them.
constexpr int ORDER_ATTACK = 1;
constexpr int ORDER_TO_SLOT = 11;
constexpr int ORDER_RALLY = 13;
constexpr int BATTALION_PUSH = 4;
constexpr int BATTALION_HOLD = 32;
constexpr int BATTALION_ENGAGEMENT_SCATTER = 100;
// How far a unit may stand from its slot before the close fight calls it back.
constexpr int FORMATION_SLACK = 60;
constexpr int RALLY_NEAR = 120;
constexpr int RALLY_BUSY = 80;
constexpr int FEW_UNITS = 4;
constexpr int LEADER_REACH = 150;
constexpr int ENEMY_LEADER_REACH = 200;
constexpr int JOIN_ATTACKERS = 3;
// Action types in which a battalion goes for enemy leaders.
constexpr int LEADER_ACTIONS[] = {2, 4, 8, 16, 256, 512, 1024, 2048, 8192, 16384, 65536, 131072};

int RandMain(int nLo, int nHi)
{
    return MATH_RandInt(nLo, nHi, RAND_STREAM_MAIN);
}

// Draws x, then y.
CPt2i Scatter(const CPt2i& point)
{
    // Two statements, because C++ leaves the order of argument evaluation open and the main random
    // stream must be drawn x first.
    const int dx = RandMain(-BATTALION_ENGAGEMENT_SCATTER, BATTALION_ENGAGEMENT_SCATTER);
    const int dy = RandMain(-BATTALION_ENGAGEMENT_SCATTER, BATTALION_ENGAGEMENT_SCATTER);
    return CPt2i(point.x + dx, point.y + dy);
}

bool IsBusy(const CUnit& unit)
{
    return unit.m_nBusyTicks > 0;
}

// It has carried out its order: no waypoint left and no action under way.
bool IsDone(const CUnit& unit)
{
    return !unit.m_Action.m_bStarted && unit.m_OrderQueue.IsEmpty();
}

// Of the action types these steps set, 2 (front), 4 (hold) and 8 (rear) are in the list, while 1,
// 5, 6 and 7 are not.
bool IsLeaderAction(int nType)
{
    for (int n : LEADER_ACTIONS)
        if (n == nType)
            return true;
    return false;
}

bool IsWithin(const CPt2i& a, const CPt2i& b, int nDistance)
{
    return MATH_IsWithinDistance(a, b, nDistance);
}

CRect UnionOfParts(const CRect (&parts)[3])
{
    CRect area = parts[0];
    for (int k = 1; k < 3; ++k)
        area = CRect(std::min(area.left, parts[k].left), std::min(area.top, parts[k].top),
                     std::max(area.right, parts[k].right), std::max(area.bottom, parts[k].bottom));
    return area;
}

CRect ShrunkByThirds(CRect rect)
{
    // Integer thirds: a rectangle from 0 to 90 becomes 30 to 60, so the middle stays where it was.
    const int dx = rect.GetWidth() / 3;
    const int dy = rect.GetHeight() / 3;
    return CRect(rect.left + dx, rect.top + dy, rect.right - dx, rect.bottom - dy);
}

CRect SquareOfSizeAround(const CRect& size, const CPt2i& centre)
{
    const int nLeft = centre.x - size.GetWidth() / 2;
    const int nTop = centre.y - size.GetHeight() / 2;
    return CRect(nLeft, nTop, nLeft + size.GetWidth(), nTop + size.GetHeight());
}

// The mean position of the alive enemies of a zone's three lists, PT2I_NONE without any.
CPt2i ZoneCentre(const CUnitList (&lists)[3])
{
    // The sums are 64-bit so that many large coordinates cannot overflow before the division,
    // which drops the fraction.
    long long nSumX = 0, nSumY = 0;
    int nCount = 0;
    for (const CUnitList& list : lists)
        for (const CUnit* pUnit : list) {
            if (!pUnit->m_bAlive)
                continue;
            nSumX += pUnit->GetPosition().x;
            nSumY += pUnit->GetPosition().y;
            ++nCount;
        }
    if (nCount == 0)
        return PT2I_NONE;
    return CPt2i(static_cast<int>(nSumX / nCount), static_cast<int>(nSumY / nCount));
}

int CountParts(const CUnitList (&lists)[3], int k)
{
    return lists[k].GetSize();
}

} // namespace

int CBattalion::ChooseZonePart(int nZone) const
{
    // The middle part wins unless another holds over 1.3 times the units of the current choice.
    // Counts 10, 8, 11 give part 2, as 11 > 10.4; counts 11, 8, 14 give part 0, as 11 > 10.4 but
    // 14 is not above 14.3. Three empty parts leave 1.
    int nChosen = 1;
    for (int k = 0; k < 3; ++k)
        if (CountParts(m_ZoneUnits[nZone], k) > 1.3 * CountParts(m_ZoneUnits[nZone], nChosen))
            nChosen = k;
    return nChosen;
}

CPt2i CBattalion::FormationPointFor(const CRect& rect, double dScale) const
{
    // A scale of 1.0 gives the centre itself and a larger one a point beyond it: from x = 100
    // towards a centre at 200, 1.3 gives 230.
    const CPt2i centre = rect.GetCenter();
    return CPt2i(m_ptPosition.x + MATH_Round((centre.x - m_ptPosition.x) * dScale),
                 m_ptPosition.y + MATH_Round((centre.y - m_ptPosition.y) * dScale));
}

CRect CBattalion::GetFrontZoneArea() const
{
    return UnionOfParts(m_ZoneRects[0]);
}

CRect CBattalion::GetFarZoneArea() const
{
    return UnionOfParts(m_ZoneRects[3]);
}

namespace {

// The zone attacks: zone, whether the target point is scattered, the action type set afterwards.
struct SZoneAttack {
    int nZone;
    bool bScatter;
    int nActionType;
};

// The left attack alone aims at the target's exact position; the others spread their units around
// it.
constexpr SZoneAttack ATTACK_FRONT{0, true, 2};
constexpr SZoneAttack ATTACK_LEFT{4, false, 7};
constexpr SZoneAttack ATTACK_RIGHT{5, true, 6};
constexpr SZoneAttack ATTACK_REAR{2, true, 8};

} // namespace

// Unlike the side and rear attacks, this one goes ahead during a hold, and AdvanceOnEnemy falls
// back on it for a battalion in column or on defences.
void CBattalion::AttackFront()
{
    AttackZone(ATTACK_FRONT.nZone, ATTACK_FRONT.bScatter, ATTACK_FRONT.nActionType);
}

void CBattalion::AttackLeft()
{
    if (!m_bHoldActive)
        AttackZone(ATTACK_LEFT.nZone, ATTACK_LEFT.bScatter, ATTACK_LEFT.nActionType);
}

void CBattalion::AttackRight()
{
    if (!m_bHoldActive)
        AttackZone(ATTACK_RIGHT.nZone, ATTACK_RIGHT.bScatter, ATTACK_RIGHT.nActionType);
}

void CBattalion::AttackRear()
{
    if (!m_bHoldActive)
        AttackZone(ATTACK_REAR.nZone, ATTACK_REAR.bScatter, ATTACK_REAR.nActionType);
}

// The result is handed to ChooseTargetInRect as its last argument; a battalion without a division
// counts as not in column.
bool CBattalion::MayPickFreely() const
{
    return !(m_pDivision && m_pDivision->m_bColumn) && !m_bManningDefences;
}

void CBattalion::SendToAttack(CUnit& unit, const CUnit& target, bool bScatter)
{
    // Scatter moves only the point the unit walks to. The facing is still taken towards the
    // target's real position.
    const CPt2i at = bScatter ? Scatter(target.GetPosition()) : target.GetPosition();
    const COrientation facing = MATH_GetOrientation(unit.GetPosition(), target.GetPosition());
    GiveOrderToUnit(unit, new COrder(ORDER_ATTACK, at, -1, facing), false, 0);
}

void CBattalion::AttackZone(int nZone, bool bScatter, int nActionType)
{
    const int j = ChooseZonePart(nZone);
    // The distance check applies only once the battalion has reached its target. Leaving here also
    // leaves the action type as it was.
    if (m_bTargetReached && IsBeyondReach(m_ZoneRects[nZone][j].GetCenter(), -100))
        return;
    const bool bFree = MayPickFreely();
    for (CUnit* pUnit : m_Units) {
        if (!pUnit->m_bActive || IsBusy(*pUnit))
            continue;
        const CUnit* pTarget = pUnit->ChooseTargetInRect(m_ZoneRects[nZone][j], m_ZoneUnits[nZone][j], bFree);
        if (pTarget)
            SendToAttack(*pUnit, *pTarget, bScatter);
    }
    // Set even when no unit found a target, since later passes such as AttackEnemyLeaders go by
    // this type.
    m_Action.m_nType = nActionType;
}

// Works like AttackZone on zone 1, but has no reach check and gives units without a target
// something to do, so that they close up instead of standing idle.
void CBattalion::FightAtClose()
{
    const int j = ChooseZonePart(1);
    const bool bFree = MayPickFreely();
    for (CUnit* pUnit : m_Units) {
        if (!pUnit->m_bActive || IsBusy(*pUnit))
            continue;
        const CUnit* pTarget = pUnit->ChooseTargetInRect(m_ZoneRects[1][j], m_ZoneUnits[1][j], bFree);
        if (pTarget)
            SendToAttack(*pUnit, *pTarget, true);
        else
            RallyOrReturn(*pUnit);
    }
    m_Action.m_nType = 5;
}

void CBattalion::RallyOrReturn(CUnit& unit)
{
    // With fewer than four units left the formation no longer matters and the survivors gather on
    // their leader.
    if (m_Units.GetCount(true, true, -1) < FEW_UNITS) {
        RallyOnLeader(unit);
        return;
    }
    // Slots exist only for indexes 0 to SLOT_COUNT - 1. CountCasualty renumbers the unrouted units
    // from 0, so the rest move up into the slots of the lost.
    if (m_pFormation == nullptr || unit.m_nIndex < 0 || unit.m_nIndex >= CBattFormation::SLOT_COUNT)
        return;
    const CPt2i slot =
        m_ptPosition + m_pFormation->GetSlotOffset(unit.m_nIndex, m_Facing, static_cast<float>(GetFormationScale()));
    // The slack keeps units near their slot from getting a fresh order on every pass.
    if (!IsWithin(unit.GetPosition(), slot, FORMATION_SLACK))
        GiveOrderToUnit(unit, new COrder(ORDER_TO_SLOT, slot, -1, m_Facing), false, 0);
}

void CBattalion::RallyOnLeader(CUnit& unit)
{
    const CPt2i leader = GetLeaderPosition();
    // Leading figures stay, and without a leader on the field there is no one to rally on.
    if (unit.IsLeader() || leader == PT2I_NONE || IsWithin(unit.GetPosition(), leader, RALLY_NEAR))
        return;
    // Each axis is 50 to 100 away from the leader on a random side, so nobody is sent onto the
    // leader's own spot. The side is drawn before the distance.
    auto offset = [] { return RandMain(0, 1) == 1 ? RandMain(50, 100) : RandMain(-100, -50); };
    const int dx = offset();
    const int dy = offset();
    GiveOrderToUnit(unit, new COrder(ORDER_RALLY, CPt2i(leader.x + dx, leader.y + dy), -1, m_Facing), false, 0);
    // Being busy keeps the close fight, the zone attacks and JoinAttacks from giving the unit
    // another order while it gathers.
    unit.m_nBusyTicks = RALLY_BUSY;
}

int CBattalion::CurrentFormationId() const
{
    return m_pFormation ? m_pFormation->GetID() : 1;
}

// Clears the waiting orders before taking the new one, then marks the hold. Callers test
// m_bHoldActive first, since a second call would replace the order and restart the pass count.
void CBattalion::StartHold(int nOrderType, const CPt2i& point, const COrientation& facing, int nPasses)
{
    m_IncomingOrders.Clear(true);
    TakeOrder(new COrder(nOrderType, point, CurrentFormationId(), facing), true);
    m_bRepeatLastOrder = true;
    m_bHoldActive = true;
    m_nHoldPasses = nPasses;
}

void CBattalion::HoldAt(const CPt2i& point)
{
    if (m_bHoldActive)
        return;
    StartHold(BATTALION_HOLD, point, m_Facing, 100);
    m_Action.m_nType = 4;
}

void CBattalion::PushIntoFront()
{
    if (m_bHoldActive)
        return;
    // Aims at the mean position of the enemies in the front zone, or at the middle of that zone
    // when none of them is alive.
    const CPt2i nearCentre = ZoneCentre(m_ZoneUnits[0]);
    const CRect area = nearCentre != PT2I_NONE ? SquareOfSizeAround(GetBattalionConcentrationRect(), nearCentre)
                                               : ShrunkByThirds(GetFrontZoneArea());
    const CPt2i point = FormationPointFor(area, 1.0);
    if (m_bTargetReached && IsBeyondReach(point, -100))
        return;
    StartHold(BATTALION_PUSH, point, m_Facing, 80);
}

// Returns true only when the advance order was really given. A battalion in column or on defences
// attacks to its front instead and still returns false.
bool CBattalion::AdvanceOnEnemy()
{
    if ((m_pDivision && m_pDivision->m_bColumn) || m_bManningDefences) {
        AttackFront();
        return false;
    }
    // Tired or shaken battalions stay put: a mean fatigue of 6000 and a mean morale of 700 still
    // pass, 6001 or 699 do not.
    if (m_bHoldActive || IsEnemyClose() || GetMeanFatigue() > 6000 || GetMeanMorale() < 700 || !m_bMayAdvance)
        return false;
    const CPt2i farCentre = ZoneCentre(m_ZoneUnits[3]);
    const CPt2i nearCentre = ZoneCentre(m_ZoneUnits[0]);
    CPt2i point;
    if (farCentre != PT2I_NONE) {
        // The far enemies come first, and the point lies 30 percent beyond their centre. Near
        // enemies are aimed at directly.
        point = FormationPointFor(SquareOfSizeAround(GetBattalionConcentrationRect(), farCentre), 1.3);
    } else if (nearCentre != PT2I_NONE) {
        point = nearCentre;
    } else {
        LOG_Write(LOG_LEVEL_WARNING,
                  "We see the enemy, but can't locate their concentration point.\n Army%d, Div%d, Batt%d", m_nArmyNo,
                  m_nDivisionNo, m_nBattalionNo);
        point = FormationPointFor(ShrunkByThirds(GetFarZoneArea()), 1.0);
    }
    if (m_bTargetReached && IsBeyondReach(point, -100))
        return false;
    // A formation found here means that m_pDivision is set, which the slot check and the facing
    // below rely on.
    const CDivFormation* pDivFormation = m_pDivision ? m_pDivision->m_pFormation : nullptr;
    // Where the battalion has a slot in the division's formation, it advances only while facing
    // the way that slot faces. A number outside the slots skips the check.
    if (pDivFormation && m_nBattalionNo >= 0 && m_nBattalionNo < CDivFormation::SLOT_COUNT &&
        !m_Facing.IsSameDirection(pDivFormation->GetSlotFacing(m_nBattalionNo, m_pDivision->GetFacing())))
        return false;
    const int nDivFormation = pDivFormation ? pDivFormation->GetID() : -1;
    // Without a formation the ID is -1, so m_pDivision is read only when it is known to exist.
    const COrientation facing = nDivFormation == -999 || nDivFormation == 8 ? m_pDivision->GetFacing() : m_Facing;
    StartHold(BATTALION_PUSH, point, facing, 300);
    m_Action.m_nType = 1;
    return true;
}

void CBattalion::AttackEnemyLeaders()
{
    if (IsMountedKind() || m_pArmy == nullptr || !IsLeaderAction(m_Action.m_nType) || !MayEngage() ||
        m_CurrentOrder.m_nType == 2048)
        return;
    m_LeaderScratch.Clear();
    // The static list is shared by all battalions and keeps its contents between calls, so it must
    // be cleared before each use.
    static CDivList enemies;
    enemies.Clear();
    m_pArmy->GetEnemyDivisions(enemies);
    enemies.CollectLeadersNear(m_ptPosition, ENEMY_LEADER_REACH, m_LeaderScratch);
    for (CUnit* pLeader : m_LeaderScratch) {
        // Each leader is to have five attackers: with three on him already two more are wanted,
        // with five or more none.
        const int nNeeded = 5 - pLeader->m_FirstAttackers.GetSize();
        if (nNeeded > 0)
            SendAgainstLeader(*pLeader, nNeeded, false);
    }
}

// Gathers units in list order, keeps them sorted by distance and then sends them all. With
// bGeneral set, as AttackEnemyGeneral calls it, busy units may be taken too.
void CBattalion::SendAgainstLeader(CUnit& leader, int nNeeded, bool bGeneral)
{
    // The chosen units, nearest to the leader first (equal distances keep the earlier unit).
    CUnit* apChosen[CBattFormation::SLOT_COUNT + 1] = {};
    long long anSquared[CBattFormation::SLOT_COUNT + 1] = {};
    int nChosen = 0;
    for (CUnit* pUnit : m_Units) {
        // The last test keeps nChosen within the arrays, which have SLOT_COUNT + 1 places.
        if (nChosen > nNeeded || (bGeneral && nNeeded < 1) || nChosen > CBattFormation::SLOT_COUNT)
            break;
        const CAttackableObj* pTarget = pUnit->m_Action.m_pTarget;
        if (pUnit->m_bRouted || pUnit->m_bEngaged || pTarget != nullptr || (!bGeneral && IsBusy(*pUnit))) {
            // A unit passed over because it already goes for this leader fills one of the wanted
            // places.
            nNeeded -= pTarget == &leader ? 1 : 0;
            continue;
        }
        // The place the unit is ordered to must be near the leader as well, so that one only
        // passing by is not drawn off its way.
        if (!IsWithin(pUnit->GetPosition(), leader.GetPosition(), LEADER_REACH) ||
            !IsWithin(pUnit->m_Order.m_ptTarget, leader.GetPosition(), LEADER_REACH))
            continue;
        const long long nSquared = MATH_SquaredDistance(pUnit->GetPosition(), leader.GetPosition());
        int i = nChosen++;
        for (; i > 0 && anSquared[i - 1] > nSquared; --i) {
            apChosen[i] = apChosen[i - 1];
            anSquared[i] = anSquared[i - 1];
        }
        apChosen[i] = pUnit;
        anSquared[i] = nSquared;
    }
    for (int i = 0; i < nChosen; ++i)
        SendToAttack(*apChosen[i], leader, false);
}

// Fills the list with the enemies under attack and returns their number per unrouted unit. An
// enemy counts once however many units strike it: ten unrouted units with six of them on four
// enemies give 0.4.
double CBattalion::GetAttackedEnemies(CUnitList& list) const
{
    list.Clear();
    int nUnrouted = 0, nAttacking = 0;
    for (const CUnit* pUnit : m_Units) {
        if (pUnit->m_bRouted)
            continue;
        ++nUnrouted;
        CUnit* pTarget = pUnit->m_Action.GetTargetUnit();
        // Contains keeps the list free of duplicates. Enemies with 20 hit points or less are left
        // out, as they need no more attackers.
        if (pTarget == nullptr || m_pArmy == nullptr ||
            m_pArmy->GetRelation(pTarget->m_nArmySlot) != CArmy::RELATION_ENEMY || !pTarget->m_bEngaged ||
            pTarget->m_nHitPoints <= 20 || pTarget->m_bRouted || list.Contains(pTarget))
            continue;
        list.Add(pTarget);
        ++nAttacking;
    }
    return nUnrouted == 0 ? 0.0 : static_cast<double>(nAttacking) / nUnrouted;
}

// Sends idle units to enemies the battalion is already fighting, but only once these number at
// least three for every ten unrouted units.
void CBattalion::JoinAttacks()
{
    if (IsMountedKind() || m_pDivision == nullptr)
        return;
    const int nOrder = m_pDivision->GetOrderType();
    if (nOrder == 128 || nOrder == 64 || nOrder == 256)
        return;
    if (GetAttackedEnemies(m_LeaderScratch) < 0.3 || m_LeaderScratch.GetSize() == 0)
        return;
    for (CUnit* pUnit : m_Units) {
        // Only units that have finished their order are taken, so this pass breaks off no march or
        // attack.
        if (!pUnit->m_bActive || IsBusy(*pUnit) || !IsDone(*pUnit))
            continue;
        CUnit* pEnemy =
            m_LeaderScratch.FindNearestFreeTarget(pUnit->GetPosition(), m_nTargetReach, JOIN_ATTACKERS, true, CRect());
        if (pEnemy == nullptr) {
            RallyOrReturn(*pUnit);
            continue;
        }
        // An enemy leaves the list once a unit is sent to it, so each gets at most one more
        // attacker in a pass. Units that find no target then rally or return to their slot.
        m_LeaderScratch.Remove(pEnemy);
        SendToAttack(*pUnit, *pEnemy, true);
    }
}

// CUnit: the siege behaviours: striking a gate, setting a ladder against a wall and climbing a raised ladder.
#include <algorithm>
#include <cmath>
#include <memory>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainList.h"
#include "MainCode/Battlefield/TerrainState.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/UnitLadder.h"
#include "MainCode/Units/battalion.h"
#include "Math/Degrees.h"
#include "Math/MathUtil.h"

namespace {

// The length of a raised ladder.
constexpr double LADDER_LENGTH = 164.0;
constexpr long long NEAREST_LIMIT_SQ = 1000000;
// The order that sends a unit to set its ladder against a wall.
constexpr int LADDER_ORDER = 18;

// The gates near a unit; kept between steps so that a step allocates nothing once warm.
CTerrainList& GateScratch()
{
    static CTerrainList list;
    return list;
}

// The structure of the field with a bit of the mask nearest to the point by position, closer than 1000;
// with nState >= 0 only those in that current state.
CTerrain* FindNearestOnField(const CBattlefield& field, const CPt2i& point, unsigned nMask, int nState)
{
    CTerrain* pBest = nullptr;
    long long nBest = NEAREST_LIMIT_SQ;
    for (CTerrain* pTerrain : field.GetStructures()) {
        if (!pTerrain->HasFlag(nMask) || (nState >= 0 && pTerrain->GetCurrentState() != nState)) continue;
        const long long d = MATH_SquaredDistance(point, pTerrain->GetPosition());
        if (d < nBest) {
            nBest = d;
            pBest = pTerrain;
        }
    }
    return pBest;
}

bool IsBroken(const CTerrain& gate) { return gate.GetTargetState() == 3 || gate.GetTargetState() == 4; }

// The collected gate nearest to the point by position and less than 100 from it.
CTerrain* TakeNearestGate(const CTerrainList& gates, const CPt2i& point)
{
    CTerrain* pBest = nullptr;
    long long nBest = 100LL * 100;
    for (CTerrain* pGate : gates) {
        const long long d = MATH_SquaredDistance(point, pGate->GetPosition());
        if (d < nBest) {
            nBest = d;
            pBest = pGate;
        }
    }
    return pBest;
}

// A raised ladder: its foot on the ground, its top leaning on the wall, the height the top stands over the foot.
struct SLadderGeometry {
    CPt2i foot;
    CPt2i top;
    double dRise;
};

SLadderGeometry GetLadderGeometry(const CTerrain& ladder)
{
    const CTerrainState* pRaised = ladder.GetState(1);
    const double t = (pRaised != nullptr ? pRaised->m_fTilt : 0.0f) * MATH_DEG_TO_RAD;
    SLadderGeometry geometry{ladder.GetPosition(), CPt2i(), MATH_Cos(t) * LADDER_LENGTH};
    geometry.top = CPt2i(geometry.foot.x, static_cast<int>(geometry.foot.y - MATH_Sin(t) * LADDER_LENGTH));
    geometry.top.RotateAround(geometry.foot, 180.0 - ladder.GetOrientation().GetAngle(), true);
    return geometry;
}

// Eighths between two compass points, the shorter way round.
int CompassGap(int a, int b)
{
    const int d = std::abs(a - b) % 8;
    return d > 4 ? 8 - d : d;
}

} // namespace

int CUnit::GetEffectiveMorale() const
{
    return static_cast<int>((m_pArmy != nullptr ? m_pArmy->m_dMoraleBonus : 0.0) + m_dMorale);
}

bool CUnit::FindGateToAttack()
{
    CTerrainList& gates = GateScratch();
    gates.Clear();
    if (m_pBattlefield != nullptr)
        m_pBattlefield->CollectObjectsInRect(
            CRect(m_ptPosition.x - 200, m_ptPosition.y - 200, m_ptPosition.x + 200, m_ptPosition.y + 200), gates,
            TERRAIN_GATE);
    CTerrain* pGate = TakeNearestGate(gates, m_ptPosition);
    while (pGate != nullptr && IsBroken(*pGate) && gates.GetCount() > 1) {
        gates.Remove(pGate, false);
        pGate = TakeNearestGate(gates, m_ptPosition);
    }
    gates.Clear();
    if (pGate == nullptr) return false;
    m_pGoal = pGate;
    m_ptGoal = pGate->GetRandomAttackPoint();
    return true;
}

void CUnit::BHVR_AttackGate()
{
    ChangeMorale(3.0);
    if (GetEffectiveMorale() < 800) ChangeMorale(2.0);
    auto* pGate = static_cast<CTerrain*>(m_pGoal);
    if (pGate != nullptr && IsBroken(*pGate)) {
        StartNextOrder();
        return;
    }
    if (pGate == nullptr) {
        if (!FindGateToAttack()) {
            StartNextOrder();
            return;
        }
        pGate = static_cast<CTerrain*>(m_pGoal);
    }
    const int d = MATH_GetPointDistance(m_ptPosition, m_ptGoal);
    const bool bClose = m_bCloseToEnemies || (d <= 500 && !IsBroken(*pGate));
    UpdateSpeed(bClose ? 0.75 : 0.825);
    if (d > 100) {
        SetAction(bClose ? 1 : 0, 0, m_ptGoal, false);
        return;
    }
    const int nRange = IsMissileType() ? 7 : 5;
    m_ArrivalFacing = pGate->GetOrientation().GetOpposite();
    if (!IsFacing(m_ArrivalFacing)) return;
    // The striker stands: an action under way would walk it off to its action point and turn it from the gate.
    SetActionFlags(false, true, 1);
    SetAnimRange(nRange);
    AddFatigue(4);
    const int r = RandInt(m_nAnimRanges[2 * nRange], m_nAnimRanges[2 * nRange + 1]);
    if (r != m_nAnimFrame) return;
    // The blow is frontal when the unit strikes within one compass point of the gate's own facing,
    // counted round the compass (7 and 0 are neighbours).
    const int c1 = pGate->GetOrientation().GetCompass8();
    const int c2 = MATH_GetOrientation(m_ptPosition, pGate->GetPosition()).GetCompass8();
    pGate->TakeDamage(CompassGap(c1, c2) <= 1 ? 50 : 5, this);
    if (IsBroken(*pGate) && m_pBattalion != nullptr && m_pBattalion->m_nGatesBroken <= 0)
        ++m_pBattalion->m_nGatesBroken;
}

bool CUnit::FindLadderSpot(const CPt2i& from, CTerrain*& pWall, CPt2i& spot) const
{
    pWall = m_pBattlefield != nullptr ? FindNearestOnField(*m_pBattlefield, from, TERRAIN_LADDER_WALL, -1) : nullptr;
    return pWall != nullptr && m_pLadder != nullptr &&
           pWall->FindFreeAttackPoint(from, spot, 500LL * 500, TERRAIN_LADDER_WALL);
}

void CUnit::BHVR_PlaceLadder()
{
    if (m_pLadder != nullptr && m_pLadder->GetCurrentState() == 1) m_nStructureFlags &= ~UNIT_RAISES_LADDER;
    // The spot is looked for where the ladder order sends the carrier: its queue then holds only the waypoints of
    // the way there, and a waypoint may pass near another wall, or near none. Without a ladder order under way,
    // the next order queued tells where the unit is going, or else its action point.
    const COrder* pFirst = m_OrderQueue.GetFirst();
    const CPt2i target = m_Order.m_nType == LADDER_ORDER ? m_Order.m_ptTarget
                         : pFirst != nullptr         ? pFirst->m_ptTarget
                                                     : m_Action.m_ptPosition;
    CTerrain* pWall = nullptr;
    CPt2i spot;
    if (!FindLadderSpot(target, pWall, spot) && !FindLadderSpot(m_ptPosition, pWall, spot)) {
        StartNextOrder();
        return;
    }
    const bool bClose = m_bCloseToEnemies;
    UpdateSpeed(bClose ? 0.75 : 0.825);
    if (MATH_GetPointDistance(m_ptPosition, spot) > 100) {
        // The unit walks to its action point: at the end of one leg of its way it takes the next one queued, and
        // after the last it walks on to the spot itself.
        if (IsAtActionPoint(true, false)) {
            if (!m_OrderQueue.IsEmpty()) {
                StartNextOrder();
                return;
            }
            m_Action.m_ptPosition = spot;
        }
        SetAction(bClose ? 1 : 0, 0, m_Action.m_ptPosition, false);
        return;
    }
    if (m_pLadder->GetCurrentState() != 0 || (m_nStructureFlags & UNIT_RAISES_LADDER) != 0) return;
    m_nStructureFlags |= UNIT_RAISES_LADDER;
    m_pLadder->SetPosition(spot);
    m_pLadder->SetOrientation(pWall->GetOrientation());
    const float fAngle = m_pLadder->GetOrientation().GetAngle();
    m_pLadder->SetStateSwing(0, fAngle);
    m_pLadder->SetStateSwing(1, fAngle);
    if (!pWall->m_aPointLists[3].Contains(spot)) pWall->m_aPointLists[3].push_back(spot);
}

void CUnit::MountLadder(CTerrain& ladder, const CPt2i& foot, const CPt2i& top)
{
    m_nStructureFlags |= UNIT_CLIMBING;
    ladder.m_pOperator = this;
    m_pLadder = &ladder;
    SetPosition(CVector2D(foot), true, false);
    COrientation facing;
    facing.SetAngle(ladder.GetOrientation().GetAngle() - 180.0f);
    SetFacingAngle(facing.GetAngle());
    UpdateSpeed(0.0);
    // The climb is the unit's order at once, to the top itself: the battalion's way of ordering its units would move
    // the target off the wall to free ground and turn it toward the battalion's front, and would hold the order back
    // from a unit already on a ladder. The way up is the ladder, straight to its top: no path over the ground's
    // cells leads there, the top lying on the wall's.
    // The battalion orders no unit that is raising a ladder or recovering.
    if (m_pBattalion != nullptr && m_nRecoverTicks == 0 && (m_nStructureFlags & UNIT_RAISES_LADDER) == 0) {
        m_Order = COrder(19, top, -1, MATH_GetOrientation(m_ptPosition, top));
        m_OrderQueue.Clear(true);
        m_OrderQueue.PushBack(new COrder(&m_Order));
        StartNextOrder();
        m_nBusyTicks = 50;
    }
    m_nRecoverTicks = -1;
}

void CUnit::LeaveLadderOntoWall(const CTerrain* pWall)
{
    const CPt2i approach = GetStructureApproachPoint(pWall);
    const CPt2i free = m_pBattlefield != nullptr ? m_pBattlefield->FindFreePoint(approach, this, 10000, true) : approach;
    SetPosition(CVector2D(free == PT2I_NONE ? approach : free), true, false);
    m_nStructureFlags = (m_nStructureFlags & ~UNIT_CLIMBING) | UNIT_UPPER_LEVEL;
    SetActionType(1);
    m_bActNow = true;
    m_bAltitudeDirty = true;
    m_nRecoverTicks = 0;
    m_nPathFailures = 0;
    m_OrderQueue.Clear(true);
    m_bNeedsOrder = false;
    StartNextOrder();
}

double UNIT_GetLadderClimbHeight(const CBattlefield* pField, const CTerrain& ladder, const CPt2i& point)
{
    const SLadderGeometry geometry = GetLadderGeometry(ladder);
    const double dGround = pField != nullptr ? pField->GetAltitude(geometry.foot, true, false, nullptr) : 0.0;
    // How far up the point has come: its way from the foot measured along the ladder's run to the top.
    const double dx = geometry.top.x - geometry.foot.x;
    const double dy = geometry.top.y - geometry.foot.y;
    const double dRun = dx * dx + dy * dy;
    if (dRun <= 0.0) return dGround;
    const double dAlong = ((point.x - geometry.foot.x) * dx + (point.y - geometry.foot.y) * dy) / dRun;
    return dGround + std::clamp(dAlong, 0.0, 1.0) * geometry.dRise;
}

void CUnit::BHVR_ClimbLadder()
{
    if (IsMountedType() || m_nHitPoints <= 0 || m_pBattlefield == nullptr) return;
    if (GetEffectiveMorale() < 800) ChangeMorale(2.0);
    CTerrain* pLadder = FindNearestOnField(*m_pBattlefield, m_ptPosition, TERRAIN_LADDER, 1);
    if (pLadder == nullptr || pLadder->GetTargetState() != 1) {
        StartNextOrder();
        return;
    }
    const CTerrain* pWall = FindNearestOnField(*m_pBattlefield, pLadder->GetPosition(), TERRAIN_LADDER_WALL, -1);
    if (pWall == nullptr) return;
    const SLadderGeometry geometry = GetLadderGeometry(*pLadder);
    const CPt2i& foot = geometry.foot;
    const CPt2i& top = geometry.top;
    const CTerrainState* pRaised = pLadder->GetState(1);
    const double t = (pRaised != nullptr ? pRaised->m_fTilt : 0.0f) * MATH_DEG_TO_RAD;
    const double dGround = m_pBattlefield->GetAltitude(foot, true, false, nullptr);
    const int h = static_cast<int>(std::fabs(m_dHeight - (dGround + geometry.dRise)));
    const int nReach = std::max(static_cast<int>(MATH_Cos(t) * 16.0), m_nMeleeReach);
    const bool bTaken = pLadder->m_pOperator != nullptr && pLadder->m_pOperator != this;
    const bool bClimbing = (m_nStructureFlags & UNIT_CLIMBING) != 0;
    if (h > nReach) {
        if (!bTaken && !bClimbing && IsAtActionPoint(true, false)) {
            MountLadder(*pLadder, foot, top);
        } else if (bClimbing) {
            UpdateSpeed(GetSpeed() * MATH_Sin(t));
            SetAction(11, 0, top, false);
        } else if (!IsAtActionPoint(true, false)) {
            SetAction(0, 0, foot, false);
        }
        return;
    }
    if (bClimbing) LeaveLadderOntoWall(pWall);
    else if (!IsAtActionPoint(true, false)) SetAction(0, 0, foot, false);
    if (pLadder->m_pOperator == this) pLadder->m_pOperator = nullptr;
}

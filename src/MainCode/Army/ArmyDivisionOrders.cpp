// CArmy: orders to its divisions: the one entry every order passes, the ordered move with its facing, formation,
// scatter and clamp, and the moves against, toward or beside an enemy division.
#include <cmath>
#include <memory>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/DivFormationlist.h"
#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Order.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "Math/Vector2D.h"

namespace {

// Turns the army's intentions into orders for single divisions. The tactical methods pick an enemy
// and work out a target point and facing code, then pass them to OrderDivisionMove, which settles
// facing, formation, scatter, field limits and order type. It hands the finished order to
// GiveOrderToDivision, which may refuse or alter it before the division takes it. Most tactical
// methods act when m_nAITick is a multiple of 4, and the nearest-enemy searches share one static
// list, so one search must end before another starts.
constexpr int ARMY_DIVISION_ORDERS_ORDER_MOVE_NEAR = 1;
constexpr int ARMY_DIVISION_ORDERS_ORDER_MOVE = 2;
constexpr int ARMY_DIVISION_ORDERS_ORDER_STAND = 128;
constexpr int ORDER_RETREAT = 256;
constexpr int ORDER_DEFEND = 512;
constexpr int ARMY_DIVISION_ORDERS_PLAN_ATTACK_MARK = 0x4000;
// Both special codes are negative to stay apart from the ordinary codes, which count eighths of a
// turn from the army's facing.
constexpr int FACE_TARGET = -2;
constexpr int FACE_AWAY_FROM_FLAG = -3;
constexpr int FIELD_MARGIN = 200;
constexpr int SEARCH_LIMIT = 10000;

// The enemy divisions of one search; kept between searches so that they allocate nothing once warm.
CDivList& EnemyScratch()
{
    // The list is cleared and refilled by each search, so nothing may rely on its contents after
    // the next one has begun.
    static CDivList list;
    return list;
}

// The vector scaled to the signed length, each coordinate rounded down; a zero vector stays zero.
CPt2i ScaledFloored(const CPt2i& v, double dLength)
{
    // Floor differs from a plain cast for negative values: -2.5 becomes -3, not -2. Together with
    // ScaledRounded this can move a point by one unit, so the two are not interchangeable.
    CVector2D scaled(v);
    scaled.SetLength(dLength);
    return CPt2i(static_cast<int>(std::floor(scaled.x)), static_cast<int>(std::floor(scaled.y)));
}

// The vector scaled to the signed length, each coordinate rounded.
CPt2i ScaledRounded(const CPt2i& v, double dLength)
{
    CPt2i scaled;
    scaled.SetDirection(v, dLength);
    return scaled;
}

double ArmyDivisionOrdersDistance(const CPt2i& a, const CPt2i& b) { return std::sqrt(static_cast<double>(MATH_SquaredDistance(a, b))); }

// A coordinate below 0 goes to the margin, one beyond the extent less the margin to that; the rest stay.
int ClampCoordinate(int n, int nExtent)
{
    // With an extent of 4000, -5 becomes 200 and 3900 becomes 3800, while 150 stays 150, because
    // the lower margin applies to negative values alone.
    if (n < 0) return FIELD_MARGIN;
    if (n > nExtent - FIELD_MARGIN) return nExtent - FIELD_MARGIN;
    return n;
}

// The 16-point sector of an angle in degrees: round(a / 22.5) modulo 16.
int Sector16(float fDegrees)
{
    COrientation angle;
    angle.SetAngle(fDegrees);
    return angle.GetCompass16();
}

} // namespace

// Takes ownership of pOrder in every case. Passing null with bClearIncoming set empties the
// incoming orders and does nothing else.
void CArmy::GiveOrderToDivision(CDivision& division, COrder* pOrder, bool bClearIncoming, bool bClearPending,
                                bool bUrgent)
{
    // Holding the order here means each early return below deletes it.
    std::unique_ptr<COrder> pOwned(pOrder);
    // Comes before the refusal tests, so even a division that takes no further orders loses its
    // incoming ones.
    if (bClearIncoming) division.m_IncomingOrders.Clear(true);
    if (pOwned == nullptr) return;
    // A retreating division (its type, the action it carries out once it has one) takes no further orders.
    if (division.m_bRouted || division.m_nSpecialState != -1 || division.GetType() == ORDER_RETREAT) return;
    // In an army without m_bHuman, a class 2 division told to stand defends instead.
    if (!m_bHuman && pOwned->m_nType == ARMY_DIVISION_ORDERS_ORDER_STAND && division.m_nClass == 2) pOwned->m_nType = ORDER_DEFEND;
    // The target is moved to a free point before the order is copied into the action below, so
    // both carry the same point.
    if (m_pBattlefield != nullptr)
        pOwned->SetTarget(m_pBattlefield->GetFreePointNear(pOwned->m_ptTarget, SEARCH_LIMIT));
    // A division without an action starts on this order at once. The copy must be made before
    // release() gives the order away in TakeOrder.
    if (division.m_Action.m_nType == -1) {
        division.m_Action.SetFromOrder(*pOwned);
        division.m_Action.m_pFormation = division.m_pFormation;
    }
    division.TakeOrder(pOwned.release(), bClearPending, bUrgent);
    ++m_nOrdersTaken;
}

COrientation CArmy::GetOrderFacing(const CDivision& division, const CPt2i& target, int nFacingCode) const
{
    COrientation facing;
    // Ordinary codes are relative to the army: code 2 with the army at 90 degrees gives 2 * 45 +
    // 90 = 180. The flag code looks from the flag to the division, so the division faces outward.
    if (nFacingCode == FACE_TARGET)
        facing.SetFromPoints(division.GetPosition(), target);
    else if (nFacingCode == FACE_AWAY_FROM_FLAG)
        facing.SetFromPoints(GetFlagPosition(PT2I_NONE, false), division.GetPosition());
    else
        facing.SetAngle(static_cast<float>(nFacingCode) * 45.0f + m_Facing.GetAngle());
    return facing;
}

int CArmy::GetOrderFormationId(const CDivision& division, int nOrderType, bool bPickFormation) const
{
    // A new formation is looked up when the order type differs from the division's present type.
    // Without a list or a match the division keeps the formation it has.
    if (bPickFormation && division.GetType() != nOrderType && division.m_pFormationList != nullptr)
        if (const CDivFormation* pPicked = division.m_pFormationList->PickByConditionMask(nOrderType))
            return pPicked->GetID();
    return division.GetFormationId();
}

void CArmy::OrderDivisionMove(CDivision* pDivision, int nOrderType, const CPt2i& target, int nPlanFlags,
                              int nFacingCode, bool bPickFormation, int nHoldTicks, int nScatter)
{
    if (pDivision == nullptr) return;
    CDivision& division = *pDivision;
    // Facing is taken from the unscattered, unclamped target, so the random offset does not turn
    // the division.
    const COrientation facing = GetOrderFacing(division, target, nFacingCode);
    const int nFormationId = GetOrderFormationId(division, nOrderType, bPickFormation);
    CPt2i point = target;
    // Scatter is applied before the clamp, so a point thrown past the edge still comes back
    // inside. A scatter of 0 draws no random numbers.
    if (nScatter != 0) {
        // The x offset is drawn before the y offset from the shared stream; swapping or dropping a
        // draw changes the results that follow it.
        const int dx = MATH_RandInt(-nScatter, nScatter, RAND_STREAM_MAIN);
        const int dy = MATH_RandInt(-nScatter, nScatter, RAND_STREAM_MAIN);
        point = point + CPt2i(dx, dy);
    }
    if (m_pBattlefield != nullptr)
        point = CPt2i(ClampCoordinate(point.x, m_pBattlefield->GetWidth()),
                      ClampCoordinate(point.y, m_pBattlefield->GetHeight()));
    int nType = nOrderType;
    // The comparison uses 64-bit squares and is strict: a point 1199 away may keep the near move,
    // one exactly 1200 away gets the ordinary move.
    const long long nNear = 1200LL * 1200;
    if (nType == ARMY_DIVISION_ORDERS_ORDER_MOVE_NEAR &&
        !(division.IsLowTypeAndFresh() && MATH_SquaredDistance(point, division.GetPosition()) < nNear))
        nType = ARMY_DIVISION_ORDERS_ORDER_MOVE;
    // A threatened division told to stand does so where it is instead of marching to the point.
    // This follows the clamp, so its own position is used unchanged here.
    if (nType == ARMY_DIVISION_ORDERS_ORDER_STAND && (division.IsThreatenedNearFront() || division.IsThreatenedInContact()))
        point = division.GetPosition();
    GiveOrderToDivision(division, std::make_unique<COrder>(nType, point, nFormationId, facing).release(), true, true,
                        false);
    // These fields follow the order and replace the earlier values. DeployFlagGuards later reads
    // the plan flags to find its guards, so the caller's flags decide whether a division stays
    // one.
    division.m_nArmyHoldOff = nHoldTicks;
    division.m_bHandsOff = true;
    division.m_bActionDone = false;
    division.m_nPlanFlags = nPlanFlags;
}

void CArmy::OrderDivisionAgainst(CDivision* pOwn, const CDivision* pTarget, int nOrderType)
{
    if (pOwn == nullptr || pTarget == nullptr || m_nAITick % 4 != 0 || !pTarget->m_bInPlay) return;
    OrderDivisionMove(pOwn, nOrderType, pTarget->GetPosition(), ARMY_DIVISION_ORDERS_PLAN_ATTACK_MARK, FACE_TARGET, false, 100, 0);
}

// The result tells whether the case was handled, not whether an order was given. False means a
// missing or routed division or a target outside the watch zone.
bool CArmy::InterceptTowardFlag(CDivision* pOwn, const CDivision* pTarget, int nDistance, int nOrderType,
                                const CRect& attackZone, const CRect& watchZone, int nFacingCode)
{
    if (pOwn == nullptr || pTarget == nullptr || pOwn->m_bRouted || pTarget->m_bRouted) return false;
    // Off-ticks report true before the zones are looked at, so the caller sees the case as taken
    // although nothing was ordered.
    if (m_nAITick % 4 != 0) return true;
    const CPt2i t = pTarget->GetPosition();
    const CPt2i o = pOwn->GetPosition();
    const CPt2i f = GetFlagPosition(t, true);
    if (!watchZone.Contains(t)) return false;
    // Without a standing flag there is no line from it to cut: only the direct attack remains.
    const bool bFlag = f != PT2I_NONE;
    // A target in the attack zone, within 150 of the division or within 300 of a standing flag is
    // attacked directly instead of being cut off.
    if (attackZone.Contains(t) || MATH_SquaredDistance(o, t) < 150LL * 150 ||
        (bFlag && m_bHasFlags && MATH_SquaredDistance(f, t) < 300LL * 300)) {
        OrderDivisionMove(pOwn, nOrderType, t, ARMY_DIVISION_ORDERS_PLAN_ATTACK_MARK, FACE_TARGET, false, 100, 0);
        return true;
    }
    // The slack of 100 leaves a division that is already close enough where it is, without a new
    // order.
    if (bFlag && ArmyDivisionOrdersDistance(o, t) > nDistance + 100) {
        // The point lies on the line from flag to target, nDistance short of the target: with the
        // target 1000 from the flag and nDistance 300, it is 700 from the flag. A target nearer to
        // the flag than nDistance gives a negative length and a point on the flag's far side.
        const CPt2i point = f + ScaledRounded(t - f, ArmyDivisionOrdersDistance(t, f) - nDistance);
        OrderDivisionMove(pOwn, ARMY_DIVISION_ORDERS_ORDER_STAND, point, ARMY_DIVISION_ORDERS_PLAN_ATTACK_MARK, nFacingCode, false, 50, 0);
    }
    return true;
}

bool CArmy::ApproachOffsetPoint(CDivision* pOwn, const CDivision* pReference, int nDistance, int nOrderType,
                                int nFacingCode, const CPt2i& offset)
{
    if (pOwn == nullptr || pReference == nullptr) return false;
    const CPt2i g = pReference->GetPosition() + offset;
    const CPt2i o = pOwn->GetPosition();
    const int d = MATH_GetPointDistance(o, g);
    // Stops nDistance short of the goal: at 1000 away with nDistance 400 the division goes 600
    // toward it. Below 500 it is ordered to its own position, which still renews facing and hold
    // time.
    const CPt2i point = d < nDistance + 100 ? o : o + ScaledRounded(g - o, d - nDistance);
    OrderDivisionMove(pOwn, nOrderType, point, ARMY_DIVISION_ORDERS_PLAN_ATTACK_MARK, nFacingCode, false, 50, 0);
    return true;
}

CPt2i CArmy::ClampIntoInnerField(const CPt2i& point) const
{
    if (m_pBattlefield == nullptr) return point;
    CRect inner = m_pBattlefield->GetBounds();
    inner.Deflate(50, 50);
    return inner.ClampPoint(point);
}

CPt2i CArmy::GetPointAlongFacing(const CPt2i& point, int nDistance, int nDir8) const
{
    // The direction counts eighths from the army's facing: nDir8 of 2 with the army at 90 degrees
    // heads for 180.
    COrientation heading;
    heading.SetAngle(m_Facing.GetAngle() + static_cast<float>(nDir8) * 45.0f);
    CPt2i offset;
    offset.SetFromOrientation(heading, nDistance, true);
    return point + offset;
}

int CArmy::GetFacingCodeToward(const CPt2i& from, const CPt2i& to) const
{
    COrientation relative;
    relative.SetAngle(MATH_GetOrientation(from, to).GetAngle() - m_Facing.GetAngle());
    // The modulo closes the circle: a relative angle of 350 rounds to 8 and becomes 0, straight
    // ahead.
    return MATH_Round(relative.GetAngle() / 45.0) % 8;
}

// Returns the accepted enemy nearest to the point, or null. nBest receives its distance and stays
// at SEARCH_LIMIT when none is accepted, so an enemy 10000 or more away is not found.
template <typename TAccept>
CDivision* CArmy::FindNearestEnemyDivisionTo(const CPt2i& point, int& nBest, TAccept accept) const
{
    CDivList& enemies = EnemyScratch();
    enemies.Clear();
    GetEnemyDivisions(enemies, true, true, true);
    CDivision* pNearest = nullptr;
    nBest = SEARCH_LIMIT;
    for (CDivision* pEnemy : enemies) {
        const int d = MATH_GetPointDistance(pEnemy->GetPosition(), point);
        // The accept test runs just for enemies nearer than the best so far, so it must judge each
        // enemy by itself and not count on seeing them all.
        if (d < nBest && accept(*pEnemy, d)) {
            nBest = d;
            pNearest = pEnemy;
        }
    }
    return pNearest;
}

void CArmy::MoveDivisionRelativeToEnemy(CDivision* pOwn, int nSideCode, const CPt2i& point, int nDistance, int nDir8,
                                        int nOrderType, bool bPickFormation)
{
    if (pOwn == nullptr || m_nAITick % 4 != 0) return;
    const CPt2i p = ClampIntoInnerField(point);
    int nD = 0;
    // An enemy closer than nDistance counts on any side; one farther off must lie on the side
    // asked for.
    const CDivision* pEnemy = FindNearestEnemyDivisionTo(p, nD, [&](const CDivision& enemy, int d) {
        const CPt2i e = enemy.GetPosition();
        if (d < nDistance) return true;
        if (nSideCode == 1) return e.x < p.x || e.y < p.y;
        return nSideCode == 0 ? e.y > p.y : e.y < p.y;
    });
    const int nK = MATH_GetPointDistance(pOwn->GetPosition(), p);
    CPt2i target;
    int nFacingCode = nDir8;
    // Takes effect when the enemy is within nDistance or 1500. Any farther one is treated like
    // none, and the division goes to a point along the army's facing.
    if (pEnemy != nullptr && (nD < nDistance || nD < 1500)) {
        const CPt2i e = pEnemy->GetPosition();
        // If the enemy is nearer to p than the division is, the division goes to p itself.
        // Otherwise the length is zero or negative and the point lies beyond p, away from the
        // enemy: nK 200 and nD 300 give 100 on the far side.
        if (nD < nDistance) target = nD < nK ? p : p + ScaledFloored(e - p, nK - nD);
        else target = p + ScaledRounded(e - p, nDistance);
        // The facing is measured from p, not from where the division stands now, since p is the
        // place being held.
        nFacingCode = GetFacingCodeToward(p, e);
    } else {
        target = GetPointAlongFacing(p, nDistance, nDir8);
    }
    OrderDivisionMove(pOwn, nOrderType, target, ARMY_DIVISION_ORDERS_PLAN_ATTACK_MARK, nFacingCode, bPickFormation, 50, 0);
}

void CArmy::AttackWithDivisionRelativeToEnemy(CDivision* pOwn, int nSideCode, const CPt2i& point, int nNearDistance,
                                              int /*nAttackRange*/, int /*nApproachRange*/, int nDir8, int nOrderType,
                                              bool bPickFormation)
{
    if (pOwn == nullptr || m_nAITick % 4 != 0) return;
    const CPt2i p = ClampIntoInnerField(point);
    // Eighths become sixteenths here, so nDir8 of 1 is 45 degrees and sector 2.
    const int nWanted = Sector16(static_cast<float>(nDir8) * 45.0f);
    int nD = 0;
    const CDivision* pEnemy = FindNearestEnemyDivisionTo(p, nD, [&](const CDivision& enemy, int d) {
        if (d >= nNearDistance) return false;
        const float fDirection = MATH_GetOrientation(p, enemy.GetPosition()).GetAngle() - m_Facing.GetAngle();
        // The inner remainder can be negative in C++, so 16 is added before the second one. With
        // wanted sector 2 and an enemy in sector 5, -3 becomes 13, which side 0 accepts.
        const int s = ((nWanted - Sector16(fDirection)) % 16 + 16) % 16;
        switch (nSideCode) {
        case 0: return s >= 10 && s <= 13;
        case 1: return s >= 7 && s <= 9;
        case 2: return s >= 4 && s <= 7;
        case 3: return s == 15 || s <= 1;
        case 4: return true;
        default: return false;
        }
    });
    CPt2i target;
    if (pEnemy != nullptr) {
        const int nK = MATH_GetPointDistance(pOwn->GetPosition(), p);
        // Same rule as in MoveDivisionRelativeToEnemy: hold p, or stand beyond it away from the
        // enemy when the division is at least as near to p.
        target = nD < nK ? p : p + ScaledRounded(pEnemy->GetPosition() - p, nK - nD);
    } else {
        target = GetPointAlongFacing(p, nNearDistance, nDir8);
    }
    OrderDivisionMove(pOwn, nOrderType, target, ARMY_DIVISION_ORDERS_PLAN_ATTACK_MARK, FACE_TARGET, bPickFormation, 50, 0);
}

bool CArmy::IsOnSkirmishSide(int nSideCode, const CPt2i& enemy, const CPt2i& point) const
{
    const bool bWest = m_Facing.IsSameDirection(COrientation(4, 3));
    if ((nSideCode == 1 && bWest) ? enemy.x < point.x : enemy.x > point.x) return true;
    if ((nSideCode == 3 && bWest) ? enemy.x > point.x : enemy.x < point.x) return true;
    if (bWest) return nSideCode == 0 ? enemy.y > point.y : enemy.y < point.y;
    if (m_Facing.IsSameDirection(COrientation(4, 1))) return nSideCode == 0 ? enemy.y < point.y : enemy.y > point.y;
    return false;
}

void CArmy::SkirmishWithDivisionRelativeToEnemy(CDivision* pOwn, int nSideCode, const CPt2i& point,
                                                int nSearchDistance, int nAttackRange, int nNearDistance, int nDir8,
                                                int nOrderType, bool bPickFormation)
{
    if (pOwn == nullptr || m_nAITick % 4 != 0) return;
    const CPt2i p = ClampIntoInnerField(point);
    int nD = 0;
    CDivision* pEnemy = FindNearestEnemyDivisionTo(p, nD, [&](const CDivision& enemy, int d) {
        return d < nSearchDistance && IsOnSkirmishSide(nSideCode, enemy.GetPosition(), p);
    });
    CPt2i target;
    int nFacingCode = nDir8;
    if (pEnemy != nullptr) {
        const CPt2i e = pEnemy->GetPosition();
        const CPt2i o = pOwn->GetPosition();
        // The distance of the enemy from p picks one of three answers. With a near distance of 300
        // and an attack range of 800, an enemy at 500 is attacked, one at 200 makes the division
        // hold or step behind p, and one at 900 makes it fall back 300 from its own position.
        if (nD >= nNearDistance && nD < nAttackRange) {
            // The attack sets its own facing and hold time, so it returns before the common move
            // below would replace the order.
            OrderDivisionAgainst(pOwn, pEnemy, nOrderType);
            return;
        }
        const int nK = MATH_GetPointDistance(o, p);
        if (nD < nNearDistance) target = nD < nK ? p : p + ScaledRounded(e - p, nK - nD);
        else target = o + ScaledFloored(e - o, -300);
        nFacingCode = GetFacingCodeToward(p, e);
    } else {
        target = GetPointAlongFacing(p, nNearDistance, nDir8);
    }
    OrderDivisionMove(pOwn, nOrderType, target, ARMY_DIVISION_ORDERS_PLAN_ATTACK_MARK, nFacingCode, bPickFormation, 50, 0);
}

// CArmy: the flag guards: one or two divisions (plan mark 0x1) screening the army's flag, turning toward an
// enemy division that comes near.
#include <cmath>

#include "MainCode/Army/Army.h"
#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Division.h"
#include "Math/MathUtil.h"
#include "Math/Vector2D.h"

namespace {

// Keeps one or two marked divisions between the army's flag and the nearest enemy.
// DeployFlagGuards gathers the guards and the point to protect, then hands them to the placement
// for one guard or for a pair. Each placement turns the enemy's distance from that point into a
// target and a facing relative to the army, and issues it through OrderDivisionMove. The order
// renews the guard mark, so the same divisions are found again on the next call.
constexpr int PLAN_GUARD = 0x1;
constexpr int ARMY_FLAG_GUARDS_PLAN_ATTACK_MARK = 0x4000;
// Contains the PLAN_GUARD bit and not the attack mark. OrderDivisionMove overwrites the plan flags
// with this value, so without that bit a guard would drop out after its first order.
constexpr int GUARD_PLAN_FLAGS = 0x101;
constexpr int GUARD_HOLD = 200;
constexpr int ARMY_FLAG_GUARDS_SEARCH_LIMIT = 10000;
constexpr int GENERAL_NEAR_FLAG = 300;
constexpr int SINGLE_NEAR = 400;
constexpr int SINGLE_REACH = 2000;
constexpr int PAIR_REACH = 3000;

CPt2i ArmyFlagGuardsScaledFloored(const CPt2i& v, double dLength)
{
    CVector2D scaled(v);
    scaled.SetLength(dLength);
    return CPt2i(static_cast<int>(std::floor(scaled.x)), static_cast<int>(std::floor(scaled.y)));
}

CPt2i ArmyFlagGuardsScaledRounded(const CPt2i& v, double dLength) { return CPt2i(v, dLength); }

// The lists of one deployment; kept between calls so that they allocate nothing once warm.
CDivList& GuardScratch(int k)
{
    // Two lists are needed because PlaceFlagGuardPair reads the guards in list 0 while it fills
    // list 1 with enemies.
    static CDivList lists[2];
    return lists[k];
}

// The enemy lies on side s (0 left, 1 right) of the point for an army facing the quarter q.
bool IsOnSide(int q, int s, const CPt2i& enemy, const CPt2i& p)
{
    // Left and right turn with the army: in quarter 0 left means a smaller x, in quarter 2 a
    // larger one. An enemy level with the point is on neither side.
    switch (q) {
    case 0: return s == 0 ? enemy.x < p.x : enemy.x > p.x;
    case 1: return s == 0 ? enemy.y < p.y : enemy.y > p.y;
    case 2: return s == 0 ? enemy.x > p.x : enemy.x < p.x;
    default: return s == 0 ? enemy.y > p.y : enemy.y < p.y;
    }
}

} // namespace

int CArmy::GetRelativeFacingCode(const CPt2i& from, const CPt2i& to) const
{
    COrientation relative;
    relative.SetAngle(MATH_GetOrientation(from, to).GetAngle() - m_Facing.GetAngle());
    // The code is relative to the army's facing because GetOrderFacing adds that facing back.
    return relative.GetCompass8();
}

CPt2i CArmy::GetFlagGuardPoint() const
{
    const CPt2i flag = GetFlagPosition(PT2I_NONE, false);
    const CDivision* pGeneral = GetDivisionById(0);
    if (pGeneral == nullptr || !pGeneral->m_bActive) return flag;
    const CPt2i nearest = GetFlagPosition(pGeneral->GetPosition(), true);
    // The general's position replaces the flag when the general's division is active and less than
    // 300 from its nearest flag, so the guards then screen both.
    if (nearest != PT2I_NONE &&
        MATH_SquaredDistance(nearest, pGeneral->GetPosition()) < 1LL * GENERAL_NEAR_FLAG * GENERAL_NEAR_FLAG)
        return pGeneral->GetPosition();
    return flag;
}

void CArmy::DeployFlagGuards()
{
    if (m_bDefender) return;
    CDivList& guards = GuardScratch(0);
    guards.Clear();
    // A division that also carries the attack mark is busy with another plan and is left alone.
    for (const auto& pDivision : m_Divisions)
        if (!pDivision->m_bRouted && (pDivision->m_nPlanFlags & PLAN_GUARD) != 0 &&
            (pDivision->m_nPlanFlags & ARMY_FLAG_GUARDS_PLAN_ATTACK_MARK) == 0)
            guards.Add(pDivision.get());
    const CPt2i p = GetFlagGuardPoint();
    const int nReach = m_nTemperament > 2 ? 800 : 600;
    // With no guard, or with more than two, no orders are given.
    if (guards.GetCount() == 1) PlaceSingleFlagGuard(*guards.GetAt(1), p);
    else if (guards.GetCount() == 2) PlaceFlagGuardPair(guards, p, nReach);
}

void CArmy::PlaceSingleFlagGuard(CDivision& guard, const CPt2i& p)
{
    const CDivision* pEnemy = FindClosestEnemyDivision(p, false, false, ARMY_FLAG_GUARDS_SEARCH_LIMIT, -1, 360, m_Facing);
    const int k = MATH_GetPointDistance(guard.GetPosition(), p);
    CPt2i target;
    int nCode = 0;
    const int d = pEnemy != nullptr ? MATH_GetPointDistance(pEnemy->GetPosition(), p) : 0;
    if (pEnemy != nullptr && d < SINGLE_NEAR) {
        // If the enemy is nearer to p than the guard is, the guard goes to p. Otherwise k - d is
        // zero or negative: an enemy at 350 and a guard at 200 put the target 150 beyond p, away
        // from the enemy.
        target = d < k ? p : p + ArmyFlagGuardsScaledFloored(pEnemy->GetPosition() - p, k - d);
        nCode = GetRelativeFacingCode(p, pEnemy->GetPosition());
    } else if (pEnemy != nullptr && MATH_GetPointDistance(guard.GetPosition(), pEnemy->GetPosition()) < SINGLE_REACH) {
        // Reached when the enemy is at least 400 from p but less than 2000 from the guard itself.
        // The guard then stands 400 from p on the line toward the enemy.
        target = p + ArmyFlagGuardsScaledRounded(pEnemy->GetPosition() - p, SINGLE_NEAR);
        nCode = GetRelativeFacingCode(p, pEnemy->GetPosition());
    } else {
        CPt2i ahead;
        ahead.SetFromOrientation(m_Facing, SINGLE_NEAR, true);
        target = p + ahead;
    }
    // Order 128 is stand and 512 is defend, numbered as in ArmyDivisionOrders.cpp.
    OrderDivisionMove(&guard, guard.IsClassEligible() ? 128 : 512, target, GUARD_PLAN_FLAGS, nCode, false, GUARD_HOLD,
                      0);
}

void CArmy::PlaceFlagGuardPair(CDivList& guards, const CPt2i& p, int nReach)
{
    CDivList& enemies = GuardScratch(1);
    enemies.Clear();
    GetEnemyDivisions(enemies, true, true, true);
    const int q = m_Facing.GetCompass4();
    for (int s = 0; s < 2; ++s) {
        // The posts lie 45 degrees to either side of the army's facing. Divided by 45 the angles
        // give facing codes 7 and 1, so an undisturbed guard looks outward.
        const int nSideAngle = s == 0 ? 315 : 45;
        COrientation heading;
        heading.SetAngle(m_Facing.GetAngle() + static_cast<float>(nSideAngle));
        CPt2i side;
        side.SetFromOrientation(heading, nReach, true);
        const CPt2i t = p + side;
        // Division 11 keeps the left front and 7 the right; either is taken out so it guards one side only.
        CDivision* pGuard = guards.TakeOutByNumber(s == 0 ? 11 : 7);
        // When the numbered division is absent, the nearest remaining guard takes the post. Taking
        // it out of the list leaves the other guard for the second side.
        if (pGuard == nullptr) pGuard = guards.TakeOutClosest(t, ARMY_FLAG_GUARDS_SEARCH_LIMIT);
        if (pGuard == nullptr) continue;
        const CDivision* pEnemy = nullptr;
        int d = ARMY_FLAG_GUARDS_SEARCH_LIMIT;
        for (const CDivision* pCandidate : enemies) {
            if (pCandidate->m_bRouted) continue;
            const int e = MATH_GetPointDistance(pCandidate->GetPosition(), p);
            // An enemy within nReach of p concerns both guards; one farther away counts just for
            // the guard on its side.
            if (e >= d || (e >= nReach && !IsOnSide(q, s, pCandidate->GetPosition(), p))) continue;
            d = e;
            pEnemy = pCandidate;
        }
        const int k = MATH_GetPointDistance(pGuard->GetPosition(), p);
        CPt2i target = t;
        int nCode = nSideAngle / 45;
        // An enemy 3000 or more from p leaves the guard at its corner post.
        if (pEnemy != nullptr && d < PAIR_REACH) {
            // Inside nReach the guard closes on p or backs off past it, as in
            // PlaceSingleFlagGuard. Farther out it stands nReach from p toward the enemy: with
            // reach 600 and an enemy at 2000, it is 600 out on that line.
            target = d < nReach ? (d < k ? p : p + ArmyFlagGuardsScaledRounded(pEnemy->GetPosition() - p, k - d))
                                : p + ArmyFlagGuardsScaledRounded(pEnemy->GetPosition() - p, nReach);
            nCode = GetRelativeFacingCode(p, pEnemy->GetPosition());
        }
        OrderDivisionMove(pGuard, pGuard->IsClassEligible() ? 128 : 512, target, GUARD_PLAN_FLAGS, nCode, false,
                          GUARD_HOLD, 0);
    }
}

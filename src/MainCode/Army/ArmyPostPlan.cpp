// CArmy: the orders of the two special-slot divisions (7 and 11) after a plan's own orders: posted by the
// situation, sent against an enemy of the situation's wing, or hunting one remembered enemy division.
#include "MainCode/Army/Army.h"

#include "MainCode/Units/ArmyFormation.h"
#include "MainCode/Units/Division.h"
#include "Math/MathUtil.h"

namespace {

constexpr int PLAN_FLAG_GUARD = 0x1;
constexpr int ARMY_POST_PLAN_PLAN_HELD = 0x100;
constexpr int ARMY_POST_PLAN_PLAN_ATTACK_MARK = 0x4000;

// The situation's wing: the high-side test comes first, so 2 and 32 (in both masks) take the high side.
enum ESituationGroup { GROUP_HIGH, GROUP_LOW, GROUP_CENTRE, GROUP_NO_ATTACK };

ESituationGroup GetSituationGroup(int nSituation)
{
    if ((nSituation & 0x3fe) == 0) return GROUP_NO_ATTACK;
    if ((nSituation & 0x2b2) != 0) return GROUP_HIGH;
    if ((nSituation & 0x16a) != 0) return GROUP_LOW;
    return GROUP_CENTRE;
}

// A formation slot and the offset from it (x toward the enemy, y toward the high flank).
struct SSlotPost {
    int nSlot;
    int x;
    int y;
    int nSideCode;
    int nDistance;
    int nOrderType;
};

// Per situation group: division 7 and division 11 when both are free.
constexpr SSlotPost PAIR_POSTS[4][2] = {
    {{3, 100, -600, 0, 1000, 2}, {3, 600, 0, 0, 1000, 2}},
    {{2, 100, 600, 2, 1000, 2}, {2, 600, 0, 2, 1000, 2}},
    {{4, 600, 0, 1, 1000, 2}, {8, 600, 0, 1, 1000, 2}},
    {{0, 0, 0, 1, 1000, 2}, {0, 0, 0, 1, 1000, 2}},
};
// Per situation group: the lone division of a calm army.
constexpr SSlotPost LONE_POSTS[4] = {
    {3, 1000, 0, 0, 1000, 2}, {2, 1000, 0, 2, 1000, 2}, {1, 1000, 0, 1, 1000, 2}, {0, 0, 0, 1, 1200, 1}};

} // namespace

CPt2i CArmy::GetPostPlanSlotPoint(int nSlot, int x, int y) const
{
    const CPt2i slot = m_pFormation != nullptr ? m_pFormation->GetSlotOffset(nSlot, m_Facing, 1.0f) : CPt2i(0, 0);
    return slot + m_ptOrigin + m_ptFormationShift + GetFacingRelativeOffset(y, x);
}

CDivision* CArmy::FindFreeSpecialDivision(int nNumber) const
{
    CDivision* pDivision = GetDivisionById(nNumber);
    if (pDivision == nullptr || pDivision->m_bRouted || (pDivision->m_nPlanFlags & (PLAN_FLAG_GUARD | ARMY_POST_PLAN_PLAN_HELD)) != 0)
        return nullptr;
    return pDivision;
}

bool CArmy::IsEnemyDivisionInBattle(const CDivision* pDivision) const
{
    if (pDivision == nullptr) return false;
    for (int k = 0; k < 4; ++k) {
        if (m_anRelations[k] != RELATION_ENEMY || m_apArmies[k] == nullptr || m_apArmies[k] == this) continue;
        for (const auto& pEnemy : m_apArmies[k]->GetDivisions())
            if (pEnemy.get() == pDivision) return true;
    }
    return false;
}

void CArmy::GivePostPlanOrders()
{
    if (m_nTemperament < 2) {
        if (m_dEngagementLevel < 0.0) CalculateEngagementLevel();
        if (m_dEngagementLevel < 0.05) return;
    }
    if (m_nFrontGap > 1500) return;
    CDivision* p7 = FindFreeSpecialDivision(7);
    CDivision* p11 = FindFreeSpecialDivision(11);
    const ESituationGroup group = GetSituationGroup(m_nSituation);
    if (p7 != nullptr && p11 != nullptr) {
        const SSlotPost* pPosts = PAIR_POSTS[group];
        for (int i = 0; i < 2; ++i) {
            const SSlotPost& post = pPosts[i];
            MoveDivisionRelativeToEnemy(i == 0 ? p7 : p11, post.nSideCode,
                                        GetPostPlanSlotPoint(post.nSlot, post.x, post.y), post.nDistance, 0,
                                        post.nOrderType, false);
        }
        return;
    }
    CDivision* pLone = p7 != nullptr ? p7 : p11;
    if (pLone == nullptr) return;
    if (m_nTemperament == 1) PostLoneDivision(*pLone, group);
    else if (m_nTemperament == 2) AttackInTheWing(*pLone, group);
    else if (m_nTemperament >= 3 && m_nTemperament <= 5) HuntPostPlanTarget(*pLone, group != GROUP_NO_ATTACK);
}

void CArmy::PostLoneDivision(CDivision& division, int nGroup)
{
    division.m_nPlanFlags &= ~ARMY_POST_PLAN_PLAN_ATTACK_MARK;
    const SSlotPost& post = LONE_POSTS[nGroup];
    MoveDivisionRelativeToEnemy(&division, post.nSideCode, GetPostPlanSlotPoint(post.nSlot, post.x, post.y),
                                post.nDistance, 0, post.nOrderType, false);
}

void CArmy::AttackInTheWing(CDivision& division, int nGroup)
{
    division.m_nPlanFlags &= ~ARMY_POST_PLAN_PLAN_ATTACK_MARK;
    if (nGroup == GROUP_NO_ATTACK) {
        MoveDivisionRelativeToEnemy(&division, 1, GetPostPlanSlotPoint(0, 0, 0), 1000, 0, 1, false);
        return;
    }
    CDivision* pEnemy = nGroup == GROUP_HIGH  ? FindEnemyDivisionInHighFlank(false, false)
                        : nGroup == GROUP_LOW ? FindEnemyDivisionInLowFlank(false, false)
                                              : FindEnemyDivisionInCentre(false, false);
    if (pEnemy == nullptr) pEnemy = FindEnemyDivisionInRect(m_rcZone[8], false, false);
    if (pEnemy != nullptr) {
        OrderDivisionAgainst(&division, pEnemy, 1);
        return;
    }
    // Without an objective there is nothing to attack toward (the corner of the field is no aim).
    const CPt2i objective = GetEnemyObjectivePoint(division.GetPosition());
    if (objective != PT2I_NONE) AttackWithDivisionRelativeToEnemy(&division, 1, objective, 600, 800, 1200, 0, 1, false);
}

void CArmy::HuntPostPlanTarget(CDivision& division, bool bAttack)
{
    // The remembered division is not owned: one no longer in an enemy army is forgotten before it is used.
    if (!IsEnemyDivisionInBattle(m_pPostPlanTarget)) m_pPostPlanTarget = nullptr;
    if (m_pPostPlanTarget == nullptr) {
        m_pPostPlanTarget = FindStrongestEnemyClass2Division();
        if (m_pPostPlanTarget == nullptr) m_pPostPlanTarget = FindEnemyDivisionInRect(m_rcZone[8], false, true);
        if (m_pPostPlanTarget == nullptr) m_pPostPlanTarget = FindEnemyDivisionInRect(m_rcZone[8], false, false);
    }
    CDivision* pTarget = m_pPostPlanTarget;
    if (pTarget == nullptr) return;
    if (pTarget->m_bRouted) {
        m_pPostPlanTarget = nullptr;
        division.m_nPlanFlags &= ~ARMY_POST_PLAN_PLAN_ATTACK_MARK;
        return;
    }
    division.m_nPlanFlags &= ARMY_POST_PLAN_PLAN_ATTACK_MARK;
    if (bAttack) {
        const int d = MATH_GetPointDistance(division.GetPosition(), pTarget->GetPosition());
        OrderDivisionAgainst(&division, pTarget, d < 1000 ? 1 : 2);
        return;
    }
    InterceptTowardFlag(&division, pTarget, 800, 1, GetSectorRect(2, 3, 0, 2), GetSectorRect(0, 5, 0, 5), 0);
}

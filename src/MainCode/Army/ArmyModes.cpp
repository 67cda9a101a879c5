// CArmy: the computer's simple modes (the opening and the general attack) and its standing steps: engaging the
// nearest enemies, pushing toward the enemy's objective and carrying out the stored area order.
#include <memory>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Division.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"

namespace {

constexpr int OPENING_TICKS = 35;
constexpr int OPENING_FRAMES = 5400;
constexpr int MIN_OPENING_DIVISIONS = 6;
constexpr double MIN_REMAINING_STRENGTH = 0.35;
constexpr int GROUP_LOW = 32;
constexpr int GROUP_CENTRE = 128;
constexpr int GROUP_HIGH = 64;
constexpr int STEP_LENGTH = 400;
constexpr int PLAN_PUSH = 0x1000;
constexpr int ARMY_MODES_PLAN_ATTACK_MARK = 0x4000;
constexpr int PLAN_AREA_ORDER = 0x10000;
constexpr int PLAN_AREA_EXCLUDED = 0x8101;
constexpr int ARMY_MODES_FACE_TARGET = -2;
constexpr int ARMY_MODES_SEARCH_LIMIT = 10000;
constexpr int AREA_HALF = 500;
constexpr int AREA_ATTACK_TYPE = 512;

// A strength of exactly 0.35 still counts as fit.
bool IsFit(const CDivision& division)
{
    return !division.m_bRouted && division.GetRemainingStrength(false) >= MIN_REMAINING_STRENGTH;
}

// The lists of one general attack; kept between calls so that they allocate nothing once warm.
CDivList& GroupScratch(int k)
{
    // Static, so all armies share these lists: their contents hold only within one call, and each
    // user clears them before filling them.
    static CDivList lists[3];
    return lists[k];
}

CDivList& AreaScratch(int k)
{
    static CDivList lists[2];
    return lists[k];
}

} // namespace

// Runs the opening until a tick, situation, engagement or frame limit ends it. Until then it waits
// for the divisions to be in place, moves on to a following formation if one is found, and gives
// the orders that follow the plan. Too few standing divisions also end it, except for a defender.
void CArmy::RunMode0AI()
{
    if (m_nAITick > OPENING_TICKS || m_nSituation == 2 || m_dEngagementLevel > 0.0 ||
        B3D_GetFrameCounter() > OPENING_FRAMES) {
        // The attacker is tested first, so an army with both marks set goes to mode 4. These two
        // only change mode and give no orders in this call, while a field army attacks at once.
        if (m_bAttacker) m_nAIMode = 4;
        else if (m_bDefender) m_nAIMode = 3;
        else LeaveOpeningForAttack();
        return;
    }
    int nStanding = 0;
    for (const auto& pDivision : m_Divisions)
        if (!pDivision->m_bRouted) ++nStanding;
    if (!m_bDefender && nStanding < MIN_OPENING_DIVISIONS) {
        LeaveOpeningForAttack();
        return;
    }
    if (!AreDivisionsInPlace(100)) return;
    CArmyFormation* pNext = nullptr;
    if (m_pArmyFormationList != nullptr && m_pFormation != nullptr) {
        if (m_bDefender) {
            // A defender takes the first child without weighing any condition; others need a
            // formation whose conditions fit the present battle.
            pNext = m_pArmyFormationList->FindFirstChild(m_pFormation);
        } else if (!m_pArmyFormationList->IsSpecialLayoutFormation(m_pFormation->GetID()) &&
                   !CArmyFormationList::IsSpecialFieldBattleId(m_pFormation->GetID())) {
            pNext = m_pArmyFormationList->PickConditionalFormation(m_pFormation, m_BattleCondition, 0);
            // While the cooldown runs the pick is dropped and the army keeps its formation.
            if (m_nFormationChangeCooldown > 0) pNext = nullptr;
        }
    }
    if (pNext != nullptr && pNext != m_pFormation) {
        // A formation that would reach outside the battlefield is never taken up; the army goes
        // over to the attack instead.
        if (m_pBattlefield != nullptr && !pNext->FitsInRect(m_Facing, 1.0f, m_ptOrigin, m_pBattlefield->GetBounds()))
            LeaveOpeningForAttack();
        else
            SetFormation(pNext, true, true);
    }
    GivePostPlanOrders();
}

void CArmy::LeaveOpeningForAttack()
{
    AbandonPlan();
    m_bAdvanced = true;
    RunMode1AI();
}

// Sorts the fit divisions into three groups by plan flags, then sends each group toward its own
// aim along its own lane. The general's division, number 0, is left out.
void CArmy::RunMode1AI()
{
    const int anGroups[3] = {GROUP_LOW, GROUP_CENTRE, GROUP_HIGH};
    for (int k = 0; k < 3; ++k) GroupScratch(k).Clear();
    for (const auto& pDivision : m_Divisions) {
        if (pDivision->m_nNumber == 0 || !IsFit(*pDivision)) continue;
        // The flags must equal the group's value exactly. A division at 128 joins the centre, but
        // one at 128 + 0x1000 = 4224 joins no group and gets no order here.
        for (int k = 0; k < 3; ++k)
            if (pDivision->m_nPlanFlags == anGroups[k]) GroupScratch(k).InsertByPriority(pDivision.get());
    }
    // Lanes and aims share the index of anGroups: low flank, centre, high flank. Reordering one of
    // the three means reordering all.
    const CRect lanes[3] = {m_rcZone[7], m_rcZone[6], m_rcZone[5]};
    const CPt2i aims[3] = {m_rcSector[23].GetCenter(), m_rcZone[4].GetCenter(), m_rcSector[59].GetCenter()};
    for (int k = 0; k < 3; ++k)
        for (CDivision* pDivision : GroupScratch(k)) SendInGeneralAttack(*pDivision, k, aims[k], lanes[k]);
}

// Gives one division its next move: straight to the target when it is nearer than 400, otherwise a
// step of that length, so repeated calls bring it forward. The division's plan flags are passed
// on, which keeps it in its group.
void CArmy::SendInGeneralAttack(CDivision& division, int nGroup, const CPt2i& aim, const CRect& lane)
{
    const CPt2i p = division.GetPosition();
    CPt2i target = aim;
    int nFacingCode = 0;
    // Being inside zone 3 overrides the group's aim. Elsewhere only the low-flank group turns to
    // the nearest enemy, and it keeps its sector aim when there is none.
    if (m_rcZone[3].Contains(p)) {
        target = GetEnemyObjectivePoint(p);
        nFacingCode = ARMY_MODES_FACE_TARGET;
    } else if (nGroup == 0) {
        if (const CDivision* pNearest = division.FindClosestEnemyDivision(false, false))
            target = pNearest->GetPosition();
    }
    // Without an enemy objective there is nothing to head for.
    if (target == PT2I_NONE) return;
    const int d = MATH_GetPointDistance(p, target);
    // Close enough to count as arrived, so no new order is given.
    if (d < 100) return;
    // Order type 1 is used only for the last stretch, by divisions of class 1 or 2 under a
    // temperament of 3 or more; the longer steps below use type 2.
    const int nType = m_nTemperament >= 3 && (division.m_nClass == 1 || division.m_nClass == 2) ? 1 : 2;
    if (d < STEP_LENGTH) {
        OrderDivisionMove(&division, nType, target, division.m_nPlanFlags, nFacingCode, false, 50, 0);
        return;
    }
    CPt2i step = p + CPt2i(target - p, STEP_LENGTH);
    // Only the step that crosses into the lane is moved onto its centre line. A division already
    // inside keeps its own line, and one whose step still ends outside is left as it is.
    if (!lane.Contains(p) && lane.Contains(step)) {
        const int q = m_Facing.GetCompass4();
        if (q == 1 || q == 3) step.y = lane.GetCenter().y;
        else step.x = lane.GetCenter().x;
    }
    OrderDivisionMove(&division, 2, step, division.m_nPlanFlags, nFacingCode, false, 50, 0);
}

void CArmy::EngageNearestEnemies()
{
    for (const auto& pDivision : m_Divisions) {
        CDivision& division = *pDivision;
        // Divisions marked by PushTowardEnemyObjective are passed over so that their push is not
        // replaced by an attack on whatever enemy is nearest.
        if (!IsFit(division) || division.m_nNumber == 0 || (division.m_nPlanFlags & PLAN_PUSH) != 0) continue;
        const CDivision* pEnemy =
            FindClosestEnemyDivision(division.GetPosition(), false, false, ARMY_MODES_SEARCH_LIMIT, -1, 360, m_Facing);
        if (pEnemy != nullptr) OrderDivisionAgainst(&division, pEnemy, 2);
    }
}

// Near an enemy flag, under 1000 away, a division is ordered on at every call. Elsewhere it is
// ordered only while it lacks the push mark, and only if it stands in the army's field zone or is
// nearer than 1500 to the objective.
void CArmy::PushTowardEnemyObjective()
{
    if (!HasEnemyObjectiveInField()) return;
    const CPt2i objective = GetEnemyObjectivePoint(PT2I_NONE);
    if (objective == PT2I_NONE) return;
    for (const auto& pDivision : m_Divisions) {
        CDivision& division = *pDivision;
        if (division.m_bRouted || division.m_nSpecialState != -1) continue;
        const CPt2i p = division.GetPosition();
        const CFlag* pFlag = FindNearestEnemyFlag(p, true);
        int nType = 1;
        if (pFlag == nullptr || MATH_SquaredDistance(pFlag->GetPosition(), p) >= 1000LL * 1000) {
            if ((division.m_nPlanFlags & PLAN_PUSH) != 0) continue;
            const int d = MATH_GetPointDistance(p, objective);
            if (!division.IsInArmyFieldZone() && d >= 1500) continue;
            // At 850 from the objective the order is type 1, at 1200 type 2.
            nType = d < 900 ? 1 : 2;
        }
        OrderDivisionMove(&division, nType, objective, division.m_nPlanFlags | PLAN_PUSH, ARMY_MODES_FACE_TARGET, false, 200, 0);
        division.m_nPlanTimer = 150;
    }
}

// Commits up to half of the eligible divisions to a square of 1000 by 1000 around the ordered
// point. Without a stored order it only takes the area mark off every division.
void CArmy::ExecuteAreaOrder()
{
    if (m_ArmyOrderB.m_nType == -1) {
        for (const auto& pDivision : m_Divisions) pDivision->m_nPlanFlags &= ~PLAN_AREA_ORDER;
        return;
    }
    const CPt2i centre = m_ArmyOrderB.m_ptTarget;
    const CRect area(centre.x - AREA_HALF, centre.y - AREA_HALF, centre.x + AREA_HALF, centre.y + AREA_HALF);
    CDivList& enemies = AreaScratch(0);
    CDivList& own = AreaScratch(1);
    enemies.Clear();
    own.Clear();
    CollectEnemyDivisionsInRect(area, enemies, false, false);
    // Any one of the excluded bits keeps a division out; 0x100, which FallBackToFlag hands to its
    // order, is among them.
    for (const auto& pDivision : m_Divisions)
        if (!pDivision->m_bRouted && (pDivision->m_nPlanFlags & PLAN_AREA_EXCLUDED) == 0 && pDivision->m_nNumber <= 11)
            own.Add(pDivision.get());
    // Rounded down: seven divisions give a quota of three, and a single one gives none.
    int nQuota = static_cast<int>(own.GetCount() * 0.5);
    const CPt2i flag = GetNearestEnemyFlagPosition(PT2I_NONE);
    // Divisions within 600 of the enemy flag go for the objective first and use up the quota. It
    // may fall below zero here, in which case the loop further down sends nobody.
    if (flag != PT2I_NONE)
        for (CDivision* pDivision : own) {
            if (MATH_GetPointDistance(pDivision->GetPosition(), flag) >= 600) continue;
            const CPt2i objective = GetEnemyObjectivePoint(pDivision->GetPosition());
            if (objective == PT2I_NONE) continue;
            OrderDivisionMove(pDivision, 1, objective, ARMY_MODES_PLAN_ATTACK_MARK, ARMY_MODES_FACE_TARGET, false, 50, 50);
            --nQuota;
        }
    const int nDir8 = m_ArmyOrderB.m_Facing.GetCompass8();
    while (own.GetCount() > 0 && nQuota > 0) {
        CDivision* pDivision = own.PopFront(true);
        // Passed over before the quota is lowered, so a division already sent to the objective is
        // not counted twice.
        if ((pDivision->m_nPlanFlags & ARMY_MODES_PLAN_ATTACK_MARK) != 0) continue;
        --nQuota;
        const CDivision* pEnemy =
            enemies.FindClosestInArc(pDivision->GetPosition(), true, true, ARMY_MODES_SEARCH_LIMIT, -1, 360, m_Facing);
        if (pEnemy != nullptr) {
            OrderDivisionAgainst(pDivision, pEnemy, AREA_ATTACK_TYPE);
            continue;
        }
        CPt2i point = pDivision->GetPosition();
        // A division already in the area is ordered about its own position; others get a random
        // point inside, y drawn before x.
        if (!area.Contains(point)) {
            point.y = MATH_RandInt(area.top, area.bottom, RAND_STREAM_MAIN);
            point.x = MATH_RandInt(area.left, area.right, RAND_STREAM_MAIN);
        }
        AttackWithDivisionRelativeToEnemy(pDivision, 4, point, 500, 500, 800, nDir8, AREA_ATTACK_TYPE, false);
    }
}

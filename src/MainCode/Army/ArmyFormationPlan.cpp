// CArmy's battle-plan routine of the planned formations: the entry's target and force group, the flank lists and
// opening orders, the situation's block of slot steps and the single exit; its three forms.
#include "MainCode/Army/Army.h"

#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Division.h"
#include "Math/MathUtil.h"

namespace {

constexpr int FORCE = CArmy::FORMATION_PLAN_FORCE;
constexpr int CENTRE = CArmy::FORMATION_PLAN_CENTRE;
constexpr int LOW = CArmy::FORMATION_PLAN_LOW;
constexpr int HIGH = CArmy::FORMATION_PLAN_HIGH;
// Shares m_FormationPlanLists with the four indexes above, so it must differ from each of them.
constexpr int POOL = 4;
constexpr int WHOLE_FIELD_ZONE = 8;
constexpr int OWN_HALF_ZONE = 1;
constexpr int FRONT_ZONE = 9;
constexpr int PLAN_MARK = 0x4000;
constexpr int ARMY_FORMATION_PLAN_FACE_TARGET = -2;
constexpr int CLOSE_DISTANCE = 800;
constexpr int TOP_UP_DISTANCE = 10000;

// The division numbers the entry gathers into the force group, and which flank target it aims at.
struct SGathering {
    int nSituation;
    int nTarget;
    // Tells how many of anNumbers are valid. The unused entries are 0, which would otherwise be
    // looked up as division number 0.
    int nCount;
    int anNumbers[5];
};

constexpr SGathering GATHERINGS[] = {
    {4, CENTRE, 5, {8, 4, 3, 5, 1}}, {64, LOW, 3, {2, 5, 9}},         {128, HIGH, 3, {3, 6, 10}},
    {256, LOW, 5, {2, 8, 9, 5, 4}},  {512, HIGH, 5, {3, 6, 10, 1, 4}},
};

int RoundedDistance(const CPt2i& a, const CPt2i& b)
{
    return MATH_Round(MATH_GetDistance(a.x, a.y, b.x, b.y));
}

} // namespace

void CArmy::RunFormationBattlePlan()
{
    RunFormationPlanForm(FORMATION_PLAN_FULL);
}

void CArmy::RunFormationBattlePlanWithRangeCheck()
{
    RunFormationPlanForm(FORMATION_PLAN_RANGE_CHECK);
}

void CArmy::RunReducedFormationBattlePlan()
{
    RunFormationPlanForm(FORMATION_PLAN_REDUCED);
}

// Runs the plan in a fixed order: choose the target and gather the force group, share out the
// other divisions, give the group its opening orders, then place the lists at their slots. The
// lists hold plain pointers to divisions owned by m_Divisions, so they are emptied before and
// after each run.
void CArmy::RunFormationPlanForm(int nForm)
{
    ++m_nFormationPlanRuns;
    for (CDivList& list : m_FormationPlanLists) list.Clear();
    CRect planRect = m_rcZone[WHOLE_FIELD_ZONE];
    CDivision* pChosen = ChooseFormationPlanTarget(planRect);
    FillFormationPlanLists(pChosen, planRect);
    GiveFormationPlanOpeningOrders(nForm, pChosen, planRect);
    RunFormationPlanBlock(nForm);
    for (CDivList& list : m_FormationPlanLists) list.Clear();
}

// Returns the target, or null if there is none, and fills the force group for the situations in
// GATHERINGS. planRect is narrowed only for 1024 and 2048; otherwise the caller's whole field
// stands.
CDivision* CArmy::ChooseFormationPlanTarget(CRect& planRect)
{
    // Indexed by nTarget, so the order here must match the values of CENTRE, LOW and HIGH.
    CDivision* const apTargets[4] = {nullptr, FindEnemyDivisionInCentre(false, true),
                                     FindEnemyDivisionInLowFlank(false, true),
                                     FindEnemyDivisionInHighFlank(false, true)};
    if (m_nSituation == 1024 || m_nSituation == 2048) {
        planRect = m_rcZone[OWN_HALF_ZONE].GetUnion(m_rcZone[FRONT_ZONE]);
        return FindEnemyDivisionInRect(planRect, false, true);
    }
    // The enemies are engaged directly, so the force group stays empty and the opening orders
    // return early.
    if (m_nSituation == 4096) {
        EngageNearestEnemies();
        return nullptr;
    }
    for (const SGathering& gathering : GATHERINGS) {
        if (gathering.nSituation != m_nSituation) continue;
        CDivision* pTarget = apTargets[gathering.nTarget];
        GatherFormationPlanGroup(pTarget, gathering.anNumbers, gathering.nCount);
        return pTarget;
    }
    return nullptr;
}

void CArmy::GatherFormationPlanGroup(CDivision* pTarget, const int* pnNumbers, int nCount)
{
    // Without a target the group is sorted by distance to the enemy objective instead. Routed
    // divisions and numbers with no division are passed over.
    const CPt2i point = pTarget != nullptr ? pTarget->GetPosition() : GetEnemyObjectivePoint(PT2I_NONE);
    CDivList& group = m_FormationPlanLists[FORCE];
    for (int i = 0; i < nCount; ++i) {
        CDivision* pDivision = GetDivisionById(pnNumbers[i]);
        if (pDivision != nullptr && !pDivision->m_bRouted) group.InsertByDistance(pDivision, point);
    }
}

void CArmy::FillFormationPlanLists(CDivision* pChosen, const CRect& planRect)
{
    CDivList& group = m_FormationPlanLists[FORCE];
    CDivList& pool = m_FormationPlanLists[POOL];
    for (const auto& pDivision : m_Divisions) pool.Add(pDivision.get());
    pool.RemoveNotFree();
    // Divisions already in the force group leave the pool, so that none is given two roles.
    pool.RemoveAll(group);
    pool.TakeOutByNumber(0);
    pool.RemoveNumbers12To17();
    pool.RemoveNumbers7And11();
    pool.RemoveNumbers18And19();
    // A force of fewer than two is topped up with the nearest pool division within 10000 of the
    // target. In situation 64, with 5 and 9 routed, division 2 would otherwise be left alone.
    if (group.GetCount(false) < 2 && pChosen != nullptr) {
        const CPt2i at = pChosen->GetPosition();
        CDivision* pNearest = pool.FindClosestInArc(at, true, true, TOP_UP_DISTANCE, -1, 360, COrientation(8, 0));
        if (pNearest != nullptr) {
            group.InsertByDistance(pNearest, at);
            pool.Remove(pNearest);
        }
    }
    AssignTargetsBySituation(pool, m_FormationPlanLists[LOW], m_FormationPlanLists[CENTRE],
                             m_FormationPlanLists[HIGH], group, planRect);
}

// Moves the whole group on the enemy objective if it is already close to an enemy flag; otherwise
// sends each division against one shared target.
void CArmy::GiveFormationPlanOpeningOrders(int nForm, CDivision* pChosen, const CRect& planRect)
{
    CDivList& group = m_FormationPlanLists[FORCE];
    // The box below dereferences the first and last division, so an empty group has to leave here.
    if (group.GetCount() == 0) return;
    CRect box;
    // Sorting by x and then by y puts the extremes at the ends of the list. Divisions between x
    // 2000 and 3000 give a centre at x 2500, whatever lies between them.
    group.SortByX(true);
    box.left = group.PopFront(false)->GetPosition().x;
    box.right = group.GetLast()->GetPosition().x;
    group.SortByY(true);
    box.top = group.PopFront(false)->GetPosition().y;
    box.bottom = group.GetLast()->GetPosition().y;
    if (RoundedDistance(box.GetCenter(), GetNearestEnemyFlagPosition(PT2I_NONE)) < CLOSE_DISTANCE) {
        for (CDivision* pDivision : group)
            OrderDivisionMove(pDivision, 1, GetEnemyObjectivePoint(pDivision->GetPosition()), PLAN_MARK, ARMY_FORMATION_PLAN_FACE_TARGET,
                              false, 50, 50);
        m_nFormationPlanOrders += group.GetCount();
        return;
    }
    // If no target was chosen, the closest enemy in the plan rectangle serves; without one, no
    // opening order is given and the group stays filled.
    const CDivision* pTarget = pChosen != nullptr ? pChosen : FindClosestEnemyDivisionInRect(planRect, false, false);
    if (pTarget == nullptr) return;
    // Popping empties the group, so a later walk over the force list finds nobody, unlike after
    // the close-range branch above.
    while (CDivision* pDivision = group.PopFront(true)) {
        int nType = 2;
        // Only this form looks at the distance: with a reach of 600, a division 450 away gets type
        // 1 and one 700 away gets type 2. The other forms use 2 throughout.
        if (nForm == FORMATION_PLAN_RANGE_CHECK) {
            const int nReach = GetFormationPlanReach(m_nTemperament, pDivision->m_nClass);
            nType = RoundedDistance(pDivision->GetPosition(), pTarget->GetPosition()) < nReach ? 1 : 2;
        }
        OrderDivisionAgainst(pDivision, pTarget, nType);
        // The order is given in either case, but counted only if the target is in play.
        m_nFormationPlanOrders += pTarget->m_bInPlay ? 1 : 0;
    }
}

void CArmy::RunFormationPlanBlock(int nForm)
{
    int anLists[4] = {};
    const int nWalks = GetFormationPlanWalk(nForm, m_nSituation, anLists);
    for (int w = 0; w < nWalks; ++w) {
        const CDivList& list = m_FormationPlanLists[anLists[w]];
        int nIndex = 0;
        for (CDivision* pDivision : list) {
            int nSlot = 0;
            int nOrderType = 0;
            int nShift = 0;
            // The index advances even when there is no step for it, so a step belongs to a place
            // in the list, not to the number of divisions already placed.
            if (GetFormationPlanStep(nForm, m_nSituation, anLists[w], nIndex++, nSlot, nOrderType, nShift))
                PlaceAtFormationSlot(pDivision, nSlot, nOrderType, nShift);
        }
    }
}

// Counts an order on each call without looking at the outcome of the attack call.
void CArmy::PlaceAtFormationSlot(CDivision* pDivision, int nSlot, int nOrderType, int nShift)
{
    AttackWithDivisionRelativeToEnemy(pDivision, 4, GetFormationPlanPoint(nSlot, nShift), 800, 1200, 1600, 0,
                                      nOrderType, false);
    ++m_nFormationPlanOrders;
}

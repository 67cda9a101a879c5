// CArmy: the special plans of two wing formations: the strike group (root -997) and the envelopment (root -988).
#include <cmath>

#include "MainCode/Army/Army.h"
#include "MainCode/Army/PlanLists.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Division.h"
#include "Math/MathUtil.h"

namespace {

constexpr int ARMY_SPECIAL_PLANS_PLAN_ATTACK_MARK = 0x4000;
// This and the next constant are passed where the orders take a facing; as negative values they
// select a rule instead of an angle.
constexpr int ARMY_SPECIAL_PLANS_FACE_TARGET = -2;
constexpr int ARMY_SPECIAL_PLANS_FACE_AWAY_FROM_FLAG = -3;
constexpr int STRIKE_RUSH_DISTANCE = 600;
constexpr int ENGAGED_SEARCH = 500;
constexpr int PLACEMENT_SEARCH = 10000;
constexpr int MARCH_DISTANCE = 450;
constexpr int FRESH_ATTACK_DISTANCE = 200;
constexpr int ZONE_OWN_HALF = 1;
constexpr int ZONE_GRID = 8;
// The order of the numbers here has no effect, as the group is sorted by position before it is
// used.
constexpr int STRIKE_GROUP[] = {1, 4, 3, 2, 5};

// The plans' lists, emptied at the start and end of every call.
struct SPlanLists {
    CDivList main;
    CDivList second;
    CDivList third;
    CDivList flank;
    CDivList enemies;
    CDivList scratch;
    void Clear()
    {
        for (CDivList* p : {&main, &second, &third, &flank, &enemies, &scratch}) p->Clear();
    }
};

// One set of lists serves both plans and all armies, so a plan must not start while another is
// still using them. They hold plain pointers, which is why they are cleared rather than left
// filled between calls.
SPlanLists& PlanLists()
{
    static SPlanLists lists;
    return lists;
}

// Without a battlefield the bounds are an empty rectangle at the origin.
CRect GetFieldBounds(const CArmy& army)
{
    return army.m_pBattlefield != nullptr ? army.m_pBattlefield->GetBounds() : CRect(0, 0, 0, 0);
}

// The present divisions of the numbers (0 ends the list) by the position-ordered insert.
template <size_t N>
void AddPresent(const CArmy& army, CDivList& list, const int (&anNumbers)[N])
{
    // A row shorter than its array is padded with zeros, which end it; STRIKE_GROUP has no zero
    // and ends with its length. Numbers without a division are skipped.
    for (int n : anNumbers) {
        if (n == 0) return;
        if (CDivision* p = army.FindPlanDivision(n)) list.InsertByX(p);
    }
}

// Measured from the centre of the group's box, not from the closest division. Without an enemy
// flag the answer is no.
bool ArmySpecialPlansIsNearEnemyFlag(const CArmy& army, const CRect& box, int nLimit)
{
    const CPt2i flag = army.GetNearestEnemyFlagPosition(PT2I_NONE);
    return flag != PT2I_NONE && MATH_GetPointDistance(box.GetCenter(), flag) < nLimit;
}

// Each division asks for an objective from its own position, so the group may split up between
// several. One without an objective gets no order here.
void ArmySpecialPlansRushAtObjectives(CArmy& army, const CDivList& group)
{
    for (CDivision* pDivision : group) {
        const CPt2i objective = army.GetEnemyObjectivePoint(pDivision->GetPosition());
        if (objective == PT2I_NONE) continue;
        army.OrderDivisionMove(pDivision, 1, objective, ARMY_SPECIAL_PLANS_PLAN_ATTACK_MARK, ARMY_SPECIAL_PLANS_FACE_TARGET, false, 50, 50);
    }
}

// Without a target the group gets no order from this call.
void AttackAll(CArmy& army, const CDivList& group, const CDivision* pTarget)
{
    if (pTarget == nullptr) return;
    for (CDivision* pDivision : group) army.OrderDivisionAgainst(pDivision, pTarget, 1);
}

// The strike group's box, the group left in ascending y.
CRect GetGroupBox(CDivList& group, CDivList& scratch)
{
    // Sorts twice, by x for left and right and then by y for top and bottom, reading the first and
    // last division each time. The group must not be empty, because GetAt(1) is dereferenced; the
    // plan returns earlier if it is.
    PLAN_SortByPosition(group, true, true, scratch);
    CRect box;
    box.left = group.GetAt(1)->GetPosition().x;
    box.right = group.GetLast()->GetPosition().x;
    PLAN_SortByPosition(group, false, true, scratch);
    box.top = group.GetAt(1)->GetPosition().y;
    box.bottom = group.GetLast()->GetPosition().y;
    return box;
}

// The column toward P: the leader at the target, the others each following the one before.
void MarchInColumn(CArmy& army, CDivList& group, CDivList& scratch, const CRect& box, const CPt2i& p,
                   CDivision* pTarget, const CRect& r)
{
    if (p.x > box.right) PLAN_SortByPosition(group, true, false, scratch);
    else if (p.x < box.right) PLAN_SortByPosition(group, true, true, scratch);
    // The sort by y comes second and so decides the order when P lies above or below the box. With
    // P beyond the bottom the y order is descending, which puts the division nearest to P in y at
    // the head.
    if (p.y > box.bottom) PLAN_SortByPosition(group, false, false, scratch);
    else if (p.y < box.top) PLAN_SortByPosition(group, false, true, scratch);
    // Without a target the group is only sorted and no one is sent off.
    if (pTarget == nullptr) return;
    CDivision* pLeader = group.PopFront(true);
    const CRect& ownHalf = army.m_rcZone[ZONE_OWN_HALF];
    // The leader attacks only a target inside r. Otherwise an enemy in the own half comes first,
    // and with none there the leader moves to a rally point 800 along the army's facing-relative
    // axis.
    if (r.Contains(pTarget->GetPosition())) {
        army.OrderDivisionAgainst(pLeader, pTarget, 1);
    } else if (CDivision* pNear = army.FindEnemyDivisionInRect(ownHalf, true, true)) {
        army.InterceptTowardFlag(pLeader, pNear, 500, 512, ownHalf, r, 0);
    } else {
        const CPt2i rally = army.m_ptOrigin + army.m_ptFormationShift + army.GetFacingRelativeOffset(0, 800);
        army.MoveDivisionRelativeToEnemy(pLeader, 1, rally, 500, 0, 512, false);
    }
    // Each division follows the one before it, not the leader, so the sorted order becomes the
    // order of march. The leader was taken out of the list above and cannot be told to follow
    // itself.
    const CDivision* pPrevious = pLeader;
    for (CDivision* pDivision : group) {
        army.ApproachOffsetPoint(pDivision, pPrevious, 200, 128, 0, CPt2i(0, 0));
        pPrevious = pDivision;
    }
}

// Divisions 6, 9, 8 and 10 cut off an enemy of their zone on its way to the flag, or skirmish toward their
// objective point.
void SendFlankDivisions(CArmy& army, const CRect& r)
{
    // Division 9 watches the low flank zone, 8 the centre zone, and 6 and 10 the high one, so
    // these last two can be sent against the same enemy.
    const CRect bounds = GetFieldBounds(army);
    for (int n : {6, 9, 8, 10}) {
        CDivision* pDivision = army.GetDivisionById(n);
        if (pDivision == nullptr) continue;
        const CDivision* pEnemy = n == 9   ? army.FindEnemyInLowFlankZone(true, bounds)
                                  : n == 8 ? army.FindEnemyInCentreZone(true, bounds)
                                           : army.FindEnemyInHighFlankZone(true, bounds);
        if (pEnemy != nullptr) {
            army.InterceptTowardFlag(pDivision, pEnemy, 350, 512, army.m_rcZone[ZONE_OWN_HALF], r,
                                     ARMY_SPECIAL_PLANS_FACE_AWAY_FROM_FLAG);
            continue;
        }
        // Reached only when the zone holds no enemy. If there is no objective point either, the
        // division gets no order here.
        const CPt2i objective = army.GetEnemyObjectivePoint(pDivision->GetPosition());
        if (objective != PT2I_NONE)
            army.SkirmishWithDivisionRelativeToEnemy(pDivision, 1, objective, 300, 150, 100, 0, 2, false);
    }
}

// The envelopment's groups by situation: the main group, then the second, third and flank groups.
struct SEnvelopmentRow {
    int nSituation;
    // Each row has six places for at most five numbers, so at least one zero remains to stop
    // AddPresent; an empty group starts with it.
    int groups[4][6];
    // The two divisions a thin main group takes in, each with the group it leaves (1 second, 2 third, 3 flank).
    int anRefill[2];
    int anRefillFrom[2];
};

// Each row places the nine divisions 1 to 6 and 8 to 10 once. A refill number must stand in the
// group named beside it: for 64, division 8 is in the second group and 6 in the flank group. If
// the two disagree, the search finds nothing and no division moves.
constexpr SEnvelopmentRow ENVELOPMENT_ROWS[] = {
    {4, {{1, 4, 8, 2, 3}, {}, {5, 9}, {6, 10}}, {5, 6}, {2, 3}},
    {64, {{2, 5, 9, 1, 3}, {4, 8}, {}, {6, 10}}, {8, 6}, {1, 3}},
    {128, {{3, 6, 10}, {1, 4, 8}, {2, 5, 9}, {}}, {8, 5}, {1, 2}},
    {256, {{1, 4, 8, 2, 3}, {}, {5, 9}, {6, 10}}, {5, 6}, {2, 3}},
    {512, {{1, 4, 8, 2, 3}, {}, {5, 9}, {6, 10}}, {6, 5}, {3, 2}},
};

// Returns null for a code without a row, such as 1024, 2048 or 4096, and the plan then fills no
// groups and encircles nothing.
const SEnvelopmentRow* FindEnvelopmentRow(int nSituation)
{
    for (const SEnvelopmentRow& row : ENVELOPMENT_ROWS)
        if (row.nSituation == nSituation) return &row;
    return nullptr;
}

// The index matches the order of the groups in a row. It returns a reference, so the refill
// changes the shared lists themselves.
CDivList& GroupOf(SPlanLists& lists, int k)
{
    return k == 0 ? lists.main : k == 1 ? lists.second : k == 2 ? lists.third : lists.flank;
}

// Within 11.25 degrees of west.
bool FacesWest(const CArmy& army) { return std::fabs(army.m_Facing.GetAngle() - 270.0) <= 11.25; }

// The point of placement k (0 to 4) about P.
CPt2i GetPlacementPoint(int k, const CPt2i& p, int nCode, bool bWest)
{
    // Placement 0 is the target's own position, the others lie 100 lower in x and are spread along
    // y. Facing west, with code 4 and the target at (1000, 1000), placements 0 to 4 are (1000,
    // 1000), (900, 650), (900, 1350), (900, 1150) and (900, 850). Codes 512 and 256 each pull one
    // of the wide placements in from 350 to 150.
    switch (k) {
    case 0: return p;
    case 1: {
        const int s = nCode == 512 ? 150 : 350;
        return CPt2i(p.x - 100, bWest ? p.y - s : p.y + s);
    }
    case 2: return CPt2i(p.x - 100, p.y + (nCode == 256 ? 150 : 350));
    case 3: return CPt2i(p.x - 100, p.y + 150);
    default: return CPt2i(p.x - 100, p.y - 150);
    }
}

// Far from the target the division marches to the point; close it attacks (type 1 when fresh, low and not too
// close).
void CloseOnTarget(CArmy& army, CDivision& division, CDivision& target, const CPt2i& point)
{
    // At exactly 450 the division still marches. Below that, a fresh low type attacks with type 1
    // while it is more than 200 away, and with type 2 from 200 inward.
    const double d = MATH_GetDistance(division.GetPosition().x, division.GetPosition().y, target.GetPosition().x,
                                      target.GetPosition().y);
    if (d >= MARCH_DISTANCE) {
        army.OrderDivisionMove(&division, 128, point, ARMY_SPECIAL_PLANS_PLAN_ATTACK_MARK, ARMY_SPECIAL_PLANS_FACE_TARGET, false, 100, 50);
        return;
    }
    const int nType = division.IsLowTypeAndFresh() && d > FRESH_ATTACK_DISTANCE ? 1 : 2;
    army.OrderDivisionAgainst(&division, &target, nType);
}

// Matches main group divisions to five slots by distance, not by number, and sends each to the
// placement of the same index. The slot thus sets who goes where and which formation is taken; the
// target's position sets the point.
void Encircle(CArmy& army, SPlanLists& lists, CDivision& target, int nCode)
{
    constexpr int SLOTS[5] = {1, 3, 2, 4, 8};
    const bool bWest = FacesWest(army);
    const CPt2i p = target.GetPosition();
    for (int k = 0; k < 5; ++k) {
        CDivision* pDivision =
            lists.main.FindClosestInArc(army.GetSlotPoint(SLOTS[k]), false, false, PLACEMENT_SEARCH, -1, 360,
                                        army.m_Facing);
        if (pDivision == nullptr) continue;
        army.MatchSlotFormation(*pDivision, SLOTS[k]);
        CloseOnTarget(army, *pDivision, target, GetPlacementPoint(k, p, nCode, bWest));
        // Taking the division out keeps the next slot from picking it again and giving it a second
        // order.
        lists.main.Remove(pDivision);
    }
    // A division that the five searches left over shares the last placement.
    if (CDivision* pFirst = lists.main.GetAt(1))
        CloseOnTarget(army, *pFirst, target, GetPlacementPoint(4, p, nCode, bWest));
    // First and second here follow the position-ordered insert, not the numbers, so either
    // division of the group can end up with slot 6 or slot 10.
    if (CDivision* pFlank = lists.flank.GetAt(1))
        army.AttackWithDivisionRelativeToEnemy(pFlank, 3, army.GetSlotPoint(6), 800, 1200, 1600, 0, 128, false);
    if (CDivision* pFlank = lists.flank.GetAt(2))
        army.AttackWithDivisionRelativeToEnemy(pFlank, 1, army.GetSlotPoint(10), 800, 1200, 1600, 0, 512, false);
    if (CDivision* pThird = lists.third.GetAt(1))
        army.AttackWithDivisionRelativeToEnemy(pThird, 3, PLAN_GetSlotPoint(army, 2, -150, -150), 800, 1200, 1600, 0,
                                               128, false);
    if (CDivision* pThird = lists.third.GetAt(2))
        army.AttackWithDivisionRelativeToEnemy(pThird, 1, PLAN_GetSlotPoint(army, 5, -100, -100), 800, 1200, 1600, 0,
                                               128, false);
}

} // namespace

// Picks a target by code, gathers the strike group and gives it the first action that fits: rush a
// near flag, attack a target within its own box, join a fight already under way, or march in
// column. The flank divisions get their orders last, whichever action the group took.
void CArmy::RunStrikeGroupPlan()
{
    SPlanLists& lists = PlanLists();
    lists.Clear();
    const int nCode = m_nSituation;
    // r is the area in which the column's leader attacks the target directly, and it is also
    // passed on to the interceptions. Codes 1024 and 2048 replace it with the own half, matching
    // where they look for their target.
    CRect r = m_rcZone[ZONE_GRID];
    CDivision* pTarget = nullptr;
    if (nCode == 4) pTarget = FindEnemyDivisionInCentre(false, true);
    else if (nCode == 64 || nCode == 256) pTarget = FindEnemyDivisionInLowFlank(false, true);
    else if (nCode == 128 || nCode == 512) pTarget = FindEnemyDivisionInHighFlank(false, true);
    else if (nCode == 1024 || nCode == 2048) {
        pTarget = FindEnemyDivisionInRect(m_rcZone[ZONE_OWN_HALF], false, true);
        r = m_rcZone[ZONE_OWN_HALF];
    } else if (nCode == 2 || nCode == 4096) {
        EngageNearestEnemies();
    }
    AddPresent(*this, lists.main, STRIKE_GROUP);
    // This return has to come before GetGroupBox, which needs at least one division.
    if (lists.main.GetCount() == 0) {
        AbandonPlan();
        return;
    }
    GetEnemyDivisions(lists.enemies, true, true, true);
    const CRect box = GetGroupBox(lists.main, lists.scratch);
    // Without a target the enemy objective stands in for its position, so that the box test and
    // the column's sorting still have a point to work with.
    const CPt2i p = pTarget != nullptr ? pTarget->GetPosition() : GetEnemyObjectivePoint(PT2I_NONE);
    if (ArmySpecialPlansIsNearEnemyFlag(*this, box, STRIKE_RUSH_DISTANCE)) {
        ArmySpecialPlansRushAtObjectives(*this, lists.main);
    } else if (box.Contains(p)) {
        AttackAll(*this, lists.main, pTarget);
    } else if (const CDivision* pEngaged = lists.enemies.GetMostEngaged()) {
        // Looks for an enemy within 500 of the most engaged one. If there is none, the group
        // marches as though no fight were on.
        if (const CDivision* pNear = lists.enemies.FindClosestInArc(pEngaged->GetPosition(), false, false,
                                                                    ENGAGED_SEARCH, -1, 360, m_Facing))
            AttackAll(*this, lists.main, pNear);
        else
            MarchInColumn(*this, lists.main, lists.scratch, box, p, pTarget, r);
    } else {
        MarchInColumn(*this, lists.main, lists.scratch, box, p, pTarget, r);
    }
    SendFlankDivisions(*this, r);
    lists.Clear();
}

// Fills four groups from the row of the code and, if there is a target, closes the main group
// around it while the flank and third groups attack from their slots. Code 2 drops the plan and
// hands over to RunMode1AI before the shared lists are touched.
void CArmy::RunEnvelopmentPlan()
{
    const int nCode = m_nSituation;
    if (nCode == 2) {
        AbandonPlan();
        RunMode1AI();
        return;
    }
    SPlanLists& lists = PlanLists();
    lists.Clear();
    const CRect bounds = GetFieldBounds(*this);
    CDivision* pCentre = FindEnemyInCentreZone(true, bounds);
    CDivision* pLow = FindEnemyDivisionInLowFlank(false, false);
    CDivision* pHigh = FindEnemyDivisionInHighFlank(false, false);
    CDivision* pTarget = nullptr;
    // The codes 4, 64 and 128 accept only an enemy of their own part and may end without a target.
    // Code 256 tries low, high, then centre; 512 tries high, then centre, but not low.
    if (nCode == 4) pTarget = pCentre;
    else if (nCode == 64) pTarget = pLow;
    else if (nCode == 128) pTarget = pHigh;
    else if (nCode == 256) pTarget = pLow != nullptr ? pLow : pHigh != nullptr ? pHigh : pCentre;
    else if (nCode == 512) pTarget = pHigh != nullptr ? pHigh : pCentre;
    else if (nCode == 4096) EngageNearestEnemies();
    if (nCode == 1024 || nCode == 2048) {
        // The groups to share out are never filled here, so every group stays empty and no order follows.
        pTarget = FindEnemyDivisionInRect(m_rcZone[ZONE_OWN_HALF], false, true);
        AssignTargetsBySituation(lists.scratch, lists.third, lists.second, lists.flank, lists.main, bounds);
    }
    const SEnvelopmentRow* pRow = FindEnvelopmentRow(nCode);
    if (pRow != nullptr) {
        for (int k = 0; k < 4; ++k) AddPresent(*this, GroupOf(lists, k), pRow->groups[k]);
        // Both named divisions are moved if present, even when one would be enough: a main group
        // of one can grow to three.
        if (lists.main.GetCount(true) < 2) {
            for (int i = 0; i < 2; ++i) {
                CDivList& from = GroupOf(lists, pRow->anRefillFrom[i]);
                CDivision* pMoved = from.FindByNumber(pRow->anRefill[i], false, false);
                if (pMoved == nullptr) continue;
                // The division leaves its old group before it joins the main one; otherwise it
                // could get two orders in the same call.
                from.Remove(pMoved);
                lists.main.InsertByX(pMoved);
            }
        }
    }
    // All three are needed: with full groups but no target, no division is given an encircling
    // order.
    if (pTarget != nullptr && lists.main.GetCount() > 0 && pRow != nullptr) {
        PLAN_SortByPosition(lists.main, true, true, lists.scratch);
        Encircle(*this, lists, *pTarget, nCode);
    }
    lists.Clear();
}

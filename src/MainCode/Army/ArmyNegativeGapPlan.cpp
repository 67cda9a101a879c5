// CArmy: the plan for overlapping fronts: a strike group sent at one target, the others attacking from the slots.
#include <cmath>

#include "MainCode/Army/Army.h"
#include "MainCode/Army/PlanLists.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Division.h"
#include "Math/MathUtil.h"

namespace {

constexpr int ARMY_NEGATIVE_GAP_PLAN_PLAN_ATTACK_MARK = 0x4000;
constexpr int ARMY_NEGATIVE_GAP_PLAN_FACE_TARGET = -2;
constexpr int RUSH_DISTANCE = 1000;
constexpr int JOIN_DISTANCE = 10000;
constexpr int EMPTY_BOX_HALF = 200;

struct SStrikeRow {
    int nSituation;
    int anNumbers[5];
};

// The strike group by situation, in insertion order (0 ends a row: division 0 never strikes).
constexpr SStrikeRow STRIKE_ROWS[] = {
    {4, {8, 4, 3, 5, 1}},  {64, {2, 5, 9, 0, 0}},   {128, {3, 6, 10, 0, 0}},
    {256, {2, 8, 9, 5, 4}}, {512, {3, 6, 10, 1, 4}},
};

// A slot attack: the slot, the offset toward the enemy and the order type.
struct SSlotAttack {
    int nSlot;
    int nForward;
    int nType;
};

// Codes 4 to 512, rows second, flank, third; the last entry serves the third division and later ones.
constexpr SSlotAttack CONTACT_ATTACKS[3][3] = {
    {{4, 0, 128}, {1, 0, 512}, {8, 0, 512}},
    {{6, 0, 128}, {10, 0, 512}, {3, 0, 512}},
    {{2, 0, 128}, {9, 0, 512}, {5, 0, 512}},
};
// Codes 1024 and 2048, rows strike group, flank, third, second; the last entry serves the fourth and later ones.
constexpr SSlotAttack HOLD_ATTACKS[4][4] = {
    {{8, -300, 2}, {6, -300, 2}, {4, -300, 2}, {8, -500, 2}},
    {{6, 0, 128}, {10, 0, 512}, {3, 0, 512}, {3, 0, 512}},
    {{9, 0, 128}, {5, 0, 512}, {2, 0, 512}, {2, 0, 512}},
    {{4, 0, 128}, {1, 0, 512}, {4, 0, 512}, {4, 0, 512}},
};

// The plan's lists, emptied at the start and end of every call.
struct SGapLists {
    CDivList strike;
    CDivList free;
    CDivList second;
    CDivList third;
    CDivList flank;
    CDivList scratch;
    void Clear()
    {
        for (CDivList* p : {&strike, &free, &second, &third, &flank, &scratch}) p->Clear();
    }
};

SGapLists& GapLists()
{
    static SGapLists lists;
    return lists;
}

bool IsHoldCode(int nSituation) { return nSituation == 1024 || nSituation == 2048; }

const SStrikeRow* FindStrikeRow(int nSituation)
{
    for (const SStrikeRow& row : STRIKE_ROWS)
        if (row.nSituation == nSituation) return &row;
    return nullptr;
}

bool IsFreeForPlan(const CDivision& division)
{
    const int n = division.m_nNumber;
    return n != 0 && n != 7 && n != 11 && (n < 12 || n > 19);
}

// Every division of the army without a special state, outside the strike group and the excluded numbers.
void CollectFree(const CArmy& army, SGapLists& lists)
{
    for (const auto& pDivision : army.GetDivisions()) {
        CDivision* p = pDivision.get();
        if (p->m_nSpecialState != -1 || !IsFreeForPlan(*p)) continue;
        if (lists.strike.FindByNumber(p->m_nNumber, false, false) == p) continue;
        lists.free.Add(p);
    }
}

// The group box: across by the facing quadrant's order, then down by y (the group left in ascending y).
CRect GetStrikeBox(const CArmy& army, SGapLists& lists)
{
    CDivList& f = lists.strike;
    if (f.GetCount() == 0) {
        const CPt2i o = army.m_ptOrigin;
        return CRect(o.x - EMPTY_BOX_HALF, o.y - EMPTY_BOX_HALF, o.x + EMPTY_BOX_HALF, o.y + EMPTY_BOX_HALF);
    }
    const int q = static_cast<int>(std::lround(army.m_Facing.GetAngle() / 90.0)) % 4;
    PLAN_SortByPosition(f, q == 1 || q == 3, q == 0 || q == 3, lists.scratch);
    CRect box;
    box.left = f.GetAt(1)->GetPosition().x;
    box.right = f.GetLast()->GetPosition().x;
    PLAN_SortByPosition(f, false, true, lists.scratch);
    box.top = f.GetAt(1)->GetPosition().y;
    box.bottom = f.GetLast()->GetPosition().y;
    box.Normalize();
    return box;
}

void RushAtObjectives(CArmy& army, const CDivList& group)
{
    for (CDivision* pDivision : group) {
        const CPt2i objective = army.GetEnemyObjectivePoint(pDivision->GetPosition());
        if (objective == PT2I_NONE) continue;
        army.OrderDivisionMove(pDivision, 1, objective, ARMY_NEGATIVE_GAP_PLAN_PLAN_ATTACK_MARK, ARMY_NEGATIVE_GAP_PLAN_FACE_TARGET, false, 50, 50);
    }
}

bool IsNearEnemyFlag(const CArmy& army, const CRect& box, int nLimit)
{
    const CPt2i flag = army.GetNearestEnemyFlagPosition(PT2I_NONE);
    return flag != PT2I_NONE && MATH_GetPointDistance(box.GetCenter(), flag) < nLimit;
}

// The n-th division of the group takes entry n of the row, the last entry serving every later one.
template <size_t N>
void AttackGroupFromSlots(CArmy& army, const CDivList& group, const SSlotAttack (&row)[N])
{
    size_t k = 0;
    for (CDivision* pDivision : group) {
        const SSlotAttack& a = row[k < N ? k : N - 1];
        army.AttackWithDivisionRelativeToEnemy(pDivision, 4, PLAN_GetSlotPoint(army, a.nSlot, a.nForward, 0), 800, 1200,
                                               1600, 0, a.nType, false);
        ++k;
    }
}

} // namespace

void CArmy::RunNegativeGapPlan()
{
    const int nCode = m_nSituation;
    if (nCode == 2) {
        AbandonPlan();
        RunMode1AI();
        return;
    }
    SGapLists& lists = GapLists();
    lists.Clear();
    CDivision* pCentre = FindEnemyDivisionInCentre(false, true);
    CDivision* pLow = FindEnemyDivisionInLowFlank(false, true);
    CDivision* pHigh = FindEnemyDivisionInHighFlank(false, true);
    const CPt2i anchor = GetAnchorPoint(PT2I_NONE);
    CRect r = m_rcZone[8];
    CDivision* pTarget = nullptr;
    if (IsHoldCode(nCode)) {
        r = m_rcZone[1].GetUnion(m_rcZone[9]);
        pTarget = FindEnemyDivisionInRect(r, false, true);
    } else if (nCode == 4096) {
        EngageNearestEnemies();
    } else if (nCode == 4) {
        pTarget = pCentre;
    } else if (nCode == 64 || nCode == 256) {
        pTarget = pLow;
    } else if (nCode == 128 || nCode == 512) {
        pTarget = pHigh;
    }
    // Without a target the anchor point orders the strike group.
    const CPt2i p = pTarget != nullptr ? pTarget->GetPosition() : anchor;
    if (const SStrikeRow* pRow = FindStrikeRow(nCode))
        for (int n : pRow->anNumbers)
            if (n != 0) lists.strike.InsertByDistance(FindPlanDivision(n), p);
    CollectFree(*this, lists);
    if (lists.strike.GetCount() < 2 && pTarget != nullptr) {
        CDivision* pJoin =
            lists.free.FindClosestInArc(pTarget->GetPosition(), false, true, JOIN_DISTANCE, -1, 360, m_Facing);
        if (pJoin != nullptr) {
            lists.free.Remove(pJoin);
            lists.strike.InsertByDistance(pJoin, p);
        }
    }
    AssignTargetsBySituation(lists.free, lists.third, lists.second, lists.flank, lists.strike, r);
    const CRect box = GetStrikeBox(*this, lists);
    if (lists.strike.GetCount() > 0 && IsNearEnemyFlag(*this, box, RUSH_DISTANCE)) {
        RushAtObjectives(*this, lists.strike);
    } else if (lists.strike.GetCount() > 0) {
        const CDivision* pVictim = pTarget != nullptr ? pTarget : FindClosestEnemyDivisionInRect(r, false, false);
        if (pVictim != nullptr)
            while (CDivision* pDivision = lists.strike.PopFront(true)) OrderDivisionAgainst(pDivision, pVictim, 2);
    }
    if (IsHoldCode(nCode)) {
        AttackGroupFromSlots(*this, lists.strike, HOLD_ATTACKS[0]);
        AttackGroupFromSlots(*this, lists.flank, HOLD_ATTACKS[1]);
        AttackGroupFromSlots(*this, lists.third, HOLD_ATTACKS[2]);
        AttackGroupFromSlots(*this, lists.second, HOLD_ATTACKS[3]);
    } else if (FindStrikeRow(nCode) != nullptr) {
        AttackGroupFromSlots(*this, lists.second, CONTACT_ATTACKS[0]);
        AttackGroupFromSlots(*this, lists.flank, CONTACT_ATTACKS[1]);
        AttackGroupFromSlots(*this, lists.third, CONTACT_ATTACKS[2]);
    }
    lists.Clear();
}

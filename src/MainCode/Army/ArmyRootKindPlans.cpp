// CArmy: the steps that the root-kind plans of roots 7, 10 and 3 share: slot points, targets, groups and orders.
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Division.h"
#include "Math/MathUtil.h"

namespace {

constexpr int ORDER_MARCH = 128;
constexpr int ARMY_ROOT_KIND_PLANS_PLAN_ATTACK_MARK = 0x4000;
constexpr int ARMY_ROOT_KIND_PLANS_FACE_TARGET = -2;
constexpr int MAIN_GROUP = 0;

// The kinds are tried in the row's order and the first target that exists wins: with low, centre,
// high and no low target, the centre one is returned. An unknown kind is passed over.
CDivision* PickTarget(const CArmy::SRootPlanTargets& targets, const int (&anKinds)[3])
{
    for (int nKind : anKinds) {
        CDivision* pTarget = nKind == CArmy::SRootPlanRow::TARGET_CENTRE ? targets.pCentre
                             : nKind == CArmy::SRootPlanRow::TARGET_LOW  ? targets.pLow
                             : nKind == CArmy::SRootPlanRow::TARGET_HIGH ? targets.pHigh
                                                                         : nullptr;
        if (pTarget != nullptr) return pTarget;
    }
    return nullptr;
}

} // namespace

CPt2i CArmy::GetSlotPoint(int nSlot) const { return GetPostPlanSlotPoint(nSlot, 0, 0); }

CArmy::SRootPlanTargets CArmy::FindRootPlanTargets() const
{
    SRootPlanTargets targets;
    // Without a battlefield the centre search gets an empty rectangle.
    const CRect bounds = m_pBattlefield != nullptr ? m_pBattlefield->GetBounds() : CRect(0, 0, 0, 0);
    targets.pCentre = FindEnemyInCentreZone(true, bounds);
    targets.pLow = FindEnemyDivisionInLowFlank(false, false);
    targets.pHigh = FindEnemyDivisionInHighFlank(false, false);
    return targets;
}

// Missing and routed divisions both come back as null, so callers need a single test.
CDivision* CArmy::FindPlanDivision(int nNumber) const
{
    CDivision* pDivision = GetDivisionById(nNumber);
    return pDivision != nullptr && !pDivision->m_bRouted ? pDivision : nullptr;
}

void CArmy::MarchDivisionTo(CDivision* pDivision, const CPt2i& point)
{
    OrderDivisionMove(pDivision, ORDER_MARCH, point, ARMY_ROOT_KIND_PLANS_PLAN_ATTACK_MARK, ARMY_ROOT_KIND_PLANS_FACE_TARGET, false, 100, 50);
}

// Type 1 needs a fresh division of low type that is farther than nLimit from the point. With a
// limit of 500, a distance of 500 gives 2 and 501 gives 1; a negative limit drops the distance
// condition.
int CArmy::GetFreshAttackType(const CDivision& division, const CPt2i& point, int nLimit)
{
    const bool bFar = nLimit < 0 || MATH_GetPointDistance(division.GetPosition(), point) > nLimit;
    return division.IsLowTypeAndFresh() && bFar ? 1 : 2;
}

// Classes 0, 1 and 2 give type 1; anything else, negative classes included, gives 2.
int CArmy::GetClassAttackType(const CDivision& division)
{
    return division.m_nClass >= 0 && division.m_nClass <= 2 ? 1 : 2;
}

void CArmy::ClearRootPlanGroups()
{
    for (CDivList& group : m_RootPlanGroups) group.Clear();
}

// Fills the groups from the row of the current situation and returns the target. Null does not
// mean that the groups are empty: they stay filled when only the target is lacking.
CDivision* CArmy::FormRootPlanGroups(const SRootPlanRow* pRows, int nRows)
{
    // Cleared before any exit, so that a situation without a row leaves no group from the previous
    // call.
    ClearRootPlanGroups();
    const SRootPlanTargets targets = FindRootPlanTargets();
    CDivList& main = m_RootPlanGroups[MAIN_GROUP];
    if (m_nSituation == 2) {
        AbandonPlan();
        RunMode1AI();
        return nullptr;
    }
    if (m_nSituation == 4096) {
        EngageNearestEnemies();
        return nullptr;
    }
    const SRootPlanRow* pRow = nullptr;
    for (int i = 0; i < nRows && pRow == nullptr; ++i)
        if (pRows[i].nSituation == m_nSituation) pRow = &pRows[i];
    // The hold situations (1024, 2048) have no row: they share out no division, so the gate ends the call.
    if (pRow == nullptr) return nullptr;
    CDivision* pTarget = PickTarget(targets, pRow->anTargets);
    // Each group's numbers end at the first 0, so every group in a row needs that terminator.
    for (int g = 0; g < 4; ++g)
        for (int k = 0; pRow->anGroups[g][k] != 0; ++k)
            if (CDivision* p = FindPlanDivision(pRow->anGroups[g][k])) m_RootPlanGroups[g].InsertByX(p);
    // Both refill numbers are tried, even when the first already brings the group up to two.
    if (main.GetCount(true) < 2) {
        for (int i = 0; i < 2; ++i) {
            CDivision* p = FindPlanDivision(pRow->anRefill[i]);
            if (p == nullptr) continue;
            main.InsertByX(p);
            // Taken out of its former group, so that one division does not get the orders of two
            // groups.
            m_RootPlanGroups[pRow->anRefillFrom[i]].Remove(p);
        }
    }
    if (main.GetCount() == 0 || pTarget == nullptr) return nullptr;
    // Replaces the order by x from the filling: the axis follows the facing, and opposite facings
    // sort in opposite directions.
    switch (m_Facing.GetCompass4()) {
    case 0: main.SortByY(true); break;
    case 1: main.SortByX(false); break;
    case 2: main.SortByY(false); break;
    default: main.SortByX(true); break;
    }
    return pTarget;
}

void CArmy::MatchSlotFormation(CDivision& division, int nSlot)
{
    if (m_pFormation == nullptr || nSlot < 0 || nSlot >= CArmyFormation::SLOT_COUNT) return;
    const int nId = m_pFormation->m_SlotDivFormations[nSlot];
    // Reissued only when the formation differs, so repeated calls do not repeat the order.
    if (nId != division.GetFormationId()) ReissueDivisionOrder(division, nId);
}

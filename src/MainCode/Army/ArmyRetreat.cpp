// CArmy: the balance of force about the enemy's objective, the decision to fall back, and the detachments sent
// into the battle.
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/UnitList.h"
#include "Math/MathUtil.h"

namespace {

// For an objective at (1000, 800) the square weighed runs from (800, 600) to (1200, 1000).
constexpr int OBJECTIVE_HALF = 200;
constexpr int ARMY_RETREAT_SEARCH_LIMIT = 10000;
constexpr int RETREAT_EARLIEST_FRAME = 4320;
constexpr int SIEGE_PATIENCE_FRAME = 5400;
constexpr int ARMY_RETREAT_PLAN_PUSH = 0x1000;
constexpr int PLAN_DETACHMENT = 0x800;

// Lists of one measurement; kept between calls so that they allocate nothing once warm.
CDivList& DivisionScratch()
{
    // One list serves all calls, so each user clears it before filling it and keeps nothing in it
    // for later.
    static CDivList list;
    return list;
}

CUnitList& UnitScratch(int k)
{
    // Two lists, so that friends and others can be filled by the same collecting call; k must be 0
    // or 1.
    static CUnitList lists[2];
    return lists[k];
}

bool ArmyRetreatIsFree(const CDivision& division)
{
    return !division.m_bRouted && division.m_bActive && division.m_nSpecialState == -1;
}

} // namespace

void CArmy::UpdateObjectiveForceRatio()
{
    CDivList& own = DivisionScratch();
    own.Clear();
    for (const auto& pDivision : m_Divisions) own.Add(pDivision.get());
    const CDivision* pStrongest = own.GetStrongest();
    // Reset ahead of the early exits, so that an army with no division, no objective or nobody
    // near reads 0 and not the last measurement.
    m_dObjectiveForceRatio = 0.0;
    if (pStrongest == nullptr) return;
    const CPt2i o = GetEnemyObjectivePoint(pStrongest->GetPosition());
    if (o == PT2I_NONE || m_pBattlefield == nullptr) return;
    bool bNear = false;
    // One active, unrouted division closer than the limit is enough. Squares are compared to spare
    // a root, in 64 bits.
    for (const auto& pDivision : m_Divisions)
        bNear = bNear || (pDivision->m_bActive && !pDivision->m_bRouted &&
                          MATH_SquaredDistance(pDivision->GetPosition(), o) < 1LL * ARMY_RETREAT_SEARCH_LIMIT * ARMY_RETREAT_SEARCH_LIMIT);
    if (!bNear) return;
    CUnitList& friends = UnitScratch(0);
    CUnitList& others = UnitScratch(1);
    friends.Clear();
    others.Clear();
    m_pBattlefield->CollectUnitsInRect(
        CRect(o.x - OBJECTIVE_HALF, o.y - OBJECTIVE_HALF, o.x + OBJECTIVE_HALF, o.y + OBJECTIVE_HALF), &friends,
        &others, m_nSlot);
    // The added 1.0 keeps an empty square from dividing by zero. Friends 300 against others 249
    // gives 1.2, the highest ratio at which CheckRetreat still goes on.
    m_dObjectiveForceRatio = friends.GetStrength(true, true) / (others.GetStrength(true, true) + 1.0);
}

// True comes from two cases: the waiting besieger, for whom nothing is ordered, and a retreat
// ordered in this call.
bool CArmy::CheckRetreat()
{
    // Any one of these forbids falling back. The limits themselves still differ: frame 4320 is too
    // early, while a resolve of 90 or a share of 0.25 lets the check continue.
    if (m_bRetreatOrdered || B3D_GetFrameCounter() <= RETREAT_EARLIEST_FRAME || !m_bEngaged ||
        m_nRetreatResolve > 90 || m_dObjectiveForceRatio > 1.2 || IsForwardAreaStronger(0.6, 0) ||
        m_fOwnShare > 0.25f || m_bDefender)
        return false;
    // A besieger too weak to storm stops its turn but never flees.
    if (m_bAttacker && m_fOwnShare < 0.5f && B3D_GetFrameCounter() > SIEGE_PATIENCE_FRAME) return true;
    if (!IsGeneralDivisionThreatened()) return false;
    OrderRetreat();
    return true;
}

void CArmy::CommitDetachments()
{
    for (int n = 12; n <= 24; ++n) {
        // Before the army is engaged only 12 to 17 may go; engagement adds 20 to 24.
        if (n == 18 || n == 19 || (n >= 20 && !m_bEngaged)) continue;
        CDivision* pDivision = GetDivisionById(n);
        if (pDivision == nullptr || !ArmyRetreatIsFree(*pDivision)) continue;
        const CPt2i target = PickDetachmentTarget(pDivision->GetPosition());
        if (target == PT2I_NONE || (pDivision->m_nPlanFlags & ARMY_RETREAT_PLAN_PUSH) != 0) continue;
        OrderDivisionMove(pDivision, 2, target, PLAN_DETACHMENT, -2, false, 100, 0);
    }
}

CPt2i CArmy::PickDetachmentTarget(const CPt2i& from) const
{
    const double f = GetGeneralTraitFactor();
    // The general's factor lowers the bar for going straight at the objective: 0.25 asks for a
    // ratio above 1.5, 0.5 for one above 1.0.
    if (GetForwardAreaRatio() > (1.0 - f) * 2.0) return GetEnemyObjectivePoint(from);
    const CRect bounds = m_pBattlefield != nullptr ? m_pBattlefield->GetBounds() : CRect();
    const CDivision* pTarget = nullptr;
    // A detachment in an outer pair of bands looks for an enemy on its own flank first; one in the
    // centre bands goes straight to the closest enemy.
    if (GetSectorRect(4, 5, 0, SECTOR_COLUMNS - 1).Contains(from))
        pTarget = FindEnemyInHighFlankZone(false, bounds);
    else if (GetSectorRect(0, 1, 0, SECTOR_COLUMNS - 1).Contains(from))
        pTarget = FindEnemyInLowFlankZone(false, bounds);
    if (pTarget == nullptr) pTarget = FindClosestEnemyDivisionInRect(bounds, false, true);
    // The objective may be PT2I_NONE, which CommitDetachments takes as no order.
    return pTarget != nullptr ? pTarget->GetPosition() : GetEnemyObjectivePoint(from);
}

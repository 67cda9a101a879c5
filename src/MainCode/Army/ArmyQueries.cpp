// CArmy: the general's fitness and traits, unit counts over the sides, morale to the enemy, the last leader,
// the army-wide retreat, giving up the plan and re-issuing a division's order.
#include <memory>

#include "MainCode/Army/Army.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Order.h"
#include "MainCode/Units/Unit.h"

namespace {

constexpr int ARMY_QUERIES_ORDER_RETREAT = 256;
constexpr int RETREAT_DISTANCE = 10000;
constexpr int ARMY_QUERIES_PLAN_ATTACK_MARK = 0x4000;

} // namespace

bool CArmy::IsGeneralFit() const
{
    // The null test must stay first, since the tests after it read through the pointer.
    return m_pGeneral != nullptr && m_pGeneral->m_bAlive != 0 && m_pGeneral->IsAliveAdult() &&
           m_pGeneral->m_nInactiveState == 0;
}

// A missing or unfit general counts as 0.5. The null test inside IsGeneralFit is what allows the
// call through m_pGeneral.
double CArmy::GetGeneralTraitFactor() const { return IsGeneralFit() ? m_pGeneral->GetTraitFactor() : 0.5; }

int CArmy::CountUnits(bool bActive, bool bAlive) const
{
    int n = 0;
    for (const auto& pDivision : m_Divisions)
        n += pDivision->CountUnits(bActive, bAlive);
    return n;
}

// There is no test against this army here, so its own units count when its own slot is marked
// RELATION_FRIEND.
int CArmy::CountFriendlyUnits(bool bActive, bool bAlive) const
{
    int n = 0;
    for (int k = 0; k < 4; ++k)
        if (m_anRelations[k] == RELATION_FRIEND && m_apArmies[k] != nullptr)
            n += m_apArmies[k]->CountUnits(bActive, bAlive);
    return n;
}

// This army is left out even if its own slot is marked as an enemy.
int CArmy::CountEnemyUnits(bool bActive, bool bAlive) const
{
    int n = 0;
    for (int k = 0; k < 4; ++k)
        if (m_anRelations[k] == RELATION_ENEMY && m_apArmies[k] != nullptr && m_apArmies[k] != this)
            n += m_apArmies[k]->CountUnits(bActive, bAlive);
    return n;
}

// The value reaches only enemy divisions that are in play, not routed and without a special state.
void CArmy::AdjustEnemyMorale(int nValue)
{
    for (int k = 0; k < 4; ++k) {
        if (m_anRelations[k] != RELATION_ENEMY || m_apArmies[k] == nullptr || m_apArmies[k] == this) continue;
        for (const auto& pDivision : m_apArmies[k]->GetDivisions())
            if (pDivision->m_bInPlay && !pDivision->m_bRouted && pDivision->m_nSpecialState == -1)
                pDivision->AdjustMorale(nValue);
    }
}

bool CArmy::HasOneLeaderLeft() const
{
    int nLeaders = 0;
    for (const auto& pDivision : m_Divisions) {
        if (pDivision->m_nSpecialState != -1) continue;
        const CUnit* pLeader = pDivision->GetLeaderUnit();
        if (pLeader == nullptr || pLeader->m_bRouted) continue;
        // A second leader settles the answer, so the search ends there. No leader at all also
        // gives false.
        if (++nLeaders == 2) return false;
    }
    return nLeaders == 1;
}

// Every division still fit for orders gets its own target, 10000 away from where it stands and
// opposite to the army's facing, so the divisions go back side by side instead of meeting at one
// point.
void CArmy::OrderRetreat()
{
    COrientation back;
    back.SetAngle(m_Facing.GetAngle() + 180.0f);
    for (const auto& pDivision : m_Divisions) {
        CDivision& division = *pDivision;
        if (division.m_bRouted || division.m_nSpecialState != -1) continue;
        // Clearing this also takes the division out of the first tier of CalculatePosition.
        division.m_bFormationFlag = false;
        CPt2i offset;
        offset.SetFromOrientation(back, RETREAT_DISTANCE, true);
        auto pOrder = std::make_unique<COrder>(ARMY_QUERIES_ORDER_RETREAT, division.GetPosition() + offset,
                                               division.GetFormationId(), back);
        // After release() this function no longer frees the order; the pointer is handed on with
        // the call.
        GiveOrderToDivision(division, pOrder.release(), true, true, false);
    }
    m_bRetreatOrdered = true;
}

// Only the attack mark is cleared, on routed divisions too, and the other plan flags stay.
// RunNegativeGapPlan calls this before it runs the mode 1 AI.
void CArmy::AbandonPlan()
{
    for (const auto& pDivision : m_Divisions)
        pDivision->m_nPlanFlags &= ~ARMY_QUERIES_PLAN_ATTACK_MARK;
    m_nAIMode = 1;
}

// The new order is built from the current one and differs by the formation id set here. It goes
// through GiveOrderToDivision like any other order.
void CArmy::ReissueDivisionOrder(CDivision& division, int nFormationId)
{
    auto pOrder = std::make_unique<COrder>(&division.m_CurrentOrder);
    pOrder->m_nFormationId = nFormationId;
    GiveOrderToDivision(division, pOrder.release(), true, true, false);
}

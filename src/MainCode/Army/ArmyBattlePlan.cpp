// CArmy: the battle plans' dispatcher (fall back, step a staged formation, or lead by the root formation) and the
// formation selectors' steps carried out.
#include <cstdlib>

#include "MainCode/Army/Army.h"
#include "MainCode/Army/PlanSelector.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Division.h"
#include "Math/RandStream.h"

namespace {

constexpr int SITUATION_GENERAL_ATTACK = 2;
constexpr int CONTACT_MASK = 0x3fe;
constexpr int MIN_PLAN_DIVISIONS = 6;
constexpr int MIN_PLAN_DIVISIONS_ROOT_133 = 3;
constexpr int IN_PLACE_PATIENCE = 100;
constexpr int LAST_STAGE = 4;
constexpr int STAGE_ADVANCE = 200;
constexpr double ENGAGED_LEVEL = 0.05;
constexpr double PUSH_LEVEL = 0.2;
constexpr double PUSH_CENTRE_FACTOR = 1.5;
constexpr int PUSH_ZONE = 4;
constexpr int HOLD_STEP = 300;

bool IsContact(int nSituation) { return (nSituation & CONTACT_MASK) != 0; }

int CountStanding(const CArmy& army)
{
    int n = 0;
    for (const auto& pDivision : army.GetDivisions())
        if (!pDivision->m_bRouted) ++n;
    return n;
}

int GetFieldWidth(const CArmy& army)
{
    if (army.m_pBattlefield == nullptr) return 0;
    const CRect bounds = army.m_pBattlefield->GetBounds();
    return std::abs(bounds.right - bounds.left);
}

void AdvanceBy(CArmy& army, int nDistance) { army.Advance(true, true, nDistance, CPt2i(0, 0)); }

// The army's answers to the selectors' tests, read when asked.
class CArmyPlanFacts final : public CPlanSelector::IFacts {
public:
    explicit CArmyPlanFacts(CArmy& army) : m_Army(army) {}
    bool IsEngaged() override { return m_Army.GetEngagementLevel() > ENGAGED_LEVEL; }
    bool HasEngagedMark() override { return m_Army.m_bEngaged; }
    int GetSituation() override { return m_Army.m_nSituation; }
    int GetFrontGap() override { return m_Army.GetFrontGap(); }
    bool IsCentreStronger(double f) override { return m_Army.IsCentreStronger(f); }
    bool IsHighFlankStronger(double f) override { return m_Army.IsHighFlankStronger(f); }
    bool IsLowFlankStronger(double f) override { return m_Army.IsLowFlankStronger(f); }
    float GetOwnShare() override { return m_Army.m_fOwnShare; }
    int GetTemperament() override { return m_Army.m_nTemperament; }
    int GetFieldWidth() override { return ::GetFieldWidth(m_Army); }

private:
    CArmy& m_Army;
};

// Forward when the anchor is well inside two thirds of the field's width from the enemy front (or in contact),
// back when it stands far off and its own front is more than an eighth of the width ahead.
void HoldByAnchor(CArmy& army)
{
    if (!army.AreDivisionsInPlace(IN_PLACE_PATIENCE)) return;
    const int w = GetFieldWidth(army);
    const int a = army.GetAnchorDistanceToEnemyFront();
    if (a < 2 * w / 3 || IsContact(army.m_nSituation))
        AdvanceBy(army, HOLD_STEP);
    else if (a > 2 * w / 3 + 500 && army.GetAnchorDistanceToOwnFront() > w / 8)
        AdvanceBy(army, -HOLD_STEP);
}

void PushWithCentre(CArmy& army)
{
    if (army.GetEngagementLevel() > PUSH_LEVEL && army.m_rcZone[PUSH_ZONE].Contains(army.m_ptPosition) &&
        army.IsCentreStronger(PUSH_CENTRE_FACTOR))
        army.RunCentreWing();
}

void RunStep(CArmy& army, const CPlanSelector::SStep& step)
{
    switch (step.eStep) {
    case CPlanSelector::STEP_ADVANCE: AdvanceBy(army, step.nValue); break;
    case CPlanSelector::STEP_ADVANCE_IN_PLACE:
        if (army.AreDivisionsInPlace(IN_PLACE_PATIENCE)) AdvanceBy(army, step.nValue);
        break;
    case CPlanSelector::STEP_HW: army.RunHighFlankWing(); break;
    case CPlanSelector::STEP_LW: army.RunLowFlankWing(); break;
    case CPlanSelector::STEP_CW: army.RunCentreWing(); break;
    case CPlanSelector::STEP_HH: army.HoldHighFlankWing(); break;
    case CPlanSelector::STEP_LH: army.HoldLowFlankWing(); break;
    case CPlanSelector::STEP_CH: army.HoldCentreWing(); break;
    case CPlanSelector::STEP_PUSH: PushWithCentre(army); break;
    case CPlanSelector::STEP_SWITCH: army.SetFormationById(step.nValue, true); break;
    case CPlanSelector::STEP_FP: army.RunFormationBattlePlan(); break;
    case CPlanSelector::STEP_FP_REDUCED: army.RunReducedFormationBattlePlan(); break;
    case CPlanSelector::STEP_FP_RANGE: army.RunFormationBattlePlanWithRangeCheck(); break;
    case CPlanSelector::STEP_HOLD: HoldByAnchor(army); break;
    case CPlanSelector::STEP_STRIKE_GROUP: army.RunStrikeGroupPlan(); break;
    case CPlanSelector::STEP_ENVELOPMENT: army.RunEnvelopmentPlan(); break;
    case CPlanSelector::STEP_CLEAR_UNDER_ATTACK:
        for (const auto& pDivision : army.GetDivisions()) pDivision->m_nUnderAttack = 0;
        break;
    case CPlanSelector::STEP_STAGE_PHASE:
        if (army.m_nStagePhase == 0) army.m_nStagePhase = 1;
        break;
    case CPlanSelector::STEP_NONE:
    case CPlanSelector::STEP_WING: break;
    }
}

void FallBackToGeneralAttack(CArmy& army)
{
    army.AbandonPlan();
    army.m_bAdvanced = true;
    army.RunMode1AI();
}

// A staged formation moves on to its next stage once the divisions are in place; the last stage without a
// follow-on hands the pass to its root's selector, an earlier one gives the plan up.
void StepStagedFormation(CArmy& army)
{
    if (army.m_nStagePhase < 0 || !army.AreDivisionsInPlace(IN_PLACE_PATIENCE)) return;
    const CArmyFormationList& list = *army.m_pArmyFormationList;
    CArmyFormation* pNext = list.FindStageVariant(army.m_pFormation, army.m_nSituation2);
    if (pNext != nullptr && pNext != army.m_pFormation) {
        army.SetFormation(pNext, true, false);
        AdvanceBy(army, STAGE_ADVANCE);
        return;
    }
    if (army.m_pFormation->m_nStage < LAST_STAGE) {
        army.AbandonPlan();
        return;
    }
    army.SelectPlanForRoot(list.GetRootId(list.FindById(army.m_pFormation->GetID())));
    army.GivePostPlanOrders();
}

void RunRootKindPlan(CArmy& army, int nRootId)
{
    if (nRootId == 3) army.RunFlankWheelPlan();
    else if (nRootId == 7) army.RunSlotAttackPlan();
    else army.RunTargetRingPlan();
}

// The dispatcher's own advance by the front gap g, the temperament and the contact (d the drawn distance).
void AdvanceByGap(CArmy& army, int g, int d, int nFar)
{
    if (IsContact(army.m_nSituation) || army.m_nTemperament == 1) {
        if (army.AreDivisionsInPlace(IN_PLACE_PATIENCE)) AdvanceBy(army, d);
    } else if (army.m_nTemperament % 2 == 0) {
        if (g > nFar && army.AreDivisionsInPlace(IN_PLACE_PATIENCE)) AdvanceBy(army, d);
    } else if ((g > nFar && g < nFar + 1000 && army.AreDivisionsInPlace(IN_PLACE_PATIENCE)) ||
               (g > nFar + 500 && army.AreDivisionsInPlace(IN_PLACE_PATIENCE))) {
        AdvanceBy(army, 300);
    }
}

// A root formation (or any while the stage phase is above 0): a conditional change of formation, the root-kind
// plans, overlapping fronts, a short re-forming, or the dispatcher's advance followed by the root's selector.
void LeadByRootFormation(CArmy& army)
{
    const CArmyFormationList& list = *army.m_pArmyFormationList;
    const int nId = army.m_pFormation->GetID();
    if (list.IsSpecialLayoutFormation(nId) || CArmyFormationList::IsSpecialFieldBattleId(nId)) return;
    CArmyFormation* pNext = list.PickConditionalFormation(army.m_pFormation, army.m_BattleCondition, 0);
    if (army.m_nFormationChangeCooldown <= 0 && pNext != nullptr && pNext != army.m_pFormation) {
        army.SetFormation(pNext, false, false);
        return;
    }
    int d = MATH_RandInt(2, 8, RAND_STREAM_MAIN) * 100;
    if (army.m_nLastAdvanceDistance > d) d = army.m_nLastAdvanceDistance;
    const int nNear = army.m_nTemperament == 1 ? 1200 : 800;
    const int nFar = army.m_nTemperament == 1 ? 2400 : 1800;
    const int g = army.m_nFrontGap;
    const int nRootId = list.GetRootId(army.m_pFormation);
    if (nRootId == 3 || nRootId == 7 || nRootId == 10) {
        if (g > nNear && army.AreDivisionsInPlace(IN_PLACE_PATIENCE)) AdvanceBy(army, d);
        else RunRootKindPlan(army, nRootId);
        return;
    }
    if (g < 0 && army.m_nPlanCountdown <= 0) {
        if (army.m_nTemperament >= 2) army.RunNegativeGapPlan();
        else army.AbandonPlan();
        return;
    }
    if (g < nNear && army.m_nPlanCountdown <= 0) {
        army.m_nPlanCountdown = MATH_RandInt(10, 40, RAND_STREAM_MAIN);
        AdvanceBy(army, 0);
        return;
    }
    AdvanceByGap(army, g, d, nFar);
    // Past the dispatcher's own advance the root's selector leads the pass (the negative-gap and re-forming
    // steps stand in for it).
    army.SelectPlanForRoot(nRootId);
}

// One pass of the dispatcher.
void RunPlanPass(CArmy& army)
{
    if (army.m_nSituation == SITUATION_GENERAL_ATTACK) {
        FallBackToGeneralAttack(army);
        return;
    }
    const CArmyFormationList* pList = army.m_pArmyFormationList;
    const int nStanding = CountStanding(army);
    if (nStanding < MIN_PLAN_DIVISIONS && !army.m_bDefender) {
        const int nRootId = pList != nullptr ? pList->GetRootId(army.m_pFormation) : -1;
        if (nStanding < (nRootId == 133 ? MIN_PLAN_DIVISIONS_ROOT_133 : MIN_PLAN_DIVISIONS)) {
            FallBackToGeneralAttack(army);
            return;
        }
    }
    if (army.m_pArmyFormationList == nullptr || army.m_pFormation == nullptr) {
        army.GivePostPlanOrders();
        return;
    }
    if (army.m_pFormation->m_nParentId > 0 && army.m_nStagePhase <= 0) {
        StepStagedFormation(army);
        return;
    }
    LeadByRootFormation(army);
    army.GivePostPlanOrders();
}

} // namespace

void CArmy::SelectPlanForRoot(int nRootId)
{
    CArmyPlanFacts facts(*this);
    CPlanSelector::SSteps steps;
    CPlanSelector::Choose(nRootId, facts, steps);
    for (int i = 0; i < steps.nCount; ++i) RunStep(*this, steps.aSteps[static_cast<size_t>(i)]);
}

void CArmy::RunBattlePlan()
{
    ++m_nPlanPasses;
    const int nOrders = m_nOrdersTaken;
    const CArmyFormation* pFormation = m_pFormation;
    RunPlanPass(*this);
    m_nPlanOrders += m_nOrdersTaken - nOrders;
    if (m_pFormation != pFormation) ++m_nPlanSwitches;
}

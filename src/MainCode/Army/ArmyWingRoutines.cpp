// CArmy: the wing routines that push a wing forward (high flank, low flank, centre) and root 103's stage plan,
// which walks a chain of formations, advances and ends in a general attack.
#include <cstdint>

#include "MainCode/Army/Army.h"
#include "MainCode/Army/WingSteps.h"
#include "MainCode/Units/ArmyFormation.h"

namespace {

// Only this root runs the stage plans below; any other root goes straight to WING_GiveOrders.
constexpr int STAGED_ROOT = 103;
constexpr int HIGH_CHAIN = 0x20000;
constexpr int LOW_CHAIN = 0x10000;
constexpr int CENTRE_CHAIN = 0x1000;
constexpr int STAGE_PATIENCE = 100;
constexpr int ATTACK_PATIENCE = 30;
constexpr int ARMY_WING_ROUTINES_STAGE_ADVANCE = 200;

int GetRoot(const CArmy& army)
{
    // The result -1 makes the wing routines do nothing. It also guards the stage plans, which use
    // both pointers without testing them again.
    if (army.m_pFormation == nullptr || army.m_pArmyFormationList == nullptr) return -1;
    return army.m_pArmyFormationList->GetRootId(army.m_pFormation);
}

void AdvanceStage(CArmy& army) { army.Advance(true, true, ARMY_WING_ROUTINES_STAGE_ADVANCE, CPt2i(0, 0)); }

// A formation without the chain's bit sends the plan back to the chain's root (the pointer alone) and phase 1.
void KeepToChain(CArmy& army, int nChain)
{
    if (army.m_pFormation->HasFlag(nChain)) return;
    // If no root is found the formation stays as it is, but the phase still restarts.
    if (CArmyFormation* pRoot = army.m_pArmyFormationList->GetRoot(army.m_pFormation)) army.m_pFormation = pRoot;
    army.m_nStagePhase = 1;
}

// Phase 1: onto the chain's next stage when there is one; phase 2 in any case.
void EnterChain(CArmy& army, int nChain)
{
    CArmyFormation* pNext = army.m_pArmyFormationList->FindStageVariant(army.m_pFormation, nChain);
    if (pNext != nullptr && pNext != army.m_pFormation) army.SetFormation(pNext, true, false);
    army.m_nStagePhase = 2;
}

void RunFlankStagePlan(CArmy& army, EWingRoutine eRoutine, int nChain)
{
    // Checked on every call before the phase is read, so a formation from outside the chain
    // restarts the plan at phase 1 within the same call.
    KeepToChain(army, nChain);
    switch (army.m_nStagePhase) {
    case 1: EnterChain(army, nChain); break;
    case 2:
        if (army.AreDivisionsInPlace(STAGE_PATIENCE)) {
            const auto nStage = static_cast<int8_t>(army.m_pFormation->m_nStage + 1);
            // One stage is taken per call, and only once the divisions are in place: stage 1 leads
            // to 2, then 3, then 4, and reaching 4 opens phase 3. When no next stage is found,
            // phase 2 simply tries again on the next call.
            CArmyFormation* pNext = army.m_pArmyFormationList->FindStageFormation(army.m_pFormation, nChain, nStage);
            if (pNext != nullptr && pNext != army.m_pFormation) {
                army.SetFormation(pNext, true, false);
                if (pNext->m_nStage == 4) army.m_nStagePhase = 3;
            }
        }
        break;
    case 3:
        if (army.AreDivisionsInPlace(ATTACK_PATIENCE)) {
            AdvanceStage(army);
            army.m_nStagePhase = 4;
        }
        break;
    case 4:
        // Phase 4 has no exit of its own: each call advances and then gives the wing's orders,
        // until KeepToChain resets the phase.
        AdvanceStage(army);
        WING_GiveOrders(army, eRoutine, STAGED_ROOT);
        break;
    default: break;
    }
}

void RunCentreStagePlan(CArmy& army)
{
    KeepToChain(army, CENTRE_CHAIN);
    switch (army.m_nStagePhase) {
    case 1: EnterChain(army, CENTRE_CHAIN); break;
    case 2:
        if (army.AreDivisionsInPlace(STAGE_PATIENCE)) {
            // Unlike the flanks, the centre follows stage variants instead of counting stage
            // numbers, and it advances with each change. A null result or the current formation
            // itself marks the end of the chain and opens phase 3.
            CArmyFormation* pNext = army.m_pArmyFormationList->FindStageVariant(army.m_pFormation, CENTRE_CHAIN);
            if (pNext != nullptr && pNext != army.m_pFormation) {
                army.SetFormation(pNext, true, false);
                AdvanceStage(army);
            } else {
                army.m_nStagePhase = 3;
            }
        }
        break;
    // The centre ends in a repeated advance and gives no wing orders.
    case 3: AdvanceStage(army); break;
    default: break;
    }
}

void RunFlankWing(CArmy& army, EWingRoutine eRoutine, int nChain)
{
    const int nRoot = GetRoot(army);
    // Each flank passes its own chain bit, which matters only under the staged root.
    if (nRoot == STAGED_ROOT) RunFlankStagePlan(army, eRoutine, nChain);
    else if (nRoot != -1) WING_GiveOrders(army, eRoutine, nRoot);
}

} // namespace

void CArmy::RunHighFlankWing() { RunFlankWing(*this, WING_HIGH, HIGH_CHAIN); }

void CArmy::RunLowFlankWing() { RunFlankWing(*this, WING_LOW, LOW_CHAIN); }

void CArmy::RunCentreWing()
{
    const int nRoot = GetRoot(*this);
    if (nRoot == STAGED_ROOT) RunCentreStagePlan(*this);
    else if (nRoot != -1) WING_GiveOrders(*this, WING_CENTRE, nRoot);
}

// CArmy: the wing routines that hold a wing back (high flank, low flank, centre); root 103's centre attacks.
#include "MainCode/Army/Army.h"
#include "MainCode/Army/WingSteps.h"

namespace {

void RunHoldingRoutine(CArmy& army, EWingRoutine eRoutine)
{
    if (army.m_pFormation == nullptr || army.m_pArmyFormationList == nullptr) return;
    WING_GiveOrders(army, eRoutine, army.m_pArmyFormationList->GetRootId(army.m_pFormation));
}

} // namespace

void CArmy::HoldHighFlankWing() { RunHoldingRoutine(*this, WING_HOLD_HIGH); }

void CArmy::HoldLowFlankWing() { RunHoldingRoutine(*this, WING_HOLD_LOW); }

void CArmy::HoldCentreWing() { RunHoldingRoutine(*this, WING_HOLD_CENTRE); }

// CArmy: the wing routines that push a wing forward (high flank, low flank, centre) and root 103's stage plan.
#include "MainCode/Army/Army.h"

void CArmy::RunHighFlankWing() {}

void CArmy::RunLowFlankWing() {}

void CArmy::RunCentreWing() {}

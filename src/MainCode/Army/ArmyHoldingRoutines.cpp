// CArmy: the wing routines that hold a wing back (high flank, low flank, centre) and the zone intercepts.
#include "MainCode/Army/Army.h"

void CArmy::HoldHighFlankWing() {}

void CArmy::HoldLowFlankWing() {}

void CArmy::HoldCentreWing() {}
